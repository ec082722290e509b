#include "platform/sdk/Analytics.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/EngineLocal.h"
#include "platform/sdk/SdkRuntime.h"

namespace bf {

namespace {

// The events file is rotated like the log: the current one and the last two full ones are kept.
constexpr std::uintmax_t kRotateAt = 1 << 20;
EngineLocal<bool> g_toldUnwritable{false};  // the unwritable file was logged

std::string UtcNow() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::time_t secs = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&secs, &utc);
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.{:03d}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
}

}  // namespace

void AnalyticsSdk::LogEvent(std::string_view name) {
  SdkRuntime& rt = SdkRuntime::Require();
  if (rt.analyticsPath.empty()) return;
  nlohmann::json line = {{"time", UtcNow()}, {"event", std::string(name)}};
  // Invalid UTF-8 in a name is replaced rather than refused: the event still counts.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string why;
  std::FILE* out = OpenAppendFile(rt.analyticsPath, kRotateAt, &why);
  if (!out) {
    // The SDK's callers swallow its failures; the log says it once per run (per engine).
    bool& told = g_toldUnwritable.value();
    if (!told) {
      told = true;
      Debug::LogError(fmt::format("Analytics: cannot write {} ({}); events are not recorded", rt.analyticsPath.string(), why));
    }
    throw SdkError(fmt::format("cannot open {} ({})", rt.analyticsPath.string(), why));
  }
  const bool written = std::fputs((text + '\n').c_str(), out) >= 0 && std::fflush(out) == 0;
  std::fclose(out);
  if (!written) throw SdkError("cannot write " + rt.analyticsPath.string());
}

}  // namespace bf
