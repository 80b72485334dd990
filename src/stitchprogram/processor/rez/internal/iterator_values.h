// Reading the values the command iterator decides by, beside the creator's
// (creator_values.h: an element's own parameters and operands): the control
// inputs found up the tree and a pattern's type. A stored stitch program is
// input, so a missing value is an answer (none), never a crash.
#pragma once

#include <cstdint>
#include <optional>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/internal/segment_values.h"

namespace REZ::iteratorvalues {

// The effective TEMP value of the control input of the id found from the
// element up the tree (the machine's inputs at the root).
inline std::optional<double> linkValue(const AElement* element, std::int32_t id) {
  if (element == nullptr) return std::nullopt;
  return segmentvalues::temporaryOf(element->findControlInputLink(id));
}

// A pattern's `SEW_PATTERN_TYPE`, found up the tree.
inline std::optional<std::int32_t> patternTypeOf(const AElement* element) {
  if (element == nullptr) return std::nullopt;
  const auto type = segmentvalues::temporaryOf(
      PARI::TParameterConstPtr(element->findProperty(PARI::SEW_PATTERN_TYPE)));
  if (!type) return std::nullopt;
  return static_cast<std::int32_t>(*type);
}

// The parameter's effective TEMP value, its minimum or its maximum is a
// number other than 0.
inline bool isAnyNonZero(const PARI::TParameterConstPtr& parameter) {
  const auto nonZero = [](std::optional<double> value) { return value && *value != 0.0; };
  return nonZero(segmentvalues::temporaryOf(parameter)) ||
         nonZero(segmentvalues::numberOf(parameter->getMin())) ||
         nonZero(segmentvalues::numberOf(parameter->getMax()));
}

}  // namespace REZ::iteratorvalues
