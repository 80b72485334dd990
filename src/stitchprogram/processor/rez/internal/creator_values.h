// Reading the values the command creator works with: an element's own
// parameters and the operands (control inputs) it holds for a parameter id.
// A stitch program is input, so a missing element, operand or value is an
// answer (none), never a crash.
#pragma once

#include <cstdint>
#include <optional>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/internal/segment_values.h"

namespace REZ::creatorvalues {

// The levels of the tree, as `getLevel` answers them.
inline constexpr std::int32_t kCombination = 1;
inline constexpr std::int32_t kPattern = 2;
inline constexpr std::int32_t kSegment = 3;
inline constexpr std::int32_t kAction = 4;

// The effective TEMP value of the element's own parameter of the id.
inline std::optional<double> ownValue(const AElement* element, std::int32_t id) {
  if (element == nullptr) return std::nullopt;
  return segmentvalues::temporaryOf(element->getConstProperty(id));
}

// The effective TEMP value of the parameter of the operand the element holds
// for the id.
inline std::optional<double> operandValue(const AElement* element, std::int32_t id) {
  if (element == nullptr) return std::nullopt;
  return segmentvalues::temporaryOf(element->getControlInputLink(id));
}

// The element holds an operand for the id (whatever its value).
inline bool hasOperand(const AElement* element, std::int32_t id) {
  return element != nullptr && !element->getControlInputLink(id).isNull();
}

inline bool isTrue(const std::optional<double>& value) { return value && *value != 0.0; }

}  // namespace REZ::creatorvalues
