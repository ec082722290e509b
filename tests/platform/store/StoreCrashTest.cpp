// A writer process is killed at random moments, hundreds of times; after every kill the store
// opens cleanly, passes SQLite's integrity check and holds every write that the writer had
// reported as done.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TempDir.h"
#include "tools/store/CrashWorkload.h"

namespace bf {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kDefaultKills = 200;
#else
constexpr int kDefaultKills = 300;
#endif

int KillCount() {
  const char* env = std::getenv("BF_STORE_KILLS");  // for longer soak runs by hand
  return env && std::atoi(env) > 0 ? std::atoi(env) : kDefaultKills;
}

using Value = std::variant<int, float, std::string>;

bool SameBits(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

Value Read(const PreferenceStore& store, const std::string& key, const Value& like) {
  if (like.index() == 0) return store.GetInt(key);
  if (like.index() == 1) return store.GetFloat(key);
  return store.GetString(key);
}

std::string Show(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return fmt::format("{:a}", *f);
  const auto& s = std::get<std::string>(v);
  return "\"" + s.substr(0, 40) + (s.size() > 40 ? "...\"" : "\"");
}

// One run of the writer: started at workload number `first`, killed at a random moment.
struct WriterRun {
  std::vector<uint64_t> reported;
  bool killed = false;
  std::string how;  // how the writer ended, when it was not our kill
};

WriterRun StartAndKill(const std::filesystem::path& file, uint64_t first, std::mt19937& rng) {
  WriterRun run;
  int fds[2];
  if (::pipe(fds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const std::string program = BF_STORE_CRASHER, path = file.string(), from = std::to_string(first);
    ::execl(program.c_str(), program.c_str(), "workload", path.c_str(), from.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);

  // A third of the kills land anywhere from the start (opening, recovering, the first writes); the
  // rest after a random number of reported writes, a random few microseconds later.
  const bool early = rng() % 3 == 0;
  const auto startedAt = std::chrono::steady_clock::now();
  const auto earlyDelay = std::chrono::microseconds(rng() % 40000);
  const size_t wantReports = 1 + rng() % 600;
  std::string pending;
  auto readSome = [&](int timeoutMs) -> bool {
    pollfd p{fds[0], POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<size_t>(n));
    size_t nl;
    while ((nl = pending.find('\n')) != std::string::npos) {
      run.reported.push_back(std::strtoull(pending.c_str(), nullptr, 10));
      pending.erase(0, nl + 1);
    }
    return true;
  };
  bool open = true;
  while (open) {
    if (early ? std::chrono::steady_clock::now() - startedAt >= earlyDelay
              : run.reported.size() >= wantReports)
      break;
    open = readSome(early ? 1 : 1000);
  }
  if (!early) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
  ::kill(pid, SIGKILL);
  while (open) open = readSome(1000);  // what was reported before the kill still counts
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  if (!run.killed) run.how = WIFEXITED(status) ? fmt::format("exit {}", WEXITSTATUS(status)) : "other signal";
  return run;
}

TEST(StoreCrash, EveryReportedWriteSurvivesAKillAtAnyMoment) {
  test::TempDir dir("store-crash");
  const auto file = dir / "prefs.sqlite";
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);

  std::map<std::string, Value> expected;  // last reported value per key
  uint64_t next = 0;                      // first workload number not yet reported
  const int kills = KillCount();
  int onCopies = 0;
  for (int k = 0; k < kills; ++k) {
    const WriterRun run = StartAndKill(file, next, rng);
    ASSERT_TRUE(run.killed) << "the writer ended by itself (" << run.how << ") in run " << k;
    for (const uint64_t n : run.reported) {
      ASSERT_EQ(n, next) << "reports out of order in run " << k;
      const auto w = test::Workload(n);
      expected[w.key] = w.value;
      ++next;
    }
    // A quarter of the kills are checked on a copy, so that the next writer starts on the log
    // exactly as the kill left it; the rest are checked in place, as the next start would.
    std::filesystem::path checked = file;
    if (rng() % 4 == 0) {
      const auto copy = dir / "copy";
      std::filesystem::remove_all(copy);
      std::filesystem::create_directories(copy);
      for (const char* suffix : {"", "-wal"}) {
        const auto from = std::filesystem::path(file.string() + suffix);
        if (std::filesystem::exists(from)) std::filesystem::copy_file(from, copy / from.filename());
      }
      checked = copy / file.filename();
      ++onCopies;
    }

    const auto inFlight = test::Workload(next);  // may or may not have reached the store
    test::LogCapture log;
    std::string error;
    auto store = PreferenceStore::Open(checked, &error);
    ASSERT_TRUE(store) << error << " after kill " << k;
    ASSERT_EQ(log.Errors(), 0) << log.Dump() << " after kill " << k;
    ASSERT_TRUE(test::FilesStartingWith(checked.parent_path(), "prefs.sqlite.corrupt").empty())
        << "after kill " << k;
    for (const auto& [key, value] : expected) {
      const Value got = Read(*store, key, value);
      const bool ok = SameBits(got, value) || (key == inFlight.key && SameBits(got, inFlight.value));
      ASSERT_TRUE(ok) << "after kill " << k << ", key " << key << " holds " << Show(got) << ", expected "
                      << Show(value);
    }
    const bool newKeyInFlight = !expected.contains(inFlight.key) && store->HasKey(inFlight.key);
    ASSERT_EQ(store->size(), expected.size() + (newKeyInFlight ? 1 : 0)) << "after kill " << k;
    store.reset();
    ASSERT_EQ(test::IntegrityOf(checked), "ok") << "after kill " << k;
  }
  RecordProperty("kills", kills);
  RecordProperty("writes", static_cast<int>(next));
  std::printf("[ store    ] %d kills survived (%d checked on a copy), %llu reported writes all kept\n", kills,
              onCopies, static_cast<unsigned long long>(next));
  EXPECT_GT(next, static_cast<uint64_t>(kills)) << "the kills came too early to test much";
}

}  // namespace
}  // namespace bf
