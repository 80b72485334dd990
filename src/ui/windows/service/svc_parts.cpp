#include "ui/windows/service/svc_parts.h"

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/service/uicsrc/service_records.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/windows/service/svc_frame.h"

namespace UICMirel1::service {

namespace {

constexpr const char* kLanguageUndefinedScript =
    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element "
    "TYPE=\"CCmdPARChangeParameter\"><ParamName>\"VYX_CURRENT_LANGUAGE\"</ParamName><ParamValue "
    "TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"Undefined\"</VARIANT_VALUE></ParamValue>"
    "</Element></Commands></CCmdComposite></OBJECT>";
constexpr const char* kSaveSettingsScript =
    "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\"><Element TYPE=\"CCmdMsg\"><Message "
    "TYPE = \"CMsgPARSaveParameterSettings\"></Message></Element></Commands></CCmdComposite></OBJECT>";

}  // namespace

UIF::CUIFPresentationModel* CSvcParts::model(std::int32_t id) {
  if (id >= kParameterModel) return window_.getParameter(id - kParameterModel);
  switch (id) {
    case eSubMode:
      return window_.getModelSYMSubMode();
    case eTestPageShown: {
      UICUtil::CUIModelSYMSubMode* subMode = window_.getModelSYMSubMode();
      return subMode != nullptr ? new UIF::CUIFSelectedValueModel(subMode, false) : nullptr;
    }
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
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CSvcParts::action(std::int32_t id, const char* /*text*/) {
  if (id >= kEditParameter) return new UICUtil::CUIActionEditParameter(id - kEditParameter);
  if (id >= kToSubMode) return window_.createActionSrcMode(id - kToSubMode);
  switch (id) {
    case eToIdle:
      return window_.createActionSrcMode(SYMI::eSubModeIdle);
    case eUpperThreadMonitorOn: {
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
      return calibrate_;
    case eTouchScreenCalibrated:
      return new UICUtil::CUIActionChangeParameter(kTouchScreenDone, 1.0F);
    case eApplyAndSave:
      return window_.getActionParamApplyAndSave();
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::service
