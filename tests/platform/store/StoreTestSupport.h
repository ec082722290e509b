// Shared pieces of the store tests: capturing the debug log, running the helper program as a
// second process, and looking at what a damaged store left beside it.
#pragma once

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Debug.h"

namespace bf::test {

// Routes the debug log into memory for the life of the object.
class LogCapture {
 public:
  LogCapture() : previous_(Debug::current) { Debug::current = &log_; }
  ~LogCapture() { Debug::current = previous_; }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether some line of at least `level` contains `text`.
  bool Has(LogLevel level, std::string_view text) const {
    return std::any_of(log_.Lines().begin(), log_.Lines().end(), [&](const LogLine& l) {
      return static_cast<int>(l.level) >= static_cast<int>(level) && l.text.find(text) != std::string::npos;
    });
  }
  int Errors() const {
    return static_cast<int>(std::count_if(log_.Lines().begin(), log_.Lines().end(),
                                          [](const LogLine& l) { return l.level == LogLevel::Error; }));
  }
  std::string Dump() const {
    std::string all;
    for (const auto& l : log_.Lines()) all += l.text + "\n";
    return all;
  }
  void Clear() { log_.ClearLines(); }

 private:
  Log log_;
  Log* previous_;
};

struct ToolResult {
  int exitCode = -1;
  std::string out;
};

// Runs the store helper program with `args`, waits for it and returns its exit code and stdout.
inline ToolResult RunTool(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> argv;
    static std::string program = BF_STORE_CRASHER;
    argv.push_back(program.data());
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  ToolResult result;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Every entry of `folder` whose name starts with `prefix`, sorted.
inline std::vector<std::string> FilesStartingWith(const std::filesystem::path& folder, std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(prefix)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// SQLite's own verdict on a store file, opened with the stock settings: "ok" or the problems found.
inline std::string IntegrityOf(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    verdict = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "?");
  } else {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
      verdict = sqlite3_errmsg(db);
    } else {
      while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = sqlite3_column_text(st, 0);
        verdict += (verdict.empty() ? "" : "; ") + std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return verdict;
}

}  // namespace bf::test
