/*
 * Computes a needle's end points from a rectangle and an angle, and draws the result as a line
 * with two dots. The two steps share nothing but the SNeedle value, and the arithmetic is in whole
 * pixels.
 */
#include "ui/util/uicutil/needle.h"

#include <algorithm>
#include <cstdint>

#include "platform/peg/peg_sincos.h"

namespace UICUtil {

namespace {
constexpr std::uint32_t kBlue = 0x0000BF;
constexpr std::uint32_t kGreen = 0x00BF00;
constexpr std::uint32_t kRed = 0xBF0000;
constexpr int kDotRadius = 3;

void dot(peg::PegThing& thing, int x, int y, std::uint32_t colour) {
  thing.ellipse(peg::PegRect(x - kDotRadius, y - kDotRadius, x + kDotRadius, y + kDotRadius),
                peg::PegColor(colour, colour, peg::eColorFill), 1);
}
}  // namespace

SNeedle needleFor(const peg::PegRect& client, int degrees) noexcept {
  SNeedle needle;
  needle.cx = (client.left + client.right) / 2;
  needle.cy = (client.top + client.bottom) / 2;
  int sine = 0;
  int cosine = 0;
  peg::pegSinCos(degrees, sine, cosine);
  // The 4 pixels leave room for the tip's dot of radius 3. A 100 by 60 client gives 30 - 4 = 26.
  const int radius = std::min(client.width(), client.height()) / 2 - 4;
  // Sine and cosine come scaled by 1024, so the product is formed before dividing. At 90 degrees
  // and radius 26 the tip lies 26 pixels above the centre; y is subtracted because it grows
  // downwards.
  needle.tipX = needle.cx + cosine * radius / 1024;
  needle.tipY = needle.cy - sine * radius / 1024;
  return needle;
}

void drawNeedle(peg::PegThing& thing, const SNeedle& needle) {
  thing.line(needle.cx, needle.cy, needle.tipX, needle.tipY, peg::PegColor(kBlue, kBlue, peg::eColorNoFill), 1);
  // The dots come after the line so that they cover its ends.
  dot(thing, needle.cx, needle.cy, kGreen);
  dot(thing, needle.tipX, needle.tipY, kRed);
}

}  // namespace UICUtil
