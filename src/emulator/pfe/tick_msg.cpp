#include "emulator/pfe/tick_msg.h"

namespace PFE {

void CMsgPFETick::describe(SERI::ISerContext&) {}

void CMsgPFETick::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPFETickReceiver&>(receiver).onMessage(*this);
}

}  // namespace PFE
