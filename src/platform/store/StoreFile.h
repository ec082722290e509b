// The store file's format, shared by the opening (checks, salvage) and the writes: the marks that
// tell our file from another program's, the table, and the type tags of its rows.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bf::storefile {

// "BFpf": marks the file as ours, so that another program's database is never taken for a store.
constexpr int kApplicationId = 0x42467066;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value ANY, "
    "CHECK ((type = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(type = 1 AND typeof(value) IN ('real', 'null')) OR (type = 2 AND typeof(value) = 'text'))) "
    "STRICT, WITHOUT ROWID";
// Stored type tags; the value column alone cannot tell a NaN float (stored as NULL) apart.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;
// A checkpoint every 16 pages keeps the log short: once it has been round once, a commit writes
// over pages the log file already has, and its sync costs about what a bare page sync does (a
// commit that makes the file longer costs twice that). It also bounds what a power loss can take
// under the Normal mode.
constexpr int kAutoCheckpointPages = 16;
constexpr int kBusyTimeoutMs = 250;
// Text fields of any length are allowed; a pointer is still needed for an empty one (null binds NULL).
constexpr char kEmpty[] = "";

// A key or value as a log line shows it: long ones are cut short, with their size.
inline std::string Shorten(std::string_view text) {
  constexpr size_t kMax = 60;
  if (text.size() <= kMax) return std::string(text);
  return fmt::format("{}... ({} bytes)", text.substr(0, kMax), text.size());
}

}  // namespace bf::storefile
