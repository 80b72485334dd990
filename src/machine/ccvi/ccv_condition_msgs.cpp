#include "machine/ccvi/ccv_condition_msgs.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace CCVI {
namespace {

template <class T>
void addMandatory(SERI::ISerContext& context, const char* name, T* member) {
  SERI::CSimpleAttribute<T> attribute(name, member);
  context.addSimple(attribute);
}

using CLimitReceiver = CMsgCCVLimit::CMsgCCVLimitReceiver;

// One limit: its value while set, and its subscribers.
struct SLimit {
  bool set = false;
  double value = 0.0;
  std::vector<CLimitReceiver*> receivers;
};

// By name and kind (true: maximum); guarded by the limit channel's lock.
std::map<std::pair<std::string, bool>, SLimit>& limits() {
  static std::map<std::pair<std::string, bool>, SLimit> all;
  return all;
}

}  // namespace

void CMsgCCVConditionItemUserCancelled::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionItemName", &ConditionItemName);
}

void CMsgCCVConditionItemUserCancelled::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemUserCancelledReceiver&>(receiver).onCMsgCCVConditionItemUserCancelled(*this);
}

void CMsgCCVConditionItemViolated::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionItemName", &ConditionItemName);
}

void CMsgCCVConditionItemViolated::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemViolatedReceiver&>(receiver).onCMsgCCVConditionItemViolated(*this);
}

void CMsgCCVCheckAndAssertConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addMandatory(context, "Query", &Query);
}

void CMsgCCVCheckAndAssertConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVCheckAndAssertConditionSetReceiver&>(receiver).onCMsgCCVCheckAndAssertConditionSet(*this);
}

void CMsgCCVCheckConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addMandatory(context, "Query", &Query);
}

void CMsgCCVCheckConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVCheckConditionSetReceiver&>(receiver).onCMsgCCVCheckConditionSet(*this);
}

void CMsgCCVIgnoreConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
}

void CMsgCCVIgnoreConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVIgnoreConditionSetReceiver&>(receiver).onCMsgCCVIgnoreConditionSet(*this);
}

void CMsgCCVConditionSetResult::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addMandatory(context, "Ok", &Ok);
}

void CMsgCCVConditionSetResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionSetResultReceiver&>(receiver).onCMsgCCVConditionSetResult(*this);
}

// --- limits ---

void CMsgCCVLimit::describe(SERI::ISerContext& context) {
  addMandatory(context, "Name", &Name);
  addMandatory(context, "Value", &Value);
  addMandatory(context, "Set", &Set);
  addMandatory(context, "Max", &Max);
}

void CMsgCCVLimit::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVLimitReceiver&>(receiver).onCMsgCCVLimit(*this);
}

bool CMsgCCVLimit::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  SLimit& limit = limits()[{Name, Max}];
  limit.set = Set;
  limit.value = Value;
  bool taken = false;
  // A receiver may leave from inside its handler.
  const std::vector<CLimitReceiver*> subscribers = limit.receivers;
  for (CLimitReceiver* subscriber : subscribers) {
    if (receiver != nullptr && receiver != subscriber) continue;
    if (receivers.deliver(*this, subscriber)) taken = true;
  }
  return taken;
}

std::int32_t CMsgCCVLimit::roundLimit(double value) noexcept {
  if (value >= static_cast<double>(kNoMaximum)) return kNoMaximum;
  if (value <= static_cast<double>(kNoMinimum)) return kNoMinimum;
  return static_cast<std::int32_t>(value + 0.5);
}

std::int32_t CMsgCCVLimit::getLimitValue(const std::string& name, bool max) {
  BTI::CMutexGuard guard(channel().getLock());
  const auto found = limits().find({name, max});
  if (found == limits().end() || !found->second.set) return max ? kNoMaximum : kNoMinimum;
  return roundLimit(found->second.value);
}

CLimitReceiver::~CMsgCCVLimitReceiver() {
  BTI::CMutexGuard guard(channel().getLock());
  for (auto& [key, limit] : limits()) std::erase(limit.receivers, this);
}

void CLimitReceiver::subscribe(CLimitReceiver* receiver, const std::string& name, bool max) {
  BTI::CMutexGuard guard(channel().getLock());
  std::vector<CLimitReceiver*>& receivers = limits()[{name, max}].receivers;
  if (std::find(receivers.begin(), receivers.end(), receiver) == receivers.end()) receivers.push_back(receiver);
}

namespace detail {

void forgetLimits() {
  BTI::CMutexGuard guard(CMsgCCVLimit::channel().getLock());
  limits().clear();
}

}  // namespace detail

}  // namespace CCVI
