// Preloaded into the game (LD_PRELOAD) by the cut tests. Every fsync and fdatasync on a file under
// $BF_SYNC_DIR is counted; when $BF_SYNC_CUT is n, the process is killed (SIGKILL) right after the
// n-th returns, which leaves the disk exactly as the game had made it durable up to that point.
// $BF_SYNC_REPORT names a file that receives the count when the process ends normally.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> syncs{0};

bool InDataFolder(int fd) {
  const char* dir = std::getenv("BF_SYNC_DIR");
  if (!dir || !*dir) return false;
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n <= 0) return false;
  target[n] = '\0';
  const size_t len = std::strlen(dir);
  return std::strncmp(target, dir, len) == 0 && (target[len] == '\0' || target[len] == '/');
}

void Counted(int fd) {
  if (!InDataFolder(fd)) return;
  const long n = ++syncs;
  const char* cut = std::getenv("BF_SYNC_CUT");
  if (cut && std::atol(cut) == n) ::kill(::getpid(), SIGKILL);
}

template <typename F>
F Next(const char* name) {
  return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct Report {
  ~Report() {
    const char* file = std::getenv("BF_SYNC_REPORT");
    if (!file || !*file) return;
    if (std::FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%ld\n", syncs.load());
      std::fclose(f);
    }
  }
} report;

}  // namespace

extern "C" int fsync(int fd) {
  static auto real = Next<int (*)(int)>("fsync");
  const int rc = real(fd);
  Counted(fd);
  return rc;
}

extern "C" int fdatasync(int fd) {
  static auto real = Next<int (*)(int)>("fdatasync");
  const int rc = real(fd);
  Counted(fd);
  return rc;
}
