// Test support: a storage device whose catalog lives in memory and whose
// answers follow a script, for clients that must cope with a slow, failing
// or silent device.
//
// `CMemoryChildren` is a folder factory that keeps its nodes as the device's
// store: created entries and folders stay listed until they are removed or
// the folder goes. `CScriptedDevice` is a provider over such a tree,
// registered with the real storage device manager, so its requests arrive on
// the manager's thread through the device's request automaton (which also
// tells the observers of every change). Each request is logged as
// "<request> <node name>" and answered as its script says: at once (the
// default), after a delay in virtual milliseconds on a thread of its own, with
// an error, never, or once `releaseHang` lets it go, holding the manager's
// thread meanwhile (a stalled medium: the automaton's change notice waits
// too). A delayed answer does the request's work when it answers, as a slow
// medium would.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "serialization/bti/byte_array.h"
#include "storage/pcc/catalog_node.h"
#include "storage/sddi/logic_device.h"
#include "support/string_log.h"

namespace vyxtest {

class CMemoryChildren final : public PCC::IChildNodeFactory {
 public:
  ~CMemoryChildren() override { unloadChildren(); }

  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name,
                                              const PARI::IParameterSet& properties) override {
    const BTI::CMutexGuard guard(getMutex());
    auto* entry = new PCC::CCatalogEntry(name, owner_);
    PARI::IParameterSet::Iterator it = properties.begin();
    while (properties.hasNext(it)) entry->setProperty(properties.getNext(it));
    add(entry);
    return MMU::CRcPtr<PCC::CCatalogEntry>(entry);
  }
  MMU::CRcPtr<PCC::CCatalogEntry> createEntry(const std::string& name) override {
    return createEntry(name, PARI::CReadParamSet());
  }
  MMU::CRcPtr<PCC::CCatalogFolder> createFolder(const std::string& name) override {
    const BTI::CMutexGuard guard(getMutex());
    auto* folder = new PCC::CCatalogFolder(name, owner_, new CMemoryChildren);
    add(folder);
    return MMU::CRcPtr<PCC::CCatalogFolder>(folder);
  }
  TChildren& getChildren() override { return children_; }
  void unloadChildren() override { releaseNodes(children_); }
  bool removeEntry(const std::string& name) override {
    const BTI::CMutexGuard guard(getMutex());
    for (auto it = children_.begin(); it != children_.end(); ++it) {
      if ((*it)->isEntry() && (*it)->getName() == name) {
        PCC::CCatalogNode* const node = *it;
        children_.erase(it);
        node->release();
        return true;
      }
    }
    return false;
  }
  bool removeFolder(const std::string&) override { return false; }
  void setOwnerFolder(PCC::CCatalogFolder* folder) override { owner_ = folder; }
  bool storeCatalog() override { return true; }

 private:
  void add(PCC::CCatalogNode* node) {
    node->addRef();
    children_.push_back(node);
  }

  TChildren children_;
  PCC::CCatalogFolder* owner_ = nullptr;
};

// Properties for the tree.
inline PARI::TParameterPtr textProperty(std::int32_t id, const char* text) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(text)));
}
inline PARI::TParameterPtr longProperty(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
inline PARI::TParameterPtr boolProperty(std::int32_t id, bool value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
// A parameter of the id without a value.
inline PARI::TParameterPtr emptyProperty(std::int32_t id) {
  return PARI::TParameterPtr(new PARI::CParameter(id));
}
inline PARI::TParameterPtr bytesProperty(std::int32_t id) {
  static const std::uint8_t kBytes[] = {'b', 'm', 'p', 0};
  return PARI::TParameterPtr(
      new PARI::CParameter(id, new PARI::CVariant(new BTI::CByteArray(kBytes, sizeof kBytes))));
}

inline SDDI::TCatalogFolderPtr newMemoryRoot() {
  return SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder("\\", nullptr, new CMemoryChildren));
}
inline SDDI::TCatalogEntryPtr addEntry(const SDDI::TCatalogFolderPtr& folder, const char* name,
                                       const std::vector<PARI::TParameterPtr>& properties = {}) {
  PARI::CReadParamSet set;
  for (const PARI::TParameterPtr& p : properties) set.addParameterPtr(p);
  return folder->getChildNodeFactory()->createEntry(name, set);
}
inline SDDI::TCatalogFolderPtr addFolder(const SDDI::TCatalogFolderPtr& folder, const char* name,
                                         const std::vector<PARI::TParameterPtr>& properties = {}) {
  SDDI::TCatalogFolderPtr made = folder->getChildNodeFactory()->createFolder(name);
  for (const PARI::TParameterPtr& p : properties) made->setProperty(p);
  return made;
}

class CScriptedDevice final : public SDDI::ILogicDeviceProvider {
 public:
  enum class EAnswer { eAnswer, eError, eSilent, eHang };
  struct CScript {
    EAnswer answer = EAnswer::eAnswer;
    std::uint32_t delayMs = 0;
  };

  CScriptedDevice(std::string name, SDDI::TCatalogFolderPtr root)
      : name_(std::move(name)), root_(std::move(root)) {}
  // Joins the threads of delayed answers.
  ~CScriptedDevice() override { answers_.clear(); }

  // How the named request ("openCatalog", "changeCatalogEntry" ...) is
  // answered from now on.
  void script(const std::string& request, CScript script) {
    const std::lock_guard lock(m_);
    scripts_[request] = script;
  }
  // The root folder handed out by openCatalog (none: the device answers
  // without a folder).
  void setRoot(const SDDI::TCatalogFolderPtr& root) {
    const std::lock_guard lock(m_);
    root_ = root;
  }
  // Every request answers at once again.
  void clearScripts() {
    const std::lock_guard lock(m_);
    scripts_.clear();
  }
  // Lets one hanging request go on.
  void releaseHang() { hang_.signal(); }
  CStringLog& log() noexcept { return log_; }

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry, const SDDI::TPropertiesPtr& properties,
                          bool removeContent, SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("changeCatalogEntry " + entry->getName() + (removeContent ? " removing" : ""));
    respond("changeCatalogEntry", callback, [entry, properties, callback] {
      if (!properties.isNull()) {
        PARI::IParameterSet::Iterator it = properties->begin();
        while (properties->hasNext(it)) entry->setProperty(properties->getNext(it));
      }
      callback->logicDeviceReceiveEntry(entry);
    });
    return true;
  }
  // Sets the properties on the folder and answers it (or as scripted).
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder, const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("changeCatalogFolder " + folder->getName());
    respond("changeCatalogFolder", callback, [folder, properties, callback] {
      PARI::IParameterSet::Iterator it = properties->begin();
      while (properties->hasNext(it)) folder->setProperty(properties->getNext(it));
      callback->logicDeviceReceiveFolder(folder);
    });
    return true;
  }
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    const std::string made = name;
    log_.add("createCatalogEntry " + made);
    respond("createCatalogEntry", callback, [made, properties, parent, callback] {
      PARI::CReadParamSet none;
      const PARI::IParameterSet& set = properties.isNull()
                                           ? static_cast<const PARI::IParameterSet&>(none)
                                           : *properties;
      callback->logicDeviceReceiveEntry(parent->getChildNodeFactory()->createEntry(made, set));
    });
    return true;
  }
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr&,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(std::string("createCatalogFolder ") + name);
    callback->logicDeviceError();
    return true;
  }
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    const std::string gone = name;
    log_.add("deleteCatalogEntry " + gone);
    respond("deleteCatalogEntry", callback, [gone, parent, callback] {
      if (parent->getChildNodeFactory()->removeEntry(gone)) {
        callback->logicDeviceSuccess();
      } else {
        callback->logicDeviceError();
      }
    });
    return true;
  }
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr&,
                           SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(std::string("deleteCatalogFolder ") + name);
    callback->logicDeviceError();
    return true;
  }
  double getFreeMediumSpace() override { return 1000.0; }
  double getFreeSpace() override {
    const std::lock_guard lock(m_);
    return freeSpace_;
  }
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override {
    const std::lock_guard lock(m_);
    return mediumSpace_;
  }
  // What the device reports as its free and total bytes from now on.
  void setSpace(double free, double total) {
    const std::lock_guard lock(m_);
    freeSpace_ = free;
    mediumSpace_ = total;
  }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("makeUniqueName");
    respond("makeUniqueName", callback, [callback] { callback->logicDeviceReceiveEntryName("unique1"); });
    return true;
  }
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("openCatalog");
    SDDI::TCatalogFolderPtr root;
    {
      const std::lock_guard lock(m_);
      root = root_;
    }
    respond("openCatalog", callback, [root, callback] { callback->logicDeviceReceiveFolder(root); });
    return true;
  }
  bool openCatalogPF(const PARI::IParameterSet*, SDDI::ILogicDeviceClientCB* callback) override {
    return openCatalog(callback);
  }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("openCatalogEntryReader " + entry->getName());
    respond("openCatalogEntryReader", callback, [callback] {
      callback->logicDeviceReceiveReader(SDDI::TCatalogReaderPtr(new CNothingReader));
    });
    return true;
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override {
    log_.add("openCatalogEntryWriter " + entry->getName());
    respond("openCatalogEntryWriter", callback, [callback] {
      callback->logicDeviceReceiveWriter(SDDI::TCatalogWriterPtr(new CNothingWriter));
    });
    return true;
  }
  bool isAvailable() override { return true; }

 private:
  class CNothingReader final : public SDDI::CDeviceCatalogReader {
   public:
    bool read(SERI::ISerializable&) override { return false; }
  };
  class CNothingWriter final : public SDDI::CDeviceCatalogWriter {
   public:
    bool write(SERI::ISerializable&) override { return true; }
  };

  void respond(const std::string& request, SDDI::ILogicDeviceClientCB* callback,
               std::function<void()> answer) {
    CScript script;
    {
      const std::lock_guard lock(m_);
      const auto it = scripts_.find(request);
      if (it != scripts_.end()) script = it->second;
    }
    if (script.answer == EAnswer::eSilent) return;
    if (script.answer == EAnswer::eHang) hang_.wait();
    if (script.answer == EAnswer::eError) answer = [callback] { callback->logicDeviceError(); };
    if (script.delayMs == 0) {
      answer();
      return;
    }
    auto later = std::make_unique<oxf::OMOSThread>(
        [answer, ms = script.delayMs] {
          oxf::clock::sleepMs(ms);
          answer();
        },
        "ScriptedAnswer");
    later->start();
    const std::lock_guard lock(m_);
    answers_.push_back(std::move(later));
  }

  std::string name_;
  std::mutex m_;
  double freeSpace_ = 1000.0;
  double mediumSpace_ = 5000.0;
  SDDI::TCatalogFolderPtr root_;
  std::map<std::string, CScript> scripts_;
  std::vector<std::unique_ptr<oxf::OMOSThread>> answers_;
  oxf::OMOSEventFlag hang_;
  CStringLog log_;
};

}  // namespace vyxtest
