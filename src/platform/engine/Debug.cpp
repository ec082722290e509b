/*
 * Records log lines in memory and passes them on to a file of limited size and to standard error.
 * The static Debug calls go through WriteCurrent to the current engine's log, or straight to
 * standard error when there is none, in which case info lines are dropped. Log::Write does the
 * recording and rotates the file once enough bytes have gone into it.
 */
#include "platform/engine/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

void RotateFile(const std::filesystem::path& path) {
  std::error_code ec;
  auto numbered = [&](int n) {
    std::filesystem::path p = path;
    p += "." + std::to_string(n);
    return p;
  };
  // The older file must move first, because renaming onto an existing file replaces it. Errors
  // land in ec and are ignored, so a failed rotation does not throw.
  if (std::filesystem::exists(numbered(1), ec)) std::filesystem::rename(numbered(1), numbered(2), ec);
  std::filesystem::rename(path, numbered(1), ec);
}

std::FILE* OpenAppendFile(const std::filesystem::path& path, std::uintmax_t rotateAt, std::string* why) {
  auto refuse = [&](std::string reason) -> std::FILE* {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // file_size returns the largest value on failure, which would pass the size test; the check of
  // ec after it prevents a rotation in that case.
  if (status.type() == std::filesystem::file_type::regular && rotateAt > 0 &&
      std::filesystem::file_size(path, ec) >= rotateAt && !ec)
    RotateFile(path);
  // O_NONBLOCK: opening a pipe for writing would otherwise wait for a reader for ever.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    if (errno == EISDIR) return refuse("it is a folder");
    // A non-blocking open for writing gives ENXIO when a pipe has no reader. A pipe with a reader
    // opens and is caught by fstat below.
    if (errno == ENXIO) return refuse("it is a pipe");
    return refuse(std::strerror(errno));
  }
  struct stat st {};
  // Tests the descriptor instead of the path, so the answer concerns the very file that was
  // opened.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISFIFO(st.st_mode)) return refuse("it is a pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return refuse("it is a device");
    if (S_ISSOCK(st.st_mode)) return refuse("it is a socket");
    return refuse("it is not a regular file");
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // From here the stream owns the descriptor, and fclose closes both.
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    ::close(fd);
    return refuse(std::strerror(errno));
  }
  return f;
}

bool Log::OpenFile(const std::filesystem::path& path, std::string* why) {
  if (file_) std::fclose(file_);
  file_ = OpenAppendFile(path, kRotateAt, why);
  path_ = path;
  std::error_code ec;
  // Appending continues an existing file, so its present size counts toward the next rotation.
  written_ = file_ ? std::filesystem::file_size(path, ec) : 0;
  return file_ != nullptr;
}

void Log::Write(LogLevel level, std::string_view text) {
  // At 20000 lines the oldest 10000 go at once, so the cost of shifting the rest comes once in
  // 10000 writes.
  if (lines_.size() >= kMaxKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxKeptLines / 2);
  lines_.push_back({level, std::string(text)});
  if (file_) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    const std::string line = fmt::format("{} [{}] {}\n", stamp, LevelName(level), text);
    std::fputs(line.c_str(), file_);
    std::fflush(file_);
    written_ += line.size();
    if (written_ >= kRotateAt) {
      // A long run keeps the same bound as a run that starts on a full file.
      std::fclose(file_);
      file_ = nullptr;
      RotateFile(path_);
      // Rotation has just been done, hence 0. If the file cannot be reopened, file_ stays null and
      // lines still go to memory and standard error.
      file_ = OpenAppendFile(path_, 0, nullptr);
      written_ = 0;
    }
  }
  if (level != LogLevel::Info || echoInfo) fmt::print(stderr, "[{}] {}\n", LevelName(level), text);
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Count(std::string_view text) const {
  // Compares whole lines: "load" does not count "load failed".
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
