// What the setup window's rows name: the setup component's models and
// actions, reached through the setup window adapter
// (`UICStp::CUICStpWinSetup`). The entry-page model, the apply-and-save
// action and the save and restore of parameter values are the component's
// own; every other action is made anew for the widget that names it.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <cstdint>

#include "ui/service/uicstp/stp_win.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

enum EModel : std::int32_t {
  // The page the setup is entered on: 0 the setup pages, 1 the memory stick
  // transfer after an automatic update, 2 the home page.
  eEntryPage = 1,
  // The hoop state the reference point shows: the chosen hoop plus 1 while
  // no attached hoop is known (the offset pad shows at 2).
  eHoopState,
  // The personal sewing entries; the own embroidery designs and the designs
  // on the memory stick (each the number of entries of its catalog); the
  // share of the design storage in use.
  ePersonalEntries,
  eMyDesignEntries,
  eStickEntries,
  eDesignStorageUsage,
  // The installed languages, the current one chosen; the trace log as it
  // was at its last snapshot; shown only while the welcome text is the
  // hidden-mode word.
  eLanguages,
  eTraceLog,
  eShownInHiddenMode,
  // The test scripts, a touched one run and a second touch stopping it;
  // the state of the service test and its start-stop.
  eTestScripts,
  eTestState,
  eTestStartStop,
  // The installed themes, the current one selected (choosing one changes the
  // screen's style).
  eThemes,
};

// A machine parameter's model: its id above `kParameter`, the adapter of
// the parameter that every widget bound to it shares.
inline constexpr std::int32_t kParameter = 0x10000;
constexpr std::int32_t parameter(std::int32_t id) { return kParameter + id; }

enum EAction : std::int32_t {
  // The parameter changes applied and the settings saved.
  eApplyAndSave = 1,
  // The machine asked for the run mode it was in before the setup.
  eEnterPreviousRunMode,
  // The embroidery module's correction offsets remembered as the reference
  // point shows, and sent back.
  eRememberOffsets,
  eRestoreOffsets,
  // The touch-screen calibration started; the calibration marked as done.
  eCalibrateTouch,
  eMarkCalibrationDone,
  // The welcome text edited in the text-entry box.
  eEditWelcomeText,
  // The reset chosen: sewing, embroidery, all (the reset-to-factory model
  // set to 0, 1, 2); the chosen reset run (the personal programs deleted
  // first when the sewing settings are among those reset).
  eChooseResetSewing,
  eChooseResetEmbroidery,
  eChooseResetAll,
  eResetToFactory,
  // The personal sewing programs deleted (when the chosen reset includes
  // the sewing settings); every own embroidery design; every design on the
  // memory stick.
  eDeletePersonalPrograms,
  eDeleteMyDesigns,
  eDeleteStickDesigns,
  // Every wireless foot control the machine knows rejected.
  eRejectFeetControls,
  // A snapshot of the trace log taken; the last one written to the memory
  // stick.
  eTakeLogSnapshot,
  eWriteLogToStick,
  // The buttonhole foot's calibration script run.
  eCalibrateButtonhole,
  // The machine asked for sewing or embroidery, each from its start.
  eToSewing,
  eToEmbroidery,
};

// The actions on the widget that runs them: the transfer started half a
// second after it shows; its own click 1.2 s or 2 s after it shows; its
// timer stopped.
enum EWidgetAction : std::int32_t {
  eStartTransferLater = 1,
  eClickAfterPassed,
  eClickAfterFailed,
  eStopTimer,
};

// The archive of the test scripts, and the script of the buttonhole foot's
// calibration.
inline constexpr const char* kTestScripts = "testscripts.zip";
inline constexpr const char* kCalibrationScript = "servicescriptsstandard.zip|CalibrateLMSSubmode.xml";

// Set to 1 when the sewer leaves the touch calibration page.
inline constexpr std::int32_t kCalibrationDone = 273;

// The correction offsets of the embroidery module and their step.
inline constexpr std::int32_t kOffsetX = 133;
inline constexpr std::int32_t kOffsetY = 134;
inline constexpr float kOffsetStep = 5.0F;

// The action of `kToSubMode + n` asks the machine for the setup sub mode n.
inline constexpr std::int32_t kToSubMode = 10000;
constexpr std::int32_t toSubMode(std::int32_t subMode) { return kToSubMode + subMode; }
// The action of `kMoveOffsets + i` moves the offsets as the reference
// point's arrow i does (setup_frame.h).
inline constexpr std::int32_t kMoveOffsets = 20000;
// The action of `kPushKnob + i` puts slider row i's knob on its parameter
// (setup_frame.h); that of `kPopKnob + k` gives knob k back to what it
// turned before.
inline constexpr std::int32_t kPushKnob = 30000;
inline constexpr std::int32_t kPopKnob = 31000;
// The action of `kEditParameter + id` edits the parameter's text on the
// keyboard and requests the change.
inline constexpr std::int32_t kEditParameter = 40000;

class CSetupParts final : public builder::IWindowParts {
 public:
  // `calibrate` starts the touch-screen calibration (none: the button does
  // nothing).
  explicit CSetupParts(UICStp::CUICStpWinSetup& window, UIF::IUIFActionCB* calibrate = nullptr)
      : window_(window), calibrate_(calibrate) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;
  // The apply-and-save action as the finger is lifted.
  UIF::IUIFActionPosCB* positionAction(std::int32_t id) override;
  UIF::IUIFActionCB* widgetAction(std::int32_t id, UIF::CUIFWidget* widget) override;

 private:
  UICStp::CUICStpWinSetup& window_;
  UIF::IUIFActionCB* const calibrate_;
};

}  // namespace UICMirel1::setup
