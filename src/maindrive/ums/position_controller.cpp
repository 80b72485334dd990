/*
 * Carries out move commands for the shaft, one at a time, and reports their progress. A message is
 * stored in pending_ and becomes current_ once a state takes it; it then passes the safety
 * circuit, the confirmation before start and the wait for the minimum times before a speed is set.
 * While the shaft moves, callbacks from the target window count the rotations down and end the
 * move. The speed sent to the drive is the smallest of the wanted speed and several limits, worked
 * out again when a limit changes. Results are built from current_, so a command must be answered
 * before the next one overwrites it.
 */
#include "maindrive/ums/position_controller.h"

#include <algorithm>

#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/drive.h"
#include "maindrive/ums/min_time_manager.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/ums_points.h"
#include "maindrive/ums/ums_trace.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

// These names are used to register, to read the first values and to tell the messages apart in
// onLimit, so the three uses must stay in step.
constexpr const char* kSpeedLimitName = "Speed";
constexpr const char* kAccelerationLimitName = "Acceleration";

}  // namespace

CPositionController::CPositionController(oxf::OMThread* thread)
    : OMReactive(thread),
      AStoredObject(kClassName),
      blocking_(std::make_unique<CBlockingController>(thread)),
      parameters_(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSetName)) {}

CPositionController::~CPositionController() {
  // Off the channels before any part goes: a request or a limit may be on
  // its way from another thread.
  CMsgUMSMoveToWindowReceiver::detachFromChannel();
  CMsgCCVLimitReceiver::detachFromChannel();
  disableStart_.detachFromChannel();
  beforeStart_.UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver::detachFromChannel();
  beforeStart_.UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver::
      detachFromChannel();
  // The consumer and the target window call back into the controller.
  consumer_.reset();
  if (targetWindow_ != nullptr) (void)targetWindow_->removeCallback(this);
  targetWindow_ = nullptr;
  blocking_.reset();
}

// --- life cycle ---

void CPositionController::describe(SERI::ISerContext& context) {
  addMandatory(context, "ExceptionSpeed", &exceptionSpeed_);
  addMandatory(context, "TimeoutMs", &timeoutMs_);
  addMandatory(context, "MinTimeAcc", &minTimeAcc_);
  // The nested objects are members that exist already, and the context works on them in place.
  SERI::CComplexAttribute blocking("BlockingController", blocking_.get());
  context.addComplex(blocking);
  SERI::CComplexAttribute distances("SpeedDistanceManager", &speedDistance_);
  context.addComplex(distances);
}

bool CPositionController::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (loaded) {
    // Done only after a successful load: a stored 1000 becomes 5000, while the built-in default
    // stays as it is.
    timeoutMs_ *= 5;
  } else {
    trace(traceSource_, TCSI::eTraceError, "readConfiguration: \"", kClassName, "\" could not be read");
  }
  // Loaded even if the configuration failed, but the result is true only when both were read.
  const bool setLoaded = parameters_->load();
  return loaded && setLoaded;
}

void CPositionController::initialize(SYMI::TConfirmationTokenPtr token) {
  // Faults are collected so that the remaining set-up still runs and the token hears of a fatal
  // error once at most.
  bool usable = true;
  if (getManager() != nullptr && getManager()->hasWindow(CExceptionConsumer::kStopWindowName)) {
    consumer_ = std::make_unique<CExceptionConsumer>(*this, exceptionSpeed_, getReactiveThread());
    consumer_->initialize(token);
  } else {
    // The window set is stored data: without its stop window the drive
    // cannot stop in order, which the start reports instead of stopping.
    trace(traceSource_, TCSI::eTraceError, "initialize: no window ", CExceptionConsumer::kStopWindowName);
    usable = false;
  }
  // Until this exists, requestSafetyCircuit returns false and a command that needs movement is
  // refused.
  ussControl_ = std::make_unique<CUSSControl>();
  (void)blocking_->startBehavior();
  CCVI::CMsgCCVLimit::CLimitManager::registerLimitReceiver(this, kSpeedLimitName, true);
  CCVI::CMsgCCVLimit::CLimitManager::registerLimitReceiver(this, kAccelerationLimitName, true);
  speedIn_ = findPoint("diSpeed2", &IOPI::castToDigitalInput);
  if (speedIn_ == nullptr || !prepare(speedIn_)) {
    trace(traceSource_, TCSI::eTraceError, "initialize: diSpeed2 cannot be used");
    usable = false;
  }
  if (!usable && !token.isNull()) token->confirmFatalError();
  // Read after registering, so a limit that changes in between is either read here or arrives
  // through onLimit.
  ccvSpeed_ = CCVI::CMsgCCVLimit::CLimitManager::getLimitRounded(kSpeedLimitName, true);
  ccvAcceleration_ = CCVI::CMsgCCVLimit::CLimitManager::getLimitRounded(kAccelerationLimitName, true);
}

bool CPositionController::startBehavior() {
  oxf::OMThread* const thread = getReactiveThread();
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kSourceFile);
  return OMReactive::startBehavior();
}

void CPositionController::stopForFatalError() {
  toExceptionStop();
  // The exception stop event is handled only while moving or in the exception state, so the
  // circuit is released here for the other states as well.
  if (ussControl_ != nullptr) ussControl_->release();
}

// The event lives on the stack and is handled before this returns, so a caller may find the state,
// current_ and targetWindow_ changed afterwards.
void CPositionController::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

// --- requests, limits and windows ---

void CPositionController::onMoveToWindow(UMSI::CMsgUMSMoveToWindow& message) {
  const std::string& name = message.getWindowName();
  const auto id = static_cast<std::int32_t>(message.getSequenceNumber());
  // An empty name is a run without a window and kStopWindowName is a stop, so neither is looked
  // up. Without a manager, any other name counts as unknown.
  if (!name.empty() && name != kStopWindowName && (getManager() == nullptr || !getManager()->hasWindow(name))) {
    // Scripts and the host name windows as they like: refused, the request
    // in force goes on.
    trace(traceSource_, TCSI::eTraceError, "Unknown Window: ", name);
    CMsgUMSResultSender::send(id, -1, message.getRotations(), eReasonRefused);
    return;
  }
  // Goes to pending_ because the command in force still needs its own id in current_ for its last
  // result.
  pending_.Direction = message.getDirection();
  pending_.Id = id;
  pending_.Ramp = 0;
  pending_.Speed = message.getSpeed();
  pending_.Rotations = static_cast<std::int32_t>(message.getRotations());
  pending_.SoftStop = message.isSoftStop();
  pending_.WindowName = name;
  toUMSreceivedNewCommand();
}

void CPositionController::onLimit(CCVI::CMsgCCVLimit& message) {
  // Only upper limits matter here; a lower limit of the same name must not overwrite one.
  if (!message.isMax()) return;
  if (message.getName() == kSpeedLimitName) {
    ccvSpeed_ = message.getRoundedValue();
    reapplySpeed();
  } else if (message.getName() == kAccelerationLimitName) {
    // Not sent to the drive at once; it counts from the next speed change that asks for a ramp.
    ccvAcceleration_ = message.getRoundedValue();
  }
}

void CPositionController::onWindow(const std::string&, bool inWindow, std::int32_t, std::int32_t,
                                   UMSI::CWindow2ReceiverList*) {
  // The handling below may have dropped the target already, and a late callback must not touch the
  // next command's counter.
  if (targetWindow_ == nullptr) return;
  // Greater than 0 is the number of exits still to come, 0 means the next entry is the goal, and
  // below 0 means stop at the next entry without a speed test. A directed command of 3 rotations
  // starts at 2, so from outside the window its exits lead to 1 and 0, and the third entry ends
  // it.
  std::int32_t& rotations = current_.Rotations;
  if (inWindow) {
    trace(traceSource_, TCSI::eTraceInfo, "InWindow rotationsleft: ", rotations);
    if (rotations == 0) {
      if (testPositionSpeed()) {
        toUMSwindowReached();
      } else {
        // Too fast to stop inside the window. The speed is applied while the counter is still 0,
        // since only then does the limit for the window's width count; the -1 then makes the next
        // entry final.
        applySpeed();
        rotations = -1;
      }
    } else if (rotations < 0) {
      trace(traceSource_, TCSI::eTraceInfo, "stop because rotations-1");
      toUMSwindowReached();
    }
    return;
  }
  trace(traceSource_, TCSI::eTraceInfo, "OutWindow rotationsleft: ", rotations);
  // The last exit before the goal: with the counter at 0, applySpeed now includes the limit for
  // the window's width.
  if (rotations > 0 && --rotations == 0) applySpeed();
}

void CPositionController::setMaxSpeedFromWindows(std::uint32_t speed, bool useBrake) {
  trace(traceSource_, TCSI::eTraceInfo, "set Max Speed from WindowControl to ", speed);
  // The parameter's limit is merged in as it stands at this moment. A temporary stop's 0 stays 0.
  windowMax_ = std::min(speed, getSpeedLimit());
  windowBrake_ = useBrake;
  reapplySpeed();
}

std::uint32_t CPositionController::getSpeedLimit() const {
  const PARI::TParameterConstPtr limit = PARI::getLastParameterChanged(PARI::VYX_SPEED_LIMIT);
  // A missing parameter or a null value means no limit.
  if (limit.isNull() || limit->isValueNull(PARI::TEMP, true)) return kNoLimit;
  return static_cast<std::uint32_t>(limit->getValue(PARI::TEMP, true)->getLong());
}

// --- the command ---

void CPositionController::subscribeTarget(const std::string& name) {
  // A target still subscribed here would lose its pointer but keep its callback, so the old one
  // must be dropped first.
  TCSI::assertThat(targetWindow_ == nullptr && getManager() != nullptr, kSourceFile);
  targetWindow_ = &getManager()->findWindow(name);
  registerAtWindow(*targetWindow_, true, false, nullptr);
}

// Does nothing without a target, so the ways out of a command can call it without asking.
void CPositionController::unsubscribeTarget() {
  if (targetWindow_ == nullptr) return;
  registerAtWindow(*targetWindow_, false, false, nullptr);
  targetWindow_ = nullptr;
}

// Completes current_ and tells whether the shaft has to move: false for a stop command or when it
// is already where it should be. A named window is left subscribed either way, and the caller must
// drop it if the move does not take place.
bool CPositionController::evaluateCommand() {
  CMoveCommand& command = current_;
  bool move = true;
  if (command.WindowName == kStopWindowName) {
    move = false;
    // There is no target window in this case, so a direction of 0 must not reach the check below,
    // which reads targetWindow_.
    if (command.Direction == 0) command.Direction = 1;
    unsubscribeTarget();
  } else if (!command.WindowName.empty()) {
    subscribeTarget(command.WindowName);
    command.Ramp = 0;
  } else {
    // A run without window carries its ramp step in Rotations.
    command.Ramp = static_cast<std::uint32_t>(command.Rotations);
    // No window counts this run down; it ends by another command or an exception.
    command.Rotations = kNoLimit;
    command.SoftStop = false;
    if (command.Direction == 0) command.Direction = 1;
  }
  if (command.Direction == 0) {
    // Direction 0 leaves the choice to the controller: no move when already inside, otherwise the
    // shorter way.
    if (targetWindow_->isInWindow()) {
      move = false;
    } else {
      command.Direction = computeDirection();
    }
  } else if (targetWindow_ != nullptr) {
    if (command.Rotations == 0) {
      move = !targetWindow_->isInWindow();
      // No full turns wanted: if the shaft must move, it stops at the first entry without a speed
      // test.
      command.Rotations = -1;
    } else {
      // The first entry counts as one rotation, so a command for 1 becomes 0 and ends at the next
      // entry that is slow enough.
      command.Rotations -= 1;
    }
  }
  return move;
}

std::int32_t CPositionController::computeDirection() {
  std::int32_t position = 0;
  // Without a position the result is 0, which applySpeed treats as forward, like any value other
  // than -1.
  if (!getManager()->readPosition(position)) return 0;
  const auto size = static_cast<std::int32_t>(getManager()->getEncoderSize());
  const auto start = static_cast<std::int32_t>(targetWindow_->getStart());
  const auto stop = static_cast<std::int32_t>(targetWindow_->getStop());
  // Adding size and taking the remainder again keeps the distance positive across the zero point.
  // With size 1024, position 1000, start 20 and stop 60, forth is 44 and back is 940, so the shaft
  // goes forward; from position 100 they are 944 and 40, so it goes back. Equal distances go
  // forward.
  const std::int32_t forth = ((start - position) % size + size) % size;
  const std::int32_t back = ((position - stop) % size + size) % size;
  const std::int32_t direction = back < forth ? -1 : 1;
  trace(traceSource_, TCSI::eTraceInfo, "ActualPosition: ", position, " Start: ", start, " Stop: ", stop);
  trace(traceSource_, TCSI::eTraceInfo, "DistanceForth: ", forth, " DistanceBack: ", back,
        " Direction: ", direction);
  return direction;
}

// Uses the direction of the last applySpeed, so later changes of limit or an exception keep the
// shaft turning the same way.
std::int32_t CPositionController::signedSpeed(std::uint32_t speed) const noexcept {
  return static_cast<std::int32_t>(speed) * sign_;
}

std::uint32_t CPositionController::limitByDistanceAndException(std::uint32_t speed) {
  // The width of the window matters only on the final approach; with rotations left, or -1, the
  // shaft may pass faster.
  if (targetWindow_ != nullptr && current_.Rotations == 0) {
    speed = std::min(speed, static_cast<std::uint32_t>(speedDistance_.getMaxSpeed(targetWindow_->getWidth())));
  }
  if (consumer_ != nullptr && consumer_->isSpeedLimited()) speed = std::min(speed, exceptionSpeed_);
  return speed;
}

std::uint32_t CPositionController::accelerationRamp(std::uint32_t ramp, std::uint32_t speed) const {
  const bool speedingUp = drive_->getCurrentSpeed() < speed;
  // Touches only speeding up, and a limit at or above the threshold does not count. With a limit
  // of 500 that does count, ramps of 0, 1 and 800 become 500, while 300 stays.
  if (speedingUp && ccvAcceleration_ < kAccelerationThreshold &&
      (ramp <= 1 || static_cast<std::int64_t>(ramp) > ccvAcceleration_)) {
    return static_cast<std::uint32_t>(ccvAcceleration_);
  }
  return ramp;
}

void CPositionController::applySpeed() {
  // Keeps the wanted speed before the limits, so that reapplySpeed can go up again. Asked for 600
  // with a window limit of 300 and a machine limit of 400, the shaft runs at 300; once the window
  // limit is gone, it runs at 400.
  currentSpeed_ = current_.Speed;
  std::uint32_t speed = current_.Speed;
  sign_ = current_.Direction == -1 ? -1 : 1;
  speed = std::min(speed, windowMax_);
  speed = std::min(speed, static_cast<std::uint32_t>(ccvSpeed_));
  speed = limitByDistanceAndException(speed);
  getManager()->setCurrentSpeed(signedSpeed(speed));
  drive_->setSpeed(signedSpeed(speed), accelerationRamp(current_.Ramp, speed));
}

void CPositionController::reapplySpeed() {
  // After a stop the wanted speed is 0, and a limit that changes must not set the shaft moving.
  if (currentSpeed_ == 0) return;
  std::uint32_t speed = limitByDistanceAndException(currentSpeed_);
  speed = std::min(speed, windowMax_);
  speed = std::min(speed, static_cast<std::uint32_t>(ccvSpeed_));
  if (drive_->getCurrentSpeed() < speed) {
    drive_->setSpeed(signedSpeed(speed), accelerationRamp(minTimeAcc_, speed));
  } else {
    // When the speed drops or stays, the window's brake choice replaces the ramp: 0 with the
    // brake, 1 without.
    drive_->setSpeed(signedSpeed(speed), windowBrake_ ? 0 : 1);
  }
  getManager()->setCurrentSpeed(signedSpeed(speed));
}

bool CPositionController::testPositionSpeed() {
  // If the input cannot be read, this value stands for a speed too high to stop, rather than for
  // standstill.
  std::int32_t speed = kNoLimit;
  if (speedIn_ != nullptr) (void)speedIn_->getValue(speed);
  std::int32_t position = 0;
  (void)getManager()->readPosition(position);
  const std::int32_t direction = getManager()->getDirection();
  const auto size = static_cast<std::int32_t>(getManager()->getEncoderSize());
  auto start = static_cast<std::int32_t>(targetWindow_->getStart());
  auto stop = static_cast<std::int32_t>(targetWindow_->getStop());
  // Unrolls a window that crosses the zero point: with size 1024, start 1000 and stop 20, stop
  // becomes 1044.
  if (start > stop) stop += size;
  std::int32_t distance = 0;
  // The window covers the whole circle, so there is a full turn to stop in wherever the shaft is.
  if (stop - start == size - 1) {
    distance = size;
  } else if (direction == -1) {
    // Turning back, the shaft leaves at the start. With start 1000 and size 1024, position 10
    // becomes 1034, which leaves 34.
    if (start > position) position += size;
    distance = position - start;
  } else {
    // The window's end lies behind the shaft, so the end one turn later counts: with size 1024,
    // stop 15 and position 1020, stop becomes 1039 and the distance is 19.
    if (stop < position) {
      start += size;
      stop += size;
    }
    distance = stop - position;
  }
  if (distance > size) trace(traceSource_, TCSI::eTraceError, "distance calculation wrong!!!");
  // Compared unsigned, so a negative reading becomes a very large number and counts as too fast.
  const bool result = static_cast<std::uint32_t>(speed) <=
                      static_cast<std::uint32_t>(speedDistance_.getMaxSpeed(static_cast<std::uint32_t>(distance)));
  trace(traceSource_, TCSI::eTraceInfo, "testPositionSpeed: start=", start, " stop=", stop, " Position =", position,
        " dir =", direction);
  trace(traceSource_, TCSI::eTraceInfo, "testPositionSpeed: distance=", distance, " Speed=", speed, " ret=", result);
  return result;
}

// Answers for current_, so call it before pending_ is copied over. State 1 reports a move under
// way, 0 a normal end and -1 a command that was not carried out to its end.
void CPositionController::sendResult(std::int32_t state, std::int32_t reason) {
  CMsgUMSResultSender::send(current_.Id, state, static_cast<std::uint32_t>(current_.Rotations), reason);
}

bool CPositionController::requestSafetyCircuit() {
  return ussControl_ != nullptr && ussControl_->request(current_.SoftStop);
}

void CPositionController::releaseSafetyCircuit() {
  if (ussControl_ != nullptr) ussControl_->release();
}

// A false result leaves the controller in waitForCommand without a transition. Its entry action
// does not run then, which is why the failing paths here clear the pending start themselves.
bool CPositionController::acceptCommand() {
  current_ = pending_;
  bool ok = false;
  if (disableStart_.isStartDisabled()) {
    sendResult(-1, eReasonRefused);
  } else {
    ok = evaluateCommand();
    // Nothing to move: the command is answered as finished although the shaft never ran.
    if (!ok) {
      unsubscribeTarget();
      (void)requestSafetyCircuit();
      releaseSafetyCircuit();
      sendResult(0, current_.SoftStop ? eReasonSafety : eReasonNone);
    }
  }
  if (!ok) {
    disableStart_.clearStartPending();
    return false;
  }
  if (!requestSafetyCircuit()) {
    unsubscribeTarget();
    disableStart_.clearStartPending();
    sendResult(-1, eReasonSafety);
    return false;
  }
  // Checked once the safety circuit is granted, so this way out has to release it again. Without a
  // consumer there is no condition to check.
  if (consumer_ != nullptr && !consumer_->isConditionOk()) {
    blocking_->reportBlocked();
    unsubscribeTarget();
    disableStart_.clearStartPending();
    sendResult(-1, eReasonAborted);
    current_.SoftStop = false;
    releaseSafetyCircuit();
    return false;
  }
  return true;
}

// Must run before current_ is overwritten, so that the replaced command gets the result under its
// own id and its window is dropped before the next one is subscribed.
void CPositionController::abortCommand() {
  unsubscribeTarget();
  sendResult(-1, eReasonReplaced);
}

// Serves the two states in which the shaft has not started yet. On true the caller stays in its
// state, so the confirmation or wait already running counts for the new command.
bool CPositionController::replaceCommand() {
  abortCommand();
  current_ = pending_;
  const bool ok = evaluateCommand();
  if (ok) {
    (void)requestSafetyCircuit();
  } else {
    releaseSafetyCircuit();
  }
  return ok;
}

// Returns true when the shaft runs on for the new command; on false the caller stops the drive.
bool CPositionController::changeCommandWhileMoving() {
  abortCommand();
  current_ = pending_;
  bool move = evaluateCommand();
  if (move) {
    applySpeed();
    sendResult(1, eReasonNone);
  } else {
    trace(traceSource_, TCSI::eTraceInfo, "Command InWindow!");
    // A stop command has no target after evaluateCommand and goes straight to the stop below.
    if (targetWindow_ != nullptr) {
      // Inside the window already, but the shaft can only end here if it is slow enough for the
      // distance left; otherwise it runs on and the command counts as moving.
      if (testPositionSpeed()) {
        trace(traceSource_, TCSI::eTraceInfo, "StopDrive!");
        unsubscribeTarget();
      } else {
        sendResult(1, eReasonNone);
        applySpeed();
        trace(traceSource_, TCSI::eTraceInfo, "Dont Stop Drive!");
        move = true;
      }
    }
  }
  (void)requestSafetyCircuit();
  if (!move) {
    trace(traceSource_, TCSI::eTraceInfo, "StopDrive! here");
    releaseSafetyCircuit();
  }
  return move;
}

void CPositionController::stopDrive() {
  // With a wanted speed of 0, applySpeed also clears currentSpeed_, so later limit changes leave
  // the shaft stopped. The circuit is released last, after the drive has been given its 0.
  current_.Speed = 0;
  applySpeed();
  unsubscribeTarget();
  sendResult(0, current_.SoftStop ? eReasonSafety : eReasonNone);
  releaseSafetyCircuit();
}

void CPositionController::abortMove() {
  current_.Speed = 0;
  applySpeed();
  // SoftStop is cleared first, because the request passes it on: an abort does not ask for a soft
  // stop.
  current_.SoftStop = false;
  (void)requestSafetyCircuit();
  unsubscribeTarget();
  sendResult(-1, eReasonAborted);
  releaseSafetyCircuit();
}

// Sets no speed, as the drive was not given one for this command.
void CPositionController::refuseMove() {
  unsubscribeTarget();
  sendResult(-1, eReasonRefused);
  releaseSafetyCircuit();
}

void CPositionController::enterExceptionSpeed() {
  // Both speeds are replaced, so a limit that changes later works from the exception speed and
  // does not bring back the command's own.
  currentSpeed_ = exceptionSpeed_;
  current_.Speed = exceptionSpeed_;
  getManager()->setCurrentSpeed(signedSpeed(exceptionSpeed_));
  drive_->setSpeed(signedSpeed(exceptionSpeed_), 0);
}

// --- states ---

oxf::TakeEventStatus CPositionController::onWaitForCommand(oxf::OMEvent& ev) {
  // The id is tested first because acceptCommand has effects: it sends results and takes the
  // safety circuit.
  if (ev.getId() != toUMSreceivedNewCommand_CPositionController_Event || !acceptCommand()) {
    return oxf::eEventNotConsumed;
  }
  return transition(waitForImmediatelyBeforeStart_, [this] { beforeStart_.requestStart(); });
}

oxf::TakeEventStatus CPositionController::onWaitForImmediatelyBeforeStart(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toConfirmStart_CPositionController_Event:
      // The next state then waits for the start to be accepted or refused.
      return transition(waitForMinTimeMgr_, [this] { minTimeManager_->wantStart(); });
    case toDenyStart_CPositionController_Event:
      return transition(waitForCommand_, [this] { stopDrive(); });
    case toUMSreceivedNewCommand_CPositionController_Event:
      if (replaceCommand()) return oxf::eEventNotConsumed;
      return transition(waitForCommand_, [this] { stopDrive(); });
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CPositionController::onWaitForMinTimeMgr(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toStartAccept_CPositionController_Event:
      return transition(moving_, [this] {
        // The drive gets its speed before the command is reported as moving.
        applySpeed();
        sendResult(1, eReasonNone);
      });
    case toStartRefuse_CPositionController_Event:
      return transition(waitForCommand_, [this] { refuseMove(); });
    case toUMSreceivedNewCommand_CPositionController_Event:
      if (replaceCommand()) return oxf::eEventNotConsumed;
      return transition(waitForCommand_, [this] {
        stopDrive();
        // Without this the old wait would run on: the manager ignores a new wantStart during a
        // wait, so the next command could be let go by the end of the old one.
        minTimeManager_->cancelStart();
      });
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CPositionController::onWaitForWindowReached(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toUMSwindowReached_CPositionController_Event:
      return transition(waitForCommand_, [this] { stopDrive(); });
    case toUMSreceivedNewCommand_CPositionController_Event:
      // No transition when the shaft runs on, so the blocking measurement continues and the drive
      // state is not sent again.
      if (changeCommandWhileMoving()) return oxf::eEventNotConsumed;
      return transition(waitForCommand_, [this] { stopDrive(); });
    case toExceptionStop_CPositionController_Event:
      return transition(waitForCommand_, [this] { abortMove(); });
    case toExceptionStart_CPositionController_Event:
      return transition(exception_, [this] { enterExceptionSpeed(); });
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CPositionController::onException(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toUMSreceivedNewCommand_CPositionController_Event:
      // The shaft runs on to the stop window; the new command waits there.
      abortCommand();
      // From here on the exception stop answers under the new command's id: the old one has just
      // been reported as replaced, the new one will be reported as aborted. The running speed does
      // not change, as currentSpeed_ keeps the exception speed.
      current_ = pending_;
      return oxf::eEventConsumed;
    case toExceptionStop_CPositionController_Event:
      return transition(waitForCommand_, [this] { abortMove(); });
    default:
      return oxf::eEventNotConsumed;
  }
}

void CPositionController::enterWaitForCommand() {
  disableStart_.clearStartPending();
  if (consumer_ != nullptr) consumer_->toDeactivate();
}

// The counterpart of the entry action: the consumer is active from an accepted command until the
// controller waits for one again.
void CPositionController::exitWaitForCommand() {
  if (consumer_ != nullptr) consumer_->toActivate();
}

void CPositionController::enterWaitForWindowReached() {
  blocking_->checkStartMeasure();
  CMsgUMSDriveStateSender::send(1);
}

// Runs on the way into the exception state too, so the drive state is already 0 while the shaft
// still turns at exception speed.
void CPositionController::exitWaitForWindowReached() {
  blocking_->stopMeasure();
  CMsgUMSDriveStateSender::send(0);
}

// Looks at the leaves only, without their enclosing states; the result is empty when none is
// active, as before the behaviour starts.
std::string CPositionController::getActiveLeafName() const {
  for (const oxf::OMState* leaf : std::initializer_list<const oxf::OMState*>{
           &waitForCommand_, &waitForImmediatelyBeforeStart_, &waitForMinTimeMgr_, &waitForWindowReached_,
           &exception_}) {
    if (leaf->isActive()) return leaf->getName();
  }
  return {};
}

}  // namespace UMS
