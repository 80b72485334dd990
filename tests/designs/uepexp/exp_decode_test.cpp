// Reading the expanded stitch format: byte strings and the designs, layers
// and entries (x, y, kind, visibility) they decode to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designs/uepexp/design.h"
#include "designs/uepexp/design_stream.h"
#include "support/trace_capture.h"

namespace exp_decode_test {
namespace {

using vyxtest::SColour;
using vyxtest::SPoint;
using vyxtest::TBytes;
using vyxtest::TDesignPoints;

// One input and the result it must give. The result nests designs, then layers, then entries, so a
// plain stream needs four opening braces before its first number.
struct SDecodeCase {
  // Printed when the case fails, as the byte strings alone are hard to tell apart.
  const char* what;
  TBytes bytes;
  std::vector<TDesignPoints> designs;
};

// The table is built on the first call and handed out by reference. Positions are running sums of
// signed byte pairs: 0A 05 moves to (10, 5), then F6 FB, which is (-10, -5), moves back to (0, 0).
const std::vector<SDecodeCase>& decodeCases() {
  // Kinds expected here are 0 stitch, 1 jump, 4 stop, 6 marker, 7 for an A1 run and 8 for an A0
  // run. A long jump takes a high and a low byte for x, then for y, both signed: 00 C8 gives 0 *
  // 256 - 56 = -56, and FF 38 gives -256 + 56 = -200. A stream cut short still yields the entries
  // read before the cut.
  static const std::vector<SDecodeCase> cases{
      {"an empty stream", {}, {{{{0, 0, 0}}}}},
      {"stitches", {0x0A, 0x05, 0xF6, 0xFB, 0x80, 0x81}, {{{{0, 0, 0}, {10, 5, 0}, {0, 0, 0}}}}},
      {"a leading jump marks the first entry and is read as a jump",
       {0x80, 0x02, 0x0A, 0x00, 0x05, 0x05, 0x80, 0x81},
       {{{{0, 0, 1}, {10, 0, 1}, {15, 5, 0}}}}},
      {"every even token up to 0E is a jump", {0x80, 0x0E, 0x01, 0x02, 0x80, 0x81}, {{{{0, 0, 1}, {1, 2, 1}}}}},
      {"a long jump with signed bytes", {0x80, 0x82, 0x01, 0x00, 0xFF, 0xFF}, {{{{0, 0, 0}, {256, -257, 1}}}}},
      {"a long jump's low byte is signed too", {0x80, 0x82, 0x00, 0xC8, 0xFF, 0x38},
       {{{{0, 0, 0}, {-56, -200, 1}}}}},
      {"a run of A1 stitches", {0x80, 0xA1, 0x01, 0x01, 0x02, 0x02, 0x80, 0x81},
       {{{{0, 0, 0}, {1, 1, 7}, {3, 3, 7}}}}},
      {"a run of A0 stitches returns to normal at a token, which is read again",
       {0x80, 0xA0, 0x01, 0x01, 0x80, 0x02, 0x05, 0x00, 0x03, 0x00},
       {{{{0, 0, 0}, {1, 1, 8}, {6, 1, 1}, {9, 1, 0}}}}},
      {"an ignored control code ends a run", {0x80, 0xA1, 0x01, 0x01, 0x80, 0x80, 0x00, 0x00, 0x02, 0x02},
       {{{{0, 0, 0}, {1, 1, 7}, {3, 3, 0}}}}},
      {"an unknown token is passed over", {0x05, 0x00, 0x80, 0x33, 0x05, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}}},
      {"a marker at the position", {0x05, 0x00, 0x80, 0x80, 0x20, 0x00, 0x01, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}, {5, 0, 6}, {6, 0, 0}}}}},
      {"a stop at the position", {0x05, 0x00, 0x80, 0x80, 0x07, 0x00, 0x01, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}, {5, 0, 4}, {6, 0, 0}}}}},
      {"a thread change starts a layer with a jump",
       {0x05, 0x00, 0x80, 0x01, 0x02, 0x02, 0x03, 0x00, 0x80, 0x81},
       {{{{0, 0, 0}, {5, 0, 0}}, {{7, 2, 1}, {10, 2, 0}}}}},
      {"a stop right after a thread change is a design boundary",
       {0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00, 0x80, 0x81},
       {{{{0, 0, 0}, {5, 0, 0}}}, {{{5, 0, 0}, {8, 0, 0}}}}},
      {"the next design goes on from the thread change's position",
       {0x05, 0x00, 0x80, 0x01, 0x02, 0x03, 0x80, 0x80, 0x07, 0x00, 0x80, 0x02, 0x01, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}}}, {{{7, 3, 1}, {8, 3, 1}}}}},
      {"a lone stop without a previous layer is ignored", {0x80, 0x80, 0x07, 0x00, 0x05, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}}}}},
      {"the end token 80 81 ends the stream", {0x05, 0x00, 0x80, 0x81, 0x05, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}}}}},
      {"the end token 80 10 ends the stream", {0x05, 0x00, 0x80, 0x10, 0x05, 0x00},
       {{{{0, 0, 0}, {5, 0, 0}}}}},
      {"a byte left alone at the end", {0x05, 0x00, 0x07}, {{{{0, 0, 0}, {5, 0, 0}}}}},
      {"a long jump cut short", {0x80, 0x82, 0x01, 0x00, 0x02}, {{{{0, 0, 0}}}}},
      {"a token without its pair", {0x05, 0x00, 0x80, 0x01}, {{{{0, 0, 0}, {5, 0, 0}}}}},
  };
  return cases;
}

// Only the decoded result is compared here. Whether a stream counts as damaged is a separate
// answer, so cut streams appear in this table with a usable design.
TEST(ExpDecoding, ByteStringsGiveTheirDesignsLayersAndEntries) {
  for (const SDecodeCase& c : decodeCases()) {
    // A fresh combined design for each case, so nothing carries over from the previous stream.
    const auto combined = vyxtest::decodeBytes(c.bytes);
    EXPECT_EQ(vyxtest::designsOf(*combined), c.designs) << c.what;
  }
}

// An empty string means the stream is accepted. A missing end token is no damage by itself; a cut
// inside a pair, token or long jump is.
TEST(ExpDecoding, AStreamCutInAPairOrATokenOrWithoutStitchIsRefusedAsDamaged) {
  // The cut streams begin with the stitch 05 00, so their message can only come from the cut and
  // not from a lack of stitches. A run counts as stitches, while jumps, stops and markers do not.
  // For 80 82 the message depends on how much follows: nothing, one whole pair, or a pair and a
  // single byte give three different places.
  const vyxtest::SRefusalCase cases[] = {
      {"stitches and the end token", {0x0A, 0x05, 0xF6, 0xFB, 0x80, 0x81}, ""},
      {"the other end token", {0x05, 0x00, 0x80, 0x10}, ""},
      {"pairs after the end token are not read", {0x05, 0x00, 0x80, 0x81, 0x05}, ""},
      {"a stitch in the second design only",
       {0x80, 0x02, 0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00, 0x80, 0x81}, ""},
      {"a run of A1 stitches", {0x80, 0xA1, 0x01, 0x01, 0x80, 0x81}, ""},
      {"stitches up to the end of the file, without the end token", {0x0A, 0x05, 0xF6, 0xFB}, ""},
      {"a jump and a run up to the end of the file", {0x05, 0x00, 0x80, 0x02, 0x01, 0x00, 0x80, 0xA1, 0x01, 0x01},
       ""},
      {"an empty stream", {}, "the design holds no stitch"},
      {"a byte left alone at the end", {0x05, 0x00, 0x07}, "the file ends inside a pair of bytes"},
      {"a token without its pair", {0x05, 0x00, 0x80, 0x01}, "the file ends after a token without the pair it takes"},
      {"a jump token without its pair", {0x05, 0x00, 0x80, 0x02}, "the file ends after a token without the pair it takes"},
      {"a control token without its pair", {0x05, 0x00, 0x80, 0x80},
       "the file ends after a token without the pair it takes"},
      {"a long jump cut short", {0x05, 0x00, 0x80, 0x82, 0x01, 0x00, 0x02}, "the file ends inside a pair of bytes"},
      {"a long jump without its pairs", {0x05, 0x00, 0x80, 0x82},
       "the file ends after a token without the pair it takes"},
      {"a long jump without its second pair", {0x05, 0x00, 0x80, 0x82, 0x01, 0x00}, "the file ends inside a long jump"},
      {"the end token alone", {0x80, 0x81}, "the design holds no stitch"},
      {"jumps, a stop and a marker only",
       {0x80, 0x02, 0x05, 0x00, 0x80, 0x80, 0x07, 0x00, 0x80, 0x80, 0x20, 0x00, 0x80, 0x81},
       "the design holds no stitch"},
  };
  for (const auto& c : cases) EXPECT_EQ(vyxtest::refusalOf(c.bytes), c.refusal) << c.what;
}

TEST(ExpDecoding, EveryDesignStartsWithTheFirstColourAndLayersDeriveTheirsModulo255) {
  // Three thread changes give the first design four layers. The fourth is followed by a stop, so
  // it is a boundary and opens the second design instead of a fifth layer.
  const TBytes bytes{0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00,
                     0x01, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x80, 0x81};
  const auto combined = vyxtest::decodeBytes(bytes);
  ASSERT_EQ(vyxtest::designsOf(*combined).size(), 2u);
  // From layer to layer the colour grows by (60, 90, 80) modulo 255: 255 + 60 = 315 gives 60, and
  // 230 + 80 = 310 gives 55. The fifth colour belongs to the second design and is the first colour
  // again.
  EXPECT_EQ(vyxtest::coloursOf(*combined),
            (std::vector<SColour>{{255, 30, 150}, {60, 120, 230}, {120, 210, 55}, {180, 45, 135}, {255, 30, 150}}));
}

TEST(ExpDecoding, AnUnknownTokenWritesOneWarningAndChangesNothingElse) {
  // The capture has to exist before the decoding, or the warning would be written before anyone
  // listens.
  vyxtest::CTraceCapture trace;
  const auto with = vyxtest::decodeBytes(TBytes{0x05, 0x00, 0x80, 0x33, 0x05, 0x00, 0x80, 0x81});
  // The same stream with 80 33 taken out, which serves as the expected result.
  const auto without = vyxtest::decodeBytes(TBytes{0x05, 0x00, 0x05, 0x00, 0x80, 0x81});
  EXPECT_EQ(trace.count("Unknown Token in EXP-Stream: 1 token of design"), 1u);
  // One line for both decodings together, so the stream without the token wrote nothing.
  EXPECT_EQ(trace.lines.size(), 1u);
  EXPECT_EQ(vyxtest::designsOf(*with), vyxtest::designsOf(*without));
}

// The count is kept for each design and written once, so a damaged file cannot flood the trace
// with a line per token.
TEST(ExpDecoding, ManyUnknownTokensWriteOneLineADesignWithTheirCount) {
  vyxtest::CTraceCapture trace;
  // Two designs of a stream, with 202 and 3 unknown tokens among stitches.
  TBytes bytes;
  for (int i = 0; i < 202; ++i) bytes.insert(bytes.end(), {0x01, 0x00, 0x80, 0x55});
  // A thread change followed directly by a stop, which ends the first design and with it the first
  // count.
  bytes.insert(bytes.end(), {0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00});
  // Here the token comes before its stitch, so the second design starts with an unknown token.
  for (int i = 0; i < 3; ++i) bytes.insert(bytes.end(), {0x80, 0xF0, 0x00, 0x01});
  const auto combined = vyxtest::decodeBytes(bytes);
  const auto designs = vyxtest::designsOf(*combined);
  ASSERT_EQ(designs.size(), 2u);
  // 202 stitches and the entry at the start position make 203; the second design has 3 + 1 = 4.
  EXPECT_EQ(designs[0][0].size(), 203u) << "every stitch beside the tokens";
  EXPECT_EQ(designs[1][0].size(), 4u);
  // This matches the common beginning of both lines. The two checks after it pin the number in
  // each, so 202 and 3 are not added up to 205.
  EXPECT_EQ(trace.count("Unknown Token in EXP-Stream"), 2u);
  EXPECT_EQ(trace.count("Unknown Token in EXP-Stream: 202 tokens of design"), 1u);
  EXPECT_EQ(trace.count("Unknown Token in EXP-Stream: 3 tokens of design"), 1u);
}

// Files as other programs write them: plain stitches, then the end of the
// file, without 80 81.
TEST(ExpDecoding, AFileOfStitchesWithoutTheEndTokenReadsWhole) {
  // The largest count gives 200,000 bytes, to show that the length of a file does not cut the
  // reading short.
  for (const std::int32_t stitches : {10, 10'000, 100'000}) {
    TBytes bytes;
    bytes.reserve(static_cast<std::size_t>(stitches) * 2);
    // Zig-zags of 3 to the right, 20 up and down: the last stitch ends at
    // (3 * stitches, 0) or 20 above it.
    for (std::int32_t i = 0; i < stitches; ++i) {
      bytes.push_back(0x03);
      // 0x14 is 20 and 0xEC is -20 as a signed byte, so two stitches bring y back to 0.
      bytes.push_back(i % 2 == 0 ? 0x14 : 0xEC);
    }
    // Starts with a text of its own, so that an empty string afterwards proves the call has
    // written to it.
    std::string refusal = "not read";
    const auto combined = vyxtest::decodeBytes(bytes, &refusal);
    EXPECT_EQ(refusal, "") << stitches;
    const auto designs = vyxtest::designsOf(*combined);
    // The asserts stop the test before the indexing below could reach past the end.
    ASSERT_EQ(designs.size(), 1u) << stitches;
    ASSERT_EQ(designs[0].size(), 1u) << stitches;
    // One more than the stitches, for the entry at the start position.
    ASSERT_EQ(designs[0][0].size(), static_cast<std::size_t>(stitches) + 1) << stitches;
    // Exact comparison works because these sums are whole numbers a float holds exactly, up to
    // 300,000.
    EXPECT_EQ(designs[0][0].back(),
              (SPoint{3.0f * static_cast<float>(stitches), stitches % 2 == 0 ? 0.0f : 20.0f, 0}))
        << stitches;
  }
}

// Decoding ends at the first position out of range and keeps the design so far.
TEST(ExpDecoding, APositionBeyondTheFloatRangeEndsDecodingKeepingWhatCameBefore) {
  vyxtest::CTraceCapture trace;
  // Each long jump moves 32639 (256 * 127 + 127) in x: 257 of them stay
  // within 8,388,607, the 258th would not.
  TBytes bytes;
  // 257 jumps reach 257 * 32639 = 8,388,223. The next would reach 8,420,862, so the last three of
  // the 260 are not taken.
  for (int i = 0; i < 260; ++i) bytes.insert(bytes.end(), {0x80, 0x82, 0x7F, 0x7F, 0x00, 0x00});
  const auto combined = vyxtest::decodeBytes(bytes);
  const auto designs = vyxtest::designsOf(*combined);
  ASSERT_EQ(designs.size(), 1u);
  // The start entry and 257 jumps.
  ASSERT_EQ(designs[0][0].size(), 258u);
  EXPECT_EQ(designs[0][0].back(), (SPoint{257.0f * 32639, 0, 1}));
  // One line, although three jumps were left over: decoding ends at the first and does not try the
  // others.
  EXPECT_EQ(trace.count("out of range, decoding ends"), 1u);
}

// The stream is left where the designs' bytes end, so that what follows
// them is read from there.
TEST(ExpDecoding, TheStreamStandsBehindTheLastBytesTheDesignsTook) {
  // The expected number is the count of bytes consumed. The end token is included, and so is a
  // single byte at the end. The last case adds up to 2 + 4 + 4 + 2 + 2 = 14, which leaves 01 00
  // unread.
  const vyxtest::SPositionCase cases[] = {
      {"the end token 80 81 before more pairs", {0x05, 0x00, 0x80, 0x81, 0x05, 0x00}, 4},
      {"the end token 80 10 before more pairs", {0x05, 0x00, 0x80, 0x10, 0x05, 0x00, 0x80, 0x81}, 4},
      {"no end token", {0x05, 0x00, 0x06, 0x00}, 4},
      {"a byte left alone at the end", {0x05, 0x00, 0x07}, 3},
      {"a long jump cut short", {0x80, 0x82, 0x01, 0x00, 0x02}, 5},
      {"two designs, then the end token", {0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x03, 0x00,
                                           0x80, 0x81, 0x01, 0x00},
       14},
  };
  for (const auto& c : cases) EXPECT_EQ(vyxtest::positionAfterReading(c.bytes), c.position) << c.what;
}

// The first reading leaves two layers, the second needs only one, so a leftover layer would show
// up in the comparison.
TEST(ExpDecoding, ReadingAgainReplacesWhatTheDesignHeld) {
  const auto combined = vyxtest::decodeBytes(TBytes{0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x05, 0x00});
  UEPExp::CDesign* const design = combined->getFirstDesign();
  const TBytes again{0x01, 0x02};
  // Reads into the same design object, without going through the combined design.
  vyxtest::readDesign(*design, again.data(), again.size());
  EXPECT_EQ(vyxtest::designsOf(*combined), (std::vector<TDesignPoints>{{{{0, 0, 0}, {1, 2, 0}}}}));
  // The rectangle is left, top, right, bottom with y pointing up: the entries (0, 0) and (1, 2)
  // give 0, 2, 1, 0.
  EXPECT_EQ(design->getExtent(false), UEPI::CDesignRect(0, 2, 1, 0)) << "the caches were emptied";
}

TEST(ExpDecoding, DesignsStartedByTheDecoderShareTheOwnerAndGetNewIds) {
  // Two boundaries in a row give three designs, the last two holding no stitch of their own.
  const auto combined = vyxtest::decodeBytes(
      TBytes{0x05, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0x80, 0x07, 0x00});
  const UEPExp::CDesign* const first = combined->getFirstDesign();
  // Both links are asserted first, since the checks below follow them.
  ASSERT_NE(first->getNext(), nullptr);
  ASSERT_NE(first->getNext()->getNext(), nullptr);
  EXPECT_EQ(first->getNext()->getOwner(), combined.get());
  // The ids are consecutive, so no other design may be created between the first and the last of
  // this stream.
  EXPECT_EQ(first->getNext()->getDesignId(), first->getDesignId() + 1);
  EXPECT_EQ(first->getNext()->getNext()->getDesignId(), first->getDesignId() + 2);
}

}  // namespace
}  // namespace exp_decode_test
