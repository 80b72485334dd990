// The pattern's mirroring, repetition and tapering: the X each segment is
// mirrored about and the order back, alphabet and finalised patterns, long
// patterns, the offsets' inversion, the repeat remainder after count
// changes, fitting to periods, and the tapered middle length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "pattern_test_support.h"

namespace pattern_mirroring_test {
namespace {

using REZ::CPattern;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::valueOf;

// One call of a segment's vertical mirror.
struct SMirrorCall {
  // The number the test gave the spy, so the log shows which segment was called and in what order.
  int segment;
  float x;
  // True when the third argument of the mirror call is not zero; the second and fourth arguments
  // are not recorded.
  bool firstPenetration;
  // Compares whole calls, so a test can check a log as one vector: number, X and flag must agree
  // exactly, and so must the order of the calls.
  bool operator==(const SMirrorCall&) const = default;
};

// A segment that records how it is mirrored, its actions at the given X.
class CMirrorSpy final : public reztest::CTestContainer {
 public:
  // Keeps a reference to the log, which must therefore outlive the spy. Each X becomes one child
  // action, and the first one is where the segment starts.
  CMirrorSpy(int number, std::vector<SMirrorCall>& log, std::initializer_list<float> xs)
      : CTestContainer(3, "Segment"), number_(number), log_(log) {
    for (const float x : xs) addChild(reztest::newAction(x, 1.0F));
  }
  // Logs the call and leaves the child actions as they are. A second mirroring of the pattern
  // therefore finds the same X values as the first, and the expected numbers do not shift between
  // passes.
  void mirrorVertical(float x, float /*second*/, std::int32_t first,
                      std::int32_t /*fourth*/) override {
    log_.push_back({number_, x, first != 0});
  }

 private:
  int number_;
  std::vector<SMirrorCall>& log_;
};

class PatternMirroring : public testing::Test {
 protected:
  // Hands a new spy, logging into the fixture's list, to the pattern as its next child.
  void spy(int number, std::initializer_list<float> xs) {
    tree.pattern->addChild(TElementPtr(new CMirrorSpy(number, calls, xs)));
  }
  // Declared before the tree, because members are destroyed in reverse order and the spies in the
  // tree refer to this list.
  std::vector<SMirrorCall> calls;
  reztest::CPatternTree tree{false};
};

// Segment 0 starts at X 0 and segment 1 at X 4. Segment 0 turns about 4, the start of its
// successor, and segment 1, being last, wraps round to the start of segment 0. The way back uses
// the same pairs in reverse order.
TEST_F(PatternMirroring, EachSegmentTurnsAboutTheStartOfTheNextAndBackInReverseOrder) {
  spy(0, {0.0F, 1.0F});
  spy(1, {4.0F, 1.0F});
  // The pattern's own X of 9 shows up in none of the expected calls: the axes come from the
  // segments, not from the caller.
  tree.pattern->mirrorVertical(9.0F, 9.0F, 0, 0);
  EXPECT_EQ(calls, (std::vector<SMirrorCall>{{0, 4.0F, true}, {1, 0.0F, true}}));
  EXPECT_TRUE(tree.p().isMirrored());
  // Without this the log would still hold the two calls of the first pass.
  calls.clear();
  tree.pattern->mirrorVertical(0.0F, 0.0F, 0, 0);
  EXPECT_EQ(calls, (std::vector<SMirrorCall>{{1, 0.0F, true}, {0, 4.0F, true}}));
  EXPECT_FALSE(tree.p().isMirrored());
}

TEST_F(PatternMirroring, ASixtySegmentPatternIsMirroredSegmentBySegmentLikeAShortOne) {
  constexpr int kSegments = 60;
  // Segment k starts at X k, so the X in a logged call tells which segment supplied the axis.
  for (int k = 0; k < kSegments; ++k) spy(k, {static_cast<float>(k), 0.0F});
  tree.pattern->mirrorVertical(0.0F, 0.0F, 0, 0);
  std::vector<SMirrorCall> expected;
  for (int k = 0; k < kSegments; ++k) {
    // The modulo is the wrap at the end: segment 58 turns about 59, while segment 59 turns about
    // (59 + 1) % 60 = 0.
    expected.push_back({k, static_cast<float>((k + 1) % kSegments), true});
  }
  EXPECT_EQ(calls, expected);
}

// With one segment there is no next start to turn about. The segment has actions at X 1 and 3:
// unfinished, it turns about 3, its last action, with the flag off; as a letter it turns about 1,
// its start, with the flag on.
TEST_F(PatternMirroring, ALoneUnfinishedSegmentTurnsAboutItsEndUnlessItIsALetter) {
  struct SCase {
    const char* name;
    bool alphabet;
    SMirrorCall call;
  };
  const SCase cases[] = {{"unfinished", false, {0, 3.0F, false}},
                         {"letter", true, {0, 1.0F, true}}};
  for (const SCase& c : cases) {
    // A log for each case, declared before the tree so that it is still there when the spy is
    // destroyed.
    std::vector<SMirrorCall> log;
    reztest::CPatternTree own(false);
    own.pattern->addChild(TElementPtr(new CMirrorSpy(0, log, {1.0F, 3.0F})));
    own.pattern->setProperty(boolParameter(PARI::SEW_FINALIZE_PATTERN, false));
    own.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_IS_ALPHABET_TYPE, c.alphabet));
    own.pattern->mirrorVertical(0.0F, 0.0F, 0, 0);
    EXPECT_EQ(log, std::vector<SMirrorCall>{c.call}) << c.name;
  }
}

// The two mirrors combine as an exclusive or. The steps go through combination alone (mirrored),
// both (not mirrored), and combination alone again after the pattern's own mirror is switched off.
TEST_F(PatternMirroring, ValidationFollowsTheMirrorOfThePatternAndItsCombination) {
  tree.add({{0.0F, 1.0F}, {2.0F, 1.0F}});
  reztest::container(tree.combination).mirrored = true;
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_TRUE(tree.p().isMirrored()) << "the combination is mirrored";
  tree.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_FALSE(tree.p().isMirrored()) << "both: mirrored twice is not mirrored";
  // Here the value behind the link changes and the handler is called directly, so the state has to
  // follow without another validation.
  tree.pattern->getControlInputLink(PARI::SEW_PATTERN_MIRROR_VERTICAL)
      ->getParameter()
      ->setTempBool(false);
  tree.pattern->onControlLinkChanged(PARI::SEW_PATTERN_MIRROR_VERTICAL);
  EXPECT_TRUE(tree.p().isMirrored());
}

TEST_F(PatternMirroring, AHorizontalMirrorInvertsTheOffsets) {
  reztest::CPatternTree own(true);
  own.add({{-1.0F, 1.0F}, {2.0F, 1.0F}});
  own.pattern->setProperty(floatParameter(PARI::SEW_PATTERN_OFFSET_X, 0.25F, -1.0F, 1.0F));
  own.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false));
  ASSERT_TRUE(own.pattern->isValid(true));
  // The first call comes while the mirror has no TEMP value and must leave the offset at 0.25; the
  // second, after TEMP is set to true, turns it to -0.25.
  own.pattern->onControlLinkChanged(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
  const TOperandPtr offset = own.pattern->getControlInputLink(PARI::SEW_OFFSET_X);
  EXPECT_FLOAT_EQ(static_cast<float>(valueOf(offset)), 0.25F) << "no TEMP value of its own";
  own.pattern->getProperty(PARI::SEW_PATTERN_MIRROR_HORIZONTAL)->setTempBool(true);
  own.pattern->onControlLinkChanged(PARI::SEW_PATTERN_MIRROR_HORIZONTAL);
  EXPECT_FLOAT_EQ(static_cast<float>(valueOf(offset)), -0.25F);
  // The property is read through a link of its own, to show that it is inverted along with the
  // control input.
  EXPECT_FLOAT_EQ(static_cast<float>(valueOf(TOperandPtr(new REZ::CControlLink(
                      own.pattern->getProperty(PARI::SEW_PATTERN_OFFSET_X))))),
                  -0.25F);
}

// The repeats already done are kept: the new remainder is the new count less (old count - old
// remainder). From 3 with 2 left, one is done, so 5 leaves 4. The result does not fall below 1
// while the count is positive: 3 with 0 left, changed to 2, would give -1 and becomes 1. A count
// of 0 gives 0.
TEST_F(PatternMirroring, TheRemainderFollowsTheChangedCount) {
  struct SCase {
    std::int32_t count;
    std::int32_t remainder;
    std::int32_t changedTo;
    std::int32_t expected;
  };
  const SCase cases[] = {{3, 2, 5, 4}, {3, 2, 1, 1}, {3, 2, 0, 0}, {3, 0, 2, 1}};
  for (const SCase& c : cases) {
    reztest::CPatternTree own(false);
    own.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
    own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, c.count, 0, 99));
    own.notifier.applyStateOutputsOn = own.pattern.get();
    ASSERT_TRUE(own.pattern->isValid(true));
    // Set after the validation, so that the handler starts from the remainder of the case.
    own.pattern->getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER)
        ->getParameter()
        ->setTempLong(c.remainder);
    own.pattern->getControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT)
        ->getParameter()
        ->setTempLong(c.changedTo);
    // Drops the calls made by the validation; the summary below is compared whole, so exactly
    // these two calls are allowed, the update before the notification.
    own.notifier.calls.clear();
    own.pattern->onControlLinkChanged(PARI::SEW_PATTERN_REPEAT_COUNT);
    EXPECT_EQ(own.notifier.summary(),
              (std::vector<std::string>{
                  "updateStateOutput " + std::to_string(PARI::SEW_PATTERN_REPEAT_REMAINDER),
                  "notifyParameterChanged " +
                      std::to_string(PARI::SEW_PATTERN_REPEAT_REMAINDER)}));
    EXPECT_EQ(valueOf(own.pattern->getStateOutputLink(PARI::SEW_PATTERN_REPEAT_REMAINDER)),
              c.expected)
        << c.count << " " << c.remainder << " -> " << c.changedTo;
    EXPECT_EQ(own.notifier.calls[0].value, c.expected);
  }
}

// A count parameter of 0 stands for endless and is answered as 9999, whereas a pattern that has no
// count parameter answers 0.
TEST_F(PatternMirroring, AnEndlessCountIsAnsweredAs9999) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  EXPECT_EQ(tree.pattern->getRepeatCount(), 0) << "without a count";
  EXPECT_EQ(tree.pattern->getRepeatRemainder(), 0);
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 0, 0, 99));
  ASSERT_TRUE(tree.pattern->isValid(true));
  EXPECT_EQ(tree.pattern->getRepeatCount(), 9999);
  EXPECT_EQ(tree.pattern->getRepeatRemainder(), 9999);
  EXPECT_FALSE(tree.pattern->getMyRepeatCondition().isNull());
}

TEST_F(PatternMirroring, TheRecordingIsFinishedInTheModesThatDoNotRecord) {
  struct SCase {
    std::int32_t mode;
    // The value expected in the state output; -1 marks a mode in which no update may be sent at
    // all.
    int published;  // -1: nothing
  };
  constexpr SCase kCases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, -1}, {5, 0}, {6, 0}, {7, 1}};
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  const TOperandPtr mode = tree.input(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1, 0, 7));
  ASSERT_TRUE(tree.pattern->isValid(true));
  ASSERT_FALSE(tree.pattern->getStateOutputLink(PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED)
                   .isNull());
  for (const SCase& c : kCases) {
    // Needed in each round: mode 4 must publish nothing, and the update sent for mode 3 would
    // otherwise still be found.
    tree.notifier.calls.clear();
    mode->getParameter()->setTempLong(c.mode);
    mode->notify();
    const auto* call =
        tree.notifier.last("updateStateOutput", PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    if (c.published < 0) {
      EXPECT_EQ(call, nullptr) << c.mode;
      continue;
    }
    ASSERT_NE(call, nullptr) << c.mode;
    EXPECT_EQ(call->value, c.published) << c.mode;
  }
}

// Mode 2 alone publishes 0, as the table of the previous test shows. With an active stitch counter
// it becomes 1 once the number of sequences reaches 0.
TEST_F(PatternMirroring, TheLastCounterSequenceFinishesACountingRecording) {
  const TElementPtr segment = tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 5, 0, 99));
  tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  tree.input(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2, 0, 7));
  ASSERT_TRUE(tree.pattern->isValid(true));
  const TOperandPtr sequences =
      tree.pattern->getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  for (const std::int32_t left : {1, 0}) {
    tree.notifier.calls.clear();
    sequences->getParameter()->setTempLong(left);
    sequences->notify();
    const auto* call =
        tree.notifier.last("updateStateOutput", PARI::SEW_RECORDING_OF_PATTERN_IS_FINISHED);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->value, left == 0 ? 1.0 : 0.0) << left;
  }
}

// 10.04 holds about 3.35 periods of 3. The nearest whole number is 3, giving 9 with 1.04 over;
// rounding up gives 4, so 12 with -1.96. The remainder is the old length less the fitted one,
// hence negative when a period was added, which is also when the result is true.
TEST_F(PatternMirroring, FitToPeriodRoundsToTheNearestWholePeriodOrUp) {
  struct SCase {
    bool roundUp;
    bool added;
    double length;
    double remainder;
  };
  for (const SCase& c : {SCase{false, false, 9.0, 1.04}, SCase{true, true, 12.0, -1.96}}) {
    // Set afresh in each round, because the call writes its results into length and remainder.
    double length = 10.04;
    double period = 3.0;
    double remainder = 0.0;
    EXPECT_EQ(CPattern::fitToPeriod(length, period, remainder, c.roundUp), c.added);
    EXPECT_NEAR(length, c.length, 1e-9);
    EXPECT_NEAR(remainder, c.remainder, 1e-9);
  }
  double length = 5.0;
  double period = 0.0;
  double remainder = 7.0;
  EXPECT_FALSE(CPattern::fitToPeriod(length, period, remainder, true));
  EXPECT_EQ(length, 5.0) << "no period: nothing is fitted";
}

// The end segments count with 15 and 12, three times their own lengths of 5 and 4, not with the 12
// and 8 set below. The middle gets what is left of 100, and 73 is not rounded to its own length of
// 2.
TEST_F(PatternMirroring, TheMiddleOfATaperedPatternTakesTheRestOfTheLength) {
  reztest::CPatternTree own(true);
  const TElementPtr first = own.add({{0.0F, 0.0F}, {0.0F, 5.0F}});
  const TElementPtr middle = own.add({{0.0F, 0.0F}, {0.0F, 2.0F}});
  const TElementPtr last = own.add({{0.0F, 0.0F}, {0.0F, 4.0F}});
  own.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
  own.pattern->setProperty(floatParameter(PARI::SEW_PATTERN_TAPERING_LENGTH, 100.0F, 0.0F, 1e4F));
  ASSERT_TRUE(own.pattern->isValid(true));
  // Property and control link share one parameter, so both show the same segment length.
  const auto lengthOf = [](const TElementPtr& segment, float value) {
    const PARI::TParameterPtr length =
        floatParameter(PARI::SEW_SEGMENT_LENGTH, value, 0.0F, 1000.0F);
    segment->setProperty(length);
    segment->addControlInputLink(PARI::SEW_SEGMENT_LENGTH,
                                 TOperandPtr(new REZ::CControlLink(length)));
  };
  lengthOf(first, 12.0F);
  lengthOf(middle, 10.0F);
  lengthOf(last, 8.0F);
  own.notifier.calls.clear();
  own.pattern->onControlLinkChanged(PARI::SEW_PATTERN_TAPERING_LENGTH);
  const auto* call = own.notifier.last("setControlLinkValue", PARI::SEW_SEGMENT_LENGTH);
  ASSERT_NE(call, nullptr);
  EXPECT_FLOAT_EQ(static_cast<float>(call->value), 73.0F) << "100 - 15 - 12";
  EXPECT_EQ(call->layer, PARI::TEMP);
}

}  // namespace
}  // namespace pattern_mirroring_test
