// The update cycle over the real save and restore charts, the storage
// devices of a temporary data root (its folder "PC_CARD" is the stick), the
// test EEPROM and the store: each restart is a new controller on the same
// EEPROM and store, as the next start of the machine makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "storage/sdd/device_mgr.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "update/auc/auc_controller_fixture.h"
#include "update/auc/auc_version.h"

namespace update_cycle_test {
namespace {

using auctest::TLines;
using AUC::CAutomaticUpdateController;

// Each answer, "<wanted> <sub mode> <run mode>".
class CPreferredModeLog final : public AUCI::IAUCPreferredModeCB {
 public:
  void onPreferredMode(bool wanted, std::int32_t subMode, std::int32_t runMode) override {
    log.add(std::to_string(wanted) + " " + std::to_string(subMode) + " " + std::to_string(runMode));
  }
  vyxtest::CStringLog log;
};

class UpdateCycle : public auctest::ControllerRuntime {
 protected:
  void SetUp() override {
    ControllerRuntime::SetUp();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    AUC::CAUCVersion::releaseThread();
    for (const char* name : {"PC_CARD", "PC_CARD/Backup", "Personal", "MyCombination"}) addDevice(name);
    root().write("sewhistory.bin", "history one");
  }
  void TearDown() override {
    dropController();
    oxf::VirtualClock::drain();
    for (const SDD::TProviderPtr& device : devices_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
    oxf::VirtualClock::drain();
    devices_.clear();
    SDDI::IDeviceMGR::uninstall();
    AUC::CAUCVersion::releaseThread();
    ControllerRuntime::TearDown();
  }
  const vyxtest::CDataRoot& root() const { return eeprom_->root(); }
  void addDevice(const std::string& name) {
    std::filesystem::create_directories(root().file(name));
    auto* device = new SDDWin32::CWin32FsDevice(name, false);
    devices_.emplace_back(device);
    SDDI::IDeviceMGR::getInstance()->registerDevice(device);
    oxf::VirtualClock::drain();
  }
  // The next start: a new controller with the real charts on the same
  // EEPROM and store, asked for the preferred mode first.
  std::string restart() {
    makeController(true);
    CPreferredModeLog answers;
    controller_->getPreferredMode(&answers);
    oxf::VirtualClock::drain();
    const TLines said = answers.log.take();
    return said.size() == 1 ? said.front() : "answers: " + std::to_string(said.size());
  }
  // Lets the restore or save of the mode run to its end and the controller
  // wait for the restart.
  void runOut() {
    for (int i = 0; i < 40 && auctest::gRestarts.load() == restartsBefore_; ++i) {
      oxf::VirtualClock::advance(1000);
      oxf::VirtualClock::drain();
    }
    restartsBefore_ = auctest::gRestarts.load();
  }

  // The first start: the save of sub mode 137, started by a command, ends
  // in the restart with the update asked for.
  void saveForUpdate() {
    EXPECT_EQ(restart(), "0 22 3");
    enterMode(137);
    startCommand();
    runOut();
    EXPECT_EQ(auctest::gRestarts.load(), 1);
    EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_UpdateSoftwareRequested);
    EXPECT_EQ(listener_.take(), (TLines{"response 1"}));
  }

  std::vector<SDD::TProviderPtr> devices_;
  int restartsBefore_ = 0;
};

TEST_F(UpdateCycle, SaveRestartRestoreRestartAndTheFirstModeOutsideShowsTheSuccessOnce) {
  saveForUpdate();
  EXPECT_TRUE(root().exists("PC_CARD/Backup/UserSettings.oba"));
  EXPECT_TRUE(root().exists("PC_CARD/Backup/AUCVersion.xml"));

  root().write("sewhistory.bin", "changed meanwhile");
  EXPECT_EQ(restart(), "1 22 3");
  EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_UpdateSoftwareSucceeded);
  enterMode(22, SYMI::eSetup);
  runOut();
  EXPECT_EQ(auctest::gRestarts.load(), 2);
  EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_RestoreUserdataSucceeded);
  EXPECT_EQ(root().read("sewhistory.bin"), "history one");
  // No response: nobody asked.
  EXPECT_TRUE(listener_.take().empty());

  EXPECT_EQ(restart(), "0 22 3");
  enterMode(0, SYMI::eSewing);
  EXPECT_EQ(listener_.take(), (TLines{"box 0 VYX_UPD_UPDATE_SUCCEEDED"}));
  EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_UpToDate);
  leaveMode();
  enterMode(0, SYMI::eSewing);
  EXPECT_TRUE(listener_.take().empty());
}

TEST_F(UpdateCycle, ThreeRestoresOfABackupWithoutItsSettingsGiveUpAndTheNextStartSaysSo) {
  saveForUpdate();
  std::filesystem::remove(root().file("PC_CARD/Backup/UserSettings.oba"));

  // Each of the first two failures waits for its box's answer; the count
  // is stored before the box comes, and the start after the third loads it.
  EXPECT_EQ(restart(), "1 22 3");
  enterMode(22);
  for (std::uint32_t failure = 1; failure <= 2; ++failure) {
    oxf::VirtualClock::drain();
    EXPECT_EQ(listener_.take(), (TLines{"box 0 VYX_UPD_INVALID_FILES"})) << failure;
    EXPECT_EQ(controller_->getNumberOfFailedRestores(), failure);
    answer(0);
  }
  runOut();
  EXPECT_EQ(auctest::gRestarts.load(), 2);
  EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_RestoreUserdateFailed);
  EXPECT_TRUE(listener_.take().empty());

  EXPECT_EQ(restart(), "0 22 3");
  EXPECT_EQ(controller_->getNumberOfFailedRestores(), 3u);
  enterMode(0, SYMI::eSewing);
  EXPECT_EQ(listener_.take(), (TLines{"box 0 VYX_UPD_RESTORE_FAILED"}));
  EXPECT_EQ(updateWord(), CAutomaticUpdateController::eUS_UpToDate);
}

}  // namespace
}  // namespace update_cycle_test

