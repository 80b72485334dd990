// Writing the combined design as an expanded stitch stream: the bytes of
// every step code, the gap and boundary between designs, the end, long moves
// split before writing, and reading back what was written.
#include <gtest/gtest.h>

#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "support/assertion_catcher.h"

namespace exp_encode_test {
namespace {

using vyxtest::combine;
using vyxtest::makeDesign;
using vyxtest::SPoint;
using vyxtest::TBytes;
using vyxtest::TDesignPoints;

// The layers of a single design and the bytes it must give. An entry is x, y, kind and visibility;
// where the last two are left out it is a visible stitch.
struct SEncodeCase {
  const char* what;
  std::vector<std::vector<SPoint>> layers;
  TBytes bytes;
};

// Each case writes the differences between neighbouring entries. The first entry has no
// predecessor and gives no bytes, which is why a single entry at (4, 4) leaves only 80 81.
TEST(ExpEncoding, EveryStepCodeHasItsBytes) {
  // The writer repeats 80 A1 before each stitch of a run. Leaving the run takes the control code
  // 80 80 00 00, because the reader would otherwise take the plain pair 01 01 as one more stitch
  // of the run.
  const std::vector<SEncodeCase> cases{
      {"0: a stitch", {{{0, 0}, {5, -3}}}, {0x05, 0xFD, 0x80, 0x81}},
      {"1: a jump", {{{0, 0}, {5, 0, 1}}}, {0x80, 0x02, 0x05, 0x00, 0x80, 0x81}},
      {"1: a hidden entry is a jump", {{{0, 0}, {5, 0, 0, false}, {6, 0}}},
       {0x80, 0x02, 0x05, 0x00, 0x01, 0x00, 0x80, 0x81}},
      {"2: a thread change", {{{0, 0}}, {{5, 1, 1}}}, {0x80, 0x01, 0x05, 0x01, 0x80, 0x81}},
      {"4: a stop", {{{0, 0}, {0, 0, 4}}}, {0x80, 0x80, 0x07, 0x00, 0x80, 0x81}},
      {"5: an automatic stop is a plain stitch", {{{0, 0}, {5, 0, 5}, {6, 0}}},
       {0x05, 0x00, 0x01, 0x00, 0x80, 0x81}},
      {"6: a marker", {{{0, 0}, {0, 0, 6}}}, {0x80, 0x80, 0x20, 0x00, 0x80, 0x81}},
      {"7: a stitch of the A1 kind", {{{0, 0}, {1, 1, 7}, {2, 2, 7}}},
       {0x80, 0xA1, 0x01, 0x01, 0x80, 0xA1, 0x01, 0x01, 0x80, 0x81}},
      {"8: a stitch of the A0 kind", {{{0, 0}, {-1, 1, 8}}}, {0x80, 0xA0, 0xFF, 0x01, 0x80, 0x81}},
      {"a plain stitch after a run first leaves the run", {{{0, 0}, {1, 1, 7}, {2, 2, 0}}},
       {0x80, 0xA1, 0x01, 0x01, 0x80, 0x80, 0x00, 0x00, 0x01, 0x01, 0x80, 0x81}},
      {"3: a single entry writes only the end", {{{4, 4}}}, {0x80, 0x81}},
  };
  for (const SEncodeCase& c : cases) {
    std::vector<std::unique_ptr<UEPExp::CDesign>> designs;
    designs.push_back(makeDesign(c.layers));
    // The vector is moved into the combined design, so it is built anew for each case.
    auto combined = combine(std::move(designs));
    EXPECT_EQ(vyxtest::encode(*combined), c.bytes) << c.what;
  }
}

TEST(ExpEncoding, AnEmptyCombinedDesignWritesOnlyTheEnd) {
  UEPExp::CCombinedDesign combined;
  EXPECT_EQ(vyxtest::encode(combined), (TBytes{0x80, 0x81}));
}

// The boundary is a thread change without movement followed by a stop, which the reader takes as
// the start of a design. It carries no movement, so a gap has to be crossed before it.
TEST(ExpEncoding, DesignsAreSeparatedByABoundaryWithAJumpOnlyForAGap) {
  // In the second case the first design ends at (5, 0) and the next begins at (10, -3), so the
  // jump is (5, -3), written as 80 04 05 FD. The reader takes 04 as a jump like 02.
  const struct {
    const char* what;
    std::vector<SPoint> second;
    TBytes bytes;
  } cases[] = {
      {"no gap", {{5, 0}, {6, 0}},
       {0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00, 0x80, 0x81}},
      {"a gap", {{10, -3}, {11, -3}},
       {0x05, 0x00, 0x80, 0x04, 0x05, 0xFD, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00,
        0x80, 0x81}},
  };
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<UEPExp::CDesign>> designs;
    designs.push_back(makeDesign({{{0, 0}, {5, 0}}}));
    // The second design's first entry gives no bytes of its own; only the step from it to the next
    // entry, (1, 0), follows the boundary.
    designs.push_back(makeDesign({c.second}));
    auto combined = combine(std::move(designs));
    EXPECT_EQ(vyxtest::encode(*combined), c.bytes) << c.what;
  }
}

// A step has to fit a signed byte, and 300 does not. It becomes four pieces of 75, or 4B: three
// hidden jumps, with the last piece still a stitch.
TEST(ExpEncoding, LongMovesAreSplitBeforeWritingAndNothingIsTruncated) {
  std::vector<std::unique_ptr<UEPExp::CDesign>> designs;
  designs.push_back(makeDesign({{{0, 0}, {300, 0}}}));
  auto combined = combine(std::move(designs));
  EXPECT_EQ(vyxtest::encode(*combined),
            (TBytes{0x80, 0x02, 0x4B, 0x00, 0x80, 0x02, 0x4B, 0x00, 0x80, 0x02, 0x4B, 0x00, 0x4B, 0x00, 0x80, 0x81}));
  // Checked after the encoding on purpose, because writing changes the design itself by inserting
  // the hidden jumps.
  EXPECT_EQ(vyxtest::designsOf(*combined),
            (std::vector<TDesignPoints>{{{{0, 0}, {75, 0, 1, false}, {150, 0, 1, false}, {225, 0, 1, false}, {300, 0}}}}))
      << "the design keeps its moves split";
}

TEST(ExpEncoding, ALongMoveToAnotherLayerIsSplitWithAHiddenJumpWhereTheLayerChanges) {
  std::vector<std::unique_ptr<UEPExp::CDesign>> designs;
  // The step (127, -127) is written whole as 7F 81. The move to the next layer is (173, 127),
  // which is too long for the thread change.
  designs.push_back(makeDesign({{{0, 0}, {127, -127}}, {{300, 0, 1}, {301, 0}}}));
  auto combined = combine(std::move(designs));
  // The thread change moves 173: the layer then starts with a hidden jump
  // where the last one ended, and the move goes on in two jumps.
  const TBytes bytes = vyxtest::encode(*combined);
  // The thread change carries 0, 0 and the move follows as (86, 63) and (87, 64), together (173,
  // 127).
  EXPECT_EQ(bytes, (TBytes{0x7F, 0x81, 0x80, 0x01, 0x00, 0x00, 0x80, 0x02, 0x56, 0x3F, 0x80, 0x02, 0x57, 0x40,
                           0x01, 0x00, 0x80, 0x81}));
}

// Decoded, written and decoded again: the same designs, layers and relative
// positions; automatic stops come back as stitches, hidden jumps as jumps.
TEST(ExpRoundTrip, WrittenDesignsReadBackWithTheirLayersPositionsAndKinds) {
  std::vector<std::unique_ptr<UEPExp::CDesign>> designs;
  // This covers each kind that carries a step, with a run that is left again at (133, 93). The
  // design starts at (100, 100), and that start is not written.
  designs.push_back(makeDesign({{{100, 100}, {110, 100, 0}, {120, 100, 5}, {120, 100, 4}, {120, 100, 6}},
                              {{130, 90, 1}, {131, 91, 7}, {132, 92, 7}, {133, 93, 0}, {140, 90, 8}},
                              {{140, 90, 1}, {145, 95, 0, false}, {150, 100, 1}}}));
  // Starts where the first design ends, so no jump for a gap is written, which would read back as
  // one more entry.
  designs.push_back(makeDesign({{{150, 100}, {160, 110}}, {{170, 120, 1}, {180, 120}}}));
  auto combined = combine(std::move(designs));
  const auto again = vyxtest::decodeBytes(vyxtest::encode(*combined));
  // The positions come back less (100, 100): (145, 95) becomes (45, -5), and as it was hidden it
  // returns as a visible jump. The automatic stop of kind 5 at (120, 100) returns as a stitch.
  EXPECT_EQ(vyxtest::designsOf(*again),
            (std::vector<TDesignPoints>{
                {{{0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 4}, {20, 0, 6}},
                 {{30, -10, 1}, {31, -9, 7}, {32, -8, 7}, {33, -7, 0}, {40, -10, 8}},
                 {{40, -10, 1}, {45, -5, 1}, {50, 0, 1}}},
                {{{50, 0}, {60, 10}}, {{70, 20, 1}, {80, 20}}}}));
}

TEST(ExpRoundTrip, DecodingWritingAndDecodingAgainKeepsWhatWasDecoded) {
  // These contain a long jump that must be split, an ignored token inside a run, and a boundary
  // followed by another thread change.
  const TBytes streams[] = {
      {0x0A, 0x05, 0x80, 0x81},
      {0x80, 0x02, 0x0A, 0x00, 0x05, 0x05, 0x80, 0x81},
      {0x80, 0x82, 0x01, 0x00, 0xFF, 0xFF, 0x05, 0x05},
      {0x80, 0xA1, 0x01, 0x01, 0x02, 0x02, 0x80, 0x33, 0x03, 0x03, 0x80, 0xA0, 0x01, 0x00, 0x80, 0x81},
      {0x05, 0x00, 0x80, 0x80, 0x20, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00},
      {0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00, 0x80, 0x01, 0x10, 0x10, 0x02, 0x02},
  };
  for (const TBytes& stream : streams) {
    const auto first = vyxtest::decodeBytes(stream);
    const auto written = vyxtest::encode(*first);
    const auto second = vyxtest::decodeBytes(written);
    // Taken after the encoding, so that it includes the hidden jumps the encoding put into the
    // first design.
    auto expected = vyxtest::designsOf(*first);
    // Hidden jumps the writing inserted read back as visible jumps, and a
    // design's first entry takes the kind the stream's first step gives it.
    for (auto& design : expected) {
      for (auto& layer : design)
        for (SPoint& point : layer)
          if (!point.visible) point = {point.x, point.y, 1, true};
      // The third stream shows this: its long jump leaves the start entry a stitch when first
      // read, but it is written as 80 02 jumps, and a leading 80 02 marks the start entry as a
      // jump.
      if (design[0].size() > 1 && design[0][1].kind == 1) design[0][0].kind = 1;
    }
    EXPECT_EQ(vyxtest::designsOf(*second), expected) << ::testing::PrintToString(stream);
    // After one round the bytes are stable, so repeated loading and saving does not make a file
    // drift.
    EXPECT_EQ(vyxtest::encode(*second), written) << "a second round writes the same bytes";
  }
}

}  // namespace

namespace {

// Reading belongs to the single design and writing to the combined one. The opposite calls end in
// an assertion, and the source it names shows which class refused.
TEST(DesignStreaming, ASingleDesignIsNeverWrittenNorACombinedDesignRead) {
  UEPExp::CDesign design;
  UEPExp::CCombinedDesign combined;
  std::string out;
  SERI::CBinaryBufferWriter writer(out);
  SERI::CObj2ByteStream output(&writer);
  const std::uint8_t byte = 0;
  // The buffer holds one byte only to give the reader something valid to stand on.
  SERI::CBinaryBufferReader reader(&byte, 1);
  SERI::CByteStream2Obj input(&reader);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { design.write(output); }), "uepexp/defaultconfig/cdesign");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { combined.read(input); }), "uepexp/defaultconfig/ccombineddesign");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { combined.insertDesign(nullptr, 0); }),
            "uepexp/defaultconfig/ccombineddesign");
  EXPECT_EQ(design.getClassName(), std::string("CDesign"));
  // The combined design reports the same class name as a single one, so the name cannot tell them
  // apart.
  EXPECT_EQ(combined.getClassName(), std::string("CDesign"));
}

}  // namespace
}  // namespace exp_encode_test
