// The persistent key-value preference store: typed values under text keys, read from memory and
// written through to an SQLite file at once, so that every write survives a crash of the game.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bf {

// How hard each write is pushed to the disk. Normal keeps every committed write across a crash of
// the process and stays consistent on power loss, but may lose the writes since the last
// checkpoint; Full also keeps every write that returned across power loss, at the cost of one
// fsync per write. The game uses Full: it writes a few keys per player action.
enum class StoreSync { Normal, Full };

struct StoreOptions {
  StoreSync sync = StoreSync::Full;
  // Name of a registered SQLite VFS; empty means the platform's default. Tests plug in a fault-injecting one.
  std::string vfs;
};

class PreferenceStore {
 public:
  // Opens or creates the store file (and its folder). A file that is not a valid database, has the
  // wrong schema or fails the integrity check is renamed aside to "<file>.corrupt-<UTC time>" (with
  // its -wal/-shm), an error is logged and a fresh store is created; when it has a log, the file
  // alone is tried first. Returns nullptr, with *error naming the path and the reason, only when no
  // store can be had and nothing is touched: the folder cannot be written, the file is read-only or
  // was written by a newer version of the game, another process holds the store, the disk fails to
  // read, or a damaged file cannot be moved.
  static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file, std::string* error,
                                               const StoreOptions& options = {});
  // Nothing is persisted; for tests and for a data folder that cannot be written.
  static std::unique_ptr<PreferenceStore> OpenInMemory();

  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // An absent key, or one stored with another type, reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;

  // Outside a batch each write is its own committed transaction. False when the write could not be
  // made durable; the store then keeps the old value, in memory and on disk.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  // Groups every write made while it lives into one transaction, so that a player action that
  // writes several keys is saved whole or not at all. Scopes nest: only the outermost commits
  // (when it ends, or at Commit). Inside, each write is readable at once. When the transaction
  // cannot be saved, every value it wrote goes back to what it was, in memory and on disk, the
  // failure is logged and reported through onWriteFailure once, and Commit returns false.
  class Batch {
   public:
    explicit Batch(PreferenceStore* store = PreferenceStore::current);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends this scope now; for the outermost one, commits. True when everything was saved (always
    // true for an inner scope whose writes have not failed so far).
    bool Commit();

   private:
    PreferenceStore* store_;
    bool open_ = false;
  };
  bool inBatch() const { return batchDepth_ > 0; }

  // Pushes every write so far to stable storage (a checkpoint); the host calls it when the game is
  // paused or quits. Writes are already crash-safe without it.
  bool Flush();

  // Called after every write that could not be saved, once the store has logged it; the host uses
  // it to tell the player.
  std::function<void(std::string_view key)> onWriteFailure;
  // Called with the key of every read (HasKey too); tests count the reads of a key through it.
  std::function<void(std::string_view key)> onRead;

  bool persistent() const { return db_ != nullptr; }
  // Why progress is not being saved, in one line for the player ("another copy of the game is
  // running"); empty while it is. Set by the host when the store could not be opened or a write failed.
  const std::string& problem() const { return problem_; }
  void SetProblem(std::string why) { problem_ = std::move(why); }
  const std::filesystem::path& path() const { return path_; }
  int writeFailures() const { return writeFailures_; }
  // Transactions committed to the file since it was opened (one per write outside a batch, one per
  // outermost batch that wrote something).
  int commits() const { return commits_; }
  size_t size() const { return values_.size(); }

  // The store of the running game; the PlayerPrefs facade uses it.
  static PreferenceStore* current;

 private:
  using Value = std::variant<int, float, std::string>;
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

  PreferenceStore() = default;
  bool Write(std::string_view key, Value value);
  bool WriteRow(std::string_view key, const Value& value);
  bool DeleteRow(std::string_view key);
  void NoteWriteFailure(const std::string& what, std::string_view key);
  void BeginBatch();
  bool EndBatch();
  void RestoreOnDisk(const std::vector<std::pair<std::string, std::optional<Value>>>& old);
  const Value* Find(std::string_view key) const;

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  int lockFd_ = -1;
  int writeFailures_ = 0;
  int commits_ = 0;
  std::string lastError_;
  std::string problem_;
  // The open batch: its depth, whether its transaction has begun on the file, whether a write in it
  // failed, and the value each key it touched had before (nullopt: absent), in first-touch order.
  int batchDepth_ = 0;
  bool batchBegun_ = false;
  bool batchFailed_ = false;
  std::vector<std::pair<std::string, std::optional<Value>>> batchUndo_;
  Map values_;

  friend class StoreOpener;
};

// The static face that game code uses, with the defaults 0, 0.0 and "". With no current store, reads
// give the defaults and writes return false.
struct PlayerPrefs {
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);
};

}  // namespace bf
