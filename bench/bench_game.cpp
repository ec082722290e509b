// The game as the player runs it, from its own data files: the gameplay scene's simulation frame
// with 10, 100 and 1000 opponents, its render frame offscreen at 1280x720 per quality level, the
// menu's UI frame with every panel open (CPU and heap allocations per frame), and the scene loads.
// Allocations are counted by replacing the global operator new of this program.
// The counting operator new pairs malloc with free, which the compiler cannot see through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include <sys/resource.h>
#include <string>

#include <fmt/format.h>

#include "content/Game.h"
#include "content/MenuScene.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"
#include "levels/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Platform.h"
#include "platform/host/StatsOverlay.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "support/TempDir.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace bf;

constexpr int kW = 1280, kH = 720;
constexpr float kFrame = 1.0f / 60.0f;

const GameContent& Content() {
  static const std::shared_ptr<GameContent> content = [] {
    auto c = std::make_shared<GameContent>();
    std::string error;
    if (!LoadGameContent(FindContentFolder(), *c, &error)) throw std::runtime_error(error);
    return c;
  }();
  return *content;
}

// One run of the game with its scenes registered, a store of its own and no window; `menu` receives
// the parts of the menu each time it is built.
struct Game {
  test::TempDir dir{"bf-bench"};
  std::unique_ptr<PreferenceStore> store;
  Engine engine;
  MenuScene menu;

  Game() {
    std::string error;
    store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
    if (!store) throw std::runtime_error(error);
    PreferenceStore::current = store.get();
    InstallPlatform(engine, kW, kH);
    auto content = std::shared_ptr<const GameContent>(&Content(), [](const GameContent*) {});
    RegisterScenes(engine, content);
    engine.RegisterScene(1, "MainMenu", [this, content](Scene& s) { menu = BuildMenu(s, *content); });
    // The first run's consent is given, so the menu opens straight on its main panel.
    PlayerPrefs::SetInt("FirstRun", 1);
    PlayerPrefs::SetInt("PrivacyPolicyAcceptance", 1);
    PlayerPrefs::SetInt("anim", 1);  // the first mission's intro flight has been seen
    const auto start = std::chrono::steady_clock::now();
    engine.LoadSceneNow(0);
    engine.Frame(kFrame);
    if (FirstSplashMs() < 0)
      FirstSplashMs() = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  // The first splash build of this process (the catalogue's art resolved the first time), in ms.
  static double& FirstSplashMs() {
    static double ms = -1;
    return ms;
  }
  ~Game() { PreferenceStore::current = nullptr; }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  void ToMenu() {
    engine.LoadSceneNow(1);
    Step();
  }
  // The first level's mission, past its intro, with a player that cannot die; `loaded` is called
  // between the scene's first frame and the objective panel's continue.
  void ToMission(const std::function<void()>& loaded = nullptr) {
    // The menu gives the animals its showroom models; the mission makes its own playable ones.
    for (auto& c : CharacterManager::Instance->Characters) c.CharacterModel.value = nullptr;
    GlobalValues::CurrentLevel = 0;
    engine.LoadSceneNow(2);
    Step();
    if (GameManager::Instance && GameManager::Instance->SpawnedCharacterModel)
      if (auto* wolf = GameManager::Instance->SpawnedCharacterModel->GetComponent<AnimalController>())
        wolf->stats.Get(StatList::Health)->Reset(1e9f, 1e9f);
    if (loaded) loaded();
    // The objective panel's continue button ends the intro and starts the play.
    if (GameObject* panel = GameObject::Find("MissionObjectivePanel"))
      if (Transform* t = panel->transform()->Find("Panel/ContinueButton"))
        if (auto* b = t->gameObject()->GetComponent<Button>()) b->onClick.Invoke();
    Step();
  }
  // Opponents of every species beyond the level's own, spread over the play area as a level would
  // place them: on a sunflower spiral from 12 m around the centre, 3 m apart while that fits
  // inside the area's 70 m, closer together when more must fit (never outside it, where they
  // would all be pressed against the map's edge).
  void AddOpponents(int count) {
    GameManager& gm = *GameManager::Instance;
    constexpr float kInner = 12.0f, kOuter = 70.0f, kSpacing = 3.0f;
    const float fit = std::sqrt(static_cast<float>(std::max(count, 1)));
    const float step = std::min(kSpacing, (kOuter - kInner) / fit);
    for (int i = 0; i < count; ++i) {
      const int species = i % LevelManager::kSpeciesCount;
      GameObject* g = Instantiate(gm.SpeciesTemplate(species), gm.MannualAISpawn[static_cast<size_t>(i) % gm.MannualAISpawn.size()].get());
      const float a = static_cast<float>(i) * 2.39996f, r = kInner + step * std::sqrt(static_cast<float>(i));
      Vector3 p = g->transform()->position();
      g->transform()->SetPosition({std::sin(a) * r, p.y, std::cos(a) * r});
    }
  }
};

int Opponents() {
  int n = 0;
  for (CreatureAI* ai : FindObjectsOfType<CreatureAI>())
    if (ai->IsAlive()) ++n;
  return n;
}

// Registered first so that the process's peak resident size is the mission's: the game's scenes
// loaded through the menu, the mission drawn at High for a few seconds of play.
void BM_MissionPeakMemory(benchmark::State& state) {
  Game game;
  std::string error;
  auto device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
  if (!device) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  QualitySettings::SetQualityLevel(2);
  RenderSystem* render = game.engine.GetSubsystem<RenderSystem>();
  render->AttachDevice(device.get());
  render->drawEnabled = true;
  game.ToMenu();
  game.Step(30);
  game.ToMission();
  for (auto _ : state) game.Step(300);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  render->AttachDevice(nullptr);
}
BENCHMARK(BM_MissionPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// One frame of a timed loop, a function of its own so that a profiler or callgrind
// (--toggle-collect) can count the timed frames apart from the set-up's.
[[gnu::noinline]] void TimedFrame(Engine& engine) {
  engine.Frame(kFrame);
}

// Opponents (arg 0) with resting far away on (arg 1 = 1) or off (0): with it off every creature
// does the whole of its work each frame, which shows how the cost of one grows with their number.
void BM_GameplaySimFrame(benchmark::State& state) {
  Game game;
  game.ToMenu();
  game.ToMission();
  game.AddOpponents(static_cast<int>(state.range(0)) - Opponents());
  if (!state.range(1))
    for (CreatureAI* ai : FindObjectsOfType<CreatureAI>()) ai->restDistance = 0;
  game.Step(30);  // everyone awake and moving
  const long long allocsBefore = g_allocations.load();
  const uint64_t hierarchyBefore = HierarchyVersion::value;
  for (auto _ : state) TimedFrame(game.engine);
  state.counters["hierarchy_changes_per_frame"] =
      benchmark::Counter(static_cast<double>(HierarchyVersion::value - hierarchyBefore), benchmark::Counter::kAvgIterations);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - allocsBefore), benchmark::Counter::kAvgIterations);
  state.counters["opponents"] = Opponents();
}
BENCHMARK(BM_GameplaySimFrame)
    ->ArgNames({"opponents", "resting"})
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond);

// The mission drawn by the game's follow camera (and the minimap's), scene and UI, at 1280x720.
void BM_GameplayRenderFrame(benchmark::State& state) {
  Game game;
  std::string error;
  auto device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
  if (!device) {
    state.SkipWithError(("no offscreen GL context: " + error).c_str());
    return;
  }
  RenderSystem* render = game.engine.GetSubsystem<RenderSystem>();
  render->AttachDevice(device.get());
  render->drawEnabled = false;
  game.ToMenu();
  game.ToMission();
  // A crowd in front of the camera (the player walks towards +z from the spawn point).
  for (int i = 0; i < state.range(1); ++i) {
    GameManager& gm = *GameManager::Instance;
    GameObject* g = Instantiate(gm.SpeciesTemplate(i % LevelManager::kSpeciesCount), gm.AnimalSpawnPoint.get());
    g->transform()->SetPosition({-12.0f + 3.0f * static_cast<float>(i % 9), 0, 8.0f + 4.0f * static_cast<float>(i / 9)});
  }
  game.Step(60);
  QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
  render->instancing = state.range(2) != 0;
  render->DrawFrame();
  for (auto _ : state) {
    render->DrawFrame();
    device->Finish();  // the frame is counted whole, not just its commands
  }
  const RenderStats& s = render->stats();
  state.SetLabel(QualitySettings::current().name);
  state.counters["draws"] = s.drawCalls;
  state.counters["tris"] = static_cast<double>(s.triangles);
  state.counters["culled"] = s.renderersCulled;
  state.counters["cameras"] = s.cameras;
  // With $BRAKENFELL_SCREENSHOTS set, the frame with the stats overlay, to look at.
  if (const char* out = std::getenv("BRAKENFELL_SCREENSHOTS"); out && *out) {
    CurrentStatsOverlay()->shown = true;
    render->DrawFrame();
    render->SaveScreenshot(std::filesystem::path(out) / fmt::format("bench-{}-{}.png", QualitySettings::current().name, state.range(1)));
    CurrentStatsOverlay()->shown = false;
  }
  render->instancing = true;
  render->AttachDevice(nullptr);
  QualitySettings::SetQualityLevel(2);
}
// Every quality level with and without the crowd, and Medium without instancing for comparison.
BENCHMARK(BM_GameplayRenderFrame)
    ->ArgsProduct({{0, 1, 2}, {0, 45}, {1}})
    ->Args({1, 0, 0})
    ->Args({1, 45, 0})
    ->ArgNames({"quality", "crowd", "instancing"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The menu with its main column, showroom, customisation and skin panels and every modal shown:
// the CPU of one frame (layout, events, the draw list) and the heap allocations it makes, once the
// first ten seconds (the adverts' start) are over.
void BM_MenuUiFrame(benchmark::State& state) {
  Game game;
  game.ToMenu();
  game.Step(10);
  for (Transform* group : {game.menu.screens, game.menu.overlays})
    for (int i = 0; i < group->childCount(); ++i) group->GetChild(i)->gameObject()->SetActive(true);
  for (GameObject* g : {game.menu.mainMenuPanels, game.menu.animalPanel, game.menu.customizePanel, game.menu.skinPanel})
    if (g) g->SetActive(true);
  game.Step(60);
  // The advert SDKs start in the first seconds: initialised, first loads answered "No fill", each
  // logged once. Counted apart, then the menu is measured as it runs from then on.
  const long long starting = g_allocations.load();
  game.Step(540);
  state.counters["advert_start_allocs"] = static_cast<double>(g_allocations.load() - starting);
  const long long before = g_allocations.load();
  for (auto _ : state) TimedFrame(game.engine);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["quads"] = static_cast<double>(EventSystem::current()->drawList().quads.size());
}
BENCHMARK(BM_MenuUiFrame)->Unit(benchmark::kMicrosecond);

// Scene loads as LoadSceneNow does them (the splash's and the loading screen's waits are not in it).
void BM_SceneLoad(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  Game game;
  if (which >= 1) game.ToMenu();
  if (which == 2) game.ToMission();
  for (auto _ : state) {
    state.PauseTiming();
    if (which == 0) game.engine.LoadSceneNow(0);
    if (which == 1) game.ToMenu();
    state.ResumeTiming();
    const int target = which == 0 ? 1 : 2;
    if (target == 2)
      game.ToMission();
    else
      game.ToMenu();
  }
  static const char* kNames[] = {"splash->menu", "menu->gameplay", "gameplay reload"};
  state.SetLabel(kNames[which]);
}
BENCHMARK(BM_SceneLoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The splash scene's own build (its drawn art) later in a run; first_load_ms is the process's first
// (the catalogue's art resolved then; its pictures are painted only when a screen shows them).
void BM_SplashLoad(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.engine.LoadSceneNow(0);
    game.engine.Frame(kFrame);
  }
  state.counters["first_load_ms"] = Game::FirstSplashMs();
}
BENCHMARK(BM_SplashLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// Store transactions (each one sync of the file) that the game commits for what a player does:
// the menu built, the level chosen, a mission loaded (the play button's scene), the objective
// panel's continue, ten seconds of play, and the way home.
void BM_StoreCommitsPerAction(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    int at = game.store->commits();
    auto count = [&](const char* name) {
      state.counters[name] = game.store->commits() - at;
      at = game.store->commits();
    };
    game.ToMenu();
    count("menu");
    GlobalValues::CurrentLevel = 0;  // the level selection's choice, as its Start stores it
    count("level_choice");
    game.ToMission([&] { count("mission_load"); });
    count("mission_continue");
    game.Step(600);
    count("play_10s");
    game.ToMenu();
    count("home");
  }
}
BENCHMARK(BM_StoreCommitsPerAction)->Iterations(1)->Unit(benchmark::kMillisecond);

// The cold start, each run a new process: the game from exec to its first frame drawn offscreen
// and written as a PNG (gl), or to its first frame without a GL context (headless), then its exit;
// beside them the reference, the least SDL2 + GLES 3 program that draws a frame and writes the same
// PNG. "later start" runs keep one data folder (its picture cache filled by a run before the timed
// ones); "new data folder" runs start each time in an empty one (the store is made, pictures the
// frame shows are painted and kept).
void BM_ColdStart(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));  // 0 headless, 1 gl, 2 the reference
  const bool fresh = state.range(1) != 0;
  auto command = [&](const std::filesystem::path& dir) {
    std::string c = std::string("SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ");
    if (kind == 2) return c + BF_MINIMAL_GLES + " " + (dir / "first.png").string() + " >/dev/null 2>&1";
    c += std::string(BF_GAME_BINARY) + " --headless --frames 1 --data-dir " + dir.string();
    if (kind == 1) c += " --screenshot " + (dir / "first.png").string();
    return c + " >/dev/null 2>&1";
  };
  test::TempDir kept("bf-bench");
  if (!fresh && std::system(command(kept.path()).c_str()) != 0) state.SkipWithError("the program did not start");
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<test::TempDir> once;
    if (fresh) once.emplace("bf-bench");
    const std::string c = command(fresh ? once->path() : kept.path());
    state.ResumeTiming();
    if (std::system(c.c_str()) != 0) state.SkipWithError("the program did not start");
  }
  static const char* kKinds[] = {"game, headless", "game, drawn and saved", "reference, drawn and saved"};
  state.SetLabel(std::string(kKinds[kind]) + (fresh ? ", new data folder" : ", later start"));
}
BENCHMARK(BM_ColdStart)
    ->ArgNames({"kind", "fresh"})
    ->Args({2, 0})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Iterations(1)
    ->Repetitions(8)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Parts of the cold start that are not the game's own: a GL context (driver, shaders, targets) and
// the screenshot's PNG of a 1280x720 frame.
void BM_OffscreenDevice(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    if (!device) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_OffscreenDevice)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WritePng(benchmark::State& state) {
  test::TempDir dir("bf-bench");
  Bitmap b;
  b.width = kW;
  b.height = kH;
  b.rgba.assign(static_cast<size_t>(kW) * kH * 4, 0);
  for (size_t i = 0; i < b.rgba.size(); ++i) b.rgba[i] = static_cast<unsigned char>((i * 7) / 4096);
  for (auto _ : state) WritePng(dir / "x.png", b);
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
