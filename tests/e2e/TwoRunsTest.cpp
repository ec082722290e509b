// Headless play repeats exactly: two autoplayed runs of one build with one seed report the same
// missions and leave the same stored values, however the heap is laid out. The two runs start at
// once (each loads the other's machine), on data folders whose paths differ in length, one with
// another allocator setting, so that anything decided by an address, a hash order or the machine's
// timing shows as a difference.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace bf::test {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream f(file);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Every stored row as "key|type|value", in key order.
std::vector<std::string> StoredRows(const std::filesystem::path& file) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"cannot open " + file.string()};
  }
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &q, nullptr) == SQLITE_OK)
    while (sqlite3_step(q) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 3; ++c) {
        const unsigned char* t = sqlite3_column_text(q, c);
        row += (c ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
      rows.push_back(std::move(row));
    }
  else
    rows.push_back(std::string("cannot read: ") + sqlite3_errmsg(db));
  sqlite3_finalize(q);
  sqlite3_close(db);
  return rows;
}

// $BF_SOAK_GAME names another build of the program to compare, as for the soak.
TEST(TwoRunsTest, TwoAutoplayedRunsAgree) {
  const char* other = std::getenv("BF_SOAK_GAME");
  const std::string binary = other && *other ? other : BF_GAME_BINARY;
  TempDir dir("bf-runs");
  const std::filesystem::path shortDir = dir / "a";
  const std::filesystem::path longDir = dir / std::string(57, 'b');
  const std::string args = " --headless --autoplay --missions 8 --seed 1 --data-dir ";
  const auto run = [&](const std::string& env, const std::filesystem::path& data, const char* name) {
    const std::string out = (dir / name).string();
    return "(" + env + "'" + binary + "'" + args + "'" + data.string() + "' > '" + out + ".out' 2>/dev/null; echo $? > '" +
           out + ".rc')";
  };
  const std::string both = run("", shortDir, "first") + " & " +
                           run("GLIBC_TUNABLES=glibc.malloc.tcache_count=0 ", longDir, "second") + " & wait";
  ASSERT_EQ(std::system(both.c_str()), 0);

  EXPECT_EQ(ReadFile(dir / "first.rc"), "0\n");
  EXPECT_EQ(ReadFile(dir / "second.rc"), "0\n");
  const std::string first = ReadFile(dir / "first.out"), second = ReadFile(dir / "second.out");
  ASSERT_NE(first.find("mission 8:"), std::string::npos) << first;
  EXPECT_EQ(first, second);
  const std::vector<std::string> rows = StoredRows(shortDir / "prefs.sqlite");
  EXPECT_GT(rows.size(), 20u);
  EXPECT_EQ(rows, StoredRows(longDir / "prefs.sqlite"));
}

}  // namespace
}  // namespace bf::test
