// The safety circuit: keeps the main motor's hardware safety circuit
// enabled for a short time after the operator pressed the key or the foot
// control, for as long as the main drive asks for it, and only while the
// program is alive.
//
// It clocks two digital outputs, the mono-flop clock "doScMonoflopClock" and
// the flip-flop clock "doScFlipflopClock", through its mono-flop, and watches
// three digital inputs through pollers: the key sense "diScActivationKey",
// the foot-control sense "diScActivationFootControl" (the two are
// equivalent) and the circuit's motor-control line "diScActivationMainMotor"
// (traced as MotorStopControl). An input that is not registered is never
// reported and counts as high for good.
//
// States: inaktiv (default), waitCTL, triggerState {activate (default),
// hold, waitRetrigger}, threadFailed. A key press in inaktiv starts the
// mono-flop and waits TimeWaitCtlMs; then a high motor line publishes Active
// true (activate, TimeOutUSS), a low one stops the mono-flop again.
// `CMsgUSSSet` true in activate or waitRetrigger holds the circuit without
// limit; false in hold gives WaitRetriggerMs for a key press or a new
// request. A falling motor line, an expired wait or a fatal error publishes
// Active false and stops the mono-flop; after a fatal error nothing moves
// it any more. The state is published every time (`CMsgUSSState`).
//
// The mono-flop: idle (default), waitFFStart1, waitFFStart2, triggerMF. Its
// start pulses the mono-flop clock, 5 ms later the flip-flop clock, 5 ms
// later the mono-flop clock again and from then on every retrigger period,
// each time asking the thread watchdog about the next working thread; a
// thread that missed its deadline stops the pulses and is reported as an
// error. A pulse is ten writes of true and one of false, without delay.
//
// Threads: everything runs on the safety circuit's thread ("USS"), its
// events taken synchronously in the caller's call; nothing is locked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "io/uhd/input_pollers.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace TWD {
class CThreadWatchDog;
}

namespace USSOM2 {

// "USS", default level Warning; built on first use.
TCSI::CTraceSource& getTraceSource();

using SYM::TTriggeredEvent;

using toActivateMsg_CUpperShaftSecurity_Event = TTriggeredEvent<31000>;
using toDeactivateMsg_CUpperShaftSecurity_Event = TTriggeredEvent<31001>;
using toKeyRelease_CUpperShaftSecurity_Event = TTriggeredEvent<31002>;
using toKeySense_CUpperShaftSecurity_Event = TTriggeredEvent<31003>;
using toMotorCtrlOff_CUpperShaftSecurity_Event = TTriggeredEvent<31004>;
using toMotorCtrlOn_CUpperShaftSecurity_Event = TTriggeredEvent<31005>;
// Declared, never sent.
using toRetrigger_CUpperShaftSecurity_Event = TTriggeredEvent<31006>;
using toThreadFailed_CUpperShaftSecurity_Event = TTriggeredEvent<31007>;
using toStartTrigger_CTriggerMonoFlop_Event = TTriggeredEvent<31000>;
using toStopTrigger_CTriggerMonoFlop_Event = TTriggeredEvent<31001>;

class CUpperShaftSecurity;

// The safety circuit's stored values ("USS_CUpperShaftSecurity") with their
// defaults. `PollingRate` is read and kept; the pollers poll every 20 ms.
struct SUpperShaftSecurityValues {
  static constexpr std::uint32_t kDefaultPollingRate = 40;
  static constexpr std::uint32_t kDefaultTimeOutMonoFlopMs = 20;
  static constexpr std::int32_t kDefaultTimeOutUSS = 2000;
  static constexpr std::uint32_t kDefaultTimeWaitCtlMs = 80;
  static constexpr std::int32_t kDefaultWaitRetriggerMs = 500;

  // "PollingRate", "TimeOutUSS", "TimeWaitCtlMs", "WaitRetriggerMs",
  // "TimeOutMonoFlopMs", all mandatory.
  void describeValues(SERI::ISerContext& context);
  // The values that the circuit cannot run with (a time-out or period
  // below 1 ms), each traced and put back to its default; true when there
  // is none.
  bool acceptValues();

  std::uint32_t PollingRate = kDefaultPollingRate;
  std::uint32_t TimeOutMonoFlopMs = kDefaultTimeOutMonoFlopMs;
  std::int32_t TimeOutUSS = kDefaultTimeOutUSS;
  std::uint32_t TimeWaitCtlMs = kDefaultTimeWaitCtlMs;
  std::int32_t WaitRetriggerMs = kDefaultWaitRetriggerMs;
};

// One watched input: its poller (when the point exists) and its last level.
class CInputPollerContext final : public UHDI::IInputPollerCB {
 public:
  static constexpr std::uint32_t kPollingRate = 20;

  CInputPollerContext(std::string inputName, oxf::OMThread* thread, CUpperShaftSecurity* owner);
  // Takes the poller out of service at once (on the safety circuit's
  // thread) and deletes it.
  ~CInputPollerContext() override;
  CInputPollerContext(const CInputPollerContext&) = delete;
  CInputPollerContext& operator=(const CInputPollerContext&) = delete;

  // Without the point registered: nothing (no poller, the level stays).
  // Otherwise readies the point (asserts that it is a digital input) and
  // makes and initialises its poller with the token.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // Starts the poller when there is one.
  void start();
  // The poller's report: keeps the level, traces it, tells the owner.
  void onInputChanged(std::int32_t level) override;

  bool getLevel() const noexcept { return level_; }
  const std::string& getInputName() const noexcept { return inputName_; }
  const UHD::CDigitalInputPoller* getPoller() const noexcept { return poller_.get(); }

 private:
  const std::string inputName_;
  oxf::OMThread* const thread_;
  const std::uint32_t pollingRate_ = kPollingRate;
  bool level_ = true;
  std::unique_ptr<UHD::CDigitalInputPoller> poller_;
  CUpperShaftSecurity* const owner_;
};

class CUpperShaftSecurity : public TCSI::CObservableReactive,
                            public USSI::CMsgUSSSet::CMsgUSSSetReceiver,
                            public USSI::CMsgUSSState::CMsgUSSStateSender,
                            public SERI::IComplexType,
                            public SUpperShaftSecurityValues {
 public:
  class CTriggerMonoFlop;

  static constexpr const char* kClassName = "USS_CUpperShaftSecurity";

  // On the safety circuit's thread; makes the states, nothing else. The
  // statechart's thread is a virtual base: a class derived from this one
  // names the thread for it too.
  explicit CUpperShaftSecurity(oxf::OMThread* thread);
  ~CUpperShaftSecurity() override;

  // Loads "USS_CUpperShaftSecurity"; a value the circuit cannot run with
  // is traced, keeps its default and fails the load.
  bool readConfiguration();
  // Makes the three contexts and the mono-flop, which finds its outputs.
  void createParts();
  // The contexts' pollers, the mono-flop, then the statechart itself.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // The system leaves its running phases: no more retriggering, Active
  // false; from then on only a fatal error moves the statechart.
  void stopRunning();
  void onFatalError();
  // Before the circuit goes: the mono-flop stops and the watchdog's
  // parasites end on their threads; the token is let go when the last has.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);

  void onCMsgUSSSet(USSI::CMsgUSSSet& message) override;
  void onInputChanged(CInputPollerContext* context, bool level);
  void publishState(bool active);
  void startInputPollers();

  // Triggered operations (the safety circuit's thread).
  void toActivateMsg();
  void toDeactivateMsg();
  void toKeyRelease();
  void toKeySense();
  void toMotorCtrlOff();
  void toMotorCtrlOn();
  void toThreadFailed();

  // Publishes Active false and starts the pollers, then enters inaktiv.
  bool startBehavior() override;
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

  const char* getClassName() const override { return kClassName; }
  // The stored values.
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // The innermost active state's full name ("CUpperShaftSecurity_hold"),
  // "" before the start.
  const char* getActiveLeafName() const noexcept;
  CTriggerMonoFlop* getMonoFlop() const noexcept { return monoFlop_.get(); }
  CInputPollerContext* getFootControlContext() const noexcept { return footControl_.get(); }
  CInputPollerContext* getKeyContext() const noexcept { return key_.get(); }
  CInputPollerContext* getMainMotorContext() const noexcept { return mainMotor_.get(); }

 protected:
  // The watchdog that the mono-flop asks; the thread watchdog of the
  // system unless a test puts another in its place.
  virtual std::unique_ptr<TWD::CThreadWatchDog> createWatchDog(oxf::OMThread* thread);

 private:
  using TLeafState = SYM::TLeaf<CUpperShaftSecurity>;
  using TOrState = SYM::TComposite<CUpperShaftSecurity>;

  void startMonoFlop();
  void stopMonoFlop();
  // Active false and the mono-flop stopped, in the order of the row.
  void publishAndStop();
  void stopAndPublish();

  oxf::TakeEventStatus onInaktiv(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitCTL(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTriggerState(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActivate(oxf::OMEvent& ev);
  oxf::TakeEventStatus onHold(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitRetrigger(oxf::OMEvent& ev);
  void enterWaitCTL();
  void enterActivate();
  void enterWaitRetrigger();
  void enterThreadFailed();

  std::uint16_t objectId_ = 1;
  bool stopped_ = false;
  std::unique_ptr<CTriggerMonoFlop> monoFlop_;
  std::unique_ptr<CInputPollerContext> footControl_;
  std::unique_ptr<CInputPollerContext> key_;
  std::unique_ptr<CInputPollerContext> mainMotor_;

  oxf::OMComponentState root_{*this, "CUpperShaftSecurity"};
  TLeafState inaktiv_{*this, "inaktiv", root_, &CUpperShaftSecurity::onInaktiv};
  TLeafState waitCTL_{*this, "waitCTL", root_, &CUpperShaftSecurity::onWaitCTL,
                      &CUpperShaftSecurity::enterWaitCTL};
  TOrState triggerState_{*this, "triggerState", root_, &CUpperShaftSecurity::onTriggerState};
  TLeafState activate_{*this, "activate", triggerState_, &CUpperShaftSecurity::onActivate,
                       &CUpperShaftSecurity::enterActivate};
  TLeafState hold_{*this, "hold", triggerState_, &CUpperShaftSecurity::onHold};
  TLeafState waitRetrigger_{*this, "waitRetrigger", triggerState_,
                            &CUpperShaftSecurity::onWaitRetrigger,
                            &CUpperShaftSecurity::enterWaitRetrigger};
  TLeafState threadFailed_{*this, "threadFailed", root_, nullptr,
                           &CUpperShaftSecurity::enterThreadFailed};
};

class CUpperShaftSecurity::CTriggerMonoFlop final : public oxf::OMReactive,
                                                    public MSGI::CMsgTimerReceiver {
 public:
  static constexpr std::uint32_t kPulseLength = 10;
  static constexpr std::uint32_t kStartStepMs = 5;
  static constexpr std::uint32_t kDeadlineMs = 100;

  // On its thread, with the watchdog it asks (asserts that one is given).
  CTriggerMonoFlop(oxf::OMThread* thread, std::unique_ptr<TWD::CThreadWatchDog> watchdog);
  ~CTriggerMonoFlop() override;

  // Finds both clocks; asserts without an I/O point manager, for a name that
  // is not registered or a point that is no digital output.
  void lookupOutputs();
  // Keeps the period, has the watchdog place its parasites, readies both
  // outputs and starts the statechart; any refusal is a fatal error.
  void initialize(SYMI::TConfirmationTokenPtr token, std::uint32_t period);
  void pulseMonoFlopClock();
  void pulseFlipFlopClock();
  // Stops pulsing and ends the watchdog's parasites; the token is let go
  // when the last one has ended (the watchdog may go only then).
  void stopWatchDog(SYMI::TConfirmationTokenPtr token);

  void toStartTrigger();
  void toStopTrigger();

  // Both clocks low, then idle.
  bool startBehavior() override;
  // The retrigger: a mono-flop pulse, then the watchdog's next check.
  void onTimeout(MSGI::CMsgTimer& message) override;

  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isTriggering() const noexcept { return triggerMF_.isActive(); }
  std::uint32_t getRetriggerPeriod() const noexcept { return retriggerPeriod_; }

 private:
  using TLeafState = SYM::TLeaf<CTriggerMonoFlop>;

  void pulse(IOPI::IDigitalOutput* clock);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitFFStart1(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitFFStart2(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTriggerMF(oxf::OMEvent& ev);
  void enterIdle();
  void exitIdle();
  void enterWaitFFStart1();
  void enterWaitFFStart2();
  void enterTriggerMF();
  void exitTriggerMF();

  const std::uint32_t pulseLength_ = kPulseLength;
  std::uint32_t retriggerPeriod_ = 20;
  std::unique_ptr<TWD::CThreadWatchDog> watchdog_;
  IOPI::IDigitalOutput* flipFlopClock_ = nullptr;
  IOPI::IDigitalOutput* monoFlopClock_ = nullptr;

  oxf::OMComponentState root_{*this, "CTriggerMonoFlop"};
  TLeafState idle_{*this, "idle", root_, &CTriggerMonoFlop::onIdle, &CTriggerMonoFlop::enterIdle,
                   &CTriggerMonoFlop::exitIdle};
  TLeafState waitFFStart1_{*this, "waitFFStart1", root_, &CTriggerMonoFlop::onWaitFFStart1,
                           &CTriggerMonoFlop::enterWaitFFStart1};
  TLeafState waitFFStart2_{*this, "waitFFStart2", root_, &CTriggerMonoFlop::onWaitFFStart2,
                           &CTriggerMonoFlop::enterWaitFFStart2};
  TLeafState triggerMF_{*this, "triggerMF", root_, &CTriggerMonoFlop::onTriggerMF,
                        &CTriggerMonoFlop::enterTriggerMF, &CTriggerMonoFlop::exitTriggerMF};
};

}  // namespace USSOM2
