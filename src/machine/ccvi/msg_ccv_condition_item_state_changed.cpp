#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace CCVI {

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
