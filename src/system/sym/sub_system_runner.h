// One subsystem manager's runner: a small statechart on the manager's own
// thread that turns the system manager's steps into calls of the manager's
// phase operations, hands out the confirmation tokens, times each phase and
// forwards every answer to the system manager.
//
// Steps arrive in the order create, resolve relations, read configuration,
// initialise, calibrate, post-calibrate, then enter-and-start for each run
// mode and prepare before each later one; the first terminate request makes
// the manager prepare, the second makes it terminate, and 5 ms later the
// runner answers and ends. The framework then deletes the runner, and the
// runner deletes its manager.
//
// A terminate request that reaches a runner before its manager runs is
// answered too, so that termination never waits for it: a runner whose
// manager was never created answers both requests without calling it; one
// whose manager is booting goes to the termination steps as after a fatal
// error.
//
// Answers go through gates (sub_system_mgr.h): the runner's tokens hold the
// runner's gate, and the runner reaches the system manager through the
// system manager's gate, so an answer that comes after its receiver has gone
// is dropped. The runners alive are counted, so that the end of the run can
// wait until every runner, and with it every manager, is gone.
//
// Threads: the send operations are used on the system manager's thread; the
// statechart runs on the manager's thread; a token may be answered on any
// thread, where the runner then writes the timing line and calls the system
// manager's callback.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/thm/thread_priority_booster.h"

namespace SYM {

class CSubSystemRunner final : public oxf::OMReactive, public SYMI::IManagerCB {
 public:
  static constexpr std::uint32_t kTerminateDelayMs = 5;

  // Binds the runner to the manager's thread and starts its behaviour. The
  // runner owns the manager.
  CSubSystemRunner(SYMI::ISubSystemMGR* manager, SYMI::TManagerCBGatePtr systemManager);
  // Shuts the runner's gate, then deletes the manager.
  ~CSubSystemRunner() override;

  // Runners made and not yet deleted, in the whole process.
  static std::uint32_t getAliveCount() noexcept;

  void sendNextStep();
  void sendEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
  void sendPrepareModeChange(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode);
  void sendFatalError();
  void sendSystemCalibrated();
  void sendSystemInitialized();
  void sendTerminate();

  // Answers of the tokens this runner hands out.
  void confirmDone() override;
  void confirmFatalError() override;

  SYMI::ISubSystemMGR& getManager() const noexcept { return *manager_; }
  const char* getName() const { return manager_->getName(); }
  bool isResolved() const noexcept { return resolved_; }
  void setResolved(bool resolved) noexcept { resolved_ = resolved; }
  std::uint32_t getPosition() const noexcept { return position_; }
  void setPosition(std::uint32_t position) noexcept { position_ = position; }

  // The phase timing line of a manager: empty when the answer took under a
  // millisecond and the step waited at most 4 ms in the queue.
  static std::string timingLineText(const std::string& name, const std::string& phaseName,
                                    std::int32_t elapsedMs, std::int32_t queuedMs);

  // The runner whose answer the calling thread is forwarding right now, or
  // null (a token that answers the system manager directly).
  static const CSubSystemRunner* getForwardingRunner() noexcept;

 private:
  using TLeafState = TLeaf<CSubSystemRunner>;
  using TOrState = TComposite<CSubSystemRunner>;

  // Posts an event to the runner; a refused post is an assertion failure.
  void post(oxf::OMEvent* ev, int line);

  // The phase calls.
  void callCreate();
  bool callResolveRelations();
  bool callReadConfiguration();
  void callInitialize();
  void callCalibrate();
  void callPostCalibrate();
  void callEnterRunMode(std::int32_t runMode, std::int32_t subMode);
  void callStart();
  void callPrepareModeChange(std::int32_t runMode, std::int32_t subMode);
  void callPrepareTerminate();
  void callTerminate();
  void noticeSystemInitialized();
  SYMI::TConfirmationTokenPtr openTokenPhase(const char* arrow, const char* phaseName);
  void writeArrow(const std::string& arrow);
  void stampPhaseStart();
  void traceElapsed(const std::string& phaseName);
  void forwardDone();
  void forwardFatalError();

  // State reactions.
  oxf::TakeEventStatus onRegistered(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNotStarted(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBooting(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSubSystemCreated(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRelationsResolved(oxf::OMEvent& ev);
  oxf::TakeEventStatus onConfigurationRead(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInitializing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCalibrating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onModeChangePrepared(oxf::OMEvent& ev);
  oxf::TakeEventStatus onEnteringRunMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunModeEntered(oxf::OMEvent& ev);
  oxf::TakeEventStatus onFatalErrorOccured(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTerminationPrepared(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTerminating(oxf::OMEvent& ev);
  void enterFatalErrorOccured();
  void enterTerminationPrepared();
  void enterTerminating();
  void exitTerminating();

  bool resolved_ = false;
  std::string phaseName_;
  OSSI::TTimeStamp phaseStart_ = 0;
  // Stamped on the system manager's thread, read on the runner's.
  std::atomic<OSSI::TTimeStamp> stepRequested_{0};
  std::uint32_t position_ = 0;
  SYMI::ISubSystemMGR* const manager_;
  const SYMI::TManagerCBGatePtr systemManager_;
  const SYMI::TManagerCBGatePtr gate_;
  THM::CTHMThreadPriorityBooster booster_;

  oxf::OMComponentState root_{*this, "CSubSystemRunner"};
  TLeafState registered_{*this, "Registered", root_, &CSubSystemRunner::onRegistered};
  TLeafState notStarted_{*this, "NotStarted", root_, &CSubSystemRunner::onNotStarted};
  TOrState booting_{*this, "Booting", root_, &CSubSystemRunner::onBooting};
  TLeafState subSystemCreated_{*this, "SubSystemCreated", booting_,
                               &CSubSystemRunner::onSubSystemCreated};
  TLeafState relationsResolved_{*this, "RelationsResolved", booting_,
                                &CSubSystemRunner::onRelationsResolved};
  TLeafState configurationRead_{*this, "ConfigurationRead", booting_,
                                &CSubSystemRunner::onConfigurationRead};
  TOrState running_{*this, "Running", root_, &CSubSystemRunner::onRunning};
  TLeafState initializing_{*this, "Initializing", running_, &CSubSystemRunner::onInitializing};
  TLeafState calibrating_{*this, "Calibrating", running_, &CSubSystemRunner::onCalibrating};
  TLeafState modeChangePrepared_{*this, "ModeChangePrepared", running_,
                                 &CSubSystemRunner::onModeChangePrepared};
  TLeafState enteringRunMode_{*this, "EnteringRunMode", running_,
                              &CSubSystemRunner::onEnteringRunMode};
  TLeafState runModeEntered_{*this, "RunModeEntered", running_,
                             &CSubSystemRunner::onRunModeEntered};
  TLeafState fatalErrorOccured_{*this, "FatalErrorOccured", root_,
                                &CSubSystemRunner::onFatalErrorOccured,
                                &CSubSystemRunner::enterFatalErrorOccured};
  TLeafState terminationPrepared_{*this, "TerminationPrepared", root_,
                                  &CSubSystemRunner::onTerminationPrepared,
                                  &CSubSystemRunner::enterTerminationPrepared};
  TLeafState terminating_{*this,
                          "Terminating",
                          root_,
                          &CSubSystemRunner::onTerminating,
                          &CSubSystemRunner::enterTerminating,
                          &CSubSystemRunner::exitTerminating};
  oxf::OMFinalState ended_{"Ended", root_};
};

}  // namespace SYM
