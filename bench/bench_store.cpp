// The preference store's costs: one write (its own committed transaction), one read (from memory)
// and a burst of 1,000 writes, as the game does them.
#include <benchmark/benchmark.h>

#include <string>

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
