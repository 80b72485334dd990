#include "embroidery/ebyi/msg_eby_running_is_allowed.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace EBYI {

void CMsgEBYRunningIsAllowed::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> isAllowed("IsAllowed", &IsAllowed);
  context.addSimple(isAllowed);
}

void CMsgEBYRunningIsAllowed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgEBYRunningIsAllowedReceiver&>(receiver).onMsgEbyRunningAllowed(*this);
}

}  // namespace EBYI
