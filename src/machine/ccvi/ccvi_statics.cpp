/*
 * Calls buildPoolAndChannel() once for each of ten message classes, the item state message first
 * and the user-cancelled set message last. The calls run in sequence on the calling thread, and
 * buildStatics() keeps no state itself.
 */
#include "machine/ccvi/ccvi_statics.h"

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

namespace CCVI {

void buildStatics() {
  CMsgCCVConditionItemStateChanged::buildPoolAndChannel();
  CMsgCCVConditionItemUserCancelled::buildPoolAndChannel();
  CMsgCCVConditionItemViolated::buildPoolAndChannel();
  CMsgCCVCheckAndAssertConditionSet::buildPoolAndChannel();
  CMsgCCVCheckConditionSet::buildPoolAndChannel();
  CMsgCCVIgnoreConditionSet::buildPoolAndChannel();
  CMsgCCVConditionSetResult::buildPoolAndChannel();
  CMsgCCVLimit::buildPoolAndChannel();
  CMsgCCVConditionItemUserConfirmed::buildPoolAndChannel();
  CMsgCCVConditionSetUserCancelled::buildPoolAndChannel();
}

}  // namespace CCVI
