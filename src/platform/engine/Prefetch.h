// Asking memory for what a sweep over thousands of objects will read a few steps on: none of them
// is in a cache when ten thousand animals are about, and a read that waits for memory costs a
// hundred times one that does not. A hint only: nothing changes if it comes too late or not at all.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bf {

inline constexpr size_t kCacheLine = 64;

// Every cache line of [from, from + bytes).
inline void Prefetch(const void* from, size_t bytes = 1) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(from) & ~(uintptr_t{kCacheLine} - 1);
  const uintptr_t last = (reinterpret_cast<uintptr_t>(from) + (bytes ? bytes - 1 : 0)) & ~(uintptr_t{kCacheLine} - 1);
  for (uintptr_t line = first; line <= last; line += kCacheLine) __builtin_prefetch(reinterpret_cast<const void*>(line));
}

}  // namespace bf
