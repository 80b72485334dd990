/*
 * Walks the patterns of the tree editor's combination and calls the insertion step for each one
 * that names a sibling index of 0 or more. A pattern marked as vertically mirrored is mirrored
 * before that call and again after it. The results of the calls are combined into one bool.
 */
#include "stitchprogram/processor/rez/pattern_sibling_editor.h"

#include <optional>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/internal/editor_values.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// The pattern's operand for the id, else its own parameter: a sibling may
// be named while sewing or only in the stored program.
std::optional<double> patternValue(const AElement* pattern, std::int32_t id) {
  // An existing operand decides alone: its answer is returned even when it has no value, without
  // falling back to the pattern's own parameter.
  if (creatorvalues::hasOperand(pattern, id)) return creatorvalues::operandValue(pattern, id);
  return creatorvalues::ownValue(pattern, id);
}

}  // namespace

CSwcEditorModifyPatternSibling::CSwcEditorModifyPatternSibling(CSwcCombinationSupplier* supplier,
                                                               IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager) {}

CSwcEditorModifyPatternSibling::~CSwcEditorModifyPatternSibling() = default;

bool CSwcEditorModifyPatternSibling::execute() {
  traceLine(TCSI::eTraceInfo, TCSI::eKindDefault,
            " =========>  CSwcEditorModifyPatternSibling::execute()  aufgerufen  *******");
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CSwcEditorModifyPatternSibling::execute()");
  const CRezManager* const manager = CRezManager::instance();
  const CElementTreeEditor* const editor = manager->getElementTreeEditor();
  if (editor == nullptr || manager->getProcessor() == nullptr) return false;
  const TElementPtr combination = editor->getCombination();
  TCSI::assertThat(!combination.isNull(), kAssertSource);

  bool ok = true;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    const TElementPtr pattern = getPattern(i);
    // Read once, before the pattern is changed, so that the two mirror calls below run either both
    // or not at all.
    const bool mirrored =
        creatorvalues::isTrue(patternValue(pattern.get(), PARI::SEW_PATTERN_MIRROR_VERTICAL));
    const std::int32_t sibling =
        editorvalues::wholeOr(patternValue(pattern.get(), PARI::SEW_PATTERN_SIBLING_INDEX), -1);
    // A pattern without a sibling index gets -1 and is left unmirrored; index 0 is a real sibling.
    if (sibling < 0) continue;
    if (mirrored) editorvalues::mirrorPattern(pattern);
    {
      const TCSI::CTraceTimer insertion(
          traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
          "REZ::CSwcEditorModifyPatternSibling::execute()     in einem Pattern adressiertes "
          "Segment einfuegen");
      // The call stands left of the && so that it runs for every addressed pattern, even after an
      // earlier one failed.
      ok = insertAddressedSegment(i, sibling) && ok;
    }
    // Runs whatever the insertion returned, and relies on a second mirroring undoing the first.
    if (mirrored) editorvalues::mirrorPattern(pattern);
  }
  return ok;
}

bool CSwcEditorModifyPatternSibling::insertAddressedSegment(std::int32_t /*pattern*/,
                                                            std::int32_t /*siblingIndex*/) {
  return false;
}

}  // namespace REZ
