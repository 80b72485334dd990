#include "maindrive/umsi/umsi_statics.h"

#include "maindrive/umsi/position_window_msgs.h"

namespace UMSI {

void buildStatics() {
  CMsgUMSPositionSetMinWindowTime::buildPoolAndChannel();
  CMsgUMSPositionWindowReached::buildPoolAndChannel();
  CMsgUMSDriveState::buildPoolAndChannel();
}

void registerMessages() {
  CMsgUMSPositionSetMinWindowTime::registerCreator();
  CMsgUMSPositionWindowReached::registerCreator();
  CMsgUMSDriveState::registerCreator();
}

}  // namespace UMSI
