/*
 * Both start-up steps go through one class list, so they cover the same messages.
 */
#include "machine/wfci/wfci_statics.h"

#include "machine/wfci/wfc_messages.h"

namespace WFCI {

void buildStatics() { CWfcMessages::buildPoolsAndChannels(); }

void registerMessages() { CWfcMessages::registerCreators(); }

}  // namespace WFCI
