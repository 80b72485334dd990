#include "ui/main/uicmirel1/win_sewing.h"

#include <array>
#include <cstdint>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/alignment.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/sewing/uicsew/sew_actions.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICMirel1 {
namespace {

using parts::centred;
using parts::kCentre;
using parts::kLeft;
using parts::kRight;
using parts::kTop;
using parts::placed;

// The fonts by number: medium and default (bold is the windows' own).
constexpr std::int32_t kFontMedium = 2;
constexpr std::int32_t kFontDefault = 3;
using parts::kFontBold;
constexpr float kCategoryPractical = 1.0f;

using parts::kBlack;
using parts::kBlue;
using parts::kWhite;
// The number of a key that is not selected, and the frame of a preview.
const UIF::CUIFColor kNumberGrey(77, 77, 77);
const UIF::CUIFColor kFrame(98, 98, 98);

// The states a look fills: normal, selected, pressed.
constexpr std::array<std::int32_t, 3> kShownStates{0, 2, 4};

// The model's own text in the font and colour, placed, in every shown
// state.
void modelText(UIF::CUIFWidget* widget, UIF::IUIFTextProvider* text, std::int32_t font, const UIF::CUIFColor& colour,
               const UIF::CUIFAlignment& where) {
  for (std::int32_t state : kShownStates) {
    widget->getVisualAspect(state)->valueText()->set(text, where, colour, UIF::getUIFFont(font));
  }
}

// A text field: the picture behind the model's text. The pictures of the
// data set are light, so the texts are black where the screen's looks have
// them white.
UIF::CUIFPanel* textField(UIF::CUIFPanel* page, const CUIWinSewingStandIn::SPlace& at, UIF::CUIFPresentationModel* model,
                          const char* picture, const UIF::CUIFAlignment& pictureAt, const UIF::CUIFColor& colour,
                          std::int32_t font) {
  auto* field = new UIF::CUIFPanel(at.x, at.y, at.w, at.h, model, 0, 0);
  for (std::int32_t state : kShownStates) {
    parts::shape(field->getVisualAspect(state), 1);
    parts::background(field->getVisualAspect(state), picture, pictureAt);
  }
  modelText(field, model->getTextProvider(), font, colour, centred());
  page->add(field, false);
  return field;
}

// A frame of grey around white, in which a preview draws its model.
template <class TWidget>
void previewLook(TWidget* widget) {
  UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(0);
  aspect->drawMode() = 2;
  aspect->fillColor() = kWhite;
  aspect->frameColor() = kFrame;
}

// A pattern key's state: its picture behind the pattern's thumbnail (the
// catalog entry's own picture, centred below the top) and the pattern's
// number at the top right corner.
void keyLook(UIF::CUIFWidget* key, std::int32_t state, const char* picture, std::int32_t thumbnailTop,
             std::int32_t numberTop, const UIF::CUIFColor& colour) {
  parts::shape(key->getVisualAspect(state), 1);
  parts::background(key->getVisualAspect(state), picture, centred());
  UIF::CUIFVisualAspect* aspect = key->getVisualAspect(state);
  aspect->foregroundBitmap()->setBitmap(nullptr, placed(kCentre, kTop, 0, thumbnailTop));
  aspect->valueText()->set(nullptr, placed(kRight, kTop, 2, numberTop), colour, UIF::getUIFFont(kFontMedium));
}

// The model whose enabled state also gates the touch target (the
// selection type: disabled while the safety circuit keeps the selection).
void enableBy(UIF::CUIFClickable* target, UIF::CUIFPresentationModel* model) {
  if (model != nullptr) target->setModel(model);
}

}  // namespace

peg::PegPoint CUIWinSewingStandIn::keyCentre(int key) noexcept {
  const int column = key % kKeyColumns;
  const int row = key / kKeyColumns;
  return peg::PegPoint{static_cast<std::int16_t>(kKeys.x + column * kKeyPitchX + kKeyWidth / 2),
                       static_cast<std::int16_t>(kKeys.y + row * kKeyPitchY + kKeyHeight / 2)};
}

void CUIWinSewingStandIn::addWidgets(peg::PegThing* panel) {
  if (getSewControl() == nullptr || getStitchSnapshotCombination() == nullptr) return;
  // The page fills the panel (places are in the parent's client area);
  // every place below is on it.
  page_ = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
  parts::container(page_);
  parts::shape(page_->getVisualAspect(0), 1);
  parts::background(page_->getVisualAspect(0), "SWGBACKGROUND", centred(), parts::ETransparency::eAsFound);
  addTexts(page_);
  addPreviews(page_);
  addPatternKeys(page_);
  addButtons(page_);
  panel->add(page_, false);
  // The stitch editor's button over the page, its page over everything.
  editorPage_.build(*panel, getStitchEditor());
}

void CUIWinSewingStandIn::addTexts(UIF::CUIFPanel* page) {
  if (getModelStitchWidth() != nullptr) {
    widthField_ =
        textField(page, kWidthText, getModelStitchWidth(), "BUTTONSW2NORMAL", centred(), kBlack, kFontDefault);
  }
  if (getModelStitchLength() != nullptr) {
    lengthField_ = textField(page, kLengthText, getModelStitchLength(), "STITCHLENGTHICON",
                             placed(kLeft, kCentre, 0, 0, true), kBlack, kFontDefault);
  }
  if (getModelText() != nullptr) {
    numberField_ = textField(page, kNumberText, getModelText(), "FINDBYNUMBERSEL", centred(), kBlue, kFontBold);
  }
}

void CUIWinSewingStandIn::addPreviews(UIF::CUIFPanel* page) {
  UICSew::CUICSewStitchSnapshotCombination* combination = getStitchSnapshotCombination();
  patternPreview_ = new UIF::CUIFPanel(kPatternPreview.x, kPatternPreview.y, kPatternPreview.w, kPatternPreview.h,
                                       combination->getSelectedPatternModel(), 0, kPatternPreviewStyle);
  previewLook(patternPreview_);
  page->add(patternPreview_, false);
  // A button, so that a touch reaches the preview's selection.
  strip_ = new UIF::CUIFActionButton(kStrip.x, kStrip.y, kStrip.w, kStrip.h, combination, 0, kStripStyle);
  // A negative value: the strip follows the selected pattern rather than
  // the stitch being sewn.
  strip_->setValueFloat(-1.0f);
  previewLook(strip_);
  strip_->addPosAction(combination->createSelectPatternAction());
  page->add(strip_, false);
}

void CUIWinSewingStandIn::addPatternKeys(UIF::CUIFPanel* page) {
  UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
  if (catalog == nullptr) return;
  keys_ = new UIF::CUIFList(kKeys.x, kKeys.y, kKeys.w, kKeys.h, catalog, 0, 0);
  parts::shape(keys_->getVisualAspect(0), 1);
  for (int key = 0; key < kKeyColumns * kKeyRows; ++key) {
    auto* row = new UIF::CUIFActionButton(static_cast<std::int16_t>((key % kKeyColumns) * kKeyPitchX),
                                          static_cast<std::int16_t>((key / kKeyColumns) * kKeyPitchY), kKeyWidth,
                                          kKeyHeight, 0, 0);
    row->setValueInt(1);
    keyLook(row, 0, "BUTTONBIGNORMAL", 27, 1, kNumberGrey);
    keyLook(row, 2, "BUTTONBIGSEL", 28, 2, kBlack);
    keys_->addItem(row);
  }
  keys_->setScrollStep(kKeyColumns * kKeyRows);
  page->add(keys_, false);
}

void CUIWinSewingStandIn::addButtons(UIF::CUIFPanel* page) {
  UICSew::CUICSewControl::CModelPatternSelectionType* selectionType = getModelPatternSelectionType();
  UICI::CUIParamAdapter* combinationMode = getParameter(PARI::SEW_MODE_IS_COMBINATION);
  if (combinationMode != nullptr) {
    // The remover shows in combination mode only.
    auto* deck = new UIF::CUIFCardDeck(kRemover.x, kRemover.y, kRemover.w, kRemover.h, combinationMode, 0, 0);
    parts::shape(deck->getVisualAspect(0), 1);
    (void)parts::card(deck, 0);
    // Filled before it joins the deck: a screen built while combination
    // mode is on shows this card at once.
    UIF::CUIFPanel* combinationCard = parts::wholeCard(deck, 1);
    if (UICI::IUIAction* remove = getActionRemovePattern()) {
      remover_ = parts::addTo(combinationCard, parts::button(0, 0, kRemover.w, kRemover.h));
      for (std::int32_t state : {0, 2}) {
        parts::shape(remover_->getVisualAspect(state), 1);
        parts::background(remover_->getVisualAspect(state), "BUTTONNORMALSMALL", centred());
        parts::foreground(remover_->getVisualAspect(state), "DELETE", centred());
      }
      remover_->addAction(remove);
      enableBy(remover_, selectionType);
    }
    deck->addCard(combinationCard);
    page->add(deck, false);

    modeSwitch_ = new UIF::CUIFValueButton(kModeSwitch.x, kModeSwitch.y, kModeSwitch.w, kModeSwitch.h,
                                           combinationMode, 0, 0);
    modeSwitch_->setMode(UIF::CUIFValueButton::eModeStep);
    modeSwitch_->setStep(1.0f);
    modeSwitch_->setWrap(true);
    parts::shape(modeSwitch_->getVisualAspect(0), 1);
    parts::background(modeSwitch_->getVisualAspect(0), "SEWCOMBI2", centred());
    parts::shape(modeSwitch_->getVisualAspect(2), 1);
    parts::background(modeSwitch_->getVisualAspect(2), "SEWCOMBI2SEL", centred());
    enableBy(modeSwitch_, selectionType);
    page->add(modeSwitch_, false);
  }
  if (UICSew::CUICSewControl::CModelStitchCategory* category = getSewControl()->getModelStitchCategory()) {
    practicalTab_ =
        parts::addTo(page, parts::button(kPracticalTab.x, kPracticalTab.y, kPracticalTab.w, kPracticalTab.h, category));
    for (std::int32_t state : {0, 2}) {
      parts::shape(practicalTab_->getVisualAspect(state), 1);
      parts::foreground(practicalTab_->getVisualAspect(state), "STITCHCATEGORY_PRACTICAL", centred());
    }
    practicalTab_->addAction(new UIF::CUIFActionSelectValue(category, kCategoryPractical));
  }
  if (UICSew::CUICSewApp* app = getSubApp(); app != nullptr && app->getActionSewShowThreadwise() != nullptr) {
    advice_ = parts::addTo(page, parts::button(kAdvice.x, kAdvice.y, kAdvice.w, kAdvice.h));
    parts::foreground(advice_->getVisualAspect(0), "THREADWISE", centred());
    advice_->addAction(app->getActionSewShowThreadwise());
  }
}

void CUIWinSewingStandIn::onHidden() {
  editorPage_.onHidden();
  page_ = nullptr;
  widthField_ = nullptr;
  lengthField_ = nullptr;
  numberField_ = nullptr;
  patternPreview_ = nullptr;
  strip_ = nullptr;
  keys_ = nullptr;
  modeSwitch_ = nullptr;
  remover_ = nullptr;
  advice_ = nullptr;
  practicalTab_ = nullptr;
}

}  // namespace UICMirel1
