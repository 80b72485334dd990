// The internal storage: the root folder found in the stored root list,
// folders kept as stored objects with ids of their own, refused and taken
// names, filtered listings over complete stored lists, a list that cannot
// be loaded, and the space figures with the parameters they publish.
#include "storage/pla/internal_storage.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "parameters/pari/param_ids.h"
#include "persistence_device_fixture.h"

namespace internal_storage_test {
namespace {

using platest::CHeld;
using platest::CVolume;
using PLA::CArchiveBasedDevice;
using PLA::CFileBasedDevice;

class InternalStorage : public platest::PersistenceDevices {};

// ---- the root folder ----

TEST_F(InternalStorage, OpensTheFolderOfTheRootListNamedLikeTheDeviceWhateverTheCase) {
  auto seeder = makeDevice<CArchiveBasedDevice>(kSew, "Buttonhole", 2, kSewParent);
  (void)(*seeder)->getNodeFactory()->createFolder("sewalphabets");
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent, false);
  vyxtest::CDeviceClient client;
  (*device)->openCatalog(&client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"folder sewalphabets"});
  EXPECT_GE(client.folder()->getObjectId(), 10) << "an id the store handed out";
  EXPECT_TRUE(client.folder()->getParent().isNull());
}

TEST_F(InternalStorage, ARootListWithoutTheDevicesFolderOrNoRootListAnswersAnError) {
  auto other = makeDevice<CArchiveBasedDevice>(kSew, "Quilt", 2, kSewParent);
  auto missing = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent, false);
  auto empty = makeDevice<CArchiveBasedDevice>(kSew, "Decorative", 3, kSewParent, false);
  for (auto* device : {&**missing, &**empty}) {
    vyxtest::CDeviceClient client;
    device->openCatalog(&client);
    EXPECT_EQ(client.lines(), std::vector<std::string>{"error"}) << device->getName();
  }
}

// ---- folders as stored objects ----

TEST_F(InternalStorage, AFolderIsKeptAsAStoredListOfItsOwnAcrossARestart) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Spring", root, &client);
  ASSERT_EQ(client.lines(), std::vector<std::string>{"folder Spring"});
  const std::uint16_t springId = client.folder()->getObjectId();
  (*device)->createCatalogEntry("Tulip.exp", {}, client.folder(), &client);
  EXPECT_NE(springId, root->getObjectId());
  client.forget();
  root = {};

  start();
  auto again = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent, false);
  root = openRoot(**again);
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Spring"});
  const auto spring = MMU::CRcPtr<PCC::CCatalogFolder>(
      static_cast<PCC::CCatalogFolder*>(childOf(root, "Spring").get()));
  EXPECT_EQ(spring->getObjectId(), springId);
  EXPECT_EQ(namesIn(spring), std::vector<std::string>{"Tulip.exp"});
  // The class catalog was stored with the folder: its id is not handed out
  // again.
  EXPECT_GT(handler_->assignNewObjectId(kEby), springId);
}

TEST_F(InternalStorage, RefusedAndTakenFolderNamesMakeNothing) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Spring", root, &client);
  client.clear();
  for (const char* name : {"Spring", "..", "a\\b", "x/y", "C:", "", "a|b"}) {
    (*device)->createCatalogFolder(name, root, &client);
  }
  (*device)->createCatalogFolder(nullptr, root, &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>(8, "error"));
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Spring"});
  EXPECT_TRUE(lines_.has("CInternalCatalogNodeFactory: refused the name \"..\": names a folder "
                         "itself or its parent"));
}

TEST_F(InternalStorage, DeletingAFolderRemovesItsStoredListAndAMissingNameChangesNothing) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Spring", root, &client);
  (*device)->createCatalogFolder("Autumn", root, &client);
  const std::uint16_t springId = childOf(root, "Spring")->getObjectId();
  client.clear();

  (*device)->deleteCatalogFolder("Spring", root, &client);
  (*device)->deleteCatalogFolder("Winter", root, &client);
  EXPECT_EQ(client.lines(), (std::vector<std::string>{"success", "success"}));
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Autumn"});
  auto* factory = dynamic_cast<PLA::CInternalCatalogNodeFactory*>(root->getChildNodeFactory());
  PLA::CChildNodeLoader::TChildren nodes;
  PLA::CChildNodeLoader gone(kEby, nodes, factory);
  gone.setObjectId(springId);
  EXPECT_FALSE(handler_->loadObject(gone)) << "the folder's own list went with it";
}

// ---- filters ----

TEST_F(InternalStorage, AFilterHidesEntriesOfEveryListingUntilTheNextOpeningButNotFromTheStore) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Sub", root, &client);
  for (const auto& [name, type] : std::array<std::pair<const char*, int>, 3>{
           {{"A.exp", 1}, {"B.exp", 2}, {"C.exp", 1}}}) {
    (*device)->createCatalogEntry(name, properties(PARI::SEW_PATTERN_TYPE, type), root, &client);
  }
  root = {};
  client.forget();

  PARI::CReadParamSet filter;
  filter.addParameterPtr(
      PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(1))));
  (*device)->openCatalogPF(&filter, &client);
  root = client.folder();
  ASSERT_FALSE(root.isNull());
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"Sub", "A.exp", "C.exp"}));
  const auto index = [&](const char* name) {
    return childOf(root, name)->getProperty(PARI::VYX_CATALOG_NODE_INDEX)->getValue(PARI::TEMP, true)
        ->getLong();
  };
  EXPECT_EQ(index("Sub"), 1);
  EXPECT_EQ(index("C.exp"), 3) << "numbered among the listed nodes only";

  // A change stores the complete list, the hidden entry with it.
  (*device)->createCatalogEntry("D.exp", properties(PARI::SEW_PATTERN_TYPE, 1), root, &client);
  root->getChildNodeFactory()->unloadChildren();
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"Sub", "A.exp", "C.exp", "D.exp"}));
  root = {};
  client.forget();
  root = openRoot(**device);
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"Sub", "A.exp", "B.exp", "C.exp", "D.exp"}));
}

// ---- a list that cannot be loaded ----

TEST_F(InternalStorage, AListThatCannotBeLoadedIsEmptyReportedOnceAndNotRetriedUntilReleased) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Spring", root, &client);
  const auto spring = client.folder();
  // Its stored list goes behind the device's back.
  PLAI::CAccessSynch synch;
  handler_->deleteObject(kEby, spring->getObjectId(), &synch);
  synch.wait();
  ASSERT_TRUE(synch.isSuccessful());
  spring->getChildNodeFactory()->unloadChildren();

  EXPECT_TRUE(namesIn(spring).empty());
  EXPECT_TRUE(namesIn(spring).empty());
  EXPECT_EQ(exceptions(), std::vector<std::string>{"Catalog Spring was not loaded"});
  EXPECT_TRUE(lines_.has("Catalog Spring was not loaded"));
  spring->getChildNodeFactory()->unloadChildren();
  EXPECT_TRUE(namesIn(spring).empty());
  EXPECT_EQ(exceptions().size(), 2u) << "released, the list is tried again";
}

// ---- space ----

class CInitialFreeSpaceOwner final
    : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CInitialFreeSpaceOwner() {
    setSynchronous(true);
    setParamFilter(PARI::VYX_FLASH_INITIAL_FREE_SPACE, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    requests.push_back(message.getParameter()->getValue(PARI::TEMP, true)->getLong());
  }
  std::vector<std::int32_t> requests;
};

class CSaveOrders final
    : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  CSaveOrders() { setSynchronous(true); }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++count; }
  int count = 0;
};

class InternalStorageSpace : public InternalStorage {
 protected:
  void SetUp() override {
    InternalStorage::SetUp();
    FSAI::deleteFileAccessFactory();
    volume_ = new CVolume;
    FSAI::setFileAccessFactory(volume_);
    owner_ = &thread("OWN", 10);
    // Senders belong to the thread they are made on.
    owner_->run([this] {
      device_ = std::make_unique<CHeld<CArchiveBasedDevice>>(
          new CArchiveBasedDevice(kSew, "SewAlphabets", 2, handler_.get(), kSewParent));
    });
    owner = makeOn<CInitialFreeSpaceOwner>(*owner_);
    saves = makeOn<CSaveOrders>(*owner_);
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    device_.reset();
    owner.reset();
    saves.reset();
    InternalStorage::TearDown();
  }
  // getFreeSpace on the device's thread, once everything is at rest.
  double freeSpace() {
    double free = 0;
    owner_->run([&] { free = (**device_).getFreeSpace(); });
    return free;
  }
  std::int32_t publishedInitial() {
    const PARI::TParameterConstPtr p =
        PARI::getLastParameterChanged(PARI::VYX_FLASH_INITIAL_FREE_SPACE);
    return p.isNull() ? -1 : p->getValue(PARI::TEMP, true)->getLong();
  }

  vyxtest::CRunner* owner_ = nullptr;
  CVolume* volume_ = nullptr;
  std::unique_ptr<CHeld<CArchiveBasedDevice>> device_;
  std::unique_ptr<CInitialFreeSpaceOwner> owner;
  std::unique_ptr<CSaveOrders> saves;
};

TEST_F(InternalStorageSpace, TheOfferedSpaceLessWhatWasUsedSinceTheMediumWasFirstSeen) {
  volume_->free = 50'000'000;
  EXPECT_EQ(freeSpace(), 4194304.0);
  EXPECT_EQ(publishedInitial(), 50'000'000);
  EXPECT_EQ(saves->count, 1);
  EXPECT_TRUE(lines_.has("Parameter VYX_FLASH_INITIAL_FREE_SPACE not in Parameterset!"));

  volume_->free = 50'000'000 - 1000;
  EXPECT_EQ(freeSpace(), 4194304.0 - 1000);
  EXPECT_TRUE(owner->requests.empty());
  EXPECT_EQ(saves->count, 1);

  volume_->free = 60'000'000;
  EXPECT_EQ(freeSpace(), 4194304.0);
  EXPECT_EQ(owner->requests, std::vector<std::int32_t>{60'000'000}) << "raised, never lowered";
  EXPECT_EQ(saves->count, 2);
  EXPECT_EQ((**device_).getTotalSpace(), 4194304.0);
  EXPECT_EQ((**device_).getMediumSpace(), 100'000'000'000.0);
}

// The factory's owner publishes 0 ("not seen yet"): the first device asked
// raises the figure, and every device over the same handler asked before the
// owner's answer is published counts from the raised figure without asking
// again, so that one start asks once, not once a device.
TEST_F(InternalStorageSpace, DevicesAskedBeforeTheOwnersAnswerRaiseTheFirstSeenFreeSpaceOnce) {
  owner_->run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
    publisher.send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_FLASH_INITIAL_FREE_SPACE, new PARI::CVariant(0))));
  });
  std::unique_ptr<CHeld<CArchiveBasedDevice>> second;
  owner_->run([&] {
    second = std::make_unique<CHeld<CArchiveBasedDevice>>(
        new CArchiveBasedDevice(kSew, "Decorative", 3, handler_.get(), kSewParent));
  });
  volume_->free = 50'000'000;
  EXPECT_EQ(freeSpace(), 4194304.0);
  volume_->free = 50'000'000 - 1000;
  double secondFree = 0;
  owner_->run([&] { secondFree = (**second).getFreeSpace(); });
  EXPECT_EQ(secondFree, 4194304.0 - 1000) << "counts from the figure asked for";
  EXPECT_EQ(freeSpace(), 4194304.0 - 1000);
  EXPECT_EQ(owner->requests, std::vector<std::int32_t>{50'000'000});
  EXPECT_EQ(saves->count, 1);
  EXPECT_EQ(publishedInitial(), 0) << "the owner's answer is not published yet";
  EXPECT_FALSE(lines_.has("Parameter VYX_FLASH_INITIAL_FREE_SPACE not in Parameterset!"));

  volume_->free = 60'000'000;
  owner_->run([&] { secondFree = (**second).getFreeSpace(); });
  EXPECT_EQ(secondFree, 4194304.0);
  EXPECT_EQ(owner->requests, (std::vector<std::int32_t>{50'000'000, 60'000'000})) << "raised again";
  EXPECT_EQ(saves->count, 2);
  owner_->run([&] { second.reset(); });
}

TEST_F(InternalStorageSpace, AMediumOfMoreThanTwoGibibytesCountsAsTheParametersLargestValue) {
  volume_->free = 5'000'000'000;
  EXPECT_EQ(freeSpace(), 4194304.0);
  EXPECT_EQ(publishedInitial(), std::numeric_limits<std::int32_t>::max());
  volume_->free = 4'000'000'000;
  EXPECT_EQ(freeSpace(), 4194304.0) << "still more than the parameter can count";
}

TEST_F(InternalStorageSpace, APublishedUserSpaceIsTheOfferedTotal) {
  owner_->run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender publisher;
    publisher.send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_FLASH_USER_SPACE, new PARI::CVariant(1000000))));
  });
  volume_->free = 70'000;
  EXPECT_EQ((**device_).getTotalSpace(), 1000000.0);
  EXPECT_EQ(freeSpace(), 1000000.0);
}

}  // namespace
}  // namespace internal_storage_test
