#include "platform/engine/Debug.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace bf {

namespace {
constexpr size_t kMaxKeptLines = 20000;

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}
}  // namespace

bf::Log* Debug::current = nullptr;

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::OpenFile(const std::filesystem::path& path) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "a");
  return file_ != nullptr;
}

void Log::Write(LogLevel level, std::string_view text) {
  if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  lines_.push_back({level, std::string(text)});
  if (file_) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    fmt::print(file_, "{} [{}] {}\n", stamp, LevelName(level), text);
    std::fflush(file_);
  }
  if (level != LogLevel::Info || echoInfo) fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

static void WriteCurrent(LogLevel level, std::string_view text) {
  if (Debug::current) {
    Debug::current->Write(level, text);
  } else if (level != LogLevel::Info) {
    fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
  }
}

void Debug::Log(std::string_view text) { WriteCurrent(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { WriteCurrent(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { WriteCurrent(LogLevel::Error, text); }

}  // namespace bf
