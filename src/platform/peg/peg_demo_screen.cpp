#include "platform/peg/peg_demo_screen.h"

#include <array>
#include <cstdint>

#include "platform/peg/peg_window.h"

namespace peg {

namespace {

constexpr std::uint32_t kInk = pegRgb(0, 0, 0);

// A 12 x 12 bitmap of 8-bit pixels: a red diamond on a keyed-out background,
// with a blue centre.
struct DemoBitmap {
  std::array<std::uint8_t, 144> pixels{};
  std::array<std::uint32_t, 256> palette{};
  PegBitmap bitmap;

  DemoBitmap() {
    palette[0] = pegRgb(255, 0, 255);
    palette[1] = pegRgb(220, 30, 30);
    palette[2] = pegRgb(30, 60, 220);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int d = std::abs(2 * x - 11) + std::abs(2 * y - 11);
        pixels[static_cast<std::size_t>(y * 12 + x)] = d <= 4 ? 2 : d <= 11 ? 1 : 0;
      }
    }
    bitmap.flags = eBitmapTransparent | eBitmapOwnPalette;
    bitmap.bitsPerPixel = 8;
    bitmap.width = 12;
    bitmap.height = 12;
    bitmap.transparentColor = 0;
    bitmap.pixels = pixels.data();
    bitmap.palette = palette.data();
  }
};

class DemoCanvas : public PegThing {
 public:
  explicit DemoCanvas(const PegRect& r) : PegThing(r, 1) {}

  void draw() override {
    static const DemoBitmap picture;
    beginDraw();
    const int x = real().left, y = real().top;
    rectangle(real(), PegColor(kInk, pegRgb(250, 250, 240), eColorFill), 1);
    // Fills: plain, the two special fills, a half-transparent one over them.
    rectangle(PegRect(x + 8, y + 8, x + 67, y + 47), PegColor(kInk, pegRgb(40, 120, 200), eColorFill), 1);
    rectangle(PegRect(x + 76, y + 8, x + 135, y + 47),
              PegColor(kInk, pegRgb(40, 120, 200), eColorLightGradient), 2);
    rectangle(PegRect(x + 144, y + 8, x + 203, y + 47),
              PegColor(kInk, pegRgb(40, 120, 200), eColorDarkGradient), 0);
    rectangle(PegRect(x + 40, y + 28, x + 171, y + 59),
              PegColor(kInk, 0x80000000u | pegRgb(255, 200, 0), eColorFill), 0);
    // Lines: widths 1, 2 and 5, a diagonal and a steep one.
    line(x + 216, y + 10, x + 300, y + 10, PegColor(kInk, 0, 0), 1);
    line(x + 216, y + 20, x + 300, y + 20, PegColor(pegRgb(200, 0, 0), 0, 0), 2);
    line(x + 216, y + 34, x + 300, y + 34, PegColor(pegRgb(0, 140, 0), 0, 0), 5);
    line(x + 216, y + 44, x + 300, y + 64, PegColor(kInk, 0, 0), 1);
    line(x + 310, y + 8, x + 320, y + 64, PegColor(pegRgb(0, 0, 200), 0, 0), 3);
    // Ellipses: filled and framed, framed only, a circle.
    ellipse(PegRect(x + 330, y + 8, x + 409, y + 47), PegColor(kInk, pegRgb(120, 200, 120), eColorFill), 2);
    ellipse(PegRect(x + 8, y + 70, x + 47, y + 109), PegColor(pegRgb(200, 0, 0), 0, eColorNoFill), 1);
    // The bitmap plain, shadowed and greyed.
    bitmap(PegPoint{static_cast<std::int16_t>(x + 60), static_cast<std::int16_t>(y + 80)}, picture.bitmap);
    bitmap(PegPoint{static_cast<std::int16_t>(x + 80), static_cast<std::int16_t>(y + 80)}, picture.bitmap,
           eEffectShadowed);
    bitmap(PegPoint{static_cast<std::int16_t>(x + 100), static_cast<std::int16_t>(y + 80)}, picture.bitmap,
           eEffectGreyed);
    // Text in both fonts; the euro sign as a byte and as a numbered character.
    drawText(PegPoint{static_cast<std::int16_t>(x + 130), static_cast<std::int16_t>(y + 72)},
             "Sewing 13 px: 0123456789 \x80 &#8364;", PegColor(kInk, 0, eColorNoFill), builtinFont13());
    drawText(PegPoint{static_cast<std::int16_t>(x + 130), static_cast<std::int16_t>(y + 90)},
             "Embroidery 16 px: \xC4\xD6\xDC\xE4\xF6\xFC\xDF", PegColor(kInk, pegRgb(255, 255, 160), eColorFill),
             builtinFont16());
    drawChildren();
    endDraw();
  }
};

}  // namespace

void buildDemoScreen(PegPresentationManager& pm) {
  pm.setBackgroundColor(pegRgb(0, 80, 96));
  auto* window = new PegDialog(PegRect(8, 8, 471, 263), "Vyx GUI kit", nullptr, eFrameRaised);
  window->add(new DemoCanvas(PegRect(14, 32, 465, 157)), false);
  pm.add(window, false);
  auto* note = new PegMessageWindow("Note", "The screen of the machine, 480 x 272.",
                                    eMessageOkButton | eMessageThickFrame);
  pm.center(note);
  PegRect r = note->real();
  r.shift(0, 60);
  note->resize(r);
  pm.add(note, false);
}

}  // namespace peg
