/*
 * Builds pools and channels and registers creators from one list of message classes, so a class
 * added to the list gets all of them.
 */
#include "axes/ffxi/ffxi_statics.h"

#include "axes/ffxi/ffx_messages.h"

namespace FFXI {

namespace {
using TAll = AXES::TMessageClasses<CMsgFFXSetCurrent, CMsgFFXMoveToPositionSteps, CMsgFFXSetWorkFeedMm,
                                   CMsgFFXSetMaxTraversingRangeMm, CMsgFFXCalibrate, CMsgFFXWorkFeedStateChanged>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace FFXI
