// What the service window's rows name: the service component's models and
// actions, reached through the service window adapter
// (`UICSrc::CUICSrcWinService`). The sub-mode model, the script list of
// "servicescripts.zip" kept by the adapter and the parameter models are the
// component's own; the wrappers, the other script list and every action are
// made anew for the widget that names them.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "ui/service/uicsrc/src_win.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum EModel : std::int32_t {
  // The service sub mode: the test pages show by it.
  eSubMode = 1,
  // 1 while the sub mode is neither Default nor Idle (a new wrapper of the
  // sub-mode model's selected state): the main deck shows the test pages.
  eTestPageShown,
  // A new list of the "*.xml" members of "servicescripts.zip".
  eScriptFiles,
  // The adapter's kept list of the same members, the member selected in it
  // and the start and stop of that member's script. Selecting a member of
  // either list starts its script (stops it while it runs).
  eServiceScripts,
  eSelectedScript,
  eSelectedScriptRuns,
  // The trace log's lines.
  eTraceLog,
  // The state of the service test (0 not started to 4 failed), and the
  // model that starts it, or steps it while it runs.
  eTestState,
  eTestStartStep,
  // The test's start and stop (1 and selected while it runs or steps;
  // setting 1 starts it, 0 stops it), the standard script runner's status
  // text, and the visibility of the button that cancels the test (hidden
  // while the test runs or steps).
  eTestStartStop,
  eScriptRunnerStatus,
  eCancelVisible,
  // The visibility of the OK bound to the confirmation (only after a
  // pass).
  eOkConfirmationShown,
  // The embroidery module's hoop (its value the hoop's index), 1 while no
  // hoop is attached, and the free arm and the X and Y sensors (selected
  // while attached or detected).
  eHoop,
  eNoHoopAttached,
  eFreeArmAttached,
  eXSensorDetected,
  eYSensorDetected,
  // The sewing control's catalog of combinations (its value the selected
  // entry).
  eSewingCatalog,
  // The foot control's position and its kick-back (selected while the
  // pedal is kicked back); the stitch-regulator sensor's direction, drawn
  // as a needle.
  eFootControlPosition,
  eFootControlKickBack,
  eKLVDirection,
};

// The model of `kKeyStateModel + f` follows the first key of the machine
// function f: selected while it is held.
inline constexpr std::int32_t kKeyStateModel = 15000;
constexpr std::int32_t keyStateModel(std::int32_t function) { return kKeyStateModel + function; }

// The model of `kParameterModel + n` is the adapter's model of parameter n.
inline constexpr std::int32_t kParameterModel = 20000;
constexpr std::int32_t parameterModel(std::int32_t id) { return kParameterModel + id; }

enum EAction : std::int32_t {
  // The machine asked for the service sub mode Idle.
  eToIdle = 1,
  // The upper-thread monitor switched on (parameter 90 := 1).
  eUpperThreadMonitorOn,
  // The trace log's snapshot taken, and written to the memory stick.
  eTakeLogSnapshot,
  eWriteLogToStick,
  // The operator's answers to a test page.
  eConfirmOk,
  eConfirmCancel,
  // The dealer's data read from "PC_CARD\dealerdata.txt" on the stick.
  eDealerDataFromStick,
  // The language reset: the language set to "Undefined", then the
  // parameter settings saved (a script each).
  eLanguageUndefined,
  eSaveParameterSettings,
  // The stitches over the lubrication set to 0; a service recorded (its
  // text asked for on the keyboard).
  eResetLubrication,
  eRecordService,
  // The touch-screen calibration run; the calibration recorded as done
  // (`SRC_CALIBRATION_PDC_DONE` := 1); the changed parameters applied and
  // saved.
  eCalibrateTouch,
  eTouchScreenCalibrated,
  eApplyAndSave,
  // The unsaved parameter changes dropped (the temporary layer cleared).
  eDiscardChanges,
  // Knob 1 bound to the display's brightness, its whole range in one turn,
  // and knob 1 given back its binding from before.
  eBrightnessOnKnob1,
  ePopKnob1,
  // A key light switched on or off by its script: LED 2, 3 and 4.
  eLed2On,
  eLed2Off,
  eLed3On,
  eLed3Off,
  eLed4On,
  eLed4Off,
  // The service test of the page shown started (`eStart`).
  eStartTest,
  // The thread tensions reset to their factory values; every sewing and
  // embroidery setting reset, then the stitch settings.
  eResetTensions,
  eResetAllSettings,
  // The service test stopped (the stop command, whatever the test's
  // state).
  eStopTest,
  // The buttonhole sensor's calibration script run.
  eCalibrateButtonhole,
  // Knob 1 bound to the feed-dog balance (`ePopKnob1` unbinds it).
  eBalanceOnKnob1,
  // Knob 2 given back its binding from before.
  ePopKnob2,
  // The speaker's test sound switched on and off.
  eTestSoundOn,
  eTestSoundOff,
};

// Actions on the widget that names them (its own value model).
enum EWidgetAction : std::int32_t {
  // The widget's own value set to its minimum.
  eOwnValueToMinimum = 1,
  // Knob 1 or knob 2 bound to the widget's own value: its whole range in
  // 160 degrees, no step.
  eKnob1OnOwnValue,
  eKnob2OnOwnValue,
};
// The degrees a knob turns a widget's own value over its whole range.
inline constexpr float kKnobRangeAngle = 160.0f;

// The action of `kSetFlag + n` changes parameter n to 1.
inline constexpr std::int32_t kSetFlag = 30000;
constexpr std::int32_t setFlag(std::int32_t id) { return kSetFlag + id; }

// A button of the embroidery reference point's jog pad: the change of the
// offset Y (134) and of the offset X (133), a straight one changing only
// its first parameter (the second -1).
struct SJogStep {
  std::int32_t first;
  float firstStep;
  std::int32_t second;
  float secondStep;
};
inline constexpr std::int32_t kOffsetX = 133;
inline constexpr std::int32_t kOffsetY = 134;
// The pad's buttons from the top left, row by row (the middle has none).
inline constexpr std::array<SJogStep, 8> kJogSteps{{
    {kOffsetY, 5.0F, kOffsetX, -5.0F},
    {kOffsetY, 5.0F, -1, 0.0F},
    {kOffsetY, 5.0F, kOffsetX, 5.0F},
    {kOffsetX, -5.0F, -1, 0.0F},
    {kOffsetX, 5.0F, -1, 0.0F},
    {kOffsetY, -5.0F, kOffsetX, -5.0F},
    {kOffsetY, -5.0F, -1, 0.0F},
    {kOffsetY, -5.0F, kOffsetX, 5.0F},
}};
// The action of `kJog + k` runs the jog step k of `kJogSteps`.
inline constexpr std::int32_t kJog = 40000;
constexpr std::int32_t jog(std::size_t step) { return kJog + static_cast<std::int32_t>(step); }

// The action of `kEditParameter + n` opens the editor of parameter n.
inline constexpr std::int32_t kEditParameter = 20000;
constexpr std::int32_t editParameter(std::int32_t id) { return kEditParameter + id; }

// The action of `kToSubMode + n` asks the machine for the service sub mode n.
inline constexpr std::int32_t kToSubMode = 10000;
constexpr std::int32_t toSubMode(std::int32_t subMode) { return kToSubMode + subMode; }

class CSvcParts final : public builder::IWindowParts {
 public:
  // `calibrate` runs the touch-screen calibration (none: the page's button
  // does nothing).
  CSvcParts(UICSrc::CUICSrcWinService& window, UIF::IUIFActionCB* calibrate)
      : window_(window), calibrate_(calibrate) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;
  // The key lights' actions as press and release actions.
  UIF::IUIFActionPosCB* positionAction(std::int32_t id) override;
  UIF::IUIFActionCB* widgetAction(std::int32_t id, UIF::CUIFWidget* widget) override;

 private:
  UICSrc::CUICSrcWinService& window_;
  UIF::IUIFActionCB* const calibrate_;
};

}  // namespace UICMirel1::service
