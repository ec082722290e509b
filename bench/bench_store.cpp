// The preference store's costs: one write (its own committed transaction), one read (from memory)
// and a burst of 1,000 writes, as the game does them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.h"
#include "support/TempDir.h"

namespace {

// Argument 0 runs the store with synchronous=NORMAL, 1 with FULL (one fsync per write).
std::unique_ptr<bf::PreferenceStore> OpenStore(const bf::test::TempDir& dir, int64_t fullSync = 0) {
  std::string error;
  bf::StoreOptions options;
  options.sync = fullSync ? bf::StoreSync::Full : bf::StoreSync::Normal;
  auto store = bf::PreferenceStore::Open(dir / "prefs.sqlite", &error, options);
  if (!store) throw std::runtime_error(error);
  return store;
}

void BM_StoreWriteInt(benchmark::State& state) {
  bf::test::TempDir dir("bf-bench");
  auto store = OpenStore(dir, state.range(0));
  int v = 0;
  for (auto _ : state) store->SetInt("CC", ++v);
}
BENCHMARK(BM_StoreWriteInt)
    ->ComputeStatistics("median",
                        [](const std::vector<double>& v) {
                          std::vector<double> s(v);
                          std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
                          return s[s.size() / 2];
                        })
    ->Arg(0)
    ->Arg(1)
    ->ArgName("full")
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// Single writes as the game makes them (synchronous=FULL), each timed alone, beside the disk's own
// price: a bare write and fdatasync of one 4 KB page of a file in the same folder, taken in turn
// with the store's writes so that both see the same disk at the same moments. A write cannot be
// cheaper than one sync; the ratio says what the store adds to it. Also the same page appended to a
// growing file and synced (the file's size changes each time, as a write-ahead log's does), which
// costs the file system a journal commit as well.
void BM_StoreWriteLatency(benchmark::State& state) {
  bf::test::TempDir dir("bf-bench");
  auto store = OpenStore(dir, 1);
  const int fd = ::open((dir / "page").c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
  const int log = ::open((dir / "log").c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
  if (fd < 0 || log < 0) {
    state.SkipWithError("cannot open the page file");
    return;
  }
  std::vector<char> page(4096, 'x');
  (void)!::pwrite(fd, page.data(), page.size(), 0);
  ::fdatasync(fd);
  using Clock = std::chrono::steady_clock;
  auto us = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
  std::vector<double> writes, syncs, appends;
  int v = 0;
  for (auto _ : state) {
    for (int i = 0; i < 400; ++i) {
      auto t0 = Clock::now();
      store->SetInt("CC", ++v);
      auto t1 = Clock::now();
      page[static_cast<size_t>(i) % page.size()] = static_cast<char>(i);
      (void)!::pwrite(fd, page.data(), page.size(), 0);
      ::fdatasync(fd);
      auto t2 = Clock::now();
      (void)!::pwrite(log, page.data(), page.size(), static_cast<off_t>(i) * 4096);
      ::fdatasync(log);
      auto t3 = Clock::now();
      writes.push_back(us(t1 - t0));
      syncs.push_back(us(t2 - t1));
      appends.push_back(us(t3 - t2));
    }
  }
  ::close(fd);
  ::close(log);
  auto pct = [](std::vector<double> x, double q) {
    std::sort(x.begin(), x.end());
    return x[std::min(x.size() - 1, static_cast<size_t>(q * static_cast<double>(x.size())))];
  };
  state.counters["write_p50_us"] = pct(writes, 0.5);
  state.counters["write_p99_us"] = pct(writes, 0.99);
  state.counters["sync_p50_us"] = pct(syncs, 0.5);
  state.counters["sync_p99_us"] = pct(syncs, 0.99);
  state.counters["append_p50_us"] = pct(appends, 0.5);
  state.counters["p50_ratio"] = pct(writes, 0.5) / pct(syncs, 0.5);
}
BENCHMARK(BM_StoreWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StoreReadInt(benchmark::State& state) {
  bf::test::TempDir dir("bf-bench");
  auto store = OpenStore(dir);
  for (int i = 0; i < 500; ++i) store->SetInt("Level" + std::to_string(i), 1);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Level15"));
}
BENCHMARK(BM_StoreReadInt)->Unit(benchmark::kNanosecond);

void BM_Store1000Writes(benchmark::State& state) {
  bf::test::TempDir dir("bf-bench");
  auto store = OpenStore(dir, state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < 1000; ++i) keys.push_back("Health" + std::to_string(i));
  float v = 0;
  for (auto _ : state)
    for (const auto& k : keys) store->SetFloat(k, v += 0.5f);
}
BENCHMARK(BM_Store1000Writes)->Arg(0)->Arg(1)->ArgName("full")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
