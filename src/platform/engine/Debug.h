// The debug log: the game's own log lines go to a log file in the data folder and to standard
// error; tests can read back what was written.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Opens `path` for appending, creating it, only when it is a regular file: a pipe, a device or a
// folder in its place gives null and *why ("it is a pipe"), never a wait for a reader. Before
// opening, a file of `rotateAt` bytes or more becomes "<path>.1" (the old "<path>.1" becomes
// "<path>.2", and the one before that goes), so that the last two full files are kept besides the
// current one. 0 never rotates.
std::FILE* OpenAppendFile(const std::filesystem::path& path, std::uintmax_t rotateAt, std::string* why);
// The rotation alone, for a file that is already open elsewhere.
void RotateFile(const std::filesystem::path& path);

// One log per engine context. Lines are kept in memory (bounded) so that tests can assert on them.
class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens (appends to) the log file; returns false, with *why, when the file cannot be written. The
  // file is rotated when it reaches `rotateAt` bytes, at the opening and while the game runs.
  bool OpenFile(const std::filesystem::path& path, std::string* why = nullptr);
  static constexpr std::uintmax_t kRotateAt = 1 << 20;
  void Write(LogLevel level, std::string_view text);

  // Whether info lines also go to standard error (errors and warnings always do).
  bool echoInfo = false;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void ClearLines() { lines_.clear(); }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::uintmax_t written_ = 0;  // bytes in the file
  std::vector<LogLine> lines_;
};

// The static face that game code uses: Debug::Log("..."), Debug::LogError("...").
struct Debug {
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);

  template <typename... A>
  static void Logf(fmt::format_string<A...> f, A&&... a) { Log(fmt::format(f, std::forward<A>(a)...)); }
  template <typename... A>
  static void LogErrorf(fmt::format_string<A...> f, A&&... a) { LogError(fmt::format(f, std::forward<A>(a)...)); }

  // The log that the static face writes to (the current engine's); null writes to stderr only.
  static bf::Log* current;
};

}  // namespace bf
