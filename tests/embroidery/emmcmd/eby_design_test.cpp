// The design feed: the items it queues from runs of stitch records, the
// layer and remaining times, the layer change with its parameter sets, the
// trace element line, its initialisation, its configuration and the tie-on
// watcher.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eby_design_fixture.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/eby_hoop.h"
#include "embroidery/emmcmd/speed_stitch_length.h"
#include "parameters/pari/param_ids.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace eby_design_test {
namespace {

using vyxtest::feed::SLayer;
using vyxtest::feed::SRecord;
using Texts = std::vector<std::string>;

SRecord S(std::int8_t dx = 1, std::int8_t dy = 1) { return {'S', dx, dy}; }
SRecord J(std::int8_t dx, std::int8_t dy) { return {'J', dx, dy}; }
SRecord R(char kind, std::int8_t dx = 0, std::int8_t dy = 0) { return {kind, dx, dy}; }

class DesignFeed : public vyxtest::feed::FeedRuntime {};

// ---------------------------------------------------------------- items

struct SStart {
  std::int32_t x;
  std::int32_t y;
  std::uint32_t index;
};

struct SItemCase {
  const char* name;
  std::vector<SLayer> layers;
  // The first items queued by `loadBuffer` from the published index.
  Texts items;
  std::optional<std::int32_t> stitchIndex = 0;
  std::optional<SStart> start = std::nullopt;
  // Publishes layer mode 20; the layer's own type in the stitch data stays 0.
  bool loopingLayer = false;
  bool hoop = false;
  std::optional<std::int64_t> feedIndex = std::nullopt;
};

TEST_F(DesignFeed, RunsOfStitchRecordsBecomeItems) {
  // When a jump run comes before the end of the design, the stitch already queued gets stop reason
  // 1: S(1,1), J(2,2), E gives R1 I0 and no item for record 2. The return move carries the run's
  // offsets 2,2, but its position is the start, 50,60. When a stitch comes directly before the
  // end, the end is an item of its own, as R1 I2 behind two stitches.
  const SItemCase cases[] = {
      {"jump, jump, stitch: one move with the three offsets",
       {{0, {J(1, 2), J(3, 4), S(5, 6)}}},
       {"R7 I2 P109,212 O9,12"},
       0,
       std::nullopt,
       false,
       false,
       3},
      {"a jump before a tacking stitch moves nothing",
       {{0, {J(1, 1), R('K', 2, 2), S(3, 3)}}},
       {"R7 I0 P100,200 O0,0", "R11 I1 P102,202 O2,2", "R3 I2 P105,205 O3,3"}},
      {"every jump of a looping layer is an item",
       {{0, {J(1, 0), J(2, 0), S(3, 0)}}},
       {"R7 I0 P101,200 O1,0", "R7 I1 P103,200 O2,0", "R3 I2 P106,200 O3,0"},
       0,
       std::nullopt,
       true},
      {"a looping stitch after a passed-over trim ends the jump run before it",
       {{0, {J(1, 0), R('T', 2, 0), R('P', 4, 0), S(1, 0)}}},
       {"R7 I1 P103,200 O3,0", "R10 I2 P107,200 O4,0", "R3 I3 P108,200 O1,0"}},
      {"a sequin is an ordinary stitch", {{0, {R('Q', 1, 1)}}}, {"R3 I0 P101,201 O1,1"}},
      {"the end of the design inside a jump run ends the queued stitch; the move returns to the start, where the design comes again",
       {{0, {S(1, 1), J(2, 2), R('E')}}},
       {"R1 I0 P101,201 O1,1", "R7 I0 P50,60 O2,2", "R1 I0 P51,61 O1,1"},
       0,
       SStart{50, 60, 0}},
      {"the end of the design with an empty queue is an item of its own; the next one returns to the start",
       {{0, {S(1, 1), J(1, 1), R('E')}}},
       {"R1 I0 P100,200 O0,0", "R7 I0 P0,0 O0,0", "R1 I0 P1,1 O1,1"},
       1},
      {"the end of a layer with an empty queue, at record 0, keeps the index below the run",
       {{0, {J(1, 1), R('L')}}, {0, {S(1, 1), R('E')}}},
       {"R0 I-1 P100,200 O0,0", "R7 I2 P102,202 O2,2", "R1 I3 P102,202 O0,0", "R7 I0 P0,0 O0,0"}},
      {"a start index beyond the count restarts at stitch 0",
       {{0, {S(1, 1), S(1, 1), R('E')}}},
       {"R3 I0 P101,201 O1,1", "R3 I1 P102,202 O1,1", "R1 I2 P102,202 O0,0", "R7 I0 P50,60 O0,0"},
       0,
       SStart{50, 60, 99}},
      {"a trim before the end of a layer is an ordinary stitch, another one stays a trim",
       {{0, {R('T', 1, 0), S(1, 0), R('T', 1, 0), R('L')}}, {0, {S(1, 0), R('E')}}},
       {"R8 I0 P101,200 O1,0", "R3 I1 P102,200 O1,0", "R3 I2 P103,200 O1,0", "R0 I3 P103,200 O0,0",
        "R3 I4 P104,200 O1,0"}},
      {"a target outside the hoop",
       {{0, {S(50, 50), S(100, 100), S(-100, -100)}}},
       {"R3 I0 P550,550 O50,50", "R5 I1 P650,650 O100,100", "R3 I2 P550,550 O-100,-100"},
       0,
       std::nullopt,
       false,
       true},
      {"five stitches are five items", {{0, {S(), S(), S(), S(), S()}}}, {"R3 I0 P101,201 O1,1", "R3 I1 P102,202 O1,1",
                                                                           "R3 I2 P103,203 O1,1", "R3 I3 P104,204 O1,1",
                                                                           "R3 I4 P105,205 O1,1"},
       0, std::nullopt, false, false, 5},
      {"a published index beyond the count queues nothing", {{0, {S(), S()}}}, {}, 2},
      {"a negative published index queues nothing", {{0, {S(), S()}}}, {}, -1},
      {"no published index queues nothing", {{0, {S(), S()}}}, {}, std::nullopt, std::nullopt, false, false, 0},
  };
  for (const SItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last published index would otherwise carry over, and the case without one would load
    // from it.
    PARI::detail::forgetLastParameterValues();
    std::unique_ptr<EMMCmd::CEbyHoop> hoop;
    if (c.hoop) {
      hoop = makeOn<EMMCmd::CEbyHoop>(*runner);
      // The instance is a bare pointer to an object this loop owns, so it has to be reset before
      // the hoop is destroyed at the end of the pass.
      EBYI::IEbyHoop::setInstance(hoop.get());
      runner->run([&] { hoop->setHoopType(5); });
      hoopStatusAt(500, 500);
    } else {
      hoopStatusAt(100, 200);
    }
    // Each case needs a new feed, because a feed keeps its first start position and its queue. The
    // old one is destroyed on its thread first. The hoop status was sent before the new feed
    // exists, yet the expected positions count from it, so the feed has to pick up the last status
    // on its own.
    runner->run([&] { feed.reset(); });
    feed = makeOn<vyxtest::feed::CTestFeed>(*runner, runner->getReactiveThread());
    design(c.layers);
    if (c.start) startAt(c.start->x, c.start->y, c.start->index);
    if (c.loopingLayer) vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_LAYER_MODE, 20);
    if (c.stitchIndex) vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, *c.stitchIndex);
    onFeed([&] { feed->loadBuffer(); });
    // Loading goes on past the end of a design and round again, so the queue may hold more than a
    // case lists; the surplus is cut off.
    Texts first = items();
    if (first.size() > c.items.size()) first.resize(c.items.size());
    EXPECT_EQ(first, c.items);
    // For an empty list the cut leaves nothing to compare, so it is the missing current item that
    // shows the queue to be empty.
    if (c.items.empty()) {
      EXPECT_EQ(feed->getCurrentDriveSpeedItem(), nullptr);
    }
    if (c.feedIndex) {
      EXPECT_EQ(feed->getFeedStitchIndex(), *c.feedIndex);
    }
    if (hoop) {
      EBYI::IEbyHoop::resetInstance();
      runner->run([&] { hoop.reset(); });
    }
  }
}

// Thirteen records, twelve stitches and the end, overfill the queue: loading takes records 0 to 9
// and stops with the feed index at 10. Each processBuffer then goes one record further, so record
// 10 lands at x = 11 × 2 = 22, record 11 follows, and the third step meets the end record.
TEST_F(DesignFeed, TheQueueHoldsTenItemsAndEachIsPlannedOnce) {
  hoopStatusAt(0, 0);
  std::vector<SRecord> records(12, S(2, 0));
  records.push_back(R('E'));
  design({{0, records}});
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 0);
  vyxtest::emmcmd::publish<float>(PARI::EBY_THREAD_TENSION, 0.5F);
  onFeed([&] { feed->loadBuffer(); });
  ASSERT_EQ(feed->getQueue().size(), 10U);
  EXPECT_DOUBLE_EQ(feed->getQueue().back()->getThreadTension(), 0.5);
  EXPECT_EQ(feed->planned.size(), 10U);
  EXPECT_EQ(describe(*feed->getCurrentDriveSpeedItem()), "R3 I0 P2,0 O2,0");
  EXPECT_EQ(feed->getFeedStitchIndex(), 10);
  EXPECT_EQ(feed->getNewestDriveSpeed(), feed->getQueue().back()->getDriveSpeed());
  // Each step drops the oldest and queues the next record.
  onFeed([&] { feed->processBuffer(); });
  EXPECT_EQ(describe(*feed->getCurrentDriveSpeedItem()), "R3 I1 P4,0 O2,0");
  EXPECT_EQ(items().back(), "R3 I10 P22,0 O2,0");
  // The hook sees 11 items because the new one is queued before the oldest is dropped. The single
  // entry shows that loading the first ten did not call it.
  EXPECT_EQ(feed->queuedLengths, std::vector<std::size_t>{11});
  onFeed([&] { feed->processBuffer(); });
  // The end of the design: its item and the return move, which lacks a
  // start position and goes to 0, 0.
  vyxtest::CTraceCapture trace;
  onFeed([&] { feed->processBuffer(); });
  const Texts all = items();
  ASSERT_GE(all.size(), 2U);
  // One end record yields two items: the stop at the last position, 24,0, and the return move,
  // after which feeding resumes at record 0.
  EXPECT_EQ(all[all.size() - 2], "R1 I12 P24,0 O0,0");
  EXPECT_EQ(all.back(), "R7 I0 P0,0 O0,0");
  EXPECT_EQ(trace.count("CEbyDesign: no start position is known; the return move goes to 0, 0"), 1U);
  EXPECT_EQ(feed->getFeedStitchIndex(), 0);
  // When it is planned the return move still has stop reason 3; the 7 seen in the queue is set
  // afterwards.
  EXPECT_EQ(feed->planned.back(), "3/0") << "the return move is planned as a stitch without offsets";
  // The return move is made fresh, also when it takes the place of an item
  // the queue dropped: it carries no tension of a stitch.
  EXPECT_DOUBLE_EQ(feed->getQueue().back()->getThreadTension(), 0.275);
}

// processBuffer only goes on from what loadBuffer queued: although index 1 is published, nothing
// is planned and the feed index stays 0.
TEST_F(DesignFeed, ProcessingAnEmptyQueueDoesNothing) {
  design({{0, {S(), S(), S()}}});
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 1);
  onFeed([&] { feed->processBuffer(); });
  EXPECT_TRUE(feed->getQueue().empty());
  EXPECT_TRUE(feed->planned.empty());
  EXPECT_EQ(feed->getFeedStitchIndex(), 0);
}

TEST_F(DesignFeed, TheFirstItemWithoutAHoopStatusStartsFromZero) {
  vyxtest::CTraceCapture trace;
  design({{0, {S(3, 4)}}});
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 0);
  onFeed([&] { feed->loadBuffer(); });
  EXPECT_EQ(items(), Texts{"R3 I0 P3,4 O3,4"});
  EXPECT_EQ(feed->getCurrentDriveSpeedItem()->getStitchLength(), 5);
  EXPECT_EQ(trace.count("CEbyDesign: no hoop status yet; the first item starts from 0, 0", TCSI::eTraceWarning), 1U);
}

// emptyBuffer looks at the published tied-on value when it has items to drop. A value of true ends
// the pending tie-on; false is traced and leaves it pending, and a missing value leaves it pending
// without a line.
TEST_F(DesignFeed, EmptyingTheBufferUpdatesTheTieOnWatcher) {
  class CWatcher final : public EMMCmd::CEbyDesign::ITieOnStitches {
   public:
    void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart& /*message*/) override {}
    void pend() { tieOnPending = true; }
  };
  struct SCase {
    const char* name;
    std::optional<bool> tiedOn;
    bool queued;
    bool done;
    const char* trace;
  };
  const SCase cases[] = {
      {"no value", std::nullopt, true, false, nullptr},
      {"not tied on", false, true, false, "myStitchesAreTiedOn = 0"},
      {"tied on", true, true, true, "myStitchesAreTiedOn = 1"},
      {"an empty queue asks nothing", true, false, false, nullptr},
  };
  design({{0, {S(), S()}}});
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PARI::detail::forgetLastParameterValues();
    std::unique_ptr<CWatcher> watcher = makeOn<CWatcher>(*runner);
    // The feed takes the watcher over, so this bare pointer is what the test has left. It may be
    // used until the watcher is replaced by null at the end of the pass.
    CWatcher* const kept = watcher.get();
    kept->pend();
    EXPECT_FALSE(kept->isTieOnDone());
    feed->setTieOnStitches(std::move(watcher));
    if (c.queued) {
      vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 0);
      onFeed([&] { feed->loadBuffer(); });
      ASSERT_EQ(feed->getQueue().size(), 2U);
    }
    if (c.tiedOn) vyxtest::emmcmd::publish<bool>(PARI::VYX_TIED_ON, *c.tiedOn);
    vyxtest::CTraceCapture trace;
    onFeed([&] { feed->emptyBuffer(); });
    EXPECT_TRUE(feed->getQueue().empty());
    EXPECT_EQ(kept->isTieOnDone(), c.done);
    EXPECT_EQ(trace.count("myStitchesAreTiedOn = "), c.trace == nullptr ? 0U : 1U);
    if (c.trace != nullptr) {
      EXPECT_EQ(trace.count(c.trace, TCSI::eTraceWarning), 1U);
    }
    runner->run([&] { feed->setTieOnStitches(nullptr); });
  }
}

// ---------------------------------------------------------------- times

std::vector<std::pair<std::int32_t, std::int32_t>> layerTimes(const EBYI::CEbyStitches& stitches) {
  // Pairs of a layer's time and the time from its start to the end of the design, copied because
  // draft mode rewrites them in the stitch data.
  std::vector<std::pair<std::int32_t, std::int32_t>> times;
  for (std::uint32_t i = 0; i < stitches.getLayerCount(); ++i) {
    times.emplace_back(stitches.getLayer(i).time, stitches.getLayer(i).timeToEnd);
  }
  return times;
}

using TTimes = std::vector<std::pair<std::int32_t, std::int32_t>>;

// In milliseconds, (400 + 5 + 5000) × 1.1 = 5945.5 gives 6 s, 1000 × 1.1 = 1100 gives 1 s, and 4 ×
// 385 + 500 + 100 = 2140 gives 2 s. The second number of each pair sums the rounded times from
// that layer on, so the first is 6 + 1 + 2 = 9.
TEST_F(DesignFeed, LayerTimesOfStandardCuttingAndPaintLayersAndTheDraftMode) {
  // Standard: 3 stitches and a trim of 100 ms, the trim's 5 more ms, then
  // 5 s at the end of the layer, all × 1.1: 5.9455 s. Cutting: 10 records of
  // 100 ms × 1.1. Paint: four stitches of 100 × 3.6 + 25 ms, a trim of
  // 500 ms and a jump of 100 ms.
  EMM::getTraceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  design({{0, {S(), S(), S(), R('T'), R('L')}},
          {1, {S(), S(), S(), S(), S(), S(), S(), S(), S(), R('T'), R('L')}},
          {5, {S(10, -100), S(10, -100), S(10, -100), S(10, -100), R('A'), J(3, 3), R('E')}}});
  EMM::getTraceSource().resetLevel();
  const EBYI::CEbyStitches& stitches = *feed->getStitches();
  EXPECT_EQ(layerTimes(stitches), (TTimes{{6, 9}, {1, 3}, {2, 2}}));
  // The layers have 5, 11 and 7 records, and the indices in the trace run on through them, so the
  // paint layer's auto-trim, its fifth record, is 5 + 11 + 4 = 20.
  EXPECT_EQ(trace.count("CEbyDesign::onMsgEBYStitchData(): stitch-count = 23", TCSI::eTraceInfo), 1U);
  EXPECT_EQ(trace.count("stitch 3 is a trim stitch"), 1U);
  EXPECT_EQ(trace.count("stitch 4 is end of layer"), 1U);
  EXPECT_EQ(trace.count("stitch 20 is an auto-trim stitch"), 1U);
  EXPECT_EQ(trace.count("stitch 21 is a jump stitch"), 1U);
  EXPECT_EQ(trace.count("stitch 22 is end of design"), 1U);
  // Draft mode divides the times of every layer but the paint layer, and
  // its end multiplies them again, each rounded.
  feed->draftFactor = 2.0;
  draftMode(true);
  // 6 / 2 = 3, and 1 / 2 = 0.5 is rounded up to 1; the times to the end are summed anew, 3 + 1 + 2
  // = 6.
  EXPECT_EQ(layerTimes(stitches), (TTimes{{3, 6}, {1, 3}, {2, 2}}));
  draftMode(false);
  // Multiplying starts from the rounded values, so the way back is not exact: the cutting layer
  // began with 1 and now has 2, and the total is 10 instead of 9.
  EXPECT_EQ(layerTimes(stitches), (TTimes{{6, 10}, {2, 4}, {2, 2}}));
}

TEST_F(DesignFeed, DraftModeWithoutStitchDataChangesNothing) {
  feed->draftFactor = 2.0;
  draftMode(true);
  EXPECT_EQ(feed->getStitches(), nullptr);
  EXPECT_EQ(feed->getRemainingTotalTime(), 0);
}

// The time is scaled by the maximum over the effective speed. The slider, as a share of its top of
// 100, moves that speed between the limit's minimum and its value: 100 + (500 − 100) × 50 / 100 =
// 300, so 60 × 1000 / 300 = 200.
TEST_F(DesignFeed, TimesAreAdjustedToTheSpeedLimitAndTheSlider) {
  struct SCase {
    const char* name;
    std::optional<std::int32_t> speed;
    std::optional<std::int32_t> slider;
    double adjusted;
  };
  const SCase cases[] = {
      {"nothing published", std::nullopt, std::nullopt, 60.0},
      {"the limit at its maximum", 1000, std::nullopt, 60.0},
      {"half the maximum", 500, std::nullopt, 120.0},
      {"the slider at half", 500, 50, 200.0},
      {"the slider at half, the limit at its maximum", 1000, 50, 60.0 * 1000.0 / 550.0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PARI::detail::forgetLastParameterValues();
    const std::int32_t minimum = 100;
    const std::int32_t maximum = 1000;
    if (c.speed) vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_SPEED_LIMIT, &*c.speed, &minimum, &maximum);
    const std::int32_t top = 100;
    if (c.slider) vyxtest::emmcmd::publish<std::int32_t>(PARI::VYX_SSU_SLIDER_POS, &*c.slider, nullptr, &top);
    EXPECT_DOUBLE_EQ(feed->adjustTimeToSpeed(60.0), c.adjusted);
  }
}

// The layers hold records 0 to 59, 60 to 179 and 180 to 299. A layer's time is scaled by the
// records left, (last − index) / count: at 119 this is 119 s × (179 − 119) / 120 = 59.5 s, so 1
// minute. The total adds the later layers, rounded on their own: 119 s are 2 minutes, together 3.
// At half the speed both parts double before rounding, to 119 s and 238 s, giving 2 + 4 = 6.
TEST_F(DesignFeed, RemainingLayerAndTotalTimes) {
  // Layers of 59 and 119 s (cutting) and 119 s (paint): one second a
  // record, no factor.
  feed->layerFactor = 1.0;
  feed->stitchMs = 1000.0;
  std::vector<SRecord> first(59, S());
  first.push_back(R('L'));
  std::vector<SRecord> second(119, S());
  second.push_back(R('L'));
  std::vector<SRecord> paint(119, J(1, 1));
  paint.push_back(R('E'));
  EXPECT_EQ(feed->getRemainingLayerTime(), 0) << "no stitch data";
  EXPECT_EQ(feed->getRemainingTotalTime(), 0) << "no stitch data";
  EXPECT_EQ(feed->getCurrentLayerIndex(), 0U) << "no stitch data";
  design({{1, first}, {1, second}, {5, paint}});
  ASSERT_EQ(layerTimes(*feed->getStitches()), (TTimes{{59, 297}, {119, 238}, {119, 119}}));
  struct SCase {
    const char* name;
    std::optional<std::int32_t> index;
    std::optional<std::int32_t> speed;
    double remainingFactor;
    std::uint32_t layer;
    std::int32_t layerMinutes;
    std::int32_t totalMinutes;
  };
  const SCase cases[] = {
      // 59 × 59/60 s; 297 s − 59 s, each rounded to minutes, plus that.
      {"no index: stitch 0", std::nullopt, std::nullopt, 1.0, 0, 1, 5},
      {"half way through the second layer", 119, std::nullopt, 1.0, 1, 1, 3},
      {"at half the speed", 119, 500, 1.0, 1, 2, 6},
      {"with a remaining-time factor of 2", 119, std::nullopt, 2.0, 1, 2, 6},
      {"a paint layer takes no factor", 239, std::nullopt, 2.0, 2, 1, 1},
      {"an index beyond the count is the last stitch", 5000, std::nullopt, 1.0, 2, 0, 0},
  };
  vyxtest::CTraceCapture trace;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    PARI::detail::forgetLastParameterValues();
    feed->remainingFactor = c.remainingFactor;
    if (c.index) vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, *c.index);
    const std::int32_t minimum = 100;
    const std::int32_t maximum = 1000;
    if (c.speed) vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_SPEED_LIMIT, &*c.speed, &minimum, &maximum);
    EXPECT_EQ(feed->getCurrentLayerIndex(), c.layer);
    EXPECT_EQ(feed->getRemainingLayerTime(), c.layerMinutes);
    EXPECT_EQ(feed->getRemainingTotalTime(), c.totalMinutes);
  }
  EXPECT_EQ(trace.count("CEbyDesign: the stitch index 5000 exceeds stitch-count of 300; the last stitch is taken",
                        TCSI::eTraceError),
            1U);
}

TEST_F(DesignFeed, AFeedWithoutAThreadIsAnAssertion) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { vyxtest::feed::CTestFeed feedless(nullptr); }),
            "msgi/defaultconfig/imsgreceiverthread");
}

TEST_F(DesignFeed, StitchQueriesWithAndWithoutStitchData) {
  EXPECT_EQ(feed->getStitchCount(), 0U);
  // Published before there is stitch data: the query gives 0 now and 1 once the design has
  // arrived, without publishing again.
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 1);
  EXPECT_EQ(feed->getStitchIndex(), 0U) << "no stitch data";
  EXPECT_EQ(feed->getStitchOffsetX(0), 0);
  design({{0, {S(3, -4), S(-7, 8)}}});
  EXPECT_EQ(feed->getStitchCount(), 2U);
  EXPECT_EQ(feed->getStitchIndex(), 1U);
  EXPECT_EQ(feed->getStitchOffsetX(1), -7);
  EXPECT_EQ(feed->getStitchOffsetY(0), -4);
  EXPECT_EQ(feed->getStitchOffsetX(2), 0) << "beyond the count";
  EXPECT_EQ(feed->getStitchOffsetY(2), 0) << "beyond the count";
  EXPECT_EQ(feed->getNewestDriveSpeed(), 100) << "an empty queue: the limit's minimum";
}

// ---------------------------------------------------------------- layer change

std::string storedSet(const char* name, std::int32_t speed) {
  // A stored set with one parameter, 308, whose value tells in the log which set was loaded. The
  // tag and the ID of 1 match the key under which SetUp puts the text into the store.
  return std::string("<root>\n<") + name + " ID=\"1\">\n<Content>\n<Element v=\"Parameter\">\n<ID>308 </ID>\n<Def>" +
         std::to_string(speed) + " </Def>\n</Element>\n</Content>\n</" + name + ">\n</root>\n";
}

class LayerChange : public DesignFeed {
 protected:
  void SetUp() override {
    DesignFeed::SetUp();
    const std::pair<const char*, std::int32_t> sets[] = {
        {"EBY_LAYER_SET_STANDARD", 1000}, {"EBY_LAYER_SET_SLICRA", 900}, {"EBY_LAYER_SET_PIGMO", 800},
        {"EBY_LAYER_SET_CRYSTAL", 700},   {"EBY_LAYER_SET_LOOPING", 600}, {"EBY_LAYER_SET_DOTTRA", 500}};
    for (const auto& [name, speed] : sets) store.objects[{name, 1}] = storedSet(name, speed);
  }
  // One layer of each kind, two records each: 0 standard, 1 cutting, 5
  // paint, 6 crystal (with a thread tension of its own), 20 looping, 21
  // punching, 30 of no kind.
  EBYI::CEbyStitches* kinds() {
    // Two records per layer put the start of layer n at record 2n and its end at 2n + 1, which is
    // how the cases below address a layer: index 6 is the crystal layer.
    const std::int32_t types[] = {0, 1, 5, 6, 20, 21, 30};
    std::vector<SLayer> layers;
    for (const std::int32_t type : types) layers.push_back({type, {S(), R('L')}});
    layers.back().records.back() = R('E');
    EBYI::CEbyStitches* const stitches = vyxtest::feed::makeStitches(layers);
    stitches->getLayer(3).parameters.add(
        PARI::TParameterPtr(new PARI::CParameter(PARI::EBY_THREAD_TENSION, new PARI::CVariant(0.5F))));
    return stitches;
  }
};

// The mode is published first, then the layer's own thread tension goes out as a change request,
// then the stored set follows. The looping layer and type 30 do not call the layer hook, and type
// 30 has no set either.
TEST_F(LayerChange, EachLayerKindPublishesItsModeAndSet) {
  stitchData(kinds());
  struct SCase {
    std::uint32_t index;
    Texts layers;
    Texts published;
  };
  const SCase cases[] = {
      {0, {"standard"}, {"changed 567=0", "changed 308=1000"}},
      {3, {"other"}, {"changed 567=1", "changed 308=900"}},
      {4, {"other"}, {"changed 567=5", "changed 308=800"}},
      {6, {"other"}, {"changed 567=6", "change 131=0.500000", "changed 308=700"}},
      {8, {}, {"changed 567=20", "changed 308=600"}},
      {10, {"other"}, {"changed 567=21", "changed 308=500"}},
      {12, {}, {"changed 567=30"}},
      // A stitch of the current layer.
      {13, {}, {}},
  };
  // One feed goes through the cases in order, and a start publishes when it enters another layer:
  // index 13 is silent because 12 has already entered the last layer.
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.index);
    feed->layers.clear();
    startAt(0, 0, c.index);
    EXPECT_EQ(feed->layers, c.layers);
    EXPECT_EQ(parameters->log.take(), c.published);
  }
  EXPECT_EQ(PARI::getLastPublishedLong(PARI::EBY_LAYER_MODE), 30);
}

// The first start position wins for the return move, while each start is free to change the layer.
TEST_F(LayerChange, ASecondStartKeepsTheFirstPositionButChangesTheLayer) {
  design({{0, {S(), R('L')}}, {1, {S(), R('E')}}});
  startAt(50, 60, 0);
  startAt(70, 80, 2);
  EXPECT_EQ(parameters->log.take(), (Texts{"changed 567=0", "changed 308=1000", "changed 567=1", "changed 308=900"}));
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 2);
  onFeed([&] { feed->loadBuffer(); });
  Texts first = items();
  // A shorter list would be padded with empty texts, so reading the third one cannot run past the
  // end.
  first.resize(3);
  EXPECT_EQ(first[2], "R7 I0 P50,60 O0,0");
}

// Both 77 and 78 fall on record 13, in the layer of type 30, so the second start publishes
// nothing. Its error is held back too, although the index differs.
TEST_F(LayerChange, AStartBeyondTheCountTakesTheLastLayerTracedOnce) {
  stitchData(kinds());
  vyxtest::CTraceCapture trace;
  startAt(0, 0, 77);
  startAt(0, 0, 78);
  EXPECT_EQ(parameters->log.take(), Texts{"changed 567=30"});
  EXPECT_EQ(trace.count("CEbyDesign: the start stitch 77 exceeds stitch-count of 14; the last stitch is taken",
                        TCSI::eTraceError),
            1U);
  EXPECT_EQ(trace.count("exceeds stitch-count"), 1U);
}

TEST_F(LayerChange, EmptyStitchDataForgetsTheLayer) {
  stitchData(kinds());
  startAt(0, 0, 0);
  (void)parameters->log.take();
  // New stitch data drops the current layer, and with zero records no later start finds one. The
  // dropped layer is also why layer 0 publishes again once full data arrive.
  stitchData(new EBYI::CEbyStitches(0));
  EXPECT_EQ(feed->getCurrentLayer(), nullptr);
  EXPECT_EQ(feed->getStitchCount(), 0U);
  startAt(0, 0, 0);
  EXPECT_EQ(parameters->log.take(), Texts{}) << "no stitches, no layer";
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 0);
  onFeed([&] { feed->loadBuffer(); });
  EXPECT_TRUE(feed->getQueue().empty());
  EXPECT_EQ(feed->getCurrentLayerIndex(), 0U);
  EXPECT_EQ(feed->getRemainingLayerTime(), 0);
  // The same layer of new stitch data publishes again.
  stitchData(kinds());
  startAt(0, 0, 0);
  EXPECT_EQ(parameters->log.take(), (Texts{"changed 567=0", "changed 308=1000"}));
  // A message without stitch data (from a script) clears the design too.
  stitchData(nullptr);
  EXPECT_EQ(feed->getStitches(), nullptr);
}

// The mode needs no store, but the set has to be read from it. The slot is reached through static
// functions and is not part of the test object, so the store is put back.
TEST_F(LayerChange, WithoutAPersistenceManagerOnlyTheModeIsPublished) {
  stitchData(kinds());
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  startAt(0, 0, 0);
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  EXPECT_EQ(parameters->log.take(), Texts{"changed 567=0"});
}

// ---------------------------------------------------------------- initialisation, configuration, trace element

class FeedWithPoints : public DesignFeed {
 protected:
  void SetUp() override {
    DesignFeed::SetUp();
    // Starts with an empty point manager whatever was there before, so the feed finds just the
    // points a test registers.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    IOPI::deleteIOPointMGR();
    DesignFeed::TearDown();
  }
  void initialize() {
    runner->run([&] { feed->doInitialize(phase.token()); });
  }
  vyxtest::CPhaseRecorder phase;
  vyxtest::CTestMachinePosition shaft;
};

TEST_F(FeedWithPoints, InitialisingWithoutTheMachinePositionIsFatal) {
  vyxtest::CTraceCapture trace;
  initialize();
  EXPECT_EQ(phase.fatal, 1);
  EXPECT_EQ(trace.count("CEbyDesign: no I/O point IO_MachinePosition for the design feed", TCSI::eTraceFatalError), 1U);
  // Deleting the manager tells the two failures apart: first no point in a manager, then no
  // manager at all. A new one is set at the end for TearDown to delete.
  IOPI::deleteIOPointMGR();
  initialize();
  EXPECT_EQ(phase.fatal, 2) << "no I/O point manager";
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
}

TEST_F(FeedWithPoints, InitialisingFindsThePointAndTerminatingReleasesTheToken) {
  IOPI::getIOPointMGR()->registerIOPoint("IO_MachinePosition", &shaft);
  initialize();
  EXPECT_EQ(phase.fatal, 0);
  EXPECT_EQ(phase.done, 1);
  runner->run([&] { feed->doPrepareTerminate(phase.token()); });
  EXPECT_EQ(phase.done, 2);
  IOPI::getIOPointMGR()->unregisterIOPoint("IO_MachinePosition");
}

// Each failure is shown alone: first the store has no tables, then the drive-speed part answers
// false with good tables, then the store itself is missing.
TEST_F(FeedWithPoints, ReadingTheConfigurationLoadsTheSpeedTables) {
  EXPECT_FALSE(feed->doReadConfiguration()) << "no stored speed tables";
  EMMCmd::CSpeedStitchLength tables;
  tables.setObjectId(1);
  tables.setStartAt(2);
  tables.addEntry(new HGD::CPoint(900, 800));
  store.objects[{"CSpeedStitchLength", 1}] = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, tables);
  EXPECT_TRUE(feed->doReadConfiguration());
  EXPECT_EQ(feed->getSpeedTables().getStartAt(), 2);
  // The single entry is (900, 800), so its x serves the x offset; 800 would mean the axes were
  // swapped.
  EXPECT_EQ(feed->getSpeedTables().getSpeedForOffsetX(5), 900);
  feed->readAnswer = false;
  EXPECT_FALSE(feed->doReadConfiguration()) << "the drive-speed configuration fails";
  feed->readAnswer = true;
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
  EXPECT_FALSE(feed->doReadConfiguration()) << "no persistence manager";
  SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
  EXPECT_TRUE(feed->doResolveRelations());
}

// A trace controller that writes named text logs and keeps their lines.
class CLogController final : public TCSI::ITraceController {
 public:
  // Holds a reference to the controller's list instead of lines of its own, so the lines outlast
  // each writer, and the controller must outlast the writers.
  class CLineWriter final : public BTI::ITypedWriter {
   public:
    CLineWriter(std::vector<std::string>& lines, std::string name) : lines_(lines), name_(std::move(name)) {}
    BTI::ITypedWriter& writeString(const std::string& value) override {
      lines_.push_back(name_ + ":" + value);
      return *this;
    }
    BTI::ITypedWriter& flush() override { return *this; }
    std::int32_t getPosition() const override { return 0; }
    bool isGood() const override { return true; }
    BTI::ITypedWriter& writeChar(char) override { return other(); }
    BTI::ITypedWriter& writeByteArray(const BTI::CByteArray&) override { return other(); }
    BTI::ITypedWriter& writeUShort(std::uint16_t) override { return other(); }
    BTI::ITypedWriter& writeULong(std::uint32_t) override { return other(); }
    BTI::ITypedWriter& writeShort(std::int16_t) override { return other(); }
    BTI::ITypedWriter& writeLong(std::int32_t) override { return other(); }
    BTI::ITypedWriter& writeFloat(float) override { return other(); }
    BTI::ITypedWriter& writeDouble(double) override { return other(); }
    BTI::ITypedWriter& writeUChar(std::uint8_t) override { return other(); }
    void setPosition(std::int32_t) override {}
    std::int32_t writeRaw(const void*, std::int32_t) override { return other(), 0; }
    std::int32_t writeBytes(const void*, std::int32_t) override { return other(), 0; }

   private:
    // The line is one text; anything else is a fault of the line.
    BTI::ITypedWriter& other() {
      // Puts a line in the list that matches no expected text, so a write of another type fails
      // the comparison.
      lines_.push_back(name_ + ": not a text");
      return *this;
    }

    std::vector<std::string>& lines_;
    std::string name_;
  };
  void drain() override {}
  void logSnapshot(std::vector<TCSI::TraceLogEntry>&) override {}
  TCSI::TWriterPtr openLogWriter() override { return {}; }
  void assertionFailed(std::uint32_t, const char*, std::int32_t) override {}
  void waitUntilSettled() override {}
  TCSI::TWriterPtr openLogToFileWriter(const char* name) override {
    return TCSI::TWriterPtr(new CLineWriter(lines, name));
  }
  TCSI::TWriterPtr openTracePortWriter() override { return {}; }
  void getTime(std::int32_t& s, std::uint32_t& ms) override {
    s = 0;
    ms = 0;
  }
  bool isLogToFileEnabled() override { return enabled; }
  bool isConnected() override { return false; }

  bool enabled = true;
  std::vector<std::string> lines;
};

TEST_F(FeedWithPoints, TheTraceElementLineOfTheOldestItem) {
  IOPI::getIOPointMGR()->registerIOPoint("IO_MachinePosition", &shaft);
  initialize();
  shaft.position = 36;
  CLogController controller;
  // The current controller is a bare pointer to a local, so it is set back to null before the test
  // returns.
  TCSI::setCurrentTraceController(&controller);
  const auto traceElement = [&] {
    runner->run([&] { (void)sender->EBYI::CMsgEBYTraceBufferElement::CMsgEBYTraceBufferElementSender::send(); });
  };
  traceElement();
  EXPECT_TRUE(controller.lines.empty()) << "an empty queue";
  // 10 ms at 1000 rpm (the estimate before any measurement) are 60
  // degrees; 160 rounds up to 162.5.
  feed->efTime = 10.0;
  // Planning copies these values into an item, so they have to be set before the buffer is loaded.
  feed->efAngle = 100.0;
  vyxtest::emmcmd::publish<float>(PARI::EBY_THREAD_TENSION, 0.25F);
  // Mode 20 keeps the jump as an item of its own, so the two lines come from two items and not
  // from one merged move.
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_LAYER_MODE, 20);
  hoopStatusAt(0, 0);
  design({{0, {J(5, 0), S(3, 4), S(), R('E')}}});
  vyxtest::emmcmd::publish<std::int32_t>(PARI::EBY_STITCH_INDEX, 0);
  onFeed([&] { feed->loadBuffer(); });
  traceElement();
  // Drops the jump, which makes record 1 the oldest item and so the source of the second line.
  onFeed([&] { feed->processBuffer(); });
  traceElement();
  controller.enabled = false;
  // The queue still has items, so it is the disabled log that keeps this request from adding a
  // line.
  traceElement();
  TCSI::setCurrentTraceController(nullptr);
  EXPECT_EQ(controller.lines, (Texts{"EMM_EfEnableSpeed.xls: 0 5",
                                     "EMM_EfEnableSpeed.xls: 1 3 12.5 0.5 1000 100.0 162.5 90.0 7 0.250 t"}));
  runner->run([&] { feed->doPrepareTerminate(phase.token()); });
  IOPI::getIOPointMGR()->unregisterIOPoint("IO_MachinePosition");
}

}  // namespace
}  // namespace eby_design_test
