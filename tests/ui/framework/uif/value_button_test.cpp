/*
 * Exercises a value button against a live model: stepping, setting a fixed value, resetting to the
 * default and exchanging the model. Each test starts with one button in a shown window, prepares
 * the model, then clicks or sends pointer messages and reads the result back from the model. The
 * button's enabled and selected states follow the model, so the tests change the model and ask the
 * button without telling it. Limits are applied when the button steps; the model itself accepts a
 * value outside them.
 */
#include "ui/framework/uif/value_button.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/peg/peg_window.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget_fixture.h"

namespace value_button_test {
namespace {

using UIF::CUIFDefaultValueModel;
using UIF::CUIFValueButton;

using uiftest::make;

using uiftest::pointer;

// A shown window holding one value button over a model of its own.
class CValueButtonTest : public uiftest::CWidgetTest {
 protected:
  // The model exists before the button is built over it, and the window is with pm before the
  // button joins it.
  void SetUp() override {
    CWidgetTest::SetUp();
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    model = make(new CUIFDefaultValueModel());
    button = new CUIFValueButton(10, 10, 60, 30, model.get(), 3, 0);
    window->add(button, false);
  }
  // Sets the value after both limits, so that a test starts from a complete range.
  void range(float min, float max, float value) {
    model->setMin(min);
    model->setMax(max);
    model->setValue(value);
  }
  peg::PegWindow* window = nullptr;
  MMU::CRcPtr<CUIFDefaultValueModel> model;
  CUIFValueButton* button = nullptr;
};

// --- stepping ---------------------------------------------------------------

using UIFValueButtonStep = CValueButtonTest;

// The step is added to the value, then a result beyond a limit goes to the opposite end with wrap,
// or is held at the limit without it. For whole steps the result is also brought to a multiple of
// the step. From 7 with step 5 the sum is 12, which wraps to 0 or is held at 10; from 0.75 with
// step 0.5 the sum 1.25 is held at 1.
TEST_F(UIFValueButtonStep, AClickStepsWrapsOrStopsAndSnapsWholeStepsToMultiples) {
  struct SCase {
    float step;
    bool wrap;
    float min, max, value;
    bool enabledBefore;
    float after;
  };
  const std::vector<SCase> cases = {
      {1.0f, false, 0, 10, 10, false, 10},    // at the top without wrap: stays
      {1.0f, true, 0, 10, 10, true, 0},       // wraps to the minimum
      {0.5f, false, 0, 1, 0.75f, true, 1.0f}, // below a whole step: no snapping
      {0.5f, true, 0, 1, 0.75f, true, 0},
      {2.0f, false, 1, 9, 8, true, 8},        // 10 held at 9, snapped to 8
      {-1.0f, true, 0, 10, 0, true, 10},
      {-1.0f, false, 0, 10, 0, false, 0},
      {2.0f, true, 0, 10, 3, true, 4},        // 5 snapped down to a multiple
      {5.0f, true, 0, 10, 7, true, 0},
      {5.0f, false, 0, 10, 7, true, 10},
      {1.0f, false, 0, 10, 4, true, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " wrap " << c.wrap << " over " << c.min << ".."
                                    << c.max << " at " << c.value);
    button->setStep(c.step);
    button->setWrap(c.wrap);
    range(c.min, c.max, c.value);
    // False where the value already is at the limit it steps towards and wrap is off. At 8 with
    // step 2 and maximum 9 the button is enabled, although the click ends at 8 again.
    EXPECT_EQ(button->isEnabled(), c.enabledBefore);
    button->click();  // forced, whatever the enabled state
    EXPECT_FLOAT_EQ(model->getValue(), c.after);
  }
}

TEST_F(UIFValueButtonStep, EveryModeRunsTheClickActionsAfterChangingTheValue) {
  range(0, 10, 2);
  auto action = make(new uiftest::CCountingAction);
  float seen = -1.0f;
  // Reads the model from inside the action, so seen is the value at the moment the action runs: 2
  // + 1 = 3 proves that the step came first.
  action->then = [&](peg::PegThing*) { seen = model->getValue(); };
  button->addAction(action.get());
  button->click();
  EXPECT_FLOAT_EQ(seen, 3.0f);
  button->setFixedValue(7.0f);
  button->click();
  EXPECT_FLOAT_EQ(seen, 7.0f);
  // The model still has its starting default, 0, which is what the last click sets.
  button->setMode(CUIFValueButton::eModeResetDefault);
  button->click();
  EXPECT_FLOAT_EQ(seen, 0.0f);
  EXPECT_EQ(action->runs, 3);
}

// Press and release together make one step: 4 becomes 5, not 6.
TEST_F(UIFValueButtonStep, APressedButtonSteps) {
  range(0, 10, 4);
  (void)button->message(pointer(peg::eMsgLButtonDown, button, 20, 20));
  (void)button->message(pointer(peg::eMsgLButtonUp, button, 20, 20));
  EXPECT_FLOAT_EQ(model->getValue(), 5.0f);
}

// --- fixed value and default ----------------------------------------------------

using UIFValueButtonSet = CValueButtonTest;

TEST_F(UIFValueButtonSet, AFixedValueOutsideTheRangeDisablesAndTheNearlyEqualValueSelects) {
  range(0, 2, 0);
  button->setFixedValue(3.0f);
  EXPECT_EQ(button->getMode(), CUIFValueButton::eModeSetFixed);
  EXPECT_FALSE(button->isEnabled());
  // Raising the maximum above 3 enables the button with no call on the button itself.
  model->setMax(5.0f);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_FALSE(button->isSelected());
  // A distance of 0.00005 from the fixed value still counts as equal, while 0.001 does not.
  model->setValue(3.00005f);
  EXPECT_TRUE(button->isSelected());
  model->setValue(3.001f);
  EXPECT_FALSE(button->isSelected());
  button->setFixedValue(-1.0f);  // below the minimum
  EXPECT_FALSE(button->isEnabled());
  button->click();
  EXPECT_FLOAT_EQ(model->getValue(), -1.0f);  // a forced click sets it all the same
}

TEST_F(UIFValueButtonSet, TheResetButtonIsDisabledAtTheDefaultAndResetsOtherwise) {
  range(0, 10, 6);
  model->setDefault(6.0f);
  button->setMode(CUIFValueButton::eModeResetDefault);
  EXPECT_FALSE(button->isEnabled());
  model->setValue(9.0f);
  EXPECT_TRUE(button->isEnabled());
  button->click();
  EXPECT_FLOAT_EQ(model->getValue(), 6.0f);
}

// The value goes 7, 8, 4: the press steps at once, then the long press replaces that result with
// the default. The release must not step again.
TEST_F(UIFValueButtonSet, ALongPressSetsTheDefault) {
  range(0, 10, 7);
  model->setDefault(4.0f);
  button->setRepeat(UIF::CUIFClickable::eRepeatLongPress);
  (void)button->message(pointer(peg::eMsgLButtonDown, button, 20, 20));
  EXPECT_FLOAT_EQ(model->getValue(), 8.0f);  // the press stepped
  tick(10);                                  // held 500 ms
  EXPECT_FLOAT_EQ(model->getValue(), 4.0f);
  (void)button->message(pointer(peg::eMsgLButtonUp, button, 20, 20));
  EXPECT_FLOAT_EQ(model->getValue(), 4.0f);
}

// The absolute distance counts: 1 and 1.00009 are 0.00009 apart, 1 and 1.0002 are 0.0002 apart,
// and -2 and 2 are 4 apart.
TEST_F(UIFValueButtonSet, NearlyEqualMeansLessThanATenThousandthApart) {
  EXPECT_TRUE(UIF::isNearlyEqual(1.0f, 1.0f));
  EXPECT_TRUE(UIF::isNearlyEqual(1.0f, 1.00009f));
  EXPECT_FALSE(UIF::isNearlyEqual(1.0f, 1.0002f));
  EXPECT_FALSE(UIF::isNearlyEqual(-2.0f, 2.0f));
}

// --- model ------------------------------------------------------------------

using UIFValueButtonModel = CValueButtonTest;

// A click has no value to change here, but the actions still run, so an action must not count on
// getModel giving a model.
TEST_F(UIFValueButtonModel, WithoutAModelItIsEnabledAndAClickOnlyRunsItsActions) {
  button->setModel(nullptr);
  EXPECT_EQ(button->getModel(), nullptr);
  auto action = make(new uiftest::CCountingAction);
  button->addAction(action.get());
  button->click();
  EXPECT_EQ(action->runs, 1);
  EXPECT_EQ(button->getKind(), UIF::CUIFWidget::eKindValueButton);
}

TEST_F(UIFValueButtonModel, TheButtonObservesItsModelUntilReplacedOrDeleted) {
  auto other = make(new CUIFDefaultValueModel());
  button->setModel(other.get());
  EXPECT_EQ(button->getModel(), other.get());
  // Taken out of the window first, so that the window is not left with a pointer to the deleted
  // button.
  window->remove(button, false);
  delete button;  // leaves the observers of its model
  other->setValue(0.5f);  // no call into the deleted button
  EXPECT_FLOAT_EQ(other->getValue(), 0.5f);
  // This constructor is given no model, yet the button has one; it is deleted without ever having
  // been in a window.
  auto own = new CUIFValueButton(0, 0, 10, 10, 1, 0);
  ASSERT_NE(own->getModel(), nullptr);
  delete own;
}

}  // namespace
}  // namespace value_button_test
