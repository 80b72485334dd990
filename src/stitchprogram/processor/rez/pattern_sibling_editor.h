// `CSwcEditorModifyPatternSibling`: the sewing editor that inserts into a
// pattern, or modifies in it, the sibling segment the pattern names by its
// sibling index before the combination is sewn.
//
// What such a sibling segment should become is not defined for this machine:
// the insertion step answers false, so every pattern that names a sibling
// makes `execute` fail, and patterns that name none leave it successful. The
// step runs inside the pattern's vertical mirror like every rebuild, so a
// behaviour given to it later sees the design's own orientation.
//
// The stitch manager makes it on its stack with the element tree editor's
// combination set to the one to be sewn, calls `execute` once and takes the
// combination back.
#pragma once

#include <cstdint>

#include "stitchprogram/processor/rez/sewing_editor.h"

namespace REZ {

class CSwcEditorModifyPatternSibling : public CSwcEditor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswceditormodifypatternsibling";

  CSwcEditorModifyPatternSibling(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager);
  ~CSwcEditorModifyPatternSibling() override;

  // False without an element tree editor or processor, or when a pattern
  // names a sibling segment.
  bool execute() override;

  // The insertion step: no behaviour, false.
  bool insertAddressedSegment(std::int32_t pattern, std::int32_t siblingIndex);
};

}  // namespace REZ
