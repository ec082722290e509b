/*
 * Drives the animals' progress between the catalogue in memory and the preference store.
 * StartProgress writes defaults and designed values into an empty store, completes one whose first
 * start was cut short, and otherwise loads stored values over the design. A restart is played by
 * ReopenStore followed by a new manager built from Designed(). Per-animal keys end in the animal's
 * position in the list, not its CharacterId, so the order of the catalogue decides which record an
 * animal gets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "core/CoreFixture.h"

namespace bf::test {
namespace {

class CharacterProgressTest : public CoreFixture {
 protected:
  // Returns a new list on each call, so changes made through one manager never reach the next. The
  // two flags are lock and selection: Wolf is open and selected, Fox locked and not selected, Bear
  // locked and selected.
  std::vector<CharacterManager::Character> Designed() {
    return {Animal(10, "Wolf", false, true, 100), Animal(11, "Fox", true, false, 80), Animal(12, "Bear", true, true, 180)};
  }
};

TEST_F(CharacterProgressTest, FirstStartWritesTheDefaultsAndEveryAnimalsDesignedValues) {
  auto* m = MakeCharacterManager(Designed());
  m->StartProgress();

  EXPECT_EQ(GlobalValues::FirstRun, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 1);
  EXPECT_EQ(GlobalValues::Sound, 1);
  EXPECT_EQ(GlobalValues::Music, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("RequiredXp"), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel0"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CharacterSpecialAttack03"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("CharacterSpecialAttack04"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("CharacterSpecialAttack00"));

  struct Row {
    int id;
    const char* name;
    // Both flags are stored inverted: 0 stands for locked and 0 for selected. Wolf, open and
    // selected, is therefore stored as 1 and 0.
    int lock, selected;
    float health;
  } rows[] = {{10, "Wolf", 1, 0, 100}, {11, "Fox", 0, 1, 80}, {12, "Bear", 0, 0, 180}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PlayerPrefs::GetInt(IndexedKey("CharacterID", i)), rows[i].id);
    EXPECT_EQ(PlayerPrefs::GetString(IndexedKey("CharacterName", i)), rows[i].name);
    EXPECT_EQ(PlayerPrefs::GetInt(IndexedKey("CharacterLockStatus", i)), rows[i].lock);
    EXPECT_EQ(PlayerPrefs::GetInt(IndexedKey("CharacterSelectedStatus", i)), rows[i].selected);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(IndexedKey("Health", i)), rows[i].health);
    // The designed stats follow from health: Wolf's 100 gives damage 10 and defence 5, Fox's 80
    // gives 8 and 4.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(IndexedKey("Damage", i)), rows[i].health / 10);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(IndexedKey("Defence", i)), rows[i].health / 20);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(IndexedKey("MovementSpeed", i)), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey(IndexedKey("CurrentCharacterXp", i)));
    // Animal 0 is skipped because the general defaults already wrote PlayerLevel0.
    if (i > 0) {
      EXPECT_FALSE(PlayerPrefs::HasKey(IndexedKey("PlayerLevel", i)));
    }
  }
  // A first start never loads: the designed level and experience stay in memory.
  EXPECT_EQ(m->Characters[1].CharacterLevel, 7);
  EXPECT_FLOAT_EQ(m->Characters[1].CurrentCharacterXP, 42.5f);
}

TEST_F(CharacterProgressTest, LaterStartLoadsStoredProgressOverTheDesign) {
  MakeCharacterManager(Designed())->StartProgress();
  // Differs from Fox's designed 80, so the check below can tell a loaded value from a designed
  // one.
  PlayerPrefs::SetFloat("Health1", 96);
  ReopenStore();

  auto* m = MakeCharacterManager(Designed());
  m->StartProgress();
  // Comes from the PlayerLevel0 default written by the first start.
  EXPECT_EQ(m->Characters[0].CharacterLevel, 1);
  EXPECT_EQ(m->Characters[1].CharacterLevel, 0);  // never levelled up, whatever the design says
  EXPECT_FLOAT_EQ(m->Characters[1].CurrentCharacterXP, 0);
  EXPECT_FLOAT_EQ(m->Characters[1].CharacterSkills.Health, 96);
  EXPECT_TRUE(m->Characters[1].IsLock);
  EXPECT_FALSE(m->Characters[0].IsLock);
  // A later start writes no defaults.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Health1"), 96);
}

TEST_F(CharacterProgressTest, AnAnimalAddedAfterTheStoreWasWrittenLoadsAsDefaults) {
  MakeCharacterManager(Designed())->StartProgress();
  auto animals = Designed();
  animals.push_back(Animal(13, "Lynx", false, false, 90));
  animals.back().CharacterAttack.resize(2);
  auto* m = MakeCharacterManager(animals);
  m->StartProgress();
  const auto& lynx = m->Characters[3];
  // The store holds three whole records and nothing for index 3, so the load finds no keys and
  // replaces even the designed id 13 and the name with 0 and an empty string.
  EXPECT_EQ(lynx.CharacterId, 0);
  EXPECT_EQ(lynx.CharacterName, "");
  EXPECT_EQ(lynx.CharacterLevel, 0);
  EXPECT_FLOAT_EQ(lynx.CurrentCharacterXP, 0);
  // An absent flag reads as 0, which means locked and selected, although the design says neither.
  EXPECT_TRUE(lynx.IsLock);
  EXPECT_TRUE(lynx.IsSelected);
  // An absent stat loads as 0, unlike a stored 0, which is replaced by the designed value.
  EXPECT_FLOAT_EQ(lynx.CharacterSkills.Health + lynx.CharacterSkills.Damage + lynx.CharacterSkills.Defence +
                      lynx.CharacterSkills.MovementSpeed,
                  0);
  EXPECT_EQ(lynx.CharacterAttack.size(), 2u);  // designed fields are not touched by a load
}

TEST_F(CharacterProgressTest, AFirstStartIsOneTransaction) {
  const int before = store_->commits();
  MakeCharacterManager(Designed())->StartProgress();
  EXPECT_EQ(store_->commits(), before + 1);
  // A later start that finds everything in place writes nothing.
  ReopenStore();
  // Read again after reopening, so that only commits made by StartProgress itself can change the
  // count.
  const int reopened = store_->commits();
  MakeCharacterManager(Designed())->StartProgress();
  EXPECT_EQ(store_->commits(), reopened);
}

// What earlier builds left when a first start was cut after its n-th write (they wrote "FirstRun",
// seven defaults, then each animal's eight keys): the next start writes the rest, once.
TEST_F(CharacterProgressTest, AFirstStartCutShortByAnEarlierBuildIsFinished) {
  // Eight defaults and eight keys for each of three animals make 32 writes, so the last cut, 31,
  // lacks only MovementSpeed2.
  const size_t total = 8 + 8 * Designed().size();
  // Cut 1 leaves FirstRun alone, 8 all defaults but no animal, 11 three keys of animal 0, 15 all
  // but its last key, and 19 a whole animal 0 with three keys of animal 1. 16 and 24 are absent
  // because they end on a whole record, which reads as a smaller catalogue.
  for (size_t cut : {size_t{1}, size_t{2}, size_t{7}, size_t{8}, size_t{11}, size_t{15}, size_t{19}, total - 1}) {
    SCOPED_TRACE(cut);
    // The leading `cut` writes of the old order.
    const std::vector<std::string> order = [] {
      std::vector<std::string> o = {"FirstRun", "Level0", "Sound", "Music", "RequiredXp", "PlayerLevel0",
                                    "CharacterSpecialAttack04", "CharacterSpecialAttack03"};
      for (int i = 0; i < 3; ++i)
        for (const char* p : {"CharacterID", "CharacterName", "CharacterLockStatus", "CharacterSelectedStatus",
                              "Health", "Damage", "Defence", "MovementSpeed"})
          o.push_back(IndexedKey(p, i));
      return o;
    }();
    // The file is removed while the store is closed, so each cut begins empty and no key from the
    // previous round hides a missing one.
    CloseStore();
    std::filesystem::remove(dir_ / "prefs.sqlite");
    OpenStore();
    {
      PreferenceStore::Batch b;
      for (size_t j = 0; j < cut; ++j) {
        if (order[j].rfind("CharacterName", 0) == 0) {
          // The key's last character is the animal's index, which works because the indices here
          // have a single digit.
          PlayerPrefs::SetString(order[j], Designed()[static_cast<size_t>(order[j].back() - '0')].CharacterName);
        } else if (order[j].rfind("Health", 0) == 0 || order[j].rfind("Damage", 0) == 0 ||
                   order[j].rfind("Defence", 0) == 0 || order[j].rfind("MovementSpeed", 0) == 0) {
          PlayerPrefs::SetFloat(order[j], 1.5f);  // a value the repair must keep
        } else {
          PlayerPrefs::SetInt(order[j], order[j] == "RequiredXp" ? 100 : 1);
        }
      }
    }
    PlayerPrefs::SetString("PlayerName", "Ash");  // written by the menu since: not part of the sequence
    ReopenStore();
    auto* m = MakeCharacterManager(Designed());
    m->StartProgress();
    EXPECT_EQ(PlayerPrefs::GetInt("Level0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CharacterSpecialAttack03"), 1);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(PlayerPrefs::GetString(IndexedKey("CharacterName", i)), Designed()[static_cast<size_t>(i)].CharacterName);
      EXPECT_GT(m->Characters[static_cast<size_t>(i)].CharacterSkills.Health, 0);
    }
    // Health0 is the thirteenth write, after eight defaults and four keys of animal 0, so it was
    // stored only when the cut is above 12.
    if (cut > 12) {
      EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Health0"), 1.5f) << "a value already there is kept";
    }
    EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Ash");
  }
}

TEST_F(CharacterProgressTest, AStoreThatIsNoCutFirstStartIsNotTouched) {
  // Whole records up to an animal and none after it: the later animals joined the catalogue since.
  MakeCharacterManager({Designed()[0]})->StartProgress();
  ReopenStore();
  MakeCharacterManager(Designed())->StartProgress();
  EXPECT_FALSE(PlayerPrefs::HasKey("CharacterID1"));
  // Keys present after a gap were not left by a first start.
  PlayerPrefs::SetInt("CharacterLockStatus2", 1);
  ReopenStore();
  MakeCharacterManager(Designed())->StartProgress();
  EXPECT_FALSE(PlayerPrefs::HasKey("CharacterID1"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Health2"));
}

TEST_F(CharacterProgressTest, StoredStatsOutOfRangeAreClampedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* key;
    float stored;
    // NaN, infinities, and stats of zero or below give the designed value; a finite health that is
    // too large is capped, 1e30 to 100000; bad experience becomes 0.
    float loaded;  // animal 0 is designed {100, 10, 5, 40}
  } cases[] = {{"MovementSpeed0", nan, 40},  {"MovementSpeed0", 0, 40},      {"MovementSpeed0", -3, 40},
               {"Health0", 0, 100},          {"Health0", -inf, 100},       {"Health0", 1e30f, 100000},
               {"Damage0", nan, 10},         {"Damage0", -1, 10},          {"Defence0", inf, 5},
               {"CurrentCharacterXp0", nan, 0}, {"CurrentCharacterXp0", -5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} = {}", c.key, c.stored));
    ReopenStore();
    MakeCharacterManager(Designed())->StartProgress();
    PlayerPrefs::SetFloat(c.key, c.stored);
    ReopenStore();
    // Drops the lines of the setup start, so a match below comes from loading this case's value.
    engine_->log.ClearLines();
    auto* m = MakeCharacterManager(Designed());
    m->StartProgress();
    const auto& s = m->Characters[0].CharacterSkills;
    const std::string k = c.key;
    const float loaded = k == "Health0" ? s.Health : k == "Damage0" ? s.Damage : k == "Defence0" ? s.Defence
                         : k == "MovementSpeed0" ? s.MovementSpeed : m->Characters[0].CurrentCharacterXP;
    EXPECT_FLOAT_EQ(loaded, c.loaded);
    bool logged = false;
    for (const auto& l : engine_->log.Lines()) logged = logged || l.text.find(std::string("\"") + c.key + "\"") != std::string::npos;
    EXPECT_TRUE(logged);
    // Puts a valid value back, because the store carries over to the next case.
    PlayerPrefs::SetFloat(c.key, k == "CurrentCharacterXp0" ? 0.0f : c.loaded);
  }
  // RequiredXp below 1 would level the animal up at every win (INT_MIN: by 2^31 experience).
  for (int stored : {std::numeric_limits<int>::min(), -1, 0}) {
    PlayerPrefs::SetInt("RequiredXp", stored);
    ReopenStore();
    MakeCharacterManager(Designed())->StartProgress();
    // Read from the store, so the repair has to be written back and not just applied in memory.
    EXPECT_EQ(PlayerPrefs::GetInt("RequiredXp"), 100) << stored;
  }
}

TEST_F(CharacterProgressTest, OddStoredLockAndSelectionValues) {
  struct Case {
    int stored;
    bool isLock;      // lock: only 0 means locked
    bool isSelected;  // selection: only 0 means selected
  } cases[] = {{0, true, true}, {1, false, false}, {2, false, false}, {-1, false, false}, {2147483647, false, false}};
  // Marks the first start as done, so StartProgress loads the flags instead of writing the
  // designed ones over them.
  GlobalValues::FirstRun = 1;
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("CharacterLockStatus0", c.stored);
    PlayerPrefs::SetInt("CharacterSelectedStatus0", c.stored);
    auto* m = MakeCharacterManager({Animal(1, "Wolf", false, true, 1)});
    m->StartProgress();
    EXPECT_EQ(m->Characters[0].IsLock, c.isLock) << c.stored;
    EXPECT_EQ(m->Characters[0].IsSelected, c.isSelected) << c.stored;
    // The manager keeps the raw number it read last, even where the flag folds 2 or -1 into false.
    EXPECT_EQ(m->LockStatus, c.stored);
    EXPECT_EQ(m->SelectedStatus, c.stored);
  }
}

TEST_F(CharacterProgressTest, ResetWritesNoLevelWhileLoadReadsIt) {
  auto* m = MakeCharacterManager(Designed());
  PlayerPrefs::SetInt("PlayerLevel2", 5);
  // Writes the designed records but leaves the level key alone, so the 5 stored before survives
  // the reset and is what the load then finds.
  m->ResetCharacterData();
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerLevel2"), 5);
  m->LoadCharacterData();
  EXPECT_EQ(m->Characters[2].CharacterLevel, 5);
}

TEST_F(CharacterProgressTest, SaveWritesOneAnimalAndRefusesAnIndexOutsideTheCatalogue) {
  auto* m = MakeCharacterManager(Designed());
  m->Characters[1].CharacterSkills.Defence = 33;
  m->SaveCharacterData(1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Defence1"), 33);
  // The absence of animal 0's id shows that only the record at the given index was written.
  EXPECT_FALSE(PlayerPrefs::HasKey("CharacterID0"));

  size_t keys = store_->size();
  // Just below the range, just past it, and far past it. An unchanged key count shows that no
  // stray record such as CharacterID3 was created.
  for (int bad : {-1, 3, 1000}) {
    m->SaveCharacterData(bad);
    EXPECT_EQ(store_->size(), keys) << bad;
  }
  EXPECT_TRUE(engine_->log.Contains("SaveCharacterData: no animal at index 3 (the catalogue has 3)"));
}

TEST_F(CharacterProgressTest, TheLowestSelectedAnimalWins) {
  auto* m = MakeCharacterManager(Designed());
  // Wolf and Bear are designed as selected, so clearing Wolf leaves Bear at index 2. Selecting Fox
  // then moves the answer to 1 while Bear is still selected.
  m->Characters[0].IsSelected = false;
  EXPECT_EQ(m->FirstSelectedIndex(), 2);
  m->Characters[1].IsSelected = true;
  EXPECT_EQ(m->FirstSelectedIndex(), 1);
  EXPECT_EQ(m->CharacterAt(3), nullptr);
  EXPECT_EQ(m->CharacterAt(-1), nullptr);
}

// Unlike LevelManager, where the first instance stays, the newest CharacterManager replaces the
// one before it. The frame after each creation lets the new component start before Instance is
// read.
TEST_F(CharacterProgressTest, EachNewManagerTakesOverAndSurvivesSceneLoads) {
  auto* first = MakeCharacterManager({});
  engine_->Frame(0.02f);
  EXPECT_EQ(CharacterManager::Instance.get(), first);
  auto* second = MakeCharacterManager({});
  engine_->Frame(0.02f);
  EXPECT_EQ(CharacterManager::Instance.get(), second);
  EXPECT_EQ(second->gameObject()->scene(), &engine_->persistentScene());
}

}  // namespace
}  // namespace bf::test
