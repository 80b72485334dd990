/*
 * Turns the numeric ids that the service window's rows carry into models and actions, either
 * fetched from the window adapter or made on the spot. An id is a small enumerator, resolved in a
 * switch, or a base plus an offset, resolved before the switch by comparing it with the bases. An
 * id that matches nothing gives null, and so do several whose adapter object is absent. Knob
 * bindings come as a push action and the pop action that undoes it. The key-light ids can also be
 * had as position actions, which wrap the plain action of the same id.
 */
#include "ui/windows/service/svc_parts.h"

#include <array>
#include <string>

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/framework/uif/widget.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_records.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/windows/service/svc_frame.h"

namespace UICMirel1::service {

namespace {

// Changes the parameter and nothing more. Saving is left to `kSaveSettingsScript`, so a language
// reset needs both actions, this one first, or the saved settings miss the new value.
constexpr const char* kLanguageUndefinedScript =
    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
    "TYPE=\"CCmdPARChangeParameter\"><ParamName>\"VYX_CURRENT_LANGUAGE\"</ParamName><ParamValue "
    "TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"Undefined\"</VARIANT_VALUE></ParamValue>"
    "</Element></Commands></CCmdComposite></OBJECT>";
constexpr const char* kSaveSettingsScript =
    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdMsg\"><Message "
    "TYPE = \"CMsgPARSaveParameterSettings\"></Message></Element></Commands></CCmdComposite></OBJECT>";
// The buttonhole sensor's calibration, run when its page shows.
constexpr const char* kCalibrateButtonholeScript = "servicescriptsstandard.zip|CalibrateLMSSubmode.xml";
// The feed-dog balance (`SEW_FEED_DOG_BALANCE_ADJUSTMENT`), turned by knob
// 1 while its page shows: its whole range in 120 degrees, no rounding step.
constexpr std::int32_t kFeedDogBalance = 161;
constexpr float kBalanceTurn = 120.0F;

// Knob 1 (the stitch width's) and knob 2 (the stitch length's), and how
// far knob 1 turns the brightness through its whole range, in degrees: no
// rounding to steps.
constexpr std::int32_t kKnob1 = 1;
constexpr std::int32_t kKnob2 = 2;
constexpr float kBrightnessTurn = 360.0F;

// The script that switches a key light (LED 2, 3 or 4) on or off.
const char* ledScript(std::int32_t led, bool on) {
  // Built once, on the first call, and kept until the program ends, so the `c_str()` pointers
  // handed out below stay valid after the function returns.
  static const std::array<std::string, 6> kScripts = [] {
    std::array<std::string, 6> made;
    for (std::size_t i = 0; i < made.size(); ++i) {
      // Two scripts to a light, on before off: i = 0 and 1 give LED 2, i = 2 and 3 LED 3, i = 4
      // and 5 LED 4.
      made[i] = "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
                "TYPE=\"CCmdMsg\"><Message TYPE=\"CMsgKICActivateLED\"><LEDID>" +
                std::to_string(2 + i / 2) + "</LEDID><Activate>" + (i % 2 == 0 ? "1" : "0") +
                "</Activate></Message></Element></Commands></CCmdComposite></OBJECT>";
    }
    return made;
  }();
  // The inverse of the layout above: LED 3 off is (3 - 2) * 2 + 1 = 3, the script with LEDID 3 and
  // Activate 0. `led` must be 2 to 4, as nothing here checks it.
  return kScripts[static_cast<std::size_t>((led - 2) * 2 + (on ? 0 : 1))].c_str();
}

}  // namespace

// The bases are tested from the highest down, since an id above 20000 is above 15000 too: 20090 is
// the model of parameter 90, while 15090 is the key state of function 90. Offsets of key functions
// must therefore stay below 5000, or they would be taken for parameters.
UIF::CUIFPresentationModel* CSvcParts::model(std::int32_t id) {
  if (id >= kParameterModel) return window_.getParameter(id - kParameterModel);
  if (id >= kKeyStateModel) return window_.createModelKeyStateForFunction(id - kKeyStateModel);
  switch (id) {
    case eSubMode:
      return window_.getModelSYMSubMode();
    // The wrapper is made only round an existing sub-mode model. Each request makes another
    // wrapper, all of them following the one model.
    case eTestPageShown: {
      UICUtil::CUIModelSYMSubMode* subMode = window_.getModelSYMSubMode();
      return subMode != nullptr ? new UIF::CUIFSelectedValueModel(subMode, false) : nullptr;
    }
    // Each request makes a separate list, so a selection in it is not the one that
    // `eSelectedScript` and `eSelectedScriptRuns` follow.
    case eScriptFiles: {
      UICUtil::CUIModelFileContainer* files =
          window_.createModelFileContainer(UICSrc::CUICSrcWinService::kServiceScripts);
      files->setRunOnSelect();
      return files;
    }
    case eServiceScripts: {
      UICUtil::CUIModelFileContainer* files = window_.getModelServiceScripts();
      files->setRunOnSelect();
      return files;
    }
    // This model and the next come from the adapter's kept list, so they belong with a row that
    // shows `eServiceScripts`, not with one that shows `eScriptFiles`.
    case eSelectedScript:
      return window_.getModelServiceScripts()->getModelSelectedFile(true);
    case eSelectedScriptRuns:
      return window_.getModelServiceScripts()->getModelStartStopScript();
    case eTraceLog:
      return window_.getTraceLog();
    case eTestState:
      return window_.getModelState();
    case eTestStartStep:
      return window_.getModelStartStep();
    case eTestStartStop:
      return window_.getModelStartStop();
    case eScriptRunnerStatus:
      return window_.getModelScriptRunner();
    case eCancelVisible:
      return window_.getModelPTUserCancelConfirmation();
    case eOkConfirmationShown:
      return window_.getModelPTUserOKConfirmation();
    case eHoop:
      return window_.getHoopModel();
    // The same wrapper as for `eTestPageShown` but with the flag the other way, as this one reads
    // 1 for the absence of a hoop.
    case eNoHoopAttached:
      return new UIF::CUIFSelectedValueModel(window_.getHoopModel(), true);
    case eFreeArmAttached:
      return window_.getHoopModel()->getModelFreeArmAttached();
    case eXSensorDetected:
      return window_.getHoopModel()->getModelXSensorDetected();
    case eYSensorDetected:
      return window_.getHoopModel()->getModelYSensorDetected();
    case eSewingCatalog:
      return window_.getModelSewCatalog();
    case eFootControlPosition:
      return window_.getModelFootControlPosition();
    case eFootControlKickBack:
      return window_.getModelFootControlKickBack();
    case eKLVDirection:
      return window_.getModelKLVDirection();
    default:
      return nullptr;
  }
}

// Ranges are resolved from the highest base down, each test relying on the ones before it: 30090
// is below `kJog` and so sets parameter 90 to 1, 20090 edits parameter 90, and 10071 asks for sub
// mode 71. An offset of 10000 or more would slip into the next range. The text is ignored, which
// is why `positionAction` can pass null.
UIF::IUIFActionCB* CSvcParts::action(std::int32_t id, const char* /*text*/) {
  if (id >= kJog) {
    // The factory's increment action, which needs nothing of the factory.
    const auto step = static_cast<std::size_t>(id - kJog);
    // The highest range has no base above it to end it, so the table's size does: 40003 is step 3,
    // X by -5 alone, and 40008 gives no action.
    if (step >= kJogSteps.size()) return nullptr;
    const SJogStep& jogs = kJogSteps[step];
    return new UICUtil::CUIActionAlterParameterFactory::CActionIncrementParameter(jogs.first, jogs.firstStep,
                                                                                 jogs.second, jogs.secondStep);
  }
  if (id >= kSetFlag) return new UICUtil::CUIActionChangeParameter(id - kSetFlag, 1.0F);
  if (id >= kEditParameter) return new UICUtil::CUIActionEditParameter(id - kEditParameter);
  if (id >= kToSubMode) return window_.createActionSrcMode(id - kToSubMode);
  switch (id) {
    case eToIdle:
      return window_.createActionSrcMode(SYMI::eSubModeIdle);
    case eUpperThreadMonitorOn: {
      // The monitor is switched through its parameter model, so without that model there is no
      // action.
      UICI::CUIParamAdapter* monitor = window_.getParameter(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON);
      return monitor != nullptr ? new UIF::CUIFActionSelectValue(monitor, 1.0f) : nullptr;
    }
    case eTakeLogSnapshot:
      return window_.getTraceLog()->getActionDoSnapshot();
    case eWriteLogToStick:
      return window_.getTraceLog()->getActionWriteSnapshotToUSBStick();
    case eConfirmOk:
      return window_.getActionPTUserOKConfirmation();
    case eConfirmCancel:
      return window_.getActionPTUserCancelConfirmation();
    case eDealerDataFromStick:
      return new UICSrc::CUIActionFillDealerDataFromFile(UICSrc::CUIActionFillDealerDataFromFile::kServiceFile);
    case eLanguageUndefined:
      return new UICUtil::CUIActionExecuteCmd(kLanguageUndefinedScript);
    case eSaveParameterSettings:
      return new UICUtil::CUIActionExecuteCmd(kSaveSettingsScript);
    case eResetLubrication: {
      UICI::CUIParamAdapter* over = window_.getParameter(PARI::VYX_STITCHES_OVER_LUBRICATION);
      return over != nullptr ? new UIF::CUIFActionSelectValue(over, 0.0f) : nullptr;
    }
    case eRecordService:
      return new UICSrc::CUIActionResetServiceStitches;
    case eCalibrateTouch:
      // The pointer given to the constructor, passed on as it is: every request gets the same
      // object, or null when none was given.
      return calibrate_;
    case eTouchScreenCalibrated:
      return new UICUtil::CUIActionChangeParameter(kTouchScreenDone, 1.0F);
    case eApplyAndSave:
      return window_.getActionParamApplyAndSave();
    case eDiscardChanges:
      return window_.getActionParamClearSettings();
    case eBrightnessOnKnob1: {
      UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
      // The parameter is asked for only once the knob map is there, so the single null test below
      // covers both and `knobs` can be used without another.
      UICI::CUIParamAdapter* brightness =
          knobs != nullptr ? window_.getParameter(PARI::VYX_DISPLAY_BRIGHTNESS) : nullptr;
      return brightness != nullptr ? knobs->createPushParamAction(kKnob1, brightness, kBrightnessTurn, 0.0F)
                                   : nullptr;
    }
    // Undoes a push on the same knob, whichever action made it: `eBrightnessOnKnob1`,
    // `eBalanceOnKnob1` or a widget's own-value binding. Push and pop have to be paired per knob
    // for the earlier binding to come back.
    case ePopKnob1:
    case ePopKnob2: {
      UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
      return knobs != nullptr ? knobs->createPopAction(id == ePopKnob1 ? kKnob1 : kKnob2) : nullptr;
    }
    case eTestSoundOn:
      return UICUtil::CUIAudioOutputDevice::createActionPlaySound(UICUtil::CUIAudioOutputDevice::kTestSoundOn);
    case eTestSoundOff:
      return UICUtil::CUIAudioOutputDevice::createActionPlaySound(UICUtil::CUIAudioOutputDevice::kTestSoundOff);
    case eLed2On:
    case eLed2Off:
    case eLed3On:
    case eLed3Off:
    case eLed4On:
    case eLed4Off: {
      // Relies on the six ids standing together in `EAction`, on before off. For `eLed3Off` the
      // index is 3, so the LED is 2 + 3 / 2 = 3 and the odd index means off.
      const std::int32_t index = id - eLed2On;
      return new UICUtil::CUIActionExecuteCmd(ledScript(2 + index / 2, index % 2 == 0));
    }
    case eResetTensions:
      return window_.getActionResetTensionToFactory();
    case eResetAllSettings:
      return window_.getActionResetAllToFactory();
    case eStartTest: {
      // Starting goes through the start/stop model, whereas `eStopTest` sends a command and needs
      // no model.
      UIF::CUIFValueModel* startStop = window_.getModelStartStop();
      return startStop != nullptr ? new UIF::CUIFActionSelectValue(startStop, 1.0F) : nullptr;
    }
    case eStopTest:
      return window_.createActionSrcCommand(2);
    // Hands over the name of an archive and its member, joined by a bar, where the other scripts
    // here are the command text itself. The same action class takes both forms.
    case eCalibrateButtonhole:
      return new UICUtil::CUIActionExecuteCmd(kCalibrateButtonholeScript);
    case eBalanceOnKnob1: {
      UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
      UICI::CUIParamAdapter* balance = knobs != nullptr ? window_.getParameter(kFeedDogBalance) : nullptr;
      return balance != nullptr ? knobs->createPushParamAction(kKnob1, balance, kBalanceTurn, 0.0F) : nullptr;
    }
    default:
      return nullptr;
  }
}

// For actions that cannot be made from an id alone because they work on the widget's own model.
// The widget must be there and must have its model already, as the model is read now and not when
// the action runs.
UIF::IUIFActionCB* CSvcParts::widgetAction(std::int32_t id, UIF::CUIFWidget* widget) {
  // The cast gives null both for a widget without a model and for a model that holds no value, and
  // either way there is no action.
  auto* own = dynamic_cast<UIF::CUIFValueModel*>(widget->getModel());
  if (own == nullptr) return nullptr;
  switch (id) {
    case eOwnValueToMinimum:
      // The minimum is read here, as the action is made.
      return new UIF::CUIFActionSelectValue(own, own->getMin());
    case eKnob1OnOwnValue:
    case eKnob2OnOwnValue: {
      UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
      const std::int32_t knob = id == eKnob1OnOwnValue ? kKnob1 : kKnob2;
      // Binds the widget's value model directly, where the brightness and balance actions bind a
      // parameter model. The matching pop is `ePopKnob1` or `ePopKnob2`.
      return knobs != nullptr ? knobs->createPushValueAction(knob, own, kKnobRangeAngle, 0.0F) : nullptr;
    }
    default:
      return nullptr;
  }
}

UIF::IUIFActionPosCB* CSvcParts::positionAction(std::int32_t id) {
  // A range test, so an id added between `eLed2On` and `eLed4Off` would be accepted here as well.
  // All other ids have no position action.
  if (id < eLed2On || id > eLed4Off) return nullptr;
  return new UIF::CUIFActionPosToActionCB(action(id, nullptr));
}

}  // namespace UICMirel1::service
