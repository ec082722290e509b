// The write sequence that the crash helper plays and the crash test checks: write number n always
// sets the same key to the same value, so the test can rebuild what the store must hold.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace bf::test {

struct WorkloadWrite {
  std::string key;
  std::variant<int, float, std::string> value;
};

inline uint64_t WorkloadHash(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// Writes come in purchase-like groups of four: the balance, an ownership flag, a float setting
// and a text (some long, some multi-byte). Every value is unique to its write number, so a value
// read back names the write that put it there.
inline WorkloadWrite Workload(uint64_t n) {
  const uint64_t group = n / 4;
  const uint64_t h = WorkloadHash(n);
  switch (n % 4) {
    case 0: return {"CC", static_cast<int>(static_cast<uint32_t>(group * 2654435761u) ^ 0x5a5a5a5au)};
    case 1: return {"CharacterSpecialAttack" + std::to_string(group % 7) + std::to_string(group % 5),
                    static_cast<int>(group % 0x7fffffff)};
    case 2: {
      // Any finite float bit pattern, denormals and negative zero included.
      uint32_t bits = static_cast<uint32_t>(h);
      if (((bits >> 23) & 0xff) == 0xff) bits &= ~(1u << 30);
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return {"Sensitivity" + std::to_string(group % 3), f};
    }
    default: {
      const size_t length = (h % 16 == 0) ? 9000 + h % 6000 : h % 200;
      std::string text = "#" + std::to_string(n) + " \xc3\xa9l\xc3\xa9phant \xe7\x8b\xbc ";
      while (text.size() < length) text += static_cast<char>('a' + (text.size() * 7 + n) % 26);
      return {"PlayerName\xe2\x80\x94" + std::to_string(group % 4), text};
    }
  }
}

}  // namespace bf::test
