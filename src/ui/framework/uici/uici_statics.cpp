/*
 * Builds the package's start-up objects in two stages: the message pools with their channels
 * first, the trace source in a separate later call.
 */
#include "ui/framework/uici/uici_statics.h"

#include "ui/framework/uici/msg_uic_message_box.h"
#include "ui/framework/uici/uici_trace.h"

namespace UICI {

void buildStatics() {
  CMsgUICMessageBoxResult::buildPoolAndChannel();
  CMsgUICInput::buildPoolAndChannel();
  CMsgUICMessageBoxClose::buildPoolAndChannel();
  CMsgUICMessageBoxShow::buildPoolAndChannel();
}

void buildLateStatics() { (void)getTraceSource(); }

}  // namespace UICI
