// The device interfaces' own behaviour: the defaults of requests and
// answers, the counted life of providers, readers and writers, and the
// device enumerator.
#include "storage/sddi/logic_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace logic_device_test {
namespace {

using SDDI::CDeviceEnumerator;
using SDDI::ILogicDevice;
using SDDI::ILogicDeviceClientCB;

// Records which answers arrived.
class CAnswers final : public ILogicDeviceClientCB {
 public:
  void logicDeviceCatalogChanged(const SDDI::TCatalogFolderPtr&) override { log.push_back("changed"); }
  void logicDeviceError() override { log.push_back("error"); }
  void logicDeviceReceiveEntryName(const std::string&) override { log.push_back("name"); }
  void logicDeviceReceiveFolder(const SDDI::TCatalogFolderPtr&) override { log.push_back("folder"); }
  void logicDeviceReceiveReader(const SDDI::TCatalogReaderPtr&) override { log.push_back("reader"); }
  void logicDeviceReceiveWriter(const SDDI::TCatalogWriterPtr&) override { log.push_back("writer"); }
  void logicDeviceSuccess() override { log.push_back("success"); }

  // Holds one word per answer, in order of arrival. The answer that carries an entry has no
  // override here, so it runs the interface's default and leaves no word.
  std::vector<std::string> log;
};

// A provider that answers nothing but its space; it tells when it goes.
class CSpaceOnlyProvider final : public SDDI::ILogicDeviceProvider {
 public:
  // The flag belongs to the test and is written by the destructor, so it has to be declared before
  // the provider and outlive it.
  explicit CSpaceOnlyProvider(bool& gone) : gone_(gone) {}
  ~CSpaceOnlyProvider() override { gone_ = true; }

  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr&, const SDDI::TPropertiesPtr&, bool,
                          ILogicDeviceClientCB*) override { return true; }
  bool createCatalogEntry(const char*, const SDDI::TPropertiesPtr&, const SDDI::TCatalogFolderPtr&,
                          ILogicDeviceClientCB*) override { return true; }
  bool createCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                           ILogicDeviceClientCB*) override { return true; }
  bool deleteCatalogEntry(const char*, const SDDI::TCatalogFolderPtr&,
                          ILogicDeviceClientCB*) override { return true; }
  bool deleteCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                           ILogicDeviceClientCB*) override { return true; }
  // The three space values differ (10, 5 and 100), so an answer taken from the wrong getter shows.
  double getFreeMediumSpace() override { return 10.0; }
  double getFreeSpace() override { return 5.0; }
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override { return 100.0; }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&, ILogicDeviceClientCB*) override { return true; }
  bool openCatalog(ILogicDeviceClientCB*) override { return true; }
  bool openCatalogPF(const PARI::IParameterSet*, ILogicDeviceClientCB*) override { return true; }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr&, ILogicDeviceClientCB*) override {
    return true;
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr&, ILogicDeviceClientCB*) override {
    return true;
  }
  bool isAvailable() override { return true; }

 private:
  bool& gone_;
  std::string name_ = "SPACE";
};

// The provider has no override for folder changes, so the interface's default runs. It returns
// true although it refuses: the refusal comes through the callback as an error, and the return
// value alone does not tell a caller that the change failed.
TEST(LogicDeviceRequest, FolderChangeIsRefusedUnlessADeviceImplementsIt) {
  bool gone = false;
  CSpaceOnlyProvider provider(gone);
  CAnswers answers;
  EXPECT_TRUE(provider.changeCatalogFolder({}, {}, &answers));
  EXPECT_EQ(answers.log, std::vector<std::string>{"error"});
  // Without a callback the default must skip the answer and still return true.
  EXPECT_TRUE(provider.changeCatalogFolder({}, {}, nullptr)) << "nobody to answer";
}

// The provider overrides the medium's space but not the total, so the default has to fetch the 100
// through the virtual call.
TEST(LogicDeviceRequest, TotalSpaceIsTheMediumsUnlessADeviceSaysOtherwise) {
  bool gone = false;
  CSpaceOnlyProvider provider(gone);
  EXPECT_EQ(provider.getTotalSpace(), 100.0);
}

TEST(LogicDeviceClientCB, AnEntryNobodyTakesIsDroppedWithAWarning) {
  vyxtest::CTraceCapture trace;
  CAnswers answers;
  // The raw pointer is kept beside the counted one to read the count later; the entry lives as
  // long as held does.
  PCC::CCatalogEntry* entry = new PCC::CCatalogEntry("a.xml", nullptr);
  const SDDI::TCatalogEntryPtr held(entry);
  answers.logicDeviceReceiveEntry(held);
  EXPECT_TRUE(answers.log.empty());
  EXPECT_EQ(trace.count("SDDI/Warning/Default> methode nicht implementiert"), 1u);
  // The one reference is held's own. A default that kept the entry would leave the count at 2.
  EXPECT_EQ(entry->getRefCount(), 1) << "the answer kept no reference";
}

// A new provider starts with a count of 0: two addRef calls and one release leave 1. The release
// that reaches 0 deletes the object, so it must come from new, and getRefCount may not be called
// after it.
TEST(LogicDeviceProvider, GoesWithItsLastReference) {
  bool gone = false;
  auto* provider = new CSpaceOnlyProvider(gone);
  provider->addRef();
  provider->addRef();
  provider->release();
  EXPECT_FALSE(gone);
  EXPECT_EQ(provider->getRefCount(), 1);
  provider->release();
  EXPECT_TRUE(gone);
}

// A reader and a writer of nothing that tell when they go.
class CNoReader final : public SDDI::CDeviceCatalogReader {
 public:
  explicit CNoReader(bool& gone) : gone_(gone) {}
  ~CNoReader() override { gone_ = true; }
  bool read(SERI::ISerializable&) override { return false; }

 private:
  bool& gone_;
};

// Mirrors the reader above, with a flag of its own so that the two lifetimes are checked apart.
class CNoWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  explicit CNoWriter(bool& gone) : gone_(gone) {}
  ~CNoWriter() override { gone_ = true; }
  bool write(SERI::ISerializable&) override { return false; }

 private:
  bool& gone_;
};

// Each object gets two holders. The first lets go inside the block, the second at its closing
// brace, and only then may the flags turn true.
TEST(DeviceCatalogReaderWriter, LiveWhileACountedPointerHoldsThem) {
  bool readerGone = false;
  bool writerGone = false;
  SDDI::TCatalogReaderPtr reader(new CNoReader(readerGone));
  SDDI::TCatalogWriterPtr writer(new CNoWriter(writerGone));
  {
    const SDDI::TCatalogReaderPtr second = reader;
    const SDDI::TCatalogWriterPtr third = writer;
    // Called on the pointer, not on the reader: it gives up the pointer's own reference. If it
    // merely forgot the object, the count would never reach 0 and the check after the block would
    // fail.
    reader.release();
    writer.release();
    EXPECT_FALSE(readerGone);
    EXPECT_FALSE(writerGone);
    // The name comes from the base class, as the test's subclasses do not override it.
    EXPECT_STREQ(second->getClassName(), "CDeviceCatalogReader");
    EXPECT_STREQ(third->getClassName(), "CDeviceCatalogWriter");
  }
  EXPECT_TRUE(readerGone);
  EXPECT_TRUE(writerGone);
}

TEST(DeviceEnumerator, WalksItsDevicesInOrder) {
  // The enumerator never calls a device: any distinct addresses do.
  std::vector<char> places(2);
  auto* first = reinterpret_cast<ILogicDevice*>(&places[0]);
  auto* second = reinterpret_cast<ILogicDevice*>(&places[1]);
  const CDeviceEnumerator devices(new CDeviceEnumerator::TDeviceList{first, second});
  // The position lives with the caller, which is why a const enumerator can be walked. getNext
  // moves it on by one and so ends the loop below; after two steps hasNext is false.
  CDeviceEnumerator::TIterator at = devices.getFirst();
  std::vector<ILogicDevice*> walked;
  while (devices.hasNext(at)) walked.push_back(devices.getNext(at));
  EXPECT_EQ(walked, (std::vector<ILogicDevice*>{first, second}));
  // A null device marks the end, so asking once too often is allowed and does not read beyond the
  // list.
  EXPECT_EQ(devices.getNext(at), nullptr) << "past the end";
}

// An empty list is valid and differs from a null one, which the next test shows to be an assertion
// failure.
TEST(DeviceEnumerator, OverNoDevicesHasNothingNext) {
  const CDeviceEnumerator devices(new CDeviceEnumerator::TDeviceList);
  EXPECT_FALSE(devices.hasNext(devices.getFirst()));
}

TEST(DeviceEnumerator, WithoutAListIsAnAssertionFailure) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CDeviceEnumerator devices(nullptr); }),
            "sddi/defaultconfig/cdeviceenumerator");
}

}  // namespace
}  // namespace logic_device_test
