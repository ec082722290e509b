// The sky controller, the tweens and the minimap.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/RectTransform.h"
#include "platform/packages/CreatureAI.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/SkyController.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

class HudPackagesTest : public test::EngineFixture {
 protected:
  // The sky controller puts its skybox into RenderSettings, which is static, so the reset keeps
  // one test's sky from reaching the next.
  ~HudPackagesTest() override { RenderSettings::Reset(); }
};

TEST_F(HudPackagesTest, HourOfDayWrapsAndSetsSunAndSky) {
  auto* sky = Make("Sky")->AddComponent<SkyController>();
  auto* sun = Make("Sun")->AddComponent<Light>();
  sky->sun = sun;
  EXPECT_EQ(SkyController::Instance.get(), sky);
  struct Case {
    float set, hour;
    bool sunUp;
  } cases[] = {{12, 12, true},     {0, 0, false},       {25, 1, false}, {-1, 23, false},
               {7.5f, 7.5f, true}, {48 + 15, 15, true}, {NAN, 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    sky->SetTimeOfDay(c.set);
    Step();
    EXPECT_NEAR(sky->timeOfDay(), c.hour, 1e-3f);
    EXPECT_EQ(sky->sunElevation() > 0, c.sunUp);
    // The light shines down while the sun is up, and the sky is brighter by day.
    EXPECT_LT(sun->transform()->forward().y, 0);
    ASSERT_TRUE(RenderSettings::Get().skybox);
    EXPECT_EQ(RenderSettings::Get().skybox->color.b > 0.5f, c.sunUp);
  }
  sky->SetTimeOfDay(23.5f);
  sky->hoursPerSecond = 1;
  Step(60);
  EXPECT_NEAR(sky->timeOfDay(), 0.5f, 0.02f);
}

TEST_F(HudPackagesTest, WeatherTransitionRunsOnGameTimeAndFadesTheEffects) {
  auto* sky = Make("Sky")->AddComponent<SkyController>();
  auto* rain = Make("Rain")->AddComponent<ParticleSystem>();
  rain->playOnAwake = false;
  rain->maxParticles = 1000;
  sky->rain = rain;
  Step();
  // With no change under way the transition reads 1, meaning finished.
  EXPECT_FLOAT_EQ(sky->weatherTransition(), 1);
  EXPECT_FALSE(rain->isPlaying());

  sky->SetWeather(SkyWeather::Rain, 2.0f);
  EXPECT_FLOAT_EQ(sky->weatherTransition(), 0);
  Step(60);
  EXPECT_NEAR(sky->weatherTransition(), 0.5f, 0.01f);
  EXPECT_TRUE(rain->isPlaying());
  // The particle limit is scaled by the fade, so half of 1000 is 500. The full 1000 has to come
  // back at the end, so the scaling must not overwrite the configured limit for good.
  EXPECT_NEAR(rain->maxParticles, 500, 10);
  Time::SetTimeScale(0);
  // At normal speed these 120 frames would cover the whole two seconds.
  Step(120);
  EXPECT_NEAR(sky->weatherTransition(), 0.5f, 0.01f);
  Time::SetTimeScale(1);
  // Sixty frames are still needed; the ten extra check that the value stops at exactly 1.
  Step(70);
  EXPECT_FLOAT_EQ(sky->weatherTransition(), 1);
  EXPECT_EQ(rain->maxParticles, 1000);

  sky->SetWeather(SkyWeather::Clear, 0);  // at once
  Step();
  EXPECT_FLOAT_EQ(sky->weatherTransition(), 1);
  EXPECT_FALSE(rain->isPlaying());
}

TEST_F(HudPackagesTest, TweenPlaysByIdForwardsAndBackwardsFromWhereItStands) {
  GameObject* panel = GameObject::CreateUI("QuestPanel");
  auto* tween = panel->AddComponent<TweenAnimation>();
  TweenConfig open;
  open.id = "Open";
  open.duration = 1.0f;
  open.ease = TweenEase::Linear;
  open.fromPosition = {-300, 0};
  open.toPosition = {0, 0};
  tween->tweens.push_back(open);
  auto* rt = panel->rectTransform();
  std::vector<std::pair<std::string, bool>> done;
  tween->OnComplete.AddListener([&](std::string id, bool fwd) { done.emplace_back(id, fwd); });

  EXPECT_FALSE(tween->Play("Close"));
  // -1 marks an unknown id, which keeps it apart from the 0 to 1 range of a real tween.
  EXPECT_EQ(tween->Progress("Close"), -1);
  ASSERT_TRUE(tween->PlayForward("Open"));
  Time::SetTimeScale(0);  // the HUD moves while the world is stopped
  Step(30);
  EXPECT_NEAR(rt->anchoredPosition.x, -150, 1);
  ASSERT_TRUE(tween->PlayBackwards("Open"));  // turned back midway: no jump
  Step();
  // One frame covers 300 / 60 = 5 units, so the first step back from -150 lands on -155 instead of
  // restarting from 0.
  EXPECT_NEAR(rt->anchoredPosition.x, -155, 1);
  // About 29 frames remain, so this runs past the end and the position must still stop at exactly
  // -300.
  Step(40);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, -300);
  EXPECT_FALSE(tween->IsPlaying("Open"));
  tween->PlayForward("Open");
  Step(70);
  EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(tween->Progress("Open"), 1);
  // The first forward run was turned back before its end and reports nothing; only the two
  // finished runs are listed, with their direction.
  const std::vector<std::pair<std::string, bool>> expected{{"Open", false}, {"Open", true}};
  EXPECT_EQ(done, expected);
}

TEST_F(HudPackagesTest, MinimapIsNorthUpCentredOnThePlayerAndShowsHuntedSpeciesOnly) {
  GameObject* hud = GameObject::CreateUI("Minimap");
  auto* map = hud->AddComponent<Minimap>();
  EXPECT_EQ(Minimap::Instance.get(), map);
  GameObject* player = Make("Wolf");
  player->transform()->SetPosition({100, 0, 100});
  map->SetTarget(player->transform());
  map->worldRadius = 50;
  struct Case {
    Vector3 world;
    Vector2 at;
  } cases[] = {
      {{100, 0, 100}, {0.5f, 0.5f}},  {{100, 0, 125}, {0.5f, 0.75f}},  // north is up
      {{125, 0, 100}, {0.75f, 0.5f}}, {{75, 0, 75}, {0.25f, 0.25f}},
      {{100, 0, 1000}, {0.5f, 1.0f}},  // far away: on the rim, in its direction
      {{NAN, 0, 0}, {0.5f, 0.5f}},
  };
  // The map spans twice worldRadius, here 100 units, so 25 units north adds 0.25 to the centre's
  // 0.5. At 900 units the point is held at 1, and a NaN position falls back to the centre.
  for (const Case& c : cases) {
    const Vector2 p = map->MapPoint(c.world);
    EXPECT_NEAR(p.x, c.at.x, 1e-4f);
    EXPECT_NEAR(p.y, c.at.y, 1e-4f);
  }

  auto makeCreature = [&](int group, Vector3 at) {
    GameObject* g = Make("Creature");
    g->transform()->SetPosition(at);
    auto* ai = g->AddComponent<CreatureAI>();
    ai->herdGroup = group;
    ai->animatorSpeed = 0;
    return ai;
  };
  // All three creatures stand 10 units from the player, well inside the radius, so a missing dot
  // comes from death or herd group and not from distance.
  makeCreature(10, {110, 0, 100});
  CreatureAI* dead = makeCreature(10, {90, 0, 100});
  makeCreature(3, {100, 0, 90});
  Step();
  dead->ReceiveDamage(1e6f, nullptr);
  map->shownGroups = {10};
  // Dots are told apart by colour alone, so creatureColor and playerColor must differ for these
  // counts to hold.
  auto dotsOf = [&](Color c) {
    DrawList2D list;
    map->Populate(list, GraphicDraw{{0, 0, 200, 200}, 1, 1, {}});
    std::vector<Vector2> at;
    for (const Quad2D& q : list.quads)
      if (q.color == c) at.push_back(q.rect.center());
    return at;
  };
  const auto hunted = dotsOf(map->creatureColor);
  ASSERT_EQ(hunted.size(), 1u);  // the live zebra; the carcass and the other species are not shown
  // Ten units east is 0.6 of the map's width, and 0.6 of 200 is 120.
  EXPECT_NEAR(hunted[0].x, 120, 0.5f);
  EXPECT_NEAR(hunted[0].y, 100, 0.5f);
  const auto me = dotsOf(map->playerColor);
  ASSERT_EQ(me.size(), 1u);
  EXPECT_NEAR(me[0].x, 100, 0.5f);
  map->shownGroups.clear();
  // An empty group list shows no species; it does not mean all of them.
  EXPECT_TRUE(dotsOf(map->creatureColor).empty());
}

// A hunted animal out of range stays on the map: pinned to the rim in its direction, `rimInset`
// inside the panel (clear of a frame drawn over the rim) and ringed in white; one in range is not
// ringed. Turned heading-up, what lies ahead of the view is up and north moves round the rim.
TEST_F(HudPackagesTest, MinimapPinsFarPreyInsideItsRimAndTurnsWithTheView) {
  GameObject* hud = GameObject::CreateUI("Minimap");
  auto* map = hud->AddComponent<Minimap>();
  GameObject* player = Make("Wolf");
  map->SetTarget(player->transform());
  map->worldRadius = 40;
  map->rimInset = 8;
  map->shownGroups = {3};
  GameObject* g = Make("Gazelle");
  auto* ai = g->AddComponent<CreatureAI>();
  ai->herdGroup = 3;
  ai->animatorSpeed = 0;
  const Color ring{1, 1, 1, 1};
  auto quadsOf = [&](Color c) {
    DrawList2D list;
    map->Populate(list, GraphicDraw{{0, 0, 200, 200}, 1, 1, {}});
    std::vector<Rect> at;
    for (const Quad2D& q : list.quads)
      if (q.color == c) at.push_back(q.rect);
    return at;
  };
  struct Case {
    Vector3 world;
    bool pinned;
    Vector2 centre;  // of the prey's dot on the 200x200 panel
  } const cases[] = {
      {{0, 0, 20}, false, {100, 150}},
      {{0, 0, 400}, true, {100, 200 - 8 - 3.5f}},     // far north: at the top, inside the inset
      {{-900, 0, -900}, true, {8 + 3.5f, 8 + 3.5f}},  // far south-west: in the corner
      {{500, 0, 100}, true, {200 - 8 - 3.5f, 120}},   // far east, a little north
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world.x);
    g->transform()->SetPosition(c.world);
    Step();
    EXPECT_EQ(map->Beyond(c.world), c.pinned);
    const auto dots = quadsOf(map->creatureColor);
    ASSERT_EQ(dots.size(), 1u) << "the prey vanished from the map";
    EXPECT_NEAR(dots[0].center().x, c.centre.x, 0.5f);
    EXPECT_NEAR(dots[0].center().y, c.centre.y, 0.5f);
    const auto rings = quadsOf(ring);
    const bool ringed = std::any_of(rings.begin(), rings.end(), [&](const Rect& r) {
      return std::abs(r.center().x - dots[0].center().x) < 0.01f &&
             std::abs(r.center().y - dots[0].center().y) < 0.01f && r.width > dots[0].width;
    });
    EXPECT_EQ(ringed, c.pinned);
  }

  // Heading-up: the wolf looks east (no camera), so a point east of it is straight up.
  map->headingUp = true;
  player->transform()->SetEulerAngles({0, 90, 0});
  EXPECT_NEAR(map->UpHeading(), 90, 1e-3f);
  const Vector2 east = map->MapPoint({20, 0, 0});
  EXPECT_NEAR(east.x, 0.5f, 1e-4f);
  EXPECT_NEAR(east.y, 0.75f, 1e-4f);
  const Vector2 north = map->MapPoint({0, 0, 20});
  EXPECT_NEAR(north.x, 0.25f, 1e-4f) << "north lies to the left when facing east";
  EXPECT_NEAR(north.y, 0.5f, 1e-4f);
}

}  // namespace
}  // namespace bf
