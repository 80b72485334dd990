// The foot-control test of the service pages, from the pedal position
// `SRC_FOOT_CONTROL_POSITION` (141: 0 to 100 percent, -1 while the pedal is
// kicked back), read through the sub-application's parameter adapter:
// - `CUICSrcModelFootControlPosition`, the position for a bar graph: the
//   adapter's value and text while it is 0 or more, else 0 without text;
//   from 0 to the adapter's maximum;
// - `CUICSrcModelFootControlKickBack`, selected while the value is below 0.
// Each is bound to the parameter from `initialize` to `deinitialize` (or
// `terminate`) and notifies its widgets on every change the adapter
// reports; outside that time the position reads 0 without text and the
// kick-back is not selected. A second `initialize` keeps the adapter.
//
// Threads: the UI window thread, where the adapter's changes arrive too.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace UICI {
class CUIParamAdapter;
class CUIParameters;
}  // namespace UICI

namespace UICSrc {

// The binding both models share.
class CUICSrcFootControlBinding : public UICI::IUIThing, public UIF::CUIFModelCB {
 public:
  static constexpr std::int32_t kPositionId = 141;

  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;

 protected:
  // A null cache is an assertion failure (`source` names the class).
  CUICSrcFootControlBinding(UICI::CUIParameters* parameters, const char* source);
  ~CUICSrcFootControlBinding() override;
  void unbind();
  // Null while not bound.
  UICI::CUIParamAdapter* adapter() const noexcept { return adapter_; }

 private:
  UICI::CUIParamAdapter* adapter_ = nullptr;
  UICI::CUIParameters* const parameters_;
};

class CUICSrcModelFootControlPosition final : public CUICSrcFootControlBinding, public UIF::CUIFValueModel {
 public:
  explicit CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters);
  // Takes a reference on itself; true.
  bool create() override;
  void terminate() override;
  void onModelChanged() override { notifyChanged(); }

  float getValue() override;
  float getMin() override { return 0.0f; }
  float getMax() override;
  UIF::IUIFTextProvider* getTextProvider() override;
};

class CUICSrcModelFootControlKickBack final : public CUICSrcFootControlBinding, public UIF::CUIFPresentationModel {
 public:
  explicit CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters);
  // Takes a reference on itself; true.
  bool create() override;
  void terminate() override;
  void onModelChanged() override { notifyChanged(); }

  bool isSelected() override;
};

}  // namespace UICSrc
