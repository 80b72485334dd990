// PNG pictures of the screen: encoding a region of 0x00RRGGBB pixels, and
// decoding a PNG into such pixels.
//
// Decoded files are outside input: anything that is not a well-formed PNG,
// or one wider or taller than 4096 pixels or larger than 16 M pixels, is
// refused with a specific error text, never with a crash. Transparent pixels
// are composed over white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peg {

// An RGB picture: rows top first, 0x00RRGGBB pixels without padding.
struct PegImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  std::uint32_t at(int x, int y) const noexcept {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

constexpr int kPngMaxSide = 4096;
constexpr std::size_t kPngMaxPixels = 16u * 1024u * 1024u;

// Encodes width x height pixels read with `pitch` pixels per row.
bool encodePng(const std::uint32_t* pixels, int width, int height, int pitch,
               std::vector<std::uint8_t>& out, std::string& error);
// Encodes and replaces the file atomically (readers see the old or the new).
bool writePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height,
                  int pitch, std::string& error);

bool decodePng(const std::uint8_t* data, std::size_t size, PegImage& out, std::string& error);
bool readPngFile(const std::string& path, PegImage& out, std::string& error);

}  // namespace peg
