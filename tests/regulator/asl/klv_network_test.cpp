// The foot link against the simulated stitch-regulator sensor of the factory
// network, with the regulator foot attached ("AttachedPresserFootType" 3):
// the versions, the mode before and after the application is started, the
// sensor's resolution as the network sets it, the fabric items counted at
// that resolution, two firmware downloads of different images in one
// process, and the sensor self-test following the fabric items.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/klv_point.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "io/iopi/io_point_casts.h"
#include "activity_fixture.h"
#include "hex_image.h"
#include "klv_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/klv_commands.h"
#include "support/factory_dir.h"

namespace klv_network_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Two threads share the work: GUI sends the item changes that move the simulated fabric, and ASL
// owns the link, the activities and the parameter log. What is built on a thread is also released
// on it.
class KlvOnTheNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    // The simulated foot's state is reached through static functions and outlives a case, so it is
    // cleared both before and after each one.
    PFE::CKlvOutputPoint::resetShared();
    MSGI::startMessageDelivery();
    // The factory data is copied before the emulator is created, so that whatever its
    // initialization loads from the data root is already there.
    std::filesystem::copy(vyxtest::factoryDir(), root_.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    PFE::CPlatformEmulatorMGR::create();
    PFE::CPlatformEmulatorMGR::instance()->initialize(SYMI::TConfirmationTokenPtr());
    gui_ = &thread("GUI", 12);
    asl_ = &thread("ASL", 10);
    gui_->run([this] {
      items_ = std::make_unique<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>();
      (void)items_->send("AttachedPresserFootType", 3);
    });
    point_ = IOPI::castToUartDevice(IOPI::getIOPointMGR()->getIOPoint("uartKlv"));
    // A failed assertion leaves SetUp at once, so the dereference of the point below is reached
    // only with a valid one.
    ASSERT_NE(point_, nullptr);
    asl_->run([this] {
      // The link comes first because the activities are built on it; TearDown releases them in the
      // opposite order.
      link.build(asl_->getReactiveThread(), *point_, phase_);
      activities.build(asl_->getReactiveThread(), link, phase_);
      published = std::make_unique<vyxtest::asl::CParameterLog>();
    });
  }
  void TearDown() override {
    asl_->run([this] {
      published.reset();
      activities.destroy();
      link.destroy(*point_);
    });
    gui_->run([this] { items_.reset(); });
    PFE::CKlvOutputPoint::resetShared();
    EmulatorRuntime::TearDown();
  }
  template <class T>
  T& make() {
    // The command list of the link takes ownership, and the returned reference stays valid when
    // the list grows, since only the owning pointers move and not the commands.
    auto made = std::make_unique<T>(link.reader.get(), link.writer.get());
    T& kept = *made;
    link.commands.push_back(std::move(made));
    // Only commands derived from CKlvVersionsUser get the shared version record; the check at
    // compile time lets the other types go without a setVersions.
    if constexpr (std::is_base_of_v<ASL::CKlvVersionsUser, T>) kept.setVersions(link.versions.get());
    return kept;
  }
  void setItem(const char* item, double value) {
    gui_->run([&] { (void)items_->send(item, value); });
  }
  Texts run(ASL::CKlvCommand& command) {
    asl_->run([&] { link.runner->addToCmdList(&command, &foot); });
    // The exchange with the foot takes virtual time, so 20 ms pass before the reports are taken.
    // Taking them empties the log, and each run returns its own reports only.
    VirtualClock::advance(20);
    return foot.log.take();
  }
  // Runs the activity on the composite runner; its reports.
  Texts runActivity(ASL::CKlvCommand& activity, std::uint32_t ms = 20000) {
    // Activities go to the runner of ownerRunner, not to the link's runner that single commands
    // use. The default of 20 s virtual time is long enough for a complete download.
    asl_->run([&] { activities.ownerRunner->addToCmdList(&activity, &foot); });
    VirtualClock::advance(ms);
    return foot.log.take();
  }
  void onAsl(const std::function<void()>& job) { asl_->run(job); }
  // The table names one release for the emulated foot (bootloader 00.27,
  // hardware 00.30).
  void release(const char* application) {
    onAsl([&] {
      ASL::CUpdateTable& table = activities.download->getUpdateTable();
      // Emptying the table first leaves exactly one release in it, so a release named earlier in
      // the same case cannot be chosen.
      table.clearVersions();
      auto* entry = new ASL::CKlvVersionElement();
      // Revisions are written with a dot in the table, while the foot reports them and the image
      // files are named without it: "00.34" here belongs to KLVApplication0034.hex.
      entry->KLVApplicationrevision = application;
      entry->KLVBootloaderrevision = "00.27";
      entry->KLVHardwarerevision = "00.30";
      table.Versions.push_back(entry);
    });
  }
  void writeFile(const std::string& name, const std::string& text) {
    // Binary mode keeps the line ends as given. The stream is a temporary and closes at the end of
    // the statement, so the file is complete when this returns.
    std::ofstream(root_.path() + "/" + name, std::ios::binary) << text;
  }

  vyxtest::asl::CKlvActivityParts activities;
  std::unique_ptr<vyxtest::asl::CParameterLog> published;

  vyxtest::asl::CKlvLinkParts link;
  vyxtest::asl::CFootLog foot;

 private:
  vyxtest::CPhaseRecorder phase_;
  vyxtest::CRunner* gui_ = nullptr;
  vyxtest::CRunner* asl_ = nullptr;
  IOPI::IUartDevice* point_ = nullptr;
  std::unique_ptr<PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender> items_;
};

TEST_F(KlvOnTheNetwork, TheFootTellsItsVersionsItsModeAndItsResolution) {
  auto& version = make<ASL::CGetVersion>();
  for (char type : {'E', 'B', 'H'}) {
    // The type is static and not part of the command, so a single command object can ask for all
    // three versions one after the other.
    ASL::CGetVersion::setVersionType(type);
    EXPECT_EQ(run(version), Texts{"done"}) << type;
  }
  EXPECT_EQ(link.versions->getApplicationVersion(), "0033");
  EXPECT_EQ(link.versions->getBootloaderVersion(), "0027");
  EXPECT_EQ(link.versions->getHardwareRevision(), "0030");
  auto& mode = make<ASL::CGetMode>();
  EXPECT_EQ(run(mode), Texts{"mode p"});
  EXPECT_EQ(run(make<ASL::CStartApplication>()), Texts{"done"});
  EXPECT_EQ(run(mode), Texts{"mode a"});
  auto& resolution = make<ASL::CGetResolutionX>();
  // Three equal readings are demanded and earlier ones dropped, so the reported value cannot rest
  // on a reading left from before.
  resolution.setRequiredEqualReadings(3);
  resolution.clearReadings();
  EXPECT_EQ(run(resolution), Texts{"resolution 0.02"});
  EXPECT_EQ(link.versions->getSensorResolutionX(), 0.02F) << "millimetres per count";
}

TEST_F(KlvOnTheNetwork, TheSensorCountsTheFabricItemsInMillimetresAtItsResolution) {
  ASL::CGetVersion::setVersionType('E');
  (void)run(make<ASL::CGetVersion>());
  EXPECT_EQ(run(make<ASL::CStartApplication>()), Texts{"done"});
  auto& xy = make<ASL::CGetXYData>();
  EXPECT_EQ(run(xy), Texts{"xy 0 0"});
  setItem("FabricPositionX", 1.0);
  setItem("FabricPositionY", -0.51);
  // X gives 1.0 / 0.02 = 50 counts. Y gives -0.51 / 0.02 = -25.5, of which -25 are reported and
  // -0.01 mm stays behind for the next reading.
  EXPECT_EQ(run(xy), Texts{"xy 50 -25"}) << "0.02 mm a count";
  setItem("FabricPositionY", -0.525);
  // A reading tells the counts since the last one, so the unchanged X gives 0. Y moved by -0.015
  // mm, which with the -0.01 mm left makes -0.025 mm: one whole count.
  EXPECT_EQ(run(xy), Texts{"xy 0 -1"}) << "0.015 mm more and the 0.01 mm left uncounted";
}

TEST_F(KlvOnTheNetwork, TwoDownloadsOfDifferentImagesAreEachVerifiedAndStarted) {
  using vyxtest::asl::hexData;
  using vyxtest::asl::imageBytes;
  const vyxtest::asl::TBytes first = imageBytes(128, 0x20);
  const vyxtest::asl::TBytes second = imageBytes(96, 0x90);
  writeFile("KLVApplication0034.hex", hexData(0x0000, first, 16) + vyxtest::asl::hexEnd());
  // The hex file counts addresses in bytes and the flash in words, so byte address 0x0800 is word
  // 0x0400, the value used in the table below.
  writeFile("KLVApplication0035.hex", hexData(0x0800, second, 16) + vyxtest::asl::hexEnd());
  struct SImage {
    const char* release;
    std::uint16_t word;
    const vyxtest::asl::TBytes& bytes;
  };
  for (const SImage& image : {SImage{"00.34", 0x0000, first}, SImage{"00.35", 0x0400, second}}) {
    SCOPED_TRACE(image.release);
    release(image.release);
    // The initialization only reports that a download is needed; the download itself is a separate
    // activity that the case has to run.
    EXPECT_EQ(runActivity(*activities.init), Texts{"download"});
    EXPECT_EQ(runActivity(*activities.download), Texts{"done"}) << "verified word by word and started";
    EXPECT_TRUE(PFE::CKlvOutputPoint::isApplicationMode());
    for (std::uint16_t w = 0; w < image.bytes.size() / 2; ++w) {
      // Each flash word is made of two image bytes, the low one first: word 0 is byte 0 plus byte
      // 1 shifted up by eight bits.
      ASSERT_EQ(PFE::CKlvOutputPoint::flashWord(static_cast<std::uint16_t>(image.word + w)),
                image.bytes[2 * w] | image.bytes[2 * w + 1] << 8)
          << w;
    }
  }
  // The second image begins at word 0x0400 and does not cover word 0, so only an erase can have
  // turned this word back to 0xFFFF.
  EXPECT_EQ(PFE::CKlvOutputPoint::flashWord(0x0000), 0xFFFF) << "the second download erased the first image";
  EXPECT_EQ(runActivity(*activities.init), Texts{"application started"}) << "0035 is not downloaded twice";
}

TEST_F(KlvOnTheNetwork, TheSelfTestFollowsTheFabricItemsInMillimetres) {
  EXPECT_EQ(runActivity(*activities.init), Texts{"application started"}) << "the table names no release";
  onAsl([this] {
    // The interval is set before the test starts. At 100 ms a reading, the steps of 150 and 200 ms
    // below leave room for at least one reading after each change of the items.
    activities.test->KLV_GETXYDATA_TIME = 100;
    activities.test->setPublishing(true);
    activities.ownerRunner->addToCmdList(activities.test.get(), &foot);
    activities.test->startTest();
  });
  VirtualClock::advance(150);
  setItem("FabricPositionX", 2.0);
  setItem("FabricPositionY", 3.0);
  VirtualClock::advance(200);
  setItem("FabricPositionX", -1.0);
  VirtualClock::advance(200);
  Texts results;
  // The parameter log was created on the ASL thread and is read there too.
  onAsl([&] { results = published->take({245, 246, 247}); });
  ASSERT_GE(results.size(), 6u);
  EXPECT_EQ(Texts(results.begin(), results.begin() + 3), (Texts{"245=0", "246=0", "247=0"}));
  // The values are searched for instead of compared by position, because how many readings fall
  // between two item changes is not what this case checks.
  EXPECT_NE(std::find(results.begin(), results.end(), "245=2"), results.end());
  EXPECT_NE(std::find(results.begin(), results.end(), "246=-3"), results.end()) << "Y negated";
  // The test adds up the counts: 2.0 mm is 100 counts, the move to -1.0 mm adds -150, and -50
  // counts at 0.02 mm are -1 mm.
  EXPECT_NE(std::find(results.begin(), results.end(), "245=-1"), results.end()) << ::testing::PrintToString(results);
  onAsl([this] { activities.test->stopTest(SYMI::TConfirmationTokenPtr()); });
  VirtualClock::advance(100);
  // The log was last emptied after the initialization, so this single entry also shows that the
  // activity reported nothing while it was running and is done only once stopped.
  EXPECT_EQ(foot.log.take(), Texts{"done"});
}

}  // namespace
}  // namespace klv_network_test
