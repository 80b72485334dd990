/*
 * Lists the axis's message classes once in TAll, so that buildStatics and registerMessages work on
 * the same set and cannot drift apart.
 */
#include "axes/ufyi/ufyi_statics.h"

#include "axes/ufyi/ufy_messages.h"

namespace UFYI {

namespace {
using TAll = AXES::TMessageClasses<CMsgUFYWorkFeedStateChanged, CMsgUFYSetWorkFeedMm, CMsgUFYMoveToPositionSteps,
                                   CMsgUFYSetCurrent, CMsgUFYSetMaxTraversingRangeMm, CMsgUFYCalibrate>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace UFYI
