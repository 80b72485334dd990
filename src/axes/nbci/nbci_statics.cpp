/*
 * Lists the four message classes once, so that building pools and channels and registering
 * creators cover the same set.
 */
#include "axes/nbci/nbci_statics.h"

#include "axes/nbci/nbc_messages.h"

namespace NBCI {

namespace {
using TAll = AXES::TMessageClasses<CMsgNBCSetBastingMagnet, CMsgNBCSetNeedleBarClutch, CMsgNBCEnableDeclutch,
                                   CMsgNBCStateChanged>;
}  // namespace

void buildStatics() { TAll::buildPoolsAndChannels(); }
void registerMessages() { TAll::registerCreators(); }

}  // namespace NBCI
