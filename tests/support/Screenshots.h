// Drawn-frame tests keep their pictures for docs/screenshots when BRAKENFELL_SCREENSHOTS names a
// folder (e.g. `BRAKENFELL_SCREENSHOTS=$PWD/docs/screenshots ctest -R Picture`); otherwise nowhere.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/Bitmap.h"

namespace bf::test {

inline std::optional<std::filesystem::path> ScreenshotFolder() {
  const char* dir = std::getenv("BRAKENFELL_SCREENSHOTS");
  if (!dir || !*dir) return std::nullopt;
  return std::filesystem::path(dir);
}

inline void KeepScreenshot(const std::string& file, const Bitmap& picture) {
  const auto folder = ScreenshotFolder();
  if (!folder) return;
  std::error_code ec;
  std::filesystem::create_directories(*folder, ec);
  std::string error;
  EXPECT_TRUE(WritePng(*folder / file, picture, &error)) << error;
}

}  // namespace bf::test
