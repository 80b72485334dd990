// The touch-screen calibration, as a button's action and a UI thing of its
// sub-application. Executing it covers the screen's root window with a
// white calibration window and asks the touch controller of the pointing
// device (`PDCI::ITouchControl`) to calibrate on three targets, one after
// the other: 40 pixels in from the root window's top-left corner, from the
// middle of its right edge and from the middle of its bottom edge. The
// controller is told the targets in the machine screen's own pixels (from
// the root window's top-left corner, as touches come), the window draws them
// where they lie: a cross of 61 pixels, a ring of radius 6 and the stylus
// beside it. A rejected touch shows the same target again; an accepted one
// beeps (beep type 0); after the third the controller concludes. While the
// targets show, knob 1 sets the display contrast and knob 2 the brightness
// (only with the sub-application's parameter cache).
//
// The end: the knobs are given back, the window goes, a rejected
// calibration is reported in a modal message window "Calibration failed!"
// (the statechart waits for its OK), and when the calibration was started
// by the UICalibration run mode a success sets `SRC_CALIBRATION_PDC_DONE`
// and saves the settings, and in either case the machine is asked to enter
// its initial mode.
//
// The touch controller is looked up when relations are resolved; without
// one a warning says so and every execution does nothing. A second
// execution while a calibration runs does nothing.
//
// The action is reference counted: `create` takes a reference and
// `terminate` gives it back; the last release ends the statechart, which
// then deletes the object on its thread (or at once, when it never started).
// Ended in the middle of a calibration it takes its window away, gives the
// knobs back and makes the controller forget it.
//
// Threads: the owning sub-application's (the UI window thread); the touch
// controller may answer on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "machine/pdci/pointing_device_control_mgr.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/peg/peg_window.h"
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
  static constexpr const char* kFailedTitle = "Touch Calibration";
  static constexpr const char* kFailedText = "Calibration failed!";
  // The targets' distance from the root window's edges.
  static constexpr std::int32_t kInset = 40;
  // The knobs and what they set while the targets show.
  static constexpr std::int32_t kContrastKnob = 1;
  static constexpr std::int32_t kBrightnessKnob = 2;
  static constexpr float kKnobTravel = 500.0F;

  // Where it stands: waiting, at one of the three targets, or waiting for
  // the controller's verdict.
  enum class EState : std::uint8_t { eIdle, ePoint1, ePoint2, ePoint3, eWaitForConfirmation };
  struct SPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const SPoint&) const = default;
  };

  // The white window over the root window that shows one target at a time.
  class CCalibrateWindow final : public peg::PegWindow {
   public:
    // The stylus icon: 22 x 22, its outline black, the rest transparent.
    static constexpr int kStylusSide = 22;
    static constexpr int kCrossArm = 30;
    static constexpr int kRingRadius = 6;

    explicit CCalibrateWindow(const peg::PegRect& rect);
    void draw() override;
    // The target in screen pixels; redraws at once.
    void setTarget(std::int32_t x, std::int32_t y);
    SPoint getTarget() const noexcept { return {x_, y_}; }
    // Whether the stylus icon has a black pixel at (column, row).
    static bool isStylusPixel(int column, int row) noexcept;

   private:
    std::int32_t x_ = -1;
    std::int32_t y_ = -1;
  };

  CUIActionCalibrateTouch();
  ~CUIActionCalibrateTouch() override;

  // Queues the start of a calibration; the value is not used.
  using UICI::IUIAction::execute;
  void execute(float value) override;
  void onCalibrationDone(bool success) override;
  void onCalibrationPointDone(bool success) override;

  bool create() override;
  // Looks up the touch controller (a warning without one); true.
  bool resolveRelations() override;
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
  // The targets the controller was told, from the root window's corner.
  const std::array<SPoint, 3>& getTargets() const noexcept { return targets_; }
  PDCI::ITouchControl* getTouchControl() const noexcept { return touch_; }
  // None while no calibration runs.
  CCalibrateWindow* getWindow() const noexcept { return window_.get(); }

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 protected:
  void onLastRelease() override;

 private:
  void queue(oxf::OMEvent* ev);
  void beginCalibration();
  void showTarget();
  void endCalibration(bool success);
  // Knob 1 to the contrast and knob 2 to the brightness, or back.
  void pushKnobs();
  void popKnobs();
  void closeWindow();

  bool startedByRunMode_ = false;
  std::array<SPoint, 3> targets_{};
  // The root window's top-left corner on the screen.
  SPoint origin_{};
  UICI::CUIParameters* parameters_ = nullptr;
  PDCI::ITouchControl* touch_ = nullptr;
  std::unique_ptr<CCalibrateWindow> window_;
  bool knobsPushed_ = false;
  EState state_ = EState::eIdle;
};

}  // namespace UICMirel1
