// A second process for the store tests: plays the crash workload until it is killed, holds the
// store open for a lock test, or sets and gets single values (optionally "crashing" after a write).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/store/PreferenceStore.h"
#include "tools/store/CrashWorkload.h"

namespace {

int Usage() {
  std::fputs(
      "usage: store_crasher workload FILE FIRST      write workload entries FIRST, FIRST+1, ... and\n"
      "                                               report each number on stdout once stored\n"
      "       store_crasher hold FILE                 open, print \"held\", wait for stdin to close\n"
      "       store_crasher set FILE TYPE KEY VALUE [crash]   TYPE is int, float (hex) or string\n"
      "       store_crasher get FILE TYPE KEY         print the value, or exit 3 when absent\n",
      stderr);
  return 1;
}

// Loops because write may accept only part of the data; an interrupted call is retried, while any
// other error or a zero return gives false.
bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Never returns null: a failed open ends the process with status 4, so callers use the store
// unchecked.
std::unique_ptr<bf::PreferenceStore> OpenOrDie(const char* file) {
  std::string error;
  auto store = bf::PreferenceStore::Open(file, &error);
  if (!store) {
    std::fprintf(stderr, "store_crasher: %s\n", error.c_str());
    std::exit(4);
  }
  return store;
}

}  // namespace

// Exit status tells the parent what happened: 1 bad arguments, 2 a store write failed, 3 key
// absent, 4 open failed, 5 stdout could not be written.
int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  const char* file = argv[2];

  if (mode == "workload" && argc == 4) {
    auto store = OpenOrDie(file);
    // Has no end condition: it runs until the process is killed, a store call fails or stdout
    // stops accepting data.
    for (uint64_t n = std::strtoull(argv[3], nullptr, 10);; ++n) {
      const auto w = bf::test::Workload(n);
      bool ok = false;
      // The variant holds one alternative, so just one of these three calls runs; write 5 (5 % 4 =
      // 1) holds an int and goes to SetInt.
      if (const int* i = std::get_if<int>(&w.value)) ok = store->SetInt(w.key, *i);
      if (const float* f = std::get_if<float>(&w.value)) ok = store->SetFloat(w.key, *f);
      if (const auto* s = std::get_if<std::string>(&w.value)) ok = store->SetString(w.key, *s);
      if (!ok) return 2;
      // Reported only now that the store call has returned: the parent may count on it.
      if (!WriteAll(STDOUT_FILENO, std::to_string(n) + "\n")) return 5;
    }
  }
  if (mode == "hold" && argc == 3) {
    auto store = OpenOrDie(file);
    if (!WriteAll(STDOUT_FILENO, "held\n")) return 5;
    char buffer[64];
    // Input is discarded; the store stays open until the parent closes the pipe or read fails.
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    // Writing after the wait checks that this process can still use the store it held.
    return store->SetInt("held", 1) ? 0 : 2;
  }
  if (mode == "set" && (argc == 6 || (argc == 7 && std::strcmp(argv[6], "crash") == 0))) {
    auto store = OpenOrDie(file);
    const std::string type = argv[3];
    bool ok = false;
    if (type == "int") ok = store->SetInt(argv[4], std::atoi(argv[5]));
    else if (type == "float") ok = store->SetFloat(argv[4], std::strtof(argv[5], nullptr));
    else if (type == "string") ok = store->SetString(argv[4], argv[5]);
    else return Usage();
    if (argc == 7) std::_Exit(ok ? 0 : 2);  // no close: the log stays as a crash would leave it
    return ok ? 0 : 2;
  }
  if (mode == "get" && argc == 5) {
    auto store = OpenOrDie(file);
    const std::string type = argv[3];
    // Tested before reading, so an absent key gives 3 instead of looking like a stored zero or
    // empty text.
    if (!store->HasKey(argv[4])) return 3;
    // Hex float output loses no digits, and strtof in set mode reads it back: 0.5 prints as
    // 0x1p-1. No newline is added to any value, so stdout holds just the value.
    if (type == "int") std::printf("%d", store->GetInt(argv[4]));
    else if (type == "float") std::printf("%a", static_cast<double>(store->GetFloat(argv[4])));
    else if (type == "string") std::fputs(store->GetString(argv[4]).c_str(), stdout);
    else return Usage();
    return 0;
  }
  return Usage();
}
