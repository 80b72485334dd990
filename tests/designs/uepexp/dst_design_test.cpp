// Reading DST files: the header skipped, each record's movement and kind,
// the end record, and files cut short.
#include "designs/uepexp/dst_design.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "designs/uepexp/design_stream.h"

namespace dst_design_test {
namespace {

using vyxtest::SColour;
using vyxtest::SPoint;
using vyxtest::TBytes;
using vyxtest::TDesignPoints;

// A 512-byte header of spaces, then the records (made at their full length:
// GCC's optimiser takes an insert behind the fixed header for a write past
// its end).
TBytes dstFile(const TBytes& records) {
  TBytes bytes(512 + records.size(), ' ');
  std::copy(records.begin(), records.end(), bytes.begin() + 512);
  return bytes;
}

TEST(DstDesign, RecordsGiveTheirLayersAndEntries) {
  const struct {
    const char* what;
    TBytes bytes;
    TDesignPoints layers;
  } cases[] = {
      {"stitch, jump, thread change, end",
       dstFile({0x01, 0x00, 0x03, 0x00, 0x00, 0x83, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xF3}),
       {{{0, 0, 1}, {1, 0, 0}, {1, 0, 1}}, {{1, 0, 1}}}},
      {"every bit against its opposite moves nothing", dstFile({0xFF, 0xFF, 0x03}), {{{0, 0, 1}, {0, 0, 0}}}},
      {"F3 with b0 not 0 is a thread change", dstFile({0x01, 0x00, 0xF3, 0x01, 0x00, 0x03}),
       {{{0, 0, 1}}, {{1, 0, 1}, {2, 0, 0}}}},
      {"F3 with b1 not 0 is a thread change", dstFile({0x00, 0x01, 0xF3}), {{{0, 0, 1}}, {{3, 0, 1}}}},
      {"43 (0x40 without 0x80) is a stitch", dstFile({0x01, 0x00, 0x43}), {{{0, 0, 1}, {1, 0, 0}}}},
      {"records after the end are not read", dstFile({0x00, 0x00, 0xF3, 0x01, 0x00, 0x03}), {{{0, 0, 1}}}},
      {"a file shorter than the header", TBytes(100, 0x01), {{{0, 0, 1}}}},
      {"one byte after the last record", dstFile({0x01, 0x00, 0x03, 0x01}), {{{0, 0, 1}, {1, 0, 0}}}},
      {"two bytes after the last record", dstFile({0x01, 0x00, 0x03, 0x01, 0x00}), {{{0, 0, 1}, {1, 0, 0}}}},
      {"no end record: the file ends it", dstFile({0x00, 0x00, 0x03}), {{{0, 0, 1}, {0, 0, 0}}}},
      {"the largest step is 121 in each axis", dstFile({0xA5, 0xA5, 0x24, 0x5A, 0x5A, 0x18}),
       {{{0, 0, 1}, {121, 121, 0}, {0, 0, 0}}}},
      {"y grows upwards: b0's 0x80 is dy +1, 0x40 dy -1", dstFile({0x80, 0x00, 0x03, 0x40, 0x40, 0x03}),
       {{{0, 0, 1}, {0, 1, 0}, {0, -3, 0}}}},
      {"b1's and b2's movement bits", dstFile({0x00, 0x24, 0x03, 0x00, 0x18, 0x83, 0x00, 0x00, 0x28}),
       {{{0, 0, 1}, {27, 27, 0}, {0, 0, 1}, {-81, 81, 0}}}},
  };
  for (const auto& c : cases) {
    const auto combined = vyxtest::decodeBytes<UEPExp::CDSTDesign>(c.bytes);
    EXPECT_EQ(vyxtest::designsOf(*combined), (std::vector<TDesignPoints>{c.layers})) << c.what;
  }
}

// A body of bytes that no card would hold: the same every run.
TBytes randomBody(std::size_t size) {
  TBytes bytes;
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes.push_back(static_cast<std::uint8_t>(state >> 16));
  }
  return bytes;
}

TEST(DstDesign, AFileCutOrWithoutEndRecordOrStitchIsRefusedAsDamaged) {
  const vyxtest::SRefusalCase cases[] = {
      {"stitch, jump, thread change, end",
       dstFile({0x01, 0x00, 0x03, 0x00, 0x00, 0x83, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xF3}), ""},
      {"bytes after the end record are not read", dstFile({0x01, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x01}), ""},
      {"a variant of the end record", dstFile({0x01, 0x00, 0x03, 0x00, 0x00, 0xFF}), ""},
      {"a random body", dstFile(randomBody(3000)), "the DST records end without the end record"},
      {"no end record", dstFile({0x01, 0x00, 0x03}), "the DST records end without the end record"},
      {"F3 with b0 not 0 is no end record", dstFile({0x01, 0x00, 0x03, 0x01, 0x00, 0xF3}),
       "the DST records end without the end record"},
      {"one byte after the last record", dstFile({0x01, 0x00, 0x03, 0x01}), "the file ends inside a DST record"},
      {"two bytes after the last record", dstFile({0x01, 0x00, 0x03, 0x01, 0x00}),
       "the file ends inside a DST record"},
      {"a file shorter than the header", TBytes(100, 0x01), "the file ends inside the 512-byte DST header"},
      {"an empty file", TBytes{}, "the file ends inside the 512-byte DST header"},
      {"the header alone", dstFile({}), "the DST records end without the end record"},
      {"the end record alone", dstFile({0x00, 0x00, 0xF3}), "the design holds no stitch"},
      {"jumps and thread changes only", dstFile({0x05, 0x00, 0x83, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xF3}),
       "the design holds no stitch"},
  };
  for (const auto& c : cases) EXPECT_EQ(vyxtest::refusalOf<UEPExp::CDSTDesign>(c.bytes), c.refusal) << c.what;
}

// The stream is left behind the end record, or where the file ended.
TEST(DstDesign, TheStreamStandsBehindTheLastBytesTheDesignTook) {
  const vyxtest::SPositionCase cases[] = {
      {"bytes after the end record", dstFile({0x01, 0x00, 0x03, 0x00, 0x00, 0xF3, 0x01, 0x00, 0x03}), 518},
      {"no end record", dstFile({0x01, 0x00, 0x03, 0x01, 0x00, 0x03}), 518},
      {"two bytes after the last record", dstFile({0x01, 0x00, 0x03, 0x01, 0x00}), 517},
      {"a file shorter than the header", TBytes(100, 0x01), 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vyxtest::positionAfterReading<UEPExp::CDSTDesign>(c.bytes), c.position) << c.what;
  }
}

TEST(DstDesign, ThreadChangesDeriveTheirColoursModulo255) {
  const auto combined = vyxtest::decodeBytes<UEPExp::CDSTDesign>(
      dstFile({0x00, 0x00, 0xC3, 0x00, 0x00, 0xC3, 0x00, 0x00, 0xC3}));
  EXPECT_EQ(vyxtest::coloursOf(*combined),
            (std::vector<SColour>{{255, 30, 150}, {60, 120, 230}, {120, 210, 55}, {180, 45, 135}}));
  const UEPExp::CStopLayer* const layer = combined->getFirstDesign()->getFirstLayer()->getNext();
  EXPECT_EQ(layer->getChartName(), "Default");
  EXPECT_EQ(layer->getThreadNumber(), "");
}

TEST(DstDesign, DecodesFromTheGivenStartAndHandsNoPositionBack) {
  UEPExp::CDSTDesign design;
  const TBytes bytes = dstFile({0x01, 0x00, 0x03});
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj stream(&reader);
  std::int32_t x = 100;
  std::int32_t y = -50;
  EXPECT_EQ(design.decode(stream, x, y), nullptr);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -50);
  EXPECT_EQ(vyxtest::pointsOf(*design.getFirstLayer()), (std::vector<SPoint>{{100, -50, 1}, {101, -50, 0}}));
  EXPECT_EQ(design.getExtent(false), UEPI::CDesignRect(100, -50, 101, -50));
}

}  // namespace
}  // namespace dst_design_test
