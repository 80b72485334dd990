// `IRezStitchManager`: the stitch manager of the sewing processor as the rest
// of the stitch supply reaches it. The stitch manager decides which
// combination the processor works on and keeps the utility stitches
// (securing and tie-up patterns) read from the storage device.
//
// Declared so far: what the command supplier asks of it. The utility
// patterns and the pattern index of the last loaded combination are reached
// through this interface too, so that the supplier does not depend on the
// stitch manager's class. The other operations join with the stitch manager.
#pragma once

#include <cstdint>

#include "stitchprogram/model/rez/element.h"

namespace REZ {

class IRezStitchManager {
 public:
  virtual ~IRezStitchManager() = default;

  // Rewinds the current combination to its start.
  virtual void restartCombination() = 0;

  // The pattern index given with the last loaded combination; -1 before one.
  virtual std::int32_t getLoadedPatternIndex() const = 0;

  // The utility combinations, each loaded on first request; none when the
  // storage device does not hold it.
  virtual TElementPtr getSecuringInLine() = 0;
  virtual TElementPtr getSecuringOnPosition() = 0;
  virtual TElementPtr getTieUpRegular() = 0;
  virtual TElementPtr getTieUpStepStitch() = 0;
  virtual TElementPtr getTieUpDecorative() = 0;
  virtual TElementPtr getTieUpButtonhole() = 0;
};

}  // namespace REZ
