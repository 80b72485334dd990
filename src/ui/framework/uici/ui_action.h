// UI actions: the reference-counted callbacks that widgets, keys and knobs
// run, with a value where the caller has one; a container that runs several
// at once; and the knob mapping that the UI utilities implement.
//
// Threads: the screen window thread only; the default-action slot is not
// locked.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/action.h"

namespace UIF {
class CUIFValueModel;
}

namespace UICI {

class CUIParamAdapter;

class IUIAction : public UIF::IUIFActionCB {
 public:
  // What the action does; a caller without a value passes 0.
  virtual void execute(float value) = 0;
  // The widget's call: `execute` with 0.
  void execute(peg::PegThing* source) override;

  // The process-wide default action (not owned), none at start.
  static void setDefaultAction(IUIAction* action) noexcept;
  static IUIAction* getDefaultAction() noexcept;
};

// Runs its actions in the order they were added, each held with one
// reference. As a thing, `create` takes a reference to the container itself
// and `terminate` gives it back; the container's last release lets go of its
// actions, and its owner deletes it.
class CUIActionContainer : public IUIAction, public IUIThing {
 public:
  ~CUIActionContainer() override;

  // A null action asserts; one already listed is ignored.
  void addAction(IUIAction* action);
  using IUIAction::execute;
  void execute(float value) override;

  bool create() override;
  void terminate() override;

  std::size_t getActionCount() const noexcept { return actions_.size(); }

 protected:
  void onLastRelease() override;

 private:
  void releaseActions();

  std::vector<IUIAction*> actions_;
};

// Makes the actions that change what a knob does; knob 1 and knob 2 are the
// codes the windows use. Each answer is a new action.
class IMIEMapAction {
 public:
  virtual ~IMIEMapAction() = default;
  // Removes the knob's top mapping.
  virtual IUIAction* createPopAction(std::int32_t knob) = 0;
  // Makes the knob run the action with the movement scaled to the value of
  // one full rotation.
  virtual IUIAction* createPushAction(std::int32_t knob, IUIAction* action, float valuePerRotation) = 0;
  // Makes the knob do nothing.
  virtual IUIAction* createPushNULLAction(std::int32_t knob) = 0;
  // Makes the knob change the parameter: its whole range in `rangeAngle`
  // degrees of rotation, or with no angle by `step` per 1/32 rotation.
  virtual IUIAction* createPushParamAction(std::int32_t knob, CUIParamAdapter* model, float rangeAngle,
                                           float step) = 0;
  // Makes the knob change the value model, likewise.
  virtual IUIAction* createPushValueAction(std::int32_t knob, UIF::CUIFValueModel* model, float rangeAngle,
                                           float step) = 0;
};

}  // namespace UICI
