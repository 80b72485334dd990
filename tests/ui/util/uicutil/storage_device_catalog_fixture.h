// The storage-device catalog's test bed: a catalog on the test window
// thread over the scripted device "Personal", registered with the real
// storage device manager, and a client that records what reaches it.
//
// The device's tree (stored order = property 195):
//   \  a {195=1, 44 without value, 120=true}
//      b {195=2, 44 with value}
//      c {195=3, 120=false}
//      Sub {195=4}: deep {18=7}, Inner: deeper
//      Void {195=5}: nothing
//      Three {195=6}: x, y, z
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "parameters/pari/parameter.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "system/thmi/win_thread.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace vyxtest {

using TLines = std::vector<std::string>;

// A null node reads as "none", so a log line or a listing still names a position that has no node
// instead of dereferencing null.
inline std::string nameOf(const PCC::CCatalogNode* node) {
  return node == nullptr ? "none" : node->getName();
}

// Turns what the catalog calls back into lines of text in order of arrival, so a test compares a
// whole exchange with one list, such as {"writer new"}. It also sends requests: createEntry(),
// deleteEntry() and the like come from the base interface and are called on this object.
class CRecordingClient : public UICUtil::CUIStorageDeviceCatalog::ICatalogCB {
 public:
  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override {
    log.add("entry " + nameOf(entry.get()));
  }
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) override {
    log.add("folder " + nameOf(folder.get()));
  }
  void onError() override { log.add("error"); }
  void onSuccess() override { log.add("success"); }
  void onReceiveReader(const SDDI::TCatalogReaderPtr& reader, const SDDI::TCatalogEntryPtr& entry) override {
    // A missing reader is logged together with the entry's name: an empty reader for "a" gives "no
    // reader a", and two null arguments give "no reader none".
    log.add(std::string(reader.isNull() ? "no reader " : "reader ") + nameOf(entry.get()));
  }
  void onReceiveWriter(const SDDI::TCatalogWriterPtr& writer, const SDDI::TCatalogEntryPtr& entry) override {
    log.add(std::string(writer.isNull() ? "no writer " : "writer ") + nameOf(entry.get()));
  }
  bool acceptEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) override {
    // A name put into hidden is refused; with the set empty, as it starts, each entry is accepted.
    return hidden.count(entry->getName()) == 0;
  }
  void onFolderChanged(const SDDI::TCatalogFolderPtr& folder) override {
    // Folder changes have a log of their own, so tests that compare answers need not list the
    // navigation that came with them.
    folders.add(nameOf(folder.get()));
  }
  void onReceiveEntryName(const std::string& name) override { log.add("name " + name); }

  CStringLog log;
  CStringLog folders;
  std::set<std::string> hidden;
};

// Public: the tables of cases reach the fixture through a reference.
class StorageDeviceCatalogTest : public SystemRuntime {
 public:
  using Catalog = UICUtil::CUIStorageDeviceCatalog;

  void SetUp() override {
    SystemRuntime::SetUp();
    // The manager must be installed before the device can register with it, and the tree must
    // exist before the device is given its root. The client is connected before initialize(), so
    // it can already hear what that causes.
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    manager_ = SDDI::IDeviceMGR::getInstance();
    buildTree();
    provider_ = SDD::TProviderPtr(new CScriptedDevice("Personal", root_));
    manager_->registerDevice(provider_.get());
    oxf::VirtualClock::drain();
    catalog_ = makeCatalog();
    catalog_->setCatalogCB(&client_);
    initialize(*catalog_);
  }
  void TearDown() override {
    // A test may have disposed of the catalog itself; dispose() then left the pointer null and
    // nothing is done twice. The catalog goes first, while manager, device and tree still exist.
    if (catalog_ != nullptr) dispose(catalog_);
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    provider_ = {};
    root_ = {};
    SystemRuntime::TearDown();
  }

  // Replaces root_ only. A device made earlier keeps the tree it was given until setRoot() hands
  // it the new one, as renew() does.
  void buildTree() {
    root_ = newMemoryRoot();
    addEntry(root_, "a", {longProperty(PCC::kPropertyIndex, 1), emptyProperty(44), boolProperty(120, true)});
    addEntry(root_, "b", {longProperty(PCC::kPropertyIndex, 2), bytesProperty(44)});
    addEntry(root_, "c", {longProperty(PCC::kPropertyIndex, 3), boolProperty(120, false)});
    const SDDI::TCatalogFolderPtr sub = addFolder(root_, "Sub", {longProperty(PCC::kPropertyIndex, 4)});
    addEntry(sub, "deep", {longProperty(18, 7)});
    addEntry(addFolder(sub, "Inner"), "deeper", {longProperty(18, 8)});
    addFolder(root_, "Void", {longProperty(PCC::kPropertyIndex, 5)});
    const SDDI::TCatalogFolderPtr three = addFolder(root_, "Three", {longProperty(PCC::kPropertyIndex, 6)});
    for (const char* name : {"x", "y", "z"}) addEntry(three, name);
  }

  // A created, resolved and started catalog, not yet initialized.
  static Catalog* makeCatalog() {
    // The caller ends the catalog with dispose(), not with delete. The checks are EXPECTs, so a
    // failed step is reported and the pointer is still returned.
    auto* catalog = new Catalog();
    EXPECT_TRUE(catalog->create());
    EXPECT_TRUE(catalog->resolveRelations());
    EXPECT_TRUE(catalog->startBehavior(THMI::IWinThread::instance()->getThread()));
    return catalog;
  }
  void initialize(Catalog& catalog) {
    catalog.initialize(tokens_.token());
    oxf::VirtualClock::drain();
  }
  // Takes the pointer by reference and nulls it, so that TearDown() skips a catalog already ended.
  // The queue is drained after deinitialize() and again after destroy(), with the client still
  // connected; the client is detached just before terminate().
  void dispose(Catalog*& catalog) {
    catalog->deinitialize(tokens_.token());
    oxf::VirtualClock::drain();
    catalog->destroy();
    oxf::VirtualClock::drain();
    catalog->setCatalogCB(nullptr);
    catalog->terminate();
    catalog = nullptr;
  }

  // Shows the device's root and forgets what that did.
  void open() {
    catalog_->acquireDevice("Personal", {}, false);
    oxf::VirtualClock::drain();
    forget();
  }
  // A fresh tree on the device, scripts cleared, its root shown.
  void renew() {
    // No device is registered as "Nowhere", so the catalog shows no device while the tree is
    // exchanged beneath it. open() then acquires "Personal" with the new root.
    catalog_->acquireDevice("Nowhere", {}, false);
    oxf::VirtualClock::drain();
    buildTree();
    device().setRoot(root_);
    device().clearScripts();
    // The catalog outlives the single case of a table, so a sort order or placeholder flag set by
    // one case would otherwise change the listing of the next.
    catalog_->setSortOrder(PCC::kAllProperties, true);
    catalog_->setListingFlag(UICUtil::kListingPlaceholderFirst | UICUtil::kListingPlaceholderLast, false);
    open();
  }
  void forget() {
    client_.log.take();
    client_.folders.take();
    device().log().take();
  }
  // The cast holds because SetUp() is the one place that fills provider_, and it puts a
  // CScriptedDevice there.
  CScriptedDevice& device() { return static_cast<CScriptedDevice&>(*provider_); }
  TLines listed() {
    TLines names;
    // getMax() is the last position, not the count, hence the <=: six nodes give 5 and the loop
    // reads 0 to 5. The signed cast lets a maximum below zero end the loop at once, giving an
    // empty list.
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(catalog_->getMax()); ++i) {
      names.push_back(nameOf(catalog_->getNodeAt(i).get()));
    }
    return names;
  }
  std::string state() const {
    const std::string name = catalog_->getStateName();
    const std::string prefix = "CUIStorageDeviceCatalog_";
    // "CUIStorageDeviceCatalog_idleCatalog" becomes "idleCatalog"; a name without the prefix comes
    // back whole.
    return name.compare(0, prefix.size(), prefix) == 0 ? name.substr(prefix.size()) : name;
  }
  SDDI::TCatalogFolderPtr folderNamed(const char* name) {
    const MMU::CRcPtr<PCC::CCatalogNode> node = root_->findChild(name);
    // The cast is unchecked, so the name must be that of a folder. The root alone is searched:
    // "Inner" has to be looked up in "Sub".
    return SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(node.get()));
  }
  SDDI::TCatalogEntryPtr entryNamed(const SDDI::TCatalogFolderPtr& folder, const char* name) {
    const MMU::CRcPtr<PCC::CCatalogNode> node = folder->findChild(name);
    return SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node.get()));
  }
  void showFolder(const char* name) {
    catalog_->openFolder(folderNamed(name));
    oxf::VirtualClock::drain();
    forget();
  }
  void pullStick() {
    // provider_ still holds the device, so insertStick() brings back the same one with the same
    // tree.
    manager_->unregisterDevice(provider_.get());
    oxf::VirtualClock::drain();
  }
  void insertStick() {
    manager_->registerDevice(provider_.get());
    oxf::VirtualClock::drain();
  }

  CLineCapture trace_;
  // Borrowed from the installed manager; not to be used after uninstall().
  SDDI::IDeviceMGR* manager_ = nullptr;
  SDDI::TCatalogFolderPtr root_;
  SDD::TProviderPtr provider_;
  CTokenWatch tokens_;
  CRecordingClient client_;
  Catalog* catalog_ = nullptr;
};

}  // namespace vyxtest
