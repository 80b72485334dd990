// The trace control manager ("TCS"): a thread owner of its own that is not
// taken through the life cycle; the trace control comes to life when
// `ITraceControlMgr::instance` is first asked for it.
//
// So far it only keeps its created flag: the trace controller that connects
// trace lines to the host monitor and the log file is not built yet, so
// lines go to the null writer.
#pragma once

#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_control_mgr.h"

namespace TCS {

class CTraceControlMGR final : public TCSI::ITraceControlMgr, public SYMI::ISubSystemMGR {
 public:
  // Installs itself as the process's trace control manager.
  CTraceControlMGR();
  // Removes the trace controller and itself from the process; unregisters
  // from the thread manager.
  ~CTraceControlMGR() override;

  void create() override;
  TCSI::ITraceController* getTraceController() override { return nullptr; }
  bool isCreated() const noexcept { return created_; }

  const char* getName() const override { return "TCS"; }
  unsigned getDefaultPriority() const override { return 30; }
  void doCreateSubSystem() override {}
  void doInitialize(SYMI::TConfirmationTokenPtr) override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
  void doTerminate() override {}

  // The package's registration with the system manager: the trace control is
  // not run through the phases, so it does nothing.
  static void setInstance(CTraceControlMGR* manager);

 private:
  bool created_ = false;
};

}  // namespace TCS
