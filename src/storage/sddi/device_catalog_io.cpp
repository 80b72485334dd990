#include "storage/sddi/device_catalog_io.h"

#include "core/ossi/os_service_mgr.h"

namespace SDDI {

void CDeviceCatalogReader::describe(SERI::ISerContext&) {}

void CDeviceCatalogReader::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CDeviceCatalogReader::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

void CDeviceCatalogWriter::describe(SERI::ISerContext&) {}

void CDeviceCatalogWriter::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void CDeviceCatalogWriter::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

}  // namespace SDDI
