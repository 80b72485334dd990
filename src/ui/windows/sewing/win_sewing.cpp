#include "ui/windows/sewing/win_sewing.h"

#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_frame.h"
#include "ui/windows/sewing/sewing_parts.h"

namespace UICMirel1 {

CUIWinSewing::CUIWinSewing(UICSew::CUICSewApp* subApp) : CUICSewWin(subApp), subApp_(subApp) {
  if (subApp_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinSewing::~CUIWinSewing() = default;

void CUIWinSewing::createWidgets(peg::PegThing* parent) {
  if (root_ != nullptr) {
    builder::askForRedraw();
    return;
  }
  if (parent == nullptr) return;
  sewing::CSewingParts parts(*this);
  builder::CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = sewing::sewingWindowRows();
  root_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  builder::showTree(root_, parent);
}

void CUIWinSewing::destroyWidgets() { builder::takeDown(root_); }

}  // namespace UICMirel1
