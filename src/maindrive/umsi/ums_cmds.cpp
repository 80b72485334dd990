#include "maindrive/umsi/ums_cmds.h"

#include <charconv>
#include <functional>
#include <cmath>
#include <limits>

#include "scripts/cmdi/cmd_factory.h"

namespace UMSI {

namespace {
// Moves a receiver built with a command to the thread its session runs on.
void serveOnSessionThread(MSGI::IMsgReceiverThread& receiver, const CMDI::CCmdSession* session) {
  if (session != nullptr && session->getThread() != nullptr && receiver.getThread() != session->getThread()) {
    receiver.setThread(session->getThread());
  }
}

// Attaches or detaches a receiver that is attached only while it waits.
void switchReception(MSGI::IMsgReceiver& receiver, bool& attached, bool on) {
  if (on == attached) return;
  attached = on;
  if (on) {
    receiver.attachToChannel();
  } else {
    receiver.detachFromChannel();
  }
}

// A check of a last delivered value: ends at once when it holds or when the
// command may not wait (TimeoutMs 0), else waits, limited when TimeoutMs is
// above 0.
void compareOrWait(CMDI::ICmd& command, std::int32_t timeoutMs, const std::function<bool()>& holds,
                   const std::function<void(bool)>& listen) {
  const bool mayWait = timeoutMs != 0;
  // Listening before the value is read, so no change in between is missed.
  if (mayWait) listen(true);
  if (holds()) {
    listen(false);
    command.notifySuccessful();
    return;
  }
  if (!mayWait) {
    command.notifyFailed();
    return;
  }
  if (timeoutMs > 0) command.startTimeout(timeoutMs);
}
}  // namespace

// ---------------------------------------------------------------- window state to variable

CCmdUMSWindowStateToVariable::CCmdUMSWindowStateToVariable() = default;

CCmdUMSWindowStateToVariable::~CCmdUMSWindowStateToVariable() { dropReceiver(); }

void CCmdUMSWindowStateToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "Variable", Variable);
  describeValue(context, "UpdatePermanently", UpdatePermanently);
}

void CCmdUMSWindowStateToVariable::doExecute() {
  // Made here, so it is served on the session's thread.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CPositionWindowReachedReceiver>(*this);
  receiver_->registerWindow(WindowName, 0);
}

void CCmdUMSWindowStateToVariable::onWindowState(bool inWindow) {
  if (CMDI::CVariableContext* variables = getVariableContext(true)) {
    variables->setValue(Variable, inWindow ? 1.0 : 0.0);
  }
  if (!isExecuting()) return;
  if (!UpdatePermanently) receiver_->unregisterWindow(WindowName);
  notifySuccessful();
}

void CCmdUMSWindowStateToVariable::onAbort() { dropReceiver(); }

void CCmdUMSWindowStateToVariable::dropReceiver() {
  if (receiver_ == nullptr) return;
  if (UpdatePermanently) receiver_->unregisterWindow(WindowName);
  receiver_.reset();
}

// ---------------------------------------------------------------- check drive disable

CCmdUMSCheckDriveDisable::CCmdUMSCheckDriveDisable() { detachFromChannel(); }

void CCmdUMSCheckDriveDisable::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "Set", Set);
}

void CCmdUMSCheckDriveDisable::onPrepare() { serveOnSessionThread(*this, getSession()); }

void CCmdUMSCheckDriveDisable::listen(bool on) { switchReception(*this, listening_, on); }

void CCmdUMSCheckDriveDisable::doExecute() {
  compareOrWait(*this, TimeoutMs, [this] { return CMsgUMSDisableStart::getLastSet() == Set; },
                [this](bool on) { listen(on); });
}

void CCmdUMSCheckDriveDisable::onCMsgUMSDisableStart(CMsgUMSDisableStart& message) {
  if (!isExecuting() || message.isSet() != Set) return;
  listen(false);
  notifySuccessful();
}

void CCmdUMSCheckDriveDisable::onTimeout() {
  listen(false);
  notifyFailed();
}

// ---------------------------------------------------------------- voters with a nested command

void CNestedCommandVoter::onPrepare() {
  serveOnSessionThread(*this, getSession());
  if (CMDI::ICmd* nested = getNested()) nested->prepare(getSession());
}

void CNestedCommandVoter::onInitialize() {
  if (CMDI::ICmd* nested = getNested()) nested->initialize();
}

oxf::OMThread* CNestedCommandVoter::getCallbackThread() {
  return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void CNestedCommandVoter::joinVote() {
  if (voting_) return;
  voting_ = true;
  startWaits_ = false;
  subscribe();
}

void CNestedCommandVoter::leaveVote(bool confirm) {
  if (!voting_) return;
  voting_ = false;
  startWaits_ = false;
  if (confirm) {
    confirmStart();
  } else {
    denyStart();
  }
  unsubscribe();
}

void CNestedCommandVoter::onCmdSuccessful() {
  if (!voting_) return;
  leaveVote(true);
  if (isExecuting()) notifySuccessful();
}

void CNestedCommandVoter::onCmdFailed() {
  if (!voting_) return;
  leaveVote(false);
  if (isExecuting()) notifyFailed();
}

void CNestedCommandVoter::onAbort() {
  discardPendingNotifications();
  if (CMDI::ICmd* nested = getNested()) nested->abort();
  // A start that waits for this voter would otherwise wait for good: it is
  // refused instead.
  if (startWaits_) {
    leaveVote(false);
  } else if (voting_) {
    voting_ = false;
    unsubscribe();
  }
}

// ---------------------------------------------------------------- delay start

CCmdUMSDelayStart::~CCmdUMSDelayStart() { delete Commands; }

void CCmdUMSDelayStart::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeCommand(context, "Commands", Commands);
}

void CCmdUMSDelayStart::doExecute() {
  if (Commands == nullptr) {
    notifySuccessful();
    return;
  }
  Commands->execute(this);
  joinVote();
}

void CCmdUMSDelayStart::onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& /*message*/) {
  startWaits_ = true;
  if (!isExecuting()) return;
  if (TimeoutMs == 0) {
    // Stays a pending voter until the nested command ends.
    notifyFailed();
    return;
  }
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSDelayStart::onTimeout() {
  leaveVote(false);
  notifyFailed();
}

// ---------------------------------------------------------------- position set max speed

void CCmdUMSPositionSetMaxSpeed::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "MaxSpeed", MaxSpeed);
  describeValue(context, "UseBrake", UseBrake);
  describeValue(context, "Permanent", Permanent);
}

void CCmdUMSPositionSetMaxSpeed::onPrepare() { serveOnSessionThread(*this, getSession()); }

void CCmdUMSPositionSetMaxSpeed::onInitialize() { registerWindow(WindowName, 0); }

bool CCmdUMSPositionSetMaxSpeed::findLimit(double& limit) const {
  if (const CMDI::CVariableContext* variables = getVariableContext(false)) {
    if (variables->getValue(MaxSpeed, limit)) return true;
  }
  float number = 0;
  const char* const begin = MaxSpeed.data();
  const auto [end, error] = std::from_chars(begin, begin + MaxSpeed.size(), number, std::chars_format::general);
  if (error != std::errc() || end == begin) return false;
  limit = number;
  return true;
}

void CCmdUMSPositionSetMaxSpeed::doExecute() {
  double limit = 0;
  if (!findLimit(limit)) {
    traceMessage("MaxSpeed-Variable: " + MaxSpeed + " not defined!", 2);
    notifyFailed();
    return;
  }
  // A limit the drive cannot take (negative, too large, not a number).
  const double whole = std::trunc(limit);
  if (!(whole >= 0 && whole <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))) {
    traceMessage("MaxSpeed-Variable: " + MaxSpeed + " out of range!", 2);
    notifyFailed();
    return;
  }
  if (Permanent) traceMessage("Permanent not Supported in this Version", 2);
  (void)CMsgUMSPositionSetMaxSpeedSender::send(static_cast<std::uint32_t>(whole), WindowName, UseBrake);
  notifySuccessful();
}

void CCmdUMSPositionSetMaxSpeed::onAbort() { unregisterWindow(WindowName); }

// ---------------------------------------------------------------- disable start

CCmdUMSDisableStart::CCmdUMSDisableStart() { detachFromChannel(); }

void CCmdUMSDisableStart::describe(SERI::ISerContext& context) { describeValue(context, "Disable", Disable); }

void CCmdUMSDisableStart::onPrepare() { serveOnSessionThread(*this, getSession()); }

CUMSDisableStartContext* CCmdUMSDisableStart::getContext() {
  if (getSession() == nullptr) return nullptr;
  if (auto* found = getSession()->findContext<CUMSDisableStartContext>()) return found;
  auto* made = new CUMSDisableStartContext();
  getSession()->addContext(made);
  return made;
}

void CCmdUMSDisableStart::listen(bool on) { switchReception(*this, listening_, on); }

void CCmdUMSDisableStart::doExecute() {
  CUMSDisableStartContext* context = getContext();
  if (context == nullptr) {
    notifyFailed();
    return;
  }
  listen(true);
  requestId_ = static_cast<std::int32_t>(context->send(Disable));
  if (!Disable) {
    listen(false);
    notifySuccessful();
  }
}

void CCmdUMSDisableStart::onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) {
  if (!isExecuting() || !Disable || message.getId() != requestId_) return;
  listen(false);
  if (message.getState() == 0) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

// ---------------------------------------------------------------- check drive state

CCmdUMSCheckDriveState::CCmdUMSCheckDriveState() { detachFromChannel(); }

void CCmdUMSCheckDriveState::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "State", State);
}

void CCmdUMSCheckDriveState::onPrepare() { serveOnSessionThread(*this, getSession()); }

void CCmdUMSCheckDriveState::listen(bool on) { switchReception(*this, listening_, on); }

void CCmdUMSCheckDriveState::doExecute() {
  compareOrWait(*this, TimeoutMs, [this] { return CMsgUMSDriveState::getLastState() == State; },
                [this](bool on) { listen(on); });
}

void CCmdUMSCheckDriveState::onCMsgUMSDriveState(CMsgUMSDriveState& message) {
  if (!isExecuting() || message.getState() != State) return;
  notifySuccessful();
  listen(false);
}

void CCmdUMSCheckDriveState::onTimeout() {
  listen(false);
  notifyFailed();
}

// ---------------------------------------------------------------- before start

CCmdUMSBeforeStart::~CCmdUMSBeforeStart() { delete CommandBeforeStart; }

void CCmdUMSBeforeStart::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeCommand(context, "CommandBeforeStart", CommandBeforeStart);
}

void CCmdUMSBeforeStart::doExecute() {
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  joinVote();
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSBeforeStart::onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& /*message*/) {
  if (!isExecuting()) {
    // A voter no longer wanted never blocks a start.
    leaveVote(true);
    return;
  }
  if (CommandBeforeStart == nullptr) {
    notifySuccessful();
    leaveVote(true);
    return;
  }
  if (startWaits_) return;
  startWaits_ = true;
  CommandBeforeStart->execute(this);
}

void CCmdUMSBeforeStart::onTimeout() {
  // Denied also when no start waits; a running nested command goes on.
  if (voting_) {
    leaveVote(false);
  } else {
    denyStart();
  }
  notifyFailed();
}

// ---------------------------------------------------------------- lock drive

namespace {
// The position controller's reason for a move that another one replaced:
// the shaft goes on with the new move.
constexpr std::int32_t kReasonReplaced = 3;
}  // namespace

CCmdUMSLockDrive::CCmdUMSLockDrive() {
  CMsgUMSDisableStartResultReceiver::detachFromChannel();
  CMsgUMSDriveStateReceiver::detachFromChannel();
  CMsgUMSResultReceiver::detachFromChannel();
}

CCmdUMSLockDrive::~CCmdUMSLockDrive() { delete NestedCommands; }

void CCmdUMSLockDrive::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeCommand(context, "NestedCommands", NestedCommands);
}

void CCmdUMSLockDrive::onPrepare() {
  serveOnSessionThread(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), getSession());
  serveOnSessionThread(static_cast<CMsgUMSDriveStateReceiver&>(*this), getSession());
  serveOnSessionThread(static_cast<CMsgUMSResultReceiver&>(*this), getSession());
  if (NestedCommands != nullptr) NestedCommands->prepare(getSession());
}

void CCmdUMSLockDrive::onInitialize() {
  if (NestedCommands != nullptr) NestedCommands->initialize();
}

oxf::OMThread* CCmdUMSLockDrive::getCallbackThread() {
  return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void CCmdUMSLockDrive::listenForRest(bool on) {
  switchReception(static_cast<CMsgUMSDriveStateReceiver&>(*this), hearingDriveState_, on);
  switchReception(static_cast<CMsgUMSResultReceiver&>(*this), hearingMoveResult_, on);
}

void CCmdUMSLockDrive::release() {
  requestId_ = static_cast<std::int32_t>(CMsgUMSDisableStartSender::send(false));
  holding_ = false;
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, false);
}

void CCmdUMSLockDrive::doExecute() {
  nestedRunning_ = false;
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, true);
  holding_ = true;
  requestId_ = static_cast<std::int32_t>(CMsgUMSDisableStartSender::send(true));
}

void CCmdUMSLockDrive::onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) {
  if (!isExecuting() || !holding_ || nestedRunning_ || message.getId() != requestId_) return;
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, false);
  if (message.getState() == 0) {
    runNested();
    return;
  }
  if (TimeoutMs == 0) {
    release();
    notifyFailed();
    return;
  }
  listenForRest(true);
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSLockDrive::onCMsgUMSDriveState(CMsgUMSDriveState& message) {
  if (!isExecuting() || nestedRunning_ || !hearingDriveState_ || message.getState() != 0) return;
  runNested();
}

void CCmdUMSLockDrive::onCMsgUMSResult(CMsgUMSResult& message) {
  // The start that was pending ended without turning the shaft (refused or
  // aborted at its gates): no drive state 0 follows, the shaft is at rest.
  if (!isExecuting() || nestedRunning_ || !hearingMoveResult_) return;
  if (message.getState() == 1 || message.getReason() == kReasonReplaced) return;
  if (CMsgUMSDriveState::getLastState() != 0) return;
  runNested();
}

void CCmdUMSLockDrive::runNested() {
  listenForRest(false);
  if (NestedCommands == nullptr) {
    release();
    notifySuccessful();
    return;
  }
  nestedRunning_ = true;
  NestedCommands->execute(this);
}

void CCmdUMSLockDrive::onCmdSuccessful() {
  nestedRunning_ = false;
  release();
  if (isExecuting()) notifySuccessful();
}

void CCmdUMSLockDrive::onCmdFailed() {
  nestedRunning_ = false;
  release();
  if (isExecuting()) notifyFailed();
}

void CCmdUMSLockDrive::onTimeout() {
  release();
  listenForRest(false);
  notifyFailed();
}

void CCmdUMSLockDrive::onAbort() {
  discardPendingNotifications();
  if (NestedCommands != nullptr) NestedCommands->abort();
  nestedRunning_ = false;
  listenForRest(false);
  release();
}

// ---------------------------------------------------------------- factory

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdUMSWindowStateToVariable",
                          []() -> CMDI::ICmd* { return new CCmdUMSWindowStateToVariable(); });
  factory.registerCreator("CCmdUMSCheckDriveDisable", []() -> CMDI::ICmd* { return new CCmdUMSCheckDriveDisable(); });
  factory.registerCreator("CCmdUMSDelayStart", []() -> CMDI::ICmd* { return new CCmdUMSDelayStart(); });
  factory.registerCreator("CCmdUMSPositionSetMaxSpeed",
                          []() -> CMDI::ICmd* { return new CCmdUMSPositionSetMaxSpeed(); });
  factory.registerCreator("CCmdUMSDisableStart", []() -> CMDI::ICmd* { return new CCmdUMSDisableStart(); });
  factory.registerCreator("CCmdUMSCheckDriveState", []() -> CMDI::ICmd* { return new CCmdUMSCheckDriveState(); });
  factory.registerCreator("CCmdUMSBeforeStart", []() -> CMDI::ICmd* { return new CCmdUMSBeforeStart(); });
  factory.registerCreator("CCmdUMSLockDrive", []() -> CMDI::ICmd* { return new CCmdUMSLockDrive(); });
}

}  // namespace UMSI
