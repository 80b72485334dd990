/*
 * Edits 32-bit pixels in place through a table of row pointers, so bitmaps and screen parts share
 * the same operations. A constructor points the table at the pixel memory and sets the size; an
 * empty drawer keeps size 0, which makes the operations' loops run zero times. The effects scan
 * for pixels of a region colour and paint their neighbours, and since they read the pixels they
 * are changing, scan direction and loop limits matter. drawBitmapInto stands apart and draws
 * through the kit's screen.
 */
#include "ui/framework/uif/bitmap_drawer.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/peg/peg_thing.h"
#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuifbitmapdrawer";

std::uint32_t blurred(std::uint32_t left, std::uint32_t centre, std::uint32_t right, std::uint32_t above,
                      std::uint32_t below) noexcept {
  std::uint32_t out = 0;
  // The weights add up to 8, so the shift by 3 keeps each channel within a byte: a centre of 80
  // among zeros gives 320 / 8 = 40. The top byte is not carried over and becomes 0.
  for (int shift = 0; shift <= 16; shift += 8) {
    const auto c = [shift](std::uint32_t v) { return (v >> shift) & 0xFFu; };
    out |= ((c(left) + 4 * c(centre) + c(right) + c(above) + c(below)) >> 3) << shift;
  }
  return out;
}

}  // namespace

namespace {

// The two process-wide sets of rows: one for drawers over bitmaps, one for
// drawers over the screen.
struct STables {
  // These point into the bitmap's or screen's own memory, which must stay in place while a drawer
  // uses them.
  std::uint32_t* rows[CUIFBitmapDrawer::kMaxExtent];
  std::uint32_t scratchA[CUIFBitmapDrawer::kMaxExtent];
  std::uint32_t scratchB[CUIFBitmapDrawer::kMaxExtent];
};

STables gBitmapTables;
STables gScreenTables;

}  // namespace

CUIFBitmapDrawer::CUIFBitmapDrawer(const peg::PegBitmap* bitmap) {
  TCSI::assertThat(bitmap != nullptr, kSource);
  TCSI::assertThat(bitmap->height <= kMaxExtent, kSource);
  TCSI::assertThat(bitmap->width <= kMaxExtent, kSource);
  STables* t = &gBitmapTables;
  scratchA_ = t->scratchA;
  scratchB_ = t->scratchB;
  if (bitmap->width == 0 || bitmap->height == 0 || bitmap->pixels == nullptr) return;
  width_ = static_cast<std::int16_t>(bitmap->width);
  height_ = static_cast<std::int16_t>(bitmap->height);
  rows_ = t->rows;
  for (int y = 0; y < height_; ++y) rows_[y] = bitmap->pixels32() + y * width_;
}

CUIFBitmapDrawer::CUIFBitmapDrawer(peg::L32Screen* screen, const peg::PegRect& rect) {
  TCSI::assertThat(screen != nullptr, kSource);
  // Coordinates count from the corner of the clipped part: a rectangle starting at column -5 has
  // its drawer's column 0 at screen column 0.
  const peg::PegRect part = rect & screen->screenRect();
  if (part.isEmpty()) return;
  TCSI::assertThat(part.height() <= kMaxExtent, kSource);
  TCSI::assertThat(part.width() <= kMaxExtent, kSource);
  STables* t = &gScreenTables;
  scratchA_ = t->scratchA;
  scratchB_ = t->scratchB;
  width_ = static_cast<std::int16_t>(part.width());
  height_ = static_cast<std::int16_t>(part.height());
  rows_ = t->rows;
  for (int y = 0; y < height_; ++y) {
    // The pitch is counted in pixels, not bytes, as the pointer arithmetic runs on 32-bit words.
    rows_[y] = screen->drawingBuffer() + (part.top + y) * screen->pitch() + part.left;
  }
}

void CUIFBitmapDrawer::smooth() noexcept {
  // Below 3 x 3 there is no inner pixel with all four neighbours.
  if (width_ < 3 || height_ < 3) return;
  const auto rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  std::uint32_t* above = scratchA_;  // the row above, as it was
  std::uint32_t* current = scratchB_;  // this row, as it was
  std::memcpy(above, rows_[0], rowBytes);
  for (int y = 1; y <= height_ - 2; ++y) {
    std::memcpy(current, rows_[y], rowBytes);
    std::uint32_t* row = rows_[y];
    const std::uint32_t* below = rows_[y + 1];
    for (int x = 1; x <= width_ - 2; ++x) {
      // The row below is read directly since the pass has not reached it yet; this row and the one
      // above are already being changed, so their saved copies are used.
      row[x] = blurred(current[x - 1], current[x], current[x + 1], above[x], below[x]);
    }
    // This row's saved copy becomes the row above, and the older buffer is overwritten in the next
    // round.
    std::swap(above, current);
  }
}

void CUIFBitmapDrawer::outlineColor(std::uint32_t region, std::uint32_t outline,
                                    std::uint32_t shadow) noexcept {
  // Stops three short of the size because the shadow is written two rows down and two columns
  // right.
  for (int y = 1; y <= height_ - 3; ++y) {
    for (int x = 1; x <= width_ - 3; ++x) {
      if (rows_[y][x] != region) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          std::uint32_t& p = rows_[y + dy][x + dx];
          // Blending happens once for each region pixel that touches this one, so a pixel along a
          // straight edge is blended up to three times and comes closer to the outline colour than
          // one at a corner.
          if ((dx != 0 || dy != 0) && p != region) p = peg::pegBlend(p, outline);
        }
      }
      std::uint32_t& s = rows_[y + 2][x + 2];
      if (s != region) s = peg::pegBlend(s, shadow);
    }
  }
}

void CUIFBitmapDrawer::growRegion(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1,
                                  std::uint32_t kept2, std::uint32_t topLeft,
                                  std::uint32_t bottomRight) noexcept {
  // The two rim colours are not excluded, so later paint replaces earlier paint. They should
  // differ from the region colours, or painted pixels would count as region further on in the scan
  // and the rim would spread.
  const auto paintable = [&](std::uint32_t c) {
    return c != region1 && c != region2 && c != kept1 && c != kept2;
  };
  const auto paint = [&](std::uint32_t& p, std::uint32_t c) {
    if (paintable(p)) p = c;
  };
  for (int y = height_ - 2; y >= 1; --y) {
    for (int x = 1; x <= width_ - 2; ++x) {
      const std::uint32_t c = rows_[y][x];
      if (c != region1 && c != region2) continue;
      // The order settles narrow gaps: a single pixel between two region pixels of a row ends as
      // topLeft, one between two of a column as bottomRight.
      paint(rows_[y][x + 1], bottomRight);
      paint(rows_[y + 1][x], bottomRight);
      paint(rows_[y - 1][x], topLeft);
      paint(rows_[y][x - 1], topLeft);
    }
  }
}

void CUIFBitmapDrawer::upperLeftPass(const SRimRule& rule, std::uint32_t paint) noexcept {
  // Runs down and to the right while painting up and to the left, so painted pixels have already
  // been visited. The other direction would take fresh paint for region on a white background and
  // smear it across the area.
  for (int y = 1; y <= height_ - 1; ++y) {
    for (int x = 1; x <= width_ - 1; ++x) {
      if (!rule.isRegion(rows_[y][x])) continue;
      if (rule.isPaintable(rows_[y - 1][x])) rows_[y - 1][x] = paint;
      if (rule.isPaintable(rows_[y][x - 1])) rows_[y][x - 1] = paint;
    }
  }
}

void CUIFBitmapDrawer::lowerRightPass(const SRimRule& rule, std::uint32_t paint) noexcept {
  // The mirrored direction for the same reason: the right and lower neighbours have been visited
  // before they are painted.
  for (int y = height_ - 2; y >= 0; --y) {
    for (int x = width_ - 2; x >= 0; --x) {
      if (!rule.isRegion(rows_[y][x])) continue;
      if (rule.isPaintable(rows_[y][x + 1])) rows_[y][x + 1] = paint;
      if (rule.isPaintable(rows_[y + 1][x])) rows_[y + 1][x] = paint;
    }
  }
}

void CUIFBitmapDrawer::rimUpperLeft(std::uint32_t region, std::uint32_t kept, std::uint32_t paint) noexcept {
  upperLeftPass(SRimRule{region, region, kept, kept, false}, paint);
}

void CUIFBitmapDrawer::rimUpperLeft(std::uint32_t paint) noexcept {
  // The four colours are only fillers here; the last flag makes the rule compare with white alone.
  upperLeftPass(SRimRule{kWhite, kWhite, kWhite, kWhite, true}, paint);
}

void CUIFBitmapDrawer::rimUpperLeft(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1,
                                    std::uint32_t kept2, std::uint32_t paint) noexcept {
  upperLeftPass(SRimRule{region1, region2, kept1, kept2, false}, paint);
}

void CUIFBitmapDrawer::rimLowerRight(std::uint32_t region, std::uint32_t kept, std::uint32_t paint) noexcept {
  lowerRightPass(SRimRule{region, region, kept, kept, false}, paint);
}

void CUIFBitmapDrawer::rimLowerRight(std::uint32_t paint) noexcept {
  lowerRightPass(SRimRule{kWhite, kWhite, kWhite, kWhite, true}, paint);
}

void CUIFBitmapDrawer::rimLowerRight(std::uint32_t region1, std::uint32_t region2, std::uint32_t kept1,
                                     std::uint32_t kept2, std::uint32_t paint) noexcept {
  lowerRightPass(SRimRule{region1, region2, kept1, kept2, false}, paint);
}

void CUIFBitmapDrawer::drawLine(int x1, int y1, int x2, int y2, std::uint32_t color) noexcept {
  const auto inside = [this](int x, int y) { return x >= 0 && x < width_ && y >= 0 && y < height_; };
  // A line between two inside points stays inside, so the test for each pixel is needed only when
  // an end lies outside.
  const bool test = !inside(x1, y1) || !inside(x2, y2);
  const int dx = x2 - x1, dy = y2 - y1;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  // The stepped coordinate moves one pixel at a time, the carried one in
  // 16.16 fixed point from the middle of its first pixel.
  const int from = alongX ? x1 : y1;
  const int longer = alongX ? dx : dy;
  const int shorter = alongX ? dy : dx;
  const int length = std::abs(longer);
  const int step = longer > 0 ? 1 : -1;
  // The product is formed in 64 bits because a 16.16 value can exceed 32 bits for far ends. A line
  // of length 0 has no slope and draws its one pixel.
  const std::int64_t advance = length == 0 ? 0 : static_cast<std::int64_t>(shorter) * 65536 / length;
  std::int64_t carried = static_cast<std::int64_t>(alongX ? y1 : x1) * 65536 + 0x8000;
  for (int i = 0, s = from; i <= length; ++i, s += step, carried += advance) {
    // From (0, 0) to (4, 2) the advance is 32768 and the carried value starts at 32768, so y runs
    // 0, 1, 1, 2, 2.
    const int c = static_cast<int>(carried >> 16);
    const int x = alongX ? s : c;
    const int y = alongX ? c : s;
    if (test && !inside(x, y)) continue;
    rows_[y][x] = color;
  }
}

void CUIFBitmapDrawer::replaceColor(std::uint32_t from, std::uint32_t to) noexcept {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (rows_[y][x] == from) rows_[y][x] = to;
    }
  }
}

void drawBitmapInto(peg::PegBitmap* target, int x, int y, const peg::PegBitmap* source) {
  peg::PegScreen* screen = peg::PegThing::screen();
  TCSI::assertThat(screen != nullptr && target != nullptr && source != nullptr, kSource);
  // A temporary thing covering the whole target serves as the drawing context; rectangles are
  // inclusive, hence the -1.
  peg::PegThing drawing(peg::PegRect(0, 0, target->width - 1, target->height - 1));
  // The begin and end calls must enclose the drawing with the same thing and target.
  screen->beginDrawInto(&drawing, target);
  screen->bitmap(&drawing, peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}, *source);
  screen->endDrawInto(&drawing, target);
}

}  // namespace UIF
