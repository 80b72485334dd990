// Test support of the persistence device tests: a temporary data root with a
// class catalog, a running storage handler on a "PLA" thread behind a
// persistence manager double, message delivery for the space parameters,
// devices made and seeded with their root folder, and stored objects to put
// into entries.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "parameters/pari/param_messages.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/flash_file_archive.h"
#include "storage/pla/internal_storage.h"
#include "storage/pla/persistence_devices.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/pla/storage_handler.h"
#include "support/data_root.h"
#include "support/exm_mgr_double.h"
#include "support/persistence_mgr_double.h"
#include "support/storage_devices.h"
#include "support/system_runtime.h"
#include "system/sym/manager_slot.h"

namespace platest {

// A stored object with an id of its own and one text.
class CStitch final : public SERI::IComplexType {
 public:
  explicit CStitch(std::string text = "") : text_(std::move(text)) {}
  const char* getClassName() const override { return "CStitch"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> text("Text", &text_);
    context.addSimple(text);
  }
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

  std::string text_;
  std::uint16_t id_ = 0;
};

// Something to transfer that is not a stored object.
class CPlainValue final : public SERI::ISerializable {
 public:
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override { return streamer; }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override { return streamer; }
};

// The data root's file access, with the volume's figures set by the test.
class CVolume final : public FSAI::IAbstractFactory {
 public:
  bool createDirectory(const std::string& p) override { return real_.createDirectory(p); }
  bool removeDirectory(const std::string& p) override { return real_.removeDirectory(p); }
  bool deleteFile(const std::string& p) override { return real_.deleteFile(p); }
  bool renameFile(const std::string& a, const std::string& b) override {
    return real_.renameFile(a, b);
  }
  std::uint64_t getFreeSpace(const std::string&) override { return free; }
  std::uint64_t getTotalSpace(const std::string&) override { return total; }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& p) override {
    return real_.createEnumerator(p);
  }
  FSAI::IReader* createReader(bool external, const std::string& p) override {
    return real_.createReader(external, p);
  }
  FSAI::IWriter* createWriter(bool external, const std::string& p, bool truncate) override {
    return real_.createWriter(external, p, truncate);
  }

  std::uint64_t free = 0;
  std::uint64_t total = 100'000'000'000;

 private:
  FSAWin32::CFileAccessFactory real_;
};

// Holds a provider by one reference of the test's.
template <class TDevice>
class CHeld {
 public:
  explicit CHeld(TDevice* device) : device_(device) { device_->addRef(); }
  ~CHeld() { device_->release(); }
  CHeld(const CHeld&) = delete;
  CHeld& operator=(const CHeld&) = delete;
  TDevice* operator->() const { return device_; }
  TDevice& operator*() const { return *device_; }

 private:
  TDevice* device_;
};

class PersistenceDevices : public vyxtest::ChannelRuntime {
 protected:
  static constexpr const char* kSew = "INTERN_SEW_STITCHES";
  static constexpr const char* kEby = "INTERN_EBY_DESIGNS";
  static constexpr const char* kSewParent = "SEW_DATA\\INTERN_SEW_STITCHES";
  static constexpr const char* kEbyParent = "EBY_DATA\\INTERN_EBY_DESIGNS\\EmbroideryUserDesigns";

  // Set before SetUp by a fixture whose code loads stitch programs, which
  // look up the stored settings of a pattern.
  bool withSettingsClass_ = false;

  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    savedFlash_ = PLA::getCreatorByIndex(PLA::kFlashFileArchiveIndex);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
    thread_.start();
    writeClassCatalog();
    start();
  }
  void TearDown() override {
    stop();
    thread_.end();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, savedFlash_);
    root_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  // The catalog classes of the devices and two stitch classes named like
  // folders; ids of folders start at 10, so they never meet the root ids.
  // With `withSettingsClass_` also the class of the stored pattern settings,
  // under the id and in the archive the factory catalog gives it.
  void writeClassCatalog() {
    PLA::CFlashFileArchive archive(PLA::CStorageHandler::kCatalogArchive);
    PLA::IClassClass::TCatalog entries;
    const auto add = [&entries](std::uint16_t classId, const char* name, const char* file,
                                std::uint16_t firstId) {
      auto* entry = new PLA::CClassClass(nullptr, classId, name, file, "", ".xml");
      entry->setNextObjectIds({firstId});
      entries.push_back(entry);
    };
    add(20, kSew, "Stitches.oba", 10);
    add(21, kEby, "Designs.oba", 10);
    add(22, "SEWALPHABETS", "Stitches.oba", 1);
    add(23, "DECORATIVE", "Stitches.oba", 1);
    if (withSettingsClass_) add(615, "PropertyStream", "UserSettings.oba", 1);
    PLA::CStorageHandler::CCatalogLoader loader(entries);
    PLA::CClassClass entry(nullptr, 1, "CLASS_CATALOG", PLA::CStorageHandler::kCatalogArchive, "",
                           ".xml");
    entry.setArchive(&archive);
    ASSERT_TRUE(entry.storeObject(&loader));
    for (PLA::IClassClass* e : entries) delete e;
  }

  // (Re)starts the storage handler and its manager.
  void start() {
    stop();
    handler_ = std::make_unique<PLA::CStorageHandler>(&thread_, "");
    ASSERT_TRUE(handler_->startBehavior());
    manager_ = std::make_unique<vyxtest::CPersistenceMGRDouble>(handler_.get());
  }
  void stop() {
    oxf::VirtualClock::drain();
    manager_.reset();
    handler_.reset();
  }

  // A device whose stored root list holds its root folder (made through
  // the device's own top factory, so with an id from the store).
  template <class TDevice>
  std::unique_ptr<CHeld<TDevice>> makeDevice(const std::string& catalogClass,
                                             const std::string& name, std::uint16_t rootId,
                                             const std::string& parentPath, bool seed = true) {
    auto held = std::make_unique<CHeld<TDevice>>(
        new TDevice(catalogClass, name, rootId, handler_.get(), parentPath));
    if (seed) {
      EXPECT_FALSE((*held)->getNodeFactory()->createFolder(name).isNull());
    }
    return held;
  }

  // The device's root folder, through openCatalog.
  SDDI::TCatalogFolderPtr openRoot(SDDI::ILogicDeviceProvider& device) {
    vyxtest::CDeviceClient client;
    device.openCatalog(&client);
    return client.folder();
  }

  // The names of the folder's listed children, in their order.
  static std::vector<std::string> namesIn(const SDDI::TCatalogFolderPtr& folder) {
    std::vector<std::string> names;
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    const BTI::CMutexGuard guard(factory->getMutex());
    for (const PCC::CCatalogNode* node : factory->getChildren()) names.push_back(node->getName());
    return names;
  }

  // The listed child of that name, or none.
  static MMU::CRcPtr<PCC::CCatalogNode> childOf(const SDDI::TCatalogFolderPtr& folder,
                                                const std::string& name) {
    PCC::IChildNodeFactory* factory = folder->getChildNodeFactory();
    const BTI::CMutexGuard guard(factory->getMutex());
    for (PCC::CCatalogNode* node : factory->getChildren()) {
      if (node->getName() == name) return MMU::CRcPtr<PCC::CCatalogNode>(node);
    }
    return {};
  }

  // A one-parameter property set.
  static SDDI::TPropertiesPtr properties(std::int32_t id, std::int32_t value) {
    SDDI::TPropertiesPtr set(new PARI::CSharedReadParamSet);
    set->addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    return set;
  }

  // Stores the nodes as the stored list of the folder, as a catalog made
  // elsewhere would hold them.
  void storeList(const SDDI::TCatalogFolderPtr& folder, std::vector<PCC::CCatalogNode*> nodes,
                 const std::string& catalogClass) {
    auto* factory = dynamic_cast<PLA::CInternalCatalogNodeFactory*>(folder->getChildNodeFactory());
    ASSERT_NE(factory, nullptr);
    PLA::CChildNodeLoader loader(catalogClass, nodes, factory);
    loader.setObjectId(folder->getObjectId());
    PLAI::CAccessSynch synch;
    handler_->storeObject(&loader, &synch);
    synch.wait();
    EXPECT_TRUE(synch.isSuccessful());
    for (PCC::CCatalogNode* node : nodes) delete node;
  }

  std::vector<std::string> exceptions() {
    std::lock_guard lk(exmLock_);
    return exmTexts_;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  PLA::TArchiveCreator savedFlash_ = nullptr;
  std::mutex exmLock_;
  std::vector<std::string> exmTexts_;
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& exception) {
    std::lock_guard lk(exmLock_);
    exmTexts_.push_back(exception.getText());
  }};
  oxf::OMThread thread_{"PLA"};
  std::unique_ptr<PLA::CStorageHandler> handler_;
  std::unique_ptr<vyxtest::CPersistenceMGRDouble> manager_;
  vyxtest::CLineCapture lines_;
};

}  // namespace platest
