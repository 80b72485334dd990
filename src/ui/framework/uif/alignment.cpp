/*
 * Computes where an item of a given size lies in an area and cuts its room out of what remains.
 * Each axis is placed on its own from a mode and an offset, then the remaining rectangle is
 * narrowed by moving one or two of its edges. Coordinates are inclusive, which is where the +1 and
 * -1 terms come from.
 */
#include "ui/framework/uif/alignment.h"

namespace UIF {

namespace {

// One axis: the start coordinate of an item of the given extent between the
// area's first and last coordinate; 32-bit sums, a 16-bit result.
std::int16_t place(std::int32_t mode, std::int32_t offset, std::int32_t first, std::int32_t last,
                   std::int32_t extent) noexcept {
  switch (mode) {
    case CUIFAlignment::eStart:
      return static_cast<std::int16_t>(first + offset);
    case CUIFAlignment::eCenter:
      // In an area from 0 to 99 an item of extent 20 starts at (99 - 0 + 1 - 20) / 2 = 40. A
      // positive offset moves it toward the far end.
      return static_cast<std::int16_t>((last - first + 1 - extent) / 2 + first + offset);
    case CUIFAlignment::eEnd:
      // Here the offset counts inward from the far end: extent 20 and offset 5 in 0 to 99 start at
      // 75 and end at 94.
      return static_cast<std::int16_t>(last - extent - offset + 1);
    default:
      return 0;
  }
}

}  // namespace

CUIFAlignment::CUIFAlignment(std::int32_t horizontalMode, std::int32_t horizontalOffset,
                             std::int32_t verticalMode, std::int32_t verticalOffset, bool shrink) noexcept {
  set(horizontalMode, horizontalOffset, verticalMode, verticalOffset, shrink);
}

void CUIFAlignment::set(std::int32_t horizontalMode, std::int32_t horizontalOffset,
                        std::int32_t verticalMode, std::int32_t verticalOffset, bool shrink) noexcept {
  setHorizontal(horizontalMode, horizontalOffset);
  setVertical(verticalMode, verticalOffset);
  shrink_ = shrink;
}

void CUIFAlignment::setHorizontal(std::int32_t mode, std::int32_t offset) noexcept {
  horizontalMode_ = mode;
  horizontalOffset_ = offset;
}

void CUIFAlignment::setVertical(std::int32_t mode, std::int32_t offset) noexcept {
  verticalMode_ = mode;
  verticalOffset_ = offset;
}

peg::PegRect CUIFAlignment::computeRect(const peg::PegRect& area, std::int32_t width, std::int32_t height,
                                        peg::PegRect* remaining) const noexcept {
  const std::int16_t x = place(horizontalMode_, horizontalOffset_, area.left, area.right, width);
  const std::int16_t y = place(verticalMode_, verticalOffset_, area.top, area.bottom, height);
  const peg::PegRect result(x, y, static_cast<std::int16_t>(x + width - 1),
                            static_cast<std::int16_t>(y + height - 1));
  if (remaining == nullptr) return result;
  if (!shrink_) {
    // The caller may pass the area itself as the remaining rectangle; the result is already
    // computed by then, so changing it is harmless here and below.
    if (remaining != &area) *remaining = area;
    return result;
  }
  const bool atSide = horizontalMode_ == eStart || horizontalMode_ == eEnd;
  const bool atTopOrBottom = verticalMode_ == eStart || verticalMode_ == eEnd;
  // Only the cut edges are written, so the caller must have filled the rectangle beforehand. The
  // new edge is the item's own last or first coordinate, not the one beyond it.
  if (horizontalMode_ == eStart) remaining->left = result.right;
  else if (horizontalMode_ == eEnd) remaining->right = result.left;
  else if (horizontalMode_ == eCenter && !atTopOrBottom) remaining->left = result.right;
  // An item centred both ways moves the left edge above and the top edge here, which leaves the
  // part to its lower right.
  if (!atSide) {
    if (verticalMode_ == eStart || verticalMode_ == eCenter) remaining->top = result.bottom;
    else if (verticalMode_ == eEnd) remaining->bottom = result.top;
  }
  return result;
}

}  // namespace UIF
