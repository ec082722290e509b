// Power loss at every point of a purchase, and an I/O error at every operation of a write or an
// opening: the store always reopens sound with every key at a value it really held, and a write
// that failed is reported and leaves memory and disk on the old value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <random>
#include <variant>

#include "platform/store/FaultVfs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TempDir.h"

namespace bf {
namespace {

using Value = std::variant<int, float, std::string>;
// What the store holds, by key; nullopt for an absent key.
using Snapshot = std::map<std::string, std::optional<Value>>;

struct Step {
  std::string key;
  Value value;
  bool flush = false;  // the host's flush when the game is paused, instead of a write
};

std::string LongText(char c, size_t n) {
  std::string s(n, c);
  for (size_t i = 0; i < n; i += 11) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

// A purchase as the shop makes it (price off the balance, then the ownership flag), a settings
// change, a pause, a name long enough to span several pages, and a second purchase.
std::vector<Step> Session() {
  return {
      {"CC", 380},
      {"CharacterSpecialAttack02", 1},
      {"Sensitivity", 0.35f},
      {"", 0, true},
      {"PlayerName", LongText('n', 6000)},
      {"CC", 130},
      {"CharacterSpecialAttack05", 1},
      {"Level7", 1},
      {"PlayerName", std::string("Ash")},
  };
}

// The store before the session: left by a process that was killed, so its log is still unmerged.
const std::vector<std::pair<std::string, Value>> kBefore = {
    {"CC", 500}, {"CharacterSpecialAttack03", 1}, {"PlayerName", LongText('g', 3000)}};

bool SameBits(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

bool SameSnapshot(const Snapshot& a, const Snapshot& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.has_value() == y.second.has_value() &&
           (!x.second || SameBits(*x.second, *y.second));
  });
}

std::string Show(const Snapshot& s) {
  std::string out;
  for (const auto& [k, v] : s) {
    out += k + "=";
    if (!v)
      out += "(absent)";
    else if (const int* i = std::get_if<int>(&*v))
      out += std::to_string(*i);
    else if (const float* f = std::get_if<float>(&*v))
      out += fmt::format("{}", *f);
    else
      out += fmt::format("text of {} bytes", std::get<std::string>(*v).size());
    out += " ";
  }
  return out;
}

bool Set(PreferenceStore& store, const std::string& key, const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return store.SetInt(key, *i);
  if (const float* f = std::get_if<float>(&v)) return store.SetFloat(key, *f);
  return store.SetString(key, std::get<std::string>(v));
}

// Every key that the tests write, with its type.
std::map<std::string, size_t> Universe() {
  std::map<std::string, size_t> keys{{"DD", 0}};  // written after a failed write
  for (const auto& [k, v] : kBefore) keys[k] = v.index();
  for (const auto& s : Session())
    if (!s.flush) keys[s.key] = s.value.index();
  return keys;
}

Snapshot Read(const PreferenceStore& store) {
  Snapshot snap;
  for (const auto& [key, type] : Universe()) {
    if (!store.HasKey(key)) {
      snap[key] = std::nullopt;
    } else if (type == 0) {
      snap[key] = store.GetInt(key);
    } else if (type == 1) {
      snap[key] = store.GetFloat(key);
    } else {
      snap[key] = store.GetString(key);
    }
  }
  return snap;
}

Snapshot BaseSnapshot() {
  Snapshot snap;
  for (const auto& [key, type] : Universe()) snap[key] = std::nullopt;
  for (const auto& [k, v] : kBefore) snap[k] = v;
  return snap;
}

class StoreFault : public ::testing::Test {
 protected:
  // The base store is made once per test by killed helper processes; each trial starts on a copy.
  void SetUp() override {
    const std::string file = (base_ / "prefs.sqlite").string();
    for (const auto& [k, v] : kBefore) {
      const std::string type = v.index() == 0 ? "int" : v.index() == 1 ? "float" : "string";
      const std::string text = v.index() == 0 ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
      ASSERT_EQ(test::RunTool({"set", file, type, k, text, "crash"}).exitCode, 0);
    }
    ASSERT_TRUE(std::filesystem::exists(file + "-wal"));
  }

  std::filesystem::path FreshCopy() {
    std::filesystem::remove_all(work_.path() / "d");
    const auto dir = work_.path() / "d";
    std::filesystem::create_directories(dir);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
      std::filesystem::copy_file(base_ / name, dir / name);
    return dir / "prefs.sqlite";
  }

  // The store's files as a crash right now would leave them on disk, copied into a folder of their
  // own; the copy's main file is returned.
  std::filesystem::path CopyAsACrashLeavesIt(const std::filesystem::path& file) {
    const auto crashed = work_.path() / "crashed";
    std::filesystem::remove_all(crashed);
    std::filesystem::create_directories(crashed);
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal"})
      if (std::filesystem::exists(file.parent_path() / name))
        std::filesystem::copy_file(file.parent_path() / name, crashed / name);
    return crashed / "prefs.sqlite";
  }
  // Opens `file` the way the next start of the game would and checks it: sound, nothing moved
  // aside, nothing logged as an error, no key that was never written.
  std::unique_ptr<PreferenceStore> Restart(const std::filesystem::path& file) {
    test::LogCapture log;
    std::string error;
    auto store = PreferenceStore::Open(file, &error);
    EXPECT_TRUE(store) << error;
    EXPECT_EQ(log.Errors(), 0) << log.Dump();
    EXPECT_TRUE(test::FilesStartingWith(file.parent_path(), "prefs.sqlite.corrupt").empty());
    if (store) {
      const auto keys = Universe();
      EXPECT_EQ(store->size(),
                static_cast<size_t>(std::count_if(keys.begin(), keys.end(),
                                                  [&](const auto& kv) { return store->HasKey(kv.first); })));
    }
    return store;
  }

  StoreOptions Faulty(StoreSync sync) {
    StoreOptions o;
    o.sync = sync;
    o.vfs = test::FaultVfs::kName;
    return o;
  }

  test::TempDir base_{"store-base"};
  test::TempDir work_{"store-fault"};
};

const char* Name(StoreSync s) {
  return s == StoreSync::Full ? "FULL" : "NORMAL";
}

// Power goes at the N-th I/O operation, for N = 1 upward until the session ends before it. Each
// cut is rebooted into several disks (all unsynced changes lost, all landed, a random part
// landed in any order and torn at sector boundaries). The store must come back as it was after
// some prefix of the session: with FULL every write that returned before the cut, with NORMAL at
// least every write before the last flush; the write under way may or may not be there.
TEST_F(StoreFault, PowerLossAtAnyOperationLeavesAPrefixOfTheWrites) {
  const uint32_t seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  constexpr int kDisksPerCut = 4;
  int powerLosses = 0, piecesLost = 0;

  for (const StoreSync sync : {StoreSync::Full, StoreSync::Normal}) {
    bool cutHappened = true;
    for (int n = 1; cutHappened; ++n) {
      for (int disk = 0; disk < kDisksPerCut; ++disk) {
        SCOPED_TRACE(fmt::format("{}: power lost at operation {}, disk {}", Name(sync), n, disk));
        const auto file = FreshCopy();
        auto& vfs = test::FaultVfs::Fresh();
        vfs.CutPowerAt(n);
        std::vector<Snapshot> after{BaseSnapshot()};  // after[i]: the store after i writes
        size_t returned = 0, flushed = 0;             // writes done before the cut, and flushed
        {
          std::string error;
          auto store = PreferenceStore::Open(file, &error, Faulty(sync));
          ASSERT_TRUE(store) << error;
          for (const Step& step : Session()) {
            if (step.flush) {
              store->Flush();
              if (!vfs.powerCut()) flushed = returned;
              continue;
            }
            // Past the cut the machine has stopped: nothing more of it may count.
            ASSERT_TRUE(Set(*store, step.key, step.value));
            Snapshot next = after.back();
            next[step.key] = step.value;
            after.push_back(next);
            if (!vfs.powerCut()) returned = after.size() - 1;
          }
        }
        cutHappened = vfs.powerCut();
        if (!cutHappened) break;
        const auto report = vfs.Reboot(rng);
        ++powerLosses;
        piecesLost += report.lostPieces;

        auto store = Restart(file);
        ASSERT_TRUE(store);
        const Snapshot got = Read(*store);
        const size_t lowest = sync == StoreSync::Full ? returned : flushed;
        const size_t highest = std::min(returned + 1, after.size() - 1);
        bool matched = false;
        for (size_t i = lowest; i <= highest && !matched; ++i) matched = SameSnapshot(got, after[i]);
        ASSERT_TRUE(matched) << "holds " << Show(got) << "; expected the state after " << lowest << " to "
                             << highest << " writes, e.g. " << Show(after[returned]);
        store.reset();
        ASSERT_EQ(test::IntegrityOf(file), "ok");
      }
    }
  }
  std::printf("[ store    ] %d power losses survived, %d unsynced sector writes lost or torn\n", powerLosses,
              piecesLost);
}

// The N-th operation of a write fails, once or from then on. A write that reports success is in
// memory and on disk; one that reports failure is in neither, and the player is told. Once the
// disk works again the store saves again, and the next start reads what it saved, whether the
// game wrote again before it closed or not.
TEST_F(StoreFault, FailedWriteIsReportedAndLeavesMemoryAndDiskOnTheOldValue) {
  struct Attempt {
    const char* what;
    std::string key;
    std::optional<Value> before;  // nullopt: the key is new
    Value after;
  };
  const Attempt attempts[] = {
      {"a balance", "CC", 500, 77},
      {"a name over several pages", "PlayerName", kBefore[2].second, LongText('z', 9000)},
      {"a new key", "Level7", std::nullopt, 1},
  };
  int injected = 0, failedWrites = 0;
  for (const Attempt& a : attempts) {
    for (const StoreSync sync : {StoreSync::Full, StoreSync::Normal}) {
      for (const bool persistent : {false, true}) {
        for (const bool writeAgain : {true, false}) {
          bool reached = true;
          for (int n = 1; reached; ++n) {
            SCOPED_TRACE(fmt::format("{}, {}: operation {} of the write fails{}{}", a.what, Name(sync), n,
                                     persistent ? " and every one after it" : "",
                                     writeAgain ? "" : "; closed without another write"));
            const auto file = FreshCopy();
            auto& vfs = test::FaultVfs::Fresh();
            test::LogCapture log;
            std::string error;
            auto store = PreferenceStore::Open(file, &error, Faulty(sync));
            ASSERT_TRUE(store) << error;
            int told = 0;
            store->onWriteFailure = [&](std::string_view key) {
              EXPECT_EQ(key, a.key);
              ++told;
            };
            vfs.FailOperation(n, persistent);
            const bool ok = Set(*store, a.key, a.after);
            reached = vfs.failuresInjected() > 0;
            injected += vfs.failuresInjected();
            const std::optional<Value> expected = ok ? std::optional<Value>(a.after) : a.before;
            const auto holds = [&](const PreferenceStore& s) {
              if (!expected) return !s.HasKey(a.key);
              return s.HasKey(a.key) &&
                     SameBits(a.after.index() == 0 ? Value(s.GetInt(a.key)) : Value(s.GetString(a.key)),
                              *expected);
            };
            EXPECT_TRUE(holds(*store));
            EXPECT_EQ(told, ok ? 0 : 1);
            if (!ok) {
              ++failedWrites;
              EXPECT_TRUE(log.Has(LogLevel::Error, "could not save \"" + a.key + "\"")) << log.Dump();
            }
            vfs.ClearFaults();
            if (!persistent) {
              // What the disk holds right after the call, as a crash then would leave it. (A disk
              // that refuses every write from then on keeps what it kept.)
              auto afterCrash = Restart(CopyAsACrashLeavesIt(file));
              ASSERT_TRUE(afterCrash);
              EXPECT_TRUE(holds(*afterCrash)) << "after a crash right after the write";
            }
            if (writeAgain) {
              EXPECT_TRUE(store->SetInt("DD", 9)) << log.Dump();
            }
            EXPECT_TRUE(holds(*store));
            store.reset();

            auto reopened = Restart(file);
            ASSERT_TRUE(reopened);
            EXPECT_TRUE(holds(*reopened));
            EXPECT_EQ(reopened->GetInt("DD"), writeAgain ? 9 : 0);
            EXPECT_EQ(reopened->GetInt("CharacterSpecialAttack03"), 1);
            reopened.reset();
            ASSERT_EQ(test::IntegrityOf(file), "ok");
          }
        }
      }
    }
  }
  EXPECT_GT(failedWrites, 0) << "no injected error reached a write";
  std::printf("[ store    ] %d I/O errors injected into writes, %d writes reported as failed\n", injected,
              failedWrites);
}

// A player action's writes in one batch: an I/O error at any operation of it leaves every key on
// its old value (in memory, after a crash right then, and after a restart) or every key on its
// new one, and a failed batch is told once.
TEST_F(StoreFault, FailedBatchLeavesEveryKeyOfItOnTheOldValue) {
  const std::vector<std::pair<std::string, Value>> action = {
      {"CC", 77}, {"CharacterSpecialAttack02", 1}, {"PlayerName", LongText('z', 9000)}, {"Level7", 1}};
  const Snapshot base = BaseSnapshot();
  const auto state = [&](const PreferenceStore& s) {
    int fresh = 0, old = 0;
    const Snapshot now = Read(s);
    for (const auto& [key, value] : action) {
      const auto& v = now.at(key);
      if (v && SameBits(*v, value)) ++fresh;
      const auto& before = base.at(key);
      if (v.has_value() == before.has_value() && (!v || SameBits(*v, *before))) ++old;
    }
    return fresh == static_cast<int>(action.size()) ? 1 : old == static_cast<int>(action.size()) ? 0 : -1;
  };
  int failed = 0;
  bool reached = true;
  for (int n = 1; reached; ++n) {
    SCOPED_TRACE(fmt::format("operation {} of the batch fails", n));
    const auto file = FreshCopy();
    auto& vfs = test::FaultVfs::Fresh();
    test::LogCapture log;
    std::string error;
    auto store = PreferenceStore::Open(file, &error, Faulty(StoreSync::Full));
    ASSERT_TRUE(store) << error;
    int told = 0;
    store->onWriteFailure = [&](std::string_view) { ++told; };
    vfs.FailOperation(n, false);
    bool ok = false;
    {
      PreferenceStore::Batch outer(store.get());
      PreferenceStore::Batch inner(store.get());
      for (const auto& [key, value] : action) Set(*store, key, value);
      EXPECT_EQ(store->GetInt("CC"), 77) << "readable inside the batch";
      inner.Commit();
      ok = outer.Commit();
    }
    reached = vfs.failuresInjected() > 0;
    vfs.ClearFaults();
    EXPECT_EQ(state(*store), ok ? 1 : 0) << Show(Read(*store));
    EXPECT_EQ(told, ok ? 0 : 1);
    if (!ok) {
      ++failed;
      EXPECT_TRUE(log.Has(LogLevel::Error, "could not save 4 values (\"CC\" and 3 more)")) << log.Dump();
    }
    {
      auto afterCrash = Restart(CopyAsACrashLeavesIt(file));
      ASSERT_TRUE(afterCrash);
      EXPECT_EQ(state(*afterCrash), ok ? 1 : 0) << "after a crash right after the batch";
    }
    store.reset();
    auto reopened = Restart(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(state(*reopened), ok ? 1 : 0);
  }
  EXPECT_GT(failed, 0) << "no injected error reached the batch";
}

// The log is merged into the file when the game pauses and when it closes; an I/O error at any
// point of that, even one that lasts until the store is gone, loses nothing: the log still
// holds what the file did not get.
TEST_F(StoreFault, IoErrorWhileMergingTheLogLosesNothing) {
  int injected = 0;
  for (const bool untilClosed : {false, true}) {
    bool reached = true;
    for (int n = 1; reached; ++n) {
      SCOPED_TRACE(fmt::format("operation {} of the merge fails{}", n,
                               untilClosed ? " and every one until closing" : ""));
      const auto file = FreshCopy();
      auto& vfs = test::FaultVfs::Fresh();
      Snapshot expected = BaseSnapshot();
      {
        std::string error;
        auto store = PreferenceStore::Open(file, &error, Faulty(StoreSync::Full));
        ASSERT_TRUE(store) << error;
        for (const Step& step : Session()) {
          if (step.flush) continue;
          ASSERT_TRUE(Set(*store, step.key, step.value));
          expected[step.key] = step.value;
        }
        vfs.FailOperation(n, untilClosed);
        store->Flush();
        EXPECT_TRUE(SameSnapshot(Read(*store), expected));
      }  // closing merges the log again
      reached = vfs.failuresInjected() > 0;
      injected += vfs.failuresInjected();
      vfs.ClearFaults();
      auto store = Restart(file);
      ASSERT_TRUE(store);
      EXPECT_TRUE(SameSnapshot(Read(*store), expected)) << Show(Read(*store));
      store.reset();
      ASSERT_EQ(test::IntegrityOf(file), "ok");
    }
  }
  std::printf("[ store    ] %d I/O errors injected while merging the log\n", injected);
}

// An I/O error while the store opens (recovering its log, checking it, loading it) is not damage:
// the opening fails or succeeds, nothing is moved aside, and the next start has every value.
TEST_F(StoreFault, IoErrorWhileOpeningNeverMovesTheFileAside) {
  int injected = 0;
  for (const bool persistent : {false, true}) {
    bool reached = true;
    for (int n = 1; reached; ++n) {
      SCOPED_TRACE(
          fmt::format("operation {} of the opening fails{}", n, persistent ? " and every one after it" : ""));
      const auto file = FreshCopy();
      auto& vfs = test::FaultVfs::Fresh();
      vfs.FailOperation(n, persistent);
      {
        test::LogCapture log;
        std::string error;
        auto store = PreferenceStore::Open(file, &error, Faulty(StoreSync::Full));
        reached = vfs.failuresInjected() > 0;
        injected += vfs.failuresInjected();
        if (store) {
          EXPECT_TRUE(SameSnapshot(Read(*store), BaseSnapshot())) << Show(Read(*store));
        } else {
          EXPECT_NE(error.find("prefs.sqlite"), std::string::npos) << error;
        }
        EXPECT_TRUE(test::FilesStartingWith(file.parent_path(), "prefs.sqlite.corrupt").empty())
            << log.Dump();
        vfs.ClearFaults();
      }
      auto store = Restart(file);
      ASSERT_TRUE(store);
      EXPECT_TRUE(SameSnapshot(Read(*store), BaseSnapshot())) << Show(Read(*store));
    }
  }
  std::printf("[ store    ] %d I/O errors injected while opening\n", injected);
}

}  // namespace
}  // namespace bf
