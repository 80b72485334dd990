// The service window's life and frame: a null sub-application is an
// assertion failure; a build makes one tree and a second build only asks
// for a redraw; taking the tree down (nothing without one) and building
// again starts on the main menu. The main deck follows the sub mode (the
// menus in Default and Idle, the test page of a sub mode, none over the
// silver without one); every control of the navigation map shows its card;
// the page buttons are enabled only while their deck can move; the menus'
// showings ask for Idle; the script pages run and stop scripts; the main
// menu, the chapter skeletons and the script pages as reviewed pictures.
#include "ui/windows/service/win_service.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "scripts/srci/service_test_msgs.h"
#include "support/data_root.h"
#include "system/symi/run_modes.h"
#include "support/assertion_catcher.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace win_service_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

constexpr std::uint32_t kSilverRgb = 0xC0C0C0u;

class SvcWindowFrame : public SvcWindow {
 protected:
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  // The change requests of the upper-thread monitor's switch.
  void listenToChanges() { tapParameterChanges({90}); }
  std::vector<std::string> changes() { return channelSent(); }
  bool enabled(std::int32_t key) {
    bool on = false;
    onUi([&] { on = window_->find(key) != nullptr && window_->find(key)->isEnabled(); });
    return on;
  }
};

TEST_F(SvcWindowFrame, ANullSubApplicationIsAnAssertionFailureAtItsLine) {
  std::string source;
  onUi([&] {
    source = vyxtest::assertionSourceOf([] { UICMirel1::CUIWinService window(nullptr, nullptr); });
  });
  EXPECT_EQ(source, "uicmirel1/defaultconfig/cuiwinservice");
  EXPECT_EQ(UICMirel1::CUIWinService::kAssertLine, 192);
}

// The bed's knob map is the one the window's adapter finds.
TEST_F(SvcWindowFrame, TheWindowFindsTheBedsKnobStacks) {
  UICI::IMIEMapAction* before = reinterpret_cast<UICI::IMIEMapAction*>(1);
  onUi([&] { before = window_->getEncoderMapModel(); });
  EXPECT_EQ(before, nullptr) << "no main application";
  useKnobStacks();
  onUi([&] { EXPECT_EQ(window_->getEncoderMapModel(), &knobs_); });
}

// Every widget that holds others carries the kit's container bit.
TEST_F(SvcWindowFrame, EveryContainerCarriesTheContainerBit) {
  build();
  onUi([&] {
    int containers = 0;
    mirel1test::forEachWidget(window_->getRootWidget(), [&](UIF::CUIFWidget& widget) {
      const bool holds = widget.first() != nullptr || dynamic_cast<UIF::CUIFCardDeck*>(&widget) != nullptr ||
                         dynamic_cast<UIF::CUIFList*>(&widget) != nullptr;
      if (!holds || dynamic_cast<UIF::CUIFButton*>(&widget) != nullptr) return;
      ++containers;
      EXPECT_NE(widget.status() & 0x8000u, 0u) << widget.real().left << "," << widget.real().top;
    });
    EXPECT_GE(containers, 90);
  });
}

TEST_F(SvcWindowFrame, TwoBuildsMakeOneTreeAndTheSecondOnlyAsksForARedraw) {
  build();
  UIF::CUIFPanel* first = nullptr;
  onUi([&] {
    first = window_->getRootWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &kit_->root());
  });
  EXPECT_EQ(queuedDraws(), 0);
  onUi([&] { window_->createWidgets(&kit_->root()); });
  EXPECT_EQ(queuedDraws(), 1) << "one full redraw asked for";
  onUi([&] {
    EXPECT_EQ(window_->getRootWidget(), first);
    int children = 0;
    for (peg::PegThing* c = kit_->root().first(); c != nullptr; c = c->next()) ++children;
    EXPECT_EQ(children, 1);
  });
}

TEST_F(SvcWindowFrame, ATreeTakenDownIsBuiltAnewOnTheMainMenuAndWithoutATreeNothingHappens) {
  onUi([&] { window_->destroyWidgets(); });
  EXPECT_EQ(queuedDraws(), 0) << "no tree, no redraw";
  build();
  showMenu(eAdjustmentsGroup);
  ASSERT_EQ(shownMenu(), eAdjustmentsGroup);
  onUi([&] { window_->destroyWidgets(); });
  EXPECT_EQ(queuedDraws(), 1);
  onUi([&] {
    EXPECT_EQ(window_->getRootWidget(), nullptr);
    EXPECT_EQ(window_->getMenuDeck(), nullptr);
    EXPECT_EQ(kit_->root().first(), nullptr) << "off the screen at once";
  });
  settle();
  build();
  EXPECT_EQ(shownMenu(), eMainMenu);
}

// The main deck by sub mode: the menus in Default and Idle, the page of a
// sub mode that has one, and nothing but the root's silver in one without.
TEST_F(SvcWindowFrame, TheMainDeckShowsTheMenusOrTheTestPageOfTheSubMode) {
  build();
  const struct {
    std::int32_t subMode;
    std::int32_t mainCard;
    std::int32_t testPage;
  } cases[] = {{0, 0, -1}, {1, 0, -1}, {27, 1, 27}, {130, 1, -1}, {1, 0, -1}, {119, 1, 119}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subMode);
    enter(c.subMode);
    EXPECT_EQ(shownCard(eMainDeck), c.mainCard);
    if (c.mainCard == 1) {
      EXPECT_EQ(shownTestPage(), c.testPage);
    }
  }
  enter(130);
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{240, 136}, std::pair{474, 266}}) {
    EXPECT_EQ(shownAt(x, y), kSilverRgb) << x << "," << y;
  }
}

TEST_F(SvcWindowFrame, TheTestPageDeckHoldsTheFiftyOnePagesInOrderAndShowsEachByItsSubMode) {
  build();
  onUi([&] {
    UIF::CUIFCardDeck* pages = window_->getTestPages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->getCardCount(), kTestPageCount);
    for (std::size_t i = 0; i < kTestPageCount; ++i) {
      EXPECT_EQ(pages->getCard(i)->getWidget()->getValueFloat(), static_cast<float>(kTestPages[i].subMode)) << i;
    }
  });
  // Tags above the model's minimum + 50 show too.
  for (const STestPage& page : kTestPages) {
    SCOPED_TRACE(page.subMode);
    enter(page.subMode);
    EXPECT_EQ(shownTestPage(), page.subMode);
  }
}

// One row per entry of the navigation map: the card shown first (the menu
// deck's, and the chapter deck's where it has one), the touch, and the
// deck that must then show the card.
struct SNavigation {
  const char* control;
  std::int32_t menu;
  std::int32_t innerDeck;
  std::int32_t innerCard;
  int x;
  int y;
  std::int32_t deck;
  std::int32_t card;
};
constexpr std::array<SNavigation, 40> kNavigation{{
    {"main menu: 1", eMainMenu, 0, 0, 90, 68, eMenuDeck, eServiceInfoGroup},
    {"main menu: 2", eMainMenu, 0, 0, 240, 68, eMenuDeck, eDisplayGroup},
    {"main menu: 3", eMainMenu, 0, 0, 390, 68, eMenuDeck, eSensorsGroup},
    {"main menu: 4", eMainMenu, 0, 0, 90, 123, eMenuDeck, eSignalsGroup},
    {"main menu: 5", eMainMenu, 0, 0, 240, 123, eMenuDeck, eMotorsGroup},
    {"main menu: 6", eMainMenu, 0, 0, 390, 123, eMenuDeck, eAdjustmentsGroup},
    {"main menu: 7 over the blank", eMainMenu, 0, 0, 90, 180, eMenuDeck, eEmbroideryGroup},
    {"7 Embroidery: ESC", eEmbroideryGroup, eEmbroideryDeck, 0, 440, 248, eMenuDeck, eMainMenu},
    {"7 Embroidery: a", eEmbroideryGroup, eEmbroideryDeck, 0, 59, 66, eEmbroideryDeck, 1},
    {"7a: ESC", eEmbroideryGroup, eEmbroideryDeck, 1, 440, 248, eEmbroideryDeck, 0},
    {"7a: next", eEmbroideryGroup, eEmbroideryDeck, 1, 282, 248, eEmbroideryPages, 1},
    {"2 Display: ESC", eDisplayGroup, 0, 0, 440, 248, eMenuDeck, eMainMenu},
    {"4 Signals: ESC", eSignalsGroup, 0, 0, 440, 248, eMenuDeck, eMainMenu},
    {"6 Adjustments: ESC", eAdjustmentsGroup, 0, 0, 440, 248, eMenuDeck, eMainMenu},
    {"6 Adjustments: a", eAdjustmentsGroup, 0, 0, 59, 66, eMenuDeck, eTestSewing},
    {"6a Test Sewing: ESC", eTestSewing, 0, 0, 440, 248, eMenuDeck, eAdjustmentsGroup},
    {"1 Service Info: ESC", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 440, 248, eMenuDeck, eMainMenu},
    {"1: a", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 59, 66, eServiceInfoDeck, eInformationPage},
    {"1: b", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 149, 66, eServiceInfoDeck, eVersionsPage},
    {"1: c", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 239, 66, eServiceInfoDeck, eOperationTimesPage},
    {"1: d", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 329, 66, eServiceInfoDeck, eStitchCounterPage},
    {"1: e", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 419, 66, eServiceInfoDeck, eKLVPage},
    {"1: g", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 149, 128, eServiceInfoDeck, eSaveLoadMenu},
    {"1: h", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 239, 128, eServiceInfoDeck, eCustomerPage},
    {"1: i, off its grid place", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 372, 157, eServiceInfoDeck,
     eDealerPage},
    {"1: j", eServiceInfoGroup, eServiceInfoDeck, eInfoMenu, 419, 128, eServiceInfoDeck, eLogPage},
    {"1a: ESC", eServiceInfoGroup, eServiceInfoDeck, eInformationPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1b: ESC", eServiceInfoGroup, eServiceInfoDeck, eVersionsPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1c: ESC", eServiceInfoGroup, eServiceInfoDeck, eOperationTimesPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1d: ESC", eServiceInfoGroup, eServiceInfoDeck, eStitchCounterPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1e: ESC", eServiceInfoGroup, eServiceInfoDeck, eKLVPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1g: ESC", eServiceInfoGroup, eServiceInfoDeck, eSaveLoadMenu, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1h: ESC", eServiceInfoGroup, eServiceInfoDeck, eCustomerPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1i: ESC", eServiceInfoGroup, eServiceInfoDeck, eDealerPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"1 log: ESC", eServiceInfoGroup, eServiceInfoDeck, eLogPage, 440, 248, eServiceInfoDeck, eInfoMenu},
    {"script list: ESC", eScriptList, 0, 0, 440, 248, eMenuDeck, eMainMenu},
    {"script browser: ESC", eScriptBrowser, eBrowserDeck, 0, 440, 247, eMenuDeck, eMainMenu},
    {"3 Sensors: ESC", eSensorsGroup, 0, 0, 447, 248, eMenuDeck, eMainMenu},
    {"Not Yet Implemented!: ESC", eNotImplemented, 0, 0, 440, 248, eMenuDeck, eMainMenu},
    {"5 Motors: ESC", eMotorsGroup, 0, 0, 447, 248, eMenuDeck, eMainMenu},
}};

TEST_F(SvcWindowFrame, EveryControlOfTheNavigationMapShowsItsCard) {
  build();
  for (const SNavigation& row : kNavigation) {
    SCOPED_TRACE(row.control);
    showMenu(row.menu);
    if (row.innerDeck != 0) {
      onUi([&] {
        UIF::CUIFValueModel* cards = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(row.innerDeck))->getValueModel();
        cards->setValue(cards->getMin() + static_cast<float>(row.innerCard));
      });
      settle();
    }
    EXPECT_NE(deckValue(row.deck), row.card) << "not there before the touch";
    touch(row.x, row.y);
    EXPECT_EQ(deckValue(row.deck), row.card);
    EXPECT_EQ(shownCard(row.deck), row.card) << "and shown";
  }
}

// One row per tile of the chapter menus: the menu, the tile's middle and
// the sub mode it asks the machine for (0: none, a blank tile or one
// without a page).
struct STileTouch {
  std::int32_t menu;
  int x;
  int y;
  std::int32_t subMode;
};
constexpr STileTouch kTileTouches[] = {
    // "7 Embroidery": b to j, then the row without pages.
    {eEmbroideryGroup, 151, 66, 119}, {eEmbroideryGroup, 239, 66, 120}, {eEmbroideryGroup, 329, 66, 121},
    {eEmbroideryGroup, 419, 66, 122}, {eEmbroideryGroup, 59, 128, 123}, {eEmbroideryGroup, 151, 128, 124},
    {eEmbroideryGroup, 239, 128, 125}, {eEmbroideryGroup, 329, 128, 129}, {eEmbroideryGroup, 419, 128, 130},
    {eEmbroideryGroup, 59, 189, 0}, {eEmbroideryGroup, 151, 189, 0}, {eEmbroideryGroup, 419, 189, 0},
    // "2 Display": a to g ("e" on its colour bars).
    {eDisplayGroup, 59, 66, 27}, {eDisplayGroup, 149, 66, 28}, {eDisplayGroup, 239, 66, 30},
    {eDisplayGroup, 329, 66, 29}, {eDisplayGroup, 419, 66, 34}, {eDisplayGroup, 419, 85, 34},
    {eDisplayGroup, 59, 133, 33}, {eDisplayGroup, 149, 133, 31},
    // "4 Signals", its grid 35 below the title.
    {eSignalsGroup, 59, 66, 38}, {eSignalsGroup, 149, 66, 39}, {eSignalsGroup, 239, 66, 40},
    {eSignalsGroup, 328, 66, 41}, {eSignalsGroup, 418, 66, 43}, {eSignalsGroup, 59, 128, 0},
    {eSignalsGroup, 149, 128, 49}, {eSignalsGroup, 239, 128, 51}, {eSignalsGroup, 328, 128, 32},
    {eSignalsGroup, 418, 128, 53}, {eSignalsGroup, 59, 190, 0}, {eSignalsGroup, 149, 190, 50},
    {eSignalsGroup, 239, 190, 57}, {eSignalsGroup, 328, 190, 0}, {eSignalsGroup, 418, 190, 0},
    // "6 Adjustments", likewise.
    {eAdjustmentsGroup, 149, 66, 92}, {eAdjustmentsGroup, 239, 66, 93}, {eAdjustmentsGroup, 329, 66, 86},
    {eAdjustmentsGroup, 419, 66, 87}, {eAdjustmentsGroup, 59, 128, 99}, {eAdjustmentsGroup, 149, 128, 102},
    {eAdjustmentsGroup, 239, 128, 0}, {eAdjustmentsGroup, 329, 128, 0}, {eAdjustmentsGroup, 419, 128, 105},
    {eAdjustmentsGroup, 59, 190, 0}, {eAdjustmentsGroup, 149, 190, 81}, {eAdjustmentsGroup, 239, 190, 82},
    {eAdjustmentsGroup, 329, 190, 6}, {eAdjustmentsGroup, 419, 190, 0},
    // "6a Test Sewing", "3 Sensors", "5 Motors".
    {eTestSewing, 246, 128, 91},
    {eSensorsGroup, 51, 108, 42}, {eSensorsGroup, 51, 165, 44}, {eSensorsGroup, 51, 221, 47},
    {eSensorsGroup, 151, 221, 46}, {eSensorsGroup, 279, 46, 48}, {eSensorsGroup, 379, 46, 45},
    {eMotorsGroup, 112, 138, 71}, {eMotorsGroup, 185, 51, 74}, {eMotorsGroup, 230, 152, 78},
    {eMotorsGroup, 409, 29, 84}, {eMotorsGroup, 118, 227, 70},
    // "1 Service Info": "f" asks for the lubrication page, the blanks for
    // nothing.
    {eServiceInfoGroup, 59, 128, 24}, {eServiceInfoGroup, 59, 189, 0}, {eServiceInfoGroup, 149, 189, 0},
    {eServiceInfoGroup, 239, 189, 0}, {eServiceInfoGroup, 329, 189, 0}, {eServiceInfoGroup, 419, 189, 0},
};

TEST_F(SvcWindowFrame, EveryTileOfTheChapterMenusAsksForTheSubModeOfItsPage) {
  build();
  for (const STileTouch& row : kTileTouches) {
    SCOPED_TRACE(std::to_string(row.menu) + " at " + std::to_string(row.x) + "," + std::to_string(row.y));
    showMenu(row.menu);
    (void)busSent();
    touch(row.x, row.y);
    std::vector<std::string> expected;
    if (row.subMode != 0) expected.push_back("MsgEnterServiceMode " + std::to_string(row.subMode));
    EXPECT_EQ(busSent(), expected);
    EXPECT_EQ(shownMenu(), row.menu) << "the window waits for the machine's sub mode";
  }
}

// The OK of a test page that still has only its skeleton confirms the
// test, as the machine's service test expects.
TEST_F(SvcWindowFrame, TheOkOfATestPagesSkeletonConfirmsTheTest) {
  tapChannel<SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver, SRCI::CMsgSRCTestUserConfirmed>(
      [](SRCI::CMsgSRCTestUserConfirmed& message) { return "confirmed " + std::to_string(message.getConfirmation()); });
  onUi([&] {
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
    (void)sender.send(SYMI::eService, 120);
  });
  build();
  enter(120);
  ASSERT_EQ(shownTestPage(), 120);
  EXPECT_EQ(shownAt(17, 20), 0x6699FFu) << "its title";
  (void)sentInOrder();
  touch(400, 248);
  EXPECT_TRUE(channelSent().empty()) << "beside OK";
  touch(440, 248);
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{"confirmed 0"});
}

// The script browser's own way: a row to the selected script's card and
// its ESC back (the rows show entries only where the archive has them).
TEST_F(SvcWindowFrame, TheScriptBrowsersRowShowsTheSelectedScriptAndItsEscapeGoesBack) {
  root_->write("servicescripts.zip", vyxtest::makeZip({{"a.xml", vyxtest::script({})}}));
  build();
  showMenu(eScriptBrowser);
  EXPECT_EQ(shownCard(eBrowserDeck), 0);
  touch(240, 30);
  EXPECT_EQ(shownCard(eBrowserDeck), 1);
  touch(440, 247);
  EXPECT_EQ(shownCard(eBrowserDeck), 0);
}

TEST_F(SvcWindowFrame, PageButtonsAreEnabledOnlyWhileTheirDeckCanMove) {
  build();
  // The two-page decks: the chapter, the card of its deck that holds them,
  // the pages' deck and its buttons.
  const struct {
    std::int32_t menu;
    std::int32_t deck;
    std::int32_t card;
    std::int32_t pages;
    std::int32_t previous;
    std::int32_t next;
  } twoPages[] = {{eEmbroideryGroup, eEmbroideryDeck, 1, eEmbroideryPages, eEmbroideryPrevious, eEmbroideryNext},
                  {eServiceInfoGroup, eServiceInfoDeck, eVersionsPage, eVersionsPages, eVersionsPrevious,
                   eVersionsNext}};
  for (const auto& paged : twoPages) {
    SCOPED_TRACE(paged.menu);
    showMenu(paged.menu);
    onUi([&] {
      UIF::CUIFValueModel* cards = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(paged.deck))->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(paged.card));
    });
    settle();
    EXPECT_FALSE(enabled(paged.previous)) << "on the first page";
    EXPECT_TRUE(enabled(paged.next));
    touch(282, 248);
    EXPECT_EQ(shownCard(paged.pages), 1);
    EXPECT_TRUE(enabled(paged.previous));
    EXPECT_FALSE(enabled(paged.next)) << "on the last page";
    touch(282, 248);
    EXPECT_EQ(shownCard(paged.pages), 1) << "no page after the last";
    touch(192, 248);
    EXPECT_EQ(shownCard(paged.pages), 0);
  }
  // One card: both stay disabled.
  for (const auto& [menu, previous, next] : {std::tuple{eSignalsGroup, eSignalsPrevious, eSignalsNext},
                                             std::tuple{eAdjustmentsGroup, eAdjustmentsPrevious, eAdjustmentsNext}}) {
    SCOPED_TRACE(menu);
    showMenu(menu);
    EXPECT_FALSE(enabled(previous));
    EXPECT_FALSE(enabled(next));
  }
}

// The showings that ask for Idle: the main menu (which also switches the
// upper-thread monitor on), again on every return from a test page; the
// chapters 2, 4, 6 and 7 and the script pages; not the chapters 3 and 5.
// The main menu asks for Idle before it switches the monitor on, at its
// first showing and on every return from a test page.
TEST_F(SvcWindowFrame, TheMainMenuAsksForIdleBeforeItSwitchesTheMonitorOn) {
  listenToChanges();
  const std::vector<std::string> inOrder{"MsgEnterServiceMode 1", "90=1"};
  build();
  EXPECT_EQ(sentInOrder(), inOrder) << "first showing";
  enter(39);
  EXPECT_TRUE(sentInOrder().empty()) << "a test page";
  enter(1);
  EXPECT_EQ(sentInOrder(), inOrder) << "back from the test page";
}

TEST_F(SvcWindowFrame, TheMenusShowingsAskForIdleAndTheMainMenuSwitchesTheMonitorOn) {
  listenToChanges();
  build();
  EXPECT_EQ(busSent(), std::vector<std::string>{"MsgEnterServiceMode 1"});
  EXPECT_EQ(changes(), std::vector<std::string>{"90=1"});
  enter(39);
  EXPECT_TRUE(busSent().empty()) << "a test page asks for nothing";
  enter(1);
  EXPECT_EQ(busSent(), std::vector<std::string>{"MsgEnterServiceMode 1"}) << "back from the test page";
  EXPECT_EQ(changes(), std::vector<std::string>{"90=1"});
  const struct {
    std::int32_t card;
    bool asks;
  } cases[] = {{eDisplayGroup, true},  {eSignalsGroup, true},   {eAdjustmentsGroup, true}, {eEmbroideryGroup, true},
               {eScriptList, true},    {eScriptBrowser, true},  {eSensorsGroup, false},    {eMotorsGroup, false},
               {eNotImplemented, false}, {eServiceInfoGroup, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    showMenu(c.card);
    const std::vector<std::string> sent = busSent();
    EXPECT_EQ(!sent.empty(), c.asks);
    for (const std::string& line : sent) EXPECT_EQ(line, "MsgEnterServiceMode 1");
    EXPECT_TRUE(changes().empty()) << "only the main menu switches the monitor";
  }
}

// A row of the script list starts its script; in the browser the selected
// script's value button stops it.
TEST_F(SvcWindowFrame, AScriptRowStartsItsScriptAndTheValueButtonStopsIt) {
  root_->write("servicescripts.zip",
               vyxtest::makeZip({{"long.xml", vyxtest::script({vyxtest::wait("100000")})}}));
  build();
  const auto rowText = [&](std::int32_t key) {
    std::string text = "-";
    onUi([&] {
      auto* list = dynamic_cast<UIF::CUIFList*>(window_->find(key));
      UIF::CUIFPresentationModel* entry = list != nullptr ? list->getValueModel()->getModelForValue(0.0f) : nullptr;
      UIF::IUIFTextProvider* text_ = entry != nullptr ? entry->getTextProvider() : nullptr;
      if (text_ != nullptr && text_->getText() != nullptr) text = text_->getText();
    });
    return text;
  };
  showMenu(eScriptList);
  EXPECT_EQ(rowText(eScriptListList), "long.xml");
  touch(240, 30);
  EXPECT_EQ(rowText(eScriptListList), "long.xml: Running. Press to stop");
  touch(240, 30);
  EXPECT_EQ(rowText(eScriptListList), "long.xml") << "a second touch stops it";

  showMenu(eScriptBrowser);
  touch(240, 30);
  ASSERT_EQ(shownCard(eBrowserDeck), 1);
  EXPECT_EQ(rowText(eBrowserList), "long.xml: Running. Press to stop");
  touch(235, 55);
  EXPECT_EQ(rowText(eBrowserList), "long.xml") << "the value button stops it";
  touch(235, 55);
  EXPECT_EQ(rowText(eBrowserList), "long.xml: Running. Press to stop") << "and starts it again";
  touch(235, 55);
}

// The main menu, the chapters' skeletons and the script pages as the
// reviewed pictures (the UI's test data set: every picture a plain field of
// its name's colour).
TEST_F(SvcWindowFrame, TheMenusAndScriptPagesLookAsReviewed) {
  std::vector<vyxtest::CZipMember> scripts;
  for (const char* name : {"FootControlTest.xml", "KLVSensorTest.xml", "Lights.xml", "Motors.xml", "Sounds.xml"}) {
    scripts.push_back({name, vyxtest::script({})});
  }
  root_->write("servicescripts.zip", vyxtest::makeZip(scripts));
  build();
  EXPECT_EQ(shownAt(90, 68), vyxtest::uiTestColour("AS0-1"));
  const struct {
    std::int32_t card;
    const char* picture;
  } cases[] = {{eMainMenu, "svc_win_main.png"},       {eEmbroideryGroup, "svc_win_ch7.png"},
               {eDisplayGroup, "svc_win_ch2.png"},    {eSignalsGroup, "svc_win_ch4.png"},
               {eAdjustmentsGroup, "svc_win_ch6.png"}, {eServiceInfoGroup, "svc_win_ch1.png"},
               {eSensorsGroup, "svc_win_ch3.png"},    {eMotorsGroup, "svc_win_ch5.png"},
               {eTestSewing, "svc_win_6a.png"},       {eScriptList, "svc_win_scripts.png"},
               {eScriptBrowser, "svc_win_browser.png"}, {eNotImplemented, "svc_win_placeholder.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    showMenu(c.card);
    EXPECT_TRUE(screenMatches(c.picture));
  }
}

TEST_F(SvcWindowFrame, TheWindowsTreeIsWhatItsTablesSay) {
  build();
  EXPECT_TRUE(treeMatches(window_->getRootWidget(), "svc_win_tree.txt"));
}

}  // namespace
}  // namespace win_service_test
