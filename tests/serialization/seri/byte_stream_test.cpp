/*
 * Checks the binary object stream in both directions, against hand-built bytes and by writing an
 * object and reading it into a fresh one. An object describes its attributes once, and the
 * streamers apply that description for writing as well as reading, so the order of attributes is
 * the format. Objects named by a reference travel in a second pass after the top object, driven by
 * a list that the first pass fills. The failure tests damage the bytes or the writer and check the
 * final state, the single report and which attributes kept their old values.
 */
#include "serialization/seri/byte_stream.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "stream_helpers.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace byte_stream_test {
namespace {

using seritest::CBytes;
using seritest::CReportCounter;
using seritest::hex;

// An object of one attribute "V" of type T, class "S".
template <class T>
class CSingle final : public seritest::CTestObject {
 public:
  // The one-letter name gives the header a fixed length, which the helpers below rely on.
  const char* getClassName() const override { return "S"; }
  // The attribute works on a pointer to value, so the same description serves writing and reading.
  // The name V does not appear in the binary bytes.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<T> v("V", &value);
    context.addSimple(v);
  }
  T value{};
};

// Length prefix, the letter S, 16-bit object id and 32-bit version: 9 bytes ahead of the value.
constexpr std::size_t kSingleHeader = 2 + 1 + 2 + 4;

std::string writeObject(SERI::IComplexType& object, SERI::TReferenceList* references = nullptr) {
  std::string out;
  SERI::CBinaryBufferWriter writer(out);
  SERI::CObj2ByteStream streamer(&writer, references);
  streamer.doWriteObject(object);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  // The writer stages its bytes, so without this flush the returned string would lack the last of
  // them.
  writer.flush();
  return out;
}

// Returns the state instead of checking it, so that the failure tests can use it as well. The
// reader works on the caller's bytes, which must live through the call.
int readObject(const std::string& bytes, SERI::IComplexType& object,
               SERI::TReferenceList* references = nullptr) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, references);
  streamer.doReadObject(object);
  return streamer.getState();
}

// Cuts off the header and returns the bytes of the value alone, as hex text.
template <class T>
std::string valueBytes(T value) {
  CSingle<T> object;
  object.value = value;
  return hex(writeObject(object).substr(kSingleHeader));
}

// The target object is a fresh one, so a value that was not read shows up as the default of T.
template <class T>
T roundTrip(T value) {
  CSingle<T> out;
  out.value = value;
  CSingle<T> in;
  EXPECT_EQ(readObject(writeObject(out), in), SERI::eStateOk);
  return in.value;
}

BTI::CByteArray bytesOf(std::initializer_list<std::uint8_t> list) {
  BTI::CByteArray a(static_cast<std::uint16_t>(list.size()));
  std::uint16_t i = 0;
  for (std::uint8_t b : list) a.getData()[i++] = b;
  return a;
}

// --- values ---

TEST(ByteStreamValues, EachTypeHasItsWidthAndByteOrder) {
  struct Case {
    const char* label;
    std::string (*encode)();
    const char* expected;
  };
  // A bool takes two bytes. Strings and byte arrays carry a 16-bit length and no terminator. A
  // fixed point value goes out as a double: raw 3072 gives the bytes of 1.5, which means a scale
  // of 2048.
  static constexpr std::array<Case, 16> cases{{
      {"bool true", [] { return valueBytes(true); }, "01 00"},
      {"bool false", [] { return valueBytes(false); }, "00 00"},
      {"long -1", [] { return valueBytes(std::int32_t{-1}); }, "FF FF FF FF"},
      {"long", [] { return valueBytes(std::int32_t{0x12345678}); }, "78 56 34 12"},
      {"ulong", [] { return valueBytes(std::uint32_t{0xDEADBEEF}); }, "EF BE AD DE"},
      {"short", [] { return valueBytes(std::int16_t{-2}); }, "FE FF"},
      {"ushort", [] { return valueBytes(std::uint16_t{0x1234}); }, "34 12"},
      {"float", [] { return valueBytes(1.5f); }, "00 00 C0 3F"},
      {"double", [] { return valueBytes(1.5); }, "00 00 00 00 00 00 F8 3F"},
      {"char", [] { return valueBytes('A'); }, "41"},
      {"uchar", [] { return valueBytes(std::uint8_t{0xFE}); }, "FE"},
      {"string", [] { return valueBytes(std::string("abc")); }, "03 00 61 62 63"},
      {"empty string", [] { return valueBytes(std::string()); }, "00 00"},
      {"byte array", [] { return valueBytes(bytesOf({1, 2})); }, "02 00 01 02"},
      {"empty byte array", [] { return valueBytes(BTI::CByteArray()); }, "00 00"},
      {"fixed point", [] { return valueBytes(SERI::CFixedPoint{3072}); },
       "00 00 00 00 00 00 F8 3F"},
  }};
  for (const Case& c : cases) EXPECT_EQ(c.encode(), c.expected) << c.label;
}

TEST(ByteStreamValues, EachTypeReadsBackUnchanged) {
  EXPECT_TRUE(roundTrip(true));
  EXPECT_EQ(roundTrip(std::int32_t{INT32_MIN}), INT32_MIN);
  EXPECT_EQ(roundTrip(std::uint32_t{UINT32_MAX}), UINT32_MAX);
  EXPECT_EQ(roundTrip(std::int16_t{-32768}), -32768);
  EXPECT_EQ(roundTrip(std::uint16_t{65535}), 65535);
  EXPECT_EQ(roundTrip(-0.1f), -0.1f);
  EXPECT_EQ(roundTrip(1e-300), 1e-300);
  EXPECT_EQ(roundTrip('\0'), '\0');
  EXPECT_EQ(roundTrip(std::uint8_t{200}), 200);
  // The explicit length keeps the zero inside the string; a reader that stopped at it would return
  // just x.
  EXPECT_EQ(roundTrip(std::string("x\0y", 3)), std::string("x\0y", 3));
  EXPECT_EQ(roundTrip(bytesOf({0, 255, 7})), bytesOf({0, 255, 7}));
  // -4097 / 2048 is exact in a double, so the raw value returns without rounding.
  EXPECT_EQ(roundTrip(SERI::CFixedPoint{-4097}).raw, -4097);
}

TEST(ByteStreamValues, AnyNonZeroBoolIsTrue) {
  CSingle<bool> in;
  // The value's bytes are 00 01. The low byte alone is zero, so this fails if the reader looks at
  // one byte instead of both.
  const std::string bytes = CBytes().str("S").u16(0).i32(0).u16(0x0100).get();
  EXPECT_EQ(readObject(bytes, in), SERI::eStateOk);
  EXPECT_TRUE(in.value);
}

// --- objects ---

TEST(ByteStreamObjects, EmptyObjectIsItsHeaderAlone) {
  seritest::CEmpty empty;
  empty.id = 0x0102;
  // Class name, id and version 0, with nothing behind them.
  EXPECT_EQ(writeObject(empty), CBytes().str("TST::CEmpty").u16(0x0102).i32(0).get());
}

TEST(ByteStreamObjects, HeaderGivesObjectIdAndVersionBeforeAttributes) {
  seritest::CContainer out;
  out.id = 4;
  seritest::CContainer in;
  EXPECT_EQ(readObject(writeObject(out), in), SERI::eStateOk);
  EXPECT_EQ(in.id, 4);
  EXPECT_EQ(in.readVersion, 2);
}

TEST(ByteStreamObjects, NestedCollectionsMapsAndReferencesAreByteExact) {
  seritest::registerTestTypes();
  seritest::CContainer out;
  out.id = 4;
  seritest::fillContainer(out);
  // The top object alone carries an id and version behind its class name; nested objects have the
  // name followed directly by their attributes. Collections and maps start with a 32-bit count,
  // and each map key precedes its object. The reference is stored as its class name, alias and
  // object id, without the object itself.
  const std::string expected =
      CBytes()
          .str("TST::CContainer").u16(4).i32(2)
          .i32(42)
          .str("TST::CPoint").i32(1).i32(-2)
          .str("TST::CNamedPoint").i32(5).i32(0).str("five")
          .i32(3).i32(1).i32(2).i32(3)
          .i32(2).u16(7).u16(8)
          .i32(2).str("a").str("b\"c")
          .i32(2).str("TST::CPoint").i32(10).i32(11).str("TST::CNamedPoint").i32(0).i32(0).str("")
          .i32(2).str("left").str("TST::CPoint").i32(-1).i32(0)
                 .str("right").str("TST::CPoint").i32(1).i32(0)
          .i32(1).u16(3).str("TST::CPoint").i32(3).i32(3)
          .i32(2).f32(0.5f).f32(1.5f).f32(2.0f).f32(-4.0f)
          .str("TST::CPointRef").str("Points").u16(9)
          .str("end")
          .get();
  // Compared as hex so that a difference can be read in the failure message.
  EXPECT_EQ(hex(writeObject(out)), hex(expected));
}

TEST(ByteStreamObjects, NestedCollectionsMapsAndReferencesReadBack) {
  // Objects behind pointers are created from the class name in the stream, so their classes must
  // be registered before reading.
  seritest::registerTestTypes();
  seritest::CContainer out;
  seritest::fillContainer(out);
  seritest::CContainer in;
  SERI::TReferenceList references;
  EXPECT_EQ(readObject(writeObject(out), in, &references), SERI::eStateOk);
  EXPECT_EQ(in.count, 42);
  EXPECT_EQ(in.origin.x, 1);
  EXPECT_EQ(in.origin.y, -2);
  // The cast proves that the class named in the stream was created, not the base class.
  auto* extra = dynamic_cast<seritest::CNamedPoint*>(in.extra);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->x, 5);
  EXPECT_EQ(extra->label, "five");
  EXPECT_EQ(in.values, out.values);
  EXPECT_EQ(in.ids, out.ids);
  EXPECT_EQ(in.names, out.names);
  ASSERT_EQ(in.points.size(), 2u);
  EXPECT_EQ(in.points[0]->y, 11);
  EXPECT_NE(dynamic_cast<seritest::CNamedPoint*>(in.points[1]), nullptr);
  ASSERT_EQ(in.byName.size(), 2u);
  EXPECT_EQ(in.byName.at("left")->x, -1);
  EXPECT_EQ(in.byId.at(3)->y, 3);
  EXPECT_EQ(in.table, out.table);
  EXPECT_EQ(in.ref.getAlias(), "Points");
  EXPECT_EQ(in.ref.getReferencedObjectId(), 9);
  EXPECT_EQ(in.tail, "end");
  ASSERT_EQ(references.size(), 1u);
  // The list holds the address of the reference inside the object that was read, so the object
  // must outlive each use of the list.
  EXPECT_EQ(references[0], &in.ref);
}

TEST(ByteStreamObjects, NullPointerAttributeIsTheWordNullAndReadsBackNull) {
  seritest::CContainer out;
  const std::string bytes = writeObject(out);
  const std::string origin = CBytes().str("TST::CPoint").i32(0).i32(0).get();
  // Extra comes directly after Origin, so the bytes of a default Origin locate it. Its null is the
  // ordinary string NULL with the length 4.
  const std::size_t at = bytes.find(origin);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(hex(bytes.substr(at + origin.size(), 6)), "04 00 4E 55 4C 4C");
  seritest::CContainer in;
  EXPECT_EQ(readObject(bytes, in), SERI::eStateOk);
  EXPECT_EQ(in.extra, nullptr);
}

TEST(ByteStreamObjects, EmptyCollectionIsAZeroCount) {
  seritest::CContainer out;
  const std::string bytes = writeObject(out);
  // Values, Ids, Names, Points, ByName, ById, Table: seven zero counts in a row.
  EXPECT_NE(bytes.find(std::string(28, '\0')), std::string::npos);
  seritest::CContainer in;
  // An old element, to show that a zero count empties the collection instead of leaving it alone.
  in.values = {9};
  EXPECT_EQ(readObject(bytes, in), SERI::eStateOk);
  EXPECT_TRUE(in.values.empty());
  EXPECT_TRUE(in.points.empty());
}

TEST(ByteStreamObjects, OptionalAttributesAreWrittenAlsoAtTheirDefault) {
  seritest::CAllValues out;
  out.optText = "none";
  out.optFloat = 1.0f;
  seritest::CAllValues in;
  // The target starts with other values, so the results below can only have come from the stream.
  in.optText = "other";
  in.optFloat = 3.0f;
  const std::string bytes = writeObject(out);
  // 2 + 4 bytes, then 2 + 4 for the text and 4 for the float make the 16 bytes compared.
  EXPECT_EQ(bytes.substr(bytes.size() - 16), CBytes().u16(0).i32(0).str("none").f32(1.0f).get());
  EXPECT_EQ(readObject(bytes, in), SERI::eStateOk);
  EXPECT_EQ(in.optText, "none");
  EXPECT_EQ(in.optFloat, 1.0f);
}

// --- references pass ---

TEST(ByteStreamReferences, ReferencedObjectFollowsAsTopObjectAndIsAttached) {
  seritest::CContainer out;
  out.ref.setObject(new seritest::CPoint(6, 7));
  static_cast<seritest::CPoint*>(out.ref.getObject())->id = 12;
  // The id was changed after the object had been put in, so the object is put in again with id 12
  // in place.
  out.ref.setObject(out.ref.getObject());
  std::string bytes;
  {
    SERI::TReferenceList references;
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer, &references);
    streamer.doWriteObject(out);
    // Must follow doWriteObject: writing the object registers its references in the list that this
    // call works through.
    streamer.writeReferences();
    EXPECT_EQ(references.size(), 1u);
  }
  // The referenced point has an id and version in its header, as a top object does and a nested
  // point does not.
  const std::string tail = CBytes().str("TST::CPoint").u16(12).i32(0).i32(6).i32(7).get();
  EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

  seritest::CContainer in;
  SERI::TReferenceList references;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, &references);
  streamer.doReadObject(in);
  // Mirrors the writing order: the list filled by doReadObject tells which references are waiting
  // for an object.
  streamer.readReferences();
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  auto* point = dynamic_cast<seritest::CPoint*>(in.ref.getObject());
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->x, 6);
  EXPECT_EQ(in.ref.getReferencedObjectId(), 12);
}

TEST(ByteStreamReferences, StreamerWithoutListRegistersNothingAndWritesNoObject) {
  seritest::CContainer out;
  out.ref.setObject(new seritest::CPoint(6, 7));
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.doWriteObject(out);
    streamer.writeReferences();
    EXPECT_EQ(streamer.getReferenceList(), nullptr);
  }
  // The helper writes without the references pass, so equal bytes mean that writeReferences added
  // nothing here.
  EXPECT_EQ(bytes, writeObject(out));
}

// --- failures ---

class ByteStreamFailures : public ::testing::Test {
 protected:
  void SetUp() override { seritest::registerTestTypes(); }
  // Counts through static functions. A newly built counter starts again from zero, so each test
  // sees its own reports.
  CReportCounter reports;
};

TEST_F(ByteStreamFailures, OtherClassIsBadFormatAndChangesNoAttribute) {
  seritest::COtherCfg out;
  out.id = 77;
  out.speed = 5;
  out.name = "n";
  seritest::CCfg in;
  in.speed = 1;
  EXPECT_EQ(readObject(writeObject(out), in), SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::badFormat(), 1);
  EXPECT_EQ(CReportCounter::lastText(), "CCfg");
  // The attributes stay as they were, but id and version below come from the foreign header: the
  // mismatch stops the read after the header, not before it.
  EXPECT_EQ(in.speed, 1);
  EXPECT_EQ(in.name, "");
  EXPECT_EQ(in.id, 77);
  EXPECT_EQ(in.readVersion, 7);
}

TEST_F(ByteStreamFailures, EmptyInputIsAReadErrorWithItsTrace) {
  vyxtest::CTraceCapture trace;
  seritest::CCfg in;
  in.speed = 3;
  // Gives the reader a pointer that is not null along with the length 0.
  static const char nothing[1] = {0};
  SERI::CBinaryBufferReader reader(nothing, 0);
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(in);
  // An input that ends is a read error, not a bad format, and the trace names the class that was
  // expected.
  EXPECT_EQ(streamer.getState(), SERI::eStateReadWriteError);
  EXPECT_FALSE(streamer.isGood());
  EXPECT_EQ(in.speed, 3);
  EXPECT_EQ(trace.count("SERI/Error/Default> Reader-Error while streaming IComplexType: CCfg"), 1u);
}

TEST_F(ByteStreamFailures, UnknownClassNameIsBadFormatAndSkipsTheRest) {
  vyxtest::CTraceCapture trace;
  seritest::CContainer out;
  seritest::fillContainer(out);
  std::string bytes = writeObject(out);
  const std::size_t at = bytes.find("TST::CNamedPoint");
  // Both names have 16 characters, so the length in front stays right and the class lookup is the
  // one thing that fails.
  bytes.replace(at, 16, "TST::CUnknownXYZ");
  seritest::CContainer in;
  in.tail = "kept";
  EXPECT_EQ(readObject(bytes, in), SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::badFormat(), 1);
  EXPECT_EQ(CReportCounter::lastText(), "Extra");
  EXPECT_EQ(in.extra, nullptr);
  EXPECT_TRUE(in.values.empty());
  // After the failure the remaining attributes are skipped and keep what they held.
  EXPECT_EQ(in.tail, "kept");
  EXPECT_EQ(trace.count("SERI::CGlobalFactory: no class creator registered for class: TST::CUnknownXYZ"), 1u);
}

TEST_F(ByteStreamFailures, ImpossibleCountsAreBadFormatAndReadNoElement) {
  struct Case {
    const char* label;
    std::int32_t count;
  };
  static constexpr std::array<Case, 3> cases{{
      {"negative", -1}, {"larger than the input", 1000}, {"huge", INT32_MAX}}};
  for (const Case& c : cases) {
    // Built anew for each row, so that the count of 1 below belongs to this row alone.
    CReportCounter counter;
    seritest::CContainer in;
    const std::string bytes = CBytes()
                                  .str("TST::CContainer").u16(1).i32(2)
                                  .i32(42)
                                  .str("TST::CPoint").i32(1).i32(2)
                                  .str("NULL")
                                  .i32(c.count).i32(1).i32(2)
                                  .get();
    EXPECT_EQ(readObject(bytes, in), SERI::eStateBadFormat) << c.label;
    EXPECT_EQ(CReportCounter::badFormat(), 1) << c.label;
    EXPECT_EQ(CReportCounter::lastText(), "Values") << c.label;
    EXPECT_TRUE(in.values.empty()) << c.label;
  }
}

TEST_F(ByteStreamFailures, NullMarkerForAnEmbeddedObjectIsBadFormat) {
  seritest::CContainer in;
  const std::string bytes =
      CBytes().str("TST::CContainer").u16(1).i32(2).i32(42).str("NULL").get();
  // Null is allowed for a pointer attribute. Origin is embedded in its container and can't be
  // absent.
  EXPECT_EQ(readObject(bytes, in), SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::lastText(), "Origin");
}

TEST_F(ByteStreamFailures, ShortInputStopsAtTheNextEntryAsReadError) {
  seritest::CContainer out;
  seritest::fillContainer(out);
  const std::string bytes = writeObject(out);
  // Cut inside the second element of Values: the reader runs out there, the
  // next entry finds it not good.
  const std::size_t cut = bytes.find(CBytes().i32(3).i32(1).get()) + 10;
  seritest::CContainer in;
  EXPECT_EQ(readObject(bytes.substr(0, cut), in), SERI::eStateReadWriteError);
  EXPECT_EQ(in.count, 42);
  // The collection was sized to the count of 3 first. The cut leaves two bytes of the second
  // element, so it and the third keep their zeros.
  EXPECT_EQ(in.values, (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_TRUE(in.ids.empty());
  EXPECT_EQ(in.tail, "");
}

TEST_F(ByteStreamFailures, NestingDeeperThanTheLimitIsBadFormat) {
  // Builds a chain of nodes by hand: each level holds a number, the child count 1 and the child's
  // class name, and the innermost one holds -5 and no children. The depth thus counts the nodes
  // below the top one.
  auto nested = [](int depth) {
    CBytes b;
    b.str("TST::CTreeNode").u16(0).i32(0);
    for (int i = 0; i < depth; ++i) b.i32(i).i32(1).str("TST::CTreeNode");
    b.i32(-5).i32(0);
    return b.get();
  };
  seritest::CTreeNode shallow;
  // The limit itself still reads well; one level more is refused with a single report.
  EXPECT_EQ(readObject(nested(SERI::CTypedInputStreamer::kMaxNesting), shallow), SERI::eStateOk);
  EXPECT_EQ(CReportCounter::badFormat(), 0);
  seritest::CTreeNode deep;
  EXPECT_EQ(readObject(nested(SERI::CTypedInputStreamer::kMaxNesting + 1), deep),
            SERI::eStateBadFormat);
  EXPECT_EQ(CReportCounter::badFormat(), 1);
  EXPECT_EQ(CReportCounter::lastText(), "Element");
}

// A writer that stops being good after a number of bytes.
class CFailingWriter final : public BTI::ITypedWriter {
 public:
  explicit CFailingWriter(std::int32_t capacity) : capacity_(capacity) {}
  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return written_; }
  // Exactly reaching the capacity is still good; the first byte beyond it is not.
  bool isGood() const override { return written_ <= capacity_; }
  ITypedWriter& writeChar(char) override { return add(1); }
  ITypedWriter& writeByteArray(const BTI::CByteArray& v) override { return add(2 + v.getSize()); }
  ITypedWriter& writeUShort(std::uint16_t) override { return add(2); }
  ITypedWriter& writeULong(std::uint32_t) override { return add(4); }
  ITypedWriter& writeString(const std::string& v) override {
    return add(2 + static_cast<std::int32_t>(v.size()));
  }
  ITypedWriter& writeShort(std::int16_t) override { return add(2); }
  ITypedWriter& writeLong(std::int32_t) override { return add(4); }
  ITypedWriter& writeFloat(float) override { return add(4); }
  ITypedWriter& writeDouble(double) override { return add(8); }
  ITypedWriter& writeUChar(std::uint8_t) override { return add(1); }
  void setPosition(std::int32_t) override {}
  // Returns the full length even beyond the capacity, so a streamer can notice the failure through
  // isGood alone.
  std::int32_t writeRaw(const void*, std::int32_t length) override {
    add(length);
    return length;
  }
  std::int32_t writeBytes(const void*, std::int32_t length) override {
    add(length);
    return length;
  }
  std::int32_t calls = 0;

 private:
  // Counts the size each value has in the binary form and stores nothing. The calls are counted to
  // see how soon the streamer gives up.
  ITypedWriter& add(std::int32_t n) {
    ++calls;
    written_ += n;
    return *this;
  }
  std::int32_t capacity_;
  std::int32_t written_ = 0;
};

TEST_F(ByteStreamFailures, FailingWriterIsReportedOnceAndTheRestIsSkipped) {
  vyxtest::CTraceCapture trace;
  // Removes the fixture's handlers, so that the report reaches the trace, where this test looks
  // for it.
  SERI::CStreamingError::clearHandlers();
  seritest::CContainer out;
  seritest::fillContainer(out);
  // Name, id, version and the first attribute take 17 + 2 + 4 + 4 = 27 bytes. The class name of
  // Origin adds 13, which makes 40 and passes the capacity of 30.
  CFailingWriter writer(30);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(out);
  EXPECT_EQ(streamer.getState(), SERI::eStateReadWriteError);
  EXPECT_FALSE(streamer.isGood());
  EXPECT_LT(writer.calls, 12);
  ASSERT_EQ(trace.count("ReadWrite Error during streaming at position "), 1u);
  // The reported position is the writer's own count, including the value that went over the
  // capacity.
  EXPECT_EQ(trace.lines.back(), "SERI/Warning/Default> ReadWrite Error during streaming at position " +
                                    std::to_string(writer.getPosition()));
}

}  // namespace
}  // namespace byte_stream_test
