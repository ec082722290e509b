/*
 * Makes a uniquely named folder under the system temp directory and deletes it with its contents
 * on destruction.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <random>

namespace bf::test {

TempDir::TempDir(const std::string& tag) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          (tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Without owner write access a folder's entries can't be removed; ec keeps failures from
  // throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

}  // namespace bf::test
