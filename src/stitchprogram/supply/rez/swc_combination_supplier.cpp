/*
 * Edits the current combination through the shared tree editor and then brings the processor and
 * the user callback into step. Each edit is a pair of commands: a selection by indexes, then the
 * change to whatever is selected. A loaded pattern goes from the reader into the shared packer, is
 * deep-copied, completed and adjusted, and enters the tree through `insertElement`, which ends
 * with `updateAfterEdit`. After the last insertion or removal the stitch manager reloads the
 * combination, the processor is rewound and the callback's messages are flushed, in that order.
 * Which combination is current is left to the derived classes through the pure virtual
 * `getCombination` and `isCombinationEmpty`.
 */
#include "stitchprogram/supply/rez/swc_combination_supplier.h"

#include <algorithm>
#include <array>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/argument_map.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/property_stream.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "storage/plai/persistence_mgr.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

constexpr const char* kEditFailed = " REZ ----> getElementTreeEditor()->applyCommand   failed";
constexpr const char* kAlreadyEmpty =
    " <<removePatternFromCombination>> failed - the combination is already empty !!!";

IElementTreeEditor& editor() { return *CRezManager::instance()->getElementTreeEditor(); }
IProcessor& processor() { return CRezManager::supplyProcessor(); }

bool hasValue(const PARI::TParameterConstPtr& parameter) {
  return PARI::hasParameterValue(parameter, PARI::TEMP, true);
}
// Dereferences without a check, so `hasValue` must have answered true for the same parameter
// first.
const PARI::CVariant& valueOf(const PARI::TParameterConstPtr& parameter) {
  return *parameter->getValue(PARI::TEMP, true);
}

// The element's parameter of the id replaced by the given one.
void replaceParameter(AElement& element, const PARI::TParameterPtr& parameter) {
  // The old parameter goes first, so the element holds just the given one for this id, with its
  // own layers and limits.
  element.removeProperty(parameter->getId());
  element.setProperty(parameter);
}

// A clone of the parameter with the TEMP value.
PARI::TParameterPtr cloneWithTemp(const PARI::TParameterPtr& parameter, PARI::CVariant* value) {
  // Working on a clone leaves the parameter passed in unchanged, whoever else holds it. Callers
  // pass a freshly allocated variant and keep no pointer to it.
  PARI::TParameterPtr clone(PARI::CParameter::clone(parameter.get()));
  clone->setTemp(value);
  return clone;
}

// Default, minimum and maximum may each be null; with a null default the result is a parameter
// that has an id but no value, which `updateAfterEdit` uses to withdraw the orientation angle.
PARI::TParameterPtr newParameter(std::int32_t id, PARI::CVariant* defaultValue,
                                 PARI::CVariant* minimum, PARI::CVariant* maximum) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id, defaultValue, minimum, maximum));
  TCSI::assertThat(!parameter.isNull(), CSwcCombinationSupplier::kAssertSource);
  return parameter;
}

PARI::TParameterPtr orientationAngle() {
  return newParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, new PARI::CVariant(0.0F),
                      new PARI::CVariant(0.0F), new PARI::CVariant(360.0F));
}

// A missing parameter, or one without a value, counts as false.
bool isTrue(const PARI::TParameterConstPtr& parameter) {
  return hasValue(parameter) && valueOf(parameter).getBool();
}

}  // namespace

// Runs before any derived part exists, so nothing called from here may reach the pure virtual
// `getCombination`. That is why the emptying asks the editor for its combination directly and does
// not end with `updateAfterEdit`, which would call it.
CSwcCombinationSupplier::CSwcCombinationSupplier(IStitchManager* stitchManager)
    : itsStitchManager(stitchManager) {
  TCSI::assertThat(itsStitchManager != nullptr, kAssertSource);
  if (selectedCombination.isNull()) {
    selectedCombination = CSwcCombinationSupplier::getEmptyCombination();
  }
  if (newCombination.isNull()) newCombination = CSwcCombinationSupplier::getEmptyCombination();
}

CSwcCombinationSupplier::~CSwcCombinationSupplier() = default;

// The raise returns to the caller, which has to leave its operation by itself, as
// `loadAndInsertPattern` does.
void CSwcCombinationSupplier::reportDataNotFound(const char* text) {
  EXMI::raise(new EXMI::CVYX_DataNotFound(text, EXMI::eSeverityError, 0));
}

// ---- edits ----

void CSwcCombinationSupplier::selectIndexedElement(std::int32_t pattern, std::int32_t segment,
                                                   std::int32_t action) {
  // An index of -1 leaves that level out: (-1, -1, -1) selects the combination itself and (2, -1,
  // -1) its third pattern. The selection stays in the editor and decides what the next command
  // works on, so no other selection may come between the two. A failure is only traced; the caller
  // is not told.
  CArgumentMap arguments;
  arguments.add(makeArgument("PatternIndex", pattern));
  arguments.add(makeArgument("SegmentIndex", segment));
  arguments.add(makeArgument("ActionIndex", action));
  if (!editor().applyCommand("select indexed element", arguments, false)) {
    traceLine(TCSI::eTraceInfo, kEditFailed);
  }
}

void CSwcCombinationSupplier::applyToProperty(const char* command,
                                              const PARI::TParameterPtr& parameter,
                                              std::int32_t pattern, std::int32_t segment,
                                              std::int32_t action) {
  // The property command carries no indexes of its own and works on the selected element, hence
  // the selection first.
  selectIndexedElement(pattern, segment, action);
  CArgumentMap arguments;
  arguments.add(makeArgument("SelectedProperty", parameter));
  editor().applyCommand(command, arguments, false);
}

void CSwcCombinationSupplier::addProperty(const PARI::TParameterPtr& parameter,
                                          std::int32_t pattern, std::int32_t segment,
                                          std::int32_t action) {
  applyToProperty("add property", parameter, pattern, segment, action);
}

void CSwcCombinationSupplier::removeProperty(const PARI::TParameterPtr& parameter,
                                             std::int32_t pattern, std::int32_t segment,
                                             std::int32_t action) {
  applyToProperty("remove property", parameter, pattern, segment, action);
}

void CSwcCombinationSupplier::addElementToCombination(const TElementPtr& element,
                                                      std::int32_t position) {
  // The combination must be the selected element, since the new one is added as its child.
  selectIndexedElement(-1, -1, -1);
  CArgumentMap arguments;
  arguments.add(makeArgument("NewElement", element));
  arguments.add(makeArgument("Position", position));
  editor().applyCommand("add element", arguments, false);
}

// Runs the bookkeeping after each single element, so the orientation angle already fits the
// combination between two insertions of one load.
void CSwcCombinationSupplier::insertElement(const TElementPtr& element, std::int32_t position) {
  addElementToCombination(element, position);
  updateAfterEdit();
}

void CSwcCombinationSupplier::removeElement(std::int32_t pattern, std::int32_t segment,
                                            std::int32_t action) {
  // Changes the tree only. The bookkeeping is left to the caller, so that removing several
  // patterns needs it just once at the end.
  selectIndexedElement(pattern, segment, action);
  if (!editor().applyCommand("remove element", CArgumentMap(), false)) {
    traceLine(TCSI::eTraceInfo,
              " REZ ----> getElementTreeEditor()->applyCommand( \"remove element\", Args, false ) "
              "failed");
  }
}

void CSwcCombinationSupplier::applyResetCommand() {
  if (!editor().applyCommand("reset", CArgumentMap(), false)) {
    traceLine(TCSI::eTraceInfo,
              " REZ ----> getElementTreeEditor()->applyCommand( \"reset\", Args, false ) failed");
  }
}

void CSwcCombinationSupplier::removePatternsDownFrom(std::int32_t index) {
  // Goes from the highest index down because a removal moves the later patterns up by one;
  // counting upwards would skip every second one. Index 2 removes 2, 1 and 0; a negative index
  // removes nothing.
  for (std::int32_t i = index; i >= 0; --i) removeElement(i, -1, -1);
}

// ---- the empty combination ----

TElementPtr CSwcCombinationSupplier::getEmptyCombination() {
  traceLine(TCSI::eTraceInfo, "CSwcCombiModeCombinationSupplier::getEmptyCombination()");
  // The qualified call keeps to this class's version even when a derived class overrides
  // `resetToEmptyCombination`.
  CSwcCombinationSupplier::resetToEmptyCombination();
  return editor().getCombination();
}

void CSwcCombinationSupplier::resetToEmptyCombination() {
  // Without a combination the reset command has to provide one first, and its pattern 0 is then
  // taken out. An existing combination loses its patterns from the last one down: three children
  // give a start index of 2, none gives -1 and the loop does not run.
  const TElementPtr combination = editor().getCombination();
  if (combination.isNull()) {
    applyResetCommand();
    removeElement(0, -1, -1);
  } else {
    removePatternsDownFrom(combination->getChildCount() - 1);
  }
  // The indexes of -1 put all three properties on the combination itself: repeat count 0 within 0
  // to 9, not mirrored, orientation angle 0 within 0 to 360.
  addProperty(newParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(std::int32_t{0}),
                           new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{9})),
              -1, -1, -1);
  addProperty(newParameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, new PARI::CVariant(false),
                           new PARI::CVariant(false), new PARI::CVariant(true)),
              -1, -1, -1);
  addProperty(orientationAngle(), -1, -1, -1);
}

// ---- bookkeeping ----

void CSwcCombinationSupplier::updateAfterEdit() {
  // Needs the derived class's combination, and does nothing without one. It reads the tree as it
  // is now, so it must run after the edit and not before.
  const TElementPtr combination = getCombination();
  if (combination.isNull()) return;
  const std::int32_t patterns = combination->getChildCount();
  if (patterns == 0) {
    processor().setControlLinkValue(
        newParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, new PARI::CVariant(std::int32_t{0}),
                     nullptr, nullptr),
        true, true, false, PARI::TEMP);
  }
  // One connecting stitch or one pattern with sideways motion is enough to rule out turning, so
  // the loop stops at the first. With no patterns the flag stays true, which is why the test below
  // also asks for `patterns > 0`.
  bool rotatable = true;
  for (std::int32_t n = 0; n < patterns && rotatable; ++n) {
    const TElementPtr pattern = combination->getChild(n);
    const PARI::TParameterConstPtr type = pattern->getConstProperty(PARI::SEW_PATTERN_TYPE);
    if (hasValue(type) && valueOf(type).getLong() == Csew_pattern_type::CONNECTING_STITCH) {
      rotatable = false;
    } else if (isTrue(pattern->getConstProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))) {
      rotatable = false;
    }
  }
  USPI::IUniversalSewingProcessorUserCB* const callback = stitchManager().getUserCallback();
  if (callback != nullptr && patterns == 0) callback->onCombinationDeselected();
  if (rotatable && patterns > 0) {
    // An angle that already has a value is kept; adding a fresh one on each edit would put the
    // sewer's setting back to 0.
    if (!hasValue(combination->getConstProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE))) {
      addProperty(orientationAngle(), -1, -1, -1);
    }
    return;
  }
  // Reached by combinations that may not turn and by empty ones. The parameter has no values and
  // only names the property to remove; a second one like it is published, so that the callback
  // learns there is no angle any more.
  const PARI::TParameterPtr noAngle =
      newParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, nullptr, nullptr, nullptr);
  removeProperty(noAngle, -1, -1, -1);
  if (callback != nullptr) {
    callback->publishParameter(PARI::TParameterConstPtr(
        newParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, nullptr, nullptr, nullptr)));
  }
}

// Changes the pattern in place, so it should be given a private copy, as `loadAndInsertPattern`
// does. An offset of 1.5 becomes -1.5, and a second call turns it back; elements without an offset
// value are left alone.
void CSwcCombinationSupplier::mirrorPatternHorizontally(const TElementPtr& pattern) {
  const auto negate = [](AElement& element, std::int32_t id) {
    const PARI::TParameterPtr offset = element.getProperty(id);
    if (!hasValue(PARI::TParameterConstPtr(offset))) return;
    offset->setTempFloat(-valueOf(PARI::TParameterConstPtr(offset)).getFloat());
    element.setProperty(offset);
  };
  negate(*pattern, PARI::SEW_PATTERN_OFFSET_X);
  for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
    negate(*pattern->getChild(s), PARI::SEW_SEGMENT_OFFSET_X);
  }
}

std::string CSwcCombinationSupplier::getTitle() {
  const TElementPtr selected = getSelectedCombination();
  return selected.isNull() ? std::string() : std::string(selected->getTitle());
}

std::uint16_t CSwcCombinationSupplier::getSelectedCombinationId() {
  const TElementPtr selected = getSelectedCombination();
  return selected.isNull() ? 0 : selected->getObjectId();
}

bool CSwcCombinationSupplier::saveParameterLayerTempToUser() {
  // The hook comes before the save, so that whatever a derived class prepares is in place when the
  // TEMP values are taken over.
  prepareForSave(processor().getCombination());
  return processor().saveParameterLayerTempToUser();
}

// ---- copies ----

bool CSwcCombinationSupplier::getChildCopy(const TElementPtr& element, TElementPtr& copy,
                                           std::int32_t index) {
  TCSI::assertThat(!element.isNull(), kAssertSource);
  // A missing child gives false and leaves `copy` untouched. The pattern loop in
  // `loadAndInsertPattern` has no other end than this answer.
  const TElementPtr child = element->getChild(index);
  if (child.isNull()) return false;
  copy = child->makeDeepCopy();
  return !copy.isNull();
}

bool CSwcCombinationSupplier::getPackedPattern(IElementTreePacker* packer, TElementPtr& copy,
                                               std::int32_t index) {
  TCSI::assertThat(packer != nullptr, kAssertSource);
  const TElementPtr combination = packer->getCombination();
  if (combination.isNull()) return false;
  return getChildCopy(combination, copy, index);
}

// ---- inserting ----

namespace {

// The packed pattern completed as a pattern of a combination needs it.
void completePattern(AElement& pattern, std::int32_t number, PARI::TParameterPtr& maxSpeed) {
  // A number below 1 gives a parameter without a value: 17 is stored as 17, while the caller's -1
  // for "no number" leaves the property present but empty.
  if (!hasValue(pattern.getConstProperty(PARI::SEW_PATTERN_NUMBER))) {
    pattern.setProperty(newParameter(
        PARI::SEW_PATTERN_NUMBER, number >= 1 ? new PARI::CVariant(number) : nullptr, nullptr,
        nullptr));
  }
  // The backup takes the tension's DEFAULT layer, not the value in effect: with DEFAULT 3.0 and
  // TEMP 4.5 it becomes 3.0, and 0 without a default. The limits are copied into new variants, so
  // the two parameters share none. An existing backup is kept.
  const PARI::TParameterConstPtr tension = pattern.getConstProperty(PARI::SEW_THREAD_TENSION);
  if (!tension.isNull() && pattern.getConstProperty(PARI::SEW_THREAD_TENSION_BACKUP).isNull() &&
      hasValue(tension)) {
    const PARI::CVariant* byDefault = tension->getValue(PARI::DEFAULT, false);
    pattern.setProperty(newParameter(
        PARI::SEW_THREAD_TENSION_BACKUP,
        new PARI::CVariant(byDefault != nullptr ? byDefault->getFloat() : 0.0F),
        tension->getMin() != nullptr ? new PARI::CVariant(*tension->getMin()) : nullptr,
        tension->getMax() != nullptr ? new PARI::CVariant(*tension->getMax()) : nullptr));
  }
  // `maxSpeed` belongs to the caller's loop: a fallback made here, with the largest 32-bit value
  // as default, serves the following patterns too. Each pattern gets its own clone, so changing
  // one pattern's limit does not reach the others.
  if (pattern.getConstProperty(PARI::SEW_MAX_SPEED).isNull()) {
    if (!hasValue(PARI::TParameterConstPtr(maxSpeed))) {
      maxSpeed = newParameter(PARI::SEW_MAX_SPEED, new PARI::CVariant(std::int32_t{2147483647}),
                              new PARI::CVariant(std::int32_t{100}),
                              new PARI::CVariant(std::int32_t{2147483647}));
    }
    pattern.setProperty(PARI::TParameterPtr(PARI::CParameter::clone(maxSpeed.get())));
  }
  // A pattern scaled or moved by its first segment that says so carries
  // that value itself.
  constexpr std::array<std::pair<std::int32_t, std::int32_t>, 3> kFromSegment{{
      {PARI::SEW_SEGMENT_OFFSET_X, PARI::SEW_PATTERN_OFFSET_X},
      {PARI::SEW_SEGMENT_SCALE_X, PARI::SEW_PATTERN_SCALE_X},
      {PARI::SEW_SEGMENT_SCALE_Y, PARI::SEW_PATTERN_SCALE_Y},
  }};
  // The search ends at the first segment that has the parameter at all, even without a TEMP value.
  // If segment 0 has no scale X and segments 1 and 2 have TEMP 1.5 and 2.0, the pattern gets 1.5;
  // if segment 1 has only a default, the pattern keeps its own and segment 2 is not asked.
  for (const auto& [segmentId, patternId] : kFromSegment) {
    PARI::TParameterConstPtr segmentValue;
    for (std::int32_t s = 0; s < pattern.getChildCount() && segmentValue.isNull(); ++s) {
      segmentValue = pattern.getChild(s)->getConstProperty(segmentId);
    }
    const PARI::TParameterPtr own = pattern.getProperty(patternId);
    // The pattern must already have a value of its own; none is created here. The TEMP layer is
    // tested separately because the value is then read from exactly that layer and dereferenced.
    if (hasValue(segmentValue) && hasValue(PARI::TParameterConstPtr(own)) &&
        segmentValue->hasLayerValue(PARI::TEMP)) {
      replaceParameter(pattern, cloneWithTemp(own, new PARI::CVariant(
                                                       segmentValue->getValue(PARI::TEMP, false)
                                                           ->getFloat())));
    }
  }
}

// SEW_BREAK_AT_END of the element: TEMP 0.
void clearBreakAtEnd(AElement& element) {
  // An element without a value for this property does not gain one.
  const PARI::TParameterPtr breakAtEnd = element.getProperty(PARI::SEW_BREAK_AT_END);
  if (hasValue(PARI::TParameterConstPtr(breakAtEnd))) {
    replaceParameter(element, cloneWithTemp(breakAtEnd, new PARI::CVariant(std::int32_t{0})));
  }
}

}  // namespace

void CSwcCombinationSupplier::loadAndInsertPattern(const SDDI::TCatalogReaderPtr& reader,
                                                   std::int32_t position,
                                                   USPI::IUniversalSewingProcessorUserCB* userCallback,
                                                   const TParameters* parameters) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          " ******************* CSwcCombinationSupplier::loadAndInsertPattern()");
  // Asked before anything is inserted, because the answer decides the starting position further
  // down.
  const bool wasEmpty = isCombinationEmpty();
  IElementTreePacker* const packer = CRezManager::instance()->getElementTreePacker();
  TCSI::assertThat(packer != nullptr, kAssertSource);
  // Reading overwrites the shared packer, but the combination has not been touched yet, so a
  // failed read leaves it as it was.
  if (reader.isNull() || !reader->read(*packer)) {
    reportDataNotFound("Selected Stitch not found");
    return;
  }
  // The stored settings are found by the object id the packer has just read, so this must follow
  // the read. They go into the packer before the patterns are copied out, so every copy carries
  // them. Having none stored is no error.
  CPropertyStream stored(packer->getObjectId());
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence != nullptr && persistence->loadObject(stored)) {
    stored.applyToPacker(*packer, PARI::TEMP);
  }
  TElementPtr combination = getCombination();
  // With -1 the first pattern lands at index 0, whatever position the caller gave.
  if (wasEmpty) position = -1;
  if (userCallback != nullptr && !combination.isNull()) {
    const bool mirror =
        isTrue(combination->getConstProperty(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL));
    const PARI::TParameterConstPtr numberParameter =
        packer->getCombination().isNull()
            ? PARI::TParameterConstPtr()
            : packer->getCombination()->getConstProperty(PARI::SEW_COMBINATION_NUMBER);
    const std::int32_t number = hasValue(numberParameter) ? valueOf(numberParameter).getLong() : -1;
    PARI::TParameterPtr maxSpeed = combination->getProperty(PARI::SEW_MAX_SPEED);
    TElementPtr pattern;
    // `k` counts the packer's patterns and `position` the inserted ones; a pattern that is not
    // allowed advances only `k`. Starting at position 2 with three packed patterns, the second not
    // allowed, the others land at 3 and 4 in their packed order and `position` ends at 4.
    for (std::int32_t k = 0; getPackedPattern(packer, pattern, k); ++k) {
      completePattern(*pattern, number, maxSpeed);
      if (!isTrue(pattern->getConstProperty(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE))) {
        continue;
      }
      // A mirrored combination needs the new pattern's offsets mirrored as well. A segment's TEMP
      // offset of 2.0, which `completePattern` has copied to a pattern with an X offset of its
      // own, becomes -2.0 in both.
      if (mirror) mirrorPatternHorizontally(pattern);
      clearBreakAtEnd(*pattern);
      for (std::int32_t s = 0; s < pattern->getChildCount(); ++s) {
        clearBreakAtEnd(*pattern->getChild(s));
      }
      pattern->prepareForInsertion();
      // The caller's parameters come last and so win over the packed, stored and completed values.
      // Those without a value are passed over, and each is cloned because the same list serves
      // every pattern inserted.
      if (parameters != nullptr) {
        for (const PARI::TParameterPtr& given : *parameters) {
          if (!hasValue(PARI::TParameterConstPtr(given))) continue;
          replaceParameter(*pattern, PARI::TParameterPtr(PARI::CParameter::clone(given.get())));
        }
      }
      insertElement(pattern, position + 1);
      ++position;
    }
  }
  // Fetched again, since the insertions have gone through the editor in the meantime.
  combination = getCombination();
  if (userCallback != nullptr && !combination.isNull()) {
    {
      // The inner block ends this timer right after the reload, so the rewind and the flush are
      // not part of its time.
      TCSI::CTraceTimer reload(
          traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
          " ============================ CSwcCombinationSupplier::loadAndInsertPattern()  "
          "itsIStitchManager->loadNewCombination(pC, aTheSewingController, aPatternIdx)");
      stitchManager().loadNewCombination(combination, userCallback, position);
    }
    // `position` is now the last pattern inserted, so the processor stands at its first segment.
    // If none was inserted it is still the starting position, -1 for a combination that was empty.
    processor().rewind(position, 0, -1, false);
    userCallback->flushMsgBusClient();
  }
}

// ---- removing ----

bool CSwcCombinationSupplier::removePattern(std::int32_t index) {
  if (isCombinationEmpty()) {
    traceLine(TCSI::eTraceInfo, kAlreadyEmpty);
    return false;
  }
  // Only the tree changes here: no bookkeeping, rewind or reload, and the index is not compared
  // with the last pattern.
  removeElement(index, -1, -1);
  return true;
}

bool CSwcCombinationSupplier::removePatternFromCombination(
    std::int32_t index, USPI::IUniversalSewingProcessorUserCB* userCallback, bool deferReload) {
  if (isCombinationEmpty()) {
    traceLine(TCSI::eTraceInfo, kAlreadyEmpty);
    return false;
  }
  // The index of the combination's last child (its child count less one),
  // which the removals below are measured against.
  const std::int32_t maxIndex = processor().getLastPatternIndex();
  // The processor is rewound before the tree loses a pattern. This also happens when the index
  // then turns out to be beyond the last one.
  processor().rewind(-1, -1, -1, false);
  // `index` and `newMax` describe the state after the removal. With a last index of 3, removing 1
  // leaves `index` at 1, now the pattern that followed, and removing 3 moves it to 2; `newMax` is
  // 2 both times. Removing all leaves `newMax` at 0, so the emptied combination is reloaded too.
  std::int32_t newMax = 0;
  if (index < 0 || (index == 0 && maxIndex == 0)) {
    removePatternsDownFrom(maxIndex);
  } else if (index < maxIndex) {
    removeElement(index, -1, -1);
    newMax = maxIndex - 1;
  } else if (index == maxIndex) {
    removeElement(index, -1, -1);
    --index;
    newMax = maxIndex - 1;
  } else {
    TCSI::CTraceSource& source = traceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
      auto line = TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindDefault);
      line->writeString("CSwcCombinationSupplier::removePatternFromCombination( aPatternIdx = ");
      line->writeLong(index);
      line->writeString(" )   maxPatternIdx = ");
      line->writeLong(maxIndex);
      line->writeString(" -->  SWC - Selection was out of range !!!");
    }
    return false;
  }
  // Runs once for all removals, and also when the reload is deferred.
  updateAfterEdit();
  const TElementPtr combination = getCombination();
  // With `deferReload` the result is still true, but the reload, the rewind and the flush have not
  // taken place.
  if (userCallback != nullptr && !combination.isNull() && newMax >= 0 && !deferReload) {
    // A request to remove all may have come with a negative index; the rewind then goes to pattern
    // 0.
    index = std::max(index, 0);
    stitchManager().loadNewCombination(combination, userCallback, -1);
    processor().rewind(index, 0, -1, false);
    userCallback->flushMsgBusClient();
  }
  return true;
}

}  // namespace REZ
