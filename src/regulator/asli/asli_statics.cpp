#include "regulator/asli/asli_statics.h"

#include "regulator/asli/asl_messages.h"
#include "regulator/asli/asl_sew_msgs.h"

namespace ASLI {

void buildStatics() {
  CMsgASLSew::buildPoolAndChannel();
  CMsgASLSewResult::buildPoolAndChannel();
  CMsgASLSetStitchLength::buildPoolAndChannel();
  CMsgASLFabricMovedTooFast::buildPoolAndChannel();
  CMsgASLRange::buildPoolAndChannel();
}

void registerMessages() {
  CMsgASLSew::registerCreator();
  CMsgASLSewResult::registerCreator();
  CMsgASLSetStitchLength::registerCreator();
  CMsgASLFabricMovedTooFast::registerCreator();
  CMsgASLRange::registerCreator();
}

}  // namespace ASLI
