/*
 * Draws three panels in a dialog window, each with the same small picture twice: the left copy
 * stays as drawn, and the right copy is then altered in place by a bitmap drawer. The panel's
 * effect value picks the drawer's operation. Because the drawer works on pixels already on the
 * screen, both copies and their captions are painted first, inside the same beginDraw and endDraw
 * pair.
 */
#include "drawer_page.h"

#include <cstdint>

#include "platform/peg/l32_screen.h"
#include "platform/peg/peg_window.h"
#include "ui/framework/uif/bitmap_drawer.h"

namespace peg_demo {

namespace {

using peg::PegColor;
using peg::PegPoint;
using peg::PegRect;
using peg::pegRgb;

constexpr std::uint32_t kPaper = pegRgb(255, 255, 255);
// The diamond is painted in this colour and the drawer is given the same value to work on, so the
// two must stay equal.
constexpr std::uint32_t kRegion = pegRgb(200, 40, 40);
constexpr std::uint32_t kInk = pegRgb(0, 0, 0);
constexpr std::uint32_t kLight = pegRgb(255, 190, 60);
constexpr std::uint32_t kDeep = pegRgb(90, 0, 0);

PegPoint at(int x, int y) { return PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}; }

// One panel: a title, a white field with a red diamond and a few thin lines,
// the field drawn twice (as drawn, and after the drawer's effect).
class DrawerPanel : public peg::PegThing {
 public:
  enum EEffect { eOutline, eEmboss, eSmooth };
  DrawerPanel(const PegRect& r, EEffect effect, const char* title) : PegThing(r), effect_(effect), title_(title) {}

  void draw() override {
    beginDraw();
    const int x = real().left, y = real().top;
    rectangle(real(), PegColor(kInk, pegRgb(230, 230, 222), peg::eColorFill), 1);
    drawText(at(x + 6, y + 4), title_, PegColor(kInk, 0, peg::eColorNoFill), peg::builtinFont13());
    // The two fields are 60 wide and 68 apart; equal sizes keep the copies comparable, since
    // field() places its shapes from the edges and centre.
    const PegRect before(x + 6, y + 22, x + 66, y + 82);
    const PegRect after(x + 74, y + 22, x + 134, y + 82);
    field(before);
    field(after);
    drawText(at(before.left, before.bottom + 4), "drawn", PegColor(kInk, 0, peg::eColorNoFill),
             peg::builtinFont13());
    drawText(at(after.left, after.bottom + 4), "drawer", PegColor(kInk, 0, peg::eColorNoFill),
             peg::builtinFont13());
    // On another kind of screen the cast gives null and the right field simply stays as drawn.
    if (auto* screen = dynamic_cast<peg::L32Screen*>(PegThing::screen())) {
      // Cut to the clip, so that the drawer is not handed pixels outside the area being redrawn.
      const PegRect visible = after & clip();
      UIF::CUIFBitmapDrawer drawer(screen, visible);
      switch (effect_) {
        case eOutline:
          drawer.outlineColor(kRegion, pegRgb(20, 20, 120), 0x80000000u);
          break;
        case eEmboss:
          drawer.growRegion(kRegion, kRegion, kInk, kInk, kLight, kDeep);
          break;
        case eSmooth:
          drawer.smooth();
          // The second pass works on the result of the first, which softens the edges further.
          drawer.smooth();
          break;
      }
    }
    endDraw();
  }

 private:
  // A white field with a diamond of the region colour and three black lines.
  void field(const PegRect& f) {
    rectangle(f, PegColor(kInk, kPaper, peg::eColorFill), 0);
    const int cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2;
    // One horizontal line per row: dy = -18 gives half = 0, a single point, dy = 5 gives 13, and
    // dy = 0 the full width from cx - 18 to cx + 18.
    for (int dy = -18; dy <= 18; ++dy) {
      const int half = 18 - (dy < 0 ? -dy : dy);
      line(cx - half, cy + dy, cx + half, cy + dy, PegColor(kRegion, 0, 0), 1);
    }
    line(f.left + 3, f.top + 4, f.right - 3, f.top + 4, PegColor(kInk, 0, 0), 1);
    line(f.left + 3, f.bottom - 4, f.right - 8, f.top + 10, PegColor(kInk, 0, 0), 1);
    line(f.left + 4, f.top + 8, f.left + 4, f.bottom - 3, PegColor(kInk, 0, 0), 1);
  }

  EEffect effect_;
  // Kept as a bare pointer, so the text must outlive the panel; string literals do.
  const char* title_;
};

}  // namespace

void buildDrawerPage(peg::PegPresentationManager& pm) {
  pm.setBackgroundColor(pegRgb(0, 80, 96));
  auto* window = new peg::PegDialog(PegRect(8, 8, 471, 263), "Vyx bitmap drawer", nullptr, peg::eFrameRaised);
  window->add(new DrawerPanel(PegRect(14, 40, 155, 150), DrawerPanel::eOutline, "Outline, shadow"), false);
  window->add(new DrawerPanel(PegRect(162, 40, 303, 150), DrawerPanel::eEmboss, "Embossed rim"), false);
  window->add(new DrawerPanel(PegRect(310, 40, 451, 150), DrawerPanel::eSmooth, "Smoothed twice"), false);
  pm.add(window, false);
}

}  // namespace peg_demo
