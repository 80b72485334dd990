/*
 * Applies one list of message classes to both functions below, so a class added to the list gets
 * its pool, channel and creator together.
 */
#include "axes/pfpi/pfpi_statics.h"

#include "axes/pfpi/pfp_messages.h"

namespace PFPI {

namespace {
using TAll = AXES::TMessageClasses<CMsgPFPStepperStateChanged, CMsgPFPStepperMoveToPosition,
                                   CMsgPFPStepperMoveToPositionMm, CMsgPFPStepperStrategy, CMsgPFPStepperCalibrate,
                                   CMsgPFPControlUnit>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace PFPI
