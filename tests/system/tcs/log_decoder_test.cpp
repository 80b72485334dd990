// Decoding the log: every value tag rendered as the trace-log view shows it,
// records cut short, and the resync at a start's sync record.
#include "system/tcs/log_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_writers.h"

namespace {

constexpr std::uint32_t kHash = 0x01020304;

// One record (no controller installed: no time stamp) with the given values.
std::string record(const std::function<void(BTI::ITypedWriter&)>& values,
                   std::uint32_t threadId = 9) {
  std::string bytes;
  {
    TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(bytes));
    TCSI::TWriterPtr line(new TCSI::CTraceWriter(kHash, threadId, 3, 16, inner));
    inner.reset(nullptr);
    values(*line);
  }
  return bytes;
}

std::vector<TCSI::TraceLogEntry> decode(const std::string& bytes) {
  std::vector<TCSI::TraceLogEntry> entries;
  TCS::decodeTraceLog(bytes.data(), static_cast<std::int32_t>(bytes.size()),
                      [](std::uint32_t h) { return h == kHash ? std::string("SRC") : "???"; },
                      [](std::uint32_t id) { return id == 9 ? std::string("TCS") : "???"; },
                      entries);
  return entries;
}

struct CTagCase {
  const char* name;
  void (*write)(BTI::ITypedWriter&);
  const char* text;
};

TEST(LogDecoder, RendersEveryValueTag) {
  static const std::array<CTagCase, 12> kCases{{
      {"bool", [](BTI::ITypedWriter& w) { w.writeBool(true).writeBool(false); }, "truefalse"},
      {"float infinity", [](BTI::ITypedWriter& w) { w.writeFloat(std::numeric_limits<float>::infinity()); }, " --NAN-- "},
      {"float", [](BTI::ITypedWriter& w) { w.writeFloat(1.25f); }, "1.250"},
      {"double", [](BTI::ITypedWriter& w) { w.writeDouble(-2.5); }, "-2.500"},
      {"huge double", [](BTI::ITypedWriter& w) { w.writeDouble(1e300); }, " --NAN-- "},
      {"unsigned long", [](BTI::ITypedWriter& w) { w.writeULong(4294967295u); }, "-1"},
      {"long", [](BTI::ITypedWriter& w) { w.writeLong(-5); }, "-5"},
      {"short", [](BTI::ITypedWriter& w) { w.writeShort(-3); }, "-3"},
      {"unsigned short", [](BTI::ITypedWriter& w) { w.writeUShort(65535); }, "65535"},
      {"characters", [](BTI::ITypedWriter& w) { w.writeChar('x').writeUChar('y'); }, "xy"},
      {"texts", [](BTI::ITypedWriter& w) { w.writeCString("a ").writeString("b"); }, "a b"},
      {"byte array", [](BTI::ITypedWriter& w) {
         BTI::CByteArray a;
         a.allocate(3);
         w.writeByteArray(a);
       }, "[Smoked CByteArray...]"},
  }};
  for (const CTagCase& c : kCases) {
    const auto entries = decode(record(c.write));
    ASSERT_EQ(entries.size(), 1u) << c.name;
    EXPECT_EQ(entries[0].text, c.text) << c.name;
    EXPECT_EQ(entries[0].format(), std::string("SRC/TCS>") + c.text) << c.name;
    EXPECT_EQ(entries[0].level, 3) << c.name;
    EXPECT_EQ(entries[0].kind, 16) << c.name;
  }
}

TEST(LogDecoder, RawBytesOfALogRecordAreSkippedWholeAndTheNextRecordFollows) {
  std::string bytes;
  {
    TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(bytes));
    TCSI::TWriterPtr line(new TCSI::CTraceWriter(kHash, 3, 16, inner,
                                                 TCSI::CTraceWriter::eRawAsByteArrays));
    inner.reset(nullptr);
    line->writeCString("a");
    EXPECT_EQ(line->writeRaw("\x0b\x0b\x0b", 3), 3);
    const std::string big(70000, '\x0b');  // more than one byte array holds
    EXPECT_EQ(line->writeBytes(big.data(), static_cast<std::int32_t>(big.size())), 70000);
  }
  bytes += record([](BTI::ITypedWriter& w) { w.writeCString("next"); });
  const auto entries = decode(bytes);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text,
            "a[Smoked CByteArray...][Smoked CByteArray...][Smoked CByteArray...]");
  EXPECT_EQ(entries[1].text, "next");
}

TEST(LogDecoder, UnknownSourceAndThreadAreNamedWithQuestionMarks) {
  std::string bytes = record([](BTI::ITypedWriter& w) { w.writeCString("x"); }, 1234);
  bytes[0] = '\x7f';
  const auto entries = decode(bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].format(), std::string("???") + "/" + "???" + ">x");
}

TEST(LogDecoder, TagsAboveElevenAreSkipped) {
  std::string bytes = record([](BTI::ITypedWriter& w) { w.writeCString("a"); });
  bytes.insert(10, 1, '\x2a');  // behind the head, before the first tag
  EXPECT_EQ(decode(bytes).at(0).text, "a");
}

TEST(LogDecoder, AFileEndingInsideARecordKeepsTheTextDecodedSoFar) {
  const std::string full =
      record([](BTI::ITypedWriter& w) { w.writeCString("first").writeLong(7).writeCString("lost"); });
  const std::string cut = full.substr(0, full.size() - 4);  // inside the last text
  const auto entries = decode(record([](BTI::ITypedWriter& w) { w.writeLong(1); }) + cut);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "1");
  EXPECT_EQ(entries[1].text.substr(0, 6), "first7");
}

TEST(LogDecoder, ARecordCutByAnAbruptStopResyncsAtTheNextSyncRecord) {
  // The text's length still counts the bytes that the stop never wrote, so
  // reading it swallows the following sync record.
  const std::string cut =
      record([](BTI::ITypedWriter& w) { w.writeString(std::string(40, 'c')); }).substr(0, 16);
  const std::string sync = record([](BTI::ITypedWriter& w) { w.writeCString(TCS::kSyncMarker); });
  const std::string next = record([](BTI::ITypedWriter& w) { w.writeCString("after").writeLong(3); });
  const auto entries = decode(cut + sync + next);
  ASSERT_EQ(entries.size(), 2u);
  const std::string marker = TCS::kSyncMarker;
  ASSERT_GE(entries[0].text.size(), marker.size());
  EXPECT_EQ(entries[0].text.substr(entries[0].text.size() - marker.size()), marker);
  EXPECT_EQ(entries[1].text, "after3");
}

TEST(LogDecoder, EmptyInputGivesNoEntries) {
  EXPECT_TRUE(decode("").empty());
  EXPECT_TRUE(decode("\x01\x02").empty());
}

}  // namespace
