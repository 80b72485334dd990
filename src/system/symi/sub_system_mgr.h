// The subsystem manager interface: the phases through which the system
// manager takes every manager, and the confirmation token with which a manager
// answers a phase that completes later.
//
// Phases, in order: create, resolve relations, read configuration (these three
// answer synchronously), initialise, calibrate, post-calibrate, then for every
// run mode enter it and start, and before a later mode prepare the change;
// finally prepare terminate and terminate. Each operation is called on the
// manager's own thread, one at a time.
//
// A phase that takes a token is open while any copy of the token exists. The
// manager may keep a copy and answer later, from any thread: dropping the last
// copy confirms done, `confirmFatalError` confirms a fatal error (after which
// dropping the last copy confirms nothing more). The defaults answer at once.
//
// Run-mode entry goes through layers a manager may override at the level that
// fits: `doEnterAnyRunMode` for every mode alike, `doEnterRunModeAs` for
// service, setup and production test, the per-mode token form for one mode,
// or the per-mode form with the sub mode to see it before the current values
// are set. Mode-change preparation is layered the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "core/mmu/rc_ptr.h"
#include "system/symi/run_modes.h"
#include "system/thmi/thread_owner.h"

namespace SYMI {

// Where a token's answer goes (the system manager, a subsystem runner).
class IManagerCB {
 public:
  virtual ~IManagerCB() = default;
  virtual void confirmDone() = 0;
  virtual void confirmFatalError() = 0;
};

// The way answers reach a receiver that may go before every token it handed
// out (a runner, the system manager): tokens hold the gate, the gate holds
// the receiver. The receiver shuts its gate on its way out; an answer that
// comes later finds it shut and is dropped. The gate lives as long as its
// receiver or any token still holds it.
//
// Threads: answers pass on any thread, one at a time. `shut` waits for an
// answer that is passing at that moment, so the receiver may be deleted as
// soon as it returns; it must not be called from within one of its answers.
class CManagerCBGate final : public IManagerCB {
 public:
  explicit CManagerCBGate(IManagerCB& receiver) noexcept : receiver_(&receiver) {}
  CManagerCBGate(const CManagerCBGate&) = delete;
  CManagerCBGate& operator=(const CManagerCBGate&) = delete;

  void confirmDone() override;
  void confirmFatalError() override;
  void shut() noexcept;

 private:
  std::mutex lock_;
  IManagerCB* receiver_;
};

using TManagerCBGatePtr = std::shared_ptr<CManagerCBGate>;

// The mode master's callback: it alone chooses run modes.
class IChangeRunModeCB {
 public:
  virtual ~IChangeRunModeCB() = default;
  // A change was asked for while another is being prepared or entered.
  virtual void onChangeRunModeBusy() = 0;
  // Start-up is complete: the first run mode may be requested.
  virtual void onReadyForRunMode() = 0;
  // Every manager has entered the run mode.
  virtual void onRunModeSet(ERunModes /*runMode*/, ESYMISubModes /*subMode*/) {}
};

// A phase's answer. Counted: the last release confirms done unless a fatal
// error was confirmed.
class CConfirmationToken {
 public:
  // Asserts that the callback is given.
  explicit CConfirmationToken(IManagerCB* callback);
  // Answers through the gate, which the token keeps while it lives.
  explicit CConfirmationToken(TManagerCBGatePtr gate);
  CConfirmationToken(const CConfirmationToken&) = delete;
  CConfirmationToken& operator=(const CConfirmationToken&) = delete;

  void addRef();
  // Asserts that the count is above 0; the last release ends the token.
  void release();
  void confirmFatalError();

 private:
  // Asserts that the count is 0; confirms done unless answered.
  ~CConfirmationToken();

  bool answered_ = false;
  std::int16_t count_ = 0;
  IManagerCB* const callback_;
  const TManagerCBGatePtr gate_;
};

using TConfirmationTokenPtr = MMU::CRcPtr<CConfirmationToken>;

class ISubSystemMGR : public THMI::IThreadOwner {
 public:
  // Unregisters the manager from the thread manager.
  ~ISubSystemMGR() override;

  virtual void doCalibrate(TConfirmationTokenPtr token);
  virtual void doCreateSubSystem() = 0;
  // Called when the manager leaves its running phases because of a terminate
  // request or a fatal error.
  virtual void doStopRunning() {}
  virtual void doEnterEmbroideryMode(TConfirmationTokenPtr token);
  virtual void doEnterEmbroideryMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterProductionTestMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterServiceMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterSetupMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterSewingMode(TConfirmationTokenPtr token);
  virtual void doEnterSewingMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterStitchRegulatorMode(TConfirmationTokenPtr token);
  virtual void doEnterStitchRegulatorMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doEnterUICalibrationMode(TConfirmationTokenPtr token);
  virtual void doEnterUICalibrationMode(ESYMISubModes subMode, TConfirmationTokenPtr token);
  virtual void doInitialize(TConfirmationTokenPtr token) = 0;
  virtual void doPostCalibrate(TConfirmationTokenPtr token);
  virtual void doPrepareModeChange(TConfirmationTokenPtr token);
  virtual void doPrepareModeChange() {}
  virtual void doPrepareModeChange(ERunModes runMode, ESYMISubModes subMode,
                                   TConfirmationTokenPtr token);
  virtual void doPrepareTerminate(TConfirmationTokenPtr token);
  // false: fatal error.
  virtual bool doReadConfiguration() = 0;
  // false: fatal error.
  virtual bool doResolveRelations() = 0;
  // After every run-mode entry; no answer is awaited.
  virtual void doStart() {}
  virtual void doTerminate() = 0;
  virtual void onFatalError() {}
  // Twice: after calibration and after post-calibration.
  virtual void onSystemCalibrated() {}
  // Once, when every manager has initialised.
  virtual void onSystemInitialized() {}
  virtual void doEnterAnyRunMode(ERunModes runMode, ESYMISubModes subMode,
                                 TConfirmationTokenPtr token);
  virtual void doEnterRunModeAs(ERunModes runMode, ESYMISubModes subMode,
                                TConfirmationTokenPtr token);

  // Gives the manager its thread.
  void registerWithThreadManager();
  // Records the mode as current and calls the mode's entry; a run mode
  // outside 0-6 is an assertion failure.
  void doEnterRunMode(ERunModes runMode, ESYMISubModes subMode, TConfirmationTokenPtr token);
  ERunModes getRunMode() const noexcept { return runMode_; }
  ESYMISubModes getSubMode() const noexcept { return subMode_; }

 protected:
  ISubSystemMGR() = default;

 private:
  ERunModes runMode_ = eSewing;
  ESYMISubModes subMode_ = eSubModeDefault;
};

}  // namespace SYMI
