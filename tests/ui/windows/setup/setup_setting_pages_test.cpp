// The setup pages of the machine's settings on the setup window's bed: the
// display page (the brightness row's knob, drag and reset, the sewing-light
// switch and the welcome text), the sewing settings (the knobs of the first
// sub-page, the securing decks that follow their modes, the page-turn
// buttons) and the embroidery pages (the rows, the toggles and the
// reference point's pad, shown only at hoop state 2); each page against its
// reviewed picture.
#include "ui/windows/setup/setup_setting_pages.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/framework/uif/value_button.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace setup_setting_pages_test {
namespace {

using setupwindowtest::SSecuringPage;
using setupwindowtest::SetupWindow;
using setupwindowtest::eEmbroideryDeck;
using setupwindowtest::eHoopStateDeck;
using setupwindowtest::eSetupDeck;
using setupwindowtest::eSewingDeck;
using setupwindowtest::kOffsetArrows;
using setupwindowtest::kSecuringPages;

using mirel1test::SKnobBinding;

// Answers the text-entry boxes it is asked for from a list: the answer
// and, when confirmed, the text typed.
class CTypedAnswers final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  // One reply for one box; typed is read only when result is kConfirmed.
  struct SAnswer {
    std::int32_t result;
    std::string typed;
  };
  // Records what the box was asked to show, then plays the next answer at once, so no box appears
  // and the third argument is left unwritten. A missing parameter or a null value is recorded as
  // an empty text. With no answer left the box counts as cancelled, so an unplanned box changes no
  // setting.
  std::int32_t create(std::int32_t type, const char*, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox**) override {
    types.push_back(type);
    shownText.push_back(parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)
                            ? std::string()
                            : parameter->getValue(PARI::TEMP, true)->getString());
    if (answers.empty()) return UICUtil::IUIWinMsgBox::kEscaped;
    // Copied before pop_front, which destroys the element at the front.
    const SAnswer answer = answers.front();
    answers.pop_front();
    if (answer.result == UICUtil::IUIWinMsgBox::kConfirmed) parameter->setTemp(new PARI::CVariant(answer.typed));
    return answer.result;
  }
  // Used up front first, one for each box asked for; a test adds its answer before the touch that
  // opens the box.
  std::deque<SAnswer> answers;
  std::vector<std::int32_t> types;
  std::vector<std::string> shownText;
};

// Adds to the window's fixture the knob stacks, the settings these pages change and ways to open
// each page from the menu. The two derived fixtures below build on it for the sewing and
// embroidery pages.
class SetupSettingPages : public SetupWindow {
 protected:
  // Published as the owners publish them, to the parameters' adapters.
  using WindowBed::publish;

  // The base SetUp comes first because it makes both orders_ and window_, which the lines below
  // use.
  void SetUp() override {
    SetupWindow::SetUp();
    useKnobStacks();
    onUi([this] {
      // Only followed parameters appear in sent() as "change id=value". The sewing speed limit and
      // tension offset are not in this list: the tests look only at their knob bindings and at the
      // picture, not at requests for them.
      orders_->follow({PARI::VYX_DISPLAY_BRIGHTNESS, PARI::VYX_SEWING_LIGHT_IS_ON, PARI::VYX_WELCOME_TEXT,
                       PARI::SEW_SECURING_STITCH_MODE, PARI::SEW_SECURING_STITCH_MODE_ON_TC,
                       PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT,
                       PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC,
                       PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, PARI::EBY_SPEED_LIMIT,
                       PARI::EBY_THREAD_TENSION_OFFSET, PARI::EBY_AUTO_THREAD_CUTTER_IS_ON,
                       PARI::EBY_STOP_FOR_MANUAL_CUT});
      // Each test begins with no hoop carried over in the model.
      hoop().reset();
    });
  }
  void TearDown() override {
    // Has to run before the base TearDown, which destroys the window that hoop() reaches the model
    // through.
    onUi([this] { hoop().reset(); });
    SetupWindow::TearDown();
  }
  UICEby::CUICEbyModelHoop& hoop() { return *window_->getHoopModel(); }

  // The arguments are the tile's corner; openFromMenu adds 35 to each, so the display tile is
  // touched at (140, 58).
  void openDisplay() { openFromMenu(105, 23); }
  void openSewing() { openFromMenu(265, 23); }
  void openEmbroidery() { openFromMenu(345, 23); }
  // The finger put down at the first point and moved through the others,
  // pressed all the way, then lifted at the last.
  void drag(int y, std::initializer_list<int> xs) {
    // The first point is sent as a button press and the others as pointer moves. At least one
    // point is needed, or the lift would come at x 0 without a press before it.
    bool first = true;
    int last = 0;
    for (const int x : xs) {
      onUi([&] {
        peg::PegMessage m(first ? peg::eMsgLButtonDown : peg::eMsgPointerMove, nullptr);
        m.point = peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        m.data = 1;
        kit_->queue().push(m);
      });
      // Settling after every point lets the window handle each move by itself, so a test can
      // expect one request for each point.
      settle();
      first = false;
      last = x;
    }
    up(last, y);
  }
};

// ---- the display page ----

TEST_F(SetupSettingPages, TheBrightnessRowPutsKnobOneOnTheBrightnessWhileTheDisplayPageShows) {
  // After the id come the value, the default, the minimum and the maximum: here 40, default 50, in
  // 0 ... 100.
  publishSetting(PARI::VYX_DISPLAY_BRIGHTNESS, 40, 50, 0, 100);
  openDisplay();
  EXPECT_EQ(stack(1), binding(PARI::VYX_DISPLAY_BRIGHTNESS, 500.0f, 0.0f)) << "the whole range in 500 degrees";
  EXPECT_TRUE(stack(2).empty());
  // The back button, whose corner is at (4, 104). Opening the page emptied the record, so the
  // orders checked below come from leaving alone.
  touch(4 + 25, 104 + 40);
  ASSERT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_TRUE(stack(1).empty()) << "leaving the page gives knob 1 back";
  EXPECT_EQ(sent(), (std::vector<std::string>{"save", "mode 3/1"})) << "leaving the page saves";
}

TEST_F(SetupSettingPages, TheBrightnessBarSendsItsValueWhileDraggedAndSavesWhenLifted) {
  publishSetting(PARI::VYX_DISPLAY_BRIGHTNESS, 40, 50, 0, 100);
  openDisplay();
  // The touch bar: 250 pixels from x 195 over the row at y 23.
  EXPECT_EQ(helpAt(175 + 5, 23 + 25), "w4930") << "the slider beside its touch bar";
  // The value is the share of the 250 pixels times the range of 100: 125 / 250 gives 50, 200 / 250
  // gives 80 and 225 / 250 gives 90. The single save at the end shows that the moves themselves do
  // not save.
  drag(23 + 25, {195 + 125, 195 + 200, 195 + 225});
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 75=50", "change 75=80", "change 75=90", "save"}));
}

TEST_F(SetupSettingPages, TheBrightnessResetShowsTheUndoPictureAtTheDefaultAndOtherwiseSetsItBackAndSaves) {
  // The reset button at (123, 23); its picture's lower edge is free of the
  // value's text.
  const int x = 69 + 54 + 25;
  const int y = 23 + 46;
  // Value and default are both 50, the one state in which the reset has nothing to undo.
  publishSetting(PARI::VYX_DISPLAY_BRIGHTNESS, 50, 50, 0, 100);
  openDisplay();
  EXPECT_EQ(helpAt(x, y), "w4744");
  EXPECT_EQ(shownAt(x, y), vyxtest::uiTestColour("UNDODISABLED"));
  touch(x, y);
  EXPECT_TRUE(sent().empty()) << "at the default the reset does nothing";
  // Published while the page is open: the button's picture must follow the new value without the
  // page being opened again.
  publishSetting(PARI::VYX_DISPLAY_BRIGHTNESS, 70, 50, 0, 100);
  EXPECT_EQ(shownAt(x, y), vyxtest::uiTestColour("BUTTONSEL"));
  touch(x, y);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 75=50", "save"})) << "the default, saved when lifted";
}

TEST_F(SetupSettingPages, TheSewingLightTogglesOnPressAndSavesOnRelease) {
  struct SCase {
    bool on;
    const char* request;
  };
  // Both directions are tried, since the request carries the opposite of the current state: off
  // asks for 1, on asks for 0.
  for (const SCase& c : {SCase{false, "change 322=1"}, SCase{true, "change 322=0"}}) {
    SCOPED_TRACE(c.on);
    publish(PARI::VYX_SEWING_LIGHT_IS_ON, c.on);
    openDisplay();
    EXPECT_EQ(helpAt(70 + 25, 88 + 25), "w4683");
    EXPECT_EQ(selectedAt(70 + 25, 88 + 25), c.on) << "selected while the light is on";
    // Press and lift are sent apart, and sent() empties the record between them, so each check
    // sees only what its own half caused.
    down(70 + 25, 88 + 25);
    EXPECT_EQ(sent(), std::vector<std::string>{c.request}) << "the toggle as the finger goes down";
    up(70 + 25, 88 + 25);
    EXPECT_EQ(sent(), std::vector<std::string>{"save"}) << "saved as it is lifted";
    // The widgets are destroyed so that the next case builds the page anew from the state it
    // publishes; whatever orders this causes are dropped below.
    onUi([&] { window_->destroyWidgets(); });
    settle();
    (void)sent();
  }
}

TEST_F(SetupSettingPages, TheWelcomeTextOpensTheTextEntryBoxAndOnlyAConfirmedTextIsRequested) {
  // The raw pointer stays in use for scripting and checking, so deleteFactory comes only after the
  // last look at boxes.
  auto* boxes = new CTypedAnswers;
  UICUtil::IUIWinMsgBox::setFactory(boxes);
  // Published before the page opens; this is the text the box must be handed for editing.
  publish(PARI::VYX_WELCOME_TEXT, std::string("Hello"));
  openDisplay();
  EXPECT_EQ(helpAt(69 + 2 + 192, 161 + 36 + 25), "w4687");
  boxes->answers.push_back({UICUtil::IUIWinMsgBox::kEscaped, ""});
  touch(69 + 2 + 192, 161 + 36 + 25);
  EXPECT_EQ(boxes->types, std::vector<std::int32_t>{UICUtil::IUIWinMsgBox::kTypeTextEntry});
  EXPECT_EQ(boxes->shownText, std::vector<std::string>{"Hello"}) << "the box edits the current text";
  EXPECT_TRUE(sent().empty()) << "cancelled, nothing changes";
  // This answer is needed: with an empty list the box would be cancelled again and no request
  // would come.
  boxes->answers.push_back({UICUtil::IUIWinMsgBox::kConfirmed, "Anna"});
  touch(69 + 2 + 192, 161 + 36 + 25);
  // A text value is written in quotes in the record, where numbers are bare. The list must match
  // exactly, so a save sent along with the change would fail the test.
  EXPECT_EQ(sent(), std::vector<std::string>{"change 259=\"Anna\""});
  UICUtil::IUIWinMsgBox::deleteFactory();
}

// ---- the sewing settings ----

class SetupSewingSettings : public SetupSettingPages {
 protected:
  // Turns the page through the deck's value model rather than the buttons, so a case can go
  // straight to any sub-page. The model counts from its minimum, hence minimum plus index. The
  // sewing page must be open already, because the deck found is used without a null check.
  void showSubPage(int subPage) {
    onUi([&] {
      UIF::CUIFValueModel* cards = window_->findDeck(eSewingDeck)->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(subPage));
    });
    settle();
  }
  // The amounts of both securing ways of both pages: 3, 6, 8 and 2, each
  // in 1 ... 10 by default 4.
  void publishAmounts() {
    // The four amounts differ so that a request also tells which one was edited: a step up gives
    // 4, 7, 9 or 3, depending on the parameter.
    publishSetting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 3, 4, 1, 10);
    publishSetting(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, 6, 4, 1, 10);
    publishSetting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC, 8, 4, 1, 10);
    publishSetting(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, 2, 4, 1, 10);
  }
  // A securing page's mode, in 0 ... 5 (the adapter keeps a value to its
  // range).
  void publishMode(std::size_t page, std::int32_t mode) { publishSetting(kSecuringPages[page].mode, mode, 0, 0, 5); }
  // Both page-turn buttons lie outside the securing cards and are touched at the same place on
  // each sub-page.
  void touchPrevious() { touch(308 + 30, 210 + 25); }
  void touchNext() { touch(368 + 30, 210 + 25); }
  // A control of a securing card, by its place in the card.
  static int securingX(int x) { return 225 + x + 25; }
  // The cards of page 0 start at y 30 and those of page 1 at y 45; the added 25 moves from a
  // control's corner to its inside. So place 54 on page 1 is touched at 45 + 54 + 25 = 124.
  static int securingY(std::size_t page, int y) { return (page == 0 ? 30 : 45) + y + 25; }
};

TEST_F(SetupSewingSettings, OnlyTheFirstSubPagePutsTheKnobsOnTheSpeedLimitAndTheTensionOffset) {
  // Both settings are published before the page opens, with their ranges, so the knobs have
  // parameters to be bound to.
  publishSetting(PARI::SEW_SPEED_LIMIT, 800, 1000, 100, 1000);
  publishSetting(PARI::SEW_THREAD_TENSION_OFFSET, 0.0f, 0.0f, -1.0f, 1.0f);
  openSewing();
  // The expected bindings are built once and compared again after the page turns: knob 1 takes the
  // speed in steps of 10, knob 2 the tension in steps of 0.025.
  const std::vector<SKnobBinding> speed = binding(PARI::SEW_SPEED_LIMIT, 360.0f, 10.0f);
  const std::vector<SKnobBinding> tension = binding(PARI::SEW_THREAD_TENSION_OFFSET, 200.0f, 0.025f);
  EXPECT_EQ(stack(1), speed);
  EXPECT_EQ(stack(2), tension);
  touchNext();
  ASSERT_EQ(shownCard(eSewingDeck), 1);
  EXPECT_TRUE(stack(1).empty()) << "sub-page 1 leaves knob 1 to what it turned before";
  EXPECT_TRUE(stack(2).empty());
  // From sub-page 1 on to 2, then back over 1 to 0, so the first sub-page is left once and shown a
  // second time.
  touchNext();
  touchPrevious();
  touchPrevious();
  ASSERT_EQ(shownCard(eSewingDeck), 0);
  // The whole stack is compared, not just its top: a binding left behind by the first showing
  // would make two entries here.
  EXPECT_EQ(stack(1), speed) << "one binding each after the turns back";
  EXPECT_EQ(stack(2), tension);
  // The back button to the menu, which must clear both knobs just as a turn to the next sub-page
  // does.
  touch(6 + 25, 104 + 40);
  ASSERT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_TRUE(stack(1).empty());
  EXPECT_TRUE(stack(2).empty());
}

TEST_F(SetupSewingSettings, ThePageTurnButtonsStopAtTheFirstAndTheLastSubPage) {
  struct SCase {
    int subPage;
    const char* previous;
    const char* next;
  };
  // Only the two ends differ: on sub-page 0 the previous button is disabled, on 2 the next button,
  // and on 1 neither.
  const SCase cases[] = {{0, "PREVIOUS_PAGE_DISABLED", "NEXT_PAGE_ENABLED"},
                         {1, "PREVIOUS_PAGE_ENABLED", "NEXT_PAGE_ENABLED"},
                         {2, "PREVIOUS_PAGE_ENABLED", "NEXT_PAGE_DISABLED"}};
  openSewing();
  EXPECT_EQ(helpAt(308 + 30, 210 + 25), "w4939");
  EXPECT_EQ(helpAt(368 + 30, 210 + 25), "w4938");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.subPage);
    showSubPage(c.subPage);
    EXPECT_EQ(shownAt(308 + 30, 210 + 25), vyxtest::uiTestColour(c.previous));
    EXPECT_EQ(shownAt(368 + 30, 210 + 25), vyxtest::uiTestColour(c.next));
  }
  // Starts again at the first sub-page to try the buttons past the ends: one touch back must stay
  // at 0.
  showSubPage(0);
  touchPrevious();
  EXPECT_EQ(shownCard(eSewingDeck), 0);
  touchNext();
  touchNext();
  // The third touch is the one that counts: two lead from 0 to 2, and this one must leave the deck
  // there.
  touchNext();
  EXPECT_EQ(shownCard(eSewingDeck), 2);
}

// Each mode of the two securing parameters: the card it shows (by its
// index; -1 none) and the help page at the switch's place.
TEST_F(SetupSewingSettings, TheSecuringDecksFollowTheirModesAndAModeWithoutACardShowsNothing) {
  struct SCase {
    std::size_t page;
    std::int32_t mode;
    std::int32_t card;
    const char* switchHelp;
  };
  // The card order is not the mode order: on page 0, mode 5 shows card 1 and mode 4 card 2. The
  // modes without a card come right after a mode with one, so a deck that merely kept its last
  // card would fail.
  const SCase cases[] = {
      {0, 0, 0, "w4944"}, {0, 5, 1, "w4944"}, {0, 4, 2, "w4944"}, {0, 1, -1, ""}, {0, 2, -1, ""}, {0, 3, -1, ""},
      {1, 0, 0, "w4947"}, {1, 1, 1, "w4947"}, {1, 2, 2, "w4947"}, {1, 4, -1, ""}, {1, 5, -1, ""},
  };
  publishAmounts();
  openSewing();
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.page) + " mode " + std::to_string(c.mode));
    const SSecuringPage& page = kSecuringPages[c.page];
    // Securing page 0 is sub-page 1 and page 1 is sub-page 2, because sub-page 0 holds the speed
    // and the tension.
    showSubPage(static_cast<int>(c.page) + 1);
    // The mode changes while the sub-page is showing, so the deck has to follow the parameter and
    // not just read it on opening.
    publishMode(c.page, c.mode);
    EXPECT_EQ(shownCard(page.deckKey), c.card);
    EXPECT_EQ(helpAt(securingX(0), securingY(c.page, 54)), c.switchHelp);
    // The amount's reset is only on cards 1 and 2; card 0, for mode 0, has the switch but no
    // amount to reset.
    EXPECT_EQ(helpAt(securingX(182), securingY(c.page, 54)), c.card > 0 ? "w4744" : "");
  }
}

// A touch of each securing control in a mode: what it asks for.
TEST_F(SetupSewingSettings, TheSecuringControlsWriteTheirModesAndEditTheAmountOfTheModeInForce) {
  struct SCase {
    std::size_t page;
    std::int32_t mode;
    int x;
    int y;
    const char* request;
  };
  // Place (0, 54) is the switch: from mode 0 it asks for 4 on page 0 or 2 on page 1, and from mode
  // 5 back to 0. Places (182, 2) and (182, 106) step the amount up and down. In mode 5 of page 0,
  // up asks for 4 and the later down for 2: both start from the published 3.
  const SCase cases[] = {
      {0, 0, 0, 54, "change 58=4"},     {0, 5, 0, 54, "change 58=0"},     {0, 5, 66, 54, "change 58=4"},
      {0, 4, 124, 54, "change 58=5"},   {0, 5, 182, 2, "change 296=4"},   {0, 4, 182, 2, "change 295=7"},
      {0, 5, 182, 106, "change 296=2"}, {1, 0, 0, 54, "change 398=2"},    {1, 2, 124, 54, "change 398=1"},
      {1, 1, 66, 54, "change 398=2"},   {1, 1, 182, 2, "change 399=9"},   {1, 2, 182, 106, "change 400=1"},
  };
  publishAmounts();
  openSewing();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.request);
    showSubPage(static_cast<int>(c.page) + 1);
    // Set anew for each case, so a case does not depend on the mode that the touch before it asked
    // for.
    publishMode(c.page, c.mode);
    (void)sent();
    // The record was emptied just above, so orders from turning the page do not count as the
    // control's own.
    touch(securingX(c.x), securingY(c.page, c.y));
    EXPECT_EQ(sent(), std::vector<std::string>{c.request}) << "no save of its own";
  }
}

TEST_F(SetupSewingSettings, TheAmountArrowsAreDisabledAtTheEndsOfTheRange) {
  openSewing();
  showSubPage(1);
  // Mode 5 shows the card whose arrows edit the in-line amount, the one moved to its ends below.
  publishMode(0, 5);
  // At 10, the maximum: only the upper arrow is disabled.
  publishSetting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 10, 4, 1, 10);
  EXPECT_EQ(shownAt(securingX(182), securingY(0, 2)), vyxtest::uiTestColour("SCROLLUPDISABLED"));
  EXPECT_EQ(shownAt(securingX(182), securingY(0, 106)), vyxtest::uiTestColour("SCROLLDOWNENABLED"));
  (void)sent();
  // The disabled arrow is also touched, since a greyed picture alone would not prove that no
  // request for 11 goes out.
  touch(securingX(182), securingY(0, 2));
  EXPECT_TRUE(sent().empty()) << "no step past the maximum";
  // At 1, the minimum: the two pictures change places while the card stays open.
  publishSetting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 1, 4, 1, 10);
  EXPECT_EQ(shownAt(securingX(182), securingY(0, 2)), vyxtest::uiTestColour("SCROLLUPENABLED"));
  EXPECT_EQ(shownAt(securingX(182), securingY(0, 106)), vyxtest::uiTestColour("SCROLLDOWNDISABLED"));
}

// ---- the embroidery pages ----

class SetupEmbroiderySettings : public SetupSettingPages {
 protected:
  // Opens the reference point's page, card 1 of the embroidery deck; the embroidery page must be
  // showing.
  void touchHoopButton() { touch(400 + 25, 164 + 34); }
  // Reports an attached hoop through a control status in which only the hoop index is set; -1
  // stands for none known.
  void attach(std::int32_t hoopIndex) {
    onUi([&] {
      UICEby::SEbyControlStatus status;
      status.hoopIndex = hoopIndex;
      hoop().takeStatus(status);
    });
    settle();
  }
};

TEST_F(SetupEmbroiderySettings, EachRowsValueButtonSetsTheDefaultAndSavesAndItsKnobTurnsItWhileShown) {
  struct SCase {
    int y;
    std::int32_t id;
    std::int32_t knob;
    float angle;
    float step;
    const char* request;
  };
  // The expected requests carry the defaults published below, not the current values: the speed
  // goes from 800 to 600 and the tension from -0.5 to 0.25, written as 2.500000e-001.
  const SCase cases[] = {{23, PARI::EBY_SPEED_LIMIT, 1, 360.0f, 10.0f, "change 308=600"},
                         {91, PARI::EBY_THREAD_TENSION_OFFSET, 2, 200.0f, 0.025f, "change 16=2.500000e-001"}};
  publishSetting(PARI::EBY_SPEED_LIMIT, 800, 600, 100, 1000);
  publishSetting(PARI::EBY_THREAD_TENSION_OFFSET, -0.5f, 0.25f, -1.0f, 1.0f);
  openEmbroidery();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.request);
    // Both knobs are bound at the same time, one for each row, and a touch of the first row must
    // not disturb the second's binding.
    EXPECT_EQ(stack(c.knob), binding(c.id, c.angle, c.step));
    touch(69 + 54 + 25, c.y + 46);
    EXPECT_EQ(sent(), (std::vector<std::string>{c.request, "save"}));
  }
  // The reference point's page has no use for the knobs, so opening it must empty both stacks
  // although the setup window stays open.
  touchHoopButton();
  EXPECT_TRUE(stack(1).empty()) << "the reference point leaves the knobs";
  EXPECT_TRUE(stack(2).empty());
  touch(343 + 30, 213 + 25);
  EXPECT_EQ(stack(1), binding(PARI::EBY_SPEED_LIMIT, 360.0f, 10.0f)) << "OK back to the settings";
}

TEST_F(SetupEmbroiderySettings, TheCuttingTogglesTurnOverOnPressAndSaveOnRelease) {
  struct SCase {
    int x;
    const char* help;
    const char* request;
  };
  // The two toggles start in opposite states, so one case covers turning on (0 to 1) and the other
  // turning off (1 to 0).
  publish(PARI::EBY_AUTO_THREAD_CUTTER_IS_ON, false);
  publish(PARI::EBY_STOP_FOR_MANUAL_CUT, true);
  openEmbroidery();
  for (const SCase& c : {SCase{75, "w4713", "change 136=1"}, SCase{145, "w4787", "change 510=0"}}) {
    SCOPED_TRACE(c.help);
    EXPECT_EQ(helpAt(c.x + 30, 164 + 30), c.help);
    // Held down between the checks: the change must come with the press and the save only with the
    // lift.
    down(c.x + 30, 164 + 30);
    EXPECT_EQ(sent(), std::vector<std::string>{c.request});
    up(c.x + 30, 164 + 30);
    EXPECT_EQ(sent(), std::vector<std::string>{"save"});
  }
}

// The hoop state: the chosen hoop plus 1 while no attached hoop is known;
// the pad (card 0) only at 2, the oval hoop's picture (card 1) otherwise.
TEST_F(SetupEmbroiderySettings, TheOffsetPadShowsOnlyAtHoopStateTwo) {
  struct SCase {
    std::int32_t chosen;
    std::int32_t attached;
    std::int32_t card;
  };
  // With none attached, chosen 1 gives state 1 + 1 = 2 and the pad, while chosen 2 gives 3 and the
  // picture. With an attached hoop nothing is added: 2/2 is state 2 and shows the pad, 1/1 is
  // state 1 and does not.
  const SCase cases[] = {{-1, -1, 1}, {1, -1, 0}, {2, 2, 0}, {0, -1, 1}, {1, 1, 1}, {3, 3, 1}, {2, -1, 1}};
  openEmbroidery();
  touchHoopButton();
  ASSERT_EQ(shownCard(eEmbroideryDeck), 1);
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.chosen) + "/" + std::to_string(c.attached));
    attach(c.attached);
    // The choice is written after the attached hoop, so it is the last value the model gets before
    // the check.
    onUi([&] { hoop().setValue(static_cast<float>(c.chosen)); });
    settle();
    EXPECT_EQ(shownCard(eHoopStateDeck), c.card);
    EXPECT_EQ(helpAt(60, 100), c.card == 0 ? "w4949" : "") << "the pad beside its arrows";
    // Compared as a yes or no, so the arrow's picture must be there with the pad and must be gone
    // without it.
    EXPECT_EQ(shownAt(kOffsetArrows[0].x + 25, kOffsetArrows[0].y + 25) == vyxtest::uiTestColour("AS6-H2"),
              c.card == 0);
    EXPECT_EQ(shownAt(240, 103), vyxtest::uiTestColour("OVALHOOP_INFO")) << "the hoop's picture either way";
  }
}

// ---- the pictures ----

TEST_F(SetupSettingPages, EachPageAgainstItsReviewedPicture) {
  // Every setting that the pictures depend on is published first, so the pages do not show values
  // left by another test.
  publishSetting(PARI::VYX_DISPLAY_BRIGHTNESS, 70, 50, 0, 100);
  publish(PARI::VYX_WELCOME_TEXT, std::string("Hello"));
  publish(PARI::VYX_SEWING_LIGHT_IS_ON, true);
  publishSetting(PARI::SEW_SPEED_LIMIT, 800, 1000, 100, 1000);
  publishSetting(PARI::SEW_THREAD_TENSION_OFFSET, 0.0f, 0.0f, -1.0f, 1.0f);
  publishSetting(PARI::SEW_SECURING_STITCH_MODE, 5, 0, 0, 5);
  publishSetting(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 3, 4, 1, 10);
  publish(PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, true);
  // The range is 0 ... 2 here, enough for the three modes of this page that have a card; mode 2
  // shows card 2.
  publishSetting(PARI::SEW_SECURING_STITCH_MODE_ON_TC, 2, 0, 0, 2);
  publishSetting(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, 4, 4, 1, 10);
  publishSetting(PARI::EBY_SPEED_LIMIT, 600, 600, 100, 1000);
  publishSetting(PARI::EBY_THREAD_TENSION_OFFSET, 0.5f, 0.0f, -1.0f, 1.0f);
  publish(PARI::EBY_AUTO_THREAD_CUTTER_IS_ON, true);
  publish(PARI::EBY_STOP_FOR_MANUAL_CUT, false);
  openDisplay();
  EXPECT_TRUE(screenMatches("setup_display.png"));
  // Each group of pages starts from freshly built widgets, so a picture does not depend on the
  // page shown before it.
  onUi([&] { window_->destroyWidgets(); });
  openSewing();
  EXPECT_TRUE(screenMatches("setup_sewing_0.png"));
  touch(368 + 30, 210 + 25);
  EXPECT_TRUE(screenMatches("setup_sewing_1.png"));
  touch(368 + 30, 210 + 25);
  EXPECT_TRUE(screenMatches("setup_sewing_2.png"));
  onUi([&] { window_->destroyWidgets(); });
  openEmbroidery();
  EXPECT_TRUE(screenMatches("setup_embroidery.png"));
  touch(400 + 25, 164 + 34);
  EXPECT_TRUE(screenMatches("setup_reference_point_oval.png")) << "no hoop known: the oval hoop's picture";
  // With no hoop attached the chosen index counts plus 1, so 1 gives the state 2 that brings up
  // the pad.
  onUi([&] { hoop().setValue(1.0f); });
  settle();
  EXPECT_TRUE(screenMatches("setup_reference_point.png")) << "hoop state 2: the offset pad";
}

}  // namespace
}  // namespace setup_setting_pages_test
