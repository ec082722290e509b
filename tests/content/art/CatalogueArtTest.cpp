// The catalogue's art names turned into the art library's objects: the shipped catalogue gives
// playable animals (a controller with health at stat 1, a skinned body, the victory pose), and
// names the art does not know fall back to the art of their position with a warning.
#include "content/art/CatalogueArt.h"

#include <gtest/gtest.h>

#include "content/Game.h"
#include "content/art/AnimalArt.h"
#include "core/AnimalBody.h"
#include "core/CharacterManager.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/PlayerDeath.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace bf::art {
namespace {

class CatalogueArtTest : public test::EngineFixture {
 protected:
  // The list is taken by value and moved into the component, so a caller's own catalogue stays as
  // it was. Checks must read owner->Characters, because ResolveCatalogueArt fills in those
  // records.
  CharacterManager* Owner(std::vector<CharacterManager::Character> animals) {
    auto* owner = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
    owner->Characters = std::move(animals);
    return owner;
  }
  // Searches every line in the engine's log by substring. It cannot tell which step wrote a match,
  // so each expected text has to be specific enough to stand for one warning.
  bool Warned(std::string_view part) {
    for (const LogLine& l : engine().log.Lines())
      if (l.text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(CatalogueArtTest, ShippedCatalogueGivesPlayableAnimals) {
  GameContent content;
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), content, &error)) << error;
  CharacterManager* owner = Owner(content.animals);
  ResolveCatalogueArt(*owner);
  for (size_t i = 0; i < owner->Characters.size(); ++i) {
    const auto& c = owner->Characters[i];
    SCOPED_TRACE(c.CharacterName);
    GameObject* model = c.CharacterModel.get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->isTemplate());
    EXPECT_EQ(model->tag(), "Player");
    auto* controller = model->GetComponent<AnimalController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->enabled()) << "the menu's stand shows the template: it must not walk off";
    ASSERT_NE(controller->stats.Get(StatList::Health), nullptr);
    EXPECT_EQ(controller->stats.Get(StatList::Health)->name, "Health");
    // One special attack per catalogue attack: a count that differs would leave an attack without
    // its counterpart on the controller.
    EXPECT_EQ(controller->specialAttacks.size(), c.CharacterAttack.size());
    EXPECT_NE(model->GetComponent<InitSpcialAttack>()->SpecialAttack.get(), nullptr);
    EXPECT_NE(model->GetComponent<PlayerDeath>(), nullptr);

    // Children as the mission uses them: 2 the playing model (the body whose skin changes),
    // 3 the hidden victory pose with its skinned body first, 4 the hidden victory camera.
    Transform* t = model->transform();
    // Child 4 is the highest index read below, so the test stops here when there are fewer than
    // five children.
    ASSERT_GE(t->childCount(), 5);
    auto* body = model->GetComponent<AnimalBody>();
    ASSERT_TRUE(body && body->AnimalBodyMesh);
    EXPECT_TRUE(body->AnimalBodyMesh->transform()->IsChildOf(t->GetChild(2)));
    EXPECT_FALSE(t->GetChild(3)->gameObject()->activeSelf());
    EXPECT_NE(t->GetChild(3)->GetChild(0)->gameObject()->GetComponent<SkinnedMeshRenderer>(), nullptr);
    EXPECT_FALSE(t->GetChild(4)->gameObject()->activeSelf());
    EXPECT_NE(t->GetChild(4)->gameObject()->GetComponent<Camera>(), nullptr);

    for (const auto& skin : c.CharacterTextures) {
      // The stored value is compared with a fresh lookup of the same name, so the resolver and the
      // direct lookup must agree on each skin's texture and portrait.
      EXPECT_EQ(skin.AnimalTexture.value, ResolveTexture(skin.AnimalTexture.name)) << skin.AnimalTexture.name;
      EXPECT_EQ(skin.AnimalSprite.value, ResolveSprite(skin.AnimalSprite.name)) << skin.AnimalSprite.name;
    }
    for (const auto& attack : c.CharacterAttack) EXPECT_TRUE(attack.AttackImage) << attack.Name;
  }
  // Checked once after the loop, since the log gathers the warnings of all animals.
  EXPECT_FALSE(Warned("CatalogueArt")) << "every shipped name is known to the art";
}

TEST_F(CatalogueArtTest, UnknownAndMissingNamesFallBackToTheirPosition) {
  // A bear's skin on an animal that will fall back to the wolf: if the resolver overwrote it, the
  // slot would hold a wolf skin and the comparison below would fail.
  auto preset = SkinTexture(Species::Bear, 2);
  CharacterManager::Character odd;
  odd.CharacterModel.name = "dragon";
  odd.CharacterTextures.resize(3);
  odd.CharacterTextures[0].AnimalTexture.name = "fox-skin-9";  // past the fox's skins
  odd.CharacterTextures[1].AnimalSprite.name = "fox-skin-x";
  odd.CharacterTextures[2].AnimalTexture.value = preset;  // already resolved: kept
  // The first image name ends right after its dash and the second is missing altogether. Both must
  // end with the icon found by the attack's display name.
  odd.CharacterAttack = {{{"attack-", {}}, "Claw Swipe", 10, 0}, {{}, "Bite", 10, 0}};
  CharacterManager* owner = Owner({odd});
  ResolveCatalogueArt(*owner);
  const auto& c = owner->Characters[0];
  ASSERT_NE(c.CharacterModel.get(), nullptr);
  auto* drawn = c.CharacterModel->GetComponentInChildren<AnimalModel>(true);
  ASSERT_NE(drawn, nullptr);
  // The animal stands at position 0 of the catalogue, and the art for that position is the wolf.
  EXPECT_EQ(drawn->species, Species::Wolf);
  EXPECT_TRUE(Warned("no model named \"dragon\""));
  // The skin's slot picks the fallback too: slot 0 gets wolf skin 0 and slot 1 gets wolf skin 1.
  EXPECT_EQ(c.CharacterTextures[0].AnimalTexture.value, SkinTexture(Species::Wolf, 0));
  EXPECT_TRUE(Warned("animal 0 skin 0 names unknown art \"fox-skin-9\""));
  // Slot 1 covers two cases at once: its portrait has a name without a usable number, its texture
  // has no name at all, and both fall back to wolf skin 1.
  EXPECT_EQ(c.CharacterTextures[1].AnimalSprite.value, SkinPortrait(Species::Wolf, 1));
  EXPECT_EQ(c.CharacterTextures[1].AnimalTexture.value, SkinTexture(Species::Wolf, 1));
  EXPECT_EQ(c.CharacterTextures[2].AnimalTexture.value, preset);
  EXPECT_EQ(c.CharacterAttack[0].AttackImage.value, AttackIcon("Claw Swipe"));
  EXPECT_EQ(c.CharacterAttack[1].AttackImage.value, AttackIcon("Bite"));

  // A second pass (the gameplay scene after the splash) changes nothing and reports nothing again.
  GameObject* model = c.CharacterModel.get();
  // Taken after the first pass has logged its warnings, so an equal count later means the second
  // pass logged nothing at all.
  const size_t lines = engine().log.Lines().size();
  ResolveCatalogueArt(*owner);
  EXPECT_EQ(owner->Characters[0].CharacterModel.get(), model);
  EXPECT_EQ(engine().log.Lines().size(), lines);
}

TEST_F(CatalogueArtTest, SpeciesIconsFillOnlyWhatIsMissing) {
  auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  // A wolf portrait in the zebra's slot differs from the zebra's own icon, so the check can tell a
  // kept value from a refilled one.
  auto own = SkinPortrait(Species::Wolf, 0);
  levels->Zebra = own;
  ResolveLevelArt(*levels);
  EXPECT_EQ(levels->Zebra, own);
  EXPECT_EQ(levels->Buffalo, SpeciesIcon(Species::Buffalo));
  // Field and species names need not match: Loin takes the icon of Species::Lion and Geraffe that
  // of Species::Giraffe.
  EXPECT_EQ(levels->Loin, SpeciesIcon(Species::Lion));
  EXPECT_EQ(levels->Geraffe, SpeciesIcon(Species::Giraffe));
}

}  // namespace
}  // namespace bf::art
