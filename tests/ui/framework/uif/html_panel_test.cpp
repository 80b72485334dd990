/*
 * Drives an HTML panel inside the test window through page loading and history, oversized pages,
 * and presses and drags on links and images. The test factory supplies pages and parameters and
 * records what was requested, so the tests can tell a real reload from a skipped one. Input tests
 * show a page first and then aim at points inside the panel's client area. A test that needs a
 * different panel takes the old one out of the window before deleting it.
 */
#include "ui/framework/uif/html_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/peg/peg_window.h"
#include "support/trace_capture.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/html_fixture.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/uif_trace.h"
#include "ui/framework/uif/value_model.h"

namespace html_panel_test {
namespace {

using UIF::CUIFHTMLPanel;

// Starts each test with an empty 300 by 100 panel already in the window, and a few pages to load
// into it.
class HTMLPanelPages : public uiftest::CHTMLTest {
 protected:
  void SetUp() override {
    CHTMLTest::SetUp();
    for (const char* name : {"a.htm", "b.htm", "c.htm", "d.htm", "page.htm"}) {
      // Each page's text is its own file name, so the text on show tells which page was loaded.
      factory.pages[name] = std::string("<body>") + name + "</body>";
    }
    panel = new CUIFHTMLPanel(0, 0, 300, 100, 0, 0);
    pm->add(panel, false);
  }
  // Reads the innermost first item of the page. It gives "(none)" when no page is loaded or when
  // that item is not text.
  std::string shownText() {
    UIF::CUIFHTMLItem* item = panel->getRoot();
    while (item != nullptr && !item->getChildren().empty()) item = item->getChildren().front().get();
    auto* text = dynamic_cast<CUIFHTMLPanel::CItemText*>(item);
    return text != nullptr ? text->getText() : "(none)";
  }
};

TEST_F(HTMLPanelPages, NamesGetTheirExtensionAndLoseTheirDirectory) {
  struct SCase {
    const char* name;
    const char* page;
  };
  // The extension is added only where it is missing, and everything up to the last slash is
  // dropped.
  static constexpr std::array<SCase, 3> kCases = {{{"a", "a.htm"}, {"dir/sub/b.htm", "b.htm"}, {"c.htm", "c.htm"}}};
  for (const SCase& c : kCases) {
    panel->loadPage(c.name, true);
    EXPECT_EQ(panel->getPageName(), c.page) << c.name;
    EXPECT_EQ(shownText(), c.page) << c.name;
  }
}

TEST_F(HTMLPanelPages, TheSameNameAgainDoesNothingButAnotherSpellingReloads) {
  panel->loadPage("a.htm", true);
  panel->loadPage("a.htm", true);
  EXPECT_EQ(factory.pageRequests["a.htm"], 1);
  EXPECT_EQ(panel->getHistory().size(), 1u);
  // The name is compared as it was given, so "a" loads the page again even though it leads to the
  // a.htm already on show.
  panel->loadPage("a", true);
  EXPECT_EQ(factory.pageRequests["a.htm"], 2);
  panel->loadPage("x/a.htm", true);
  EXPECT_EQ(factory.pageRequests["a.htm"], 3);
}

TEST_F(HTMLPanelPages, RecordingAfterGoingBackCutsTheForwardHistory) {
  panel->loadPage("a", true);
  panel->loadPage("b", true);
  panel->loadPage("c", true);
  panel->goBack();
  panel->goBack();
  EXPECT_EQ(shownText(), "a.htm");
  EXPECT_TRUE(panel->canGoForward());
  panel->loadPage("d", true);
  // Going back twice from c leaves the index at 0. Recording d then drops b and c and puts d at
  // index 1.
  EXPECT_EQ(panel->getHistory(), (std::vector<std::string>{"a.htm", "d.htm"}));
  EXPECT_EQ(panel->getHistoryIndex(), 1);
  EXPECT_FALSE(panel->canGoForward());
  EXPECT_TRUE(panel->canGoBack());
  panel->goBack();
  panel->goForward();
  EXPECT_EQ(shownText(), "d.htm");
}

TEST_F(HTMLPanelPages, HistoryButtonsShowWhileThereIsSomewhereToGo) {
  auto* forward = new UIF::CUIFActionButton(0, 150, 40, 40, new UIF::CUIFDefaultValueModel(), 0, 0);
  auto* back = new UIF::CUIFActionButton(50, 150, 40, 40, new UIF::CUIFDefaultValueModel(), 0, 0);
  pm->add(forward, false);
  pm->add(back, false);
  panel->setForwardButton(forward);
  panel->setBackButton(back);
  panel->loadPage("a", true);
  // With a single page in the history there is nowhere to go, so both buttons are hidden. From two
  // pages on both are visible, and being enabled tells which direction is open.
  EXPECT_FALSE(forward->getModel()->isVisible());
  EXPECT_FALSE(back->getModel()->isVisible());
  panel->loadPage("b", true);
  EXPECT_TRUE(forward->getModel()->isVisible());
  EXPECT_TRUE(back->getModel()->isVisible());
  EXPECT_FALSE(forward->getModel()->isEnabled());
  EXPECT_TRUE(back->getModel()->isEnabled());
  back->click();
  dispatchAll();
  EXPECT_EQ(shownText(), "a.htm");
  EXPECT_TRUE(forward->getModel()->isEnabled());
  EXPECT_FALSE(back->getModel()->isEnabled());
  MMU::CRcPtr<CUIFHTMLPanel::CActionClearHistory> clear(panel->createClearHistoryAction());
  // Clearing leaves nothing to go back to, so the button is hidden and not merely disabled.
  clear->execute(nullptr);
  EXPECT_FALSE(back->getModel()->isVisible());
}

TEST_F(HTMLPanelPages, HidingAndShowingReturnsToTheFirstPage) {
  panel->loadPage("a", true);
  panel->loadPage("b", true);
  (void)pm->remove(panel, false);
  // Adding the panel again restarts it at the first page of its history. Page b is forgotten,
  // although it was the one on show.
  pm->add(panel, false);
  EXPECT_EQ(panel->getPageName(), "a.htm");
  EXPECT_EQ(shownText(), "a.htm");
  EXPECT_EQ(panel->getHistory(), (std::vector<std::string>{"a.htm"}));
}

TEST_F(HTMLPanelPages, AMissingPageLeavesThePanelEmptyAndSaysSo) {
  // The capture has to exist before the load, or the message would be missed.
  vyxtest::CTraceCapture trace;
  panel->loadPage("nowhere", true);
  EXPECT_EQ(panel->getRoot(), nullptr);
  // The panel keeps the height it was built with, since there is no content to grow to.
  EXPECT_EQ(panel->getHeight(), 100);
  EXPECT_EQ(trace.count("Failed to load HTM-Page: nowhere.htm"), 1u);
}

TEST_F(HTMLPanelPages, TheModelsTextIsThePageOnShow) {
  (void)pm->remove(panel, false);
  delete panel;
  // The model goes in through the constructor, so the fixture's panel has to be replaced. Adding
  // the new one is enough to load the page, with no call to loadPage().
  auto model = uiftest::parameterShowing("c");
  panel = new CUIFHTMLPanel(0, 0, 300, 100, model.get(), 0, 0);
  pm->add(panel, false);
  EXPECT_EQ(shownText(), "c.htm");
}

// --- pages beyond the bounds ---------------------------------------------------

using HTMLPanelBounds = uiftest::CHTMLTest;

// Counts the item itself and everything below it. The recursion stays shallow because the parser
// limits how deep a tree can get.
std::size_t itemsOf(const UIF::CUIFHTMLItem* item) {
  std::size_t n = 1;
  for (const auto& child : item->getChildren()) n += itemsOf(child.get());
  return n;
}

TEST_F(HTMLPanelBounds, AHostilePageIsShownUpToTheBoundsWithOneWarningNamingIt) {
  constexpr std::string_view kWarning = "HTM-Page page.htm nests deeper than 64 levels or holds more than 10000 items";
  struct SCase {
    const char* what;
    std::string page;
    // Counts the root as well.
    std::size_t items;
    std::size_t warnings;
    // The least area the page's layout covers.
    int area;
  };
  // 200,000 nested divs with a word in each, 2.2 MB.
  std::string divs;
  for (int i = 0; i < 200000; ++i) divs += "<div>x";
  for (int i = 0; i < 200000; ++i) divs += "</div>";
  std::string words = "<body>";
  for (int i = 0; i < 1000; ++i) words += "x<br>";
  words += "</body>";
  // The first page goes far past both limits, so its tree stops at exactly the item limit with one
  // warning. The second has a text and a break for each of 1000 lines plus the body, 2001 items,
  // which is within the limits and must stay silent.
  const std::vector<SCase> cases{
      {"hostile", divs, UIF::CUIFHTMLItem::kMaxItems, 1, 30000 * 16},
      {"long but within the bounds", words, 1 + 1000 * 2, 0, 6 * 1000 * 16},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each page, so the counts start from zero.
    vyxtest::CTraceCapture trace;
    showPanel(c.page);
    drawPanel();
    ASSERT_NE(panel->getRoot(), nullptr);
    EXPECT_EQ(itemsOf(panel->getRoot()), c.items);
    EXPECT_EQ(trace.count(kWarning, TCSI::eTraceWarning), c.warnings);
    // The shorter search text would also match other messages about pages, so equal counts show
    // that the warning is the only one.
    EXPECT_EQ(trace.count("HTM-Page"), c.warnings);
    // Laid out whole (the hostile page on one line), its beginning drawn.
    EXPECT_GE(panel->getRoot()->getWidth() * panel->getRoot()->getHeight(), c.area);
    const auto drawn = texts();
    ASSERT_FALSE(drawn.empty());
    for (const auto& d : drawn) EXPECT_EQ(d.text, "x");
    (void)pm->remove(panel, false);
    delete panel;
    // The next case calls showPanel() again and gets a panel of its own.
    panel = nullptr;
  }
}

// --- links and dragging --------------------------------------------------------

using HTMLPanelLinks = uiftest::CHTMLTest;

TEST_F(HTMLPanelLinks, APressAndReleaseOnALinkFollowsIt) {
  factory.pages["next.htm"] = "<body>next</body>";
  showPanel("<body><a href=next>go</a></body>");
  uiftest::CCountingAction* global = new uiftest::CCountingAction;
  UIF::CUIFWidget::addGlobalAction(global);
  const peg::PegRect c = panel->client();
  // Two pixels inside the client corner is on the link's text, which is the first thing on the
  // page.
  press(c.left + 2, c.top + 2);
  release(c.left + 2, c.top + 2);
  EXPECT_EQ(panel->getPageName(), "next.htm");
  EXPECT_EQ(global->runs, 1);
  EXPECT_EQ(global->lastSource, panel);
  // Global actions are shared by all widgets, so this one is taken out again before the test ends.
  UIF::CUIFWidget::removeGlobalAction(global);
}

TEST_F(HTMLPanelLinks, AScriptLinkRunsTheScriptAndKeepsThePage) {
  showPanel("<body><a href=\"script://service_check\">run</a></body>");
  const peg::PegRect c = panel->client();
  press(c.left + 2, c.top + 2);
  release(c.left + 2, c.top + 2);
  EXPECT_EQ(factory.scripts, (std::vector<std::string>{"service_check"}));
  EXPECT_EQ(panel->getPageName(), "page.htm");
}

TEST_F(HTMLPanelLinks, ADragOfMoreThanFivePixelsScrollsAndFollowsNothing) {
  factory.pages["next.htm"] = "<body>next</body>";
  std::string page = "<body><a href=next>go</a><br>";
  for (int i = 0; i < 40; ++i) page += "line<br>";
  showPanel(page + "</body>", 400, 100);
  UIF::CUIFValueModel* scroll = panel->getScrollModel();
  // The range has to be long enough for a scroll of 6 not to be cut short by its end.
  ASSERT_GT(scroll->getMax(), 10.0f);
  const peg::PegRect c = panel->client();
  press(c.left + 2, c.top + 2);
  dragBy(c.left + 2, c.top + 2, -6);
  // Dragging up by 6 moves the page on by 6.
  EXPECT_FLOAT_EQ(scroll->getValue(), 6.0f);
  release(c.left + 2, c.top + 2);
  // The release is at the very point of the press, on the link. Only the drag in between keeps it
  // from being followed.
  EXPECT_EQ(panel->getPageName(), "page.htm");
  // Scrolling stops at the ends of the range.
  dragBy(c.left + 2, c.top + 2, 50);
  // From 6, dragging down by 50 would lead to -44, so the value stops at 0.
  EXPECT_FLOAT_EQ(scroll->getValue(), 0.0f);
  // A small move is no drag.
  press(c.left + 2, panel->client().top + 2);
  dragBy(c.left + 2, panel->client().top + 2, -3);
  release(c.left + 2, panel->client().top + 2);
  // Three pixels is within the limit of five, so the release still counts as a click.
  EXPECT_EQ(panel->getPageName(), "next.htm");
}

TEST_F(HTMLPanelLinks, AClickOnAnImageInALinkTogglesItsAnimationAndFollowsNothing) {
  factory.pages["next.htm"] = "<body>next</body>";
  showPanel("<body><a href=next><img src=\"pics/anim_keep.gif\"></a></body>");
  drawPanel();
  auto* img = dynamic_cast<CUIFHTMLPanel::CItemImg*>(panel->getRoot()->getChildren()[0]->getChildren()[0].get());
  ASSERT_NE(img, nullptr);
  // The folder and the extension are dropped from the source and a prefix is put in front.
  EXPECT_EQ(img->getProvider()->getName(), "language::anim_keep");
  // The click toggles, so the animation has to be running beforehand for the stop to prove
  // anything.
  ASSERT_TRUE(img->getProvider()->isAnimationRunning());
  const peg::PegRect c = panel->client();
  press(c.left + 1, c.top + 1);
  release(c.left + 1, c.top + 1);
  EXPECT_FALSE(img->getProvider()->isAnimationRunning());
  EXPECT_EQ(panel->getPageName(), "page.htm");
}

TEST_F(HTMLPanelLinks, ADragOverAnAnimationScrubsItInsteadOfScrolling) {
  std::string page = "<body><img src=anim_keep.gif><br>";
  for (int i = 0; i < 40; ++i) page += "line<br>";
  showPanel(page + "</body>", 400, 100);
  drawPanel();
  auto* img = dynamic_cast<CUIFHTMLPanel::CItemImg*>(panel->getRoot()->getChildren()[0].get());
  ASSERT_NE(img, nullptr);
  ASSERT_TRUE(img->getProvider()->isAnimated());
  UIF::CUIFValueModel* scroll = panel->getScrollModel();
  const peg::PegRect c = panel->client();
  press(c.left + 1, c.top + 1);
  dragBy(c.left + 1, c.top + 1, -8, 60);
  EXPECT_EQ(img->getProvider()->getCurrentFrame(), 1);
  // The drag moved up by 8 as well as sideways, but the picture took all of it and the page stayed
  // where it was.
  EXPECT_FLOAT_EQ(scroll->getValue(), 0.0f);
  // Below the picture the same drag scrolls.
  const int below = c.top + img->getHeight() + 2;
  // The starting point decides who gets the drag: two pixels below the picture it goes to the
  // page.
  dragBy(c.left + 1, below, -8, 60);
  EXPECT_FLOAT_EQ(scroll->getValue(), 8.0f);
}

TEST_F(HTMLPanelLinks, ANewFrameInvalidatesThePictureWhereItStands) {
  showPanel("<body>text<br><img src=picture.png></body>");
  drawPanel();
  CUIFHTMLPanel::CItemImg* img = nullptr;
  for (const auto& item : panel->getRoot()->getChildren()) {
    if (auto* found = dynamic_cast<CUIFHTMLPanel::CItemImg*>(item.get())) img = found;
  }
  ASSERT_NE(img, nullptr);
  const peg::PegPoint at = img->getAbsolutePosition();
  EXPECT_EQ(at.x, panel->client().left);
  // The position is in screen coordinates and lies below the line of text, so an area taken from
  // the page's corner would miss the picture.
  EXPECT_GT(at.y, panel->client().top);
  // Called directly, so the test does not have to wait for a new frame.
  img->onBitmapChanged(img->getProvider());
  // The right and bottom edges belong to the rectangle, so this covers 5 by 4 pixels.
  EXPECT_EQ(screen->invalidRect(), peg::PegRect(at.x, at.y, at.x + 4, at.y + 3));
}

TEST_F(HTMLPanelLinks, AnAreaOfAMapBeforeItsImageFollowsTheAreasHref) {
  factory.pages["left.htm"] = "<body>left</body>";
  factory.pages["right.htm"] = "<body>right</body>";
  showPanel(
      "<body><map id=m><area shape=rect coords=\"0,0,2,4\" href=left>"
      "<area shape=rect coords=\"2,0,5,4\" href=right></map>"
      "<img src=picture.png usemap=#m></body>");
  const peg::PegRect c = panel->client();
  // The point (3,2) is outside the first area, which ends at x 2, and inside the second, which
  // runs from 2 to 5.
  press(c.left + 3, c.top + 2);
  release(c.left + 3, c.top + 2);
  EXPECT_EQ(panel->getPageName(), "right.htm");
}

TEST_F(HTMLPanelLinks, AParentPanelScrollsWithThePagesScrollModel) {
  showPanel("<body>x</body>");
  (void)pm->remove(panel, false);
  auto* outer = new UIF::CUIFPanel(0, 0, 400, 200, 0, 0);
  outer->add(panel, false);
  pm->add(outer, false);
  // Adding the panel makes the outer panel use the page's scroll model. Taking it out again has to
  // end that, or the outer panel would go on following a page it no longer holds.
  EXPECT_EQ(outer->getScrollModel(), panel->getScrollModel());
  (void)outer->remove(panel, false);
  pm->add(panel, false);
  EXPECT_NE(outer->getScrollModel(), panel->getScrollModel());
  (void)pm->remove(outer, false);
  delete outer;
}

TEST_F(HTMLPanelLinks, HelpOverAWidgetOpensAPanelInsetByItsFrame) {
  factory.pages["help.htm"] = "<body>help</body>";
  struct SCase {
    std::int32_t drawMode;
    int inset;
  };
  // Only draw mode 2 insets the help panel.
  static constexpr std::array<SCase, 3> kCases = {{{0, 0}, {1, 0}, {2, 3}}};
  for (const SCase& c : kCases) {
    auto model = MMU::CRcPtr<uiftest::CTestModel>(new uiftest::CTestModel);
    auto* widget = new uiftest::CTestWidget(20, 30, 100, 80, model.get());
    widget->getVisualAspect(0)->drawMode() = c.drawMode;
    pm->add(widget, false);
    widget->showHelpPanel("help");
    auto* help = dynamic_cast<CUIFHTMLPanel*>(widget->first());
    ASSERT_NE(help, nullptr);
    EXPECT_NE(widget->status() & 0x8000, 0);
    // The widget starts at (20,30) and is 100 by 80, so its last pixel is (119,109). An inset of 3
    // gives a help panel from (23,33) to (116,106).
    EXPECT_EQ(help->real(), peg::PegRect(20 + c.inset, 30 + c.inset, 119 - c.inset, 109 - c.inset)) << c.drawMode;
    EXPECT_EQ(help->getPageName(), "help.htm");
    ASSERT_NE(help->getRoot(), nullptr);
    (void)pm->remove(widget, false);
    delete widget;
  }
}

}  // namespace
}  // namespace html_panel_test
