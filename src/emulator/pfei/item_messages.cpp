#include "emulator/pfei/item_messages.h"

#include <unordered_map>

#include "core/msgi/keyed_receivers.h"
#include "platform/oxf/clock.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace PFEI {
namespace {

using CInitializedReceiver = CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver;

// The per-id tables of the two addressed classes.
MSGI::CKeyedReceiverLists& valueChangedReceivers() {
  static MSGI::CKeyedReceiverLists receivers(CMsgPFEItemValueChanged::channel());
  return receivers;
}

MSGI::CKeyedReceiverLists& changeItemValueReceivers() {
  static MSGI::CKeyedReceiverLists receivers(CMsgPFEChangeItemValue::channel());
  return receivers;
}

// The last announcement per item id; guarded by the announcement channel's lock.
std::unordered_map<std::string, CMsgPFEItemInitialized::SAnnouncement>& lastAnnouncements() {
  static std::unordered_map<std::string, CMsgPFEItemInitialized::SAnnouncement> announcements;
  return announcements;
}

void describeItemValue(SERI::ISerContext& context, std::string& itemId, double& value) {
  SERI::CSimpleAttribute<std::string> id("itemId", &itemId);
  context.addSimple(id);
  SERI::CSimpleAttribute<double> number("value", &value);
  context.addSimple(number);
}

void enter(MSGI::CKeyedReceiverLists& table, const std::string& itemId, MSGI::IMsgReceiver* receiver,
           bool on) {
  if (on) {
    table.add(itemId, receiver);
  } else {
    table.remove(itemId, receiver);
  }
}

}  // namespace

// --- announcement ---

void CMsgPFEItemInitialized::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> itemId("itemId", &ItemId);
  context.addSimple(itemId);
  SERI::CSimpleAttribute<std::uint32_t> itemType("itemType", &ItemType);
  context.addSimple(itemType);
  SERI::CSimpleAttribute<bool> output("output", &Output);
  context.addSimple(output);
  SERI::CSimpleAttribute<std::string> description("description", &Description);
  context.addSimple(description);
  SERI::CSimpleAttribute<double> value("value", &Value);
  context.addSimple(value);
  SERI::CSimpleAttribute<double> factor("factor", &Factor);
  context.addSimple(factor);
  SERI::CSimpleAttribute<double> rangeMin("rangeMin", &RangeMin);
  context.addSimple(rangeMin);
  SERI::CSimpleAttribute<double> rangeMax("rangeMax", &RangeMax);
  context.addSimple(rangeMax);
  SERI::CSimpleAttribute<std::string> unit("unit", &Unit);
  context.addSimple(unit);
}

void CMsgPFEItemInitialized::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CInitializedReceiver&>(receiver).onMessage(*this);
}

bool CMsgPFEItemInitialized::deliverTo(MSGI::IMsgReceiverList& receivers,
                                       MSGI::IMsgReceiver* receiver) {
  // A delivery to one receiver (a replay) is not a new announcement.
  if (receiver == nullptr) lastAnnouncements()[ItemId] = toAnnouncement();
  bool matched = false;
  receivers.forEach([&](MSGI::IMsgReceiver* candidate) {
    if (receiver != nullptr && candidate != receiver) return;
    // Every receiver of this channel is an announcement receiver.
    auto* announced = static_cast<CInitializedReceiver*>(candidate);
    if (!announced->acceptsItem(ItemId)) return;
    announced->post(*this, *announced);
    matched = true;
  });
  return matched;
}

std::optional<CMsgPFEItemInitialized::SAnnouncement> CMsgPFEItemInitialized::getLastAnnouncement(
    const std::string& itemId) {
  BTI::CMutexGuard guard(channel().getLock());
  const auto found = lastAnnouncements().find(itemId);
  if (found == lastAnnouncements().end()) return std::nullopt;
  return found->second;
}

void CInitializedReceiver::setItemIdFilter(const std::string& itemId) {
  BTI::CMutexGuard guard(channel().getLock());
  itemIdFilter_ = itemId;
}

bool CInitializedReceiver::acceptsItem(const std::string& itemId) {
  BTI::CMutexGuard guard(channel().getLock());
  return itemIdFilter_.empty() || itemIdFilter_ == itemId;
}

void CInitializedReceiver::onMessage(CMsgPFEItemInitialized& message) {
  onItemInitialized(message.ItemId, message.ItemType, message.Output, message.Description,
                    message.Value, message.Factor);
}

void CInitializedReceiver::onItemInitialized(const std::string&, std::uint32_t, bool,
                                             const std::string&, double, double) {}

// --- value report ---

CMsgPFEItemValueChanged::CMsgPFEItemValueChanged() : timeStamp_(oxf::clock::tickCountMs()) {}

CMsgPFEItemValueChanged::CMsgPFEItemValueChanged(const std::string& itemId, double value)
    : ItemId(itemId), Value(value), timeStamp_(oxf::clock::tickCountMs()) {}

void CMsgPFEItemValueChanged::describe(SERI::ISerContext& context) {
  describeItemValue(context, ItemId, Value);
}

void CMsgPFEItemValueChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPFEItemValueChangedReceiver&>(receiver).onMessage(*this);
}

bool CMsgPFEItemValueChanged::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  return valueChangedReceivers().deliver(ItemId, *this, receiver);
}

std::uint32_t CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender::send(const std::string& itemId,
                                                                          double value) {
  MSGI::CKeyedReceiversMemo fresh;
  return send(itemId, value, fresh);
}

std::uint32_t CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender::send(const std::string& itemId,
                                                                          double value,
                                                                          MSGI::CKeyedReceiversMemo& memo) {
  if (MSGI::isMessageDeliveryStarted() &&
      !channel().writesMessageLines() &&
      !valueChangedReceivers().hasReceivers(itemId, memo)) {
    return 0;
  }
  return IMsgSender::send(new CMsgPFEItemValueChanged(itemId, value));
}

void CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver::setItemIdFilter(
    const std::string& itemId, bool on) {
  enter(valueChangedReceivers(), itemId, this, on);
}

// --- change request ---

void CMsgPFEChangeItemValue::describe(SERI::ISerContext& context) {
  describeItemValue(context, ItemId, Value);
}

void CMsgPFEChangeItemValue::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPFEChangeItemValueReceiver&>(receiver).onChangeItemValue(ItemId, Value);
}

bool CMsgPFEChangeItemValue::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  return changeItemValueReceivers().deliver(ItemId, *this, receiver);
}

void CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver::setItemIdFilter(
    const std::string& itemId, bool on) {
  enter(changeItemValueReceivers(), itemId, this, on);
}

// --- save request ---

void CMsgPFESaveItemValues::describe(SERI::ISerContext&) {}

void CMsgPFESaveItemValues::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPFESaveItemValuesReceiver&>(receiver).onMessage(*this);
}

void buildItemTables() {
  (void)valueChangedReceivers();
  (void)changeItemValueReceivers();
  (void)lastAnnouncements();
}

namespace detail {
void forgetLastAnnouncements() {
  BTI::CMutexGuard guard(CMsgPFEItemInitialized::channel().getLock());
  lastAnnouncements().clear();
}
}  // namespace detail

}  // namespace PFEI
