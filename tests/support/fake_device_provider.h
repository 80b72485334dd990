// Test support: a storage device provider that keeps nothing and records
// every request it is handed.
//
// Each request adds "<device> <request>" to a call log, then answers the
// callback at once with what a device answers on success: a new root folder
// ("\"), a new entry or folder of the given name below the given parent, the
// parent for a deleted folder, the entry itself for a change, the name
// "unique", readers that give nothing and writers that take what they are
// given and drop it. A change request also
// notes whether the changed node's parent folder lock was held by the
// calling thread. A provider may be made to wait in `openCatalog` until the
// test opens its gate, to hold the manager's thread while the test queues.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/oxf/event_flag.h"
#include "serialization/bti/mutex.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"
#include "support/storage_devices.h"

namespace vyxtest {

// A folder's factory that lists nothing, and counts how often it did.
class CNoChildren final : public PCC::IChildNodeFactory {
 public:
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string&,
                                              const PARI::IParameterSet&) override {
    return {};
  }
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string&) override { return {}; }
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string&) override { return {}; }
  TChildren& getChildren() override {
    ++listings_;
    return children_;
  }
  void unloadChildren() override {}
  bool removeEntry(const std::string&) override { return false; }
  bool removeFolder(const std::string&) override { return false; }
  void setOwnerFolder(PCC::CCatalogFolder*) override {}
  bool storeCatalog() override { return true; }

  int getListings() const noexcept { return listings_; }

 private:
  TChildren children_;
  std::atomic<int> listings_{0};
};

// A folder's factory that lists the nodes it is given until they are
// unloaded (the folder unloads them when it is let go); with `kept` they
// stay until the factory goes, as a device lists them anew after an unload.
class CGivenChildren final : public PCC::IChildNodeFactory {
 public:
  explicit CGivenChildren(bool kept = false) : kept_(kept) {}
  ~CGivenChildren() override {
    kept_ = false;
    unloadChildren();
  }
  void add(PCC::CCatalogNode* node) {
    node->addRef();
    children_.push_back(node);
  }
  // Lets go of the kept nodes: a kept child holds its folder, and so the
  // factory, which holds the child.
  void letGo() {
    kept_ = false;
    unloadChildren();
  }

  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string&,
                                              const PARI::IParameterSet&) override {
    return {};
  }
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string&) override { return {}; }
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string&) override { return {}; }
  TChildren& getChildren() override { return children_; }
  void unloadChildren() override {
    if (kept_) return;
    TChildren gone;
    gone.swap(children_);
    for (PCC::CCatalogNode* node : gone) node->release();
  }
  bool removeEntry(const std::string&) override { return false; }
  bool removeFolder(const std::string&) override { return false; }
  void setOwnerFolder(PCC::CCatalogFolder*) override {}
  bool storeCatalog() override { return true; }

 private:
  bool kept_;
  TChildren children_;
};

inline SDDI::TCatalogFolderPtr newFolder(const std::string& name, PCC::CCatalogFolder* parent) {
  return SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder(name, parent, new CNoChildren));
}

class CFakeProvider final : public SDDI::ILogicDeviceProvider {
 public:
  CFakeProvider(std::string name, CStringLog& log, bool available = true)
      : name_(std::move(name)), log_(log), available_(available) {}
  ~CFakeProvider() override { log_.add(name_ + " gone"); }

  // openCatalog waits until openGate.
  void closeGate() { gated_ = true; }
  void openGate() { gate_.signal(); }
  // Whether the last change ran under its parent folder's lock.
  bool changedUnderParentLock() const { return underLock_; }
  // The root folder openCatalog hands out, in place of a new empty one.
  void setRoot(const SDDI::TCatalogFolderPtr& root) { root_ = root; }
  // Makes the reader of an entry, in place of one that transfers nothing.
  // Set both before the provider is registered.
  void setReaders(std::function<SDDI::TCatalogReaderPtr(const PCC::CCatalogEntry&)> readers) {
    readers_ = std::move(readers);
  }
  void setSpace(double free, double total) {
    free_ = free;
    total_ = total;
  }

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr&, bool,
                          SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " changeCatalogEntry " + entry->getName());
    noteParentLock(*entry);
    callback->logicDeviceReceiveEntry(entry);
    return true;
  }
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder, const SDDI::TPropertiesPtr&,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " changeCatalogFolder " + folder->getName());
    noteParentLock(*folder);
    callback->logicDeviceReceiveFolder(folder);
    return true;
  }
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr&,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " createCatalogEntry " + name);
    callback->logicDeviceReceiveEntry(
        SDDI::TCatalogEntryPtr(new PCC::CCatalogEntry(name, parent.get())));
    return true;
  }
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " createCatalogFolder " + name);
    callback->logicDeviceReceiveFolder(newFolder(name, parent.get()));
    return true;
  }
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr&,
                          SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " deleteCatalogEntry " + name);
    callback->logicDeviceSuccess();
    return true;
  }
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " deleteCatalogFolder " + name);
    callback->logicDeviceReceiveFolder(parent);
    return true;
  }
  double getFreeMediumSpace() override { return free_; }
  double getFreeSpace() override { return free_; }
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override { return total_; }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&,
                      SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " makeUniqueName");
    callback->logicDeviceReceiveEntryName("unique");
    return true;
  }
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " openCatalog");
    if (gated_.exchange(false)) gate_.wait();
    log_.add(name_ + " openCatalog done");
    callback->logicDeviceReceiveFolder(root_.isNull() ? newFolder("\\", nullptr) : root_);
    return true;
  }
  bool openCatalogPF(const PARI::IParameterSet*, SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " openCatalogPF");
    callback->logicDeviceReceiveFolder(newFolder("\\", nullptr));
    return true;
  }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " openCatalogEntryReader " + entry->getName());
    callback->logicDeviceReceiveReader(readers_ ? readers_(*entry)
                                                : SDDI::TCatalogReaderPtr(new CNothingReader));
    return true;
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(name_ + " openCatalogEntryWriter " + entry->getName());
    callback->logicDeviceReceiveWriter(SDDI::TCatalogWriterPtr(new CNothingWriter));
    return true;
  }
  bool isAvailable() override { return available_; }

 private:
  class CNothingReader final : public SDDI::CDeviceCatalogReader {
   public:
    bool read(SERI::ISerializable&) override { return false; }
  };
  class CNothingWriter final : public SDDI::CDeviceCatalogWriter {
   public:
    bool write(SERI::ISerializable&) override { return true; }
  };

  // Another thread can take the lock only when nobody holds it.
  void noteParentLock(const PCC::CCatalogNode& node) {
    BTI::CMutex& lock = node.getParent()->getChildNodeFactory()->getMutex();
    bool free = false;
    std::thread probe([&] {
      free = lock.tryLock();
      if (free) lock.unlock();
    });
    probe.join();
    underLock_ = !free;
  }

  std::string name_;
  SDDI::TCatalogFolderPtr root_;
  std::function<SDDI::TCatalogReaderPtr(const PCC::CCatalogEntry&)> readers_;
  CStringLog& log_;
  bool available_;
  std::atomic<bool> gated_{false};
  oxf::OMOSEventFlag gate_;
  std::atomic<bool> underLock_{false};
  double free_ = 1000.0;
  double total_ = 5000.0;
};

}  // namespace vyxtest
