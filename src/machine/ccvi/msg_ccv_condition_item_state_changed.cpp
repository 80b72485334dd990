#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

#include <algorithm>
#include <array>

#include "machine/ccvi/condition_items.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace CCVI {
namespace {

constexpr const char* kSource = "ccvi/defaultconfig/cmsgccvconditionitemstatechanged";

// Guarded by the channel's lock.
std::array<std::int32_t, kConditionItemCount> gObservers{};

std::size_t itemIndex(std::int32_t item) {
  TCSI::assertThat(item >= 0 && item < kConditionItemCount, kSource);
  return static_cast<std::size_t>(item);
}

}  // namespace

bool CMsgCCVConditionItemStateChanged::isObserved(std::int32_t conditionItem) {
  const std::size_t index = itemIndex(conditionItem);
  BTI::CMutexGuard guard(channel().getLock());
  return gObservers[index] > 0;
}

void CMsgCCVConditionItemStateChanged::changeObserverCount(std::int32_t conditionItem, std::int32_t delta) {
  const std::size_t index = itemIndex(conditionItem);
  BTI::CMutexGuard guard(channel().getLock());
  gObservers[index] = std::max(0, gObservers[index] + delta);
}

void CMsgCCVConditionItemStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> name("ConditionItemName", &ConditionItemName);
  context.addSimple(name);
  SERI::CSimpleAttribute<bool> fulfilled("FulFilled", &FulFilled);
  context.addSimple(fulfilled);
  SERI::CSimpleAttribute<bool> confirmation("NeedsUserConfirmation", &NeedsUserConfirmation);
  context.addSimple(confirmation);
}

void CMsgCCVConditionItemStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgCCVConditionItemStateChangedReceiver&>(receiver).onMessage(*this);
}

}  // namespace CCVI
