// The UI colour: a 0xAARRGGBB value whose top byte is a transparency, with
// the flags that tell an explicit colour, an explicit absence of colour and
// no colour at all apart, and the blend style of the screen's special fills.
//
// Transparency t: 0 draws the colour opaque; t > 0 mixes each channel as
// existing x t / 255 + colour x (255 - t) / 255 (two integer divisions,
// summed), the kit's rule (peg::pegBlend). A set colour that is not valid is
// an explicit "none": a style copies it and so removes a fill, and nothing
// is drawn with it. A plain value, copied freely.
#pragma once

#include <cstdint>

namespace UIF {

class CUIFColor {
 public:
  // No colour: value 0, neither set nor valid.
  CUIFColor() = default;
  // Set; valid or an explicit absence of colour.
  explicit CUIFColor(bool valid) noexcept : isSet_(true), isValid_(valid) {}
  CUIFColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t transparency = 0) noexcept;

  static CUIFColor fromValue(std::uint32_t value) noexcept;

  void clear() noexcept { *this = CUIFColor(); }
  void copyFrom(const CUIFColor& other) noexcept { *this = other; }
  void assign(const CUIFColor& other) noexcept { *this = other; }

  // Set and valid; a light cyan written as red 0 or 128 with green and blue
  // 255 becomes the UI's own (160, 240, 245). The transparency stays.
  void setRgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) noexcept;
  // The low 24 bits replace red, green and blue; set and valid.
  void setRgbValue(std::uint32_t rgb) noexcept;
  // Only the top byte; the flags stay.
  void setAlpha(std::uint8_t transparency) noexcept;
  void setBlendStyle(std::int32_t style) noexcept;
  void setValid(bool valid) noexcept;

  std::uint32_t getValue() const noexcept { return value_; }
  bool isValid() const noexcept { return isValid_; }
  bool isSet() const noexcept { return isSet_; }
  std::int32_t getBlendStyle() const noexcept { return blendStyle_; }
  std::uint8_t getAlpha() const noexcept { return static_cast<std::uint8_t>(value_ >> 24); }
  // Black when the colour is not valid.
  void getRgb(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const noexcept;
  // Red + green + blue above 450.
  bool isBright() const noexcept;
  // The kit's flag byte of the blend style: 0x21 for 1, 0x11 for 2, else 0x01.
  std::uint8_t getPegFlags() const noexcept;
  // Moves the lightness (on the scale 0 to 252 of the integer
  // lightness-hue-saturation conversion) by delta, clamped; only a valid
  // colour changes, and its transparency stays.
  void adjustBrightness(std::int32_t delta) noexcept;

  // The colour drawn over an existing 0x00RRGGBB pixel by the transparency
  // rule; the result's top byte is 0.
  std::uint32_t blendOver(std::uint32_t existing) const noexcept;

 private:
  std::uint32_t value_ = 0;
  bool isSet_ = false;
  bool isValid_ = false;
  std::int32_t blendStyle_ = 0;
};

}  // namespace UIF
