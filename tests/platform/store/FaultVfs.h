// A test-only SQLite VFS over the stock one that can lose power and fail I/O on purpose. It keeps,
// per file, the content that the last sync made durable and the writes made since; a simulated
// power loss keeps a random subset of those writes (so later ones may land without earlier ones),
// tears some of them at sector boundaries, and can strike in the middle of any operation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace bf::test {

class FaultVfs {
 public:
  static constexpr const char* kName = "bf-fault";

  // Registers the VFS (once) and returns it, with all state cleared.
  static FaultVfs& Fresh();

  // Operations that touch a file's data or size: reads, writes, syncs, truncations, size queries.
  int operations() const { return operations_; }

  // The `n`-th data operation from now (1 = the next) fails with an I/O error; with `persistent`
  // every later one fails too, until ClearFaults.
  void FailOperation(int n, bool persistent);
  void ClearFaults();
  int failuresInjected() const { return failures_; }

  // Power goes at the `n`-th data operation from now (before it takes effect); from then on every
  // change is silently dropped, as if the machine had stopped. 0 cuts it at once.
  void CutPowerAt(int n);
  bool powerCut() const { return frozen_; }
  // After the store has been closed: writes to the real files what the disk would hold once the
  // power returns, and starts tracking afresh. Returns how many pending writes were dropped or torn.
  int Reboot(std::mt19937& rng);

  // Files opened through the VFS.
  struct Write {
    int64_t offset = 0;
    std::vector<unsigned char> data;  // empty with `truncate`
    bool truncate = false;
    int64_t size = 0;  // the truncation's new size
  };
  struct Tracked {
    bool durableExists = false;
    std::vector<unsigned char> durable;
    std::vector<Write> pending;
  };

  // Internal hooks for the VFS callbacks.
  Tracked& Track(const std::string& path, bool existedBefore);
  int BeginOperation();  // SQLITE_OK, an error to return, or -1 when the change must be dropped
  bool frozen() const { return frozen_; }
  void Forget(const std::string& path);

 private:
  FaultVfs() = default;
  int operations_ = 0;
  int failAt_ = 0;
  bool failPersistent_ = false;
  int failures_ = 0;
  int cutAt_ = 0;
  bool frozen_ = false;
  std::map<std::string, Tracked> files_;
};

}  // namespace bf::test
