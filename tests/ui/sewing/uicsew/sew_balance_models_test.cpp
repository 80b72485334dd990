/*
 * Checks two models that turn published parameters into a value of 0 or 1: one for the balances of
 * fabric and upper feed, one for the darning length. The tests publish values and compare the
 * model's state and the number of callbacks. The balance model belongs to the test that makes it,
 * while the darning model is a shared, reference-counted instance that must be made anew after its
 * last release.
 */
#include "ui/sewing/uicsew/sew_balance_models.h"

#include <gtest/gtest.h>

#include <memory>

#include "parameters/pari/param_ids.h"
#include "sew_models_fixture.h"

namespace sew_balance_models_test {
namespace {

using sewtest::CChanges;
using sewtest::SValue;
using sewtest::SewModels;

using UICSew::CUICSewModelBalanceFFYFFXUFY;
using UICSew::CUICSewModelIsDarningStitch;

class SewModelBalance : public SewModels {};

TEST_F(SewModelBalance, InvisibleUntilABalanceIsPublishedThenSelectedWhileOneDiffersFromItsDefault) {
  std::unique_ptr<CUICSewModelBalanceFFYFFXUFY> model;
  CChanges changes;
  onScreen([&] {
    model = std::make_unique<CUICSewModelBalanceFFYFFXUFY>();
    model->addCallback(&changes);
  });
  EXPECT_FALSE(model->isVisible());
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_FALSE(model->isSelected());
  EXPECT_TRUE(model->isEnabled());
  EXPECT_EQ(model->getMax(), 1.0f);
  struct SStep {
    const char* what;
    std::int32_t id;
    float current;
    float factory;
    float value;
  };
  // The steps build on each other, since nothing is cleared between them: a balance has to go back
  // to its default before the value can return to 0. The value is a flag and not the distance: 0.1
  // against 0.0 and -0.5 against 0.0 both give 1.
  constexpr SStep kSteps[] = {
      {"fabric feed Y at its default", PARI::SEW_BALANCE_Y, 0.0f, 0.0f, 0.0f},
      {"fabric feed X one step off", PARI::SEW_BALANCE_X, 0.1f, 0.0f, 1.0f},
      {"fabric feed X back", PARI::SEW_BALANCE_X, 0.0f, 0.0f, 0.0f},
      {"upper feed Y off", PARI::SEW_BALANCE_UPPER_Y, -0.5f, 0.0f, 1.0f},
      {"upper feed Y back, fabric feed Y off", PARI::SEW_BALANCE_UPPER_Y, 0.0f, 0.0f, 0.0f},
      {"fabric feed Y off", PARI::SEW_BALANCE_Y, 2.0f, 1.0f, 1.0f},
  };
  for (const SStep& step : kSteps) {
    publish(step.id, step.current, step.factory);
    EXPECT_TRUE(model->isVisible()) << step.what;
    EXPECT_EQ(model->getValue(), step.value) << step.what;
    EXPECT_EQ(model->isSelected(), step.value != 0.0f) << step.what;
  }
  // One callback for each of the six steps, including the first, where the value stays 0.
  EXPECT_EQ(changes.count, 6) << "every publication notifies";
  onScreen([&] {
    // The callback is taken off while model and counter both exist; the model is then destroyed
    // inside onScreen, where it was made.
    model->removeCallback(&changes);
    model.reset();
  });
}

TEST_F(SewModelBalance, ABalanceWithoutADefaultDoesNotDiffer) {
  std::unique_ptr<CUICSewModelBalanceFFYFFXUFY> model;
  onScreen([&] { model = std::make_unique<CUICSewModelBalanceFFYFFXUFY>(); });
  // Only the current value is filled in. With no default to compare 2.0 against, the balance is
  // shown but counts as unchanged.
  publish(PARI::SEW_BALANCE_X, SValue<float>{2.0f, {}, {}, {}});
  EXPECT_TRUE(model->isVisible());
  EXPECT_EQ(model->getValue(), 0.0f);
  publishEmpty(PARI::SEW_BALANCE_X);
  EXPECT_FALSE(model->isVisible()) << "a publication without a value";
  onScreen([&] { model.reset(); });
}

class SewModelIsDarningStitch : public SewModels {};

TEST_F(SewModelIsDarningStitch, OneWhileTheDarningLengthHasAValueAndMadeAnewAfterItWent) {
  CUICSewModelIsDarningStitch* model = nullptr;
  CChanges changes;
  onScreen([&] {
    model = CUICSewModelIsDarningStitch::getInstance();
    // Asked again before any reference is taken, it still has to be the same instance.
    EXPECT_EQ(CUICSewModelIsDarningStitch::getInstance(), model);
    model->addRef();
    model->addCallback(&changes);
  });
  EXPECT_EQ(model->getValue(), 0.0f) << "nothing published";
  publishEmpty(PARI::SEW_PATTERN_DARNING_LENGTH);
  EXPECT_EQ(model->getValue(), 0.0f) << "published without a value";
  EXPECT_FALSE(model->isSelected());
  publish(PARI::SEW_PATTERN_DARNING_LENGTH, 12.5f);
  EXPECT_EQ(model->getValue(), 1.0f);
  EXPECT_TRUE(model->isSelected());
  // The empty publication and the 12.5 each notify, although the first left the value at 0.
  EXPECT_EQ(changes.count, 2);
  onScreen([&] {
    model->removeCallback(&changes);
    // Gives back the only reference this test took, which ends the model; the pointer must not be
    // used afterwards.
    model->release();
  });
  CUICSewModelIsDarningStitch* again = nullptr;
  onScreen([&] {
    again = CUICSewModelIsDarningStitch::getInstance();
    again->addRef();
  });
  // The count of 1 is the reference just taken, so nothing else holds this instance.
  EXPECT_EQ(again->getRefCount(), 1) << "a new model, not the one released";
  // Nothing was published since the 12.5, so the new model picks up the last published value by
  // itself.
  EXPECT_EQ(again->getValue(), 1.0f);
  CChanges againChanges;
  onScreen([&] { again->addCallback(&againChanges); });
  // Shows that the new instance is connected to the parameter and does not merely read it once.
  publishEmpty(PARI::SEW_PATTERN_DARNING_LENGTH);
  EXPECT_EQ(againChanges.count, 1) << "the new model listens";
  EXPECT_EQ(again->getValue(), 0.0f);
  onScreen([&] {
    again->removeCallback(&againChanges);
    again->release();
  });
}

}  // namespace
}  // namespace sew_balance_models_test
