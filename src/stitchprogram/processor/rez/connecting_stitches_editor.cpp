/*
 * Keeps connecting stitches in step with the offsets of the patterns they lead to. A move writes
 * the new offset, finds or inserts the connectors around the pattern, then gives them a new length
 * and angle, or removes them once both offsets are 0 again. Other entry points recompute
 * connectors from stored offsets, or pass a pattern's offset on before it is removed. Patterns are
 * addressed by child index within groups bounded by loop markers, so each insertion or removal can
 * shift the indices still in use. While an editor object lives, the shared tree editor works on
 * the supplier's combination.
 */
#include "stitchprogram/processor/rez/connecting_stitches_editor.h"

#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/rez/swc_combination_supplier.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// A move by this much (thousandths of a millimetre) or more is reported as
// huge unless the sewing controller configures its own threshold.
constexpr std::int32_t kDefaultHugeMove = 10000;
// The trace kind of the move reports.
constexpr std::int32_t kMoveTraceKind = 2;

IElementTreeEditor& editor() { return *CRezManager::instance()->getElementTreeEditor(); }

bool hasValue(const PARI::TParameterConstPtr& parameter) {
  return PARI::hasParameterValue(parameter, PARI::TEMP, true);
}

// Needs a parameter that has passed `hasValue`, because neither the parameter nor its value is
// tested here.
std::int32_t longOf(const PARI::TParameterConstPtr& parameter) {
  return parameter->getValue(PARI::TEMP, true)->getLong();
}

// The child at the index; none without it or without the combination.
TElementPtr childOf(const TElementPtr& combination, std::int32_t index) {
  return combination.isNull() ? TElementPtr() : combination->getChild(index);
}

// The pattern's type; 0 (an ordinary pattern) without one or without the
// pattern.
std::int32_t typeOf(const TElementPtr& pattern) {
  if (pattern.isNull()) return 0;
  return static_cast<std::int32_t>(
      segmentvalues::temporaryOf(pattern->getConstProperty(PARI::SEW_PATTERN_TYPE)).value_or(0.0));
}

// A missing pattern counts as an ordinary one, so callers can pass the result of a lookup without
// testing it first.
bool isConnector(const TElementPtr& pattern) {
  return typeOf(pattern) == Csew_pattern_type::CONNECTING_STITCH;
}

bool isBoundary(const TElementPtr& pattern) {
  return typeOf(pattern) == Csew_pattern_type::LOOP_MARKER;
}

// The element's own parameter of the id, when it has a value; none else.
PARI::TParameterPtr valuedProperty(const TElementPtr& element, std::int32_t id) {
  if (element.isNull()) return PARI::TParameterPtr();
  PARI::TParameterPtr parameter = element->getProperty(id);
  return hasValue(parameter) ? parameter : PARI::TParameterPtr();
}

// The offset of the id, 0 where the element lacks it.
std::int32_t offsetOf(const TElementPtr& element, std::int32_t id) {
  const PARI::TParameterPtr parameter = valuedProperty(element, id);
  return parameter.isNull() ? 0 : longOf(parameter);
}

// The element's parameter of the id, where it has a value, gets the TEMP
// value and is put back.
void setOwnTemp(const TElementPtr& element, std::int32_t id, std::int32_t value) {
  const PARI::TParameterPtr parameter = valuedProperty(element, id);
  if (parameter.isNull()) return;
  parameter->setTemp(new PARI::CVariant(value));
  element->setProperty(parameter);
}

// Only the two plain offsets are cleared; the balance offsets keep their values. A missing
// pattern, or one without these parameters, is left alone.
void zeroOffsets(const TElementPtr& pattern) {
  setOwnTemp(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0);
  setOwnTemp(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0);
}

// TEMP of the element's parameter with the other (the first) value, DEFAULT
// with the plain one, put back; nothing where it has no value.
void setTempAndDefault(const TElementPtr& element, std::int32_t id, float temp, float plain) {
  const PARI::TParameterPtr parameter = valuedProperty(element, id);
  if (parameter.isNull()) return;
  parameter->setTemp(new PARI::CVariant(temp));
  parameter->setDefault(new PARI::CVariant(plain));
  element->setProperty(parameter);
}

// The offset of the id in thousandths, a move up to or beyond the huge-move
// threshold reported louder.
void traceMove(const char* name, std::int32_t delta, std::int32_t threshold) {
  const bool huge = delta >= threshold;
  traceLine(huge ? TCSI::eTraceWarning : TCSI::eTraceInfo, kMoveTraceKind,
            std::string("  ====> ") + (huge ? "huge DragAndDrop-Move    " : "") + "delta " + name +
                " = " + std::to_string(delta));
}

}  // namespace

CSwcEditorConnectingStitches::CSwcEditorConnectingStitches(CSwcCombinationSupplier* supplier,
                                                           IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager) {
  // Must be read before the next line replaces it. Since the destructor puts it back, editors that
  // overlap in time have to be destroyed in the reverse order of their creation.
  savedCombination = editor().getCombination();
  editor().setCombination(getSupplier()->getCombination());
}

CSwcEditorConnectingStitches::~CSwcEditorConnectingStitches() {
  editor().setCombination(savedCombination);
}

// ---- the connector's geometry ----

void CSwcEditorConnectingStitches::setConnectingStitch(std::int32_t offsetX, std::int32_t offsetY,
                                                       const TElementPtr& connector,
                                                       std::int32_t /*index*/,
                                                       std::int32_t balanceX,
                                                       std::int32_t balanceY) {
  // Callers hand in lookup results untested, so a missing connector is ignored here.
  if (connector.isNull()) return;
  const double x = offsetX / 1000.0;
  const double y = offsetY / 1000.0;
  const double bx = balanceX / 1000.0;
  const double by = balanceY / 1000.0;
  // Offsets come in thousandths, the length goes out in whole units. Offsets 3000 and 4000 give a
  // plain length of 5; a balance of 3000 in X makes that 6 and 4, a length of about 7.21.
  const double length = std::sqrt((x + bx) * (x + bx) + (y + by) * (y + by));
  const double plainLength = std::sqrt(x * x + y * y);
  double angle = 0.0;
  double plainAngle = 0.0;
  getDirectionAngle(x + bx, y + by, angle);
  getDirectionAngle(x, y, plainAngle);
  // The length belongs to the connector's first child, the angle to the connector itself. In both,
  // TEMP holds the balanced value and DEFAULT the one without balance.
  setTempAndDefault(connector->getChild(0), PARI::SEW_MM_COUNTER_AMOUNT,
                    static_cast<float>(length), static_cast<float>(plainLength));
  setTempAndDefault(connector, PARI::SEW_PATTERN_ORIENTATION_ANGLE, static_cast<float>(angle),
                    static_cast<float>(plainAngle));
  // Unlike the length and angle, which are skipped where the parameter has no value, this one is
  // put in whether or not the connector had it.
  connector->setProperty(PARI::TParameterPtr(new PARI::CParameter(
      PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
}

// ---- a moved pattern ----

bool CSwcEditorConnectingStitches::changeParameter(PARI::TParameterPtr& parameter,
                                                   bool* countChanged, std::int32_t* before,
                                                   std::int32_t* after) {
  // Without a value nothing is done, and the parameter and all three outputs stay as the caller
  // set them.
  if (!hasValue(parameter)) return false;
  IProcessor& processor = CRezManager::supplyProcessor();
  const PARI::TParameterConstPtr multi =
      processor.getMachineControlInput(PARI::SEW_MULTI_PATTERN_MOVE);
  // In a multi-pattern move only the connector in front is maintained: none is inserted behind,
  // and the following pattern's offset is not adjusted.
  const bool multiMove = hasValue(multi) && multi->getValue(PARI::TEMP, true)->getBool();

  std::int32_t index = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  // The pattern to change is the one at the processor's current position; the parameter brings
  // only the id and the new value.
  processor.getCurrentPosition()->getPosition(index, segment, action);
  const TElementPtr combination = editor().getCombination();
  // Counted before connectors can be inserted, for the comparison at the end.
  const std::int32_t initialCount = combination.isNull() ? 0 : combination->getChildCount();
  std::int32_t offsetX = 0;
  std::int32_t offsetY = 0;
  std::int32_t balanceX = 0;
  std::int32_t balanceY = 0;
  std::int32_t deltaX = 0;
  std::int32_t deltaY = 0;

  const TElementPtr pattern = childOf(combination, index);
  if (!pattern.isNull()) {
    // The stored values are read first because the parameter changes just one of the four. The
    // other three are still needed for the connector's geometry.
    offsetX = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    offsetY = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    balanceX = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
    balanceY = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
    std::int32_t threshold = kDefaultHugeMove;
    if (USPI::IUniversalSewingProcessorUserCB* callback = getStitchManager()->getUserCallback();
        callback != nullptr) {
      // The default stands unless the callback writes its own threshold.
      callback->getDragAndDropRegularSize(threshold);
    }
    const std::int32_t id = parameter->getId();
    const std::int32_t value = longOf(parameter);
    if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_X) {
      // The delta has to be taken before the old offset is overwritten. A stored 2000 and a new
      // value of 5000 give 3000, which is later subtracted from the follower.
      deltaX = value - offsetX;
      traceMove("SEW_CHANGE_PATTERN_OFFSET_X", deltaX, threshold);
      offsetX = value;
    } else if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_Y) {
      deltaY = value - offsetY;
      traceMove("SEW_CHANGE_PATTERN_OFFSET_Y", deltaY, threshold);
      offsetY = value;
    } else if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X) {
      // A balance change leaves both deltas at 0, so the follower's offsets further down come out
      // unchanged.
      balanceX = value;
    } else if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y) {
      balanceY = value;
    }
    if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_X || id == PARI::SEW_CHANGE_PATTERN_OFFSET_Y ||
        id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X ||
        id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y) {
      // Another id leaves the pattern's values alone, yet the connectors around it are still
      // looked up and updated below.
      setOwnTemp(pattern, id, value);
    }
  }

  // The index is passed by address because a connector inserted in front pushes the pattern back
  // by one. `before` and `after` are written only when a connector is found, so the caller must
  // preset them to a negative value.
  ensureConnectingStitches(combination, before, &index, after, multiMove);

  // Moved back to its regular place: it and the pattern it displaced lose
  // their offsets.
  const bool back = offsetX == 0 && offsetY == 0;
  // Both axes must be 0: with X back at 0 and Y still at 1500 the connectors stay and are
  // recomputed.
  if (back) {
    zeroOffsets(childOf(combination, index));
    if (!multiMove) {
      std::int32_t next = index;
      TElementPtr follower;
      // The next index may be a connector, so a single step need not reach a pattern that carries
      // offsets. Up to five are tried on a copy of the index. If none has both parameters, the
      // last one reached is used, and clearing skips what it lacks.
      for (std::int32_t pass = 0; pass < 5; ++pass) {
        nextPatternIndex(next, combination);
        follower = childOf(combination, next);
        if (!follower.isNull() && follower->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X) &&
            follower->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)) {
          break;
        }
      }
      zeroOffsets(follower);
    }
  }

  if (*before >= 0) {
    if (back) {
      getSupplier()->removePattern(*before);
      // A removal in front shifts both later indices: with the connectors at 2 and 4 and the
      // pattern at 3, they become 3 for the rear connector and 2 for the pattern. The front
      // connector of pattern 0 stands behind it, at the end of the group, and shifts neither.
      if (*before < index) {
        if (*after > 0) --*after;
        if (index > 0) --index;
      }
    } else {
      setConnectingStitch(offsetX, offsetY, childOf(combination, *before), *before, balanceX,
                          balanceY);
    }
  }

  if (*after >= 0) {
    if (back) {
      getSupplier()->removePattern(*after);
      // After the removal this index names whatever stood behind the connector.
      zeroOffsets(childOf(combination, *after));
    } else if (!multiMove && !childOf(combination, *after).isNull()) {
      // The pattern behind the connector keeps its place while this one moved.
      std::int32_t next = *after;
      // Starting from the connector, this finds the pattern it leads to, going round to the front
      // when the connector stands last.
      nextPatternIndex(next, combination);
      if (const TElementPtr follower = childOf(combination, next); !follower.isNull()) {
        // Subtracting the same delta cancels the move for the follower: if this pattern went 3000
        // further in X, a follower at 500 gets -2500. An axis without a value counts as 0 and is
        // not written.
        const std::int32_t newX = hasValue(follower->getConstProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X))
                                      ? offsetOf(follower, PARI::SEW_CHANGE_PATTERN_OFFSET_X) - deltaX
                                      : 0;
        const std::int32_t newY = hasValue(follower->getConstProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y))
                                      ? offsetOf(follower, PARI::SEW_CHANGE_PATTERN_OFFSET_Y) - deltaY
                                      : 0;
        setOwnTemp(follower, PARI::SEW_CHANGE_PATTERN_OFFSET_X, newX);
        setOwnTemp(follower, PARI::SEW_CHANGE_PATTERN_OFFSET_Y, newY);
        // The connector behind is drawn from the follower's offset, not from that of the moved
        // pattern, and takes no balance.
        setConnectingStitch(newX, newY, childOf(combination, *after), *after, 0, 0);
      }
    }
  }

  // The caller's parameter is replaced by one with the pattern's index as it stands after all
  // insertions and removals.
  parameter = PARI::TParameterPtr(
      new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, new PARI::CVariant(index)));
  // Only the net difference counts: connectors inserted and removed again within this call leave
  // the flag false.
  const std::int32_t count = combination.isNull() ? 0 : combination->getChildCount();
  *countChanged = count != initialCount;
  return false;
}

bool CSwcEditorConnectingStitches::ensureConnectingStitches(const TElementPtr& combination,
                                                            std::int32_t* before,
                                                            std::int32_t* pattern,
                                                            std::int32_t* after, bool multiMove) {
  if (combination.isNull() || *pattern < 0) return false;
  const TElementPtr moved = combination->getChild(*pattern);
  if (moved.isNull()) return false;
  // A connector gets no connectors of its own. The answer is still true, but `before` and `after`
  // remain as the caller set them.
  if (isConnector(moved)) return true;

  editor().setCombination(combination);
  // Tells whether something was really inserted, since the pattern's index may be moved on only in
  // that case.
  const auto insertConnector = [this](std::int32_t position) {
    const TElementPtr connector = getStitchManager()->getConnectingStitchPattern();
    if (connector.isNull()) return false;
    getSupplier()->insertElement(connector, position);
    return true;
  };

  if (*pattern > 0 && *pattern < combination->getChildCount()) {
    const TElementPtr previous = combination->getChild(*pattern - 1);
    // The test order matters, as the insertion is the last condition. With the pattern at 3 the
    // connector takes 3 and the pattern moves to 4.
    if (!previous.isNull() && !isConnector(previous) && insertConnector(*pattern)) ++*pattern;
  } else {
    // Pattern 0 has nothing before it, so its front connector goes to the end of its group: in
    // front of the first loop marker, or behind the last child when there is no marker. Standing
    // behind the pattern, it does not shift the pattern's index.
    const TElementPtr last = combination->getChild(combination->getChildCount() - 1);
    if (!last.isNull() && !isConnector(last)) {
      std::int32_t position = *pattern;
      findBoundaryFrom(position, combination);
      insertConnector(position);
    }
  }

  if (!multiMove) {
    // Uses the index already corrected for a connector in front. At the end of the combination
    // there is no next pattern, and the connector is appended.
    const TElementPtr next = combination->getChild(*pattern + 1);
    if (next.isNull() || !isConnector(next)) insertConnector(*pattern + 1);
  }

  std::int32_t front = *pattern;
  // Looks in the place where the branch above inserts for pattern 0. With five children and no
  // marker `front` becomes 5, and child 4 is tested.
  if (front == 0) findBoundaryFrom(front, combination);
  if (isConnector(combination->getChild(front - 1))) *before = front - 1;

  if (!multiMove && *pattern + 1 < combination->getChildCount() &&
      isConnector(combination->getChild(*pattern + 1))) {
    *after = *pattern + 1;
  }
  return true;
}

// ---- activation and removal ----

bool CSwcEditorConnectingStitches::updateConnectingStitches(const TElementPtr& combination) {
  if (combination.isNull()) return true;
  const std::int32_t count = combination->getChildCount();
  // Nothing is inserted or removed here, so the count stays valid through the loop.
  for (std::int32_t i = 0; i < count; ++i) {
    const TElementPtr pattern = combination->getChild(i);
    const bool hasX = !valuedProperty(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X).isNull();
    const bool hasY = !valuedProperty(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y).isNull();
    const std::int32_t offsetX = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
    const std::int32_t offsetY = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
    // One offset other than 0 is enough; a pattern with neither leaves the connector before it
    // untouched.
    if (!(hasX || hasY) || (offsetX == 0 && offsetY == 0)) continue;
    // The first pattern's predecessor is the last child, from which sewing comes round again. Only
    // this direct neighbour is considered.
    const std::int32_t j = i == 0 ? count - 1 : i - 1;
    const TElementPtr connector = combination->getChild(j);
    // With no balance passed, TEMP and DEFAULT of the connector's length and angle receive equal
    // values.
    if (isConnector(connector)) setConnectingStitch(offsetX, offsetY, connector, j, 0, 0);
  }
  return true;
}

bool CSwcEditorConnectingStitches::prepareRemovePattern(std::int32_t index,
                                                        std::int32_t* extraConnector) {
  // Removes nothing itself; it adjusts the neighbours' offsets while the pattern can still be
  // read.
  const TElementPtr combination = editor().getCombination();
  if (combination.isNull()) return true;
  const TElementPtr pattern = combination->getChild(index);
  if (pattern.isNull()) return true;
  if (isConnector(pattern)) {
    std::int32_t next = index;
    nextPatternIndex(next, combination);
    // Without the connector the pattern behind it has no offset left to bridge, so its offsets go
    // to 0.
    zeroOffsets(combination->getChild(next));
    return true;
  }

  std::int32_t connectorBefore = -1;
  std::int32_t previous = index;
  previousPatternIndex(previous, combination);
  if (isConnector(combination->getChild(previous))) connectorBefore = previous;
  const std::int32_t offsetX = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_X);
  const std::int32_t offsetY = offsetOf(pattern, PARI::SEW_CHANGE_PATTERN_OFFSET_Y);

  std::int32_t next = index;
  nextPatternIndex(next, combination);
  if (isConnector(combination->getChild(next))) {
    *extraConnector = connectorBefore;
    // With connectors on both sides one is left over. For pattern, connector 1, pattern 2,
    // connector 3, pattern 4, removing 2 reports 1 as the extra one and keeps 3 for pattern 4.
    // Without a connector behind, the output is not written.
    connectorBefore = next;
    nextPatternIndex(next, combination);
  }
  // The follower takes over the removed pattern's offset.
  if (const TElementPtr follower = combination->getChild(next); !follower.isNull()) {
    const auto takeOver = [&](std::int32_t id, std::int32_t offset) {
      // A follower without the parameter gets none, and its connector is computed with 0 on that
      // axis.
      if (valuedProperty(follower, id).isNull()) return 0;
      // Offsets add up: if the removed pattern had 2000 and the follower -500, the follower gets
      // 1500, and the connector is set to the same value.
      const std::int32_t value = offsetOf(follower, id) + offset;
      setOwnTemp(follower, id, value);
      return value;
    };
    const std::int32_t newX = takeOver(PARI::SEW_CHANGE_PATTERN_OFFSET_X, offsetX);
    const std::int32_t newY = takeOver(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, offsetY);
    setConnectingStitch(newX, newY, combination->getChild(connectorBefore), connectorBefore, 0, 0);
  }
  return true;
}

// ---- index navigation ----

bool CSwcEditorConnectingStitches::findBoundaryFrom(std::int32_t& index,
                                                    const TElementPtr& combination) const {
  const std::int32_t count = combination->getChildCount();
  if (index < 0 || index >= count) return false;
  // The start index itself is tested too, so an index already on a marker stays where it is.
  for (std::int32_t i = index; i < count; ++i) {
    if (isBoundary(combination->getChild(i))) {
      index = i;
      return true;
    }
  }
  // One past the last child serves as the insert position for appending. A false answer can thus
  // come with a changed index; only an index out of range is left alone.
  index = count;
  return false;
}

bool CSwcEditorConnectingStitches::previousPatternIndex(std::int32_t& index,
                                                        const TElementPtr& combination) const {
  const std::int32_t count = combination->getChildCount();
  if (index < 0 || index >= count) return false;
  // Steps back whatever the type, so securing and break patterns count as predecessors here,
  // though the forward search passes over them.
  if (index > 0 && !isBoundary(combination->getChild(index - 1))) {
    --index;
    return false;
  }
  // At the start of a group: its last pattern stands before the boundary
  // that closes it.
  do {
    if (isBoundary(combination->getChild(index))) return true;
    // With no marker ahead the walk ends on the last child: from 0 with five children the index
    // becomes 4.
    ++index;
  } while (index < count - 1);
  return false;
}

bool CSwcEditorConnectingStitches::nextPatternIndex(std::int32_t& index,
                                                    const TElementPtr& combination) const {
  const std::int32_t count = combination->getChildCount();
  if (index < 0 || index >= count) return false;
  bool boundaryAhead = false;
  bool found = false;
  // The bound ends the search even when the combination holds nothing but patterns to pass over.
  for (std::int32_t pass = 0; pass <= count; ++pass) {
    boundaryAhead = boundaryAhead || isBoundary(combination->getChild(index + 1));
    // With five children and no markers, a start at 4 walks back until the index is 0 and tests
    // that pattern next.
    if (index + 1 == count || boundaryAhead) {
      // Past the group's end: back to its first pattern.
      do {
        if (isBoundary(combination->getChild(index))) {
          found = true;
          break;
        }
        --index;
      } while (index > 0);
    } else {
      ++index;
    }
    const TElementPtr pattern = combination->getChild(index);
    if (pattern.isNull()) {
      if (pass == 0) break;
      continue;
    }
    const std::int32_t type = typeOf(pattern);
    // Connectors are not passed over. The removal code relies on this when it checks whether the
    // next pattern is one, and steps again to get behind it.
    if (type != Csew_pattern_type::SECURING && type != Csew_pattern_type::BREAK &&
        type != Csew_pattern_type::LOOP_MARKER) {
      break;
    }
  }
  // Tells whether the walk back met a loop marker, not whether a pattern was reached. The callers
  // here use only the index.
  return found;
}

}  // namespace REZ
