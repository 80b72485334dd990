// The embroidery module link's manager ("EMM", default priority 20): owns the
// module command executor and takes it through the life cycle on its working
// thread.
//
// create: the executor (on the working thread, to which its receivers are
// bound); resolve relations: the I/O point manager must exist; initialise:
// the executor connects the point "uartEmbroidery" (a missing or unready
// point is a fatal error); terminate: the executor goes, and with it the
// hold on the point. Every other phase keeps the base's default and answers
// at once (reading the configuration: true, nothing to read).
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace EMM {

class CModuleCmdExecutor;

class CEbyModuleMGR final : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CEbyModuleMGR> {
 public:
  CEbyModuleMGR();
  ~CEbyModuleMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CEbyModuleMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CEbyModuleMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // Null before creation and after termination.
  CModuleCmdExecutor* getExecutor() const noexcept { return executor_.get(); }

 private:
  std::unique_ptr<CModuleCmdExecutor> executor_;
};

}  // namespace EMM
