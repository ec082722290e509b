/*
 * Turns an RGBA image into a PNG held in memory. EncodePng cuts it into bands, allocates their
 * buffers and runs EncodeBand on them: Filter writes the filtered bytes, Adler sums them, and
 * Deflate packs them into a ready IDAT chunk. Bands share just the source pixels and the constant
 * tables, which they only read, so they can run in any order. After the joins the chunks are
 * appended in band order and the bands' sums are folded into the checksum that ends the zlib
 * stream.
 */
#include "platform/render/PngEncoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

namespace bf {
namespace {

constexpr int kHashBits = 15;
// The farthest distance and the longest match that deflate can express; the lookup tables are
// sized by them.
constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;
constexpr int kMaxBands = 8;
constexpr int kRowsPerBandAtLeast = 64;

// The fixed Huffman codes (RFC 1951, 3.2.6), bit-reversed for an LSB-first writer, and the
// length and distance symbols with their extra bits.
struct Tables {
  std::array<uint16_t, 288> litCode{};
  std::array<uint8_t, 288> litBits{};
  std::array<uint16_t, kMaxMatch + 1> lenSymbol{};  // 257..285
  std::array<uint8_t, kMaxMatch + 1> lenExtraBits{};
  std::array<uint16_t, kMaxMatch + 1> lenBase{};
  std::array<uint8_t, kWindow + 1> distSymbol{};  // 0..29
  std::array<uint16_t, 30> distBase{};
  std::array<uint8_t, 30> distExtraBits{};
  std::array<uint32_t, 256> crc{};
};

// Mirrors the lowest `bits` bits: with 5 bits, 6 (00110) becomes 12 (01100). Huffman codes enter
// the stream from their top bit, while BitWriter emits the lowest bit first.
uint32_t Reverse(uint32_t code, int bits) {
  uint32_t r = 0;
  for (int i = 0; i < bits; ++i) r |= ((code >> i) & 1u) << (bits - 1 - i);
  return r;
}

// Built once on the first call and constant afterwards, so the band threads read it without a
// lock.
const Tables& TheTables() {
  static const Tables t = [] {
    Tables s;
    for (int v = 0; v < 288; ++v) {
      uint32_t code = 0;
      int bits = 0;
      if (v < 144) code = 0x30 + v, bits = 8;
      else if (v < 256) code = 0x190 + (v - 144), bits = 9;
      else if (v < 280) code = v - 256, bits = 7;
      else code = 0xC0 + (v - 280), bits = 8;
      s.litCode[v] = static_cast<uint16_t>(Reverse(code, bits));
      s.litBits[v] = static_cast<uint8_t>(bits);
    }
    static constexpr uint16_t kLenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    for (int i = 0; i < 29; ++i) {
      // A code runs up to the base of the next one. Code 284 therefore ends at 257, and 258 has
      // code 285 to itself, without extra bits.
      const int last = i == 28 ? kMaxMatch : kLenBase[i + 1] - 1;
      for (int len = kLenBase[i]; len <= last; ++len) {
        s.lenSymbol[len] = static_cast<uint16_t>(257 + i);
        s.lenExtraBits[len] = kLenExtra[i];
        s.lenBase[len] = kLenBase[i];
      }
    }
    static constexpr uint16_t kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    for (int i = 0; i < 30; ++i) {
      s.distBase[i] = kDistBase[i];
      // Code 10 starts at distance 33 and has (10 - 2) / 2 = 4 extra bits, which cover 33 to 48.
      s.distExtraBits[i] = static_cast<uint8_t>(i < 4 ? 0 : (i - 2) / 2);
      const int last = i == 29 ? kWindow : kDistBase[i + 1] - 1;
      for (int d = kDistBase[i]; d <= last; ++d) s.distSymbol[d] = static_cast<uint8_t>(i);
    }
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      s.crc[n] = c;
    }
    return s;
  }();
  return t;
}

uint32_t Crc(uint32_t crc, const uint8_t* p, size_t n, const Tables& t) {
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = t.crc[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

// Goes through memcpy because p is often unaligned.
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// An LSB-first bit writer into a buffer sized for the worst case by its caller.
struct BitWriter {
  uint8_t* out;
  uint64_t acc = 0;
  int count = 0;
  // Needs n of at most 32 and no bits set above the lowest n. Fewer than 32 bits are pending
  // between calls, so the 64-bit accumulator can't overflow.
  void Put(uint32_t bits, int n) {
    acc |= static_cast<uint64_t>(bits) << count;
    count += n;
    if (count >= 32) {
      const uint32_t low = static_cast<uint32_t>(acc);
      for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(low >> (8 * i));
      acc >>= 32;
      count -= 32;
    }
  }
  // Pads the pending bits with zeros to a whole byte: 11 pending bits become two bytes.
  void Align() {
    while (count > 0) {
      *out++ = static_cast<uint8_t>(acc);
      acc >>= 8;
      count = std::max(0, count - 8);
    }
    acc = 0;
  }
};

// One band of rows: its filtered bytes, then its IDAT chunk (length, type, data, CRC). Every
// buffer is made before the threads start: a band allocates nothing while it runs.
struct Band {
  int y0 = 0, y1 = 0;
  bool first = false, last = false;
  // Left uninitialised: each is written before it is read, and untouched pages of the generous
  // output buffer are never faulted in.
  std::unique_ptr<uint8_t[]> filtered;
  size_t filteredSize = 0;
  // Deflate's table: the latest position in `filtered` entered for a hash, or -1.
  std::unique_ptr<int32_t[]> head;
  std::unique_ptr<uint8_t[]> chunk;
  size_t chunkSize = 0;
  uint32_t adlerA = 1, adlerB = 0;  // over the filtered bytes
};

// Takes the row above from the unfiltered source, even when it belongs to the previous band, so
// bands needn't wait for one another.
void Filter(Band& band, const uint8_t* top, int width, std::ptrdiff_t stride) {
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  uint8_t* dst = band.filtered.get();
  for (int y = band.y0; y < band.y1; ++y) {
    const uint8_t* cur = top + y * stride;
    const uint8_t* up = y > 0 ? top + (y - 1) * stride : nullptr;
    *dst++ = 4;  // Paeth
    for (size_t i = 0; i < rowBytes; ++i) {
      // Four bytes back is the same channel of the pixel to the left. Neighbours outside the image
      // count as 0.
      const int a = i >= 4 ? cur[i - 4] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= 4 ? up[i - 4] : 0;
      const int p = a + b - c;
      const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // Ties go to left, then up, then upper left, the order a decoder repeats. For a = 10, b = 20
      // and c = 12, p is 18 and the distances are 8, 2 and 6, so b is the prediction and a byte of
      // 23 is stored as 3.
      const int predicted = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
      *dst++ = static_cast<uint8_t>(cur[i] - predicted);
    }
  }
}

void Adler(Band& band) {
  uint32_t a = 1, b = 0;
  const uint8_t* p = band.filtered.get();
  size_t n = band.filteredSize;
  while (n > 0) {
    // The longest run for which b can't overflow 32 bits before it is reduced.
    const size_t run = std::min<size_t>(n, 5552);
    for (size_t i = 0; i < run; ++i) {
      a += p[i];
      b += a;
    }
    a %= 65521;
    b %= 65521;
    p += run;
    n -= run;
  }
  band.adlerA = a;
  band.adlerB = b;
}

// Greedy LZ77 with one probe of a hash of the next four bytes; matches stay inside the band.
void Deflate(const uint8_t* src, size_t n, int32_t* head, bool last, BitWriter& w, const Tables& t) {
  std::fill(head, head + (size_t{1} << kHashBits), -1);
  w.Put(last ? 1 : 0, 1);
  w.Put(1, 2);  // fixed Huffman codes
  auto literal = [&](uint8_t v) { w.Put(t.litCode[v], t.litBits[v]); };
  size_t i = 0;
  while (i + 4 <= n) {
    const uint32_t v = Load32(src + i);
    const uint32_t h = (v * 2654435761u) >> (32 - kHashBits);
    const int32_t candidate = head[h];
    // Stored before the test, so a later probe meets the most recent position.
    head[h] = static_cast<int32_t>(i);
    // Different values can share a hash, so the four bytes themselves are compared before a match
    // is accepted.
    if (candidate >= 0 && i - static_cast<size_t>(candidate) <= kWindow && Load32(src + candidate) == v) {
      // The match may overlap the current position: at distance 1, a run of equal bytes becomes
      // one literal and then copies of it.
      const size_t limit = std::min<size_t>(kMaxMatch, n - i);
      size_t len = 4;
      while (len < limit && src[candidate + len] == src[i + len]) ++len;
      const size_t dist = i - static_cast<size_t>(candidate);
      const int sym = t.lenSymbol[len];
      // A match of 20 bytes at distance 40 is written as symbol 269 with 2 extra bits holding 1,
      // then distance symbol 10 with 4 extra bits holding 7.
      w.Put(t.litCode[sym], t.litBits[sym]);
      if (t.lenExtraBits[len]) w.Put(static_cast<uint32_t>(len - t.lenBase[len]), t.lenExtraBits[len]);
      const int ds = t.distSymbol[dist];
      w.Put(Reverse(static_cast<uint32_t>(ds), 5), 5);
      if (t.distExtraBits[ds]) w.Put(static_cast<uint32_t>(dist - t.distBase[ds]), t.distExtraBits[ds]);
      // Positions inside the match never enter the table, which loses some later matches but saves
      // their hashing.
      i += len;
    } else {
      literal(src[i]);
      ++i;
    }
  }
  for (; i < n; ++i) literal(src[i]);
  w.Put(t.litCode[256], t.litBits[256]);  // end of block
  if (!last) {
    // An empty stored block ends the band on a byte boundary, so the next band's bits follow.
    w.Put(0, 3);
    w.Align();
    for (uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) *w.out++ = b;
  } else {
    w.Align();
  }
}

// Works wholly in the band's own buffers. The data goes to offset 8 first, because the length
// before it and the CRC after it are known only once Deflate returns.
void EncodeBand(Band& band, const uint8_t* top, int width, std::ptrdiff_t stride, const Tables& t) {
  Filter(band, top, width, stride);
  Adler(band);
  uint8_t* data = band.chunk.get() + 8;
  std::memcpy(band.chunk.get() + 4, "IDAT", 4);
  BitWriter w{data};
  if (band.first) {
    *w.out++ = 0x78;  // deflate, 32 KiB window
    *w.out++ = 0x01;  // fastest level; (0x78 * 256 + 0x01) % 31 == 0
  }
  Deflate(band.filtered.get(), band.filteredSize, band.head.get(), band.last, w, t);
  const size_t length = static_cast<size_t>(w.out - data);
  PutBigEndian(band.chunk.get(), static_cast<uint32_t>(length));
  // The CRC covers the type and the data, not the length field.
  PutBigEndian(data + length, Crc(0, band.chunk.get() + 4, length + 4, t));
  band.chunkSize = length + 12;
}

void AppendChunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t n, const Tables& t) {
  const size_t at = png.size();
  png.resize(at + n + 12);
  PutBigEndian(&png[at], static_cast<uint32_t>(n));
  std::memcpy(&png[at + 4], type, 4);
  // IEND passes a null pointer with n = 0, which memcpy must not be given.
  if (n) std::memcpy(&png[at + 8], data, n);
  PutBigEndian(&png[at + 8 + n], Crc(0, &png[at + 4], n + 4, t));
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* top, int width, int height, std::ptrdiff_t stride) {
  if (!top || width <= 0 || height <= 0) return {};
  const Tables& t = TheTables();
  const size_t rowBytes = 1 + static_cast<size_t>(width) * 4;
  // The cut depends on the height alone, never on the thread count. 200 rows give 200 / 64 = 3
  // bands of 67, 67 and 66 rows; fewer than 64 rows stay one band.
  const int bandCount = std::clamp(height / kRowsPerBandAtLeast, 1, kMaxBands);
  const int rowsPerBand = (height + bandCount - 1) / bandCount;
  std::vector<Band> bands;
  for (int y = 0; y < height; y += rowsPerBand) {
    Band b;
    b.y0 = y;
    b.y1 = std::min(height, y + rowsPerBand);
    b.first = bands.empty();
    b.last = b.y1 == height;
    const size_t n = rowBytes * static_cast<size_t>(b.y1 - b.y0);
    b.filtered.reset(new uint8_t[n]);
    b.filteredSize = n;
    b.head.reset(new int32_t[size_t{1} << kHashBits]);
    // At most nine bits a byte, plus the headers, the block ends and the writer's last word.
    b.chunk.reset(new uint8_t[n + n / 8 + 64]);
    bands.push_back(std::move(b));
  }

  // The helpers hold references into `bands`, so the vector must not grow from here on.
  std::vector<std::thread> helpers;
#ifndef __EMSCRIPTEN__
  if (std::thread::hardware_concurrency() > 1) {
    for (size_t i = 1; i < bands.size(); ++i) {
      try {
        // Band i goes to helper i - 1, so helpers.size() + 1 is the first band left over when a
        // thread can't start.
        helpers.emplace_back(EncodeBand, std::ref(bands[i]), top, width, stride, std::cref(t));
      } catch (const std::system_error&) {
        break;  // no more threads: the rest is encoded here
      }
    }
  }
#endif
  EncodeBand(bands[0], top, width, stride, t);
  for (size_t i = helpers.size() + 1; i < bands.size(); ++i) EncodeBand(bands[i], top, width, stride, t);
  // The bands' sums and chunks may be read only after these joins.
  for (std::thread& h : helpers) h.join();

  // The stream's Adler-32 from the bands' own: joining B (n bytes) after A adds B's sums and n times
  // A's sum less its start value.
  uint32_t a = 1, b = 0;
  for (const Band& band : bands) {
    const uint64_t n = band.filteredSize % 65521;
    // Adding 65520 modulo 65521 subtracts 1 without going below zero. From a = 1 and b = 0, the
    // first band's sums come through unchanged.
    b = static_cast<uint32_t>((b + band.adlerB + n * ((a + 65520) % 65521)) % 65521);
    a = (a + band.adlerA + 65520) % 65521;
  }

  std::vector<uint8_t> png;
  // Signature 8, IHDR 12 + 13, the checksum's IDAT 12 + 4, IEND 12.
  size_t total = 8 + 25 + 16 + 12;
  for (const Band& band : bands) total += band.chunkSize;
  png.reserve(total);
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.insert(png.end(), kSignature, kSignature + 8);
  uint8_t header[13] = {};
  PutBigEndian(header, static_cast<uint32_t>(width));
  PutBigEndian(header + 4, static_cast<uint32_t>(height));
  header[8] = 8;  // bits a channel
  header[9] = 6;  // RGBA
  AppendChunk(png, "IHDR", header, sizeof header, t);
  for (const Band& band : bands) png.insert(png.end(), band.chunk.get(), band.chunk.get() + band.chunkSize);
  uint8_t adler[4];
  PutBigEndian(adler, (b << 16) | a);
  // A decoder joins the data of consecutive IDAT chunks, so the checksum can follow the bands in a
  // chunk of its own.
  AppendChunk(png, "IDAT", adler, sizeof adler, t);
  AppendChunk(png, "IEND", nullptr, 0, t);
  return png;
}

}  // namespace bf
