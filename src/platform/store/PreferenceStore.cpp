/*
 * Serves typed reads from an in-memory map and sends changed values to SQLite through two prepared
 * statements. Setters converge on one write path, which either commits a row before touching the
 * map or, inside a batch, joins the shared transaction and records how to undo it. The batch
 * depth, flags and undo list are shared with the code that ends a batch, which commits or puts the
 * old values back. The static facade forwards to whichever store is current.
 */
#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/store/StoreFile.h"

namespace bf {

using namespace storefile;

PreferenceStore* PreferenceStore::current = nullptr;

namespace {

bool SameValue(const std::variant<int, float, std::string>& a,
               const std::variant<int, float, std::string>& b) {
  // The type is part of the value: int 1 and float 1.0 differ, so writing one over the other still
  // reaches the file.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;  // bitwise: -0.0 and NaN payloads count as distinct
  }
  return a == b;
}

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
  return std::unique_ptr<PreferenceStore>(new PreferenceStore());
}

PreferenceStore::~PreferenceStore() {
  // A store that is not the current one leaves the pointer alone, so destroying it does not
  // disconnect the facade from another store.
  if (current == this) current = nullptr;
  sqlite3_finalize(upsert_);
  sqlite3_finalize(erase_);
  if (db_) sqlite3_close_v2(db_);
  // Closed last: this descriptor carries the lock on the store, so another process cannot take it
  // while the database is still open here. It stays -1 for an in-memory store.
  if (lockFd_ >= 0) ::close(lockFd_);
}

// Returns a pointer into the map, good only until that entry is changed or erased. The hook runs
// before the lookup, so reads of absent keys are reported too.
const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
  if (onRead) onRead(key);
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const Value* v = Find(key);
  // No conversion between types: a key holding float 2.5 gives the default here, not 2.
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return Find(key) != nullptr;
}

bool PreferenceStore::SetInt(std::string_view key, int value) {
  return Write(key, value);
}
bool PreferenceStore::SetFloat(std::string_view key, float value) {
  return Write(key, value);
}
bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  return Write(key, std::string(value));
}

bool PreferenceStore::Write(std::string_view key, Value value) {
  const auto it = values_.find(key);
  // An unchanged value costs no transaction and leaves the failure state alone, so this returns
  // true even in a batch that has already failed.
  if (it != values_.end() && SameValue(it->second, value)) return true;
  if (batchDepth_ > 0) {
    // Only the value from before the batch matters for undo. A key going 1, 2, 3 within one batch
    // is recorded once, with 1.
    const bool touched = std::any_of(batchUndo_.begin(), batchUndo_.end(),
                                     [&](const auto& entry) { return entry.first == key; });
    if (!touched)
      batchUndo_.emplace_back(std::string(key),
                              it != values_.end() ? std::optional<Value>(it->second) : std::nullopt);
    // The transaction starts at the first changed value, so a batch that changes nothing never
    // locks the file. After a failure no further rows are sent, yet the map is still updated until
    // the outermost scope ends and undoes it all.
    if (db_ && !batchFailed_) {
      if (!batchBegun_) {
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
          batchBegun_ = true;
        } else {
          lastError_ = sqlite3_errmsg(db_);
          batchFailed_ = true;
        }
      }
      if (!batchFailed_ && !WriteRow(key, value)) batchFailed_ = true;
    }
    // Readable at once; put back if the batch cannot be saved.
    if (it != values_.end()) {
      it->second = std::move(value);
    } else {
      values_.emplace(std::string(key), std::move(value));
    }
    return !batchFailed_;
  }
  if (db_) {
    // The file comes before the map, so on failure the map still holds the old value, which the
    // repair below writes back. With 5 stored and 7 rejected, the row is set to 5 again.
    if (!WriteRow(key, value)) {
      // Reported before the repair, whose own errors could replace the message in lastError_.
      NoteWriteFailure(fmt::format("\"{}\"", Shorten(key)), key);
      // A sync that failed after the commit record reached the log would bring the rejected value
      // back at the next start. Writing the old state again settles the disk on it; as an unchanged
      // row writes no page, the schema version is written too, so that a commit lands over the
      // rejected one in the log.
      if (it != values_.end()) {
        WriteRow(key, it->second);
      } else {
        DeleteRow(key);
      }
      sqlite3_exec(db_, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str(), nullptr, nullptr,
                   nullptr);
      return false;
    }
    // Counts single writes only; a batch adds one when its COMMIT succeeds.
    ++commits_;
  }
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  return true;
}

bool PreferenceStore::WriteRow(std::string_view key, const Value& value) {
  // Parameters are 1 key, 2 type tag, 3 value. SQLITE_STATIC means SQLite keeps the caller's
  // pointers, so key and value must stay alive until the bindings are cleared.
  sqlite3_stmt* s = upsert_;
  int rc =
      sqlite3_bind_text64(s, 1, key.empty() ? kEmpty : key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc == SQLITE_OK) {
    if (const int* i = std::get_if<int>(&value)) {
      rc = sqlite3_bind_int(s, 2, kTypeInt);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      rc = sqlite3_bind_int(s, 2, kTypeFloat);
      // A double holds every float exactly; NaN, which SQLite cannot store as a number, stays NULL.
      if (rc == SQLITE_OK && !std::isnan(*f)) rc = sqlite3_bind_double(s, 3, static_cast<double>(*f));
    } else {
      const auto& text = std::get<std::string>(value);
      rc = sqlite3_bind_int(s, 2, kTypeText);
      if (rc == SQLITE_OK)
        rc = sqlite3_bind_text64(s, 3, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
  sqlite3_reset(s);
  // A reset alone keeps old bindings. Without this, a NaN, which binds nothing to parameter 3,
  // would store the previous write's value.
  sqlite3_clear_bindings(s);
  return rc == SQLITE_DONE;
}

// Deleting a key that has no row also succeeds.
bool PreferenceStore::DeleteRow(std::string_view key) {
  int rc = sqlite3_bind_text64(erase_, 1, key.empty() ? kEmpty : key.data(), key.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
  if (rc == SQLITE_OK) rc = sqlite3_step(erase_);
  sqlite3_reset(erase_);
  sqlite3_clear_bindings(erase_);
  return rc == SQLITE_DONE;
}

void PreferenceStore::NoteWriteFailure(const std::string& what, std::string_view key) {
  ++writeFailures_;
  // A failing disk fails every write; the log keeps the first few and then a running count.
  if (writeFailures_ <= 3 || writeFailures_ % 100 == 0)
    Debug::LogError(
        fmt::format("Preference store {}: could not save {} ({}); keeping the old value "
                    "({} failed writes so far)",
                    path_.string(), what, lastError_, writeFailures_));
  // Runs for every failure, including those the log leaves out, such as the 4th to the 99th.
  if (onWriteFailure) onWriteFailure(key);
}

bool PreferenceStore::Flush() {
  // Nothing to push for an in-memory store, and an open batch is not committed yet, so both count
  // as success.
  if (!db_ || batchDepth_ > 0) return true;
  return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) == SQLITE_OK;
}

// The current store is looked up on each call, so the facade follows a change of store and falls
// back to the default once that store is destroyed.
int PlayerPrefs::GetInt(std::string_view k, int d) {
  return PreferenceStore::current ? PreferenceStore::current->GetInt(k, d) : d;
}
float PlayerPrefs::GetFloat(std::string_view k, float d) {
  return PreferenceStore::current ? PreferenceStore::current->GetFloat(k, d) : d;
}
std::string PlayerPrefs::GetString(std::string_view k, std::string_view d) {
  return PreferenceStore::current ? PreferenceStore::current->GetString(k, d) : std::string(d);
}
bool PlayerPrefs::HasKey(std::string_view k) {
  return PreferenceStore::current && PreferenceStore::current->HasKey(k);
}
bool PlayerPrefs::SetInt(std::string_view k, int v) {
  return PreferenceStore::current && PreferenceStore::current->SetInt(k, v);
}
bool PlayerPrefs::SetFloat(std::string_view k, float v) {
  return PreferenceStore::current && PreferenceStore::current->SetFloat(k, v);
}
bool PlayerPrefs::SetString(std::string_view k, std::string_view v) {
  return PreferenceStore::current && PreferenceStore::current->SetString(k, v);
}

}  // namespace bf
