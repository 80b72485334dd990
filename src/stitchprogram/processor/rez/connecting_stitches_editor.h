// `CSwcEditorConnectingStitches`: keeps the connecting-stitch patterns of a
// combination in line with the offsets by which the sewer dragged patterns
// away from their regular places.
//
// A dragged pattern carries its offset (thousandths of a millimetre) in
// `SEW_CHANGE_PATTERN_OFFSET_X` / `_Y`; a connecting-stitch pattern (type 44)
// in front of it bridges the gap with a length and an angle, one behind it
// leads back to where the next pattern would have started, and that next
// pattern takes the opposite offset so that it keeps its place. Moving a
// pattern back to (0, 0) removes both connectors again.
//
// Life: made by the stitch manager on its stack for one call. While it lives
// the element tree editor works on the supplier's combination; when it goes,
// the tree editor gets back the combination it held before (which empties
// the tree editor's undo history when they differ).
#pragma once

#include <cstdint>

#include "stitchprogram/processor/rez/sewing_editor.h"

namespace REZ {

class CSwcEditorConnectingStitches final : public CSwcEditor {
 public:
  CSwcEditorConnectingStitches(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager);
  ~CSwcEditorConnectingStitches() override;

  // The changed offset of the selected pattern: connectors made, updated or
  // removed; *before and *after (preset to -1 by the caller) name the
  // connectors in front of and behind the pattern, *countChanged whether
  // the number of patterns changed, and the parameter becomes the pattern's
  // new `SEW_ELEMENT_PATTERN_INDEX`. Always false.
  bool changeParameter(PARI::TParameterPtr& parameter, bool* countChanged, std::int32_t* before,
                       std::int32_t* after) override;

  // On activation: every connector in front of a moved pattern gets that
  // pattern's length and angle. True.
  bool updateConnectingStitches(const TElementPtr& combination);
  // Before the pattern at the index is removed: the pattern after it takes
  // over its offset; *extraConnector names a second connector to remove.
  // True.
  bool prepareRemovePattern(std::int32_t index, std::int32_t* extraConnector);
  // Makes the connectors in front of (and, unless several patterns move
  // together, behind) the pattern at *pattern and names them; *pattern grows
  // by one when a connector went in front of it.
  bool ensureConnectingStitches(const TElementPtr& combination, std::int32_t* before,
                                std::int32_t* pattern, std::int32_t* after, bool multiMove);
  // The connector's length and angle for the offset; TEMP with the balance,
  // DEFAULT without. Nothing for none.
  void setConnectingStitch(std::int32_t offsetX, std::int32_t offsetY, const TElementPtr& connector,
                           std::int32_t index, std::int32_t balanceX, std::int32_t balanceY);

  // ---- index navigation; false and nothing done for an index out of range ----
  // The first boundary pattern (type 35) from the index up: true; else the
  // index becomes the pattern count.
  bool findBoundaryFrom(std::int32_t& index, const TElementPtr& combination) const;
  // The pattern sewn after the one at the index, skipping securing and break
  // patterns and wrapping within the boundaries; true when a boundary ended
  // the search.
  bool nextPatternIndex(std::int32_t& index, const TElementPtr& combination) const;
  // The pattern before the one at the index, wrapping to the end of the
  // group; true when the walk found a boundary.
  bool previousPatternIndex(std::int32_t& index, const TElementPtr& combination) const;
};

}  // namespace REZ
