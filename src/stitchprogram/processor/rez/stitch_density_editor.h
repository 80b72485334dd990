// `CSwcEditorElongationAndDensity`: the sewing editor that rebuilds the
// patterns of the combination about to be sewn for a new length (their size
// factor) and re-stitches their satin columns at a new stitch density.
//
// Unlike the elongation editor, which repeats stitches by a whole factor,
// this one resamples. Step segments (style 2) are rebuilt from their design
// stitches with every feed multiplied by the size factor, each stitch split
// into as many parts as the factor's whole part (one more where a part would
// still feed beyond the machine's Y range). A satin column (style 1) is
// re-stitched along its own outline: the design is laid out in absolute
// coordinates, the column's height divided into steps of the density, and
// for each step the needle goes to where the column's outline on the side it
// alternates to reaches that height (`findXAt`, `choosePair`). A density of
// more than half the column is replaced by half the column, and the
// processor's density input is told so the sewer sees the value sewn.
//
// Only the pattern the processor stands in is rebuilt; all of them when it
// stands in none. The stitch manager makes the editor on its stack with the
// element tree editor's combination set to the one to be sewn, calls
// `execute` once and takes the changed combination back.
#pragma once

#include <cstdint>

#include "stitchprogram/processor/rez/sewing_editor.h"

namespace REZ {

class CSwcEditorElongationAndDensity : public CSwcEditor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswceditorelongationanddensity";

  // The outline of a satin column laid out in absolute coordinates.
  struct SAbsoluteOutline {
    double absX = 0.0;
    double absY = 0.0;
    double lastY = 0.0;
    bool smallLastY = false;
    double minX = 0.0;
    double maxX = 0.0;
  };

  CSwcEditorElongationAndDensity(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager);
  ~CSwcEditorElongationAndDensity() override;

  // Rebuilds the processor's current pattern (every pattern without one);
  // false without an element tree editor or processor, or when an edit failed.
  bool execute() override;

  // ---- the steps ----
  // True for no pattern and for a pattern without a size factor.
  bool elongatePatternWithDensity(const TElementPtr& pattern, std::int32_t patternIndex);
  bool densityStepSegment(const TElementPtr& segment, double sizeFactor, std::int32_t segmentIndex,
                          std::int32_t patternIndex);
  bool densitySatinSegment(const TElementPtr& segment, double sizeFactor, std::int32_t segmentIndex,
                           std::int32_t patternIndex, float density, double nextX);

  // ---- the satin column's outline (on a copy's design stitches) ----
  // Turns the copy's design steps into absolute positions, the feeds scaled
  // by yScale and the last step moved by xOffset; false without a first
  // design stitch.
  static bool toAbsolute(const TElementPtr& copy, double xOffset, double yScale,
                         SAbsoluteOutline& outline);
  // The X at which the outline on the side the needle goes to reaches
  // y + step; searchIndex is where the search starts and ends.
  static double findXAt(const TElementPtr& copy, double y, double step, bool startsRight,
                        std::int32_t& searchIndex);
  // The two design stitches of the side the needle goes to, around the
  // search position; false (and both (0, 0)) when there is no such pair.
  static bool choosePair(const TElementPtr& copy, bool rightward, bool startsRight, std::int32_t c,
                         double& x1, double& y1, double& x2, double& y2);

  double getMachineRangeYMin() const noexcept { return machineRangeYMin; }
  double getMachineRangeYMax() const noexcept { return machineRangeYMax; }

 private:
  // The Y range one stitch may span; set by `execute` from the machine.
  double machineRangeYMin = -100.0;
  double machineRangeYMax = 100.0;
};

}  // namespace REZ
