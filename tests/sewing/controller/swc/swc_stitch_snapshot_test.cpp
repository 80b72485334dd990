// The stitch snapshot: merging of requests before a send point, the stretch
// at the send point on whole-combination and on pattern data (and that a
// snapshot already on the bus keeps what it showed), the stretch factor, the
// trace table byte for byte with its skip-stitch rows, the restating of
// element indices over the loops of a segment, and the release with the
// restricted X range widened to the machine range.
#include "sewing/controller/swc/swc_stitch_snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/msg_bus_runtime.h"
#include "support/sewing_controller_mock.h"
#include "support/stream_forms.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_stitch_snapshot_test {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgReferee;

// A configuration read with "WantGetSnapShot" switched on.
void switchSnapshotsOn(SWC::CSwcConfiguration& configuration) {
  // Goes through the stream form: the configuration is written as attribute XML, one character is
  // changed, and the text is read back into the same object. A failing ASSERT leaves only this
  // helper and not the SetUp that calls it, although the test is still marked as failed.
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, configuration);
  const std::size_t key = text.find("WantGetSnapShot");
  ASSERT_NE(key, std::string::npos);
  // The search starts at the key because attributes written before it may hold a 0 as well. The
  // last check of the helper confirms that the changed character was the one that counts.
  const std::size_t value = text.find('0', key);
  ASSERT_NE(value, std::string::npos);
  text[value] = '1';
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, text, configuration);
  ASSERT_TRUE(configuration.getWantGetSnapShot());
}

// The Y moves of the pattern at the list position, segment after segment.
std::vector<std::int32_t> ysOf(const MSBI::CSewCombinationStitches& c, std::size_t position) {
  // The position counts entries in the list and is not the pattern number: in data that holds only
  // pattern number 1, its moves are found at position 0.
  std::vector<std::int32_t> out;
  MSBI::TSewPatternPtr pattern;
  auto pi = c.getFirstPattern();
  // Fetches position + 1 patterns and keeps the last one, so position 1 takes two steps. A list
  // that is too short gives an empty vector, which a comparison then reports as a mismatch instead
  // of a crash.
  for (std::size_t i = 0; i <= position; ++i) {
    if (!c.nextPattern(pi, pattern)) return out;
  }
  MSBI::TSewSegmentPtr segment;
  for (auto si = pattern->getFirstSegment(); pattern->nextSegment(si, segment);) {
    auto it = segment->getFirstStitch();
    while (const MSBI::CSewStitch* s = segment->nextStitch(it)) out.push_back(s->relativeY);
  }
  return out;
}

// Fixture that runs a real snapshot object against mocks of the controller and the processor. A
// test requests snapshots, reaches a send point with applyStretchAndSend, and then checks three
// places: released_ for what the processor was asked to deliver, sent() for what arrived on the
// bus, and getStitches() for what the object still holds.
class StitchSnapShot : public vyxtest::ChannelRuntime {
 protected:
  // Sets up the state in which a release succeeds: snapshots enabled, configuration switched on,
  // combination ready and not empty. Tests change single points with a further ON_CALL, which
  // works because gmock prefers the newest matching one.
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    // The bus runs before the listener subscribes; TearDown undoes the two in the opposite order.
    bus_.start();
    listener_.subscribe(0);
    switchSnapshotsOn(configuration_);
    SWC::setUniversalSewingProcessor(&processor_);
    ON_CALL(controller_, isStitchSnapShotEnabled()).WillByDefault(Return(true));
    ON_CALL(controller_, getItsCSwcConfiguration()).WillByDefault(Return(&configuration_));
    // The tests run without a stitch manager, so the code under test has to cope with a null
    // pointer here.
    ON_CALL(controller_, getItsCStitchManager()).WillByDefault(Return(nullptr));
    ON_CALL(processor_, isCombinationEmpty()).WillByDefault(Return(false));
    ON_CALL(processor_, isCombinationReady()).WillByDefault(Return(true));
    ON_CALL(processor_, setControlLinkValue(_, _, _, _, _, _)).WillByDefault(Return(true));
    ON_CALL(processor_, setParameter(_, _, _, _, _)).WillByDefault(Return(true));
    // Pattern 1 is the current one for all tests of this fixture. That is why a release in single
    // mode asks for pattern 1, and why the pattern sizes are taken from "B".
    standOn(1, 0, 0);
    // The processor's picture: two patterns (numbers 0 and 1) of one segment
    // each, Y moves 10, -7, 25 and 100, 3; whole or one pattern as asked.
    ON_CALL(processor_, getVisualStitchSnapshot(_, _, _, _, _, _, _))
        .WillByDefault(Invoke([this](std::int32_t pattern, std::int32_t, MSBI::CSewCombinationStitches& s,
                                     const PARI::TParameterConstPtr&, bool&, float&, float&) {
          // Noted before anything else, so that each request to the processor counts, including
          // one for a pattern that the picture does not have.
          released_.push_back(pattern);
          s.clear();
          s.setWholeCombination(pattern < 0);
          s.setName("Combi");
          PARI::CReadParamSet none;
          // A request for -1 passes both conditions and gets A and B, 0 gets only A, and 1 gets
          // only B. Any higher number, such as the 4 in the merging test, passes neither: the
          // snapshot then has no pattern, but the call still succeeds.
          if (pattern <= 0) {
            // The arguments of addStitch are the relative X and Y moves, the X and Y balance,
            // whether the stitch is a skip stitch, and whether it lies in the X range; the trace
            // table test shows each of them in its column.
            auto& first = s.addPattern(0, 0, none, "A").addSegment(0, 1, "a");
            first.addStitch(1, 10, 0, 0, false, true);
            first.addStitch(2, -7, 0, 0, false, true);
            first.addStitch(3, 25, 0, 0, false, true);
          }
          if (pattern < 0 || pattern == 1) {
            auto& second = s.addPattern(1, 0, none, "B").addSegment(0, 1, "b");
            second.addStitch(0, 100, 0, 0, false, true);
            second.addStitch(0, 3, 0, 0, false, true);
          }
          return true;
        }));
  }
  // The processor pointer set through SWC:: outlives the fixture, so it is taken back before the
  // mock it points to is destroyed. The trace level is reset here too, so a test may raise it and
  // leave it raised.
  void TearDown() override {
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::traceSource().resetLevel();
    listener_.unsubscribe();
    bus_.stop();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // Replaces the position for later calls; nothing is sent and the snapshot object is not told.
  void standOn(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    ON_CALL(processor_, getCurrentPosition(_, _, _))
        .WillByDefault(DoAll(SetArgReferee<0>(pattern), SetArgReferee<1>(segment),
                             SetArgReferee<2>(action), Return(0)));
  }
  // Drains the queued work first, because a snapshot just sent may not have reached the listener
  // yet. The result covers everything since the listener was last cleared, so earlier sends of the
  // same test are included.
  std::vector<vyxtest::CSnapshotListener::SSnapshot> sent() {
    oxf::VirtualClock::drain();
    return listener_.snapshots();
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CSnapshotListener listener_;
  SWC::CSwcConfiguration configuration_;
  NiceMock<vyxtest::CSewingControllerMock> controller_;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor_;
  // Declared after the controller, the processor and the configuration: members are destroyed in
  // reverse order, so the snapshot object goes first and its controller pointer stays valid for
  // its whole life.
  SWC::CSwcStitchSnapShot snapshot_{&controller_};
  // The pattern argument of each getVisualStitchSnapshot call in order, with -1 for the whole
  // combination. It stays empty when a snapshot is sent without asking the processor.
  std::vector<std::int32_t> released_;
};

// ---------------------------------------------------------------- merging

TEST_F(StitchSnapShot, RequestsBeforeASendPointMergeIntoOneRelease) {
  struct SCase {
    const char* name;
    bool afterASendPoint;
    std::array<std::int32_t, 3> requests;  // 99: none
    std::int32_t released;
    bool complete;
  };
  // In the second row the later pattern wins, so 3 and then 4 release only 4. In the third row the
  // -1 holds once it is asked for: the 7 that follows does not narrow it to one pattern again. In
  // the first row, neither 2 nor 5 is released, but the whole combination.
  constexpr std::array<SCase, 3> kCases{{
      {"two requests right after construction", false, {2, 5, 99}, -1, true},
      {"two requests after a send point", true, {3, 4, 99}, 4, false},
      {"a complete request replaces the pending one", true, {3, -1, 7}, -1, true},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // A new object for each row, because the first row depends on the state right after
    // construction, which snapshot_ would have only once.
    SWC::CSwcStitchSnapShot snapshot(&controller_);
    if (c.afterASendPoint) {
      snapshot.requestPatternSnapShot(1);
      ASSERT_TRUE(snapshot.applyStretchAndSend(-1, 1.0));
    }
    // The send that prepares the row must be delivered before the listener is cleared; otherwise
    // it could arrive later and be counted as a second message.
    oxf::VirtualClock::drain();
    listener_.clear();
    released_.clear();
    // Read after the preparing send, so the check below sees only the one step that the merged
    // requests cause, however many there were.
    const std::int32_t number = snapshot.getSnapShotNumber();
    for (const std::int32_t request : c.requests) {
      if (request != 99) snapshot.requestSnapShot(request, -1, -1);
    }
    EXPECT_TRUE(snapshot.applyStretchAndSend(-1, 1.0));
    EXPECT_EQ(released_, std::vector<std::int32_t>{c.released});
    const auto messages = sent();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].complete, c.complete);
    EXPECT_EQ(snapshot.getSnapShotNumber(), number + 1);
    // Nothing pending any more: the next send point sends nothing.
    EXPECT_FALSE(snapshot.applyStretchAndSend(-1, 1.0));
  }
}

// While snapshots are disabled, neither the two requests nor resetSnapShot leaves anything for the
// send point, which answers false. clearSnapShot is not held back by the switch: after it the same
// call answers true and exactly one message goes out.
TEST_F(StitchSnapShot, DisabledSnapshotsIgnoreRequestsButTheSendPointStillSends) {
  ON_CALL(controller_, isStitchSnapShotEnabled()).WillByDefault(Return(false));
  snapshot_.requestCompleteSnapShot();
  snapshot_.requestPatternSnapShot(1);
  snapshot_.resetSnapShot();
  EXPECT_FALSE(snapshot_.applyStretchAndSend(-1, 1.0));
  EXPECT_TRUE(released_.empty());
  snapshot_.clearSnapShot();
  EXPECT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  EXPECT_EQ(sent().size(), 1u);
}

// Switched off by the configuration, a choice that is only noted (Info).
TEST_F(StitchSnapShot, ReleaseIsRefusedAndNotedWhileTheConfigurationSwitchesItOff) {
  // A configuration as constructed has the switch off, which is why the fixture has to switch its
  // own one on.
  SWC::CSwcConfiguration off;
  ON_CALL(controller_, getItsCSwcConfiguration()).WillByDefault(Return(&off));
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture capture;
  snapshot_.requestCompleteSnapShot();
  EXPECT_FALSE(snapshot_.applyStretchAndSend(-1, 1.0));
  EXPECT_TRUE(released_.empty());
  const std::string text =
      "/Master>  ======> the SnapShot is switched off due to ---> MyWantGetSnapShot() == false "
      "!!!  CSwcStitchSnapShot::releaseSnapShot(aPatternIdx = -1 , aSegmentIdx = -1 , "
      "aActionIdx = -1 ) ";
  // Counted under both levels, so the test also fails if the same text is written as a warning.
  EXPECT_EQ(capture.count("SWC/Info" + text), 1u);
  EXPECT_EQ(capture.count("SWC/Warning" + text), 0u);
  EXPECT_TRUE(sent().empty());
  SWC::traceSource().resetLevel();
}

// The send succeeds although released_ stays empty: for an empty combination the processor is not
// asked for stitches, and the receivers get a snapshot with no patterns.
TEST_F(StitchSnapShot, EmptyCombinationSendsAnEmptySnapshot) {
  ON_CALL(processor_, isCombinationEmpty()).WillByDefault(Return(true));
  snapshot_.requestCompleteSnapShot();
  EXPECT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  const auto messages = sent();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].combination->getPatternCount(), 0);
  EXPECT_TRUE(released_.empty());
}

// ---------------------------------------------------------------- stretch

TEST_F(StitchSnapShot, StretchOnWholeCombinationDataSendsAtOnceAndLeavesTheReleasePending) {
  // The line about the modified snapshot is written at Info, so the level has to be raised before
  // the stretch.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  snapshot_.requestCompleteSnapShot();
  ASSERT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  // Leaves a request pending, so the test can tell whether the stretch uses it up or leaves it
  // alone.
  snapshot_.requestPatternSnapShot(0);
  released_.clear();
  vyxtest::CTraceCapture capture;
  EXPECT_TRUE(snapshot_.applyStretchAndSend(1, 1.2));
  EXPECT_TRUE(released_.empty());
  EXPECT_TRUE(snapshot_.isReleasePending());
  // The fraction is cut off and not rounded: 100 * 1.2 gives 120, while 3 * 1.2 = 3.6 becomes 3.
  // Only the pattern at the given position changes; the moves of the other one stay as they are.
  EXPECT_EQ(ysOf(snapshot_.getStitches(), 1), (std::vector<std::int32_t>{120, 3}));
  EXPECT_EQ(ysOf(snapshot_.getStitches(), 0), (std::vector<std::int32_t>{10, -7, 25}));
  EXPECT_EQ(capture.count("SWC/Info/Out> snapshot  modified snapshot without REZ-Command-Generator"
                          "  =====>   myStitchSnapShot.myLastStretchFactor = 1.2"),
            1u);
  const auto messages = sent();
  ASSERT_EQ(messages.size(), 2u);
  // The first snapshot on the bus keeps the moves it was sent with.
  EXPECT_EQ(ysOf(*messages[0].combination, 1), (std::vector<std::int32_t>{100, 3}));
  EXPECT_EQ(ysOf(*messages[1].combination, 1), (std::vector<std::int32_t>{120, 3}));
  EXPECT_DOUBLE_EQ(messages[1].combination->getStretchFactor(), 1.2);
  // The pending release waits for the next send point.
  EXPECT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  // Pattern 0 is released only now, by the call with the negative position, which stretches
  // nothing.
  EXPECT_EQ(released_, std::vector<std::int32_t>{0});
}

// The counterpart of the test above: here the factor is not applied, and the same call that was
// given the factor releases the pending request.
TEST_F(StitchSnapShot, StretchOnPatternDataChangesNothingAndReleasesThePendingRequest) {
  snapshot_.requestPatternSnapShot(1);
  ASSERT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  snapshot_.requestPatternSnapShot(1);
  released_.clear();
  EXPECT_TRUE(snapshot_.applyStretchAndSend(0, 1.2));
  EXPECT_EQ(released_, std::vector<std::int32_t>{1});
  EXPECT_FALSE(snapshot_.isReleasePending());
  // Pattern 1 is the only one in the data now and so stands at position 0. Its moves are still 100
  // and 3 and not 120 and 3, although the call named this position with 1.2.
  EXPECT_EQ(ysOf(snapshot_.getStitches(), 0), (std::vector<std::int32_t>{100, 3}));
  const auto messages = sent();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_FALSE(messages[1].complete);
}

TEST_F(StitchSnapShot, StretchFactorFollowsThePositionAndTheRatio) {
  snapshot_.requestCompleteSnapShot();
  ASSERT_TRUE(snapshot_.applyStretchAndSend(-1, 1.0));
  // Ratio 2 against 1.0, then 1.5 against 2.0: Y 100 -> 200 -> 300 and
  // 3 -> 6 -> 9.
  EXPECT_TRUE(snapshot_.applyStretchAndSend(1, 2.0));
  // The factor counts from the unstretched moves, but the moves held are already stretched by 2.0,
  // so only the ratio of the new factor to the last one is applied. Multiplying by 3.0 itself
  // would give 600 and 18.
  EXPECT_TRUE(snapshot_.applyStretchAndSend(1, 3.0));
  EXPECT_EQ(ysOf(snapshot_.getStitches(), 1), (std::vector<std::int32_t>{300, 9}));
  EXPECT_DOUBLE_EQ(snapshot_.getStitches().getStretchFactor(), 3.0);
  // A negative position puts the factor back to 1.0, not to the argument.
  EXPECT_FALSE(snapshot_.applyStretchAndSend(-1, 2.5));
  EXPECT_DOUBLE_EQ(snapshot_.getStitches().getStretchFactor(), 1.0);
  // A position without a pattern changes the factor but nothing is sent.
  EXPECT_FALSE(snapshot_.applyStretchAndSend(5, 2.0));
  EXPECT_DOUBLE_EQ(snapshot_.getStitches().getStretchFactor(), 2.0);
}

// ---------------------------------------------------------------- release

TEST_F(StitchSnapShot, ReleaseHandsTheRoundedSizesToTheProcessorAndChecksTheCoordinates) {
  std::vector<std::pair<std::int32_t, float>> links;
  // Set before the release, since gmock only counts calls made after the expectation. The action
  // stores id and value in the order of the calls, so the comparison below checks the order of the
  // four sizes as well.
  EXPECT_CALL(processor_, setControlLinkValue(_, nullptr, true, true, false, 0))
      .Times(4)
      .WillRepeatedly(Invoke([&](const PARI::TParameterPtr& p, const USPI::CElementScope*, bool,
                                 bool, bool, std::int32_t) {
        links.emplace_back(p->getId(), p->getValue(PARI::TEMP, true)->getFloat());
        return true;
      }));
  EXPECT_CALL(controller_, isLengthControlled()).WillOnce(Return(true));
  EXPECT_CALL(controller_, setSuitableSewingCoordinatesChecked(true));
  EXPECT_CALL(controller_, checkMaxDifferenceCoords(::testing::Pointee(0.0)));
  EXPECT_TRUE(snapshot_.releaseSnapShot(-1, -1, -1));
  // Pattern number 1 (the current one) without its last stitch: 0 by 0
  // (and its length is 0 anyway while the length is controlled); the
  // combination from the origin: X 0 to 6, Y 0 to 131.
  const std::vector<std::pair<std::int32_t, float>> expected{
      {PARI::SEW_PATTERN_OVERALL_LENGTH, 0.0F},
      {PARI::SEW_PATTERN_OVERALL_WIDTH, 0.0F},
      {PARI::SEW_COMBINATION_OVERALL_LENGTH, 0.131F},
      {PARI::SEW_COMBINATION_OVERALL_WIDTH, 0.006F},
  };
  // The running sums of Y over both patterns are 10, 3, 28, 128 and 131, and those of X are 1, 3,
  // 6, 6 and 6. The length comes from Y and the width from X, each divided by 1000: 0.131 and
  // 0.006. An ASSERT, because the loop indexes both vectors.
  ASSERT_EQ(links.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(links[i].first, expected[i].first);
    EXPECT_NEAR(links[i].second, expected[i].second, 1e-6);
  }
}

// The restricted range is changed only for the time of the release. A caller that asks for the
// adjustment therefore finds the processor with its old range of -1 to 1 afterwards.
TEST_F(StitchSnapShot, MachineRangeWidensTheRestrictedRangeWhileReleasing) {
  struct SCase {
    const char* name;
    bool machineRange;
    bool adjust;
    float min;
    float max;
  };
  // The machine range of -3 to 5 is 8 wide, and the restricted range comes out equally wide but
  // centred on 0, as -4 to 4. Without a machine range, -4.5 to 4.5 is used. The zeros of the last
  // row are not compared.
  constexpr std::array<SCase, 3> kCases{{
      {"machine range -3 to 5", true, true, -4.0F, 4.0F},
      {"no machine range", false, true, -4.5F, 4.5F},
      {"not adjusted", true, false, 0.0F, 0.0F},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // The range is carried by the minimum and maximum of the parameter; its value of 0 plays no
    // part in the expected results.
    const PARI::TParameterPtr machine(new PARI::CParameter(
        PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0F), new PARI::CVariant(-3.0F),
        new PARI::CVariant(5.0F)));
    const PARI::TParameterPtr restricted(new PARI::CParameter(
        PARI::SEW_RESTRICTED_RANGE_X, new PARI::CVariant(0.0F), new PARI::CVariant(-1.0F),
        new PARI::CVariant(1.0F)));
    ON_CALL(processor_, getParameter(PARI::SEW_MACHINE_RANGE_X, -1, -1, -1, false))
        .WillByDefault(Return(c.machineRange ? PARI::TParameterConstPtr(machine)
                                             : PARI::TParameterConstPtr()));
    ON_CALL(processor_, getParameter(PARI::SEW_RESTRICTED_RANGE_X, -1, -1, -1, false))
        .WillByDefault(Return(PARI::TParameterConstPtr(restricted)));
    std::vector<std::pair<float, float>> ranges;
    // Installed anew for each row, so that the action writes into the vector of that row.
    ON_CALL(processor_, setParameter(_, nullptr, true, true, false))
        .WillByDefault(Invoke([&](const PARI::TParameterPtr& p, const USPI::CElementScope*, bool,
                                  bool, bool) {
          EXPECT_EQ(p->getId(), PARI::SEW_RESTRICTED_RANGE_X);
          ranges.emplace_back(p->getMin()->getFloat(), p->getMax()->getFloat());
          return true;
        }));
    released_.clear();
    // The pointer returned is the snapshot's own data, so the caller must not delete it, and the
    // next release changes what it shows.
    EXPECT_EQ(snapshot_.getSnapShotInMachineRange(c.adjust), &snapshot_.getStitches());
    // Single mode: the current pattern (1) is released.
    EXPECT_EQ(released_, std::vector<std::int32_t>{1});
    if (c.adjust) {
      // Widened, then the range set aside put back.
      EXPECT_EQ(ranges, (std::vector<std::pair<float, float>>{{c.min, c.max}, {-1.0F, 1.0F}}));
    } else {
      EXPECT_TRUE(ranges.empty());
    }
  }
}

// A refused range costs only a warning: the release goes ahead, here for the whole combination
// because the controller reports combination mode. The trace level is left alone, as warnings pass
// without raising it.
TEST_F(StitchSnapShot, RefusedRangeIsTracedAndTheReleaseStillHappens) {
  ON_CALL(processor_, setParameter(_, _, _, _, _)).WillByDefault(Return(false));
  ON_CALL(controller_, isCombinationMode()).WillByDefault(Return(true));
  vyxtest::CTraceCapture capture;
  EXPECT_NE(snapshot_.getSnapShotInMachineRange(true), nullptr);
  EXPECT_EQ(released_, std::vector<std::int32_t>{-1});
  EXPECT_EQ(capture.count("SWC/Warning/Default> setControlLinkRange( SEW_RESTRICTED_RANGE_X )  "
                          "FAILED  ControlLink returns false"),
            1u);
}

// ---------------------------------------------------------------- trace table

TEST_F(StitchSnapShot, TraceTableWritesEveryRowByteForByte) {
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  // The data is built by hand and handed to the trace, so the table does not depend on what
  // snapshot_ holds. The origin, the repeat count of 3, the balance values and the stitch out of
  // range each make one column differ from its usual content.
  MSBI::CSewCombinationStitches data;
  data.setName("Demo");
  data.setOrigin(5, -3);
  PARI::CReadParamSet none;
  auto& pattern = data.addPattern(2, 0, none, "Pat");
  auto& loop = pattern.addSegment(1, 3, "Seg");
  loop.addStitch(10, 20, 1, -1, false, true);
  loop.addStitch(-4, 5, 0, 0, true, false);
  loop.addStitch(6, 0, 0, 0, true, true);
  pattern.addSegment(2, 1, "One").addStitch(7, -8, 0, 0, true, true);
  vyxtest::CTraceCapture capture;
  // Nothing has been sent by snapshot_ yet, which is why the heading shows number 0.
  snapshot_.traceSnapShot(data);
  const std::string rule = "--------|-" + std::string(40, '-') +
                           "-|------|------|------|---------|---------|---------|---------|"
                           "---------|";
  const std::string closing = "SWC/Info/Out> snapshot " + rule + "    OK   |";
  // Titles are 40 wide: names filled with dots on the right, stitch kinds
  // on the left.
  const auto name = [](const std::string& t) { return t + std::string(40 - t.size(), '.'); };
  // Both helpers need a text of at most 40 characters: a longer one would make the unsigned
  // difference wrap round to a huge length, and the string constructor would throw.
  const auto kind = [](const std::string& t) { return std::string(40 - t.size(), '.') + t; };
  // The accumulated X starts at 0 without the origin and runs 10, 6, 12 and 19. The row of segment
  // "One" repeats the last stitch before it, 12 and 6. A skip stitch is named by its place in the
  // segment: first Start, last Stop, otherwise Jump; the single stitch of "One" is both first and
  // last and counts as Start. Each segment, the pattern and the combination end with a closing
  // row, hence three at the end.
  const std::vector<std::string> expected{
      "SWC/Info/Out> snapshot " + std::string(104, '='),
      "SWC/Info/Out> snapshot  Snapshot-Nr:0  ObjId: 0      Title: undefined",
      "SWC/Info/Out> snapshot " + std::string(104, '='),
      "SWC/Info/Out> snapshot  RptCnt | " + std::string(40, ' ') +
          " | PIdx | SIdx | AIdx | accum x |  rel x  |   rel y |   xBal. |  yBal.  | inRangeX |",
      "SWC/Info/Out> snapshot " + rule + "----------|",
      "SWC/Info/Out> snapshot       1 | " + name("C: Demo") +
          " |    0 |   -1 |   -1 |       0 |       5 |      -3 |       0 |       0 |    OK   |",
      "SWC/Info/Out> snapshot       1 | " + name("P: Pat") +
          " |    2 |   -1 |   -1 |       0 |       5 |      -3 |       0 |       0 |    OK   |",
      "SWC/Info/Out> snapshot       3 | " + name("S: Seg") +
          " |    2 |    1 |   -1 |       0 |       5 |      -3 |       0 |       0 |    OK   |",
      "SWC/Info/Out> snapshot       1 | " + kind("...Action") +
          " |    2 |    1 |    0 |      10 |      10 |      20 |       1 |      -1 |    OK   |",
      "SWC/Info/Master> snapshot       1 | " + kind(".JumpSkip") +
          " |    2 |    1 |    1 |       6 |      -4 |       5 |       0 |       0 |   NOK   |",
      "SWC/Info/Slave> snapshot       1 | " + kind(".StopSkip") +
          " |    2 |    1 |    2 |      12 |       6 |       0 |       0 |       0 |    OK   |",
      closing,
      "SWC/Info/Out> snapshot       1 | " + name("S: One") +
          " |    2 |    2 |   -1 |      12 |       6 |       0 |       0 |       0 |    OK   |",
      "SWC/Info/Processing> snapshot       1 | " + kind("StartSkip") +
          " |    2 |    2 |    0 |      19 |       7 |      -8 |       0 |       0 |    OK   |",
      closing,
      closing,
      closing,
  };
  // Compares the whole capture, so an additional line or a changed order fails too.
  EXPECT_EQ(capture.lines, expected);
}

TEST_F(StitchSnapShot, TraceTableIsSkippedBelowInfo) {
  MSBI::CSewCombinationStitches data;
  vyxtest::CTraceCapture capture;
  snapshot_.traceSnapShot(data);
  EXPECT_TRUE(capture.lines.empty());
}

// ---------------------------------------------------------------- element indices

class RestatedIndices : public StitchSnapShot {
 protected:
  // The base class comes first, because its picture of two patterns is then replaced by the newer
  // ON_CALL.
  void SetUp() override {
    StitchSnapShot::SetUp();
    // Whole-combination data: pattern 0 with a segment of 10 stitches and
    // one of 2.
    ON_CALL(processor_, getVisualStitchSnapshot(_, _, _, _, _, _, _))
        .WillByDefault(Invoke([](std::int32_t, std::int32_t, MSBI::CSewCombinationStitches& s,
                                 const PARI::TParameterConstPtr&, bool&, float&, float&) {
          s.clear();
          s.setWholeCombination(true);
          PARI::CReadParamSet none;
          auto& pattern = s.addPattern(0, 0, none);
          auto& ten = pattern.addSegment(0, 1);
          for (int i = 0; i < 10; ++i) ten.addStitch(0, 1, 0, 0, false, true);
          auto& two = pattern.addSegment(1, 1);
          two.addStitch(0, 1, 0, 0, false, true);
          two.addStitch(0, 1, 0, 0, false, true);
          return true;
        }));
    // Restating looks at the stitches held, so they are fetched here by a direct release, without
    // a request or a send point.
    ASSERT_TRUE(snapshot_.releaseSnapShot(-1, -1, -1));
    // The three segments reported here are one more than the released data holds; the mirrored
    // case counts with this number.
    counts(1, 3, 4);
  }
  void counts(std::int32_t patterns, std::int32_t segments, std::int32_t actions) {
    ON_CALL(processor_, getCurrentChildCounts(_, _, _))
        .WillByDefault(DoAll(SetArgReferee<0>(patterns), SetArgReferee<1>(segments),
                             SetArgReferee<2>(actions), Return(true)));
  }
  // Restates (p, s, a) and answers the new (s, a).
  std::pair<std::int32_t, std::int32_t> restate(std::int32_t p, std::int32_t s, std::int32_t a) {
    // The indices are changed through references. The parameters of this helper are copies, so the
    // values of the caller stay as they were and the result is handed back as a pair.
    EXPECT_FALSE(snapshot_.restateElementIndices(p, s, a));
    return {s, a};
  }
};

// The steps build on each other: the loop count lives in the snapshot object, so the same action 0
// gives a different index each time, and the rows cannot be reordered.
TEST_F(RestatedIndices, EachLoopOfARepeatedSegmentShiftsTheActionIndex) {
  // 10 stitches: last = 7; 4 actions: end = 2, so every call at action 0
  // starts another loop of 3 stitches.
  struct SStep {
    std::int32_t action;
    std::int32_t restated;
    std::int32_t loops;
    std::int32_t offset;
  };
  // From the second row on, the result is offset plus action minus 1: 3 + 0 - 1 = 2, 6 + 0 - 1 = 5
  // and 6 + 2 - 1 = 7. The first row gives 0 and not -1. Action 2 starts no loop, so the count
  // stays at 3 and the offset at 6.
  constexpr std::array<SStep, 4> kSteps{{
      {0, 0, 1, 0},
      {0, 2, 2, 3},
      {0, 5, 3, 6},
      {2, 7, 3, 6},
  }};
  for (const SStep& step : kSteps) {
    EXPECT_EQ(restate(0, 0, step.action), (std::pair<std::int32_t, std::int32_t>{0, step.restated}));
    EXPECT_EQ(snapshot_.getSnapshotSegmentLoopCount(), step.loops);
    EXPECT_EQ(snapshot_.getLoopStitchOffset(), step.offset);
  }
}

TEST_F(RestatedIndices, AnotherSegmentStartsTheLoopsAgainWithATraceLine) {
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  restate(0, 0, 0);
  restate(0, 0, 0);
  // Makes sure there is a count to lose; without it, the zero expected below would prove nothing.
  ASSERT_EQ(snapshot_.getSnapshotSegmentLoopCount(), 2);
  vyxtest::CTraceCapture capture;
  // Segment 1 holds 2 stitches: last = 0, so action 3 ends as 1.
  EXPECT_EQ(restate(0, 1, 3), (std::pair<std::int32_t, std::int32_t>{1, 1}));
  // Zero and not one, because the call in the new segment comes at action 3, which does not start
  // a loop.
  EXPECT_EQ(snapshot_.getSnapshotSegmentLoopCount(), 0);
  EXPECT_EQ(snapshot_.getLoopStitchOffset(), 0);
  // The first three lines still show the action as it was passed in, 3; only the closing line
  // shows the restated 1. The counter is likewise 2 in the first two lines and 0 in the closing
  // one.
  const std::vector<std::string> expected{
      "SWC/Info/Processing> snapshot   ---> mySnapshotSegmentLoopCount = 2  methoden "
      "start........CSwcStitchSnapShot::restateElementIndices( 0  1  3 )",
      "SWC/Info/Manual> snapshot  stand mySnapshotSegmentLoopCount = 2  wird hier "
      "genullt.....CSwcStitchSnapShot::restateElementIndices( 0  1  3 )",
      "SWC/Info/Out> snapshot   maxSnapshotIdx = 2    CSwcStitchSnapShot::restateElementIndices( "
      "aPatternIdx = 0 aSegmentIdx = 1 aActionIdx = 3",
      "SWC/Info/Master> snapshot   <--- mySnapshotSegmentLoopCount = 0  methoden "
      "ende.........CSwcStitchSnapShot::restateElementIndices( 0  1  1 )",
  };
  EXPECT_EQ(capture.lines, expected);
}

// With three segments reported, a mirrored pattern turns segment 0 into 3 - 1 - 0 = 2. A pattern
// with a sibling index gives segment 0 even when 2 was passed in.
TEST_F(RestatedIndices, MirroredSegmentsAndSiblingsChangeTheSegmentIndex) {
  struct SCase {
    const char* name;
    bool mirrored;
    bool sibling;
    std::int32_t segment;
    std::int32_t restatedSegment;
  };
  constexpr std::array<SCase, 3> kCases{{
      {"mirrored: counted from the end", true, false, 0, 2},
      {"not mirrored", false, false, 1, 1},
      {"a sibling pattern restates to its first segment", false, true, 2, 0},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const PARI::TParameterPtr mirror(
        new PARI::CParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, new PARI::CVariant(c.mirrored)));
    const PARI::TParameterPtr sibling(
        new PARI::CParameter(PARI::SEW_PATTERN_SIBLING_INDEX, new PARI::CVariant(std::int32_t{1})));
    ON_CALL(processor_, getParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, -1, -1, -1, false))
        .WillByDefault(Return(PARI::TParameterConstPtr(mirror)));
    // The pattern argument is left open here, unlike for the mirror parameter, so the sibling
    // index is answered for whichever pattern is asked about. A null pointer stands for a pattern
    // without a sibling.
    ON_CALL(processor_, getParameter(PARI::SEW_PATTERN_SIBLING_INDEX, _, -1, -1, false))
        .WillByDefault(Return(c.sibling ? PARI::TParameterConstPtr(sibling)
                                        : PARI::TParameterConstPtr()));
    // Only the segment is compared; the action also depends on the loop state, which carries over
    // from row to row.
    EXPECT_EQ(restate(0, c.segment, 1).first, c.restatedSegment);
  }
}

}  // namespace
}  // namespace swc_stitch_snapshot_test
