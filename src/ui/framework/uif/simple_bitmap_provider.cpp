/*
 * Wraps a bitmap and rewrites its key colour in place; wrapping it twice is harmless, as the new
 * values match neither test.
 */
#include "ui/framework/uif/simple_bitmap_provider.h"

namespace UIF {

CUIFSimpleBitmapProvider::CUIFSimpleBitmapProvider(peg::PegBitmap* bitmap) noexcept : bitmap_(bitmap) {
  if (bitmap_ == nullptr || bitmap_->bitsPerPixel != 16) return;
  if (bitmap_->transparentColor == 255) {
    bitmap_->transparentColor = 0xFFFFFFu;
  } else if (bitmap_->transparentColor == 224) {
    bitmap_->transparentColor = 0xFF0000u;
  }
}

}  // namespace UIF
