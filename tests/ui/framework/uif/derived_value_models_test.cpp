/*
 * Checks the value models that compute their answers from other models: products, sums, maxima,
 * selection states and a pairing of one model's numbers with another's states. The first test is a
 * table: a case builds a model, acts on it or its sources, and compares four numbers and the count
 * of notifications. The later tests cover enabled, visible, pressed and selected, which the
 * derived models combine by differing rules, and what happens when a source is absent. Views keep
 * their sources alive through reference counts and pass on their change notifications, so an
 * observer registered on the view hears of a change made in a source.
 */
#include "ui/framework/uif/derived_value_models.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "core/mmu/rc_ptr.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/presentation_models.h"

namespace derived_value_models_test {
namespace {

using UIF::CUIFDefaultPresentationModel;
using UIF::CUIFDefaultValueModel;
using UIF::CUIFValueModel;

class CCountingObserver : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++calls; }
  int calls = 0;
};

// The default is left at 0, so a source made with a non-zero value counts as selected. The value
// is stored as given, without being held to the limits.
MMU::CRcPtr<CUIFDefaultValueModel> makeSource(float min, float max, float value) {
  MMU::CRcPtr<CUIFDefaultValueModel> source(new CUIFDefaultValueModel);
  source->setMin(min);
  source->setMax(max);
  source->setValue(value);
  return source;
}

// What a value model answers at the end of a case, and how often its
// observer was told during the case's action.
struct SAnswers {
  float value, max, min, defaultValue;
  int notifications;
};

// A case builds the model under test (holding its sources through the
// view), then acts on it or on its sources while an observer listens.
struct SCase {
  const char* name;
  // build returns the model and fills act. The lambdas in act capture raw pointers, which stay
  // good because the returned model keeps its sources alive, so act must run while that model is
  // held.
  std::function<MMU::CRcPtr<CUIFValueModel>(std::function<void()>& act)> build;
  SAnswers expected;
};

TEST(UIFValueModels, AnswerTheirNumbersAndNotifyAsTheirSourcesChange) {
  const std::array<SCase, 11> cases{{
      {"default model stores a value above its maximum",
       [](std::function<void()>& act) {
         MMU::CRcPtr<CUIFDefaultValueModel> model(new CUIFDefaultValueModel);
         act = [m = model.get()] { m->setValue(5.0f); };
         // The count lives in the object, so a second CRcPtr made from the raw pointer shares it
         // and the model survives the end of the lambda.
         return MMU::CRcPtr<CUIFValueModel>(model.get());
       },
       {5.0f, 1.0f, 0.0f, 0.0f, 1}},
      {"default model given its value again",
       [](std::function<void()>& act) {
         MMU::CRcPtr<CUIFDefaultValueModel> model(new CUIFDefaultValueModel);
         // This first change happens before the observer is registered and is not counted; setting
         // an equal value afterwards must stay silent.
         model->setValue(5.0f);
         act = [m = model.get()] { m->setValue(5.0f); };
         return MMU::CRcPtr<CUIFValueModel>(model.get());
       },
       {5.0f, 1.0f, 0.0f, 0.0f, 0}},
      {"multiplied by a negative factor swaps the limits",
       [](std::function<void()>& act) {
         auto source = makeSource(2.0f, 10.0f, 4.0f);
         // The default is not multiplied: the view answers 0, not 3 x -12 = -36. With the negative
         // factor the limits change places, as 2 x -12 = -24 becomes the maximum and 10 x -12 =
         // -120 the minimum.
         source->setDefault(3.0f);
         act = [] {};
         return MMU::CRcPtr<CUIFValueModel>(new UIF::CUIFMultipliedValueModel(source.get(), -12.0f));
       },
       {-48.0f, -24.0f, -120.0f, 0.0f, 0}},
      {"multiplied follows its source and cannot be set",
       [](std::function<void()>& act) {
         auto source = makeSource(2.0f, 10.0f, 4.0f);
         MMU::CRcPtr<CUIFValueModel> view(new UIF::CUIFMultipliedValueModel(source.get(), 5.0f));
         // Only the change of the source counts: 3 x 5 = 15 with one notification. The two calls
         // on the view must change nothing and report nothing.
         act = [s = source.get(), v = view.get()] {
           s->setValue(3.0f);
           v->setValue(100.0f);
           v->setMax(100.0f);
         };
         return view;
       },
       {15.0f, 50.0f, 10.0f, 0.0f, 1}},
      {"multiplied by a second source",
       [](std::function<void()>& act) {
         // Value and limits are multiplied pairwise: 2 x 2.5 = 5, 4 x 3 = 12 and 1 x 2 = 2.
         auto first = makeSource(1.0f, 4.0f, 2.0f);
         auto second = makeSource(2.0f, 3.0f, 2.5f);
         act = [] {};
         return MMU::CRcPtr<CUIFValueModel>(new UIF::CUIFMultipliedValueModel(first.get(), second.get()));
       },
       {5.0f, 12.0f, 2.0f, 0.0f, 0}},
      {"multiplied without sources",
       [](std::function<void()>& act) {
         act = [] {};
         // With no first source the constant factor has nothing to multiply, and all the numbers
         // are 0.
         return MMU::CRcPtr<CUIFValueModel>(new UIF::CUIFMultipliedValueModel(nullptr, 5.0f));
       },
       {0.0f, 0.0f, 0.0f, 0.0f, 0}},
      {"incremented by an offset",
       [](std::function<void()>& act) {
         auto source = makeSource(1.0f, 8.0f, 4.0f);
         // The offset moves the limits along with the value: 6 - 2 = 4, 8 - 2 = 6 and 1 - 2 = -1.
         MMU::CRcPtr<CUIFValueModel> view(new UIF::CUIFIncrementedValueModel(source.get(), -2.0f));
         act = [s = source.get()] { s->setValue(6.0f); };
         return view;
       },
       {4.0f, 6.0f, -1.0f, 0.0f, 1}},
      {"incremented without the first source",
       [](std::function<void()>& act) {
         // Value and limits treat the absent source differently. The value still comes from the
         // second source, 4, while both limits answer 0 although that source has 1 and 8.
         auto second = makeSource(1.0f, 8.0f, 4.0f);
         act = [] {};
         return MMU::CRcPtr<CUIFValueModel>(new UIF::CUIFIncrementedValueModel(nullptr, second.get()));
       },
       {4.0f, 0.0f, 0.0f, 0.0f, 0}},
      {"incremented by two sources",
       [](std::function<void()>& act) {
         auto first = makeSource(1.0f, 8.0f, 4.0f);
         auto second = makeSource(-1.0f, 2.0f, 0.5f);
         MMU::CRcPtr<CUIFValueModel> view(new UIF::CUIFIncrementedValueModel(first.get(), second.get()));
         // The second source is the one changed, which shows that the view listens to both: 4 +
         // 1.5 = 5.5 with one notification.
         act = [s = second.get()] { s->setValue(1.5f); };
         return view;
       },
       {5.5f, 10.0f, 0.0f, 0.0f, 1}},
      {"maximum with an offset",
       [](std::function<void()>& act) {
         // The value is the source's maximum plus the offset, 9 - 1 = 8, and the source's own
         // value of 4 plays no part. The limits pass through without the offset.
         auto source = makeSource(2.0f, 9.0f, 4.0f);
         act = [] {};
         return MMU::CRcPtr<CUIFValueModel>(new UIF::CUIFMaxValueModel(source.get(), -1.0f));
       },
       {8.0f, 9.0f, 2.0f, 0.0f, 0}},
      {"selected value of a model that becomes selected",
       [](std::function<void()>& act) {
         MMU::CRcPtr<CUIFDefaultPresentationModel> source(new CUIFDefaultPresentationModel);
         MMU::CRcPtr<CUIFValueModel> view(new UIF::CUIFSelectedValueModel(source.get(), false));
         // The selection is turned into a number, 1 when selected and 0 otherwise, inside fixed
         // limits of 0 and 1.
         act = [s = source.get()] { s->setSelected(true); };
         return view;
       },
       {1.0f, 1.0f, 0.0f, 0.0f, 1}},
  }};
  for (const SCase& c : cases) {
    std::function<void()> act;
    MMU::CRcPtr<CUIFValueModel> model = c.build(act);
    CCountingObserver observer;
    // Registered after build and before act, so that the changes made while setting up are left
    // out of the count.
    model->addCallback(&observer);
    act();
    // Exact comparison is sound here, because the numbers in the table and their products and sums
    // have exact float forms.
    EXPECT_EQ(model->getValue(), c.expected.value) << c.name;
    EXPECT_EQ(model->getMax(), c.expected.max) << c.name;
    EXPECT_EQ(model->getMin(), c.expected.min) << c.name;
    EXPECT_EQ(model->getDefault(), c.expected.defaultValue) << c.name;
    EXPECT_EQ(observer.calls, c.expected.notifications) << c.name;
    // The observer is destroyed before the model at the end of the round, so it must be taken out
    // first or the model would keep a dangling pointer.
    model->removeCallback(&observer);
  }
}

// The offset of 1 is not applied to a missing source: the value is 0, not 1.
TEST(UIFMaxValueModel, WithoutASourceAnswersZeroAndIsNeitherEnabledNorVisible) {
  MMU::CRcPtr<UIF::CUIFMaxValueModel> absent(new UIF::CUIFMaxValueModel(nullptr, 1.0f));
  EXPECT_EQ(absent->getValue(), 0.0f);
  EXPECT_EQ(absent->getMax(), 0.0f);
  EXPECT_FALSE(absent->isEnabled());
  EXPECT_FALSE(absent->isVisible());
  EXPECT_EQ(absent->getBitmapProvider(), nullptr);
}

TEST(UIFMaxValueModel, TakesEnabledAndVisibleFromItsSourceAndIsNeverPressedOrSelected) {
  auto source = makeSource(0.0f, 9.0f, 4.0f);
  MMU::CRcPtr<UIF::CUIFMaxValueModel> view(new UIF::CUIFMaxValueModel(source.get(), 1.0f));
  EXPECT_TRUE(view->isEnabled());
  EXPECT_TRUE(view->isVisible());
  EXPECT_FALSE(view->isSelected());  // the source is: its value differs from its default
  source->setEnabled(false);
  source->setVisible(false);
  EXPECT_FALSE(view->isEnabled());
  EXPECT_FALSE(view->isVisible());
  EXPECT_FALSE(view->isPressed());
}

// The states are joined by a short-circuit "or". The counter tells this from a version that asks
// both sources and merges the answers, which would give the same results.
TEST(UIFMultipliedValueModel, AsksTheSecondSourceOnlyWhenTheFirstAnswersFalse) {
  class CAskedModel : public CUIFDefaultValueModel {
   public:
    bool isEnabled() override {
      ++asked;
      return CUIFDefaultValueModel::isEnabled();
    }
    int asked = 0;
  };
  MMU::CRcPtr<CAskedModel> first(new CAskedModel), second(new CAskedModel);
  MMU::CRcPtr<UIF::CUIFMultipliedValueModel> view(
      new UIF::CUIFMultipliedValueModel(first.get(), second.get()));
  EXPECT_TRUE(view->isEnabled());
  EXPECT_EQ(second->asked, 0);
  first->setEnabled(false);
  EXPECT_TRUE(view->isEnabled());
  EXPECT_EQ(second->asked, 1);
  second->setEnabled(false);
  EXPECT_FALSE(view->isEnabled());
}

// The second source is hidden and disabled, so it adds nothing, and a true answer from
// withoutFirst can come from the absent first source alone.
TEST(UIFMultipliedValueModel, CountsAnAbsentFirstSourceAsVisible) {
  auto second = makeSource(0.0f, 1.0f, 0.0f);
  second->setVisible(false);
  second->setEnabled(false);
  MMU::CRcPtr<UIF::CUIFMultipliedValueModel> withoutFirst(
      new UIF::CUIFMultipliedValueModel(nullptr, second.get()));
  // For visibility an absent first source counts true, for the other states false.
  EXPECT_TRUE(withoutFirst->isVisible());
  EXPECT_FALSE(withoutFirst->isEnabled());
  auto first = makeSource(0.0f, 1.0f, 0.0f);
  first->setVisible(false);
  MMU::CRcPtr<UIF::CUIFMultipliedValueModel> bothHidden(
      new UIF::CUIFMultipliedValueModel(first.get(), second.get()));
  EXPECT_FALSE(bothHidden->isVisible());
  second->setVisible(true);
  EXPECT_TRUE(bothHidden->isVisible());
}

// One selected source is enough for the sum to be selected.
TEST(UIFIncrementedValueModel, JoinsTheStatesOfItsSources) {
  MMU::CRcPtr<CUIFDefaultValueModel> first(new CUIFDefaultValueModel), second(new CUIFDefaultValueModel);
  MMU::CRcPtr<UIF::CUIFIncrementedValueModel> view(
      new UIF::CUIFIncrementedValueModel(first.get(), second.get()));
  EXPECT_FALSE(view->isSelected());
  second->setValue(1.0f);  // differs from its default: selected
  EXPECT_TRUE(view->isSelected());
  EXPECT_FALSE(view->isPressed());
}

// The flag in the constructor picks the state that is watched: true for pressed, false for
// selected. Each view ignores the other state, so the press moves byPress to 1 and leaves
// bySelection at 0.
TEST(UIFSelectedValueModel, FollowsThePressedOrTheSelectedStateOfItsSource) {
  MMU::CRcPtr<CUIFDefaultPresentationModel> source(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<UIF::CUIFSelectedValueModel> byPress(new UIF::CUIFSelectedValueModel(source.get(), true));
  MMU::CRcPtr<UIF::CUIFSelectedValueModel> bySelection(new UIF::CUIFSelectedValueModel(source.get(), false));
  source->setPressed(true);
  EXPECT_EQ(byPress->getValue(), 1.0f);
  EXPECT_EQ(bySelection->getValue(), 0.0f);
  // The press shows up as the view's value, not as its own pressed state.
  EXPECT_FALSE(byPress->isPressed());
  source->setSelected(true);
  EXPECT_EQ(bySelection->getValue(), 1.0f);
  EXPECT_TRUE(bySelection->isSelected());
  MMU::CRcPtr<UIF::CUIFSelectedValueModel> absent(new UIF::CUIFSelectedValueModel(nullptr, false));
  EXPECT_EQ(absent->getValue(), 0.0f);
  EXPECT_FALSE(absent->isEnabled());
  EXPECT_FALSE(absent->isVisible());
  EXPECT_EQ(absent->getTextProvider(), nullptr);
}

// The two sources are given opposite states on purpose: the values are disabled and selected, the
// states enabled, pressed, hidden and not selected. Each answer therefore shows which source it
// came from.
TEST(UIFValueStateModel, TakesNumbersFromTheValueSourceAndStatesFromTheStateSource) {
  auto values = makeSource(1.0f, 7.0f, 3.0f);
  values->setDefault(2.0f);
  values->setEnabled(false);
  MMU::CRcPtr<CUIFDefaultPresentationModel> states(new CUIFDefaultPresentationModel);
  states->setPressed(true);
  states->setVisible(false);
  MMU::CRcPtr<UIF::CUIFValueStateModel> view(new UIF::CUIFValueStateModel(values.get(), states.get()));
  CCountingObserver observer;
  view->addCallback(&observer);
  EXPECT_EQ(view->getValue(), 3.0f);
  EXPECT_EQ(view->getDefault(), 2.0f);
  EXPECT_EQ(view->getMax(), 7.0f);
  EXPECT_EQ(view->getMin(), 1.0f);
  // Enabled comes from the value source; the value source is selected
  // (value differs from default), but selection comes from the state source.
  EXPECT_FALSE(view->isEnabled());
  EXPECT_TRUE(view->isPressed());
  EXPECT_FALSE(view->isSelected());
  EXPECT_FALSE(view->isVisible());
  // The value is passed on; default and limits are not.
  view->setValue(5.0f);
  // Dropped by the view: the source keeps its maximum of 7 and nobody is notified.
  view->setMax(100.0f);
  EXPECT_EQ(values->getValue(), 5.0f);
  EXPECT_EQ(values->getMax(), 7.0f);
  EXPECT_EQ(view->getNumericValueProvider()->getValue(), 5.0f);
  // The view has a numeric provider of its own, which reads the current value through the view
  // instead of handing out the source's provider.
  EXPECT_NE(view->getNumericValueProvider(), values->getNumericValueProvider());
  // Both sources' changes reach the view's observers.
  states->setSelected(true);
  EXPECT_TRUE(view->isSelected());
  // One call comes from the value passed on to the value source, the other from the selection.
  EXPECT_EQ(observer.calls, 2);
  view->removeCallback(&observer);
}

TEST(UIFValueStateModel, NeedsBothSourcesTheValueSourceFirst) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  MMU::CRcPtr<CUIFDefaultPresentationModel> states(new CUIFDefaultPresentationModel);
  int line[3] = {};
  // Runs the action and returns the source line of the assertion it raises, or 0 if none is
  // raised. The line tells which of the constructor's checks failed. The catcher must be alive
  // while the action runs, since it makes a failed assertion arrive as an exception.
  const auto lineOf = [](auto&& action) {
    vyxtest::CAssertionCatcher catcher;
    try {
      action();
    } catch (const vyxtest::CAssertionReport& report) {
      return report.line;
    }
    return 0;
  };
  line[0] = lineOf([&] { UIF::CUIFValueStateModel view(nullptr, nullptr); });
  line[1] = lineOf([&] { UIF::CUIFValueStateModel view(nullptr, states.get()); });
  line[2] = lineOf([&] { UIF::CUIFValueStateModel view(values.get(), nullptr); });
  EXPECT_NE(line[0], 0);
  // With both sources missing, the same check fails as with the value source missing alone, which
  // proves that it comes first.
  EXPECT_EQ(line[0], line[1]);
  EXPECT_NE(line[2], 0);
  EXPECT_NE(line[2], line[0]);
  // Nothing is taken from a source before the check.
  EXPECT_EQ(values->getRefCount(), 1);
  EXPECT_EQ(states->getRefCount(), 1);
}

}  // namespace
}  // namespace derived_value_models_test
