/*
 * Opens the data folder, the log and the preference store for one run, and puts a store in memory
 * in place of one that cannot be opened. The log comes before the store so that a failure of the
 * store can be written to it. The log gets the full reason, while the player gets a fixed short
 * sentence chosen from it. Close releases the store only.
 */
#include "platform/host/HostSession.h"

#include <system_error>

#include "platform/engine/Engine.h"

namespace bf {

// Members are destroyed in reverse order, so without this call notice_ would be gone before
// store_, whose failure callback uses it.
HostSession::~HostSession() { Close(); }

namespace {
constexpr const char* kNotSavedNotice = "Progress could not be saved";

// The store's reason (a path and the system's words) in one short line a player can act on.
std::string ForThePlayer(const std::string& error) {
  // The reasons are recognised by parts of their wording, so rewording an error elsewhere can send
  // it to the general sentence at the end. The first match wins, which is why a loose word such as
  // "full", which a path may contain too, is tried late.
  auto has = [&](const char* text) { return error.find(text) != std::string::npos; };
  if (has("another copy of the game")) return "Another copy of the game is running with the same save.";
  if (has("another program has the file open")) return "Another program has the save file open.";
  if (has("read-only") || has("cannot write in the folder") || has("Permission denied") ||
      has("permission denied"))
    return "The save folder is read-only.";
  if (has("cannot create the folder") || has("cannot create the data folder"))
    return "The save folder cannot be created.";
  if (has("newer version")) return "The save was made by a newer version of the game.";
  if (has("damaged") || has("not a database") || has("malformed"))
    return "The save file is damaged and could not be set aside.";
  if (has("not a regular file") || has("is a folder") || has("is a device") || has("is a pipe"))
    return "Something that is not a file stands in place of the save file.";
  if (has("full") || has("No space")) return "The disk is full.";
  return "The save file could not be opened.";
}
}  // namespace

void HostSession::Open(Engine& engine, const std::filesystem::path& dataDir, const StoreOptions& storeOptions) {
  dataDir_ = dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  // A failure here does not end Open: the store is still tried below, and its own result decides
  // whether memory is used.
  if (ec) {
    engine.log.Write(LogLevel::Error, fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message()));
  } else if (std::string why; !engine.log.OpenFile(dataDir / "brakenfell.log", &why)) {
    engine.log.Write(LogLevel::Error, fmt::format("cannot write the log file {} ({}); the log goes to standard "
                                                  "error only",
                                                  (dataDir / "brakenfell.log").string(), why));
  }

  std::string error;
  store_ = PreferenceStore::Open(dataDir / "prefs.sqlite", &error, storeOptions);
  if (!store_) {
    engine.log.Write(LogLevel::Error, fmt::format("progress will not be saved this time: {}", error));
    notice_ = kNotSavedNotice;
    // store() dereferences the pointer without a check, so some store has to be in place when Open
    // returns.
    store_ = PreferenceStore::OpenInMemory();
    store_->SetProblem(ForThePlayer(error));
  } else {
    // The store logs each failed write itself; the player is told once per run.
    Log* log = &engine.log;
    // The callback holds this session and the engine's log by pointer, so the engine has to
    // outlive the store, including the flush in Close.
    store_->onWriteFailure = [this, log](std::string_view key) {
      // The notice doubles as the flag for "already told": a full disk gives one log line from
      // here, not one for each key.
      if (!notice_.empty()) return;
      log->Write(LogLevel::Error,
                 fmt::format("progress could not be saved: writing \"{}\" to {} failed; the game goes on with the "
                             "values it had",
                             key.substr(0, 60), store_->path().string()));
      notice_ = kNotSavedNotice;
      store_->SetProblem("The disk refused a write (it may be full or failing).");
    };
  }
  PreferenceStore::current = store_.get();
}

void HostSession::Close() {
  if (!store_) return;
  // Flushed while the store, the callback and the notice all still exist, so a write that fails
  // this late can be reported.
  store_->Flush();
  // Cleared only if it is still this store, since another session may have made its own current in
  // the meantime.
  if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
  store_.reset();
}

}  // namespace bf
