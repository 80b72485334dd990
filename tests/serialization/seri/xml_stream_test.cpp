/*
 * Checks the XML object streamers in both directions, and the tag functions that read tokens,
 * start tags and end tags. Objects describe their attributes once in describe(), and that one
 * description serves both writing and reading. Most tests go through writeXml and readXml, which
 * put a string buffer behind a streamer, and compare exact text, member values or the final state.
 * For bad input they also count trace lines and reports, so an error that is reported twice or not
 * at all makes a test fail.
 */
#include "serialization/seri/xml_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/xml_tags.h"
#include "stream_helpers.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace xml_stream_test {
namespace {

using seritest::CReportCounter;

// The state is checked with a non-fatal expectation, because a fatal one cannot be used in a
// function that returns a value. The flush has to come before the return, so that everything the
// writer may still hold has reached the string.
std::string writeXml(SERI::IComplexType& object) {
  std::string out;
  SERI::CStringBufferWriter writer(out);
  SERI::CObj2XMLStreamer streamer(&writer);
  streamer.doWriteObject(object);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  writer.flush();
  return out;
}

// Returns the state instead of checking it, so that tests of bad input can use it too. The object
// keeps whatever was read before a failure.
int readXml(const std::string& text, SERI::IComplexType& object) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  streamer.doReadObject(object);
  return streamer.getState();
}

class CFoo final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "CFoo"; }
  // The attribute is given the member's address, so the streamer reads from it or stores into it
  // as the direction requires.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::uint16_t> s("Speed", &speed);
    context.addSimple(s);
  }
  std::uint16_t speed = 0;
};

// An optional value before a mandatory one, a nullable slot and a list.
class CCommand final : public seritest::CTestObject {
 public:
  // The command owns the object in its slot; deleting a null slot does nothing.
  ~CCommand() override { delete slot; }
  const char* getClassName() const override { return "CCommand"; }
  void describe(SERI::ISerContext& context) override {
    // The last argument is the default. A value equal to it is not written, which is why the
    // expected text of a fresh command has no Retries tag.
    SERI::CSimpleOptionalAttribute<std::int32_t> o("Retries", &retries, 1);
    context.addSimple(o);
    SERI::CSimpleAttribute<std::string> n("Name", &name);
    context.addSimple(n);
    SERI::CComplexAttribute a("Slot", &slot, &SERI::CGlobalFactory::getInstance());
    context.addComplex(a);
    SERI::CSimpleCollection<std::vector<std::int32_t>> v("Values", &values);
    context.addCollection(v);
  }
  std::int32_t retries = 1;
  std::string name;
  SERI::IComplexType* slot = nullptr;
  std::vector<std::int32_t> values;
};

// --- writer ---

TEST(AttributeXmlWriter, ObjectWithOneValueIsThreeLines) {
  CFoo foo;
  foo.id = 5;
  foo.speed = 7;
  const std::string text = writeXml(foo);
  // Numbers are followed by a blank even inside quotes, and two blanks stand between ID and
  // VERSION. The reader has to accept the trailing blank, as the read-back below shows.
  EXPECT_EQ(text, "<CFoo ID=\"5 \"  VERSION=\"0 \">\r\n  <Speed>7 </Speed>\r\n</CFoo>\r\n");
  CFoo in;
  ASSERT_EQ(readXml(text, in), SERI::eStateOk);
  EXPECT_EQ(in.id, 5);
  EXPECT_EQ(in.speed, 7);
  EXPECT_EQ(in.readVersion, 0);
}

TEST(AttributeXmlWriter, CollectionsNullSlotsAndQuotedStrings) {
  CCommand command;
  command.name = "a \"b\"";
  command.values = {1, 2, 3};
  // A null slot is written without a line end, so the Values tag follows on the same line. Quotes
  // inside a string are escaped with a backslash, not with an XML entity. The list's numbers share
  // one line, each followed by a blank.
  EXPECT_EQ(writeXml(command),
            "<CCommand ID=\"0 \"  VERSION=\"0 \">\r\n"
            "  <Name>\"a \\\"b\\\"\"</Name>\r\n"
            "  <Slot TYPE=\"NULL\"/>"
            "  <Values SIZE=\"3 \">\r\n"
            "    1 2 3 \r\n"
            "  </Values>\r\n"
            "</CCommand>\r\n");
}

TEST(AttributeXmlWriter, ComplexCollectionStartsAfterTwoIndentsAndEndsWithAnEmptyLine) {
  seritest::registerTestTypes();
  seritest::CTreeNode tree;
  tree.children = {new seritest::CTreeNode};
  // The first Element is indented by 8 blanks, twice its level of 4, while its end tag has the
  // usual 4. An element carries a TYPE but neither ID nor VERSION. An empty collection still
  // writes a line of indentation between its tags.
  EXPECT_EQ(writeXml(tree),
            "<TST::CTreeNode ID=\"0 \"  VERSION=\"0 \">\r\n"
            "  <Value>0 </Value>\r\n"
            "  <Children SIZE=\"1 \">\r\n"
            "        <Element TYPE=\"TST::CTreeNode\">\r\n"
            "      <Value>0 </Value>\r\n"
            "      <Children SIZE=\"0 \">\r\n"
            "        \r\n"
            "      </Children>\r\n"
            "    </Element>\r\n"
            "\r\n"
            "  </Children>\r\n"
            "</TST::CTreeNode>\r\n");
}

// --- reader ---

TEST(AttributeXmlReader, WholeContainerReadsBackAndWritesTheSameText) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  out.id = 31;
  const std::string text = writeXml(out);
  seritest::CContainer in;
  ASSERT_EQ(readXml(text, in), SERI::eStateOk);
  EXPECT_EQ(in.id, 31);
  EXPECT_EQ(in.readVersion, 2);
  EXPECT_EQ(in.values, out.values);
  EXPECT_EQ(in.names, out.names);
  // Just the count of byName is compared here; its contents are covered by writing the object
  // again and comparing the two texts at the end.
  EXPECT_EQ(in.byName.size(), 2u);
  EXPECT_EQ(in.table, out.table);
  EXPECT_EQ(in.tail, "end");
  EXPECT_EQ(writeXml(in), text);
}

TEST(AttributeXmlReader, NullSlotReadsBackAndAMissingSlotTagFails) {
  CCommand out;
  out.name = "n";
  CCommand in;
  ASSERT_EQ(readXml(writeXml(out), in), SERI::eStateOk);
  EXPECT_EQ(in.slot, nullptr);
  // Started after the good reading, so it sees just the lines of the text in which the Slot tag is
  // missing. There the reader meets Values where the mandatory Slot has to be.
  vyxtest::CTraceCapture trace;
  CCommand missing;
  EXPECT_EQ(readXml("<CCommand ID=\"1\"><Name>\"n\"</Name><Values SIZE=\"0\"></Values></CCommand>",
                    missing),
            SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("CXML2ObjStreamer failed to parse tag: Slot"), 1u);
}

TEST(AttributeXmlReader, AbsentOptionalValueTakesItsDefaultAndLeavesTheTagToTheNext) {
  CCommand in;
  // A value other than the default shows that the reader assigns the default 1 when the tag is
  // absent, instead of leaving the member alone. To notice the absence it has to read the Name
  // tag, which must then still be available for the Name attribute.
  in.retries = 9;
  ASSERT_EQ(readXml("<CCommand ID=\"1\"><Name>\"n\"</Name><Slot TYPE=\"NULL\"/>"
                    "<Values SIZE=\"1\">4</Values></CCommand>",
                    in),
            SERI::eStateOk);
  EXPECT_EQ(in.retries, 1);
  EXPECT_EQ(in.name, "n");
  EXPECT_EQ(in.values, std::vector<std::int32_t>{4});
}

TEST(AttributeXmlReader, CollectionWithoutSizeIsEmptyAndBadFormat) {
  CReportCounter reports;
  CCommand in;
  in.values = {5};
  EXPECT_EQ(readXml("<CCommand ID=\"1\"><Name>\"n\"</Name><Slot TYPE=\"NULL\"/>"
                    "<Values>1 2 3</Values></CCommand>",
                    in),
            SERI::eStateBadFormat);
  // The refusal leaves the earlier content of the list in place, and none of the three numbers in
  // the text is stored.
  EXPECT_EQ(in.values, std::vector<std::int32_t>{5});
  EXPECT_EQ(CReportCounter::badFormat(), 1);
}

TEST(AttributeXmlReader, CountLargerThanTheInputIsRefused) {
  CCommand in;
  // 2000000000 still fits into a signed 32-bit integer, so reading the number itself does not
  // fail; the count has to be refused because so short a text cannot hold that many elements.
  EXPECT_EQ(readXml("<CCommand ID=\"1\"><Name>\"n\"</Name><Slot TYPE=\"NULL\"/>"
                    "<Values SIZE=\"2000000000\">1</Values></CCommand>",
                    in),
            SERI::eStateBadFormat);
  EXPECT_TRUE(in.values.empty());
}

TEST(AttributeXmlReader, NamesMatchWithoutCaseAndUnknownXmlAttributesOnlyTrace) {
  vyxtest::CTraceCapture trace;
  CFoo in;
  // Tag and attribute names differ in case between start, end and description, and one value
  // stands in single quotes. An unknown attribute does not spoil the state. Its name is traced in
  // upper case, its value as written.
  ASSERT_EQ(readXml("<cfoo id=\"3\" version=\"4\"><SPEED unit='rpm'>8</speed></CFOO>", in),
            SERI::eStateOk);
  EXPECT_EQ(in.id, 3);
  EXPECT_EQ(in.readVersion, 4);
  EXPECT_EQ(in.speed, 8);
  EXPECT_EQ(
      trace.count(
          "SERI/Error/Default> Unknown XML-Attribute: UNIT::rpm found for ISimpleAttribute: Speed"),
      1u);
}

TEST(AttributeXmlReader, AliasClonesTheAttribute) {
  CFoo in;
  const std::string text = "<CFoo ID=\"1\"><Speed Alias=\"Fast\">2</Speed></CFoo>";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  // The streamer is built here rather than in readXml because the aliased attributes are asked of
  // it after the reading.
  SERI::CXML2ObjStreamer streamer(&reader);
  streamer.doReadObject(in);
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  ASSERT_EQ(streamer.getAliasedAttributes().size(), 1u);
  EXPECT_EQ(streamer.getAliasedAttributes()[0]->getAlias(), "Fast");
}

TEST(AttributeXmlReader, CommentsBetweenAttributes) {
  CFoo in;
  // Single dashes inside a comment are allowed, and comments may stand before the object as well
  // as between its attributes.
  EXPECT_EQ(
      readXml("<!-- head --><CFoo ID=\"1\">\r\n  <!-- a - b -->\r\n  <Speed>6</Speed></CFoo>", in),
      SERI::eStateOk);
  EXPECT_EQ(in.speed, 6);

  vyxtest::CTraceCapture trace;
  CFoo broken;
  EXPECT_EQ(readXml("<CFoo ID=\"1\"><!-- a -- b --><Speed>6</Speed></CFoo>", broken),
            SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("SERI/Warning/Default> -- not followed by >"), 1u);
  EXPECT_EQ(trace.count("SERI/Warning/Default> not a valid xml comment!!"), 1u);
  // Reading stops at the bad comment, so the Speed behind it is never stored.
  EXPECT_EQ(broken.speed, 0);

  CFoo empty;
  // A comment with nothing between its opening and closing dashes is refused as well.
  EXPECT_EQ(readXml("<CFoo ID=\"1\"><!----><Speed>6</Speed></CFoo>", empty), SERI::eStateBadFormat);
}

TEST(AttributeXmlReader, MalformedTagsAreBadFormatNotAssertions) {
  // A wrong end tag is reported by the tokenizer and by the entry that read it.
  struct Case {
    const char* text;
    int badFormatReports;
  };
  // In order: ID given twice, no equal sign, no ID at all, an ID that is no number, a value that
  // is no number, a wrong end tag, another class name, and extra text in an end tag. VERSION is
  // missing throughout and is not what fails, since other tests read such texts successfully.
  static constexpr std::array<Case, 8> cases{{
      {"<CFoo ID=\"1\" ID=\"2\"><Speed>1</Speed></CFoo>", 1},
      {"<CFoo ID \"1\"><Speed>1</Speed></CFoo>", 1},
      {"<CFoo><Speed>1</Speed></CFoo>", 1},
      {"<CFoo ID=\"x\"><Speed>1</Speed></CFoo>", 1},
      {"<CFoo ID=\"1\"><Speed>one</Speed></CFoo>", 1},
      {"<CFoo ID=\"1\"><Speed>1</Sped></CFoo>", 2},
      {"<COther ID=\"1\"><Speed>1</Speed></COther>", 1},
      {"<CFoo ID=\"1\"><Speed>1</Speed></CFoo  x>", 1},
  }};
  for (const Case& c : cases) {
    // Made anew for each case, because the expected numbers count the reports of a single reading.
    CReportCounter reports;
    CFoo in;
    EXPECT_EQ(readXml(c.text, in), SERI::eStateBadFormat) << c.text;
    EXPECT_EQ(CReportCounter::badFormat(), c.badFormatReports) << c.text;
  }
}

TEST(AttributeXmlReader, InputThatEndsEarlyIsAReadError) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  const std::string text = writeXml(out);
  // The text ends with CR LF, and without those two characters the object would still be complete.
  // The bound therefore makes each cut lose at least three characters, so that the last '>' is
  // missing too.
  for (std::size_t cut = 1; cut + 2 < text.size(); cut += 7) {
    seritest::CContainer in;
    const int state = readXml(text.substr(0, cut), in);
    EXPECT_NE(state, SERI::eStateOk) << cut;
  }
}

TEST(AttributeXmlReader, NestingDeeperThanTheLimitIsRefused) {
  seritest::registerTestTypes();
  std::string text = "<TST::CTreeNode ID=\"0\"><Value>0</Value>";
  const int depth = SERI::CXML2ObjStreamer::kMaxNesting + 3;
  // No end tags are added: the depth limit has to stop the reading before the text runs out. It
  // must be reported once, although many levels are open at that moment.
  for (int i = 0; i < depth; ++i) {
    text += "<Children SIZE=\"1\"><Element TYPE=\"TST::CTreeNode\"><Value>1</Value>";
  }
  vyxtest::CTraceCapture trace;
  seritest::CTreeNode tree;
  EXPECT_EQ(readXml(text, tree), SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("objects nested too deeply"), 1u);
}

// --- tokenizer ---

TEST(XmlTags, TokensAndQuotedValues) {
  // Blanks separate tokens and are dropped, a name is one token, and each punctuation character is
  // a token of its own. A quoted value is not a token; it is read by its own function right after
  // the equal sign.
  const std::string text = "  name=\"a b\" x = 'c\"d'/><!x";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  std::string token;
  const std::array<const char*, 2> first{{"name", "="}};
  for (const char* expected : first) {
    ASSERT_TRUE(SERI::readXmlToken(token, reader));
    EXPECT_EQ(token, expected);
  }
  std::string value;
  ASSERT_TRUE(SERI::readQuotedValue(value, reader));
  EXPECT_EQ(value, "a b");
  const std::array<const char*, 2> second{{"x", "="}};
  for (const char* expected : second) {
    ASSERT_TRUE(SERI::readXmlToken(token, reader));
    EXPECT_EQ(token, expected);
  }
  ASSERT_TRUE(SERI::readQuotedValue(value, reader));
  // Between single quotes a double quote is an ordinary character.
  EXPECT_EQ(value, "c\"d");
  const std::array<const char*, 4> rest{{"/", ">", "<", "!"}};
  for (const char* expected : rest) {
    ASSERT_TRUE(SERI::readXmlToken(token, reader));
    EXPECT_EQ(token, expected);
  }
  ASSERT_TRUE(SERI::readXmlToken(token, reader));
  EXPECT_EQ(token, "x");
  // With the input used up there is no further token, and the answer is false instead of an empty
  // token.
  EXPECT_FALSE(SERI::readXmlToken(token, reader));
}

TEST(XmlTags, StartTagWithAttributesAndAnotherNameLeavesTheReaderBehindIt) {
  const std::string text = "<!-- c -->\r\n<Item id='1' Kind=\"k\" /><Other>";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::TXmlAttributes attributes;
  bool selfClosing = false;
  ASSERT_TRUE(SERI::readXmlStartTag("ITEM", attributes, reader, selfClosing));
  EXPECT_TRUE(selfClosing);
  // Attribute names arrive in upper case whatever their spelling, while values keep theirs.
  EXPECT_EQ(attributes, (SERI::TXmlAttributes{{"ID", "1"}, {"KIND", "k"}}));
  // Cleared so that the check at the end shows what the second call did: a tag with another name
  // must add no attributes.
  attributes.clear();
  EXPECT_FALSE(SERI::readXmlStartTag("Item", attributes, reader, selfClosing));
  EXPECT_TRUE(attributes.empty());
}

TEST(XmlTags, EndTagReportsWhatIsWrong) {
  struct Case {
    const char* text;
    bool ok;
    int badFormat;
    int readWrite;
  };
  // A wrong tag counts as bad format, but a text that ends before '>' counts as a read error.
  // Blanks before the tag and before '>' are allowed, and the name matches without regard to case.
  static constexpr std::array<Case, 5> cases{{
      {" </Speed >", true, 0, 0},
      {"</SPEED>", true, 0, 0},
      {"<Speed>", false, 1, 0},
      {"</Sped>", false, 1, 0},
      {"</Speed", false, 0, 1},
  }};
  for (const Case& c : cases) {
    CReportCounter reports;
    const std::string text = c.text;
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(SERI::readXmlEndTag("Speed", reader), c.ok) << c.text;
    EXPECT_EQ(CReportCounter::badFormat(), c.badFormat) << c.text;
    EXPECT_EQ(CReportCounter::readWrite(), c.readWrite) << c.text;
  }
}

}  // namespace
}  // namespace xml_stream_test
