// The machine's internal storage as logical storage devices: catalogs of
// folders and entries that live in the persistence store instead of a
// directory.
//
// The stored tree. Every folder's child list is one stored object of the
// device's catalog class ("INTERN_SEW_STITCHES", "INTERN_EBY_DESIGNS"),
// whose object id is the folder's id ("FolderId"): a `CChildNodeLoader`
// with the one collection "FolderEntries" of "CatalogFolder" and
// "CatalogEntry" elements. A device presents one folder of that tree: the
// folder named like the device in the stored list whose id is the device's
// root folder id. New folders get their id from the store (an id of the
// catalog class), so no two folders share a list.
//
// `CInternalStorage` answers everything about the catalog and the space
// figures; its two kinds (persistence_devices.h) add what an entry's content
// is. `CInternalCatalogNodeFactory` lists, changes and stores one folder's
// children; every change first reloads the list from the store, changes it
// and stores it whole, so the store always holds complete lists.
//
// Filters. A device opened with `openCatalogPF` hides, in every listing of
// its (file-based) folders until the next opening, the entries that do not
// match the filter; folders always show, the numbering (property 195)
// counts only what is listed, and a stored list still holds the hidden
// entries: the factory keeps the complete list for storing and lists a
// filtered copy of it.
//
// Names from outside are checked as every device checks them
// (sddi/node_name.h) before a node of that name is made.
//
// Threads and waiting. Requests come on the storage device manager's
// thread, listings on the threads of the clients that browse. Every factory
// operation holds the factory's re-entrant lock, and every access to the
// store is a request to the persistence manager's thread ("PLA") that the
// calling thread waits for without time-out; so none of this may run on the
// "PLA" thread. While a list is read the "PLA" thread makes the nodes
// through the factory's `create`, which takes no lock: the waiting caller
// holds it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"

namespace PLA {

class CStorageHandler;
class CInternalStorage;

// The effective value of the last published parameter of the id, when it
// is a number.
bool publishedNumber(std::int32_t id, double& value);
// Free (available to the program) and total bytes of the data root's
// volume; the file access layer must be installed (assertion).
double dataRootFreeBytes();
double dataRootTotalBytes();
// The number a node name starts with, as "%i" writes numbers; 0 when it
// starts with none. Digits beyond the 32-bit range count as its largest
// value.
std::int64_t leadingNumber(const std::string& text);
// The listed children of the folder (which has a factory), read afresh.
std::vector<MMU::CRcPtr<PCC::CCatalogNode>> freshChildren(const SDDI::TCatalogFolderPtr& folder);

// The stored form of one folder's child list.
class CChildNodeLoader final : public SERI::IComplexType {
 public:
  using TChildren = PCC::IChildNodeFactory::TChildren;

  // Reads into and writes from the children; the factory (required) makes
  // the nodes when a list is read.
  CChildNodeLoader(const std::string& className, TChildren& children,
                   SERI::IComplexTypeFactory* factory);

  const char* getClassName() const override { return className_.c_str(); }
  // "FolderEntries".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

 private:
  std::string className_;
  TChildren& children_;
  SERI::IComplexTypeFactory* factory_;
  std::uint16_t objectId_ = 0;
};

// Finds a device's root folder among the children of its stored list and
// answers it to the client.
class CRootNodeSender final : public PCC::ICatalogVisitor {
 public:
  CRootNodeSender(SDDI::ILogicDeviceClientCB* callback, const std::string& deviceName);

  // Entries are passed over.
  void visitEntry(const MMU::CRcPtr<PCC::CCatalogEntry>& entry) override;
  // The first folder named like the device, without regard to case, is
  // answered.
  void visitFolder(const MMU::CRcPtr<PCC::CCatalogFolder>& folder) override;
  bool isFound() const noexcept { return found_; }

 private:
  bool found_ = false;
  SDDI::ILogicDeviceClientCB* callback_;
  std::string upperName_;
};

// The children of one folder of an internal device (see the header comment).
class CInternalCatalogNodeFactory : public PCC::IChildNodeFactory,
                                    public SERI::IComplexTypeFactory {
 public:
  // `filter` may be empty (a folder that is never filtered).
  CInternalCatalogNodeFactory(const SDDI::TPropertiesPtr& filter, CInternalStorage& storage);
  // Releases every child.
  ~CInternalCatalogNodeFactory() override;

  // Makes a folder with an id of its own and an empty stored list, and
  // stores this list with it; none when the name is refused or taken.
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string& name) override;
  // The listed children: loaded from the store when the list was released
  // or stored since, filtered and numbered.
  TChildren& getChildren() override;
  void unloadChildren() override;
  // Deletes the folder's stored list, then drops it from this list and
  // stores this list; false when the store fails.
  bool removeFolder(const std::string& name) override;
  void setOwnerFolder(PCC::CCatalogFolder* folder) override;
  // Stores the complete list (hidden entries included).
  bool storeCatalog() override;

  // The store's nodes by class name: "CatalogFolder" and "CatalogEntry".
  SERI::IComplexType* create(const std::string& className) override;

  // A new factory of the same kind for a folder of this one.
  virtual CInternalCatalogNodeFactory* createChildFactory(const SDDI::TPropertiesPtr& filter,
                                                          CInternalStorage& storage) = 0;

  // Reloads the complete list from the store, unfiltered and unnumbered;
  // false when it cannot be loaded.
  bool loadCatalog();
  // Reloads the list; whether a child has exactly that name.
  bool containsName(const std::string& name);

 protected:
  CInternalStorage& getStorage() const noexcept { return storage_; }
  PCC::CCatalogFolder* getFolder() const noexcept { return folder_; }
  // The complete list, as stored.
  TChildren& storedChildren() noexcept { return stored_; }
  // The first child of that name and kind in the complete list, or none.
  PCC::CCatalogNode* findStored(const std::string& name, bool entry) const;
  // Appends the node (taking a reference for the list).
  void appendStored(PCC::CCatalogNode* node);
  // Drops the node from the complete list (and its reference).
  void dropStored(PCC::CCatalogNode* node);
  // acceptNodeName on the package's trace source.
  bool acceptName(const char* who, const std::string& name) const;

 private:
  void reportNotLoaded() const;

  bool dirty_ = true;
  // What the store holds, and what is listed of it.
  TChildren stored_;
  TChildren listed_;
  SDDI::TPropertiesPtr filter_;
  CChildNodeLoader loader_;
  CInternalStorage& storage_;
  PCC::CCatalogFolder* folder_ = nullptr;
};

// The common base of the internal devices (see the header comment).
class CInternalStorage : public SDDI::ILogicDeviceProvider {
 public:
  // What a device offers when nobody published VYX_FLASH_USER_SPACE.
  static constexpr double kDefaultUserSpace = 4194304.0;

  // A null storage handler is an assertion failure. The subclass hands over
  // its top factory with `setNodeFactory`.
  CInternalStorage(const std::string& catalogClassName, const std::string& deviceName,
                   std::uint16_t rootFolderId, CStorageHandler* storageHandler,
                   const std::string& parentPath);
  ~CInternalStorage() override;

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                          const SDDI::TPropertiesPtr& properties, bool removeContent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                           const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  // Through the parent's factory, which deletes the entry's content.
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  // Stores the class catalog after the folder was made, so that its id is
  // never handed out again.
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  // Free bytes of the data root's volume.
  double getFreeMediumSpace() override;
  // The offered total less what was used of the medium since it was first
  // seen; may be negative.
  double getFreeSpace() override;
  const std::string& getName() const override { return deviceName_; }
  double getMediumSpace() override;
  // The last published VYX_FLASH_USER_SPACE, else kDefaultUserSpace.
  double getTotalSpace() override;
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogPF(const PARI::IParameterSet* filter,
                     SDDI::ILogicDeviceClientCB* callback) override;
  bool isAvailable() override { return true; }

  // Discards the stored content of the entry; whether that worked.
  virtual bool removeEntryData(const SDDI::TCatalogEntryPtr& entry) = 0;

  // The free bytes of the medium when first seen (VYX_FLASH_INITIAL_FREE_SPACE),
  // raised when more are free now; published and saved when it changes. A
  // raise goes to the parameter's owner once for all the devices over the
  // same storage handler.
  // Counts beyond the parameter's signed 32 bits are taken as its largest
  // value.
  std::int32_t getInitialFreeSpace();

  const std::string& getCatalogClassName() const noexcept { return catalogClassName_; }
  std::uint16_t getRootFolderId() const noexcept { return rootFolderId_; }
  const std::string& getParentPath() const noexcept { return parentPath_; }
  CStorageHandler* getStorageHandler() const noexcept { return storageHandler_; }
  const SDDI::TPropertiesPtr& getFilter() const;
  // A new id of the catalog class, for a new folder.
  std::uint16_t assignNewFolderId();
  CInternalCatalogNodeFactory* getNodeFactory() const noexcept { return nodeFactory_.get(); }

 protected:
  void setNodeFactory(CInternalCatalogNodeFactory* factory);

 private:
  bool openRoot(SDDI::ILogicDeviceClientCB* callback);
  // The free bytes of the medium as a value of VYX_FLASH_INITIAL_FREE_SPACE.
  std::int32_t freeMediumBytes();

  const std::string catalogClassName_;
  const std::uint16_t rootFolderId_;
  const std::string parentPath_;
  const std::string deviceName_;
  SDDI::TPropertiesPtr filter_;
  CStorageHandler* const storageHandler_;
  std::unique_ptr<CInternalCatalogNodeFactory> nodeFactory_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher_;
  PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender saver_;
  PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender requester_;
};

}  // namespace PLA
