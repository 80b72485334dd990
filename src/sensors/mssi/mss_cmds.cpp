/*
 * Lets scripts observe, check and answer the request messages, and derive slider corrections from
 * published parameters. Waiting commands look at the last delivered request where they need it,
 * then register with the session's shared context, which passes each new request to onSet. They
 * end through succeed or fail, which unregister first and notify second. The test command works
 * apart from the context, with a receiver and result sender of its own, while the result command
 * relies on the sequence number the context remembers.
 */
#include "sensors/mssi/mss_cmds.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmd_factory.h"

namespace MSSI {

// ---------------------------------------------------------------- context

class CMSSCmdContext::CReceiver final : public CMsgMSSSet::CMsgMSSSetReceiver {
 public:
  explicit CReceiver(CMSSCmdContext& context) : context_(context) {}
  void onCMsgMSSSet(CMsgMSSSet& message) override { context_.onSetMessage(message); }

 private:
  CMSSCmdContext& context_;
};

CMSSCmdContext::CMSSCmdContext() : receiver_(std::make_unique<CReceiver>(*this)) {}

// Defaulted here rather than in the header, because the unique_ptr can only delete CReceiver where
// that class is complete.
CMSSCmdContext::~CMSSCmdContext() = default;

// Commands of one session get the same context from here, so they share its callback slot and last
// sequence number. A context made just now knows no earlier request.
CMSSCmdContext* CMSSCmdContext::find(CMDI::CCmdSession& session) {
  if (auto* found = session.findContext<CMSSCmdContext>()) return found;
  auto* made = new CMSSCmdContext();
  session.addContext(made);
  return made;
}

void CMSSCmdContext::sendResult(std::int32_t state) { (void)send(lastSerial_, state); }

void CMSSCmdContext::onSetMessage(CMsgMSSSet& message) {
  // Stored before the callback runs and also without one, so an answer sent from the callback or
  // by a later command carries the Id of this request.
  lastSerial_ = static_cast<std::int32_t>(message.getSequenceNumber());
  if (callback_ != nullptr) callback_->onSet(message.getState(), message.getValue(), lastSerial_);
}

// ---------------------------------------------------------------- waiting on the context

ACmdMSSContextWait::~ACmdMSSContextWait() = default;

// On false nothing is registered and no timer runs, so the caller must end the command itself. A
// negative time-out registers without starting a timer.
bool ACmdMSSContextWait::listen(std::int32_t timeoutMs) {
  if (getSession() == nullptr) return false;
  context_ = CMSSCmdContext::find(*getSession());
  context_->setCallback(this);
  if (timeoutMs > 0) startTimeout(timeoutMs);
  return true;
}

void ACmdMSSContextWait::stopListening() {
  // Clears the slot only if this command still holds it, so a command that registered later keeps
  // hearing requests. With context_ null, a repeated call does nothing.
  if (context_ != nullptr) context_->clearCallback(this);
  context_ = nullptr;
}

void ACmdMSSContextWait::succeed() {
  // The context keeps a plain pointer to this command, so it is withdrawn before the end is
  // announced.
  stopListening();
  notifySuccessful();
}

void ACmdMSSContextWait::fail() {
  stopListening();
  notifyFailed();
}

// Goes through the virtual hook because the end of the time is a failure for some commands and the
// success of CCmdMSSWait.
void ACmdMSSContextWait::onTimeout() { onWaitTimedOut(); }

// Only unregisters; unlike fail, it sends no notification.
void ACmdMSSContextWait::onAbort() { stopListening(); }

namespace {
template <class T>
void describeValue(SERI::ISerContext& context, const char* name, T& member) {
  SERI::CSimpleAttribute<T> attribute(name, &member);
  context.addSimple(attribute);
}

// The last published value of the id at TEMP (inherited), and its limits;
// false while none was published.
bool lastPublished(std::int32_t id, std::int32_t& value, std::int32_t& minimum, std::int32_t& maximum) {
  // When nothing was published the outputs stay untouched; a missing value or limit on a published
  // parameter reads as 0.
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(id);
  if (parameter.isNull()) return false;
  const PARI::CVariant* v = parameter->getValue(PARI::TEMP, true);
  value = v == nullptr ? 0 : v->getLong();
  minimum = parameter->getMin() == nullptr ? 0 : parameter->getMin()->getLong();
  maximum = parameter->getMax() == nullptr ? 0 : parameter->getMax()->getLong();
  return true;
}
}  // namespace

// ---------------------------------------------------------------- slider calibration

void CCmdMSSCalibrationSlider::describe(SERI::ISerContext& context) { describeValue(context, "Upper", Upper); }

PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender* CCmdMSSCalibrationSlider::changes() {
  if (changes_ == nullptr) changes_ = std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
  return changes_.get();
}

void CCmdMSSCalibrationSlider::doExecute() {
  std::int32_t minCorrection = 0, minLow = 0, minHigh = 0;
  std::int32_t maxCorrection = 0, maxLow = 0, maxHigh = 0;
  std::int32_t position = 0, positionLow = 0, positionHigh = 0;
  // Stops at the first parameter not yet published. The zero initialisers keep the arithmetic
  // below defined in that case too.
  const bool known = lastPublished(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, minCorrection, minLow, minHigh) &&
                     lastPublished(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, maxCorrection, maxLow, maxHigh) &&
                     lastPublished(PARI::VYX_SSU_SLIDER_POS, position, positionLow, positionHigh);
  const std::int32_t lower = minCorrection + minLow;
  const std::int32_t upper = maxHigh - maxCorrection;
  // An empty or reversed span is refused before any parameter change is sent.
  if (!known || upper <= lower) {
    notifyFailed();
    return;
  }
  // The position counts as a percentage of the span. Multiplying first keeps the integer division
  // from losing it: a span of 800 at position 25 gives 200, while 25 / 100 alone would be 0.
  const std::int32_t correction = (upper - lower) * position / 100;
  if (Upper) {
    (void)changes()->sendLong(PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION, maxHigh - correction);
  } else {
    (void)changes()->sendLong(PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION, correction);
  }
  notifySuccessful();
}

// ---------------------------------------------------------------- state change to variables

void CCmdMSSGetStateChangeToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "State", State);
  describeValue(context, "Id", Id);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdMSSGetStateChangeToVariable::doExecute() {
  // The reference for "changed" is fixed once per execution; onSet compares each request with it,
  // not with the request before.
  remembered_ = CMsgMSSSet::getLastState();
  if (TimeoutMs == 0 || !listen(TimeoutMs)) fail();
}

void CCmdMSSGetStateChangeToVariable::onSet(std::int32_t state, std::uint32_t /*value*/, std::int32_t serial) {
  if (!isExecuting() || state == remembered_) return;
  CMDI::CCmdSession::CVariableContext* variables = getVariableContext(true);
  if (variables == nullptr) {
    fail();
    return;
  }
  // State and Id hold variable names, not numbers. Both variables are written before succeed, so
  // they are set when the success is announced, and a double holds any 32-bit integer exactly.
  variables->setValue(State, static_cast<double>(state));
  variables->setValue(Id, static_cast<double>(serial));
  succeed();
}

// ---------------------------------------------------------------- test

class CCmdMSSTest::CMSSSetReceiver final : public CMsgMSSSet::CMsgMSSSetReceiver {
 public:
  explicit CMSSSetReceiver(CCmdMSSTest& command) : command_(command) {}
  void onCMsgMSSSet(CMsgMSSSet& message) override { command_.onSetMessage(message); }

 private:
  CCmdMSSTest& command_;
};

CCmdMSSTest::CCmdMSSTest() = default;
CCmdMSSTest::~CCmdMSSTest() = default;

void CCmdMSSTest::describe(SERI::ISerContext& context) {
  describeValue(context, "State", State);
  describeValue(context, "Result", Result);
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "WaitMs", WaitMs);
  describeValue(context, "WaitState", WaitState);
}

void CCmdMSSTest::doExecute() {
  // Made at the first execution and kept for later ones. The receiver therefore outlives a single
  // run, which is why onSetMessage checks isExecuting and waitingForRequest_.
  if (receiver_ == nullptr) {
    receiver_ = std::make_unique<CMSSSetReceiver>(*this);
    results_ = std::make_unique<CMsgMSSResult::CMsgMSSResultSender>();
  }
  waitingForRequest_ = true;
  // Zero means 10 ms here, not an immediate failure as in the commands that wait on the context; a
  // negative value starts no timer.
  const std::int32_t timeout = TimeoutMs == 0 ? 10 : TimeoutMs;
  if (timeout > 0) startTimeout(timeout);
}

void CCmdMSSTest::onSetMessage(CMsgMSSSet& message) {
  if (!isExecuting() || !waitingForRequest_) return;
  if (message.getState() != State) {
    // With WaitState set, other requests are skipped until the right one comes; otherwise the
    // first wrong State fails the command.
    if (!WaitState) notifyFailed();
    return;
  }
  serial_ = static_cast<std::int32_t>(message.getSequenceNumber());
  (void)results_->send(serial_, State);
  if (WaitMs == 0) {
    // Without a wait, the echoed State is the only answer and Result is not sent.
    notifySuccessful();
  } else if (WaitMs > 0) {
    // From here the one timer means "send the second answer". With State 1, Result 0 and WaitMs
    // 200, the request is answered with 1 at once and with 0 after 200 ms.
    waitingForRequest_ = false;
    cancelTimeout();
    startTimeout(WaitMs);
  }
}

void CCmdMSSTest::onTimeout() {
  if (waitingForRequest_) {
    notifyFailed();
    return;
  }
  (void)results_->send(serial_, Result);
  notifySuccessful();
}

// ---------------------------------------------------------------- result

void CCmdMSSResult::describe(SERI::ISerContext& context) { describeValue(context, "State", State); }

void CCmdMSSResult::doExecute() {
  if (getSession() == nullptr) {
    notifyFailed();
    return;
  }
  CMSSCmdContext::find(*getSession())->sendResult(State);
  notifySuccessful();
}

// ---------------------------------------------------------------- wait

void CCmdMSSWait::describe(SERI::ISerContext& context) {
  describeValue(context, "State", State);
  describeValue(context, "Value", Value);
  describeValue(context, "InRange", InRange);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

// With InRange, a matching State or a matching non-negative Value is enough; without it, the
// condition breaks only when State and Value both match. For State 3 and Value 50, a request of 3
// and 70 holds either way. The sign test keeps -1 from being compared as 4294967295.
bool CCmdMSSWait::holds(std::int32_t state, std::uint32_t value) const {
  if (InRange) return state == State || (Value >= 0 && value == static_cast<std::uint32_t>(Value));
  return !(state == State && (Value < 0 || value == static_cast<std::uint32_t>(Value)));
}

void CCmdMSSWait::doExecute() {
  // The last delivered request must already hold; before any request, State 0 and Value 0 are
  // checked.
  if (!holds(CMsgMSSSet::getLastState(), CMsgMSSSet::getLastValue())) {
    notifyFailed();
    return;
  }
  // Without a time-out the command ends only when it is aborted.
  if (TimeoutMs != 0 && !listen(TimeoutMs)) fail();
}

void CCmdMSSWait::onSet(std::int32_t state, std::uint32_t value, std::int32_t /*serial*/) {
  if (isExecuting() && !holds(state, value)) fail();
}

// ---------------------------------------------------------------- get

void CCmdMSSGet::describe(SERI::ISerContext& context) {
  describeValue(context, "State", State);
  describeValue(context, "Value", Value);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

bool CCmdMSSGet::matches(std::int32_t state, std::uint32_t value) const {
  return state == State && (Value < 0 || value == static_cast<std::uint32_t>(Value));
}

void CCmdMSSGet::doExecute() {
  // A state already reached succeeds without waiting. With TimeoutMs 0 this is the only check, and
  // a mismatch fails at once.
  if (matches(CMsgMSSSet::getLastState(), CMsgMSSSet::getLastValue())) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs == 0 || !listen(TimeoutMs)) fail();
}

void CCmdMSSGet::onSet(std::int32_t state, std::uint32_t value, std::int32_t /*serial*/) {
  if (isExecuting() && matches(state, value)) succeed();
}

// ---------------------------------------------------------------- factory

void registerCommands() {
  // Each name equals the class's getClassName, and each creator returns a new object that the
  // caller must take over.
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdMSSCalibrationSlider", []() -> CMDI::ICmd* { return new CCmdMSSCalibrationSlider(); });
  factory.registerCreator("CCmdMSSGetStateChangeToVariable",
                          []() -> CMDI::ICmd* { return new CCmdMSSGetStateChangeToVariable(); });
  factory.registerCreator("CCmdMSSTest", []() -> CMDI::ICmd* { return new CCmdMSSTest(); });
  factory.registerCreator("CCmdMSSResult", []() -> CMDI::ICmd* { return new CCmdMSSResult(); });
  factory.registerCreator("CCmdMSSWait", []() -> CMDI::ICmd* { return new CCmdMSSWait(); });
  factory.registerCreator("CCmdMSSGet", []() -> CMDI::ICmd* { return new CCmdMSSGet(); });
}

}  // namespace MSSI
