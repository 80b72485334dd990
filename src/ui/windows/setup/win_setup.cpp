/*
 * Builds the setup window's widget tree from the setup rows, keeps the card decks found in it by
 * key, and moves the setup deck to the page of a requested sub mode. createWidgets fills the deck
 * map during the build, showSubMode and findDeck read it, and both take-down methods empty it.
 * With no tree built, findDeck gives null and showSubMode does nothing.
 */
#include "ui/windows/setup/win_setup.h"

#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_parts.h"

namespace UICMirel1 {

CUIWinSetup::CUIWinSetup(UICStp::CUICStpApp* subApp, UICI::IUIAction* calibrate)
    : CUICStpWinSetup(subApp), calibrate_(calibrate) {
  if (subApp == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinSetup::~CUIWinSetup() = default;

void CUIWinSetup::createWidgets(peg::PegThing* parent) {
  (void)tree_.show(parent, [this] {
    setup::CSetupParts parts(*this, calibrate_);
    builder::CWindowBuilder build(parts);
    const std::vector<builder::SWidget> rows = setup::setupWindowRows();
    auto* root = static_cast<UIF::CUIFPanel*>(build.build(rows));
    // Only the keys listed here can be looked up later, so a new deck needs its key added for
    // findDeck to know it. A widget that is not a card deck is stored as null.
    for (const std::int32_t key : {setup::ePageSetDeck, setup::eEntryDeck, setup::eSetupDeck, setup::eEmbroideryDeck,
                                   setup::eSewingDeck, setup::ePatternEndSecuringDeck,
                                   setup::eThreadCutterSecuringDeck, setup::eHoopStateDeck, setup::eResetDeck,
                                   setup::eInfoDeck, setup::eAudioRowsDeck, setup::eCalibrationStateDeck,
                                   setup::eMonitorDeck, setup::eLowerMonitorAnimation, setup::eUpperMonitorAnimation,
                                   setup::eSaveProgress, setup::eRestoreProgress, setup::eUploadProgress,
                                   setup::eTransferAnimation}) {
      decks_[key] = dynamic_cast<UIF::CUIFCardDeck*>(build.find(key));
    }
    return root;
  });
}

void CUIWinSetup::destroyWidgets() {
  // The map holds plain pointers into the tree, so it is emptied before the tree goes.
  decks_.clear();
  tree_.takeDown();
}

void CUIWinSetup::deleteWidgetsNow() {
  decks_.clear();
  tree_.deleteNow();
}

namespace {

// Whether the setup deck's card is a page of the sub mode: its own, the
// embroidery pages' two, or, for a page that asks for none, Idle.
bool isAPageOf(std::size_t card, std::int32_t subMode) {
  const std::int32_t own = setup::kSetupCards[card].subMode;
  if (own == subMode) return true;
  if (card == setup::kEmbroideryCard) return subMode == setup::kSettingsEmbroidery || subMode == setup::kReferencePoint;
  return own == setup::kNoSubMode && subMode == setup::kIdle;
}

}  // namespace

void CUIWinSetup::showSubMode(std::int32_t subMode) {
  UIF::CUIFCardDeck* const deck = findDeck(setup::eSetupDeck);
  if (deck == nullptr || deck->getValueModel() == nullptr) return;
  const float shown = deck->getValueModel()->getValue();
  // A negative value is clamped first, as converting it to an unsigned type is undefined: -1
  // becomes card 0. A value past the last card fails the range check below and goes on to the
  // search.
  const auto card = static_cast<std::size_t>(shown < 0.0F ? 0.0F : shown);
  if (card < setup::kSetupCards.size() && isAPageOf(card, subMode)) return;
  // A mode asked for from elsewhere (a key, a script, the machine): its own
  // page. The sub modes of the entry deck's other pages have none here.
  for (std::size_t other = 0; other < setup::kSetupCards.size(); ++other) {
    if (setup::kSetupCards[other].subMode != subMode) continue;
    // The first card with the sub mode wins; if none has it, the deck stays where it was.
    deck->getValueModel()->setValue(static_cast<float>(other));
    return;
  }
}

UIF::CUIFCardDeck* CUIWinSetup::findDeck(std::int32_t key) const {
  const auto found = decks_.find(key);
  return found != decks_.end() ? found->second : nullptr;
}

}  // namespace UICMirel1
