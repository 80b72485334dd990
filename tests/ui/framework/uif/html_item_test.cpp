/*
 * Feeds small pages to the HTML parser and inspects the item tree that comes back: types, names,
 * texts, and how many characters were consumed. Most tests go through parsePage, which registers
 * the tags, parses and then resolves references between items; the helpers after it read a tree
 * without crashing on a missing child. Much of what is pinned down is how broken markup is
 * treated, such as unclosed tags, overlong names and pages beyond the size limits. The last test
 * reads attributes and numbers directly, without a tree.
 */
#include "ui/framework/uif/html_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"

namespace html_item_test {
namespace {

using UIF::CUIFHTMLItem;
using UIF::CUIFHTMLPanel;

// A page parsed into its tree, with what the parser consumed.
struct SParsed {
  std::unique_ptr<CUIFHTMLItem> root;
  std::size_t consumed = 0;
};

// The count passed to parseItem works both ways: it goes in as the length of the page and comes
// back as the number of characters consumed. Tags are registered before parsing, and resolve runs
// once the whole tree stands, since an item may refer to one that comes later.
SParsed parsePage(const std::string& page) {
  CUIFHTMLItem::registerHTMLTags();
  SParsed parsed;
  parsed.consumed = page.size();
  parsed.root.reset(CUIFHTMLItem::parseItem(page.data(), parsed.consumed));
  if (parsed.root != nullptr) parsed.root->resolve();
  return parsed;
}

// Returns a reference, so the fallback has to be a static string and not a temporary. Specialised
// elements such as CItemB pass the cast too and give their tag name.
const std::string& nameOf(CUIFHTMLItem* item) {
  static const std::string none = "(not an element)";
  auto* element = dynamic_cast<CUIFHTMLPanel::CItemDefault*>(item);
  return element != nullptr ? element->getName() : none;
}

// A null item also ends in the fallback text, so a missing child shows up as a failed comparison.
std::string textOf(CUIFHTMLItem* item) {
  auto* text = dynamic_cast<CUIFHTMLPanel::CItemText*>(item);
  return text != nullptr ? text->getText() : "(not a text)";
}

// Compares the exact type. A dynamic_cast would not do, because it also accepts derived items: a
// CItemB would pass as a CItemDefault.
template <class T>
bool is(const CUIFHTMLItem* item) {
  return item != nullptr && typeid(*item) == typeid(T);
}

// Gives null for an index past the end, but the item itself must not be null.
CUIFHTMLItem* child(CUIFHTMLItem* item, std::size_t index) {
  return index < item->getChildren().size() ? item->getChildren()[index].get() : nullptr;
}

TEST(HTMLParser, ABodyHoldingOneWordIsAGenericBodyWithOneTextChild) {
  const SParsed parsed = parsePage("<body>Hello</body>");
  ASSERT_NE(parsed.root, nullptr);
  // The whole page is consumed: 6 characters of start tag, 5 of text and 7 of closing tag.
  EXPECT_EQ(parsed.consumed, 18u);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemDefault>(parsed.root.get()));
  EXPECT_EQ(nameOf(parsed.root.get()), "body");
  ASSERT_EQ(parsed.root->getChildren().size(), 1u);
  EXPECT_EQ(textOf(child(parsed.root.get(), 0)), "Hello");
}

// The space that separates the two runs is not part of the second one's text.
TEST(HTMLParser, AWordAfterABAndASpaceIsARunOfItsOwn) {
  const SParsed parsed = parsePage("<body><b>Bold</b> word</body>");
  ASSERT_NE(parsed.root, nullptr);
  ASSERT_EQ(parsed.root->getChildren().size(), 2u);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemB>(child(parsed.root.get(), 0)));
  EXPECT_EQ(textOf(child(child(parsed.root.get(), 0), 0)), "Bold");
  EXPECT_EQ(textOf(child(parsed.root.get(), 1)), "word");
}

TEST(HTMLParser, TextDecodesNamedEntitiesAndLeavesNumericReferences) {
  struct SCase {
    std::string_view page;
    std::string_view text;
  };
  // Numeric references, unknown names and a name without its semicolon stay as they were written.
  // The expected text for the euro row is split into two literals because a 5 directly after the
  // escape would be read as another hex digit.
  static constexpr std::array<SCase, 6> kCases = {{
      {"<p>a &amp; b</p>", "a & b"},
      {"<p>a &#38; b</p>", "a &#38; b"},
      {"<p>&euro;5</p>", "\x80" "5"},
      {"<p>&OElig;uvre</p>", "Euvre"},
      {"<p>&unknown; &amp</p>", "&unknown; &amp"},
      {"<p>&lt;&gt;&quot;</p>", "<>\""},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.page);
    const SParsed parsed = parsePage(std::string(c.page));
    ASSERT_NE(parsed.root, nullptr);
    EXPECT_EQ(textOf(child(parsed.root.get(), 0)), c.text);
  }
}

TEST(HTMLParser, EveryEntityOfTheTableDecodesToItsByte) {
  struct SEntity {
    std::string_view name;
    unsigned char byte;
  };
  // The order matters: a name's position gives its byte, counted from 160, so nbsp is 160 and
  // yuml, at index 95, is 255.
  static constexpr std::array<std::string_view, 96> kLatin = {
      "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",
      "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",
      "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12",
      "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil",
      "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde",
      "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",
      "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",
      "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",
      "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
      "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};
  static constexpr std::array<SEntity, 29> kOthers = {{
      {"quot", 34},    {"amp", 38},     {"lt", 60},      {"gt", 62},       {"OElig", 69},    {"oelig", 101},
      {"Scaron", 83},  {"scaron", 115}, {"Yuml", 255},   {"fnof", 102},    {"circ", 94},     {"tilde", 126},
      {"ndash", 45},   {"mdash", 45},   {"lsquo", 145},  {"rsquo", 146},   {"sbquo", 44},    {"ldquo", 34},
      {"rdquo", 34},   {"bdquo", 132},  {"dagger", 134}, {"Dagger", 135},  {"bull", 149},    {"hellip", 133},
      {"permil", 137}, {"lsaquo", 139}, {"rsaquo", 155}, {"euro", 128},    {"trade", 153},
  }};
  // All the entities go into one paragraph, so a single comparison covers the table, and a wrong
  // byte shows by its position.
  std::string page = "<p>";
  std::string expected;
  for (std::size_t i = 0; i < kLatin.size(); ++i) {
    page += "&" + std::string(kLatin[i]) + ";";
    expected += static_cast<char>(160 + i);
  }
  for (const SEntity& e : kOthers) {
    page += "&" + std::string(e.name) + ";";
    expected += static_cast<char>(e.byte);
  }
  page += "</p>";
  EXPECT_EQ(CUIFHTMLItem::entities().size(), 125u);
  // 96 + 29 = 125: together with the check above, an entity added to the parser's table fails here
  // until it is listed in this test.
  EXPECT_EQ(kLatin.size() + kOthers.size(), 125u);
  const SParsed parsed = parsePage(page);
  ASSERT_NE(parsed.root, nullptr);
  EXPECT_EQ(textOf(child(parsed.root.get(), 0)), expected);
}

// Parses the same buffer twice. Decoding in place would alter the page and leave the second pass
// with different input.
TEST(HTMLParser, TheParserLeavesThePageTextAsItWas) {
  const std::string page = "<p>a &amp; b</p>";
  const std::string copy = page;
  const SParsed first = parsePage(page);
  const SParsed second = parsePage(page);
  EXPECT_EQ(page, copy);
  EXPECT_EQ(textOf(child(second.root.get(), 0)), "a & b");
}

// Unlike an li, an unclosed p takes nothing in; the text after it becomes the body's second child.
TEST(HTMLParser, APWithoutClosingTagIsEmptyWithTheTextAsItsSibling) {
  const SParsed parsed = parsePage("<body><p>after</body>");
  ASSERT_NE(parsed.root, nullptr);
  ASSERT_EQ(parsed.root->getChildren().size(), 2u);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemP>(child(parsed.root.get(), 0)));
  EXPECT_TRUE(child(parsed.root.get(), 0)->getChildren().empty());
  EXPECT_EQ(textOf(child(parsed.root.get(), 1)), "after");
}

// The upper-case tag is not recognised as a line break and becomes a generic element under its own
// name. The five children are a, BR, b, br and c.
TEST(HTMLParser, ElementNamesMatchByCase) {
  const SParsed parsed = parsePage("<body>a<BR>b<br>c</body>");
  ASSERT_NE(parsed.root, nullptr);
  ASSERT_EQ(parsed.root->getChildren().size(), 5u);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemDefault>(child(parsed.root.get(), 1)));
  EXPECT_EQ(nameOf(child(parsed.root.get(), 1)), "BR");
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemBR>(child(parsed.root.get(), 3)));
}

// The unclosed li reaches up to the closing tag of its ul and no further, so the word after the
// list belongs to the body.
TEST(HTMLParser, AnLiWithoutClosingTagTakesTheRestOfItsUl) {
  const SParsed parsed = parsePage("<body><ul><li>one<b>two</b></ul>after</body>");
  ASSERT_NE(parsed.root, nullptr);
  ASSERT_EQ(parsed.root->getChildren().size(), 2u);
  CUIFHTMLItem* ul = child(parsed.root.get(), 0);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemUL>(ul));
  ASSERT_EQ(ul->getChildren().size(), 1u);
  CUIFHTMLItem* li = child(ul, 0);
  EXPECT_TRUE(is<CUIFHTMLPanel::CItemLI>(li));
  ASSERT_EQ(li->getChildren().size(), 2u);
  EXPECT_EQ(textOf(child(li, 0)), "one");
  EXPECT_EQ(nameOf(child(li, 1)), "b");
  EXPECT_EQ(textOf(child(parsed.root.get(), 1)), "after");
}

TEST(HTMLParser, ClosingTagsAreSearchedInTheWholeRestOfThePage) {
  // The b's closing tag lies past the p: the b is empty and ends after its
  // start tag, the word stays the p's.
  const SParsed parsed = parsePage("<body><p><b>x</p></b></body>");
  ASSERT_NE(parsed.root, nullptr);
  CUIFHTMLItem* p = child(parsed.root.get(), 0);
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->getChildren().size(), 2u);
  EXPECT_TRUE(child(p, 0)->getChildren().empty());
  EXPECT_EQ(textOf(child(p, 1)), "x");
}

// Folders and extension are dropped and the language prefix is put in front: dir/name.png becomes
// language::name. A name that is nothing but an extension leaves the bare prefix.
TEST(HTMLParser, AnImageNamesItsProviderByTheBareNameInTheLanguage) {
  struct SCase {
    std::string_view src;
    std::string_view provider;
  };
  static constexpr std::array<SCase, 4> kCases = {{
      {"dir/name.png", "language::name"},
      {"a/b/c.gif", "language::c"},
      {"plain", "language::plain"},
      {".png", "language::"},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.src);
    const SParsed parsed = parsePage("<body><img src=\"" + std::string(c.src) + "\"/></body>");
    ASSERT_NE(parsed.root, nullptr);
    auto* img = dynamic_cast<CUIFHTMLPanel::CItemImg*>(child(parsed.root.get(), 0));
    ASSERT_NE(img, nullptr);
    ASSERT_NE(img->getProvider(), nullptr);
    EXPECT_EQ(img->getProvider()->getName(), c.provider);
    // The image item holds the sole reference, so the provider is not kept alive from elsewhere.
    EXPECT_EQ(img->getProvider()->getRefCount(), 1);
  }
}

TEST(HTMLParser, AMapBindsToTheSiblingImageThatUsesIt) {
  // The map stands after the image in one page and before it in the others, and is named by id or
  // by name. The first image has no usemap and is there to catch a map that simply takes the
  // nearest one.
  for (const std::string page :
       {"<body><img src=\"a.png\"><img src=\"m.png\" usemap=\"#m\"><map id=\"m\"></map></body>",
        "<body><map id=\"m\"></map><img src=\"a.png\"><img src=\"m.png\" usemap=\"#m\"></body>",
        "<body><map name=\"m\"></map><img src=\"a.png\"><img src=\"m.png\" usemap=\"#m\"></body>"}) {
    SCOPED_TRACE(page);
    const SParsed parsed = parsePage(page);
    ASSERT_NE(parsed.root, nullptr);
    CUIFHTMLPanel::CItemMap* map = nullptr;
    CUIFHTMLItem* used = nullptr;
    for (const auto& item : parsed.root->getChildren()) {
      if (auto* m = dynamic_cast<CUIFHTMLPanel::CItemMap*>(item.get())) map = m;
      if (item->getAttributes().find("usemap") != std::string_view::npos) used = item.get();
    }
    ASSERT_NE(map, nullptr);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(map->getImage(), used);
  }
}

TEST(HTMLParser, ARectangleAreaTakesItsCoordinates) {
  struct SCase {
    std::string_view attributes;
    int x, y, width, height;
  };
  // Coordinates are left, top, right and bottom: 10,20,40,60 gives a width of 40 - 10 = 30 and a
  // height of 60 - 20 = 40. A missing number, another shape or a non-number leaves all four at
  // zero. The huge number is held at the largest int, which becomes -1 in 16 bits, and the width
  // is then 0 - (-1) = 1.
  static constexpr std::array<SCase, 5> kCases = {{
      {"shape=\"rect\" coords=\"10,20,40,60\"", 10, 20, 30, 40},
      {"shape=\"rect\" coords=\"10,20,40\"", 0, 0, 0, 0},
      {"shape=\"circle\" coords=\"10,20,40,60\"", 0, 0, 0, 0},
      {"shape=\"rect\" coords=\"a,20,40,60\"", 0, 0, 0, 0},
      {"shape=\"rect\" coords=\"99999999999999999999,0,0,0\"", -1, 0, 1, 0},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.attributes);
    const SParsed parsed = parsePage("<map><area " + std::string(c.attributes) + "></map>");
    ASSERT_NE(parsed.root, nullptr);
    CUIFHTMLItem* area = child(parsed.root.get(), 0);
    ASSERT_NE(dynamic_cast<CUIFHTMLPanel::CItemArea*>(area), nullptr);
    std::int16_t x = 0, y = 0;
    area->getPosition(x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(area->getWidth(), c.width);
    EXPECT_EQ(area->getHeight(), c.height);
  }
}

// Nineteen characters are accepted as a name and twenty are not. The content stops at the longer
// tag, so the c is lost, but the body still ends at its own closing tag and the whole page counts
// as consumed.
TEST(HTMLParser, ANameOfTwentyCharactersStopsTheContent) {
  const SParsed parsed = parsePage("<body>a<abcdefghijklmnopqrs>b<abcdefghijklmnopqrst>c</body>");
  ASSERT_NE(parsed.root, nullptr);
  ASSERT_EQ(parsed.root->getChildren().size(), 3u);
  EXPECT_EQ(nameOf(child(parsed.root.get(), 1)), "abcdefghijklmnopqrs");
  EXPECT_EQ(textOf(child(parsed.root.get(), 2)), "b");
  EXPECT_EQ(parsed.consumed, std::string("<body>a<abcdefghijklmnopqrs>b<abcdefghijklmnopqrst>c</body>").size());
}

TEST(HTMLParser, NestingDeeperThanTheLimitEndsTheContentThere) {
  std::string page;
  // A ul without closing tag holds the rest of what holds it, so each one
  // nests in the one before.
  for (int i = 0; i < 100000; ++i) page += "<ul>";
  page += "x";
  const SParsed parsed = parsePage(page);
  ASSERT_NE(parsed.root, nullptr);
  int depth = 1;
  // Following the first child is enough, as each level of this tree has one child at most. The
  // count starts at 1 for the root.
  for (CUIFHTMLItem* item = parsed.root.get(); !item->getChildren().empty(); item = child(item, 0)) ++depth;
  EXPECT_EQ(depth, CUIFHTMLItem::kMaxDepth);
}

std::string repeated(std::string_view piece, std::size_t times) {
  std::string out;
  // Reserved up front, since the pages built here run to hundreds of thousands of pieces.
  out.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The items of the tree and its depth (the root alone is 1).
void measure(CUIFHTMLItem* item, int level, std::size_t& items, int& depth) {
  // Recurses once per level, so it relies on the parser having kept the depth within its bound.
  ++items;
  depth = std::max(depth, level);
  for (const auto& c : item->getChildren()) measure(c.get(), level + 1, items, depth);
}

// Two limits hold at once, on the number of items and on depth, and the cut flag must be set just
// when something was left out. The pairs at the end of the table sit exactly on a limit and one
// past it: kDeep - 1 uls plus the text make kDeep levels and fit, and a body with kMax - 1 line
// breaks makes kMax items and fits. One more of either is cut.
TEST(HTMLParser, APageBeyondTheBoundsIsHeldUpToThemAndSaysSo) {
  constexpr std::size_t kMax = CUIFHTMLItem::kMaxItems;
  constexpr int kDeep = CUIFHTMLItem::kMaxDepth;
  struct SCase {
    const char* what;
    std::string page;
    std::size_t consumed;
    std::size_t items;
    int depth;
    bool cut;
  };
  const std::string divs = repeated("<div>", 200000) + "x" + repeated("</div>", 200000);
  // The consumed counts are sums of tag lengths. For the nested divs it is 200,000 start tags of 5
  // characters, the x, and a single closing tag of 6, where the outermost div ends. For the words
  // it is 6 + 20,000 x 12 + 7. Being cut does not shorten the count: characters past a limit are
  // still passed over.
  const std::vector<SCase> cases{
      // Each div ends at the first closing tag, which ends the outermost
      // div: the others are its empty children, as many as the bound takes.
      {"200,000 nested divs", divs, 200000 * 5 + 1 + 6, kMax, 2, true},
      {"100,000 uls, none closed", repeated("<ul>", 100000) + "x", 100000 * 4 + 1, kDeep, kDeep, true},
      {"words in divs one after another", "<body>" + repeated("<div>w</div>", 20000) + "</body>",
       6 + 20000 * 12 + 7, kMax, 3, true},
      {"nested up to the bound", repeated("<ul>", kDeep - 1) + "x", (kDeep - 1) * 4 + 1, kDeep, kDeep, false},
      {"one level deeper", repeated("<ul>", kDeep) + "x", kDeep * 4 + 1, kDeep, kDeep, true},
      {"as many items as the bound", "<body>" + repeated("<br>", kMax - 1) + "</body>", 6 + (kMax - 1) * 4 + 7,
       kMax, 2, false},
      {"one item more", "<body>" + repeated("<br>", kMax) + "</body>", 6 + kMax * 4 + 7, kMax, 2, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CUIFHTMLItem::registerHTMLTags();
    std::size_t consumed = c.page.size();
    // Starts as the opposite of the expected answer, so a parser that never writes the flag fails
    // in either case.
    bool cut = !c.cut;
    const std::unique_ptr<CUIFHTMLItem> root(CUIFHTMLItem::parseItem(c.page.data(), consumed, &cut));
    ASSERT_NE(root, nullptr);
    std::size_t items = 0;
    int depth = 0;
    measure(root.get(), 1, items, depth);
    EXPECT_EQ(consumed, c.consumed);
    EXPECT_EQ(items, c.items);
    EXPECT_EQ(depth, c.depth);
    EXPECT_EQ(cut, c.cut);
  }
}

TEST(HTMLParser, StartTagsThatAreNoElementsEndTheContent) {
  struct SCase {
    std::string_view page;
    std::size_t children;
  };
  // A start tag that runs into another tag, or has a tab after its name, ends the content and
  // leaves the a as the single child. A space before the name is tolerated: the second page goes
  // on past that tag and has three children.
  static constexpr std::array<SCase, 3> kCases = {{
      {"<body>a<b</body>", 1},
      {"<body>a< b>x</b>c</body>", 3},
      {"<body>a<b\tc>x</body>", 1},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.page);
    const SParsed parsed = parsePage(std::string(c.page));
    ASSERT_NE(parsed.root, nullptr);
    EXPECT_EQ(parsed.root->getChildren().size(), c.children);
  }
}

TEST(HTMLAttributes, ValuesAndNumbersReadForgivingly) {
  struct SCase {
    std::string_view attributes, name, value;
  };
  // Values may stand in double quotes, single quotes or none, and outer spaces are trimmed. A
  // missing attribute and an empty one both read as empty, so a caller can't tell them apart. The
  // last row shows that a name is also found at the end of a longer one: asking for color reads
  // bgcolor.
  static constexpr std::array<SCase, 6> kCases = {{
      {" width=\"50%\"", "width", "50%"},
      {" width='7' src=x", "src", "x"},
      {" width = \" 12 \"", "width", "12"},
      {" width=", "width", ""},
      {" height=3", "width", ""},
      {" bgcolor=red", "color", "red"},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.attributes);
    EXPECT_EQ(CUIFHTMLItem::getAttribute(c.attributes, c.name), c.value);
  }
  struct SNumber {
    std::string_view text;
    bool ok;
    int value;
  };
  // Reading stops at the first character that is no digit, so 50% is 50. Text without a leading
  // number is refused, a lone sign included, and a number too large for an int is held at
  // 2147483647.
  static constexpr std::array<SNumber, 6> kNumbers = {{
      {"50%", true, 50}, {"-4", true, -4}, {"", false, 0}, {"x1", false, 0}, {"+", false, 0},
      {"99999999999", true, 2147483647},
  }};
  for (const SNumber& n : kNumbers) {
    SCOPED_TRACE(n.text);
    // Reset for each row, so the zero expected after a refusal can't be left over from the row
    // before.
    int value = 0;
    EXPECT_EQ(CUIFHTMLItem::parseNumber(n.text, value), n.ok);
    EXPECT_EQ(value, n.value);
  }
}

}  // namespace
}  // namespace html_item_test
