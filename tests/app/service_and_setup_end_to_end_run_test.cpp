// The service and setup windows, end to end on virtual time: the whole
// start-up on the installed factory data with the Ctrl key held, so that the
// machine starts in Service; a technician's touches on the headless screen
// run the stitch-width motor's test from its page, whose standard script
// moves the real stepper through the axis's script commands, and the page
// shows the run and its result; a sewer's touches and knob turn in Setup
// change the speed limit, and a second run on the same data root finds it
// saved. Nothing but the screen's input, the knob's network item and the
// real subsystems runs between the touches and what the test reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/application_main.h"
#include "axes/ffyi/ffy_cmds.h"
#include "axes/npxi/npx_cmds.h"
#include "axes/ttai/tta_cmds.h"
#include "core/msgi/msg_factory.h"
#include "emulator/pfe/stepper_point.h"
#include "io/iopi/io_point_mgr.h"
#include "knob_hand.h"
#include "machine/mac/machine_controller_mgr.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/virtual_clock.h"
#include "reference_screen.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "sewing_screen_run.h"
#include "support/environment_kept.h"
#include "system/sym/sub_system_runner.h"
#include "system/sym/system_mgr.h"
#include "ui/main/uicmirel1/sub_app_service.h"
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/step_models.h"

namespace service_and_setup_end_to_end_run_test {
namespace {

using oxf::VirtualClock;

// Run modes and sub modes of the chain.
constexpr std::int32_t kService = 2;
constexpr std::int32_t kSetup = 3;
constexpr std::int32_t kIdle = 1;
constexpr std::int32_t kStitchWidthMotor = 71;
constexpr std::int32_t kSettingsSewing = 138;
constexpr std::int32_t kSpeedLimit = 307;

// Points of the screens touched: the main menu's "5", the motors menu's
// "a", the motor page's start/stop and end buttons; Setup's sewing tile,
// the sewing page's back button and the setup menu's back button.
constexpr peg::PegPoint kMotorsButton{240, 123};
constexpr peg::PegPoint kStitchWidthLetter{112, 138};
constexpr peg::PegPoint kStartStop{243, 77};
constexpr peg::PegPoint kEndButton{440, 248};
constexpr peg::PegPoint kSewingTile{300, 58};
constexpr peg::PegPoint kSewingBack{31, 146};
constexpr peg::PegPoint kSetupBack{30, 143};

// Where the stitch-width stepper came to rest, in its point's positions,
// move by move from the moment it is watched. Told on the axis's thread;
// read on the test's.
class CStepperRests final : public PFE::CStepperOutputPoint::IMoveEndListener {
 public:
  explicit CStepperRests(PFE::CStepperOutputPoint& point) : point_(point) { point_.setMoveEndListener(this); }
  ~CStepperRests() { point_.setMoveEndListener(nullptr); }
  CStepperRests(const CStepperRests&) = delete;
  CStepperRests& operator=(const CStepperRests&) = delete;

  void onMoveEnded(PFE::CStepperOutputPoint& /*point*/) override {
    std::lock_guard lk(m_);
    rests_.push_back(point_.getPosition());
  }
  std::vector<double> rests() {
    std::lock_guard lk(m_);
    return rests_;
  }

 private:
  PFE::CStepperOutputPoint& point_;
  std::mutex m_;
  std::vector<double> rests_;
};

// A stepper's rests: out below its zero first (the stitch width's left,
// the tension open), then above (right, closed), and last back at zero.
void expectBelowThenAboveThenZero(const std::vector<double>& rests) {
  ASSERT_GE(rests.size(), 3U) << "the stepper moved out, across and back";
  const auto [low, high] = std::minmax_element(rests.begin(), rests.end());
  EXPECT_LT(*low, 0.0) << "out below its zero";
  EXPECT_GT(*high, 0.0) << "out above its zero";
  EXPECT_LT(low - rests.begin(), high - rests.begin()) << "below first";
  EXPECT_NEAR(rests.back(), 0.0, 1e-6) << "back at its zero";
}

class ServiceAndSetupEndToEnd : public apptest::CSewingScreenRun {
 protected:
  void SetUp() override {
    // The script commands of the motor tests, as the entry registers them
    // (for each run: the start-up run forgets them at the run's end).
    CMDI::registerCommands();
    FFYI::registerCommands();
    NPXI::registerCommands();
    TTAI::registerCommands();
    MACI::detail::resetLastSystemMode();
    ctrlHeld_ = std::make_unique<vyxtest::CEnvironmentKept>();
    ctrlHeld_->set("VYX_CTRL_HELD", "1");
    CSewingScreenRun::SetUp();
  }
  void TearDown() override {
    rests_.reset();
    releaseTheKnobs();
    CSewingScreenRun::TearDown();
    ctrlHeld_.reset();
    MACI::detail::resetLastSystemMode();
  }

  UICMirel1::CUISubAppService* serviceApp() {
    auto* mainApp = dynamic_cast<UICMirel1::CUIMainApp*>(UICI::IUICMGR::instance()->getMainApp());
    return mainApp != nullptr ? mainApp->getSubAppService() : nullptr;
  }
  // The script runner's status and whether it runs (window thread).
  std::string status() {
    std::string text;
    onWindowThread([&] { text = serviceApp()->getScriptRunner()->getStatus(); });
    return text;
  }
  bool scriptRuns() {
    bool runs = false;
    onWindowThread([&] { runs = serviceApp()->getScriptRunner()->isRunning(); });
    return runs;
  }
  // The start/stop button's model: its value and whether it is selected
  // (the button's sunken look).
  std::pair<float, bool> startStop() {
    std::pair<float, bool> seen{-1.0F, false};
    onWindowThread([&] {
      UICSrc::CUICSrcModelStartStop* model = serviceApp()->getModelStartStop();
      seen = {model->getValue(), model->isSelected()};
    });
    return seen;
  }
  // What takes a touch at the point (a hidden end button leaves the page
  // under it there).
  peg::PegThing* takesTouchAt(const peg::PegPoint& at) {
    peg::PegThing* thing = nullptr;
    onWindowThread([&] { thing = widgetAt(at); });
    return thing;
  }
  // Whether the end button, as the page showed it when it opened, takes a
  // touch at its place.
  bool showsTheEndButton() { return endButton_ != nullptr && takesTouchAt(kEndButton) == endButton_; }

  // Up to Service/Idle with the main menu drawn.
  void startInService() {
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Service::Idle *********"));
    ASSERT_TRUE(passUntil(2000, [] { return systemMode() == std::make_pair(kService, kIdle); }));
    VirtualClock::advance(500);
  }
  // From the main menu to the stitch-width motor's page.
  void openStitchWidthPage() {
    touch(kMotorsButton);
    touch(kStitchWidthLetter);
    ASSERT_TRUE(passUntil(1000, [] { return systemMode() == std::make_pair(kService, kStitchWidthMotor); }));
    VirtualClock::advance(200);
    endButton_ = takesTouchAt(kEndButton);
    ASSERT_NE(endButton_, nullptr);
  }
  void watchStitchWidthStepper() { watchStepper("stNeedlePositionX", rests_); }
  static void watchStepper(const char* name, std::unique_ptr<CStepperRests>& rests) {
    auto* point = dynamic_cast<PFE::CStepperOutputPoint*>(IOPI::getIOPointMGR()->getIOPoint(name));
    ASSERT_NE(point, nullptr) << name;
    rests = std::make_unique<CStepperRests>(*point);
  }
  // The sewer's hand on the panel's knobs, put there at the first turn.
  void turnKnob(int code, int ticks) {
    if (!knobs_) knobs_ = std::make_unique<apptest::CKnobHand>();
    knobs_->turn(code, ticks);
  }
  // The sewer's hand off the knobs: its thread goes before the system's.
  void releaseTheKnobs() { knobs_.reset(); }
  // The orderly end: every subsystem terminates in its turn and nothing is
  // left running.
  void expectAnOrderlyEnd() {
    rests_.reset();
    releaseTheKnobs();
    CSewingScreenRun::expectAnOrderlyEnd();
  }

  std::unique_ptr<vyxtest::CEnvironmentKept> ctrlHeld_;
  peg::PegThing* endButton_ = nullptr;
  std::unique_ptr<CStepperRests> rests_;
  std::unique_ptr<apptest::CKnobHand> knobs_;
};

// The technician's run of the stitch-width motor's test from its page, and
// the sewer's speed limit kept over a restart.
TEST_F(ServiceAndSetupEndToEnd, AMotorTestRunsFromItsPageAndASetupValueIsKeptOverARestart) {
  startInService();
  apptest::expectScreenEquals(shownScreen(), "service_main_menu.png");

  // "5", then "a": the machine enters the stitch-width motor's sub mode and
  // its page shows, with nothing started.
  openStitchWidthPage();
  EXPECT_EQ(status(), "") << "the status line is empty as the page opens";
  EXPECT_EQ(startStop(), std::make_pair(0.0F, false));
  EXPECT_NE(endButton_, takesTouchAt(kStartStop)) << "the end button is a widget of its own";

  // The start/stop button: the runner loads the member and runs it; the
  // button is sunken, the end button hidden and the status "Running...".
  watchStitchWidthStepper();
  touch(kStartStop);
  EXPECT_TRUE(scriptRuns());
  EXPECT_EQ(status(), UICSrc::CUICSrcScriptRunner::kRunning);
  EXPECT_EQ(startStop(), std::make_pair(1.0F, true)) << "the button is sunken";
  EXPECT_FALSE(showsTheEndButton()) << "the end button is hidden while the test runs";

  // The script moves the stepper out to either side and back to the
  // centre, then ends: "Successful!".
  ASSERT_TRUE(passUntil(10000, [this] { return !scriptRuns(); })) << "the script ends";
  VirtualClock::advance(200);
  EXPECT_EQ(status(), UICSrc::CUICSrcScriptRunner::kSuccessful);
  const std::vector<double> rests = rests_->rests();
  expectBelowThenAboveThenZero(rests);
  ASSERT_FALSE(rests.empty());
  EXPECT_NEAR(*std::min_element(rests.begin(), rests.end()), -*std::max_element(rests.begin(), rests.end()), 1e-6)
      << "as far to either side";
  EXPECT_EQ(startStop(), std::make_pair(0.0F, false)) << "the button is up";
  EXPECT_TRUE(showsTheEndButton()) << "the end button shows again";
  apptest::expectScreenEquals(shownScreen(), "service_motor_passed.png");

  // The end button sends the cancel confirmation; 150 ms later the
  // service returns to Idle and the motors menu shows again.
  touch(kEndButton);
  EXPECT_EQ(systemMode(), std::make_pair(kService, kStitchWidthMotor)) << "not before 150 ms";
  VirtualClock::advance(100);
  EXPECT_EQ(systemMode(), std::make_pair(kService, kIdle));
  VirtualClock::advance(200);
  apptest::expectScreenEquals(shownScreen(), "service_motors_menu.png");

  // Setup: the sewing tile, a quarter turn of knob 1 back (the speed limit
  // sweeps 1300 a rotation, to steps of 10, from its default 1000), the
  // page's back button and the menu's, which leaves Setup for Service.
  requestMode(kSetup, kIdle);
  ASSERT_TRUE(passUntil(2000, [] { return systemMode() == std::make_pair(kSetup, kIdle); }));
  VirtualClock::advance(500);
  touch(kSewingTile);
  ASSERT_TRUE(passUntil(1000, [] { return systemMode() == std::make_pair(kSetup, kSettingsSewing); }));
  VirtualClock::advance(200);
  EXPECT_EQ(PARI::getLastPublishedLong(kSpeedLimit), std::optional<std::int32_t>(1000));
  turnKnob(1, -24);
  VirtualClock::advance(300);
  const std::optional<std::int32_t> turned = PARI::getLastPublishedLong(kSpeedLimit);
  ASSERT_TRUE(turned.has_value());
  EXPECT_NEAR(*turned, 1000 - 1300 / 4, 5) << "a quarter of a rotation back, to a step of 10";
  EXPECT_EQ(*turned % 10, 0);
  touch(kSewingBack);
  VirtualClock::advance(200);
  touch(kSetupBack);
  ASSERT_TRUE(passUntil(2000, [] { return systemMode().first == kService; })) << "Setup is left";
  VirtualClock::advance(500);
  expectAnOrderlyEnd();

  // The next run, without the key held, on the same data root: the speed
  // limit is the one the sewer left.
  ctrlHeld_->set("VYX_CTRL_HELD", nullptr);
  MACI::detail::resetLastSystemMode();
  restartOnTheSameDataRoot();
  runEntry();
  VirtualClock::advance(500);
  EXPECT_EQ(PARI::getLastPublishedLong(kSpeedLimit), turned) << "the speed limit is kept";
  expectAnOrderlyEnd();
}

// The thread-tension motor's page ("c"), the pinning position's ("e") and
// the stitch-length motor's ("g"): each button runs its motor's member to
// "Successful!"; the tension's stepper goes to either end of its range and
// back to its zero, the pinning position leaves the stitch width centred
// and the tension at zero, and the feed's stepper goes forward, backward
// and back to its zero.
TEST_F(ServiceAndSetupEndToEnd, TheTensionPinningAndLengthPagesRunTheirMotorsToSuccess) {
  startInService();
  touch(kMotorsButton);
  std::unique_ptr<CStepperRests> tension;
  watchStepper("stThreadTension", tension);
  std::unique_ptr<CStepperRests> feed;
  watchStepper("stFabricFeedY", feed);
  struct SPage {
    peg::PegPoint letter;
    std::int32_t subMode;
  };
  for (const SPage& page : {SPage{{185, 51}, 74}, SPage{{230, 152}, 78}, SPage{{118, 227}, 70}}) {
    SCOPED_TRACE(page.subMode);
    touch(page.letter);
    ASSERT_TRUE(passUntil(1000, [&] { return systemMode() == std::make_pair(kService, page.subMode); }));
    VirtualClock::advance(200);
    touch(kStartStop);
    EXPECT_EQ(status(), UICSrc::CUICSrcScriptRunner::kRunning);
    ASSERT_TRUE(passUntil(20000, [this] { return !scriptRuns(); })) << "the script ends";
    EXPECT_EQ(status(), UICSrc::CUICSrcScriptRunner::kSuccessful);
    touch(kEndButton);
    VirtualClock::advance(300);
    ASSERT_EQ(systemMode(), std::make_pair(kService, kIdle));
  }
  expectBelowThenAboveThenZero(tension->rests());
  // The feed forward first: its rests the other way round go below first.
  std::vector<double> feeds = feed->rests();
  for (double& rest : feeds) rest = -rest;
  expectBelowThenAboveThenZero(feeds);
  tension.reset();
  feed.reset();
  expectAnOrderlyEnd();
}

// Without the stitch-width motor's member in the standard scripts the
// start loads nothing: the status names the script, no test runs, the
// button stays up and the end button stays.
class ServiceWithoutTheMotorScript : public ServiceAndSetupEndToEnd {
 protected:
  // The member is renamed in the installed archive (its name stands in the
  // member's header and in the directory, of the same length), so that the
  // archive has none of that name.
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    ServiceAndSetupEndToEnd::adjustDataRoot(root);
    const std::string archive = "servicescriptsstandard.zip";
    const std::string member = "TestSteppingMotorNPX.xml";
    std::string bytes = root.read(archive);
    int renamed = 0;
    for (std::size_t at = bytes.find(member); at != std::string::npos; at = bytes.find(member, at)) {
      bytes.replace(at, member.size(), "TestSteppingMotorNPX.old");
      ++renamed;
    }
    ASSERT_EQ(renamed, 2) << "the header's name and the directory's";
    root.write(archive, bytes);
  }
};

TEST_F(ServiceWithoutTheMotorScript, TheStartShowsTheScriptThatFailedToLoadAndTheButtonStaysUp) {
  startInService();
  openStitchWidthPage();
  watchStitchWidthStepper();
  touch(kStartStop);
  VirtualClock::advance(1500);
  EXPECT_EQ(status(), "Failed to Load: servicescriptsstandard.zip|TestSteppingMotorNPX.xml");
  EXPECT_FALSE(scriptRuns());
  EXPECT_EQ(startStop(), std::make_pair(0.0F, false)) << "the button stays up";
  EXPECT_TRUE(showsTheEndButton()) << "the end button stays";
  EXPECT_TRUE(rests_->rests().empty()) << "the stepper stands";
  expectAnOrderlyEnd();
}

// Two runs of the machine in one process, as the test processes run them:
// the message classes the first run's entry registered end with that run.
// The buttonhole calibration's script, which page 6c runs as it shows, names
// one of them: with it the script sets both sensitivities; in the second
// run, which registers none, the script does not load, as in a run alone,
// and the sensitivities stay as they were.
class ServiceAfterARunWithMessageClasses : public ServiceAndSetupEndToEnd {
 protected:
  void SetUp() override {
    // Every command of the calibration's script, for each run.
    VYX::registerCommandClasses();
    ServiceAndSetupEndToEnd::SetUp();
  }
  // From the main menu to page 6c, which starts the calibration as it shows.
  void openButtonholeCalibration() {
    touch({390, 123});
    touch({239, 66});
    ASSERT_TRUE(passUntil(1000, [] { return systemMode() == std::make_pair(kService, kButtonholeCalibration); }));
  }
  static constexpr std::int32_t kButtonholeCalibration = 93;
  static constexpr const char* kNotLoaded = "no message class registered for class: CMsgSRCTestResponse";
};

TEST_F(ServiceAfterARunWithMessageClasses, TheNextRunWithoutThemRunsNoScriptThatNamesThem) {
  const std::vector<std::string> before = MSGI::IMsgFactory::instance().getClassNames();
  VYX::registerMessageClasses();
  startInService();
  openButtonholeCalibration();
  EXPECT_TRUE(passUntil(3000, [] {
    return PARI::getLastPublishedLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A) == std::optional<std::int32_t>(132);
  })) << "the calibration's script ran";
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), std::optional<std::int32_t>(127));
  EXPECT_FALSE(capture_->has(kNotLoaded));
  expectAnOrderlyEnd();

  // The machine stopped and its system ended; a new one starts.
  TearDown();
  SetUp();
  EXPECT_EQ(MSGI::IMsgFactory::instance().getClassNames(), before);
  startInService();
  const std::optional<std::int32_t> sensitivityA = PARI::getLastPublishedLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A);
  openButtonholeCalibration();
  EXPECT_TRUE(passUntil(3000, [this] { return capture_->has(kNotLoaded); })) << "the script did not load";
  VirtualClock::advance(2000);
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A), sensitivityA);
  EXPECT_NE(PARI::getLastPublishedLong(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B), std::optional<std::int32_t>(127));
  expectAnOrderlyEnd();
}

}  // namespace
}  // namespace service_and_setup_end_to_end_run_test
