// A test-only SQLite VFS over the stock one that can lose power and fail I/O on purpose. Every
// operation goes through to the real files, so the running store sees an ordinary disk; beside
// that the VFS keeps, per file, what the last sync made durable and the changes made since. After
// a simulated power loss, Reboot rewrites the real files with what a disk could hold once the
// power returns: the durable content plus some of the unsynced changes, sector by sector (so a
// later write may land without an earlier one, and one write may land only in part).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace bf::test {

class FaultVfs {
 public:
  static constexpr const char* kName = "bf-fault";
  static constexpr int64_t kSectorSize = 512;

  // Registers the VFS (once) and returns it, with all state cleared.
  static FaultVfs& Fresh();

  // Data operations so far: reads, writes, syncs, truncations, size queries.
  int operations() const { return operations_; }

  // The `n`-th data operation from now (1 = the next) fails with an I/O error; with `persistent`
  // every later one fails too, until ClearFaults.
  void FailOperation(int n, bool persistent);
  void ClearFaults();
  int failuresInjected() const { return failures_; }

  // Power goes at the `n`-th data operation from now (1 = the next), before it takes effect;
  // nothing done from then on reaches stable storage.
  void CutPowerAt(int n);
  bool powerCut() const { return frozen_; }

  // What Reboot let through of the changes that were not yet synced.
  struct RebootReport {
    int pendingPieces = 0;  // sector-sized pieces of unsynced writes
    int lostPieces = 0;     // of those, the ones that did not land
    int filesChanged = 0;   // files whose content or existence differs from the live view
  };
  // Call with every connection closed: rewrites the real files as the disk would hold them once
  // the power returns, then starts tracking afresh with faults and the cut cleared.
  RebootReport Reboot(std::mt19937& rng);

  // Hooks for the VFS callbacks; not for tests.
  struct Change {
    int64_t offset = 0;
    std::vector<unsigned char> data;  // empty for a truncation
    bool truncate = false;
    int64_t size = 0;  // a truncation's new size
  };
  struct Tracked {
    std::optional<std::vector<unsigned char>> durable;  // nullopt: no such file on stable storage
    bool existsNow = false;                             // the file exists in the live view
    bool linkPending = false;                           // its creation or removal is not yet durable
    bool freshBase = false;  // created since `durable`: changes apply to an empty file
    std::vector<Change> pending;
  };
  Tracked* Track(const std::string& path, bool creating);
  Tracked* Find(const std::string& path);
  int BeginOperation(int errorCode);  // SQLITE_OK or the error to return
  bool frozen() const { return frozen_; }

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
