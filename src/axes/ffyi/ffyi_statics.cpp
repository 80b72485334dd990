/*
 * Builds the pools and channels of the FFY messages and registers their creators, both from the
 * one list TAll; a class left out gets neither.
 */
#include "axes/ffyi/ffyi_statics.h"

#include "axes/ffyi/ffy_messages.h"

namespace FFYI {

namespace {
using TAll = AXES::TMessageClasses<CMsgFFYCalibrate, CMsgFFYStepperStrategy, CMsgFFYSetWorkFeedMm,
                                   CMsgFFYSetMaxTraversingRangeMm, CMsgFFYMoveToPositionSteps, CMsgFFYSetCurrent,
                                   CMsgFFYWorkFeedStateChanged>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace FFYI
