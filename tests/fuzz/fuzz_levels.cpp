// Feeds arbitrary bytes to the level catalogue loader: it must reject or accept, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::LevelCatalogue levels;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!bf::ParseLevelCatalogue(text, "levels.json", levels, &error) && error.empty()) __builtin_trap();
  return 0;
}
