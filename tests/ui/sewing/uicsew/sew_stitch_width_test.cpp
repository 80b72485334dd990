/*
 * Checks how the stitch width model derives its numbers from three published parameters: the
 * needle range, the presser foot range and the width factor. Two maxima have to be kept apart: the
 * scale model's getMax() is the needle span, while its getValue(), repeated as the width model's
 * getMax(), is the end of the displayed scale. Each test makes its own model and terminates it,
 * because the class also keeps a current instance.
 */
#include "ui/sewing/uicsew/sew_stitch_width.h"

#include <gtest/gtest.h>

#include <vector>

#include "parameters/pari/param_ids.h"
#include "sew_models_fixture.h"

namespace sew_stitch_width_test {
namespace {

using sewtest::CChanges;
using sewtest::SValue;
using sewtest::SewModels;

using UICSew::CUICSewModelStitchWidth;

class SewModelStitchWidth : public SewModels {
 protected:
  // The machine's needle range from -half to half.
  void publishRange(float half) { publish(PARI::SEW_MACHINE_RANGE_X, SValue<float>{{}, 0.0f, -half, half}); }
  void publishFoot(std::vector<double> range) { publish(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, range); }
};

TEST_F(SewModelStitchWidth, TheScaleIsTheNeedleRangeWithinTheFootsRangeRoundedUpTo55Or9Or11) {
  auto* model = makeThing<CUICSewModelStitchWidth>();
  CUICSewModelStitchWidth::CModelScaleX* scale = model->getModelScaleX();
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->getMax(), 5.5f) << "no needle range known";
  struct SCase {
    float halfRange;
    std::vector<double> foot;
    float range;
    float scale;
  };
  // With a half range of 5 the needle spans 10 and a foot from -3 to 3.5 spans 6.5; the smaller
  // span, 6.5, rounds up to 9. A half range of 0.25 spans only 0.5, but the range does not go
  // below 5.5.
  const SCase cases[] = {
      {4.5f, {0.0, 5.5}, 9.0f, 5.5f},  {4.5f, {0.0, 12.0}, 9.0f, 9.0f}, {0.5f, {0.0, 12.0}, 5.5f, 5.5f},
      {0.25f, {0.0, 12.0}, 5.5f, 5.5f}, {5.0f, {0.0, 12.0}, 10.0f, 11.0f}, {5.0f, {-3.0, 3.5}, 10.0f, 9.0f},
      {5.0f, {1.0, 6.0}, 10.0f, 5.5f},
  };
  for (const SCase& c : cases) {
    publishRange(c.halfRange);
    publishFoot(c.foot);
    EXPECT_EQ(scale->getMax(), c.range) << c.halfRange;
    EXPECT_EQ(scale->getValue(), c.scale) << c.halfRange << " foot " << c.foot.back();
    EXPECT_EQ(model->getMax(), c.scale);
  }
  terminate(model);
}

TEST_F(SewModelStitchWidth, TheWidthIsTheFactorTimesTheRangeShownWithItsTenthRoundedHalfUpNeverAboveTheScale) {
  auto* model = makeThing<CUICSewModelStitchWidth>();
  CChanges changes;
  onScreen([&] { model->addCallback(&changes); });
  EXPECT_STREQ(model->getTextProvider()->getText(), "0.0") << "nothing published";
  struct SCase {
    float halfRange;
    std::vector<double> foot;
    float factor;
    float value;
    const char* text;
  };
  // The factor multiplies the needle span, not the rounded scale: 0.125 * 10 is 1.25, where the
  // scale of 11 would give 1.375. The exact tie 1.25 must show as 1.3. In the last row 1.0 * 9 is
  // cut to the scale's 5.5.
  const SCase cases[] = {
      {4.5f, {0.0, 12.0}, 0.5f, 4.5f, "4.5"},    {5.0f, {0.0, 12.0}, 0.125f, 1.25f, "1.3"},
      {5.0f, {0.0, 12.0}, 0.123f, 1.23f, "1.2"}, {4.5f, {0.0, 12.0}, 1.0f, 9.0f, "9.0"},
      {4.5f, {0.0, 12.0}, 0.0f, 0.0f, "0.0"},    {4.5f, {0.0, 5.5}, 1.0f, 5.5f, "5.5"},
  };
  for (const SCase& c : cases) {
    publishRange(c.halfRange);
    publishFoot(c.foot);
    // Taken after range and foot are published, so the increase checked below belongs to the
    // factor.
    const int before = changes.count;
    publish(PARI::SEW_SCALE_X, c.factor);
    EXPECT_GT(changes.count, before);
    EXPECT_FLOAT_EQ(model->getValue(), c.value) << c.factor;
    EXPECT_STREQ(model->getText(), c.text) << c.factor;
    EXPECT_STREQ(model->getTextProvider()->getText(), c.text) << "the provider shows the model's own buffer";
  }
  // The model holds the address of a local, so the callback is removed before that local goes.
  onScreen([&] { model->removeCallback(&changes); });
  terminate(model);
}

TEST_F(SewModelStitchWidth, DefaultAndStatesComeFromTheWidthParameterAndTheLastMadeIsCurrent) {
  auto* model = makeThing<CUICSewModelStitchWidth>();
  EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), model);
  EXPECT_FALSE(model->isVisible());
  EXPECT_FALSE(model->isSelected());
  publishRange(4.5f);
  publish(PARI::SEW_SCALE_X, 0.5f, 0.25f);
  // The third argument above is the default factor, applied to the same span: 0.25 * 9 is 2.25.
  EXPECT_EQ(model->getDefault(), 2.25f);
  EXPECT_TRUE(model->isVisible());
  EXPECT_TRUE(model->isSelected());
  EXPECT_EQ(model->getMin(), 0.0f);
  onScreen([&] { model->setValue(1.0f); });
  EXPECT_EQ(model->getValue(), 4.5f) << "setting is ignored";
  terminate(model);
  EXPECT_EQ(CUICSewModelStitchWidth::getInstance(), nullptr);
}

}  // namespace
}  // namespace sew_stitch_width_test
