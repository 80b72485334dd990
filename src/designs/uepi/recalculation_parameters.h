// What the user chose for the recalculation of a scaled design's stitch data;
// every design keeps a copy and hands it to its recalculation.
#pragma once

#include <cstdint>

namespace UEPI {

struct CRecalculationParameters {
  float maximumLength = 8.0f;
  std::uint8_t maximumLengthEnabled = 0;
  float lengthDivisor = 1.0f;
  // Set while a design must not be recalculated (after it is made, and after
  // a recalculated result is applied).
  std::uint8_t suppressed = 0;

  // Whether a recalculation would change anything.
  bool isActive() const noexcept {
    return suppressed == 0 && (maximumLengthEnabled != 0 || lengthDivisor != 1.0f);
  }
};

}  // namespace UEPI
