// The service window adapter: the base of the service window, through which
// it reaches the service component. It owns the trace log of the window's
// log page (made and created with the adapter, terminated with it) and,
// once asked for, the list of the service scripts ("servicescripts.zip",
// its "*.xml" members), and hands out the sub-application's objects: the
// sub-mode model, the parameter actions, the service tests' step models,
// the script runner (its status text), the production-test status models,
// the operator's OK and Cancel, the foot-control, stitch-regulator direction
// and thread-tension models, the key-function delegator, the run-mode
// action factory, the embroidery module's calibration and the sewing
// control's pattern catalog (each none without a sub-application or before
// its create), and the process's hoop model. A parameter's model is the
// sub-application's, so the window and the component's models share one per
// parameter. It makes new service actions, key-state models, observable
// lists and script lists for the window's widgets (count 0: the widget takes
// the first reference).
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include <string>

#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/service/uicsrc/pt_status_models.h"

namespace UICEby {
class CUIActionEbyCalibrate;
class CUICEbyModelHoop;
}  // namespace UICEby

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionInvokeSYMModeFactory;
class CUIModelFileContainer;
class CUIModelKeyState;
class CUIModelObservables;
class CUIStorageDeviceCatalog;
class CUIVFMActionDelegator;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
class CUIModelSYMSubMode;
class CUITraceLog;
}  // namespace UICUtil

namespace UIF {
class CUIFPresentationModel;
class CUIFValueModel;
class IUIFActionCB;
}  // namespace UIF

namespace UICSrc {

class CUICSrcApp;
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

  // The archive of the service scripts the window lists, and its members.
  static constexpr const char* kServiceScripts = "servicescripts.zip";
  static constexpr const char* kScriptPattern = "*.xml";

  // The window takes itself off the screen.
  void close() override = 0;
  // The sub-application's model of the parameter; none without one.
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override;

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

  // The foot-control test: the pedal position for a bar graph, the
  // kick-back for a panel.
  UIF::CUIFValueModel* getModelFootControlPosition() const noexcept;
  UIF::CUIFPresentationModel* getModelFootControlKickBack() const noexcept;
  // The stitch-regulator sensor's direction, drawn as a needle.
  UIF::CUIFPresentationModel* getModelKLVDirection() const noexcept;
  // The thread-tension chart and its list of curves.
  UIF::CUIFValueModel* getModelTTACalibration() const noexcept;
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept;
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept;
  UICEby::CUIActionEbyCalibrate* getActionEbyCalibrate() const noexcept;
  // The sewing control's pattern catalog.
  UICUtil::CUIStorageDeviceCatalog* getModelSewCatalog() const noexcept;
  // The embroidery component's hoop model, also without a sub-application.
  UICEby::CUICEbyModelHoop* getHoopModel() const;
  // The list of the service scripts: made on the first call (listing the
  // archive then), the same one on every later call; it lives with the
  // adapter.
  UICUtil::CUIModelFileContainer* getModelServiceScripts();

  // New actions: enter the service sub mode, the production-test sub mode,
  // send the test command (0 start, 1 step, 2 stop).
  CUIActionSrcMode* createActionSrcMode(std::int32_t subMode) const;
  CUIActionPTMode* createActionPTMode(std::int32_t subMode) const;
  CUIActionSrcCommand* createActionSrcCommand(std::int32_t command) const;
  // A new model of the first key the key-code map gives the machine
  // function (one that follows no key when there is none), or of the key
  // code; none without a sub-application.
  UICUtil::CUIModelKeyState* createModelKeyStateForFunction(std::int32_t function) const;
  UICUtil::CUIModelKeyState* createModelKeyStateForKeyCode(std::uint16_t keyCode) const;
  // A new list of every trace observable.
  UICUtil::CUIModelObservables* createModelObservables() const;
  // A new list of the archive's "*.xml" members, which lists the archive
  // at its first use.
  UICUtil::CUIModelFileContainer* createModelFileContainer(const std::string& archive) const;

 private:
  CUICSrcApp* const subApp_;
  // One reference, from the first request on.
  UICUtil::CUIModelFileContainer* serviceScripts_ = nullptr;
  UICUtil::CUITraceLog* const traceLog_;
};

}  // namespace UICSrc
