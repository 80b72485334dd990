/*
 * Prepares three message types in two functions, one for pools with channels, one for creators; a
 * further type needs a line in both.
 */
#include "sensors/mssi/mssi_statics.h"

#include "sensors/mssi/mss_msgs.h"

namespace MSSI {

void buildStatics() {
  CMsgMSSSet::buildPoolAndChannel();
  CMsgMSSToggleStopPosition::buildPoolAndChannel();
  CMsgMSSResult::buildPoolAndChannel();
}

void registerMessages() {
  CMsgMSSSet::registerCreator();
  CMsgMSSToggleStopPosition::registerCreator();
  CMsgMSSResult::registerCreator();
}

}  // namespace MSSI
