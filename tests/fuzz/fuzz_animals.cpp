// Feeds arbitrary bytes to the animal catalogue loader: it must reject or accept, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "content/Catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bf::AnimalCatalogue animals;
  std::string error;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!bf::ParseAnimalCatalogue(text, "animals.json", animals, &error) && error.empty()) __builtin_trap();
  return 0;
}
