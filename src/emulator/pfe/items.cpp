/*
 * Carries values between the network and the item messages: a change message with a matching id
 * goes in through setInputValue, and a recomputed output value goes out through onValueChanged.
 * Both item kinds open their traffic in publishItem, under the network lock.
 */
#include "emulator/pfe/items.h"

namespace PFE {

void CItem::readItemId(CExpression& node) { ItemId = node.getAttribute("ItemId").asString(); }

// --- input items ---

CInputItem::~CInputItem() {
  // Only a published item has set its filter, so only then is there one to clear, under the same
  // ItemId.
  if (subscribed_) setItemIdFilter(ItemId, false);
}

void CInputItem::resolve() {
  CInputExpression::resolve();
  readItemId(*this);
}

void CInputItem::publishItem(SYMI::TConfirmationTokenPtr) {
  BTI::CMutexGuard guard(getNetworkLock());
  setItemIdFilter(ItemId, true);
  subscribed_ = true;
  // An input item shows nothing of its own: the output item of its id does.
  CItem::send(ItemId, getItemType(), false, std::string(), 0.0, 0.0, 0.0, 0.0, std::string());
}

void CInputItem::onChangeItemValue(std::string itemId, double value) {
  if (itemId != ItemId) return;
  setInputValue(value);
}

// --- output items ---

void COutputItem::resolve() {
  COutputExpression::resolve();
  readItemId(*this);
  Description = getAttribute("Description").asString();
  Factor = getAttribute("Factor").asFloat();
  RangeMin = getAttribute("RangeMin").asFloat();
  RangeMax = getAttribute("RangeMax").asFloat();
  Unit = getAttribute("Unit").asString();
}

void COutputItem::publishItem(SYMI::TConfirmationTokenPtr) {
  BTI::CMutexGuard guard(getNetworkLock());
  CItem::send(ItemId, getItemType(), true, Description, getValue(), Factor, RangeMin, RangeMax,
              Unit);
  published_ = true;
}

void COutputItem::onValueChanged(double value) {
  // A change before the announcement may be dropped, because the announcement carries the value
  // present at that time.
  if (published_) CMsgPFEItemValueChangedSender::send(ItemId, value, reportMemo_);
}

}  // namespace PFE
