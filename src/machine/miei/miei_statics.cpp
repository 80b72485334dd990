/*
 * Passes the start-up calls on to the encoder message, building the channel before the receiver
 * table that is constructed with it.
 */
#include "machine/miei/miei_statics.h"

#include "machine/miei/msg_mie_encoder_value_changed.h"

namespace MIEI {

void buildStatics() {
  CMsgMIEEncoderValueChanged::buildPoolAndChannel();
  buildEncoderReceiverTable();
}

void registerMessages() { CMsgMIEEncoderValueChanged::registerCreator(); }

}  // namespace MIEI
