/*
 * Forwards both start-up steps to the one message class of this package.
 */
#include "shaftcontrol/usci/usci_statics.h"

#include "shaftcontrol/usci/usc_state_msg.h"

namespace USCI {

void buildStatics() { CMsgUSCState::buildPoolAndChannel(); }

void registerMessages() { CMsgUSCState::registerCreator(); }

}  // namespace USCI
