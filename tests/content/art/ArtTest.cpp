/*
 * Builds animals, skins, sprites and terrain through the art builders inside a live engine and
 * checks what comes out by child path, component, pixels, pose or ray hit. Behaviour over time is
 * read by advancing frames with Step() and comparing values before and after. Where a ray is cast,
 * the PhysicsWorld subsystem is added first and the engine stepped in between, since shapes reach
 * the collision world with a step. Pictures come from a shared library, so comparing handles asks
 * for the same object, while comparing pixels() asks for the same image.
 */
#include "content/art/AnimalArt.h"

#include <gtest/gtest.h>

#include <functional>

#include "content/art/AnimalTemplates.h"
#include "content/art/MeshBuilder.h"
#include "content/art/PictureLibrary.h"
#include "content/art/TerrainArt.h"
#include "core/AnimalBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/packages/WorldHealthBar.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "support/EngineFixture.h"

namespace bf::art {
namespace {

class ArtTest : public test::EngineFixture {};

TEST_F(ArtTest, EveryAnimalHasItsPartsAWiredBodyAndSoundMeshes) {
  // Paths run from the model's root: Body is its direct child, and head, legs and tail hang below
  // Body.
  const char* parts[] = {"Body",        "Body/Head",   "Body/Leg_FL", "Body/Leg_FR",
                         "Body/Leg_BL", "Body/Leg_BR", "Body/Tail"};
  for (Species s : kAllSpecies) {
    SCOPED_TRACE(std::string(ModelName(s)));
    // The two name functions must stay inverse to each other for each listed species.
    EXPECT_EQ(SpeciesFromModelName(ModelName(s)), s);
    GameObject* g = BuildAnimalModel(s, 0);
    for (const char* p : parts) {
      Transform* t = g->transform()->Find(p);
      // ASSERT rather than EXPECT, because the next line dereferences t; a missing part has to end
      // the test here.
      ASSERT_NE(t, nullptr) << p;
      const Renderer* r = t->gameObject()->GetComponent<Renderer>();
      ASSERT_NE(r, nullptr) << p;
      std::string why;
      EXPECT_TRUE(MeshIsWellFormed(*r->drawnMesh(), &why)) << why;
    }
    auto* body = g->GetComponent<AnimalBody>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->AnimalBodyMesh);
    // The reference must lead to this model's own Body child, since skinning goes through it.
    EXPECT_EQ(body->AnimalBodyMesh->transform(), g->transform()->Find("Body"));
    ASSERT_TRUE(body->AnimalBodyMesh->sharedMaterial);
    // This compares handles, not pixels: the material has to hold the very texture the library
    // gives out for this species and skin.
    EXPECT_EQ(body->AnimalBodyMesh->sharedMaterial->mainTexture, SkinTexture(s, 0));
    // The template form never runs and instantiates into a working model.
    GameObject* copy = Instantiate(BuildAnimalTemplate(s, 0));
    ASSERT_NE(copy->GetComponent<AnimalBody>(), nullptr);
    EXPECT_TRUE(copy->GetComponent<AnimalBody>()->AnimalBodyMesh);
    // The instance has a body renderer of its own, distinct from that of the model built directly
    // above.
    EXPECT_NE(copy->GetComponent<AnimalBody>()->AnimalBodyMesh.get(), body->AnimalBodyMesh.get());
  }
  // These two misspelt names must go on resolving to their species, while an unknown word gives
  // nullopt rather than a default animal.
  EXPECT_EQ(SpeciesFromModelName("Geraffe"), Species::Giraffe);
  EXPECT_EQ(SpeciesFromModelName("Loin"), Species::Lion);
  EXPECT_EQ(SpeciesFromModelName("unicorn"), std::nullopt);
  // Index 10 still names an opponent; 11 and -1 lie outside the range and give nullopt, so a
  // caller has to look at the optional first.
  EXPECT_EQ(OpponentSpecies(10), Species::Zebra);
  EXPECT_EQ(OpponentSpecies(11), std::nullopt);
  EXPECT_EQ(OpponentSpecies(-1), std::nullopt);
}

TEST_F(ArtTest, SkinsAreDistinctAndAnIndexOutOfRangeReadsAsTheFirst) {
  for (Species s : kPlayableSpecies) {
    SCOPED_TRACE(std::string(ModelName(s)));
    ASSERT_GE(SkinCount(s), 5);
    // Starting b at a + 1 compares each pair once, 10 pairs for 5 skins. Pixels are compared
    // because two textures are different objects even when they show the same picture.
    for (int a = 0; a < SkinCount(s); ++a)
      for (int b = a + 1; b < SkinCount(s); ++b)
        EXPECT_NE(SkinTexture(s, a)->pixels(), SkinTexture(s, b)->pixels());
    // One below the range, one just past its end and one far beyond it.
    for (int bad : {-1, SkinCount(s), 1 << 30}) {
      EXPECT_EQ(SkinTexture(s, bad), SkinTexture(s, 0));
      EXPECT_EQ(SkinName(s, bad), SkinName(s, 0));
      GameObject* g = BuildAnimalModel(s, bad);
      // The model stores the corrected index, not the one asked for, so code reading skin back
      // gets an index that exists.
      EXPECT_EQ(g->GetComponent<AnimalModel>()->skin, 0);
    }
  }
  EXPECT_GE(SkinCount(Species::WolfCub), 5);
}

// Skinning an animal changes its body's material only; the head, legs and tail wear it too, however
// the body is given it, and a copy's parts wear the copy's body.
TEST_F(ArtTest, ThePartsWearWhatTheBodyIsSkinnedWith) {
  GameObject* templ = BuildAnimalTemplate(Species::Tiger, 0);
  // Both come from one template: g is skinned again and again, while other is left alone to show
  // that nothing leaks between instances.
  GameObject* g = Instantiate(templ);
  GameObject* other = Instantiate(templ);
  SkinnedMeshRenderer* body = g->GetComponent<AnimalBody>()->AnimalBodyMesh.get();
  auto own = std::make_shared<Material>(ShaderKind::Lit, Color::white());
  // Skin 1 differs from the template's 0 and from the 3 of the first case, so a part that kept an
  // earlier skin shows up.
  own->mainTexture = SkinTexture(Species::Tiger, 1);
  // The cases run in order on the same body, each starting from what the one before left. The last
  // clears the set material with SetMaterial(nullptr) before it assigns sharedMaterial, so that
  // the authored material is the one drawn.
  struct Case {
    const char* how;
    std::function<void()> skin;
    int wants;
  } cases[] = {
      {"its own copy", [&] { body->material()->mainTexture = SkinTexture(Species::Tiger, 3); }, 3},
      {"a material set on it", [&] { body->SetMaterial(own); }, 1},
      {"its authored material", [&] { body->SetMaterial(nullptr), body->sharedMaterial = own; }, 1},
  };
  for (const Case& c : cases) {
    c.skin();
    // A change on the body may take until the next frame to reach the other parts, but no longer.
    Step();
    for (const char* part : {"Body/Head", "Body/Leg_FL", "Body/Leg_BR", "Body/Tail"}) {
      const Renderer* r = g->transform()->Find(part)->gameObject()->GetComponent<Renderer>();
      EXPECT_EQ(r->drawnMaterial()->mainTexture, SkinTexture(Species::Tiger, c.wants)) << c.how << ": " << part;
      const Renderer* o = other->transform()->Find(part)->gameObject()->GetComponent<Renderer>();
      EXPECT_EQ(o->drawnMaterial()->mainTexture, SkinTexture(Species::Tiger, 0)) << c.how << ": the copy's " << part;
    }
  }
}

// One library holds every painted picture and the meshes: asked again, the same object; after a
// reset, made afresh.
TEST_F(ArtTest, ThePictureLibraryMakesEachPictureOnceUntilReset) {
  // These handles are held across Reset(), which keeps the old pictures alive: the later
  // inequalities compare with live objects, not with addresses that could be used again, and the
  // old skin's pixels can still be read at the end.
  auto skin = SkinTexture(Species::Lion, 2);
  auto icon = SpeciesIcon(Species::Zebra);
  auto portrait = SkinPortrait(Species::Lion, 2);
  EXPECT_EQ(SkinTexture(Species::Lion, 2), skin);
  // Asking by name and asking by function must lead to the same object. The attack name is matched
  // without regard to case, so "Claw Swipe" and "claw swipe" share one icon.
  EXPECT_EQ(ResolveSprite("icon-zebra"), icon);
  EXPECT_EQ(ResolveSprite("lion-skin-2"), portrait);
  EXPECT_EQ(ResolveSprite("attack-Claw Swipe"), AttackIcon("claw swipe"));
  EXPECT_GT(PictureLibrary::Get().size(), 0u);
  PictureLibrary::Get().Reset();
  EXPECT_EQ(PictureLibrary::Get().size(), 0u);
  EXPECT_NE(SkinTexture(Species::Lion, 2), skin);
  EXPECT_NE(SpeciesIcon(Species::Zebra), icon);
  EXPECT_EQ(SkinTexture(Species::Lion, 2)->pixels(), skin->pixels()) << "the same picture, painted again";
}

TEST_F(ArtTest, ContentNamesResolveToPicturesAndUnknownNamesToNothing) {
  // Skin names resolve both as texture and as sprite, the attack, icon and logo names as sprite
  // alone. A skin number out of range gives nothing here, unlike SkinTexture(), which falls back
  // to skin 0. The number 99999999999 does not fit a 32-bit int, so the parser has to reject
  // overflow instead of wrapping round to some valid skin.
  struct Case {
    const char* name;
    bool texture, sprite;
  } cases[] = {
      {"wolf-skin-0", true, true},
      {"fox-skin-4", true, true},
      {"bear-skin-2", true, true},
      {"wolf-skin-5", false, false},
      {"wolf-skin--1", false, false},
      {"wolf-skin-", false, false},
      {"wolf-skin-99999999999", false, false},
      {"dragon-skin-0", false, false},
      {"attack-bite", false, true},
      {"attack-claw-swipe", false, true},
      {"attack-", false, false},
      {"icon-zebra", false, true},
      {"icon-Geraffe", false, true},
      {"icon-", false, false},
      {"logo", false, true},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ResolveTexture(c.name) != nullptr, c.texture);
    auto sprite = ResolveSprite(c.name);
    // ASSERT_EQ compares presence, not content; the block below then looks into the sprite where
    // one is expected.
    ASSERT_EQ(sprite != nullptr, c.sprite);
    if (sprite) {
      EXPECT_TRUE(sprite->texture);
      EXPECT_GT(sprite->texture->width(), 32);
    }
  }
}

// The walk: diagonal legs swing together and opposite to the other pair, the stride keeps pace
// with the ground (twice the speed, twice the cycles), and a standing animal stands still.
TEST_F(ArtTest, WalkCycleFollowsTheControllersSpeed) {
  // Walks a fresh wolf forward for the given frames and returns the clip's phase at the end with
  // the widest swing seen. The model is a child of the object that carries the controller, from
  // which it takes its pace.
  auto run = [&](float animatorSpeed, int frames) {
    GameObject* wolf = Make("Player");
    auto* ac = wolf->AddComponent<AnimalController>();
    // With the keyboard off, the joystick set below is the input that moves the wolf.
    ac->useKeyboard = false;
    ac->animatorSpeed = animatorSpeed;
    GameObject* model = BuildAnimalModel(Species::Wolf, 0, wolf->transform());
    auto* anim = model->GetComponent<AnimalModel>();
    ac->SetJoystick({0, 1});
    float maxSwing = 0;
    for (int i = 0; i < frames; ++i) {
      Step();
      // Legs 0 and 3 are one diagonal, 1 and 2 the other: when leg 0 stands at 12, leg 3 is at 12
      // and legs 1 and 2 are at -12.
      EXPECT_NEAR(anim->legAngle(0), anim->legAngle(3), 1e-3f);
      EXPECT_NEAR(anim->legAngle(1), anim->legAngle(2), 1e-3f);
      EXPECT_NEAR(anim->legAngle(0), -anim->legAngle(1), 1e-3f);
      // The maximum is kept because a leg may be passing through zero on the last frame.
      maxSwing = std::max(maxSwing, std::abs(anim->legAngle(0)));
    }
    // The phase is copied out first, since anim belongs to the model destroyed on the next line;
    // the Step() after that lets the removal take effect before another run begins.
    const float phase = anim->phase();
    Destroy(wolf);
    Step();
    return std::pair(phase, maxSwing);
  };
  const auto [normal, swing] = run(1.0f, 60);
  const auto [fast, fastSwing] = run(1.5f, 60);
  const auto [frozen, noSwing] = run(0.0f, 60);
  EXPECT_GT(swing, 10.0f);
  // The tolerance is 2% of the normal phase: with a normal phase of 4, the fast run must end
  // within 0.08 of 6.
  EXPECT_NEAR(fast, normal * 1.5f, normal * 0.02f);
  // Exact zero although the joystick still pushes forward: animatorSpeed 0 must stop the clock,
  // not just slow it.
  EXPECT_EQ(frozen, 0.0f);
  EXPECT_EQ(noSwing, 0.0f);
}

// A model the main camera cannot see keeps its pose until it comes into view.
TEST_F(ArtTest, WalkCycleRestsOutOfTheMainCamerasSight) {
  GameObject* eye = Make("Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  GameObject* model = BuildAnimalModel(Species::Wolf, 0);
  auto* anim = model->GetComponent<AnimalModel>();
  // demoSpeed makes the model walk without a controller, so being out of sight is what holds it
  // still below.
  anim->demoSpeed = 1.2f;
  model->transform()->SetPosition({0, 0, -20});  // behind the camera
  Step(30);
  // The clock itself rests, not just the legs, so the walk resumes from the held pose without a
  // jump.
  EXPECT_EQ(anim->phase(), 0.0f);
  EXPECT_EQ(anim->legAngle(0), 0.0f);
  // Half a turn about the y axis points the camera down -z, towards the model at z = -20.
  eye->transform()->SetRotation(Quat::Euler({0, 180, 0}));
  Step(30);
  EXPECT_GT(anim->phase(), 0.0f);
  EXPECT_GT(std::abs(anim->legAngle(0)), 1.0f);
  // With no main camera at all, everything animates.
  Destroy(eye);
  Step();
  const float phase = anim->phase();
  // The turned camera would not have seen z = 20, so a phase that still grows shows that no old
  // view is being used.
  model->transform()->SetPosition({0, 0, 20});
  Step(10);
  EXPECT_GT(anim->phase(), phase);
}

// A creature in sight is posed every frame near the camera, every second frame past 25 m and every
// fourth past 50 m, each on frames of its own; the count of poses tells which.
TEST_F(ArtTest, FarCreaturesArePosedLessOften) {
  engine().AddSubsystem(std::make_unique<PhysicsWorld>());
  GameObject* eye = Make("Camera");
  eye->SetTag("MainCamera");
  // The far plane lies well beyond 70 m, so each creature is in view and distance alone sets its
  // rate.
  eye->AddComponent<Camera>()->farClipPlane = 400;
  GameObject* zebraT = BuildOpponentTemplate(Species::Zebra);
  // Sixteen frames divide evenly by 1, 2 and 4, so the counts are exact whichever frames a
  // creature takes: 16 / 1 = 16, 16 / 2 = 8, 16 / 4 = 4.
  struct Case {
    float distance;
    int posesIn16;
  } cases[] = {{10, 16}, {35, 8}, {70, 4}};
  std::vector<Transform*> heads;
  for (const Case& c : cases) {
    GameObject* z = Instantiate(zebraT, Vector3(0, 0, c.distance), Quat::identity);
    // In an opponent the model is a child named after its species, so the path starts one level
    // higher than in a bare model.
    heads.push_back(z->transform()->Find(std::string(ModelName(Species::Zebra)) + "/Body/Head"));
    ASSERT_NE(heads.back(), nullptr);
  }
  // Four frames span the longest interval, so each creature has had its turn before the starting
  // rotations are taken.
  Step(4);
  std::vector<int> poses(heads.size(), 0);
  std::vector<Quaternion> last;
  for (Transform* h : heads) last.push_back(h->localRotation());
  for (int frame = 0; frame < 16; ++frame) {
    Step();
    for (size_t i = 0; i < heads.size(); ++i) {
      // The head nods with the clip's clock, so each pose turns it a little.
      if (heads[i]->localRotation() != last[i]) ++poses[i];
      // Compared frame to frame: against a fixed start, a held pose would be counted again.
      last[i] = heads[i]->localRotation();
    }
  }
  for (size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(poses[i], cases[i].posesIn16) << cases[i].distance << " m";
}

// Spawned from the templates, an opponent is a working creature of its species and the player's
// animal is what the follow camera's tap looks for (tag "Player" on layer 8).
TEST_F(ArtTest, TemplatesSpawnWorkingAnimals) {
  engine().AddSubsystem(std::make_unique<PhysicsWorld>());
  GameObject* zebraT = BuildOpponentTemplate(Species::Zebra);
  GameObject* wolfT = BuildPlayerTemplate(Species::Wolf, 2);
  EXPECT_TRUE(zebraT->isTemplate());
  GameObject* zebra = Instantiate(zebraT, Vector3(0, 0, 40), Quat::identity);
  GameObject* wolf = Instantiate(wolfT, Vector3(0, 0, 0), Quat::identity);
  Step(3);
  auto* ai = zebra->GetComponent<CreatureAI>();
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->temperament, CreatureTemperament::Grazer);
  // The herd number is the species' enum value, so zebras from this template share one herd.
  EXPECT_EQ(ai->herdGroup, static_cast<int>(Species::Zebra));
  EXPECT_TRUE(zebra->GetComponent<WorldHealthBar>()->barVisible());
  EXPECT_NE(zebra->GetComponentInChildren<AnimalModel>(), nullptr);
  EXPECT_EQ(wolf->GetComponentInChildren<AnimalModel>()->skin, 2);
  // The zebra's ray starts at z = 30, beyond the wolf, and the wolf's at z = -10, where the wolf
  // stands nearer than the zebra on the same line.
  struct Case {
    Vector3 from;
    GameObject* expected;
  } cases[] = {{{0, 0.5f, 30}, zebra}, {{0, 0.5f, -10}, wolf}};
  for (const Case& c : cases) {
    RaycastHit hit;
    // Aimed at where the animal is now, since it may have moved during the steps, and half a unit
    // above its origin. The mask admits the animal layer alone.
    ASSERT_TRUE(Physics::Raycast(c.from, c.expected->transform()->position() + Vector3(0, 0.5f, 0) - c.from,
                                 hit, 100, 1 << kAnimalLayer));
    EXPECT_EQ(hit.gameObject(), c.expected);
  }
  EXPECT_EQ(wolf->tag(), "Player");
  EXPECT_EQ(wolf->layer(), kAnimalLayer);
}

TEST_F(ArtTest, TerrainLooksCarryTaggedObstaclesAPondAndMatchingGround) {
  engine().AddSubsystem(std::make_unique<PhysicsWorld>());
  for (TerrainLook look : {TerrainLook::Forest, TerrainLook::Snow}) {
    SCOPED_TRACE(static_cast<int>(look));
    TerrainOptions o;
    o.trees = 30;
    o.rocks = 10;
    BuiltTerrain t = BuildTerrain(look, o);
    ASSERT_NE(t.collider, nullptr);
    EXPECT_EQ(t.obstacles.size(), 40u);
    Step(3);  // placed shapes reach the collision world at the next fixed step
    for (GameObject* g : t.obstacles) {
      EXPECT_EQ(g->tag(), "obstacle");
      auto* r = g->GetComponent<MeshRenderer>();
      ASSERT_NE(r, nullptr);
      // The fallback of -1 tells a material without the property from one set to 1.
      EXPECT_FLOAT_EQ(r->sharedMaterial->GetFloat("_Transparency", -1), 1.0f);
      const Vector3 p = g->transform()->position();
      EXPECT_GT(std::hypot(p.x, p.z), o.clearing);
      // A ray from above meets the obstacle, and what it meets is tagged as the camera expects.
      RaycastHit hit;
      // The ray may meet a neighbouring obstacle first, so the tag is compared and not the object.
      ASSERT_TRUE(Physics::Raycast(p + Vector3(0, 30, 0), Vec3::down, hit, 100));
      EXPECT_EQ(hit.transform->gameObject()->tag(), "obstacle");
    }
    ASSERT_NE(t.water, nullptr);
    EXPECT_EQ(t.water->tag(), "Water");
    // The drawn ground is the collider's ground: every drawn vertex lies on the height field.
    const Mesh& m = *t.ground->GetComponent<MeshFilter>()->sharedMesh;
    const Vector3 origin = t.ground->transform()->position();
    for (size_t i = 0; i < m.vertices.size(); i += 97) {
      // Vertices are local to the ground object, while HeightAt() takes world x and z, so the
      // object's position is added first.
      const Vector3 v = m.vertices[i] + origin;
      EXPECT_NEAR(t.collider->HeightAt(v.x, v.z), v.y, 1e-3f);
    }
    std::string why;
    EXPECT_TRUE(MeshIsWellFormed(m, &why)) << why;
    // The old terrain must be gone before the next look is built, or its shapes could still stop
    // the rays.
    Destroy(t.root);
    Step();
  }
}

}  // namespace
}  // namespace bf::art
