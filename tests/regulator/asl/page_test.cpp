// Firmware pages read from Intel HEX text: how many records a page takes at
// a page size, the page's word address, a bad checksum (traced, data kept),
// also the end-of-file record's, data that end inside a page, CR LF and bare
// LF line ends, and malformed text that stops the read with the input not
// good.
#include "regulator/asl/page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "regulator/asl/asl_trace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"
#include "support/trace_capture.h"

namespace page_test {
namespace {

// A data record of `count` bytes (the values from `first` on) at the byte
// address, with its checksum (spoilt when asked) and line end.
std::string record(int count, int address, int first, const std::string& end = "\r\n", bool spoil = false) {
  char head[16];
  std::snprintf(head, sizeof head, ":%02X%04X00", count, address);
  std::string line = head;
  int sum = count + (address >> 8) + (address & 0xFF);
  for (int i = 0; i < count; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", (first + i) & 0xFF);
    line += pair;
    sum += (first + i) & 0xFF;
  }
  char check[3];
  std::snprintf(check, sizeof check, "%02X", ((256 - sum % 256) % 256 + (spoil ? 1 : 0)) & 0xFF);
  return line + check + end;
}

const std::string kEnd = ":00000001FF\r\n";

// `records` full 16-byte records from the byte address 0x0100.
std::string image(int records, const std::string& end = "\r\n") {
  std::string text;
  for (int r = 0; r < records; ++r) text += record(16, 0x0100 + 16 * r, 16 * r, end);
  return text + kEnd;
}

struct SRead {
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> addresses;
  bool good;
  std::vector<std::uint8_t> bytes;  // of every page, in order
  bool checksumError = false;       // of any page
};

// Reads the text as the firmware download does: a page for every ':'.
SRead readPages(const std::string& text, std::uint16_t pageSize) {
  ASL::CPage::setPageSize(pageSize);
  SERI::CTextFileInput input(SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
                                 text.data(), static_cast<std::int32_t>(text.size()))),
                             1);
  SRead out;
  char c = 0;
  while (input.isGood() && input.readBytes(&c, 1) == 1 && c == ':') {
    auto page = std::make_unique<ASL::CPage>();
    (void)page->read(input);
    out.lengths.push_back(page->getLength());
    out.addresses.push_back(page->getAddress());
    for (std::int32_t i = 0; i < page->getLength(); ++i) out.bytes.push_back(page->getByte(i));
    out.checksumError = out.checksumError || page->hasChecksumError();
    if (out.lengths.size() > 100) break;
  }
  // The input is not good at its end; only a refusal changes its state.
  out.good = input.getState() == SERI::eStateOk;
  return out;
}

struct SPageCase {
  const char* name;
  std::string text;
  std::uint16_t pageSize;
  std::vector<std::int32_t> lengths;
  std::vector<std::int32_t> addresses;
  bool good;
};

TEST(KlvPage, APageTakesWholeRecordsUntilItHoldsTwiceThePageSize) {
  const std::vector<SPageCase> table = {
      {"64 words: 8 records a page", image(16), 64, {128, 128, 0}, {128, 192, 0}, true},
      {"60 words: 8 records and 128 bytes all the same", image(16), 60, {128, 128, 0}, {128, 192, 0}, true},
      {"data ending inside a page", image(3), 64, {48}, {128}, true},
      {"page size 0 reads nothing", image(2), 0, {0}, {0}, true},
      {"bare line feeds", image(9, "\n"), 64, {128, 16}, {128, 192}, true},
      {"a non-hexadecimal field", ":10010000GG" + image(1).substr(11), 64, {0}, {128}, false},
      {"more than 16 data bytes", record(17, 0x0100, 0) + kEnd, 64, {0}, {128}, false},
      {"the text ends inside a record", record(16, 0x0100, 0).substr(0, 20), 64, {5}, {128}, false},
      {"the text ends inside a page", record(16, 0x0100, 0), 64, {16}, {128}, false},
      {"no line end", record(16, 0x0100, 0, "") + kEnd, 64, {16}, {128}, false},
      {"the end-of-file record ends the text", record(16, 0x0100, 0) + ":00000001FF", 64, {16}, {128}, true},
      {"the end-of-file record with a bare line feed", record(16, 0x0100, 0) + ":00000001ff\n", 64, {16}, {128},
       true},
      {"an end-of-file record with data", record(16, 0x0100, 0) + ":0100000155A9\r\n", 64, {16}, {128}, false},
      {"more on the end-of-file line", record(16, 0x0100, 0) + ":00000001FF:\r\n", 64, {16}, {128}, false},
  };
  for (const SPageCase& c : table) {
    SCOPED_TRACE(c.name);
    const SRead read = readPages(c.text, c.pageSize);
    EXPECT_EQ(read.lengths, c.lengths);
    EXPECT_EQ(read.addresses, c.addresses);
    EXPECT_EQ(read.good, c.good);
  }
}

TEST(KlvPage, ThePagesHoldTheBytesOfTheRecordsInFileOrder) {
  const SRead read = readPages(image(16), 64);
  ASSERT_EQ(read.bytes.size(), 256U);
  for (std::size_t i = 0; i < read.bytes.size(); ++i) EXPECT_EQ(read.bytes[i], i & 0xFF) << i;
}

TEST(KlvPage, ABadChecksumIsTracedAndTheRecordsDataStay) {
  vyxtest::CTraceCapture trace;
  const SRead read = readPages(record(16, 0x0100, 0) + record(16, 0x0110, 16, "\r\n", true) + kEnd, 64);
  EXPECT_EQ(read.lengths, std::vector<std::int32_t>{32});
  EXPECT_TRUE(read.good);
  EXPECT_TRUE(read.checksumError);
  EXPECT_EQ(trace.count("Read KLV-Application-Software: Checksum-error"), 1U);
}

TEST(KlvPage, TheEndOfFileRecordsChecksumIsCheckedToo) {
  for (const char* end : {":00000001FE\r\n", ":00000001FE", ":00000001FF\r\n"}) {
    SCOPED_TRACE(end);
    vyxtest::CTraceCapture trace;
    const bool bad = std::string(end).substr(9, 2) == "FE";
    const SRead read = readPages(record(16, 0x0100, 0) + end, 64);
    EXPECT_EQ(read.lengths, std::vector<std::int32_t>{16});
    EXPECT_TRUE(read.good);
    EXPECT_EQ(read.checksumError, bad);
    EXPECT_EQ(trace.count("Read KLV-Application-Software: Checksum-error"), bad ? 1U : 0U);
  }
}

TEST(KlvPage, APageIsNeverWrittenAndNamesItsClass) {
  ASL::CPage page;
  EXPECT_STREQ(page.getClassName(), "PAGE");
  EXPECT_EQ(page.getLength(), 0);
  EXPECT_EQ(page.getAddress(), 0);
  EXPECT_EQ(ASL::CPage::getPool().getCapacity(), 64);
}

}  // namespace
}  // namespace page_test
