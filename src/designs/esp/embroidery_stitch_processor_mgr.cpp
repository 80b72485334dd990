/*
 * Passes the life-cycle phases on to the one bus client it owns, which doCreateSubSystem must have
 * made before doInitialize uses it.
 */
#include "designs/esp/embroidery_stitch_processor_mgr.h"

#include <utility>

#include "designs/esp/esp_msg_bus_client.h"

namespace ESP {

CEmbroideryStitchProcessorMGR::CEmbroideryStitchProcessorMGR() : TPassiveSubSystemMGR({"ESP", 20}) {}

CEmbroideryStitchProcessorMGR::~CEmbroideryStitchProcessorMGR() = default;

void CEmbroideryStitchProcessorMGR::doCreateSubSystem() {
  client_ = std::make_unique<CESPMsgBusClient>(getThread());
}

void CEmbroideryStitchProcessorMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  client_->initialize(std::move(token));
}

void CEmbroideryStitchProcessorMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr /*token*/) {
  // The client may be missing or already off the bus; otherwise it only unsubscribes here and
  // lives on until doTerminate.
  if (client_ != nullptr && client_->isSubscribed()) client_->unsubscribe();
}

void CEmbroideryStitchProcessorMGR::doTerminate() { client_.reset(); }

}  // namespace ESP
