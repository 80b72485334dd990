// The life of a generated window's tree on the screen, for the window that
// holds it: built once into the parent and shown there, centred (a build
// while a tree exists only asks for a redraw of the screen, a build without
// a parent builds nothing); taken down at once, the kit deleting it (and
// every widget below it) later on the window thread, with a redraw (nothing
// without a tree); and at the UI's end taken down and deleted at once when
// the kit has not deleted it yet.
//
// Threads: the screen window thread.
#pragma once

#include <functional>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/panel.h"

namespace UICMirel1::builder {

class CBuiltTree {
 public:
  // True when it built: `build` makes the tree and answers its root.
  bool show(peg::PegThing* parent, const std::function<UIF::CUIFPanel*()>& build);
  void takeDown();
  void deleteNow();

  // None while no tree is built.
  UIF::CUIFPanel* root() const noexcept { return root_; }

 private:
  UIF::CUIFPanel* root_ = nullptr;
  // The tree last handed to the kit for deletion; only compared.
  peg::PegThing* takenDown_ = nullptr;
};

}  // namespace UICMirel1::builder
