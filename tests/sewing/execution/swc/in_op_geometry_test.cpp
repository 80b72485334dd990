// The geometry in-operations over a table of the processor's control links:
// the gate of the offset, mirroring with the restart of a mirrored
// combination, scaling held within the link's limits, the combination scale
// spread over its patterns, make-same, density and elongation while the
// drive stands, the cutting space (width dropped, length with its darning
// partner and the switch to replay), the tapering step, the orientation
// angle's refusal and the pattern offsets of a moved combination.
#include "sewing/execution/swc/in_op_geometry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/in_op_test_support.h"
#include "support/assertion_catcher.h"

namespace in_op_geometry_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using ::testing::_;
using ::testing::Return;

using swctest::boolValue;
using swctest::floatValue;
using swctest::longValue;

// The bench supplies the mocks and the records: `links` is what the processor answers, `writes`
// what an operation asked it to set, `rewinds` the restarts. A write does not change a link, so
// each request starts from the values the test linked.
class GeometryInOperations : public swctest::InOperationBench {
 protected:
  // The drive runs (updates in the window vetoed) or stands.
  void driveRuns(bool running) { ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Return(running)); }
  // The tests' "patterns move" is the controller's combination mode.
  void patternsMove(bool moving) { ON_CALL(controller, isCombinationMode()).WillByDefault(Return(moving)); }
  // A pattern's scale with the limits the processor gives scales.
  void patternScale(std::int32_t id, std::int32_t pattern, float value) {
    link(id, new CVariant(value), pattern, new CVariant(0.2F), new CVariant(4.0F));
  }
};

// ---- the offset's gate ----

TEST_F(GeometryInOperations, TheOffsetChangesOnlyWhileTheGeometryMayChange) {
  // An `allowedRange` of nullopt means that nothing is published, which is not the same as
  // publishing an empty list.
  struct SCase {
    bool moving;
    bool running;
    std::optional<std::vector<double>> allowedRange;
    bool allowed;
  };
  // While the drive stands, the offset may change, moving patterns or not. While it runs, moving
  // patterns refuse it even with a good range; otherwise the published list decides: the one with
  // two entries lets the change through, those with none or three do not.
  const std::vector<SCase> cases{
      {false, false, std::nullopt, true},
      {true, false, std::nullopt, true},
      {true, true, std::vector<double>{-2.0, 2.0}, false},
      {false, true, std::vector<double>{}, false},
      {false, true, std::vector<double>{-3.0, 0.0, 3.0}, false},
      {false, true, std::vector<double>{-2.0, 2.0}, true},
  };
  SWC::CInOpOffsetX offset(&controller);
  link(PARI::SEW_OFFSET_X, new CVariant(1.0F), -1, new CVariant(-5.0F), new CVariant(5.0F));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const SCase& c = cases[i];
    // Published values outlast a case, so they are forgotten first; otherwise a case without a
    // range would see the one before.
    PARI::detail::forgetLastParameterValues();
    if (c.allowedRange) publish(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(*c.allowedRange));
    patternsMove(c.moving);
    driveRuns(c.running);
    writes.clear();
    // Two requests follow but the correction is cleared only once. With the drive running it stays
    // as it is, even in the last case, where the offset is written.
    EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(c.allowed && !c.running ? 1 : 0);
    offset.onParameterValue(floatValue(PARI::SEW_OFFSET_X, 2.5F));
    offset.onParameterIncrement(floatValue(PARI::SEW_OFFSET_X, 0.5F));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    if (c.allowed) {
      ASSERT_EQ(writes.size(), 2U) << "case " << i;
      EXPECT_FLOAT_EQ(writes[0].value, 2.5F);
      // The amount is added to the link and not to the value just written: 1.0 + 0.5 = 1.5, where
      // 2.5 + 0.5 would give 3.0.
      EXPECT_FLOAT_EQ(writes[1].value, 1.5F) << "the link's 1.0 plus the amount";
    } else {
      EXPECT_TRUE(writes.empty()) << "case " << i;
    }
  }
}

// ---- mirror ----

TEST_F(GeometryInOperations, AMirroredCombinationRestartsAtItsPatternAndRefreshesTheStitchManager) {
  struct SCase {
    std::int32_t id;
    bool running;
  };
  constexpr SCase kCases[] = {{PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false},
                              {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true},
                              {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false},
                              {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true}};
  SWC::CInOpMirrorHorizontal mirror(&controller);
  // The combination stands at pattern 2, which is the first number of the rewind expected below.
  standAt(2, 1, 4);
  for (const SCase& c : kCases) {
    const bool combination = c.id == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL;
    driveRuns(c.running);
    writes.clear();
    rewinds.clear();
    // The two effects have different conditions: the correction is cleared for either mirror but
    // only while the drive stands, the stitch manager is refreshed for the combination mirror
    // whether the drive runs or not.
    EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(c.running ? 0 : 1);
    EXPECT_CALL(processor, updateStitchManager()).Times(combination ? 1 : 0);
    mirror.onParameterValue(boolValue(c.id, true));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].id, c.id);
    // The combination restarts even while the drive runs; a pattern mirror is just written.
    EXPECT_EQ(rewinds, combination ? std::vector<std::string>{"2 -1 -1 false"} : std::vector<std::string>{})
        << c.id;
  }
}

// ---- scale ----

TEST_F(GeometryInOperations, AScaleIsHeldWithinTheLinksLimits) {
  struct SCase {
    std::int32_t id;
    float value;
    float written;
  };
  constexpr SCase kCases[] = {{PARI::SEW_SCALE_X, 3.0F, 2.0F},
                              {PARI::SEW_SCALE_X, 0.1F, 0.2F},
                              {PARI::SEW_SCALE_X, 1.5F, 1.5F},
                              {PARI::SEW_SCALE_Y, 3.0F, 2.0F},
                              {PARI::SEW_SCALE_Y, 0.1F, 0.2F}};
  SWC::CInOpScaleXY scale(&controller);
  // With limits of 0.2 and 2.0, a request for 3.0 is written as 2.0 and one for 0.1 as 0.2, while
  // 1.5 lies between them and passes unchanged.
  for (std::int32_t id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y}) {
    link(id, new CVariant(1.0F), -1, new CVariant(0.2F), new CVariant(2.0F));
  }
  for (const SCase& c : kCases) {
    writes.clear();
    // Only a new scale X clears the needle-bar correction.
    EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(c.id == PARI::SEW_SCALE_X ? 1 : 0);
    scale.onParameterValue(floatValue(c.id, c.value));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(writes[0].id, c.id);
    EXPECT_FLOAT_EQ(static_cast<float>(writes[0].value), c.written) << c.id << " " << c.value;
  }
}

TEST_F(GeometryInOperations, AScaleWithoutLinkLimitsIsWrittenAsItCame) {
  SWC::CInOpScaleXY scale(&controller);
  // The link is there but has no minimum or maximum, so there is nothing to hold the 3.0 against.
  floatLink(PARI::SEW_SCALE_Y, 1.0F);
  scale.onParameterValue(floatValue(PARI::SEW_SCALE_Y, 3.0F));
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_FLOAT_EQ(static_cast<float>(writes[0].value), 3.0F);
}

// The same scale is sent twice in each round, so the published flag alone accounts for the
// different outcome.
TEST_F(GeometryInOperations, IgnoringTheScalingRestrictionWorksOutTheRestrictedRangeFirst) {
  SWC::CInOpScaleXY scale(&controller);
  for (bool running : {false, true}) {
    driveRuns(running);
    // The flag published in the first round would otherwise still hold in the second and break its
    // `Times(0)`.
    PARI::detail::forgetLastParameterValues();
    EXPECT_CALL(controller, updateRestrictedRangeX(_)).Times(0);
    scale.onParameterValue(floatValue(PARI::SEW_SCALE_X, 1.0F));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    publish(PARI::SEW_IGNORE_SCALING_RESTRICTION, new CVariant(true));
    // The argument is true while the drive stands and false while it runs.
    EXPECT_CALL(controller, updateRestrictedRangeX(!running)).Times(1);
    scale.onParameterValue(floatValue(PARI::SEW_SCALE_X, 1.0F));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
  }
}

// The operation takes absolute scales only. A relative request is reported as a failed assertion
// under the operation's source name and is not quietly dropped.
TEST_F(GeometryInOperations, ARelativeScaleRequestIsAnAssertionFailure) {
  SWC::CInOpScaleXY scale(&controller);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { scale.onParameterIncrement(floatValue(PARI::SEW_SCALE_X, 0.1F)); }),
            "swc/defaultconfig/cinopscalexy");
}

TEST_F(GeometryInOperations, ACombinationScaleIsSpreadOverItsPatternsRelativeToTheLargest) {
  struct SCase {
    std::int32_t id;
    std::int32_t patternId;
    float combination;
    float written;
    std::vector<float> patterns;  // the new scale of pattern 0 and 1
  };
  // The largest pattern scale, 1.2, is brought to the requested 1.5, which gives the factor 1.5 /
  // 1.2 = 1.25. Pattern 1 keeps its proportion with 0.8 * 1.25 = 1.0. The combination's own
  // parameter receives the factor 1.25 and not the 1.5 that was asked for.
  const std::vector<SCase> cases{
      {PARI::SEW_COMBINATION_SCALE_X, PARI::SEW_SCALE_X, 1.5F, 1.25F, {1.5F, 1.0F}},
      {PARI::SEW_COMBINATION_SCALE_Y, PARI::SEW_SCALE_Y, 1.5F, 1.25F, {1.5F, 1.0F}},
      // a scale of nothing spreads nothing
      {PARI::SEW_COMBINATION_SCALE_X, PARI::SEW_SCALE_X, 0.01F, 0.01F, {}},
  };
  SWC::CInOpCombinationScaleXY combination(&controller);
  // Three patterns are counted but only two get a scale link; the third must be passed over
  // without a write.
  countElements(3, 1, 1);
  for (std::int32_t id : {PARI::SEW_SCALE_X, PARI::SEW_SCALE_Y}) {
    patternScale(id, 0, 1.2F);
    patternScale(id, 1, 0.8F);  // pattern 2 has no scale
  }
  for (const SCase& c : cases) {
    writes.clear();
    // One snapshot for each request, however many writes it causes.
    EXPECT_CALL(controller, snapShotUpdateAll()).Times(1);
    combination.onParameterValue(floatValue(c.id, c.combination));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    // One write for each scaled pattern and one more for the combination: three in the first two
    // cases, one in the last.
    ASSERT_EQ(writes.size(), c.patterns.size() + 1) << c.id;
    for (std::size_t i = 0; i < c.patterns.size(); ++i) {
      EXPECT_EQ(writes[i].id, c.patternId);
      EXPECT_EQ(writes[i].pattern, static_cast<std::int32_t>(i));
      EXPECT_NEAR(writes[i].value, c.patterns[i], 1e-5);
      // The pattern writes carry none of the flags. Only the closing write of the combination asks
      // for reprocessing and propagation, after the pattern scales are in place.
      EXPECT_FALSE(writes[i].reprocess || writes[i].propagate || writes[i].force);
    }
    const swctest::SWrite& last = writes.back();
    EXPECT_EQ(last.id, c.id);
    EXPECT_EQ(last.pattern, -2);
    EXPECT_NEAR(last.value, c.written, 1e-5);
    EXPECT_TRUE(last.reprocess && last.propagate && !last.force);
  }
}

TEST_F(GeometryInOperations, ACombinationWithoutScaledPatternsTakesTheScaleAsItCame) {
  SWC::CInOpCombinationScaleXY combination(&controller);
  // The two patterns have no scale links, so there is no largest scale to divide by; the 1.5 is
  // written as it is and is the only write.
  countElements(2, 1, 1);
  combination.onParameterValue(floatValue(PARI::SEW_COMBINATION_SCALE_X, 1.5F));
  ASSERT_EQ(writes.size(), 1U);
  EXPECT_EQ(writes[0].id, PARI::SEW_COMBINATION_SCALE_X);
  EXPECT_FLOAT_EQ(static_cast<float>(writes[0].value), 1.5F);
}

TEST_F(GeometryInOperations, MakeSameGivesEveryScaledPatternTheLargestScaleWhateverTheValue) {
  struct SCase {
    std::int32_t id;
    bool value;
    std::int32_t scaleId;
    std::int32_t guardId;
  };
  // `guardId` is the combination scale of the same direction, which must be linked before anything
  // is written. The last row sends false and expects the same result as true.
  constexpr SCase kCases[] = {{PARI::SEW_MAKE_SAME_WIDTH, true, PARI::SEW_SCALE_X, PARI::SEW_COMBINATION_SCALE_X},
                              {PARI::SEW_MAKE_SAME_LENGTH, true, PARI::SEW_SCALE_Y, PARI::SEW_COMBINATION_SCALE_Y},
                              {PARI::SEW_MAKE_SAME_LENGTH, false, PARI::SEW_SCALE_Y, PARI::SEW_COMBINATION_SCALE_Y}};
  SWC::CInOpMakeSameXY same(&controller);
  countElements(3, 1, 1);
  for (const SCase& c : kCases) {
    links.clear();
    patternScale(c.scaleId, 0, 0.8F);
    // Pattern 1 is left without a scale on purpose: the search must go past the gap to find the
    // 1.3 on pattern 2.
    patternScale(c.scaleId, 2, 1.3F);
    writes.clear();
    EXPECT_CALL(controller, snapShotUpdateAll()).Times(1);
    same.onParameterValue(boolValue(c.id, c.value));
    EXPECT_TRUE(writes.empty()) << "without the combination's scale nothing is made the same";
    floatLink(c.guardId, 1.0F);
    // The snapshot is taken for both requests, including the earlier one that wrote nothing.
    EXPECT_CALL(controller, snapShotUpdateAll()).Times(1);
    same.onParameterValue(boolValue(c.id, c.value));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ASSERT_EQ(writes.size(), 2U) << c.id;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].id, c.scaleId);
      // Two writes for patterns 0 and 2; the gap at 1 gets none.
      EXPECT_EQ(writes[i].pattern, i == 0 ? 0 : 2);
      // Pattern 2 already has the largest scale and is still written again with it.
      EXPECT_NEAR(writes[i].value, 1.3, 1e-5);
      // Each of these writes carries all three flags, unlike the pattern writes of a combination
      // scale.
      EXPECT_TRUE(writes[i].reprocess && writes[i].propagate && writes[i].force);
    }
  }
}

// ---- density and elongation ----

TEST_F(GeometryInOperations, DensityAndElongationAreWrittenOnlyWhileTheDriveStands) {
  SWC::CInOpStitchDensity density(&controller);
  SWC::CInOpElongation elongation(&controller);
  // The size factor is linked because a new elongation factor is also copied into it.
  floatLink(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F);
  for (bool running : {true, false}) {
    driveRuns(running);
    writes.clear();
    density.onParameterValue(floatValue(PARI::SEW_STITCH_DENSITY, 0.7F));
    elongation.onParameterValue(longValue(PARI::SEW_ELONGATION_FACTOR, 3));
    elongation.onParameterValue(floatValue(PARI::SEW_ELONGATION_SIZE_FACTOR, 2.5F));
    if (running) {
      EXPECT_TRUE(writes.empty());
      continue;
    }
    // Three requests make four writes: one for the density, two for the factor with its copy, one
    // for the size factor sent by itself.
    ASSERT_EQ(writes.size(), 4U);
    EXPECT_EQ(writes[0].id, PARI::SEW_STITCH_DENSITY);
    EXPECT_EQ(writes[1].id, PARI::SEW_ELONGATION_FACTOR);
    // the factor is copied into the size factor, as a number
    EXPECT_EQ(writes[2].id, PARI::SEW_ELONGATION_SIZE_FACTOR);
    // The factor came as the whole number 3 and arrives in the size factor as 3.0.
    EXPECT_DOUBLE_EQ(writes[2].value, 3.0);
    EXPECT_EQ(writes[3].id, PARI::SEW_ELONGATION_SIZE_FACTOR);
    EXPECT_DOUBLE_EQ(writes[3].value, 2.5);
  }
}

TEST_F(GeometryInOperations, RefusedElongationWritesAreTracedForEachParameter) {
  SWC::CInOpElongation elongation(&controller);
  floatLink(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F);
  // The processor now refuses each write. Both traces are expected, so a refused factor does not
  // keep the operation from trying the size factor as well.
  accepts = false;
  elongation.onParameterValue(longValue(PARI::SEW_ELONGATION_FACTOR, 2));
  EXPECT_TRUE(lines.has("SWC/Info/Default> setControlLinkValue(aParameter)   Parameter: SEW_ELONGATION_FACTOR failed"));
  EXPECT_TRUE(
      lines.has("SWC/Info/Default> setControlLinkValue(aParameter)   Parameter: SEW_ELONGATION_SIZE_FACTOR failed"));
}

TEST_F(GeometryInOperations, WithoutAProcessorNothingIsWritten) {
  SWC::CInOpStitchDensity density(&controller);
  SWC::CInOpPatternTaperingLength tapering(&controller);
  SWC::CInOpOrientationAngle angle(&controller);
  // The processor is taken away after the operations were made. They must therefore look it up at
  // each request and cope with finding none; a pointer kept from construction would still reach
  // the mock.
  SWC::setUniversalSewingProcessor(nullptr);
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  // Even the snapshot is left out, which a tapering change otherwise takes.
  EXPECT_CALL(controller, snapShotUpdateAll()).Times(0);
  density.onParameterValue(floatValue(PARI::SEW_STITCH_DENSITY, 0.7F));
  tapering.onParameterValue(floatValue(PARI::SEW_PATTERN_TAPERING_LENGTH, 12.0F));
  angle.onParameterValue(floatValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 90.0F));
}

// ---- cutting space ----

TEST_F(GeometryInOperations, ANewCuttingSpaceWidthIsLeftToThePlainOperation) {
  SWC::CInOpPatternCuttingSpaceWidth width(&controller);
  // The parameter is linked, so the missing write is the operation's own choice and not the result
  // of an absent link.
  floatLink(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0F);
  width.onParameterValue(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 3.0F));
  EXPECT_TRUE(writes.empty());
}

TEST_F(GeometryInOperations, ARelativeCuttingSpaceWidthIsAddedWithinTheLinksLimits) {
  struct SCase {
    float amount;
    float written;
  };
  // From the linked 2.0: 2.0 + 0.5 = 2.5 fits, 2.0 + 4.0 = 6.0 is held at the maximum 5.0, and 2.0
  // - 3.0 = -1.0 is held at the minimum 0.0.
  constexpr SCase kCases[] = {{0.5F, 2.5F}, {4.0F, 5.0F}, {-3.0F, 0.0F}};
  SWC::CInOpPatternCuttingSpaceWidth width(&controller);
  link(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, new CVariant(2.0F), -1, new CVariant(0.0F), new CVariant(5.0F));
  for (const SCase& c : kCases) {
    writes.clear();
    width.onParameterIncrement(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, c.amount));
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_FLOAT_EQ(static_cast<float>(writes[0].value), c.written) << c.amount;
  }
  // while the drive runs with the needle bar confined, not at all
  publish(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, new CVariant(std::vector<double>{}));
  // It takes both, the running drive and the empty range; the increments above were made with the
  // drive standing and no range published.
  driveRuns(true);
  writes.clear();
  width.onParameterIncrement(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.5F));
  EXPECT_TRUE(writes.empty());
}

TEST_F(GeometryInOperations, ARelativeWidthForAMissingOrForeignLinkIsTracedOrAsserted) {
  SWC::CInOpPatternCuttingSpaceWidth width(&controller);
  // Without a link there is no value to add to, so the request ends with a warning.
  width.onParameterIncrement(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.5F));
  EXPECT_TRUE(lines.has("SWC/Warning/Default> Parameter SEW_PATTERN_CUTTING_SPACE_WIDTH not supported by ControlLink"));
  EXPECT_TRUE(writes.empty());
  // The entry is found under the width's id but holds a parameter with the length's id. Such a
  // mismatch is an assertion failure, not a warning.
  links[{PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, -1}] = PARI::TParameterPtr(new CParameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, new CVariant(1.0F)));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              width.onParameterIncrement(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.5F));
            }),
            "swc/defaultconfig/cinoppatterncuttingspacewidth");
}

TEST_F(GeometryInOperations, ACuttingSpaceLengthAndTheDarningLengthFollowEachOtherAndSwitchToReplay) {
  struct SCase {
    std::int32_t id;
    std::int32_t partner;
    bool partnerLink;
    bool running;
  };
  // The rows cover both directions of the pair, a partner without a link and a running drive.
  constexpr SCase kCases[] = {
      {PARI::SEW_PATTERN_DARNING_LENGTH, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, true, false},
      {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_PATTERN_DARNING_LENGTH, true, false},
      {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, PARI::SEW_PATTERN_DARNING_LENGTH, false, false},
      {PARI::SEW_PATTERN_DARNING_LENGTH, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, true, true},
  };
  const std::string replay =
      "SWC/Info/Default> CInOpPatternCuttingSpaceLength::notifyChange( SEW_PATTERN_CUTTING_SPACE_LENGTH ) ---> LMS replay";
  SWC::CInOpPatternCuttingSpaceLength length(&controller);
  EXPECT_EQ(length.getItsCSwcCombinationStarter(), &starter);
  for (const SCase& c : kCases) {
    links.clear();
    // Only the partner's link is set up. The requested parameter itself has none and is still
    // expected to be written.
    if (c.partnerLink) floatLink(c.partner, 10.0F);
    driveRuns(c.running);
    writes.clear();
    rewinds.clear();
    lines.clear();
    EXPECT_CALL(controller, snapShotUpdateAll()).Times(1);
    length.onParameterValue(floatValue(c.id, 25.0F));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    // Queued work has to run before `writes` and `rewinds` are read, or its part would be missing
    // from them.
    runQueued();
    std::vector<std::int32_t> ids;
    for (const swctest::SWrite& w : writes) {
      ids.push_back(w.id);
      // The control mode is a mode number and not a length, so it is left out of the comparison
      // with 25.
      if (w.id != PARI::SEW_LENGTH_CONTROL_MODE) {
        EXPECT_DOUBLE_EQ(w.value, 25.0);
      }
    }
    // The order counts: the partner first when it is linked, then the requested parameter, then
    // the control mode when the drive stands. A darning length with the drive standing gives
    // cutting space, darning, mode; with the drive running the mode is missing.
    std::vector<std::int32_t> expected;
    if (c.partnerLink) expected.push_back(c.partner);
    expected.push_back(c.id);
    if (!c.running) expected.push_back(PARI::SEW_LENGTH_CONTROL_MODE);
    EXPECT_EQ(ids, expected) << c.id;
    if (!c.running) {
      EXPECT_DOUBLE_EQ(writes.back().value, 1.0) << "the replay of the measured length";
    }
    // The traced text is the same for both parameters, so it names the cutting space length even
    // when the darning length was sent.
    EXPECT_EQ(lines.has(replay), !c.running);
    // No pattern of the combination carries the length measurement: the
    // starter falls back to the first pattern.
    EXPECT_EQ(rewinds, c.running ? std::vector<std::string>{} : std::vector<std::string>{"0 -1 -1 false"});
  }
}

// ---- tapering and orientation ----

TEST_F(GeometryInOperations, ATaperingChangeMovesTheLengthByAtLeastTheStitchLength) {
  struct SCase {
    float current;
    float wanted;
    std::optional<double> stitchLength;
    float written;
  };
  // A change smaller than the step is widened to a full step in its own direction: with the 0.3
  // that applies when no stitch length is given, 10.1 becomes 10.3 and 9.9 becomes 9.7. A change
  // of 1.0 is larger and stays. The tiny change to 10.005 is written as it came. A given stitch
  // length replaces the step: 0.5 turns 10.1 into 10.5, and 2.0 turns 9.0 into 8.0.
  const std::vector<SCase> cases{
      {10.0F, 10.1F, std::nullopt, 10.3F}, {10.0F, 10.005F, std::nullopt, 10.005F},
      {10.0F, 9.9F, std::nullopt, 9.7F},   {10.0F, 11.0F, std::nullopt, 11.0F},
      {10.0F, 10.1F, 0.5, 10.5F},          {10.0F, 9.0F, 2.0, 8.0F},
  };
  SWC::CInOpPatternTaperingLength tapering(&controller);
  for (const SCase& c : cases) {
    floatLink(PARI::SEW_PATTERN_TAPERING_LENGTH, c.current);
    if (c.stitchLength) {
      // The stitch length comes back through the reference argument, so the mock assigns to that
      // argument.
      ON_CALL(processor, getStitchLength(_)).WillByDefault(::testing::SetArgReferee<0>(*c.stitchLength));
    } else {
      // This leaves the argument as the operation had set it. It also replaces the action of an
      // earlier case, whose stitch length would otherwise still be given.
      ON_CALL(processor, getStitchLength(_)).WillByDefault(::testing::Return());
    }
    writes.clear();
    EXPECT_CALL(controller, snapShotUpdateAll()).Times(1);
    tapering.onParameterValue(floatValue(PARI::SEW_PATTERN_TAPERING_LENGTH, c.wanted));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_NEAR(writes[0].value, c.written, 1e-5) << c.current << " -> " << c.wanted;
  }
}

TEST_F(GeometryInOperations, ARefusedOrientationAngleIsTracedWithItsOwnText) {
  SWC::CInOpOrientationAngle angle(&controller);
  for (bool accepted : {true, false}) {
    // `accepts` is the processor's answer to a write. The write is attempted in both rounds, and
    // only the refused one leaves the trace.
    accepts = accepted;
    lines.clear();
    writes.clear();
    angle.onParameterValue(floatValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 45.0F));
    ASSERT_EQ(writes.size(), 1U);
    EXPECT_EQ(lines.has("SWC/Info/Default> in CInOpChangePatternOffset::notifyChange()   "
                        "setControlLinkValue(aParameter)   Parameter: SEW_COMBINATION_ORIENTATION_ANGLE failed"),
              !accepted);
  }
}

// ---- pattern offsets ----

MATCHER_P2(IsWholeOffset, id, value, "") {
  // The order of the tests matters: a null parameter must not be dereferenced, a value must exist
  // before it is fetched, and it must be a long before it is read as one. A floating-point 1500.0
  // does not match.
  return !arg.isNull() && arg->getId() == id && SWC::hasValue(arg) && arg->getValue(PARI::TEMP, true)->isLong() &&
         arg->getValue(PARI::TEMP, true)->getLong() == value;
}

TEST_F(GeometryInOperations, APatternOffsetGoesToTheStitchManagerOnlyWhilePatternsMove) {
  struct SCase {
    bool moving;
    std::optional<float> angle;
    std::int32_t id;
    bool handled;
  };
  // Outside combination mode nothing is handled. Inside it, the plain X and Y offsets are handled
  // even at an angle of 90, while the balance offsets are handled at 0 and refused at 90.
  const std::vector<SCase> cases{
      {false, std::nullopt, PARI::SEW_CHANGE_PATTERN_OFFSET_X, false},
      {false, 0.0F, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, false},
      {true, std::nullopt, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, true},
      {true, 0.0F, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, true},
      {true, 90.0F, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, false},
      {true, 90.0F, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, false},
      {true, 90.0F, PARI::SEW_CHANGE_PATTERN_OFFSET_X, true},
  };
  SWC::CInOpChangePatternOffset offset(&controller);
  for (const SCase& c : cases) {
    links.clear();
    if (c.angle) floatLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, *c.angle);
    // The link differs from the request on purpose, so that the two paths can be told apart: the
    // requested 1500 goes to the connecting stitches, and the 1700 read from the link is what gets
    // written.
    longLink(c.id, 1700);  // what the processor made of the offset
    patternsMove(c.moving);
    writes.clear();
    EXPECT_CALL(controller, applyConnectingStitches(IsWholeOffset(c.id, 1500))).Times(c.handled ? 1 : 0);
    offset.onParameterValue(longValue(c.id, 1500));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    if (!c.handled) {
      EXPECT_TRUE(writes.empty()) << c.id;
      continue;
    }
    // A handled offset makes exactly one write, and it is forced.
    ASSERT_EQ(writes.size(), 1U) << c.id;
    EXPECT_EQ(writes[0].id, c.id);
    EXPECT_DOUBLE_EQ(writes[0].value, 1700.0);
    EXPECT_TRUE(writes[0].force);
  }
}

// ---- registration ----

TEST_F(GeometryInOperations, TheRegistryHandsTheGeometryIdsToTheseOperations) {
  // The requests now go through the registry and not to an operation directly, so each result also
  // depends on which operations are registered for an id.
  SWC::CSwcOperations operations(&controller);
  // both mirrors clear the needle-bar correction; the combination mirror
  // restarts and refreshes, the pattern mirror does not
  EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(2);
  // This count and the one above hold for the whole test, so the later length, width and scale Y
  // requests must neither refresh the stitch manager nor clear the correction.
  EXPECT_CALL(processor, updateStitchManager()).Times(1);
  operations.notifyParameterChanged(boolValue(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true));
  operations.notifyParameterChanged(boolValue(PARI::SEW_PATTERN_MIRROR_HORIZONTAL, true));
  EXPECT_EQ(writesOf(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL).size(), 1U);
  EXPECT_EQ(writesOf(PARI::SEW_PATTERN_MIRROR_HORIZONTAL).size(), 1U);
  // the darning length reaches its partner
  floatLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 10.0F);
  // Only the partner was linked and only its writes are counted here; the darning length's own
  // write is not looked at.
  operations.notifyParameterChanged(floatValue(PARI::SEW_PATTERN_DARNING_LENGTH, 25.0F));
  ASSERT_EQ(writesOf(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH).size(), 1U);
  // a relative width is written by the width operation and by the plain one
  link(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, new CVariant(2.0F), -1, new CVariant(0.0F), new CVariant(5.0F));
  // Relative amounts enter through `notifyParameterChangeRequest`, absolute values through
  // `notifyParameterChanged`.
  operations.notifyParameterChangeRequest(floatValue(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.5F));
  EXPECT_EQ(writesOf(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH).size(), 2U);
  // a scale out of the link's limits arrives clamped
  link(PARI::SEW_SCALE_Y, new CVariant(1.0F), -1, new CVariant(0.2F), new CVariant(2.0F));
  operations.notifyParameterChanged(floatValue(PARI::SEW_SCALE_Y, 3.0F));
  // Exactly one write: if the plain operation answered this id as well, there would be a second
  // one, as there is for the relative width.
  ASSERT_EQ(writesOf(PARI::SEW_SCALE_Y).size(), 1U);
  EXPECT_DOUBLE_EQ(writesOf(PARI::SEW_SCALE_Y)[0].value, 2.0);
}

}  // namespace
}  // namespace in_op_geometry_test
