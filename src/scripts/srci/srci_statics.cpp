#include "scripts/srci/srci_statics.h"

#include "scripts/srci/service_test_msgs.h"

namespace SRCI {

void buildStatics() {
  CMsgSRCTestUserConfirmed::buildPoolAndChannel();
  CMsgSRCTestResponse::buildPoolAndChannel();
  CMsgSRCTestCommand::buildPoolAndChannel();
}

}  // namespace SRCI
