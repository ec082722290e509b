/*
 * Implements an SQLite VFS that forwards its callbacks to the default one while keeping a second,
 * modelled view of what stable storage holds. FaultVfs::Fresh must run before a connection opens
 * through it, since it registers the VFS and sets the global state that the callbacks share. Open
 * wraps a real file handle and starts tracking databases, WALs and rollback journals by path.
 * Reads, writes, truncations, syncs and size queries first pass BeginOperation, which counts them
 * and decides on failure or power cut; successful changes then queue up per file until Sync folds
 * them into the durable image. Reboot replays a random choice of what is still queued and
 * overwrites the real files.
 */
#include "platform/store/FaultVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace bf::test {

namespace {

// The default VFS, looked up on the first call of Fresh. Forwarded calls pass this pointer rather
// than their own first argument, because the real methods expect their own VFS object.
sqlite3_vfs* g_root = nullptr;
FaultVfs* g_state = nullptr;

// SQLite allocates this as raw memory of szOsFile bytes, so no constructor or destructor runs and
// Open has to set the fields. `base` must stay the first member, as SQLite's sqlite3_file pointer
// is cast to this type.
struct FaultFile {
  sqlite3_file base;
  sqlite3_file* real;
  std::string* path;  // null for files that are not tracked (temporary ones)
};

FaultFile* AsFault(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
  return AsFault(f)->real;
}
// Looks the record up by path on each call instead of keeping a pointer in the handle, since
// Reboot and Fresh empty the map.
FaultVfs::Tracked* TrackedOf(sqlite3_file* f) {
  const FaultFile* ff = AsFault(f);
  return ff->path ? g_state->Find(*ff->path) : nullptr;
}

std::vector<unsigned char> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Apply(std::vector<unsigned char>& image, const FaultVfs::Change& c) {
  if (c.truncate) {
    image.resize(static_cast<size_t>(c.size));
    return;
  }
  const size_t end = static_cast<size_t>(c.offset) + c.data.size();
  // A write past the end leaves a zero-filled gap: with 100 bytes in the image, 50 bytes at offset
  // 200 grow it to 250 and bytes 100 to 199 are zero.
  if (image.size() < end) image.resize(end);
  std::copy(c.data.begin(), c.data.end(), image.begin() + c.offset);
}

// ---- io methods: pass through, counting, failing and recording as asked ----

int Close(sqlite3_file* f) {
  FaultFile* ff = AsFault(f);
  // The real handle can have null methods, which means there is nothing to close.
  const int rc = ff->real->pMethods ? ff->real->pMethods->xClose(ff->real) : SQLITE_OK;
  // Only the path string is freed. The Tracked record outlives the handle, so unsynced changes
  // still count at Reboot after every connection is closed.
  delete ff->path;
  ff->path = nullptr;
  return rc;
}

int Read(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
  if (const int rc = g_state->BeginOperation(SQLITE_IOERR_READ)) return rc;
  return Real(f)->pMethods->xRead(Real(f), buf, amount, offset);
}

int Write(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
  // An injected failure returns before the real file is touched, so a failed write changes neither
  // the live file nor the pending list.
  if (const int rc = g_state->BeginOperation(SQLITE_IOERR_WRITE)) return rc;
  const int rc = Real(f)->pMethods->xWrite(Real(f), buf, amount, offset);
  FaultVfs::Tracked* t = TrackedOf(f);
  // After a power cut writes still reach the real file, so the running store notices nothing, but
  // they are no longer recorded and Reboot discards them.
  if (rc == SQLITE_OK && t && !g_state->frozen()) {
    const auto* bytes = static_cast<const unsigned char*>(buf);
    // The bytes are copied because SQLite's buffer is only valid during the call.
    t->pending.push_back({offset, std::vector<unsigned char>(bytes, bytes + amount), false, 0});
  }
  return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (const int rc = g_state->BeginOperation(SQLITE_IOERR_TRUNCATE)) return rc;
  const int rc = Real(f)->pMethods->xTruncate(Real(f), size);
  FaultVfs::Tracked* t = TrackedOf(f);
  if (rc == SQLITE_OK && t && !g_state->frozen()) t->pending.push_back({0, {}, true, size});
  return rc;
}

int Sync(sqlite3_file* f, int /*flags*/) {
  if (const int rc = g_state->BeginOperation(SQLITE_IOERR_FSYNC)) return rc;
  // The real fsync is skipped: durability is what the model says, and the tests run faster.
  FaultVfs::Tracked* t = TrackedOf(f);
  if (t && !g_state->frozen()) {
    // Changes build on the last durable content, or on nothing if the file was created anew since
    // then; otherwise bytes of a deleted predecessor would show through.
    std::vector<unsigned char> image =
        t->freshBase ? std::vector<unsigned char>{} : t->durable.value_or(std::vector<unsigned char>{});
    // Replay follows the recorded order, because later writes may overlap earlier ones and a
    // truncation cuts only what came before it.
    for (const auto& c : t->pending) Apply(image, c);
    t->durable = std::move(image);
    t->pending.clear();
    t->freshBase = false;
    t->linkPending = false;  // new journals are synced with their folder
  }
  return SQLITE_OK;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  if (const int rc = g_state->BeginOperation(SQLITE_IOERR_FSTAT)) return rc;
  return Real(f)->pMethods->xFileSize(Real(f), size);
}

// Locking, shared memory and the other plain forwards below do not go through BeginOperation, so
// they never use up an operation number given to FailOperation or CutPowerAt.
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  // Memory-mapped I/O would bypass the counting and the recording.
  if (op == SQLITE_FCNTL_MMAP_SIZE) {
    *static_cast<sqlite3_int64*>(arg) = 0;
    return SQLITE_OK;
  }
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2 includes the shared-memory methods that WAL mode needs but not the memory-mapping pair
// of version 3, hence the two null entries at the end.
const sqlite3_io_methods kIoMethods = {2,
                                       Close,
                                       Read,
                                       Write,
                                       Truncate,
                                       Sync,
                                       FileSize,
                                       Lock,
                                       Unlock,
                                       CheckReservedLock,
                                       FileControl,
                                       SectorSize,
                                       DeviceCharacteristics,
                                       ShmMap,
                                       ShmLock,
                                       ShmBarrier,
                                       ShmUnmap,
                                       nullptr,
                                       nullptr};

// ---- vfs methods ----

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  FaultFile* ff = AsFault(file);
  // SQLite calls xClose only if the methods are set, so they stay null until the open has fully
  // succeeded.
  ff->base.pMethods = nullptr;
  // The real handle lives directly behind this struct, in the extra room that Fresh adds to
  // szOsFile.
  ff->real = reinterpret_cast<sqlite3_file*>(ff + 1);
  ff->path = nullptr;
  const bool tracked = name && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL));
  // This has to be asked before the real open, which may itself create the file.
  const bool creating = tracked && !std::filesystem::exists(name);
  const int rc = g_root->xOpen(g_root, name, ff->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  if (tracked) {
    ff->path = new std::string(name);
    g_state->Track(name, creating);
  }
  ff->base.pMethods = &kIoMethods;
  return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  const int rc = g_root->xDelete(g_root, name, syncDir);
  FaultVfs::Tracked* t = g_state->Find(name);
  if (rc == SQLITE_OK && t && !g_state->frozen()) {
    t->existsNow = false;
    t->pending.clear();
    t->freshBase = false;
    // Without a directory sync the removal may be undone by a power loss, so the durable content
    // is kept for Reboot to bring back; with one, the file is gone for good.
    t->linkPending = !syncDir;
    if (syncDir) t->durable.reset();
  }
  return rc;
}

int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_root->xAccess(g_root, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_root->xFullPathname(g_root, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return g_root->xDlOpen(g_root, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
  g_root->xDlError(g_root, n, out);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
  return g_root->xDlSym(g_root, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
  g_root->xDlClose(g_root, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return g_root->xRandomness(g_root, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
  return g_root->xSleep(g_root, us);
}
int CurrentTime(sqlite3_vfs*, double* t) {
  return g_root->xCurrentTime(g_root, t);
}
int GetLastError(sqlite3_vfs*, int n, char* out) {
  return g_root->xGetLastError(g_root, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
  return g_root->xCurrentTimeInt64(g_root, t);
}

// SQLite keeps the registered pointer, so this object needs static lifetime.
sqlite3_vfs g_vfs;

}  // namespace

FaultVfs& FaultVfs::Fresh() {
  static FaultVfs* instance = [] {
    // The default must be found before registration. Registering with 0 below leaves it the
    // default, so connections use this VFS only when they ask for it by name.
    g_root = sqlite3_vfs_find(nullptr);
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = static_cast<int>(sizeof(FaultFile)) + g_root->szOsFile;
    g_vfs.mxPathname = g_root->mxPathname;
    g_vfs.zName = kName;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 0);
    return new FaultVfs();
  }();
  *instance = FaultVfs();
  g_state = instance;
  return *instance;
}

void FaultVfs::FailOperation(int n, bool persistent) {
  // Counted from the current total: after 10 operations, n = 3 sets 13, so two more succeed and
  // the third fails.
  failAt_ = operations_ + n;
  failPersistent_ = persistent;
}

void FaultVfs::ClearFaults() {
  failAt_ = 0;
  failPersistent_ = false;
}

void FaultVfs::CutPowerAt(int n) {
  cutAt_ = operations_ + n;
}

int FaultVfs::BeginOperation(int errorCode) {
  ++operations_;
  // The cut is checked before the failure and it latches: ClearFaults does not lift it, only
  // Reboot or Fresh does.
  if (cutAt_ > 0 && operations_ >= cutAt_) frozen_ = true;
  if (failAt_ > 0 && (operations_ == failAt_ || (failPersistent_ && operations_ > failAt_))) {
    ++failures_;
    return errorCode;
  }
  return SQLITE_OK;
}

FaultVfs::Tracked* FaultVfs::Track(const std::string& path, bool creating) {
  auto [it, added] = files_.try_emplace(path);
  Tracked& t = it->second;
  if (added && !creating) {
    // Content that was there before tracking began is taken as fully durable.
    t.durable = ReadWhole(path);
    t.existsNow = true;
  }
  // A file first created after the cut keeps a record with no durable content and existsNow false,
  // which makes Reboot remove it.
  if (frozen_) return &t;
  // `durable` is left alone here: if an unsynced removal came before, the old content may still
  // return should neither directory change land.
  if (creating) {
    t.linkPending = true;
    t.freshBase = true;
    t.pending.clear();
  }
  t.existsNow = true;
  return &t;
}

FaultVfs::Tracked* FaultVfs::Find(const std::string& path) {
  const auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

FaultVfs::RebootReport FaultVfs::Reboot(std::mt19937& rng) {
  RebootReport report;
  // Per reboot one of three disks: one that lost every unsynced change, one that had written them
  // all back, and one that wrote back a random part of them in any order.
  const int mode = static_cast<int>(rng() % 3);
  // Draws from `rng` only in the mixed mode. The map is walked in path order, so the same seed and
  // the same recorded changes give the same outcome.
  auto lands = [&] { return mode == 1 || (mode == 2 && rng() % 2 == 0); };

  for (auto& [path, t] : files_) {
    std::optional<std::vector<unsigned char>> result;
    const bool linkLands = !t.linkPending || lands();
    if (!linkLands) {
      // The directory change was lost: a removed file comes back with its last synced content, and
      // a new one with no durable content vanishes.
      result = t.durable;
    } else if (t.existsNow) {
      std::vector<unsigned char> image =
          t.freshBase ? std::vector<unsigned char>{} : t.durable.value_or(std::vector<unsigned char>{});
      for (const auto& c : t.pending) {
        if (c.truncate) {
          ++report.pendingPieces;
          if (lands()) {
            Apply(image, c);
          } else {
            ++report.lostPieces;
          }
          continue;
        }
        // Sector by sector, so that one write can land in part.
        int64_t at = c.offset;
        const int64_t end = c.offset + static_cast<int64_t>(c.data.size());
        while (at < end) {
          // Pieces end at sector boundaries: 100 bytes at offset 1000 split into 1000 to 1023 and
          // 1024 to 1099, each landing or being lost on its own.
          const int64_t pieceEnd = std::min(end, (at / kSectorSize + 1) * kSectorSize);
          ++report.pendingPieces;
          if (lands()) {
            FaultVfs::Change piece{at,
                                   std::vector<unsigned char>(c.data.begin() + (at - c.offset),
                                                              c.data.begin() + (pieceEnd - c.offset)),
                                   false, 0};
            Apply(image, piece);
          } else {
            ++report.lostPieces;
          }
          at = pieceEnd;
        }
      }
      result = std::move(image);
    }

    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    if (!result) {
      if (existed) {
        std::filesystem::remove(path, ec);
        ++report.filesChanged;
      }
      continue;
    }
    // The comparison must come before the stream below opens, as that truncates the file.
    if (!existed || ReadWhole(path) != *result) ++report.filesChanged;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(result->data()), static_cast<std::streamsize>(result->size()));
  }
  // With the records gone, the next open of each file reads the rewritten content as its new
  // durable base. The operation and failure counters carry on.
  files_.clear();
  frozen_ = false;
  cutAt_ = 0;
  ClearFaults();
  return report;
}

}  // namespace bf::test
