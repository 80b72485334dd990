// The combination starter over mocks of the central controller and the
// sewing processor: the analysis of a combination's length-control
// patterns, the flags a length-control mode sets, the rewinds to a
// feature's pattern with their fallback, and the starts of a combination.
#include "sewing/controller/swc/swc_combination_starter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_events.h"
#include "support/assertion_catcher.h"
#include "swc_statechart_test_support.h"

namespace swc_combination_starter_test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using swctest::longParameter;
using swctest::SPublished;

// Short names for the four feature flags. The tapering length differs from them: the starter
// publishes it with a mode but does not set it on a pattern.
constexpr std::int32_t kLms = PARI::SEW_LMS_IS_ACTIVE;
constexpr std::int32_t kStitchCounter = PARI::SEW_STITCH_COUNTER_IS_ACTIVE;
constexpr std::int32_t kMmCounter = PARI::SEW_MM_COUNTER_IS_ACTIVE;
constexpr std::int32_t kManual = PARI::SEW_MANUAL_IS_ACTIVE;
constexpr std::int32_t kTapering = PARI::SEW_PATTERN_TAPERING_LENGTH;

// A flag set on a pattern through the processor.
struct SSet {
  std::int32_t id;
  // The pattern index of the scope, or -2 when no scope was given. -1 could not serve for that, as
  // it is an index a scope itself can hold.
  std::int32_t pattern;
  bool hasValue;
  // Meaningful when hasValue is true; false otherwise.
  bool value;
};

// Fixture around one started starter. Its effects are read from two records: sets holds what went
// to the processor, published what was announced, both in the order of the calls. Tests clear them
// between steps so that indices start at 0.
class CombinationStarter : public swctest::SwcStatechart {
 protected:
  void SetUp() override {
    SwcStatechart::SetUp();
    ASSERT_TRUE(starter.startBehavior());
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const PARI::TParameterPtr& parameter, const USPI::CElementScope* scope,
                              bool, bool, bool, std::int32_t) {
          const bool has = SWC::hasValue(parameter);
          // The value is read after the check for its presence, since a flag may be set without
          // one. The short-circuit keeps getValue() from being followed on such a parameter.
          sets.push_back({parameter->getId(), scope != nullptr ? scope->itsPatternIndex : -2, has,
                          has && parameter->getValue(PARI::TEMP, true)->getBool()});
          return true;
        });
  }

  // The combination carries a length-control mode and its pattern carries
  // the flag with the value.
  void carry(std::int32_t pattern, std::int32_t id, bool value = true) {
    // The same flag object answers both lookups, the one by position and the one with a layer. A
    // change to it by the starter would thus be seen by later reads. Calling this for several
    // patterns adds up, and the mode of the combination is 2 after each call.
    const PARI::TParameterPtr flag(new PARI::CParameter(id, new PARI::CVariant(value)));
    ON_CALL(processor, getParameterAtPosition(pattern, -1, -1, id)).WillByDefault(Return(flag));
    ON_CALL(processor, getParameter(id, pattern, -1, -1, _)).WillByDefault(Return(PARI::TParameterConstPtr(flag)));
    ON_CALL(processor, getParameterAtPosition(-1, -1, -1, PARI::SEW_LENGTH_CONTROL_MODE))
        .WillByDefault(Return(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 2)));
  }
  // The published parameters of the id, in order.
  std::vector<SPublished> publishedOf(std::int32_t id) const {
    std::vector<SPublished> out;
    for (const SPublished& p : published) {
      if (p.id == id) out.push_back(p);
    }
    return out;
  }

  std::vector<SSet> sets;
  SWC::CSwcCombinationStarter starter{&controller, &swcThread};
};

// ---- analysis ----

TEST_F(CombinationStarter, TheLastPatternWithAFlagIsItsPatternAndEachFlagIsClearedWhereItIs) {
  // Patterns 1 and 3 carry the LMS flag and pattern 2 the manual one. The patterns are walked in
  // ascending order, so the flags are cleared on 1, 2 and 3, and pattern 3 replaces 1 as the LMS
  // pattern. The value of a flag plays no part: pattern 3 carries false and still wins.
  havePatterns(4);
  carry(1, kLms, true);
  carry(3, kLms, false);
  carry(2, kManual);
  starter.analyseLengthControlPatterns();

  EXPECT_TRUE(starter.hasLMSPattern());
  EXPECT_TRUE(starter.hasManualPattern());
  EXPECT_FALSE(starter.hasStitchCounterPattern());
  EXPECT_FALSE(starter.hasMmCounterPattern());
  ASSERT_EQ(sets.size(), 3U);
  const std::array<std::int32_t, 3> setPatterns{1, 2, 3};
  for (std::size_t i = 0; i < sets.size(); ++i) {
    EXPECT_EQ(sets[i].pattern, setPatterns[i]);
    EXPECT_TRUE(sets[i].hasValue);
    EXPECT_FALSE(sets[i].value);
  }
  // Without value for every pattern until the first that carries it.
  const auto lms = publishedOf(kLms);
  ASSERT_EQ(lms.size(), 3U);
  EXPECT_FALSE(lms[0].hasValue);
  EXPECT_TRUE(lms[1].hasValue && !lms[1].value);
  EXPECT_TRUE(lms[2].hasValue && !lms[2].value);
  // Manual is published for patterns 0 and 1 without value and for 2 as false, then no more: 3 in
  // all. LMS also gives 3, from patterns 0, 1 and 3. No pattern carries the stitch counter, so it
  // is published for all 4.
  EXPECT_EQ(publishedOf(kManual).size(), 3U);
  EXPECT_EQ(publishedOf(kStitchCounter).size(), 4U);

  // The mode change takes its parameter from the first pattern (value true
  // there) and sets it on the analysed pattern.
  sets.clear();
  starter.applyLengthControlMode(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 4));
  ASSERT_FALSE(sets.empty());
  EXPECT_EQ(sets[0].id, kLms);
  EXPECT_EQ(sets[0].pattern, 3);
  // Pattern 3 carries false, so a true value there must come from pattern 1. It also shows that
  // the analysis cleared a copy: had it changed the flag of pattern 1 itself, the value would be
  // false by now.
  EXPECT_TRUE(sets[0].hasValue && sets[0].value);

  EXPECT_CALL(processor, rewind(3, -1, -1, false));
  EXPECT_CALL(controller, initCombination(3));
  starter.rewindToLMSPattern();
  // The index changes with the request, while the rewind itself waits for the event. Code that
  // reads the index in between sees the target and not the position reached.
  EXPECT_EQ(starter.getCurrentLengthControlPatternIndex(), 3) << "changed when the post returns";
  EXPECT_EQ(runQueued(), 1);
}

struct SNotAnalysed {
  bool empty;
  bool carriesMode;
};

// Each row has one reason to skip the analysis: an empty combination that does carry a mode, and a
// filled one that carries none.
constexpr std::array kNotAnalysed{SNotAnalysed{true, true}, SNotAnalysed{false, false}};

TEST_F(CombinationStarter, AnEmptyCombinationOrOneWithoutModePublishesTheFlagsWithoutValue) {
  for (const SNotAnalysed& c : kNotAnalysed) {
    published.clear();
    havePatterns(2);
    carry(0, kLms);
    // Has to follow carry(), which makes the combination report mode 2; the later ON_CALL takes
    // precedence.
    ON_CALL(processor, getParameterAtPosition(-1, -1, -1, PARI::SEW_LENGTH_CONTROL_MODE))
        .WillByDefault(Return(c.carriesMode ? longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1)
                                            : PARI::TParameterPtr()));
    ON_CALL(processor, isCombinationEmpty()).WillByDefault(Return(c.empty));
    // Moves the index to 0 first, so that the -1 found after the analysis proves a reset and not
    // just the initial value.
    starter.rewindToFirstPattern();
    ASSERT_EQ(starter.getCurrentLengthControlPatternIndex(), 0);
    starter.analyseLengthControlPatterns();
    const std::array<std::int32_t, 4> order{kLms, kStitchCounter, kMmCounter, kManual};
    ASSERT_EQ(published.size(), order.size()) << c.empty;
    for (std::size_t i = 0; i < order.size(); ++i) {
      EXPECT_EQ(published[i].id, order[i]);
      EXPECT_FALSE(published[i].hasValue);
    }
    EXPECT_EQ(starter.getCurrentLengthControlPatternIndex(), -1);
    EXPECT_FALSE(starter.hasLMSPattern());
    EXPECT_TRUE(sets.empty());
  }
}

// ---- rewinds to a feature's pattern ----

struct SFallback {
  void (SWC::CSwcCombinationStarter::*rewind)();
  const char* warning;
};

constexpr std::array kFallbacks{
    SFallback{&SWC::CSwcCombinationStarter::rewindToLMSPattern,
              "rewindToLMSPattern() failed --> first pattern selected instead"},
    SFallback{&SWC::CSwcCombinationStarter::rewindToManualPattern,
              "rewindToManualPattern() failed --> first pattern selected instead"},
    SFallback{&SWC::CSwcCombinationStarter::rewindToMmCounterPattern,
              "rewindToMmCounterPattern() failed --> first pattern selected instead"},
    SFallback{&SWC::CSwcCombinationStarter::rewindToStitchCounterPattern,
              "rewindToStitchCounterPattern() failed --> first pattern selected instead"},
};

// No analysis has run, so none of the four features has a pattern. Each rewind then warns within
// the call and posts an event, and handling that event goes to pattern 0.
TEST_F(CombinationStarter, WithoutItsPatternARewindWarnsAndStartsAtTheFirstPattern) {
  for (const SFallback& c : kFallbacks) {
    EXPECT_CALL(processor, rewind(0, -1, -1, false)).Times(0);
    (starter.*c.rewind)();
    EXPECT_TRUE(lines.has(std::string("SWC/Warning/Default> ") + c.warning));
    // The fallback leaves the index at -1 even though pattern 0 is about to be selected, unlike
    // rewindToFirstPattern(), which sets it to 0. The index tells whether a length-control pattern
    // was found.
    EXPECT_EQ(starter.getCurrentLengthControlPatternIndex(), -1) << "stays";
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    EXPECT_CALL(processor, rewind(0, -1, -1, false)).Times(1);
    EXPECT_CALL(controller, initCombination(0)).Times(1);
    EXPECT_EQ(runQueued(), 1) << "the rewind happens when the event is handled";
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
  }
}

// ---- the mode's flags ----

enum EFlag : int { eNone, eFalse, eTrue };

struct SMode {
  std::int32_t mode;
  std::int32_t model;  // VYX_MODEL published, -1: none
  EFlag lms, stitchCounter, mmCounter, manual;
  // Whether the tapering length is published with its value; false means it is still published,
  // but empty.
  bool taperingValue;
};

// The patterns' own flags are true: clones kept show as eTrue.
constexpr std::array kModes{
    SMode{1, -1, eFalse, eFalse, eFalse, eFalse, true}, SMode{3, -1, eFalse, eFalse, eFalse, eFalse, true},
    SMode{7, -1, eFalse, eFalse, eFalse, eFalse, true}, SMode{2, -1, eFalse, eTrue, eFalse, eFalse, true},
    SMode{5, -1, eTrue, eFalse, eFalse, eFalse, true},  SMode{6, -1, eFalse, eFalse, eTrue, eFalse, true},
    SMode{0, -1, eTrue, eTrue, eTrue, eTrue, true},     SMode{4, -1, eTrue, eTrue, eTrue, eTrue, false},
    SMode{4, 2, eNone, eNone, eNone, eTrue, false},     SMode{4, 3, eNone, eNone, eNone, eTrue, false},
    SMode{4, 1, eFalse, eFalse, eFalse, eTrue, false},
};

EFlag flagOf(const SPublished& p) { return !p.hasValue ? eNone : (p.value ? eTrue : eFalse); }

// Modes 1, 3 and 7 clear all four flags; 2, 5 and 6 keep the one flag of their own feature. Mode 0
// keeps them all, and so does mode 4 while no model is known. In mode 4 with model 2 or 3, the
// flags other than manual lose their value, and with model 1 they become false. Mode 4 is also the
// one that empties the tapering length.
TEST_F(CombinationStarter, AModeSetsAndPublishesTheFlagsOnTheirPatterns) {
  havePatterns(4);
  carry(0, kManual);
  carry(1, kLms);
  carry(2, kStitchCounter);
  carry(3, kMmCounter);
  // Needed before any mode is applied: a flag is set on the pattern the analysis found for it, and
  // without one it is left out.
  starter.analyseLengthControlPatterns();
  ON_CALL(processor, getParameter(kTapering, -1, -1, -1, _))
      .WillByDefault(Return(PARI::TParameterConstPtr(longParameter(kTapering, 20))));
  for (const SMode& c : kModes) {
    // Drops the model of the previous row, since -1 must mean that no model is known.
    PARI::detail::forgetLastParameterValues();
    if (c.model >= 0) PARI::detail::rememberLastParameterValue(longParameter(PARI::VYX_MODEL, c.model));
    published.clear();
    sets.clear();
    starter.applyLengthControlMode(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode));
    const std::array<std::int32_t, 5> order{kTapering, kLms, kStitchCounter, kMmCounter, kManual};
    ASSERT_EQ(published.size(), order.size()) << c.mode << " " << c.model;
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(published[i].id, order[i]);
    EXPECT_EQ(published[0].hasValue, c.taperingValue) << c.mode << " " << c.model;
    const std::array<EFlag, 4> expected{c.lms, c.stitchCounter, c.mmCounter, c.manual};
    // Patterns in the order of the flags: LMS on 1, stitch counter on 2, mm counter on 3 and
    // manual on 0, matching the carry() calls above.
    const std::array<std::int32_t, 4> patterns{1, 2, 3, 0};
    ASSERT_EQ(sets.size(), 4U);
    for (std::size_t f = 0; f < expected.size(); ++f) {
      // Offset by one because the tapering length is published first, while sets holds the four
      // flags alone.
      EXPECT_EQ(flagOf(published[f + 1]), expected[f]) << c.mode << " " << c.model << " flag " << f;
      EXPECT_EQ(sets[f].pattern, patterns[f]);
    }
  }
}

TEST_F(CombinationStarter, AModeSetsNoFlagWhoseFeatureHasNoPattern) {
  havePatterns(2);
  carry(1, kLms);
  starter.analyseLengthControlPatterns();
  published.clear();
  sets.clear();
  starter.applyLengthControlMode(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 5));
  // Three of the four features have no pattern, so a single flag is set and published. Nothing is
  // published for the tapering length either, as the element has none; the test above provides one
  // and gets five publications.
  ASSERT_EQ(sets.size(), 1U);
  EXPECT_EQ(sets[0].id, kLms);
  EXPECT_EQ(sets[0].pattern, 1);
  ASSERT_EQ(published.size(), 1U) << "no tapering length at the element";
  EXPECT_EQ(flagOf(published[0]), eTrue);
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { starter.applyLengthControlMode(PARI::TParameterConstPtr()); }),
            "swc/defaultconfig/cswccombinationstarter");
}

TEST_F(CombinationStarter, TheSavedModeIsRestoredAsTheElementsMode) {
  ON_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, _))
      .WillByDefault(Return(PARI::TParameterConstPtr(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 3))));
  starter.saveLengthControlMode();
  EXPECT_EQ(starter.getSavedLengthControlMode(), 3);
  std::int32_t restored = 0;
  // The mode is set without a scope, so it applies to the current element and not to a pattern,
  // with both notifications on and force off.
  EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
      .WillOnce([&restored](const PARI::TParameterPtr& parameter, const USPI::CElementScope*, bool, bool,
                            bool, std::int32_t) {
        restored = parameter->getValue(PARI::TEMP, true)->getLong();
        return true;
      });
  starter.restoreLengthControlMode();
  EXPECT_EQ(restored, 3);
}

// ---- starts ----

struct SStart {
  // Selects how far down the position is followed: 0 the combination, 1 the pattern, 2 the
  // segment, 3 the action. The levels below are passed as -1.
  std::int32_t kind;
  std::int32_t pattern, segment, action;
};

constexpr std::array kStarts{SStart{0, -1, -1, -1}, SStart{1, 2, -1, -1}, SStart{2, 2, 3, -1},
                             SStart{3, 2, 3, 4}};

// From position (2, 3, 4), kind 2 rewinds to (2, 3, -1) and initialises pattern 2, while kind 3
// rewinds to (2, 3, 4) and forces the process trigger instead. The worker's flag is set before the
// rewind, and the worker is stopped and reset as the last step.
TEST_F(CombinationStarter, AStartRewindsToTheCurrentElementAtTheLevelOfItsKind) {
  standAt(2, 3, 4);
  for (const SStart& c : kStarts) {
    InSequence order;
    // False means no tie-up is due, so no tie-up stitches are touched and the start returns 0.
    EXPECT_CALL(controller, doMoveToProcessorPosition()).WillOnce(Return(false));
    EXPECT_CALL(controller, doSetSewingWorkerProcessorFlag(true));
    EXPECT_CALL(processor, rewind(c.pattern, c.segment, c.action, false));
    if (c.action < 0) {
      EXPECT_CALL(controller, initCombination(c.pattern));
    } else {
      EXPECT_CALL(controller, doForceProcessTrigger());
    }
    EXPECT_CALL(controller, stopSewingWorkerAndReset());
    EXPECT_CALL(controller, doSetTieUpStitches(_)).Times(0);
    EXPECT_EQ(starter.startCombination(c.kind), 0) << c.kind;
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ::testing::Mock::VerifyAndClearExpectations(&processor);
  }
  EXPECT_CALL(processor, rewind(_, _, _, _)).Times(0);
  // An unknown kind rewinds nothing and comes back as the result.
  EXPECT_EQ(starter.startCombination(9), 9);
}

TEST_F(CombinationStarter, AWholeCombinationStartWithATieUpDueSetsNoTieUpStitches) {
  ON_CALL(controller, doMoveToProcessorPosition()).WillByDefault(Return(true));
  EXPECT_CALL(processor, rewind(-1, -1, -1, false));
  EXPECT_CALL(controller, initCombination(-1));
  // With a tie-up due the number is set to 0 and the start returns 1, in contrast to the 0 of the
  // starts above. The caller can tell the two cases apart by the result.
  EXPECT_CALL(controller, doSetTieUpStitches(0)).WillOnce(Return(true));
  EXPECT_EQ(starter.startCombination(0), 1);
}

// ---- failures ----

TEST_F(CombinationStarter, ARefusedControlLinkValueIsTraced) {
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).WillOnce(Return(false));
  const USPI::CElementScope scope(1, -1, -1);
  starter.setControlLinkValue(longParameter(kLms, 1), &scope, false, false, false, PARI::TEMP);
  EXPECT_TRUE(lines.has("SWC/Info/Default> setControlLinkValue(aParameter)   Parameter: SEW_LMS_IS_ACTIVE failed"));
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  starter.setControlLinkValue(PARI::TParameterPtr(), &scope, false, false, false, PARI::TEMP);
}

// The constructor asserts on a missing controller, so the object cannot come into being without
// one. The second start fails because SetUp() made the first.
TEST_F(CombinationStarter, NeedsAControllerAndStartsOnce) {
  EXPECT_EQ(vyxtest::assertionSourceOf([this] { SWC::CSwcCombinationStarter none(nullptr, &swcThread); }),
            "swc/defaultconfig/cswccombinationstarter");
  EXPECT_FALSE(starter.startBehavior());
  EXPECT_TRUE(lines.has("SWC/Warning/Default>  CSwcCombinationStarter::startBehavior() failed !!!"));
}

}  // namespace
}  // namespace swc_combination_starter_test
