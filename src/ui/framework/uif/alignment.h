// The placement rule of an item in an area: where an item of a given size
// goes (left, centre or right; top, centre or bottom, each with an offset),
// and whether its room is taken out of what remains of the area, so that
// items can be laid out one after another. A plain value, copied freely.
#pragma once

#include <cstdint>

#include "platform/peg/peg_types.h"

namespace UIF {

class CUIFAlignment {
 public:
  enum EMode : std::int32_t { eStart = 0, eCenter = 1, eEnd = 2 };

  // Centred both ways, no offsets, shrinking.
  CUIFAlignment() = default;
  CUIFAlignment(std::int32_t horizontalMode, std::int32_t horizontalOffset, std::int32_t verticalMode,
                std::int32_t verticalOffset, bool shrink) noexcept;

  void set(std::int32_t horizontalMode, std::int32_t horizontalOffset, std::int32_t verticalMode,
           std::int32_t verticalOffset, bool shrink) noexcept;
  void setShrink(bool shrink) noexcept { shrink_ = shrink; }
  void setHorizontal(std::int32_t mode, std::int32_t offset) noexcept;
  void setVertical(std::int32_t mode, std::int32_t offset) noexcept;

  bool getShrink() const noexcept { return shrink_; }
  std::int32_t getHorizontalMode() const noexcept { return horizontalMode_; }
  std::int16_t getHorizontalOffset() const noexcept { return static_cast<std::int16_t>(horizontalOffset_); }
  std::int32_t getVerticalMode() const noexcept { return verticalMode_; }
  std::int16_t getVerticalOffset() const noexcept { return static_cast<std::int16_t>(verticalOffset_); }

  // The rectangle of a width x height item in the area. When `remaining` is
  // given and the rule shrinks, the item's columns (left or right aligned)
  // or rows (centred horizontally) are taken out of it, up to the item's own
  // edge; without shrinking it becomes a copy of the area. A mode other than
  // 0, 1 and 2 places at coordinate 0.
  peg::PegRect computeRect(const peg::PegRect& area, std::int32_t width, std::int32_t height,
                           peg::PegRect* remaining) const noexcept;

 private:
  bool shrink_ = true;
  std::int32_t horizontalMode_ = eCenter;
  std::int32_t horizontalOffset_ = 0;
  std::int32_t verticalMode_ = eCenter;
  std::int32_t verticalOffset_ = 0;
};

}  // namespace UIF
