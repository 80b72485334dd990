// The foot link against the simulated stitch-regulator sensor of the factory
// network, with the regulator foot attached ("AttachedPresserFootType" 3):
// the versions, the mode before and after the application is started, the
// sensor's resolution as the network sets it, and the fabric items counted
// at that resolution.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "emulator/pfe/emulator_fixture.h"
#include "emulator/pfe/klv_point.h"
#include "emulator/pfe/platform_emulator_mgr.h"
#include "emulator/pfei/item_messages.h"
#include "io/iopi/io_point_casts.h"
#include "klv_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/klv_commands.h"
#include "support/factory_dir.h"

namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

class KlvOnTheNetwork : public vyxtest::pfe::EmulatorRuntime {
 protected:
  void SetUp() override {
    EmulatorRuntime::SetUp();
    PFE::CKlvOutputPoint::resetShared();
    MSGI::startMessageDelivery();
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
    ASSERT_NE(point_, nullptr);
    asl_->run([this] { link.build(asl_->getReactiveThread(), *point_, phase_); });
  }
  void TearDown() override {
    asl_->run([this] { link.destroy(*point_); });
    gui_->run([this] { items_.reset(); });
    PFE::CKlvOutputPoint::resetShared();
    EmulatorRuntime::TearDown();
  }
  template <class T>
  T& make() {
    auto made = std::make_unique<T>(link.reader.get(), link.writer.get());
    T& kept = *made;
    link.commands.push_back(std::move(made));
    if constexpr (std::is_base_of_v<ASL::CKlvVersionsUser, T>) kept.setVersions(link.versions.get());
    return kept;
  }
  void setItem(const char* item, double value) {
    gui_->run([&] { (void)items_->send(item, value); });
  }
  Texts run(ASL::CKlvCommand& command) {
    asl_->run([&] { link.runner->addToCmdList(&command, &foot); });
    VirtualClock::advance(20);
    return foot.log.take();
  }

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
  EXPECT_EQ(run(xy), Texts{"xy 50 -25"}) << "0.02 mm a count";
  setItem("FabricPositionY", -0.525);
  EXPECT_EQ(run(xy), Texts{"xy 0 -1"}) << "0.015 mm more and the 0.01 mm left uncounted";
}

}  // namespace
