// `CSwcEditorElongation`: the sewing editor that lengthens the patterns of
// the combination about to be sewn by their elongation factor, without
// changing their width.
//
// Every stitch of a segment is sewn `factor` times in a row, each repetition
// carrying the stitch's full feed while its needle swing is spread over the
// repetitions. Step segments (style 2, the default) repeat each stitch from
// the second on; satin columns (style 1) repeat each pair of sides so the
// column keeps its zig-zag. Other styles are left as they are.
//
// State. The editor keeps none: the state of an elongation lives in the tree.
// The stitches it inserts carry the action flag, and every segment records the
// factor it was elongated by as its edit factor (1 = never touched, 0 =
// restored). A pattern whose segments already carry its factor is left alone;
// any other is restored (its flagged stitches taken out again) and then
// elongated anew. A pattern of factor 1 that was restored once keeps edit
// factor 0 and is therefore restored again on every run, which changes no
// stitch but the segment's closing X.
//
// The stitch manager makes it on its stack with the element tree editor's
// combination set to the one to be sewn, calls `execute` once and takes the
// changed combination back.
#pragma once

#include <cstdint>

#include "stitchprogram/processor/rez/sewing_editor.h"

namespace REZ {

class CSwcEditorElongation : public CSwcEditor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswceditorelongation";

  CSwcEditorElongation(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager);
  ~CSwcEditorElongation() override;

  // Brings every pattern that needs it into its elongated shape; false
  // without an element tree editor or when an edit failed.
  bool execute() override;

  // ---- the editor's own, in table order ----
  // Every segment of the pattern carries the pattern's factor.
  virtual bool isElongationApplied(TElementPtr combination, std::int32_t pattern);
  // Every segment holds the flagged stitches its style and the pattern's
  // factor insert (a consistency check; `execute` does not need it).
  virtual bool checkInsertedActions(TElementPtr combination, std::int32_t pattern);

  // ---- the steps ----
  bool reelongatePattern(const TElementPtr& combination, std::int32_t pattern);
  // Takes every flagged stitch out again; edit factor 0.
  bool restorePattern(std::int32_t pattern);
  bool removeInsertedActions(const TElementPtr& segment, std::int32_t segmentIndex,
                             std::int32_t pattern);
  bool elongatePattern(std::int32_t pattern, std::int32_t factor);
  bool elongateStepSegment(const TElementPtr& segment, std::int32_t factor,
                           std::int32_t segmentIndex, std::int32_t pattern);
  bool elongateSatinSegment(const TElementPtr& segment, std::int32_t factor,
                            std::int32_t segmentIndex, std::int32_t pattern);
};

}  // namespace REZ
