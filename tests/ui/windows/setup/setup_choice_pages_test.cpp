// The theme, thread monitor and bobbin winder pages on the setup window's
// bed: the theme grid (scrolled a grid at a time, the current theme
// selected, a choice sent as the finger goes down and saved as it is
// lifted), the monitors' switches and their animations, and the bobbin
// winder's speed row (its knob and its reset); each page against its
// reviewed picture.
#include "ui/windows/setup/setup_setting_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/data_root.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace setup_choice_pages_test {
namespace {

using setupwindowtest::SetupWindow;
using setupwindowtest::eLowerMonitorAnimation;
using setupwindowtest::eMonitorDeck;
using setupwindowtest::eSetupDeck;
using setupwindowtest::eUpperMonitorAnimation;

using mirel1test::SKnobBinding;

// The grid's first tile and the arrows.
constexpr int kTileX = 86 + 35;
constexpr int kTileY = 24 + 35;
constexpr int kArrowX = 414 + 25;
constexpr int kBackY = 75 + 25;
constexpr int kForwardY = 152 + 25;

// Each test publishes the parameter values first, opens a page from the menu, then checks what is
// drawn and what sent() holds. A test with several cases destroys the window's widgets and settles
// before it opens the page for the next case.
class SetupChoicePages : public SetupWindow {
 protected:
  // Published as the owners publish them, to the parameters' adapters.
  using WindowBed::publish;

  // The base set-up runs first because the steps after it use what it prepares. The parameters
  // followed are the ones whose "change" requests the tests expect from sent().
  void SetUp() override {
    SetupWindow::SetUp();
    useKnobStacks();
    onUi([this] {
      orders_->follow({PARI::VYX_GUI_STYLE, PARI::VYX_LOWER_THREAD_MONITOR_IS_ON,
                       PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, PARI::VYX_BOBBIN_WINDER_SPEED});
    });
  }
  // The factory's two themes and copies of the first up to `count` (those
  // there already kept).
  void installThemes(int count) {
    // Counting starts at 3 because themes 1 and 2 are already in the data set, so a count of 2
    // copies nothing.
    for (int number = 3; number <= count; ++number) {
      const std::string name = root_->path() + "/ui_skin_" + std::to_string(number) + ".zip";
      // copy_file without options fails on an existing target, so a second call in the same test
      // has to step over earlier copies.
      if (std::filesystem::exists(name)) continue;
      std::filesystem::copy_file(root_->path() + "/ui_skin_1.zip", name);
    }
  }
  void openThemes() { openFromMenu(185, 23); }
  void openMonitors() { openFromMenu(265, 100); }
  void openBobbinWinder() { openFromMenu(345, 100); }
  // The entry the grid's first tile shows.
  int firstTheme() {
    // Stays -1 when nothing is found at the point or the thing there has no list as its parent. No
    // expected index matches that, so the comparison in the test fails.
    int first = -1;
    onUi([&] {
      peg::PegThing* tile = kit_->root().thingAt(peg::PegPoint{kTileX, kTileY});
      auto* list = tile != nullptr ? dynamic_cast<UIF::CUIFList*>(tile->parent()) : nullptr;
      if (list != nullptr) first = list->getFirstIndex();
    });
    return first;
  }
};

// ---- the theme page ----

// The arrows' pictures (the dialog's where an arrow is hidden) and the
// grid's first entry after each touch, with 24 themes and with 2.
TEST_F(SetupChoicePages, TheThemeGridScrollsByTwelveAndItsArrowsHideWithTwelveThemesOrFewer) {
  struct SStep {
    int touchY;  // 0: no touch
    int first;
    const char* back;
    const char* forward;
  };
  struct SCase {
    int themes;
    std::vector<SStep> steps;
  };
  // The smaller count comes first because installThemes only adds themes. With 24 themes the first
  // forward touch moves the grid from entry 0 to 12; the second leaves it there, since entries 12
  // to 23 are the last full grid.
  const SCase cases[] = {
      {2, {{0, 0, "DIALOG", "DIALOG"}, {kForwardY, 0, "DIALOG", "DIALOG"}}},
      {24,
       {{0, 0, "SCROLLUPDISABLED", "SCROLLDOWNENABLED"},
        {kForwardY, 12, "SCROLLUPENABLED", "SCROLLDOWNDISABLED"},
        {kForwardY, 12, "SCROLLUPENABLED", "SCROLLDOWNDISABLED"},
        {kBackY, 0, "SCROLLUPDISABLED", "SCROLLDOWNENABLED"}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.themes);
    installThemes(c.themes);
    // Style 101 is theme 1, which keeps the first grid in view on opening; the steps rely on
    // starting at entry 0.
    publish(PARI::VYX_GUI_STYLE, std::int32_t{101});
    openThemes();
    // Tiles are 80 pixels apart, so 40 to the right of the first tile's point is halfway to the
    // second.
    EXPECT_EQ(helpAt(kTileX + 40, kTileY), "w4712") << "the grid between its tiles";
    for (const SStep& step : c.steps) {
      // The first step of each case touches nothing and so checks the page as it opened.
      if (step.touchY != 0) touch(kArrowX, step.touchY);
      EXPECT_EQ(firstTheme(), step.first);
      EXPECT_EQ(shownAt(kArrowX, kBackY), vyxtest::uiTestColour(step.back));
      EXPECT_EQ(shownAt(kArrowX, kForwardY), vyxtest::uiTestColour(step.forward));
    }
    // Nothing in the loop reads sent(), so this one check covers the touches of all steps.
    EXPECT_TRUE(sent().empty()) << "scrolling chooses nothing";
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

TEST_F(SetupChoicePages, TheCurrentThemeShowsSelectedAndATouchedTileChangesTheStyleAtOnceAndSavesOnRelease) {
  // Tiles count from 0 through the whole list, so a tile is its theme's number less one. Style 203
  // is theme 2 with texture 3: tile 1 is selected, and touching tile 13 requests 1403, which is
  // theme 14 with the texture kept.
  struct SCase {
    std::int32_t style;
    int selectedTile;
    int touchedTile;
    const char* request;
  };
  // The style is the theme's number times 100 plus its texture.
  const SCase cases[] = {{101, 0, 4, "change 335=501"}, {203, 1, 13, "change 335=1403"}, {1402, 13, 0, "change 335=102"}};
  // Sixteen themes leave tiles 12 to 15 on a second grid, so tile 13 can be reached only by
  // scrolling.
  installThemes(16);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.style);
    publish(PARI::VYX_GUI_STYLE, c.style);
    openThemes();
    // Column within the grid of four by three: tile 13 is 13 % 12 = 1, then 1 % 4 = 1, giving x =
    // 121 + 80 = 201.
    const auto tileX = [](int tile) { return kTileX + 80 * (tile % 12 % 4); };
    // Row within the grid: tile 4 gives 4 / 4 = 1, so y = 59 + 78 = 137, while tile 13 is back in
    // row 0.
    const auto tileY = [](int tile) { return kTileY + 78 * (tile % 12 / 4); };
    EXPECT_EQ(firstTheme(), c.selectedTile / 12 * 12) << "the current theme in view";
    // Ends at the grid's twelfth tile or at the last installed theme. From tile 12 it visits 12 to
    // 15 and leaves the empty places alone.
    for (int tile = c.selectedTile / 12 * 12; tile < 16 && tile < c.selectedTile / 12 * 12 + 12; ++tile) {
      EXPECT_EQ(selectedAt(tileX(tile), tileY(tile)), tile == c.selectedTile) << tile;
    }
    // One arrow touch is enough because sixteen themes fill no more than two grids.
    if (c.touchedTile / 12 != c.selectedTile / 12) touch(kArrowX, c.touchedTile > c.selectedTile ? kForwardY : kBackY);
    down(tileX(c.touchedTile), tileY(c.touchedTile));
    // Reading sent() also empties it, which is why the check after the release sees "save" alone.
    EXPECT_EQ(sent(), std::vector<std::string>{c.request}) << "the style as the finger goes down";
    up(tileX(c.touchedTile), tileY(c.touchedTile));
    EXPECT_EQ(sent(), std::vector<std::string>{"save"}) << "saved as it is lifted";
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

// ---- the thread monitor page ----

TEST_F(SetupChoicePages, EachMonitorSwitchTogglesItsParameterAndSavesOnRelease) {
  // `on` is the state published before the touch, so the request carries the opposite: a monitor
  // that is off asks for 1.
  struct SCase {
    std::int32_t parameter;
    int x;
    int y;
    bool on;
    const char* request;
    const char* help;
  };
  // The switches at (149 + 2 + 139, 11 + row + y); the upper one sets no
  // help page of its own (its parameter's applies).
  const SCase cases[] = {
      {PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, 320, 11 + 133 + 19 + 30, false, "change 89=1", "w4701"},
      {PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, 320, 11 + 133 + 19 + 30, true, "change 89=0", "w4701"},
      {PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, 320, 11 + 25 + 18 + 30, true, "change 90=0", ""},
      {PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, 320, 11 + 25 + 18 + 30, false, "change 90=1", ""},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::string(c.request));
    publish(c.parameter, c.on);
    openMonitors();
    EXPECT_EQ(helpAt(c.x, c.y), c.help);
    EXPECT_EQ(helpAt(149 + 2 + 126, c.y), c.parameter == PARI::VYX_LOWER_THREAD_MONITOR_IS_ON ? "w4701" : "w4789")
        << "the row's help between its animation and its switch";
    EXPECT_EQ(selectedAt(c.x, c.y), c.on) << "selected while the monitor is on";
    EXPECT_EQ(shownAt(c.x, c.y), vyxtest::uiTestColour(c.on ? "EYE_OPEN" : "EYE_CLOSE"));
    // 28 pixels up and left of the switch's middle lies outside the eye picture, so the button's
    // own face is read there.
    EXPECT_EQ(shownAt(c.x - 28, c.y - 28), vyxtest::uiTestColour(c.on ? "BUTTON60SEL" : "BUTTON60NORMAL"));
    down(c.x, c.y);
    EXPECT_EQ(sent(), std::vector<std::string>{c.request});
    up(c.x, c.y);
    EXPECT_EQ(sent(), std::vector<std::string>{"save"});
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

TEST_F(SetupChoicePages, TheMonitorAnimationsStepEveryTwentyTicksWhetherTheMonitorsAreOnOrOff) {
  publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, true);
  publish(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, true);
  openMonitors();
  EXPECT_EQ(shownCard(eMonitorDeck), 0);
  struct SStep {
    int ticks;
    int card;
  };
  // Ticks add up from step to step, and both animations must show the same card after each one.
  const auto follow = [&](std::initializer_list<SStep> steps) {
    for (const SStep& step : steps) {
      tick(step.ticks);
      EXPECT_EQ(shownCard(eLowerMonitorAnimation), step.card);
      EXPECT_EQ(shownCard(eUpperMonitorAnimation), step.card);
    }
  };
  // The card changes on the 20th tick and not on the 19th, and again on the 40th. With two cards
  // that returns to card 0, which the picture checks below need.
  follow({{0, 0}, {19, 0}, {1, 1}, {19, 1}, {1, 0}});
  // Bobbin picture then the empty bobbin; the upper monitor's two pictures.
  EXPECT_EQ(shownAt(149 + 2 + 26 + 44, 11 + 133 + 7 + 40), vyxtest::uiTestColour("LOWER_BOBBIN"));
  EXPECT_EQ(shownAt(149 + 2 + 26 + 44, 11 + 25 + 6 + 40), vyxtest::uiTestColour("UPPERTHREADMONITOR2"));
  touch(320, 11 + 133 + 19 + 30);
  touch(320, 11 + 25 + 18 + 30);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 89=0", "save", "change 90=0", "save"}));
  // Takes the owners' part and publishes both monitors as off, so that the next steps run in that
  // state.
  publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, false);
  publish(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, false);
  follow({{20, 1}, {20, 0}});
  // The steps above ended on card 0; twenty more ticks bring up card 1, the other picture of each
  // animation.
  tick(20);
  EXPECT_EQ(shownAt(149 + 2 + 26 + 44, 11 + 133 + 7 + 40), vyxtest::uiTestColour("LOWER_BOBBIN_EMPTY"));
  EXPECT_EQ(shownAt(149 + 2 + 26 + 44, 11 + 25 + 6 + 40), vyxtest::uiTestColour("UPPERTHREADMONITOR1"));
}

// ---- the bobbin winder page ----

TEST_F(SetupChoicePages, KnobOneTurnsTheBobbinWinderSpeedInStepsOfFiveOnlyWhileThePageShows) {
  // The speed is 400 and its default 500.
  publishSetting(PARI::VYX_BOBBIN_WINDER_SPEED, 400, 500, 100, 1000);
  // Knob 1 is free beforehand, so the binding found later comes from opening the page.
  EXPECT_TRUE(stack(1).empty());
  openBobbinWinder();
  EXPECT_EQ(helpAt(69 + 25, 114 + 25), "w4941");
  EXPECT_EQ(stack(1), binding(PARI::VYX_BOBBIN_WINDER_SPEED, 360.0f, 5.0f)) << "one turn over the range, by 5";
  EXPECT_TRUE(stack(2).empty());
  touch(4 + 26, 98 + 48);
  // Stops the test unless the menu is back, since the knob's release means something only once the
  // page has been left.
  ASSERT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_TRUE(stack(1).empty()) << "leaving the page gives knob 1 back";
  EXPECT_EQ(sent(), std::vector<std::string>{"mode 3/1"}) << "the page saves nothing of its own";
}

TEST_F(SetupChoicePages, TheBobbinWinderResetIsDisabledAtTheDefaultAndOtherwiseSetsItWithoutASave) {
  struct SCase {
    std::int32_t speed;
    const char* shown;
    std::vector<std::string> sent;
  };
  const int x = 69 + 54 + 25;
  const int y = 114 + 46;
  // A speed equal to the default gives a disabled button whose touch sends nothing. From 700 the
  // touch requests 500, and the list has no "save" after it.
  const SCase cases[] = {{500, "UNDODISABLED", {}}, {700, "BUTTONSEL", {"change 258=500"}}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.speed);
    publishSetting(PARI::VYX_BOBBIN_WINDER_SPEED, c.speed, 500, 100, 1000);
    openBobbinWinder();
    EXPECT_EQ(helpAt(x, y), "w4942");
    EXPECT_EQ(shownAt(x, y), vyxtest::uiTestColour(c.shown));
    touch(x, y);
    EXPECT_EQ(sent(), c.sent);
    onUi([&] { window_->destroyWidgets(); });
    settle();
  }
}

// ---- the pictures ----

TEST_F(SetupChoicePages, EachPageAgainstItsReviewedPicture) {
  // Fourteen themes are more than one grid holds, so the picture includes the arrows; style 301
  // selects the third tile.
  installThemes(14);
  publish(PARI::VYX_GUI_STYLE, std::int32_t{301});
  // One monitor on and the other off puts both looks of the switch into a single picture.
  publish(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, true);
  publish(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, false);
  // 700 differs from the default of 500, so the reset button is drawn enabled.
  publishSetting(PARI::VYX_BOBBIN_WINDER_SPEED, 700, 500, 100, 1000);
  openThemes();
  EXPECT_TRUE(screenMatches("setup_themes.png"));
  onUi([&] { window_->destroyWidgets(); });
  openMonitors();
  EXPECT_TRUE(screenMatches("setup_monitors.png"));
  onUi([&] { window_->destroyWidgets(); });
  openBobbinWinder();
  EXPECT_TRUE(screenMatches("setup_bobbin_winder.png"));
}

}  // namespace
}  // namespace setup_choice_pages_test
