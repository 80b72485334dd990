// Decoding the log: every value tag rendered as the trace-log view shows it,
// records cut short, and the resync at a start's sync record.
#include "system/tcs/log_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "serialization/bti/byte_array.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/trace_controller.h"
#include "system/tcsi/trace_writers.h"

namespace log_decoder_test {
namespace {

// Builds binary trace records in memory with the real trace writer and checks what
// TCS::decodeTraceLog makes of them. Tests take well-formed bytes from record(), cut, patch or
// join them as plain strings, and pass them to decode(), which supplies the source and thread
// names. A record is a ten-byte head (hash, level, kind, thread id), then tagged values and an end
// tag; the offsets used in the tests follow from that layout.
constexpr std::uint32_t kHash = 0x01020304;

// One record (no controller installed: no time stamp) with the given values.
std::string record(const std::function<void(BTI::ITypedWriter&)>& values,
                   std::uint32_t threadId = 9) {
  std::string bytes;
  {
    TCSI::TWriterPtr inner(new SERI::CBinaryBufferWriter(bytes));
    TCSI::TWriterPtr line(new TCSI::CTraceWriter(kHash, threadId, 3, 16, inner));
    // Drops the local handle so that the writers are held by line alone and end with it at the
    // closing brace. The bytes are complete only then, which is why the return stands outside the
    // block.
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
  // Values are joined without separators, hence truefalse and xy. The unsigned long 4294967295 has
  // all 32 bits set and is shown as signed, -1, while the 16-bit 65535 keeps its value. 1e300 is
  // finite, yet it gets the same text as infinity.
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
  // The raw bytes equal the end tag 0x0b: a decoder that stepped into them would end the record
  // there. The 3 bytes give one placeholder and the 70000 give two, so three follow the a.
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
  // Changes the lowest byte of the little-endian hash, 0x01020304 to 0x0102037F, which the lookup
  // in decode() does not know; thread 1234 is unknown to it as well.
  bytes[0] = '\x7f';
  const auto entries = decode(bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].format(), std::string("???") + "/" + "???" + ">x");
}

TEST(LogDecoder, TagsAboveElevenAreSkipped) {
  std::string bytes = record([](BTI::ITypedWriter& w) { w.writeCString("a"); });
  // 0x2a is 42. Just this byte is passed over, and the next one is read as a tag again, here that
  // of the text.
  bytes.insert(10, 1, '\x2a');  // behind the head, before the first tag
  EXPECT_EQ(decode(bytes).at(0).text, "a");
}

TEST(LogDecoder, AFileEndingInsideARecordKeepsTheTextDecodedSoFar) {
  const std::string full =
      record([](BTI::ITypedWriter& w) { w.writeCString("first").writeLong(7).writeCString("lost"); });
  // Takes away o, s, t and the end tag, so a length of 4 stands before a single l. The check below
  // compares the first six characters and leaves open what becomes of that l.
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
  // The cut record keeps 16 bytes, ten of head and the start of its 40-character text. It absorbs
  // the sync record and ends where the marker ends, so the two make one entry, and decoding
  // restarts exactly at the record behind.
  ASSERT_EQ(entries.size(), 2u);
  const std::string marker = TCS::kSyncMarker;
  ASSERT_GE(entries[0].text.size(), marker.size());
  EXPECT_EQ(entries[0].text.substr(entries[0].text.size() - marker.size()), marker);
  EXPECT_EQ(entries[1].text, "after3");
}

// Bytes that stood in the file before the log began, then a start: the
// start's records all decode, whatever the bytes were.
TEST(LogDecoder, GarbageBeforeAStartNeverSwallowsTheStartsRecords) {
  const std::string sync = record([](BTI::ITypedWriter& w) {
    w.writeCString("0.000 ").writeCString(TCS::kSyncMarker);
  });
  std::string run = sync;
  for (int i = 0; i < 5; ++i) {
    run += record([i](BTI::ITypedWriter& w) { w.writeCString("run ").writeLong(i); });
  }
  // Made by hand: a text whose length runs past the end of the bytes, a
  // byte array that would cover the sync record, a head cut by the start.
  std::vector<std::string> garbages{
      std::string("\x01\x02\x03\x04\x03\x10\x09\x00\x00\x00\x04\xff\xff", 13),
      std::string("\x01\x02\x03\x04\x03\x10\x09\x00\x00\x00\x01\x00\x01", 13),
      std::string("\x01\x02\x03", 3),
  };
  // And fifty of random bytes, the same in every run.
  std::mt19937 random(20240611);
  for (int n = 0; n < 50; ++n) {
    std::string garbage(1 + random() % 200, '\0');
    for (char& c : garbage) c = static_cast<char>(random() & 0xFF);
    garbages.push_back(garbage);
  }
  for (std::size_t g = 0; g < garbages.size(); ++g) {
    const auto entries = decode(garbages[g] + run);
    std::vector<std::string> after;
    bool started = false;
    for (const TCSI::TraceLogEntry& e : entries) {
      // Collecting comes before the marker check, so the entry that ends in the marker is itself
      // left out. Entries ahead of it may hold whatever the garbage decoded to.
      if (started) after.push_back(e.text);
      const std::string& t = e.text;
      const std::string marker = TCS::kSyncMarker;
      // Without the size test, a text shorter than the marker would make the unsigned difference
      // wrap round and compare() throw.
      if (!started && t.size() >= marker.size() &&
          t.compare(t.size() - marker.size(), marker.size(), marker) == 0) {
        started = true;
      }
    }
    EXPECT_TRUE(started) << "garbage " << g;
    EXPECT_EQ(after, (std::vector<std::string>{"run 0", "run 1", "run 2", "run 3", "run 4"}))
        << "garbage " << g;
  }
}

TEST(LogDecoder, EmptyInputGivesNoEntries) {
  EXPECT_TRUE(decode("").empty());
  // Two bytes are less than the ten of a head, so no entry is begun.
  EXPECT_TRUE(decode("\x01\x02").empty());
}

}  // namespace
}  // namespace log_decoder_test
