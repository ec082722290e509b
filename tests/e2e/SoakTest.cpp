// Many missions in one run must not make the game grow: memory after the twentieth mission is
// within 10% of memory after the second. Two forms: the program's own autoplay (a separate
// process, sampled from outside), and twenty mission loads through the game's own restart, home
// and play buttons in this process. Under the sanitizers the same runs also prove no error and no
// leak (the sanitizer fails the process at exit).
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "content/Game.h"
#include "gameplay/GameManager.h"
#include "menu/MainMenuManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/EventSystem.h"
#include "support/TempDir.h"

#if defined(__SANITIZE_ADDRESS__)
#define BF_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BF_ASAN 1
#endif
#endif
#ifdef BF_ASAN
// The sanitizer runtime's count of live heap bytes (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

extern char** environ;

namespace bf::test {
namespace {

long long RssBytes(pid_t pid) {
  std::ifstream f(pid == 0 ? std::string("/proc/self/statm") : "/proc/" + std::to_string(pid) + "/statm");
  long long size = 0, resident = 0;
  if (!(f >> size >> resident)) return -1;
  return resident * sysconf(_SC_PAGESIZE);
}

// Bytes the allocator has handed out and not had back: the leak measure that does not depend on
// how the allocator keeps freed pages (or, under ASan, on its quarantine of freed blocks).
long long LiveHeapBytes() {
#ifdef BF_ASAN
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long long>(m.uordblks + m.hblkhd);
#endif
}

bool WithinTenPercent(long long before, long long after) { return after <= before + before / 10; }

std::string Mb(long long bytes) { return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1 << 20)); }

std::string RunForText(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

int CountLines(const std::filesystem::path& file, std::string_view part) {
  std::ifstream f(file);
  std::string line;
  int n = 0;
  while (std::getline(f, line)) n += line.find(part) != std::string::npos;
  return n;
}

// The program plays 20 missions by itself. Missions are told apart by the analytics event every
// mission sends at its start; memory "after mission 2" is sampled when the third starts, "after
// mission 20" is the last sample before the program ends.
// $BF_SOAK_GAME names another build of the program to soak (e.g. the ASan one from a release test run).
TEST(SoakTest, TwentyAutoplayedMissions) {
  const char* other = std::getenv("BF_SOAK_GAME");
  const std::string binary = other && *other ? other : BF_GAME_BINARY;
  const std::string help = RunForText(binary + " --help 2>&1");
  if (help.find("--autoplay") == std::string::npos || help.find("--missions") == std::string::npos)
    GTEST_SKIP() << "this brakenfell has no --autoplay --missions N; the in-process soak stands in";

  TempDir dir("bf-soak");
  const std::string dataDir = dir.path().string();
  std::vector<std::string> args = {binary, "--headless", "--autoplay", "--missions", "20", "--data-dir", dataDir};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // For a program built with ASan: a small quarantine of freed blocks, so that the resident size
  // measures the game, not the quarantine filling up to its default 256 MB over the run.
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":quarantine_size_mb=16").c_str(), 1);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);

  const auto events = dir.path() / "analytics.jsonl";
  std::vector<long long> atStart;  // resident size when mission i + 1 had started
  long long last = -1;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    ASSERT_EQ(done, 0) << "waitpid failed";
    const long long rss = RssBytes(pid);
    if (rss > 0) last = rss;
    const int started = CountLines(events, "GamePlay Scense Is Loaded");
    while (static_cast<int>(atStart.size()) < started) atStart.push_back(rss);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // After mission 2: when the third started; after mission 20: when the 21st started, or the end.
  const long long afterSecond = atStart.size() > 2 ? atStart[2] : -1;
  const long long afterTwentieth = atStart.size() > 20 ? atStart[20] : last;
  std::printf("autoplay soak: %zu missions started, resident after mission 2 %s, after mission 20 %s\n", atStart.size(),
              Mb(afterSecond).c_str(), Mb(afterTwentieth).c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "the program was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a sanitizer report, or fewer missions completed than asked";
  ASSERT_GE(atStart.size(), 20u);
  EXPECT_TRUE(WithinTenPercent(afterSecond, afterTwentieth)) << Mb(afterSecond) << " -> " << Mb(afterTwentieth);
}

// Twenty missions in this process with the game's own content, scenes and buttons: restarts,
// and every fifth mission the way home and the menu's play button.
TEST(SoakTest, TwentyMissionLoadsInProcess) {
  constexpr float kFrame = 1.0f / 20;
  TempDir dir("bf-soak");
  auto content = std::make_shared<GameContent>();
  std::string error;
  ASSERT_TRUE(LoadGameContent(FindContentFolder(), *content, &error)) << error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  PreferenceStore::current = store.get();
  long long rss2 = 0, heap2 = 0, rss20 = 0, heap20 = 0;
  {
    Engine engine;
    engine.log.OpenFile(dir / "brakenfell.log");
    InstallUI(engine);
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    engine.AddSubsystem(std::make_unique<AudioMixer>());
    RegisterScenes(engine, content);
    auto stepUntil = [&](const std::function<bool()>& done, float seconds) {
      for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        engine.Frame(kFrame);
        if (done()) return true;
      }
      return false;
    };
    auto missionAfter = [&](uint64_t previous) {
      return stepUntil([&] {
        return SceneManager::activeBuildIndex() == 2 && GameManager::Instance &&
               GameManager::Instance->GetInstanceID() != previous && GameManager::Instance->SpawnedCharacterModel;
      }, 12);
    };

    engine.LoadSceneNow(0);
    ASSERT_TRUE(stepUntil([] { return SceneManager::activeBuildIndex() == 1 && MainMenuManager::Instance; }, 12));
    stepUntil([] { return false; }, 1);
    MainMenuManager::Instance->OnPlay();
    ASSERT_TRUE(missionAfter(0));
    for (int mission = 1; mission <= 20; ++mission) {
      GameManager& gm = *GameManager::Instance;
      gm.OnContinue();
      stepUntil([] { return false; }, 2);  // a little play
      if (mission == 2) {
        rss2 = RssBytes(0);
        heap2 = LiveHeapBytes();
      }
      if (mission == 20) break;
      const uint64_t id = gm.GetInstanceID();
      if (mission % 5 == 0) {
        gm.OnHome();
        ASSERT_TRUE(stepUntil([] { return SceneManager::activeBuildIndex() == 1 && MainMenuManager::Instance; }, 12))
            << "mission " << mission;
        stepUntil([] { return false; }, 1);
        MainMenuManager::Instance->OnPlay();
      } else {
        gm.OnRestart();
      }
      ASSERT_TRUE(missionAfter(id)) << "mission " << mission + 1 << " did not start";
    }
    rss20 = RssBytes(0);
    heap20 = LiveHeapBytes();
  }
  PreferenceStore::current = nullptr;
  RenderSettings::Reset();
  std::printf("in-process soak: resident %s -> %s, live heap %s -> %s (after mission 2 -> after mission 20)\n",
              Mb(rss2).c_str(), Mb(rss20).c_str(), Mb(heap2).c_str(), Mb(heap20).c_str());
  EXPECT_TRUE(WithinTenPercent(heap2, heap20)) << "live heap " << Mb(heap2) << " -> " << Mb(heap20);
#ifndef BF_ASAN
  // Under ASan the resident size also holds the quarantine of freed blocks, which fills over the run.
  EXPECT_TRUE(WithinTenPercent(rss2, rss20)) << "resident " << Mb(rss2) << " -> " << Mb(rss20);
#endif
}

}  // namespace
}  // namespace bf::test
