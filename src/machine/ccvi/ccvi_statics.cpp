#include "machine/ccvi/ccvi_statics.h"

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

namespace CCVI {

void buildStatics() { CMsgCCVConditionItemStateChanged::buildPoolAndChannel(); }

}  // namespace CCVI
