// The blocking view of one storage device, for a thread that wants to wait
// for its answers (the user interface, the design export).
//
// Each request operation issues the device request with the catalog itself
// as the answer callback and waits, without time-out, on an auto-resetting
// event flag that the answer signals; then it returns what the answer
// brought (an empty pointer after `logicDeviceError`). The counting, finding
// and deleting visitors work on folders the caller already holds.
//
// Threads: a catalog belongs to one client thread, which must not be the
// storage device manager's ("SDD"): the answers come on that thread, so a
// wait there would never end. A blocking operation called on it is an
// assertion failure, after an error line that says so. The answers touch the
// result fields from the "SDD" thread while the caller waits; the flag orders
// the two. A device that never answers blocks the caller for good.
#pragma once

#include <cstddef>
#include <string>

#include "parameters/pari/parameter.h"
#include "platform/oxf/event_flag.h"
#include "storage/sddi/logic_device.h"

namespace SDDI {

class CSynchronousStorageDeviceCatalog : public IDeviceNotificationCB, public ILogicDeviceClientCB {
 public:
  // Finds the device and opens its catalog, waiting for each answer. Without
  // a storage device manager, or when the device's catalog does not open,
  // an error line on "SDDI" says so; a name that no device has leaves the
  // catalog without device and root folder, silently.
  explicit CSynchronousStorageDeviceCatalog(const std::string& deviceName);
  // The same, opening the catalog with the filter.
  CSynchronousStorageDeviceCatalog(const std::string& deviceName,
                                   const PARI::IParameterSet& filter);
  // Over a catalog already open; no request, no wait. A null device is an
  // assertion failure.
  CSynchronousStorageDeviceCatalog(ILogicDevice* device, const TCatalogFolderPtr& rootFolder);
  CSynchronousStorageDeviceCatalog(const CSynchronousStorageDeviceCatalog&) = delete;
  CSynchronousStorageDeviceCatalog& operator=(const CSynchronousStorageDeviceCatalog&) = delete;

  // ---- IDeviceNotificationCB: only the device look-up's answer counts ----
  // Deletes the enumerator, which it owns.
  void deviceNotificationReceiveKnownDevices(CDeviceEnumerator* devices) override;
  void deviceNotificationOnActivated(ILogicDevice*) override {}
  void deviceNotificationOnPassivated(ILogicDevice*) override {}
  void deviceNotificationReceiveDevice(ILogicDevice* device) override;

  // ---- the catalog's own ----
  // Every operation first empties the results of the one before. All but
  // getRootFolder do nothing and answer empty (false, 0) without a root
  // folder or for a null folder, entry or parameter.

  // One blocking deletion per entry of the folder (and, recursive, of every
  // folder below it), one after the other; failures are not reported.
  virtual void deleteAllEntries(const TCatalogFolderPtr& folder, bool recursive);
  // The first entry below the folder that matches every parameter of the set.
  virtual TCatalogEntryPtr findEntryByProperties(const TCatalogFolderPtr& folder,
                                                 const PARI::IParameterSet& properties);
  // The first entry below the folder whose property of the parameter's id
  // equals its value.
  virtual TCatalogEntryPtr findEntryByProperty(const TCatalogFolderPtr& folder,
                                               const PARI::TParameterConstPtr& property);
  // The folder found by `CFindFolder`.
  virtual TCatalogFolderPtr findFolder(const TCatalogFolderPtr& folder,
                                       const PARI::TParameterConstPtr& property);
  virtual TCatalogReaderPtr openCatalogEntryReader(const TCatalogEntryPtr& entry);
  virtual TCatalogWriterPtr openCatalogEntryWriter(const TCatalogEntryPtr& entry);
  // The entries directly in the folder, or (recursive) below it.
  virtual int countEntries(const TCatalogFolderPtr& folder, bool recursive);

  // Empty when the catalog did not open.
  TCatalogFolderPtr getRootFolder() const { return rootFolder_; }
  ILogicDevice* getDevice() const noexcept { return device_; }
  TCatalogEntryPtr changeCatalogEntry(const TCatalogEntryPtr& entry,
                                      const TPropertiesPtr& properties, bool removeContent);
  TCatalogFolderPtr changeCatalogFolder(const TCatalogFolderPtr& folder,
                                        const TPropertiesPtr& properties);
  TCatalogEntryPtr createCatalogEntry(const TCatalogFolderPtr& parent, const std::string& name,
                                      const TPropertiesPtr& properties);
  // True once the device has answered, also with an error; false for a null
  // entry, one without a parent folder, or a catalog without root folder.
  bool deleteCatalogEntry(const TCatalogEntryPtr& entry);
  // The same for the entry of the name in the folder, whether the folder
  // lists it or not (a colour file beside a design).
  bool deleteCatalogEntry(const TCatalogFolderPtr& folder, const std::string& name);

  // ---- ILogicDeviceClientCB: the answers, on the "SDD" thread ----
  void logicDeviceCatalogChanged(const TCatalogFolderPtr&) override {}
  void logicDeviceError() override;
  void logicDeviceReceiveEntry(const TCatalogEntryPtr& entry) override;
  void logicDeviceReceiveEntryName(const std::string&) override {}
  // The root folder while there is none, else the folder result.
  void logicDeviceReceiveFolder(const TCatalogFolderPtr& folder) override;
  void logicDeviceReceiveReader(const TCatalogReaderPtr& reader) override;
  void logicDeviceReceiveWriter(const TCatalogWriterPtr& writer) override;
  void logicDeviceSuccess() override;

 private:
  void open(const std::string& deviceName, const PARI::IParameterSet* filter);
  // Empties the results; false when the operation has nothing to work on.
  bool startOperation(bool hasSubject);

  TCatalogEntryPtr entryResult_;
  TCatalogReaderPtr readerResult_;
  TCatalogWriterPtr writerResult_;
  oxf::OMOSEventFlag waitFlag_;
  TCatalogFolderPtr folderResult_;
  TCatalogFolderPtr rootFolder_;
  ILogicDevice* device_ = nullptr;
};

// Counts the entries of a folder (recursive: of every folder below it too),
// in its constructor.
class CCountEntries final : public PCC::IConstCatalogVisitor {
 public:
  CCountEntries(const TCatalogFolderPtr& folder, bool recursive);

  int getCount() const noexcept { return count_; }

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

 private:
  bool descend_ = true;
  int count_ = 0;
  bool recursive_;
};

// Deletes the entries of a folder (recursive: of every folder below it too)
// through the device: the constructor collects them (name and parent folder
// of each, as the folders hold them at that moment), then every
// `deleteNext` asks for one deletion and waits for its answer on a flag of
// its own. The answers come to the deleter, so a failed deletion does not
// stop the ones after it.
class CDeleteEntries final : public PCC::IConstCatalogVisitor, public ILogicDeviceClientCB {
 public:
  CDeleteEntries(ILogicDevice* device, const TCatalogFolderPtr& folder, bool recursive);

  // Deletes the next collected entry, if any, and blocks until the device
  // has answered; true while further entries remain. A blocking call on the
  // storage thread is an assertion failure, as for the synchronous catalog.
  bool deleteNext();
  bool hasNext() const noexcept { return next_ < pending_.size(); }

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override;
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

  void logicDeviceCatalogChanged(const TCatalogFolderPtr&) override {}
  void logicDeviceError() override { waitFlag_.signal(); }
  void logicDeviceReceiveEntryName(const std::string&) override {}
  void logicDeviceReceiveFolder(const TCatalogFolderPtr&) override {}
  void logicDeviceReceiveReader(const TCatalogReaderPtr&) override {}
  void logicDeviceReceiveWriter(const TCatalogWriterPtr&) override {}
  void logicDeviceSuccess() override { waitFlag_.signal(); }

 private:
  struct CPending {
    std::string name;
    TCatalogFolderPtr folder;
  };

  std::vector<CPending> pending_;
  std::size_t next_ = 0;
  oxf::OMOSEventFlag waitFlag_;
  bool descend_ = true;
  bool recursive_;
  ILogicDevice* device_;
};

// Finds, in its constructor, the folder (the given one or one below it)
// whose property of the parameter's id equals the parameter's value: depth
// first in each folder's order, entering no further folder once one was
// found, so that of the folders still compared on the levels above the last
// match wins. Nothing is visited for a parameter without a value.
class CFindFolder final : public PCC::IConstCatalogVisitor {
 public:
  CFindFolder(const TCatalogFolderPtr& folder, const PARI::TParameterConstPtr& property);

  const TCatalogFolderPtr& getResult() const noexcept { return result_; }

  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>&) override {}
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override;

 private:
  TCatalogFolderPtr result_;
  PARI::TParameterConstPtr property_;
};

}  // namespace SDDI
