// The small value types of the GUI kit: points, inclusive rectangles, colours
// and the numbers of the kit's message types.
//
// Rectangles are inclusive on all four sides: (0, 0, 479, 271) is 480 x 272
// pixels. Coordinates are signed 16-bit, as the widgets store them.
#pragma once

#include <algorithm>
#include <cstdint>

namespace peg {

struct PegPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;

  friend bool operator==(const PegPoint&, const PegPoint&) = default;
};

struct PegRect {
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t right = -1;
  std::int16_t bottom = -1;

  constexpr PegRect() = default;
  constexpr PegRect(int l, int t, int r, int b) noexcept
      : left(static_cast<std::int16_t>(l)),
        top(static_cast<std::int16_t>(t)),
        right(static_cast<std::int16_t>(r)),
        bottom(static_cast<std::int16_t>(b)) {}

  constexpr int width() const noexcept { return right - left + 1; }
  constexpr int height() const noexcept { return bottom - top + 1; }
  constexpr bool isEmpty() const noexcept { return right < left || bottom < top; }
  constexpr bool contains(int x, int y) const noexcept {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
  constexpr bool contains(PegPoint p) const noexcept { return contains(p.x, p.y); }
  constexpr bool overlaps(const PegRect& o) const noexcept { return !(*this & o).isEmpty(); }
  constexpr void shift(int dx, int dy) noexcept {
    *this = PegRect(left + dx, top + dy, right + dx, bottom + dy);
  }
  // The common part; empty (right < left or bottom < top) when they do not meet.
  friend constexpr PegRect operator&(const PegRect& a, const PegRect& b) noexcept {
    return PegRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                   std::min(a.bottom, b.bottom));
  }
  // The smallest rectangle holding both; an empty side takes no part.
  friend constexpr PegRect operator|(const PegRect& a, const PegRect& b) noexcept {
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return PegRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom));
  }
  friend bool operator==(const PegRect&, const PegRect&) = default;
};

// Colour flag bits: bit 0x01 fills with the background; 0x21 and 0x11 are the
// two special fills of the blend styles (a light and a dark gradient).
enum PegColorFlags : std::uint8_t {
  eColorNoFill = 0x00,
  eColorFill = 0x01,
  eColorDarkGradient = 0x11,
  eColorLightGradient = 0x21,
};

// A drawing colour: foreground (lines, frames, text), background (fills) and
// the flag byte. Values are 0xTTRRGGBB; a top byte t > 0 is a transparency:
// each channel becomes existing x t / 255 + colour x (255 - t) / 255.
struct PegColor {
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
  std::uint8_t flags = eColorNoFill;

  constexpr PegColor() = default;
  constexpr PegColor(std::uint32_t fg, std::uint32_t bg, std::uint8_t f) noexcept
      : foreground(fg), background(bg), flags(f) {}
};

// The message types the kit produces and understands. Signals of a thing
// with id i are eFirstSignal + i x 16 + n (n 0 to 15).
enum PegMessageType : std::uint16_t {
  eMsgDestroy = 3,
  eMsgClose = 6,
  eMsgHide = 7,
  eMsgShow = 8,
  eMsgPointerMove = 9,
  eMsgLButtonDown = 10,
  eMsgLButtonUp = 11,
  eMsgDraw = 14,
  eMsgExit = 21,
  eMsgTimer = 31,
  eMsgKeyDown = 32,
  eMsgKeyUp = 33,
  eMsgCut = 34,
  eMsgCopy = 35,
  eMsgPaste = 36,
  eMsgZoomBegin = 42,
  eMsgZoom = 43,
  eMsgZoomEnd = 44,
  eMsgRotateBegin = 45,
  eMsgRotate = 46,
  eMsgRotateEnd = 47,
  eMsgPanBegin = 48,
  eMsgPan = 49,
  eMsgPanEnd = 50,
  eMsgTwoFingerTap = 51,
  eMsgFirstSignal = 128,
  eMsgFirstUser = 0x4000,
};

constexpr std::uint16_t pegSignal(std::uint16_t id, std::uint8_t n) noexcept {
  return static_cast<std::uint16_t>(eMsgFirstSignal + id * 16 + n);
}

// Status bits of a thing.
enum PegStatus : std::uint16_t {
  eStatusVisible = 0x0001,
  // Carried for the things that set them (a window that would take the
  // keyboard when clicked, one that could be moved by its frame); nothing in
  // the kit acts on them.
  eStatusAcceptFocus = 0x0008,
  eStatusMoveable = 0x0010,
  // A part of its parent's own (a list's scroll bar), not one of the
  // things the parent holds for its user.
  eStatusNonClient = 0x0020,
  eStatusModal = 0x0100,
  eStatusHasCapture = 0x0800,
  eStatusOnTop = 0x4000,
};

// The screen's bitmap drawing effects.
enum PegBitmapEffect : std::uint8_t {
  eEffectNone = 0,
  eEffectShadowed = 1,
  eEffectGreyed = 3,
};

// A 0x00RRGGBB value from its channels.
constexpr std::uint32_t pegRgb(unsigned r, unsigned g, unsigned b) noexcept {
  return ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}

}  // namespace peg
