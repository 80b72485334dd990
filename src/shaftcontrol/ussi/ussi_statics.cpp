/*
 * Prepares both safety circuit messages: trace source, pools and channels first, creators in a
 * separate step.
 */
#include "shaftcontrol/ussi/ussi_statics.h"

#include "shaftcontrol/ussi/uss_msgs.h"

namespace USSI {

void buildStatics() {
  (void)getTraceSource();
  CMsgUSSSet::buildPoolAndChannel();
  CMsgUSSState::buildPoolAndChannel();
}

void registerMessages() {
  CMsgUSSSet::registerCreator();
  CMsgUSSState::registerCreator();
}

}  // namespace USSI
