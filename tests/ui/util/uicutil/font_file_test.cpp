/*
 * Builds font files byte by byte, loads them and compares the chain of pages that comes back with
 * what was written. A file is a head followed by page records, and the records can be made to
 * declare more than they hold. The cases cover the end page, damaged heads, short bitmaps and
 * counts that go beyond the file, together with the error lines traced for them.
 */
#include "ui/util/uicutil/font_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/data_root.h"
#include "support/trace_capture.h"

namespace font_file_test {
namespace {

using UICUtil::loadFontFile;

void put16(std::string& out, std::uint32_t v) {
  // The low byte goes first: 60000, which is 0xEA60, is stored as 0x60 and then 0xEA. Higher bits
  // are dropped, so a 32-bit size is written as two calls, low half first.
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

// The magic, then the 144 header bytes.
std::string fileHead(char first = 0x34, char second = 0x12) { return std::string{first, second} + std::string(144, 'h'); }

struct SPage {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t height;
  std::uint16_t bytesPerLine;
  // -1: last - first + 2 offsets; -2: height x bytes per line.
  std::int64_t n = -1;
  std::int64_t s = -2;
  // Bytes the record declares but does not hold (the file ends early).
  std::size_t cut = 0;
};

// Writes 26 fixed bytes, then the offsets, the bitmap size in four bytes and the bitmap. For codes
// 32 to 40 with height 4 and 3 bytes per line that is 10 offsets and 12 bitmap bytes.
std::string record(const SPage& p) {
  const std::uint32_t n = p.n == -1 ? p.last - p.first + 2u : static_cast<std::uint32_t>(p.n);
  const std::uint32_t s = p.s == -2 ? std::uint32_t{p.height} * p.bytesPerLine : static_cast<std::uint32_t>(p.s);
  std::string out{char{1}, static_cast<char>(p.height), char{2}, static_cast<char>(p.height)};
  put16(out, p.bytesPerLine);
  put16(out, p.first);
  put16(out, p.last);
  out += std::string(14, 'x');
  put16(out, n);
  // With an explicit offset count and a cut, the file ends after the first offset. In the other
  // cases the cut shortens the bitmap.
  const bool offsetsCut = p.cut > 0 && p.n >= 0 && p.s == -2;
  for (std::uint32_t i = 0; i < n && !(offsetsCut && i > 0); ++i) put16(out, i * 3);
  if (offsetsCut) return out;
  put16(out, s & 0xFFFF);
  put16(out, s >> 16);
  // Guards the unsigned subtraction, which would wrap if the cut were larger than the size.
  const std::size_t held = s > p.cut ? s - p.cut : 0;
  // The top bit is set in every stored byte, so none is zero and the zeros filled in by the loader
  // stand out.
  for (std::size_t i = 0; i < held; ++i) out += static_cast<char>(0x80 | (i & 0x7F));
  return out;
}

class FontFiles : public ::testing::Test {
 protected:
  vyxtest::CDataRoot root;
  vyxtest::CTraceCapture trace;
};

TEST_F(FontFiles, ReadPagesUpToTheEndPageAndRefuseWhatTheFileCannotHold) {
  struct SCase {
    const char* what;
    std::string bytes;
    // Pages read: their first codes and the bitmap bytes each holds.
    std::vector<std::uint16_t> firsts;
    std::vector<std::uint32_t> sizes;
    const char* line;  // the error traced besides, or none
  };
  const SPage a{32, 40, 4, 3};
  const SPage b{0x3000, 0x3003, 4, 2};
  // A bitmap size of 0 marks the end page: the loader stops there and does not return it.
  const SPage end{0, 0, 1, 1, -1, 0};
  // A refused record ends the reading but keeps the pages before it. A bitmap 3 bytes short is
  // still accepted and keeps its declared size of 10, since that equals 5 lines of 2 bytes.
  const std::vector<SCase> cases = {
      {"146 bytes", fileHead(), {}, {}, nullptr},
      {"swapped magic", fileHead(0x12, 0x34) + record(a), {}, {}, "Fontfile does not contain valid magic number"},
      {"two pages, an end page and more", fileHead() + record(a) + record(b) + record(end) + record(a),
       {32, 0x3000}, {12, 8}, nullptr},
      {"S = 0 first", fileHead() + record(end) + record(a), {}, {}, nullptr},
      {"N = 0", fileHead() + record(SPage{65, 66, 2, 1, 0}), {65}, {2}, nullptr},
      {"bitmap cut by 3 bytes", fileHead() + record(a) + record(SPage{48, 50, 5, 2, -1, -2, 3}),
       {32, 48}, {12, 10}, nullptr},
      {"header cut", fileHead() + record(a) + record(b).substr(0, 20), {32}, {12}, nullptr},
      {"N beyond the file", fileHead() + record(a) + record(SPage{1, 2, 1, 1, 60000, -2, 1}), {32}, {12},
       "declares 60000 offsets beyond its end"},
      {"S beyond the file and the page", fileHead() + record(a) + record(SPage{1, 2, 1, 1, -1, 0x7FFFFFF0, 0x7FFFFFF0}), {32},
       {12}, "declares a bitmap of 2147483632 bytes beyond its end"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The capture is shared by all cases, so it is emptied to count only the lines of this load.
    trace.lines.clear();
    root.write("font.bin", c.bytes);
    std::vector<std::uint16_t> firsts;
    std::vector<std::uint32_t> sizes;
    for (const peg::PegFont* p = loadFontFile("font.bin"); p != nullptr; p = p->next) {
      firsts.push_back(p->firstChar);
      sizes.push_back(p->dataSize);
    }
    EXPECT_EQ(firsts, c.firsts);
    EXPECT_EQ(sizes, c.sizes);
    // The general failure is traced only when no page at all was read, not when a later record is
    // refused.
    EXPECT_EQ(trace.count("Failed to load fontfile: font.bin", TCSI::eTraceError), c.firsts.empty() ? 1u : 0u);
    if (c.line != nullptr) {
      EXPECT_EQ(trace.count(c.line, TCSI::eTraceError), 1u);
    }
  }
}

TEST_F(FontFiles, APageHoldsItsFieldsOffsetsAndBitmapAsStored) {
  root.write("font.bin", fileHead() + record(SPage{48, 50, 5, 2, -1, -2, 3}));
  const peg::PegFont* p = loadFontFile("font.bin");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->type, 1);
  EXPECT_EQ(p->ascent, 5);
  EXPECT_EQ(p->descent, 2);
  EXPECT_EQ(p->height, 5);
  EXPECT_EQ(p->bytesPerLine, 2);
  EXPECT_EQ(p->lastChar, 50);
  // Codes 48 to 50 give 50 - 48 + 2 = 4 offsets, and each is written as three times its index.
  ASSERT_EQ(p->offsetCount, 4u);
  EXPECT_EQ(p->offsets[3], 9);
  EXPECT_EQ(p->next, nullptr);
  ASSERT_EQ(p->dataSize, 10u);
  EXPECT_EQ(p->data[6], 0x86);
  // The three bytes the file does not hold are zero.
  EXPECT_EQ(p->data[7], 0);
  EXPECT_EQ(p->data[9], 0);
}

TEST_F(FontFiles, AMissingFileIsTraced) {
  EXPECT_EQ(loadFontFile("ui_font_small.bin"), nullptr);
  EXPECT_EQ(trace.count("Failed to load fontfile: ui_font_small.bin", TCSI::eTraceError), 1u);
}

}  // namespace
}  // namespace font_file_test
