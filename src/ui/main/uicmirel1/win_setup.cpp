#include "ui/main/uicmirel1/win_setup.h"

#include <utility>

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICMirel1 {
namespace {

using namespace parts;

// A button whose face is the picture in its normal and selected look and
// that runs the actions in their order.
UIF::CUIFActionButton* faceButton(UIF::CUIFWidget* page, std::int16_t x, std::int16_t y, std::uint16_t width,
                                  std::uint16_t height, const char* face,
                                  std::initializer_list<UIF::IUIFActionCB*> actions) {
  UIF::CUIFActionButton* made = addTo(page, button(x, y, width, height));
  faceLooks(made, face);
  for (UIF::IUIFActionCB* action : actions) made->addAction(action);
  return made;
}

// The offset pad: the arrows on the button face with their pictures where
// the data set has them (else their text), each repeating its increment
// while held, around the oval hoop.
void offsetPad(UIF::CUIFWidget* page, UICUtil::CUIActionAlterParameterFactory* factory) {
  UIF::CUIFPanel* pad = addTo(page, parts::panel(0, 0, 480, 207));
  pad->setValueInt(2);
  for (const CUIWinSetup::SArrow& arrow : CUIWinSetup::kArrows) {
    UIF::CUIFActionButton* made =
        faceButton(pad, arrow.left, arrow.top, CUIWinSetup::kArrowSide, CUIWinSetup::kArrowSide, "BUTTONNORMAL",
                   {factory->createActionIncrementParameter(arrow.firstId, arrow.firstStep, arrow.secondId,
                                                            arrow.secondStep)});
    made->setRepeat(UIF::CUIFClickable::eRepeatAuto);
    const bool withPicture = hasPicture(arrow.picture);
    for (const std::int32_t state : {0, 2}) {
      UIF::CUIFVisualAspect* aspect = made->getVisualAspect(state);
      if (withPicture) {
        foreground(aspect, arrow.picture, centred());
      } else {
        label(aspect, arrow.text, centred(), parts::kBlack, kFontBold);
      }
    }
  }
  (void)addTo(pad, picturePanel(214, 55, 66, 94, "OVALHOOP_INFO"));
}

// The reference-point page: the pad, OK (save, then the settings), the
// hoop badge and Cancel (remembers the offsets as it shows; sends them
// back, then the settings).
UIF::CUIFPanel* referencePointPage(UIF::CUIFCardDeck* pages, const CUIWinSetup& window) {
  UIF::CUIFPanel* page = parts::wholeCard(pages, CUIWinSetup::kReferencePoint);
  offsetPad(page, window.getActionAlterParameterFactory());
  (void)faceButton(page, CUIWinSetup::kOkLeft, CUIWinSetup::kButtonTop, 60, 50, "BUTTON_OK",
                   {window.getActionParamApplyAndSave(),
                    CUIWinSetup::createActionChangeSetupSubMode(CUIWinSetup::kSettingsEmbroidery)});
  UIF::CUIFPanel* hoop = addTo(page, parts::panel(6, 203, 55, 66));
  shape(hoop->getVisualAspect(0), 2);
  if (hasPicture("AS6-H")) background(hoop->getVisualAspect(0), "AS6-H", centred());
  UICUtil::CUIActionSaveRestoreParams* snapshot = window.getActionSaveRestoreParams();
  UIF::CUIFActionButton* cancel =
      faceButton(page, CUIWinSetup::kCancelLeft, CUIWinSetup::kButtonTop, 60, 50, "BUTTON_CANCEL",
                 {snapshot->createRestoreAction(),
                  CUIWinSetup::createActionChangeSetupSubMode(CUIWinSetup::kSettingsEmbroidery)});
  cancel->addShowAction(snapshot->createSaveAction(CUIWinSetup::kOffsetX, CUIWinSetup::kOffsetY));
  return page;
}

// The deletion of the personal programs: the offer, enabled while there
// are personal entries, turns to the question, whose OK deletes them and
// turns back. The steps start on the offer at every showing.
UIF::CUIFPanel* deletePersonalPage(UIF::CUIFCardDeck* pages, CUIWinSetup& window) {
  UIF::CUIFPanel* page = parts::wholeCard(pages, CUIWinSetup::kDeletePersonal);
  auto* steps = new UIF::CUIFCardDeck(CUIWinSetup::kDeleteLeft, CUIWinSetup::kDeleteTop, CUIWinSetup::kDeleteWidth,
                                      CUIWinSetup::kDeleteHeight, 0, 0);
  UIF::CUIFValueModel* step = steps->getValueModel();
  offerCards(steps, 2);
  steps->addShowAction(new UIF::CUIFActionSelectValue(step, step->getMin()));
  UIF::CUIFPanel* offer = parts::wholeCard(steps, 0);
  UIF::CUIFActionButton* remove = addTo(offer, button(0, 0, CUIWinSetup::kDeleteWidth, CUIWinSetup::kDeleteHeight,
                                                      window.getModelNrOfPersonalSewingEntries()));
  for (const auto& [state, mode] : {std::pair{0, 4}, std::pair{2, 6}}) {
    UIF::CUIFVisualAspect* aspect = remove->getVisualAspect(state);
    shape(aspect, mode, parts::kYellow);
    label(aspect, CUIWinSetup::kDeleteText, centred(), parts::kBlack, kFontBold);
  }
  remove->addAction(new UIF::CUIFActionSelectValue(step, step->getMin() + 1.0F));
  steps->addCard(offer);
  UIF::CUIFPanel* question = parts::wholeCard(steps, 1);
  label(question->getVisualAspect(0), CUIWinSetup::kDeleteQuestion, left(10, false), parts::kBlack, kFontBold);
  (void)faceButton(question, CUIWinSetup::kQuestionOkLeft, 5, 60, 50, "BUTTON_OK",
                   {window.getActionStpDeletePersonalSewingProgram(),
                    new UIF::CUIFActionSelectValue(step, step->getMin())});
  steps->addCard(question);
  (void)addTo(page, steps);
  return page;
}

}  // namespace

CUIWinSetup::CUIWinSetup(UICStp::CUICStpApp* subApp, UICI::IUIAction* calibrate)
    : CUIWinStandInWithCalibration(subApp, kName, calibrate),
      CUICStpWinSetup(subApp),
      subMode_(new UIF::CUIFDefaultValueModel()) {}

CUIWinSetup::~CUIWinSetup() { hide(); }

void CUIWinSetup::setSubMode(std::int32_t subMode) { subMode_->setValue(static_cast<float>(subMode)); }

void CUIWinSetup::addWidgets(peg::PegThing* panel) {
  const peg::PegRect r = panel->real();
  pages_ = new UIF::CUIFCardDeck(0, 0, static_cast<std::uint16_t>(r.right - r.left + 1),
                                 static_cast<std::uint16_t>(r.bottom - r.top + 1), subMode_.get(), 0, 0);
  pages_->setSelectionMode(UIF::CUIFCardDeck::eByCardValue);
  // Added whole: the deck takes a card into the tree as it is added.
  if (getActionAlterParameterFactory() != nullptr && getActionSaveRestoreParams() != nullptr &&
      getActionParamApplyAndSave() != nullptr) {
    pages_->addCard(referencePointPage(pages_, *this));
  }
  if (getModelNrOfPersonalSewingEntries() != nullptr && getActionStpDeletePersonalSewingProgram() != nullptr) {
    pages_->addCard(deletePersonalPage(pages_, *this));
  }
  panel->add(pages_, false);
}

}  // namespace UICMirel1
