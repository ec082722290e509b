// What one run of the game keeps outside the engine: the data folder, the log file in it and the
// preference store, opened before the first scene and closed after the last frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace bf {

class Engine;

class HostSession {
 public:
  HostSession() = default;
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Creates the data folder when needed, opens "brakenfell.log" and "prefs.sqlite" in it and makes the
  // store current. A folder or store that cannot be used is reported (log and standard error) and the
  // game goes on with a store in memory; only then is `notice` set, for the player to see.
  // A write that fails later on is logged and sets the same notice, once.
  void Open(Engine& engine, const std::filesystem::path& dataDir, const StoreOptions& storeOptions = {});
  // Flushes the store and detaches it; safe to call twice.
  void Close();

  PreferenceStore& store() { return *store_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  bool progressSaved() const { return store_ && store_->persistent(); }
  const std::string& notice() const { return notice_; }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<PreferenceStore> store_;
  std::string notice_;
};

}  // namespace bf
