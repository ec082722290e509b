// Opening the preference store: the file's checks (our marks, the schema, integrity), its lock, and
// the salvage of a damaged file (moved aside with its log, a fresh store in its place).
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreFile.h"

namespace bf {

using namespace storefile;

namespace {

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
  return stamp;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path p = file;
  p += std::string(suffix);
  return p;
}

bool Exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::optional<std::uintmax_t> RegularFileSize(const std::filesystem::path& p) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(p, ec);
  if (ec) return std::nullopt;
  return size;
}

// What stands at `p` when it is not a regular file ("a pipe", "a folder"...); empty for a regular
// file or nothing at all. Such a thing is never opened: a pipe would hang the game.
std::string OddKind(const std::filesystem::path& p) {
  std::error_code ec;
  const auto status = std::filesystem::status(p, ec);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::regular: return {};
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a pipe";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "a device";
    case std::filesystem::file_type::socket: return "a socket";
    default: return ec ? std::string() : "not a regular file";
  }
}

// The smallest database SQLite writes is one page of 512 bytes.
constexpr std::uintmax_t kSmallestDatabase = 512;

uint32_t BigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Whether a write-ahead log starts with a well-formed header (magic, version, page size, checksum).
// SQLite silently ignores one that does not, so it is reported and kept aside instead.
bool WalHeaderValid(const std::filesystem::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  std::array<unsigned char, 32> h{};
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return false;
  const uint32_t magic = BigEndian32(&h[0]);
  if (magic != 0x377f0682 && magic != 0x377f0683) return false;
  if (BigEndian32(&h[4]) != 3007000) return false;
  const uint32_t pageSize = BigEndian32(&h[8]);
  if (pageSize != 1 && (pageSize < 512 || pageSize > 32768 || (pageSize & (pageSize - 1)) != 0)) return false;
  const bool bigEndianSums = (magic & 1) != 0;
  uint32_t s1 = 0, s2 = 0;
  for (size_t i = 0; i < 24; i += 8) {
    auto word = [&](size_t at) {
      const unsigned char* p = &h[at];
      return bigEndianSums
                 ? BigEndian32(p)
                 : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | uint32_t{p[0]};
    };
    s1 += word(i) + s2;
    s2 += word(i + 4) + s1;
  }
  return s1 == BigEndian32(&h[24]) && s2 == BigEndian32(&h[28]);
}

// Renames `from` to a free name built from `base` (adding -2, -3, ... when taken); never overwrites.
bool RenameAside(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
  std::error_code ec;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    *error = fmt::format("cannot rename {} to {}: {}", from.string(), to.string(), ec.message());
    return false;
  }
  return true;
}

std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
  const std::string stamp = UtcStamp();
  for (int n = 1;; ++n) {
    std::filesystem::path base =
        WithSuffix(file, ".corrupt-" + stamp + (n == 1 ? "" : fmt::format("-{}", n)));
    if (!Exists(base) && !Exists(WithSuffix(base, "-wal")) && !Exists(WithSuffix(base, "-shm")) &&
        !Exists(WithSuffix(base, "-journal")))
      return base;
  }
}

// Moves the store file and its companions aside; the log goes first so that the main file never
// stands without it (SQLite would delete a log that has no database beside it).
bool MoveStoreAside(const std::filesystem::path& file, std::filesystem::path* aside, std::string* error) {
  *aside = FreeAsideName(file);
  for (const char* suffix : {"-wal", "-journal", "-shm", ""}) {
    const auto from = WithSuffix(file, suffix);
    if (Exists(from) && !RenameAside(from, WithSuffix(*aside, suffix), error)) return false;
  }
  return true;
}

struct Statement {
  sqlite3_stmt* s = nullptr;
  ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

// Opening is a small state machine over one connection; its outcome tells a damaged file (move it
// aside, start fresh) from a store that cannot be had right now (leave everything as it is).
class StoreOpener {
 public:
  enum class Outcome { Ok, Damaged, Failed };

  StoreOpener(const std::filesystem::path& file, const StoreOptions& options)
      : file_(file), options_(options) {}
  ~StoreOpener() {
    if (db_) sqlite3_close_v2(db_);
  }

  std::string reason;
  bool rowsOnly = false;  // the integrity check found only rows with bad values
  bool salvaged = false;  // ... and the sound rows were read into the store
  std::vector<std::string> dropped;  // the keys of the rows that break the rules

  Outcome Run(PreferenceStore& store) {
    const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
    int rc = sqlite3_open_v2(file_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open the file");
    sqlite3_extended_result_codes(db_, 1);
    // Until the file is known to be sound, closing it must leave its log exactly as found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
      reason = "the file is read-only";
      return Outcome::Failed;
    }
    // Exclusive locking keeps the log's index in process memory (no -shm file, no shared-memory
    // failures) and keeps every other program off the file while the game runs.
    if ((rc = Exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return Fail(rc, "cannot lock the file");
    // Looked at before anything is written: a file that is not ours is moved aside exactly as found.
    bool empty = false;
    if (Outcome o = CheckSchema(&empty); o != Outcome::Ok) return o;
    std::string mode;
    if ((rc = QueryText("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK)
      return Fail(rc, "cannot start the log");
    if (mode != "wal") {
      reason = fmt::format("cannot switch the file to write-ahead logging (journal mode is \"{}\")", mode);
      return Outcome::Failed;
    }
    const char* sync =
        options_.sync == StoreSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = Exec(sync)) != SQLITE_OK) return Fail(rc, "cannot configure the file");
    sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);

    if (empty) {
      if (Outcome o = Create(); o != Outcome::Ok) return o;
    }
    if (Outcome o = CheckIntegrity(); o != Outcome::Ok) {
      if (o == Outcome::Damaged && rowsOnly && Load(store) == Outcome::Ok) salvaged = true;
      return o;
    }
    if (Outcome o = Load(store); o != Outcome::Ok) return o;

    static constexpr const char* kUpsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if ((rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &store.upsert_, nullptr)) !=
        SQLITE_OK)
      return Fail(rc, "cannot prepare writes");
    if ((rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &store.erase_, nullptr)) != SQLITE_OK)
      return Fail(rc, "cannot prepare writes");
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store.db_ = db_;
    db_ = nullptr;
    return Outcome::Ok;
  }

 private:
  Outcome Fail(int rc, const std::string& what) {
    const int primary = rc & 0xff;
    reason = fmt::format("{}: {}", what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    if (primary == SQLITE_BUSY) reason = "another program has the file open (" + reason + ")";
    // The file itself was found writable, so it is its folder that refuses the log beside it.
    if (primary == SQLITE_READONLY)
      reason = fmt::format("cannot write in the folder {} ({})", file_.parent_path().string(), reason);
    // Only a file that SQLite itself calls malformed is damaged; any other error (locks, I/O,
    // permissions, a full disk) may pass, and the file is left alone.
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT
               ? Outcome::Damaged
               : Outcome::Failed;
  }

  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  int QueryText(const char* sql, std::string* out) {
    Statement st;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
      const auto* text = sqlite3_column_text(st.s, 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
      return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int QueryInt(const char* sql, int64_t* out) {
    Statement st;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) {
      *out = sqlite3_column_int64(st.s, 0);
      return SQLITE_OK;
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  Outcome CheckSchema(bool* empty) {
    int64_t appId = 0, version = 0, objects = 0;
    int rc;
    if ((rc = QueryInt("PRAGMA application_id", &appId)) != SQLITE_OK ||
        (rc = QueryInt("PRAGMA user_version", &version)) != SQLITE_OK ||
        (rc = QueryInt("SELECT count(*) FROM sqlite_schema", &objects)) != SQLITE_OK)
      return Fail(rc, "cannot read the schema");
    *empty = appId == 0 && version == 0 && objects == 0;
    if (*empty) return Outcome::Ok;
    if (appId != kApplicationId) {
      reason = fmt::format("it is not a preference store (application id {:#x})", appId);
      return Outcome::Damaged;
    }
    if (version > kSchemaVersion) {
      // Not damage: the newer game that wrote it can still read it, so it is left as it is.
      reason = fmt::format("it was written by a newer version of the game (schema {}); leaving it untouched",
                           version);
      return Outcome::Failed;
    }
    if (version != kSchemaVersion) {
      reason = fmt::format("unknown schema version {}", version);
      return Outcome::Damaged;
    }
    std::string sql;
    if ((rc = QueryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", &sql)) !=
        SQLITE_OK)
      return Fail(rc, "cannot read the schema");
    if (sql != kCreateTable) {
      reason = sql.empty() ? "its prefs table is missing" : "its prefs table has the wrong layout";
      return Outcome::Damaged;
    }
    return Outcome::Ok;
  }

  Outcome Create() {
    const std::string sql =
        fmt::format("BEGIN IMMEDIATE; {}; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                    kCreateTable, kApplicationId, kSchemaVersion);
    const int rc = Exec(sql.c_str());
    if (rc != SQLITE_OK) {
      Exec("ROLLBACK");
      return Fail(rc, "cannot create the store");
    }
    return Outcome::Ok;
  }

  // The integrity check reports a page that could not be read like a broken one; a file is only
  // called damaged when every byte of it (and of its log) reads and the check fails twice.
  Outcome CheckIntegrity() {
    std::vector<std::string> problems;
    for (int pass = 0; pass < 2; ++pass) {
      problems.clear();
      Statement st;
      int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(8)", -1, &st.s, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, "cannot check the file");
      while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(st.s, 0);
        problems.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      }
      if (rc != SQLITE_DONE) return Fail(rc, "cannot check the file");
      if (problems.size() == 1 && problems[0] == "ok") {
        if (pass > 0)
          Debug::LogWarning(
              fmt::format("Preference store {}: a read failed while checking the file; "
                          "it checked sound on the second try",
                          file_.string()));
        return Outcome::Ok;
      }
      if ((rc = ReadThrough(SQLITE_FCNTL_FILE_POINTER)) != SQLITE_OK ||
          (rc = ReadThrough(SQLITE_FCNTL_JOURNAL_POINTER)) != SQLITE_OK)
        return Fail(rc, "cannot read the file");
    }
    reason = "the integrity check failed";
    for (size_t i = 0; i < problems.size() && i < 3; ++i) reason += (i ? "; " : ": ") + problems[i];
    // Rows whose values break the table's rules, in a file whose pages are sound: the other rows
    // are good and are kept.
    rowsOnly = std::all_of(problems.begin(), problems.end(), [](const std::string& p) {
      return p.rfind("CHECK constraint failed", 0) == 0 || p.rfind("NULL value in", 0) == 0 ||
             p.rfind("non-", 0) == 0;
    });
    return Outcome::Damaged;
  }

  // Reads the whole main file or log through the connection's own file handle.
  int ReadThrough(int which) {
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db_, "main", which, &f) != SQLITE_OK || !f || !f->pMethods) return SQLITE_OK;
    sqlite3_int64 size = 0;
    int rc = f->pMethods->xFileSize(f, &size);
    std::vector<char> chunk(64 * 1024);
    for (sqlite3_int64 at = 0; rc == SQLITE_OK && at < size; at += static_cast<sqlite3_int64>(chunk.size())) {
      const int n =
          static_cast<int>(std::min<sqlite3_int64>(size - at, static_cast<sqlite3_int64>(chunk.size())));
      rc = f->pMethods->xRead(f, chunk.data(), n, at);
    }
    return rc;
  }

  Outcome Load(PreferenceStore& store) {
    Statement st;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read the values");
    int skipped = 0;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      std::optional<PreferenceStore::Value> value;
      const int stored = sqlite3_column_type(st.s, 2);
      switch (sqlite3_column_int(st.s, 1)) {
        case kTypeInt: {
          const int64_t v = sqlite3_column_int64(st.s, 2);
          if (stored == SQLITE_INTEGER && v >= std::numeric_limits<int>::min() &&
              v <= std::numeric_limits<int>::max())
            value = static_cast<int>(v);
          break;
        }
        case kTypeFloat:
          if (stored == SQLITE_FLOAT) value = static_cast<float>(sqlite3_column_double(st.s, 2));
          if (stored == SQLITE_NULL) value = std::numeric_limits<float>::quiet_NaN();
          break;
        case kTypeText:
          if (stored == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 2));
            value = std::string(text ? text : kEmpty, static_cast<size_t>(sqlite3_column_bytes(st.s, 2)));
          }
          break;
        default:
          break;
      }
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      if (!value || sqlite3_column_type(st.s, 0) != SQLITE_TEXT || !key) {
        ++skipped;
        dropped.push_back(key ? Shorten(std::string(key, static_cast<size_t>(sqlite3_column_bytes(st.s, 0))))
                              : std::string("(a row without a key)"));
        continue;
      }
      store.values_.insert_or_assign(std::string(key, static_cast<size_t>(sqlite3_column_bytes(st.s, 0))),
                                     std::move(*value));
    }
    if (rc != SQLITE_DONE) return Fail(rc, "cannot read the values");
    // Rows that passed the integrity check but not the value rules can only come from outside
    // editing; the rest of the store is still good.
    if (skipped > 0 && !rowsOnly)
      Debug::LogWarning(fmt::format("Preference store {}: skipped {} entries with values of the wrong type",
                                    file_.string(), skipped));
    return Outcome::Ok;
  }

  std::filesystem::path file_;
  const StoreOptions& options_;
  sqlite3* db_ = nullptr;
};

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file, std::string* error,
                                                       const StoreOptions& options) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<PreferenceStore> {
    const std::string message = fmt::format("Preference store {}: {}", file.string(), why);
    Debug::LogError(message);
    if (error) *error = message;
    return nullptr;
  };
  if (file.empty() || !file.has_filename()) return fail("no file name given");

  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    const bool made = std::filesystem::create_directories(folder, ec);
    if (ec) return fail(fmt::format("cannot create the folder {}: {}", folder.string(), ec.message()));
    if (made) Debug::Log(fmt::format("Preference store: created the folder {}", folder.string()));
  }

  std::unique_ptr<PreferenceStore> store(new PreferenceStore());
  store->path_ = file;
  // SQLite's own locks cannot tell a second copy of the game apart from a passing reader, and
  // they fail late; a lock file held for the life of the store fails at once, with a clear reason.
  const auto lockPath = WithSuffix(file, ".lock");
  if (const std::string odd = OddKind(file); !odd.empty())
    return fail(fmt::format("it is not a regular file ({}); leaving it untouched", odd));
  if (const std::string odd = OddKind(lockPath); !odd.empty())
    return fail(fmt::format("its lock file {} is not a regular file ({}); leaving it untouched", lockPath.string(), odd));
  store->lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (store->lockFd_ < 0)
    return fail(fmt::format("cannot write in the folder {}: {}", folder.string(), std::strerror(errno)));
  if (::flock(store->lockFd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) return fail("another copy of the game is using it");
    return fail(fmt::format("cannot lock {}: {}", lockPath.string(), std::strerror(errno)));
  }

  auto moveAside = [&](const std::string& why) -> bool {
    std::filesystem::path aside;
    std::string moveError;
    if (!MoveStoreAside(file, &aside, &moveError)) {
      fail(fmt::format("{}, and it cannot be moved aside ({}); leaving it untouched", why, moveError));
      return false;
    }
    Debug::LogError(fmt::format("Preference store {}: {}; moved it aside to {} and started a fresh store",
                                file.string(), why, aside.string()));
    return true;
  };

  // Damage that SQLite would paper over (deleting or ignoring a log) is caught before it looks.
  const auto walPath = WithSuffix(file, "-wal");
  // A pipe, folder or device where a companion file belongs would hang SQLite or be deleted by it.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    const auto companion = WithSuffix(file, suffix);
    if (const std::string odd = OddKind(companion); !odd.empty()) {
      const auto aside = FreeAsideName(companion);
      std::string moveError;
      if (!RenameAside(companion, aside, &moveError))
        return fail(fmt::format("{} is not a regular file ({}) and cannot be moved aside ({})", companion.string(),
                                odd, moveError));
      Debug::LogError(fmt::format("Preference store {}: {} is not a regular file ({}); moved it aside to {}",
                                  file.string(), companion.string(), odd, aside.string()));
    }
  }
  const auto fileSize = RegularFileSize(file);
  const auto walSize = RegularFileSize(walPath);
  if (!fileSize && walSize && *walSize > 0) {
    // SQLite would delete a log that has no file beside it: the file may have been moved away by
    // hand and come back, so the log is kept.
    const auto aside = FreeAsideName(walPath);
    std::string moveError;
    if (!RenameAside(walPath, aside, &moveError))
      return fail(fmt::format("its log {} stands without the file and cannot be moved aside ({})", walPath.string(),
                              moveError));
    Debug::LogError(fmt::format(
        "Preference store {}: the file is missing but its log is not; moved the log aside to {} and started a "
        "fresh store",
        file.string(), aside.string()));
  } else if (fileSize && *fileSize > 0 && *fileSize < kSmallestDatabase) {
    if (!moveAside(fmt::format("the file is too short to be a database ({} bytes)", *fileSize))) return nullptr;
  } else if (fileSize && *fileSize == 0) {
    if (walSize && *walSize > 0) {
      if (!moveAside("the database file is empty but its log is not")) return nullptr;
    } else {
      Debug::LogWarning(fmt::format(
          "Preference store {}: the file is empty (0 bytes); starting a fresh store", file.string()));
    }
  } else if (fileSize && walSize && *walSize > 0 && !WalHeaderValid(walPath)) {
    const auto aside = FreeAsideName(walPath);
    std::string moveError;
    if (!RenameAside(walPath, aside, &moveError))
      return fail(
          fmt::format("its log {} is damaged and cannot be moved aside ({})", walPath.string(), moveError));
    Debug::LogError(fmt::format("Preference store {}: its log is damaged (bad header); moved it aside to {}",
                                file.string(), aside.string()));
  }

  bool triedWithoutLog = false, movedAside = false;
  // The sound rows of a file whose only damage is rows with bad values, for the fresh store.
  std::optional<Map> salvage;
  std::vector<std::string> dropped;
  for (;;) {
    StoreOpener::Outcome outcome;
    std::string reason;
    {
      StoreOpener opener(file, options);  // closed before anything is moved
      outcome = opener.Run(*store);
      reason = opener.reason;
      if (opener.salvaged && !salvage) {
        salvage = std::move(store->values_);
        dropped = std::move(opener.dropped);
      }
    }
    if (outcome == StoreOpener::Outcome::Ok) {
      if (movedAside && salvage) {
        PreferenceStore::Batch batch(store.get());
        for (auto& [key, value] : *salvage) store->Write(key, std::move(value));
        if (!batch.Commit()) return store;
        std::string names;
        for (size_t i = 0; i < dropped.size() && i < 10; ++i) names += (i ? ", " : "") + dropped[i];
        if (dropped.size() > 10) names += fmt::format(" and {} more", dropped.size() - 10);
        Debug::LogError(fmt::format(
            "Preference store {}: dropped {} entries whose values break the store's rules ({}); kept the other {} "
            "in the fresh store",
            file.string(), dropped.size(), names, salvage->size()));
      }
      return store;
    }
    store->values_.clear();
    if (outcome == StoreOpener::Outcome::Failed || movedAside) return fail(reason);
    // A log that does not belong with its file (left beside a restored copy, say) spoils a sound
    // file: the file alone is tried before both go aside.
    if (!triedWithoutLog && RegularFileSize(walPath).value_or(0) > 0) {
      triedWithoutLog = true;
      const auto aside = FreeAsideName(walPath);
      std::string moveError;
      if (!RenameAside(walPath, aside, &moveError))
        return fail(fmt::format("the file is damaged ({}), and its log cannot be moved aside ({})", reason,
                                moveError));
      Debug::LogError(
          fmt::format("Preference store {}: the file with its log is damaged ({}); moved the log aside to "
                      "{} and trying the file alone",
                      file.string(), reason, aside.string()));
      continue;
    }
    if (!moveAside("the file is damaged (" + reason + ")")) return nullptr;
    movedAside = true;
    triedWithoutLog = true;
  }
}

}  // namespace bf
