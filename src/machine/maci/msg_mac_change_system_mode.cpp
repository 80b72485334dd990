/*
 * Writes or reads the request as two named attributes and hands it to its typed receiver; the
 * unchecked downcast relies on the receiver being of this message's own receiver class.
 */
#include "machine/maci/msg_mac_change_system_mode.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace MACI {

void CMsgMACChangeSystemMode::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> runMode("RunMode", &RunMode);
  context.addSimple(runMode);
  SERI::CSimpleAttribute<std::int32_t> subMode("SubMode", &SubMode);
  context.addSimple(subMode);
}

void CMsgMACChangeSystemMode::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACChangeSystemModeReceiver&>(receiver).onCMsgMACChangeSystemMode(*this);
}

}  // namespace MACI
