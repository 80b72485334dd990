// The operating counters over a whole start on virtual time: what a process
// killed a minute after it started leaves in the EEPROM image is what the
// next start publishes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "emulator/pfe/sim_iic_device.h"
#include "machine/mac/machine_observer.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "start_up_run.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/pla/eeprom_device.h"
#include "support/eeprom_image.h"

namespace {

class OperatingCounters : public apptest::StartUpRun {
 protected:
  // The EEPROM device as the entry installs it, over the image a killed
  // process left when there is one.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    if (killedImage_) root.write(PFE::kEepromFileName, *killedImage_);
    FSAI::IEepromDevice::setInstance(new PLA::CEepromDevice());
    // The next process knows nothing of what this one published.
    PARI::detail::forgetLastParameterValues();
  }
  void releaseDataRoot() override { FSAI::IEepromDevice::deleteInstance(); }
  std::optional<std::string> killedImage_;
};

TEST_F(OperatingCounters, AProcessKilledAMinuteAfterItRunsKeepsTheMinuteForTheNextStart) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  constexpr std::size_t kPowerOnMinutes = PLA::CEepromDevice::headerAddress + 16;
  // Before the first minute tick nothing has been counted into the image.
  oxf::VirtualClock::advance(55000);
  EXPECT_EQ(vyxtest::wordAt(root_->read(PFE::kEepromFileName), kPowerOnMinutes), 0u) << "before the tick";
  oxf::VirtualClock::advance(6000);
  // A kill ends nothing in order: the image is what the file holds now,
  // read from the data root while the system still runs.
  killedImage_ = root_->read(PFE::kEepromFileName);
  EXPECT_EQ(vyxtest::wordAt(*killedImage_, kPowerOnMinutes), 1u) << "written at the minute tick";
  // This process goes on for another minute and ends in order, leaving 2
  // in the file; the next start finds the killed image in its place, so
  // what it publishes can only come from that image.
  oxf::VirtualClock::advance(MAC::CMachineObserver::kMinuteMs);
  stopRun();
  EXPECT_EQ(vyxtest::wordAt(root_->read(PFE::kEepromFileName), kPowerOnMinutes), 2u) << "the orderly end's image";
  restartOnTheSameDataRoot();
  ASSERT_EQ(vyxtest::wordAt(root_->read(PFE::kEepromFileName), kPowerOnMinutes), 1u) << "the killed image";
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::VYX_TIME_POWER_ON).value_or(-1), 1);
}

}  // namespace
