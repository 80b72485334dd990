/*
 * Checks the presentation models that widgets read their states from. The default model stores
 * four flags and tells its observers when one really changes; the simple text model only offers a
 * text; the multiple selected model joins up to two others, either of which may be null. The
 * joined model keeps no flags of its own here: it asks its sources at each query and passes their
 * notifications on to its own observers.
 */
#include "ui/framework/uif/presentation_models.h"

#include <gtest/gtest.h>

#include <array>

#include "core/mmu/rc_ptr.h"

namespace presentation_models_test {
namespace {

using UIF::CUIFDefaultPresentationModel;
using UIF::CUIFMultipleSelectedPresentationModel;
using UIF::CUIFPresentationModel;

class CCountingObserver : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++calls; }
  int calls = 0;
};

using TSetter = void (CUIFPresentationModel::*)(bool);
using TQuery = bool (CUIFPresentationModel::*)();

// One flag with its setter and getter as member pointers of CUIFPresentationModel, so one test
// body can run over the whole table.
struct SState {
  const char* name;
  TSetter set;
  TQuery get;
  bool initial;
};

// Pressed and selected start as false, enabled and visible as true. A test that needs a real
// change sets the opposite of the initial value.
constexpr std::array<SState, 4> kStates{{
    {"pressed", &CUIFPresentationModel::setPressed, &CUIFPresentationModel::isPressed, false},
    {"enabled", &CUIFPresentationModel::setEnabled, &CUIFPresentationModel::isEnabled, true},
    {"selected", &CUIFPresentationModel::setSelected, &CUIFPresentationModel::isSelected, false},
    {"visible", &CUIFPresentationModel::setVisible, &CUIFPresentationModel::isVisible, true},
}};

TEST(UIFDefaultPresentationModel, ASetterStoresANewValueAndNotifiesOnce) {
  for (const SState& state : kStates) {
    // A new model for each flag, so no earlier setter call can have touched the initial value.
    MMU::CRcPtr<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel);
    CCountingObserver observer;
    model->addCallback(&observer);
    EXPECT_EQ((model.get()->*state.get)(), state.initial) << state.name;
    (model.get()->*state.set)(!state.initial);
    EXPECT_EQ((model.get()->*state.get)(), !state.initial) << state.name;
    EXPECT_EQ(observer.calls, 1) << state.name;
    // The observer is declared after the model and destroyed before it, so it must not stay
    // registered.
    model->removeCallback(&observer);
  }
}

TEST(UIFDefaultPresentationModel, ASetterWithTheStoredValueNotifiesNobody) {
  for (const SState& state : kStates) {
    MMU::CRcPtr<CUIFDefaultPresentationModel> model(new CUIFDefaultPresentationModel);
    CCountingObserver observer;
    model->addCallback(&observer);
    (model.get()->*state.set)(state.initial);
    // The setter compares before it stores, so a notification from it stands for a real change.
    EXPECT_EQ(observer.calls, 0) << state.name;
    EXPECT_EQ((model.get()->*state.get)(), state.initial) << state.name;
    model->removeCallback(&observer);
  }
}

TEST(UIFSimpleTextPresentationModel, AnswersItsTextAsTheValueTextOnly) {
  // The borrowed model hands out this very array, so the array must outlive it; being declared
  // first, it does.
  char text[] = "Needle stop";
  MMU::CRcPtr<UIF::CUIFSimpleTextPresentationModel> borrowed(
      new UIF::CUIFSimpleTextPresentationModel(text, false));
  MMU::CRcPtr<UIF::CUIFSimpleTextPresentationModel> copied(
      new UIF::CUIFSimpleTextPresentationModel(text, true));
  ASSERT_NE(borrowed->getTextProvider(), nullptr);
  // These two checks compare addresses, not characters: the borrowed text is the caller's array,
  // the copied one lies elsewhere. EXPECT_STREQ then compares the characters.
  EXPECT_EQ(borrowed->getTextProvider()->getText(), text);
  EXPECT_NE(copied->getTextProvider()->getText(), text);
  EXPECT_STREQ(copied->getTextProvider()->getText(), "Needle stop");
  EXPECT_EQ(borrowed->getLabelTextProvider(), nullptr);
  EXPECT_EQ(borrowed->getBitmapProvider(), nullptr);
  EXPECT_EQ(borrowed->getNumericValueProvider(), nullptr);
}

TEST(UIFMultipleSelectedPresentationModel, WithoutModelsItIsNeitherEnabledSelectedVisibleNorPressed) {
  MMU::CRcPtr<CUIFMultipleSelectedPresentationModel> model(
      new CUIFMultipleSelectedPresentationModel(nullptr, nullptr));
  // A default model starts enabled and visible; with no source at all, the joined model answers
  // false even for these two.
  EXPECT_FALSE(model->isEnabled());
  EXPECT_FALSE(model->isSelected());
  EXPECT_FALSE(model->isVisible());
  EXPECT_FALSE(model->isPressed());
}

// A presentation model that counts how often it is asked for its selection.
class CAskedModel : public CUIFDefaultPresentationModel {
 public:
  bool isSelected() override {
    // Counts the question and then answers as the base does, so counting does not alter the joined
    // result.
    ++asked;
    return CUIFDefaultPresentationModel::isSelected();
  }
  int asked = 0;
};

TEST(UIFMultipleSelectedPresentationModel, JoinsTheStatesOfItsModelsAndAsksTheSecondOnlyWhenNeeded) {
  enum ESource { eAbsent, eFalse, eTrue };
  struct SCase {
    ESource first, second;
    bool answer;
    int secondAsked;
  };
  // The second model is asked only if the first is absent or not selected: a selected first gives
  // true with 0 questions, an unselected one leads to 1. In the last case there is no second to
  // ask, so the count is 0.
  constexpr std::array<SCase, 7> cases{{
      {eTrue, eFalse, true, 0},
      {eTrue, eAbsent, true, 0},
      {eFalse, eTrue, true, 1},
      {eFalse, eFalse, false, 1},
      {eAbsent, eTrue, true, 1},
      {eAbsent, eFalse, false, 1},
      {eFalse, eAbsent, false, 0},
  }};
  for (const SCase& c : cases) {
    MMU::CRcPtr<CAskedModel> first(new CAskedModel), second(new CAskedModel);
    // Both models are built in every case, but an absent one is not handed to the joined model, so
    // its count can be read and stays 0.
    first->setSelected(c.first == eTrue);
    second->setSelected(c.second == eTrue);
    MMU::CRcPtr<CUIFMultipleSelectedPresentationModel> joined(new CUIFMultipleSelectedPresentationModel(
        c.first == eAbsent ? nullptr : first.get(), c.second == eAbsent ? nullptr : second.get()));
    EXPECT_EQ(joined->isSelected(), c.answer) << c.first << " " << c.second;
    // Read after a single isSelected call; another query before this line would raise the count.
    EXPECT_EQ(second->asked, c.secondAsked) << c.first << " " << c.second;
    EXPECT_FALSE(joined->isPressed());
  }
}

TEST(UIFMultipleSelectedPresentationModel, EnabledAndVisibleAreTheOrOfBothModels) {
  MMU::CRcPtr<CUIFDefaultPresentationModel> first(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<CUIFDefaultPresentationModel> second(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<CUIFMultipleSelectedPresentationModel> joined(
      new CUIFMultipleSelectedPresentationModel(first.get(), second.get()));
  first->setEnabled(false);
  first->setVisible(false);
  // The first model now says no to both, but the second still has its initial true, and one is
  // enough.
  EXPECT_TRUE(joined->isEnabled());
  EXPECT_TRUE(joined->isVisible());
  second->setEnabled(false);
  second->setVisible(false);
  EXPECT_FALSE(joined->isEnabled());
  EXPECT_FALSE(joined->isVisible());
  // Pressed is not joined like the other states: the answer stays false even with both sources
  // pressed.
  first->setPressed(true);
  second->setPressed(true);
  EXPECT_FALSE(joined->isPressed());
}

TEST(UIFMultipleSelectedPresentationModel, AChangeOfEitherModelIsPassedOn) {
  MMU::CRcPtr<CUIFDefaultPresentationModel> first(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<CUIFDefaultPresentationModel> second(new CUIFDefaultPresentationModel);
  MMU::CRcPtr<CUIFMultipleSelectedPresentationModel> joined(
      new CUIFMultipleSelectedPresentationModel(first.get(), second.get()));
  CCountingObserver observer;
  joined->addCallback(&observer);
  // The joined model observes both sources and passes each of these changes on once, whichever
  // flag it was, so the count runs from 1 to 2.
  first->setSelected(true);
  EXPECT_EQ(observer.calls, 1);
  second->setEnabled(false);
  EXPECT_EQ(observer.calls, 2);
  joined->removeCallback(&observer);
}

}  // namespace
}  // namespace presentation_models_test
