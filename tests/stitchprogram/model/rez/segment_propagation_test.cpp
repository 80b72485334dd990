// The segment's own offset and scale kept in step with the generic settings
// both ways, the tapered length, and the reference properties linked to
// their owners' links.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"

namespace segment_propagation_test {
namespace {

using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::boolParameter;
using reztest::CProcessingTree;
using reztest::floatParameter;
using reztest::segmentOf;

// The layer is tested before it is read, so a null parameter or a layer without a value gives an
// empty answer. Both fixtures' checks can then tell a missing layer from a layer holding 0.
std::optional<double> layerOf(const PARI::TParameterPtr& parameter, std::int32_t layer) {
  if (parameter.isNull() || !parameter->hasLayerValue(layer)) return std::nullopt;
  return parameter->getValue(layer, false)->getDouble();
}

// A parameter with only the given TEMP and USER values and limits.
PARI::TParameterPtr layered(std::int32_t id, float temp, float user) {
  // The null second argument leaves the DEFAULT layer without a value. That is why the generic
  // scales in the first test are expected to keep their own DEFAULT of 1.0 while TEMP and USER are
  // replaced.
  const PARI::TParameterPtr parameter(new PARI::CParameter(
      id, nullptr, new PARI::CVariant(0.0F), new PARI::CVariant(100.0F)));
  parameter->setTempFloat(temp);
  parameter->setUserFloat(user);
  return parameter;
}

// The numbers here fix both scale factors. The pattern is 5 wide on a machine width of 10, which
// gives 2 in X. The published measure 8 over the segment's largest Y step of 2 gives 4 in Y. The
// expected values in both tests divide or multiply by these two.
class SegmentPropagation : public testing::Test {
 protected:
  SegmentPropagation() {
    tree.patternBounds(0.0F, 0.0F, 5.0F, 3.0F);
    CProcessingTree::publishMeasureY(8.0F);
  }
  CProcessingTree tree;
};

// In this direction the segment's value is divided by the factor, layer by layer: TEMP 1.5 / 2 =
// 0.75 and USER 1.0 / 2 = 0.5 in X, TEMP 2.0 / 4 = 0.5 and USER 1.0 / 4 = 0.25 in Y. The offset
// has no factor and is copied as it is.
TEST_F(SegmentPropagation, OwnValuesReachTheGenericSettingsLayerByLayer) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
  segment->setProperty(layered(PARI::SEW_SEGMENT_SCALE_X, 1.5F, 1.0F));
  segment->setProperty(layered(PARI::SEW_SEGMENT_SCALE_Y, 2.0F, 1.0F));
  segment->setProperty(floatParameter(PARI::SEW_SEGMENT_OFFSET_X, 0.0F, -1.0F, 1.0F));
  segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X)->setTempFloat(0.3F);
  // The properties have to be set before this call: it makes the control input links that are read
  // below and fills them from the segment's own values.
  ASSERT_TRUE(segment->isValid(true));
  ASSERT_EQ(segmentOf(segment).getScaleFactorX(), 2.0) << "machine 10 over pattern 5";
  ASSERT_EQ(segmentOf(segment).getScaleFactorY(), 4.0) << "measure 8 over the step 2";
  struct SCase {
    std::int32_t id;
    std::int32_t layer;
    double expected;  // NaN: the setting's own value stays
  };
  const std::array kCases{
      SCase{PARI::SEW_SCALE_X, PARI::TEMP, 0.75},     SCase{PARI::SEW_SCALE_X, PARI::USER, 0.5},
      SCase{PARI::SEW_SCALE_X, PARI::DEFAULT, 1.0},   SCase{PARI::SEW_SCALE_Y, PARI::TEMP, 0.5},
      SCase{PARI::SEW_SCALE_Y, PARI::USER, 0.25},     SCase{PARI::SEW_SCALE_Y, PARI::DEFAULT, 1.0},
      SCase{PARI::SEW_OFFSET_X, PARI::TEMP, 0.3},     SCase{PARI::SEW_OFFSET_X, PARI::DEFAULT, 0.0},
  };
  for (const SCase& row : kCases) {
    const auto value = layerOf(segment->getControlInputLink(row.id)->getParameter(), row.layer);
    // An assertion, because the next line dereferences the value.
    ASSERT_TRUE(value.has_value()) << row.id << " layer " << row.layer;
    EXPECT_FLOAT_EQ(*value, row.expected) << row.id << " layer " << row.layer;
  }
  EXPECT_FALSE(layerOf(segment->getControlInputLink(PARI::SEW_OFFSET_X)->getParameter(),
                       PARI::USER))
      << "no USER offset to copy";
}

// The opposite direction: a changed generic setting is multiplied by the factor and published as
// the segment's own value.
TEST_F(SegmentPropagation, TheUsersSettingsComeBackIntoTheSegment) {
  const TElementPtr segment = tree.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
  ASSERT_TRUE(segment->isValid(true));
  // With the segment named here, the updates the notifier records are expected to show up in the
  // segment's properties as well, which the layerOf checks below read.
  tree.notifier.applyStateOutputsOn = segment.get();
  auto& pattern = reztest::container(tree.pattern);

  const TOperandPtr scaleX = segment->getControlInputLink(PARI::SEW_SCALE_X);
  // The setting is changed first and announced with notify() afterwards, because the segment
  // computes from the value it finds at that moment: 0.4 * 2 = 0.8.
  scaleX->getParameter()->setTempFloat(0.4F);
  scaleX->notify();
  const auto* published = tree.notifier.last("updateStateOutput", PARI::SEW_SEGMENT_SCALE_X);
  ASSERT_NE(published, nullptr);
  EXPECT_FLOAT_EQ(published->value, 0.8F) << "times the factor 2";
  EXPECT_FALSE(published->notifyObservers);
  EXPECT_TRUE(published->notifyLink);
  EXPECT_FLOAT_EQ(*layerOf(segment->getProperty(PARI::SEW_SEGMENT_SCALE_X), PARI::TEMP), 0.8F);
  EXPECT_EQ(pattern.taperingFactorUpdates, 1);
  // The count is taken after the first update. The second notify() arrives at the same 0.8 the
  // segment already holds, so the list must not grow.
  const std::size_t sent = tree.notifier.calls.size();
  scaleX->notify();
  EXPECT_EQ(tree.notifier.calls.size(), sent) << "unchanged within 0.001: nothing is sent";

  const TOperandPtr scaleY = segment->getControlInputLink(PARI::SEW_SCALE_Y);
  scaleY->getParameter()->setTempFloat(0.5F);
  scaleY->notify();
  // Looked up again under the Y id, since the earlier record belongs to the X update. Here 0.5 * 4
  // = 2.0.
  published = tree.notifier.last("updateStateOutput", PARI::SEW_SEGMENT_SCALE_Y);
  ASSERT_NE(published, nullptr);
  EXPECT_FLOAT_EQ(published->value, 2.0F) << "times the factor 4";
  EXPECT_EQ(pattern.geometryUpdates, 1) << "forwarded to the pattern";

  // The offset comes back unscaled, so -0.2 stays -0.2.
  const TOperandPtr offset = segment->getControlInputLink(PARI::SEW_OFFSET_X);
  offset->getParameter()->setTempFloat(-0.2F);
  offset->notify();
  EXPECT_FLOAT_EQ(*layerOf(segment->getProperty(PARI::SEW_SEGMENT_OFFSET_X), PARI::TEMP), -0.2F);
}

// The tangent of 45 degrees is 1, so with the centre line at 0 the half width 2 gives a length of
// 2. With the centre line at 1 the full width 4 counts. Turning the sign of both angle and centre
// line gives the same 4. An angle as small as 0.0005 leaves the length at the 10 the segment was
// given.
TEST(SegmentTapering, TheLengthFollowsTheWidthTheAngleAndTheCentreLine) {
  struct SCase {
    float angle;
    float centre;
    double length;
  };
  constexpr std::array kCases{
      SCase{45.0F, 0.0F, 2.0},
      SCase{45.0F, 1.0F, 4.0},
      SCase{-45.0F, -1.0F, 4.0},
      SCase{0.0005F, 0.0F, 10.0},
  };
  for (const SCase& row : kCases) {
    // Each row starts from a new tree because the updates write the computed length into the
    // property; a length left by one row would otherwise be the starting point of the next.
    CProcessingTree tree;
    tree.pattern->setProperty(boolParameter(PARI::SEW_TAPERING_IS_ACTIVE, true));
    const TElementPtr segment = tree.add({{4.0F, 1.0F}, {-4.0F, 1.0F}});
    segment->setProperty(floatParameter(PARI::SEW_SEGMENT_LENGTH, 10.0F, 0.0F, 100.0F));
    ASSERT_TRUE(segment->isValid(true));
    ASSERT_TRUE(segment->isConsistent());
    double width = 0.0;
    ASSERT_TRUE(segment->getCurrentWidth(width));
    // X values are steps from one action to the next: 4 and then -4 go out and back, which makes
    // the width 4 and not 8. It is asserted exactly because the expected lengths are derived from
    // it.
    ASSERT_EQ(width, 4.0);
    segment->updateTaperingAngle(row.angle);
    // The length is read only after both updates, since the rows with a shifted centre line need
    // the angle and the centre line together.
    segment->updateTaperingCenterLine(row.centre);
    const PARI::TParameterPtr length = segment->getProperty(PARI::SEW_SEGMENT_LENGTH);
    EXPECT_NEAR(length->getValue(PARI::TEMP, true)->getDouble(), row.length, 1e-5)
        << row.angle << " " << row.centre;
    // The DEFAULT layer is read by itself and must hold the computed length too, not only the TEMP
    // read above.
    EXPECT_NEAR(length->getValue(PARI::DEFAULT, false)->getDouble(), row.length, 1e-5)
        << row.angle;
  }
}

// ---- reference properties ----

class SegmentReferences : public testing::Test {
 protected:
  SegmentReferences() {
    // The order of the two calls matters: the references below point at position (0, 1), so the
    // owner has to be the second segment of the first pattern.
    referring = tree.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
    owner = tree.add({{1.0F, 1.0F}, {-1.0F, 2.0F}});
  }
  TOperandPtr referenceTo(std::int32_t id) {
    // The owner gets the property before the operation is made, because setRefProperty refuses a
    // reference whose property cannot be found.
    owner->setProperty(floatParameter(id, 1.0F, 0.0F, 10.0F));
    return TOperandPtr(
        new REZ::CPropertyOperation(reztest::pointerTo(tree.combination.get(), 0, 1), id));
  }
  TOperandPtr ownerLink(std::int32_t id, bool output) {
    // The link wraps the property the owner has at this moment, so the property must be set before
    // this is called. The flag chooses between the owner's state outputs and its control inputs.
    const TOperandPtr link(new REZ::CControlLink(owner->getProperty(id)));
    if (output) {
      owner->addStateOutputLink(id, link);
    } else {
      owner->addControlInputLink(id, link);
    }
    return link;
  }
  std::vector<std::string>& reports() { return tree.registrations.errors.reports; }

  CProcessingTree tree;
  TElementPtr referring;
  TElementPtr owner;
};

TEST_F(SegmentReferences, AReferencedPropertyTakesItsOwnersLink) {
  ASSERT_TRUE(referring->setRefProperty(PARI::SEW_THREAD_TENSION,
                                        referenceTo(PARI::SEW_THREAD_TENSION)));
  const TOperandPtr link = ownerLink(PARI::SEW_THREAD_TENSION, false);
  // Validation alone does not yet take the owner's link. The link is exchanged by isConsistent(),
  // and the two checks around that call pin down the order. resetLinks() then drops it again.
  ASSERT_TRUE(referring->isValid(true));
  EXPECT_NE(referring->getControlInputLink(PARI::SEW_THREAD_TENSION).get(), link.get());
  ASSERT_TRUE(referring->isConsistent());
  EXPECT_EQ(referring->getControlInputLink(PARI::SEW_THREAD_TENSION).get(), link.get());
  EXPECT_TRUE(referring->resetLinks());
  EXPECT_TRUE(referring->getControlInputLink(PARI::SEW_THREAD_TENSION).isNull());
}

// Only the segment scale is referenced, yet two links are taken over: the multiplier from the
// owner's state outputs and the generic scale setting from its control inputs. Both must be the
// owner's own link objects, not copies.
TEST_F(SegmentReferences, AReferencedScaleTakesTheOwnersMultiplierAndSetting) {
  ASSERT_TRUE(referring->setRefProperty(PARI::SEW_SEGMENT_SCALE_X,
                                        referenceTo(PARI::SEW_SEGMENT_SCALE_X)));
  const TOperandPtr multiplier = ownerLink(PARI::SEW_SEGMENT_SCALE_X, true);
  // ownerLink() reads this property, so it is set first.
  owner->setProperty(floatParameter(PARI::SEW_SCALE_X, 1.0F, 0.0F, 1.0F));
  const TOperandPtr setting = ownerLink(PARI::SEW_SCALE_X, false);
  EXPECT_TRUE(segmentOf(referring).processRefProperties());
  EXPECT_EQ(referring->getStateOutputLink(PARI::SEW_SEGMENT_SCALE_X).get(), multiplier.get());
  EXPECT_EQ(referring->getControlInputLink(PARI::SEW_SCALE_X).get(), setting.get());
}

TEST_F(SegmentReferences, AnOwnerWithoutTheLinkIsReported) {
  ASSERT_TRUE(referring->setRefProperty(PARI::SEW_THREAD_TENSION,
                                        referenceTo(PARI::SEW_THREAD_TENSION)));
  // The referenced property exists, so setting the reference succeeded, but the owner has no link
  // for it. The call answers false and reports error 33.
  EXPECT_FALSE(segmentOf(referring).processRefProperties());
  ASSERT_FALSE(reports().empty());
  // rfind with position 0 can match only at the start, so this compares the prefix and leaves the
  // text after the number open.
  EXPECT_EQ(reports().back().rfind("error 33 ", 0), 0U) << reports().back();
}

TEST_F(SegmentReferences, AReferencedScaleWhoseOwnerIsGoneIsReportedNotFatal) {
  ASSERT_TRUE(referring->setRefProperty(PARI::SEW_SEGMENT_SCALE_X,
                                        referenceTo(PARI::SEW_SEGMENT_SCALE_X)));
  // The fixture still holds the owner, so the element lives on. It is only out of the tree, and
  // the stored position no longer leads to it.
  tree.pattern->removeChild(owner);
  // Starts as true so that the false expected below can only come from the call itself.
  bool answer = true;
  // The empty string means that no assertion was raised while the lambda ran. An absent owner is
  // reported as error 32, where an owner without the link gives 33.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { answer = segmentOf(referring).processRefProperties(); }),
            "");
  EXPECT_FALSE(answer);
  ASSERT_FALSE(reports().empty());
  EXPECT_EQ(reports().back().rfind("error 32 ", 0), 0U) << reports().back();
}

}  // namespace
}  // namespace segment_propagation_test
