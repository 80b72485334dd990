/*
 * Bundles the package's start-up work into two calls, one making pools and channels before the
 * value tables, the other registering the message creators.
 */
#include "machine/pdci/pdci_statics.h"

#include "machine/pdci/calibration_msgs.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"

namespace PDCI {

void buildStatics() {
  CMsgPDCPointingStateChanged::buildPoolAndChannel();
  CCalibrationMessages::buildPoolsAndChannels();
  buildPointingTable();
  buildCalibrationTable();
}

void registerMessages() {
  CMsgPDCPointingStateChanged::registerCreator();
  CCalibrationMessages::registerCreators();
}

}  // namespace PDCI
