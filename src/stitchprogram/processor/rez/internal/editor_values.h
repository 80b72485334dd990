// What the sewing editors read of the patterns and segments they rebuild: a
// pattern's settings held as operands or as its own parameters, the settings
// a segment inherits, and the pattern's vertical mirror that every rebuild
// runs inside of. A stitch program is input, so a missing value is its
// default, never a crash.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/internal/creator_values.h"
#include "stitchprogram/processor/rez/sewing_editor.h"

namespace REZ::editorvalues {

// The elongation styles of a segment: a satin column, whose stitches
// alternate between its two sides, and any other segment (the default).
inline constexpr std::int32_t kSatinStyle = 1;
inline constexpr std::int32_t kStepStyle = 2;

// Below this a needle swing counts as none: it is not spread.
inline constexpr double kNoSwing = 1e-6;

// A share of the swing for each of the parts; none for a swing of nothing.
inline double shareOf(double swing, std::int32_t parts) {
  return std::fabs(swing) > kNoSwing ? swing / parts : 0.0;
}

// The effective TEMP value of the element's parameter of the id, or of its
// nearest ancestor's.
inline std::optional<double> inheritedValue(const AElement* element, std::int32_t id) {
  if (element == nullptr) return std::nullopt;
  return segmentvalues::temporaryOf(element->findProperty(id));
}

// A whole-number setting (the stored type is long), or the default.
inline std::int32_t wholeOr(const std::optional<double>& value, std::int32_t fallback) {
  return value ? static_cast<std::int32_t>(*value) : fallback;
}

// The segment's elongation style, its own or inherited; a step segment
// unless it says otherwise.
inline std::int32_t elongationStyleOf(const AElement* segment) {
  return wholeOr(inheritedValue(segment, PARI::SEW_ELONGATION_STYLE), kStepStyle);
}

// The pattern's operand for the vertical mirror is true. A mirrored pattern
// is rebuilt unmirrored: the editors work on the design's own orientation.
inline bool isMirroredVertically(const AElement* pattern) {
  return creatorvalues::isTrue(
      creatorvalues::operandValue(pattern, PARI::SEW_PATTERN_MIRROR_VERTICAL));
}

// The pattern's own vertical mirror, turned once; twice restores it.
inline void mirrorPattern(const TElementPtr& pattern) {
  if (!pattern.isNull()) pattern->mirrorVertical(0.0F, 0.0F, 0, 0);
}

// A stitch's step; 0 for a missing stitch.
inline double xOf(const TElementPtr& action) { return action.isNull() ? 0.0 : action->getX(); }
inline double yOf(const TElementPtr& action) { return action.isNull() ? 0.0 : action->getY(); }

// The segment's last stitch also carries the X at which the next segment
// begins (the first segment's, after the last one), keeping its feed.
inline bool joinNextSegment(CSwcEditor& editor, std::int32_t pattern, std::int32_t segment,
                            std::int32_t last) {
  const TElementPtr action = editor.getAction(pattern, segment, last);
  return editor.setActionPosition(
      pattern, segment, last,
      xOf(action) + xOf(editor.getFirstActionOfNextSegment(pattern, segment)), yOf(action));
}

}  // namespace REZ::editorvalues
