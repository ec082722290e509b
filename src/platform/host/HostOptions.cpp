/*
 * Turns argv into a HostOptions in one left-to-right pass, and picks the data folder from those
 * options and the environment. Each option is matched by exact text; those with a value take the
 * next argument, convert it strictly and check its range before parsing goes on. The first bad
 * argument ends the pass with a message. Options given twice overwrite the earlier value, while
 * the switches kept in `extra` are appended.
 */
#include "platform/host/HostOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace bf {
namespace {

// A frame step of a millisecond to a tenth of a second, and at most a day of frames at 120 per
// second: a slip of the keyboard cannot make a run of a billion frames.
constexpr int kMaxFrames = 10'000'000;
constexpr float kMinDt = 0.001f;
constexpr float kMaxDt = 0.1f;

// Succeeds when the whole text is one number that fits T, so "12abc", an empty text and an
// overflow all fail. With trailing characters `out` has already been written when false is
// returned.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// std::stof throws on text that is no number or is out of float's range, hence the catch. For
// "0.5x" it stops after 3 of 4 characters, and the length comparison rejects it.
bool ParseFloat(std::string_view text, float& out) {
  try {
    size_t used = 0;
    out = std::stof(std::string(text), &used);
    return used == text.size();
  } catch (...) {
    return false;
  }
}

}  // namespace

// Fields set before a failing argument keep their new values, so a caller should not run with
// `out` after false.
bool ParseCommandLine(int argc, const char* const* argv, HostOptions& out, std::string* error) {
  // Returns false so that a branch can report and leave in one statement; `error` may be null.
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Advances `i` past the value, so the loop does not read it again as an option. A leading dash
    // is not special here: "--frames -5" gets as far as the range check and is refused there.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      out.headless = true;
    } else if (arg == "--demo") {
      out.demo = true;
    } else if (arg == "--autoplay") {
      out.autoplay = true;
    } else if (arg == "--missions") {
      // The order of the tests matters: the range is checked on a number that was really parsed,
      // because || stops at the first failure.
      if (!value(v) || !ParseNumber(v, out.missions) || out.missions < 1 || out.missions > 10000)
        return fail("--missions needs a whole number of missions from 1 to 10000");
    } else if (arg == "--bot-buys") {
      if (!value(v) || (v != "loss" && v != "never" && v != "upgrades"))
        return fail("--bot-buys needs loss, never or upgrades");
      out.botBuys = std::string(v);
    } else if (arg == "--autoplay-shots") {
      if (!value(v) || v.empty()) return fail("--autoplay-shots needs a folder");
      // Asking for shots turns autoplay on by itself, wherever the option stands on the line.
      out.autoplay = true;
      out.autoplayShots = std::filesystem::path(v);
    } else if (arg == "--reset-progress") {
      out.resetProgress = true;
    } else if (arg == "--yes" || arg == "-y") {
      out.yes = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--version") {
      out.version = true;
    } else if (arg == "--frames") {
      if (!value(v) || !ParseNumber(v, out.frames) || out.frames < 0 || out.frames > kMaxFrames)
        return fail(fmt::format("--frames needs a whole number of frames from 0 to {}", kMaxFrames));
    } else if (arg == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      out.dataDir = std::filesystem::path(v);
    } else if (arg == "--seed") {
      // Parsed into a local because `out.seed` is optional: it stays empty without the option,
      // which keeps "no seed" distinct from seed 0.
      uint32_t s = 0;
      if (!value(v) || !ParseNumber(v, s)) return fail("--seed needs a whole number from 0 to 4294967295");
      out.seed = s;
    } else if (arg == "--dt") {
      float dt = 0;
      // Written as a negated in-range test so that NaN, which std::stof accepts, fails too; `dt <
      // kMinDt || dt > kMaxDt` would let it through.
      if (!value(v) || !ParseFloat(v, dt) || !(dt >= kMinDt && dt <= kMaxDt))
        return fail(fmt::format("--dt needs a frame step in seconds from {} to {}", kMinDt, kMaxDt));
      out.dt = dt;
    } else if (arg == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a PNG file name");
      out.screenshot = std::filesystem::path(v);
    } else if (arg == "--window") {
      int w = 0, h = 0;
      std::string_view size;
      if (!value(size)) return fail("--window needs a size like 1280x720");
      // For "1280x720" the x is at index 4, giving "1280" and "720". In "1280x" the second part is
      // empty and fails to parse.
      size_t x = size.find('x');
      if (x == std::string_view::npos || !ParseNumber(size.substr(0, x), w) ||
          !ParseNumber(size.substr(x + 1), h) || w < 160 || h < 90 || w > 16384 || h > 16384)
        return fail("--window needs a size like 1280x720 (160x90 at least)");
      out.windowWidth = w;
      out.windowHeight = h;
    } else if (arg == "--debug" || arg == "--stats") {
      out.extra.emplace_back(arg);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and is reported as an unexpected argument instead.
      return fail(fmt::format("unknown option {}", arg));
    } else {
      // The game takes no file or word arguments: a stray one is most often an option's value
      // whose option was misspelt.
      return fail(fmt::format("unexpected argument \"{}\"", arg));
    }
  }
  return true;
}

// The defaults quoted here repeat the initialisers in HostOptions and must be changed together
// with them.
std::string UsageText() {
  return "usage: brakenfell [options]   (opens a window unless --headless)\n"
         "  --headless          run without a window, with a fixed frame step, as fast as possible\n"
         "  --frames N          stop after N frames\n"
         "  --dt SECONDS        headless frame step (default 1/60)\n"
         "  --data-dir DIR      keep progress and the log in DIR (default $XDG_DATA_HOME/brakenfell)\n"
         "  --seed S            seed the game's random numbers\n"
         "  --screenshot F.png  write frame N of --frames N (else the last frame) as a PNG; headless\n"
         "                      runs draw offscreen for it (SDL_VIDEODRIVER=offscreen without a display)\n"
         "  --window WxH        window size (default 1280x720); F11 toggles full screen\n"
         "  --debug             also print the game's log lines on standard error\n"
         "  --stats             start with the frame-time overlay shown (F3 shows and hides it)\n"
         "  --autoplay          let the game play itself from the first screen (one line per mission)\n"
         "  --missions N        autoplay: stop after N completed missions (default 1)\n"
         "  --bot-buys WHEN     autoplay: buy upgrades after a loss (loss, the default), never, or\n"
         "                      after every mission while the coins last (upgrades)\n"
         "  --autoplay-shots D  autoplay in the window, saving each screen of a first launch in D\n"
         "  --reset-progress    move the saved progress of the data folder aside (asks first) and exit\n"
         "  --yes               answer yes to the question of --reset-progress\n"
         "  --demo              show the platform's demo scene (3D objects, sky, every widget kind)\n"
         "  --version           print the version\n"
         "  --help              print this text\n";
}

// The first usable source wins, and a variable that is set but empty counts as unset. The path is
// only composed here; no folder is created.
std::filesystem::path ResolveDataFolder(const HostOptions& options) {
  if (!options.dataDir.empty()) return options.dataDir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "brakenfell";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brakenfell";
  // With neither variable usable the folder depends on the directory the process is in at the time
  // of the call.
  return std::filesystem::current_path() / "brakenfell-data";
}

}  // namespace bf
