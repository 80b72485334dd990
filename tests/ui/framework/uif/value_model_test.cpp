/*
 * Covers the value models: the default model that stores a value with its limits, the base that
 * stores nothing, the provider that presents the value as a number, and the selected model that
 * presents the list entry chosen by the value. Changes travel from a setter to the registered
 * observers, and from a list through its selected model to the observers of that one. Several
 * answers are computed through virtual calls, so small derived models replace one getter and the
 * tests check that the replacement is used. Callbacks are registered as plain pointers and are
 * removed before the observer goes away.
 */
#include "ui/framework/uif/value_model.h"

#include <gtest/gtest.h>

#include "core/mmu/rc_ptr.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/presentation_models.h"

namespace value_model_test {
namespace {

using UIF::CUIFDefaultValueModel;
using UIF::CUIFValueModel;

// Counts the notifications, so that a test can tell a real change from a setter without effect.
class CCountingObserver : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++calls; }
  int calls = 0;
};

TEST(UIFDefaultValueModel, StartsAtZeroBetweenZeroAndOneEnabledAndVisible) {
  MMU::CRcPtr<CUIFDefaultValueModel> model(new CUIFDefaultValueModel);
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_EQ(model->getDefault(), 0.0f);
  EXPECT_EQ(model->getMax(), 1.0f);
  EXPECT_EQ(model->getMin(), 0.0f);
  EXPECT_TRUE(model->isEnabled());
  EXPECT_TRUE(model->isVisible());
  EXPECT_FALSE(model->isSelected());
  EXPECT_FALSE(model->isPressed());
}

// Moving either side changes the answer: with the value back at 0, a default of 0.5 makes the
// model selected again.
TEST(UIFDefaultValueModel, IsSelectedWhileTheValueDiffersFromTheDefault) {
  MMU::CRcPtr<CUIFDefaultValueModel> model(new CUIFDefaultValueModel);
  model->setValue(1.0f);
  EXPECT_TRUE(model->isSelected());
  model->setValue(0.0f);
  EXPECT_FALSE(model->isSelected());
  model->setDefault(0.5f);
  EXPECT_TRUE(model->isSelected());
}

// A model whose default is moved by a derived class: selection asks the
// derived answers.
class CShiftedDefaultModel : public CUIFDefaultValueModel {
 public:
  // Replaces just the answer; the default stored by the base class is not touched.
  float getDefault() override { return 3.0f; }
};

// The value 0 differs from the overridden default 3, so the fresh model is selected at once, until
// the value becomes 3 too.
TEST(UIFDefaultValueModel, SelectionAsksTheDefaultAndTheValueThroughTheDerivedClass) {
  MMU::CRcPtr<CShiftedDefaultModel> model(new CShiftedDefaultModel);
  EXPECT_TRUE(model->isSelected());
  model->setValue(3.0f);
  EXPECT_FALSE(model->isSelected());
}

TEST(UIFDefaultValueModel, PressedAndSelectedCannotBeSet) {
  MMU::CRcPtr<CUIFDefaultValueModel> model(new CUIFDefaultValueModel);
  CCountingObserver observer;
  model->addCallback(&observer);
  model->setPressed(true);
  model->setSelected(true);
  EXPECT_FALSE(model->isPressed());
  EXPECT_FALSE(model->isSelected());
  EXPECT_EQ(observer.calls, 0);
  model->setEnabled(false);
  model->setVisible(false);
  model->setVisible(false);
  EXPECT_FALSE(model->isEnabled());
  EXPECT_FALSE(model->isVisible());
  // One call comes from setEnabled and one from the first setVisible. The second setVisible(false)
  // changes nothing and so notifies nobody.
  EXPECT_EQ(observer.calls, 2);
  // The observer is declared after the model and therefore destroyed before it, so it has to leave
  // the model's list here.
  model->removeCallback(&observer);
}

TEST(UIFValueModel, TheNumericValueProviderIsOneObjectThatPrintsTheDisplayValue) {
  class CDisplayedModel : public CUIFDefaultValueModel {
   public:
    float getDisplayValue() override { return getValue() * 10.0f; }
  };
  MMU::CRcPtr<CDisplayedModel> model(new CDisplayedModel);
  UIF::IUIFNumericValueProvider* const provider = model->getNumericValueProvider();
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(model->getNumericValueProvider(), provider);
  // Still 1 after two requests: the caller gets a pointer without a reference of its own and must
  // not release it.
  EXPECT_EQ(provider->getRefCount(), 1);
  model->setValue(0.5f);
  // 0.5 times 10: the provider asks getDisplayValue of the derived class, not getValue.
  EXPECT_EQ(provider->getValue(), 5.0f);
}

// The base has no storage, so 4 and 9 are dropped. A model that has to remember its value needs a
// derived class such as CUIFDefaultValueModel.
TEST(UIFValueModel, TheBaseAnswersZeroAndIgnoresItsSetters) {
  MMU::CRcPtr<CUIFValueModel> model(new CUIFValueModel);
  model->setValue(4.0f);
  model->setMax(9.0f);
  EXPECT_EQ(model->getValue(), 0.0f);
  EXPECT_EQ(model->getMax(), 0.0f);
  EXPECT_EQ(model->getDisplayValue(), 0.0f);
  EXPECT_EQ(model->getSelectedModel(), nullptr);
}

// Passing null trips an assertion, and the test checks the source name which that assertion
// reports.
TEST(UIFValueModel, NumericValueProviderAndSelectedModelNeedAModel) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFValueModel::CUIFNumericValueProvider provider(nullptr); }),
            "uif/cuifnumericvalueprovider");
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFValueModel::CUIFSelectedModel selected(nullptr); }),
            "uif/cuifselectedmodel");
}

// A plain default model offers no entry for its value, so these are the answers given when nothing
// can be looked up.
TEST(UIFValueModelSelectedModel, WithoutEntriesItIsPressedNotVisibleWithoutBitmapOrText) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  MMU::CRcPtr<CUIFValueModel::CUIFSelectedModel> selected(
      new CUIFValueModel::CUIFSelectedModel(values.get()));
  EXPECT_FALSE(selected->isVisible());
  EXPECT_TRUE(selected->isPressed());
  EXPECT_EQ(selected->getBitmapProvider(), nullptr);
  EXPECT_EQ(selected->getTextProvider(), nullptr);
  EXPECT_EQ(selected->getNumericValueProvider(), nullptr);
  EXPECT_EQ(selected->getHelpPage(), nullptr);
  EXPECT_TRUE(selected->isEnabled());
  EXPECT_FALSE(selected->isSelected());
}

// Two entries, one per value 0 and 1; each has a text and a help page.
class CEntryModel : public UIF::CUIFSimpleTextPresentationModel {
 public:
  // Neither string is copied, so both have to outlive the entry, as string literals do.
  CEntryModel(const char* text, const char* page)
      : CUIFSimpleTextPresentationModel(text, false), page_(page) {}
  const char* getHelpPage() override { return page_; }
  // The opposite of the answer without an entry, so that the test can tell which of the two it
  // got.
  bool isPressed() override { return false; }

 private:
  const char* page_;
};

class CListModel : public CUIFDefaultValueModel {
 public:
  CListModel() : entries_{new CEntryModel("Straight", "w1.htm"), new CEntryModel("Zigzag", "w2.htm")} {}
  // The comparison is exact: 0 and 1 have entries, 0.5 has none and gives null. The list keeps its
  // own reference to the entry it returns.
  UIF::CUIFPresentationModel* getModelForValue(float value) override {
    if (value == 0.0f) return entries_[0].get();
    if (value == 1.0f) return entries_[1].get();
    return nullptr;
  }

 private:
  MMU::CRcPtr<CEntryModel> entries_[2];
};

// The entry is looked up at each question, so a text provider fetched earlier does not follow a
// change and has to be fetched again. The observer is registered with the selected model, yet it
// hears setValue on the list, because the notification is passed on.
TEST(UIFValueModelSelectedModel, PresentsTheEntryTheValueSelectsAtTheMomentItIsAsked) {
  MMU::CRcPtr<CListModel> list(new CListModel);
  MMU::CRcPtr<CUIFValueModel::CUIFSelectedModel> selected(new CUIFValueModel::CUIFSelectedModel(list.get()));
  CCountingObserver observer;
  selected->addCallback(&observer);
  ASSERT_NE(selected->getTextProvider(), nullptr);
  EXPECT_STREQ(selected->getTextProvider()->getText(), "Straight");
  EXPECT_STREQ(selected->getHelpPage(), "w1.htm");
  EXPECT_TRUE(selected->isVisible());
  EXPECT_FALSE(selected->isPressed());
  list->setValue(1.0f);
  EXPECT_EQ(observer.calls, 1);
  EXPECT_STREQ(selected->getTextProvider()->getText(), "Zigzag");
  EXPECT_STREQ(selected->getHelpPage(), "w2.htm");
  // No entry matches 0.5, so the answers turn to those for a missing entry: pressed and without
  // text.
  list->setValue(0.5f);
  EXPECT_TRUE(selected->isPressed());
  EXPECT_EQ(selected->getTextProvider(), nullptr);
  selected->removeCallback(&observer);
}

}  // namespace
}  // namespace value_model_test
