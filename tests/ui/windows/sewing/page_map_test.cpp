// The sewing window's map of screens as a sewer touches it: one row per
// control that changes a deck (the page shown first, the pattern's state,
// the point touched on the screen, then the deck and the card it shows).
// The left information panel's controls are touched from every page that
// carries a copy of the panel; a touch whose card already shows announces
// nothing.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_message.h"
#include "ui/framework/uif/model.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace page_map_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::SewingPages;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::namesParameter;
using sewingtest::shownCard;

// What the pattern is while a row is touched.
enum class EPattern : std::uint8_t {
  // A single pattern in the narrow class without length control.
  eSingle,
  // A single pattern of the combination mode.
  eCombination,
  // A single pattern with the length-control feature: mode 1 (cutting
  // space length), mode 2 (stitch counter).
  eLengthMode1,
  eLengthMode2,
};

// The decks a touch switches.
enum class EDeck : std::uint8_t { ePages, eMainPages, eMemory, eNeedle, eTutorial };

// A place on the screen.
struct SPoint {
  std::int16_t x;
  std::int16_t y;
};
struct SBox {
  std::int16_t x;
  std::int16_t y;
  std::int16_t w;
  std::int16_t h;
  [[nodiscard]] constexpr bool holds(SPoint p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// A control of the left information panel: the pattern that shows it, the
// point touched and the card it shows.
struct SPanelRow {
  const char* what;
  EPattern pattern;
  SPoint at;
  EDeck deck;
  int card;
};

constexpr std::array<SPanelRow, 14> kPanelRows{{
    {"stitch width", EPattern::eSingle, {121, 27}, EDeck::ePages, 10},
    {"overall length", EPattern::eSingle, {42, 95}, EDeck::ePages, 11},
    {"pattern end", EPattern::eSingle, {41, 161}, EDeck::eMainPages, 1},
    {"presser foot", EPattern::eSingle, {122, 80}, EDeck::ePages, 7},
    {"feed dog", EPattern::eSingle, {43, 243}, EDeck::ePages, 14},
    {"combination stitch width", EPattern::eCombination, {89, 24}, EDeck::ePages, 10},
    {"combination length", EPattern::eCombination, {29, 137}, EDeck::ePages, 11},
    {"combination presser foot", EPattern::eCombination, {35, 75}, EDeck::ePages, 7},
    {"combination feed dog", EPattern::eCombination, {31, 249}, EDeck::ePages, 14},
    {"combination pattern end", EPattern::eCombination, {30, 204}, EDeck::ePages, 1},
    {"cutting space length", EPattern::eLengthMode1, {42, 95}, EDeck::ePages, 8},
    {"length-control stitch length", EPattern::eLengthMode1, {38, 162}, EDeck::ePages, 11},
    {"stitch counter", EPattern::eLengthMode2, {36, 94}, EDeck::eMainPages, 1},
    {"length-control feed dog", EPattern::eLengthMode2, {43, 243}, EDeck::ePages, 14},
}};

// The screens that carry a copy of the panel: the page deck's card and the
// main page deck's (the main view and the information page on page 0).
struct SScreen {
  int page;
  int mainPage;
};
constexpr std::array<SScreen, 15> kPanelScreens{{{0, 0},
                                                 {0, 1},
                                                 {4, 0},
                                                 {5, 0},
                                                 {6, 0},
                                                 {7, 0},
                                                 {8, 0},
                                                 {9, 0},
                                                 {10, 0},
                                                 {11, 0},
                                                 {12, 0},
                                                 {13, 0},
                                                 {14, 0},
                                                 {15, 0},
                                                 {19, 0}}};

// The pages whose control over the place of the panel's opener returns to
// the main sewing page instead of opening the page again.
struct SOverlay {
  int page;
  SBox box;
};
constexpr std::array<SOverlay, 4> kOverlays{{{7, {80, 61, 80, 80}},
                                             {8, {10, 53, 66, 86}},
                                             {10, {69, 2, 71, 51}},
                                             {11, {9, 56, 63, 125}}}};

// A control of one page: the page (and main page) shown first, the
// pattern, the category of the main view (-1: the practical one left), the
// card of the needle deck, whether the tutorial is open, the point and the
// card it shows.
struct SPageRow {
  const char* what;
  SScreen screen;
  EPattern pattern;
  int category;
  int needleCard;
  SPoint at;
  EDeck deck;
  int card;
};

constexpr std::array<SPageRow, 45> kPageRows{{
    // The main view and the information page.
    {"info control", {0, 0}, EPattern::eSingle, -1, 0, {205, 135}, EDeck::eMainPages, 1},
    {"information back", {0, 1}, EPattern::eSingle, -1, 0, {204, 133}, EDeck::eMainPages, 0},
    {"tension shortcut", {0, 1}, EPattern::eSingle, -1, 0, {435, 51}, EDeck::ePages, 5},
    {"needle shortcut", {0, 1}, EPattern::eSingle, -1, 0, {435, 108}, EDeck::ePages, 6},
    {"presser-foot shortcut", {0, 1}, EPattern::eSingle, -1, 0, {435, 165}, EDeck::ePages, 7},
    {"pressure shortcut", {0, 1}, EPattern::eSingle, -1, 0, {435, 222}, EDeck::ePages, 15},
    {"offset shortcut", {0, 1}, EPattern::eSingle, -1, 0, {267, 108}, EDeck::ePages, 4},
    {"balance shortcut", {0, 1}, EPattern::eSingle, -1, 0, {323, 222}, EDeck::ePages, 12},
    {"combination repeat shortcut", {0, 1}, EPattern::eCombination, -1, 0, {379, 51}, EDeck::ePages, 1},
    {"combination add shortcut", {0, 1}, EPattern::eCombination, -1, 0, {323, 51}, EDeck::ePages, 13},
    {"tension shortcut, length control", {0, 1}, EPattern::eLengthMode1, -1, 0, {435, 51}, EDeck::ePages, 5},
    {"cutting space width shortcut", {0, 1}, EPattern::eLengthMode1, -1, 0, {379, 108}, EDeck::ePages, 9},
    {"cutting length shortcut", {0, 1}, EPattern::eLengthMode1, -1, 0, {303, 108}, EDeck::ePages, 8},
    {"offset shortcut, length control", {0, 1}, EPattern::eLengthMode1, -1, 0, {379, 165}, EDeck::ePages, 4},
    {"balance shortcut, length control", {0, 1}, EPattern::eLengthMode1, -1, 0, {379, 222}, EDeck::ePages, 12},
    // The return controls of the setting pages.
    {"return of page 1", {1, 0}, EPattern::eCombination, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 4", {4, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 5", {5, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 7", {7, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 8", {8, 0}, EPattern::eLengthMode1, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 9", {9, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 10", {10, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 11", {11, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 12", {12, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 13", {13, 0}, EPattern::eCombination, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 14", {14, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 15", {15, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    {"return of page 19", {19, 0}, EPattern::eSingle, -1, 0, {203, 135}, EDeck::ePages, 0},
    // The needle and stitch plate page's own deck.
    {"needle", {6, 0}, EPattern::eSingle, -1, 0, {350, 94}, EDeck::eNeedle, 1},
    {"stitch plate", {6, 0}, EPattern::eSingle, -1, 0, {350, 178}, EDeck::eNeedle, 2},
    {"overview return", {6, 0}, EPattern::eSingle, -1, 0, {205, 135}, EDeck::ePages, 0},
    {"needle list return", {6, 0}, EPattern::eSingle, -1, 1, {205, 135}, EDeck::eNeedle, 0},
    {"needle row", {6, 0}, EPattern::eSingle, -1, 1, {285, 48}, EDeck::eNeedle, 0},
    {"stitch plate list return", {6, 0}, EPattern::eSingle, -1, 2, {205, 135}, EDeck::eNeedle, 0},
    {"stitch plate row", {6, 0}, EPattern::eSingle, -1, 2, {308, 57}, EDeck::eNeedle, 0},
    // The memory menus and the pages they open, and their ways back.
    {"load pattern", {0, 0}, EPattern::eSingle, 6, 0, {365, 37}, EDeck::eMemory, 1},
    {"pattern save", {0, 0}, EPattern::eSingle, 6, 0, {365, 103}, EDeck::ePages, 17},
    {"pattern delete", {0, 0}, EPattern::eSingle, 6, 0, {365, 169}, EDeck::ePages, 18},
    {"load pattern, combination", {0, 0}, EPattern::eCombination, 6, 0, {365, 37}, EDeck::eMemory, 1},
    {"combination load", {0, 0}, EPattern::eCombination, 6, 0, {365, 103}, EDeck::ePages, 2},
    {"combination save", {0, 0}, EPattern::eCombination, 6, 0, {365, 169}, EDeck::ePages, 16},
    {"combination delete", {0, 0}, EPattern::eCombination, 6, 0, {365, 235}, EDeck::ePages, 3},
    {"close of page 2", {2, 0}, EPattern::eCombination, -1, 0, {451, 241}, EDeck::ePages, 0},
    {"close of page 3", {3, 0}, EPattern::eCombination, -1, 0, {452, 241}, EDeck::ePages, 0},
    {"remove all of page 1", {1, 0}, EPattern::eCombination, -1, 0, {279, 139}, EDeck::ePages, 0},
}};

// Counts the announcements of a model.
class CAnnouncements final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

class SewingPageMap : public SewingPages {
 protected:
  void publishPattern(EPattern pattern) {
    publishNarrowSinglePattern();
    const bool lengthControl = pattern == EPattern::eLengthMode1 || pattern == EPattern::eLengthMode2;
    publish(lengthControl ? new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE,
                                                 new PARI::CVariant(pattern == EPattern::eLengthMode1 ? 1 : 2))
                          : new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    publish(PARI::SEW_SHOW_LENGTH_TYPE, lengthControl ? 2 : 0);
    publish(PARI::SEW_MANUAL_IS_ACTIVE, false);
    publish(PARI::SEW_TAPERING_IS_ACTIVE, false);
    publish(PARI::SEW_MODE_IS_COMBINATION, pattern == EPattern::eCombination);
    if (valuesPublished_) return;
    valuesPublished_ = true;
    // The values of the controls that show only with a value.
    publish(PARI::SEW_PATTERN_REPEAT_REMAINDER, 1);
    publish(PARI::SEW_COMBINATION_REPEAT_REMAINDER, 1);
    publish(PARI::VYX_FEED_DOG_IS_UP, true);
    publishFloat(PARI::SEW_SCALE_X, 0.5f, 0.5f, 0.0f, 1.0f);
    publishFloat(PARI::SEW_SCALE_Y, 0.5f, 0.5f, 0.0f, 1.0f);
    publishFloat(PARI::SEW_PATTERN_OVERALL_LENGTH, 10.0f, 10.0f, 0.0f, 100.0f);
    publishFloat(PARI::SEW_THREAD_TENSION, 0.4f, 0.4f, 0.0f, 0.9f);
    publishFloat(PARI::SEW_OFFSET_X, 0.0f, 0.0f, -2.0f, 2.0f);
    publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 2.0f, 2.0f, 0.0f, 5.0f);
    publishFloat(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 7.0f, 7.0f, 2.0f, 42.0f);
    publishFloat(PARI::SEW_BALANCE_Y, 0.0f, 0.0f, -1.0f, 1.0f);
    for (const std::int32_t id : {PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::VYX_PRESSER_FOOT_PRESSURE}) {
      auto* made = new PARI::CParameter(id, new PARI::CVariant(1), new PARI::CVariant(0), new PARI::CVariant(100));
      publish(made);
    }
    publish(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, std::string("1A"));
    publish(namesParameter(PARI::VYX_NEEDLE_AVAILABLE_NAMES, {"70", "80", "90"}));
    publish(PARI::VYX_NEEDLE_NAME, std::string("80"));
    publish(namesParameter(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, {"straight", "zigzag"}));
    publish(PARI::VYX_STITCH_PLATE_NAME, std::string("zigzag"));
  }
  // The screen shown (window thread).
  void showScreen(const SScreen& screen) {
    show(screen.page);
    mainPageDeck()->getValueModel()->setValue(static_cast<float>(screen.mainPage));
    settleKit();
  }
  CUIFCardDeck* needleDeck() {
    CUIFCardDeck* found = nullptr;
    for (peg::PegThing* c : childrenOf(cardOf(pageDeck(), 6))) {
      if (auto* deck = dynamic_cast<CUIFCardDeck*>(c)) found = deck;
    }
    return found;
  }
  CUIFCardDeck* deck(EDeck which) {
    switch (which) {
      case EDeck::ePages:
        return pageDeck();
      case EDeck::eMainPages:
        return mainPageDeck();
      case EDeck::eMemory:
        return memoryDeck();
      case EDeck::eNeedle:
        return needleDeck();
      case EDeck::eTutorial:
        return tutorialDeck();
    }
    return nullptr;
  }
  // A finger down and up at the screen point, through the kit's queue as
  // the screen hands it on (window thread).
  void touch(SPoint at) {
    for (const std::uint16_t type : {peg::eMsgLButtonDown, peg::eMsgLButtonUp}) {
      peg::PegMessage m(type, nullptr);
      m.point = peg::PegPoint{at.x, at.y};
      kit_->queue().push(m);
      settleKit();
    }
  }
  // Touches the point and checks the card the deck shows then; a deck whose
  // card showed already announced nothing (window thread).
  void expectTouchShows(SPoint at, EDeck which, int card, const std::string& what) {
    CUIFCardDeck* target = deck(which);
    ASSERT_NE(target, nullptr) << what;
    const int before = shownCard(target);
    CAnnouncements announcements;
    target->getValueModel()->addCallback(&announcements);
    touch(at);
    target->getValueModel()->removeCallback(&announcements);
    EXPECT_EQ(shownCard(target), card) << what;
    if (before == card) {
      EXPECT_EQ(announcements.count, 0) << what << ": the card showed already";
    } else {
      EXPECT_GT(announcements.count, 0) << what;
    }
  }

  bool valuesPublished_ = false;
};

TEST_F(SewingPageMap, EveryControlOfTheLeftPanelOpensItsCardFromEveryPageThatCarriesThePanel) {
  build();
  for (const SPanelRow& row : kPanelRows) {
    publishPattern(row.pattern);
    for (const SScreen& screen : kPanelScreens) {
      const std::string what = std::string(row.what) + " from page " + std::to_string(screen.page) + "/" +
                               std::to_string(screen.mainPage);
      // Where an overlay lies over the point, the touch returns to the main
      // sewing page; a control of the main page deck leaves the screen on
      // its page and shows its card at the next return.
      EDeck which = row.deck;
      int card = row.card;
      for (const SOverlay& overlay : kOverlays) {
        if (overlay.page == screen.page && overlay.box.holds(row.at)) {
          which = EDeck::ePages;
          card = 0;
        }
      }
      ui_->run([&] {
        showScreen(screen);
        expectTouchShows(row.at, which, card, what);
        if (which == EDeck::eMainPages) {
          EXPECT_EQ(shownCard(pageDeck()), screen.page) << what << ": the page stays";
        }
      });
    }
  }
}

TEST_F(SewingPageMap, EveryShortcutReturnListAndMenuControlOpensItsCard) {
  build();
  for (const SPageRow& row : kPageRows) {
    publishPattern(row.pattern);
    ui_->run([&] {
      // The category's region shown anew: the memory region as its menu.
      UIF::CUIFValueModel* category = SewingWindow::control()->getModelStitchCategory();
      category->setValue(static_cast<float>(UICMirel1::sewing::kPracticalCategory));
      settleKit();
      if (row.category >= 0) category->setValue(static_cast<float>(row.category));
      settleKit();
      showScreen(row.screen);
      needleDeck()->getValueModel()->setValue(static_cast<float>(row.needleCard));
      settleKit();
      expectTouchShows(row.at, row.deck, row.card, row.what);
      // Back to the main sewing page for the next row; a memory page's mode
      // left through its close.
      show(0);
    });
  }
}

TEST_F(SewingPageMap, TheDirectoryUpShowsTheMenuAndThenTheTabLiesThere) {
  build();
  publishPattern(EPattern::eSingle);
  openCategory(UICMirel1::sewing::kPersonalCategory);
  ui_->run([&] {
    expectTouchShows({365, 37}, EDeck::eMemory, 1, "load pattern");
    expectTouchShows({453, 203}, EDeck::eMemory, 0, "directory up");
    // With the menu, the point is the personal tab's: the menu stays.
    expectTouchShows({453, 203}, EDeck::eMemory, 0, "personal tab");
  });
}

TEST_F(SewingPageMap, TheTutorialsCloseShowsThePageLeftUnderIt) {
  build();
  publishPattern(EPattern::eSingle);
  ui_->run([&] {
    showScreen({12, 0});
    SewingWindow::control()->getModelTutorialIsActive()->setValue(1.0f);
    settleKit();
    tick(1);
    ASSERT_EQ(shownCard(tutorialDeck()), 1);
    expectTouchShows({453, 242}, EDeck::eTutorial, 0, "tutorial close");
    EXPECT_EQ(shownCard(pageDeck()), 12);
  });
}

}  // namespace
}  // namespace page_map_test
