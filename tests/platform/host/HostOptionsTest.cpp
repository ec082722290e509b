#include "platform/host/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace bf::test {
namespace {

bool Parse(std::vector<const char*> args, HostOptions& out, std::string* error = nullptr) {
  args.insert(args.begin(), "brakenfell");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(HostOptionsTest, WindowScreenshotAndDemo) {
  HostOptions o;
  ASSERT_TRUE(Parse({"--window", "800x600", "--screenshot", "out.png", "--frames", "12", "--demo"}, o));
  EXPECT_EQ(o.windowWidth, 800);
  EXPECT_EQ(o.windowHeight, 600);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.frames, 12);
  EXPECT_TRUE(o.demo);
  EXPECT_FALSE(o.headless) << "a window unless asked otherwise";

  HostOptions d;
  ASSERT_TRUE(Parse({}, d));
  EXPECT_EQ(d.windowWidth, 1280);
  EXPECT_EQ(d.windowHeight, 720);
}

TEST(HostOptionsTest, MalformedValuesAreRefusedWithTheReason) {
  const std::vector<std::vector<const char*>> bad = {
      {"--window"},           {"--window", "800"}, {"--window", "0x600"},  {"--window", "99999x600"},
      {"--window", "80x600"}, {"--window", "x"},   {"--window", "800x-6"}, {"--screenshot"},
      {"--frames", "-1"},     {"--frames", "ten"}, {"--dt", "0"},          {"--dt", "nan"},
  };
  for (const auto& args : bad) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, &error)) << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace bf::test
