/*
 * Script commands that move, calibrate and query the embroidery hoop. The waiting ones share
 * CEbyHoopStatusCmd: doExecute attaches the receiver, sends the request and, except for the move
 * to a defined position, starts a timeout. The first hoop status that arrives while the command
 * executes detaches the receiver and goes to the command's onHoopStatus, which decides the result.
 * Clearing the status and asking for a position finish within doExecute.
 */
#include "embroidery/ebyi/eby_cmds.h"

#include "embroidery/ebyi/eby_hoop.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"

namespace EBYI {
namespace {

// The hoop status's moving status of a hoop that stands at a known
// position, and of a move the user cancelled.
constexpr std::int32_t kStandsAtPosition = 1;
constexpr std::int32_t kCancelledByUser = 2;

void endAs(CMDI::ICmd& command, bool successful) {
  if (successful) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

// The hoop's position that the id names; false (and 0, 0) for an id that
// names none, or a hoop that is not attached where the id needs one.
bool definedPosition(IEbyHoop& hoop, std::int32_t id, std::int32_t& x, std::int32_t& y) {
  x = 0;
  y = 0;
  // Handled ahead of the attachment test, so the reference start point is available with no hoop
  // attached. Moved into the switch, it would fail in that case.
  if (id == 6) {
    x = hoop.getReferenceStartPointX();
    y = hoop.getReferenceStartPointY();
    return true;
  }
  if (!hoop.isHoopAttached()) return false;
  switch (id) {
    case 0: {
      x = hoop.getStatusPositionX();
      // The module's last report is newer than the hoop's own record of it.
      const MSGI::TMessageRef<CMsgEBYHoopStatus> last = CMsgEBYHoopStatus::getLastMessage();
      y = last.isNull() ? hoop.getStatusPositionY() : last->getPosInHoopY();
      return true;
    }
    case 1:
      x = hoop.getBobbinChangeX();
      y = hoop.getBobbinChangeY();
      return true;
    case 2:
      x = hoop.getHoopCentreX();
      y = hoop.getHoopCentreY();
      return true;
    case 4:
      x = hoop.getStartPointX();
      y = hoop.getStartPointY();
      return true;
    case 5:
      x = hoop.getRelocatedPositionX();
      y = hoop.getRelocatedPositionY();
      return true;
    // Id 3 has no case and ends here like any unknown number, with x and y still 0.
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- clear hoop status

void CCmdEBYClearHoopStatus::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
}

void CCmdEBYClearHoopStatus::doExecute() {
  (void)send(1, kStandsAtPosition, PositionX, PositionY, false, false);
  // Nothing is awaited, and the result of send is not looked at: success means only that the
  // command has run.
  notifySuccessful();
}

// ---------------------------------------------------------------- waiting commands

void CEbyHoopStatusCmd::onInitialize() {
  // A receiver kept from an earlier run may still be attached; it must not pass on a status before
  // this run has sent its request.
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

void CEbyHoopStatusCmd::onTimeout() {
  // Detached before the failure is reported, so a late status no longer reaches the ended command.
  if (receiver_ != nullptr) receiver_->detachFromChannel();
  notifyFailed();
}

// Callers attach before they send, so that an answer arriving right after the request is not
// missed. The receiver is made once and attached again on later runs.
void CEbyHoopStatusCmd::waitForStatus() {
  if (receiver_ == nullptr) {
    // Attached as it is made.
    receiver_ = std::make_unique<CReceiver>(*this);
  } else {
    receiver_->attachToChannel();
  }
}

void CEbyHoopStatusCmd::CReceiver::onMessage(CMsgEBYHoopStatus& message) {
  if (!command_.isExecuting()) return;
  // One status ends one wait. The receiver is taken off first because onHoopStatus ends the
  // command.
  detachFromChannel();
  command_.onHoopStatus(message);
}

void CCmdEBYMoveModuleRelative::describe(SERI::ISerContext& context) {
  describeValue(context, "OffsetX", OffsetX);
  describeValue(context, "OffsetY", OffsetY);
}

void CCmdEBYMoveModuleRelative::doExecute() {
  const MSGI::TMessageRef<CMsgEBYHoopStatus> last = CMsgEBYHoopStatus::getLastMessage();
  // The offsets need a known position as their base. From a last report of (100, 50), offsets of
  // -20 and 10 request (80, 60); with no report the command fails without sending.
  if (last.isNull()) {
    notifyFailed();
    return;
  }
  waitForStatus();
  (void)send(last->getPosInHoopX() + OffsetX, last->getPosInHoopY() + OffsetY);
  startTimeout(kTimeoutMs);
}

void CCmdEBYMoveModuleRelative::onHoopStatus(const CMsgEBYHoopStatus& /*status*/) { notifySuccessful(); }

void CCmdEBYMoveHoopToDefinedPosition::describe(SERI::ISerContext& context) {
  describeValue(context, "PositionId", PositionId);
}

void CCmdEBYMoveHoopToDefinedPosition::doExecute() {
  if (IEbyHoop::getInstance() == nullptr) {
    // Without a hoop object there is nothing to move, so the script goes on;
    // CCmdEBYGetHoopPosition fails in the same situation.
    notifySuccessful();
    return;
  }
  waitForStatus();
  (void)send(PositionId);
}

void CCmdEBYMoveHoopToDefinedPosition::onHoopStatus(const CMsgEBYHoopStatus& status) {
  // Only moving status 2 fails here, so 0 passes as well as 1. Calibration and hoop detection
  // accept 1 alone.
  endAs(*this, status.getMovingStatus() != kCancelledByUser);
}

void CCmdEBYCalibrateModule::doExecute() {
  waitForStatus();
  (void)send();
  startTimeout(kTimeoutMs);
}

void CCmdEBYCalibrateModule::onHoopStatus(const CMsgEBYHoopStatus& status) {
  endAs(*this, status.getMovingStatus() == kStandsAtPosition);
}

void CCmdEBYDetectHoop::doExecute() {
  waitForStatus();
  (void)send();
  startTimeout(kTimeoutMs);
}

void CCmdEBYDetectHoop::onHoopStatus(const CMsgEBYHoopStatus& status) {
  endAs(*this, status.getMovingStatus() == kStandsAtPosition);
}

// ---------------------------------------------------------------- hoop position

void CCmdEBYGetHoopPosition::describe(SERI::ISerContext& context) {
  describeValue(context, "CmdId", CmdId);
  describeValue(context, "PositionX", PositionX);
  describeValue(context, "PositionY", PositionY);
}

void CCmdEBYGetHoopPosition::doExecute() {
  IEbyHoop* hoop = IEbyHoop::getInstance();
  if (hoop == nullptr) {
    notifyFailed();
    return;
  }
  std::int32_t x = 0;
  std::int32_t y = 0;
  const bool known = definedPosition(*hoop, CmdId, x, y);
  CMDI::CVariableContext* variables = getVariableContext(true);
  // PositionX and PositionY hold the names of the variables to fill. They are written before the
  // result is reported, and also for an unknown position, when both become 0; without a hoop
  // object they stay untouched.
  variables->setValue(PositionX, static_cast<double>(x));
  variables->setValue(PositionY, static_cast<double>(y));
  endAs(*this, known);
}

// A command can be created by name only once it has an entry here. Each call of a creator makes a
// new object, so two uses of a command share no receiver.
void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  factory.registerCreator("CCmdEBYClearHoopStatus", []() -> CMDI::ICmd* { return new CCmdEBYClearHoopStatus(); });
  factory.registerCreator("CCmdEBYMoveModuleRelative",
                          []() -> CMDI::ICmd* { return new CCmdEBYMoveModuleRelative(); });
  factory.registerCreator("CCmdEBYMoveHoopToDefinedPosition",
                          []() -> CMDI::ICmd* { return new CCmdEBYMoveHoopToDefinedPosition(); });
  factory.registerCreator("CCmdEBYCalibrateModule", []() -> CMDI::ICmd* { return new CCmdEBYCalibrateModule(); });
  factory.registerCreator("CCmdEBYDetectHoop", []() -> CMDI::ICmd* { return new CCmdEBYDetectHoop(); });
  factory.registerCreator("CCmdEBYGetHoopPosition", []() -> CMDI::ICmd* { return new CCmdEBYGetHoopPosition(); });
}

}  // namespace EBYI
