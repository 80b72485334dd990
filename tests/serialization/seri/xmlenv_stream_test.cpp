#include "serialization/seri/xmlenv_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "stream_helpers.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace xmlenv_stream_test {
namespace {

using seritest::CReportCounter;

std::string writeXmlenv(SERI::IComplexType& object, int* state = nullptr) {
  std::string out;
  SERI::CStringBufferWriter writer(out);
  SERI::CObj2XMLENVStreamer streamer(&writer);
  streamer.doWriteObject(object);
  if (state != nullptr) {
    *state = streamer.getState();
  } else {
    EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  }
  writer.flush();
  return out;
}

// Reads the object from a document framed by "<root>".
int readXmlenv(const std::string& body, SERI::IComplexType& object) {
  const std::string document = "<root>\r\n" + body + "</root>\r\n";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(object);
  return streamer.getState();
}

template <class T>
class CSingle final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "S"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<T> v("V", &value);
    context.addSimple(v);
  }
  T value{};
};

class CValues final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "CValues"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleCollection<std::vector<std::int32_t>> v("Values", &values);
    context.addCollection(v);
  }
  std::vector<std::int32_t> values;
};

class CSpeed final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "CFoo"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::uint16_t> s("Speed", &speed);
    context.addSimple(s);
  }
  std::uint16_t speed = 0;
};

// A nullable (pointer-form) and an embedded (by-reference) nested object.
class CHolder final : public seritest::CTestObject {
 public:
  ~CHolder() override { delete slot; }
  const char* getClassName() const override { return "CHolder"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CComplexAttribute a("Slot", &slot, &SERI::CGlobalFactory::getInstance());
    context.addComplex(a);
    SERI::CComplexAttribute b("Fixed", &fixed);
    context.addComplex(b);
  }
  SERI::IComplexType* slot = nullptr;
  seritest::CPoint fixed;
};

// A part of a setting, with a speed and an optional label; the whole
// setting has members of the same names, and an optional member at its
// default is not written at all.
class CSetting final : public seritest::CTestObject {
 public:
  const char* getClassName() const override { return "TST::CSetting"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::uint16_t> s("Speed", &speed);
    context.addSimple(s);
    SERI::CSimpleOptionalAttribute<std::string> l("Label", &label, std::string());
    context.addSimple(l);
  }
  std::uint16_t speed = 0;
  std::string label;
};

// Its own optional Speed and Label come before the nested objects, in a
// pointer slot, an embedded member and a collection, which have them too.
class CSettings final : public seritest::CTestObject {
 public:
  CSettings() = default;
  CSettings(const CSettings&) = delete;
  CSettings& operator=(const CSettings&) = delete;
  ~CSettings() override {
    delete slot;
    for (CSetting* p : parts) delete p;
  }
  const char* getClassName() const override { return "TST::CSettings"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleOptionalAttribute<std::uint16_t> s("Speed", &speed, 0);
    context.addSimple(s);
    SERI::CSimpleOptionalAttribute<std::string> l("Label", &label, std::string());
    context.addSimple(l);
    SERI::CComplexAttribute a("Slot", &slot, &SERI::CGlobalFactory::getInstance());
    context.addComplex(a);
    SERI::CComplexAttribute b("Fixed", &fixed);
    context.addComplex(b);
    SERI::CComplexCollection<CSetting> c("Parts", &parts, &SERI::CGlobalFactory::getInstance());
    context.addCollection(c);
  }
  std::uint16_t speed = 0;
  std::string label;
  SERI::IComplexType* slot = nullptr;
  CSetting fixed;
  std::vector<CSetting*> parts;
};

const SERI::CGlobalFactory::CRegistrar kSettingType(
    "TST::CSetting", []() -> SERI::IComplexType* { return new CSetting; });

// --- what the writer produces ---

TEST(XmlenvWriter, ObjectWithoutAttributesIsTwoLines) {
  seritest::CEmpty empty;
  EXPECT_EQ(writeXmlenv(empty), "<TST::CEmpty ID=\"0\">\r\n</TST::CEmpty>\r\n");
  seritest::CEmpty in;
  in.id = 9;
  EXPECT_EQ(readXmlenv(writeXmlenv(empty), in), SERI::eStateOk);
  EXPECT_EQ(in.id, 0);
}

TEST(XmlenvWriter, SimpleAttributesAndCollectionItems) {
  CSpeed speed;
  speed.id = 12;
  speed.speed = 5;
  EXPECT_EQ(writeXmlenv(speed), "<CFoo ID=\"12\">\r\n<Speed>5 </Speed>\r\n</CFoo>\r\n");
  CValues values;
  values.values = {1, -2};
  EXPECT_EQ(writeXmlenv(values),
            "<CValues ID=\"0\">\r\n<Values>\r\n<e>1 </e>\r\n<e>-2 </e>\r\n</Values>\r\n"
            "</CValues>\r\n");
}

TEST(XmlenvWriter, NestedObjectsMapsAndNullSlots) {
  seritest::registerTestTypes();
  seritest::CContainer c;
  c.byName = {{"left", new seritest::CPoint(-1, 0)}};
  c.values = {7};
  const std::string text = writeXmlenv(c);
  EXPECT_NE(text.find("<Origin v=\"TST::CPoint\">\r\n<X>0 </X>\r\n<Y>0 </Y>\r\n</Origin>\r\n"),
            std::string::npos);
  EXPECT_EQ(text.find("<Extra"), std::string::npos);
  EXPECT_NE(
      text.find("<ByName>\r\n<e><Key>left</Key>\r\n<Value v=\"TST::CPoint\">\r\n<X>-1 </X>\r\n"
                "<Y>0 </Y>\r\n</Value>\r\n</e>\r\n</ByName>\r\n"),
      std::string::npos);
  EXPECT_NE(text.find("<Points>\r\n</Points>\r\n"), std::string::npos);
}

TEST(XmlenvWriter, ValuesInTheirTextForms) {
  struct Case {
    const char* label;
    std::string (*encode)();
    const char* expected;
  };
  static constexpr std::array<Case, 9> cases{{
      {"bool",
       [] {
         CSingle<bool> o;
         o.value = true;
         return writeXmlenv(o);
       },
       "1 "},
      {"short",
       [] {
         CSingle<std::int16_t> o;
         o.value = -3;
         return writeXmlenv(o);
       },
       "-3 "},
      {"ulong",
       [] {
         CSingle<std::uint32_t> o;
         o.value = 7;
         return writeXmlenv(o);
       },
       "7 "},
      {"double",
       [] {
         CSingle<double> o;
         o.value = 1.5;
         return writeXmlenv(o);
       },
       "1.500000e+000 "},
      {"char",
       [] {
         CSingle<char> o;
         o.value = 'x';
         return writeXmlenv(o);
       },
       "x"},
      {"string",
       [] {
         CSingle<std::string> o;
         o.value = "a b\\c\"d";
         return writeXmlenv(o);
       },
       "a b\\c\"d"},
      {"empty string",
       [] {
         CSingle<std::string> o;
         return writeXmlenv(o);
       },
       ""},
      {"bytes",
       [] {
         CSingle<BTI::CByteArray> o;
         o.value = BTI::CByteArray("Man", 3);
         return writeXmlenv(o);
       },
       "\"TWFu\""},
      {"fixed",
       [] {
         CSingle<SERI::CFixedPoint> o;
         o.value.raw = 1024;
         return writeXmlenv(o);
       },
       "5.000000e-001 "},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(c.encode(), std::string("<S ID=\"0\">\r\n<V>") + c.expected + "</V>\r\n</S>\r\n")
        << c.label;
  }
}

// --- texts that the parser would change are quoted ---

TEST(XmlenvTexts, EveryTextWithAFormComesBackUnchanged) {
  struct Case {
    const char* text;
    const char* written;
  };
  static constexpr std::array<Case, 12> cases{{
      {"plain", "plain"},
      {"trailing  ", "trailing  "},
      {"a<b", "\"a<b\""},
      {" lead", "\" lead\""},
      {"\r\nlines", "\"\r\nlines\""},
      {"\"quoted\" start", "\"\\\"quoted\\\" start\""},
      {"\"", "\"\\\"\\\""},
      {" \"  ", "\" \\\"  \\\""},
      {"<\"x", "\"<\\\"x\""},
      {"back\\slash<", "\"back\\\\slash<\""},
      {"mid\"dle", "mid\"dle"},
      {"", ""},
  }};
  for (const Case& c : cases) {
    CSingle<std::string> out;
    out.value = c.text;
    const std::string text = writeXmlenv(out);
    EXPECT_EQ(text, std::string("<S ID=\"0\">\r\n<V>") + c.written + "</V>\r\n</S>\r\n") << c.text;
    CSingle<std::string> in;
    in.value = "before";
    EXPECT_EQ(readXmlenv(text, in), SERI::eStateOk) << c.text;
    EXPECT_EQ(in.value, c.text);
  }
}

TEST(XmlenvTexts, CharactersThatTheParserWouldLoseAreQuoted) {
  static constexpr std::array<char, 7> cases{{' ', '\t', '<', '"', '\\', '>', 'z'}};
  for (const char c : cases) {
    CSingle<char> out;
    out.value = c;
    CSingle<char> in;
    EXPECT_EQ(readXmlenv(writeXmlenv(out), in), SERI::eStateOk) << c;
    EXPECT_EQ(in.value, c);
    CSingle<std::uint8_t> outU;
    outU.value = static_cast<std::uint8_t>(c);
    CSingle<std::uint8_t> inU;
    EXPECT_EQ(readXmlenv(writeXmlenv(outU), inU), SERI::eStateOk) << c;
    EXPECT_EQ(inU.value, static_cast<std::uint8_t>(c));
  }
}

TEST(XmlenvTexts, TextWithATagAfterAQuoteHasNoFormAndFailsTheWrite) {
  CReportCounter reports;
  CSingle<std::string> out;
  out.value = "say \"<b>\"";
  int state = 0;
  const std::string text = writeXmlenv(out, &state);
  EXPECT_EQ(state, SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::badFormat(), 1);
  EXPECT_EQ(text, "<S ID=\"0\">\r\n<V></V>\r\n</S>\r\n");
}

// --- reading ---

TEST(XmlenvReader, ElementsMatchWithoutCaseOrderOrTrailingBlanks) {
  seritest::CCfg cfg;
  EXPECT_EQ(readXmlenv("<ccfg id=\"3\"><Unknown>x</Unknown><name>n</name>"
                       "<other><speed>99</speed></other><SPEED>5</SPEED></ccfg>",
                       cfg),
            SERI::eStateOk);
  EXPECT_EQ(cfg.id, 3);
  EXPECT_EQ(cfg.speed, 5);
  EXPECT_EQ(cfg.name, "n");
}

TEST(XmlenvReader, MissingMandatoryAttributeFailsAndOptionalOneTakesItsDefault) {
  vyxtest::CTraceCapture trace;
  CReportCounter reports;
  seritest::CCfg cfg;
  EXPECT_EQ(readXmlenv("<CCfg><Name>n</Name></CCfg>", cfg), SERI::eStateBadFormat);
  EXPECT_EQ(trace.count(
                "SERI/Error/Default> CXMLENV2ObjStreamer failed to parse ISimpleAttribute: Speed"),
            1u);
  EXPECT_EQ(CReportCounter::badFormat(), 1);

  seritest::CAllValues values;
  const std::string text = writeXmlenv(values);
  ASSERT_EQ(text.find("OptLong"), std::string::npos);
  seritest::CAllValues in;
  in.optLong = 13;
  EXPECT_EQ(readXmlenv(text, in), SERI::eStateOk);
  EXPECT_EQ(in.optLong, 0);
}

TEST(XmlenvReader, AttributesAreLookedUpAmongTheObjectsOwnElementsOnly) {
  struct Case {
    const char* label;
    std::uint16_t outerSpeed;
    const char* outerLabel;
    std::uint16_t nestedSpeed;
    const char* nestedLabel;
  };
  // Each optional member at its default somewhere: then only the other
  // object has an element of that name.
  static constexpr std::array<Case, 4> cases{{
      {"outer at its defaults", 0, "", 7, "inner"},
      {"nested at their defaults", 9, "outer", 0, ""},
      {"speed outside, label inside", 3, "", 0, "inner"},
      {"all set", 4, "outer", 5, "inner"},
  }};
  for (const Case& c : cases) {
    CSettings out;
    out.speed = c.outerSpeed;
    out.label = c.outerLabel;
    auto* slot = new CSetting;
    slot->speed = c.nestedSpeed;
    slot->label = c.nestedLabel;
    out.slot = slot;
    out.fixed.speed = c.nestedSpeed;
    out.fixed.label = c.nestedLabel;
    for (int i = 0; i < 2; ++i) {
      auto* part = new CSetting;
      part->speed = c.nestedSpeed;
      part->label = c.nestedLabel;
      out.parts.push_back(part);
    }
    const std::string text = writeXmlenv(out);

    CSettings in;
    ASSERT_EQ(readXmlenv(text, in), SERI::eStateOk) << c.label;
    EXPECT_EQ(in.speed, c.outerSpeed) << c.label;
    EXPECT_EQ(in.label, c.outerLabel) << c.label;
    const auto* inSlot = dynamic_cast<const CSetting*>(in.slot);
    ASSERT_NE(inSlot, nullptr) << c.label;
    EXPECT_EQ(inSlot->speed, c.nestedSpeed) << c.label;
    EXPECT_EQ(inSlot->label, c.nestedLabel) << c.label;
    EXPECT_EQ(in.fixed.speed, c.nestedSpeed) << c.label;
    EXPECT_EQ(in.fixed.label, c.nestedLabel) << c.label;
    ASSERT_EQ(in.parts.size(), 2u) << c.label;
    for (const CSetting* part : in.parts) {
      EXPECT_EQ(part->speed, c.nestedSpeed) << c.label;
      EXPECT_EQ(part->label, c.nestedLabel) << c.label;
    }
    // Read back, it is written as it was.
    EXPECT_EQ(writeXmlenv(in), text) << c.label;
  }
}

TEST(XmlenvReader, ContainsAttributeOfAnObjectSeesItsOwnElementsOnly) {
  class CProbe final : public seritest::CTestObject {
   public:
    const char* getClassName() const override { return "CProbe"; }
    void describe(SERI::ISerContext& context) override {
      own = context.containsAttribute("Own");
      nested = context.containsAttribute("Deep");
    }
    bool own = false;
    bool nested = true;
  };
  CProbe probe;
  EXPECT_EQ(readXmlenv("<CProbe><Own>1</Own><Part><Deep>2</Deep></Part></CProbe>", probe),
            SERI::eStateOk);
  EXPECT_TRUE(probe.own);
  EXPECT_FALSE(probe.nested);
}

TEST(XmlenvReader, MissingObjectElementFails) {
  vyxtest::CTraceCapture trace;
  seritest::CCfg cfg;
  const std::string document = "<CCfg><Speed>1</Speed><Name>n</Name></CCfg>";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(cfg);  // the top element is the frame, never the object
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("CXMLENV2ObjStreamer failed to parse IComplexType: CCfg"), 1u);
}

TEST(XmlenvReader, NullSlotsWhateverTheirSpelling) {
  seritest::registerTestTypes();
  struct Case {
    const char* slot;
  };
  static constexpr std::array<Case, 4> cases{{
      {""},
      {"<Slot TYPE=\"NULL\"/>"},
      {"<Slot v=\"null\"><X>1</X></Slot>"},
      {"<Slot/>"},
  }};
  for (const Case& c : cases) {
    CHolder holder;
    EXPECT_EQ(
        readXmlenv(std::string("<CHolder>") + c.slot + "<Fixed><X>2</X><Y>3</Y></Fixed></CHolder>",
                   holder),
        SERI::eStateOk)
        << c.slot;
    EXPECT_EQ(holder.slot, nullptr) << c.slot;
    EXPECT_EQ(holder.fixed.x, 2);
  }
  CHolder written;
  const std::string text = writeXmlenv(written);
  EXPECT_EQ(text.find("<Slot"), std::string::npos);
  CHolder back;
  EXPECT_EQ(readXmlenv(text, back), SERI::eStateOk);
  EXPECT_EQ(back.slot, nullptr);
}

TEST(XmlenvReader, EmbeddedObjectCannotBeNullOrMissing) {
  seritest::registerTestTypes();
  vyxtest::CTraceCapture trace;
  CHolder nulled;
  EXPECT_EQ(readXmlenv("<CHolder><Fixed TYPE=\"NULL\"/></CHolder>", nulled), SERI::eStateBadFormat);
  CHolder missing;
  EXPECT_EQ(readXmlenv("<CHolder></CHolder>", missing), SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("CXMLENV2ObjStreamer failed to parse CComplexAttribute: Fixed"), 1u);
  CHolder unknown;
  EXPECT_EQ(readXmlenv("<CHolder><Slot v=\"TST::Nobody\"/><Fixed/></CHolder>", unknown),
            SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("CXMLENV2ObjStreamer failed create CComplexAttribute: Slot"), 1u);
}

TEST(XmlenvReader, CollectionSizeFromChildrenOrFromSize) {
  struct Case {
    const char* element;
    int state;
    std::vector<std::int32_t> values;
  };
  const std::array<Case, 6> cases{{
      {"<Values SIZE=\"3\">1 2 3</Values>", SERI::eStateOk, {1, 2, 3}},
      {"<Values>1 2 3</Values>", SERI::eStateOk, {}},
      {"<Values SIZE=\"4\">1 2 3</Values>", SERI::eStateBadFormat, {9}},
      {"<Values SIZE=\"-2\"></Values>", SERI::eStateBadFormat, {9}},
      {"<Values SIZE=\"9\"><e>4</e><x>5</x><e>6</e><x/></Values>", SERI::eStateOk, {4, 6}},
      {"", SERI::eStateBadFormat, {9}},
  }};
  for (const Case& c : cases) {
    CValues values;
    values.values = {9};
    EXPECT_EQ(readXmlenv(std::string("<CValues>") + c.element + "</CValues>", values), c.state)
        << c.element;
    EXPECT_EQ(values.values, c.values) << c.element;
  }
}

TEST(XmlenvReader, NumbersInDecimalAndHexadecimal) {
  CSingle<std::uint32_t> hex;
  EXPECT_EQ(readXmlenv("<S><V>0x1F</V></S>", hex), SERI::eStateOk);
  EXPECT_EQ(hex.value, 31u);
  CSingle<std::int16_t> negative;
  EXPECT_EQ(readXmlenv("<S><V> -5</V></S>", negative), SERI::eStateOk);
  EXPECT_EQ(negative.value, -5);
  CSingle<std::uint16_t> wrapped;
  EXPECT_EQ(readXmlenv("<S><V>-1</V></S>", wrapped), SERI::eStateOk);
  EXPECT_EQ(wrapped.value, 65535);
  CSingle<std::uint16_t> wide;
  EXPECT_EQ(readXmlenv("<S><V>0X12345</V></S>", wide), SERI::eStateOk);
  EXPECT_EQ(wide.value, 0x2345);
  CSingle<bool> flag;
  EXPECT_EQ(readXmlenv("<S><V>2</V></S>", flag), SERI::eStateOk);
  EXPECT_TRUE(flag.value);
}

TEST(XmlenvReader, ValuesThatDoNotScanAreBadFormat) {
  vyxtest::CTraceCapture trace;
  struct Case {
    const char* label;
    int (*read)();
  };
  static constexpr std::array<Case, 5> cases{{
      {"word for a long",
       [] {
         CSingle<std::int32_t> o;
         return readXmlenv("<S><V>five</V></S>", o);
       }},
      {"empty long",
       [] {
         CSingle<std::int32_t> o;
         return readXmlenv("<S><V></V></S>", o);
       }},
      {"beyond 32 bits",
       [] {
         CSingle<std::uint32_t> o;
         return readXmlenv("<S><V>4294967296</V></S>", o);
       }},
      {"word for a double",
       [] {
         CSingle<double> o;
         return readXmlenv("<S><V>x1</V></S>", o);
       }},
      {"broken Base64",
       [] {
         CSingle<BTI::CByteArray> o;
         return readXmlenv("<S><V>\"TWF\"</V></S>", o);
       }},
  }};
  for (const Case& c : cases) EXPECT_EQ(c.read(), SERI::eStateBadFormat) << c.label;
  EXPECT_EQ(trace.count("CXMLENV2ObjStreamer failed to read the number of: V"), 4u);
}

TEST(XmlenvReader, FixedPointValuesComeBackExactly) {
  // Six decimals hold raw / 2048 only to about a thousandth of a raw unit,
  // sometimes just below it (4126 prints as 2.014648).
  for (std::int32_t raw = -6000; raw <= 6000; raw += 7) {
    CSingle<SERI::CFixedPoint> out;
    out.value.raw = raw;
    CSingle<SERI::CFixedPoint> in;
    ASSERT_EQ(readXmlenv(writeXmlenv(out), in), SERI::eStateOk);
    ASSERT_EQ(in.value.raw, raw);
  }
  CSingle<SERI::CFixedPoint> written;
  written.value.raw = 4126;
  CSingle<SERI::CFixedPoint> in;
  ASSERT_EQ(readXmlenv(writeXmlenv(written), in), SERI::eStateOk);
  EXPECT_EQ(in.value.raw, 4126);
}

TEST(XmlenvReader, QuotedStringsAndCharacters) {
  struct Case {
    const char* text;
    const char* value;
  };
  static constexpr std::array<Case, 4> cases{{
      {"\"a\\\"b\"", "a\"b"},
      {"\"\"", ""},
      {"  \"x\"  ", "x"},
      {"\"tail\\\\\\\"", "tail\\"},
  }};
  for (const Case& c : cases) {
    CSingle<std::string> in;
    EXPECT_EQ(readXmlenv(std::string("<S><V>") + c.text + "</V></S>", in), SERI::eStateOk)
        << c.text;
    EXPECT_EQ(in.value, c.value) << c.text;
  }
  CSingle<char> empty;
  empty.value = 'k';
  EXPECT_EQ(readXmlenv("<S><V></V></S>", empty), SERI::eStateOk);
  EXPECT_EQ(empty.value, 'k');
}

TEST(XmlenvReader, TextWithOneQuoteOnlyIsTakenAsItIs) {
  // The parser cannot give such a text (the quote would run to the end), but
  // a tree built by other means can.
  SERI::CXMLENVNode top;
  top.name() = "root";
  auto object = std::make_unique<SERI::CXMLENVNode>();
  object->name() = "S";
  auto value = std::make_unique<SERI::CXMLENVNode>();
  value->name() = "V";
  value->text() = "\"abc";
  object->addChild(std::move(value));
  top.addChild(std::move(object));
  SERI::CXMLENV2ObjStreamer streamer(&top);
  CSingle<std::string> in;
  streamer.doReadObject(in);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_EQ(in.value, "\"abc");
  EXPECT_TRUE(top.getChildren()[0]->isConsumed());
}

TEST(XmlenvReader, MapsReachKeyAndValueInsideTheirItems) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  const std::string text = writeXmlenv(out);
  seritest::CContainer in;
  ASSERT_EQ(readXmlenv(text, in), SERI::eStateOk);
  ASSERT_EQ(in.byName.size(), 2u);
  EXPECT_EQ(in.byName.at("left")->x, -1);
  EXPECT_EQ(in.byName.at("right")->x, 1);
  ASSERT_EQ(in.byId.size(), 1u);
  EXPECT_EQ(in.byId.at(3)->y, 3);
  EXPECT_EQ(in.table, out.table);
}

TEST(XmlenvReader, WholeContainerReadsBackAndWritesTheSameText) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  out.id = 77;
  const std::string text = writeXmlenv(out);
  seritest::CContainer in;
  ASSERT_EQ(readXmlenv(text, in), SERI::eStateOk);
  EXPECT_EQ(in.count, 42);
  EXPECT_EQ(in.origin.y, -2);
  ASSERT_NE(dynamic_cast<seritest::CNamedPoint*>(in.extra), nullptr);
  EXPECT_EQ(dynamic_cast<seritest::CNamedPoint*>(in.extra)->label, "five");
  EXPECT_EQ(in.values, out.values);
  EXPECT_EQ(in.ids, out.ids);
  EXPECT_EQ(in.names, out.names);
  ASSERT_EQ(in.points.size(), 2u);
  EXPECT_EQ(in.points[0]->x, 10);
  EXPECT_NE(dynamic_cast<seritest::CNamedPoint*>(in.points[1]), nullptr);
  EXPECT_EQ(in.ref.getReferencedObjectId(), 9);
  EXPECT_EQ(in.tail, "end");
  EXPECT_EQ(writeXmlenv(in), text);
}

TEST(XmlenvReader, FormatFollowsTheNameOfTheTopElement) {
  struct Case {
    const char* document;
    int format;
  };
  static constexpr std::array<Case, 3> cases{{{"<root/>", 1}, {"<OBJECT/>", 0}, {"<ROOT/>", 0}}};
  for (const Case& c : cases) {
    const std::string document = c.document;
    SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    EXPECT_EQ(streamer.getContext().getFormat(), c.format) << c.document;
    EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  }
}

TEST(XmlenvReader, TextInTheMarkersOfTheAttributeForm) {
  seritest::registerTestTypes();
  const std::string document =
      "<OBJECT>\r\n"
      "  <TST::CContainer ID=\"4 \"  VERSION=\"2 \">\r\n"
      "    <Count>3 </Count>\r\n"
      "    <Origin TYPE=\"TST::CPoint\"><X>1 </X><Y>2 </Y></Origin>\r\n"
      "    <Values SIZE=\"2 \">\r\n      5 6 \r\n    </Values>\r\n"
      "    <Ids SIZE=\"0 \">\r\n    </Ids>\r\n"
      "    <Names SIZE=\"1 \"><e>\"say \\\"hi\\\"\"</e></Names>\r\n"
      "    <Points SIZE=\"7 \">\r\n"
      "      <Element TYPE = \"TST::CPoint\"><X>1 </X><Y>1 </Y></Element>\r\n"
      "      <Element TYPE=\"TST::CNamedPoint\"><X>2 </X><Y>2 "
      "</Y><Label>\"two\"</Label></Element>\r\n"
      "    </Points>\r\n"
      "    <ByName SIZE=\"0 \"></ByName><ById SIZE=\"0 \"></ById><Table SIZE=\"0 \"></Table>\r\n"
      "    <Ref TYPE=\"TST::CPointRef\"><Alias>\"Points\"</Alias><ObjectId>8 </ObjectId></Ref>\r\n"
      "    <Tail>\"end\"</Tail>\r\n"
      "  </TST::CContainer>\r\n"
      "</OBJECT>\r\n";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  seritest::CContainer in;
  streamer.doReadObject(in);
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_EQ(in.id, 4);
  EXPECT_EQ(in.readVersion, 2);
  EXPECT_EQ(in.origin.y, 2);
  EXPECT_EQ(in.values, (std::vector<std::int32_t>{5, 6}));
  EXPECT_EQ(in.names, (std::vector<std::string>{"say \"hi\""}));
  ASSERT_EQ(in.points.size(), 2u);
  EXPECT_EQ(dynamic_cast<seritest::CNamedPoint*>(in.points[1])->label, "two");
  EXPECT_EQ(in.ref.getAlias(), "Points");
  EXPECT_EQ(in.tail, "end");
}

TEST(XmlenvReader, AliasMarksAClonedAttribute) {
  seritest::CCfg cfg;
  const std::string document =
      "<root><CCfg><Speed alias=\"Fast\">4</Speed><Name ALIAS=\"\">n</Name></CCfg></root>";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  streamer.doReadObject(cfg);
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  ASSERT_EQ(streamer.getAliasedAttributes().size(), 1u);
  EXPECT_EQ(streamer.getAliasedAttributes()[0]->getAlias(), "Fast");
  EXPECT_STREQ(streamer.getAliasedAttributes()[0]->getName(), "Speed");
}

TEST(XmlenvReader, ContainsAttributeLooksWithoutConsuming) {
  const std::string document = "<root><a><Deep>1</Deep></a></root>";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  EXPECT_TRUE(streamer.getContext().containsAttribute("deep"));
  EXPECT_TRUE(streamer.getContext().containsAttribute("DEEP"));
  EXPECT_FALSE(streamer.getContext().containsAttribute("Shallow"));
}

TEST(XmlenvReader, DocumentThatDoesNotParseReadsNothing) {
  vyxtest::CTraceCapture trace;
  seritest::CCfg cfg;
  cfg.speed = 3;
  const std::string document = "<root><CCfg><Speed>4</Speed>";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  EXPECT_EQ(streamer.getState(), SERI::eStateBadFormat);
  EXPECT_EQ(streamer.getFailureText(), "the text ends inside the element CCfg at line 1, byte 28");
  streamer.doReadObject(cfg);
  EXPECT_EQ(cfg.speed, 3);
}

TEST(XmlenvReader, FirstFailureIsKeptInWords) {
  vyxtest::CTraceCapture trace;
  const std::string document = "<root><CCfg><Name>n</Name><Name>m</Name></CCfg></root>";
  SERI::CStringBufferReader reader(document.data(), static_cast<std::int32_t>(document.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  EXPECT_EQ(streamer.getFailureText(), "");
  seritest::CCfg cfg;
  streamer.doReadObject(cfg);
  seritest::CCfg again;
  streamer.doReadObject(again);
  EXPECT_EQ(streamer.getFailureText(), "CXMLENV2ObjStreamer failed to parse ISimpleAttribute: Speed");
}

TEST(XmlenvReader, NestingDeeperThanTheLimitIsRefused) {
  seritest::registerTestTypes();
  std::string body;
  const int depth = SERI::CXMLENV2ObjStreamer::kMaxNesting + 5;
  body += "<TST::CTreeNode><Value>0</Value><Children>";
  for (int i = 0; i < depth; ++i)
    body += "<Element v=\"TST::CTreeNode\"><Value>1</Value><Children>";
  for (int i = 0; i < depth; ++i) body += "</Children></Element>";
  body += "</Children></TST::CTreeNode>";
  vyxtest::CTraceCapture trace;
  seritest::CTreeNode tree;
  EXPECT_EQ(readXmlenv(body, tree), SERI::eStateBadFormat);
  EXPECT_EQ(trace.count("objects nested too deeply"), 1u);
}

}  // namespace
}  // namespace xmlenv_stream_test
