// A data folder in every bad state the game meets in the wild: a damaged, foreign or newer store
// file, a damaged, missing or stale log, a folder that cannot be written, a second copy of the
// game. The game never crashes on one, says what happened in the log and on standard error,
// keeps every damaged file aside, and tells the player when progress cannot be saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>

#include "platform/engine/Engine.h"
#include "platform/host/HostSession.h"
#include "platform/store/FaultVfs.h"
#include "platform/store/StoreTestSupport.h"
#include "support/TempDir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<char>;

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(b.data(), static_cast<std::streamsize>(b.size()));
}

// Standard error, redirected into a file for the life of the object.
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
    std::fflush(stderr);
    ::dup2(::fileno(file_), STDERR_FILENO);
  }
  ~StderrCapture() {
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    std::fclose(file_);
  }
  std::string Text() {
    std::fflush(stderr);
    std::string text;
    std::rewind(file_);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
    return text;
  }

 private:
  std::FILE* file_;
  int saved_;
};

// Root ignores file permissions; for the read-only cases the test gives that power up meanwhile.
class WithoutPermissionOverride {
 public:
  WithoutPermissionOverride() {
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~WithoutPermissionOverride() {
    if (active_) ::syscall(SYS_capset, &header_, saved_);
  }

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
};

// A second copy of the game holding the store, until Release.
class SecondCopy {
 public:
  explicit SecondCopy(const fs::path& file) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
      const std::string program = BF_STORE_CRASHER, path = file.string();
      ::execl(program.c_str(), program.c_str(), "hold", path.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    char buffer[8] = {};
    held_ = ::read(out[0], buffer, 5) == 5 && std::string(buffer, 5) == "held\n";
    ::close(out[0]);
  }
  ~SecondCopy() { Release(); }
  bool held() const { return held_; }
  // Lets it go; its exit code (0 when it could still save).
  int Release() {
    if (pid_ <= 0) return exit_;
    ::close(stdin_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = 0;
    exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exit_;
  }

 private:
  pid_t pid_ = 0;
  int stdin_ = -1;
  bool held_ = false;
  int exit_ = -1;
};

// What the player has, written by a copy of the game that closed properly, plus one last write
// from a copy that was killed (so it lives in the log only).
constexpr int kLevels = 120;
constexpr int kCoinsInLog = 4321;

void MakeGoodStore(const fs::path& dataDir) {
  fs::create_directories(dataDir);
  const auto file = dataDir / "prefs.sqlite";
  {
    std::string error;
    auto store = PreferenceStore::Open(file, &error);
    ASSERT_TRUE(store) << error;
    store->SetString("PlayerName", "Grey");
    for (int i = 0; i < kLevels; ++i) store->SetString("Level" + std::to_string(i), std::string(100, 'x'));
    store->SetInt("CC", 500);
  }
  ASSERT_EQ(test::RunTool({"set", file.string(), "int", "CC", std::to_string(kCoinsInLog), "crash"}).exitCode,
            0);
  ASSERT_TRUE(fs::exists(dataDir / "prefs.sqlite-wal"));
}

enum class Outcome {
  Kept,    // opens with the player's values, saving as usual
  Older,   // opens with the values as of the last merge of the log (the log's last writes are gone)
  Fresh,   // the file is moved aside; a fresh store saves as usual
  Memory,  // nothing on disk is touched; the game runs on a store in memory and shows the notice
  Newer,   // opens with the values of the file alone, written after its log
  Salvaged,  // the file is moved aside; a fresh store holds every sound row of it
};

struct DamageCase {
  const char* name;
  std::function<void(const fs::path& dataDir)> damage;  // applied to a good store
  Outcome outcome;
  const char* message;  // part of the line in the log and on standard error; null: no warning at all
  bool withoutPermissionOverride = false;
  // The data folder the game is given, from the test folder; "data" by default.
  const char* dataDir = "data";
  // The start of the name of something else the game must have moved aside (not deleted).
  const char* asideEntry = nullptr;
};

void Resize(const fs::path& p, uintmax_t size) {
  fs::resize_file(p, size);
}
void MergeLog(const fs::path& dataDir) {
  std::string error;
  auto store = PreferenceStore::Open(dataDir / "prefs.sqlite", &error);  // closing merges the log
  ASSERT_TRUE(store) << error;
}
void ExecSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}
void Scribble(const fs::path& p, uintmax_t from, uintmax_t to, bool zeros) {
  Bytes b = ReadBytes(p);
  std::mt19937 rng(7);
  for (uintmax_t i = from; i < to && i < b.size(); ++i) b[i] = zeros ? '\0' : static_cast<char>(rng());
  WriteBytes(p, b);
}

std::vector<DamageCase> Cases() {
  const auto main = [](const fs::path& d) { return d / "prefs.sqlite"; };
  const auto wal = [](const fs::path& d) { return d / "prefs.sqlite-wal"; };
  return {
      {"zero-length file",
       [&](const fs::path& d) {
         MergeLog(d);
         Resize(main(d), 0);
       },
       Outcome::Fresh, "the file is empty"},
      {"truncated file",
       [&](const fs::path& d) {
         MergeLog(d);
         Resize(main(d), fs::file_size(main(d)) / 2 + 100);
       },
       Outcome::Fresh, "moved it aside"},
      {"garbage-filled file",
       [&](const fs::path& d) {
         MergeLog(d);
         Scribble(main(d), 0, fs::file_size(main(d)), false);
       },
       Outcome::Fresh, "moved it aside"},
      {"zero-filled tail",
       [&](const fs::path& d) {
         MergeLog(d);
         Scribble(main(d), fs::file_size(main(d)) / 2, ~0ull, true);
       },
       Outcome::Fresh, "moved it aside"},
      {"another program's database",
       [&](const fs::path& d) {
         fs::remove(main(d));
         fs::remove(wal(d));
         ExecSql(main(d),
                 "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES(1, 'x')");
       },
       Outcome::Fresh, "it is not a preference store"},
      {"store table of the wrong layout",
       [&](const fs::path& d) {
         MergeLog(d);
         ExecSql(
             main(d),
             "PRAGMA writable_schema=ON; UPDATE sqlite_schema SET sql = replace(sql, 'STRICT', 'STRICT ') "
             "WHERE name = 'prefs'");
       },
       Outcome::Fresh, "its prefs table has the wrong layout"},
      {"store of a newer version of the game",
       [&](const fs::path& d) {
         MergeLog(d);
         ExecSql(main(d), "PRAGMA user_version = 2");
       },
       Outcome::Memory, "written by a newer version of the game"},
      {"log with a damaged header", [&](const fs::path& d) { Scribble(wal(d), 0, 32, false); },
       Outcome::Older, "its log is damaged"},
      {"log with damaged frames",
       [&](const fs::path& d) { Scribble(wal(d), 32, fs::file_size(wal(d)), false); }, Outcome::Older,
       nullptr},
      {"stale log beside a newer file",
       [&](const fs::path& d) {
         const Bytes stale = ReadBytes(wal(d));
         MergeLog(d);
         {
           std::string error;
           auto store = PreferenceStore::Open(main(d), &error);
           ASSERT_TRUE(store) << error;
           for (int i = 0; i < kLevels; ++i) store->SetInt("Health" + std::to_string(i), i);
         }
         WriteBytes(wal(d), stale);
       },
       Outcome::Newer, "moved the log aside"},
      {"missing log", [&](const fs::path& d) { fs::remove(wal(d)); }, Outcome::Older, nullptr},
      {"missing file beside its log", [&](const fs::path& d) { fs::remove(main(d)); }, Outcome::Fresh,
       "the file is missing but its log is not; moved the log aside", false, "data", "prefs.sqlite-wal.corrupt-"},
      {"one-byte file",
       [&](const fs::path& d) {
         MergeLog(d);
         Resize(main(d), 1);
       },
       Outcome::Fresh, "the file is too short to be a database (1 bytes)"},
      {"file of 511 bytes",
       [&](const fs::path& d) {
         MergeLog(d);
         Resize(main(d), 511);
       },
       Outcome::Fresh, "too short to be a database"},
      {"text in an integer row",
       [&](const fs::path& d) {
         MergeLog(d);
         ExecSql(main(d), "PRAGMA ignore_check_constraints=ON; UPDATE prefs SET value = 'lots' WHERE key = 'CC'");
       },
       Outcome::Salvaged, "dropped 1 entries whose values break the store's rules (CC); kept the other 121"},
      {"a pipe in place of the log",
       [&](const fs::path& d) {
         MergeLog(d);
         ASSERT_EQ(::mkfifo(wal(d).c_str(), 0644), 0);
       },
       Outcome::Kept, "is not a regular file (a pipe); moved it aside", false, "data", "prefs.sqlite-wal.corrupt-"},
      {"a folder in place of the log",
       [&](const fs::path& d) {
         MergeLog(d);
         fs::create_directory(wal(d));
       },
       Outcome::Kept, "is not a regular file (a folder); moved it aside", false, "data", "prefs.sqlite-wal.corrupt-"},
      {"stale shared-memory file",
       [&](const fs::path& d) { WriteBytes(d / "prefs.sqlite-shm", Bytes(32768, '\x5a')); }, Outcome::Kept,
       nullptr},
      {"read-only store file", [&](const fs::path& d) { fs::permissions(main(d), fs::perms::owner_read); },
       Outcome::Memory, "the file is read-only", true},
      {"read-only data folder",
       [&](const fs::path& d) {
         MergeLog(d);
         fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
       },
       Outcome::Memory, "cannot write in the folder", true},
      {"data folder whose parents are missing", [](const fs::path&) {}, Outcome::Fresh, nullptr, false,
       "new/parents/brakenfell"},
      {"data folder under a file", [](const fs::path& d) { WriteBytes(d.parent_path(), Bytes(10, 'f')); },
       Outcome::Memory, "cannot create the data folder", false, "file/brakenfell"},
  };
}

TEST(DamagedStore, EveryBadDataFolderIsReportedKeptAsideAndNeverCrashesTheGame) {
  for (const DamageCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir root("store-damage");
    const fs::path dataDir = root / c.dataDir;
    const fs::path file = dataDir / "prefs.sqlite";
    if (std::string(c.dataDir) == "data") {
      MakeGoodStore(dataDir);
      if (HasFatalFailure()) return;
    }
    c.damage(dataDir);
    if (HasFatalFailure()) return;
    const Bytes damaged = ReadBytes(file);
    const bool hadFile = fs::exists(file);

    Engine engine;
    StderrCapture err;
    HostSession session;
    {
      std::optional<WithoutPermissionOverride> lowered;
      if (c.withoutPermissionOverride) lowered.emplace();
      session.Open(engine, dataDir);
    }
    const std::string stderrText = err.Text();

    const bool memory = c.outcome == Outcome::Memory;
    EXPECT_EQ(session.progressSaved(), !memory);
    EXPECT_EQ(session.notice(), memory ? "Progress could not be saved" : "");
    EXPECT_EQ(session.store().problem().empty(), !memory) << "the player is told why";
    if (c.message) {
      bool logged = false;
      for (const LogLine& l : engine.log.Lines())
        logged |= l.level != LogLevel::Info && l.text.find(c.message) != std::string::npos;
      EXPECT_TRUE(logged) << "log lacks \"" << c.message << "\": " << stderrText;
      EXPECT_NE(stderrText.find(c.message), std::string::npos) << stderrText;
      if (fs::exists(dataDir / "brakenfell.log")) {
        const Bytes logFile = ReadBytes(dataDir / "brakenfell.log");
        EXPECT_NE(std::string(logFile.begin(), logFile.end()).find(c.message), std::string::npos);
      }
    } else {
      EXPECT_EQ(stderrText, "");
    }

    PreferenceStore& store = session.store();
    switch (c.outcome) {
      case Outcome::Kept:
      case Outcome::Older:
        EXPECT_EQ(store.GetString("PlayerName"), "Grey");
        EXPECT_EQ(store.GetString("Level" + std::to_string(kLevels - 1)), std::string(100, 'x'));
        EXPECT_EQ(store.GetInt("CC"), c.outcome == Outcome::Kept ? kCoinsInLog : 500);
        break;
      case Outcome::Salvaged:
        EXPECT_EQ(store.GetString("PlayerName"), "Grey");
        EXPECT_EQ(store.GetString("Level" + std::to_string(kLevels - 1)), std::string(100, 'x'));
        EXPECT_FALSE(store.HasKey("CC"));
        break;
      case Outcome::Newer:
        EXPECT_EQ(store.GetInt("CC"), kCoinsInLog);
        EXPECT_EQ(store.GetInt("Health" + std::to_string(kLevels - 1)), kLevels - 1);
        break;
      case Outcome::Fresh:
      case Outcome::Memory:
        EXPECT_FALSE(store.HasKey("PlayerName"));
        break;
    }
    // The damaged file is kept, byte for byte, in its place or beside it.
    const auto aside = test::FilesStartingWith(dataDir, "prefs.sqlite.corrupt-");
    const bool movedAside =
        hadFile && !damaged.empty() && (c.outcome == Outcome::Fresh || c.outcome == Outcome::Salvaged);
    if (movedAside) {
      bool kept = false;
      for (const auto& name : aside) kept |= ReadBytes(dataDir / name) == damaged;
      EXPECT_TRUE(kept) << "no file aside holds the damaged store";
    } else if (c.outcome != Outcome::Older && c.outcome != Outcome::Newer) {
      EXPECT_TRUE(aside.empty());
    }
    if (c.asideEntry) {
      EXPECT_FALSE(test::FilesStartingWith(dataDir, c.asideEntry).empty()) << "nothing aside";
    }

    // Playing on: writes work, and they last exactly when progress is saved.
    EXPECT_TRUE(store.SetInt("DD", 12));
    EXPECT_EQ(store.GetInt("DD"), 12);
    session.Close();
    if (memory) {
      EXPECT_EQ(ReadBytes(file), damaged) << "the store file was changed";
    } else {
      std::string error;
      auto reopened = PreferenceStore::Open(file, &error);
      ASSERT_TRUE(reopened) << error;
      EXPECT_EQ(reopened->GetInt("DD"), 12);
    }
    std::error_code ec;
    fs::permissions(dataDir, fs::perms::owner_all, ec);  // so that the folder can be removed
  }
}

// A pipe, a folder or a device where a file of the data folder belongs: an error line, and a run
// on a store in memory or without a log file; never a wait on the pipe, never anything deleted.
TEST(DamagedStore, SomethingThatIsNotAFileInPlaceOfOneIsNeverOpened) {
  enum Kind { Pipe, Folder, Device };
  struct Case {
    const char* file;
    Kind kind;
    bool saved;           // the store still saves
    bool logFile;         // the log file is written
    const char* message;  // in the log and on standard error
  } cases[] = {
      {"prefs.sqlite", Pipe, false, true, "it is not a regular file (a pipe); leaving it untouched"},
      {"prefs.sqlite", Folder, false, true, "it is not a regular file (a folder)"},
      {"prefs.sqlite", Device, false, true, "it is not a regular file (a device)"},
      {"prefs.sqlite.lock", Pipe, false, true, "its lock file"},
      {"prefs.sqlite-wal", Device, true, true, "is not a regular file (a device); moved it aside"},
      {"brakenfell.log", Pipe, true, false, "cannot write the log file"},
      {"brakenfell.log", Folder, true, false, "(it is a folder)"},
      {"brakenfell.log", Device, true, false, "(it is a device)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("{} as a {}", c.file, c.kind == Pipe ? "pipe" : c.kind == Folder ? "folder" : "device"));
    test::TempDir root("store-odd");
    const fs::path dataDir = root / "data";
    fs::create_directories(dataDir);
    const fs::path odd = dataDir / c.file;
    if (c.kind == Pipe) {
      ASSERT_EQ(::mkfifo(odd.c_str(), 0644), 0);
    }
    if (c.kind == Folder) fs::create_directory(odd);
    if (c.kind == Device) fs::create_symlink("/dev/null", odd);

    Engine engine;
    StderrCapture err;
    HostSession session;
    session.Open(engine, dataDir);
    engine.log.Write(LogLevel::Info, "a line after the opening");
    EXPECT_EQ(session.progressSaved(), c.saved);
    EXPECT_EQ(session.store().problem().empty(), c.saved);
    EXPECT_NE(err.Text().find(c.message), std::string::npos) << err.Text();
    EXPECT_TRUE(session.store().SetInt("CC", 5));
    session.Close();
    // Nothing deleted: the odd thing stands in its place, or aside under a name of its own.
    const auto status = fs::symlink_status(odd);
    const bool inPlace = c.kind == Pipe ? fs::is_fifo(status) : c.kind == Folder ? fs::is_directory(status)
                                                                                  : fs::is_symlink(status);
    EXPECT_TRUE(inPlace || !test::FilesStartingWith(dataDir, std::string(c.file) + ".corrupt-").empty());
    EXPECT_EQ(fs::is_regular_file(dataDir / "brakenfell.log"), c.logFile);
    if (c.saved) {
      std::string error;
      auto reopened = PreferenceStore::Open(dataDir / "prefs.sqlite", &error);
      ASSERT_TRUE(reopened) << error;
      EXPECT_EQ(reopened->GetInt("CC"), 5);
    }
  }
}

TEST(DamagedStore, SecondCopyOfTheGameRunsInMemoryAndLeavesTheFirstOneSaving) {
  test::TempDir root("store-damage");
  const fs::path dataDir = root / "data";
  MakeGoodStore(dataDir);
  SecondCopy first(dataDir / "prefs.sqlite");
  ASSERT_TRUE(first.held());

  Engine engine;
  StderrCapture err;
  HostSession session;
  session.Open(engine, dataDir);
  EXPECT_FALSE(session.progressSaved());
  EXPECT_EQ(session.notice(), "Progress could not be saved");
  EXPECT_TRUE(engine.log.Contains(fmt::format(
      "progress will not be saved this time: Preference store {}: another copy of the game is using it",
      (dataDir / "prefs.sqlite").string())));
  EXPECT_NE(err.Text().find("another copy of the game is using it"), std::string::npos);
  EXPECT_EQ(session.store().problem(), "Another copy of the game is running with the same save.");
  EXPECT_TRUE(session.store().SetInt("CC", 1));
  session.Close();

  EXPECT_EQ(first.Release(), 0) << "the first copy could not save any more";
  std::string error;
  auto store = PreferenceStore::Open(dataDir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("held"), 1);
  EXPECT_EQ(store->GetInt("CC"), kCoinsInLog);
  EXPECT_TRUE(test::FilesStartingWith(dataDir, "prefs.sqlite.corrupt-").empty());
}

// A disk that fails while the game runs: every write from then on is refused and logged, the
// player sees the notice once, the game keeps the values it had, and so does the disk.
TEST(DamagedStore, DiskFailingDuringPlayIsShownOnceAndLosesNothingSaved) {
  test::TempDir root("store-damage");
  const fs::path dataDir = root / "data";
  MakeGoodStore(dataDir);
  auto& vfs = test::FaultVfs::Fresh();
  StoreOptions options;
  options.vfs = test::FaultVfs::kName;

  Engine engine;
  StderrCapture err;
  HostSession session;
  session.Open(engine, dataDir, options);
  ASSERT_TRUE(session.progressSaved());
  EXPECT_EQ(session.notice(), "");
  vfs.FailOperation(1, true);
  EXPECT_FALSE(PlayerPrefs::SetInt("CC", 9000));
  EXPECT_FALSE(PlayerPrefs::SetString("PlayerName", "Ash"));
  EXPECT_FALSE(PlayerPrefs::SetInt("CC", 9001));
  EXPECT_EQ(session.notice(), "Progress could not be saved");
  EXPECT_NE(session.store().problem().find("refused a write"), std::string::npos);
  int told = 0;
  for (const LogLine& l : engine.log.Lines())
    told += l.level == LogLevel::Error && l.text.starts_with("progress could not be saved");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(
      engine.log.Contains(fmt::format("Preference store {}: could not save \"PlayerName\" (disk I/O error); "
                                      "keeping the old value (2 failed writes so far)",
                                      (dataDir / "prefs.sqlite").string())));
  EXPECT_NE(err.Text().find("could not save \"CC\""), std::string::npos);
  EXPECT_EQ(PlayerPrefs::GetInt("CC"), kCoinsInLog);
  EXPECT_EQ(PlayerPrefs::GetString("PlayerName"), "Grey");
  vfs.ClearFaults();
  session.Close();

  std::string error;
  auto store = PreferenceStore::Open(dataDir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("CC"), kCoinsInLog);
  EXPECT_EQ(store->GetString("PlayerName"), "Grey");
}

}  // namespace
}  // namespace bf
