#include "platform/host/HostSession.h"

#include <system_error>

#include "platform/engine/Engine.h"

namespace bf {

HostSession::~HostSession() { Close(); }

void HostSession::Open(Engine& engine, const std::filesystem::path& dataDir) {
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
  store_ = PreferenceStore::Open(dataDir / "prefs.sqlite", &error);
  if (!store_) {
    engine.log.Write(LogLevel::Error, fmt::format("progress will not be saved this time: {}", error));
    notice_ = "Progress could not be saved";
    store_ = PreferenceStore::OpenInMemory();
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
