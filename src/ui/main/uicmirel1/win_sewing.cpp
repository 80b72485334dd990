#include "ui/main/uicmirel1/win_sewing.h"

#include <algorithm>
#include <cstdint>

#include "platform/peg/peg_font.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

namespace UICMirel1 {
namespace {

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

void CUIWinSewing::addWidgets(peg::PegThing* panel) {
  if (UICSew::CUICSewStitchSnapshotCombination* combination = getStitchSnapshotCombination()) {
    const peg::PegRect r = panel->real();
    const int width = std::min(kPreviewWidth, r.right - r.left + 1);
    auto* preview = new UIF::CUIFPanel(static_cast<std::int16_t>(r.left + (r.right - r.left + 1 - width) / 2),
                                       static_cast<std::int16_t>(r.top + kPreviewTop), static_cast<std::uint16_t>(width),
                                       kPreviewHeight, combination, 0, kPreviewStyle);
    // A plain aspect, so that the panel shows its model's drawing.
    preview->getVisualAspect(0);
    panel->add(preview, false);
  }
  editorPage_.build(*panel, getStitchEditor());
  if (getModelStitchWidth() == nullptr || getModelStitchLength() == nullptr) return;
  widthField_ = makeTextField(kWidthFieldLeft, getModelStitchWidth());
  lengthField_ = makeTextField(kLengthFieldLeft, getModelStitchLength());
  panel->add(widthField_, false);
  panel->add(lengthField_, false);
}

void CUIWinSewing::onHidden() {
  editorPage_.onHidden();
  widthField_ = nullptr;
  lengthField_ = nullptr;
}

}  // namespace UICMirel1
