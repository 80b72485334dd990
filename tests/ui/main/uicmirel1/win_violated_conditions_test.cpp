// The violated-conditions window over its real model, on the headless
// screen: which card, hoop and buttons the user sees for the oldest listed
// condition, how the animations step on the screen's timer, what the
// buttons and the knobs do.
#include "ui/main/uicmirel1/win_violated_conditions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/condition_items.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/util/uicutil/model_violated_conditions.h"
#include "ui/util/uicutil/condition_reports.h"
#include "knob_app.h"
#include "win_screen_fixture.h"

namespace win_violated_conditions_test {
namespace {

using UICMirel1::CUIWinViolatedConditions;
using UICUtil::CUIManualIncrementEncoder;
using UICUtil::CUIModelViolatedConditions;
using UIF::CUIFCardDeck;

// Screen rectangles of the window's parts.
const peg::PegRect kPictureArea(79, 16, 399, 197);
// The rectangles are given as left, top, right, bottom. Besides marking where pixels are compared,
// they are the key by which the helpers look widgets up, so a change of the window's layout has to
// be repeated here.
const peg::PegRect kHoopArea(6, 16, 71, 105);
const peg::PegRect kBlinkArea(14, 214, 67, 263);
const peg::PegRect kOkArea(343, 213, 402, 262);
const peg::PegRect kCancelArea(413, 213, 472, 262);

// What the model answers condition checking, on the screen thread.
class CAnswers final : public CCVI::CMsgCCVConditionItemUserConfirmed::CMsgCCVConditionItemUserConfirmedReceiver,
                       public CCVI::CMsgCCVConditionItemUserCancelled::CMsgCCVConditionItemUserCancelledReceiver {
 public:
  void onCMsgCCVConditionItemUserConfirmed(CCVI::CMsgCCVConditionItemUserConfirmed& message) override {
    said.push_back("confirm " + std::to_string(message.getConditionItem()));
  }
  void onCMsgCCVConditionItemUserCancelled(CCVI::CMsgCCVConditionItemUserCancelled& message) override {
    said.push_back("cancel " + std::to_string(message.getConditionItem()));
  }
  std::vector<std::string> said;
};

using mirel1test::CKnobApp;

class MirelWinViolatedConditions
    : public mirel1test::TWindowOnScreen<CUIModelViolatedConditions, CUIWinViolatedConditions> {
 protected:
  // The item states are kept outside the fixture and would outlive it, so they are cleared before
  // the window and its model are built and again after they are gone. The reports need the base
  // set up first, since it supplies their thread.
  void SetUp() override {
    CCVI::detail::forgetItemStates();
    TWindowOnScreen::SetUp();
    reports_ = std::make_unique<uicutiltest::CConditionReports>(thread("Machine", 12));
  }
  // The reports stop first, so nothing new is listed while the window goes. The window is dropped
  // on the screen thread and the queue worked off before the knobs' application goes, and the base
  // fixture is taken down after both.
  void TearDown() override {
    reports_.reset();
    onScreen([&] { window_.reset(); });
    dispatchAll();
    onScreen([&] { knobs_.reset(); });
    TWindowOnScreen::TearDown();
    CCVI::detail::forgetItemStates();
  }
  void makeOnScreen() override {
    TWindowOnScreen::makeOnScreen();
    answers_ = std::make_unique<CAnswers>();
  }
  void dropOnScreen() override {
    answers_.reset();
    TWindowOnScreen::dropOnScreen();
  }
  // Lists the item as condition checking does: its state, then the report.
  void list(std::int32_t id, bool needsConfirmation = false) {
    reports_->list(id, needsConfirmation);
    dispatchAll();
  }
  void fulfil(std::int32_t id) {
    // The flag is the fulfilled state. Once it is published the item leaves the list, and the next
    // oldest one, if any, decides the card.
    reports_->publish(id, true);
    dispatchAll();
  }
  std::vector<std::string> said() {
    std::vector<std::string> out;
    onScreen([&] { out = std::exchange(answers_->said, {}); });
    return out;
  }
  // The deck in the row of the list at r, also while it shows no card.
  CUIFCardDeck* rowDeck(const peg::PegRect& r) {
    // The search goes through the row's button and takes its first child, because the row keeps
    // its rectangle when the deck has no card to show and could not be found by its own.
    auto* row = this->at<UIF::CUIFActionButton>(r);
    CUIFCardDeck* found = nullptr;
    if (row != nullptr) onScreen([&] { found = dynamic_cast<CUIFCardDeck*>(row->first()); });
    return found;
  }
  // The value of the shown card of the deck in the row at r, or -1 for none.
  int shownCard(const peg::PegRect& r) {
    CUIFCardDeck* found = rowDeck(r);
    if (found == nullptr || found->getCurrentWidget() == nullptr) return -1;
    return static_cast<int>(found->getCurrentWidget()->getValueFloat());
  }
  // The card index (from 0) of the auto-advancing deck at the corner (an
  // empty card collapses it), or -1 for none.
  int step(const peg::PegRect& deck) {
    CUIFCardDeck* found = at<CUIFCardDeck>(deck, true);
    if (found == nullptr) return -1;
    // Subtracting the minimum makes the result independent of where the deck's values start: at
    // its minimum the first card gives 0, one step on gives 1.
    return static_cast<int>(found->getValueModel()->getValue() - found->getValueModel()->getMin());
  }

  std::unique_ptr<uicutiltest::CConditionReports> reports_;
  std::unique_ptr<CAnswers> answers_;
  // The knobs' main application, for the tests that turn them; it goes
  // after the window, whose last hide gives the knobs back.
  std::unique_ptr<CKnobApp> knobs_;
};

TEST_F(MirelWinViolatedConditions, TheCardsAreTheConditionItemsByTheirNames) {
  // The order counts: entry i is held against kCardItems[i] and against card i of the deck, so a
  // card added to the window needs its line at the same place here.
  constexpr std::array<std::pair<const char*, std::int32_t>, 36> kCards = {{
      {"PresserFootRaised", 23}, {"PresserFootLowered", 22}, {"FeedDogLowered", 18},
      {"FeedDogRaised", 19}, {"NeedleZPositionTop", 20}, {"AttachEmbroideryPresserFoot", 15},
      {"AttachEmbroideryModule", 5}, {"EmbroideryModuleReady", 7}, {"AttachEmbroideryHoop", 14},
      {"DetachEmbroideryHoop", 17}, {"KlvFootAttached", 3}, {"AdequateSewingTool", 1},
      {"UpperThreadInserted", 33}, {"LowerThreadInserted", 35}, {"AttachLargeHoop", 16},
      {"MainDriveUnblocked", 37}, {"LowerBobbinRecognized", 29}, {"LowerThreadLevelOk", 39},
      {"UpperThreadNotInserted", 34}, {"MainShaftPositionSynchronized", 48}, {"AttachLargeHoopToCalibrate", 49},
      {"AttachVastrimToCalibrate", 50}, {"AttachGrandrimToCalibrate", 51}, {"RepositionToVastrimUpper", 26},
      {"RepositionToVastrimMiddle", 25}, {"RepositionToVastrimLower", 24}, {"SuitableSewingCoordinates", 2},
      {"EmbroideryModuleCalibrated", 9}, {"CutToolsClearance", 57}, {"ModuleConnectionOk", 6},
      {"EmbroideryValidPigmotoolHoop", 10}, {"CrystalToolsClearance", 58}, {"CrystalFillLevelReached", 61},
      {"PaintToolsClearance", 59}, {"SelectedPresserfootFitsToOptic", 65}, {"PunchToolsClearance", 56},
  }};
  list(23);
  CUIFCardDeck* pictures = rowDeck(kPictureArea);
  ASSERT_NE(pictures, nullptr);
  ASSERT_EQ(pictures->getCardCount(), kCards.size());
  onScreen([&] {
    for (std::size_t i = 0; i < kCards.size(); ++i) {
      const auto& [name, id] = kCards[i];
      EXPECT_EQ(CCVI::getConditionItemId(name), id) << name;
      EXPECT_EQ(CUIWinViolatedConditions::kCardItems[i], id) << name;
      EXPECT_EQ(pictures->getCard(i)->getWidget()->getValueFloat(), static_cast<float>(id)) << name;
    }
  });
  CUIFCardDeck* hoops = rowDeck(kHoopArea);
  ASSERT_NE(hoops, nullptr);
  std::vector<int> hoopValues;
  onScreen([&] {
    for (std::size_t i = 0; i < hoops->getCardCount(); ++i) {
      hoopValues.push_back(static_cast<int>(hoops->getCard(i)->getWidget()->getValueFloat()));
    }
  });
  // The hoop deck has cards for just these four items; for the others it selects none and
  // shownCard() gives -1.
  EXPECT_EQ(hoopValues, (std::vector<int>{16, 49, 50, 51}));
}

TEST_F(MirelWinViolatedConditions, TheMainShaftCardSaysItsTextByteForByte) {
  list(48);
  ASSERT_EQ(shownCard(kPictureArea), 48);
  std::string text;
  CUIFCardDeck* pictures = rowDeck(kPictureArea);
  onScreen([&] {
    UIF::CUIFTextDescriptor* label = pictures->getCurrentWidget()->getVisualAspect(0)->getLabelText();
    // A failed ASSERT leaves just the lambda, not the test; text then stays empty and the
    // comparison after it fails as well.
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getProvider(), nullptr);
    text = label->getProvider()->getText();
    // The mask drops the colour's top byte and leaves red, green and blue; the text has to be pure
    // red.
    EXPECT_EQ(label->getColor().getValue() & 0xFFFFFFu, 0xFF0000u);
  });
  EXPECT_EQ(text,
            "Upper Mainshaft Position is not synchronized! Normal Operation is not possible anymore! Please "
            "contact your Dealer for further Information.");
}

TEST_F(MirelWinViolatedConditions, FeedDogRaisedAloneAnimatesWithTheBlinkingMarkAndCancelAlone) {
  list(CUIModelViolatedConditions::kFeedDogRaised);
  ASSERT_TRUE(window_->isShown());
  EXPECT_EQ(dialogsOnRoot(), 1);
  EXPECT_EQ(shownCard(kPictureArea), 19);
  EXPECT_EQ(shownCard(kHoopArea), -1) << "no hoop";
  EXPECT_GT(pictureShare("BUTTON_CANCEL", kCancelArea), 0.95) << "Cancel at 413, 213";
  EXPECT_LT(pictureShare("BUTTON_OK", kOkArea), 0.2);

  // The feed dog's deck on its card (40, 88 there), and its top part at the
  // two heights, probed where the fixed bottom part does not cover it.
  const peg::PegRect dog(119, 104, 182, 160);
  // The deck's corner is the picture area's plus its place on the card: 79 + 40 = 119 and 16 + 88
  // = 104. The moving part sits 26 pixels lower in its first position than in its second (130
  // against 104).
  const peg::PegRect low(119, 130, 168, 154);
  const peg::PegRect high(119, 104, 168, 128);
  // Here the picture lies at low, and the last rectangle limits the comparison to its part from y
  // 137 down, which the fixed part leaves free.
  EXPECT_GT(pictureShare("FEEDDOGITEM1", low, peg::PegRect(119, 137, 168, 154)), 0.95);
  EXPECT_GT(pictureShare("EXCLAMATION", kBlinkArea), 0.95);
  struct SStep {
    int ticks;  // since the window opened
    int dog;
    int blink;
  };
  // The two decks run on separate periods: the dog's steps at 20 and 40, the mark's at 18 and 36.
  // The entries at 17, 19 and 39 lie one tick before a change and catch a step that comes early.
  constexpr SStep kSteps[] = {{17, 0, 0}, {18, 0, 1}, {19, 0, 1}, {20, 1, 1}, {36, 1, 0}, {39, 1, 0}, {40, 0, 0}};
  int ticked = 0;
  for (const SStep& s : kSteps) {
    // The table counts from the opening, tick() from now, so the difference is passed: 17, 1, 1,
    // 1, 16, 3 and 1.
    tick(s.ticks - ticked);
    ticked = s.ticks;
    EXPECT_EQ(step(dog), s.dog) << "after " << s.ticks << " ticks";
    EXPECT_EQ(step(kBlinkArea), s.blink) << "after " << s.ticks << " ticks";
    if (s.ticks == 20) {
      EXPECT_GT(pictureShare("FEEDDOGITEM1", high, peg::PegRect(119, 104, 168, 119)), 0.95);
    }
    if (s.ticks == 18) {
      EXPECT_LT(pictureShare("EXCLAMATION", kBlinkArea), 0.05) << "the empty card";
    }
  }
  EXPECT_TRUE(said().empty());
}

TEST_F(MirelWinViolatedConditions, TheHoopGoesWithTheOldestItem) {
  list(16);
  list(23);
  EXPECT_EQ(shownCard(kPictureArea), 16);
  EXPECT_GT(pictureShare("ANIMATION_48", kPictureArea, false), 0.95) << "taken as it is found";
  EXPECT_GT(pictureShare("OVALHOOP_INFO", kHoopArea), 0.95);

  // Fulfilling the oldest item leaves 23 in front, which has no hoop, so picture and hoop have to
  // change together.
  fulfil(16);
  EXPECT_TRUE(window_->isShown());
  EXPECT_EQ(shownCard(kPictureArea), 23);
  EXPECT_EQ(shownCard(kHoopArea), -1);
  EXPECT_LT(pictureShare("OVALHOOP_INFO", kHoopArea), 0.2);
  // The foot's deck on its card (129, 53 there) steps every 16 ticks.
  const peg::PegRect foot(208, 69, 273, 145);
  EXPECT_EQ(step(foot), 0);
  tick(15);
  EXPECT_EQ(step(foot), 0);
  tick(1);
  EXPECT_EQ(step(foot), 1);
}

TEST_F(MirelWinViolatedConditions, ANewerItemThatNeedsConfirmationBringsOkBehindTheOldestCard) {
  list(CUIModelViolatedConditions::kFeedDogRaised);
  list(CUIModelViolatedConditions::kUpperThreadInserted, true);
  EXPECT_EQ(shownCard(kPictureArea), 19) << "the oldest item's card";
  EXPECT_GT(pictureShare("BUTTON_OK", kOkArea), 0.95);
  EXPECT_GT(pictureShare("BUTTON_CANCEL", kCancelArea), 0.95);
  touch(372, 238);
  // The answer names 33, the item that asked for confirmation, not 19, whose card is on the
  // screen.
  EXPECT_EQ(said(), (std::vector<std::string>{"confirm 33"}));
  EXPECT_TRUE(window_->isShown()) << "confirmed items stay until they are fulfilled";
}

TEST_F(MirelWinViolatedConditions, AnItemWithoutACardShowsAnEmptyPictureAreaWithTheMarkAndButtons) {
  constexpr std::int32_t kWithoutCard[] = {36, 28};  // LowerThreadNotInserted, ThreaderRaised
  for (const std::int32_t id : kWithoutCard) {
    list(id);
    ASSERT_TRUE(window_->isShown()) << id;
    EXPECT_EQ(shownCard(kPictureArea), -1) << id;
    EXPECT_GT(pictureShare("EXCLAMATION", kBlinkArea), 0.95) << id;
    EXPECT_GT(pictureShare("BUTTON_CANCEL", kCancelArea), 0.95) << id;
    // Empties the list again, so the next id is the oldest one in its round and the window has to
    // open anew.
    fulfil(id);
    EXPECT_FALSE(window_->isShown()) << id;
  }
}

TEST_F(MirelWinViolatedConditions, ATouchOnThePictureChangesNothing) {
  list(CUIModelViolatedConditions::kFeedDogRaised);
  list(23);
  touch(240, 100);
  touch(30, 50);
  EXPECT_EQ(shownCard(kPictureArea), 19);
  // The list model's maximum serves as the number of listed items: 2 here, 0 after a cancel in the
  // next test.
  EXPECT_EQ(model_->getListModel().getMax(), 2.0f);
  EXPECT_TRUE(window_->isShown());
  EXPECT_TRUE(said().empty());
}

TEST_F(MirelWinViolatedConditions, CancelEmptiesTheModelAndAReopeningStartsEveryAnimationAtItsFirstCard) {
  const peg::PegRect dog(119, 104, 182, 160);
  list(CUIModelViolatedConditions::kFeedDogRaised);
  // After 20 ticks both decks are off their first card: the mark is on its second from 18 to 35,
  // the feed dog from 20 to 39.
  tick(20);
  ASSERT_EQ(step(dog), 1);
  ASSERT_EQ(step(kBlinkArea), 1);
  touch(443, 238);
  EXPECT_EQ(said(), (std::vector<std::string>{"cancel 19"}));
  EXPECT_EQ(model_->getListModel().getMax(), 0.0f);
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(dialogsOnRoot(), 0);
  EXPECT_LT(pictureShare("BUTTON_CANCEL", kCancelArea), 0.2) << "the screen under the window again";

  list(CUIModelViolatedConditions::kFeedDogRaised);
  ASSERT_TRUE(window_->isShown());
  // Without a fresh start on opening the decks would still stand at 1, where the cancel left them.
  EXPECT_EQ(step(dog), 0);
  EXPECT_EQ(step(kBlinkArea), 0);
}

TEST_F(MirelWinViolatedConditions, TheCrystalPageScrollsUnderBothKnobsWhileItsCardIsShown) {
  std::vector<CUIManualIncrementEncoder::CActionItem*> former;
  onScreen([&] {
    knobs_ = std::make_unique<CKnobApp>();
    // Noted before the window opens, so that the end of the test can check that each knob got its
    // very own former action back.
    for (const auto& encoder : knobs_->encoders) former.push_back(encoder->getTopAction());
  });
  CKnobApp* app = knobs_.get();
  list(61);
  // The page is as tall as its text; it starts at the card's corner.
  auto* page = at<UIF::CUIFHTMLPanel>(kPictureArea, true);
  ASSERT_NE(page, nullptr);
  onScreen([&] {
    EXPECT_EQ(page->getHistory(), (std::vector<std::string>{"m22.htm"}));
    UIF::CUIFValueModel* scroll = page->getScrollModel();
    ASSERT_GT(scroll->getMax(), 0.0f) << "the page is longer than its card";
    EXPECT_EQ(scroll->getValue(), 0.0f);
    for (const auto& encoder : app->encoders) {
      // Two entries: the former action and, on top, the one that scrolls the page.
      EXPECT_EQ(encoder->getStackSize(), 2u);
      EXPECT_NE(dynamic_cast<CUIManualIncrementEncoder::CActionIncrementValue*>(encoder->getTopAction()), nullptr);
    }
    // One turn of each (the encoders count one tick per turn): two turns
    // sweep the whole page.
    app->encoders[0]->applyDelta(1);
    // Both knobs drive the same scroll model, so the second turn carries on from the half that the
    // first one reached; the comparison allows a difference of 1.
    EXPECT_NEAR(scroll->getValue(), scroll->getMax() / 2.0f, 1.0f) << "knob 1";
    app->encoders[1]->applyDelta(1);
    EXPECT_NEAR(scroll->getValue(), scroll->getMax(), 1.0f) << "knob 2";
  });

  // Another item becomes the oldest: the page's card hides, the knobs go back.
  list(CUIModelViolatedConditions::kFeedDogRaised);
  // Item 19 was listed while 61 was still the oldest, so the page stayed up until now; with 61
  // gone the card changes and the window stays open.
  fulfil(61);
  ASSERT_TRUE(window_->isShown());
  EXPECT_EQ(shownCard(kPictureArea), 19);
  onScreen([&] {
    for (std::size_t i = 0; i < app->encoders.size(); ++i) {
      EXPECT_EQ(app->encoders[i]->getStackSize(), 1u);
      EXPECT_EQ(app->encoders[i]->getTopAction(), former[i]);
    }
  });
}

}  // namespace
}  // namespace win_violated_conditions_test
