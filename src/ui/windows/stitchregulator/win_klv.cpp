/*
 * Builds the regulator window's widget tree from a table of rows, adds the show and hide actions
 * that the rows leave out, and later gives the tree back to the kit. The root pointer decides what
 * a build does: when set, the screen is only redrawn; when null, the tree is built, wired and then
 * shown, so its actions are in place before it appears. A second pointer keeps the last tree taken
 * down for the final clean-up.
 */
#include "ui/windows/stitchregulator/win_klv.h"

#include <utility>
#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/util/uicutil/favorite_function.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/stitchregulator/klv_frame.h"
#include "ui/windows/stitchregulator/klv_parts.h"

namespace UICMirel1 {

namespace {

using builder::CWindowBuilder;

// Each time the deck is shown it starts again at its first card.
void startsAtFirstCard(UIF::CUIFWidget* widget) {
  auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget);
  // A null widget and a widget of another class both leave the cast as null, so either is passed
  // over silently.
  if (deck == nullptr) return;
  UIF::CUIFValueModel* cards = deck->getValueModel();
  // The minimum is read once, while wiring; a later change of the model's range would not reach
  // this action.
  deck->addShowAction(new UIF::CUIFActionSelectValue(cards, cards->getMin()));
}

void wire(const CWindowBuilder& built, UICI::IMIEMapAction* knobs) {
  using namespace stitchregulator;
  startsAtFirstCard(built.find(sewing::ePageDeck));
  startsAtFirstCard(built.find(eTutorialInner));
  if (auto* help = dynamic_cast<UIF::CUIFHTMLPanel*>(built.find(eHelpPanel))) {
    if (knobs != nullptr) {
      UIF::CUIFValueModel* scroll = help->getScrollModel();
      // Every push made on show has a pop of the same knob on hide below; keep the pairs equal, or
      // a knob stays mapped to a page that is hidden.
      help->addShowAction(knobs->createPushValueAction(sewing::kWidthKnob, scroll, 0.0f, CUIWinKLV::kHelpStepKnob1));
      help->addShowAction(knobs->createPushValueAction(sewing::kLengthKnob, scroll, 0.0f, CUIWinKLV::kHelpStepKnob2));
      help->addHideAction(knobs->createPopAction(sewing::kWidthKnob));
      help->addHideAction(knobs->createPopAction(sewing::kLengthKnob));
    }
  }
  for (const std::int32_t key : {eRegulatorSecuring, eSewingSecuring}) {
    UIF::CUIFWidget* button = built.find(key);
    if (button == nullptr) continue;
    button->addShowAction(
        UICUtil::CUIFavoriteFunction::createActionRegisterWidget(CUIWinKLV::kSecuringFavorite, button));
    button->addHideAction(UICUtil::CUIFavoriteFunction::createActionUnregisterWidget(button));
  }
}

}  // namespace

CUIWinKLV::CUIWinKLV(UICSew::CUICSewApp* subApp) : CUICSewWin(subApp), subApp_(subApp) {
  if (subApp_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinKLV::~CUIWinKLV() = default;

void CUIWinKLV::createWidgets(peg::PegThing* parent) {
  if (root_ != nullptr) {
    builder::askForRedraw();
    return;
  }
  if (parent == nullptr) return;
  stitchregulator::CKlvParts parts(*this);
  CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = stitchregulator::klvWindowRows();
  // The cast is unchecked, so the root that the rows describe has to be a panel.
  root_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  wire(build, getEncoderMapModel());
  builder::showTree(root_, parent);
}

void CUIWinKLV::destroyWidgets() {
  // Without a tree the earlier pointer is kept, so closing twice does not lose the tree that
  // deleteWidgetsNow still has to ask about.
  if (root_ != nullptr) takenDown_ = root_;
  builder::takeDown(root_);
}

void CUIWinKLV::deleteWidgetsNow() {
  destroyWidgets();
  builder::deleteTakenDown(std::exchange(takenDown_, nullptr));
}

}  // namespace UICMirel1
