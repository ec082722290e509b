// The analytics SDK's face: log an event by name. Events go, one JSON line each with the time, to
// the file the SdkRuntime names (analytics.jsonl in the data folder); names are kept as given.
#pragma once

#include <string_view>

namespace bf {

struct AnalyticsSdk {
  // Throws SdkError when no runtime is installed or the file cannot be written.
  static void LogEvent(std::string_view name);
};

}  // namespace bf
