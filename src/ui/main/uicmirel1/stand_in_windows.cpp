/*
 * Shows a placeholder window: one panel with the wallpaper, or plain white, and the window's name
 * at the top. `createWidgets` builds the panel and `hide` takes it down. `panel_` is null exactly
 * while nothing is shown, so repeated calls of either do nothing, and the window can be shown
 * again after hiding.
 */
#include "ui/main/uicmirel1/stand_in_windows.h"

#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/presentation_models.h"

namespace UICMirel1 {
namespace {

// The wallpaper of the current skin, when one is published and decoded.
const peg::PegBitmap* wallpaper() {
  UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
  // Each step may yield null, and the null is carried through to the result, which makes the panel
  // paint itself white.
  UIF::CUIFPresentationModel* model = factory != nullptr ? factory->getBackgroundImageModel() : nullptr;
  UIF::IUIFBitmapProvider* provider = model != nullptr ? model->getBitmapProvider() : nullptr;
  return provider != nullptr ? provider->getBitmap() : nullptr;
}

class CNamePanel final : public peg::PegThing {
 public:
  // Only the pointer is kept, so the name's characters must outlive the panel.
  CNamePanel(const peg::PegRect& r, const char* name) : PegThing(r), name_(name) {}
  void draw() override {
    const peg::PegFont* font = peg::builtinFont16();
    const peg::PegRect r = real();
    const peg::PegPoint corner{r.left, r.top};
    beginDraw();
    if (const peg::PegBitmap* picture = wallpaper()) {
      bitmap(corner, *picture);
    } else {
      rectangle(r, peg::PegColor(peg::pegRgb(255, 255, 255), peg::pegRgb(255, 255, 255), peg::eColorFill), 1);
    }
    // Centred along the top edge, clear of whatever the wallpaper shows in
    // its middle.
    const int w = peg::textWidth(name_, font);
    // The edges are inclusive, hence the +1: from 0 to 639 with a text 100 wide, the name starts
    // at (640 - 100) / 2 = 270.
    const peg::PegPoint where{static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - w) / 2),
                              static_cast<std::int16_t>(r.top + CUIWinStandIn::kNameTop)};
    drawText(where, name_, peg::PegColor(0, 0, peg::eColorNoFill), font);
    // Children come after the background and the name, so they appear on top.
    drawChildren();
    endDraw();
  }

 private:
  const char* const name_;
};

}  // namespace

CUIWinStandIn::~CUIWinStandIn() { hide(); }

void CUIWinStandIn::createWidgets(peg::PegThing* parent) {
  if (parent == nullptr || panel_ != nullptr) return;
  panel_ = new CNamePanel(parent->real(), name_);
  // The widgets go in before the panel joins the parent, so it arrives there complete.
  addWidgets(panel_);
  parent->add(panel_, true);
}

void CUIWinStandIn::hide() {
  if (panel_ == nullptr) return;
  // Detached before it is deleted, so that the parent keeps no pointer to a dead panel.
  if (peg::PegThing* parent = panel_->parent()) parent->remove(panel_, true);
  // The panel deletes the window's own widgets.
  delete panel_;
  // Cleared before `onHidden`, so a `hide` called from there returns at once.
  panel_ = nullptr;
  onHidden();
}

}  // namespace UICMirel1
