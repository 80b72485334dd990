/*
 * Answers requests about named condition sets by combining the last published states of their
 * items. A request reaches CCCVMsgHandler, which finds or builds the check object of that name;
 * the object has its sensors on while it tests the items and then sends the result. While a set is
 * asserted, state messages travel the other way, from a sensor through its callback to the check
 * object, which answers again. Results have to be taken while the sensors are active, because an
 * inactive sensor reports its item as fulfilled.
 */
#include "machine/ccv/ccv_msg_handler.h"

#include <algorithm>

#include "machine/ccv/ccv_trace.h"
#include "machine/ccv/condition_sets.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "system/symi/run_modes.h"

namespace CCV {

using CCVI::CMsgCCVConditionItemStateChanged;

namespace {

constexpr std::int32_t kFeedDogLowered = 18;
constexpr std::int32_t kFeedDogRaised = 19;
constexpr std::int32_t kPresserFootLowered = 22;
constexpr std::int32_t kPresserFootRaised = 23;

// The monitor switch of the item in Sewing, or 0 when it has none.
std::int32_t monitorParameterOf(std::int32_t item) {
  switch (item) {
    case kFeedDogLowered:
    case kFeedDogRaised:
      return PARI::SEW_FEED_DOG_MONITOR_IS_ON;
    case kPresserFootLowered:
    case kPresserFootRaised:
      return PARI::SEW_PRESSER_FOOT_POSITION_MONITOR_IS_ON;
    default:
      return 0;
  }
}

}  // namespace

// --- sensor ---

CConditionItemStateSensor::CConditionItemStateSensor(std::int32_t conditionItem) : item_(conditionItem) {
  TStateReceiver::detachFromChannel();
}

CConditionItemStateSensor::~CConditionItemStateSensor() { deactivate(); }

// Calling this on an active sensor leaves the observer count alone but repeats the rest: a
// confirmable item goes back to unconfirmed and a violation is announced again. checkAndAssert
// does this when its only asserter asks again.
void CConditionItemStateSensor::activate() {
  const bool wasActive = active_;
  active_ = true;
  TStateReceiver::attachToChannel();
  if (!wasActive) CMsgCCVConditionItemStateChanged::changeObserverCount(item_, 1);
  if (CMsgCCVConditionItemStateChanged::needsUserConfirmation(item_)) {
    (void)TStateSender::send(item_, false, true);
  }
  if (!isFulfilled()) (void)TViolatedSender::send(item_);
}

void CConditionItemStateSensor::deactivate() {
  // The guard pairs each -1 with the single +1 of activate, so the destructor can call this on a
  // sensor that is already off.
  if (!active_) return;
  active_ = false;
  TStateReceiver::detachFromChannel();
  CMsgCCVConditionItemStateChanged::changeObserverCount(item_, -1);
}

bool CConditionItemStateSensor::isMonitored() const {
  // An inactive sensor monitors nothing, so isFulfilled returns true for it whatever the item's
  // state is.
  if (!active_) return false;
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  if (runMode != SYMI::eSewing) return true;
  const std::int32_t monitor = monitorParameterOf(item_);
  if (monitor == 0) return true;
  // A switch that was never published counts as on, so the item stays monitored.
  return PARI::getLastPublishedBool(monitor).value_or(true);
}

bool CConditionItemStateSensor::isFulfilled() const {
  return !isMonitored() || CMsgCCVConditionItemStateChanged::getLastState(item_);
}

void CConditionItemStateSensor::onStateChanged(CMsgCCVConditionItemStateChanged& message) {
  if (!active_ || message.getConditionItem() != item_) return;
  if (callback_ == nullptr || !isMonitored()) return;
  if (message.isFulfilled()) {
    callback_->onItemFulfilled();
  } else {
    callback_->onItemViolated();
    (void)TViolatedSender::send(item_);
  }
}

void CConditionItemStateSensor::onUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) {
  if (message.getConditionItem() != item_) return;
  if (CMsgCCVConditionItemStateChanged::needsUserConfirmation(item_)) (void)TStateSender::send(item_, true, true);
}

void CConditionItemStateSensor::onUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) {
  if (message.getConditionItem() != item_ || callback_ == nullptr) return;
  callback_->onUserCancelled();
}

// --- check object ---

CCCVMsgHandler::CCheckConditionSet::CCheckConditionSet(const std::string& name,
                                                       const CConditionSetDescriptorList& sets)
    : name_(name) {
  CConditionSetDescriptorList::CConditionSetDescriptor* descriptor = sets.findConditionSet(name);
  // An unknown name still yields an object, which the handler keeps: later requests find it, so
  // the error line is not repeated for each of them.
  if (descriptor == nullptr) {
    traceLine(TCSI::eTraceError, "Conditionset " + name + " is not configured!!!");
    return;
  }
  for (const std::int32_t item : descriptor->getConditionItems()) {
    sensors_.push_back(std::make_unique<CConditionItemStateSensor>(item));
    sensors_.back()->setCallback(this);
  }
}

CCCVMsgHandler::CCheckConditionSet::~CCheckConditionSet() = default;

void CCCVMsgHandler::CCheckConditionSet::sendResult(bool ok) {
  (void)CCVI::CMsgCCVConditionSetResult::CMsgCCVConditionSetResultSender::send(name_, ok);
}

void CCCVMsgHandler::CCheckConditionSet::check() {
  cancelReported_ = false;
  const bool idle = asserters_.empty();
  if (idle) setSensorsActive(true);
  // The result is taken before the sensors go off; taken afterwards it would be true whatever the
  // items' states are.
  sendResult(areAllFulfilled());
  if (idle) setSensorsActive(false);
}

void CCCVMsgHandler::CCheckConditionSet::checkAndAssert(oxf::OMThread* asserter) {
  cancelReported_ = false;
  // The thread pointer serves only as an identity and is not dereferenced here. A repeated request
  // adds no second entry, so one ignore is enough to end it.
  if (std::find(asserters_.begin(), asserters_.end(), asserter) == asserters_.end()) asserters_.push_back(asserter);
  // Example: thread A asserts, the count is 1 and the sensors go on; thread B asserts, the count
  // is 2 and they are left as they are, so B's request does not reset confirmable items.
  if (asserters_.size() == 1) setSensorsActive(true);
  sendResult(areAllFulfilled());
}

void CCCVMsgHandler::CCheckConditionSet::ignore(oxf::OMThread* asserter) {
  const auto found = std::find(asserters_.begin(), asserters_.end(), asserter);
  if (found == asserters_.end()) return;
  asserters_.erase(found);
  if (asserters_.empty()) setSensorsActive(false);
}

void CCCVMsgHandler::CCheckConditionSet::setSensorsActive(bool active) {
  for (const auto& sensor : sensors_) {
    if (active) {
      sensor->activate();
    } else {
      sensor->deactivate();
    }
  }
}

bool CCCVMsgHandler::CCheckConditionSet::areAllFulfilled() const {
  return std::all_of(sensors_.begin(), sensors_.end(), [](const auto& sensor) { return sensor->isFulfilled(); });
}

void CCCVMsgHandler::CCheckConditionSet::onUserCancelled() {
  // Cancels of several items of the set can arrive here; the flag lets only the first through
  // until check, checkAndAssert or a violation clears it.
  if (cancelReported_) return;
  (void)CCVI::CMsgCCVConditionSetUserCancelled::CMsgCCVConditionSetUserCancelledSender::send(name_);
  cancelReported_ = true;
}

void CCCVMsgHandler::CCheckConditionSet::onItemFulfilled() {
  // Example: with two of three items violated, the first to recover sends nothing and the second
  // sends true.
  if (areAllFulfilled()) sendResult(true);
}

void CCCVMsgHandler::CCheckConditionSet::onItemViolated() {
  cancelReported_ = false;
  sendResult(false);
}

// --- handler ---

CCCVMsgHandler::CCCVMsgHandler(const CConditionSetDescriptorList& sets) : sets_(sets) {}

CCCVMsgHandler::~CCCVMsgHandler() = default;

CCCVMsgHandler::CCheckConditionSet* CCCVMsgHandler::findCheckObject(const std::string& name) const {
  const auto found = std::find_if(checks_.begin(), checks_.end(),
                                  [&](const auto& check) { return check->getName() == name; });
  return found == checks_.end() ? nullptr : found->get();
}

CCCVMsgHandler::CCheckConditionSet& CCCVMsgHandler::findOrCreate(const std::string& name) {
  if (CCheckConditionSet* found = findCheckObject(name)) return *found;
  // The descriptor list is read only in this step, so a set configured after its name was first
  // requested does not reach the existing object.
  checks_.push_back(std::make_unique<CCheckConditionSet>(name, sets_));
  return *checks_.back();
}

void CCCVMsgHandler::onCMsgCCVCheckConditionSet(CCVI::CMsgCCVCheckConditionSet& message) {
  findOrCreate(message.getConditionName()).check();
}

void CCCVMsgHandler::onCMsgCCVCheckAndAssertConditionSet(CCVI::CMsgCCVCheckAndAssertConditionSet& message) {
  findOrCreate(message.getConditionName()).checkAndAssert(message.getSendingThread());
}

void CCCVMsgHandler::onCMsgCCVIgnoreConditionSet(CCVI::CMsgCCVIgnoreConditionSet& message) {
  // Looking up without creating keeps an ignore for a name never requested from building sensors
  // or writing the error line.
  if (CCheckConditionSet* found = findCheckObject(message.getConditionName())) {
    found->ignore(message.getSendingThread());
  }
}

}  // namespace CCV
