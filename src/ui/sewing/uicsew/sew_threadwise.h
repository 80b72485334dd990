// The sewing-advice data of the sewing screen: what the advice window shows
// for the current pattern. It knows the pattern control it advises on.
//
// Threads: the UI window thread.
#pragma once

#include "ui/framework/uici/ui_thing.h"

namespace UICSew {

class CUICSewControl;

class CUICSewThreadwise : public UICI::IUIThing {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewthreadwise";

  // A null control asserts.
  explicit CUICSewThreadwise(CUICSewControl* control);

  CUICSewControl* getControl() const noexcept { return control_; }

  // The sub-application's container lets it go.
  void terminate() override { delete this; }

 private:
  CUICSewControl* const control_;
};

}  // namespace UICSew
