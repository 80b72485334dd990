// The sewing control on the factory network, from start-up: a stand-in of the
// sewing controller's main-drive composition makes the control on a thread
// of its own and votes before each start, condition checking answers from
// the factory's condition sets, and the operator works the foot control's pedal
// through the simulated machine. The pedal arms the safety circuit and starts
// the shaft at the pedal's speed; released, the shaft stops in the needle
// stop window that parameter 39 selects, and the foot control is told 8. A
// toggle of the needle stop position moves the next stop to the other window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/mssi/mss_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "composition_double.h"
#include "start_up_run.h"
#include "support/string_log.h"
#include "system/thm/thread_mgr.h"

namespace upper_shaft_control_run_test {
namespace {

using oxf::VirtualClock;
using Lines = std::vector<std::string>;
using apptest::CCompositionDouble;
using apptest::lastPublished;

// What the test watches: the answers to the foot control, the run commands
// and the two needle stop windows.
class CWatcher final : public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
                       public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver,
                       public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                       public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender,
                       public MSSI::CMsgMSSToggleStopPosition::CMsgMSSToggleStopPositionSender {
 public:
  explicit CWatcher(vyxtest::CStringLog& log) : log_(log) {
    registerWindow("USC_NeedleStopTop", 0);
    registerWindow("USC_NeedleStopBottom", 0);
  }
  void onCMsgMSSResult(MSSI::CMsgMSSResult& m) override { log_.add("MSS " + std::to_string(m.getState())); }
  void onCMsgUMSMoveToWindow(UMSI::CMsgUMSMoveToWindow& m) override {
    log_.add("move " + (m.getWindowName().empty() ? std::string("-") : m.getWindowName()) + " " +
             std::to_string(m.getSpeed()));
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    std::lock_guard lk(m_);
    inWindow_[m.getWindowName()] = m.isInWindow();
  }
  bool isIn(const std::string& window) {
    std::lock_guard lk(m_);
    return inWindow_[window];
  }

 private:
  vyxtest::CStringLog& log_;
  std::mutex m_;
  std::map<std::string, bool> inWindow_;
};

// The watcher and the composition double hear on threads of their own, so
// only the order within each listener is fixed: the log is split by who
// heard the line.
struct Heard {
  Lines watcher;
  Lines control;
};
Heard byListener(const Lines& lines) {
  Heard heard;
  for (const std::string& line : lines) {
    const bool control = line == "vote" || line.rfind("started", 0) == 0 || line.rfind("stopped", 0) == 0;
    (control ? heard.control : heard.watcher).push_back(line);
  }
  return heard;
}

class UpperShaftControlOnTheNetwork : public apptest::StartUpRun {
 protected:
  void SetUp() override {
    StartUpRun::SetUp();
    runBefore();
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    owner_ = std::make_unique<vyxtest::CWorkOwner>("SWCTEST", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    composition_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    composition_->run([this] {
      double_ = std::make_unique<CCompositionDouble>(manager_, owner_->getThread(), log_);
      watcher_ = std::make_unique<CWatcher>(log_);
    });
  }
  void TearDown() override {
    composition_->run([this] {
      double_->releaseControl();
      USC::detail::releaseParameterSet();
      double_.reset();
      watcher_.reset();
    });
    composition_.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    StartUpRun::TearDown();
    USCI::detail::resetLastState();
  }
  // What ran in the process before the run the test watches.
  virtual void runBefore() {}
  bool withTheUpperShaftControlManager() const override { return withTheEntrysManager_; }
  void item(const char* id, double value) {
    composition_->run([&] { (void)watcher_->CMsgPFEChangeItemValueSender::send(id, value); });
  }
  // The double makes its control, and the speed slider goes to its top.
  void makeTheControl() {
    bool made = false;
    composition_->run([&] { made = double_->makeControl(); });
    ASSERT_TRUE(made);
    item("aiSsuSlider", 255);
    VirtualClock::advance(1000);
  }
  // The pedal pressed until the shaft runs steadily, then let go until it
  // stands.
  void sewOnce() {
    item("FootControlSensor", 0.7);
    VirtualClock::advance(3000);
  }
  void release() {
    item("FootControlSensor", 0);
    VirtualClock::advance(2000);
  }

  vyxtest::CStringLog log_;
  bool withTheEntrysManager_ = false;
  USC::CUpperShaftControlMGR manager_;
  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> composition_;
  std::unique_ptr<CCompositionDouble> double_;
  std::unique_ptr<CWatcher> watcher_;
};

TEST_F(UpperShaftControlOnTheNetwork, ThePedalSewsAtItsSpeedAndStopsInTheSelectedWindowThenInTheOther) {
  ASSERT_NO_FATAL_FAILURE(makeTheControl());
  EXPECT_EQ(log_.take(), (Lines{"MSS 7", "MSS 0"})) << "ready, then stopped at the foot control's first request";
  EXPECT_EQ(lastPublished(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP), 1) << "the factory's set: the needle stops up";

  sewOnce();
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the pedal armed the safety circuit";
  Heard heard = byListener(log_.take());
  EXPECT_EQ(heard.watcher, (Lines{"MSS 1", "move - 600"})) << "the pedal's full speed, lowered to SEW_MAX_SPEED";
  EXPECT_EQ(heard.control, (Lines{"vote", "started"}));
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_NEAR(lastPublished(PARI::VYX_CURRENT_SPEED), 600, 15) << "the shaft turns at the pedal's speed";

  release();
  heard = byListener(log_.take());
  EXPECT_EQ(heard.watcher, (Lines{"move USC_NeedleStopTop 25", "MSS 8"}));
  EXPECT_EQ(heard.control, (Lines{"stopped"}));
  // The stop is answered once the shaft is in the window; the speed
  // measured last may still fall into its final slow approach.
  EXPECT_LT(lastPublished(PARI::VYX_CURRENT_SPEED), 60) << "the shaft came down from the pedal's 600 rpm";
  EXPECT_TRUE(watcher_->isIn("USC_NeedleStopTop"));

  composition_->run([this] { (void)watcher_->CMsgMSSToggleStopPositionSender::send(); });
  EXPECT_EQ(lastPublished(PARI::SEW_NEEDLE_STOP_POSITION_IS_UP), 0) << "the set's owner applied the toggle";

  sewOnce();
  release();
  heard = byListener(log_.take());
  EXPECT_EQ(heard.watcher, (Lines{"MSS 1", "move - 600", "move USC_NeedleStopBottom 25", "MSS 8"}));
  EXPECT_EQ(heard.control, (Lines{"vote", "started", "stopped"}));
  EXPECT_TRUE(watcher_->isIn("USC_NeedleStopBottom"));
  EXPECT_FALSE(watcher_->isIn("USC_NeedleStopTop"));
  EXPECT_FALSE(capture_->has("Main Motor Blocked"));
}

// The same run after a whole run into Sewing with the entry's manager in the
// same process, stopped as the user stops the machine: the stopped machine
// left no manager behind, so the sewing controller of the run the test
// watches makes no control beside the composition double's, and the foot
// control's first request is answered as in a fresh process.
class UpperShaftControlAfterASewingRun : public UpperShaftControlOnTheNetwork {
 protected:
  void SetUp() override {
    withTheEntrysManager_ = true;
    UpperShaftControlOnTheNetwork::SetUp();
  }
  void runBefore() override {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    ASSERT_NE(USCI::IUpperShaftControlMGR::getInstance(), nullptr);
    withTheEntrysManager_ = false;
    restartOnTheSameDataRoot();
  }
};

TEST_F(UpperShaftControlAfterASewingRun, TheFootControlsFirstRequestIsAnsweredByTheOneControl) {
  EXPECT_EQ(USCI::IUpperShaftControlMGR::getInstance(), nullptr) << "the stopped machine took its manager back";
  ASSERT_NO_FATAL_FAILURE(makeTheControl());
  EXPECT_EQ(log_.take(), (Lines{"MSS 7", "MSS 0"})) << "ready, then stopped at the foot control's first request";
  EXPECT_FALSE(capture_->has("could not start MSS"));
  sewOnce();
  EXPECT_EQ(byListener(log_.take()).control, (Lines{"vote", "started"})) << "the pedal starts the shaft";
  release();
}

}  // namespace
}  // namespace upper_shaft_control_run_test
