// Pixel work on a 32-bit kit bitmap or on a rectangle of the 32-bit screen,
// for effects the kit does not draw itself: an outline with a drop shadow
// around a colour region, an embossed rim, a small blur, a colour swap and
// clipped lines. `drawBitmapInto` composes one bitmap into another.
//
// Pixels are 0xAARRGGBB values; the operations compare whole values, and
// where they blend (the outline) the top byte is a transparency.
//
// Storage. A drawer owns nothing: its row table and its two working rows are
// static arrays of 1000 entries, one set for drawers over bitmaps and one
// for drawers over the screen. So width and height are at most 1000 each,
// and at most one drawer of each kind is in use at a time (a second one of
// the same kind takes over the rows of the first). No operation allocates.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_bitmap.h"
#include "platform/peg/peg_types.h"

namespace UIF {

class CUIFBitmapDrawer {
 public:
  static constexpr int kMaxExtent = 1000;
  // Opaque white, the background of the one-colour rim passes.
  static constexpr std::uint32_t kWhite = 0x00FFFFFFu;

  // Over a bitmap of 32-bit pixels, rows without gaps. No bitmap, or a
  // width or height above 1000, is an assertion failure; a bitmap without
  // pixels or of width or height 0 gives a drawer without rows.
  explicit CUIFBitmapDrawer(const peg::PegBitmap* bitmap);
  // Over the part of the rectangle that lies on the screen's drawing buffer.
  // No screen, or a part wider or higher than 1000, is an assertion failure.
  CUIFBitmapDrawer(peg::L32Screen* screen, const peg::PegRect& rect);
  virtual ~CUIFBitmapDrawer() = default;
  CUIFBitmapDrawer(const CUIFBitmapDrawer&) = delete;
  CUIFBitmapDrawer& operator=(const CUIFBitmapDrawer&) = delete;

  std::int16_t getWidth() const noexcept { return width_; }
  std::int16_t getHeight() const noexcept { return height_; }
  std::uint32_t pixel(int x, int y) const noexcept { return rows_[y][x]; }

  // A five-point blur of the inner pixels, (left + 4 x centre + right +
  // above + below) / 8 per channel from the values before the pass; the
  // outermost rows and columns stay.
  void smooth() noexcept;
  // Around every pixel of the region colour: its eight neighbours of another
  // colour take the outline colour, the pixel two to the right and two down
  // the shadow colour, both blended.
  void outlineColor(std::uint32_t region, std::uint32_t outline, std::uint32_t shadow) noexcept;
  // An embossed rim around the pixels of either region colour: lower and
  // right neighbours take bottomRight, upper and left ones topLeft, unless
  // they are of a region or a kept colour.
  void growRegion(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1, std::uint32_t kept2,
                  std::uint32_t topLeft, std::uint32_t bottomRight) noexcept;
  // One half of such a rim in one paint colour: the upper and left
  // neighbours of the region's pixels.
  void rimUpperLeft(std::uint32_t region, std::uint32_t kept, std::uint32_t paint) noexcept;
  // The region is everything but opaque white, and only white is painted.
  void rimUpperLeft(std::uint32_t paint) noexcept;
  void rimUpperLeft(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1, std::uint32_t kept2,
                    std::uint32_t paint) noexcept;
  // The other half: the lower and right neighbours.
  void rimLowerRight(std::uint32_t region, std::uint32_t kept, std::uint32_t paint) noexcept;
  void rimLowerRight(std::uint32_t paint) noexcept;
  void rimLowerRight(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1, std::uint32_t kept2,
                     std::uint32_t paint) noexcept;
  // A one-pixel line, written unblended; pixels outside the drawer are left
  // out.
  void drawLine(int x1, int y1, int x2, int y2, std::uint32_t color) noexcept;
  void replaceColor(std::uint32_t from, std::uint32_t to) noexcept;

 private:
  // Which pixels of a rim pass are region and which neighbours it paints:
  // the pixels of either region colour, and neighbours of none of the four
  // colours; or, on white, every pixel that is not white, and white
  // neighbours only.
  struct SRimRule {
    std::uint32_t region1, region2, kept1, kept2;
    bool onWhite;
    bool isRegion(std::uint32_t c) const noexcept {
      return onWhite ? c != kWhite : c == region1 || c == region2;
    }
    bool isPaintable(std::uint32_t c) const noexcept {
      return onWhite ? c == kWhite : c != region1 && c != region2 && c != kept1 && c != kept2;
    }
  };
  void upperLeftPass(const SRimRule& rule, std::uint32_t paint) noexcept;
  void lowerRightPass(const SRimRule& rule, std::uint32_t paint) noexcept;

  std::uint32_t* scratchA_ = nullptr;
  std::uint32_t* scratchB_ = nullptr;
  std::int16_t height_ = 0;
  std::uint32_t** rows_ = nullptr;
  std::int16_t width_ = 0;
};

// Draws the source bitmap into the 32-bit target with its top-left corner at
// (x, y) through the kit's screen, which keys out the source's transparent
// colour and clips to the target. Without a kit screen, a target or a source
// it is an assertion failure.
void drawBitmapInto(peg::PegBitmap* target, int x, int y, const peg::PegBitmap* source);

}  // namespace UIF
