// The service window adapter, as far as it is built: the base of the
// service window, through which it reaches the service component. It owns
// the trace log of the window's log page, made and created with the
// adapter and terminated with it, and hands out the sub-application's
// sub-mode model, parameter actions, the service tests' step models, the
// script runner (its status text), the production-test status models and
// the operator's OK and Cancel (each none without a sub-application or
// before its create). It makes new service actions for the window's
// buttons (count 0: the widget takes the first reference), and the
// foot-control test's position and kick-back models. The key-state,
// KLV-direction and thread-tension models, the hoop model,
// the sewing catalog and the script list come with the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/service/uicsrc/pt_status_models.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIModelSYMSubMode;
class CUITraceLog;
}  // namespace UICUtil

namespace UIF {
class CUIFPresentationModel;
class IUIFActionCB;
}  // namespace UIF

namespace UICSrc {

class CUICSrcApp;
class CUICSrcModelFootControlKickBack;
class CUICSrcModelFootControlPosition;
class CUICSrcModelStartStep;
class CUICSrcModelStartStop;
class CUICSrcModelState;
class CUICSrcModelStep;
class CUICSrcScriptRunner;
class CUIActionPTMode;
class CUIActionSrcCommand;
class CUIActionSrcMode;

class CUICSrcWinService : public UICI::IUIWinAdapter {
 public:
  // The sub-application is not owned; the adapter works without one.
  explicit CUICSrcWinService(CUICSrcApp* subApp);
  ~CUICSrcWinService() override;

  // The window takes itself off the screen.
  void close() override = 0;

  CUICSrcApp* getSubApp() const noexcept { return subApp_; }
  // Never null.
  UICUtil::CUITraceLog* getTraceLog() const noexcept { return traceLog_; }

  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept;
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept;
  // Clears the unsaved changes.
  UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const noexcept;
  // The reset of the thread tensions (scope 16).
  UICUtil::CUIActionParamResetAllToFactory* getActionResetTensionToFactory() const noexcept;
  // The reset of every sewing and embroidery setting (scope 12), with the
  // stitch settings.
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory() const noexcept;
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept;
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory4() const noexcept;
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory8() const noexcept;

  CUICSrcModelState* getModelState() const noexcept;
  // The pedal position for a bar graph and the kick-back for a panel.
  CUICSrcModelFootControlPosition* getModelFootControlPosition() const noexcept;
  CUICSrcModelFootControlKickBack* getModelFootControlKickBack() const noexcept;
  CUICSrcModelStep* getModelStep() const noexcept;
  CUICSrcModelStartStop* getModelStartStop() const noexcept;
  CUICSrcModelStartStep* getModelStartStep() const noexcept;
  // The runner as the model of its status text.
  CUICSrcScriptRunner* getModelScriptRunner() const noexcept;
  // The status model of a production test (made on first request); none
  // without a sub-application.
  CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus* getModelPTStatus(std::int32_t test) const;
  UIF::IUIFActionCB* getActionPTUserOKConfirmation() const noexcept;
  UIF::IUIFActionCB* getActionPTUserCancelConfirmation() const noexcept;
  UIF::CUIFPresentationModel* getModelPTUserOKConfirmation() const noexcept;
  UIF::CUIFPresentationModel* getModelPTUserCancelConfirmation() const noexcept;

  // New actions: enter the service sub mode, the production-test sub mode,
  // send the test command (0 start, 1 step, 2 stop).
  CUIActionSrcMode* createActionSrcMode(std::int32_t subMode) const;
  CUIActionPTMode* createActionPTMode(std::int32_t subMode) const;
  CUIActionSrcCommand* createActionSrcCommand(std::int32_t command) const;

 private:
  CUICSrcApp* const subApp_;
  UICUtil::CUITraceLog* const traceLog_;
};

}  // namespace UICSrc
