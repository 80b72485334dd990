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
// Where the steppers went is what the simulated steppers tell at the end of
// each move, on their axes' threads: every position they came to rest at,
// whatever the test's thread was doing then.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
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
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_mode_changer.h"
#include "sewing/controller/swci/sewing_controller_mgr.h"
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "shaftcontrol/usci/usc_state_msg.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "sewing_at_the_machine.h"
#include "sewing_screens.h"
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
#include "support/text_search.h"
#include "system/sym/sub_system_runner.h"
#include "system/thm/thread_mgr.h"
#include "ui/sewing/uicsew/stitch_editor.h"

namespace sewing_end_to_end_run_test {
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
  const std::vector<std::string> match =
      vyxtest::firstMatch(factoryFile(file), "<" + tag + ">\\s*([-+0-9.eE]+)\\s*</" + tag + ">");
  EXPECT_FALSE(match.empty()) << tag << " in " << file;
  return match.empty() ? 0.0 : std::stod(match[1]);
}

// The default of parameter `id` in a stored parameter set.
double storedDefault(const std::string& file, int id) {
  const std::vector<std::string> match = vyxtest::firstMatch(
      factoryFile(file), "<ID>" + std::to_string(id) + " </ID>[^]*?<Def>\\s*([-0-9.]+)\\s*</Def>");
  EXPECT_FALSE(match.empty()) << "parameter " << id << " in " << file;
  return match.empty() ? 0.0 : std::stod(match[1]);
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

// The stitches of the patterns in order, one less than the actions: each
// action's needle position is its accumulated X, centred in its pattern's
// swing (the range the accumulated X spans from the pattern's start), its
// feed its Y step. The combination's first action is its start skip, which
// the sewing command assembly never sews on its own: it folds the origins
// and the start skip into the stitch after it, which keeps the start's X and
// feeds both steps (`CProcessor::CCommandIterator::makeSewCommand`). In
// combination mode the later patterns join the one before, so their first
// actions are stitches of their own. A pattern's last action, its segment's
// stop skip, is sewn at the needle position of the stitch before it (the
// same function).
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
    // The last action is the segment's stop skip, which the assembly sews
    // where the stitch before it ended.
    if (pattern.size() > 1) stitches.back().needleMm = stitches[stitches.size() - 2].needleMm;
  }
  stitches[1].feedMm += stitches[0].feedMm;
  stitches.erase(stitches.begin());
  return stitches;
}

// ---- what the test watches ----

// One turn through the needle position window: the requests stitch
// execution sent to the axes from the window's entry up to the next entry
// (the needle position goes out at the entry, the feed as the window is
// left).
struct SWindowSeen {
  std::vector<float> needleMm;
  std::vector<float> feedMm;
};

// Where a simulated stepper came to rest, in full steps (a step is four
// quarter steps), move by move from the moment it is watched: its position
// then, and the position each move left it at. Told on the axis's thread;
// read on the test's.
class CStepperRests final : public PFE::CStepperOutputPoint::IMoveEndListener {
 public:
  // `reduction`: the point's gear reduction, positions to steps.
  CStepperRests(PFE::CStepperOutputPoint& point, double reduction) : point_(point), reduction_(reduction) {
    std::lock_guard lk(m_);
    rests_.push_back(steps());
    point_.setMoveEndListener(this);
  }
  ~CStepperRests() { point_.setMoveEndListener(nullptr); }
  CStepperRests(const CStepperRests&) = delete;
  CStepperRests& operator=(const CStepperRests&) = delete;

  void onMoveEnded(PFE::CStepperOutputPoint& /*point*/) override {
    std::lock_guard lk(m_);
    rests_.push_back(steps());
  }
  std::vector<std::int32_t> rests() {
    std::lock_guard lk(m_);
    return rests_;
  }

 private:
  std::int32_t steps() { return static_cast<std::int32_t>(std::lround(point_.getPosition() * reduction_ * 4.0)); }

  PFE::CStepperOutputPoint& point_;
  const double reduction_;
  std::mutex m_;
  std::vector<std::int32_t> rests_;
};

// The needle position window's edges, the needle-up window, the requests
// stitch execution sends to the axes (kept per window) and the answers to
// the foot control; it also works the network items as the operator does.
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
      windows_.emplace_back();
    } else {
      ++exits_;
    }
  }
  void onMessage(NPXI::CMsgNPXMoveToPositionMm& m) override {
    std::lock_guard lk(m_);
    current().needleMm.push_back(m.Mm);
  }
  void onMessage(FFYI::CMsgFFYSetWorkFeedMm& m) override {
    std::lock_guard lk(m_);
    current().feedMm.push_back(m.getFeedMm());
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
  std::vector<SWindowSeen> windows() {
    std::lock_guard lk(m_);
    return windows_;
  }
  // Requests before the first window (the preparation of the first stitch).
  SWindowSeen beforeSewing() {
    std::lock_guard lk(m_);
    return before_;
  }

 private:
  SWindowSeen& current() { return windows_.empty() ? before_ : windows_.back(); }

  std::mutex m_;
  int entries_ = 0;
  int exits_ = 0;
  bool needleUp_ = false;
  std::vector<std::int32_t> results_;
  SWindowSeen before_;
  std::vector<SWindowSeen> windows_;
};

// The answers of the upper shaft control to the foot control.
constexpr std::int32_t kMssStarted = 1;
constexpr std::int32_t kMssStopped = 8;

class SewingEndToEnd : public apptest::TSewingAtTheMachine<apptest::StartUpRun, CWatcher> {
 protected:
  void TearDown() override {
    // The simulated steppers go with the system; the machine is at rest.
    needleRests_.reset();
    feedRests_.reset();
    TSewingAtTheMachine::TearDown();
  }

  void pedal(double travel) { item("FootControlSensor", travel); }

  // From now on, where the needle position and feed steppers come to rest.
  // Before the pedal: the first stitch is prepared then.
  void watchSteppers() {
    needleRests_ = watchStepper("stNeedlePositionX");
    feedRests_ = watchStepper("stFabricFeedY");
  }
  static std::unique_ptr<CStepperRests> watchStepper(const char* name) {
    auto* point = dynamic_cast<PFE::CStepperOutputPoint*>(IOPI::getIOPointMGR()->getIOPoint(name));
    EXPECT_NE(point, nullptr) << name;
    if (point == nullptr) return nullptr;
    return std::make_unique<CStepperRests>(*point, reductionOf(name));
  }

  // The sewing screens switch to combination mode and load the combination.
  // The switch is a change request of `SEW_MODE_IS_COMBINATION`, which the
  // sewing controller's in-operation hands to the stitch program processor.
  // Before, the machine holds the pattern the sewing screen loaded at the
  // start, whose first stitch is prepared: where the feed stepper stands is
  // the feed it was asked for last.
  void loadCombination(const std::vector<TPattern>& patterns) {
    feedBeforeLoad_ = stepperSteps("stFabricFeedY");
    ASSERT_TRUE(apptest::enterCombinationMode(*operator_)) << "combination mode";
    const REZ::TElementPtr program(new REZ::CCombination(0.0F, 0.0F));
    program->setTitle("straight and zigzag");
    int index = 0;
    for (const TPattern& pattern : patterns) program->addChild(patternOf("pattern " + std::to_string(index++), pattern));
    apptest::loadCombination(program);
  }

  // What the axes are asked for and where the steppers come to rest, in
  // order: each value once, as long as it stays.
  struct SAxisSequences {
    std::vector<float> needleMm;
    std::vector<float> feedMm;
    std::vector<std::int32_t> needleSteps;
    std::vector<std::int32_t> feedSteps;
  };
  template <class T>
  static void append(std::vector<T>& sequence, T value) {
    if (sequence.empty() || sequence.back() != value) sequence.push_back(value);
  }
  // Stitches 0 to `count` - 1 of the table. Before the first stitch the
  // needle is centred and the feed the one asked for before the load: the
  // first stitch's feed is sent only when it differs from that.
  SAxisSequences expectedOf(const std::vector<SStitchTarget>& stitches, int count) const {
    const SAxisMapping needle = SAxisMapping::of("NPX/NPXOM2_CNPXHandler1.xml");
    const SAxisMapping feed = SAxisMapping::of("FFY/FFYOM2_CFFYHandler1.xml");
    SAxisSequences expected;
    expected.needleSteps.push_back(needle.steps(0.0));
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
      const auto needleMm = static_cast<float>(stitches[k].needleMm);
      const auto feedMm = static_cast<float>(stitches[k].feedMm);
      if (!expected.needleMm.empty() || needleMm != 0.0F) append(expected.needleMm, needleMm);
      if (!expected.feedMm.empty() || feed.steps(feedMm) != feedBeforeLoad_) append(expected.feedMm, feedMm);
      append(expected.needleSteps, needle.steps(needleMm));
      append(expected.feedSteps, feed.steps(feedMm));
    }
    return expected;
  }
  // What the watcher saw and where the steppers came to rest since they
  // were watched. Stitch execution sends an axis a request only when its
  // target changes, or asks again for the target it asked for last while
  // the stepper has not reported reaching it: that asks for nothing new, so
  // a request equal to the one before it is not counted. A move that ends
  // where the stepper stood moves nothing.
  SAxisSequences sentAndReached(const std::vector<SWindowSeen>& seen) const {
    SAxisSequences sent;
    for (const SWindowSeen& window : seen) {
      for (const float mm : window.needleMm) append(sent.needleMm, mm);
      for (const float mm : window.feedMm) append(sent.feedMm, mm);
    }
    if (needleRests_) {
      for (const std::int32_t steps : needleRests_->rests()) append(sent.needleSteps, steps);
    }
    if (feedRests_) {
      for (const std::int32_t steps : feedRests_->rests()) append(sent.feedSteps, steps);
    }
    return sent;
  }
  template <class T>
  static std::vector<T> prefix(std::vector<T> all, std::size_t n) {
    all.resize(std::min(all.size(), n));
    return all;
  }

  // Stitches 0 to `count` - 1 as the watcher saw them against the table:
  // the requests, in order, are the table's changes, and the steppers came
  // to rest at the table's targets one after the other, at each of them and
  // nowhere else. The order is compared, not the window a request falls in:
  // the window edges and the requests reach the watcher from different
  // threads.
  void expectStitches(const std::vector<SWindowSeen>& seen, const std::vector<SStitchTarget>& stitches,
                      int count) const {
    ASSERT_LE(static_cast<std::size_t>(count), stitches.size());
    ASSERT_TRUE(needleRests_ && feedRests_) << "the steppers are watched";
    const SAxisSequences expected = expectedOf(stitches, count);
    const SAxisSequences sent = sentAndReached(seen);
    // The stitches after the last compared one may have sent theirs too.
    EXPECT_EQ(prefix(sent.needleMm, expected.needleMm.size()), expected.needleMm) << "the needle positions sent";
    EXPECT_EQ(prefix(sent.feedMm, expected.feedMm.size()), expected.feedMm) << "the feeds sent";
    // Every target of the compared stitches was reached; the stitches after
    // them may have moved the steppers on, to the table's next targets
    // (after the whole table the combination starts again).
    const SAxisSequences all = expectedOf(stitches, static_cast<int>(stitches.size()));
    EXPECT_EQ(prefix(sent.needleSteps, all.needleSteps.size()), prefix(all.needleSteps, sent.needleSteps.size()))
        << "where the needle stepper came to rest";
    EXPECT_GE(sent.needleSteps.size(), expected.needleSteps.size()) << "the needle stepper reached every target";
    EXPECT_EQ(prefix(sent.feedSteps, all.feedSteps.size()), prefix(all.feedSteps, sent.feedSteps.size()))
        << "where the feed stepper came to rest";
    EXPECT_GE(sent.feedSteps.size(), expected.feedSteps.size()) << "the feed stepper reached every target";
  }
  // The needle came to rest at the table's targets and nowhere else, and
  // then, as the combination starts again, at its first stitch's position:
  // the number of its swings is the table's.
  void expectTheSwingsThenTheStartAgain(const std::vector<SStitchTarget>& stitches) const {
    std::vector<std::int32_t> swings = expectedOf(stitches, static_cast<int>(stitches.size())).needleSteps;
    swings.push_back(SAxisMapping::of("NPX/NPXOM2_CNPXHandler1.xml").steps(stitches.front().needleMm));
    EXPECT_EQ(prefix(sentAndReached(watcher_->windows()).needleSteps, swings.size()), swings)
        << "the needle's swings, then the start again";
  }
  // Nothing but the table was asked of the axes: every request sent is the
  // table's next change, and all of them have been sent but the last
  // stitch's, whose window may not have come yet.
  void expectNothingButTheTableSent(const std::vector<SWindowSeen>& seen,
                                    const std::vector<SStitchTarget>& stitches) const {
    const SAxisSequences expected = expectedOf(stitches, static_cast<int>(stitches.size()));
    const SAxisSequences sent = sentAndReached(seen);
    EXPECT_EQ(sent.needleMm, prefix(expected.needleMm, sent.needleMm.size())) << "the needle positions sent";
    EXPECT_GE(sent.needleMm.size() + 1, expected.needleMm.size()) << "the needle positions sent";
    EXPECT_EQ(sent.feedMm, prefix(expected.feedMm, sent.feedMm.size())) << "the feeds sent";
    EXPECT_GE(sent.feedMm.size() + 1, expected.feedMm.size()) << "the feeds sent";
  }

  // Runs `question` on the sewing controller's thread and answers its answer.
  static bool onSewingThread(const std::function<bool()>& question) {
    bool answer = false;
    vyxtest::CRunner(SWCI::getSewingControllerThread()).run([&] { answer = question(); });
    return answer;
  }
  // The sewing controller is idle: its main drive does not run and its
  // stitch manager has gone back to editing the combination.
  static bool sewingControllerIsIdle() {
    return onSewingThread([] {
      auto* manager = dynamic_cast<SWC::CSewingControllerMGR*>(SWCI::ISewingControllerMGR::getInstance());
      if (manager == nullptr || manager->getItsCSwcModeChanger() == nullptr) return false;
      SWC::ISewingController* controller = manager->getItsCSwcModeChanger()->getItsCSewingController();
      return controller != nullptr && !controller->isMainDriveRunning() &&
             manager->getItsCStitchManager()->isEditing();
    });
  }
  // Asks for the end of the run and lets virtual time pass (bounded) until
  // the entry has ended; answers whether it did.
  bool endTheRun() {
    operator_->run([this] { watcher_.reset(); });
    MAC::CMachineControllerMGR::onTerminationRequest();
    for (int i = 0; i < 100 && !entry_->ended(); ++i) VirtualClock::advance(100);
    return entry_->ended();
  }

  // A stepper's position in full steps (a step is four quarter steps).
  static std::int32_t stepperSteps(const char* name) {
    auto* point = dynamic_cast<PFE::CStepperOutputPoint*>(IOPI::getIOPointMGR()->getIOPoint(name));
    EXPECT_NE(point, nullptr) << name;
    if (point == nullptr) return INT32_MIN;
    return static_cast<std::int32_t>(std::lround(point->getPosition() * reductionOf(name) * 4.0));
  }
  static double reductionOf(const std::string& name) {
    const std::vector<std::string> match =
        vyxtest::firstMatch(factoryFile("PFE/Network1.xml"),
                            "<Key>" + name + "</Key>[^]*?<Key>Reduction</Key>.*?<Value>([-0-9.]+)</Value>");
    EXPECT_FALSE(match.empty()) << name;
    return match.empty() ? 0.0 : std::stod(match[1]);
  }

  // Lets the shaft turn tick by tick, counting the needle position window's
  // exits and noting the highest speed published. Answers whether `until`
  // came to hold within `ticks` (always false without one).
  bool turn(int ticks, const std::function<bool()>& until = {}) {
    for (int i = 0; i < ticks; ++i) {
      VirtualClock::advance(10);
      const int exits = watcher_->exits();
      // At these speeds a tick passes at most one window exit.
      if (exits != exitsSeen_) {
        EXPECT_EQ(exits, exitsSeen_ + 1) << "one exit a tick";
        exitsSeen_ = exits;
      }
      highestSpeed_ = std::max(highestSpeed_, speedNow());
      if (until && until()) return true;
    }
    return false;
  }
  // Lets the requests that answer the window edges seen so far reach the
  // watcher: the sewing controller's thread sends them, the operator's
  // thread takes them in.
  void settle() {
    (void)onSewingThread([] { return true; });
    operator_->run([] {});
  }
  // Turns until `n` more stitches have passed their window's exit.
  void sewStitches(int n) {
    const int target = watcher_->exits() + n;
    ASSERT_TRUE(turn(200 * n, [&] { return watcher_->exits() >= target; })) << "the shaft stopped turning";
    ASSERT_EQ(watcher_->exits(), target);
  }
  // Lets the pedal go and turns until the drive reports it stopped.
  void releaseAndStop() {
    pedal(0.0);
    ASSERT_TRUE(turn(300, [] { return !USCI::CMsgUSCState::getLastStarted(); })) << "the drive stops";
  }
  static std::int32_t speedNow() { return PARI::getLastPublishedLong(PARI::VYX_CURRENT_SPEED).value_or(-1); }

  int exitsSeen_ = 0;
  std::int32_t highestSpeed_ = 0;
  std::int32_t feedBeforeLoad_ = INT32_MIN;
  std::unique_ptr<CStepperRests> needleRests_;
  std::unique_ptr<CStepperRests> feedRests_;
};

// At every start the sewing screen shows its first stitch category and loads
// its first pattern, and the sewing controller takes it: it listens on the
// bus from its entry into Sewing, before the components start the run mode
// (they all start it at once), and acts on what it heard once it works. So
// the machine starts with that pattern to sew.
TEST_F(SewingEndToEnd, TheSewingScreensFirstPatternIsLoadedAtTheStart) {
  EXPECT_TRUE(onSewingThread([] {
    return !USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->isCombinationEmpty();
  })) << "the start's pattern is loaded";
}

// Half travel: the safety circuit arms, the shaft control starts the drive at
// about half the stored maximum speed (never above it) and the needle
// position window fires once a turn. Stitch execution sends an axis a
// request only when its target changes: each stitch's feed as its window is
// left (the first stitch's as the first window is entered), its needle
// position as the next window is entered; the feed stepper has taken a feed
// by the next exit, the needle stepper a needle position by the exit after.
// Every stitch sewn is compared with the table worked out from the
// combination. Let go in the zigzag, the drive stops with the needle up, the
// foot control is told, the sewing controller is idle and the next stitch
// waits in its window; pressed again, the shaft turns on from there and
// the stitches go on from the next one of the table.
TEST_F(SewingEndToEnd, ThePedalSewsTheCombinationStitchByStitchAndStopsNeedleUp) {
  const std::vector<TPattern> patterns{straightStitch(), zigzagStitch()};
  loadCombination(patterns);
  const std::vector<SStitchTarget> stitches = stitchesOf(patterns);
  ASSERT_EQ(stitches.size(), 21U);
  const SAxisMapping needle = SAxisMapping::of("NPX/NPXOM2_CNPXHandler1.xml");
  const double maxSpeed = storedDefault("SWC/SwcParameters1.xml", PARI::SEW_MAX_SPEED);
  (void)watcher_->takeResults();
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive()) << "the safety circuit waits for the pedal";
  EXPECT_FALSE(USCI::CMsgUSCState::getLastStarted());
  // Where the needle stands before sewing: the first stitch's needle
  // position is sent only when it differs from this.
  const std::int32_t needleAtRest = stepperSteps("stNeedlePositionX");
  ASSERT_EQ(needleAtRest, needle.steps(0.0)) << "the calibrated needle stands centred";

  watchSteppers();
  pedal(0.5);
  ASSERT_TRUE(turn(100, [&] { return watcher_->exits() > 0; })) << "the shaft turns";
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive()) << "the pedal armed the safety circuit";
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "the shaft control started the drive";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStarted});
  // Through the straight stitch and into the zigzag.
  constexpr int kBeforeRelease = 15;
  sewStitches(kBeforeRelease - watcher_->exits());
  // Half travel: about half of the stored maximum (the pedal's curve starts
  // at the control's least speed), within a tenth of the maximum.
  EXPECT_NEAR(speedNow(), maxSpeed / 2.0, maxSpeed / 10.0) << "the shaft turns at the pedal's speed";
  EXPECT_LE(highestSpeed_, maxSpeed) << "never above the stored maximum speed";
  EXPECT_EQ(watcher_->entries(), watcher_->exits()) << "one window a turn";

  releaseAndStop();
  ASSERT_TRUE(turn(300, [&] { return speedNow() == 0; })) << "the shaft comes to rest";
  turn(20);
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStopped}) << "the foot control is told";
  EXPECT_TRUE(watcher_->isNeedleUp()) << "the shaft rests needle up";
  EXPECT_EQ(watcher_->entries(), watcher_->exits() + 1) << "the next stitch waits in its window";
  EXPECT_TRUE(sewingControllerIsIdle()) << "the sewing controller reports idle";
  const int stopped = watcher_->exits();
  EXPECT_FALSE(turn(100, [&] { return watcher_->exits() != stopped; })) << "the shaft stands";
  const std::vector<SWindowSeen> seen = watcher_->windows();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(stopped + 1));

  // Every stitch whose requests and stepper moves were all made before the
  // release, against the table.
  expectStitches(seen, stitches, stopped - 2);

  // Pressed again: the shaft turns on from needle up, not from its zero: the
  // first edge is the exit of the window it stood in, no window is entered
  // twice, and the stitch after it comes next.
  pedal(0.5);
  ASSERT_TRUE(turn(100, [&] { return watcher_->exits() > stopped; })) << "the shaft turns again";
  EXPECT_EQ(watcher_->exits(), stopped + 1);
  EXPECT_EQ(watcher_->entries(), watcher_->exits()) << "no window entered twice";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStarted});
  ASSERT_TRUE(turn(100, [&] { return watcher_->entries() > stopped + 1; })) << "the next window";
  EXPECT_EQ(watcher_->windows().size(), static_cast<std::size_t>(stopped + 2));

  // Sewing carries on with the stitch that waited in the window, through
  // the end of the zigzag: over both presses the needle and feed requests
  // are the table's and nothing else, and the steppers take the table's
  // targets: none lost, none sewn twice. By the exit of the window before
  // the last stitch's, every stitch but the last has sent its requests,
  // and the combination has not started again.
  sewStitches(static_cast<int>(stitches.size()) - 1 - watcher_->exits());
  settle();
  expectNothingButTheTableSent(watcher_->windows(), stitches);
  // Two windows on, the steppers have taken the last targets; two more on,
  // the needle stands where the combination starts again.
  sewStitches(5);
  expectStitches(watcher_->windows(), stitches, static_cast<int>(stitches.size()));
  expectTheSwingsThenTheStartAgain(stitches);
  releaseAndStop();

  // The orderly end: every subsystem terminates in its turn, nothing is
  // left running and the entry's wait has ended.
  ASSERT_TRUE(endTheRun()) << "the entry ended";
  EXPECT_TRUE(capture_->has("******** Terminate *********"));
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
  EXPECT_FALSE(capture_->has("did not terminate in time"));
  EXPECT_FALSE(capture_->has("did not prepare termination in time"));
  EXPECT_EQ(SYM::CSubSystemRunner::getAliveCount(), 0U) << "no subsystem left running";
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
}

// The pedal held: every stitch of the combination, through the end of the
// zigzag, against the table; in combination mode the combination then
// starts again, and the needle goes back to the straight stitch's centre
// only after the zigzag's last swing: a zigzag stitch lost, or a swing
// more than the table's, would change the number of the needle's swings.
TEST_F(SewingEndToEnd, ThePedalHeldSewsEveryStitchOfTheCombination) {
  const std::vector<TPattern> patterns{straightStitch(), zigzagStitch()};
  loadCombination(patterns);
  const std::vector<SStitchTarget> stitches = stitchesOf(patterns);
  watchSteppers();
  pedal(0.5);
  // The last stitch's needle position is reached two windows on, the
  // first one of the combination's start again two more on.
  sewStitches(static_cast<int>(stitches.size()) + 4);
  expectStitches(watcher_->windows(), stitches, static_cast<int>(stitches.size()));
  expectTheSwingsThenTheStartAgain(stitches);
  releaseAndStop();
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

// A drawing of the stitch editor, handed to the sewing controller as its
// apply button hands it (the bus message with the editor's stitch program
// reader): the controller loads it as the combination to sew, and the pedal
// sews it. The stitches compared are the actions the writer wrote for the
// drawing, read back from its text, through the same table as the
// combinations above.
TEST_F(SewingEndToEnd, ThePedalSewsAnAppliedStitchEditorDrawing) {
  using UICSew::CUIStitchEditor;
  // Drawn point by point: a straight stitch from the needle's centre, then a
  // zigzag 1.5 mm to either side, 1 mm along a stitch. (The load prepares
  // the first stitch, which stays centred.)
  constexpr std::array<std::pair<std::int32_t, std::int32_t>, 10> kPoints{{{0, 0},
                                                                          {0, 1000},
                                                                          {1500, 2000},
                                                                          {-1500, 3000},
                                                                          {1500, 4000},
                                                                          {-1500, 5000},
                                                                          {1500, 6000},
                                                                          {-1500, 7000},
                                                                          {1500, 8000},
                                                                          {0, 9000}}};
  CUIStitchEditor::CPoint* first = nullptr;
  CUIStitchEditor::CPoint* last = nullptr;
  for (const auto& [x, y] : kPoints) {
    auto* point = new CUIStitchEditor::CPoint(x, y, 0);
    (first == nullptr ? first : last->next) = point;
    last = point;
  }
  auto* reader = new CUIStitchEditor::CUSPReader(first);
  SDDI::TCatalogReaderPtr held(reader);
  first->destroyChain();
  ASSERT_FALSE(reader->hasSidewaysMotion()) << "the drawing stays within the needle's range";
  TPattern drawn;
  const std::string& text = reader->getText();
  for (const auto& action : vyxtest::allMatches(text, "<Element TYPE='Action'><X>([-0-9.]+)</X><Y>([-0-9.]+)</Y>")) {
    drawn.push_back({std::stof(action[1]), std::stof(action[2])});
  }
  ASSERT_EQ(drawn.size(), kPoints.size()) << "one action a point, its step from the one before: " << text;
  const std::vector<SStitchTarget> stitches = stitchesOf({drawn});

  MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgSewLoadNewCombination(held));
  VirtualClock::drain();
  std::string title;
  (void)onSewingThread([&title] {
    USPI::IUniversalSewingProcessorMGR::getInstance()->getUniversalSewingProcessor()->getCombinationTitle(title);
    return true;
  });
  ASSERT_NE(title.find("Created by embedded Seamcraft"), std::string::npos) << title;
  (void)watcher_->takeResults();
  ASSERT_EQ(stepperSteps("stNeedlePositionX"), SAxisMapping::of("NPX/NPXOM2_CNPXHandler1.xml").steps(0.0))
      << "the needle stands centred, where the drawing starts";

  watchSteppers();
  pedal(0.5);
  ASSERT_TRUE(turn(100, [&] { return watcher_->exits() > 0; })) << "the shaft turns";
  EXPECT_TRUE(USCI::CMsgUSCState::getLastStarted()) << "the shaft control started the drive";
  EXPECT_EQ(watcher_->takeResults(), std::vector<std::int32_t>{kMssStarted});
  // Let go in the zigzag, before the drawing's end; every stitch whose
  // requests and stepper moves were all made before the release is
  // compared.
  constexpr int kBeforeRelease = 7;
  ASSERT_GT(stitches.size(), static_cast<std::size_t>(kBeforeRelease) + 1);
  sewStitches(kBeforeRelease - watcher_->exits());
  releaseAndStop();
  ASSERT_TRUE(turn(300, [&] { return speedNow() == 0; })) << "the shaft comes to rest";
  settle();
  const int stopped = watcher_->exits();
  ASSERT_GE(stopped, kBeforeRelease);
  expectStitches(watcher_->windows(), stitches, stopped - 2);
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
  std::size_t feeds = watcher_->beforeSewing().feedMm.size();
  for (const SWindowSeen& window : watcher_->windows()) feeds += window.feedMm.size();
  EXPECT_LE(feeds, 1U) << "at most the preparation of the first stitch";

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
}  // namespace sewing_end_to_end_run_test
