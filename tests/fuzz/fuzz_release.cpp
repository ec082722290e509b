// Feeds arbitrary bytes to the release settings loader: it must reject with a message naming the
// file, or accept settings that meet its own limits; never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/sdk/ReleaseSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::ReleaseSettings settings;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string error = bf::ParseReleaseSettings(text, "release.json", settings);
  if (!error.empty() && !error.starts_with("release.json: ")) __builtin_trap();
  if (error.empty() && settings.appOpenMemoryMB <= settings.lowMemoryMB) __builtin_trap();
  return 0;
}
