#include "ui/windows/builder/built_tree.h"

#include <utility>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::builder {

bool CBuiltTree::show(peg::PegThing* parent, const std::function<UIF::CUIFPanel*()>& build) {
  if (root_ != nullptr) {
    askForRedraw();
    return false;
  }
  if (parent == nullptr) return false;
  root_ = build();
  showTree(root_, parent);
  return true;
}

void CBuiltTree::takeDown() {
  if (root_ != nullptr) takenDown_ = root_;
  builder::takeDown(root_);
}

void CBuiltTree::deleteNow() {
  takeDown();
  deleteTakenDown(std::exchange(takenDown_, nullptr));
}

}  // namespace UICMirel1::builder
