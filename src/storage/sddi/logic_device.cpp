/*
 * Supplies the default answers and requests of the device interfaces, the providers' counting, the
 * walk over a device list, and the two folder requests that devices share. The shared requests
 * work through the parent's child factory and call the callback exactly once before they return.
 */
#include "storage/sddi/logic_device.h"

#include "core/ossi/os_service_mgr.h"
#include "storage/sddi/sddi_trace.h"
#include "system/tcsi/assertion.h"

namespace SDDI {

void ILogicDeviceClientCB::logicDeviceReceiveEntry(const TCatalogEntryPtr&) {
  traceLine(TCSI::eTraceWarning, "methode nicht implementiert");
}

bool ILogicDeviceRequest::changeCatalogFolder(const TCatalogFolderPtr&, const TPropertiesPtr&,
                                              ILogicDeviceClientCB* callback) {
  // Answers on the calling thread, before the return; true means the request was taken, not that
  // the folder changed.
  if (callback != nullptr) callback->logicDeviceError();
  return true;
}

double ILogicDeviceRequest::getTotalSpace() { return getMediumSpace(); }

void ILogicDeviceProvider::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void ILogicDeviceProvider::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

CDeviceEnumerator::CDeviceEnumerator(TDeviceList* devices) : devices_(devices) {
  TCSI::assertThat(devices != nullptr, "sddi/defaultconfig/cdeviceenumerator");
}

ILogicDevice* CDeviceEnumerator::getNext(TIterator& iterator) const noexcept {
  // Checked first, so an iterator at the end is neither read nor advanced: with two devices the
  // third call returns null, and so does a fourth.
  if (iterator == devices_->end()) return nullptr;
  return *iterator++;
}

void createEntryInFolder(const char* name, const TCatalogFolderPtr& parent,
                         ILogicDeviceClientCB& callback) {
  TCSI::assertThat(!parent.isNull(), "sddi/defaultconfig/ilogicdevice");
  const TCatalogEntryPtr entry =
      parent->getChildNodeFactory()->createEntry(name != nullptr ? name : "");
  if (entry.isNull()) {
    callback.logicDeviceError();
  } else {
    callback.logicDeviceReceiveEntry(entry);
  }
}

void deleteEntryInFolder(const char* name, const TCatalogFolderPtr& parent,
                         ILogicDeviceClientCB& callback) {
  TCSI::assertThat(!parent.isNull(), "sddi/defaultconfig/ilogicdevice");
  if (parent->getChildNodeFactory()->removeEntry(name != nullptr ? name : "")) {
    callback.logicDeviceSuccess();
  } else {
    callback.logicDeviceError();
  }
}

}  // namespace SDDI
