// The machine sews, end to end on virtual time: the whole start-up series on
// the installed factory data, a combination of a straight stitch (10
// stitches) and a zigzag (12) loaded by the sewing screens' bus message in
// combination mode, and the operator's foot control worked through the
// simulated machine's network items. Nothing but the simulated points and
// the real subsystems runs between the pedal and the steppers: the safety
// circuit arms, the upper shaft control starts the drive at the pedal's
// speed, the needle position window fires every turn, stitch execution takes
// each command of the supply and the needle-position and feed steppers move
// to its coordinates through their stored mappings.
//
// What each stitch must do is worked out here from the combination and the
// stored tables: the needle position of an action is its accumulated X,
// centred in the pattern's swing; the feed is its Y step; the steppers'
// targets are those values through the axes' stored mm-to-step mappings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "axes/ffyi/ffy_messages.h"
#include "axes/npxi/npx_messages.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "emulator/pfe/stepper_point.h"
#include "emulator/pfei/item_messages.h"
#include "io/iopi/io_point_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/mssi/mss_msgs.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "start_up_run.h"
#include "stored_program_reader.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"
#include "storage/sddi/device_catalog_io.h"
#include "support/factory_dir.h"
#include "support/own_process.h"
#include "system/thm/thread_mgr.h"

VYX_NEEDS_OWN_PROCESS("SewingEndToEnd.*",
                      "a second system built in the same process hands the test's window receivers no edges");

namespace {

using oxf::VirtualClock;

// ---- the stored values the expectations are worked out from ----

std::string factoryFile(const std::string& name) {
  std::ifstream in(vyxtest::factoryDir() + "/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The number in <tag> of the stored object.
double storedValue(const std::string& file, const std::string& tag) {
  std::smatch match;
  const std::string text = factoryFile(file);
  EXPECT_TRUE(std::regex_search(text, match, std::regex("<" + tag + ">\\s*([-+0-9.eE]+)\\s*</" + tag + ">")))
      << tag << " in " << file;
  return match.empty() ? 0.0 : std::stod(match[1].str());
}

// The default of parameter `id` in a stored parameter set.
double storedDefault(const std::string& file, int id) {
  std::smatch match;
  const std::string text = factoryFile(file);
  EXPECT_TRUE(std::regex_search(text, match,
                                std::regex("<ID>" + std::to_string(id) + " </ID>[^]*?<Def>\\s*([-0-9.]+)\\s*</Def>")))
      << "parameter " << id << " in " << file;
  return match.empty() ? 0.0 : std::stod(match[1].str());
}

// An axis's stored mapping from mm to steps, rounded half away from zero.
struct SAxisMapping {
  double stepsPerMm = 0.0;
  double mmOrigin = 0.0;
  double stepOrigin = 0.0;
  static SAxisMapping of(const std::string& file) {
    SAxisMapping m;
    m.stepsPerMm = (storedValue(file, "DeviceUnitRangeMax") - storedValue(file, "DeviceUnitRangeMin")) /
                   (storedValue(file, "LogicalUnitRangeMax") - storedValue(file, "LogicalUnitRangeMin"));
    m.mmOrigin = storedValue(file, "LogicalUnitMappingOrigin");
    m.stepOrigin = storedValue(file, "DeviceUnitMappingOrigin");
    return m;
  }
  std::int32_t steps(double mm) const {
    const double x = stepsPerMm * (mm - mmOrigin);
    return static_cast<std::int32_t>(x >= 0.0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5)) +
           static_cast<std::int32_t>(stepOrigin);
  }
};

// ---- the combination ----

struct SStep {
  float x;
  float y;
};
using TPattern = std::vector<SStep>;

REZ::TElementPtr patternOf(const std::string& title, const TPattern& steps) {
  const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->setTitle(title);
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (const SStep& s : steps) segment->addChild(REZ::TElementPtr(new REZ::CAction(s.x, s.y, 0)));
  pattern->addChild(segment);
  return pattern;
}

TPattern straightStitch() { return TPattern(10, SStep{0.0F, 2.5F}); }
TPattern zigzagStitch(int stitches = 12) {
  TPattern steps;
  for (int i = 0; i < stitches; ++i) steps.push_back({i % 2 == 0 ? 1.5F : -1.5F, 1.0F});
  return steps;
}

// What one stitch asks of the axes: the needle position and the feed, mm.
struct SStitchTarget {
  double needleMm;
  double feedMm;
};

// The stitches of the patterns in order. Each action's needle position is
// its accumulated X, centred in its pattern's swing (the range the
// accumulated X spans from the pattern's start). Sewing starts with the
// needle on the combination's first action: the first stitch feeds from the
// start through the second action.
std::vector<SStitchTarget> stitchesOf(const std::vector<TPattern>& patterns) {
  std::vector<SStitchTarget> stitches;
  for (const TPattern& pattern : patterns) {
    double accumulated = 0.0;
    double low = 0.0;
    double high = 0.0;
    std::vector<double> positions;
    for (const SStep& step : pattern) {
      accumulated += step.x;
      low = std::min(low, accumulated);
      high = std::max(high, accumulated);
      positions.push_back(accumulated);
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      stitches.push_back({positions[i] - (low + high) / 2.0, pattern[i].y});
    }
  }
  stitches[1].feedMm += stitches[0].feedMm;
  stitches.erase(stitches.begin());
  return stitches;
}

// ---- what the test watches ----

struct SLastRequests {
  float needleMm;
  float feedMm;
};

// The needle position window's edges (counted), the needle-up window, the
// requests stitch execution sends to the axes and the answers to the foot
// control; it also works the network items as the operator does.
class CWatcher final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                       public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver,
                       public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver,
                       public MSSI::CMsgMSSResult::CMsgMSSResultReceiver,
                       public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender {
 public:
  static constexpr const char* kStitchWindow = "NPX_Enable";
  static constexpr const char* kNeedleUp = "USC_NeedleStopTop";

  CWatcher() {
    registerWindow(kStitchWindow, 0);
    registerWindow(kNeedleUp, 0);
  }
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& m) override {
    std::lock_guard lk(m_);
    if (m.getWindowName() == kNeedleUp) {
      needleUp_ = m.isInWindow();
    } else if (m.isInWindow()) {
      ++entries_;
    } else {
      ++exits_;
    }
  }
  void onMessage(NPXI::CMsgNPXMoveToPositionMm& m) override {
    std::lock_guard lk(m_);
    needleRequests_.push_back(m.Mm);
  }
  void onMessage(FFYI::CMsgFFYSetWorkFeedMm& m) override {
    std::lock_guard lk(m_);
    feedRequests_.push_back(m.getFeedMm());
  }
  void onCMsgMSSResult(MSSI::CMsgMSSResult& m) override {
    std::lock_guard lk(m_);
    results_.push_back(m.getState());
  }

  int entries() {
    std::lock_guard lk(m_);
    return entries_;
  }
  int exits() {
    std::lock_guard lk(m_);
    return exits_;
  }
  bool isNeedleUp() {
    std::lock_guard lk(m_);
    return needleUp_;
  }
  std::vector<std::int32_t> takeResults() {
    std::lock_guard lk(m_);
    return std::exchange(results_, {});
  }
  std::vector<float> needleRequests() {
    std::lock_guard lk(m_);
    return needleRequests_;
  }
  // The needle position and the feed stitch execution asked for last (the
  // needle stands at 0 before the first request).
  SLastRequests lastRequests() {
    std::lock_guard lk(m_);
    return {needleRequests_.empty() ? 0.0F : needleRequests_.back(),
            feedRequests_.empty() ? 0.0F : feedRequests_.back()};
  }
  std::vector<float> feedRequests() {
    std::lock_guard lk(m_);
    return feedRequests_;
  }

 private:
  std::mutex m_;
  int entries_ = 0;
  int exits_ = 0;
  bool needleUp_ = false;
  std::vector<std::int32_t> results_;
  std::vector<float> needleRequests_;
  std::vector<float> feedRequests_;
};

// The answers of the upper shaft control to the foot control.
constexpr std::int32_t kMssStarted = 1;
constexpr std::int32_t kMssStopped = 8;

class SewingEndToEnd : public apptest::StartUpRun {
 protected:
  // The upper shaft control's manager, as the entry installs it (once in a
  // process: it is never taken back).
  static void SetUpTestSuite() {
    if (USCI::IUpperShaftControlMGR::getInstance() == nullptr) {
      USCI::IUpperShaftControlMGR::setInstance(new USC::CUpperShaftControlMGR());
    }
  }
  void SetUp() override {
    StartUpRun::SetUp();
    runEntry();
    ASSERT_TRUE(capture_->has("******** Entering Sewing *********"));
    owner_ = std::make_unique<vyxtest::CWorkOwner>("E2ETEST", 12);
    THM::CThreadMgr::instance().registerThreadOwner(owner_.get());
    operator_ = std::make_unique<vyxtest::CRunner>(owner_->getThread());
    operator_->run([this] { watcher_ = std::make_unique<CWatcher>(); });
    // The speed slider stands at its top: the pedal alone sets the speed.
    item("aiSsuSlider", 255);
    VirtualClock::advance(500);
  }
  void TearDown() override {
    if (operator_) operator_->run([this] { watcher_.reset(); });
    operator_.reset();
    if (owner_) THM::CThreadMgr::instance().unregisterThreadOwner(owner_.get());
    owner_.reset();
    StartUpRun::TearDown();
    USCI::detail::resetLastState();
  }

  // A network item set as the operator does through the emulator.
  void item(const char* id, double value) {
    operator_->run([&] { (void)watcher_->CMsgPFEChangeItemValueSender::send(id, value); });
  }
  void pedal(double travel) { item("FootControlSensor", travel); }

  // The sewing screens switch to combination mode and load the combination.
  void loadCombination(const std::vector<TPattern>& patterns) {
    vyxtest::CRunner sewing(SWCI::getSewingControllerThread());
    bool combinationMode = false;
    sewing.run([&] {
      combinationMode =
          USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->setControlLinkValue(
              PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_MODE_IS_COMBINATION, new PARI::CVariant(true))),
              nullptr, true, true, false, PARI::TEMP);
    });
    ASSERT_TRUE(combinationMode);
    const REZ::TElementPtr program(new REZ::CCombination(0.0F, 0.0F));
    program->setTitle("straight and zigzag");
    int index = 0;
    for (const TPattern& pattern : patterns) program->addChild(patternOf("pattern " + std::to_string(index++), pattern));
    MSBI::IMsgBusMGR::instance()->getBus()->send(
        new MSBI::CMsgSewLoadNewCombination(SDDI::TCatalogReaderPtr(new apptest::CStoredProgramReader(program, 17))));
    VirtualClock::drain();
  }

  // A stepper's position in full steps (a step is four quarter steps).
  static std::int32_t stepperSteps(const char* name) {
    auto* point = dynamic_cast<PFE::CStepperOutputPoint*>(IOPI::getIOPointMGR()->getIOPoint(name));
    EXPECT_NE(point, nullptr) << name;
    if (point == nullptr) return INT32_MIN;
    return static_cast<std::int32_t>(std::lround(point->getPosition() * reductionOf(name) * 4.0));
  }
  static double reductionOf(const std::string& name) {
    std::smatch match;
    const std::string text = factoryFile("PFE/Network1.xml");
    EXPECT_TRUE(std::regex_search(
        text, match,
        std::regex("<Key>" + name + "</Key>[^]*?<Key>Reduction</Key>.*?<Value>([-0-9.]+)</Value>")))
        << name;
    return match.empty() ? 0.0 : std::stod(match[1].str());
  }

  // Lets the shaft turn tick by tick. At every exit from the needle
  // position window the needle stepper's position is the target of the
  // stitch whose window it was, and the feed stepper's the feed of the
  // stitch before (a feed goes out as the window is left and is carried out
  // in the feed's window of the next turn). Stops after `ticks` or once
  // `until` holds.
  void turn(int ticks, const std::function<bool()>& until = {}) {
    for (int i = 0; i < ticks; ++i) {
      VirtualClock::advance(10);
      const int exits = watcher_->exits();
      if (exits != exitsSeen_) {
        exitsSeen_ = exits;
        needleSteps_.push_back(stepperSteps("stNeedlePositionX"));
        requests_.push_back(watcher_->lastRequests());
        feedSteps_.push_back(stepperSteps("stFabricFeedY"));
        const std::int32_t speed = PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(-1);
        highestSpeed_ = std::max(highestSpeed_, speed);
      }
      if (until && until()) return;
    }
  }
  // Turns until `n` more stitches have passed their window's exit.
  void sewStitches(int n) {
    const int target = watcher_->exits() + n;
    turn(2000, [&] { return watcher_->exits() >= target; });
    ASSERT_EQ(watcher_->exits(), target) << "the shaft stopped turning";
  }

  std::unique_ptr<vyxtest::CWorkOwner> owner_;
  std::unique_ptr<vyxtest::CRunner> operator_;
  std::unique_ptr<CWatcher> watcher_;
  int exitsSeen_ = 0;
  std::vector<std::int32_t> needleSteps_;
  std::vector<std::int32_t> feedSteps_;
  std::int32_t highestSpeed_ = 0;
  std::vector<SLastRequests> requests_;
};

// Half travel: the safety circuit arms, the shaft control starts the drive at
// the pedal's speed (never above the stored maximum), the needle position
// window fires once a turn, and at every stitch stitch execution asks the
// axes for the command's needle position and feed, which the steppers take
// through their stored mappings. Let go in the zigzag, the drive stops with
// the needle up, the foot control is told and the next stitch waits in its
// window; pressed again, the shaft turns on from there.
TEST_F(SewingEndToEnd, ThePedalSewsTheCombinationStitchByStitchAndStopsNeedleUp) {
  const std::vector<TPattern> patterns{straightStitch(), zigzagStitch()};
  loadCombination(patterns);
  const std::vector<SStitchTarget> stitches = stitchesOf(patterns);
  const SAxisMapping needle = SAxisMapping::of("NPX/NPXOM2_CNPXHandler1.xml");
  const SAxisMapping feed = SAxisMapping::of("FFY/FFYOM2_CFFYHandler1.xml");
  const double maxSpeed = storedDefault("SWC/SwcParameters1.xml", PARI::SEW_MAX_SPEED);
  (void)watcher_->takeResults();
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive()) << "the safety circuit waits for the pedal";
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());

  pedal(0.5);
  turn(100, [&] { return watcher_->exits() > 0; });
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the pedal armed the safety circuit";
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "the shaft control started the drive";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStarted});
  // Through the straight stitch and into the zigzag.
  constexpr int kStraightStitches = 9;
  constexpr int kBeforeRelease = 15;
  sewStitches(kBeforeRelease - watcher_->exits());
  const std::int32_t speed = PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(-1);
  EXPECT_GT(speed, 100) << "the shaft turns at the pedal's speed";
  EXPECT_LT(speed, maxSpeed) << "half travel is below the full speed";
  EXPECT_LE(highestSpeed_, maxSpeed) << "never above the stored maximum speed";
  EXPECT_EQ(watcher_->entries(), watcher_->exits()) << "one window a turn";

  // Each stitch of the straight stitch: its needle position and feed as
  // stitch execution asked for them when the window was left, and the
  // steppers' targets through the stored mappings (the feed stepper takes a
  // feed in the feed window of the next turn, so its position at the next
  // exit shows it).
  ASSERT_EQ(requests_.size(), static_cast<std::size_t>(kBeforeRelease));
  ASSERT_EQ(feedSteps_.size(), static_cast<std::size_t>(kBeforeRelease));
  for (int i = 0; i < kStraightStitches; ++i) {
    SCOPED_TRACE("stitch " + std::to_string(i));
    EXPECT_FLOAT_EQ(requests_[i].needleMm, static_cast<float>(stitches[i].needleMm));
    EXPECT_FLOAT_EQ(requests_[i].feedMm, static_cast<float>(stitches[i].feedMm));
    EXPECT_EQ(needleSteps_[i], needle.steps(stitches[i].needleMm));
    EXPECT_EQ(feedSteps_[i + 1], feed.steps(stitches[i].feedMm));
  }
  // The zigzag: every feed request is the zigzag's, every needle request
  // one of its two centred positions, in turn.
  for (int i = kStraightStitches; i + 1 < kBeforeRelease; ++i) {
    SCOPED_TRACE("stitch " + std::to_string(i));
    EXPECT_FLOAT_EQ(requests_[i].feedMm, static_cast<float>(stitches[i].feedMm));
    EXPECT_EQ(feedSteps_[i + 1], feed.steps(stitches[i].feedMm));
  }
  const std::vector<float> swings = watcher_->needleRequests();
  ASSERT_GE(swings.size(), 4U) << "the zigzag swings the needle";
  for (std::size_t i = 0; i < swings.size(); ++i) {
    EXPECT_FLOAT_EQ(swings[i], static_cast<float>(stitches[kStraightStitches + i].needleMm)) << "request " << i;
  }
  // The needle stepper follows the requests: every position it reaches is a
  // requested target through the stored mapping, and it swings.
  std::vector<std::int32_t> reached;
  for (std::size_t i = kStraightStitches; i < needleSteps_.size(); ++i) {
    if (reached.empty() || reached.back() != needleSteps_[i]) reached.push_back(needleSteps_[i]);
  }
  const std::int32_t right = needle.steps(stitches[kStraightStitches].needleMm);
  const std::int32_t left = needle.steps(stitches[kStraightStitches + 1].needleMm);
  ASSERT_NE(right, left);
  EXPECT_GE(std::count(reached.begin(), reached.end(), right), 1);
  EXPECT_GE(std::count(reached.begin(), reached.end(), left), 1);
  for (const std::int32_t steps : reached) {
    EXPECT_TRUE(steps == 0 || steps == right || steps == left) << steps;
  }

  pedal(0.0);
  turn(300, [&] { return !USCI::CMsgUSCState::getLastStarted(); });
  turn(20);
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted()) << "the drive stopped";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStopped}) << "the foot control is told";
  EXPECT_TRUE(watcher_->isNeedleUp()) << "the shaft rests needle up";
  EXPECT_EQ(watcher_->entries(), watcher_->exits() + 1) << "the next stitch waits in its window";
  const int stopped = watcher_->exits();
  turn(100);
  EXPECT_EQ(watcher_->exits(), stopped) << "the shaft stands";

  // Pressed again: the shaft turns on from needle up; the stitch waiting in
  // its window is the first one finished.
  pedal(0.5);
  turn(100, [&] { return watcher_->exits() > stopped; });
  EXPECT_EQ(watcher_->exits(), stopped + 1);
  EXPECT_EQ(watcher_->entries(), watcher_->exits()) << "no window entered twice";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStarted});
  pedal(0.0);
  turn(300, [&] { return !USCI::CMsgUSCState::getLastStarted(); });
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
}

// Full travel: the speed is the lowest of the stored limits (the drive's
// maximum, the sewing sets' maximum speed and speed limit), and the shaft
// makes one stitch a turn at it.
TEST_F(SewingEndToEnd, FullTravelSewsAtTheLowestStoredSpeedLimitOneStitchATurn) {
  // Long enough for the whole run: the end of the combination stops the drive.
  loadCombination({zigzagStitch(200)});
  const double lowest = std::min({storedValue("UMS/UMS_CDrive1.xml", "MaxSpeed"),
                                  storedDefault("SWC/SwcParameters1.xml", PARI::SEW_MAX_SPEED),
                                  storedDefault("SWC/SwcParameters1.xml", PARI::SEW_SPEED_LIMIT)});
  ASSERT_GT(lowest, 0.0);
  pedal(1.0);
  // Up to speed.
  turn(300);
  const std::int32_t speed = PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(-1);
  EXPECT_NEAR(speed, lowest, lowest * 0.03) << "the lowest stored limit";
  // Six simulated seconds at that speed: a tenth of its turns a minute.
  const int before = watcher_->exits();
  turn(600);
  EXPECT_NEAR(watcher_->exits() - before, lowest / 10.0, 1.0) << "one stitch a turn";
  EXPECT_LE(highestSpeed_, lowest * 1.03);
  pedal(0.0);
  turn(300, [&] { return !USCI::CMsgUSCState::getLastStarted(); });
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
}

// The foot control unplugged: pressing its pedal starts nothing.
TEST_F(SewingEndToEnd, ThePedalOfAnUnpluggedFootControlDoesNothing) {
  loadCombination({zigzagStitch()});
  item("diFootControlConnected", 0);
  turn(100);
  (void)watcher_->takeResults();
  pedal(0.5);
  turn(300);
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_EQ(watcher_->exits(), 0) << "the shaft stands";
  const std::vector<std::int32_t> results = watcher_->takeResults();
  EXPECT_EQ(std::count(results.begin(), results.end(), kMssStarted), 0);
  EXPECT_TRUE(watcher_->feedRequests().size() <= 1U) << "at most the preparation of the first stitch";

  // Plugged in again, the same pedal sews.
  pedal(0.0);
  item("diFootControlConnected", 1);
  turn(100);
  pedal(0.5);
  turn(300, [&] { return watcher_->exits() > 0; });
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted());
  pedal(0.0);
  turn(300, [&] { return !USCI::CMsgUSCState::getLastStarted(); });
}

// The safety circuit's motor line held low (the network's line replaced by
// a constant 0): the pedal arms nothing and the drive never starts; the
// safety circuit says why at its default trace level.
class SewingWithTheMotorLineLow : public SewingEndToEnd {
 protected:
  void adjustDataRoot(vyxtest::CDataRoot& root) override {
    const std::string name = "PFE/Network1.xml";
    std::string text = root.read(name);
    const std::size_t point = text.find("<e><Key>diScActivationMainMotor</Key>");
    ASSERT_NE(point, std::string::npos);
    const std::string from = "<e><Key>Value</Key><Value v=\"Conjunction\">";
    const std::size_t begin = text.find(from, point);
    ASSERT_NE(begin, std::string::npos);
    // The conjunction's two references end where its expressions close.
    const std::string end = "</Expressions></Value></e>\n</Expressions></Value></e>\n";
    const std::size_t stop = text.find(end, begin);
    ASSERT_NE(stop, std::string::npos);
    text.replace(begin, stop + end.size() - begin,
                 "<e><Key>Value</Key><Value v=\"ConstantExpression\"><Attributes>\n"
                 "<e><Key>Value</Key><Value v=\"Attribute\"><Type>Float</Type><Value>0.0</Value></Value></e>\n"
                 "</Attributes><Expressions>\n</Expressions></Value></e>\n");
    root.write(name, text);
  }
};

VYX_NEEDS_OWN_PROCESS("SewingWithTheMotorLineLow.*",
                      "a second system built in the same process hands the test's window receivers no edges");

TEST_F(SewingWithTheMotorLineLow, ThePedalStartsNothingAndTheLowLineIsTraced) {
  loadCombination({zigzagStitch()});
  (void)watcher_->takeResults();
  pedal(0.5);
  turn(300);
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive()) << "the circuit never armed";
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  EXPECT_EQ(watcher_->exits(), 0) << "the shaft stands";
  const std::vector<std::int32_t> results = watcher_->takeResults();
  EXPECT_EQ(std::count(results.begin(), results.end(), kMssStarted), 0);
  EXPECT_TRUE(capture_->has(
      "USS/Warning/Processing> Input MotorStopControl low after the wait: the safety circuit stays inactive"))
      << "the reason is traced";
  pedal(0.0);
  turn(100);
}

}  // namespace
