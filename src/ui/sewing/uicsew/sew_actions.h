// The buttons of the sewing screen: actions that ask the pattern control to
// post one of its events, actions that send a stitch-settings request to the
// sewing controller over the message bus, and the action that opens the
// sewing-advice window.
//
// Each is a UI thing that holds itself from `create` to `terminate` and a
// reference-counted action whose pressed value is not used. At start-up
// (`resolveRelations`) each checks that the process has a message bus and
// traces a line on "UICSew" when it has none; a message action pressed
// without a bus sends nothing.
//
// Threads: the UI window thread; the messages cross to the bus thread.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICSew {

class CUICSewControl;
class CUICSewThreadwise;

// A thing that is also its own action: it takes a reference to itself in
// `create` and lets it go in `terminate`.
class CUIActionSewThing : public UICI::IUIThing, public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  bool create() override;
  void terminate() override;
};

// The base of the actions that only post an event to the control.
class CUIActionSewControl : public CUIActionSewThing {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuiactionsewcontrol";

  // A null control asserts.
  explicit CUIActionSewControl(CUICSewControl* control);
  bool resolveRelations() override;

 protected:
  CUICSewControl* const control_;
};

#define UICSEW_CONTROL_ACTION(Name)                              \
  class Name final : public CUIActionSewControl {                \
   public:                                                       \
    using CUIActionSewControl::CUIActionSewControl;              \
    using CUIActionSewControl::execute;                          \
    void execute(float value) override;                          \
  }

UICSEW_CONTROL_ACTION(CUIActionSewAddPatternToPersonalProgram);
UICSEW_CONTROL_ACTION(CUIActionSewRemovePatternFromPersonalProgram);
UICSEW_CONTROL_ACTION(CUIActionSewModeOverwriteCombination);
UICSEW_CONTROL_ACTION(CUIActionSewModeLoadNewCombination);
UICSEW_CONTROL_ACTION(CUIActionSewModeDeleteCombination);
UICSEW_CONTROL_ACTION(CUIActionSewEscape);
UICSEW_CONTROL_ACTION(CUIActionSewRemovePattern);
UICSEW_CONTROL_ACTION(CUIActionSewRemoveAllPatterns);

#undef UICSEW_CONTROL_ACTION

// Resets the TEMP stitch settings: of all patterns of the combination while
// the preview reports them all selected (scope 0), else of the selected one
// (scope 1).
class CUIActionSewClearStitchSettings final : public CUIActionSewThing {
 public:
  explicit CUIActionSewClearStitchSettings(CUICSewControl* control);
  using CUIActionSewThing::execute;
  void execute(float value) override;
  bool resolveRelations() override;

 private:
  CUICSewControl* const control_;
};

// Resets the USER stitch settings of the selected pattern.
class CUIActionSewResetStitchSettings final : public CUIActionSewThing {
 public:
  using CUIActionSewThing::execute;
  void execute(float value) override;
  bool resolveRelations() override;
};

class CUIActionSewSaveStitchSettings final : public CUIActionSewThing {
 public:
  using CUIActionSewThing::execute;
  void execute(float value) override;
  bool resolveRelations() override;
};

// Sets the combination back to its first stitch.
class CUIActionSewRewindToStart final : public CUIActionSewThing {
 public:
  using CUIActionSewThing::execute;
  void execute(float value) override;
  bool resolveRelations() override;
};

// Opens the sewing-advice window, or closes it when it is open; nothing
// while the safety circuit is active.
class CUIActionSewShowThreadwise final : public CUIActionSewThing {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuiactionsewshowthreadwise";

  // A null model asserts.
  explicit CUIActionSewShowThreadwise(CUICSewThreadwise* model);
  using CUIActionSewThing::execute;
  void execute(float value) override;

 private:
  CUICSewThreadwise* const model_;
};

}  // namespace UICSew
