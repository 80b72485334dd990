/*
 * Builds the sewing window's widget tree from its row table and takes it down again, with the root
 * pointer as the only record of whether a tree exists. `createWidgets` turns the rows into
 * widgets, adds the favourite actions to the information page's controls and only then puts the
 * tree on the screen.
 */
#include "ui/windows/sewing/win_sewing.h"

#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/favorite_function.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/info_page.h"
#include "ui/windows/sewing/sewing_frame.h"
#include "ui/windows/sewing/sewing_parts.h"

namespace UICMirel1 {

namespace {

// The information page's favourite functions, registered while their
// controls are shown; without a registry, none.
void registerFavourites(const builder::CWindowBuilder& built) {
  if (UICUtil::CUIFavoriteFunction::getInstance() == nullptr) return;
  for (const sewing::SFavourite& favourite : sewing::kInformationFavourites) {
    UIF::CUIFWidget* control = built.find(favourite.key);
    // A favourite whose key has no widget in this tree is skipped; the ones after it are still
    // registered.
    if (control == nullptr) continue;
    control->addShowAction(UICUtil::CUIFavoriteFunction::createActionRegisterWidget(favourite.function, control));
    control->addHideAction(UICUtil::CUIFavoriteFunction::createActionUnregisterWidget(control));
  }
}

}  // namespace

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
  registerFavourites(build);
  builder::showTree(root_, parent);
}

// `createWidgets` builds only while `root_` is null, so a new tree depends on this call leaving it
// null.
void CUIWinSewing::destroyWidgets() { builder::takeDown(root_); }

}  // namespace UICMirel1
