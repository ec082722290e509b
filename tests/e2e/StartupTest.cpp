#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

int RunGame(const std::string& args) {
  std::string command = std::string(BF_GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first run of an installation writes the designed progress; every later run loads it.
TEST(StartupTest, FirstRunResetsAndSecondRunLoads) {
  TempDir dir("bf-e2e");
  const std::string args = "--headless --frames 600 --data-dir " + dir.path().string();
  ASSERT_EQ(RunGame(args), 0);
  {
    std::string error;
    auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetInt("FirstRun"), 1);
    EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptance"), 0);
    ASSERT_TRUE(store->HasKey("Health0"));
    // Progress made in play: a reset on the next start would write the designed value back.
    store->SetFloat("Health0", 555);
    store->SetInt("PrivacyPolicyAcceptance", 1);
  }
  ASSERT_EQ(RunGame(args), 0);
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_FLOAT_EQ(store->GetFloat("Health0"), 555);
  EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptance"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "brakenfell.log"));
}

TEST(StartupTest, CommandLine) {
  EXPECT_EQ(RunGame("--help"), 0);
  EXPECT_EQ(RunGame("--version"), 0);
  EXPECT_EQ(RunGame("--headless --frames minus-one"), 2);
  EXPECT_EQ(RunGame("--headless --dt 0"), 2);
}

TEST(StartupTest, BadContentStopsTheStart) {
  TempDir dir("bf-e2e");
  TempDir data("bf-e2e-data");
  std::string copy = "cp " + std::string(BRAKENFELL_SOURCE_DIR) + "/data/*.json " + data.path().string();
  ASSERT_EQ(std::system(copy.c_str()), 0);
  std::string broken = "printf '{\"levels\":[]}' > " + (data / "levels.json").string();
  ASSERT_EQ(std::system(broken.c_str()), 0);
  std::string command = "BRAKENFELL_DATA=" + data.path().string() + " " + BF_GAME_BINARY +
                        " --headless --frames 5 --data-dir " + dir.path().string() + " 2>&1 | grep -q 'levels.json: levels: the list is empty'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace bf::test
