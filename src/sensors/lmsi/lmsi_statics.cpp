/*
 * Builds the pools and channels of both message classes and, as a separate step, registers their
 * creators.
 */
#include "sensors/lmsi/lmsi_statics.h"

#include "sensors/lmsi/lms_msgs.h"

namespace LMSI {

void buildStatics() {
  CMsgLMSActivate::buildPoolAndChannel();
  CMsgLMSValueChanged::buildPoolAndChannel();
}

void registerMessages() {
  CMsgLMSActivate::registerCreator();
  CMsgLMSValueChanged::registerCreator();
}

}  // namespace LMSI
