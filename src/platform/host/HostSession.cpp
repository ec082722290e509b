#include "platform/host/HostSession.h"

#include <system_error>

#include "platform/engine/Engine.h"

namespace bf {

HostSession::~HostSession() { Close(); }

namespace {
constexpr const char* kNotSavedNotice = "Progress could not be saved";
}  // namespace

void HostSession::Open(Engine& engine, const std::filesystem::path& dataDir, const StoreOptions& storeOptions) {
  dataDir_ = dataDir;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    engine.log.Write(LogLevel::Error, fmt::format("cannot create the data folder {}: {}", dataDir.string(), ec.message()));
  } else if (!engine.log.OpenFile(dataDir / "brakenfell.log")) {
    engine.log.Write(LogLevel::Error,
                     fmt::format("cannot write the log file in {}", (dataDir / "brakenfell.log").string()));
  }

  std::string error;
  store_ = PreferenceStore::Open(dataDir / "prefs.sqlite", &error, storeOptions);
  if (!store_) {
    engine.log.Write(LogLevel::Error, fmt::format("progress will not be saved this time: {}", error));
    notice_ = kNotSavedNotice;
    store_ = PreferenceStore::OpenInMemory();
  } else {
    // The store logs each failed write itself; the player is told once per run.
    Log* log = &engine.log;
    store_->onWriteFailure = [this, log](std::string_view key) {
      if (!notice_.empty()) return;
      log->Write(LogLevel::Error,
                 fmt::format("progress could not be saved: writing \"{}\" to {} failed; the game goes on with the "
                             "values it had",
                             key.substr(0, 60), store_->path().string()));
      notice_ = kNotSavedNotice;
    };
  }
  PreferenceStore::current = store_.get();
}

void HostSession::Close() {
  if (!store_) return;
  store_->Flush();
  if (PreferenceStore::current == store_.get()) PreferenceStore::current = nullptr;
  store_.reset();
}

}  // namespace bf
