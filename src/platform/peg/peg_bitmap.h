// The kit's bitmap record: a picture the screen draws, captures or creates.
//
// 32-bit pixels are 0x00RRGGBB values; 8-bit pixels are indexes into the
// bitmap's own colour table (flag 0x80) or the screen's palette. Rows are
// stored top row first without padding. The record does not own its pixels;
// bitmaps that the screen creates (flag 0x02) are freed through the screen.
#pragma once

#include <cstdint>

namespace peg {

enum PegBitmapFlags : std::uint8_t {
  eBitmapScreenMade = 0x02,
  eBitmapTransparent = 0x10,
  eBitmapOwnPalette = 0x80,
};

struct PegBitmap {
  std::uint8_t flags = 0;
  std::uint8_t bitsPerPixel = 32;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  // A 0x00RRGGBB value for true-colour bitmaps, an index for 8-bit ones;
  // used when flag 0x10 is set.
  std::uint32_t transparentColor = 0;
  std::uint8_t* pixels = nullptr;
  // 256 entries, used when flag 0x80 is set.
  const std::uint32_t* palette = nullptr;

  bool hasTransparency() const noexcept { return (flags & eBitmapTransparent) != 0; }
  std::uint32_t* pixels32() const noexcept { return reinterpret_cast<std::uint32_t*>(pixels); }
};

}  // namespace peg
