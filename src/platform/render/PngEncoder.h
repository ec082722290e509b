// A PNG encoder for 8-bit RGBA images, fast enough to write a full-screen screenshot at the end of a
// cold start: every row is Paeth-filtered and deflated with fixed Huffman codes and a one-probe
// match finder (the speed of zlib's fastest level). The image is cut into bands of rows that are
// filtered and compressed on separate threads, each band ending on a byte boundary (an empty stored
// block), so that the bands join into one zlib stream; each band is its own IDAT chunk. The bytes
// depend only on the image, never on how many threads ran.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

// The PNG file of a width x height RGBA image whose top row starts at `top`, each next row `stride`
// bytes further (negative for an image stored bottom row first). Empty when the size is not positive.
std::vector<uint8_t> EncodePng(const uint8_t* top, int width, int height, std::ptrdiff_t stride);

}  // namespace bf
