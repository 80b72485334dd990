#include "stitchprogram/processor/rez/edit_commands_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "stitchprogram/model/rez/element.h"

namespace REZ {
namespace {

constexpr std::int32_t kActionLevel = 4;
// The least width, height and scale the transform divides by.
constexpr double kLeast = 1e-9;

// ---- shared by the four ----

// A combination and a selection of elements of one level.
bool uniformSelection(const AEditCommand& command) {
  return !command.getCombination().isNull() && command.getSelection().isUniform();
}

// Every action below the selected elements, in selection order, each in tree
// order (a selected action is its own).
CElementVector actionsOf(const CElementVector& selection) {
  CElementVector actions;
  for (AElement* element : selection) element->collectActions(actions);
  return actions;
}

// The sibling at the distance from the element (-1 before, 1 after); none
// at either end and for an element without a parent.
AElement* siblingOf(const AElement& element, std::int32_t distance) {
  const AElement* const parent = element.getParent();
  if (parent == nullptr) return nullptr;
  return parent->getChild(parent->getChildIndex(&element) + distance).get();
}

bool isFirstChild(const AElement& element) {
  const AElement* const parent = element.getParent();
  return parent != nullptr && parent->getChildIndex(&element) == 0;
}

// ---- tracking ----

// What a track pass does, from the command's arguments.
struct STrack {
  // U is FFX ("track feed selection"), else X; V is always FFY.
  bool feed = false;
  bool singleElementMove = true;
  bool inverse = false;
  double dx = 0.0;
  double dy = 0.0;
  double sx = 1.0;
  double sy = 1.0;
};

// The names of the rectangles' edges, in the order they are read.
constexpr std::array<const char*, 8> kEdges{"OldLeft",  "OldTop",   "OldRight",  "OldBottom",
                                            "NewLeft",  "NewTop",   "NewRight",  "NewBottom"};

void declareTrackArguments(AEditCommand& command) {
  command.addArgument(makeArgument("SingleElementMove", true));
  for (std::size_t edge = 0; edge < kEdges.size(); ++edge) {
    // Both rectangles default to (-1, -1) .. (1, 1): no change.
    command.addArgument(makeArgument(kEdges[edge], edge % 4 < 2 ? -1.0 : 1.0));
  }
}

// The pass from the arguments; none when one of them is of another kind.
std::optional<STrack> trackOf(const AEditCommand& command, bool feed, bool inverse) {
  std::array<double, kEdges.size()> edge{};
  for (std::size_t i = 0; i < kEdges.size(); ++i) {
    const TArgumentPtr argument = command.getArgument(kEdges[i]);
    if (argument.isNull() || argument->getType() != eDoubleArgument) return std::nullopt;
    edge[i] = argument->getDouble();
  }
  const auto [oldLeft, oldTop, oldRight, oldBottom, newLeft, newTop, newRight, newBottom] = edge;
  STrack track;
  track.feed = feed;
  track.inverse = inverse;
  if (!feed) {
    const TArgumentPtr single = command.getArgument("SingleElementMove");
    if (single.isNull() || single->getType() != eBoolArgument) return std::nullopt;
    track.singleElementMove = single->getBool();
  }
  track.dx = newLeft - oldLeft;
  track.dy = newTop - oldTop;
  double width = oldRight - oldLeft;
  if (std::fabs(width) < kLeast) width = kLeast;
  track.sx = (newRight - newLeft) / width;
  double height = oldBottom - oldTop;
  if (std::fabs(height) < kLeast) height = kLeast;
  track.sy = (newBottom - newTop) / height;
  if (inverse) {
    track.dx = -track.dx;
    track.dy = -track.dy;
    track.sx = 1.0 / std::max(track.sx, kLeast);
    track.sy = 1.0 / std::max(track.sy, kLeast);
  }
  return track;
}

double stepU(const AElement& element, const STrack& track) {
  return track.feed ? element.getFFX() : element.getX();
}

void setStep(AElement& element, const STrack& track, double u, double v) {
  if (track.feed) {
    element.setFFX(static_cast<float>(u));
  } else {
    element.setX(static_cast<float>(u));
  }
  element.setY(static_cast<float>(v));
  element.clearValidated();
}

void moveStep(AElement& element, const STrack& track, double du, double dv) {
  setStep(element, track, stepU(element, track) + du, element.getY() + dv);
}

void scaleStep(AElement& element, const STrack& track) {
  setStep(element, track, stepU(element, track) * track.sx, element.getY() * track.sy);
}

// A selection holding one action in all: the element moves by (dx, dy) and
// the step after it gives the move back, so only that one stitch moves.
void moveSingle(AElement& element, const STrack& track) {
  const double dy = !track.feed && isFirstChild(element) ? 0.0 : track.dy;
  moveStep(element, track, track.dx, dy);
  AElement* const next = siblingOf(element, 1);
  if (next != nullptr && (track.feed || track.singleElementMove)) {
    moveStep(*next, track, -track.dx, -dy);
  }
}

// Maps the run's bounding box (its start included) onto the box moved by
// (dx, dy) and scaled about its lower corner: the start moves through the
// step before the run, the steps scale, and the step after the run keeps
// the stitches behind it in place.
void transformRun(const std::vector<AElement*>& run, const STrack& track) {
  double sumU = 0.0;
  double sumV = 0.0;
  double left = 0.0;
  double bottom = 0.0;
  for (const AElement* action : run) {
    sumU += stepU(*action, track);
    sumV += action->getY();
    left = std::min(left, sumU);
    bottom = std::min(bottom, sumV);
  }
  const double leftRel = left - sumU;
  const double bottomRel = bottom - sumV;
  const double tx = (1.0 - track.sx) * left + track.dx;
  const double ty = (1.0 - track.sy) * bottom + track.dy;
  double ux = -(track.dx + (1.0 - track.sx) * leftRel);
  double uy = -(track.dy + (1.0 - track.sy) * bottomRel);
  if (!track.feed && !track.singleElementMove) {
    ux = -ux;
    uy = -uy;
  }
  for (std::size_t i = 0; i < run.size(); ++i) {
    AElement& action = *run[i];
    if (track.inverse) scaleStep(action, track);
    if (i == 0) {
      // The first step of a segment has no step before it to move the run
      // through; it moves the run itself, and never in FFY.
      const double dy = !track.feed && isFirstChild(action) ? 0.0 : track.dy;
      if (AElement* const previous = siblingOf(action, -1)) {
        moveStep(*previous, track, tx, ty);
      } else {
        moveStep(action, track, track.dx, dy);
      }
    } else if (i + 1 == run.size()) {
      if (AElement* const next = siblingOf(action, 1)) moveStep(*next, track, ux, uy);
    }
    if (!track.inverse) scaleStep(action, track);
  }
}

// Whether the action continues the run: the next sibling of its last action.
bool continuesRun(const std::vector<AElement*>& run, const AElement& action) {
  const AElement* const last = run.back();
  const AElement* const parent = last->getParent();
  return parent != nullptr && action.getParent() == parent &&
         parent->getChildIndex(&action) == parent->getChildIndex(last) + 1;
}

void runTrack(const CElementVector& selection, const STrack& track) {
  const CElementVector actions = actionsOf(selection);
  if (actions.size() == 1) {
    // The first selected element moves; the combination has no step of its
    // own and no sibling, so there the one action moves.
    AElement* const first = selection.at(0).get();
    moveSingle(first->getParent() != nullptr ? *first : *actions.at(0), track);
    return;
  }
  std::vector<AElement*> run;
  for (AElement* action : actions) {
    if (run.empty()) {
      run.push_back(action);
    } else if (continuesRun(run, *action)) {
      run.push_back(action);
    } else {
      // The breaking action joins no run.
      transformRun(run, track);
      run.clear();
    }
  }
  if (!run.empty()) transformRun(run, track);
}

// ---- mirroring ----

// Clears the flag of the element and of every container below it whose
// children a reversal reordered (two children or more).
void clearReordered(AElement& element) {
  if (element.getLevel() >= kActionLevel) return;
  if (element.getChildCount() >= 2) element.clearValidated();
  for (std::int32_t i = 0; i < element.getChildCount(); ++i) clearReordered(*element.getChild(i));
}

void writeStep(AElement& action, float x, float y) {
  action.setX(x);
  action.setY(y);
  action.clearValidated();
}

// The one-element mirror: the element's order reversed at every level, the
// first two and the last step rebuilt from the old end steps.
void mirrorElement(AElement& element, bool vertical) {
  CElementVector a;
  element.collectActions(a);
  const std::int32_t n = static_cast<std::int32_t>(a.size());
  const float x0 = a.at(0)->getX();
  const float y1 = a.at(1)->getY();
  const float xn = a.at(n - 1)->getX();
  const float yn = a.at(n - 1)->getY();
  element.reverseChildren(true);
  clearReordered(element);
  CElementVector b;
  element.collectActions(b);
  const float sign = vertical ? -1.0F : 1.0F;
  for (std::int32_t i = 2; i <= n - 2; ++i) {
    writeStep(*b.at(i), b.at(i)->getX() * sign, b.at(i)->getY());
  }
  writeStep(*b.at(0), x0, 0.0F);
  writeStep(*b.at(1), -(xn + x0), yn);
  writeStep(*b.at(n - 1), -x0, y1);
}

// The selected elements, each once, in selection order.
std::vector<AElement*> distinctElements(const CElementVector& selection) {
  std::vector<AElement*> elements;
  for (AElement* element : selection) {
    if (std::find(elements.begin(), elements.end(), element) == elements.end()) {
      elements.push_back(element);
    }
  }
  return elements;
}

bool readAngle(const AEditCommand& command, double& angle) {
  const TArgumentPtr argument = command.getArgument("Angle");
  if (argument.isNull() || argument->getType() != eDoubleArgument) return false;
  angle = argument->getDouble();
  return true;
}

bool readVertical(const AEditCommand& command, bool& vertical) {
  const TArgumentPtr argument = command.getArgument("Vertical");
  if (argument.isNull() || argument->getType() != eBoolArgument) return false;
  vertical = argument->getBool();
  return true;
}

}  // namespace

// ---- track selection and track feed selection ----

template <class TCommand, bool kFeed>
ATrackCommand<TCommand, kFeed>::ATrackCommand(const char* name) : AEditCommandOf<TCommand>(name) {
  declareTrackArguments(*this);
}

template <class TCommand, bool kFeed>
bool ATrackCommand<TCommand, kFeed>::checkState() const {
  return uniformSelection(*this);
}

template <class TCommand, bool kFeed>
bool ATrackCommand<TCommand, kFeed>::apply() {
  if (!this->canApply()) {
    this->reportError(eInvalidEditState, "CECtrackSelection::apply() --> ! canApply()");
    return false;
  }
  if (!track(false)) {
    this->reportError(eEditFailed, "CECtrackSelection::apply()");
    return false;
  }
  return true;
}

template <class TCommand, bool kFeed>
bool ATrackCommand<TCommand, kFeed>::undo() {
  return this->canUndo() && track(true);
}

// False when an argument is of another kind.
template <class TCommand, bool kFeed>
bool ATrackCommand<TCommand, kFeed>::track(bool inverse) {
  const std::optional<STrack> pass = trackOf(*this, kFeed, inverse);
  if (!pass) return false;
  runTrack(this->getSelection(), *pass);
  return true;
}

template class ATrackCommand<CECtrackSelection, false>;
template class ATrackCommand<CECtrackFeedSelection, true>;

// ---- rotate selection ----

CECrotateSelection::CECrotateSelection() : AEditCommandOf("rotate selection") {
  addArgument(makeArgument("Angle", 0.0));
}

bool CECrotateSelection::checkState() const { return uniformSelection(*this); }

bool CECrotateSelection::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECrotateSelection::apply()");
    return false;
  }
  double angle = 0.0;
  if (!readAngle(*this, angle)) {
    reportError(eInvalidEditArguments, "CECrotateSelection::apply()");
    return false;
  }
  if (!rotate(angle)) {
    reportError(eEditFailed, "CECrotateSelection::apply()");
    return false;
  }
  return true;
}

bool CECrotateSelection::undo() {
  double angle = 0.0;
  return checkState() && readAngle(*this, angle) && rotate(-angle);
}

bool CECrotateSelection::rotate(double angle) {
  static const double pi = 2.0 * std::asin(1.0);
  const double turn = angle * 2.0 * pi / 360.0;
  for (AElement* action : actionsOf(getSelection())) {
    const double x = action->getX();
    const double y = action->getY();
    const double r = std::sqrt(x * x + y * y);
    const double phi = std::atan2(y, x) + turn;
    writeStep(*action, static_cast<float>(r * std::cos(phi)), static_cast<float>(r * std::sin(phi)));
  }
  return true;
}

// ---- mirror selection ----

CECmirrorSelection::CECmirrorSelection() : AEditCommandOf("mirror selection") {
  addArgument(makeArgument("Vertical", false));
}

bool CECmirrorSelection::checkState() const { return uniformSelection(*this); }

bool CECmirrorSelection::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECmirrorSelection::apply()");
    return false;
  }
  bool vertical = false;
  if (!readVertical(*this, vertical)) {
    reportError(eInvalidEditArguments, "CECmirrorSelection::apply()");
    return false;
  }
  if (!mirror(vertical)) {
    reportError(eEditFailed, "CECmirrorSelection::apply()");
    return false;
  }
  return true;
}

bool CECmirrorSelection::mirror(bool vertical) {
  const std::vector<AElement*> elements = distinctElements(getSelection());
  // The rebuilt steps need a first, a second and a last action.
  for (AElement* element : elements) {
    CElementVector actions;
    element->collectActions(actions);
    if (actions.size() < 2) return false;
  }
  recorded_.clear();
  for (AElement* element : elements) {
    SRecord record{TElementPtr(element), {}, {}};
    CElementVector actions;
    element->collectActions(actions);
    for (const AElement* action : actions) {
      record.x.push_back(action->getX());
      record.y.push_back(action->getY());
    }
    recorded_.push_back(std::move(record));
    mirrorElement(*element, vertical);
  }
  return true;
}

bool CECmirrorSelection::undo() {
  if (!checkState() || recorded_.empty()) return false;
  // Restore only onto the actions recorded: a tree changed since then is
  // left as it is.
  for (const SRecord& record : recorded_) {
    CElementVector actions;
    record.element->collectActions(actions);
    if (actions.size() != record.x.size()) return false;
  }
  for (auto record = recorded_.rbegin(); record != recorded_.rend(); ++record) {
    record->element->reverseChildren(true);
    clearReordered(*record->element);
    CElementVector actions;
    record->element->collectActions(actions);
    for (std::size_t i = 0; i < record->x.size(); ++i) {
      writeStep(*actions.at(static_cast<std::int32_t>(i)), record->x[i], record->y[i]);
    }
  }
  return true;
}

}  // namespace REZ
