// The upper thread observer and the power-down observer on the factory
// network, from start-up: a stand-in of the sewing controller's main-drive
// composition makes the sewing control and votes before each start, the
// operator turns the shaft with the foot control's pedal. A change of the
// power-down input makes the drive write 0 to the main motor's output; with
// the upper thread monitor switched on and the thread sensor held at 0, the
// thread break is reported at the check that ends the pre-observing checks
// and the checks without thread after them, not before. The power-down and
// the thread break are also run once with the sewing controller's own
// main-drive composition in place of the stand-in: the control it makes in
// combination mode, and the start it votes for only when its conditions
// hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "composition_double.h"
#include "sewing_screens.h"
#include "start_up_run.h"
#include "support/string_log.h"
#include "system/thm/thread_mgr.h"

namespace thread_and_power_observers_run_test {
namespace {

using apptest::CCompositionDouble;
using apptest::lastPublished;
using oxf::VirtualClock;

// The stored counts of "UTOFum::CUpperThreadObserver" in the factory data.
constexpr std::uint32_t kPreObservingChecks = 10;
constexpr std::uint32_t kChecksWithoutThread = 5;

// What the test watches: every value written to "aoMainMotor" and the
// entries into the observer's check window since the drive last started.
class CWatcher final : public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver,
                       public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                       public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                       public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                       public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  CWatcher() {
    setItemIdFilter("aoMainMotor", true);
    registerWindow("UTO_ObservingTrigger", 0);
  }
  ~CWatcher() override { setItemIdFilter("aoMainMotor", false); }
  void onMessage(PFEI::CMsgPFEItemValueChanged& m) override {
    std::lock_guard lk(m_);
    motor_.push_back(m.Value);
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    if (!m.isInWindow()) return;
    std::lock_guard lk(m_);
    ++checks_;
  }
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& m) override {
    if (m.getState() != 1) return;
    std::lock_guard lk(m_);
    checks_ = 0;
  }
  std::vector<double> takeMotorValues() {
    std::lock_guard lk(m_);
    return std::exchange(motor_, {});
  }
  std::uint32_t checks() {
    std::lock_guard lk(m_);
    return checks_;
  }

 private:
  std::mutex m_;
  std::vector<double> motor_;
  std::uint32_t checks_ = 0;
};

// Every exception the exception manager propagates, as "type text".
class CExceptionLog final : public EXMI::IExceptionHandler {
 public:
  void handle(EXMI::IException& e) override {
    log.add(std::to_string(e.getTypeId()) + " " + e.getText());
  }
  vyxtest::CStringLog log;
};

class ObserversOnTheNetwork : public apptest::StartUpRun {
 protected:
  // Whether the sewing controller's own composition makes the control and
  // votes (a long zigzag loaded in combination mode, where it makes it)
  // instead of the stand-in.
  virtual bool withTheSewingControllersComposition() const { return false; }

  void SetUp() override {
    StartUpRun::SetUp();
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    exm_ = EXMI::IExmMGR::instance();
    ASSERT_NE(exm_, nullptr);
    exm_->registerHandler(&exceptions_);
    owner_ = std::make_unique<vyxtest::CWorkOwner>("SWCTEST", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    composition_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    const bool own = withTheSewingControllersComposition();
    bool made = own;
    composition_->run([&] {
      watcher_ = std::make_unique<CWatcher>();
      if (own) return;
      double_ = std::make_unique<CCompositionDouble>(manager_, owner_->getThread(), log_);
      made = double_->makeControl();
    });
    ASSERT_TRUE(made);
    item("aiSsuSlider", 255);
    VirtualClock::advance(1000);
    if (own) {
      ASSERT_TRUE(apptest::enterCombinationMode(*composition_));
      // Long enough that its end never stops the drive.
      apptest::loadCombination(apptest::zigzagCombination(2000));
      // The loaded program's warnings of the properties it lacks (its
      // scale and offset, added with their defaults) are no fault of the
      // observers: the scenarios see what comes after.
      for (const std::string& warning : exceptions_.log.take()) {
        ASSERT_NE(warning.find("A missing default property was added"), std::string::npos) << warning;
      }
    }
  }
  void TearDown() override {
    if (exm_ != nullptr) exm_->unregisterHandler(&exceptions_);
    if (composition_) {
      composition_->run([this] {
        if (double_) double_->releaseControl();
        USC::detail::releaseParameterSet();
        double_.reset();
        watcher_.reset();
      });
    }
    composition_.reset();
    if (owner_) THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    StartUpRun::TearDown();
    USCI::detail::resetLastState();
  }
  void item(const char* id, double value) {
    composition_->run([&] { (void)watcher_->CMsgPFEChangeItemValueSender::send(id, value); });
  }
  void upperThreadMonitor(bool on) {
    composition_->run([&] {
      (void)watcher_->CMsgPARChangeParameterSender::sendBool(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, on);
    });
    VirtualClock::advance(10);
    ASSERT_EQ(lastPublished(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON), on ? 1 : 0) << "the set's owner applied it";
  }
  // Presses the pedal and turns the shaft in small steps until `checks`
  // entries into the check window since the start, or the time is up; the
  // number of checks at the first step an exception was propagated in.
  std::optional<std::uint32_t> sewChecks(std::uint32_t checks) {
    item("FootControlSensor", 0.7);
    std::optional<std::uint32_t> reportedAt;
    for (int step = 0; step < 1000 && watcher_->checks() < checks; ++step) {
      VirtualClock::advance(10);
      if (!reportedAt && !exceptions_.log.entries().empty()) reportedAt = watcher_->checks();
    }
    return reportedAt;
  }
  void release() {
    item("FootControlSensor", 0);
    VirtualClock::advance(2000);
  }

  vyxtest::CStringLog log_;
  USC::CUpperShaftControlMGR manager_;
  EXMI::IExmMGR* exm_ = nullptr;
  CExceptionLog exceptions_;
  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> composition_;
  std::unique_ptr<CCompositionDouble> double_;
  std::unique_ptr<CWatcher> watcher_;

  // The scenarios that both compositions run.
  void powerDownWhileTheShaftTurns();
  void threadBreakAfterThePreObservingChecks();
};

void ObserversOnTheNetwork::powerDownWhileTheShaftTurns() {
  item("FootControlSensor", 0.7);
  VirtualClock::advance(3000);
  ASSERT_TRUE(USCI::CMsgUSCState::getLastStarted());
  const std::vector<double> running = watcher_->takeMotorValues();
  ASSERT_FALSE(running.empty());
  EXPECT_GT(running.back(), 0.0) << "the drive drives the turning shaft";

  VirtualClock::advance(500);
  for (double value : watcher_->takeMotorValues()) {
    EXPECT_GT(value, 0.0) << "nothing stops the motor while the pedal is held";
  }

  item("diPowerDownDetection", 1);
  VirtualClock::advance(10);
  const std::vector<double> afterPowerDown = watcher_->takeMotorValues();
  ASSERT_FALSE(afterPowerDown.empty()) << "the drive wrote its output at the power-down";
  EXPECT_EQ(afterPowerDown.front(), 0.0);
  release();
}

void ObserversOnTheNetwork::threadBreakAfterThePreObservingChecks() {
  upperThreadMonitor(true);
  item("diUto", 0);
  VirtualClock::advance(200);
  const std::uint32_t breakAt = kPreObservingChecks + kChecksWithoutThread;
  const std::optional<std::uint32_t> reportedAt = sewChecks(breakAt + 5);
  ASSERT_GE(watcher_->checks(), breakAt) << "the shaft turned";
  ASSERT_TRUE(reportedAt.has_value()) << "a thread break was reported";
  EXPECT_EQ(*reportedAt, breakAt) << "not during pre-observing, at the fifth check without thread after it";
  EXPECT_EQ(exceptions_.log.entries(),
            (std::vector<std::string>{std::to_string(EXMI::eVYX_ThreadBreak) + " Fehler UTO"}))
      << "once, and nothing else went wrong";
  release();
}

TEST_F(ObserversOnTheNetwork, APowerDownMakesTheDriveWriteZeroToTheMainMotorWhileTheShaftTurns) {
  powerDownWhileTheShaftTurns();
}

TEST_F(ObserversOnTheNetwork, WithTheMonitorOnAMissingThreadIsABreakAfterThePreObservingChecks) {
  threadBreakAfterThePreObservingChecks();
}

TEST_F(ObserversOnTheNetwork, WithTheMonitorOffAMissingThreadIsNoBreak) {
  upperThreadMonitor(false);
  item("diUto", 0);
  VirtualClock::advance(200);
  const std::uint32_t checks = kPreObservingChecks + kChecksWithoutThread + 5;
  EXPECT_FALSE(sewChecks(checks).has_value());
  EXPECT_GE(watcher_->checks(), checks) << "the shaft turned";
  EXPECT_TRUE(exceptions_.log.entries().empty());
  release();
}

// The same scenarios with the sewing controller's own main-drive
// composition: the system's upper shaft control manager, as the entry
// installs it.
class ObserversWithTheSewingControllersComposition : public ObserversOnTheNetwork {
 protected:
  bool withTheUpperShaftControlManager() const override { return true; }
  bool withTheSewingControllersComposition() const override { return true; }
};

TEST_F(ObserversWithTheSewingControllersComposition, APowerDownMakesTheDriveWriteZeroToTheMainMotorWhileTheShaftTurns) {
  powerDownWhileTheShaftTurns();
}

TEST_F(ObserversWithTheSewingControllersComposition,
       WithTheMonitorOnAMissingThreadIsABreakAfterThePreObservingChecks) {
  threadBreakAfterThePreObservingChecks();
}

}  // namespace
}  // namespace thread_and_power_observers_run_test
