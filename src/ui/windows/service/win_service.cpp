/*
 * Builds the service window's widget tree from the row table, remembers its keyed widgets and
 * takes the tree down again. `root_` tells whether a tree exists; `keyed_` points into that tree
 * and is filled and cleared with it. Taking down leaves the deletion for later, and
 * `deleteWidgetsNow` forces it.
 */
#include "ui/windows/service/win_service.h"

#include <utility>
#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_parts.h"

namespace UICMirel1 {

namespace {

using namespace service;

// Gives null both for a null widget and for one that is not a deck, so callers need a single
// check.
UIF::CUIFCardDeck* deckOf(UIF::CUIFWidget* widget) { return dynamic_cast<UIF::CUIFCardDeck*>(widget); }

// The page buttons of a deck: previous to the card below, next to the card
// above, each enabled while it can move.
void bindPageButtons(const builder::CWindowBuilder& built, std::int32_t deck, std::int32_t previous,
                     std::int32_t next) {
  UIF::CUIFCardDeck* paged = deckOf(built.find(deck));
  if (paged == nullptr) return;
  paged->setScrollDownButton(built.find(previous));
  paged->setScrollUpButton(built.find(next));
}

}  // namespace

CUIWinService::CUIWinService(UICSrc::CUICSrcApp* subApp, UICI::IUIAction* calibrate)
    : CUICSrcWinService(subApp), subApp_(subApp), calibrate_(calibrate) {
  if (subApp_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinService::~CUIWinService() = default;

void CUIWinService::createWidgets(peg::PegThing* parent) {
  // Comes before the parent check: with a tree standing, even a null parent leads to a redraw.
  if (root_ != nullptr) {
    builder::askForRedraw();
    return;
  }
  if (parent == nullptr) return;
  CSvcParts parts(*this, calibrate_);
  builder::CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = serviceWindowRows();
  root_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  // The builder is local to this call, so the pointers are copied out. Keys without a widget are
  // skipped.
  for (std::int32_t key = eMainDeck; key < kTestPageKey; ++key) {
    if (UIF::CUIFWidget* found = build.find(key)) keyed_[key] = found;
  }
  // A test page's key is `kTestPageKey` plus its sub mode, so sub mode 32 is found at
  // `kTestPageKey + 32`.
  for (const STestPage& page : kTestPages) keyed_[kTestPageKey + page.subMode] = build.find(kTestPageKey + page.subMode);
  bindPageButtons(build, eEmbroideryPages, eEmbroideryPrevious, eEmbroideryNext);
  bindPageButtons(build, eSignalsPages, eSignalsPrevious, eSignalsNext);
  bindPageButtons(build, eAdjustmentsPages, eAdjustmentsPrevious, eAdjustmentsNext);
  bindPageButtons(build, eVersionsPages, eVersionsPrevious, eVersionsNext);
  bindPageButtons(build, eLubricationPages, eLubricationPrevious, eLubricationNext);
  builder::showTree(root_, parent);
}

void CUIWinService::destroyWidgets() {
  // Noted before `takeDown` gets `root_`. The check keeps a second call from overwriting the note
  // with null.
  if (root_ != nullptr) takenDown_ = root_;
  keyed_.clear();
  builder::takeDown(root_);
}

void CUIWinService::deleteWidgetsNow() {
  destroyWidgets();
  // The exchange clears the note first, so a repeated call passes null instead of a stale pointer.
  builder::deleteTakenDown(std::exchange(takenDown_, nullptr));
}

UIF::CUIFWidget* CUIWinService::find(std::int32_t key) const {
  const auto found = keyed_.find(key);
  return found != keyed_.end() ? found->second : nullptr;
}

UIF::CUIFCardDeck* CUIWinService::getMenuDeck() const { return deckOf(find(eMenuDeck)); }

UIF::CUIFCardDeck* CUIWinService::getTestPages() const { return deckOf(find(eTestDeck)); }

}  // namespace UICMirel1
