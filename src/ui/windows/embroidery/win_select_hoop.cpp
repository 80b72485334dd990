/*
 * Builds the hoop dialog's rows into a widget tree, wraps that tree in a dialog and attaches it to
 * the root window. panel_ is the state the methods share: while it is set, createWidgets refuses a
 * second build, and both ways of removal reset it.
 */
#include "ui/windows/embroidery/win_select_hoop.h"

#include <utility>
#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/dialog.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/hoop_dialog.h"

namespace UICMirel1 {

CUIWinEmbroiderySelectHoop::CUIWinEmbroiderySelectHoop(UICEby::CUICEbyApp* subApp)
    : CUICEbyWinMain(subApp), subApp_(subApp) {
  if (subApp_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinEmbroiderySelectHoop::~CUIWinEmbroiderySelectHoop() = default;

void CUIWinEmbroiderySelectHoop::createWidgets(peg::PegThing* root) {
  if (panel_ != nullptr || root == nullptr) return;
  embroidery::CEbyParts parts(*this);
  builder::CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = embroidery::hoopDialogRows();
  panel_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  // The dialog goes when its content does; the window keeps no pointer to
  // it.
  auto* dialog = new UIF::CUIFDialog(panel_);
  dialog->attach(root);
}

void CUIWinEmbroiderySelectHoop::close() {
  if (panel_ == nullptr) return;
  // panel_ is cleared before the destruction is queued, so a second close before the kit handles
  // the message finds null and returns.
  std::exchange(panel_, nullptr)->postDestroy();
}

void CUIWinEmbroiderySelectHoop::deleteWidgetsNow() { UIF::CUIFDialog::deleteNow(std::exchange(panel_, nullptr)); }

}  // namespace UICMirel1
