// A provider without bitmap that draws a framed, filled rectangle in the
// caller's client area instead: placeholders and colour swatches.
#pragma once

#include <cstdint>

#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/color.h"

namespace UIF {

class CUIFColorBitmapProvider : public IUIFBitmapProvider {
 public:
  CUIFColorBitmapProvider() = default;
  CUIFColorBitmapProvider(const CUIFColor& fill, const CUIFColor& frame, const CUIFAlignment& alignment) noexcept;

  void setAlignment(const CUIFAlignment& alignment) noexcept { alignment_ = alignment; }
  void setFillColor(const CUIFColor& color) noexcept { fill_ = color; }
  void setFrameColor(const CUIFColor& color) noexcept { frame_ = color; }
  // 0 or less: the caller's client size less 6, fixed at the first drawing.
  void setSize(std::int16_t width, std::int16_t height) noexcept;
  std::int16_t getWidth() const noexcept { return width_; }
  std::int16_t getHeight() const noexcept { return height_; }

  peg::PegBitmap* getBitmap() override { return nullptr; }
  void drawMissing(peg::PegThing* caller) override;

 private:
  CUIFAlignment alignment_;
  CUIFColor fill_;
  CUIFColor frame_;
  std::int16_t width_ = 0;
  std::int16_t height_ = 0;
};

}  // namespace UIF
