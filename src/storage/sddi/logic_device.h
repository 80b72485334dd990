// Logical storage devices as clients and implementations see them: a named
// store ("PC_CARD", "EBY_PC_CARD", the stored stitch programs ...) offered as
// a catalog of folders and entries (PCC), with readers and writers that move
// one serializable object out of or into an entry.
//
// The protocol. Every request takes the client's answer callback as its last
// argument and returns at once; the answer arrives later as one call of that
// callback, on the storage device manager's thread ("SDD"). Clients talk to
// an `ILogicDevice` (the manager's request automaton for the device name);
// the automaton forwards each request on that thread to the device's
// implementation, an `ILogicDeviceProvider`, which answers the callback
// before it returns. A client that must wait for its answer therefore never
// waits on the "SDD" thread. The space and name queries are answered at once
// on the caller's thread.
//
// Answers per request (the failure answer is always `logicDeviceError`):
//   changeCatalogEntry   logicDeviceReceiveEntry with the changed entry
//   changeCatalogFolder  logicDeviceReceiveFolder with the changed folder
//   createCatalogEntry   logicDeviceReceiveEntry with the new entry
//   createCatalogFolder  logicDeviceReceiveFolder with the new folder
//   deleteCatalogEntry   logicDeviceSuccess
//   deleteCatalogFolder  logicDeviceReceiveFolder with the parent folder, or
//                        logicDeviceSuccess (the device decides)
//   makeUniqueName       logicDeviceReceiveEntryName
//   openCatalog(PF)      logicDeviceReceiveFolder with the root folder
//   openCatalogEntry...  logicDeviceReceiveReader / logicDeviceReceiveWriter
//
// Names that come from outside (the host, the UI, scripts, catalogs) never
// leave their device: every device refuses a node name that
// `checkNodeName` (node_name.h) rejects, with its failure answer.
//
// Counting: providers count their references in 16 bits through the OS
// services' locked counters; the release that reaches 0 deletes the
// provider. Whoever makes a provider holds one reference until it has
// unregistered it; the manager and the automaton hold their own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter_set.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/device_catalog_io.h"

namespace SDDI {

using TCatalogFolderPtr = MMU::CRcPtr<PCC::CCatalogFolder>;
using TCatalogEntryPtr = MMU::CRcPtr<PCC::CCatalogEntry>;
// Properties to set on a node, or a filter, handed between threads.
using TPropertiesPtr = MMU::CRcPtr<PARI::CSharedReadParamSet>;
using TCatalogReaderPtr = MMU::CRcPtr<CDeviceCatalogReader>;
using TCatalogWriterPtr = MMU::CRcPtr<CDeviceCatalogWriter>;

// The answers of device requests and the catalog-change reports of a
// device's observers; always called on the "SDD" thread.
class ILogicDeviceClientCB {
 public:
  virtual ~ILogicDeviceClientCB() = default;

  // The folder's content changed through a request that reached the device.
  virtual void logicDeviceCatalogChanged(const TCatalogFolderPtr& folder) = 0;
  virtual void logicDeviceError() = 0;
  // Warns "methode nicht implementiert" on "SDDI" and drops the entry.
  virtual void logicDeviceReceiveEntry(const TCatalogEntryPtr& entry);
  virtual void logicDeviceReceiveEntryName(const std::string& name) = 0;
  virtual void logicDeviceReceiveFolder(const TCatalogFolderPtr& folder) = 0;
  virtual void logicDeviceReceiveReader(const TCatalogReaderPtr& reader) = 0;
  virtual void logicDeviceReceiveWriter(const TCatalogWriterPtr& writer) = 0;
  virtual void logicDeviceSuccess() = 0;
};

// The requests and queries every device answers (see the table above).
// Names are C strings; a null name counts as an empty one, which every
// device refuses.
class ILogicDeviceRequest {
 public:
  virtual ~ILogicDeviceRequest() = default;

  // Applies the properties (76 renames); with removeContent the device also
  // discards the entry's stored content.
  virtual bool changeCatalogEntry(const TCatalogEntryPtr& entry, const TPropertiesPtr& properties,
                                  bool removeContent, ILogicDeviceClientCB* callback) = 0;
  // Answers logicDeviceError at once (when there is a callback).
  virtual bool changeCatalogFolder(const TCatalogFolderPtr& folder,
                                   const TPropertiesPtr& properties,
                                   ILogicDeviceClientCB* callback);
  virtual bool createCatalogEntry(const char* name, const TPropertiesPtr& properties,
                                  const TCatalogFolderPtr& parent,
                                  ILogicDeviceClientCB* callback) = 0;
  virtual bool createCatalogFolder(const char* name, const TCatalogFolderPtr& parent,
                                   ILogicDeviceClientCB* callback) = 0;
  virtual bool deleteCatalogEntry(const char* name, const TCatalogFolderPtr& parent,
                                  ILogicDeviceClientCB* callback) = 0;
  virtual bool deleteCatalogFolder(const char* name, const TCatalogFolderPtr& parent,
                                   ILogicDeviceClientCB* callback) = 0;
  // Free bytes of the medium under the device.
  virtual double getFreeMediumSpace() = 0;
  // Free bytes the device offers its clients.
  virtual double getFreeSpace() = 0;
  virtual const std::string& getName() const = 0;
  // Total bytes of the medium under the device.
  virtual double getMediumSpace() = 0;
  // Total bytes the device offers its clients; by default the medium's.
  virtual double getTotalSpace();
  virtual bool makeUniqueName(const TCatalogFolderPtr& folder, ILogicDeviceClientCB* callback) = 0;
  virtual bool openCatalog(ILogicDeviceClientCB* callback) = 0;
  // The root of a catalog whose entries match every parameter of the filter
  // (a device that does not filter answers as openCatalog).
  virtual bool openCatalogPF(const PARI::IParameterSet* filter, ILogicDeviceClientCB* callback) = 0;
  virtual bool openCatalogEntryReader(const TCatalogEntryPtr& entry,
                                      ILogicDeviceClientCB* callback) = 0;
  virtual bool openCatalogEntryWriter(const TCatalogEntryPtr& entry,
                                      ILogicDeviceClientCB* callback) = 0;
};

// A device implementation, registered with the storage device manager.
class ILogicDeviceProvider : public ILogicDeviceRequest {
 public:
  ILogicDeviceProvider(const ILogicDeviceProvider&) = delete;
  ILogicDeviceProvider& operator=(const ILogicDeviceProvider&) = delete;

  void addRef();
  // The release that reaches 0 deletes the provider.
  void release();
  std::int16_t getRefCount() const noexcept { return refCount_; }

  // Whether the device can serve requests once registered.
  virtual bool isAvailable() = 0;

 protected:
  ILogicDeviceProvider() = default;

 private:
  std::int16_t refCount_ = 0;
};

class IDeviceNotificationCB;

// A device as clients see it. It lives as long as the manager, also while
// its device is unregistered (then every request answers logicDeviceError
// and the space queries answer -1).
class ILogicDevice : public ILogicDeviceRequest {
 public:
  // Adds the observer once; answers logicDeviceSuccess on it.
  virtual bool registerObserver(ILogicDeviceClientCB* observer) = 0;
  // Removes the observer if listed; answers logicDeviceSuccess on it.
  virtual bool unregisterObserver(ILogicDeviceClientCB* observer) = 0;
};

// The devices that were active at one moment. The enumerator owns its list,
// not the devices. Walk: `it = getFirst()`, then while `hasNext(it)` take
// `getNext(it)`.
class CDeviceEnumerator {
 public:
  using TDeviceList = std::vector<ILogicDevice*>;
  using TIterator = TDeviceList::const_iterator;

  // Takes the list over; a null list is an assertion failure.
  explicit CDeviceEnumerator(TDeviceList* devices);
  CDeviceEnumerator(const CDeviceEnumerator&) = delete;
  CDeviceEnumerator& operator=(const CDeviceEnumerator&) = delete;

  TIterator getFirst() const noexcept { return devices_->begin(); }
  bool hasNext(const TIterator& iterator) const noexcept { return iterator != devices_->end(); }
  // The device at the iterator, which moves on; null at the end.
  ILogicDevice* getNext(TIterator& iterator) const noexcept;

 private:
  std::unique_ptr<TDeviceList> devices_;
};

// What the storage device manager tells its notification callbacks, on the
// "SDD" thread. The owner of a callback destroys it through its own type.
class IDeviceNotificationCB {
 public:
  // The receiver owns the enumerator and deletes it.
  virtual void deviceNotificationReceiveKnownDevices(CDeviceEnumerator* devices) = 0;
  // A provider of the device was registered.
  virtual void deviceNotificationOnActivated(ILogicDevice* device) = 0;
  // The provider of the device was unregistered.
  virtual void deviceNotificationOnPassivated(ILogicDevice* device) = 0;
  // The answer of getDeviceByName: null when no device has the name.
  virtual void deviceNotificationReceiveDevice(ILogicDevice* device) = 0;

 protected:
  IDeviceNotificationCB() = default;
  IDeviceNotificationCB(const IDeviceNotificationCB&) = default;
  IDeviceNotificationCB& operator=(const IDeviceNotificationCB&) = default;
  ~IDeviceNotificationCB() = default;
};

// The two requests that every device with a folder factory carries out the
// same way: through the parent's factory (a null parent is an assertion
// failure), answering the new entry or logicDeviceSuccess, else
// logicDeviceError. A null name counts as an empty one.
void createEntryInFolder(const char* name, const TCatalogFolderPtr& parent,
                         ILogicDeviceClientCB& callback);
void deleteEntryInFolder(const char* name, const TCatalogFolderPtr& parent,
                         ILogicDeviceClientCB& callback);

}  // namespace SDDI
