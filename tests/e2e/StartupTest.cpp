#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/Bitmap.h"
#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// The env text goes in front of the command, so the shell sets those variables for this one run
// only. A game killed by a signal comes back as -1 or as the shell's 128 + signal, so it cannot
// pass for 0 or 2.
int RunGame(const std::string& args, const std::string& env = "") {
  std::string command = env + " " + std::string(BF_GAME_BINARY) + " " + args + " >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The first run of an installation writes the designed progress; every later run loads it.
TEST(StartupTest, FirstRunResetsAndSecondRunLoads) {
  TempDir dir("bf-e2e");
  const std::string args = "--headless --frames 600 --data-dir " + dir.path().string();
  ASSERT_EQ(RunGame(args), 0);
  {
    // The store lives only in this block, so it is closed before the second run opens the same
    // file.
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
  // Unlike the health, this value must not survive: the 1 stored above has to be back at 0 after
  // the second start.
  EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptance"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "brakenfell.log"));
}

// A screenshot run ends the process without taking the game down piece by piece: the picture and
// the progress must be whole, and the store closed (its log folded back, nothing left to recover).
TEST(StartupTest, ScreenshotRunLeavesItsPictureAndAClosedStore) {
  TempDir dir("bf-e2e");
  ASSERT_EQ(RunGame("--headless --frames 600 --data-dir " + dir.path().string() + " --screenshot " +
                        (dir / "shot.png").string(),
                    "SDL_VIDEODRIVER=offscreen"),
            0);
  auto shot = ReadPng(dir / "shot.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1280);
  EXPECT_EQ(shot->height, 720);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal")) << "the store was not closed";
  std::string error;
  auto store = PreferenceStore::Open(dir / "prefs.sqlite", &error);
  ASSERT_TRUE(store) << error;
  EXPECT_EQ(store->GetInt("FirstRun"), 1);
}

TEST(StartupTest, CommandLine) {
  EXPECT_EQ(RunGame("--help"), 0);
  EXPECT_EQ(RunGame("--version"), 0);
  EXPECT_EQ(RunGame("--headless --frames minus-one"), 2);
  EXPECT_EQ(RunGame("--headless --dt 0"), 2);
  EXPECT_EQ(RunGame("--headless --frames 1000000000"), 2);
  // A misspelt option must not run on the player's real folder.
  TempDir home("bf-e2e-home");
  EXPECT_EQ(RunGame("--headless --frames 5 --data-dri " + (home / "other").string(),
                    "HOME=" + home.path().string() + " XDG_DATA_HOME=" + (home / "xdg").string()),
            2);
  // Both home variables and the misspelt option's path lie under this folder, so even an empty
  // directory created by the refused run fails the check.
  EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

// Each data file with one fault: the start stops with exit code 1 and the fault printed once.
TEST(StartupTest, BadContentStopsTheStart) {
  struct Case {
    const char* file;
    const char* text;
    // Matched as part of a line, so the program may print more around it.
    const char* message;
  } cases[] = {
      {"levels.json", R"({"levels":[]})", "levels.json: levels: the list is empty"},
      {"levels.json", R"({"levels":[{"Prize":1e400}]})",
       "levels.json: malformed JSON: the number 1e400 is outside the range of a number"},
      {"animals.json", R"({"animals":[{"CharacterId":18446744073709551616}]})",
       "animals.json: animals[0].CharacterId: is outside the range of a 32-bit integer"},
      {"release.json", R"({"testAds": true)", "release.json: malformed JSON: parse error at line 1"},
      {"release.json", R"({"testAds": 1e400})",
       "release.json: malformed JSON: the number 1e400 is outside the range of a number"},
      {"release.json", R"({"testAds": true})", "release.json: mobileAds: is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir dir("bf-e2e");
    TempDir data("bf-e2e-data");
    // Starts from the full set of data files, so the one overwritten below is the only difference.
    std::string copy = "cp " + std::string(BRAKENFELL_SOURCE_DIR) + "/data/*.json " + data.path().string();
    ASSERT_EQ(std::system(copy.c_str()), 0);
    {
      // The stream closes with this block, which puts the text on disk before the game reads it.
      std::ofstream out(data / c.file, std::ios::trunc);
      out << c.text;
    }
    const std::string output = (dir / "stderr.txt").string();
    std::string command = "BRAKENFELL_DATA=" + data.path().string() + " " + BF_GAME_BINARY +
                          " --headless --frames 5 --data-dir " + dir.path().string() + " >/dev/null 2>" + output;
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    std::ifstream in(output);
    std::string line;
    int times = 0;
    while (std::getline(in, line)) times += line.find(c.message) != std::string::npos ? 1 : 0;
    // Counts matching lines: 0 means the fault went unreported, 2 that it was reported again.
    EXPECT_EQ(times, 1);
  }
}

}  // namespace
}  // namespace bf::test
