/*
 * Describes the acceptance's id first, although the class declares Accept before it.
 */
#include "machine/wfci/wfc_messages.h"

namespace WFCI {

void CMsgWFCAcceptNewFootControl::describe(SERI::ISerContext& context) {
  MSGI::describeSimple(context, "ID", ID);
  MSGI::describeSimple(context, "Accept", Accept);
}

}  // namespace WFCI
