/*
 * Builds the widget tree from the embroidery rows, shows it and takes it down again, with root_
 * telling whether a tree stands.
 */
#include "ui/windows/embroidery/win_embroidery.h"

#include <utility>
#include <vector>

#include "system/tcsi/assertion.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/embroidery/eby_frame.h"
#include "ui/windows/embroidery/eby_parts.h"

namespace UICMirel1 {

CUIWinEmbroidery::CUIWinEmbroidery(UICEby::CUICEbyApp* owner) : CUICEbyWinMain(owner), owner_(owner) {
  if (owner_ == nullptr) TCSI::assertionFailed(kAssertSource, kAssertLine);
}

CUIWinEmbroidery::~CUIWinEmbroidery() = default;

void CUIWinEmbroidery::createWidgets(peg::PegThing* parent) {
  if (root_ != nullptr) {
    builder::askForRedraw();
    return;
  }
  if (parent == nullptr) return;
  embroidery::CEbyParts parts(*this);
  builder::CWindowBuilder build(parts);
  const std::vector<builder::SWidget> rows = embroidery::embroideryWindowRows();
  // The cast is unchecked, so the first row must build a CUIFPanel.
  root_ = static_cast<UIF::CUIFPanel*>(build.build(rows));
  builder::showTree(root_, parent);
}

void CUIWinEmbroidery::close() {
  // Kept before the takedown for deleteWidgetsNow(); closing without a tree leaves the earlier
  // pointer as it is.
  if (root_ != nullptr) takenDown_ = root_;
  builder::takeDown(root_);
}

void CUIWinEmbroidery::deleteWidgetsNow() {
  close();
  builder::deleteTakenDown(std::exchange(takenDown_, nullptr));
}

}  // namespace UICMirel1
