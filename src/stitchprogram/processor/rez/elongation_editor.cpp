#include "stitchprogram/processor/rez/elongation_editor.h"

#include <cmath>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/internal/editor_values.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

using editorvalues::elongationStyleOf;
using editorvalues::inheritedValue;
using editorvalues::joinNextSegment;
using editorvalues::kSatinStyle;
using editorvalues::kStepStyle;
using editorvalues::shareOf;
using editorvalues::wholeOr;
using editorvalues::xOf;
using editorvalues::yOf;

std::int32_t factorOf(const AElement* pattern) {
  return wholeOr(inheritedValue(pattern, PARI::SEW_ELONGATION_FACTOR), 1);
}

std::int32_t segmentCountOf(const TElementPtr& pattern) {
  return pattern.isNull() ? 0 : pattern->getChildCount();
}

}  // namespace

CSwcEditorElongation::CSwcEditorElongation(CSwcCombinationSupplier* supplier,
                                           IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager) {}

CSwcEditorElongation::~CSwcEditorElongation() = default;

bool CSwcEditorElongation::execute() {
  traceLine(TCSI::eTraceInfo, TCSI::eKindDefault,
            " =========>  CSwcEditorElongation::execute()  aufgerufen  *******");
  const CElementTreeEditor* const editor = CRezManager::instance()->getElementTreeEditor();
  if (editor == nullptr) return false;
  const TElementPtr combination = editor->getCombination();
  TCSI::assertThat(!combination.isNull(), kAssertSource);

  bool ok = true;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    const TElementPtr pattern = getPattern(i);
    const bool mirrored = editorvalues::isMirroredVertically(pattern.get());
    if (mirrored) editorvalues::mirrorPattern(pattern);
    if (!isElongationApplied(combination, i)) ok = reelongatePattern(combination, i) && ok;
    if (mirrored) editorvalues::mirrorPattern(pattern);
  }
  return ok;
}

bool CSwcEditorElongation::isElongationApplied(TElementPtr combination, std::int32_t pattern) {
  const TElementPtr owner = getPattern(combination, pattern);
  const std::int32_t factor = factorOf(owner.get());
  for (std::int32_t k = 0; k < segmentCountOf(owner); ++k) {
    const TElementPtr segment = getSegment(combination, pattern, k);
    TCSI::assertThat(!segment.isNull(), kAssertSource);
    if (segment->getEditorTag() != factor) return false;
  }
  return true;
}

bool CSwcEditorElongation::checkInsertedActions(TElementPtr combination, std::int32_t pattern) {
  const TElementPtr owner = getPattern(combination, pattern);
  const std::int32_t factor = factorOf(owner.get());
  TCSI::assertThat(factor >= 1, kAssertSource);
  bool result = true;
  for (std::int32_t k = 0; result && k < segmentCountOf(owner); ++k) {
    const TElementPtr segment = getSegment(combination, pattern, k);
    TCSI::assertThat(!segment.isNull(), kAssertSource);
    const bool satin = elongationStyleOf(segment.get()) == kSatinStyle;
    const std::int32_t last = segment->getChildCount() - 1;
    std::int32_t flagged = 0;
    for (std::int32_t r = satin ? 2 : 1; r < last && segment->getChild(r)->hasActionFlag(); ++r) {
      ++flagged;
    }
    result = satin ? 2 * factor == flagged + 2 : factor == flagged + 1;
  }
  return result;
}

bool CSwcEditorElongation::reelongatePattern(const TElementPtr& combination, std::int32_t pattern) {
  bool ok = restorePattern(pattern);
  const std::int32_t factor = factorOf(getPattern(combination, pattern).get());
  if (factor > 1) ok = elongatePattern(pattern, factor) && ok;
  return ok;
}

bool CSwcEditorElongation::restorePattern(std::int32_t pattern) {
  bool ok = true;
  for (std::int32_t k = 0; k < segmentCountOf(getPattern(pattern)); ++k) {
    const TElementPtr segment = getSegment(pattern, k);
    TCSI::assertThat(!segment.isNull(), kAssertSource);
    ok = removeInsertedActions(segment, k, pattern) && ok;
    segment->setEditorTag(0);
  }
  return ok;
}

bool CSwcEditorElongation::removeInsertedActions(const TElementPtr& segment,
                                                 std::int32_t segmentIndex, std::int32_t pattern) {
  const auto at = [&](std::int32_t a) { return getAction(pattern, segmentIndex, a); };
  if (segment.isNull()) return false;
  bool ok = true;
  std::int32_t n = segment->getChildCount();
  std::int32_t r = 0;
  while (r < n) {
    const TElementPtr action = segment->getChild(r);
    if (!action->hasActionFlag()) {
      ++r;
      continue;
    }
    // The removal hands the stitch's step on to its successor, which had
    // been given the same feed: the feed is taken off again.
    const double y0 = action->getY();
    ok = tryRemoveElement(pattern, segmentIndex, r) && ok;
    --n;
    ok = setActionPosition(pattern, segmentIndex, r, xOf(at(r)), yOf(at(r)) - y0) && ok;
  }
  return closeSegmentX(segment, segmentIndex, pattern) && ok;
}

bool CSwcEditorElongation::elongatePattern(std::int32_t pattern, std::int32_t factor) {
  bool ok = true;
  for (std::int32_t k = 0; k < segmentCountOf(getPattern(pattern)); ++k) {
    const TElementPtr segment = getSegment(pattern, k);
    TCSI::assertThat(!segment.isNull(), kAssertSource);
    switch (elongationStyleOf(segment.get())) {
      case kSatinStyle:
        ok = elongateSatinSegment(segment, factor, k, pattern) && ok;
        break;
      case kStepStyle:
        ok = elongateStepSegment(segment, factor, k, pattern) && ok;
        break;
      default:
        break;
    }
    segment->setEditorTag(factor);
  }
  return ok;
}

bool CSwcEditorElongation::elongateStepSegment(const TElementPtr& segment, std::int32_t factor,
                                               std::int32_t segmentIndex, std::int32_t pattern) {
  const auto at = [&](std::int32_t a) { return getAction(pattern, segmentIndex, a); };
  TCSI::assertThat(!segment.isNull() && segment->getChildCount() >= 2, kAssertSource);
  std::int32_t n = segment->getChildCount();
  bool ok = closeSegmentX(segment, segmentIndex, pattern);
  ok = joinNextSegment(*this, pattern, segmentIndex, n - 1) && ok;
  for (std::int32_t d = 1; d < n; ++d) {
    if (at(d).isNull()) break;
    const double x = shareOf(xOf(at(d)), factor);
    for (std::int32_t r = 1; r < factor; ++r) {
      // The new stitch and the one it was split from both get the full feed.
      ok = insertAction(pattern, segmentIndex, d) && ok;
      ++n;
      ok = setActionPosition(pattern, segmentIndex, d, x, 2.0 * yOf(at(d))) && ok;
      ok = setActionPosition(pattern, segmentIndex, d + 1, x, 2.0 * yOf(at(d + 1))) && ok;
      ++d;
    }
  }
  return closeSegmentX(segment, segmentIndex, pattern) && ok;
}

bool CSwcEditorElongation::elongateSatinSegment(const TElementPtr& segment, std::int32_t factor,
                                                std::int32_t segmentIndex, std::int32_t pattern) {
  const auto at = [&](std::int32_t a) { return getAction(pattern, segmentIndex, a); };
  TCSI::assertThat(!segment.isNull() && segment->getChildCount() >= 2, kAssertSource);
  const std::int32_t c = segment->getChildCount();
  // The closing stitches (one, or two for an odd count) are spread over the
  // inserted pairs, so the column keeps its end.
  const std::int32_t f = c % 2 == 0 ? 1 : 2;
  const std::int32_t h = (c - f - 1) * (factor - 1);
  double yAdd = 0.0;
  if (h > 0) {
    double closing = 0.0;
    for (std::int32_t a = c - f; a < c; ++a) closing += yOf(at(a));
    yAdd = closing / h;
  }
  bool ok = closeSegmentX(segment, segmentIndex, pattern);
  ok = joinNextSegment(*this, pattern, segmentIndex, c - 1) && ok;

  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  double stepA = 0.0;
  double stepB = 0.0;
  std::int32_t d = c;
  for (std::int32_t e = 1; e + 2 < d; ++e) {
    if (e % 2 == 1) {
      // One pair of sides: remember it and the swing to the next pair.
      x1 = xOf(at(e));
      y1 = yOf(at(e));
      x2 = xOf(at(e + 1));
      y2 = yOf(at(e + 1));
      stepA = shareOf(x1 + x2, factor);
      double x3 = 0.0;
      if (e + 2 < d - 1) {
        x3 = xOf(at(e + 2));
      } else {
        ok = closeSegmentX(segment, segmentIndex, pattern) && ok;
        x3 = xOf(at(e + 2)) + xOf(at(0));
      }
      stepB = shareOf(x2 + x3, factor);
      continue;
    }
    for (std::int32_t j = 1; j < factor; ++j) {
      const TElementPtr kept = at(e);
      const double sx = xOf(kept);
      const double sy = yOf(kept);
      ok = insertAction(pattern, segmentIndex, e) && ok;
      ok = setActionPosition(pattern, segmentIndex, e, j * stepA - (j - 1) * stepB - x1,
                             y2 + yAdd) &&
           ok;
      ++d;
      ++e;
      ok = insertAction(pattern, segmentIndex, e) && ok;
      ok =
          setActionPosition(pattern, segmentIndex, e, -j * stepA + x1 + j * stepB, y1 + yAdd) && ok;
      ++d;
      ++e;
      // The stitch the pair was inserted before was halved twice: it gets
      // its own step back.
      ok = setActionPosition(pattern, segmentIndex, e, sx, sy) && ok;
    }
    ok = setActionPosition(pattern, segmentIndex, e, x2 - (factor - 1) * stepB, yOf(at(e))) && ok;
  }
  return closeSegmentX(segment, segmentIndex, pattern) && ok;
}

}  // namespace REZ
