#include "platform/sdk/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/SdkHost.h"
#include "support/EngineFixture.h"

namespace bf::test {
namespace {

class AnalyticsTest : public EngineFixture {};

TEST_F(AnalyticsTest, InstalledHostWritesOneLinePerEventInTheDataFolder) {
  InstallSdk(engine(), {dataDir(), {}, true});
  for (const char* name : {"GamePlay Scense Is Loaded", "line\nbreak", "\xff broken utf-8"}) AnalyticsSdk::LogEvent(name);
  std::ifstream in(dataDir() / kAnalyticsFileName);
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "GamePlay Scense Is Loaded");
  EXPECT_EQ(lines[1]["event"], "line\nbreak");
  EXPECT_EQ(lines[0]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size());
}

TEST_F(AnalyticsTest, FailuresAreReportedToTheCallerOfTheSdk) {
  EXPECT_THROW(AnalyticsSdk::LogEvent("x"), SdkError) << "no runtime";
  SdkRuntime& rt = InstallSdk(engine(), {dataDir() / "no" / "such" / "folder", {}, true});
  EXPECT_THROW(AnalyticsSdk::LogEvent("x"), SdkError);
  rt.analyticsPath.clear();
  EXPECT_NO_THROW(AnalyticsSdk::LogEvent("x")) << "no file set: events are dropped";
}

}  // namespace
}  // namespace bf::test
