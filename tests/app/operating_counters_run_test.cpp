// The operating counters over a whole start on virtual time: what a process
// killed a minute after it started leaves in the EEPROM image is what the
// next start publishes, and the stitches the pedal sews through the sewing
// chain are what the counters hold after the next minute tick. The display
// settings the EEPROM keeps are the same at a new data root's first start
// as at the next.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfe/sim_iic_device.h"
#include "emulator/pfei/item_messages.h"
#include "machine/mac/machine_observer.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "sewing_at_the_machine.h"
#include "sewing_screens.h"
#include "start_up_run.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/pla/eeprom_device.h"
#include "support/eeprom_image.h"
#include "system/thm/thread_mgr.h"

namespace operating_counters_run_test {
namespace {

using oxf::VirtualClock;

// Where the counter record lies in the image: the power-on minutes first,
// the sewing stitches five words on.
constexpr std::size_t kPowerOnMinutes = PLA::CEepromDevice::headerAddress + 16;
constexpr std::size_t kSewingStitches = kPowerOnMinutes + 16;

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

TEST_F(OperatingCounters, TheDisplayBrightnessAndContrastAreTheSameAtTheFirstStartAsAtTheNext) {
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  const std::int32_t brightness = PARI::getLastPublishedLong(PARI::VYX_DISPLAY_BRIGHTNESS).value_or(-1);
  const std::int32_t contrast = PARI::getLastPublishedLong(PARI::VYX_DISPLAY_CONTRAST).value_or(-1);
  // The brightness a new EEPROM image holds; the contrast is the screen's
  // own, which it publishes at each activation.
  EXPECT_EQ(brightness, 85);
  EXPECT_EQ(contrast, 38);
  stopRun();
  restartOnTheSameDataRoot();
  runEntry();
  ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::VYX_DISPLAY_BRIGHTNESS).value_or(-1), brightness);
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::VYX_DISPLAY_CONTRAST).value_or(-1), contrast);
}

// The operator's side of a sewing run: counts the entries into the machine
// observer's counting window and works the network items through the
// emulator.
class CCountingWindowWatcher final
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CCountingWindowWatcher() { registerWindow(MAC::CMachineObserver::kWindowName, 0); }
  ~CCountingWindowWatcher() override { unregisterWindow(MAC::CMachineObserver::kWindowName); }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    if (m.isInWindow() && m.getWindowName() == MAC::CMachineObserver::kWindowName) ++entries;
  }
  std::atomic<int> entries{0};
};

class OperatingCountersWhileSewing
    : public apptest::TSewingAtTheMachine<OperatingCounters, CCountingWindowWatcher> {
 protected:
  // Lets virtual time pass in 10 ms steps until `until` holds, at most
  // `ticks` steps.
  template <class TUntil>
  void turnUntil(int ticks, TUntil until) {
    for (int i = 0; i < ticks && !until(); ++i) VirtualClock::advance(10);
  }
  static std::int32_t published(std::int32_t id) { return PARI::getLastPublishedLong(id).value_or(-1); }
};

// The pedal sews a dozen stitches and is let go; at the next minute tick
// the sewing group's counts, published and in the image, have grown by the
// entries into the counting window, and nothing went to the other groups.
TEST_F(OperatingCountersWhileSewing, TheStitchesThePedalSewsAreCountedToTheSewingGroup) {
  // A zigzag long enough that its end never stops the drive.
  ASSERT_TRUE(apptest::enterCombinationMode(*operator_));
  apptest::loadCombination(apptest::zigzagCombination(200));
  const std::int32_t sewingBefore = published(PARI::VYX_STITCHES_TOTAL_SEWING);
  const std::int32_t totalBefore = published(PARI::VYX_STITCHES_TOTAL);
  const std::int32_t minutesBefore = published(PARI::VYX_TIME_POWER_ON);
  ASSERT_GE(sewingBefore, 0) << "published after reading the EEPROM";
  item("FootControlSensor", 0.5);
  turnUntil(2000, [this] { return watcher_->entries >= 12; });
  ASSERT_GE(watcher_->entries, 12) << "the shaft turned";
  item("FootControlSensor", 0.0);
  turnUntil(300, [] { return !USCI::CMsgUSCState::getLastStarted(); });
  VirtualClock::advance(200);
  ASSERT_FALSE(USCI::CMsgUSCState::getLastStarted()) << "the drive stopped";
  const int sewn = watcher_->entries;
  // Standing through the next minute tick.
  VirtualClock::advance(MAC::CMachineObserver::kMinuteMs);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_SEWING), sewingBefore + sewn);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL), totalBefore + sewn);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_EMBROIDERY), 0);
  EXPECT_EQ(published(PARI::VYX_STITCHES_TOTAL_KLV), 0);
  EXPECT_EQ(published(PARI::VYX_TIME_POWER_ON), minutesBefore + 1) << "one minute ticked";
  const std::string image = root_->read(PFE::kEepromFileName);
  EXPECT_EQ(vyxtest::wordAt(image, kSewingStitches), static_cast<std::uint32_t>(sewingBefore + sewn));
  EXPECT_EQ(vyxtest::wordAt(image, kPowerOnMinutes), static_cast<std::uint32_t>(minutesBefore + 1));
}

}  // namespace
}  // namespace operating_counters_run_test
