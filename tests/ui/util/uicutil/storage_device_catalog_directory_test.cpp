// The storage-device catalog over a real directory device of the data root
// ("PC_CARD"), through the storage device manager and its automaton: what
// a sewer's pattern list would show and do, sorted, deleting and storing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/data_root.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/storage_device_catalog_fixture.h"

namespace storage_device_catalog_directory_test {
namespace {

using oxf::VirtualClock;
using vyxtest::TLines;
using Catalog = UICUtil::CUIStorageDeviceCatalog;

class StorageDeviceCatalogOnADirectory : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    // The files are out of order so that sorting has something to do. The one in Sub only brings
    // that folder into being; the catalog lists the folder, not what is in it.
    for (const char* file : {"PC_CARD/b.xml", "PC_CARD/c.xml", "PC_CARD/a.xml", "PC_CARD/Sub/s.xml"}) {
      std::filesystem::create_directories(std::filesystem::path(root_->file(file)).parent_path());
      root_->write(file, "<root/>");
    }
    // The manager is installed before the devices are created and uninstalled only after they are
    // destroyed.
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
    VirtualClock::drain();
    catalog_ = vyxtest::StorageDeviceCatalogTest::makeCatalog();
    // The client is linked before initialize, so it is there for whatever the catalog reports from
    // the start.
    catalog_->setCatalogCB(&client_);
    catalog_->initialize(tokens_.token());
    VirtualClock::drain();  // the window thread is done with the catalog before this thread asks
    catalog_->acquireDevice("PC_CARD", {}, false);
    VirtualClock::drain();
  }
  // The catalog is shut down before the devices it uses, and the devices before their manager and
  // the directory. The client stays linked until the events of destroy have been worked off.
  void TearDown() override {
    catalog_->deinitialize(tokens_.token());
    VirtualClock::drain();
    catalog_->destroy();
    VirtualClock::drain();
    catalog_->setCatalogCB(nullptr);
    catalog_->terminate();
    SDDWin32::destroyStorageDevices();
    VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    root_.reset();
    SystemRuntime::TearDown();
  }
  TLines listed() {
    TLines names;
    // getMax is the last index, so an empty catalog, with -1, gives an empty list. The catalog is
    // read from the test's thread, so pending events must be drained before the call.
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(catalog_->getMax()); ++i) {
      names.push_back(vyxtest::nameOf(catalog_->getNodeAt(i).get()));
    }
    return names;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  vyxtest::CTokenWatch tokens_;
  vyxtest::CRecordingClient client_;
  Catalog* catalog_ = nullptr;
};

TEST_F(StorageDeviceCatalogOnADirectory, ListsTheDeviceSortedByName) {
  EXPECT_STREQ(catalog_->getStateName(), "CUIStorageDeviceCatalog_idleCatalog");
  catalog_->setSortOrder(PCC::kPropertyName, true);
  const TLines up = listed();
  // Without regard to case b.xml comes before Backup, because the dot sorts before the letter a.
  EXPECT_EQ(up, (TLines{"a.xml", "b.xml", "Backup", "c.xml", "Sub"}))
      << "names compared without case; the device keeps a Backup folder of its own";
  catalog_->setSortOrder(PCC::kPropertyName, false);
  TLines down = listed();
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(down, up) << "descending is ascending reversed";
  EXPECT_NE(std::find(up.begin(), up.end(), "a.xml"), up.end());
  EXPECT_NE(std::find(up.begin(), up.end(), "Sub"), up.end());
}

TEST_F(StorageDeviceCatalogOnADirectory, DeletesAFileAndStoresANewOne) {
  client_.deleteEntry("b.xml");
  VirtualClock::drain();
  EXPECT_EQ(client_.log.take(), TLines{"success"});
  EXPECT_FALSE(root_->exists("PC_CARD/b.xml"));
  client_.createEntry("new.xml", SDDI::TPropertiesPtr(PARI::CSharedReadParamSet::initSharedParamSet()));
  VirtualClock::drain();
  // The client is handed a writer for the new file but writes nothing with it, which is why
  // new.xml is missing from the list below.
  EXPECT_EQ(client_.log.take(), TLines{"writer new.xml"});
  // No sort order was set in this test, and the names come with capitals first, unlike the sorted
  // list above.
  EXPECT_EQ(listed(), (TLines{"Backup", "Sub", "a.xml", "c.xml"}))
      << "refreshed by the device's notice; the new file exists once it is written";
}

}  // namespace
}  // namespace storage_device_catalog_directory_test
