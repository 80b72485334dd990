#include "ui/windows/sewing/win_sewing.h"

#include <vector>

#include "platform/peg/peg_message.h"
#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_frame.h"
#include "ui/windows/sewing/sewing_parts.h"

namespace UICMirel1 {

namespace {

// The screen drawn again (without the window's widgets, or with them).
void askForRedraw() {
  peg::PegPresentationManager* screen = peg::PegThing::presentation();
  peg::PegMessageQueue* queue = peg::PegThing::messageQueue();
  if (screen == nullptr || queue == nullptr) return;
  queue->push(peg::PegMessage(peg::eMsgDraw, screen));
}

}  // namespace

CUIWinSewing::CUIWinSewing(UICSew::CUICSewApp* subApp) : CUICSewWin(subApp), subApp_(subApp) {
  if (subApp_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinSewing::~CUIWinSewing() = default;

void CUIWinSewing::createWidgets(peg::PegThing* parent) {
  if (root_ != nullptr) {
    askForRedraw();
    return;
  }
  if (parent == nullptr) return;
  sewing::CSewingParts parts(*this);
  builder::CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = sewing::sewingWindowRows();
  root_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  root_->centerIn(parent);
  parent->add(root_, true);
}

void CUIWinSewing::destroyWidgets() {
  if (root_ == nullptr) return;
  root_->destroy(root_);
  askForRedraw();
  root_ = nullptr;
}

}  // namespace UICMirel1
