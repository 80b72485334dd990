#include "ui/windows/service/svc_parts.h"

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/service/uicsrc/service_actions.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/trace_log.h"

namespace UICMirel1::service {

UIF::CUIFPresentationModel* CSvcParts::model(std::int32_t id) {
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
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CSvcParts::action(std::int32_t id, const char* /*text*/) {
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
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::service
