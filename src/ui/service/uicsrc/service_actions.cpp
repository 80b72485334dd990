/*
 * Ties each sending action to its reference count; terminate may drop the last reference, so
 * nothing follows it.
 */
#include "ui/service/uicsrc/service_actions.h"

#include "ui/util/uicutil/param_settings_actions.h"

namespace UICSrc {

bool CUIActionSrc::create() {
  addRef();
  return true;
}

bool CUIActionSrc::resolveRelations() { return UICUtil::checkMessageBus("CUIActionSrc", traceSource()); }

void CUIActionSrc::terminate() { release(); }

}  // namespace UICSrc
