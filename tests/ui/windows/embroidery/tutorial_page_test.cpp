// The embroidery window's tutorial page and setup cover over the
// stitch-out page: the hourglass at each showing and the text a tick later,
// the history controls as the pages read allow, the leave button with the
// tutorial model's minimum of the build, the knobs on the text only while it
// shows, the setup cover over the pages and the tutorial, and the screens
// against their reviewed pictures.
#include "ui/windows/embroidery/tutorial_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/uif/html_panel.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace tutorial_page_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::firstDeckIn;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;

// The leave button and the history controls at the right.
constexpr int kControlsX = 453;
constexpr int kLeaveY = 242, kPreviousY = 105, kNextY = 165;

class EbyTutorialPage : public ebywindowtest::EbyStitchOut {
 protected:
  void setTutorial(float value) {
    onWindow([&] { app_->getModelTutorialIsActive()->setValue(value); });
    settle();
  }
  float tutorial() {
    float value = -1.0f;
    onWindow([&] { value = app_->getModelTutorialIsActive()->getValue(); });
    return value;
  }
  void setSetup(float value) {
    onWindow([&] { app_->getModelSetupActive()->setValue(value); });
    settle();
  }
  // The deck of the hourglass and the text, the text's card and its widgets
  // (window thread).
  UIF::CUIFCardDeck* cards() { return firstDeckIn(cardOf(tutorialDeck(), 1)); }
  std::vector<peg::PegThing*> textCard() { return kitChildren(cardOf(cards(), 1)); }
  UIF::CUIFHTMLPanel* text() {
    const std::vector<peg::PegThing*> card = textCard();
    if (card.empty()) return nullptr;
    const std::vector<peg::PegThing*> area = kitChildren(card.front());
    return area.empty() ? nullptr : dynamic_cast<UIF::CUIFHTMLPanel*>(area.front());
  }
  UIF::CUIFWidget* control(std::size_t row) {
    const std::vector<peg::PegThing*> card = textCard();
    return row < card.size() ? dynamic_cast<UIF::CUIFWidget*>(card[row]) : nullptr;
  }
  // The history controls as "hidden", "enabled" or "disabled", previous
  // first.
  std::string historyControls() {
    std::string seen;
    onWindow([&] {
      for (const std::size_t row : {std::size_t{3}, std::size_t{4}}) {
        UIF::CUIFWidget* button = control(row);
        ASSERT_NE(button, nullptr);
        UIF::CUIFPresentationModel* model = button->getModel();
        ASSERT_NE(model, nullptr);
        const std::string shown = !model->isVisible() ? "hidden" : model->isEnabled() ? "enabled" : "disabled";
        seen += (seen.empty() ? "" : " ") + shown;
      }
    });
    return seen;
  }
  // The card the hourglass deck shows: 0 the hourglass, 1 the text.
  int shownTutorialCard() {
    int card = -1;
    onWindow([&] {
      UIF::CUIFCardDeck* deck = cards();
      ASSERT_NE(deck, nullptr);
      for (std::size_t c = 0; c < deck->getCardCount(); ++c) {
        if (deck->getCurrentCard() == deck->getCard(c)) card = static_cast<int>(c);
      }
    });
    return card;
  }
  std::pair<std::size_t, std::size_t> knobBindings() {
    std::pair<std::size_t, std::size_t> counts;
    onWindow([&] { counts = {bindings(1), bindings(2)}; });
    return counts;
  }
};

TEST_F(EbyTutorialPage, ShowsTheHourglassFirstAndTheTextATickLaterAtEveryShowing) {
  setTutorial(1.0f);
  onWindow([&] { EXPECT_EQ(shownCardOf(tutorialDeck()), cardOf(tutorialDeck(), 1)); });
  EXPECT_EQ(shownTutorialCard(), 0) << "at 0 ms";
  EXPECT_TRUE(screenMatches("emb_tutorial_0.png"));
  tick(1);
  EXPECT_EQ(shownTutorialCard(), 1) << "at 50 ms";
  EXPECT_TRUE(screenMatches("emb_tutorial_50.png"));
  tick(3);
  EXPECT_EQ(shownTutorialCard(), 1) << "it stops on the text";
  touch(kControlsX, kLeaveY);
  EXPECT_EQ(tutorial(), 0.0f);
  onWindow([&] { EXPECT_EQ(shownCardOf(tutorialDeck()), cardOf(tutorialDeck(), 0)); });
  // Left on the text, shown again: the hourglass first again.
  setTutorial(1.0f);
  EXPECT_EQ(shownTutorialCard(), 0);
  tick(1);
  EXPECT_EQ(shownTutorialCard(), 1);
}

// The tutorial key sets the flag to 1: once it opens the tutorial, pressed
// again it closes it, as on the sewing screen.
TEST_F(EbyTutorialPage, TheTutorialKeyOpensTheTutorialAndPressedAgainClosesIt) {
  setTutorial(1.0f);
  EXPECT_EQ(tutorial(), 1.0f);
  onWindow([&] { EXPECT_EQ(shownCardOf(tutorialDeck()), cardOf(tutorialDeck(), 1)); });
  setTutorial(1.0f);
  EXPECT_EQ(tutorial(), 0.0f) << "the second press";
  onWindow([&] { EXPECT_EQ(shownCardOf(tutorialDeck()), cardOf(tutorialDeck(), 0)); });
  setTutorial(0.0f);
  EXPECT_EQ(tutorial(), 0.0f) << "the close leaves it closed";
}

TEST_F(EbyTutorialPage, TheHistoryControlsFollowThePagesRead) {
  setTutorial(1.0f);
  tick(1);
  onWindow([&] {
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->getHistory(), std::vector<std::string>{std::string(UICMirel1::embroidery::kTutorialText)});
  });
  EXPECT_EQ(historyControls(), "hidden hidden") << "one page read";
  // A link followed.
  onWindow([&] { text()->loadPage("w4724.htm", true); });
  settle();
  EXPECT_EQ(historyControls(), "enabled disabled");
  touch(kControlsX, kPreviousY);
  onWindow([&] { EXPECT_EQ(text()->getHistoryIndex(), 0); });
  EXPECT_EQ(historyControls(), "disabled enabled");
  touch(kControlsX, kNextY);
  onWindow([&] { EXPECT_EQ(text()->getHistoryIndex(), 1); });
  EXPECT_EQ(historyControls(), "enabled disabled");
}

TEST_F(EbyTutorialPage, TheKnobsScrollTheTextOnlyWhileItShows) {
  const auto before = knobBindings();
  setTutorial(1.0f);
  EXPECT_EQ(knobBindings(), before) << "not under the hourglass";
  tick(1);
  EXPECT_EQ(knobBindings(), std::make_pair(before.first + 1, before.second + 1));
  onWindow([&] {
    // Each knob's top binding moves a value model by the page's step.
    using CValueBinding = UICUtil::CUIManualIncrementEncoder::CActionIncrementValue;
    auto* knob1 = dynamic_cast<CValueBinding*>(knobs_->encoders[0]->getTopAction());
    auto* knob2 = dynamic_cast<CValueBinding*>(knobs_->encoders[1]->getTopAction());
    ASSERT_NE(knob1, nullptr);
    ASSERT_NE(knob2, nullptr);
    EXPECT_EQ(knob1->getStep(), UICMirel1::embroidery::kTutorialKnob1Step);
    EXPECT_EQ(knob2->getStep(), UICMirel1::embroidery::kTutorialKnob2Step);
  });
  touch(kControlsX, kLeaveY);
  EXPECT_EQ(knobBindings(), before) << "the knobs' mappings of before";
}

TEST_F(EbyTutorialPage, LeavingSetsTheMinimumTheModelHadWhenTheWindowWasBuilt) {
  setTutorial(1.0f);
  tick(1);
  onWindow([&] {
    UIF::CUIFWidget* leave = control(1);
    ASSERT_NE(leave, nullptr);
    app_->getModelTutorialIsActive()->setMin(-1.0f);
    leave->runActions();
    EXPECT_EQ(app_->getModelTutorialIsActive()->getValue(), 0.0f) << "not the minimum of now";
    app_->getModelTutorialIsActive()->setMin(0.0f);
  });
  settle();
  onWindow([&] { EXPECT_EQ(shownCardOf(tutorialDeck()), cardOf(tutorialDeck(), 0)); });
}

TEST_F(EbyTutorialPage, TheSetupCoverCoversThePagesAndTheTutorial) {
  const struct {
    float tutorial;
    float setup;
    int setupCard;
  } cases[] = {{0.0f, 1.0f, 1}, {1.0f, 1.0f, 1}, {1.0f, 0.0f, 0}, {0.0f, 0.0f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tutorial) + "/" + std::to_string(c.setup));
    setTutorial(c.tutorial);
    setSetup(c.setup);
    onWindow([&] { EXPECT_EQ(shownCardOf(setupDeck()), cardOf(setupDeck(), static_cast<std::size_t>(c.setupCard))); });
  }
  setTutorial(1.0f);
  setSetup(1.0f);
  EXPECT_TRUE(screenMatches("emb_setup_cover.png"));
}

}  // namespace
}  // namespace tutorial_page_test
