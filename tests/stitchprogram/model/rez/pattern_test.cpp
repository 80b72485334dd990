// The pattern element: its identity, deep copy, user settings, structure and
// validation checks, and its run state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ossi/os_service_mgr.h"
#include "core/osswin32/os_service_mgr.h"
#include "parameters/pari/param_ids.h"
#include "pattern_test_support.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace pattern_test {
namespace {

using REZ::CPattern;
using REZ::TElementPtr;
using reztest::boolParameter;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::valueOf;

// Takes a real pattern through its life: constructed, stored and read back, copied, checked,
// validated, prepared for a run and reset. The fixture's tree is in combination mode, which is why
// a validated pattern shows a single repetition here. Outcomes are read from the pattern's own
// state, from the error reports the tree collects, and from the calls its recording notifier
// keeps. Tests that need run state validate the pattern first, since links and the mirrored state
// are read after that.
class PatternElement : public testing::Test {
 protected:
  reztest::CPatternTree tree;
};

TEST_F(PatternElement, ANewPatternHasItsIdentity) {
  const CPattern pattern(0.0F, 0.0F);
  EXPECT_STREQ(pattern.getClassName(), "Pattern");
  EXPECT_EQ(pattern.getLevel(), 2);
  EXPECT_EQ(pattern.getVersion(), 2);
  EXPECT_EQ(pattern.getObjectId(), 0);
  EXPECT_STREQ(pattern.getTitle(), "(pattern)");
  EXPECT_EQ(pattern.getCurrentScale(), 0.0);
  EXPECT_FALSE(pattern.isMirrored());
  EXPECT_FALSE(pattern.isMirroredVertically(true));
}

TEST_F(PatternElement, IsReadBackInEveryFormAndCompletedWithItsChangeOffsets) {
  tree.add({{1.0F, 2.0F}, {-3.0F, 1.0F}});
  tree.add({{0.5F, 1.0F}, {0.5F, 1.0F}});
  tree.pattern->setTitle("star");
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 4, 0, 99));
  for (const auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                          vyxtest::EStreamForm::eXmlenv}) {
    const std::string stored = vyxtest::writeInForm(form, *tree.pattern);
    // A new pattern for each form, so what is found after reading came from this stream and not
    // from an earlier pass.
    const TElementPtr read(new CPattern(0.0F, 0.0F));
    ASSERT_EQ(vyxtest::readInForm(form, stored, *read), SERI::eStateOk) << stored;
    EXPECT_STREQ(read->getTitle(), "star");
    EXPECT_EQ(read->getRepeatCount(), 4);
    ASSERT_EQ(read->getChildCount(), 2);
    EXPECT_STREQ(read->getChild(1)->getClassName(), "Segment");
    EXPECT_EQ(read->getChild(0)->getChildCount(), 2);
    EXPECT_TRUE(read->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X)) << "completed when read";
    EXPECT_TRUE(read->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y));
    // The original still lacks the offset, so it was the reading that added it and not the
    // writing.
    EXPECT_FALSE(tree.pattern->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X));
  }
}

TEST_F(PatternElement, TheDeepCopyOfAMirroredPatternKeepsItsContentsButNoRunState) {
  for (float x : {0.0F, 2.0F, 4.0F}) tree.add({{x, 1.0F}, {1.0F, 1.0F}});
  tree.pattern->setObjectId(7);
  tree.pattern->setTitle("zigzag");
  tree.pattern->setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 3, 0, 99));
  // The version is moved away from the 2 a new pattern starts with. The copy comes out with 2
  // again, so the version is not carried over.
  tree.p().setVersion(5);
  // Validation comes before the copy because it sets the run state the copy must drop: isMirrored
  // turns true here. It also turns the repeat count of 3 into 1, and that value the copy does take
  // over.
  ASSERT_TRUE(tree.pattern->isValid(true));
  ASSERT_TRUE(tree.p().isMirrored());

  const TElementPtr copy = tree.pattern->makeDeepCopy();
  auto& made = dynamic_cast<CPattern&>(*copy);
  // The tree creates its own pattern with new, past the factory, so this count covers the copy
  // alone.
  EXPECT_EQ(tree.registrations.factory.patternsMade, 1) << "made by the element factory";
  EXPECT_EQ(made.getObjectId(), 7);
  EXPECT_STREQ(made.getTitle(), "zigzag");
  EXPECT_EQ(made.getVersion(), 2);
  EXPECT_FALSE(made.isMirrored());
  EXPECT_FALSE(made.isValidated());
  EXPECT_EQ(made.getRepeatCount(), 1) << "the combination's single repetition, as validated";
  ASSERT_EQ(made.getChildCount(), 3);
  for (std::int32_t i = 0; i < 3; ++i) {
    EXPECT_NE(made.getChild(i).get(), tree.pattern->getChild(i).get());
  }
  EXPECT_NE(made.getProperty(PARI::SEW_PATTERN_REPEAT_COUNT).get(),
            tree.pattern->getProperty(PARI::SEW_PATTERN_REPEAT_COUNT).get())
      << "the parameters are copies";
}

TEST_F(PatternElement, TheDeepCopyIsTimedOnTheModelsTimeTrace) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  // The timer reads the clock of the OS services.
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR);
  // The capture spans both copies. Since the first one wrote nothing, the two lines counted at the
  // end, one at the start and one with the delay, belong to the second.
  vyxtest::CTraceCapture capture;
  (void)tree.pattern->makeDeepCopy();
  EXPECT_EQ(capture.count("makeDeepCopy"), 0u) << "level 4 is off by default";

  REZ::timeTraceSource().setLevel(TCSI::eTraceInfo);
  (void)tree.pattern->makeDeepCopy();
  // Trace level and OS services are global, so both are put back before the test ends and cannot
  // affect later tests.
  REZ::timeTraceSource().resetLevel();
  OSSI::IOSServiceMGR::uninstall();
  EXPECT_EQ(capture.count("REZ_Time/", TCSI::eTraceInfo), 2u);
  EXPECT_EQ(capture.count("Time: REZ::CPattern::makeDeepCopy()..."), 1u);
  EXPECT_EQ(capture.count("Time: REZ::CPattern::makeDeepCopy() delayed "), 1u);
}

TEST_F(PatternElement, UserSettingsAreFoundInThePatternOrThroughASegment) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  const TElementPtr second = tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  // A property holding just its initial value is no user setting. It takes a value in the user
  // layer, here 2.0 on the second segment, so the search has to go past the first one.
  tree.pattern->setProperty(longParameter(PARI::SEW_PATTERN_TYPE, 1));
  EXPECT_FALSE(tree.pattern->hasUserSettings());
  const PARI::TParameterPtr scale = floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 9.0F);
  scale->setUserFloat(2.0F);
  second->setProperty(scale);
  EXPECT_TRUE(tree.pattern->hasUserSettings());
}

TEST_F(PatternElement, APatternWithoutSegmentsFailsItsStructureCheck) {
  EXPECT_FALSE(tree.pattern->checkStructure());
  EXPECT_FALSE(tree.pattern->isValid(true));
  // checkStructure and isValid each report the missing segments, hence two equal entries.
  EXPECT_EQ(tree.reports(), (std::vector<std::string>{"error 10 (pattern)", "error 10 (pattern)"}));
}

TEST_F(PatternElement, AnUnvalidatedPatternFailsTheValidatedCheck) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  EXPECT_FALSE(tree.pattern->checkValidated());
  EXPECT_EQ(tree.reports(), std::vector<std::string>{"error 34 Pattern"});
}

TEST_F(PatternElement, TheValidatedCheckRefreshesTheUserInputsUnlessThePatternIsAdjustable) {
  for (const bool adjustable : {false, true}) {
    reztest::CPatternTree own;
    own.add({{-2.0F, 1.0F}, {4.0F, 1.0F}});
    if (adjustable) own.pattern->setProperty(longParameter(PARI::SEW_PATTERN_TYPE, 37));
    ASSERT_TRUE(own.pattern->isValid(true));
    ASSERT_EQ(own.p().isAdjustable(), adjustable);
    const PARI::TParameterPtr offset = own.pattern->getProperty(PARI::SEW_PATTERN_OFFSET_X);
    // Property and input link get different values, 0.25 and -0.5, so the result tells whether the
    // check copied the property into the link or left the link alone.
    offset->setTempFloat(0.25F);
    const REZ::TOperandPtr input = own.pattern->getControlInputLink(PARI::SEW_OFFSET_X);
    input->getParameter()->setTempFloat(-0.5F);
    EXPECT_TRUE(own.pattern->checkValidated());
    EXPECT_FLOAT_EQ(static_cast<float>(valueOf(input)), adjustable ? -0.5F : 0.25F)
        << (adjustable ? "an adjustable pattern changes nothing" : "refreshed");
  }
}

TEST_F(PatternElement, ThePreparedRunSwitchesTheFunctionChainOff) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  ASSERT_TRUE(tree.pattern->isValid(true));
  ASSERT_TRUE(tree.pattern->isConsistent());
  tree.pattern->getControlInputLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE)
      ->getParameter()
      ->setTempBool(true);
  // Clearing the record makes sure that the call found below was made by prepareRun and not during
  // validation.
  tree.notifier.calls.clear();
  tree.pattern->prepareRun();
  const auto* call =
      tree.notifier.last("setControlLinkValue", PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->value, 0.0);
  EXPECT_EQ(call->layer, PARI::TEMP);
  EXPECT_TRUE(call->notifyObservers && call->notifyLink);
}

TEST_F(PatternElement, AKeptStateChangesNothingAndANewOneRefillsTheSequences) {
  const TElementPtr segment = tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  segment->setProperty(boolParameter(PARI::SEW_SEGMENT_CHANGE, false));
  segment->setProperty(longParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, 5, 0, 99));
  tree.pattern->setProperty(boolParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  ASSERT_TRUE(tree.pattern->isValid(true));
  const REZ::TOperandPtr sequences =
      tree.pattern->getControlInputLink(PARI::SEW_NUMBER_OF_COUNTER_PROGAMMING_SEQUENCES);
  ASSERT_FALSE(sequences.isNull());
  // The link is set to 0 first so that a refill shows: resetState(true) leaves the 0, while
  // resetState(false) counts the one segment with a counter amount and writes 1.
  sequences->getParameter()->setTempLong(0);
  EXPECT_TRUE(tree.pattern->resetState(true));
  EXPECT_EQ(valueOf(sequences), 0.0);
  EXPECT_TRUE(tree.pattern->resetState(false));
  EXPECT_EQ(valueOf(sequences), 1.0) << "the maximum: one counting segment";
}

TEST_F(PatternElement, TheSecuringFlagIsPublishedSwitchedOff) {
  tree.add({{0.0F, 1.0F}, {1.0F, 1.0F}});
  tree.pattern->setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  // Publishing has two effects that are checked apart: the property's temporary value becomes
  // false, and the observer is told 0. The pattern need not be validated for it.
  tree.pattern->publishSecuringStitches();
  EXPECT_FALSE(
      tree.pattern->getProperty(PARI::SEW_INSERT_SECURING_STITCHES)->getValue(PARI::TEMP, true)->getBool());
  const auto* call =
      tree.notifier.last("setControlLinkValue", PARI::SEW_INSERT_SECURING_STITCHES);
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->value, 0.0);
}

TEST_F(PatternElement, TheBaselinePositionIsFatal) {
  // The capture is created before the failing call so that the message traced along with the
  // assertion is collected.
  vyxtest::CTraceCapture trace;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)tree.pattern->getBaselinePosition(); }),
            "rez/defaultconfig/cpattern");
  EXPECT_EQ(trace.count("CPattern::getBaselinePosition()  do not use this....eliminate it!!"), 1U);
}

}  // namespace
}  // namespace pattern_test
