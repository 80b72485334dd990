/*
 * Gives the condition messages their wire attributes, their dispatch to typed receivers and, for
 * set requests, the thread they come from, and keeps the table of named limits. Most messages go
 * out through the base class delivery to their channel, which calls back into `dispatchTo`. A
 * limit message leaves that path: its `deliverTo` hands it to the limit manager, which updates the
 * table and delivers to the receivers listed under the name. The table is shared by all threads,
 * so each access to it takes the limit channel's lock first.
 */
#include "machine/ccvi/ccv_condition_msgs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace CCVI {
namespace {

template <class T>
void addMandatory(SERI::ISerContext& context, const char* name, T* member) {
  SERI::CSimpleAttribute<T> attribute(name, member);
  context.addSimple(attribute);
}

// Unlike the attributes above, "Query" may be missing from the input and then reads as false.
void addQuery(SERI::ISerContext& context, bool* member) {
  SERI::CSimpleOptionalAttribute<bool> attribute("Query", member, false);
  context.addSimple(attribute);
}

using CLimitReceiver = CMsgCCVLimit::CMsgCCVLimitReceiver;

// The bounds of one name.
struct CLimitEntry {
  // Keyed by the source's identity, so a source holds at most one upper and one lower bound per
  // name; setting again replaces its earlier value.
  std::map<const void*, double> upper;
  std::map<const void*, double> lower;
  // The last effective bounds, kept so that a change can be told from a repetition. Without bounds
  // they stand at the extremes, which any ordinary bound tightens.
  double effectiveUpper = CMsgCCVLimit::kLargest;
  double effectiveLower = -CMsgCCVLimit::kLargest;
  std::int32_t receiverCount = 0;
  MSGI::IMsgReceiverList receivers;

  // An entry may go only when neither a bound nor a receiver is left. Both effective bounds are
  // back at their defaults by then, so erasing it loses nothing.
  bool isEmpty() const noexcept { return upper.empty() && lower.empty() && receivers.size() == 0; }
};

// By name; guarded by the limit channel's lock.
std::map<std::string, CLimitEntry>& limits() {
  static std::map<std::string, CLimitEntry> all;
  return all;
}

}  // namespace

// --- item messages ---

template <class T, MMU::CPoolName Name>
void TConditionItemMessage<T, Name>::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionItemName", &ConditionItemName);
}

template <class T, MMU::CPoolName Name>
SERI::IInputStreamer& TConditionItemMessage<T, Name>::read(SERI::IInputStreamer& streamer) {
  // The base read must come first: it fills `ConditionItemName`, from which the number is then
  // looked up.
  SERI::IInputStreamer& result = MSGI::IMessage::read(streamer);
  conditionItem_ = getConditionItemId(ConditionItemName);
  return result;
}

template <class T, MMU::CPoolName Name>
SERI::IOutputStreamer& TConditionItemMessage<T, Name>::write(SERI::IOutputStreamer& streamer) {
  // The number decides: a name put into the field by hand is overwritten here before it is
  // streamed.
  ConditionItemName = getConditionItemName(conditionItem_);
  return MSGI::IMessage::write(streamer);
}

// The template's members are defined in this source only, so each message class built on it needs
// its instantiation here, or linking fails.
template class TConditionItemMessage<CMsgCCVConditionItemUserCancelled, "CMsgCCVConditionItemUserCancelled">;
template class TConditionItemMessage<CMsgCCVConditionItemUserConfirmed, "CMsgCCVConditionItemUserConfirmed">;
template class TConditionItemMessage<CMsgCCVConditionItemViolated, "CMsgCCVConditionItemViolated">;

void CMsgCCVConditionItemUserCancelled::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemUserCancelledReceiver&>(receiver).onCMsgCCVConditionItemUserCancelled(*this);
}

void CMsgCCVConditionItemUserConfirmed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemUserConfirmedReceiver&>(receiver).onCMsgCCVConditionItemUserConfirmed(*this);
}

void CMsgCCVConditionItemViolated::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemViolatedReceiver&>(receiver).onCMsgCCVConditionItemViolated(*this);
}

bool CMsgCCVConditionItemViolated::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // Numbers from 1 to `kConditionItemCount` - 1 pass. Zero, negative and larger numbers are traced
  // and reported as not delivered.
  if (getConditionItem() <= 0 || getConditionItem() >= kConditionItemCount) {
    detail::traceNoConditionItem(*this, ConditionItemName);
    return false;
  }
  return IMessage::deliverTo(receivers, receiver);
}

// --- set requests ---

template <class T, MMU::CPoolName Name>
bool TConditionSetRequest<T, Name>::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // A thread already noted wins. The sender's thread is only the fallback, for requests that were
  // not made through `madeHere` or whose current thread was null.
  if (sendingThread_ == nullptr && this->getSender() != nullptr) sendingThread_ = this->getSender()->getThread();
  return MSGI::IMessage::deliverTo(receivers, receiver);
}

template class TConditionSetRequest<CMsgCCVCheckAndAssertConditionSet, "CMsgCCVCheckAndAssertConditionSet">;
template class TConditionSetRequest<CMsgCCVCheckConditionSet, "CMsgCCVCheckConditionSet">;
template class TConditionSetRequest<CMsgCCVIgnoreConditionSet, "CMsgCCVIgnoreConditionSet">;

namespace {
// A request made on the calling thread, which it then comes from.
template <class T, class... Args>
T* madeHere(Args&&... args) {
  T* message = new T(std::forward<Args>(args)...);
  message->setSendingThread(oxf::OMThread::getCurrentThread());
  return message;
}
}  // namespace

void CMsgCCVCheckAndAssertConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addQuery(context, &Query);
}

void CMsgCCVCheckAndAssertConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVCheckAndAssertConditionSetReceiver&>(receiver).onCMsgCCVCheckAndAssertConditionSet(*this);
}

std::uint32_t CMsgCCVCheckAndAssertConditionSet::CMsgCCVCheckAndAssertConditionSetSender::send(
    const std::string& conditionName, bool query) {
  return IMsgSender::send(madeHere<CMsgCCVCheckAndAssertConditionSet>(conditionName, query));
}

void CMsgCCVCheckConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addQuery(context, &Query);
}

void CMsgCCVCheckConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVCheckConditionSetReceiver&>(receiver).onCMsgCCVCheckConditionSet(*this);
}

std::uint32_t CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender::send(const std::string& conditionName,
                                                                            bool query) {
  return IMsgSender::send(madeHere<CMsgCCVCheckConditionSet>(conditionName, query));
}

void CMsgCCVIgnoreConditionSet::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
}

void CMsgCCVIgnoreConditionSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVIgnoreConditionSetReceiver&>(receiver).onCMsgCCVIgnoreConditionSet(*this);
}

std::uint32_t CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender::send(const std::string& conditionName) {
  return IMsgSender::send(madeHere<CMsgCCVIgnoreConditionSet>(conditionName));
}

// --- answers ---

void CMsgCCVConditionSetResult::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
  addMandatory(context, "Ok", &Ok);
}

void CMsgCCVConditionSetResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionSetResultReceiver&>(receiver).onCMsgCCVConditionSetResult(*this);
}

void CMsgCCVConditionSetUserCancelled::describe(SERI::ISerContext& context) {
  addMandatory(context, "ConditionName", &ConditionName);
}

void CMsgCCVConditionSetUserCancelled::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionSetUserCancelledReceiver&>(receiver).onCMsgCCVConditionSetUserCancelled(*this);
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

bool CMsgCCVLimit::deliverTo(MSGI::IMsgReceiverList& /*receivers*/, MSGI::IMsgReceiver* /*receiver*/) {
  // Must precede `applyLimit`, which uses the source as its key. Messages without a sender keep a
  // null source and so share a single bound per name and direction.
  if (getSender() != nullptr) source_ = getSender()->getIdentity();
  return CLimitManager::applyLimit(*this);
}

std::int32_t CMsgCCVLimit::roundLimit(double value) noexcept {
  // NaN fails both comparisons below and would reach the integer conversion, which is undefined
  // for it.
  if (std::isnan(value)) return 0;
  // Clamping comes before the conversion, since converting a double outside the 32-bit range is
  // undefined. An absent bound, ±`kLargest`, thus becomes `kNoMaximum` or `kNoMinimum`.
  if (value >= static_cast<double>(kNoMaximum)) return kNoMaximum;
  if (value <= static_cast<double>(kNoMinimum)) return kNoMinimum;
  // For example, 2.4 becomes 2.9 and gives 2, while 2.5 becomes 3.0 and gives 3.
  return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

// Stores or removes one bound, then recomputes the effective one from all that remain. Say A holds
// an upper bound of 0.5 and B sets 0.3: receivers get 0.3. When B withdraws they get 0.5, and when
// A withdraws too they get `kLargest`. If B had set 0.8 instead, nothing would be delivered and
// the result would be false, though the bound is stored.
bool CMsgCCVLimit::CLimitManager::applyLimit(CMsgCCVLimit& message) {
  BTI::CMutexGuard guard(channel().getLock());
  auto found = limits().find(message.Name);
  if (found == limits().end()) {
    // Withdrawing under an unknown name changes nothing and must not leave an empty entry behind.
    if (!message.Set) return false;
    found = limits().emplace(message.Name, CLimitEntry{}).first;
  }
  CLimitEntry& entry = found->second;
  std::map<const void*, double>& bounds = message.Max ? entry.upper : entry.lower;
  if (message.Set) {
    bounds[message.source_] = message.Value;
  } else {
    bounds.erase(message.source_);
  }
  // Starts from the value that means no bound, so an empty map yields exactly that.
  double effective = message.Max ? kLargest : -kLargest;
  for (const auto& [source, value] : bounds) effective = message.Max ? std::min(effective, value) : std::max(effective, value);
  double& kept = message.Max ? entry.effectiveUpper : entry.effectiveLower;
  bool taken = false;
  if (effective != kept) {
    kept = effective;
    // Receivers see the effective bound, not the one the sender asked for; a withdrawal therefore
    // carries the bound that now applies.
    message.Value = effective;
    if (entry.receiverCount > 0) (void)entry.receivers.deliver(message, nullptr);
    taken = true;
  }
  // Stays last, because `entry`, `bounds` and `kept` refer into the element erased here.
  if (entry.isEmpty()) limits().erase(found);
  return taken;
}

double CMsgCCVLimit::CLimitManager::getLimit(const std::string& name, bool max) {
  BTI::CMutexGuard guard(channel().getLock());
  const auto found = limits().find(name);
  // An unknown name is answered without creating an entry.
  if (found == limits().end()) return max ? kLargest : -kLargest;
  return max ? found->second.effectiveUpper : found->second.effectiveLower;
}

std::int32_t CMsgCCVLimit::CLimitManager::getLimitRounded(const std::string& name, bool max) {
  return roundLimit(getLimit(name, max));
}

void CMsgCCVLimit::CLimitManager::registerLimitReceiver(CMsgCCVLimitReceiver* receiver, const std::string& name,
                                                         bool doRegister) {
  BTI::CMutexGuard guard(channel().getLock());
  if (doRegister) {
    // Creates the entry if needed, so a receiver can register before any bound exists. Registering
    // delivers nothing; a receiver that needs the present bound has to ask `getLimit`.
    CLimitEntry& entry = limits()[name];
    ++entry.receiverCount;
    entry.receivers.add(receiver);
    return;
  }
  const auto found = limits().find(name);
  if (found == limits().end()) return;
  --found->second.receiverCount;
  (void)found->second.receivers.remove(receiver);
  if (found->second.isEmpty()) limits().erase(found);
}

void CMsgCCVLimit::CLimitManager::forgetReceiver(CMsgCCVLimitReceiver* receiver) {
  BTI::CMutexGuard guard(channel().getLock());
  // Walks the whole table because a receiver does not record the names it registered for.
  for (auto it = limits().begin(); it != limits().end();) {
    if (it->second.receivers.remove(receiver)) --it->second.receiverCount;
    // Erasing invalidates the iterator, so the loop goes on from the one `erase` returns.
    it = it->second.isEmpty() ? limits().erase(it) : std::next(it);
  }
}

bool CMsgCCVLimit::CLimitManager::hasEntry(const std::string& name) {
  BTI::CMutexGuard guard(channel().getLock());
  return limits().contains(name);
}

namespace detail {

// Receivers still alive lose their registrations too; their later destruction then simply finds
// nothing to remove.
void forgetLimits() {
  BTI::CMutexGuard guard(CMsgCCVLimit::channel().getLock());
  limits().clear();
}

}  // namespace detail

CLimitReceiver::CMsgCCVLimitReceiver() : IMsgReceiver(&channel()) { detachFromChannel(); }

// Without this, entries would still list the destroyed receiver and the next change of a bound
// would be dispatched to it.
CLimitReceiver::~CMsgCCVLimitReceiver() { CLimitManager::forgetReceiver(this); }

void registerMessages() {
  CMsgCCVCheckConditionSet::registerCreator();
  CMsgCCVCheckAndAssertConditionSet::registerCreator();
  CMsgCCVIgnoreConditionSet::registerCreator();
  CMsgCCVConditionSetResult::registerCreator();
  CMsgCCVConditionSetUserCancelled::registerCreator();
  CMsgCCVConditionItemStateChanged::registerCreator();
  CMsgCCVConditionItemViolated::registerCreator();
  CMsgCCVConditionItemUserConfirmed::registerCreator();
  CMsgCCVConditionItemUserCancelled::registerCreator();
  CMsgCCVLimit::registerCreator();
}

}  // namespace CCVI
