/*
 * Names the axis's six message classes in one list, so that building pools and channels and
 * registering creators cover the same set.
 */
#include "axes/npxi/npxi_statics.h"

#include "axes/npxi/npx_messages.h"

namespace NPXI {

namespace {
using TAll = AXES::TMessageClasses<CMsgNPXSetCurrent, CMsgNPXMoveToPositionSteps, CMsgNPXMoveToPositionMm,
                                   CMsgNPXCalibrate, CMsgNPXSetMaxTraversingRangeMm, CMsgNPXStateChanged>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace NPXI
