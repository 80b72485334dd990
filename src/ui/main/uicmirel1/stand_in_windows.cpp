#include "ui/main/uicmirel1/stand_in_windows.h"

#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/visual_aspect.h"

namespace UICMirel1 {
namespace {

// The wallpaper of the current skin, when one is published and decoded.
const peg::PegBitmap* wallpaper() {
  UIF::IUIFBitmapStreamFactory* factory = UIF::IUIFBitmapStreamFactory::getInstance();
  UIF::CUIFPresentationModel* model = factory != nullptr ? factory->getBackgroundImageModel() : nullptr;
  UIF::IUIFBitmapProvider* provider = model != nullptr ? model->getBitmapProvider() : nullptr;
  return provider != nullptr ? provider->getBitmap() : nullptr;
}

class CNamePanel final : public peg::PegThing {
 public:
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
    const peg::PegPoint where{static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - w) / 2),
                              static_cast<std::int16_t>(r.top + CUIWinStandIn::kNameTop)};
    drawText(where, name_, peg::PegColor(0, 0, peg::eColorNoFill), font);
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
  addWidgets(panel_);
  parent->add(panel_, true);
}

void CUIWinStandIn::hide() {
  if (panel_ == nullptr) return;
  if (peg::PegThing* parent = panel_->parent()) parent->remove(panel_, true);
  // The panel deletes the window's own widgets.
  delete panel_;
  panel_ = nullptr;
  onHidden();
}

void CUIWinEmbroidery::addWidgets(peg::PegThing* panel) {
  auto* const embroidery = dynamic_cast<UICEby::CUICEbyApp*>(getSubApp());
  UICEby::CUICEbyDrawer* const drawer = embroidery != nullptr ? embroidery->getDrawer() : nullptr;
  if (drawer == nullptr) return;
  const peg::PegRect& area = panel->real();
  auto* const drawing = new UIF::CUIFPanel(
      static_cast<std::int16_t>(area.left), static_cast<std::int16_t>(area.top + kDrawingTop),
      static_cast<std::uint16_t>(area.right - area.left + 1), static_cast<std::uint16_t>(area.bottom - area.top + 1 - kDrawingTop),
      drawer, 0, UICEby::CUICEbyDrawer::eOptionHoop | UICEby::CUICEbyDrawer::eOptionGrid);
  // A look of its own, so that the widget draws its model's picture.
  drawing->getVisualAspect(0)->fillColor() = UIF::CUIFColor(255, 255, 255);
  panel->add(drawing, false);
  // The control's state and page, at the left of the name's line.
  UICEby::CUICEbyControlModel* const control = embroidery->getControl();
  if (control == nullptr) return;
  auto* const state = new UIF::CUIFPanel(static_cast<std::int16_t>(area.left + kStateMargin),
                                         static_cast<std::int16_t>(area.top + kStateTop), kStateWidth, kStateHeight, control->getModelStateText(), 0, 0);
  UIF::CUIFVisualAspect* const look = state->getVisualAspect(0);
  look->fillColor() = UIF::CUIFColor(255, 255, 255);
  const UIF::CUIFAlignment left(UIF::CUIFAlignment::eStart, 2, UIF::CUIFAlignment::eCenter, 0, false);
  look->valueText()->set(nullptr, left, UIF::CUIFColor(0, 0, 0), peg::builtinFont16());
  panel->add(state, false);
}

}  // namespace UICMirel1
