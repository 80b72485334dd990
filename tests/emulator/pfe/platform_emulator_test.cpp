// The emulator's life: its start-up on the thread "PFE" before the program
// goes on, where it finds its network file, the IIC device it registers, and
// its tick, which starts with the first operating item's announcement.
#include "emulator/pfe/platform_emulator.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "emulator_fixture.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfe/tick_msg.h"
#include "emulator/pfei/item_messages.h"
#include "io/iopi/io_point_mgr.h"
#include "network_file.h"
#include "platform/oxf/virtual_clock.h"

namespace platform_emulator_test {
namespace {

using oxf::VirtualClock;

// A row pairs an import file name, written as a catalog would hold it, with the folder and file
// expected from it.
struct SImportCase {
  const char* importFileName;
  const char* folder;
  const char* file;
};

// The last backslash splits the name: what stands before it is the folder under V:, and what
// follows gets "1.xml" appended. So "A\\B\\Net" gives V:\A\B and Net1.xml. A name without a
// backslash serves as both, so "Machine" gives V:\Machine and Machine1.xml.
constexpr auto kImportCases = std::to_array<SImportCase>({
    {"Emulator\\Machine", "V:\\Emulator", "Machine1.xml"},
    {"Machine", "V:\\Machine", "Machine1.xml"},
    {"A\\B\\Net", "V:\\A\\B", "Net1.xml"},
});

TEST(NetworkFile, TheImportFileNameGivesTheFolderUnderTheDataRootAndTheFile) {
  for (const SImportCase& c : kImportCases) {
    const PFE::SNetworkFile where = PFE::networkFileOf(c.importFileName);
    EXPECT_EQ(where.folder, c.folder) << c.importFileName;
    EXPECT_EQ(where.file, c.file) << c.importFileName;
  }
}

class CTickCounter final : public PFE::CMsgPFETick::CMsgPFETickReceiver {
 public:
  void onMessage(PFE::CMsgPFETick&) override { ++ticks; }
  // Atomic because the receiver is made on "GUI" while the test body reads the count from its own
  // thread.
  std::atomic<int> ticks{0};
};

class CAnnouncements final : public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
 public:
  void onMessage(PFEI::CMsgPFEItemInitialized&) override { ++count; }
  std::atomic<int> count{0};
};

class Emulator : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    gui_ = &thread("GUI", 12);
  }
  // Sends one announcement from "GUI", a thread other than the emulator's. The sender is made,
  // used and reset on that thread; without the reset inside the run it would be destroyed on the
  // test's thread when the function returns.
  void announce(const std::string& itemId) {
    auto sender = makeOn<PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender>(*gui_);
    gui_->run([&] {
      sender->send(itemId, PFEI::eItemBinary, true, "", 0, 1, 0, 1, "");
      sender.reset();
    });
  }

  vyxtest::CRunner* gui_ = nullptr;
};

TEST_F(Emulator, ReadsTheNetworkFileThatTheCatalogNamesBeforeTheProgramGoesOn) {
  // Catalog and network file must both be in place before create(), which reads them during
  // start-up. The catalog's "Emulator\\Machine" leads to Emulator/Machine1.xml under the data
  // root.
  writeFactoryCatalog("Emulator\\Machine");
  std::filesystem::create_directories(root_.file("Emulator"));
  root_.write("Emulator/Machine1.xml",
              vyxtest::pfe::network(vyxtest::pfe::entry("A", vyxtest::pfe::constant("4"))));
  PFE::CPlatformEmulatorMGR::create();
  const PFE::CExpressionNamespace* network =
      PFE::CPlatformEmulatorMGR::instance()->getEmulator().getNetwork();
  // Nothing is run or advanced after create(), so the network must already be complete when that
  // call returns. The assertion also guards the look-up of "A" below.
  ASSERT_EQ(network->getExpressions().size(), 1u);
  EXPECT_EQ(network->getExpressions().at("A")->getCachedValue(), 4.0);
  EXPECT_FALSE(root_.exists(vyxtest::pfe::kFactoryCatalog)) << "the first start took it in";
}

TEST_F(Emulator, ACatalogWithoutTheEntryLeavesTheNetworkEmptyWithoutFault) {
  // Null writes a catalog that lacks the network's entry, unlike the next test, which writes no
  // catalog at all. Both must end with an empty network, no fault and the same trace line.
  writeFactoryCatalog(nullptr);
  PFE::CPlatformEmulatorMGR::create();
  EXPECT_TRUE(PFE::CPlatformEmulatorMGR::instance()->getEmulator().getNetwork()->getExpressions().empty());
  EXPECT_FALSE(PFE::CPlatformEmulatorMGR::instance()->hasNetworkFault());
  EXPECT_TRUE(lines_.has("the class catalog has no entry 'ExpressionNamespace': the network stays empty"));
}

TEST_F(Emulator, WithoutACatalogEntryItRunsWithAnEmptyNetwork) {
  PFE::CPlatformEmulatorMGR::create();
  PFE::CPlatformEmulator& emulator = PFE::CPlatformEmulatorMGR::instance()->getEmulator();
  ASSERT_NE(emulator.getNetwork(), nullptr);
  EXPECT_TRUE(emulator.getNetwork()->getExpressions().empty());
  EXPECT_FALSE(PFE::CPlatformEmulatorMGR::instance()->hasNetworkFault());
  EXPECT_TRUE(lines_.has("the class catalog has no entry 'ExpressionNamespace': the network stays empty"));
  EXPECT_STREQ(emulator.getActiveStateName(), "CPlatformEmulator_running");
  EXPECT_TRUE(emulator.isIn(*emulator.getRootState()));
}

TEST_F(Emulator, TicksEvery10MsOnlyAfterTheFirstAnnouncement) {
  MSGI::startMessageDelivery();
  auto counter = makeOn<CTickCounter>(*gui_);
  PFE::CPlatformEmulatorMGR::create();
  VirtualClock::advance(100);
  // Ten tick periods pass without an announcement and nothing is counted.
  EXPECT_EQ(counter->ticks, 0);
  announce("Knob");
  EXPECT_TRUE(PFE::CPlatformEmulatorMGR::instance()->getEmulator().isTicking());
  // Taken after the announcement, so that only ticks of the next 100 ms count: 100 / 10 = 10.
  const int before = counter->ticks;
  VirtualClock::advance(100);
  EXPECT_EQ(counter->ticks - before, 10);
  // Destroying the emulator must end the tick as well, so another 100 ms leaves the difference at
  // 10.
  PFE::CPlatformEmulatorMGR::destroy();
  VirtualClock::advance(100);
  EXPECT_EQ(counter->ticks - before, 10) << "no tick after the emulator went";
  gui_->run([&] { counter.reset(); });
}

TEST_F(Emulator, OnlyTheFirstAnnouncementReachesTheEmulator) {
  MSGI::startMessageDelivery();
  auto window = makeOn<CAnnouncements>(*gui_);
  PFE::CPlatformEmulatorMGR::create();
  // Taken once the emulator and the window both listen. The first announcement must lower it by
  // one, as the emulator gives up its own receiver.
  const std::uint32_t receivers = PFEI::CMsgPFEItemInitialized::getReceiverCount();
  announce("Knob");
  EXPECT_EQ(PFEI::CMsgPFEItemInitialized::getReceiverCount(), receivers - 1);
  announce("Pedal");
  // The window got both announcements, so the second was delivered although the emulator no longer
  // listened.
  EXPECT_EQ(window->count, 2);
  EXPECT_TRUE(PFE::CPlatformEmulatorMGR::instance()->getEmulator().isTicking());
  gui_->run([&] { window.reset(); });
}

TEST_F(Emulator, RegistersItsIicDeviceOnlyWithAPointManager) {
  PFE::CPlatformEmulatorMGR::create();
  EXPECT_NE(IOPI::getIOPointMGR()->getIOPoint("IO_IicDevice"), nullptr);
  PFE::CPlatformEmulatorMGR::destroy();
  // The device's name must leave the point manager together with the emulator.
  EXPECT_EQ(IOPI::getIOPointMGR()->getIOPoint("IO_IicDevice"), nullptr);
  // Without a point manager there is nowhere to register the device, yet start-up must still
  // succeed and provide a network.
  IOPI::deleteIOPointMGR();
  PFE::CPlatformEmulatorMGR::create();
  EXPECT_NE(PFE::CPlatformEmulatorMGR::instance()->getEmulator().getNetwork(), nullptr);
  PFE::CPlatformEmulatorMGR::destroy();
}

}  // namespace
}  // namespace platform_emulator_test
