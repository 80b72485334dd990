/*
 * Runs module moves as small state machines driven by the module's replies. onInitialize takes a
 * fresh request object, doExecute calls the move on it, and onReply passes each reply to that
 * object and stores the returned state, which decides whether the command ends or goes on waiting.
 * The base classes hold this flow, and the concrete commands supply the move call, the script
 * values and a few policies such as trace levels. Replies and variable changes can come in when no
 * run is active, so the handlers test isExecuting before they act.
 */
#include "embroidery/emmcmd/module_move_cmds.h"

#include <cmath>

#include "system/tcsi/trace_source.h"

namespace EMMCmd {

// ---------------------------------------------------------------- shared

void CModuleReplyReceiver::attach(std::unique_ptr<CModuleReplyReceiver>& slot,
                                  std::function<void(const std::string&)> onReply) {
  // The callback is used only when the receiver is made. Later calls re-attach the existing
  // receiver with its first callback and ignore the new one, so a slot must always be used with an
  // equivalent callback, as the commands do by capturing their own this.
  if (slot == nullptr) {
    // Attached as it is made.
    slot = std::make_unique<CModuleReplyReceiver>(std::move(onReply));
  } else {
    slot->attachToChannel();
  }
}

void CModuleReplyReceiver::detach(const std::unique_ptr<CModuleReplyReceiver>& slot) {
  // The slot is empty until the first attach, and onInitialize detaches before that. The receiver
  // object itself is kept for the next run.
  if (slot != nullptr) slot->detachFromChannel();
}

void CModuleScriptCmd::startScriptTimeout(std::int32_t milliseconds) {
  if (milliseconds <= 0) {
    traceMessage(kTimeoutTooShort, TCSI::eTraceWarning);
    milliseconds = 1;
  }
  startTimeout(milliseconds);
}

IModuleCmdCreator* CModuleScriptCmd::creator() {
  IModuleCmdCreator* const found = IModuleCmdCreator::getInstance();
  if (found == nullptr) traceMessage(kNoCreator, TCSI::eTraceError);
  return found;
}

// ---------------------------------------------------------------- moves with the drive at rest

CModuleMoveCmd::CModuleMoveCmd() = default;
CModuleMoveCmd::~CModuleMoveCmd() = default;

void CModuleMoveCmd::onInitialize() {
  // Clears what an earlier run left behind, so a missing creator ends in a failed doExecute and
  // not in a move on an old request.
  CModuleReplyReceiver::detach(receiver_);
  dropRequest();
  if (IModuleCmdCreator* const found = creator()) makeRequest(*found);
}

// The receiver is not detached here. onReply ignores replies once the request is gone, and the
// next onInitialize detaches.
void CModuleMoveCmd::onAbort() { dropRequest(); }

void CModuleMoveCmd::doExecute() {
  if (!hasRequest()) {
    notifyFailed();
    return;
  }
  // Attached before the move is sent, so that a quick reply finds a listener.
  CModuleReplyReceiver::attach(receiver_, [this](const std::string& reply) { onReply(reply); });
  moveState_ = move();
  switch (moveState_) {
    case ePending:
      startScriptTimeout(timeoutMs());
      return;
    case eDone:
      CModuleReplyReceiver::detach(receiver_);
      // The move needed no reply. Whether that is a success depends on the command: the position
      // moves accept it, the offset move does not.
      if (doneAtOnceFails()) {
        notifyFailed();
      } else {
        notifySuccessful();
      }
      return;
    case eFailed:
    // Any other state straight from the move call, eAcknowledged included, counts as a refusal,
    // since only ePending may wait.
    default:
      CModuleReplyReceiver::detach(receiver_);
      if (refusedLevel() > 0) traceMessage(kInvalidCoordinates, refusedLevel());
      notifyFailed();
      return;
  }
}

void CModuleMoveCmd::onReply(const std::string& reply) {
  if (!isExecuting() || !hasRequest()) return;
  // Intermediate states are stored as well, because onTimeout picks its text by them. The time-out
  // started in doExecute is not restarted, so it covers the whole move and not the gap between
  // replies.
  moveState_ = onResponse(reply);
  if (moveState_ == eDone || moveState_ == eFailed) {
    CModuleReplyReceiver::detach(receiver_);
    if (moveState_ == eDone) {
      notifySuccessful();
    } else {
      notifyFailed();
    }
  }
}

void CModuleMoveCmd::onTimeout() {
  CModuleReplyReceiver::detach(receiver_);
  if (tracesTimeout()) {
    // The last state tells how far the move got: ePending means no reply changed it, eAcknowledged
    // that the final confirmation is lacking. The preset text covers any other state a reply
    // produced.
    const char* text = kInvalidResponse;
    if (moveState_ == ePending) text = kNoInitialResponse;
    if (moveState_ == eAcknowledged) text = kAwaitingConfirmation;
    traceMessage(text, TCSI::eTraceError);
  }
  notifyFailed();
}

void CModulePositionMoveCmd::makeRequest(IModuleCmdCreator& creator) {
  request_ = creator.createMoveModuleToReferencePosition();
}

void CCmdEMMMoveModuleToReferencePosition::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "IsHoopMove", IsHoopMove);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

// A refusal is only a warning here, whereas the other two position moves report it as an error.
std::int32_t CCmdEMMMoveModuleToReferencePosition::refusedLevel() const { return TCSI::eTraceWarning; }

void CCmdEMMMoveModuleToHoopPosition::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

std::int32_t CCmdEMMMoveModuleToHoopPosition::refusedLevel() const { return TCSI::eTraceError; }

void CCmdEMMExtMoveModuleToReferencePosition::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "RampSetId", RampSetId);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

std::int32_t CCmdEMMExtMoveModuleToReferencePosition::refusedLevel() const { return TCSI::eTraceError; }

void CCmdEMMMoveModuleOffset::describe(SERI::ISerContext& context) {
  describeValue(context, "OffsetX", OffsetX);
  describeValue(context, "OffsetY", OffsetY);
}

void CCmdEMMMoveModuleOffset::makeRequest(IModuleCmdCreator& creator) { request_ = creator.createMoveModuleOffset(); }

// ---------------------------------------------------------------- moves while the drive runs

CModuleDriveRunningMoveCmd::CModuleDriveRunningMoveCmd() = default;
CModuleDriveRunningMoveCmd::~CModuleDriveRunningMoveCmd() = default;

void CModuleDriveRunningMoveCmd::onInitialize() {
  request_.reset();
  if (IModuleCmdCreator* const found = creator()) request_ = found->createMoveModuleDriveRunning();
  // Removes the registration of an earlier run before adding a new one, so the command is not
  // registered twice.
  stopListening();
  variables_ = getVariableContext(true);
  if (variables_ != nullptr) variables_->addChangedCB(this);
}

void CModuleDriveRunningMoveCmd::onAbort() {
  request_.reset();
  stopListening();
}

void CModuleDriveRunningMoveCmd::stopListening() {
  // The context is remembered in variables_ so that the callback is removed from the same object
  // it was added to. Clearing the pointer makes a second call harmless.
  if (variables_ != nullptr) variables_->removeChangedCB(this);
  variables_ = nullptr;
}

void CModuleDriveRunningMoveCmd::doExecute() {
  if (request_ == nullptr) {
    notifyFailed();
    return;
  }
  if (receiver_ == nullptr) {
    // Attached as it is made, for the command's life.
    receiver_ = std::make_unique<CModuleReplyReceiver>([this](const std::string& reply) { onReply(reply); });
  }
  // The state must be stored before judge reads it; if judge does not end the command, it goes on
  // waiting for replies or a variable change.
  myState_ = move(*request_);
  (void)judge(true);
}

bool CModuleDriveRunningMoveCmd::judge(bool moveCall) {
  switch (myState_) {
    case eDone:
      notifySuccessful();
      return true;
    case eFailed:
      notifyFailed();
      return true;
    default:
      break;
  }
  // The move call may leave the command waiting only in ePending, a reply
  // only in eAcknowledged.
  const EMoveResult waiting = moveCall ? ePending : eAcknowledged;
  // Example for a strict command: eAcknowledged directly from the move call fails, and so does a
  // reply that leads back to ePending. A command that is not strict keeps waiting in both cases.
  if (strictStates() && myState_ != waiting) {
    traceMessage(kImpossibleState, TCSI::eTraceError);
    notifyFailed();
    return true;
  }
  return false;
}

void CModuleDriveRunningMoveCmd::onReply(const std::string& reply) {
  // The receiver stays attached between runs, so replies meant for other commands arrive here too
  // and must be dropped.
  if (!isExecuting()) return;
  if (request_ == nullptr) {
    notifyFailed();
    return;
  }
  myState_ = request_->onResponse(reply);
  (void)judge(false);
}

void CModuleDriveRunningMoveCmd::onVariableChanged(const std::string& name, double value) {
  if (!isExecuting() || name != Variable) return;
  const char* stateText = nullptr;
  // A value above 0 while the move is still ePending means the watched condition came before the
  // acknowledgement; a value below 1 in eAcknowledged means it went before the move was done. A
  // value of 0.5 passes both comparisons, but the state lets only one apply. Only changes are
  // seen, not the value the variable had at the start.
  if (value > 0 && myState_ == ePending) stateText = "myState == EMMCmd::ePending";
  if (value < 1 && myState_ == eAcknowledged) stateText = "myState == EMMCmd::eAcknowledged";
  if (stateText == nullptr) return;
  // Cut to a whole number for the text only: 1.7 is traced as "has value 1", while the tests above
  // use the full value.
  const double whole = std::trunc(value);
  const std::string text = Variable + " has value " + std::to_string(static_cast<long long>(whole)) + " ";
  traceMessage(text, TCSI::eTraceError);
  traceMessage(text + stateText, TCSI::eTraceError);
  (void)send(kErrorCode);
  notifyFailed();
}

void CCmdEMMMoveModuleDriveRunning::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "Variable", Variable);
}

void CCmdEMMExtMoveModuleDriveRunning::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
  describeValue(context, "RampSetId", RampSetId);
  describeValue(context, "Variable", Variable);
}

}  // namespace EMMCmd
