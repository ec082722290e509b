/*
 * Exercises the analytics SDK against a real folder on disk. InstallSdk ties the data folder to
 * the fixture's engine, and the static LogEvent then finds that runtime by itself, so a test must
 * install before it logs. Events are read back from the file as one JSON object per line, while
 * failures come to the caller as SdkError. The last test also runs the engine's Log, which rotates
 * its file in the same way.
 */
#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/SdkHost.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class AnalyticsTest : public EngineFixture {};

TEST_F(AnalyticsTest, InstalledHostWritesOneLinePerEventInTheDataFolder) {
  InstallSdk(engine(), {dataDir(), {}, true});
  // A raw line break would split its event in two, giving four lines and a parse error, so it has
  // to be escaped. The byte 0xff is not valid UTF-8 and parse() would throw on it. The third event
  // is checked only for being readable, not for its text.
  for (const char* name : {"GamePlay Scense Is Loaded", "line\nbreak", "\xff broken utf-8"}) AnalyticsSdk::LogEvent(name);
  std::ifstream in(dataDir() / kAnalyticsFileName);
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "GamePlay Scense Is Loaded");
  EXPECT_EQ(lines[1]["event"], "line\nbreak");
  // The clock differs from run to run, so only the length of the stamp is compared: 24 characters,
  // with milliseconds and the Z.
  EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
}

TEST_F(AnalyticsTest, FailuresAreReportedToTheCallerOfTheSdk) {
  EXPECT_THROW(AnalyticsSdk::LogEvent("x"), SdkError) << "no runtime";
  // Installing on a folder that does not exist succeeds; the error comes with the first event.
  SdkRuntime& rt = InstallSdk(engine(), {dataDir() / "no" / "such" / "folder", {}, true});
  EXPECT_THROW(AnalyticsSdk::LogEvent("x"), SdkError);
  rt.analyticsPath.clear();
  EXPECT_NO_THROW(AnalyticsSdk::LogEvent("x")) << "no file set: events are dropped";
}

// A pipe, folder or device in place of the events file: the event fails at once (never a wait for
// a reader), with one error line for the run.
TEST_F(AnalyticsTest, SomethingThatIsNotAFileInPlaceOfTheEventsFileFailsAtOnce) {
  InstallSdk(engine(), {dataDir(), {}, true});
  const auto file = dataDir() / kAnalyticsFileName;
  // Nobody reads this pipe, so a plain blocking open for writing would hang the test here.
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  EXPECT_THROW(AnalyticsSdk::LogEvent("a"), SdkError);
  EXPECT_THROW(AnalyticsSdk::LogEvent("b"), SdkError);
  EXPECT_TRUE(std::filesystem::is_fifo(file)) << "left in place";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_THROW(AnalyticsSdk::LogEvent("c"), SdkError);
  std::filesystem::remove(file);
  // The null device accepts every write, so without a check of the file type the event would
  // vanish with no error.
  std::filesystem::create_symlink("/dev/null", file);
  EXPECT_THROW(AnalyticsSdk::LogEvent("d"), SdkError);
}

// The events file and the log rotate at a megabyte: the current file and the last two full ones.
TEST_F(AnalyticsTest, TheEventsFileAndTheLogRotateKeepingTheLastTwo) {
  InstallSdk(engine(), {dataDir(), {}, true});
  const auto file = dataDir() / kAnalyticsFileName;
  const std::string event(1000, 'e');
  // 3500 events of 1000 letters are over 3.5 million bytes, more than three full files of 1048576,
  // so a third rotation happens and the absence of ".3" proves that the oldest was dropped.
  for (int i = 0; i < 3500; ++i) AnalyticsSdk::LogEvent(event);
  const auto numbered = [&](const std::filesystem::path& f, int n) { return std::filesystem::path(f.string() + "." + std::to_string(n)); };
  EXPECT_TRUE(std::filesystem::exists(numbered(file, 1)));
  EXPECT_TRUE(std::filesystem::exists(numbered(file, 2)));
  EXPECT_FALSE(std::filesystem::exists(numbered(file, 3)));
  // The extra 1100 bytes leave room for one whole line beyond the limit.
  for (const auto& f : {file, numbered(file, 1), numbered(file, 2)}) EXPECT_LE(std::filesystem::file_size(f), (1u << 20) + 1100u);

  Log log;
  const auto logFile = dataDir() / "brakenfell.log";
  ASSERT_TRUE(log.OpenFile(logFile));
  for (int i = 0; i < 3500; ++i) log.Write(LogLevel::Info, event);
  EXPECT_TRUE(std::filesystem::exists(numbered(logFile, 2)));
  EXPECT_FALSE(std::filesystem::exists(numbered(logFile, 3)));
  for (const auto& f : {logFile, numbered(logFile, 1), numbered(logFile, 2)})
    EXPECT_LE(std::filesystem::file_size(f), Log::kRotateAt + 1100u);
  // A start on a full file begins a new one.
  Log again;
  // The ".1" file is already full, so opening it as a log moves it on to "brakenfell.log.1.1".
  ASSERT_TRUE(again.OpenFile(numbered(logFile, 1)));
  EXPECT_TRUE(std::filesystem::exists(numbered(numbered(logFile, 1), 1)));
}

}  // namespace
}  // namespace bf::test
