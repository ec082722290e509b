/*
 * Checks that the saved values read and write through the current preference store, under fixed
 * keys, and are still there once the store is opened again. The fixture opens a store in a
 * temporary folder and makes it current before each test, so each starts with nothing saved.
 * IndexedKey just builds a string and is tested without a store.
 */
#include <gtest/gtest.h>

#include "core/GlobalValues.h"
#include "core/CoreFixture.h"

namespace bf::test {
namespace {

using SavedValuesTest = CoreFixture;

TEST_F(SavedValuesTest, EveryPropertyReadsTheDefaultOnAFreshStore) {
  // Zero is also what an unsaved property reads as, so a stored 0 and a missing key look the same
  // here.
  for (IntPref* p : {&GlobalValues::Coins, &GlobalValues::Diamonds, &GlobalValues::FirstRun,
                     &GlobalValues::CurrentLevel, &GlobalValues::CurrentLevel1, &GlobalValues::Music,
                     &GlobalValues::Sound, &GlobalValues::Quality, &GlobalValues::Time, &GlobalValues::Weather,
                     &GlobalValues::PrivacyPolicyAcceptance, &GlobalValues::PlayerPanel,
                     &GlobalValues::WolfTexturePanelFirstTime, &GlobalValues::RequiredXP,
                     &GlobalValues::CharacterHealth, &GlobalValues::CharacterDamage, &GlobalValues::CharacterDefence,
                     &GlobalValues::CharacterMovementSpeed, &GlobalValues::CurrentCharacterXP,
                     &GlobalValues::PlayerLevel}) {
    EXPECT_EQ(static_cast<int>(*p), 0) << p->key();
  }
  EXPECT_EQ(static_cast<float>(GlobalValues::Sensitivity), 0.0f);
  EXPECT_EQ(GlobalValues::PlayerName.get(), "");
}

// The stored keys are the save format: a changed spelling would lose every player's progress.
TEST_F(SavedValuesTest, PropertiesWriteTheirOwnKeys) {
  // Some keys differ from the property's name, such as CC for Coins or RequiredXp with a small p.
  struct Case {
    IntPref* property;
    const char* key;
  } cases[] = {
      {&GlobalValues::Coins, "CC"},
      {&GlobalValues::Diamonds, "DD"},
      {&GlobalValues::RequiredXP, "RequiredXp"},
      {&GlobalValues::CharacterMovementSpeed, "CharacterMovement"},
      {&GlobalValues::CurrentCharacterXP, "CurrentCharacterXp"},
      {&GlobalValues::WolfTexturePanelFirstTime, "WolfTexturePanelFirstTime"},
      {&GlobalValues::PrivacyPolicyAcceptance, "PrivacyPolicyAcceptance"},
  };
  // Each property gets its own number, Coins 11 up to PrivacyPolicyAcceptance 17, so reading a key
  // written earlier cannot pass.
  int value = 10;
  for (const Case& c : cases) {
    *c.property = ++value;
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), value) << c.key;
  }
  GlobalValues::Sensitivity = 0.35f;
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.35f);
  GlobalValues::PlayerName = "Akela";
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Akela");
  // Both names hold the same text, so keys built from either one reach the same entry.
  EXPECT_EQ(GlobalValues::_CharacterXP, GlobalValues::_CharacterLevel);
}

TEST_F(SavedValuesTest, AWriteIsReadAtOnceAndSurvivesARestart) {
  GlobalValues::CurrentLevel = 3;
  EXPECT_EQ(GlobalValues::CurrentLevel, 3);
  // Starts from the default: 0 + 250 - 50 = 200.
  GlobalValues::Coins += 250;
  GlobalValues::Coins -= 50;
  ReopenStore();
  EXPECT_EQ(GlobalValues::CurrentLevel, 3);
  EXPECT_EQ(GlobalValues::Coins, 200);
}

TEST(IndexedKeyTest, IndexFollowsThePrefixWithoutSeparator) {
  EXPECT_EQ(IndexedKey(GlobalValues::_Level, 15), "Level15");
  EXPECT_EQ(IndexedKey(GlobalValues::_Level, 0), "Level0");
  EXPECT_EQ(IndexedKey(GlobalValues::_CharacterSpecialAttack, 0, 3), "CharacterSpecialAttack03");
  EXPECT_EQ(IndexedKey(GlobalValues::_Health, 2), "Health2");
  EXPECT_EQ(IndexedKey(GlobalValues::_PlayerLevel, 0), "PlayerLevel0");
  // Both give CharacterSpecialAttack111. Keys with two indexes stay distinct while the second
  // index keeps to one digit.
  EXPECT_EQ(IndexedKey(GlobalValues::_CharacterSpecialAttack, 1, 11), IndexedKey(GlobalValues::_CharacterSpecialAttack, 11, 1));
}

}  // namespace
}  // namespace bf::test
