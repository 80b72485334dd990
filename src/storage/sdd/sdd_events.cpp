#include "storage/sdd/sdd_events.h"

#include "system/tcsi/assertion.h"

namespace SDD {

bool postEvent(oxf::OMReactive& reactive, oxf::OMEvent* event, const char* source) {
  if (reactive.send(event)) return true;
  delete event;
  TCSI::assertionFailed(source, __LINE__);
}

bool CDeviceRequestEvent::isRequest(oxf::OMEventId id) noexcept {
  switch (id) {
    case evSDDCreateFolder_id:
    case evSDDOpenCatalog_id:
    case evSDDOpenCatalogPF_id:
    case evSDDOpenReader_id:
    case evSDDOpenWriter_id:
    case evSDDCreateEntry_id:
    case evSDDdeleteFolder_id:
    case evSDDdeleteEntry_id:
    case evSDDChangeCatalogEntry_id:
    case evSDDMakeUniqueName_id:
    case evSDDChangeCatalogFolder_id:
      return true;
    default:
      return false;
  }
}

}  // namespace SDD
