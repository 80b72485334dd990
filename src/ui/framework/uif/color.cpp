#include "ui/framework/uif/color.h"

#include <algorithm>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_types.h"

namespace UIF {

namespace {

// The integer lightness-hue-saturation conversion: all three on 0 to 252,
// channels on 0 to 255, hue 168 for greys.
constexpr int kHlsMax = 252;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

struct SHls {
  int hue;
  int lightness;
  int saturation;
};

SHls toHls(int r, int g, int b) noexcept {
  const int cMax = std::max({r, g, b});
  const int cMin = std::min({r, g, b});
  SHls out{kUndefinedHue, ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax), 0};
  if (cMax == cMin) return out;
  const int sum = cMax + cMin;
  const int span = cMax - cMin;
  if (out.lightness <= kHlsMax / 2) {
    out.saturation = (span * kHlsMax + sum / 2) / sum;
  } else {
    out.saturation = (span * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  }
  const int rDelta = ((cMax - r) * (kHlsMax / 6) + span / 2) / span;
  const int gDelta = ((cMax - g) * (kHlsMax / 6) + span / 2) / span;
  const int bDelta = ((cMax - b) * (kHlsMax / 6) + span / 2) / span;
  if (r == cMax) out.hue = bDelta - gDelta;
  else if (g == cMax) out.hue = kHlsMax / 3 + rDelta - bDelta;
  else out.hue = 2 * kHlsMax / 3 + gDelta - rDelta;
  if (out.hue < 0) out.hue += kHlsMax;
  if (out.hue > kHlsMax) out.hue -= kHlsMax;
  return out;
}

int hueToChannel(int n1, int n2, int hue) noexcept {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) {
    return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  }
  return n1;
}

std::uint8_t toChannel(int v) noexcept { return static_cast<std::uint8_t>(std::clamp(v, 0, kRgbMax)); }

void fromHls(const SHls& c, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) noexcept {
  if (c.saturation == 0) {
    r = g = b = toChannel(c.lightness * kRgbMax / kHlsMax);
    return;
  }
  const int l = c.lightness, s = c.saturation;
  const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax
                                  : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * l - m2;
  const auto channel = [&](int hue) {
    return toChannel((hueToChannel(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax);
  };
  r = channel(c.hue + kHlsMax / 3);
  g = channel(c.hue);
  b = channel(c.hue - kHlsMax / 3);
}

}  // namespace

CUIFColor::CUIFColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                     std::uint8_t transparency) noexcept {
  setAlpha(transparency);
  setRgb(red, green, blue);
}

CUIFColor CUIFColor::fromValue(std::uint32_t value) noexcept {
  CUIFColor c;
  c.value_ = value;
  c.isSet_ = c.isValid_ = true;
  return c;
}

void CUIFColor::setRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept {
  if ((red == 0 || red == 128) && green == 255 && blue == 255) {
    red = 160;
    green = 240;
    blue = 245;
  }
  setRgbValue(peg::pegRgb(red, green, blue));
}

void CUIFColor::setRgbValue(std::uint32_t rgb) noexcept {
  value_ = (value_ & 0xFF000000u) | (rgb & 0xFFFFFFu);
  isSet_ = isValid_ = true;
}

void CUIFColor::setAlpha(std::uint8_t transparency) noexcept {
  value_ = (value_ & 0xFFFFFFu) | (static_cast<std::uint32_t>(transparency) << 24);
}

void CUIFColor::setBlendStyle(std::int32_t style) noexcept {
  blendStyle_ = style;
  isSet_ = isValid_ = true;
}

void CUIFColor::setValid(bool valid) noexcept {
  isValid_ = valid;
  isSet_ = true;
}

void CUIFColor::getRgb(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const noexcept {
  if (!isValid_) {
    red = green = blue = 0;
    return;
  }
  red = static_cast<std::uint8_t>(value_ >> 16);
  green = static_cast<std::uint8_t>(value_ >> 8);
  blue = static_cast<std::uint8_t>(value_);
}

bool CUIFColor::isBright() const noexcept {
  std::uint8_t r, g, b;
  getRgb(r, g, b);
  return r + g + b > 450;
}

std::uint8_t CUIFColor::getPegFlags() const noexcept {
  switch (blendStyle_) {
    case 1:
      return peg::eColorLightGradient;
    case 2:
      return peg::eColorDarkGradient;
    default:
      return peg::eColorFill;
  }
}

void CUIFColor::adjustBrightness(std::int32_t delta) noexcept {
  if (!isValid_) return;
  std::uint8_t r, g, b;
  getRgb(r, g, b);
  SHls hls = toHls(r, g, b);
  hls.lightness = std::clamp(hls.lightness + delta, 0, kHlsMax);
  fromHls(hls, r, g, b);
  value_ = (value_ & 0xFF000000u) | peg::pegRgb(r, g, b);
}

std::uint32_t CUIFColor::blendOver(std::uint32_t existing) const noexcept {
  return peg::pegBlend(existing, value_);
}

}  // namespace UIF
