/*
 * Checks the text a CUIFNumericTextPresentationModel makes from a value model: the value is
 * rounded to a step, printed with a printf format and cut to a fixed length. The tests change the
 * value model and read the result through the text provider, with observers on the text model to
 * see that the change is passed on. The enabled, visible and selected states come from the value
 * model too.
 */
#include "ui/framework/uif/numeric_text_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "support/assertion_catcher.h"

namespace numeric_text_model_test {
namespace {

using UIF::CUIFDefaultValueModel;
using UIF::CUIFNumericTextPresentationModel;

class CCountingObserver : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++calls; }
  int calls = 0;
};

// Copies the text, because the provider prints into one buffer and a kept pointer would show later
// values.
std::string textOf(CUIFNumericTextPresentationModel& model) { return model.getTextProvider()->getText(); }

TEST(UIFNumericTextPresentationModel, ShowsTheValueRoundedToTheStepHalvesAwayFromZero) {
  struct SCase {
    float step;
    float value;
    const char* text;
  };
  // The results fit adding half a step away from zero, dividing by the step and dropping the
  // fraction: 1.25 + 0.25 = 1.5 is 3 steps, while 1.24 + 0.25 = 1.49 is 2.98 steps, so 2 steps or
  // 1.0.
  constexpr std::array<SCase, 9> cases{{
      {0.5f, 1.25f, "1.5"},
      {0.5f, 1.24f, "1.0"},
      {0.5f, -1.25f, "-1.5"},
      {0.5f, 1.26f, "1.5"},
      {0.5f, -1.24f, "-1.0"},
      {0.5f, 0.0f, "0.0"},
      // 2.45f + 0.05f is 2.5f, and 2.5 over the float nearest 0.1 is just
      // under 25.
      {0.1f, 2.45f, "2.4"},
      {0.1f, 2.46f, "2.5"},
      {0.1f, -2.45f, "-2.4"},
  }};
  for (const SCase& c : cases) {
    MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
    // Set before the text model exists, so the first text must be right without a notification.
    values->setValue(c.value);
    MMU::CRcPtr<CUIFNumericTextPresentationModel> model(
        new CUIFNumericTextPresentationModel(values.get(), "%.1f", c.step));
    EXPECT_EQ(textOf(*model), c.text) << c.value << " step " << c.step;
  }
}

TEST(UIFNumericTextPresentationModel, PrintsAgainAndNotifiesWhenTheValueChanges) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  MMU::CRcPtr<CUIFNumericTextPresentationModel> model(
      new CUIFNumericTextPresentationModel(values.get(), "%.1f mm", 0.1f));
  const char* const buffer = model->getTextProvider()->getText();
  EXPECT_STREQ(buffer, "0.0 mm");
  CCountingObserver observer;
  // The observer reads the new text when it is told.
  class CReadingObserver : public UIF::CUIFModelCB {
   public:
    explicit CReadingObserver(CUIFNumericTextPresentationModel& model) : model_(model) {}
    // Reads during the notification, so a text brought up to date only afterwards would be seen as
    // the old 0.0 mm.
    void onModelChanged() override { seen = model_.getTextProvider()->getText(); }
    std::string seen;

   private:
    CUIFNumericTextPresentationModel& model_;
  } reader(*model);
  model->addCallback(&observer);
  model->addCallback(&reader);
  values->setValue(3.5f);
  EXPECT_EQ(observer.calls, 1);
  EXPECT_EQ(reader.seen, "3.5 mm");
  // The provider prints into the same buffer every time.
  EXPECT_EQ(model->getTextProvider()->getText(), buffer);
  // Both observers are destroyed before the model, so they must leave it first.
  model->removeCallback(&observer);
  model->removeCallback(&reader);
}

TEST(UIFNumericTextPresentationModel, CutsATextLongerThanFiftyNineCharacters) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  values->setValue(1.0f);
  // "1." and 58 zeros: 60 characters.
  MMU::CRcPtr<CUIFNumericTextPresentationModel> model(
      new CUIFNumericTextPresentationModel(values.get(), "%.58f", 1.0f));
  const std::string text = textOf(*model);
  EXPECT_EQ(text.size(), CUIFNumericTextPresentationModel::kMaxTextLength);
  // 59 characters remain: the 1, the point and 57 of the 58 zeros.
  EXPECT_EQ(text, "1." + std::string(57, '0'));
}

TEST(UIFNumericTextPresentationModel, AnswersTheStatesOfItsValueModel) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  MMU::CRcPtr<CUIFNumericTextPresentationModel> model(
      new CUIFNumericTextPresentationModel(values.get(), "%.1f", 0.5f));
  EXPECT_TRUE(model->isEnabled());
  EXPECT_FALSE(model->isSelected());
  values->setEnabled(false);
  values->setVisible(false);
  values->setValue(1.0f);
  EXPECT_FALSE(model->isEnabled());
  EXPECT_FALSE(model->isVisible());
  // No setSelected is called; the selection comes with the value going from 0 to 1.
  EXPECT_TRUE(model->isSelected());
  EXPECT_FALSE(model->isPressed());
}

TEST(UIFNumericTextPresentationModel, NeedsAValueModelAndAFormat) {
  MMU::CRcPtr<CUIFDefaultValueModel> values(new CUIFDefaultValueModel);
  const char* const source = "uif/cuifnumerictextpresentationmodel";
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CUIFNumericTextPresentationModel model(nullptr, "%.1f", 0.1f); }),
            source);
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { CUIFNumericTextPresentationModel model(values.get(), nullptr, 0.1f); }),
            source);
  // A constructor left by an exception runs no destructor of its class, so a reference taken by
  // hand before the checks would remain and show here.
  EXPECT_EQ(values->getRefCount(), 1);
}

}  // namespace
}  // namespace numeric_text_model_test
