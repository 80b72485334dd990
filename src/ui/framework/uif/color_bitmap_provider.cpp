#include "ui/framework/uif/color_bitmap_provider.h"

#include "platform/peg/peg_thing.h"

namespace UIF {

CUIFColorBitmapProvider::CUIFColorBitmapProvider(const CUIFColor& fill, const CUIFColor& frame,
                                                 const CUIFAlignment& alignment) noexcept
    : alignment_(alignment), fill_(fill), frame_(frame) {}

void CUIFColorBitmapProvider::setSize(std::int16_t width, std::int16_t height) noexcept {
  width_ = width;
  height_ = height;
}

void CUIFColorBitmapProvider::drawMissing(peg::PegThing* caller) {
  if (caller == nullptr) return;
  const peg::PegRect& client = caller->client();
  if (width_ <= 0 || height_ <= 0) {
    width_ = static_cast<std::int16_t>(client.width() - 6);
    height_ = static_cast<std::int16_t>(client.height() - 6);
  }
  const peg::PegRect at = alignment_.computeRect(client, width_, height_, nullptr);
  caller->rectangle(at, peg::PegColor(frame_.getValue(), fill_.getValue(), peg::eColorFill), 1);
}

}  // namespace UIF
