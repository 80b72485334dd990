/*
 * Maintains the list of currently violated machine conditions and passes the user's answer to them
 * on. Condition messages and thread faults all go through `update`, which adds or removes one item
 * and then notifies the observers. `confirm` sends answers but leaves the list as it is, while
 * `cancel` sends them and empties it. A feed dog monitor switched off by `cancel` is switched on
 * again when a new combination is loaded, with `feedDogOff_` linking the two.
 */
#include "ui/util/uicutil/model_violated_conditions.h"

#include <cstring>
#include <string>
#include <utility>

#include "core/msbi/sew_msg_types.h"
#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "system/tcsi/assertion.h"
#include "ui/util/uicutil/uicutil_trace.h"
#include "system/exmi/exception.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuimodelviolatedconditions";
constexpr std::int32_t kThreadBreak = EXMI::eVYX_ThreadBreak;
constexpr std::int32_t kThreadRunOut = EXMI::eVYX_ThreadRunOut;

// A monitor that was never published, or holds no bool, counts as off.
bool isMonitorOn(std::int32_t id) { return PARI::getLastPublishedBool(id).value_or(false); }

}  // namespace

CUIModelViolatedConditions::CCondition::CCondition(std::int32_t id) : id_(id) {
  // The last item gets its name here and is not looked up among the condition names.
  const char* name = id == kLastItem ? "LAST_ENUM" : CCVI::getConditionItemName(id);
  std::strncpy(name_, name, kNameSize - 1);
}

CUIModelViolatedConditions::CCondition::~CCondition() {
  if (textProvider_ != nullptr) textProvider_->release();
}

UIF::IUIFTextProvider* CUIModelViolatedConditions::CCondition::getTextProvider() {
  // Made on first use and then kept with one reference of the condition's own, which the
  // destructor gives back. The caller gets no extra reference.
  if (textProvider_ == nullptr) {
    textProvider_ = new UIF::CUIFSimpleTextProvider(name_, false);
    textProvider_->addRef();
  }
  return textProvider_;
}

CUIModelViolatedConditions::CModelNeedsUserConfirmation::CModelNeedsUserConfirmation(
    CUIModelViolatedConditions* model)
    : model_(model) {
  TCSI::assertThat(model != nullptr, kSource);
}

float CUIModelViolatedConditions::CModelNeedsUserConfirmation::getValue() {
  // Worked out from the list at each read and not stored, which is why `update` has to notify this
  // model's observers too.
  return model_->anyNeedsUserConfirmation() ? 1.0f : 0.0f;
}

CUIModelViolatedConditions::CActionConfirmOK::CActionConfirmOK(CUIModelViolatedConditions* model)
    : TModelAction(model, kSource) {}

CUIModelViolatedConditions::CActionConfirmCancel::CActionConfirmCancel(CUIModelViolatedConditions* model)
    : TModelAction(model, kSource) {}

CUIModelViolatedConditions::CUIModelViolatedConditions()
    : UICI::IUIReactiveAndMsgHandler("CUIModelViolatedConditions") {}

CUIModelViolatedConditions::~CUIModelViolatedConditions() {
  // The main application deletes the model on its own thread while
  // conditions may still be on their way to it.
  stopDeliveries();
  for (CCondition* condition : conditions_) condition->release();
  for (UIF::IUIFReferenceCounted* held : {static_cast<UIF::IUIFReferenceCounted*>(confirmOK_),
                                          static_cast<UIF::IUIFReferenceCounted*>(confirmCancel_),
                                          static_cast<UIF::IUIFReferenceCounted*>(needsConfirmation_)}) {
    // The pointers are null when `create` never ran or `terminate` has already released them.
    if (held != nullptr) held->release();
  }
}

UIF::CUIFPresentationModel* CUIModelViolatedConditions::getModelForValue(float value) {
  // Written as a negation so that NaN is refused as well. With 2 conditions, 2.9 gives the second
  // and 3.0 null; an empty list gives null for every value.
  if (!(value >= 1.0f) || value >= static_cast<float>(conditions_.size()) + 1.0f) return nullptr;
  auto condition = conditions_.begin();
  std::advance(condition, static_cast<std::size_t>(value) - 1);
  return *condition;
}

bool CUIModelViolatedConditions::anyNeedsUserConfirmation() const {
  for (const CCondition* condition : conditions_) {
    if (CCVI::CMsgCCVConditionItemStateChanged::needsUserConfirmation(condition->getId())) return true;
  }
  return false;
}

bool CUIModelViolatedConditions::create() {
  // The model holds itself until `terminate`; the three helpers get a reference each because they
  // are handed out as plain pointers.
  UIF::CUIFValueModel::addRef();
  confirmOK_ = new CActionConfirmOK(this);
  confirmOK_->addRef();
  confirmCancel_ = new CActionConfirmCancel(this);
  confirmCancel_->addRef();
  needsConfirmation_ = new CModelNeedsUserConfirmation(this);
  needsConfirmation_->addRef();
  return true;
}

void CUIModelViolatedConditions::terminate() {
  std::exchange(confirmOK_, nullptr)->release();
  std::exchange(confirmCancel_, nullptr)->release();
  std::exchange(needsConfirmation_, nullptr)->release();
  // Runs while the model still holds itself, because it notifies observers. The release after it
  // may be the last one and lead into `onLastRelease`.
  clear();
  UIF::CUIFValueModel::release();
}

// Calls the base version explicitly: the model's own `terminate` ends in the release that leads
// here, and its helpers are already gone by then.
void CUIModelViolatedConditions::onLastRelease() { IUIReactive::terminate(); }

void CUIModelViolatedConditions::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgException, true);
  enableMsgType(MSBI::eMsgSewLoadNewCombination, true);
  token = nullptr;
}

void CUIModelViolatedConditions::deactivate(UICI::CUIConfirmationTokenPtr token) { token = nullptr; }

// Condition checking numbers its items 0 to 67; anything else is no item.
static bool isKnownItem(std::int32_t id) {
  if (id >= 0 && id <= CUIModelViolatedConditions::kLastItem) return true;
  traceLine(TCSI::eTraceWarning,
            "CUIModelViolatedConditions: condition item " + std::to_string(id) + " unknown, ignored");
  return false;
}

void CUIModelViolatedConditions::update(std::int32_t id, bool fulfilled) {
  // An id is listed at most once, so a repeated violation adds nothing. Removing an item moves
  // later ones up: after the second of three is fulfilled, the third is found at position 2.
  auto found = conditions_.begin();
  while (found != conditions_.end() && (*found)->getId() != id) ++found;
  if (found != conditions_.end()) {
    if (fulfilled) {
      (*found)->release();
      conditions_.erase(found);
    }
  } else if (!fulfilled && id != kValidEbyStitchPos) {
    auto* condition = new CCondition(id);
    condition->addRef();
    conditions_.push_back(condition);
  }
  // Null before `create` and after `terminate`, when an update may still come in. Both
  // notifications go out even if the list did not change.
  if (needsConfirmation_ != nullptr) needsConfirmation_->notifyChanged();
  UIF::CUIFValueModel::notifyChanged();
}

void CUIModelViolatedConditions::onCMsgCCVConditionItemViolated(CCVI::CMsgCCVConditionItemViolated& message) {
  const std::int32_t id = message.getConditionItem();
  // A violation is dropped when the item's last known state is already fulfilled, since no later
  // message might remove the entry. The id is checked first, so an unknown one never reaches the
  // state lookup.
  if (!isKnownItem(id) || CCVI::CMsgCCVConditionItemStateChanged::getLastState(id)) return;
  update(id, false);
}

void CUIModelViolatedConditions::onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) {
  // Handles removal only; a message reporting an unfulfilled state adds nothing, as additions come
  // from the violated message and from thread faults.
  if (message.isFulfilled() && isKnownItem(message.getConditionItem())) update(message.getConditionItem(), true);
}

void CUIModelViolatedConditions::onMsgException(MSBI::CMsgException& msg) {
  switch (msg.getExceptionTypeId()) {
    case kThreadBreak:
      // The upper thread is listed for every break, the lower one only if its monitor is on. With
      // that monitor off or never published, one condition appears, otherwise two.
      update(kUpperThreadInserted, false);
      if (isMonitorOn(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON)) update(kLowerThreadInserted, false);
      break;
    case kThreadRunOut:
      // The mirror image of a break: the lower thread is always listed, the upper one depends on
      // its monitor.
      update(kLowerThreadInserted, false);
      if (isMonitorOn(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON)) update(kUpperThreadInserted, false);
      break;
    default:
      break;
  }
}

void CUIModelViolatedConditions::onMsgSewLoadNewCombination(MSBI::CMsgSewLoadNewCombination& /*msg*/) {
  // Only a switch-off made by `cancel` is undone; otherwise loading a combination sends nothing.
  if (!feedDogOff_) return;
  feedDogOff_ = false;
  (void)sendBool(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
}

void CUIModelViolatedConditions::confirm() {
  // Conditions that need no confirmation are passed over. The confirmed ones stay listed until a
  // fulfilled message removes them.
  for (const CCondition* condition : conditions_) {
    if (CCVI::CMsgCCVConditionItemStateChanged::needsUserConfirmation(condition->getId())) {
      (void)CMsgCCVConditionItemUserConfirmedSender::send(condition->getId());
    }
  }
}

void CUIModelViolatedConditions::cancel() {
  bool feedDog = false;
  // Every listed condition is cancelled, including those that need no confirmation. This must come
  // before `clear`, which drops the ids.
  for (const CCondition* condition : conditions_) {
    (void)CMsgCCVConditionItemUserCancelledSender::send(condition->getId());
    if (condition->getId() == kFeedDogRaised) feedDog = true;
  }
  if (feedDog) {
    // Remembered so that the next new combination turns the monitor back on.
    feedDogOff_ = true;
    (void)sendBool(PARI::SEW_FEED_DOG_MONITOR_IS_ON, false);
  }
  clear();
}

void CUIModelViolatedConditions::clear() {
  // Gives back the list's reference to each condition before the raw pointers are dropped;
  // observers are told once the list is empty.
  for (CCondition* condition : conditions_) condition->release();
  conditions_.clear();
  UIF::CUIFValueModel::notifyChanged();
}

}  // namespace UICUtil
