/*
 * Checks a parser that turns XML text into a tree of nodes, together with the lookups on those
 * nodes. The tests parse short literal documents and compare the tree, the traced lines and the
 * error text with its line and byte. A node can be marked as consumed, and later lookups pass over
 * it, so the order of the calls in the lookup tests matters. The last tests parse the same input
 * twice, once taking runs of characters in one step and once character by character, and require
 * identical results. For that, a tree and its error are turned into one string.
 */
#include "serialization/seri/xmlenv_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "support/factory_dir.h"
#include "support/trace_capture.h"

namespace xmlenv_parser_test {
namespace {

using SERI::CXMLENVNode;

// The tree belongs to the parser: the returned pointer is valid until that parser's next parse or
// its end, and callers must not delete it. It is null when the parse gives no tree.
SERI::CXMLENVNode* parseText(SERI::CXMLENVParser& parser, const std::string& text) {
  return parser.parse(text.data(), static_cast<std::int32_t>(text.size()));
}

// --- document shapes ---

TEST(XmlenvParserShapes, EmptyElementInBothSpellings) {
  for (const char* text : {"<root></root>", "<root/>", "<root />", "  <root\t/>\r\n"}) {
    SERI::CXMLENVParser parser;
    const CXMLENVNode* top = parseText(parser, text);
    ASSERT_NE(top, nullptr) << text;
    EXPECT_EQ(top->getName(), "root");
    EXPECT_EQ(top->getText(), "");
    EXPECT_EQ(top->getChildCount(), 0);
  }
}

TEST(XmlenvParserShapes, TextKeepsInnerAndTrailingButNotLeadingWhiteSpace) {
  struct Case {
    const char* document;
    const char* text;
  };
  // Leading white space is dropped from each piece of text between tags: around the child c, " x "
  // and " y " become "x " and "y ", joined to "x y ". Entities are not decoded and '>' is plain
  // text. A text that starts with a quote may hold tag characters up to the closing quote, and the
  // quotes remain part of it.
  static constexpr std::array<Case, 5> cases{{
      {"<v>  5 </v>", "5 "},
      {"<v>\r\n\ta b\tc</v>", "a b\tc"},
      {"<v> x <c/> y </v>", "x y "},
      {"<v>a>b&amp;</v>", "a>b&amp;"},
      {"<v>\"<q>\" after</v>", "\"<q>\" after"},
  }};
  for (const Case& c : cases) {
    SERI::CXMLENVParser parser;
    const CXMLENVNode* top = parseText(parser, c.document);
    ASSERT_NE(top, nullptr) << c.document;
    EXPECT_EQ(top->getText(), c.text) << c.document;
  }
}

TEST(XmlenvParserShapes, QuotedTextMayHoldTagCharacters) {
  SERI::CXMLENVParser parser;
  const CXMLENVNode* top = parseText(parser, "<r><s>  \"a</s><b x='1'>\"</s></r>");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->getChildCount(), 1);
  // The end tag and the b element inside the quotes are text, so the first real end tag of s is
  // the one behind the closing quote.
  EXPECT_EQ(top->getChildren()[0]->getText(), "\"a</s><b x='1'>\"");
}

TEST(XmlenvParserShapes, AttributesInEitherQuotesAndWithBlanksAroundTheEqualSign) {
  SERI::CXMLENVParser parser;
  const CXMLENVNode* top =
      parseText(parser, "<o ID=\"5\"  TYPE = 'CFoo' empty=\"\"><x v='a\"b'/></o>");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->getAttributes().size(), 3u);
  EXPECT_EQ(top->getAttributes()[0]->getName(), "ID");
  EXPECT_EQ(top->getAttributes()[0]->getValue(), "5");
  EXPECT_EQ(top->getAttributes()[1]->getName(), "TYPE");
  EXPECT_EQ(top->getAttributes()[1]->getValue(), "CFoo");
  EXPECT_EQ(top->getAttributes()[2]->getValue(), "");
  // Lookup ignores case but compares whole names: "type" finds TYPE, "TYP" does not.
  ASSERT_NE(top->findAttribute("type"), nullptr);
  EXPECT_EQ(top->findAttribute("type")->getValue(), "CFoo");
  EXPECT_EQ(top->findAttribute("TYP"), nullptr);
  EXPECT_EQ(top->getChildren()[0]->findAttribute("V")->getValue(), "a\"b");
}

TEST(XmlenvParserShapes, DeclarationCommentsAndInstructionsAreSkipped) {
  SERI::CXMLENVParser parser;
  // Outside the top element, stray characters such as the second "-->" are ignored, just like the
  // declaration, the DOCTYPE and the comments.
  const CXMLENVNode* top = parseText(parser,
                                     "<?xml version=\"1.0\"?>\r\n<!-- head <x> -->\r\n"
                                     "<!DOCTYPE r>\r\n-->"
                                     "<r><?pi a>b?><!-- c --><c/>text<!-- a --->\r\n<z/>-->"
                                     "</r><!-- tail -->");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getName(), "r");
  // Three dashes before '>' do not end a comment, so z is commented out.
  ASSERT_EQ(top->getChildCount(), 1);
  EXPECT_EQ(top->getChildren()[0]->getName(), "c");
  // An instruction ends at its first '>', so "b?>" is already text of r. The text behind the child
  // c is appended to it.
  EXPECT_EQ(top->getText(), "b?>text");
}

TEST(XmlenvParserShapes, ConstructsMaySpanChunkBoundaries) {
  // The name, the text and the attribute value are each longer than a chunk of 512 bytes, so each
  // crosses at least one chunk boundary wherever it starts.
  std::string longName(700, 'n');
  std::string longText(1500, 't');
  const std::string document = "<r a=\"" + std::string(600, 'v') + "\"><" + longName + ">" +
                               longText + "</" + longName + "></r>";
  SERI::CXMLENVParser fromText;
  const CXMLENVNode* top = parseText(fromText, document);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getAttributes()[0]->getValue().size(), 600u);
  ASSERT_EQ(top->getChildCount(), 1);
  EXPECT_EQ(top->getChildren()[0]->getName(), longName);
  EXPECT_EQ(top->getChildren()[0]->getText(), longText);

  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  // A second parser, so that the tree of the first stays valid while the same document comes in
  // through a reader.
  SERI::CXMLENVParser fromReader;
  const CXMLENVNode* again = fromReader.parse(reader);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->getChildren()[0]->getText(), longText);
}

TEST(XmlenvParserShapes, NestingOfAnyDepthParsesAndIsFreed) {
  // Parsing, the deep search and freeing the tree must all work without one function call per
  // level, since a recursion of 100000 levels could use up the stack.
  constexpr int kDepth = 100000;
  std::string document;
  for (int i = 0; i < kDepth; ++i) document += "<a>";
  document += "<leaf/>";
  for (int i = 0; i < kDepth; ++i) document += "</a>";
  SERI::CXMLENVParser parser;
  CXMLENVNode* top = parseText(parser, document);
  ASSERT_NE(top, nullptr);
  CXMLENVNode* leaf = top->findChild("LEAF", true);
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(leaf->isConsumed());
  // The leaf was consumed by the search before, so the same search now finds nothing.
  EXPECT_EQ(top->findChild("leaf", true), nullptr);
}

TEST(XmlenvParserShapes, ANewParseFreesTheOldTree) {
  SERI::CXMLENVParser parser;
  ASSERT_NE(parseText(parser, "<one><x/></one>"), nullptr);
  const CXMLENVNode* top = parseText(parser, "<two/>");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getName(), "two");
  // An empty input and a text without any element both give no tree, and the tree of the parse
  // before is not returned in its place.
  EXPECT_EQ(parseText(parser, ""), nullptr);
  EXPECT_EQ(parseText(parser, "just text"), nullptr);
}

// --- errors ---

TEST(XmlenvParserErrors, SecondTopElementIsRefused) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  // The fault is found at the b, not at the '<' before it, because a comment could still follow
  // there. Three traces belong to it: the message, the line that introduces the traceback, and the
  // final error of the parse.
  EXPECT_EQ(parseText(parser, "<a/><b/>"), nullptr);
  EXPECT_EQ(trace.count("SERI/Error/Default> CXMLENVParser:: More than one Top-Element"), 1u);
  EXPECT_EQ(trace.count("Error at char: b in following traceback:"), 1u);
  EXPECT_EQ(trace.count("CXMLENVParser::parse(). Error"), 1u);
}

TEST(XmlenvParserErrors, EndTagOfAnOuterElementLeavesItOpen) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  // The first end tag names a while b is the innermost open element. It does not close b, so the
  // elements never balance and there is no tree.
  EXPECT_EQ(parseText(parser, "<a><b></a></a>"), nullptr);
  EXPECT_EQ(trace.count("SERI/Error/Default> CXMLENVParser: Begin-End-Tag mismatch. Begin: b End: a"), 1u);
  EXPECT_EQ(trace.count("CXMLENVParser::parse(). Error"), 1u);
}

TEST(XmlenvParserErrors, MisspeltEndOfTheTopElementStillGivesTheTree) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  // End tags are compared with regard to case, unlike names in lookups, so ROOT does not match
  // root. As this is the end of the top element, the tree is still returned and the final error
  // line is not traced.
  const CXMLENVNode* top = parseText(parser, "<root><x>1</x></ROOT>");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->getChildCount(), 1);
  EXPECT_EQ(trace.count("Begin-End-Tag mismatch. Begin: root End: ROOT"), 1u);
  EXPECT_EQ(trace.count("Error at char: >"), 1u);
  EXPECT_EQ(trace.count("CXMLENVParser::parse(). Error"), 0u);
}

TEST(XmlenvParserErrors, StrayEndTagIsUnbalanced) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  // The top element is already complete when the extra end tag comes, so its tree is kept and the
  // fault is just traced.
  const CXMLENVNode* top = parseText(parser, "<r/></r>");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(trace.count("CXMLENVParser: Unbalanced Elements"), 1u);
}

TEST(XmlenvParserErrors, UnclosedElementsGiveNoTree) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  EXPECT_EQ(parseText(parser, "<r><a>text</a>"), nullptr);
  EXPECT_EQ(trace.count("CXMLENVParser::parse(). Error"), 1u);
}

TEST(XmlenvParserErrors, CharactersWithoutAWayAreReportedWithATraceback) {
  struct Case {
    const char* document;
    const char* errorLine;
    const char* traceback;
  };
  // Each traceback ends with the character that has no way on. The cases are a digit or a blank
  // where a name must start, a digit where an attribute name must start, no blank between two
  // attributes, and a value without quotes.
  static constexpr std::array<Case, 5> cases{{
      {"<r><1a/></r>", "Error at char: 1 in", "<r><1"},
      {"<r>< a/></r>", "Error at char:   in", "<r>< "},
      {"<r><a 2=\"x\"/></r>", "Error at char: 2 in", "<r><a 2"},
      {"<r><a x=\"1\"y=\"2\"/></r>", "Error at char: y in", "<r><a x=\"1\"y"},
      {"<r><a x=1/></r>", "Error at char: 1 in", "<r><a x=1"},
  }};
  for (const Case& c : cases) {
    vyxtest::CTraceCapture trace;
    SERI::CXMLENVParser parser;
    EXPECT_EQ(parseText(parser, c.document), nullptr) << c.document;
    EXPECT_EQ(trace.count(c.errorLine), 1u) << c.document;
    // The prefix ties the traceback to the start of its trace line, which shows that it begins
    // with the first character of the document.
    EXPECT_EQ(trace.count(std::string("SERI/Error/Default> ") + c.traceback), 1u) << c.document;
  }
}

TEST(XmlenvParserErrors, TracebackShowsAtMost200CharactersBeforeTheFault) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  const std::string document = "<r>" + std::string(300, 'x') + "<9";
  EXPECT_EQ(parseText(parser, document), nullptr);
  // The 200 characters before the fault are 199 times x and the '<'; the 9 itself follows as the
  // 201st. Requiring the prefix directly before them proves that nothing older is shown.
  EXPECT_EQ(trace.count("SERI/Error/Default> " + std::string(199, 'x') + "<9"), 1u);
}

TEST(XmlenvParserErrors, TheFirstFaultIsKeptInWordsUntilTheNextParse) {
  struct Case {
    const char* document;
    const char* error;
  };
  // A mismatch is placed at the '>' of the end tag: in the first case 3 + 3 + 4 characters make
  // byte 10. When the text ends early, the place is its last byte and the element named is the
  // innermost one whose start tag is complete: "<Pri" is cut off, so r is named.
  static constexpr std::array<Case, 8> cases{{
      {"<a><b></a></a>", "CXMLENVParser: Begin-End-Tag mismatch. Begin: b End: a at line 1, byte 10"},
      {"<a/><b/>", "CXMLENVParser:: More than one Top-Element at line 1, byte 6"},
      {"<r/></r>", "CXMLENVParser: Unbalanced Elements at line 1, byte 8"},
      {"<r><1a/></r>", "CXMLENVParser: unexpected character '1' at line 1, byte 5"},
      {"<r><a>text</a>", "the text ends inside the element r at line 1, byte 14"},
      {"<r><a>text</a><Pri", "the text ends inside the element r at line 1, byte 18"},
      {"<ro", "the text ends inside its first tag at line 1, byte 3"},
      {"<r><a>text</a></r>", ""},
  }};
  vyxtest::CTraceCapture trace;
  // One parser serves all cases, so each parse has to replace the error of the one before; the
  // last case is well formed and must leave an empty error.
  SERI::CXMLENVParser parser;
  for (const Case& c : cases) {
    parseText(parser, c.document);
    EXPECT_EQ(parser.getError(), c.error) << c.document;
  }
}

// Each error's place: its line and byte, both counted from 1 over the whole
// input (across the 512-byte chunks, whichever way the text comes in; a
// line's end belongs to its line), the last byte for a text that ends too
// early; the error lines name the source the caller gave, and the next parse
// counts from the start again.
TEST(XmlenvParserErrors, EveryErrorNamesItsLineAndByteAndTheLinesTheSource) {
  struct Case {
    std::string document;
    const char* error;
    const char* line;
  };
  const std::string far = "<r>\n" + std::string(600, 'x') + "\n\r\n<9";
  const std::array<Case, 9> cases{{
      {"<a>\n<b></a></a>", "CXMLENVParser: Begin-End-Tag mismatch. Begin: b End: a at line 2, byte 11",
       "SERI/Error/Default> CXMLENVParser: Begin-End-Tag mismatch. Begin: b End: a at line 2, byte 11 in "
       "V:\\PFE\\Network1.xml"},
      {"<a/>\r\n<b/>", "CXMLENVParser:: More than one Top-Element at line 2, byte 8",
       "SERI/Error/Default> CXMLENVParser:: More than one Top-Element at line 2, byte 8 in V:\\PFE\\Network1.xml"},
      {"<r/>\n\n</r>", "CXMLENVParser: Unbalanced Elements at line 3, byte 10",
       "SERI/Error/Default> CXMLENVParser: Unbalanced Elements at line 3, byte 10 in V:\\PFE\\Network1.xml"},
      {"<r>\n  <1a/></r>", "CXMLENVParser: unexpected character '1' at line 2, byte 8",
       "SERI/Error/Default> CXMLENVParser: unexpected character '1' at line 2, byte 8 in V:\\PFE\\Network1.xml"},
      {far, "CXMLENVParser: unexpected character '9' at line 4, byte 609",
       "SERI/Error/Default> CXMLENVParser::parse(). Error in V:\\PFE\\Network1.xml: CXMLENVParser: unexpected "
       "character '9' at line 4, byte 609"},
      {"<r>\n<a>text</a>\n", "the text ends inside the element r at line 2, byte 16",
       "SERI/Error/Default> CXMLENVParser::parse(). Error in V:\\PFE\\Network1.xml: the text ends inside the "
       "element r at line 2, byte 16"},
      {"<r>\n<a>te", "the text ends inside the element a at line 2, byte 9",
       "SERI/Error/Default> CXMLENVParser::parse(). Error in V:\\PFE\\Network1.xml: the text ends inside the "
       "element a at line 2, byte 9"},
      {"\n\n<Expression", "the text ends inside its first tag at line 3, byte 13",
       "SERI/Error/Default> CXMLENVParser::parse(). Error in V:\\PFE\\Network1.xml: the text ends inside its "
       "first tag at line 3, byte 13"},
      {"<r>" + std::string(1030, 'y'), "the text ends inside the element r at line 1, byte 1033",
       "SERI/Error/Default> CXMLENVParser::parse(). Error in V:\\PFE\\Network1.xml: the text ends inside the "
       "element r at line 1, byte 1033"},
  }};
  for (const Case& c : cases) {
    // Both ways of handing in the text must give the same place, although the reader delivers it
    // piece by piece.
    for (const bool fromReader : {false, true}) {
      vyxtest::CTraceCapture trace;
      SERI::CXMLENVParser parser;
      parser.setSourceName("V:\\PFE\\Network1.xml");
      // A parse before: the place counts from the start of each input.
      (void)parseText(parser, "<before>\n\n</before>");
      if (fromReader) {
        SERI::CStringBufferReader reader(c.document.data(), static_cast<std::int32_t>(c.document.size()));
        (void)parser.parse(reader);
      } else {
        (void)parseText(parser, c.document);
      }
      EXPECT_EQ(parser.getError(), c.error) << c.document;
      EXPECT_EQ(trace.count(c.line), 1u) << c.document;
    }
  }
}

TEST(XmlenvParserErrors, WithoutASourceTheLinesNameThePlaceOnly) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  EXPECT_EQ(parseText(parser, "<r>\n<a>"), nullptr);
  // With no source name set, the colon follows "Error" directly and the "in" part is left out. The
  // place is the last byte of the text, 4 + 3 = 7.
  EXPECT_EQ(trace.count("SERI/Error/Default> CXMLENVParser::parse(). Error: the text ends inside the element a at "
                        "line 2, byte 7"),
            1u);
}

// --- stop element ---

TEST(XmlenvParserStop, ParsingEndsAtTheEndOfTheStopElement) {
  vyxtest::CTraceCapture trace;
  SERI::CXMLENVParser parser;
  parser.setStopElement("MetaParams");
  const CXMLENVNode* top =
      parseText(parser, "<Catalog><MetaParams><Count>3</Count></MetaParams><Items><<<broken");
  ASSERT_NE(top, nullptr);
  ASSERT_EQ(top->getChildCount(), 1);
  EXPECT_EQ(top->getChildren()[0]->getName(), "MetaParams");
  EXPECT_TRUE(trace.lines.empty());
}

// --- lookups ---

TEST(XmlenvNode, FindsDirectChildrenFirstThenSearchesDeeperAndConsumes) {
  SERI::CXMLENVParser parser;
  CXMLENVNode* top = parseText(parser,
                               "<r><e><Key>1</Key><Value>a</Value></e>"
                               "<e><Key>2</Key><Value>b</Value></e><key>top</key></r>");
  ASSERT_NE(top, nullptr);
  // The second argument says whether the found node is consumed, not how deep to search. With
  // false the node stays available, so the next call finds the same one again.
  EXPECT_EQ(top->findChild("KEY", false)->getText(), "top");
  EXPECT_EQ(top->findChild("Key", true)->getText(), "top");
  // The direct child is used up, so the search goes deeper and takes the Key of the first e.
  // Alternating between Key and Value this way walks through the pairs in document order.
  EXPECT_EQ(top->findChild("Key", true)->getText(), "1");
  EXPECT_EQ(top->findChild("value", true)->getText(), "a");
  EXPECT_EQ(top->findChild("Key", true)->getText(), "2");
  EXPECT_EQ(top->findChild("Value", true)->getText(), "b");
  EXPECT_EQ(top->findChild("Key", true), nullptr);
  // A beginning of a name is not a match.
  EXPECT_EQ(top->findChild("Ke", true), nullptr);
}

TEST(XmlenvNode, LookupsAnswerTheSameAmongFewAndManyChildren) {
  // With the padding, every element searched has many children of other
  // names; the answers must not change.
  for (const int pads : {0, 40}) {
    std::string pad;
    // Three different padding names, so the elements searched have many children as well as
    // repeated names among them.
    for (int i = 0; i < pads; ++i) pad += "<pad" + std::to_string(i % 3) + "/>";
    SERI::CXMLENVParser parser;
    CXMLENVNode* top = parseText(parser, "<r>" + pad + "<a>1</a>" + pad + "<A>2</A><e>" + pad +
                                             "<Key>k1</Key><Value>v1</Value></e><e>" + pad +
                                             "<Key>k2</Key><Value>v2</Value></e><a>3</a></r>");
    ASSERT_NE(top, nullptr) << pads;
    EXPECT_EQ(top->findOwnChild("a", false)->getText(), "1") << pads;
    EXPECT_EQ(top->findOwnChild("a", true)->getText(), "1") << pads;
    // The name is compared without case, so the second match is the element written as A.
    EXPECT_EQ(top->findOwnChild("a", true)->getText(), "2") << pads;
    // findOwnChild looks at direct children only: the Key elements inside e are not found here,
    // but findChild finds them in the next step.
    EXPECT_EQ(top->findOwnChild("KEY", true), nullptr) << pads;
    EXPECT_EQ(top->findChild("KEY", true)->getText(), "k1") << pads;
    EXPECT_EQ(top->findChild("value", true)->getText(), "v1") << pads;
    EXPECT_EQ(top->findChild("Key", true)->getText(), "k2") << pads;
    EXPECT_EQ(top->findChild("Value", true)->getText(), "v2") << pads;
    EXPECT_EQ(top->findChild("Key", true), nullptr) << pads;
    // The consumed a elements are passed over and the third one, at the end of the children, is
    // still found.
    EXPECT_EQ(top->findChild("a", true)->getText(), "3") << pads;
    EXPECT_EQ(top->findChild("a", true), nullptr) << pads;
  }
}

TEST(XmlenvNode, ChildrenConsumedElsewhereAreSkipped) {
  std::string document = "<r>";
  for (int i = 0; i < 20; ++i) document += "<x>" + std::to_string(i) + "</x>";
  document += "<deep><x>below</x></deep></r>";
  SERI::CXMLENVParser parser;
  CXMLENVNode* top = parseText(parser, document);
  ASSERT_NE(top, nullptr);
  // This lookup consumes the first x before the loop marks others, so whatever position the
  // parser's nodes may remember must cope with children that are consumed behind its back.
  EXPECT_EQ(top->findOwnChild("x", true)->getText(), "0");
  // Marked by a caller walking the tree itself.
  for (int i = 1; i < 20; i += 2) top->getChildren()[static_cast<std::size_t>(i)]->setConsumed();
  // The odd ones were marked by hand and 0 was taken, which leaves 2, 4 and so on up to 18, in
  // order.
  for (int i = 2; i < 20; i += 2) {
    EXPECT_EQ(top->findOwnChild("X", true)->getText(), std::to_string(i));
  }
  EXPECT_EQ(top->findOwnChild("x", true), nullptr);
  // No direct x is left, so the search goes on into the deep element.
  EXPECT_EQ(top->findChild("x", true)->getText(), "below");
}

TEST(XmlenvNode, ConsumedChildrenAreNotSearched) {
  SERI::CXMLENVParser parser;
  CXMLENVNode* top = parseText(parser, "<r><Value><X>1</X></Value><Other><X>2</X></Other></r>");
  ASSERT_NE(top, nullptr);
  top->findChild("Value", true);
  // The first X lies inside the consumed Value, which hides everything below it, so the answer
  // comes from Other.
  EXPECT_EQ(top->findChild("X", true)->getText(), "2");
}

TEST(XmlenvNode, CountsChildrenByNameAndSplitsTextIntoItems) {
  SERI::CXMLENVParser parser;
  CXMLENVNode* top = parseText(parser, "<r><a/><b/><a/><list>\r\n 1  2\t3 </list></r>");
  ASSERT_NE(top, nullptr);
  CXMLENVNode::TNameCounts counts;
  top->countChildrenByName(counts);
  EXPECT_EQ(counts, (CXMLENVNode::TNameCounts{{"a", 2}, {"b", 1}, {"list", 1}}));
  // The top element has children and no text of its own to split, so nothing is added.
  EXPECT_EQ(top->splitTextIntoElements(), 0);
  CXMLENVNode* list = top->findChild("list", true);
  EXPECT_EQ(list->splitTextIntoElements(), 3);
  // Splitting leaves the text itself unchanged. Its leading white space was already dropped by the
  // parser, and runs of blanks and tabs between items count as one separator.
  EXPECT_EQ(list->getText(), "1  2\t3 ");
  ASSERT_EQ(list->getChildCount(), 3);
  EXPECT_EQ(list->getChildren()[1]->getName(), "e");
  EXPECT_EQ(list->getChildren()[1]->getText(), "2");
  // A second call adds nothing, so the items are not doubled.
  EXPECT_EQ(list->splitTextIntoElements(), 0);
}

// --- runs ---

// The whole tree as text: each element's name, attributes and text, then its
// children, in order.
std::string treeText(const CXMLENVNode* top) {
  std::string text;
  // A stack of open nodes instead of recursion, so the depth of a document does not matter. The
  // number beside each node is its depth and becomes its indentation, which makes two trees of
  // different shape differ in their text.
  std::vector<std::pair<const CXMLENVNode*, std::size_t>> open{{top, 0}};
  while (!open.empty()) {
    const CXMLENVNode* node = open.back().first;
    const std::size_t depth = open.back().second;
    open.pop_back();
    text += std::string(depth, ' ') + "<" + node->getName();
    for (const auto& attribute : node->getAttributes()) {
      // The brackets mark where a value starts and ends, so a difference in blanks at its edges is
      // visible.
      text += " " + attribute->getName() + "=[" + attribute->getValue() + "]";
    }
    text += ">[" + node->getText() + "]\n";
    const auto& children = node->getChildren();
    // Children are pushed last to first, because the stack hands back the newest entry first and
    // the text has to follow the document's order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) open.emplace_back(it->get(), depth + 1);
  }
  return text;
}

// The tree (none: "-") and the error the parse gave.
std::string parsed(const std::string& document, bool oneCharAtATime) {
  // The parser and its tree end with this function, so the result is a string that can be compared
  // after a second parse.
  SERI::CXMLENVParser parser;
  parser.setOneCharAtATime(oneCharAtATime);
  const CXMLENVNode* top = parseText(parser, document);
  return (top == nullptr ? std::string("-") : treeText(top)) + "error: " + parser.getError();
}

// Every XMLENV file of the factory data, as it is and spoilt (cut off in the
// middle, a tag character inside a name, its lines ended by CR LF), gives the
// same tree and the same error, with the same place, whether the parser
// takes the runs of characters that keep its position in one step or walks
// every character through the graph.
TEST(XmlenvParserRuns, EveryFactoryFileGivesTheTreeAndErrorOfTheWalkOneCharacterAtATime) {
  // Never read, but it has to live through the whole test, since the spoilt variants trace errors
  // on purpose.
  const vyxtest::CTraceCapture capture;
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(vyxtest::factoryDir())) {
    if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
    // Binary mode keeps the line ends as they are in the file; a conversion would shift the byte
    // positions named in the errors.
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string document = bytes.str();
    ASSERT_GT(document.size(), 2U) << entry.path();
    std::string crlf;
    for (const char c : document) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string misplaced = document;
    // Takes the first tag from a third of the way into the file and puts a '<' behind the
    // character after its own, so "<Name" becomes "<N<ame". If there is no such tag, the variant
    // stays equal to the document.
    const std::size_t name = misplaced.find('<', misplaced.size() / 3);
    if (name != std::string::npos && name + 2 < misplaced.size()) misplaced.insert(name + 2, "<");
    const std::vector<std::string> variants{document, document.substr(0, document.size() / 2), misplaced, crlf};
    const std::string whole = parsed(document, true);
    // The string must end with "error: ", which has 7 characters, so no error text follows it.
    // This makes sure that the unspoilt file parses well before its variants are compared.
    ASSERT_EQ(whole.rfind("error: "), whole.size() - 7) << entry.path() << " is well-formed";
    for (std::size_t i = 0; i < variants.size(); ++i) {
      EXPECT_EQ(parsed(variants[i], false), parsed(variants[i], true)) << entry.path() << ", variant " << i;
    }
    ++files;
  }
  // Without this the test would also pass if the directory held no files and nothing was compared.
  EXPECT_GT(files, 100U);
}

// Runs of every kind (a text, a quoted text, a value in either quotes, a name,
// a comment, a processing instruction) over several lines, with a newline
// just before, at and after the end of a 512-byte chunk, then an end tag
// that does not match: the same tree, error and place either way.
TEST(XmlenvParserRuns, RunsOverLinesAndChunkEndsGiveTheTreeAndPlaceOfTheWalkOneCharacterAtATime) {
  const vyxtest::CTraceCapture capture;
  // Each pair is the text before and behind the boundary; the loop fills the gap between them with
  // x and a newline, so the run in question covers the end of the chunk.
  const std::vector<std::pair<std::string, std::string>> runs{
      {"<t>a", "b\nc</t>"},         {"<t>\"q", "\nr\"</t>"},   {"<t v=\"a", "\nb\"/>"},
      {"<t v='a", "\nb'/>"},       {"<t", "\n/>"},            {"<!-- a", "\n- -->"},
      {"<?pi a", "\nb?>"},          {"<t>a", "\n\n \nb</t>"},
  };
  std::size_t compared = 0;
  for (const auto& [head, tail] : runs) {
    for (std::size_t shift = 0; shift < 6; ++shift) {
      std::string document = "<r>\n" + head;
      const std::size_t chunk = static_cast<std::size_t>(SERI::CXMLENVParser::kChunkSize);
      // Subtracting the current size makes the length of the head irrelevant: with chunks of 512
      // bytes the newline becomes byte 510 + shift. Shifts 0 to 5 thus put it at bytes 510 to 515,
      // where 512 is the last byte of the first chunk and 513 the first of the next.
      document += std::string(chunk - 3 + shift - document.size(), 'x') + "\n";
      // The wrong end tag forces an error several lines behind the run, so a newline miscounted
      // inside the run shows up as a wrong line in the error text.
      document += tail + "\n<e>\n</f></r>";
      const std::string runsTaken = parsed(document, false);
      // Shows that the run itself was accepted and that the first fault is the intended one, not
      // something at the boundary.
      EXPECT_NE(runsTaken.find("error: CXMLENVParser: Begin-End-Tag mismatch"), std::string::npos) << document;
      EXPECT_EQ(runsTaken, parsed(document, true)) << head << ", shift " << shift;
      ++compared;
    }
  }
  // 8 runs times 6 shifts make 48 comparisons.
  EXPECT_EQ(compared, 48U);
}

}  // namespace
}  // namespace xmlenv_parser_test
