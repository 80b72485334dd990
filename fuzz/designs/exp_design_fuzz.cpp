// Expanded-format design files come from cards and hosts: whatever the
// bytes, they decode without a crash into designs whose positions stay in
// range, the designs written back read back by the round-trip rule
// (round_trip_rule.h), and a second round reads back the same again. Any
// broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "designs/uepexp/uepexp_trace.h"
#include "fuzz_target.h"
#include "round_trip_rule.h"
#include "serialization/seri/trace.h"

namespace exp_design_fuzz {

static int fuzzInitialize(int*, char***) {
  UEPExp::traceSource().setLevel(TCSI::eTraceOff);
  // A damaged design's refusal is the streamer's warning.
  SERI::getTraceSource().setLevel(TCSI::eTraceOff);
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const auto first = vyxtest::decodeBytes(data, size);
  for (const auto& design : vyxtest::designsOf(*first)) {
    vyxfuzz::check(!design.empty());
    for (const auto& layer : design) {
      vyxfuzz::check(!layer.empty());
      for (const vyxtest::SPoint& point : layer) {
        vyxfuzz::check(std::abs(point.x) <= 8388607.0f && std::abs(point.y) <= 8388607.0f);
      }
    }
  }
  const auto second = vyxfuzz::checkRoundTrip(*first);
  const auto third = vyxtest::decodeBytes(vyxtest::encode(*second));
  vyxfuzz::check(vyxtest::designsOf(*third) == vyxtest::designsOf(*second));
  return 0;
}

VYX_FUZZ_TARGET(exp_design_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace exp_design_fuzz
