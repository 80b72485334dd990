// The touch-screen calibration, as a button's action and a UI thing of its
// sub-application. Executing it asks the touch controller of the pointing
// device (`PDCI::ITouchControl`) to calibrate on three targets, one after
// the other: 40 pixels in from the root window's top-left corner, from the
// middle of its right edge and from the middle of its bottom edge. A
// rejected touch asks for the same target again; after the third the
// controller concludes. When the calibration was started by the
// UICalibration run mode, a success sets `SRC_CALIBRATION_PDC_DONE` and
// saves the settings, and in either case the machine is asked to enter its
// initial mode.
//
// Without a touch controller an execution writes a warning and does
// nothing. A second execution while a calibration runs does nothing.
//
// The action is reference counted: `create` takes a reference and
// `terminate` gives it back; the last release ends the statechart, which
// then deletes the object on its thread (or at once, when it never started).
//
// Threads: the owning sub-application's (the UI window thread); the touch
// controller may answer on any thread.
#pragma once

#include <array>
#include <cstdint>

#include "machine/pdci/pointing_device_control_mgr.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICMirel1 {

class CUIActionCalibrateTouch final : public oxf::OMReactive,
                                      public UICI::IUIAction,
                                      public PDCI::ITouchCalibrationCB,
                                      public UICI::IUIBehavior,
                                      public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                                      public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
 public:
  static constexpr const char* kNoTouchControl = "CUIActionCalibrateTouch: no TouchControl available!";
  // The targets' distance from the root window's edges.
  static constexpr std::int32_t kInset = 40;

  // Where it stands: waiting, at one of the three targets, or waiting for
  // the controller's verdict.
  enum class EState : std::uint8_t { eIdle, ePoint1, ePoint2, ePoint3, eWaitForConfirmation };
  struct SPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const SPoint&) const = default;
  };

  CUIActionCalibrateTouch();
  ~CUIActionCalibrateTouch() override;

  // Queues the start of a calibration; the value is not used.
  using UICI::IUIAction::execute;
  void execute(float value) override;
  void onCalibrationDone(bool success) override;
  void onCalibrationPointDone(bool success) override;

  bool create() override;
  void terminate() override;
  using oxf::OMReactive::startBehavior;
  bool startBehavior(oxf::OMThread* thread) override;
  void start() override {}
  // Done at once.
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;

  void setParameters(UICI::CUIParameters* parameters) noexcept { parameters_ = parameters; }
  UICI::CUIParameters* getParameters() const noexcept { return parameters_; }
  // The UICalibration run mode started it: its end reports to the machine.
  void setStartedByRunMode() noexcept { startedByRunMode_ = true; }
  bool isStartedByRunMode() const noexcept { return startedByRunMode_; }
  EState getState() const noexcept { return state_; }
  const std::array<SPoint, 3>& getTargets() const noexcept { return targets_; }

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 protected:
  void onLastRelease() override;

 private:
  void queue(oxf::OMEvent* ev);
  void beginCalibration(PDCI::ITouchControl* touch);
  void showTarget();
  void endCalibration(bool success);

  bool startedByRunMode_ = false;
  std::array<SPoint, 3> targets_{};
  UICI::CUIParameters* parameters_ = nullptr;
  PDCI::ITouchControl* touch_ = nullptr;
  EState state_ = EState::eIdle;
};

}  // namespace UICMirel1
