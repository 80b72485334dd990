/*
 * Runs the safety circuit as two cooperating state machines. Three polled inputs and the request
 * message become events of the outer machine, which goes from inactive over a check of the motor
 * input and a time-limited active state to hold, publishing the state on the way. The inner
 * machine pulses two clock outputs: a short start sequence, then cyclic pulses that go on while
 * the thread watchdog reports its deadlines as met. createParts must come before initialize, which
 * starts the pollers and both machines. After stopRunning the outer machine takes a fatal error
 * only.
 */
#include "shaftcontrol/ussom2/upper_shaft_security.h"

#include <array>
#include <utility>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/twd/thread_watchdog.h"

namespace USSOM2 {
namespace {

constexpr const char* kSource = "ussom2/defaultconfig/cuppershaftsecurity";

void traceLine(std::int32_t level, std::int32_t kind, const std::string& text) {
  if (!TCSI::isTraceEnabled(getTraceSource(), level)) return;
  TCSI::openTraceLine(getTraceSource(), level, kind)->writeString(text);
}

template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("USS", TCSI::eTraceWarning);
  return source;
}

// ---------------------------------------------------------------- context

CInputPollerContext::CInputPollerContext(std::string inputName, oxf::OMThread* thread,
                                         CUpperShaftSecurity* owner)
    : inputName_(std::move(inputName)), thread_(thread), owner_(owner) {}

CInputPollerContext::~CInputPollerContext() {
  // The poller runs on this thread and goes with the context.
  if (poller_ != nullptr) poller_->deinitializeHere();
}

void CInputPollerContext::initialize(SYMI::TConfirmationTokenPtr token) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  // A missing manager or an unregistered input is no error here: no poller is made, start does
  // nothing and the token is let go without a fatal error.
  if (points == nullptr || !points->isRegistered(inputName_)) return;
  IOPI::IDigitalInput* const input = IOPI::castToDigitalInput(points->getIOPoint(inputName_));
  // Unlike an absent input, a registered point of another kind asserts.
  TCSI::assertThat(input != nullptr, kSource);
  (void)input->initialize();
  (void)input->activate();
  poller_ = std::make_unique<UHD::CDigitalInputPoller>(pollingRate_, this, input, thread_);
  poller_->doInitialize(std::move(token));
}

void CInputPollerContext::start() {
  if (poller_ != nullptr) poller_->start();
}

void CInputPollerContext::onInputChanged(std::int32_t level) {
  // Any non-zero level counts as high, so 5 becomes true and is traced as 1. It is stored before
  // the owner is told, so it is up to date while the owner's states run.
  level_ = level != 0;
  if (TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) {
    // The trace marks the context by the low 32 bits of its address.
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindMaster)
        ->writeULong(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this)))
        .writeCString(" :")
        .writeLong(level_ ? 1 : 0);
  }
  owner_->onInputChanged(this, level_);
}

// ---------------------------------------------------------------- safety circuit

CUpperShaftSecurity::CUpperShaftSecurity(oxf::OMThread* thread) : OMReactive(thread) {}

CUpperShaftSecurity::~CUpperShaftSecurity() = default;

void SUpperShaftSecurityValues::describeValues(SERI::ISerContext& context) {
  describeValue(context, "PollingRate", PollingRate);
  describeValue(context, "TimeOutUSS", TimeOutUSS);
  describeValue(context, "TimeWaitCtlMs", TimeWaitCtlMs);
  describeValue(context, "WaitRetriggerMs", WaitRetriggerMs);
  describeValue(context, "TimeOutMonoFlopMs", TimeOutMonoFlopMs);
}

bool CUpperShaftSecurity::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) {
    traceLine(TCSI::eTraceError, TCSI::eKindDefault,
              std::string(kClassName) + ": the configuration could not be read");
  }
  // acceptValues stands first so that it runs after a failed load too. With the operands swapped,
  // the short-circuit would skip the range check and the defaults it puts in.
  return acceptValues() && loaded;
}

// Checks four values one by one and replaces an unusable one by its default, so the object can be
// used even when the answer is false. A WaitRetriggerMs of 0, for example, is traced and set to
// kDefaultWaitRetriggerMs, the other values stay, and the result is false.
bool SUpperShaftSecurityValues::acceptValues() {
  bool accepted = true;
  // The parameters describe one setting: value is a widened copy for the text, member the
  // reference that receives the fallback.
  const auto refuse = [&](const char* key, std::int64_t value, auto& member, auto fallback) {
    traceLine(TCSI::eTraceError, TCSI::eKindDefault,
              std::string(CUpperShaftSecurity::kClassName) + ": " + key + " " + std::to_string(value) +
                  " cannot be used, it must be at least 1; the default " +
                  std::to_string(fallback) + " is kept");
    member = fallback;
    accepted = false;
  };
  // Each is a time-out or a timer period: none can run for 0 ms or less.
  if (TimeOutMonoFlopMs == 0) {
    refuse("TimeOutMonoFlopMs", TimeOutMonoFlopMs, TimeOutMonoFlopMs, kDefaultTimeOutMonoFlopMs);
  }
  // Negative values must be refused as well as 0, because the time-out is later cast to unsigned:
  // -1 would become 4294967295 ms, a wait of about 49 days.
  if (TimeOutUSS <= 0) refuse("TimeOutUSS", TimeOutUSS, TimeOutUSS, kDefaultTimeOutUSS);
  if (TimeWaitCtlMs == 0) refuse("TimeWaitCtlMs", TimeWaitCtlMs, TimeWaitCtlMs, kDefaultTimeWaitCtlMs);
  if (WaitRetriggerMs <= 0) {
    refuse("WaitRetriggerMs", WaitRetriggerMs, WaitRetriggerMs, kDefaultWaitRetriggerMs);
  }
  return accepted;
}

std::unique_ptr<TWD::CThreadWatchDog> CUpperShaftSecurity::createWatchDog(oxf::OMThread* thread) {
  return std::make_unique<TWD::CThreadWatchDog>(thread);
}

// Must run before initialize, which uses all four parts without a null test. The clock outputs are
// looked up here and have to exist, whereas missing inputs are tolerated later.
void CUpperShaftSecurity::createParts() {
  oxf::OMThread* const thread = getReactiveThread();
  key_ = std::make_unique<CInputPollerContext>("diScActivationKey", thread, this);
  footControl_ = std::make_unique<CInputPollerContext>("diScActivationFootControl", thread, this);
  mainMotor_ = std::make_unique<CInputPollerContext>("diScActivationMainMotor", thread, this);
  monoFlop_ = std::make_unique<CTriggerMonoFlop>(thread, createWatchDog(thread));
  monoFlop_->lookupOutputs();
}

void CUpperShaftSecurity::initialize(SYMI::TConfirmationTokenPtr token) {
  footControl_->initialize(token);
  key_->initialize(token);
  mainMotor_->initialize(token);
  monoFlop_->initialize(token, TimeOutMonoFlopMs);
  // Comes last because it starts the pollers: a high key input then leads to startMonoFlop, which
  // needs the outputs and the period set up above.
  if (!startBehavior()) token->confirmFatalError();
}

bool CUpperShaftSecurity::startBehavior() {
  // Gives receivers a defined inactive state before the pollers are started and an input can
  // change it.
  publishState(false);
  startInputPollers();
  return CObservableReactive::startBehavior();
}

void CUpperShaftSecurity::startInputPollers() {
  // Tests that createParts has run. A context without a poller passes and simply stays silent.
  TCSI::assertThat(footControl_ != nullptr && key_ != nullptr && mainMotor_ != nullptr, kSource);
  footControl_->start();
  key_->start();
  mainMotor_->start();
}

void CUpperShaftSecurity::publishState(bool active) { (void)CMsgUSSStateSender::send(active); }

void CUpperShaftSecurity::stopRunning() {
  // Set first, so that the outer machine can no longer start the mono-flop again. The mono-flop is
  // a machine of its own and is not blocked by this flag. The outer machine keeps its current
  // state; what goes down is the trigger and the published value.
  stopped_ = true;
  stopMonoFlop();
  publishState(false);
}

void CUpperShaftSecurity::onFatalError() { toThreadFailed(); }

void CUpperShaftSecurity::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  // The token moves on to the mono-flop, which ties it to the end of the watchdog's parasites.
  // Without a mono-flop there is nothing to wait for and the token ends with this call.
  if (monoFlop_ != nullptr) monoFlop_->stopWatchDog(std::move(token));
}

void CUpperShaftSecurity::onCMsgUSSSet(USSI::CMsgUSSSet& message) {
  if (message.getActivate()) {
    toActivateMsg();
  } else {
    toDeactivateMsg();
  }
}

// Turns a level change into an event by finding the context's address in a table. Foot control and
// key raise the same two events, so either can activate the circuit. For example, mainMotor_ with
// level false picks the low entry of the third row, toMotorCtrlOff, which onTriggerState answers
// by going to inaktiv_.
void CUpperShaftSecurity::onInputChanged(CInputPollerContext* context, bool level) {
  struct SRow {
    CInputPollerContext* context;
    const char* name;
    void (CUpperShaftSecurity::*high)();
    void (CUpperShaftSecurity::*low)();
  };
  const std::array<SRow, 3> rows{{
      {footControl_.get(), "FootControlActive", &CUpperShaftSecurity::toKeySense,
       &CUpperShaftSecurity::toKeyRelease},
      {key_.get(), "KeySense", &CUpperShaftSecurity::toKeySense, &CUpperShaftSecurity::toKeyRelease},
      {mainMotor_.get(), "MotorStopControl", &CUpperShaftSecurity::toMotorCtrlOn,
       &CUpperShaftSecurity::toMotorCtrlOff},
  }};
  for (const SRow& row : rows) {
    // The null test keeps a null context from matching a part that has not been created yet.
    if (row.context != context || context == nullptr) continue;
    traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing,
              std::string("Input ") + row.name + (level ? " high" : " low"));
    (this->*(level ? row.high : row.low))();
    return;
  }
  // Reached when the context is null or is none of the three parts.
  TCSI::assertionFailed(kSource, __LINE__);
}

// Each of these calls hands one event type to the state chart. Whether it has an effect depends on
// the active state: the handlers below leave an event they do not know unconsumed.
void CUpperShaftSecurity::toActivateMsg() { SYM::takeTriggered<toActivateMsg_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toDeactivateMsg() { SYM::takeTriggered<toDeactivateMsg_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toKeyRelease() { SYM::takeTriggered<toKeyRelease_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toKeySense() { SYM::takeTriggered<toKeySense_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toMotorCtrlOff() { SYM::takeTriggered<toMotorCtrlOff_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toMotorCtrlOn() { SYM::takeTriggered<toMotorCtrlOn_CUpperShaftSecurity_Event>(*this); }
void CUpperShaftSecurity::toThreadFailed() { SYM::takeTriggered<toThreadFailed_CUpperShaftSecurity_Event>(*this); }

oxf::TakeEventStatus CUpperShaftSecurity::handleEvent(oxf::OMEvent& ev) {
  // Once the system has stopped running, only a fatal error is taken.
  if (stopped_ && !ev.isTypeOf(toThreadFailed_CUpperShaftSecurity_Event::kId)) {
    return oxf::eEventNotConsumed;
  }
  return CObservableReactive::handleEvent(ev);
}

// Answers an empty text while none of the six leaves is active. A new leaf state has to be added
// to this list to be reported.
const char* CUpperShaftSecurity::getActiveLeafName() const noexcept {
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 6>{
           &inaktiv_, &waitCTL_, &activate_, &hold_, &waitRetrigger_, &threadFailed_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

void CUpperShaftSecurity::startMonoFlop() { monoFlop_->toStartTrigger(); }
// The null test allows stopRunning before createParts. startMonoFlop needs none, as it is called
// from a transition, when the parts exist.
void CUpperShaftSecurity::stopMonoFlop() {
  if (monoFlop_ != nullptr) monoFlop_->toStopTrigger();
}

// Differs from stopAndPublish in the order alone: here the receivers are told before the pulses
// are stopped, there afterwards. Time-out of activate_, loss of the motor input and thread failure
// use this one, the time-out of waitRetrigger_ the other.
void CUpperShaftSecurity::publishAndStop() {
  publishState(false);
  stopMonoFlop();
}

void CUpperShaftSecurity::stopAndPublish() {
  stopMonoFlop();
  publishState(false);
}

// --- states ---

oxf::TakeEventStatus CUpperShaftSecurity::onInaktiv(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toKeySense_CUpperShaftSecurity_Event::kId)) {
    // The trigger starts before the motor input is looked at: waitCTL_ then gives the circuit
    // TimeWaitCtlMs to enable the motor. Nothing is published until that check has passed.
    return transition(waitCTL_, [this] { startMonoFlop(); });
  }
  if (ev.isTypeOf(toThreadFailed_CUpperShaftSecurity_Event::kId)) return transition(threadFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CUpperShaftSecurity::onWaitCTL(oxf::OMEvent& ev) {
  if (waitCTL_.isTimeout(ev)) {
    // Only the level at the moment of the time-out counts; changes during the wait are not acted
    // on by this handler.
    if (mainMotor_->getLevel()) return transition(activate_, [this] { publishState(true); });
    // The circuit did not enable the motor: the operator's press starts
    // nothing, and this line says why.
    traceLine(TCSI::eTraceWarning, TCSI::eKindProcessing,
              "Input MotorStopControl low after the wait: the safety circuit stays inactive");
    // No state is published, because true has not gone out since the last false. The failure
    // transition below leaves it out for the same reason.
    return transition(inaktiv_, [this] { stopMonoFlop(); });
  }
  if (ev.isTypeOf(toThreadFailed_CUpperShaftSecurity_Event::kId)) {
    return transition(threadFailed_, [this] { stopMonoFlop(); });
  }
  return oxf::eEventNotConsumed;
}

// Takes the circuit down from its published state. onActivate, onHold and onWaitRetrigger do not
// look at these two events themselves.
oxf::TakeEventStatus CUpperShaftSecurity::onTriggerState(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toMotorCtrlOff_CUpperShaftSecurity_Event::kId)) {
    return transition(inaktiv_, [this] { publishAndStop(); });
  }
  if (ev.isTypeOf(toThreadFailed_CUpperShaftSecurity_Event::kId)) {
    return transition(threadFailed_, [this] { publishAndStop(); });
  }
  return oxf::eEventNotConsumed;
}

// Active, but not yet claimed by a request: without an activate message the circuit goes down
// after TimeOutUSS. With 5000 ms, entry at 0 and a press at 3000 ms, the end moves from 5000 to
// 8000 ms.
oxf::TakeEventStatus CUpperShaftSecurity::onActivate(oxf::OMEvent& ev) {
  if (activate_.isTimeout(ev)) return transition(inaktiv_, [this] { publishAndStop(); });
  // Leaves and enters activate again: its time starts anew.
  if (ev.isTypeOf(toKeySense_CUpperShaftSecurity_Event::kId)) return transition(activate_);
  if (ev.isTypeOf(toActivateMsg_CUpperShaftSecurity_Event::kId)) return transition(hold_);
  return oxf::eEventNotConsumed;
}

// No time-out is handled here: once requested, the circuit stays active until the request is
// withdrawn, and a key press changes nothing.
oxf::TakeEventStatus CUpperShaftSecurity::onHold(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toDeactivateMsg_CUpperShaftSecurity_Event::kId)) return transition(waitRetrigger_);
  return oxf::eEventNotConsumed;
}

// A period of grace after the request is withdrawn. The mono-flop is still triggered and the
// published state still true, so a press or a new request goes straight back, without waitCTL_ and
// without publishing again.
oxf::TakeEventStatus CUpperShaftSecurity::onWaitRetrigger(oxf::OMEvent& ev) {
  if (waitRetrigger_.isTimeout(ev)) return transition(inaktiv_, [this] { stopAndPublish(); });
  if (ev.isTypeOf(toKeySense_CUpperShaftSecurity_Event::kId)) return transition(activate_);
  if (ev.isTypeOf(toActivateMsg_CUpperShaftSecurity_Event::kId)) return transition(hold_);
  return oxf::eEventNotConsumed;
}

void CUpperShaftSecurity::enterWaitCTL() { waitCTL_.scheduleTimeout(TimeWaitCtlMs); }
void CUpperShaftSecurity::enterActivate() {
  activate_.scheduleTimeout(static_cast<std::uint32_t>(TimeOutUSS));
}
void CUpperShaftSecurity::enterWaitRetrigger() {
  waitRetrigger_.scheduleTimeout(static_cast<std::uint32_t>(WaitRetriggerMs));
}
void CUpperShaftSecurity::enterThreadFailed() {
  traceLine(TCSI::eTraceError, TCSI::eKindProcessing, "SW Failure - No Retrigger possible");
}

// ---------------------------------------------------------------- mono-flop

CUpperShaftSecurity::CTriggerMonoFlop::CTriggerMonoFlop(oxf::OMThread* thread,
                                                        std::unique_ptr<TWD::CThreadWatchDog> watchdog)
    : OMReactive(thread), watchdog_(std::move(watchdog)) {
  // Tested once here, because the later uses of watchdog_ do not test it.
  TCSI::assertThat(watchdog_ != nullptr, kSource);
}

// The object may go while triggerMF_ is active, so the cyclic timer is stopped here as well as in
// exitTriggerMF.
CUpperShaftSecurity::CTriggerMonoFlop::~CTriggerMonoFlop() { MSGI::CMsgTimerReceiver::stop(); }

void CUpperShaftSecurity::CTriggerMonoFlop::lookupOutputs() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  // Each pair couples a point's name with the address of the member pointer to fill, so both
  // outputs pass the same checks.
  for (auto [name, clock] : {std::pair{"doScFlipflopClock", &flipFlopClock_},
                             std::pair{"doScMonoflopClock", &monoFlopClock_}}) {
    TCSI::assertThat(points->isRegistered(name), kSource);
    *clock = IOPI::castToDigitalOutput(points->getIOPoint(name));
    TCSI::assertThat(*clock != nullptr, kSource);
  }
}

void CUpperShaftSecurity::CTriggerMonoFlop::initialize(SYMI::TConfirmationTokenPtr token,
                                                       std::uint32_t period) {
  retriggerPeriod_ = period;
  watchdog_->createParasites(kDeadlineMs, 0, token);
  // The chain ends at the first failure, so a flip-flop clock that fails leaves the mono-flop
  // clock untouched. A failure is reported through the token, and the behaviour is started all the
  // same.
  const bool ready = flipFlopClock_->initialize() && flipFlopClock_->activate() &&
                     monoFlopClock_->initialize() && monoFlopClock_->activate();
  if (!ready) token->confirmFatalError();
  if (!startBehavior()) token->confirmFatalError();
}

// Puts both clocks low before the machine starts, so that the first pulse has a rising edge.
bool CUpperShaftSecurity::CTriggerMonoFlop::startBehavior() {
  (void)monoFlopClock_->setValue(0);
  (void)flipFlopClock_->setValue(0);
  return OMReactive::startBehavior();
}

// The repeated writes stretch the high time without a timer and keep the calling thread busy
// meanwhile. A pulseLength_ of 3 writes 1, 1, 1, 0; a length of 0 would write just the 0 and give
// no pulse.
void CUpperShaftSecurity::CTriggerMonoFlop::pulse(IOPI::IDigitalOutput* clock) {
  for (std::uint32_t i = 0; i < pulseLength_; ++i) (void)clock->setValue(1);
  (void)clock->setValue(0);
}

void CUpperShaftSecurity::CTriggerMonoFlop::pulseMonoFlopClock() { pulse(monoFlopClock_); }

namespace {
// Holds a phase token until every parasite of the watchdog has ended.
class CTokenNotice final : public TWD::CStopNotice {
 public:
  explicit CTokenNotice(SYMI::TConfirmationTokenPtr token) : token_(std::move(token)) {}

 private:
  SYMI::TConfirmationTokenPtr token_;
};
}  // namespace

void CUpperShaftSecurity::CTriggerMonoFlop::stopWatchDog(SYMI::TConfirmationTokenPtr token) {
  // The trigger is told to stop before the watchdog is wound up, since onTimeout depends on its
  // deadline check.
  toStopTrigger();
  // The notice owns the phase token, so the phase stays open for as long as the notice is held.
  watchdog_->startParasites(TWD::TStopToken(new CTokenNotice(std::move(token))));
}
void CUpperShaftSecurity::CTriggerMonoFlop::pulseFlipFlopClock() { pulse(flipFlopClock_); }

void CUpperShaftSecurity::CTriggerMonoFlop::toStartTrigger() {
  SYM::takeTriggered<toStartTrigger_CTriggerMonoFlop_Event>(*this);
}

void CUpperShaftSecurity::CTriggerMonoFlop::toStopTrigger() {
  SYM::takeTriggered<toStopTrigger_CTriggerMonoFlop_Event>(*this);
}

void CUpperShaftSecurity::CTriggerMonoFlop::onTimeout(MSGI::CMsgTimer& /*message*/) {
  // A timer message already under way when the state was left must not pulse the clock any more.
  if (!triggerMF_.isActive()) return;
  pulseMonoFlopClock();
  // The check follows the pulse, so a missed deadline still gets this one pulse and loses the
  // following ones.
  if (watchdog_->checkNextDeadline()) return;
  // Stopped before the error is raised, so that the pulses do not go on while it is handled.
  toStopTrigger();
  auto* missed = new EXMI::CVYX_ThreadWatchdogDeadlineMissed("A Process has missed its deadline!", 1);
  EXMI::raise(missed);
}

// Begins the start sequence: a mono-flop pulse now, a flip-flop pulse after kStartStepMs, and
// after another step triggerMF_ with its own mono-flop pulse. With a step of 10 ms the mono-flop
// clock is pulsed at 0 and 20 ms and the flip-flop clock at 10 ms; the cyclic pulses follow.
oxf::TakeEventStatus CUpperShaftSecurity::CTriggerMonoFlop::onIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toStartTrigger_CTriggerMonoFlop_Event::kId)) return oxf::eEventNotConsumed;
  return transition(waitFFStart1_, [this] {
    watchdog_->stopParasites();
    pulseMonoFlopClock();
  });
}

oxf::TakeEventStatus CUpperShaftSecurity::CTriggerMonoFlop::onWaitFFStart1(oxf::OMEvent& ev) {
  if (!waitFFStart1_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(waitFFStart2_, [this] { pulseFlipFlopClock(); });
}

oxf::TakeEventStatus CUpperShaftSecurity::CTriggerMonoFlop::onWaitFFStart2(oxf::OMEvent& ev) {
  if (!waitFFStart2_.isTimeout(ev)) return oxf::eEventNotConsumed;
  return transition(triggerMF_);
}

oxf::TakeEventStatus CUpperShaftSecurity::CTriggerMonoFlop::onTriggerMF(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(toStopTrigger_CTriggerMonoFlop_Event::kId)) return oxf::eEventNotConsumed;
  // Stopping writes no output, as each pulse has already left its clock at 0; the pulses just
  // cease.
  return transition(idle_);
}

void CUpperShaftSecurity::CTriggerMonoFlop::enterIdle() {
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, "stop Trigger");
}
void CUpperShaftSecurity::CTriggerMonoFlop::exitIdle() {
  traceLine(TCSI::eTraceInfo, TCSI::eKindProcessing, "start Trigger");
}
void CUpperShaftSecurity::CTriggerMonoFlop::enterWaitFFStart1() { waitFFStart1_.scheduleTimeout(kStartStepMs); }
void CUpperShaftSecurity::CTriggerMonoFlop::enterWaitFFStart2() { waitFFStart2_.scheduleTimeout(kStartStepMs); }
void CUpperShaftSecurity::CTriggerMonoFlop::enterTriggerMF() {
  // Pulsed on entry too, so that the circuit need not wait for the first cyclic time-out.
  pulseMonoFlopClock();
  startCyclic(retriggerPeriod_);
}
// As an exit action this ends the timer whichever transition leaves the state.
void CUpperShaftSecurity::CTriggerMonoFlop::exitTriggerMF() { MSGI::CMsgTimerReceiver::stop(); }

}  // namespace USSOM2
