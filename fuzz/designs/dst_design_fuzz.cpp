// DST design files come from cards and hosts: whatever the bytes, they
// decode without a crash into one design of stitches and jumps, each layer
// starting with a jump, no record moving more than 121 in an axis and no
// more entries than records; written as an expanded stitch stream, the
// design reads back by the round-trip rule (round_trip_rule.h). Any broken
// rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "designs/uepexp/dst_design.h"
#include "designs/uepexp/uepexp_trace.h"
#include "round_trip_rule.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto combined = vyxtest::decodeBytes<UEPExp::CDSTDesign>(data, size);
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
