// The upper shaft control's script commands on the factory network, from
// start-up: the sewing controller gives its sewing control back (as it does
// when it leaves a sewing mode), then a script on a working thread of its
// own makes the sewing control, starts the shaft at the fading speed through the real main drive
// and stops it again, softly and plainly, and releases the control.
// Condition checking answers from the factory's condition sets; the operator's key
// arms the safety circuit through the simulated machine.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "emulator/pfei/item_messages.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "shaftcontrol/usc/upper_shaft_control.h"
#include "shaftcontrol/usc/upper_shaft_control_emc.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usc/upper_shaft_control_pigmo.h"
#include "shaftcontrol/usc/upper_shaft_control_swc.h"
#include "shaftcontrol/usci/usc_cmds_support.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/swc_mode_changer.h"
#include "system/thm/thread_mgr.h"
#include "start_up_run.h"

namespace usc_cmds_run_test {
namespace {

using oxf::VirtualClock;
using usctest::fading;
using usctest::getControl;
using usctest::stopResume;

// Whether the shaft stands in the needle-up windows of the variants and in
// the paint tool's down window, and the operator's hand on the simulated
// machine.
class CWatcher final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                       public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  CWatcher() {
    for (const char* window : {USC::kNeedleStopTop, USC::kEmbroideryTop, USC::kPaintToolDown, USC::kPaintToolUp}) {
      registerWindow(window, 0);
    }
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    std::lock_guard lk(m_);
    inWindow_[m.getWindowName()] = m.isInWindow();
  }
  bool isIn(const std::string& window) {
    std::lock_guard lk(m_);
    return inWindow_[window];
  }
  bool inTop() { return isIn(USC::kNeedleStopTop); }

 private:
  std::mutex m_;
  std::map<std::string, bool> inWindow_;
};

class UscCommandsOnTheNetwork : public apptest::StartUpRun {
 protected:
  static void SetUpTestSuite() { usctest::registerControlCommands(); }
  // The manager the entry installs: the sewing controller makes its control
  // at the start, which the tests then take over.
  bool withTheUpperShaftControlManager() const override { return true; }
  void SetUp() override {
    StartUpRun::SetUp();
    runEntry();
    giveTheSewingControllersControlBack();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    owner_ = std::make_unique<vyxtest::CWorkOwner>("USCTEST", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    scripts_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    scripts_->run([this] {
      watcher_ = std::make_unique<CWatcher>();
    });
  }
  void TearDown() override {
    for (CMDI::CCmdExecuter* executer : executers_) executer->terminate();
    VirtualClock::drain();
    scripts_->run([this] {
      (void)USCI::IUpperShaftControlMGR::getInstance()->releaseControl(owner_->getThread());
      USC::detail::releaseParameterSet();
      watcher_.reset();
    });
    scripts_.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    StartUpRun::TearDown();
    USCI::detail::resetLastState();
  }

  // In a sewing mode the sewing controller holds the one control; it lets go
  // of it on its own thread, as it does when it leaves the mode.
  void giveTheSewingControllersControlBack() {
    auto* manager = dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->getItsCSwcModeChanger(), nullptr);
    SWC::ISewingController* controller = manager->getItsCSwcModeChanger()->getItsCSewingController();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(USCI::IUpperShaftControlMGR::getInstance()->getControl(manager->getThread()), nullptr)
        << "the sewing controller made its control at the start";
    vyxtest::CRunner(manager->getThread()).run([controller] { (void)controller->doUnregisterMainDrive(); });
    ASSERT_EQ(USCI::IUpperShaftControlMGR::getInstance()->getControl(manager->getThread()), nullptr);
  }
  // Starts the script on the script thread; its outcome is noted in
  // `outcome` as "successful@<ms>" or "failed@<ms>" of virtual time.
  void begin(const std::vector<vyxtest::CXmlCommand>& commands, vyxtest::CExecuterRecorder& outcome) {
    scripts_->run([&] {
      auto* executer = new CMDI::CCmdExecuter();
      ASSERT_TRUE(executer->loadScriptString(vyxtest::script(commands)));
      executers_.push_back(executer);
      (void)executer->execute(&outcome, false);
    });
  }
  // The ms from `since` to the one outcome, with its kind; "running" when
  // there is none.
  static std::string result(vyxtest::CExecuterRecorder& outcome, std::uint64_t since) {
    const std::vector<std::string> all = outcome.outcomes();
    if (all.empty()) return "running";
    const std::size_t at = all.front().find('@');
    return all.front().substr(0, at) + " after " + std::to_string(std::stoull(all.front().substr(at + 1)) - since);
  }
  static std::string kind(vyxtest::CExecuterRecorder& outcome) {
    const std::vector<std::string> all = outcome.outcomes();
    if (all.size() != 1) return "outcomes: " + std::to_string(all.size());
    return all.front().substr(0, all.front().find('@'));
  }
  // The operator presses the key of the safety circuit and lets go.
  void pressKey() {
    scripts_->run([this] { (void)watcher_->CMsgPFEChangeItemValueSender::send("SCKeySenseActive", 1.0); });
    VirtualClock::advance(50);
    scripts_->run([this] { (void)watcher_->CMsgPFEChangeItemValueSender::send("SCKeySenseActive", 0.0); });
    VirtualClock::advance(50);
  }
  // The operator's foot on the pedal (0 released).
  void pedal(double value) {
    scripts_->run([&] { (void)watcher_->CMsgPFEChangeItemValueSender::send("FootControlSensor", value); });
  }
  USCI::IUpperShaftControl* control() {
    return USCI::IUpperShaftControlMGR::getInstance()->getControl(owner_->getThread());
  }
  USC::CUpperShaftControlSWC* sewing() {
    return dynamic_cast<USC::CUpperShaftControlSWC*>(
        USCI::IUpperShaftControlMGR::getInstance()->getControl(owner_->getThread()));
  }

  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> scripts_;
  std::unique_ptr<CWatcher> watcher_;
  std::vector<CMDI::CCmdExecuter*> executers_;
};

TEST_F(UscCommandsOnTheNetwork, AScriptMakesTheSewingControlFadesInStopsPlainlyAndReleasesIt) {
  vyxtest::CExecuterRecorder made;
  begin({getControl("0")}, made);
  EXPECT_EQ(kind(made), "successful");
  ASSERT_NE(sewing(), nullptr) << "bound to the script's thread";
  VirtualClock::advance(1000);
  EXPECT_STREQ(sewing()->getActiveLeafName(), "CUpperShaftControlSWC_stopZero")
      << "the foot control answered the control's first request";

  pressKey();
  ASSERT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the key armed the safety circuit";
  vyxtest::CExecuterRecorder faded;
  std::uint64_t since = VirtualClock::nowMs();
  begin({fading("1000")}, faded);
  VirtualClock::advance(1000);
  EXPECT_EQ(kind(faded), "successful") << result(faded, since);
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "the drive runs";

  // The sewing control knows no soft stop: asked for one, it stops plainly,
  // in the needle-up window, and the command fails.
  vyxtest::CExecuterRecorder softly;
  since = VirtualClock::nowMs();
  begin({stopResume("1", "5000")}, softly);
  VirtualClock::advance(5000);
  EXPECT_EQ(kind(softly), "failed") << result(softly, since);
  EXPECT_NE(result(softly, since), "failed after 5000") << "ended by the stop, not by its time-out";
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_FALSE(USCI::CMsgUSCState::getLastSoftStop());
  EXPECT_TRUE(watcher_->inTop());

  // Once more, asked for a plain stop: the same stop now succeeds.
  pressKey();
  vyxtest::CExecuterRecorder plainly;
  since = VirtualClock::nowMs();
  begin({fading("1000"), stopResume("0", "5000"), getControl("-1")}, plainly);
  VirtualClock::advance(6000);
  EXPECT_EQ(kind(plainly), "successful") << result(plainly, since);
  EXPECT_TRUE(watcher_->inTop());
  EXPECT_EQ(sewing(), nullptr) << "the script released its control";
  EXPECT_FALSE(capture_->has("Main Motor Blocked"));
}

TEST_F(UscCommandsOnTheNetwork, TheEmbroideryControlSoftStopsAtItsTopAndResumesAfterTheResumeScript) {
  vyxtest::CExecuterRecorder made;
  begin({getControl("1")}, made);
  EXPECT_EQ(kind(made), "successful");
  VirtualClock::advance(1000);
  auto* embroidery = dynamic_cast<USC::CUpperShaftControlEMC*>(control());
  ASSERT_NE(embroidery, nullptr);
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_stop");

  pedal(0.7);
  VirtualClock::advance(3000);
  ASSERT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_run");
  ASSERT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "the pedal started the shaft";

  vyxtest::CExecuterRecorder softly;
  std::uint64_t since = VirtualClock::nowMs();
  begin({stopResume("1", "5000")}, softly);
  VirtualClock::advance(5000);
  EXPECT_EQ(kind(softly), "successful") << result(softly, since);
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_softstop");
  EXPECT_TRUE(USCI::CMsgUSCState::getLastSoftStop());
  EXPECT_TRUE(watcher_->isIn(USC::kEmbroideryTop)) << "held at the embroidery top";

  vyxtest::CExecuterRecorder resumed;
  since = VirtualClock::nowMs();
  begin({stopResume("-1", "5000")}, resumed);
  VirtualClock::advance(5000);
  EXPECT_EQ(kind(resumed), "successful") << result(resumed, since);
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_run");
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "running at the pedal's speed again";

  pedal(0);
  VirtualClock::advance(3000);
  EXPECT_STREQ(embroidery->getActiveLeafName(), "CUpperShaftControlEMC_stop");
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_FALSE(capture_->has("Main Motor Blocked"));
}

TEST_F(UscCommandsOnTheNetwork, ThePaintToolLowersItsPenLiftsItAndLowersItAgain) {
  vyxtest::CExecuterRecorder made;
  begin({getControl("3")}, made);
  EXPECT_EQ(kind(made), "successful");
  VirtualClock::advance(1000);
  auto* paintTool = dynamic_cast<USC::CUpperShaftControlPigmo*>(control());
  ASSERT_NE(paintTool, nullptr);
  EXPECT_STREQ(paintTool->getActiveLeafName(), "CUpperShaftControlPigmo_state_Stop");

  pedal(0.7);
  VirtualClock::advance(3000);
  EXPECT_STREQ(paintTool->getActiveLeafName(), "CUpperShaftControlPigmo_state_NeedleDown");
  EXPECT_TRUE(watcher_->isIn(USC::kPaintToolDown)) << "the pen is down";
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted());

  vyxtest::CExecuterRecorder lifted;
  std::uint64_t since = VirtualClock::nowMs();
  begin({stopResume("1", "5000")}, lifted);
  VirtualClock::advance(5000);
  EXPECT_EQ(kind(lifted), "successful") << result(lifted, since);
  EXPECT_TRUE(watcher_->isIn(USC::kPaintToolUp)) << "the pen is up";
  EXPECT_TRUE(USCI::CMsgUSCState::getLastSoftStop());

  vyxtest::CExecuterRecorder lowered;
  since = VirtualClock::nowMs();
  begin({stopResume("-1", "5000")}, lowered);
  VirtualClock::advance(5000);
  EXPECT_EQ(kind(lowered), "successful") << result(lowered, since);
  EXPECT_TRUE(watcher_->isIn(USC::kPaintToolDown)) << "the pen is down again";

  pedal(0);
  VirtualClock::advance(3000);
  EXPECT_STREQ(paintTool->getActiveLeafName(), "CUpperShaftControlPigmo_state_Stop");
  EXPECT_FALSE(capture_->has("Main Motor Blocked"));
}

}  // namespace
}  // namespace usc_cmds_run_test
