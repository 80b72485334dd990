/*
 * Checks the text form from both sides, through in-memory buffers instead of files. Small helpers
 * turn an object into text and text into an object plus a final state. On these rest tests of
 * single values, of whole objects compared character by character, and of malformed input.
 * CReportCounter watches that bad input is reported exactly once, and the last tests cover where
 * reports go with and without a handler. The counts are static, so a case that needs its own count
 * creates its own counter.
 */
#include "serialization/seri/text_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "stream_helpers.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace text_stream_test {
namespace {

using seritest::CReportCounter;

std::string writeText(SERI::IComplexType& object) {
  std::string out;
  SERI::CStringBufferWriter writer(out);
  SERI::CObj2StringStreamer streamer(&writer);
  streamer.doWriteObject(object);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  // The writer still exists when out is returned, so its buffer has to be emptied into out before
  // that.
  writer.flush();
  return out;
}

// Returns the final state instead of checking it, because the failure tests expect errors.
// References met on the way are collected only if the caller passes a list.
int readText(const std::string& text, SERI::IComplexType& object,
             SERI::TReferenceList* references = nullptr) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CString2ObjStreamer streamer(&reader, references);
  streamer.doReadObject(object);
  return streamer.getState();
}

// An object of one attribute "V" of type T, class "S".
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

template <class T>
std::string valueText(T value) {
  CSingle<T> object;
  object.value = value;
  const std::string text = writeText(object);
  // "S 0 \r\n  V=" ... "\r\n\r\n"
  return text.substr(10, text.size() - 14);
}

BTI::CByteArray bytesOf(std::initializer_list<std::uint8_t> list) {
  BTI::CByteArray a(static_cast<std::uint16_t>(list.size()));
  std::uint16_t i = 0;
  // The array is created with its full size first, so this only fills existing bytes.
  for (std::uint8_t b : list) a.getData()[i++] = b;
  return a;
}

// --- values ---

TEST(TextFormValues, EachTypePrintsInItsFormat) {
  struct Case {
    const char* label;
    // A lambda without captures converts to a function pointer. That lets one constexpr table hold
    // values of different types.
    std::string (*encode)();
    const char* expected;
  };
  // Numbers, characters and byte arrays end in a blank, strings only in their closing quote.
  // Exponents have three digits. Byte arrays are Base64, so the three bytes of Man become TWFu. A
  // fixed point value is raw / 2048, so 1024 prints as one half.
  static constexpr std::array<Case, 18> cases{{
      {"bool true", [] { return valueText(true); }, "1 "},
      {"bool false", [] { return valueText(false); }, "0 "},
      {"long", [] { return valueText(std::int32_t{-5}); }, "-5 "},
      {"ulong", [] { return valueText(std::uint32_t{4294967295u}); }, "4294967295 "},
      {"short", [] { return valueText(std::int16_t{-32768}); }, "-32768 "},
      {"ushort", [] { return valueText(std::uint16_t{65535}); }, "65535 "},
      {"double", [] { return valueText(1.5); }, "1.500000e+000 "},
      {"small double", [] { return valueText(-2.5e-5); }, "-2.500000e-005 "},
      {"large double", [] { return valueText(1.25e300); }, "1.250000e+300 "},
      {"zero", [] { return valueText(0.0); }, "0.000000e+000 "},
      {"float", [] { return valueText(0.1f); }, "1.000000e-001 "},
      {"char", [] { return valueText('x'); }, "x "},
      {"uchar", [] { return valueText(std::uint8_t{'y'}); }, "y "},
      {"string", [] { return valueText(std::string("a\"b\\")); }, "\"a\\\"b\\\\\""},
      {"empty string", [] { return valueText(std::string()); }, "\"\""},
      {"byte array", [] { return valueText(bytesOf({'M', 'a', 'n'})); }, "\"TWFu\" "},
      {"empty byte array", [] { return valueText(BTI::CByteArray()); }, "\"\" "},
      {"fixed point", [] { return valueText(SERI::CFixedPoint{1024}); }, "5.000000e-001 "},
  }};
  for (const Case& c : cases) EXPECT_EQ(c.encode(), c.expected) << c.label;
}

TEST(TextFormValues, AllValuesReadBackUnchanged) {
  seritest::CAllValues out;
  out.text = "q\"uote\\d";
  out.longValue = INT32_MIN;
  out.ulongValue = UINT32_MAX;
  out.boolValue = true;
  out.ushortValue = 65535;
  // Seven significant digits hold this value exactly enough, printed as 3.250000e-007, for the
  // same float to come back.
  out.floatValue = 3.25e-7f;
  // Printed as -3.333333e-001, about 3.3e-8 away from the true value, hence the tolerance in its
  // check below.
  out.doubleValue = -1.0 / 3.0;
  out.shortValue = -7;
  // Includes zero and bytes above 127, which the Base64 text carries without any escape.
  out.bytes = bytesOf({0, 1, 2, 250, 255});
  // A blank also ends a value in this form, so the reader has to take exactly one character here
  // and must not skip blanks first.
  out.charValue = ' ';
  out.ucharValue = 'Z';
  // This is -3072 / 2048 = -1.5, which six decimals hold exactly, so the raw value can be compared
  // for equality.
  out.fixed.raw = -3072;
  // The four optional values all differ from their defaults, so a reader that just kept the
  // defaults would fail.
  out.optBool = true;
  out.optLong = 12;
  out.optText = "x";
  out.optFloat = 2.0f;
  seritest::CAllValues in;
  ASSERT_EQ(readText(writeText(out), in), SERI::eStateOk);
  EXPECT_EQ(in.text, out.text);
  EXPECT_EQ(in.longValue, out.longValue);
  EXPECT_EQ(in.ulongValue, out.ulongValue);
  EXPECT_EQ(in.boolValue, true);
  EXPECT_EQ(in.ushortValue, out.ushortValue);
  EXPECT_EQ(in.floatValue, out.floatValue);
  // Six decimals: the double comes back to print precision only.
  EXPECT_NEAR(in.doubleValue, out.doubleValue, 1e-6);
  EXPECT_EQ(in.shortValue, out.shortValue);
  EXPECT_EQ(in.bytes, out.bytes);
  EXPECT_EQ(in.charValue, ' ');
  EXPECT_EQ(in.ucharValue, 'Z');
  EXPECT_EQ(in.fixed.raw, -3072);
  EXPECT_TRUE(in.optBool);
  EXPECT_EQ(in.optLong, 12);
  EXPECT_EQ(in.optText, "x");
  EXPECT_EQ(in.optFloat, 2.0f);
}

TEST(TextFormValues, FixedPointValuesSurviveRepeatedPassesThroughText) {
  // 4300 / 2048 prints as 2.099609, a little below the true value.
  for (std::int32_t raw : {4300, -4300, 1, 2147483647, -2147483647 - 1}) {
    // For 4300 the printed 2.099609 times 2048 is about 4299.9992. Cutting off the fraction would
    // give 4299 and lose one more with each pass, so the reader has to round to the nearest raw
    // value.
    CSingle<SERI::CFixedPoint> object;
    object.value.raw = raw;
    for (int pass = 0; pass < 3; ++pass) {
      CSingle<SERI::CFixedPoint> back;
      ASSERT_EQ(readText(writeText(object), back), SERI::eStateOk);
      object.value = back.value;
    }
    // Within the six printed decimals of the first pass, and stable after it.
    EXPECT_NEAR(object.value.raw, raw, std::abs(raw / 2048.0) * 2048.0 * 1e-6 + 0.5) << raw;
    // One more pass must change nothing at all. The tolerance just above is wider: it allows no
    // whole step at 4300, since it is about 0.504, but some 2147 steps at 2147483647, where seven
    // digits are too few.
    CSingle<SERI::CFixedPoint> again;
    ASSERT_EQ(readText(writeText(object), again), SERI::eStateOk);
    EXPECT_EQ(again.value.raw, object.value.raw) << raw;
  }
}

// --- objects ---

TEST(TextFormObjects, WorkedExampleIsTextExact) {
  seritest::CCfg cfg;
  cfg.id = 3;
  cfg.speed = 12;
  cfg.name = "abc";
  // The header holds class name and id, each attribute has its own indented line, and an empty
  // line ends the object. The number keeps its blank before the line break.
  EXPECT_EQ(writeText(cfg), "CCfg 3 \r\n  Speed=12 \r\n  Name=\"abc\"\r\n\r\n");
  seritest::CCfg in;
  EXPECT_EQ(readText(writeText(cfg), in), SERI::eStateOk);
  EXPECT_EQ(in.id, 3);
  EXPECT_EQ(in.speed, 12);
  EXPECT_EQ(in.name, "abc");
}

TEST(TextFormObjects, ObjectWithoutAttributesIsItsLineAndAnEmptyLine) {
  seritest::CEmpty empty;
  // The largest id that 16 bits can hold.
  empty.id = 65535;
  EXPECT_EQ(writeText(empty), "TST::CEmpty 65535 \r\n\r\n");
}

TEST(TextFormObjects, NestedCollectionsMapsAndReferencesAreTextExact) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  out.id = 4;
  seritest::fillContainer(out);
  // Simple entries are indented by two blanks. A nested object starts at the margin, with its
  // attributes indented by four, and has neither an id nor an empty line at its end. A list of
  // simple values stays on one line, while lists of objects and all maps close with an empty line.
  // Strings in a list follow each other without a separator, as their quotes are enough.
  const std::string expected =
      "TST::CContainer 4 \r\n"
      "  Count=42 \r\n"
      "Origin=TST::CPoint\r\n"
      "    X=1 \r\n"
      "    Y=-2 \r\n"
      "Extra=TST::CNamedPoint\r\n"
      "    X=5 \r\n"
      "    Y=0 \r\n"
      "    Label=\"five\"\r\n"
      "  Values 3 =1 2 3 \r\n"
      "  Ids 2 =7 8 \r\n"
      "  Names 2 =\"a\"\"b\\\"c\"\r\n"
      "  Points 2 =Element=TST::CPoint\r\n"
      "    X=10 \r\n"
      "    Y=11 \r\n"
      "Element=TST::CNamedPoint\r\n"
      "    X=0 \r\n"
      "    Y=0 \r\n"
      "    Label=\"\"\r\n"
      "\r\n"
      "  ByName 2 =  Key=\"left\"\r\n"
      "Value=TST::CPoint\r\n"
      "    X=-1 \r\n"
      "    Y=0 \r\n"
      "  Key=\"right\"\r\n"
      "Value=TST::CPoint\r\n"
      "    X=1 \r\n"
      "    Y=0 \r\n"
      "\r\n"
      "  ById 1 =  Key=3 \r\n"
      "Value=TST::CPoint\r\n"
      "    X=3 \r\n"
      "    Y=3 \r\n"
      "\r\n"
      "  Table 2 =  Key=5.000000e-001 \r\n"
      "  Value=1.500000e+000 \r\n"
      "  Key=2.000000e+000 \r\n"
      "  Value=-4.000000e+000 \r\n"
      "\r\n"
      "Ref=TST::CPointRef\r\n"
      "    Alias=\"Points\"\r\n"
      "    ObjectId=9 \r\n"
      "  Tail=\"end\"\r\n"
      "\r\n";
  EXPECT_EQ(writeText(out), expected);
}

TEST(TextFormObjects, NestedCollectionsMapsAndReferencesReadBack) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  seritest::CContainer in;
  // Reading adds the references it meets to this list. The container has one, ref, so one entry is
  // expected at the end.
  SERI::TReferenceList references;
  ASSERT_EQ(readText(writeText(out), in, &references), SERI::eStateOk);
  EXPECT_EQ(in.count, 42);
  EXPECT_EQ(in.origin.y, -2);
  // The member is only an interface pointer. The cast shows that the class named in the text, not
  // a fixed one, was created.
  auto* extra = dynamic_cast<seritest::CNamedPoint*>(in.extra);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->label, "five");
  EXPECT_EQ(in.values, out.values);
  EXPECT_EQ(in.ids, out.ids);
  EXPECT_EQ(in.names, out.names);
  ASSERT_EQ(in.points.size(), 2u);
  EXPECT_EQ(in.points[0]->x, 10);
  ASSERT_EQ(in.byName.size(), 2u);
  EXPECT_EQ(in.byName.at("right")->x, 1);
  EXPECT_EQ(in.byId.at(3)->x, 3);
  // Exact float comparison works here because 0.5, 1.5, 2 and -4 print without rounding.
  EXPECT_EQ(in.table, out.table);
  EXPECT_EQ(in.ref.getReferencedObjectId(), 9);
  EXPECT_EQ(in.tail, "end");
  ASSERT_EQ(references.size(), 1u);
}

TEST(TextFormObjects, NullComplexAttributeHasNoIndentAndReadsBackNull) {
  seritest::CContainer out;
  const std::string text = writeText(out);
  // The pattern includes the line break before Extra, which pins the missing indent. It also shows
  // that an empty list is written as a count of 0 with nothing after the equals sign.
  EXPECT_NE(text.find("\r\nExtra=NULL\r\n  Values 0 =\r\n"), std::string::npos);
  seritest::CContainer in;
  EXPECT_EQ(readText(text, in), SERI::eStateOk);
  EXPECT_EQ(in.extra, nullptr);
}

TEST(TextFormObjects, ShortClassWordFollowedByBlankMatches) {
  seritest::CCfg in;
  // The class word is compared only as far as the text goes, so CC passes for CCfg once a blank
  // ends it. Longer words do not pass, as CCfgX shows further down.
  EXPECT_EQ(readText("CC 3 \r\n  Speed=12 \r\n  Name=\"abc\"\r\n\r\n", in), SERI::eStateOk);
  EXPECT_EQ(in.id, 3);
  EXPECT_EQ(in.speed, 12);
}

TEST(TextFormObjects, ShorterAttributeNameIsAccepted) {
  seritest::CCfg in;
  // Attribute names follow the same rule: Spe passes for Speed, while Speedy and Speex are errors.
  EXPECT_EQ(readText("CCfg 3 \r\n  Spe=12 \r\n  Name=\"abc\"\r\n\r\n", in), SERI::eStateOk);
  EXPECT_EQ(in.speed, 12);
}

// --- failures ---

class TextFormFailures : public ::testing::Test {
 protected:
  // The unknown class case needs a factory that knows the test classes, so that only the invented
  // name fails.
  void SetUp() override { seritest::registerTestTypes(); }
  // Constructed anew for each test, so the counts start at zero and reports go to the counter
  // instead of the trace.
  CReportCounter reports;
};

TEST_F(TextFormFailures, TopObjectOfAnotherClassIsLeftAloneWithoutReport) {
  seritest::CCfg in;
  in.speed = 5;
  // A top object of another class is not an error: the state stays good, and neither the id nor
  // any attribute is taken.
  EXPECT_EQ(readText("CCfgX 3 \r\n  Speed=12 \r\n\r\n", in), SERI::eStateOk);
  EXPECT_EQ(in.speed, 5);
  EXPECT_EQ(in.id, 0);
  EXPECT_EQ(CReportCounter::badFormat(), 0);
}

TEST_F(TextFormFailures, WrongAttributeNameIsReportedOnceValueStillTaken) {
  seritest::CCfg in;
  // The name is wrong only in its last letter. The value behind it is still stored, but the error
  // stops what follows, so Name remains empty.
  EXPECT_EQ(readText("CCfg 3 \r\n  Speex=12 \r\n  Name=\"abc\"\r\n\r\n", in),
            SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::badFormat(), 1);
  EXPECT_EQ(in.speed, 12);
  EXPECT_EQ(in.name, "");
}

TEST_F(TextFormFailures, MalformedInputIsBadFormatReportedOnce) {
  struct Case {
    const char* label;
    const char* text;
  };
  // Each text is broken in one place. 99999999999 does not fit into 32 bits, Speedy goes on after
  // the expected name has ended, and the last Name stops right after its escape sign. A count of
  // 2000000000 with two numbers behind it must be refused without filling the list.
  static constexpr std::array<Case, 9> cases{{
      {"no number", "CCfg 3 \r\n  Speed=fast \r\n  Name=\"abc\"\r\n"},
      {"number out of range", "CCfg 3 \r\n  Speed=99999999999 \r\n  Name=\"abc\"\r\n"},
      {"missing equals", "CCfg 3 \r\n  Speed 12 \r\n"},
      {"backslash at the end", "CCfg 3 \r\n  Speed=1 \r\n  Name=\"abc\\"},
      {"name longer than expected", "CCfg 3 \r\n  Speedy=1 \r\n  Name=\"abc\"\r\n"},
      {"object id not a number", "CCfg x \r\n  Speed=1 \r\n"},
      {"negative count", "TST::CContainer 1 \r\n  Count=1 \r\nOrigin=TST::CPoint\r\n X=1 \r\n Y=1 \r\n"
                         "Extra=NULL\r\n  Values -1 =\r\n"},
      {"count beyond the input", "TST::CContainer 1 \r\n  Count=1 \r\nOrigin=TST::CPoint\r\n X=1 \r\n"
                                 " Y=1 \r\nExtra=NULL\r\n  Values 2000000000 =1 2 \r\n"},
      {"unknown class", "TST::CContainer 1 \r\n  Count=1 \r\nOrigin=TST::CPoint\r\n X=1 \r\n Y=1 \r\n"
                        "Extra=TST::Nope\r\n  Values 0 =\r\n"},
  }};
  for (const Case& c : cases) {
    // Restarts the counts for this case. When it goes out of scope the handlers are removed, and
    // the next case installs them again.
    CReportCounter counter;
    const std::string text = c.text;
    int state;
    // True only if the text begins with CCfg. The class word decides which object is read, because
    // an object of another class would be left alone without an error.
    if (text.rfind("CCfg", 0) == 0) {
      seritest::CCfg in;
      state = readText(text, in);
    } else {
      seritest::CContainer in;
      state = readText(text, in);
      // A refused count must leave no elements behind.
      EXPECT_TRUE(in.values.empty()) << c.label;
    }
    EXPECT_EQ(state, SERI::eStateBadFormat) << c.label;
    // Once the state is bad, the attributes that follow must not add reports of their own.
    EXPECT_EQ(CReportCounter::badFormat(), 1) << c.label;
  }
}

TEST_F(TextFormFailures, BrokenBase64IsBadFormat) {
  struct Case {
    const char* label;
    const char* value;
  };
  // Base64 works in groups of four characters. TWF is one short, TQ== ends the data and may not be
  // followed by another group, and in T=== the single character carries 6 bits, too few for a
  // byte.
  static constexpr std::array<Case, 4> cases{{
      {"incomplete group", "\"TWF\" "},
      {"padding inside", "\"TQ==TWFu\" "},
      {"non-ASCII byte", "\"TW\xC3\xA9u\" "},
      {"padding too early", "\"T===\" "},
  }};
  for (const Case& c : cases) {
    CReportCounter counter;
    CSingle<BTI::CByteArray> in;
    // A value from before, to show that a failed decoding leaves the old bytes in place.
    in.value = bytesOf({9});
    EXPECT_EQ(readText(std::string("S 0 \r\n  V=") + c.value + "\r\n", in), SERI::eStateBadFormat)
        << c.label;
    EXPECT_EQ(CReportCounter::badFormat(), 1) << c.label;
    EXPECT_EQ(in.value, bytesOf({9})) << c.label;
  }
}

TEST_F(TextFormFailures, ReaderAtTheEndIsAReadErrorForTheNextEntry) {
  vyxtest::CTraceCapture trace;
  seritest::CCfg in;
  // The text ends after a complete Speed, so that value is kept and the missing Name is a read
  // error. A text that ends inside a value, such as the lone backslash above, is a format error
  // instead.
  EXPECT_EQ(readText("CCfg 3 \r\n  Speed=12 ", in), SERI::eStateReadWriteError);
  EXPECT_EQ(in.speed, 12);
  EXPECT_EQ(trace.count("Reader-Error while streaming ISimpleAttribute: Name"), 1u);
}

TEST(StreamingError, ReportWithoutHandlerIsAWarningTraceLine) {
  // Handlers are global, so any left from elsewhere would take the reports and the trace would
  // stay empty.
  SERI::CStreamingError::clearHandlers();
  vyxtest::CTraceCapture trace;
  // With a null text the line starts directly with the kind of error. With a text, as in the next
  // call, that text and a colon come first.
  SERI::CStreamingError::reportBadFormat(17, nullptr);
  SERI::CStreamingError::reportReadWrite(5, "Obj");
  ASSERT_EQ(trace.lines.size(), 2u);
  EXPECT_EQ(trace.lines[0], "SERI/Warning/Default> BadFormat Error during streaming at position 17");
  EXPECT_EQ(trace.lines[1],
            "SERI/Warning/Default> Obj : ReadWrite Error during streaming at position 5");
}

TEST(StreamingError, InstalledHandlerReceivesTheReportInsteadOfTheTrace) {
  vyxtest::CTraceCapture trace;
  CReportCounter counter;
  SERI::CStreamingError::reportReadWrite(9, "x");
  EXPECT_EQ(CReportCounter::readWrite(), 1);
  EXPECT_EQ(CReportCounter::lastPosition(), 9);
  // The report goes to the handler or to the trace, not to both.
  EXPECT_TRUE(trace.lines.empty());
}

TEST(StreamingError, SecondHandlerIsAnAssertion) {
  // The counter has already installed its handlers, so the next installation is refused. This is
  // why its constructor clears them before setting its own.
  CReportCounter counter;
  EXPECT_EQ(vyxtest::assertionSourceOf([] {
              SERI::CStreamingError::setBadFormatHandler([](std::int32_t, const char*) {});
            }),
            "seri/defaultconfig/cstreamingerror");
}

}  // namespace
}  // namespace text_stream_test
