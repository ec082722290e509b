/*
 * Checks what ParseCommandLine makes of a list of arguments: the defaults, the values it takes,
 * the switches it passes on and the input it refuses. Each case goes through Parse into a fresh
 * HostOptions, so that a value left by an earlier case cannot pass for a default. A refusal must
 * return false and also give a reason.
 */
#include "platform/host/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace bf::test {
namespace {

// The parser passes over the first entry as the program's name; otherwise that word would be
// refused as a stray one. The list is taken by value, so the insertion leaves the caller's own
// list as it was.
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

TEST(HostOptionsTest, AutoplayAndReset) {
  HostOptions o;
  ASSERT_TRUE(Parse({"--autoplay-shots", "shots", "--missions", "5", "--reset-progress", "--yes"}, o));
  EXPECT_TRUE(o.autoplay) << "saving the screens of a first launch means playing it";
  EXPECT_EQ(o.autoplayShots, "shots");
  EXPECT_EQ(o.missions, 5);
  EXPECT_TRUE(o.resetProgress);
  EXPECT_TRUE(o.yes);
  HostOptions d;
  ASSERT_TRUE(Parse({"--reset-progress"}, d));
  EXPECT_FALSE(d.yes) << "the reset asks unless told not to";
  EXPECT_EQ(d.missions, 1);
  EXPECT_EQ(d.botBuys, "loss") << "the bot shops after a loss unless told otherwise";
  // These three words are the ones shown to be accepted, and case matters: "Never" is among the
  // refused values below.
  for (const char* way : {"never", "upgrades", "loss"}) {
    HostOptions b;
    ASSERT_TRUE(Parse({"--bot-buys", way}, b)) << way;
    EXPECT_EQ(b.botBuys, way);
  }
}

TEST(HostOptionsTest, MalformedValuesAreRefusedWithTheReason) {
  // Each row is one whole command line. "2x" begins with a valid number, so the parser must check
  // that the entire word was used. "nan" fails every ordered comparison, so a test for too small
  // or too large alone would let it through.
  const std::vector<std::vector<const char*>> bad = {
      {"--window"},           {"--window", "800"},    {"--window", "0x600"},  {"--window", "99999x600"},
      {"--window", "80x600"}, {"--window", "x"},      {"--window", "800x-6"}, {"--screenshot"},
      {"--frames", "-1"},     {"--frames", "ten"},    {"--dt", "0"},          {"--dt", "nan"},
      {"--missions", "0"},    {"--missions", "2x"},   {"--missions"},         {"--autoplay-shots"},
      {"--bot-buys"},         {"--bot-buys", "all"},  {"--bot-buys", "Never"},
      // Unknown options and stray words, so that a misspelt --data-dir never runs on the real folder.
      {"--data-dri", "X"},    {"X"},                  {"-x"},                 {"--headless", "--", "X"},
      {"--Headless"},         {"--debugg"},
      // Ranges that no run needs, which would make a run of a billion frames by accident.
      {"--dt", "1"},          {"--dt", "0.0000001"},  {"--dt", "-0.01"},      {"--dt", "inf"},
      {"--frames", "1000000000"}, {"--frames", "99999999999"},
  };
  for (const auto& args : bad) {
    HostOptions o;
    std::string error;
    EXPECT_FALSE(Parse(args, o, &error)) << args[0] << (args.size() > 1 ? std::string(" ") + args[1] : "");
    EXPECT_FALSE(error.empty());
  }
}

TEST(HostOptionsTest, TheKnownSwitchesAndTheEdgesOfTheRangesAreTaken) {
  HostOptions o;
  ASSERT_TRUE(Parse({"--debug", "--stats", "--dt", "0.001", "--frames", "10000000"}, o));
  // Switches such as these are collected in the order given, but extra does not take just
  // anything: the misspelt --debugg is refused above.
  EXPECT_EQ(o.extra, (std::vector<std::string>{"--debug", "--stats"}));
  EXPECT_EQ(o.frames, 10000000);
  HostOptions p;
  // Zero frames is a valid value, while -1 is refused.
  ASSERT_TRUE(Parse({"--dt", "0.1", "--frames", "0"}, p));
  EXPECT_FLOAT_EQ(p.dt, 0.1f);
  std::string error;
  HostOptions q;
  EXPECT_FALSE(Parse({"--headless", "--data-dri", "X"}, q, &error));
  // The message names the unknown option itself, not the valid one before it or the word after it.
  EXPECT_EQ(error, "unknown option --data-dri");
}

}  // namespace
}  // namespace bf::test
