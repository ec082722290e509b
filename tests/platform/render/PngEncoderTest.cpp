// The PNG writer against two independent readers: zlib checks every chunk's CRC and the stream's
// Adler-32 and inflates it, stb_image decodes the pixels, which must be the ones written.
#include "platform/render/PngEncoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

#include "platform/render/Bitmap.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// Each byte is widened to uint32_t before the shift, because a byte of 0x80 or more shifted by 24
// as an int would not fit. The bytes 0, 0, 1, 0 give 256. The caller must make sure four bytes are
// there.
uint32_t BigEndian(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The inflated image data of a PNG file, or a reason it is not a sound file.
::testing::AssertionResult Inflates(const std::vector<uint8_t>& png, int width, int height) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) return ::testing::AssertionFailure() << "signature";
  std::vector<uint8_t> idat;
  std::string order;
  // A chunk is a 4-byte length, a 4-byte type, n data bytes and a 4-byte CRC, so 12 + n bytes.
  // IHDR with n = 13 takes 25 bytes, which puts the next chunk at 33. The loop ends normally when
  // a chunk finishes exactly at the end of the file.
  for (size_t at = 8; at < png.size();) {
    // Must come before the length is read, or a short tail would be read past the end. The second
    // check then covers the data and the CRC.
    if (at + 12 > png.size()) return ::testing::AssertionFailure() << "chunk cut short at " << at;
    const uint32_t n = BigEndian(&png[at]);
    if (at + 12 + n > png.size()) return ::testing::AssertionFailure() << "chunk longer than the file at " << at;
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    // The CRC covers the type and the data but not the length, hence n + 4 bytes starting at the
    // type.
    const uLong crc = crc32(0, &png[at + 4], n + 4);
    if (crc != BigEndian(&png[at + 8 + n])) return ::testing::AssertionFailure() << type << " CRC at " << at;
    if (type == "IHDR" && (BigEndian(&png[at + 8]) != static_cast<uint32_t>(width) ||
                           BigEndian(&png[at + 12]) != static_cast<uint32_t>(height) || png[at + 16] != 8 ||
                           png[at + 17] != 6))
      return ::testing::AssertionFailure() << "header";
    // The image may be split over several IDAT chunks that form a single zlib stream, so they are
    // joined before inflating.
    if (type == "IDAT") idat.insert(idat.end(), &png[at + 8], &png[at + 8 + n]);
    if (order.empty() || order.back() != type[1]) order += type[1];  // H, D, E: one run each
    at += 12 + n;
  }
  // Also rejects a file with no chunks, and one with any other kind of chunk: a gAMA after the
  // header would give HADE.
  if (order != "HDE") return ::testing::AssertionFailure() << "chunk order " << order;
  // Each row is one filter byte followed by four bytes per pixel. The 640 x 130 picture gives 130
  // * (1 + 2560) = 332930.
  const uLongf expected = static_cast<uLongf>(height) * (1 + static_cast<uLongf>(width) * 4);
  // One spare byte lets a stream that is one byte too long show up as a wrong count; anything
  // longer makes zlib report an error.
  std::vector<uint8_t> raw(expected + 1);
  // In and out: the room in the buffer before the call, the number of bytes inflated after it.
  uLongf got = raw.size();
  const int rc = uncompress(raw.data(), &got, idat.data(), static_cast<uLong>(idat.size()));
  if (rc != Z_OK) return ::testing::AssertionFailure() << "zlib says " << rc;
  if (got != expected) return ::testing::AssertionFailure() << got << " bytes inflated, " << expected << " expected";
  return ::testing::AssertionSuccess();
}

// The pixel source is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct Picture {
  const char* name;
  int w, h;
  uint8_t (*at)(int x, int y, int channel);
};

TEST(PngEncoderTest, WrittenPicturesReadBackExactly) {
  // The contents put different demands on the compressor. In the last picture a row comes back
  // after 13 rows, 13 * 5121 = 66573 bytes later, which is beyond the 32768-byte window of
  // deflate.
  const Picture pictures[] = {
      {"one pixel", 1, 1, [](int, int, int c) { return static_cast<uint8_t>(40 * c + 7); }},
      {"flat (runs longer than a match)", 640, 130, [](int, int, int c) { return static_cast<uint8_t>(c == 3 ? 255 : 90); }},
      {"noise", 333, 257,
       [](int x, int y, int c) { return static_cast<uint8_t>((x * 7919 + y * 104729 + c * 31337) * 2654435761u >> 24); }},
      {"gradient, odd width", 1001, 67, [](int x, int y, int c) { return static_cast<uint8_t>(x / (c + 1) + y * c); }},
      {"rows repeating far apart", 1280, 720, [](int x, int y, int c) {
         return static_cast<uint8_t>(((y % 13) * 37 + (x % 29) * 11 + c * 5) ^ (y % 13 == 5 ? 0xA5 : 0));
       }},
  };
  TempDir dir;
  for (const Picture& p : pictures) {
    SCOPED_TRACE(p.name);
    Bitmap image;
    image.width = p.w;
    image.height = p.h;
    image.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
    for (int y = 0; y < p.h; ++y)
      for (int x = 0; x < p.w; ++x)
        for (int c = 0; c < 4; ++c) image.rgba[(static_cast<size_t>(y) * p.w + x) * 4 + c] = p.at(x, y, c);
    const size_t row = static_cast<size_t>(p.w) * 4;
    const std::vector<uint8_t> png = EncodePng(image.rgba.data(), p.w, p.h, static_cast<std::ptrdiff_t>(row));
    // This checks the container and the inflated size only; the pixel values are compared after
    // the read back below.
    EXPECT_TRUE(Inflates(png, p.w, p.h));
    EXPECT_EQ(png, EncodePng(image.rgba.data(), p.w, p.h, static_cast<std::ptrdiff_t>(row))) << "the same bytes each time";

    // Through the file: bottom row first in the bitmap, top row first in the file, as read back.
    std::string error;
    // A failed write or read ends the whole test, since the lines after it dereference the result.
    ASSERT_TRUE(WritePng(dir / "p.png", image, &error)) << error;
    auto back = ReadPng(dir / "p.png", &error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->width, p.w);
    ASSERT_EQ(back->height, p.h);
    EXPECT_TRUE(back->rgba == image.rgba);
  }
  // Null pixels or a zero width give an empty result rather than a file with no picture in it.
  EXPECT_TRUE(EncodePng(nullptr, 4, 4, 16).empty());
  uint8_t pixel[4] = {};
  EXPECT_TRUE(EncodePng(pixel, 0, 1, 4).empty());
}

}  // namespace
}  // namespace bf::test
