// The parameter controller's manager ("PAC"): takes the controller
// (parameter_controller.h) through the life cycle on its own working thread.
//
// Phases: create makes the controller on the manager's thread; resolve
// relations opens port 1 (false without host link or when the number is
// taken); initialize starts its statechart (a fatal error when it cannot
// start); terminate closes the port and deletes the controller, which
// leaves every parameter filter.
#pragma once

#include <memory>

#include "hostlink/pac/parameter_controller.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PAC {

class CParameterControllerMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CParameterControllerMGR> {
 public:
  CParameterControllerMGR() : TPassiveSubSystemMGR({"PAC", 13}) {}
  ~CParameterControllerMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CParameterControllerMGR* manager);
  // The manager or null.
  static CParameterControllerMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // None before create and after terminate.
  CParameterController* getController() const noexcept { return controller_.get(); }

 private:
  std::unique_ptr<CParameterController> controller_;
};

}  // namespace PAC
