// A bitmap provider of a bitmap compiled into the program (not owned).
#pragma once

#include "ui/framework/uif/bitmap_provider.h"

namespace UIF {

class CUIFSimpleBitmapProvider : public IUIFBitmapProvider {
 public:
  // A 16-bit bitmap with transparent colour 255 keys out white, with 224
  // pure red.
  explicit CUIFSimpleBitmapProvider(peg::PegBitmap* bitmap) noexcept;
  peg::PegBitmap* getBitmap() override { return bitmap_; }

 private:
  peg::PegBitmap* bitmap_;
};

}  // namespace UIF
