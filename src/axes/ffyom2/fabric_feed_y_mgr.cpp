/*
 * Forwards life cycle phases to handler_, which doCreateSubSystem must have made before
 * configuration or calibration dereference it; the destructor stands here because unique_ptr needs
 * CFFYHandler complete.
 */
#include "axes/ffyom2/fabric_feed_y_mgr.h"

#include "axes/ffyom2/ffy_handler.h"

namespace FFYOM2 {

CFabricFeedYMGR::CFabricFeedYMGR() : TPassiveSubSystemMGR({"FFY", 1}) {}

CFabricFeedYMGR::~CFabricFeedYMGR() = default;

void CFabricFeedYMGR::doCreateSubSystem() { handler_ = std::make_unique<CFFYHandler>(getThread()); }

bool CFabricFeedYMGR::doReadConfiguration() { return handler_->readConfiguration(); }

void CFabricFeedYMGR::doCalibrate(SYMI::TConfirmationTokenPtr /*token*/) { handler_->calibrate(false); }

void CFabricFeedYMGR::doTerminate() { handler_.reset(); }

}  // namespace FFYOM2
