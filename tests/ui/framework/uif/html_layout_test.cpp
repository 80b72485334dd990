/*
 * Checks HTML layout in two ways: by measuring a laid-out item tree, and by reading the shapes and
 * texts a panel sends to the test screen. The layout and font tests get a tree from laidOut(),
 * pick items out of it with at(), and compare them with text measured in the same numbered fonts,
 * so few pixel values are fixed. The drawing tests use the fixture instead: showPanel() has to
 * come before drawPanel(), and only then does the screen's list of drawn shapes hold something to
 * check.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/color.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/html_fixture.h"
#include "ui/framework/uif/html_item.h"
#include "ui/framework/uif/html_panel.h"

namespace html_layout_test {
namespace {

using UIF::CUIFHTMLItem;
using UIF::CUIFHTMLPanel;
using uiftest::SDrawn;

// The tags are registered before parsing, and the tree is laid out at the given width before it is
// resolved. The caller owns the tree. A failed parse records a failure but does not end the test,
// so a caller can still receive null and has to check an item before using it.
std::unique_ptr<CUIFHTMLItem> laidOut(const std::string& page, int width = 400) {
  CUIFHTMLItem::registerHTMLTags();
  std::size_t length = page.size();
  std::unique_ptr<CUIFHTMLItem> root(CUIFHTMLItem::parseItem(page.data(), length));
  if (root == nullptr) {
    ADD_FAILURE() << "no tree";
    return root;
  }
  (void)root->layout(peg::PegPoint{}, width);
  root->resolve();
  return root;
}

// The item at a path of child indexes.
CUIFHTMLItem* at(CUIFHTMLItem* item, std::initializer_list<std::size_t> path) {
  // A null item or an index past the last child ends the walk with null, so a null root needs no
  // check of its own. An empty path gives back the starting item.
  for (const std::size_t i : path) {
    if (item == nullptr || i >= item->getChildren().size()) return nullptr;
    item = item->getChildren()[i].get();
  }
  return item;
}

// Dereferences the item unchecked, so assert that it is not null first.
peg::PegPoint positionOf(CUIFHTMLItem* item) {
  peg::PegPoint p;
  item->getPosition(p.x, p.y);
  return p;
}

// Font 3 is what plain text gets and font 4 is what bold text gets, as the font cases below show.
int widthOf(std::string_view text, std::int32_t font) { return peg::PegThing::textWidth(text, UIF::getUIFFont(font)); }

// --- the flow ----------------------------------------------------------------

TEST(HTMLLayout, AWordAfterBoldTextFollowsItWithoutAGap) {
  const auto root = laidOut("<body><b>Bold</b> word</body>");
  CUIFHTMLItem* bold = at(root.get(), {0});
  CUIFHTMLItem* word = at(root.get(), {1});
  // A second child cannot exist without a first, so this one assertion covers both items.
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(bold->getWidth(), widthOf("Bold", 4));
  EXPECT_EQ(positionOf(word).x, bold->getWidth());
  EXPECT_EQ(positionOf(word).y, 0);
  // The space before the word adds nothing to its width, and the x check above shows it leaves no
  // gap either.
  EXPECT_EQ(word->getWidth(), widthOf("word", 3));
}

TEST(HTMLLayout, ListItemsStandBelowEachOtherIndentedByFiveOs) {
  const auto root = laidOut("<body><ul><li>one</li><li>two</li></ul></body>");
  CUIFHTMLItem* first = at(root.get(), {0, 0});
  CUIFHTMLItem* second = at(root.get(), {0, 1});
  ASSERT_NE(second, nullptr);
  const int indent = widthOf("ooooo", 3);
  EXPECT_EQ(static_cast<CUIFHTMLPanel::CItemLI*>(first)->getBulletIndent(), indent);
  // The indent lies inside the item's box: the item itself starts at 0 and its width is the text
  // plus the indent.
  EXPECT_EQ(positionOf(first).x, 0);
  EXPECT_EQ(positionOf(second).y, positionOf(first).y + first->getHeight());
  EXPECT_EQ(first->getWidth(), widthOf("one", 3) + indent);
}

// Cells limited by a percentage of the nearest width above them.
TEST(HTMLLayout, APercentageCellTakesItsShareOfTheWidthAboveIt) {
  const std::string longText = "words that run on for longer than two hundred";
  // The text has to be wider than half of 400, so that it wraps in a limited cell, and narrower
  // than 400, so that it fits on one line in an unlimited one.
  ASSERT_GT(widthOf(longText, 3), 250);
  ASSERT_LT(widthOf(longText, 3), 400);
  struct SCase {
    std::string page;
    std::initializer_list<std::size_t> text;
    // True where the table gives a width for the percentage to work on: 50% of 400 is 200. The
    // last page has no table width, so its percentage limits nothing, although the layout itself
    // is given 400.
    bool limited;
  };
  const std::array<SCase, 3> cases = {{
      {"<table width=400><tr><td width=50%>" + longText + "</td></tr></table>", {0, 0, 0}, true},
      {"<table width=400><tr><td>x</td><td width=50%>" + longText + "</td></tr></table>", {0, 1, 0}, true},
      {"<table><tr><td width=50%>" + longText + "</td></tr></table>", {0, 0, 0}, false},
  }};
  for (const SCase& c : cases) {
    const auto root = laidOut(c.page, 400);
    auto* text = dynamic_cast<CUIFHTMLPanel::CItemText*>(at(root.get(), c.text));
    ASSERT_NE(text, nullptr) << c.page;
    if (c.limited) {
      EXPECT_GT(text->getLines().size(), 1u) << c.page;
      EXPECT_LE(text->getWidth(), 200) << c.page;
    } else {
      EXPECT_EQ(text->getLines().size(), 1u) << c.page;
      EXPECT_EQ(text->getWidth(), widthOf(longText, 3)) << c.page;
    }
  }
  // The second cell starts where the first ends.
  const auto root = laidOut(cases[1].page, 400);
  // The first cell is exactly as wide as its "x", so no padding or spacing comes between the
  // cells.
  EXPECT_EQ(positionOf(at(root.get(), {0, 1})).x, widthOf("x", 3));
}

TEST(HTMLLayout, TheCellsOfARowShareItsHeight) {
  const auto root = laidOut("<table><tr><td>a</td><td>b<br>c</td></tr></table>");
  CUIFHTMLItem* row = at(root.get(), {0});
  CUIFHTMLItem* low = at(row, {0});
  CUIFHTMLItem* high = at(row, {1});
  ASSERT_NE(high, nullptr);
  // Compared with the text inside the low cell, because the low cell itself is stretched to the
  // height of its two-line neighbour.
  EXPECT_GT(high->getHeight(), at(low, {0})->getHeight());
  EXPECT_EQ(low->getHeight(), row->getHeight());
  EXPECT_EQ(high->getHeight(), row->getHeight());
}

TEST(HTMLLayout, AParagraphStartsTenPixelsBelowAndAddsTenAfter) {
  const auto root = laidOut("<body>a<p>b</p>c</body>");
  CUIFHTMLItem* a = at(root.get(), {0});
  CUIFHTMLItem* p = at(root.get(), {1});
  CUIFHTMLItem* c = at(root.get(), {2});
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(positionOf(p).y, a->getHeight() + 10);
  EXPECT_EQ(p->getHeight(), at(p, {0})->getHeight() + 10);
  EXPECT_EQ(positionOf(c).y, positionOf(p).y + p->getHeight());
  EXPECT_EQ(positionOf(c).x, 0);
}

// --- fonts and colours -----------------------------------------------------------

TEST(HTMLFonts, ElementsChooseFontAndColour) {
  struct SCase {
    const char* page;
    std::int32_t font;
    bool coloured;  // a colour is set
    std::uint32_t rgb;
  };
  // The innermost element that sets a font wins, whichever way b and font are nested. Sizes 0 and
  // 2 give font 1, size 7 gives font 6, and size 9 falls back to font 3. A font element without a
  // colour leaves it unset, while an unknown name such as purple sets black. A link's blue reaches
  // bold text inside it.
  static constexpr std::array<SCase, 14> kCases = {{
      {"<body>x</body>", 3, true, 0x000000},
      {"<b>x</b>", 4, true, 0x000000},
      {"<font size=6><b>x</b></font>", 4, false, 0},
      {"<b><font size=6>x</font></b>", 6, false, 0},
      {"<font size=0>x</font>", 1, false, 0},
      {"<font size=2>x</font>", 1, false, 0},
      {"<font size=3>x</font>", 3, false, 0},
      {"<font size=5>x</font>", 5, false, 0},
      {"<font size=7>x</font>", 6, false, 0},
      {"<font size=9>x</font>", 3, false, 0},
      {"<font color=red>x</font>", 3, true, 0xFF0000},
      {"<font color=purple>x</font>", 3, true, 0x000000},
      {"<a href=p>x</a>", 3, true, 0x0000FF},
      {"<a href=p><b>x</b></a>", 4, true, 0x0000FF},
  }};
  for (const SCase& c : kCases) {
    const auto root = laidOut(c.page);
    // Follows first children down to the innermost item, which holds the "x" in each of these
    // pages.
    CUIFHTMLItem* text = root.get();
    while (!text->getChildren().empty()) text = text->getChildren().front().get();
    UIF::CUIFColor colour;
    // The call also fills in the colour, so it has to come before the colour checks.
    EXPECT_EQ(text->getFont(colour, false), c.font) << c.page;
    EXPECT_EQ(colour.isSet(), c.coloured) << c.page;
    if (c.coloured) {
      EXPECT_EQ(colour.getValue() & 0xFFFFFFu, c.rgb) << c.page;
    }
  }
}

// --- drawing -----------------------------------------------------------------

using HTMLDrawing = uiftest::CHTMLTest;

TEST_F(HTMLDrawing, ListItemsDrawFilledRoundBulletsAndTheirTextRightOfThem) {
  showPanel("<body><ul><li>one</li><li type=square>two</li><li type=circle>six</li></ul></body>");
  drawPanel();
  const int indent = widthOf("ooooo", 3);
  // Whole-number division: an indent of 40 gives a side of 7.
  const int side = indent / 6 + 1;
  std::vector<SDrawn> bullets;
  for (const SDrawn& d : screen->drawn) {
    // A square bullet is a rectangle, so its width is what tells it from other rectangles on the
    // screen.
    if (d.kind == SDrawn::eEllipse || (d.kind == SDrawn::eRectangle && d.rect.width() == side)) bullets.push_back(d);
  }
  ASSERT_EQ(bullets.size(), 3u);
  const int line = peg::PegThing::textHeight("A", UIF::getUIFFont(3));
  const peg::PegRect client = panel->client();
  for (std::size_t i = 0; i < 3; ++i) {
    // Each item is one line high. With an indent of 40, a bullet starts 20 from the left and 6
    // below the top of its line, and ends at 26, because the right and bottom edges belong to the
    // rectangle.
    const int top = client.top + static_cast<int>(i) * line + indent / 6;
    EXPECT_EQ(bullets[i].rect, peg::PegRect(client.left + indent / 2, top, client.left + indent / 2 + side - 1,
                                            top + side - 1))
        << i;
    EXPECT_EQ(bullets[i].color.foreground & 0xFFFFFFu, 0u);
  }
  EXPECT_EQ(bullets[0].kind, SDrawn::eEllipse);
  EXPECT_EQ(bullets[0].color.flags & peg::eColorFill, peg::eColorFill);
  EXPECT_EQ(bullets[1].kind, SDrawn::eRectangle);
  EXPECT_EQ(bullets[2].kind, SDrawn::eEllipse);
  // A circle differs from the default bullet only in not being filled.
  EXPECT_EQ(bullets[2].color.flags & peg::eColorFill, 0);
  const auto drawnTexts = texts();
  ASSERT_EQ(drawnTexts.size(), 3u);
  EXPECT_EQ(drawnTexts[0].text, "one");
  EXPECT_EQ(drawnTexts[0].at.x, client.left + indent);
}

TEST_F(HTMLDrawing, LinksAreBlueAndUnderlinedButBoldTextInThemIsNotUnderlined) {
  showPanel("<body><a href=x>link</a><a href=y><b>bold</b></a></body>");
  drawPanel();
  const auto drawnTexts = texts();
  ASSERT_EQ(drawnTexts.size(), 2u);
  for (const SDrawn& t : drawnTexts) EXPECT_EQ(t.color.foreground & 0xFFFFFFu, 0x0000FFu) << t.text;
  // Both links draw their text in blue, but just one line may appear, the one under "link".
  std::vector<SDrawn> lines;
  for (const SDrawn& d : screen->drawn) {
    if (d.kind == SDrawn::eLine) lines.push_back(d);
  }
  ASSERT_EQ(lines.size(), 1u);
  const int line = peg::PegThing::textHeight("A", UIF::getUIFFont(3));
  const peg::PegRect client = panel->client();
  EXPECT_EQ(lines[0].rect, peg::PegRect(client.left, client.top + line - 2, client.left + widthOf("link", 3),
                                         client.top + line - 2));
  EXPECT_EQ(lines[0].color.foreground & 0xFFFFFFu, 0x0000FFu);
}

TEST_F(HTMLDrawing, BackgroundsFillNamedColoursAndWhiteForOthers) {
  showPanel("<table><tr><td bgcolor=red>a</td><td bgcolor=teal>b<br>c</td></tr></table>");
  drawPanel();
  std::vector<SDrawn> fills;
  for (const SDrawn& d : screen->drawn) {
    if (d.kind == SDrawn::eRectangle && (d.color.flags & peg::eColorFill) != 0) fills.push_back(d);
  }
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].color.background & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(fills[1].color.background & 0xFFFFFFu, 0xFFFFFFu);
  // The first cell has one line and the second has two, yet both fills cover the full height of
  // the row.
  EXPECT_EQ(fills[0].rect.top, fills[1].rect.top);
  EXPECT_EQ(fills[0].rect.bottom, fills[1].rect.bottom);
}

TEST_F(HTMLDrawing, APlaceholderShowsItsParameterAndFollowsIt) {
  factory.parameters["SPEED"] = uiftest::parameterShowing("720");
  showPanel("<body>Speed: $$SPEED$$ rpm</body>");
  drawPanel();
  ASSERT_EQ(texts().size(), 1u);
  // The value is joined with the words around it and drawn as a single text.
  EXPECT_EQ(texts()[0].text, "Speed: 720 rpm");
  factory.parameters["SPEED"]->text = uiftest::textOf("400").get();
  factory.parameters["SPEED"]->notifyChanged();
  screen->shown.clear();
  // The change notice alone has to cause the repaint, so drawPanel() is not called again.
  UIF::CUIFWidget::flushRedraw();
  ASSERT_FALSE(texts().empty());
  EXPECT_EQ(texts().back().text, "Speed: 400 rpm");
  // A parameter that was found is kept, so the update does not ask the factory a second time.
  EXPECT_EQ(factory.parameterRequests["SPEED"], 1);
}

TEST_F(HTMLDrawing, AnUnknownKeyShowsBetweenSingleDollarsAndIsAskedForAgain) {
  factory.parameters["B"] = uiftest::parameterShowing("two");
  showPanel("<body>$$NOPE$$ and $$B$$, $$ha$f$$</body>");
  drawPanel();
  ASSERT_EQ(texts().size(), 1u);
  // A single dollar inside a key is dropped, so ha$f is looked up and shown as haf.
  EXPECT_EQ(texts()[0].text, "$NOPE$ and two, $haf$");
  drawPanel();
  // Each of the two draws asks for the missing key again, so a parameter that turns up later can
  // still be found. The known key was asked for once.
  EXPECT_EQ(factory.parameterRequests["NOPE"], 2);
  EXPECT_EQ(factory.parameterRequests["B"], 1);
}

TEST_F(HTMLDrawing, ItemsOutsideTheClipAreNotDrawn) {
  std::string page = "<body>";
  for (int i = 0; i < 40; ++i) page += "line " + std::to_string(i) + "<br>";
  page += "</body>";
  showPanel(page, 400, 100);
  drawPanel();
  // The panel grew to its content, but only what the screen shows is drawn.
  EXPECT_GT(panel->getHeight(), 272);
  EXPECT_LT(texts().size(), 40u);
  EXPECT_EQ(texts().front().text, "line 0");
}

}  // namespace
}  // namespace html_layout_test
