/*
 * Forwards the package's start-up step to its single message class.
 */
#include "sewing/controller/swci/swci_statics.h"

#include "sewing/controller/swci/msg_swc_select_pattern.h"

namespace SWCI {

void buildStatics() { CMsgSWCSelectPattern::buildPoolAndChannel(); }

}  // namespace SWCI
