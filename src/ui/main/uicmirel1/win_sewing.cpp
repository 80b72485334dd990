#include "ui/main/uicmirel1/win_sewing.h"

#include <algorithm>
#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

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
  explicit CNamePanel(const peg::PegRect& r) : PegThing(r) {}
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
    const int w = peg::textWidth(CUIWinSewing::kName, font);
    const peg::PegPoint where{static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - w) / 2),
                              static_cast<std::int16_t>(r.top + CUIWinSewing::kNameTop)};
    drawText(where, CUIWinSewing::kName, peg::PegColor(0, 0, peg::eColorNoFill), font);
    drawChildren();
    endDraw();
  }
};

// A panel on the model that shows the model's text centred in black on
// white, in every state the model can put it in.
UIF::CUIFPanel* makeTextField(int left, UIF::CUIFPresentationModel* model) {
  auto* field = new UIF::CUIFPanel(static_cast<std::int16_t>(left), CUIWinSewing::kFieldTop, CUIWinSewing::kFieldWidth,
                                   CUIWinSewing::kFieldHeight, model, 0, 0);
  for (std::int32_t state : {0, 2, 4}) {
    UIF::CUIFVisualAspect* aspect = field->getVisualAspect(state);
    aspect->fillColor() = UIF::CUIFColor(255, 255, 255);
    aspect->drawMode() = 1;
    aspect->valueText()->set(model->getTextProvider(), UIF::CUIFAlignment(), UIF::CUIFColor(0, 0, 0),
                             peg::builtinFont16());
  }
  return field;
}

}  // namespace

CUIWinSewing::~CUIWinSewing() { hide(); }

void CUIWinSewing::createWidgets(peg::PegThing* parent) {
  if (parent == nullptr || panel_ != nullptr) return;
  panel_ = new CNamePanel(parent->real());
  if (getModelStitchWidth() != nullptr && getModelStitchLength() != nullptr) {
    widthField_ = makeTextField(kWidthFieldLeft, getModelStitchWidth());
    lengthField_ = makeTextField(kLengthFieldLeft, getModelStitchLength());
    panel_->add(widthField_, false);
    panel_->add(lengthField_, false);
  }
  addCombinationPreview(*panel_);
  parent->add(panel_, true);
}

void CUIWinSewing::addCombinationPreview(peg::PegThing& panel) {
  UICSew::CUICSewStitchSnapshotCombination* combination = getStitchSnapshotCombination();
  if (combination == nullptr) return;
  const peg::PegRect r = panel.real();
  const int width = std::min(kPreviewWidth, r.right - r.left + 1);
  auto* preview = new UIF::CUIFPanel(static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - width) / 2),
                                     static_cast<std::int16_t>(r.top + kPreviewTop), static_cast<std::uint16_t>(width),
                                     kPreviewHeight, combination, 0, kPreviewStyle);
  // A plain aspect, so that the panel shows its model's drawing.
  preview->getVisualAspect(0);
  panel.add(preview, false);
}

void CUIWinSewing::hide() {
  if (panel_ == nullptr) return;
  if (peg::PegThing* parent = panel_->parent()) parent->remove(panel_, true);
  // The panel deletes its fields.
  delete panel_;
  panel_ = nullptr;
  widthField_ = nullptr;
  lengthField_ = nullptr;
}

}  // namespace UICMirel1
