// The thread-break detection on its thread, stitch by stitch: the window
// reports that make a stitch, the ignored stitches after a restart, the
// movements each source contributes, the stitches that are not evaluated,
// the order of the detectors and the run-out reported once.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sensors/ltoom3/lto_fixture.h"
#include "sensors/ltoom3/thread_break_detection.h"

namespace thread_break_detection_test {
namespace {

using LTOOM3::CThreadBreakDetection;
using vyxtest::CScriptedDetector;

// Drives a detection directly, without observer or manager, on the LTO thread. The scripted
// detectors write to calls, which is declared after the detection and so destroyed before it;
// TearDown therefore drops the detection explicitly.
class ThreadBreakDetection : public vyxtest::LtoRuntime {
 protected:
  void TearDown() override {
    if (detection != nullptr) {
      // Deinitialising only queues an event, so the detection is destroyed in a separate job,
      // after the thread has had its turn to take it. A detection never started, or already ended
      // by the test, skips this step.
      if (detection->isBehaviorStarted() && !detection->isDeinitialized()) onLto([this] { detection->deinitialize(token(endPhase)); });
      onLto([this] { detection.reset(); });
    }
    LtoRuntime::TearDown();
  }

  // A detection with the detectors A (and B), the ignore count of sewing,
  // started, restarted and observing the window.
  void start(std::uint32_t ignoreCount, bool second = false) {
    // The order matters: the detectors are added before initialize resets them, and the stored
    // count is set before useSewingIgnoreStitches picks it up. The window comes last, when
    // everything that judges a stitch is ready.
    onLto([&] {
      detection = std::make_unique<CThreadBreakDetection>(ltoThread());
      detection->SewingIgnoreStitches = ignoreCount;
      first = new CScriptedDetector(calls, "A");
      detection->addDetector(first);
      if (second) {
        other = new CScriptedDetector(calls, "B");
        detection->addDetector(other);
      }
      detection->initialize(token(startPhase));
      detection->useSewingIgnoreStitches();
      detection->restart();
      detection->observeWindow(true);
    });
    // Drops the resets noted during the start, so that a test finds the calls of its own stitches.
    calls.take();
  }
  std::string state() const { return detection->getActiveLeafName(); }
  // The window passed `n` times forward.
  void stitches(int n) {
    for (int i = 0; i < n; ++i) window();
  }

  std::unique_ptr<CThreadBreakDetection> detection;
  // Plain pointers to detectors handed to the detection; they are not deleted here and dangle once
  // it is gone.
  CScriptedDetector* first = nullptr;
  CScriptedDetector* other = nullptr;
  vyxtest::CStringLog calls;
  CPhase startPhase;
  CPhase endPhase;
};

TEST_F(ThreadBreakDetection, StartsIgnoringWithTheBobbinSynchronisedAndTheDetectorsReset) {
  // A count other than 0 shows that the start takes the bobbin as it stands; otherwise the first
  // stitch would see 17 counts of rotation. The range is the input's maximum of 255 plus one.
  counter.value = 17;
  onLto([&] {
    detection = std::make_unique<CThreadBreakDetection>(ltoThread());
    first = new CScriptedDetector(calls, "A");
    detection->addDetector(first);
    detection->initialize(token(startPhase));
  });
  EXPECT_EQ(startPhase.done.load(), 1);
  EXPECT_EQ(startPhase.fatal.load(), 0);
  EXPECT_EQ(state(), "CThreadBreakDetection_Ignoring");
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A reset"}));
  EXPECT_EQ(detection->getBobbin().getLastCount(), 17);
  EXPECT_EQ(detection->getBobbin().getRange(), 256);
  EXPECT_EQ(counter.activations.load(), 1);
}

TEST_F(ThreadBreakDetection, ABobbinCounterThatCannotBeUsedIsAFatalErrorOfTheInitialisation) {
  counter.refuseActivate = true;
  onLto([&] {
    detection = std::make_unique<CThreadBreakDetection>(ltoThread());
    detection->addDetector(new CScriptedDetector(calls, "A"));
    detection->initialize(token(startPhase));
  });
  EXPECT_EQ(startPhase.fatal.load(), 1);
  // The rest of the initialisation still ran.
  EXPECT_EQ(state(), "CThreadBreakDetection_Ignoring");
}

TEST_F(ThreadBreakDetection, TheStitchesUpToTheIgnoreCountAreEvaluatedWithoutEffect) {
  struct SCase {
    std::uint32_t ignoreCount;
    int ignored;
  };
  // An ignore count of 0 behaves like 1.
  constexpr std::array<SCase, 3> kCases = {{{0, 1}, {1, 1}, {3, 3}}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.ignoreCount);
    start(c.ignoreCount);
    // Every evaluation reports a run-out, one more than is ignored. With a count of 3, the first
    // two stitches stay in Ignoring, the third is asked too but merely leads to Ok, and the fourth
    // raises the exception.
    first->results = std::vector<bool>(static_cast<std::size_t>(c.ignored) + 1, true);
    stitches(c.ignored - 1);
    EXPECT_EQ(state(), "CThreadBreakDetection_Ignoring");
    window();
    EXPECT_EQ(state(), "CThreadBreakDetection_Ok");
    EXPECT_EQ(detection->getStitchCounter(), static_cast<std::uint32_t>(c.ignored));
    EXPECT_EQ(calls.take().size(), static_cast<std::size_t>(c.ignored));
    EXPECT_TRUE(exceptions.take().empty());
    window();
    EXPECT_EQ(state(), "CThreadBreakDetection_NoMoreThread");
    EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"20 1 Error LTO"}));
    // Out of the window: the next subscription finds no stitch waiting.
    window(false);
    // Each round ends its own detection, since start makes a new one in the same member; the end
    // needs the same two separate jobs as in TearDown.
    onLto([this] { detection->deinitialize(token(endPhase)); });
    onLto([this] { detection.reset(); });
  }
}

TEST_F(ThreadBreakDetection, OnlyAForwardEntryIntoTheWindowIsAStitch) {
  start(1);
  struct SCase {
    bool inWindow;
    std::int32_t direction;
    bool stitch;
  };
  constexpr std::array<SCase, 4> kCases = {{{false, 1, false}, {true, -1, false}, {true, 0, false}, {true, 1, true}}};
  for (const SCase& c : kCases) {
    window(c.inWindow, c.direction);
    // Even an ignored stitch asks the detector, so one noted call stands for one stitch and none
    // for a report that was passed over.
    EXPECT_EQ(calls.take().size(), c.stitch ? 1u : 0u) << c.inWindow << " " << c.direction;
  }
}

TEST_F(ThreadBreakDetection, ARunOutIsReportedOnceAndTracedAndFurtherStitchesAreNotEvaluated) {
  start(1);
  // The first answer goes to the ignored stitch and the second reports the run-out. The third
  // would report again if a later stitch were evaluated.
  first->results = {false, true, true};
  stitches(2);
  EXPECT_EQ(state(), "CThreadBreakDetection_NoMoreThread");
  EXPECT_TRUE(traced("Thread run  out!"));
  EXPECT_EQ(calls.take().size(), 2u);
  stitches(3);
  EXPECT_TRUE(calls.take().empty());
  EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"20 1 Error LTO"}));
}

TEST_F(ThreadBreakDetection, ARestartIgnoresAgainFromTheBobbinAsItStandsThen) {
  start(2);
  first->results = {false, false, true};
  stitches(3);
  ASSERT_EQ(state(), "CThreadBreakDetection_NoMoreThread");
  calls.take();
  // The restart takes 40 as the last count, so 43 at the next stitch means 3 increments, not 43.
  counter.value = 40;
  onLto([this] { detection->restart(); });
  EXPECT_EQ(state(), "CThreadBreakDetection_Ignoring");
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A reset"}));
  counter.value = 43;
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 3 0.00 0.00 0"}));
  // A restart while ignoring starts the count again.
  onLto([this] { detection->restart(); });
  // Two stitches are ignored and one had passed before this restart. Had the count gone on, this
  // stitch would have led to Ok.
  window();
  EXPECT_EQ(state(), "CThreadBreakDetection_Ignoring");
}

TEST_F(ThreadBreakDetection, TheBobbinsRotationSinceThePreviousStitchIsHandedOn) {
  start(1);
  // From 12 to 250 the short way round is 18 back (238 less the range of 256); the step lost at
  // the change of direction leaves -17.
  for (const std::int32_t count : {5, 12, 12, 250}) {
    counter.value = count;
    window();
  }
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 5 0.00 0.00 0", "A 7 0.00 0.00 0", "A 0 0.00 0.00 0",
                                                    "A -17 0.00 0.00 0"}));
}

TEST_F(ThreadBreakDetection, TheFeedOfFabricFeedYOrOfTheRegulatorCountsAtEveryStitch) {
  start(1);
  // The feed is a length per stitch and is not used up: both stitches get 2.50, unlike the
  // needle's movement, which counts once.
  feedState(2.5);
  stitches(2);
  // A state without a feed keeps the last one.
  feedState(std::nullopt);
  window();
  // The regulator's length in whole mm (thousandths, the rest dropped).
  stitchLength(2999);
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 0.00 2.50 0", "A 0 0.00 2.50 0", "A 0 0.00 2.50 0",
                                                    "A 0 0.00 2.00 0"}));
  EXPECT_FLOAT_EQ(detection->getFeed(), 2.0F);
}

TEST_F(ThreadBreakDetection, TheNeedlesMovementCountsOnceUnlessTheThreadTensionIsTooLow) {
  start(1);
  needleAt(40);
  window();
  window();
  needleAt(20);
  window();
  // At this tension the move from 20 to 60 steps counts as 0, yet the position is taken. The next
  // move to 80 therefore gives 20 steps, 1.00 mm, and not the 3.00 mm from 20.
  publishFloat(PARI::VYX_THREAD_TENSION, 0.01F);
  needleAt(60);
  window();
  publishFloat(PARI::VYX_THREAD_TENSION, 0.05F);
  needleAt(80);
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 2.00 0.00 0", "A 0 0.00 0.00 0", "A 0 -1.00 0.00 0",
                                                    "A 0 0.00 0.00 0", "A 0 1.00 0.00 0"}));
}

TEST_F(ThreadBreakDetection, TheHoopsMovementAtRestCountsInBothAxesWithTheFeed) {
  start(1);
  feedState(1.0);
  // Hoop positions are tenths of a millimetre with the sign turned: -30 gives 3.00 in X, and 20
  // gives -2.00 in Y, to which the feed of 1.00 is added.
  hoop(0, -30, 20);
  window();
  // A hoop on the move is not taken.
  hoop(1, 100, 100);
  window();
  // X is measured from -30, the last position at rest, which gives 1.00; had the moving hoop's 100
  // been taken, it would be 14.00.
  hoop(0, -40, 20);
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 3.00 -1.00 0", "A 0 0.00 1.00 0", "A 0 1.00 1.00 0"}));
}

TEST_F(ThreadBreakDetection, TheNeedleBarCountsAsDeclutchedOnlyWhileItsLastStateSaysSo) {
  start(1);
  // Before any clutch message the needle bar counts as clutched, so the flag is 0.
  window();
  clutched(false);
  window();
  clutched(true);
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 0.00 0.00 0", "A 0 0.00 0.00 1", "A 0 0.00 0.00 0"}));
}

TEST_F(ThreadBreakDetection, WhileThreadlessStitchingNoStitchIsEvaluatedAndTheRotationAddsUp) {
  start(1);
  first->results = {true, true};
  publishBool(PARI::VYX_THREADLESS_STITCHING, true);
  // The bobbin is not read during threadless stitches: the 5 goes unnoticed, and the next
  // evaluated stitch sees 8 counts since the start. The feed is not summed, so that stitch gets
  // 2.00 and not 8.00.
  counter.value = 5;
  feedState(2.0);
  stitches(3);
  EXPECT_TRUE(calls.take().empty());
  // The stitches still count: the ignored one is over.
  EXPECT_EQ(state(), "CThreadBreakDetection_Ok");
  publishBool(PARI::VYX_THREADLESS_STITCHING, false);
  counter.value = 8;
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 8 0.00 2.00 0"}));
  EXPECT_EQ(state(), "CThreadBreakDetection_NoMoreThread");
}

TEST_F(ThreadBreakDetection, TheDetectorsAreAskedInTheirOrderUntilOneReportsTheRunOut) {
  start(1, true);
  // The first answer is used up by the ignored stitch. B has no answers and says false, so it is
  // asked after A until A itself reports; then the round ends before B.
  first->results = {false, false, true};
  window();
  calls.take();
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 0.00 0.00 0", "B 0 0.00 0.00 0"}));
  window();
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"A 0 0.00 0.00 0"}));
  EXPECT_EQ(state(), "CThreadBreakDetection_NoMoreThread");
}

TEST_F(ThreadBreakDetection, DeinitialisingEndsThePhaseWhenTheDetectionHasTakenItsEvent) {
  start(1);
  // This job occupies the detection's own thread, so the queued event cannot be taken before the
  // job returns; the open phase can be checked inside it.
  onLto([this] {
    detection->deinitialize(token(endPhase));
    // Queued: the phase is open until the detection takes the event.
    EXPECT_EQ(endPhase.done.load(), 0);
  });
  EXPECT_EQ(endPhase.done.load(), 1);
  EXPECT_EQ(state(), "CThreadBreakDetection_Deinitialized");
  window();
  // A restart would normally reset the detectors; the empty log shows that the ended detection no
  // longer takes it.
  onLto([this] { detection->restart(); });
  EXPECT_TRUE(calls.take().empty());
  EXPECT_EQ(state(), "CThreadBreakDetection_Deinitialized");
}

TEST_F(ThreadBreakDetection, OnlyTheTwoDetectorClassesAreMade) {
  onLto([&] { detection = std::make_unique<CThreadBreakDetection>(ltoThread()); });
  // create hands over a new object that the caller owns. This detection is not initialised, so
  // TearDown destroys it without deinitialising.
  std::unique_ptr<SERI::IComplexType> brisko(detection->create("BriskosThreadBreakDetector"));
  std::unique_ptr<SERI::IComplexType> quendal(detection->create("QuendalsThreadBreakDetector"));
  std::unique_ptr<SERI::IComplexType> other(detection->create("IThreadBreakDetector"));
  EXPECT_NE(dynamic_cast<LTOOM3::CTBDBrisko*>(brisko.get()), nullptr);
  EXPECT_NE(dynamic_cast<LTOOM3::CTBDQuendal*>(quendal.get()), nullptr);
  EXPECT_EQ(other, nullptr);
  EXPECT_TRUE(traced("ThreadBreakDetectors: the class 'IThreadBreakDetector' is no thread-break detector"));
}

}  // namespace
}  // namespace thread_break_detection_test
