/*
 * Carries out script commands that change, lock, check or hold up the machine's run mode. Requests
 * leave as messages, and the answers come back through receivers that pass them to the command as
 * a listener. A receiver may outlast the execution it was made for, so the message handlers test
 * isExecuting before they act. Commands that hold up a mode change keep its confirmation token:
 * releasing it lets the change go on, confirming a fatal error refuses it.
 */
#include "machine/maci/mode_cmds.h"

#include <utility>

#include "scripts/cmdi/cmd_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/sym/system_mgr.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace MACI {
namespace {

constexpr const char* kReceiverSource = "maci/defaultconfig/cmodereceiver";

// The name of a number for the commands' texts; empty when it has none.
std::string runModeText(std::int32_t runMode) {
  const char* name = SYMI::getRunModeText(runMode);
  return name != nullptr ? name : "";
}
std::string subModeText(std::int32_t subMode) {
  const char* name = SYMI::getSubModeText(subMode);
  return name != nullptr ? name : "";
}

bool isAny(const std::string& text) { return text.empty() || text == "*"; }

void reportEnd(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

void describeText(SERI::ISerContext& context, const char* name, std::string& member) {
  SERI::CSimpleAttribute<std::string> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

// ---------------------------------------------------------------- receivers

CModeChangedReceiver::CModeChangedReceiver(IModeListener* listener) : listener_(listener) {
  TCSI::assertThat(listener_ != nullptr, kReceiverSource);
}

void CModeChangedReceiver::onCMsgMACSystemModeChanged(CMsgMACSystemModeChanged& message) {
  listener_->onModeChanged({message.getRunMode(), message.getSubMode()});
}

void CModeAnswerReceiver::onCMsgMACRequestedSystemModeNotSet(CMsgMACRequestedSystemModeNotSet& message) {
  listener_->onModeNotSet({message.getRunMode(), message.getSubMode()});
}

CModeAnswer lastSystemMode() {
  CModeAnswer mode;
  CMsgMACSystemModeChanged::getLastSystemMode(mode.runMode, mode.subMode);
  return mode;
}

CPrepareReceiver::CPrepareReceiver(IPrepareListener* listener) : listener_(listener) {
  TCSI::assertThat(listener_ != nullptr, kReceiverSource);
}

void CPrepareReceiver::onCMsgMACPrepareModeChange(CMsgMACPrepareModeChange& message) {
  listener_->onPrepareModeChange(message);
}

// ---------------------------------------------------------------- change

CCmdMACChangeSystemMode::CCmdMACChangeSystemMode(std::int32_t runMode, std::int32_t subMode)
    : RunMode(runMode == CMsgMACSystemModeChanged::kNoRunMode ? "" : runModeText(runMode)),
      SubMode(subMode == CMsgMACSystemModeChanged::kNoSubMode ? "" : subModeText(subMode)) {}

void CCmdMACChangeSystemMode::describe(SERI::ISerContext& context) {
  describeText(context, "RunMode", RunMode);
  describeText(context, "SubMode", SubMode);
}

// Starts from the last system mode and overwrites just the halves that are named: in (Sewing,
// Idle), RunMode "Embroidery" with an empty SubMode gives (Embroidery, Idle). A wrong run mode
// does not stop the check of the sub mode, so both errors are traced. After false the target may
// be half filled and must not be used.
bool CCmdMACChangeSystemMode::resolveTargetMode(CModeAnswer& target) {
  target = lastSystemMode();
  bool resolved = true;
  if (!isAny(RunMode)) {
    const std::int32_t runMode = SYMI::findRunModeId(RunMode);
    if (runMode < 0) {
      traceMessage("RunMode: " + RunMode + " is not valid RunMode!", TCSI::eTraceError);
      resolved = false;
    } else {
      target.runMode = runMode;
    }
  }
  if (!isAny(SubMode)) {
    const std::int32_t subMode = SYMI::findSubModeId(SubMode);
    if (subMode < 0) {
      traceMessage("SubMode: " + SubMode + " is not valid SubMode!", TCSI::eTraceError);
      resolved = false;
    } else {
      target.subMode = subMode;
    }
  }
  return resolved;
}

void CCmdMACChangeSystemMode::doExecute() {
  retries_ = 0;
  CModeAnswer target;
  if (!resolveTargetMode(target)) {
    notifyFailed();
    return;
  }
  // Nothing is sent when the machine already has the target mode; a command with both halves open
  // ends here too, as its target is the last mode itself.
  if (target == lastSystemMode()) {
    notifySuccessful();
    return;
  }
  if (receiver_ == nullptr) receiver_ = std::make_unique<CModeAnswerReceiver>(static_cast<IModeListener*>(this));
  (void)CMsgMACChangeSystemModeSender::send(target.runMode, target.subMode);
}

void CCmdMACChangeSystemMode::onModeChanged(const CModeAnswer& mode) {
  CModeAnswer target;
  if (isExecuting() && resolveTargetMode(target) && mode == target) notifySuccessful();
}

// Only the first refusal of this target starts the retry timer; from then on onTimeout restarts it
// itself, so later refusals must not start it again.
void CCmdMACChangeSystemMode::onModeNotSet(const CModeAnswer& mode) {
  CModeAnswer target;
  if (isExecuting() && retries_ == 0 && resolveTargetMode(target) && mode == target) startTimeout(kRetryMs);
}

// The request sent by doExecute counts towards kRequests. If kRequests were 3, the first two
// timeouts would each repeat the request and the third would report failure, which leaves the last
// request kRetryMs to succeed.
void CCmdMACChangeSystemMode::onTimeout() {
  ++retries_;
  CModeAnswer target;
  if (retries_ >= kRequests || !resolveTargetMode(target)) {
    notifyFailed();
    return;
  }
  (void)CMsgMACChangeSystemModeSender::send(target.runMode, target.subMode);
  startTimeout(kRetryMs);
}

// ---------------------------------------------------------------- lock

CCmdMACLockSystemMode::~CCmdMACLockSystemMode() { deleteChildren(); }

void CCmdMACLockSystemMode::describe(SERI::ISerContext& context) {
  SERI::CSimpleOptionalAttribute<bool> back("BackToPreviousMode", &BackToPreviousMode, false);
  context.addSimple(back);
  describeCommand(context, "NestedCommands", NestedCommands);
}

void CCmdMACLockSystemMode::doExecute() {
  returning_ = false;
  if (NestedCommands == nullptr) {
    notifyFailed();
    return;
  }
  (void)CMsgMACLockSystemModeSender::send(true);
  // Set before runChild because finishLock clears it: if the nested commands ended inside that
  // call, a later assignment would leave the flag set with nothing locked.
  locked_ = true;
  runChild(*NestedCommands);
}

// Both ways out give the lock level back, so locked_ is cleared first and a later abort does not
// release it again. With BackToPreviousMode the command goes on executing until the return request
// is answered, and that answer decides its result.
void CCmdMACLockSystemMode::finishLock(bool successful) {
  locked_ = false;
  if (!BackToPreviousMode) {
    (void)CMsgMACLockSystemModeSender::send(false);
    reportEnd(*this, successful);
    return;
  }
  if (receiver_ == nullptr) receiver_ = std::make_unique<CModeAnswerReceiver>(static_cast<IModeListener*>(this));
  returning_ = true;
  (void)CMsgMACUnlockAndChangeToPreviousSystemModeSender::send();
}

// The previous mode is not known here, so while returning_ is set the next change of mode counts
// as the return. Changes made during the nested commands are passed over because the flag is still
// false.
void CCmdMACLockSystemMode::onModeChanged(const CModeAnswer&) {
  if (!isExecuting() || !returning_) return;
  returning_ = false;
  notifySuccessful();
}

// The return request names no mode, so only a refusal without a mode is taken as its answer;
// refusals that name one belong to other requests.
void CCmdMACLockSystemMode::onModeNotSet(const CModeAnswer& mode) {
  if (!isExecuting() || !returning_ || !mode.isNoMode()) return;
  returning_ = false;
  notifyFailed();
}

void CCmdMACLockSystemMode::onAbort() {
  ACmdParent::onAbort();
  returning_ = false;
  // A level left locked would block every change until the next start.
  if (locked_) {
    locked_ = false;
    (void)CMsgMACLockSystemModeSender::send(false);
  }
}

// ---------------------------------------------------------------- checks

template <bool Inverted>
TCmdMACCheckSystemMode<Inverted>::TCmdMACCheckSystemMode(std::int32_t runMode, std::int32_t subMode)
    : RunMode(runModeText(runMode)), SubMode(subModeText(subMode)) {}

template <bool Inverted>
void TCmdMACCheckSystemMode<Inverted>::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeText(context, "RunMode", RunMode);
  describeText(context, "SubMode", SubMode);
}

// Comparing with Inverted flips the result for the negated check: a matching mode gives true !=
// false and passes the plain check, but gives true != true and fails the negated one.
template <bool Inverted>
bool TCmdMACCheckSystemMode<Inverted>::passes(const CModeAnswer& mode) {
  return SYMI::matchesModePattern(RunMode, SubMode, mode.runMode, mode.subMode, *this) != Inverted;
}

template <bool Inverted>
void TCmdMACCheckSystemMode<Inverted>::doExecute() {
  if (passes(lastSystemMode())) {
    notifySuccessful();
    return;
  }
  // TimeoutMs selects how to wait: 0 checks once and fails, a positive value waits that many
  // milliseconds for a fitting mode, and a negative one waits without a limit because no timer is
  // started.
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (receiver_ == nullptr) receiver_ = std::make_unique<CModeChangedReceiver>(static_cast<IModeListener*>(this));
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

template <bool Inverted>
void TCmdMACCheckSystemMode<Inverted>::onModeChanged(const CModeAnswer& mode) {
  if (isExecuting() && passes(mode)) notifySuccessful();
}

template class TCmdMACCheckSystemMode<false>;
template class TCmdMACCheckSystemMode<true>;

CCmdMACCheckSystemModeToVariable::CCmdMACCheckSystemModeToVariable(std::int32_t runMode, std::int32_t subMode)
    : RunMode(runModeText(runMode)), SubMode(subModeText(subMode)) {}

void CCmdMACCheckSystemModeToVariable::describe(SERI::ISerContext& context) {
  describeText(context, "RunMode", RunMode);
  describeText(context, "SubMode", SubMode);
  describeText(context, "Variable", Variable);
  describeValue(context, "Permanent", Permanent);
}

// Success only means that the check was made; its outcome goes into the variable. With Permanent
// the receiver is kept when the command ends, so later mode changes still reach it.
void CCmdMACCheckSystemModeToVariable::doExecute() {
  const CModeAnswer mode = lastSystemMode();
  if (Permanent && receiver_ == nullptr) receiver_ = std::make_unique<CModeChangedReceiver>(static_cast<IModeListener*>(this));
  evaluate(mode);
  notifySuccessful();
}

void CCmdMACCheckSystemModeToVariable::evaluate(const CModeAnswer& mode) {
  CMDI::CVariableContext* const variables = getVariableContext(true);
  if (variables == nullptr) return;
  const bool matches = SYMI::matchesModePattern(RunMode, SubMode, mode.runMode, mode.subMode, *this);
  variables->setValue(Variable, matches ? 1.0 : 0.0);
}

void CCmdMACCheckSubSystemRegistered::describe(SERI::ISerContext& context) { describeText(context, "Name", Name); }

void CCmdMACCheckSubSystemRegistered::doExecute() {
  SYM::CSystemMGR* const system = SYM::CSystemMGR::peekInstance();
  if (system != nullptr && system->isSubSystemRegistered(Name)) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// ---------------------------------------------------------------- calibration

void CCmdMACWaitSystemDoCalibrate::CCalibrateContext::onSessionFailed() {
  if (!token_.isNull()) token_->confirmFatalError();
}

void CCmdMACWaitSystemDoCalibrate::describe(SERI::ISerContext& context) {
  describeValue(context, "PostCalibrate", PostCalibrate);
}

CCmdMACWaitSystemDoCalibrate::CCalibrateContext& CCmdMACWaitSystemDoCalibrate::findOrCreateCalibrateContext() {
  CMDI::CCmdSession* const session = getSession();
  if (auto* context = session->findContext<CCalibrateContext>()) return *context;
  auto* context = new CCalibrateContext();
  session->addContext(context);
  return *context;
}

// The token goes to the session and not to this command, which ends right here. The calibration
// can so stay held while later commands work, and a failing session can still refuse it.
void CCmdMACWaitSystemDoCalibrate::onCMsgMACSystemDoCalibrate(CMsgMACSystemDoCalibrate& message) {
  if (!isExecuting() || message.getPostCalibrate() != PostCalibrate) return;
  findOrCreateCalibrateContext().setToken(message.getConfirmationToken());
  notifySuccessful();
}

// ---------------------------------------------------------------- phase holders

ACmdMACPhaseHolder::~ACmdMACPhaseHolder() { deleteChildren(); }

// The token is released without a fatal error, so an aborted command lets the mode change go on
// and does not refuse it.
void ACmdMACPhaseHolder::onAbort() {
  ACmdParent::onAbort();
  token_.release();
}

void ACmdMACPhaseHolder::listen() {
  if (receiver_ == nullptr) receiver_ = std::make_unique<CPrepareReceiver>(static_cast<IPrepareListener*>(this));
}

// ---------------------------------------------------------------- prepare

void CCmdMACPrepareModeChange::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeText(context, "RunMode", RunMode);
  describeText(context, "SubMode", SubMode);
  describeValue(context, "NotSystemMode", NotSystemMode);
  describeCommand(context, "NestedCommands", NestedCommands);
}

// Only starts to wait; the nested commands run once a fitting phase is announced. TimeoutMs limits
// that wait alone, and a negative value waits without a limit.
void CCmdMACPrepareModeChange::doExecute() {
  nestedRunning_ = false;
  if (TimeoutMs == 0 || NestedCommands == nullptr) {
    notifyFailed();
    return;
  }
  listen();
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdMACPrepareModeChange::onPrepareModeChange(CMsgMACPrepareModeChange& message) {
  // After an abort (or between executions) the phase goes on without it.
  if (!isExecuting() || nestedRunning_) return;
  const bool matches =
      SYMI::matchesModePattern(RunMode, SubMode, message.getRunMode(), message.getSubMode(), *this);
  // Skips the phase when the match is not the wanted one: with NotSystemMode true a matching mode
  // gives true == true and is passed over, while another mode gives false == true and is handled.
  if (matches == NotSystemMode) return;
  token_ = message.getConfirmationToken();
  nestedRunning_ = true;
  runChild(*NestedCommands);
}

void CCmdMACPrepareModeChange::finish(bool successful) {
  nestedRunning_ = false;
  if (!successful && !token_.isNull()) token_->confirmFatalError();
  token_.release();
  stopListening();
  reportEnd(*this, successful);
}

void CCmdMACPrepareModeChange::onTimeout() {
  // The timer of doExecute may still expire while the nested commands run, and must not fail them
  // then.
  if (!isExecuting() || nestedRunning_) return;
  stopListening();
  notifyFailed();
}

void CCmdMACPrepareModeChange::onAbort() {
  ACmdMACPhaseHolder::onAbort();
  nestedRunning_ = false;
}

// ---------------------------------------------------------------- delay

void CCmdMACDelayModeChange::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  SERI::CSimpleOptionalAttribute<bool> refuse("RefuseOnFail", &RefuseOnFail, false);
  context.addSimple(refuse);
  describeCommand(context, "NestedCommands", NestedCommands);
}

void CCmdMACDelayModeChange::doExecute() {
  listen();
  if (NestedCommands == nullptr) {
    notifyFailed();
    return;
  }
  runChild(*NestedCommands);
}

void CCmdMACDelayModeChange::onPrepareModeChange(CMsgMACPrepareModeChange& message) {
  if (!isExecuting()) return;
  // With 0 a mode change is refused at once while the nested commands run. Otherwise the token
  // holds it until finish; a value of 500 limits that to 500 ms, after which onTimeout refuses it,
  // and a negative value sets no limit.
  if (TimeoutMs == 0) {
    SYMI::TConfirmationTokenPtr token = message.getConfirmationToken();
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  token_ = message.getConfirmationToken();
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

// Refuses only the mode change that was held; the nested commands go on and their end still
// decides the command's result. An empty token means that nothing is held.
void CCmdMACDelayModeChange::onTimeout() {
  if (!isExecuting() || token_.isNull()) return;
  token_->confirmFatalError();
  token_.release();
}

void CCmdMACDelayModeChange::finish(bool successful) {
  // Without RefuseOnFail a failure of the nested commands still lets the held mode change go on.
  // After a timeout the token is empty, so nothing is refused twice.
  if (!successful && RefuseOnFail && !token_.isNull()) token_->confirmFatalError();
  token_.release();
  reportEnd(*this, successful);
}

// ---------------------------------------------------------------- factory

namespace {
template <class TCommand>
void enter(CMDI::ICmdFactory& factory, const char* name) {
  // The factory makes a command from its name alone, so TCommand needs a constructor without
  // arguments; each call gives a new object.
  factory.registerCreator(name, []() -> CMDI::ICmd* { return new TCommand(); });
}
}  // namespace

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  enter<CCmdMACChangeSystemMode>(factory, "CCmdMACChangeSystemMode");
  enter<CCmdMACChangeToPreviousSystemMode>(factory, "CCmdMACChangeToPreviousSystemMode");
  enter<CCmdMACUnlockAndChangeToPreviousSystemMode>(factory, "CCmdMACUnlockAndChangeToPreviousSystemMode");
  enter<CCmdMACLockSystemMode>(factory, "CCmdMACLockSystemMode");
  enter<CCmdMACCheckSystemMode>(factory, "CCmdMACCheckSystemMode");
  enter<CCmdMACCheckNotSystemMode>(factory, "CCmdMACCheckNotSystemMode");
  enter<CCmdMACCheckSystemModeToVariable>(factory, "CCmdMACCheckSystemModeToVariable");
  enter<CCmdMACCheckSubSystemRegistered>(factory, "CCmdMACCheckSubSystemRegistered");
  enter<CCmdMACWaitSystemDoCalibrate>(factory, "CCmdMACWaitSystemDoCalibrate");
  enter<CCmdMACPrepareModeChange>(factory, "CCmdMACPrepareModeChange");
  enter<CCmdMACDelayModeChange>(factory, "CCmdMACDelayModeChange");
}

}  // namespace MACI
