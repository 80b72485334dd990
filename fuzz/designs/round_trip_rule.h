// Fuzz support for the design readers: what a combined design must read back
// as after it was written as an expanded stitch stream.
//
// Writing may split long moves first (the design keeps the hidden jumps);
// every entry of the walk, hidden ones included, then comes back at its
// position: hidden jumps and automatic stops as visible jumps and plain
// stitches, a design's first entry as a jump exactly when the stream's first
// pair for it is a jump, and a gap between two designs as one more jump at
// the end of the earlier design, where the later one starts.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design_stream.h"
#include "fuzz_target.h"

namespace vyxfuzz {

inline std::vector<vyxtest::TDesignPoints> readBackRule(const UEPExp::CCombinedDesign& written) {
  std::vector<vyxtest::TDesignPoints> designs = vyxtest::designsOf(written);
  for (auto& design : designs) {
    for (auto& layer : design) {
      for (vyxtest::SPoint& point : layer) {
        if (!point.visible) point = {point.x, point.y, UEPI::eStitchKindJump, true};
        if (point.kind == UEPI::eStitchKindTrim) point.kind = UEPI::eStitchKindStitch;
      }
    }
  }
  for (std::size_t d = 0; d < designs.size(); ++d) {
    auto& layers = designs[d];
    if (layers.empty() || layers[0].empty()) continue;
    const bool gap = d + 1 < designs.size() && !designs[d + 1].empty() && !designs[d + 1][0].empty() &&
                     (designs[d + 1][0][0].x != layers.back().back().x ||
                      designs[d + 1][0][0].y != layers.back().back().y);
    const bool single = layers.size() == 1 && layers[0].size() == 1;
    const bool leadingJump =
        single ? gap : layers[0].size() > 1 && layers[0][1].kind == UEPI::eStitchKindJump;
    if (gap) {
      const vyxtest::SPoint& start = designs[d + 1][0][0];
      layers.back().push_back({start.x, start.y, UEPI::eStitchKindJump, true});
    }
    layers[0][0].kind = leadingJump ? UEPI::eStitchKindJump : UEPI::eStitchKindStitch;
  }
  return designs;
}

// Whether an entry after a design's first one puts a stitch into the
// fabric: a visible plain, trimmed or special stitch.
inline bool sewsAStitch(const std::vector<vyxtest::TDesignPoints>& designs) {
  for (const auto& design : designs) {
    bool first = true;
    for (const auto& layer : design) {
      for (const vyxtest::SPoint& point : layer) {
        if (std::exchange(first, false) || !point.visible) continue;
        if (point.kind == UEPI::eStitchKindStitch || point.kind == UEPI::eStitchKindTrim ||
            point.kind == UEPI::eStitchKindSpecialA1 || point.kind == UEPI::eStitchKindSpecialA0) {
          return true;
        }
      }
    }
  }
  return false;
}

// Writes the combined design, reads the stream back and checks it against
// the rule: what the machine writes is never a damaged stream, and is
// refused only when it sews nothing. Answers what was read.
inline std::unique_ptr<UEPExp::CCombinedDesign> checkRoundTrip(UEPExp::CCombinedDesign& combined) {
  const vyxtest::TBytes written = vyxtest::encode(combined);
  std::string refusal;
  auto again = vyxtest::decodeBytes(written, &refusal);
  const std::vector<vyxtest::TDesignPoints> expected = readBackRule(combined);
  check(vyxtest::designsOf(*again) == expected);
  check(refusal == (sewsAStitch(expected) ? "" : "the design holds no stitch"));
  return again;
}

}  // namespace vyxfuzz
