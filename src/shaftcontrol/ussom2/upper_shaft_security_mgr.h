// The safety circuit's manager ("USS", default priority 11): takes its one
// `CUpperShaftSecurity` through the life cycle on its working thread.
//
// create: the safety circuit (nothing started); resolve relations: its
// input contexts and mono-flop, which finds its outputs; read
// configuration: "USS_CUpperShaftSecurity"; initialise: pollers, watchdog,
// outputs and both statecharts. Calibration, post-calibration, run-mode
// entries and mode-change preparation answer at once; the termination's
// preparation waits until the watchdog's parasites have ended. Leaving
// the running phases (terminate request or fatal error) stops the
// retriggering and publishes Active false; a fatal error then leaves the
// circuit in threadFailed for good; terminate deletes it.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace USSOM2 {

class CUpperShaftSecurity;

class CUpperShaftSecurityMGR
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CUpperShaftSecurityMGR> {
 public:
  CUpperShaftSecurityMGR();
  ~CUpperShaftSecurityMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CUpperShaftSecurityMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CUpperShaftSecurityMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  bool doReadConfiguration() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doStopRunning() override;
  // The watchdog's parasites end on their threads before the circuit goes.
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;
  void onFatalError() override;

  // Null before creation and after termination.
  CUpperShaftSecurity* getSecurity() const noexcept { return security_.get(); }

 protected:
  // The safety circuit made at creation (a test's may stand in its place).
  virtual std::unique_ptr<CUpperShaftSecurity> makeSecurity();

 private:
  std::unique_ptr<CUpperShaftSecurity> security_;
};

}  // namespace USSOM2
