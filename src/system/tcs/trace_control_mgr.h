// The trace control manager ("TCS"): a thread owner of its own that is not
// taken through the life cycle; the trace control comes to life when
// `ITraceControlMgr::instance` is first asked for it. It then makes the trace
// controller on its working thread, installs it as the process's trace
// controller, and opens the two host ports (80: trace records, 81: monitor
// commands). It is the process's assertion sink from its construction on:
// until the controller runs, an assertion's record goes straight to the log
// file with the lines kept before it.
#pragma once

#include <memory>

#include "hostlink/spdi/protokoll_port.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcs/trace_controller.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_control_mgr.h"

namespace TCS {

inline constexpr std::uint8_t kTracePortNumber = 80;
inline constexpr std::uint8_t kMonitorPortNumber = 81;

// Port 81's callback: all three notifications go to the controller.
class CMonitorCB final : public SPDI::IProtokollCB {
 public:
  void setController(CTraceController* c) noexcept { controller_ = c; }
  void onConnectionFailed() override { if (controller_) controller_->onConnectionFailed(); }
  void onReceived() override { if (controller_) controller_->onMonitorReceived(); }
  void onSent() override { if (controller_) controller_->onMonitorSent(); }
  void onPortClosed() override { if (controller_) controller_->onMonitorPortClosed(); }

 private:
  CTraceController* controller_ = nullptr;
};

// Port 80's callback: only a failed connection matters.
class CTraceCB final : public SPDI::IProtokollCB {
 public:
  void setController(CTraceController* c) noexcept { controller_ = c; }
  void onConnectionFailed() override { if (controller_) controller_->onConnectionFailed(); }
  void onReceived() override {}
  void onSent() override {}
  void onPortClosed() override { if (controller_) controller_->onTracePortClosed(); }

 private:
  CTraceController* controller_ = nullptr;
};

class CTraceControlMGR final : public TCSI::ITraceControlMgr,
                               public SYMI::ISubSystemMGR,
                               private TCSI::IAssertionSink {
 public:
  // Installs itself as the process's trace control manager.
  CTraceControlMGR();
  // Removes the trace controller and itself from the process, ends its
  // working thread once the thread has taken what was posted to it, then
  // deletes the controller (which writes out the pending log); unregisters
  // from the thread manager.
  ~CTraceControlMGR() override;

  void create() override;
  TCSI::ITraceController* getTraceController() override { return controller_.get(); }
  CTraceController* getController() noexcept { return controller_.get(); }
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
  void onAssertionFailed(std::uint32_t osThreadId, const char* sourcePath,
                         std::int32_t line) override;

  bool created_ = false;
  CMonitorCB monitorCB_;
  CTraceCB traceCB_;
  std::unique_ptr<CTraceController> controller_;
  TCSI::IAssertionSink* previousSink_ = nullptr;
};

}  // namespace TCS
