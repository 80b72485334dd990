// DST design files come from cards and hosts: whatever the bytes, they
// decode without a crash into one design of stitches and jumps, each layer
// starting with a jump, no record moving more than 121 in an axis and no
// more entries than records; the stream is refused as a damaged design
// exactly for the reason the records themselves give (a cut header or
// record, no end record, no stitch); written as an expanded stitch stream,
// the design reads back by the round-trip rule (round_trip_rule.h). Any
// broken rule aborts, which the fuzzer reports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/uepexp_trace.h"
#include "fuzz_target.h"
#include "round_trip_rule.h"
#include "serialization/seri/trace.h"

namespace dst_design_fuzz {

namespace {

// The movement of a record, bit by bit: (byte, bit, dx, dy).
constexpr std::array<std::array<int, 4>, 20> kMoves{{
    {0, 0x01, 1, 0},   {0, 0x02, -1, 0},  {0, 0x04, 9, 0},   {0, 0x08, -9, 0},  {0, 0x80, 0, 1},
    {0, 0x40, 0, -1},  {0, 0x20, 0, 9},   {0, 0x10, 0, -9},  {1, 0x01, 3, 0},   {1, 0x02, -3, 0},
    {1, 0x04, 27, 0},  {1, 0x08, -27, 0}, {1, 0x80, 0, 3},   {1, 0x40, 0, -3},  {1, 0x20, 0, 27},
    {1, 0x10, 0, -27}, {2, 0x04, 81, 0},  {2, 0x08, -81, 0}, {2, 0x20, 0, 81},  {2, 0x10, 0, -81},
}};

// Why the bytes are a damaged design, from the records alone; empty when
// they are not. A position out of range ends the records like the end
// record does.
std::string refusalOf(const std::uint8_t* data, std::size_t size) {
  if (size < 512) return "the file ends inside the 512-byte DST header";
  const std::string noStitch = "the design holds no stitch";
  bool stitch = false;
  long long x = 0;
  long long y = 0;
  for (std::size_t at = 512;; at += 3) {
    if (at == size) return "the DST records end without the end record";
    if (at + 3 > size) return "the file ends inside a DST record";
    const std::uint8_t* const record = data + at;
    for (const auto& move : kMoves) {
      if ((record[move[0]] & move[1]) == 0) continue;
      x += move[2];
      y += move[3];
    }
    if (std::llabs(x) > 8388607 || std::llabs(y) > 8388607) return stitch ? "" : noStitch;
    if ((record[2] & 0x80) == 0) {
      stitch = true;
    } else if ((record[2] & 0x40) != 0 && record[0] == 0 && record[1] == 0 && (record[2] & 0x30) == 0x30) {
      return stitch ? "" : noStitch;
    }
  }
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  // A damaged design's refusal is the streamer's warning.
  SERI::getTraceSource().setLevel(TCSI::eTraceOff);
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  std::string refusal;
  const auto combined = vyxtest::decodeBytes<UEPExp::CDSTDesign>(data, size, &refusal);
  vyxfuzz::check(refusal == refusalOf(data, size));
  vyxfuzz::check(combined->getFirstDesign()->getReadFailure() == refusal);
  const auto designs = vyxtest::designsOf(*combined);
  vyxfuzz::check(designs.size() == 1);
  const std::size_t records = size > 512 ? (size - 512) / 3 : 0;
  std::size_t entries = 0;
  const vyxtest::SPoint* previous = nullptr;
  for (const auto& layer : designs[0]) {
    vyxfuzz::check(!layer.empty() && layer[0].kind == UEPI::eStitchKindJump);
    for (const vyxtest::SPoint& point : layer) {
      vyxfuzz::check(point.visible && (point.kind == UEPI::eStitchKindStitch || point.kind == UEPI::eStitchKindJump));
      if (previous != nullptr && &point != &layer[0]) {
        vyxfuzz::check(std::abs(point.x - previous->x) <= 121 && std::abs(point.y - previous->y) <= 121);
      }
      previous = &point;
      ++entries;
    }
  }
  vyxfuzz::check(entries <= records + 1);
  vyxfuzz::checkRoundTrip(*combined);
  return 0;
}

VYX_FUZZ_TARGET(dst_design_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace dst_design_fuzz
