/*
 * Runs two small statecharts beside the position controller and looks speeds up in a stored table.
 * Requests arrive as plain calls, which `raise` turns into events taken within the same call; the
 * state handlers answer with a transition or leave the event unconsumed. The blocking controller
 * is driven on by its own timeouts, the consumer by exceptions and window callbacks. The consumer
 * calls back into the controller, which can change the consumer's state in turn, so the order of
 * calls around a transition matters.
 */
#include "maindrive/ums/position_guards.h"

#include "io/iopi/io_point_kinds.h"
#include "maindrive/ums/blocked_report.h"
#include "maindrive/ums/position_controller.h"
#include "maindrive/ums/ums_config.h"
#include "maindrive/ums/ums_points.h"
#include "maindrive/ums/ums_trace.h"
#include "serialization/seri/collections.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UMS {
namespace {

constexpr const char* kSourceFile = "ums/defaultconfig/cpositioncontroller";
constexpr const char* kBlockedReason = "No Position Change";

// "diSpeed2", initialised and opened; null when it is missing or unusable.
IOPI::IDigitalInput* openSpeedInput() {
  IOPI::IDigitalInput* const input = findPoint("diSpeed2", &IOPI::castToDigitalInput);
  return input != nullptr && prepare(input) ? input : nullptr;
}

}  // namespace

// --- blocking controller ---

CBlockingController::CBlockingController(oxf::OMThread* thread)
    : OMReactive(thread), AStoredObject(kClassName) {}

CBlockingController::~CBlockingController() {
  // Cancellations are cut off first, then the chart is led back to `start`; standing there
  // already, it leaves the stop event unconsumed.
  CMsgCCVConditionItemUserCancelledReceiver::detachFromChannel();
  stopMeasure();
}

void CBlockingController::describe(SERI::ISerContext& context) {
  addMandatory(context, "WaitTimeMs", &waitTimeMs_);
  addMandatory(context, "WaitBlockingMs", &waitBlockingMs_);
}

void CBlockingController::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CBlockingController::checkStartMeasure() {
  // Looked up anew at each call. Without a usable input no event is raised, so a resting chart
  // stays in `start`; a chart that measures already does not consume the start event, and its
  // running wait goes on.
  speedIn_ = openSpeedInput();
  if (speedIn_ != nullptr) raise(toStartMeasure_CBlockingController_Event);
}

void CBlockingController::stopMeasure() { raise(toStopMeasure_CBlockingController_Event); }

bool CBlockingController::isStandingStill() {
  // The preset 0 stands for a missing input too; with one, the result of the read is dropped and
  // only the value counts.
  std::int32_t speed = 0;
  if (speedIn_ != nullptr) (void)speedIn_->getValue(speed);
  return speed == 0;
}

void CBlockingController::reportBlocked() { reportMainDriveBlocked(*this, traceSource_, kBlockedReason); }

void CBlockingController::onUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) {
  if (message.getConditionItem() != kMainDriveUnblockedItem) return;
  CMsgCCVConditionItemStateChangedSender::send(kMainDriveUnblockedItem, true, false);
}

oxf::TakeEventStatus CBlockingController::onStart(oxf::OMEvent& ev) {
  if (ev.getId() == toStartMeasure_CBlockingController_Event) return transition(measure_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CBlockingController::onMeasure(oxf::OMEvent& ev) {
  if (ev.getId() == toStopMeasure_CBlockingController_Event) return transition(start_);
  // Each timeout is one check. With the defaults, a speed of 0 found after 1000 ms enters
  // `blockMeasure` and with it `blocking`, whose 5000 ms start then; a turning shaft merely
  // restarts the 1000 ms.
  if (!measure_.isTimeout(ev)) return oxf::eEventNotConsumed;
  if (isStandingStill()) return transition(blockMeasure_);
  return transition(measure_);
}

oxf::TakeEventStatus CBlockingController::onBlocking(oxf::OMEvent& ev) {
  if (ev.getId() == toStopMeasure_CBlockingController_Event) return transition(start_);
  // Comes only while the checks in `blockMeasure` keep reading 0, because going back to `measure`
  // also leaves `blocking`. The chart ends in `start`, so nothing is checked or reported again
  // until the next `checkStartMeasure`.
  if (blocking_.isTimeout(ev)) return transition(start_, [this] { reportBlocked(); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CBlockingController::onBlockMeasure(oxf::OMEvent& ev) {
  if (!blockMeasure_.isTimeout(ev)) return oxf::eEventNotConsumed;
  // Going round within `blocking` renews the short wait alone; the long one keeps running from the
  // first standstill.
  if (isStandingStill()) return transition(blockMeasure_);
  return transition(measure_);
}

void CBlockingController::enterMeasure() { measure_.scheduleTimeout(static_cast<std::uint32_t>(waitTimeMs_)); }

void CBlockingController::enterBlocking() { blocking_.scheduleTimeout(waitBlockingMs_); }

void CBlockingController::enterBlockMeasure() {
  blockMeasure_.scheduleTimeout(static_cast<std::uint32_t>(waitTimeMs_));
}

// --- exception consumer ---

CExceptionConsumer::CExceptionConsumer(CPositionController& controller, std::uint32_t exceptionSpeed,
                                       oxf::OMThread* thread)
    : OMReactive(thread), CExceptionHandler(thread), controller_(controller), exceptionSpeed_(exceptionSpeed) {
  CWindowEncoderManager* const manager = controller.getManager();
  TCSI::assertThat(manager != nullptr, kSourceFile);
  setManager(manager);
  stopWindow_ = &manager->findWindow(kStopWindowName);
  speedIn_ = openSpeedInput();
}

CExceptionConsumer::~CExceptionConsumer() {
  // Off the channel before any part goes: an answer may be on its way.
  CMsgCCVConditionSetResultReceiver::detachFromChannel();
  if (isRegistered()) setRegistered(false);
  if (stopWindow_ != nullptr) (void)stopWindow_->removeCallback(this);
}

void CExceptionConsumer::initialize(SYMI::TConfirmationTokenPtr token) {
  setRegistered(true);
  // A failed start is confirmed on the token, if there is one, and the statechart is started all
  // the same.
  if (!start() && !token.isNull()) token->confirmFatalError();
  (void)startBehavior();
}

void CExceptionConsumer::raise(oxf::OMEventId id) {
  oxf::OMEvent event(id);
  (void)takeTrigger(event);
}

void CExceptionConsumer::toActivate() { raise(toActivate_CExceptionConsumer_Event); }
void CExceptionConsumer::toDeactivate() { raise(toDeactivate_CExceptionConsumer_Event); }
void CExceptionConsumer::toStartException() { raise(toStartException_CExceptionConsumer_Event); }

void CExceptionConsumer::handleException(EXMI::IException& exception) {
  // An over-current has no class of its own: it is known by its type id.
  if (exception.getTypeId() == EXMI::eVYX_CurrentOverload) {
    // Tested before the severity, so an over-current of any severity stops the controller at once.
    handleVYX_CurrentOverload(exception);
    return;
  }
  const std::int32_t severity = exception.getSeverity();
  if (severity != EXMI::eSeverityError && severity != EXMI::eSeverityFatal) return;
  // The consumer moves first: coming from `init`, it has set `speedLimited_` before the controller
  // hears of the exception. In `inActive` it leaves the event unconsumed, yet the controller is
  // still told.
  toStartException();
  controller_.toExceptionStart();
}

void CExceptionConsumer::handleVYX_CurrentOverload(EXMI::IException&) { controller_.toExceptionStop(); }

void CExceptionConsumer::handleVYX_MainDriveBlocked(EXMI::IException&) { controller_.toExceptionStop(); }

void CExceptionConsumer::onConditionSetResult(CCVI::CMsgCCVConditionSetResult& message) {
  if (message.getConditionName() == kConditionSetName) conditionOk_ = message.isOk();
}

void CExceptionConsumer::onWindow(const std::string&, bool, std::int32_t, std::int32_t,
                                  UMSI::CWindow2ReceiverList*) {
  // Preset to the limit, so that without an input the test holds and the edge stops the shaft.
  // With ExceptionSpeed 200, a reading of 250 still stops, while 251 waits for a later edge.
  auto speed = static_cast<std::int32_t>(exceptionSpeed_);
  if (speedIn_ != nullptr) (void)speedIn_->getValue(speed);
  if (static_cast<std::uint32_t>(speed) <= exceptionSpeed_ + kStopSpeedTolerance) controller_.toExceptionStop();
}

void CExceptionConsumer::checkConditionSet() {
  CMsgCCVCheckAndAssertConditionSetSender::send(kConditionSetName, false);
}

void CExceptionConsumer::stopWhenInStopWindow() {
  if (stopWindow_->isInWindow()) controller_.toExceptionStop();
}

oxf::TakeEventStatus CExceptionConsumer::onInActive(oxf::OMEvent& ev) {
  if (ev.getId() == toActivate_CExceptionConsumer_Event) return transition(active_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CExceptionConsumer::onActive(oxf::OMEvent& ev) {
  // Taken from `init` and `waitPosition` alike; leaving the latter runs `exitWaitPosition`, which
  // lifts the speed limit and drops the window callback.
  if (ev.getId() == toDeactivate_CExceptionConsumer_Event) return transition(inActive_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CExceptionConsumer::onInit(oxf::OMEvent& ev) {
  if (ev.getId() != toStartException_CExceptionConsumer_Event) return oxf::eEventNotConsumed;
  const oxf::TakeEventStatus status = transition(waitPosition_);
  // The entry's last step, once the consumer stands in `waitPosition`: the
  // controller's stop leads back to rest, which deactivates the consumer at
  // once, and that must find the new state.
  if (isIn(waitPosition_)) stopWhenInStopWindow();
  // Still the result of the transition, even when the stop has meanwhile led the chart on to
  // `inActive`.
  return status;
}

oxf::TakeEventStatus CExceptionConsumer::onWaitPosition(oxf::OMEvent& ev) {
  if (ev.getId() != toStartException_CExceptionConsumer_Event || !stopWindow_->isInWindow()) {
    return oxf::eEventNotConsumed;
  }
  controller_.toExceptionStop();
  return oxf::eEventConsumed;
}

void CExceptionConsumer::enterInActive() { checkConditionSet(); }

void CExceptionConsumer::enterWaitPosition() {
  // Flag and callback are set on entry and undone on exit, so both hold just while the chart
  // waits.
  speedLimited_ = true;
  registerAtWindow(*stopWindow_, true, false, nullptr);
}

void CExceptionConsumer::exitWaitPosition() {
  speedLimited_ = false;
  registerAtWindow(*stopWindow_, false, false, nullptr);
}

// --- speed by distance ---

void CSpeedDistanceManager::describe(SERI::ISerContext& context) {
  SERI::CSimpleCollection<std::vector<std::uint32_t>> table("MaxSpeed", &maxSpeed_);
  context.addCollection(table);
}

std::int32_t CSpeedDistanceManager::getMaxSpeed(std::uint32_t index) const noexcept {
  // With three entries, index 2 is the last one looked up and 3 gives no limit; an empty table
  // limits nothing.
  if (index >= maxSpeed_.size()) return kNoLimit;
  return static_cast<std::int32_t>(maxSpeed_[index]);
}

}  // namespace UMS
