/*
 * Implements the drive commands of the script system. A command starts its work in `doExecute`,
 * mostly by sending a message or listening for one, and many end later, from a message handler, a
 * nested command's outcome or `onTimeout`. Receivers are served on the session's thread: they are
 * moved there in `onPrepare` or made during execution. State that must outlast a single command,
 * such as the last move result or registered windows, lives in session contexts; those with a
 * callback hold one at a time, which a command gives up when it ends, is aborted or is destroyed.
 * `registerCommands` enters the classes in the factory.
 */
#include "maindrive/umsi/ums_cmds.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "maindrive/umsi/umsi_statics.h"
#include "parameters/pari/param_ids.h"
#include "scripts/cmdi/cmd_factory.h"

namespace UMSI {

namespace {
// Moves a receiver built with a command to the thread its session runs on.
void serveOnSessionThread(MSGI::IMsgReceiverThread& receiver, const CMDI::CCmdSession* session) {
  // Without a session, or with a session that has no thread, the receiver stays on the thread it
  // was made on.
  if (session != nullptr && session->getThread() != nullptr && receiver.getThread() != session->getThread()) {
    receiver.setThread(session->getThread());
  }
}

// Attaches or detaches a receiver that is attached only while it waits.
void switchReception(MSGI::IMsgReceiver& receiver, bool& attached, bool on) {
  // `attached` must mirror the real state of the receiver, so the commands detach in their
  // constructor and start with the flag false. Repeated calls with the same `on` do nothing, which
  // lets end paths switch off without asking first.
  if (on == attached) return;
  attached = on;
  if (on) {
    receiver.attachToChannel();
  } else {
    receiver.detachFromChannel();
  }
}

// The session's context of the class, made and added when it has none.
template <class TContext>
TContext& contextOf(CMDI::CCmdSession& session) {
  // The context stays with the session after the command has ended, so a later command finds what
  // an earlier one left in it.
  if (auto* found = session.findContext<TContext>()) return *found;
  auto* made = new TContext();
  session.addContext(made);
  return *made;
}

// The command no longer waits on the session's context of the class: it
// stops being its callback (when it is).
template <class TContext, class TCallback>
void leaveContext(const CMDI::ICmd& command, const TCallback* callback) {
  // Looks the context up without making one, so leaving has no side effect on a session that has
  // none. `clearCallback` compares the pointer first: a command that has taken over the callback
  // since is not thrown out.
  if (command.getSession() == nullptr) return;
  if (auto* context = command.getSession()->findContext<TContext>()) context->clearCallback(callback);
}

// The last published value of a parameter as a whole number; false when
// none was published or it is not a number.
bool publishedLong(std::int32_t id, std::int32_t& value) {
  // On false `value` is untouched, so a caller can preset a default and ignore the result, as the
  // slider speed does.
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(id);
  if (last.isNull()) return false;
  const PARI::CVariant* held = last->getValue(PARI::TEMP, true);
  if (held == nullptr || !held->isNumeric()) return false;
  value = held->getLong();
  return true;
}

// Ends the command as it went.
void endCommand(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

// A check of a last delivered value: ends at once when it holds or when the
// command may not wait (TimeoutMs 0), else waits, limited when TimeoutMs is
// above 0.
void compareOrWait(CMDI::ICmd& command, std::int32_t timeoutMs, const std::function<bool()>& holds,
                   const std::function<void(bool)>& listen) {
  // Example: with TimeoutMs 0 the check ends now, either way; with 500 it waits up to 500 ms; with
  // -1 it waits without a limit.
  const bool mayWait = timeoutMs != 0;
  // Listening before the value is read, so no change in between is missed.
  if (mayWait) listen(true);
  if (holds()) {
    // Also called when listening was not switched on; the `listen` functions passed in must accept
    // that.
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

// The receiver refers back to this command, so it must not outlive it.
CCmdUMSWindowStateToVariable::~CCmdUMSWindowStateToVariable() { dropReceiver(); }

void CCmdUMSWindowStateToVariable::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "Variable", Variable);
  describeValue(context, "UpdatePermanently", UpdatePermanently);
}

void CCmdUMSWindowStateToVariable::doExecute() {
  // Made here, so it is served on the session's thread.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CPositionWindowReachedReceiver>(*this);
  // A minimum time of 0 announces no minimum for the window. The command goes on executing until
  // the first state arrives; a window whose state is already known can supply it without a new
  // edge.
  receiver_->registerWindow(WindowName, 0);
}

void CCmdUMSWindowStateToVariable::onWindowState(bool inWindow) {
  // Written before the check below, so a permanent subscription keeps the variable current after
  // the command itself has ended.
  if (CMDI::CVariableContext* variables = getVariableContext(true)) {
    variables->setValue(Variable, inWindow ? 1.0 : 0.0);
  }
  // Just the first state ends the command; later ones find it no longer executing and stop here.
  if (!isExecuting()) return;
  if (!UpdatePermanently) receiver_->unregisterWindow(WindowName);
  notifySuccessful();
}

void CCmdUMSWindowStateToVariable::onAbort() { dropReceiver(); }

void CCmdUMSWindowStateToVariable::dropReceiver() {
  if (receiver_ == nullptr) return;
  // Without UpdatePermanently the explicit leave is skipped: the receiver's destructor leaves
  // whatever window is still subscribed.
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
  // A release is delivered when the last holder lets go, so waiting for Set false means waiting
  // until no requester holds the inhibit. Before any delivery the last Set is false, and a check
  // for false succeeds at once.
  compareOrWait(*this, TimeoutMs, [this] { return CMsgUMSDisableStart::getLastSet() == Set; },
                [this](bool on) { listen(on); });
}

void CCmdUMSCheckDriveDisable::onCMsgUMSDisableStart(CMsgUMSDisableStart& message) {
  // A message with the other value does not fail the check; the command keeps waiting until its
  // timeout.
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
  // The voter and its nested command get the same session, so both work with the same thread,
  // contexts and variables.
  serveOnSessionThread(*this, getSession());
  if (CMDI::ICmd* nested = getNested()) nested->prepare(getSession());
}

void CNestedCommandVoter::onInitialize() {
  if (CMDI::ICmd* nested = getNested()) nested->initialize();
}

oxf::OMThread* CNestedCommandVoter::getCallbackThread() {
  // The same thread that `onPrepare` moved the voter to, so that nested outcomes and vote messages
  // meet on one thread and the flags need no lock.
  return getSession() != nullptr ? getSession()->getThread() : nullptr;
}

void CNestedCommandVoter::joinVote() {
  if (voting_) return;
  // The flags are set before `subscribe`, because from then on a vote can reach this command.
  voting_ = true;
  startWaits_ = false;
  subscribe();
}

void CNestedCommandVoter::leaveVote(bool confirm) {
  if (!voting_) return;
  // Cleared before the answer goes out, so a second call returns above and a membership gives at
  // most one answer. The answer itself is given while the voter still has its record, so that
  // `confirm` finds and clears its pending flag.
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
  // A nested command that ends after the voter has left, for example after a timeout, has no say
  // any more.
  if (!voting_) return;
  leaveVote(true);
  // The command may already have ended while its voter stayed in the vote (see the delayed start
  // with TimeoutMs 0); the vote is then answered without a second notification.
  if (isExecuting()) notifySuccessful();
}

void CNestedCommandVoter::onCmdFailed() {
  if (!voting_) return;
  // A failed nested command refuses the start.
  leaveVote(false);
  if (isExecuting()) notifyFailed();
}

void CNestedCommandVoter::onAbort() {
  // Done before the nested command is aborted, so that an outcome still on its way does not answer
  // the vote after the abort.
  discardPendingNotifications();
  if (CMDI::ICmd* nested = getNested()) nested->abort();
  // A start that waits for this voter would otherwise wait for good: it is
  // refused instead.
  if (startWaits_) {
    leaveVote(false);
  } else if (voting_) {
    // With no start waiting the voter leaves without an answer; `leaveVote` would send Ok or
    // Failed.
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
  // Nothing to wait for, so no start needs to be held back.
  if (Commands == nullptr) {
    notifySuccessful();
    return;
  }
  // The nested command runs from now on, whether or not a start comes. TimeoutMs is not started
  // here: it limits how long a start may be held, not how long the nested command may run.
  Commands->execute(this);
  joinVote();
}

void CCmdUMSDelayStart::onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& /*message*/) {
  // Noted even when the command has ended, since `onAbort` needs it to decide whether a start must
  // be refused.
  startWaits_ = true;
  if (!isExecuting()) return;
  if (TimeoutMs == 0) {
    // Stays a pending voter until the nested command ends.
    notifyFailed();
    return;
  }
  // Counted from the moment the start begins to wait. A negative TimeoutMs holds the start without
  // a limit until the nested command ends.
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSDelayStart::onTimeout() {
  // Refuses the waiting start. The nested command is not aborted; its later outcome is ignored
  // because the voter has left.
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

// Subscribed ahead of execution, without a minimum time. The subscription is not given up when
// `doExecute` ends but in `onAbort`.
void CCmdUMSPositionSetMaxSpeed::onInitialize() { registerWindow(WindowName, 0); }

// MaxSpeed is first taken as the name of a variable and only then as a number, so a variable named
// "1200" would win over the number 1200. False when it is neither.
bool CCmdUMSPositionSetMaxSpeed::findLimit(double& limit) const {
  if (const CMDI::CVariableContext* variables = getVariableContext(false)) {
    if (variables->getValue(MaxSpeed, limit)) return true;
  }
  float number = 0;
  const char* const begin = MaxSpeed.data();
  // Independent of the locale. Leading blanks and a plus sign are refused, and text after the
  // number is ignored: "120rpm" gives 120.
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
  // Written as a negated range test because comparisons with NaN are false, so NaN is caught too.
  // The check must precede the cast, which is undefined for a double out of range. Truncation came
  // first: 99.9 passes as 99, and -0.5 becomes -0 and passes as 0.
  if (!(whole >= 0 && whole <= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))) {
    traceMessage("MaxSpeed-Variable: " + MaxSpeed + " out of range!", 2);
    notifyFailed();
    return;
  }
  // Just a note in the trace: the limit is sent all the same, and Permanent changes nothing else
  // here.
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
  // The request goes out through the session's context instead of the command, so a disable and a
  // later release from another command of the same session count as one requester.
  return &contextOf<CUMSDisableStartContext>(*getSession());
}

void CCmdUMSDisableStart::listen(bool on) { switchReception(*this, listening_, on); }

void CCmdUMSDisableStart::doExecute() {
  CUMSDisableStartContext* context = getContext();
  if (context == nullptr) {
    notifyFailed();
    return;
  }
  // Listening starts before the request is sent, so that the answer cannot slip by.
  listen(true);
  requestId_ = static_cast<std::int32_t>(context->send(Disable));
  // A release gets no result message, so there is nothing to wait for.
  if (!Disable) {
    listen(false);
    notifySuccessful();
  }
}

void CCmdUMSDisableStart::onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) {
  // Every requester's results arrive on this channel; the sequence number picks out the answer to
  // this command's own request.
  if (!isExecuting() || !Disable || message.getId() != requestId_) return;
  listen(false);
  if (message.getState() == 0) {
    notifySuccessful();
  } else {
    // A start had already passed its gate. The command fails, but the inhibit it asked for is not
    // withdrawn here.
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
  // The last state is 0 before the first delivery, so a check for State 0 succeeds at once on a
  // drive that has not moved yet.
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
  // The command can only succeed once a start comes up, so one that may not wait fails before it
  // joins the vote.
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  joinVote();
  // Unlike the delayed start, the time runs from execution on, and it covers both the wait for a
  // start and the nested command. A negative value sets no limit.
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
  // A further before-start message while the nested command runs must not execute it a second
  // time; its end answers for both.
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

// The command has three receiver bases, each with its own channel attachment, so the calls must
// name the base. All three start detached, which matches the three `hearing...` flags.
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
  // The casts select one receiver base at a time; each of them is moved to the session's thread
  // separately.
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

// Rest shows in two ways: a drive state of 0 when a running move ends, or a move result when the
// pending start ended before the shaft turned. Both are heard together because it is not known
// beforehand which one will come.
void CCmdUMSLockDrive::listenForRest(bool on) {
  switchReception(static_cast<CMsgUMSDriveStateReceiver&>(*this), hearingDriveState_, on);
  switchReception(static_cast<CMsgUMSResultReceiver&>(*this), hearingMoveResult_, on);
}

void CCmdUMSLockDrive::release() {
  // Overwriting `requestId_` makes a late answer to the lock request fail the comparison. A
  // release without a hold does no harm, since the delivery drops it; that is why `onAbort` may
  // come here in whatever state the command is.
  requestId_ = static_cast<std::int32_t>(CMsgUMSDisableStartSender::send(false));
  holding_ = false;
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, false);
}

void CCmdUMSLockDrive::doExecute() {
  nestedRunning_ = false;
  // Reception and `holding_` are in place before the request is sent, because the result handler
  // ignores an answer without them.
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, true);
  holding_ = true;
  requestId_ = static_cast<std::int32_t>(CMsgUMSDisableStartSender::send(true));
}

void CCmdUMSLockDrive::onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) {
  if (!isExecuting() || !holding_ || nestedRunning_ || message.getId() != requestId_) return;
  switchReception(static_cast<CMsgUMSDisableStartResultReceiver&>(*this), hearingResult_, false);
  // State 0 means that no start was under way, so the shaft is held at rest and the nested command
  // can run at once.
  if (message.getState() == 0) {
    runNested();
    return;
  }
  // The shaft may be moving and the command may not wait, so it gives the hold back and fails.
  if (TimeoutMs == 0) {
    release();
    notifyFailed();
    return;
  }
  // The inhibit stays set during the wait: the move under way may finish, but no new one can begin
  // before the nested command runs. A negative TimeoutMs waits without a limit.
  listenForRest(true);
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSLockDrive::onCMsgUMSDriveState(CMsgUMSDriveState& message) {
  // State 1 just says that the shaft is being moved; only 0 ends the wait.
  if (!isExecuting() || nestedRunning_ || !hearingDriveState_ || message.getState() != 0) return;
  runNested();
}

void CCmdUMSLockDrive::onCMsgUMSResult(CMsgUMSResult& message) {
  // The start that was pending ended without turning the shaft (refused or
  // aborted at its gates): no drive state 0 follows, the shaft is at rest.
  if (!isExecuting() || nestedRunning_ || !hearingMoveResult_) return;
  // State 1 reports a move still under way, and a replaced move is followed by another one, so
  // neither means rest.
  if (message.getState() == 1 || message.getReason() == kReasonReplaced) return;
  // The drive still reports a move; its state 0 will run the nested command through the other
  // handler.
  if (CMsgUMSDriveState::getLastState() != 0) return;
  runNested();
}

void CCmdUMSLockDrive::runNested() {
  // Switched off first, so that the second sign of rest does not start the nested command again.
  listenForRest(false);
  if (NestedCommands == nullptr) {
    // Without a nested command there is nothing to protect: the lock has proved the shaft at rest
    // and is given back at once.
    release();
    notifySuccessful();
    return;
  }
  nestedRunning_ = true;
  NestedCommands->execute(this);
}

void CCmdUMSLockDrive::onCmdSuccessful() {
  nestedRunning_ = false;
  // Released before the end is reported, so that a move command that follows does not meet this
  // command's own inhibit.
  release();
  if (isExecuting()) notifySuccessful();
}

void CCmdUMSLockDrive::onCmdFailed() {
  nestedRunning_ = false;
  release();
  // The hold is released in either case, but a command that has already ended, for example by its
  // timeout, is not ended twice.
  if (isExecuting()) notifyFailed();
}

void CCmdUMSLockDrive::onTimeout() {
  release();
  listenForRest(false);
  notifyFailed();
}

void CCmdUMSLockDrive::onAbort() {
  discardPendingNotifications();
  // The nested command is aborted before the hold is released, so the shaft stays inhibited until
  // it has been told to stop.
  if (NestedCommands != nullptr) NestedCommands->abort();
  nestedRunning_ = false;
  listenForRest(false);
  release();
}

// ---------------------------------------------------------------- session contexts

std::uint32_t CUMSCmdContext::sendMoveToWindow(const std::string& windowName, bool softStop, std::int32_t direction,
                                               std::uint32_t rotations, std::uint32_t speed) {
  const std::uint32_t sequenceNumber =
      CMsgUMSMoveToWindowSender::send(windowName, softStop, direction, rotations, speed);
  // Only the latest request is remembered. With requests 7 and then 8, a result for 7 that arrives
  // after 8 was sent is dropped.
  requestId_ = static_cast<std::int32_t>(sequenceNumber);
  return sequenceNumber;
}

void CUMSCmdContext::clearCallback(const IUMSCmdContextCB* callback) noexcept {
  // Compares first, so a command that leaves late cannot remove the callback of its successor.
  if (callback_ == callback) callback_ = nullptr;
}

void CUMSCmdContext::onCMsgUMSResult(CMsgUMSResult& message) {
  if (message.getId() != requestId_) return;
  // Stored even when no command is waiting, so that a later result check can still compare it, and
  // stored before the callback runs, so that a reader of the context sees the new values.
  left_ = message.getLeft();
  reason_ = message.getReason();
  state_ = message.getState();
  if (callback_ != nullptr) callback_->onResult(state_, reason_);
}

void CUMSCmdWindowContext::registerWindow(const std::string& windowName, bool doRegister) {
  if (doRegister) {
    // The base's function is named in full because this class's function of the same name takes a
    // flag where the base takes the minimum time.
    CMsgUMSPositionWindowReachedReceiver::registerWindow(windowName, 0);
  } else {
    unregisterWindow(windowName);
  }
}

void CUMSCmdWindowContext::clearCallback(const IUMSCmdWindowContextCB* callback) noexcept {
  if (callback_ == callback) callback_ = nullptr;
}

void CUMSCmdWindowContext::onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) {
  // An edge of whichever window the session registered goes to the one callback, without the
  // window's name. An edge that finds no callback is not kept for later.
  if (callback_ != nullptr) callback_->onWindowEdge(message.isInWindow());
}

// ---------------------------------------------------------------- move requests

void AUMSMoveCmd::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "SoftStop", SoftStop);
  describeValue(context, "Direction", Direction);
  describeValue(context, "Rotations", Rotations);
  describeValue(context, "Speed", Speed);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void AUMSMoveCmd::startMoveTimeout() {
  // The result comes as a message and cannot be there yet, so 0 is raised to 10 ms; the member
  // keeps the new value. A negative TimeoutMs starts no timer, and the command waits without a
  // limit.
  if (TimeoutMs == 0) TimeoutMs = 10;
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

CCmdUMSMoveToWindow::CCmdUMSMoveToWindow() = default;

CCmdUMSMoveToWindow::~CCmdUMSMoveToWindow() = default;

void CCmdUMSMoveToWindow::listen(bool on) {
  // There is no receiver before the first execution, and an abort may come that early.
  if (receiver_ != nullptr) switchReception(*receiver_, listening_, on);
}

void CCmdUMSMoveToWindow::doExecute() {
  if (receiver_ == nullptr) {
    // Made here, so it is served on the session's thread; it listens only
    // while a request of the command is open.
    receiver_ = std::make_unique<CMoveToWindowReceiver>(*this);
    receiver_->detachFromChannel();
  }
  // Must precede the request, or a quick result would be missed.
  listen(true);
  requestId_ = static_cast<std::int32_t>(
      CMsgUMSMoveToWindowSender::send(WindowName, SoftStop, Direction, Rotations, Speed));
  startMoveTimeout();
}

void CCmdUMSMoveToWindow::onResult(std::int32_t id, std::int32_t state) {
  if (!isExecuting() || id != requestId_) return;
  // 0 ends the command as reached and -1 as failed. Other states, such as the 1 of a move that has
  // just started, leave it waiting.
  if (state == 0) {
    listen(false);
    notifySuccessful();
  } else if (state == -1) {
    listen(false);
    notifyFailed();
  }
}

void CCmdUMSMoveToWindow::onTimeout() {
  // Ends the waiting only; no stop request is sent, so the move itself is not touched.
  listen(false);
  if (isExecuting()) notifyFailed();
}

void CCmdUMSMoveToWindow::onAbort() { listen(false); }

// ---------------------------------------------------------------- start move to window

CCmdUMSStartMoveToWindow::~CCmdUMSStartMoveToWindow() { leaveContext<CUMSCmdContext>(*this, this); }

// Maps the slider's 0 to 100 onto the range from 100 to `speed`. Example: speed 1100 and slider 50
// give 1000 * 50 / 100 + 100 = 600; slider 0 gives 100, and a slider of 140 is clamped to 100 and
// gives 1100. A speed below 100 is returned as it is, because `speed - 100u` would wrap around.
std::uint32_t CCmdUMSStartMoveToWindow::sliderSpeed(std::uint32_t speed, std::int32_t slider) {
  if (speed < 100) return speed;
  const auto position = static_cast<std::uint64_t>(std::clamp(slider, 0, 100));
  // At most the speed itself: no 32-bit overflow on the way.
  return static_cast<std::uint32_t>((speed - 100u) * position / 100u + 100u);
}

void CCmdUMSStartMoveToWindow::doExecute() {
  // Needs a session, since the request and its result live in the session's context.
  CUMSCmdContext& context = contextOf<CUMSCmdContext>(*getSession());
  std::string windowName = WindowName;
  std::uint32_t speed = Speed;
  // The slider's name is a marker, not a window: the request goes out with an empty window name
  // and a scaled speed.
  if (WindowName == kSliderWindow) {
    windowName.clear();
    // A slider never published stands at 0: the slowest of the range.
    std::int32_t slider = 0;
    (void)publishedLong(PARI::VYX_SSU_SLIDER_POS, slider);
    speed = sliderSpeed(Speed, slider);
  }
  requestId_ = static_cast<std::int32_t>(context.sendMoveToWindow(windowName, SoftStop, Direction, Rotations, speed));
  // Takes the place of whatever command waited on this context before.
  context.setCallback(this);
  startMoveTimeout();
}

void CCmdUMSStartMoveToWindow::finish(bool successful) {
  leaveContext<CUMSCmdContext>(*this, this);
  endCommand(*this, successful);
}

void CCmdUMSStartMoveToWindow::onResult(std::int32_t state, std::int32_t /*reason*/) {
  if (!isExecuting()) return;
  // Succeeds as soon as the move has started (1) and does not wait for the arrival; 0 covers a
  // move that is already complete.
  if (state == 0 || state == 1) {
    finish(true);
  } else if (state == -1) {
    finish(false);
  }
}

void CCmdUMSStartMoveToWindow::onTimeout() { finish(false); }

void CCmdUMSStartMoveToWindow::onAbort() { leaveContext<CUMSCmdContext>(*this, this); }

// ---------------------------------------------------------------- check result

CCmdUMSCheckResult::~CCmdUMSCheckResult() { leaveContext<CUMSCmdContext>(*this, this); }

void CCmdUMSCheckResult::describe(SERI::ISerContext& context) {
  describeValue(context, "Result", Result);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdUMSCheckResult::doExecute() {
  CUMSCmdContext& context = contextOf<CUMSCmdContext>(*getSession());
  // Compares with the last result kept in the session's context, which may come from a move that
  // ended long before this command.
  compareOrWait(*this, TimeoutMs, [&] { return context.getState() == Result; },
                [&](bool on) { on ? context.setCallback(this) : context.clearCallback(this); });
}

void CCmdUMSCheckResult::finish(bool successful) {
  leaveContext<CUMSCmdContext>(*this, this);
  endCommand(*this, successful);
}

void CCmdUMSCheckResult::onResult(std::int32_t state, std::int32_t /*reason*/) {
  // The next result decides either way. Example: a command waiting for Result 0 fails when a 1
  // arrives first.
  if (isExecuting()) finish(state == Result);
}

void CCmdUMSCheckResult::onTimeout() { finish(false); }

void CCmdUMSCheckResult::onAbort() { leaveContext<CUMSCmdContext>(*this, this); }

// ---------------------------------------------------------------- position window reached

void CCmdUMSPositionWindowReached::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "InWindow", InWindow);
  describeValue(context, "Direction", Direction);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdUMSPositionWindowReached::doExecute() {
  // Made here, so it is served on the session's thread.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CPositionWindowReachedReceiver>(*this);
  subscribed_ = true;
  receiver_->registerWindow(WindowName, 0);
  // No timer for 0 or below. The two differ in the edge handler: with 0 the first edge decides,
  // with a negative value the command waits for a matching one.
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSPositionWindowReached::leaveWindow() {
  // Also covers an abort before the first execution, when there is no receiver yet.
  if (!subscribed_) return;
  subscribed_ = false;
  receiver_->unregisterWindow(WindowName);
}

void CCmdUMSPositionWindowReached::finish(bool successful) {
  endCommand(*this, successful);
  leaveWindow();
}

void CCmdUMSPositionWindowReached::onWindowEdge(bool inWindow, std::int32_t direction) {
  if (!isExecuting()) return;
  // Direction 0 accepts both directions. Example: InWindow true and Direction 1 do not match an
  // entry with direction -1; this fails the command when TimeoutMs is 0 and is passed over when it
  // is 500.
  const bool matches = inWindow == InWindow && (Direction == 0 || Direction == direction);
  if (matches) {
    finish(true);
  } else if (TimeoutMs == 0) {
    finish(false);
  }
}

void CCmdUMSPositionWindowReached::onTimeout() { finish(false); }

void CCmdUMSPositionWindowReached::onAbort() { leaveWindow(); }

// ---------------------------------------------------------------- context windows

void CCmdUMSContextWindowRegister::describe(SERI::ISerContext& context) {
  describeValue(context, "WindowName", WindowName);
  describeValue(context, "Register", Register);
}

void CCmdUMSContextWindowRegister::doExecute() {
  // The subscription belongs to the session's context and lasts beyond this command, until it is
  // unregistered there.
  contextOf<CUMSCmdWindowContext>(*getSession()).registerWindow(WindowName, Register);
  notifySuccessful();
}

CCmdUMSContextWindowReached::~CCmdUMSContextWindowReached() { leaveContext<CUMSCmdWindowContext>(*this, this); }

void CCmdUMSContextWindowReached::describe(SERI::ISerContext& context) {
  describeValue(context, "InWindow", InWindow);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdUMSContextWindowReached::doExecute() {
  // Only edges from now on count, of whichever window the session has registered. Without
  // registered windows no edge arrives.
  contextOf<CUMSCmdWindowContext>(*getSession()).setCallback(this);
  // Here 0 waits without a limit, just as a negative value does.
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void CCmdUMSContextWindowReached::finish(bool successful) {
  leaveContext<CUMSCmdWindowContext>(*this, this);
  endCommand(*this, successful);
}

void CCmdUMSContextWindowReached::onWindowEdge(bool inWindow) {
  // An edge of the other kind is passed over; the command goes on waiting.
  if (isExecuting() && inWindow == InWindow) finish(true);
}

void CCmdUMSContextWindowReached::onTimeout() { finish(false); }

void CCmdUMSContextWindowReached::onAbort() { leaveContext<CUMSCmdWindowContext>(*this, this); }

// ---------------------------------------------------------------- speed calibration

namespace {

// The calibration's low-speed end: the high-speed formula counts from here.
constexpr std::int64_t kLowSpeedMax = 100;

// A published parameter as a whole number; false (with a trace line of the
// command) when it has not been published.
bool calibrationValue(CMDI::ICmd& command, std::int32_t id, std::int32_t& value) {
  if (publishedLong(id, value)) return true;
  command.traceMessage("parameter " + std::to_string(id) + " not published", TCSI::eTraceError);
  return false;
}

// A result of the calibration's arithmetic that must fit in 32 bits; false
// (with a trace line naming the value) when it does not.
bool fits(CMDI::ICmd& command, std::int64_t value, const char* what, std::int32_t& result) {
  // The callers compute in 64 bits and check here, so 32-bit signed overflow, which would be
  // undefined, does not occur on the way. `result` is left alone on false.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    command.traceMessage(std::string(what) + " beyond 32 bits", TCSI::eTraceError);
    return false;
  }
  result = static_cast<std::int32_t>(value);
  return true;
}

bool nonZeroDivisor(CMDI::ICmd& command, std::int32_t divisor) {
  if (divisor != 0) return true;
  command.traceMessage("divisor (parameter " + std::to_string(PARI::SRC_CALIBRATION_SPEED_DIVISOR) + ") is 0",
                       TCSI::eTraceError);
  return false;
}

}  // namespace

void CCmdUMSCalibrationGetSpeed::describe(SERI::ISerContext& context) {
  describeValue(context, "Name", Name);
  describeValue(context, "RefSpeed", RefSpeed);
}

// Computes ((RefSpeed - 100) * factor + offset) / divisor. Example: RefSpeed 1100, factor 3,
// offset 500 and divisor 10 give 3000, then 3500, then 350.
void CCmdUMSCalibrationGetSpeed::doExecute() {
  std::int32_t real = 0;
  std::int32_t factor = 0;
  std::int32_t divisor = 0;
  std::int32_t offset = 0;
  std::int32_t scaled = 0;
  std::int32_t dac = 0;
  // The order matters: the chain stops at the first failure, the divisor is read before it is
  // tested, and `scaled` is filled before the next step adds the offset to it.
  if (!calibrationValue(*this, PARI::VYX_CURRENT_SPEED, real) ||
      !calibrationValue(*this, PARI::SRC_CALIBRATION_SPEED_FACTOR, factor) ||
      !calibrationValue(*this, PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor) ||
      !calibrationValue(*this, PARI::SRC_CALIBRATION_SPEED_OFFSET, offset) || !nonZeroDivisor(*this, divisor) ||
      !fits(*this, (RefSpeed - kLowSpeedMax) * factor, "(RefSpeed - 100) x factor", scaled) ||
      !fits(*this, std::int64_t{scaled} + offset, "output value", dac)) {
    notifyFailed();
    return;
  }
  dac /= divisor;
  CMDI::CVariableContext& variables = *getVariableContext(true);
  // The calculation command finds the point again by these suffixes; it reads "_realspeed" and
  // "_dac".
  variables.setValue(Name + "_refspeed", RefSpeed);
  variables.setValue(Name + "_realspeed", real);
  variables.setValue(Name + "_dac", dac);
  notifySuccessful();
}

void CCmdUMSCalibrationCalculate::describe(SERI::ISerContext& context) {
  describeValue(context, "Name1", Name1);
  describeValue(context, "Name2", Name2);
}

void CCmdUMSCalibrationCalculate::doExecute() {
  std::int32_t divisor = 0;
  if (!calibrationValue(*this, PARI::SRC_CALIBRATION_SPEED_DIVISOR, divisor) || !nonZeroDivisor(*this, divisor)) {
    notifyFailed();
    return;
  }
  const CMDI::CVariableContext* variables = getVariableContext(false);
  std::int32_t dac1 = 0;
  std::int32_t dac2 = 0;
  std::int32_t real1 = 0;
  std::int32_t real2 = 0;
  for (const auto& [name, value] : {std::pair{Name1 + "_dac", &dac1}, std::pair{Name2 + "_dac", &dac2},
                                    std::pair{Name1 + "_realspeed", &real1}, std::pair{Name2 + "_realspeed", &real2}}) {
    // A session without variables fails just like one with a missing variable, and the trace names
    // the first one not found.
    if (variables == nullptr || !variables->getIntValue(name, *value)) {
      traceMessage("no calibration point variable " + name, TCSI::eTraceError);
      notifyFailed();
      return;
    }
  }
  // Equal points would divide by 0 or give a flat line.
  if (dac1 == dac2 || real1 == real2) {
    notifyFailed();
    return;
  }
  // The points may be given in either order. From here on point 2 is the faster one, on which the
  // offset is based; speed and output value must be swapped together.
  if (real1 > real2) {
    std::swap(real1, real2);
    std::swap(dac1, dac2);
  }
  // Example: points 500 -> 100 and 1100 -> 300 with divisor 10. The product is 2000, the factor
  // 2000 / 600 = 3, the scaled value 3000, the part 1000 * 3 = 3000 and the offset 0. At 1100 this
  // gives 3000 / 10 = 300 again, while at 500 it gives 1200 / 10 = 120 instead of 100.
  std::int32_t product = 0;
  std::int32_t factor = 0;
  std::int32_t scaled = 0;
  std::int32_t part = 0;
  std::int32_t offset = 0;
  // The factor is truncated before the offset is made of it, so the fit is
  // exact at the faster point.
  if (!fits(*this, (std::int64_t{dac2} - dac1) * divisor, "(dac2 - dac1) x divisor", product) ||
      !fits(*this, product / (std::int64_t{real2} - real1), "factor", factor) ||
      !fits(*this, std::int64_t{divisor} * dac2, "divisor x dac2", scaled) ||
      !fits(*this, (real2 - kLowSpeedMax) * factor, "(realSpeed2 - 100) x factor", part) ||
      !fits(*this, std::int64_t{scaled} - part, "offset", offset)) {
    notifyFailed();
    return;
  }
  TCSI::CTraceSource& source = UMSI::getTraceSource();
  if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindProcessing)
        ->writeCString("Calibrationdata: realSpeed1: ")
        .writeLong(real1)
        .writeCString(" realSpeed2: ")
        .writeLong(real2);
    TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindProcessing)
        ->writeCString("                 factor: ")
        .writeLong(factor)
        .writeCString(" offset: ")
        .writeLong(offset);
  }
  (void)sendLong(PARI::SRC_CALIBRATION_SPEED_FACTOR, factor);
  (void)sendLong(PARI::SRC_CALIBRATION_SPEED_OFFSET, offset);
  // Success means that both values were sent; the results of sending are not looked at.
  notifySuccessful();
}

void CCmdUMSCalibration55rpm::describe(SERI::ISerContext& context) { describeValue(context, "Increment", Increment); }

void CCmdUMSCalibration55rpm::doExecute() {
  std::int32_t value = 0;
  // Counts from the last published value, so the command fails when there is none. A negative
  // Increment lowers it.
  if (!calibrationValue(*this, PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, value) ||
      !fits(*this, std::int64_t{value} + Increment, "55 rpm value", value)) {
    notifyFailed();
    return;
  }
  (void)sendLong(PARI::SRC_CALIBRATION_SPEED_55RPM_VALUE, value);
  notifySuccessful();
}

// ---------------------------------------------------------------- factory

void registerCommands() {
  // The factory can make a command by name only once it is entered here, so a new command class
  // needs its own entry under its class name.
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
  factory.registerCreator("CCmdUMSMoveToWindow", []() -> CMDI::ICmd* { return new CCmdUMSMoveToWindow(); });
  factory.registerCreator("CCmdUMSStartMoveToWindow", []() -> CMDI::ICmd* { return new CCmdUMSStartMoveToWindow(); });
  factory.registerCreator("CCmdUMSCheckResult", []() -> CMDI::ICmd* { return new CCmdUMSCheckResult(); });
  factory.registerCreator("CCmdUMSPositionWindowReached",
                          []() -> CMDI::ICmd* { return new CCmdUMSPositionWindowReached(); });
  factory.registerCreator("CCmdUMSContextWindowRegister",
                          []() -> CMDI::ICmd* { return new CCmdUMSContextWindowRegister(); });
  factory.registerCreator("CCmdUMSContextWindowReached",
                          []() -> CMDI::ICmd* { return new CCmdUMSContextWindowReached(); });
  factory.registerCreator("CCmdUMSCalibrationGetSpeed",
                          []() -> CMDI::ICmd* { return new CCmdUMSCalibrationGetSpeed(); });
  factory.registerCreator("CCmdUMSCalibrationCalculate",
                          []() -> CMDI::ICmd* { return new CCmdUMSCalibrationCalculate(); });
  factory.registerCreator("CCmdUMSCalibration55rpm", []() -> CMDI::ICmd* { return new CCmdUMSCalibration55rpm(); });
}

}  // namespace UMSI
