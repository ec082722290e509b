// The preference store's batches: one transaction for the writes of one player action, saved whole
// or put back whole, in memory and on disk.
#include <sqlite3.h>

#include "platform/engine/Debug.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreFile.h"

namespace bf {

using namespace storefile;

PreferenceStore::Batch::Batch(PreferenceStore* store) : store_(store) {
  if (store_) {
    store_->BeginBatch();
    open_ = true;
  }
}

PreferenceStore::Batch::~Batch() { Commit(); }

bool PreferenceStore::Batch::Commit() {
  if (!open_) return true;
  open_ = false;
  return store_->EndBatch();
}

void PreferenceStore::BeginBatch() { ++batchDepth_; }

bool PreferenceStore::EndBatch() {
  if (--batchDepth_ > 0) return !batchFailed_;
  auto undo = std::move(batchUndo_);
  batchUndo_.clear();
  const bool begun = batchBegun_;
  bool failed = batchFailed_;
  batchBegun_ = batchFailed_ = false;
  if (!failed) {
    if (!begun) return true;
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
      ++commits_;
      return true;
    }
    lastError_ = sqlite3_errmsg(db_);
    failed = true;
  }
  if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  for (auto entry = undo.rbegin(); entry != undo.rend(); ++entry) {
    if (entry->second) {
      values_.insert_or_assign(entry->first, *entry->second);
    } else if (const auto found = values_.find(entry->first); found != values_.end()) {
      values_.erase(found);
    }
  }
  if (db_) RestoreOnDisk(undo);
  const std::string first = undo.empty() ? std::string() : undo.front().first;
  NoteWriteFailure(undo.size() <= 1 ? fmt::format("\"{}\"", Shorten(first))
                                    : fmt::format("{} values (\"{}\" and {} more)", undo.size(), Shorten(first),
                                                  undo.size() - 1),
                   first);
  return false;
}

// As for a single write: the rows a failed batch touched are written back as they were, with the
// schema version, so that the old state lands over anything of the rejected commit in the log.
void PreferenceStore::RestoreOnDisk(const std::vector<std::pair<std::string, std::optional<Value>>>& old) {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  for (const auto& [key, value] : old) {
    if (value) {
      WriteRow(key, *value);
    } else {
      DeleteRow(key);
    }
  }
  sqlite3_exec(db_, fmt::format("PRAGMA user_version = {}", kSchemaVersion).c_str(), nullptr, nullptr, nullptr);
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace bf
