// One frame of the gameplay world: the collision world's fixed step (moved shapes, trigger pairs)
// and every creature's behaviour and movement (neighbour queries, obstacle push-out, terrain
// following), with 10, 100 and 1000 opponents on a 400 x 400 terrain with 400 trees. The
// complexity fit and the per-opponent cost show whether a frame grows faster than linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"

namespace {

using namespace bf;

// Side of the square map in world units; shifting the ground by half of it puts the origin in the
// middle, so x and z run from -200 to 200.
constexpr float kMap = 400.0f;

struct World {
  Engine engine;
  explicit World(int opponents) {
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    // The fixed seed repeats the layout from run to run. The trees draw their positions before the
    // opponents do, so a different opponent count leaves the trees where they were.
    Random::InitState(99);
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition({-kMap / 2, 0, -kMap / 2});
    // 129 samples a side make 128 gaps, about 3.1 units each over the 400.
    const int n = 129;
    std::vector<float> h(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
      for (int x = 0; x < n; ++x)
        h[static_cast<size_t>(z) * n + x] = 3.0f * std::sin(x * 0.11f) * std::cos(z * 0.07f);
    ground->AddComponent<TerrainCollider>()->SetHeights(n, n, std::move(h), {kMap, kMap});
    for (int i = 0; i < 400; ++i) {
      GameObject* tree = GameObject::Create("Tree");
      tree->SetTag("obstacle");
      tree->transform()->SetPosition(
          {Random::Range(-kMap / 2, kMap / 2), 2, Random::Range(-kMap / 2, kMap / 2)});
      auto* trunk = tree->AddComponent<CapsuleCollider>();
      trunk->radius = 0.4f;
      trunk->height = 4;
    }
    GameObject* player = GameObject::Create("Wolf");
    player->SetTag("Player");
    auto* wolf = player->AddComponent<AnimalController>();
    wolf->useKeyboard = false;
    // Health far beyond what a run can take off keeps the player alive, so the load stays
    // comparable between frames.
    wolf->stats.Get(StatList::Health)->Reset(1e9f, 1e9f);
    wolf->SetJoystick({0.3f, 1});
    player->AddComponent<CapsuleCollider>();
    static const char* kSpecies[] = {"Buffalo", "Cheetah", "Elephant", "Gazelle", "Geraffe", "Hippo",
                                     "Hyena",   "Loin",    "Rhino",    "Tiger",   "Zebra"};
    for (int i = 0; i < opponents; ++i) {
      // Must match the length of kSpecies. 100 opponents give nine of each species and a tenth
      // Buffalo; 10 leave out the Zebra.
      const int s = i % 11;
      GameObject* g = GameObject::Create(kSpecies[s]);
      g->transform()->SetPosition(
          {Random::Range(-kMap / 2, kMap / 2), 0, Random::Range(-kMap / 2, kMap / 2)});
      auto* ai = g->AddComponent<CreatureAI>();
      ai->ApplyProfile(CreatureProfileFor(kSpecies[s]));
      ai->herdGroup = s;
      auto* body = g->AddComponent<CapsuleCollider>();
      // Read after ApplyProfile, so that a radius set by the profile reaches the collider.
      body->radius = ai->radius;
      body->direction = 2;
    }
    for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60.0f);  // everyone awake and moving
  }
};

void BM_WorldFrame(benchmark::State& state) {
  const int opponents = static_cast<int>(state.range(0));
  World world(opponents);
  // Building and warming up the world stay outside the timing; each iteration advances the same
  // world by one more frame.
  for (auto _ : state) world.engine.Frame(1.0f / 60.0f);
  state.SetComplexityN(opponents);
  // The inverted rate is CPU time divided by frames times opponents: a 2 ms frame with 1000
  // opponents reads as 2 microseconds. A value that climbs with the count means faster than linear
  // growth.
  state.counters["per_opponent"] =
      benchmark::Counter(static_cast<double>(opponents),
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
