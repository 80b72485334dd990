/*
 * Turns edits addressed by index into named commands for the one element tree editor. An edit
 * first selects its target and then sends a command that works on that selection, so the two calls
 * have to stay in this order. Reads take another way: they walk the tree editor's current
 * combination, or one handed in, with an element pointer and need no selection. Coordinates
 * written by setActionPosition go straight into the element found by such a read. The geometry
 * functions at the end depend on their arguments alone.
 */
#include "stitchprogram/processor/rez/sewing_editor.h"

#include <cmath>

#include "core/helpers/helpers.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/argument_map.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// Each text spells out the flag its caller passes. That flag is what lets a trace tell a failed
// removeElement (false) from a failed tryRemoveElement (true), so text and call have to change
// together.
constexpr const char* kSelectIndexedFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"select indexed element\", Args, false )"
    "   failed";
constexpr const char* kRemoveFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"remove element\", Args, false ) failed";
constexpr const char* kTryRemoveFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"remove element\", Args, true )   failed";
constexpr const char* kSelectFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"select element\", Args, true )   failed";
constexpr const char* kAddFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"add element\", Args, false )   failed";
constexpr const char* kTrackFailed =
    " REZ ----> getElementTreeEditor()->applyCommand( \"track selection\", Args )   failed";

// Vectors shorter than this along an axis lie on the other axis.
constexpr double kAxisEpsilon = 1e-13;

// Fetched again for each call and dereferenced without a test, so the manager must already hold a
// tree editor before an edit or an index-based read runs.
IElementTreeEditor& editor() { return *CRezManager::instance()->getElementTreeEditor(); }

// Shared by the three static getters, which put -1 in the levels below the one they want: pattern
// 2 alone is (2, -1, -1), its segment 0 is (2, 0, -1).
TElementPtr elementAt(const TElementPtr& combination, std::int32_t pattern, std::int32_t segment,
                      std::int32_t action) {
  TCSI::assertThat(!combination.isNull(), CSwcEditor::kAssertSource);
  CElementPointer pointer(combination.get(), false);
  return TElementPtr(pointer.setPosition(pattern, segment, action));
}

// Degrees in one radian's stead: pi * 2 / 360 radians per degree, computed
// once.
double toDegrees(double radians) {
  static const double kRadiansPerDegree = helpers::getPi() * 2.0 / 360.0;
  return radians / kRadiansPerDegree;
}

}  // namespace

CSwcEditor::CSwcEditor(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager)
    : supplier_(supplier), stitchManager_(stitchManager) {
  TCSI::assertThat(supplier_ != nullptr, kAssertSource);
  TCSI::assertThat(stitchManager_ != nullptr, kAssertSource);
}

CSwcEditor::~CSwcEditor() = default;

// The base ignores its arguments and writes none of the three outputs, so after a false from here
// a caller still sees the values it passed in.
bool CSwcEditor::changeParameter(PARI::TParameterPtr& /*parameter*/, bool* /*countChanged*/,
                                 std::int32_t* /*before*/, std::int32_t* /*after*/) {
  return false;
}

bool CSwcEditor::applyPairHook(std::int32_t /*first*/, std::int32_t /*second*/) { return false; }

bool CSwcEditor::applySingleHook(std::int32_t /*value*/) { return false; }

bool CSwcEditor::execute() { return false; }

bool CSwcEditor::apply(const char* name, const CArgumentMap& arguments, bool flag,
                       const char* failure) {
  // The single way to the tree editor for the commands in this class. The result is handed back as
  // well as traced, and the operations returning void drop it.
  const bool applied = editor().applyCommand(name, arguments, flag);
  if (!applied) traceLine(TCSI::eTraceInfo, failure);
  return applied;
}

// ---- edits ----

void CSwcEditor::selectIndexedElement(std::int32_t pattern, std::int32_t segment,
                                      std::int32_t action) {
  // An index of -1 is passed on as it is; insertAction uses that to select a whole segment. The
  // result is not returned, so callers send their next command whether or not the selection
  // succeeded.
  CArgumentMap arguments;
  arguments.add(makeArgument("PatternIndex", pattern));
  arguments.add(makeArgument("SegmentIndex", segment));
  arguments.add(makeArgument("ActionIndex", action));
  apply("select indexed element", arguments, false, kSelectIndexedFailed);
}

void CSwcEditor::removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  selectIndexedElement(pattern, segment, action);
  // The argument map is empty because the command works on the selection made just before; nothing
  // else tells it which element to remove.
  apply("remove element", CArgumentMap(), false, kRemoveFailed);
}

// Forwards to the virtual removeElement, so a class that overrides removeElement changes this
// operation too.
void CSwcEditor::deleteElement(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  removeElement(pattern, segment, action);
}

// Differs from removeElement in the flag and in returning the result, which a loop that removes
// until a count is reached needs in order to stop on a refusal.
bool CSwcEditor::tryRemoveElement(std::int32_t pattern, std::int32_t segment,
                                  std::int32_t action) {
  selectIndexedElement(pattern, segment, action);
  return apply("remove element", CArgumentMap(), true, kTryRemoveFailed);
}

void CSwcEditor::selectRange(TElementPtr first, TElementPtr last) {
  CArgumentMap arguments;
  arguments.add(makeArgument("Mode", "set"));
  arguments.add(makeArgument("SelectElement", first));
  apply("select element", arguments, true, kSelectFailed);
  // Compares the objects pointed to, not their indexes. For a single element the first command has
  // already made the whole selection, and no fill follows.
  if (last.get() == first.get()) return;
  arguments.add(makeArgument("Mode", "fill"));
  arguments.add(makeArgument("SelectElement", last));
  apply("select element", arguments, true, kSelectFailed);
}

bool CSwcEditor::insertAction(std::int32_t pattern, std::int32_t segment, std::int32_t position) {
  // Selects the segment, not an action, because the new action becomes its child. Since an action
  // already at the position is split, a caller that wants exact steps must afterwards set both the
  // position and the one after it.
  selectIndexedElement(pattern, segment, -1);
  CArgumentMap arguments;
  arguments.add(makeArgument("NewElement", TElementPtr(new CAction(0.0F, 0.0F, 1))));
  arguments.add(makeArgument("Position", position));
  return apply("add element", arguments, false, kAddFailed);
}

bool CSwcEditor::insertElement(std::int32_t pattern, const TElementPtr& element,
                               std::int32_t position) {
  // One level higher than insertAction: the pattern is selected, so the new element becomes one of
  // its segments.
  selectIndexedElement(pattern, -1, -1);
  CArgumentMap arguments;
  arguments.add(makeArgument("NewElement", element));
  arguments.add(makeArgument("Position", position));
  return apply("add element", arguments, false, kAddFailed);
}

bool CSwcEditor::trackAction(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                             double newX, double newY) {
  selectIndexedElement(pattern, segment, action);
  // The command needs both ends of the move, so the old position is read before it is sent. The
  // zeros matter when the action is missing, because getActionPosition then leaves x and y alone.
  double x = 0.0;
  double y = 0.0;
  getActionPosition(pattern, segment, action, x, y);
  CArgumentMap arguments;
  arguments.add(makeArgument("OldLeft", x));
  arguments.add(makeArgument("OldTop", y));
  arguments.add(makeArgument("NewLeft", newX));
  arguments.add(makeArgument("NewTop", newY));
  return apply("track selection", arguments, true, kTrackFailed);
}

// ---- reading ----

TElementPtr CSwcEditor::getPattern(std::int32_t pattern) const {
  // The combination is asked for at each call, so after the tree editor has switched to another
  // one the same indexes lead into the new one.
  return getPattern(editor().getCombination(), pattern);
}

TElementPtr CSwcEditor::getSegment(std::int32_t pattern, std::int32_t segment) const {
  return getSegment(editor().getCombination(), pattern, segment);
}

TElementPtr CSwcEditor::getAction(std::int32_t pattern, std::int32_t segment,
                                  std::int32_t action) const {
  return getAction(editor().getCombination(), pattern, segment, action);
}

TElementPtr CSwcEditor::getPattern(const TElementPtr& combination, std::int32_t pattern) {
  return elementAt(combination, pattern, -1, -1);
}

TElementPtr CSwcEditor::getSegment(const TElementPtr& combination, std::int32_t pattern,
                                   std::int32_t segment) {
  return elementAt(combination, pattern, segment, -1);
}

TElementPtr CSwcEditor::getAction(const TElementPtr& combination, std::int32_t pattern,
                                  std::int32_t segment, std::int32_t action) {
  return elementAt(combination, pattern, segment, action);
}

void CSwcEditor::getActionPosition(std::int32_t pattern, std::int32_t segment,
                                   std::int32_t action, double& x, double& y) const {
  getActionPosition(editor().getCombination(), pattern, segment, action, x, y);
}

void CSwcEditor::getActionPosition(const TElementPtr& combination, std::int32_t pattern,
                                   std::int32_t segment, std::int32_t action, double& x,
                                   double& y) {
  const TElementPtr found = getAction(combination, pattern, segment, action);
  if (found.isNull()) return;
  x = found->getX();
  y = found->getY();
}

TElementPtr CSwcEditor::getFirstActionOfNextSegment(std::int32_t pattern,
                                                    std::int32_t segment) const {
  const TElementPtr owner = getPattern(pattern);
  if (owner.isNull()) return TElementPtr();
  const std::int32_t count = owner->getChildCount();
  std::int32_t next = segment;
  // With three segments 0 leads to 1, 1 to 2 and 2 back to 0. With one segment the index stays, so
  // the result is that segment's own first action.
  if (count > 1) next = segment < count - 1 ? segment + 1 : 0;
  return getAction(pattern, next, 0);
}

std::int32_t CSwcEditor::countActionsFrom(std::int32_t pattern, std::int32_t segment,
                                          std::int32_t action) const {
  const TElementPtr owner = getPattern(pattern);
  if (owner.isNull()) return 0;
  std::int32_t count = 0;
  const TElementPtr first = owner->getChild(segment);
  // The addressed action itself is counted. With segments of 4, 3 and 5 actions, starting at
  // segment 0, action 1 gives 4 - 1 = 3, and the loop adds 3 and 5 for 11.
  if (!first.isNull()) count = first->getChildCount() - action;
  for (std::int32_t i = segment + 1; i < owner->getChildCount(); ++i) {
    count += owner->getChild(i)->getChildCount();
  }
  return count;
}

// Looks exactly two levels down, so a pattern must be passed to examine actions; the element
// itself must not be null.
bool CSwcEditor::hasFlaggedAction(const TElementPtr& element) {
  bool flagged = false;
  for (std::int32_t i = 0; i < element->getChildCount(); ++i) {
    const TElementPtr child = element->getChild(i);
    for (std::int32_t j = 0; j < child->getChildCount(); ++j) {
      flagged = flagged || child->getChild(j)->hasActionFlag();
    }
  }
  return flagged;
}

// ---- writing ----

bool CSwcEditor::setActionPosition(std::int32_t pattern, std::int32_t segment,
                                   std::int32_t action, double x, double y) {
  const TElementPtr found = getAction(pattern, segment, action);
  if (found.isNull()) return false;
  // Written directly, without a selection or a command. The values are narrowed to float, so a sum
  // of coordinates read back can differ slightly from the doubles passed in.
  found->setX(static_cast<float>(x));
  found->setY(static_cast<float>(y));
  return true;
}

bool CSwcEditor::closeSegmentX(const TElementPtr& segment, std::int32_t segmentIndex,
                               std::int32_t patternIndex) {
  // The segment handle supplies just the count; the actions are read by index from the current
  // combination, so handle and indexes must name the same segment. X steps of 2 and -0.5 before
  // the last action give it -1.5, while its Y is kept. Each failing return comes before the write,
  // so nothing is half changed.
  const std::int32_t count = segment->getChildCount();
  if (count < 1) return false;
  double sum = 0.0;
  for (std::int32_t i = 0; i < count - 1; ++i) {
    const TElementPtr action = getAction(patternIndex, segmentIndex, i);
    if (action.isNull()) return false;
    sum += action->getX();
  }
  const TElementPtr last = getAction(patternIndex, segmentIndex, count - 1);
  if (last.isNull()) return false;
  return setActionPosition(patternIndex, segmentIndex, count - 1, -sum, last->getY());
}

// ---- geometry ----

void CSwcEditor::getDirectionAngle(double x, double y, double& angle) {
  // Comparisons with NaN are false, so without this return a NaN could fall through to the last
  // branch and end up as the angle.
  if (std::isnan(x) || std::isnan(y)) return;
  // The axes are settled first because the branches below divide by y. The null vector also lands
  // here and, as y is not above 0, takes the second value.
  if (helpers::doubleEquals(x, 0.0, kAxisEpsilon)) {
    angle = y > 0.0 ? 0.0 : 180.0;
  } else if (helpers::doubleEquals(y, 0.0, kAxisEpsilon)) {
    angle = x > 0.0 ? 270.0 : 90.0;
  } else if (x < 0.0 && y > 0.0) {
    // Each quadrant takes the arctangent of a positive quotient, between 0 and 90 degrees, and
    // places it with its own offset: (-1, 1) gives 45, (-1, -1) gives 135, (1, -1) gives 225 and
    // (1, 1) gives 315.
    angle = toDegrees(std::atan(-x / y));
  } else if (x < 0.0) {
    angle = 180.0 - toDegrees(std::atan(-x / -y));
  } else if (y < 0.0) {
    angle = 180.0 + toDegrees(std::atan(x / -y));
  } else {
    angle = 360.0 - toDegrees(std::atan(x / y));
  }
}

double CSwcEditor::interpolateX(const double& a, const double& b, const double& x1,
                                const double& x2, const double& y1, const double& y2) {
  if (x2 - x1 == 0.0) return x1;
  // Writes the line as y = m * x + c and solves for x. Through (0, 0) and (2, 4), m is 2 and c is
  // 0, so a + b = 2 gives 1. The result may lie outside x1 to x2, and a caller that needs a limit
  // has to clamp it.
  const double m = (y2 - y1) / (x2 - x1);
  const double c = y2 - m * x2;
  return (a + b - c) / m;
}

void CSwcEditor::widenRange(double value, double& minimum, double& maximum) {
  // Two separate tests, not an else: one value can set both limits when the range starts with its
  // minimum above its maximum.
  if (maximum < value) maximum = value;
  if (minimum > value) minimum = value;
}

bool CSwcEditor::elementsDiffer(const TElementPtr& a, const TElementPtr& b) {
  TCSI::assertThat(!a.isNull() && !b.isNull(), kAssertSource);
  // Identity decides, so a deep copy counts as different from its source even with equal
  // coordinates.
  return a.get() != b.get();
}

}  // namespace REZ
