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
  decks_.clear();
  tree_.takeDown();
}

void CUIWinSetup::deleteWidgetsNow() {
  decks_.clear();
  tree_.deleteNow();
}

UIF::CUIFCardDeck* CUIWinSetup::findDeck(std::int32_t key) const {
  const auto found = decks_.find(key);
  return found != decks_.end() ? found->second : nullptr;
}

}  // namespace UICMirel1
