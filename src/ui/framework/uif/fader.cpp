/*
 * Moves a widget, or reports positions to a transition action, along a path worked out in advance.
 * start computes the path and queues a start message; handling that message takes the first step,
 * and a timer takes the rest until step answers false and stop runs the apply action. Path points
 * are offsets from the starting position, and each step moves by the difference between
 * neighbouring points. The nested model uses this to delay a value change until an exit fader has
 * finished. A wide target may be replaced by a captured bitmap while it moves.
 */
#include "ui/framework/uif/fader.h"

#include <cmath>

#include "platform/peg/peg_screen.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

namespace {

constexpr const char* kSource = "uif/cuiffader";
// Curve 1 is computed as this one; see computePath.
constexpr std::int32_t kStandardCurve = 11;

// The eased coordinate of curve k at t (u = 2t) from b by c.
double eased(std::int32_t curve, double b, double c, double t, double u) {
  // The two-part curves switch at u = 1, the middle of the run. For b = 0 and c = 100 at t = 0.5,
  // curve 2 gives 75 and curve 3 gives 25. The curves built on powers of two do not meet the end
  // exactly: curve 11 reaches only about 99.9 at t = 1, which is why appendEnd exists.
  switch (curve) {
    case 2:
      return b - c * t * (t - 2);
    case 3:
      return b + c * t * t;
    case 4: {
      if (u < 1) return b + c / 2 * u * u;
      const double w = u - 1;
      return b - c / 2 * (w * (w - 2) - 1);
    }
    case 5:
      return b + c * (std::pow(t - 1, 3) + 1);
    case 6:
      return b + c * std::pow(t, 3);
    case 7:
      return u < 1 ? b + c / 2 * std::pow(u, 3) : b + c / 2 * (std::pow(u - 2, 3) + 2);
    case 8:
      return b - c * (std::pow(t - 1, 4) - 1);
    case 9:
      return b + c * std::pow(t, 4);
    case 10:
      return u < 1 ? b + c / 2 * std::pow(u, 4) : b - c / 2 * (std::pow(u - 2, 4) - 2);
    case 11:
      return b + c * (1 - std::pow(2.0, -10 * t));
    case 12:
      return b + c * std::pow(2.0, 10 * (t - 1));
    case 13:
      return u < 1 ? b + c / 2 * std::pow(2.0, 10 * (u - 1)) : b + c / 2 * (2 - std::pow(2.0, -10 * (u - 1)));
    default:
      // No window uses another curve; it moves evenly.
      return b + c * t;
  }
}

// Fractions are cut toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
peg::PegPoint pointOf(double x, double y) {
  return peg::PegPoint{static_cast<std::int16_t>(std::trunc(x)), static_cast<std::int16_t>(std::trunc(y))};
}

}  // namespace

// --- the fader model ----------------------------------------------------------

CUIFFader::CModel::CActionRegisterExitValueFader::CActionRegisterExitValueFader(CModel* model, CUIFFader* fader)
    : model_(model), fader_(fader) {
  TCSI::assertThat(model != nullptr && fader != nullptr, kSource);
}

void CUIFFader::CModel::CActionRegisterExitValueFader::execute(peg::PegThing*) { model_->setExitFader(fader_.get()); }

void CUIFFader::CModel::CActionApply::execute(peg::PegThing*) { model_->applyValue(value_); }

// Without an inner model it makes its own. The callback registered here is taken back in the
// destructor, so the inner model, which may outlive this one, keeps no pointer to it.
CUIFFader::CModel::CModel(CUIFDefaultValueModel* inner)
    : inner_(inner != nullptr ? inner : new CUIFDefaultValueModel()) {
  inner_->addCallback(this);
}

CUIFFader::CModel::~CModel() {
  exitFader_ = nullptr;
  inner_->removeCallback(this);
}

void CUIFFader::CModel::setValue(float value) {
  // Setting the present value again does nothing, so it does not start the exit fader either.
  if (value == getValue()) return;
  if (CUIFFader* fader = exitFader_.get()) {
    // The inner model is left unchanged here. The value travels in the action, which the fader
    // runs when it stops, so a getValue during the fade still answers the old value.
    fader->setApplyAction(new CActionApply(this, value));
    fader->start();
    return;
  }
  inner_->setValue(value);
}

void CUIFFader::CModel::setExitFader(CUIFFader* fader) { exitFader_ = fader; }

// --- construction ---------------------------------------------------------------

CUIFFader::CUIFFader(CUIFWidget* target, std::int32_t direction, std::int32_t dx, std::int32_t dy,
                     std::int32_t curve, std::int32_t durationMs, IUIFActionCB* apply, std::int32_t snapshotMode)
    : curve_(curve),
      dx_(dx),
      dy_(dy),
      direction_(direction),
      snapshotMode_(snapshotMode),
      duration_(durationMs),
      target_(target),
      apply_(apply) {
  TCSI::assertThat(target != nullptr, kSource);
}

// This form has no target: step passes its movements to the transition action, and the snapshot
// mode has no effect because moveTarget is not reached.
CUIFFader::CUIFFader(std::int32_t direction, std::int32_t startX, std::int32_t startY, std::int32_t dx,
                     std::int32_t dy, std::int32_t curve, std::int32_t durationMs, IUIFActionPosCB* transition,
                     IUIFActionCB* apply)
    : curve_(curve),
      dx_(dx),
      dy_(dy),
      direction_(direction),
      snapshotMode_(2),
      startX_(startX),
      startY_(startY),
      duration_(durationMs),
      apply_(apply),
      transition_(transition) {}

// Frees the timer, path and capture through clearPath, but does not run the apply action as stop
// would.
CUIFFader::~CUIFFader() {
  clearPath();
  apply_ = nullptr;
  transition_ = nullptr;
}

// --- path ---------------------------------------------------------------------

CUIFFader::SEnds CUIFFader::ends() const {
  // All ends start at zero, and only one is filled in. Fading in runs from (dx, dy) to zero, any
  // other direction from zero to (dx, dy).
  SEnds e{};
  if (direction_ == eIn) {
    e.sx = dx_;
    e.sy = dy_;
  } else {
    e.ex = dx_;
    e.ey = dy_;
  }
  e.n = duration_ / static_cast<std::int32_t>(peg::PegMessageQueue::kTickMs);
  // A duration shorter than one tick would give zero steps, and the path methods divide by this
  // number.
  if (e.n < 1) e.n = 1;
  return e;
}

// Truncation or a curve that falls short can leave the last point off the target. The exact end is
// added then, and skipped when it is already there so that no idle step follows.
void CUIFFader::appendEnd(const SEnds& e) {
  const peg::PegPoint end = pointOf(e.ex, e.ey);
  if (path_.empty() || !(path_.back() == end)) path_.push_back(end);
}

void CUIFFader::computePath() {
  clearPath();
  if (curve_ == 0) computeLinearPath();
  else computeEasedPath(curve_ == 1 ? kStandardCurve : curve_);
}

void CUIFFader::computeLinearPath() {
  const SEnds e = ends();
  const double ix = (e.ex - e.sx) / e.n;
  const double iy = (e.ey - e.sy) / e.n;
  // Both ends are included, giving n + 1 points. Fading in with dx = 10 and n = 5 yields x offsets
  // 10, 8, 6, 4, 2, 0.
  for (std::int32_t i = 0; i <= e.n; ++i) {
    path_.push_back(peg::PegPoint{static_cast<std::int16_t>(std::trunc(i * ix) + e.sx),
                                  static_cast<std::int16_t>(std::trunc(i * iy) + e.sy)});
  }
  appendEnd(e);
}

void CUIFFader::computeEasedPath(std::int32_t curve) {
  const SEnds e = ends();
  for (std::int32_t i = 0; i <= e.n; ++i) {
    const double t = static_cast<double>(i) / e.n;
    const double u = i / (e.n / 2.0);
    path_.push_back(pointOf(eased(curve, e.sx, e.ex - e.sx, t, u), eased(curve, e.sy, e.ey - e.sy, t, u)));
  }
  appendEnd(e);
}

// The capture is destroyed here, so a running fader must first take it off its target, as stop
// does before calling this.
void CUIFFader::clearPath() {
  running_ = false;
  killTimer(kStepTimer);
  path_.clear();
  stepIndex_ = 0;
  if (capture_ != nullptr) {
    peg::PegScreen::destroyBitmap(capture_);
    capture_ = nullptr;
  }
}

// --- running --------------------------------------------------------------------

bool CUIFFader::moveTarget(int dx, int dy) {
  // A hidden target makes the step fail, which ends the fade.
  if (!target_->isShown()) return false;
  std::int32_t mode = snapshotMode_;
  // Mode 2 turns into a snapshot only for a target fading in that is wider than the limit;
  // otherwise the live widget is moved.
  if (mode == 2 && direction_ == eIn && target_->real().width() > kSnapshotMinWidth) mode = 1;
  bool took = false;
  // The capture is made on the first move that needs it; later steps find the bitmap already set.
  // The target is redrawn and flushed before the capture so that the bitmap holds its current
  // look.
  if (mode == 1 && target_->getSnapshotBitmap() == nullptr && !target_->clip().isEmpty()) {
    target_->beginDraw();
    target_->invalidate(false);
    CUIFWidget::flushRedraw();
    if (capture_ == nullptr && screen() != nullptr) capture_ = screen()->capture(target_->clip());
    target_->setSnapshotBitmap(capture_);
    took = true;
  }
  // The area is marked both before and after the shift, so that the place left behind is repainted
  // as well as the new one.
  CUIFWidget::addDirtyRect(target_->clip());
  target_->shift(dx, dy);
  CUIFWidget::addDirtyRect(target_->clip());
  if (took) {
    CUIFWidget::flushRedraw();
    target_->endDraw();
  }
  return true;
}

bool CUIFFader::step() {
  if (stepIndex_ >= path_.size()) return false;
  const peg::PegPoint p = path_[stepIndex_];
  // The first point is itself the first movement. For the offsets 10, 8, 6, 4, 2, 0 the target
  // jumps by 10, then moves five times by -2, and so ends where it stood before the fade.
  peg::PegPoint delta = p;
  if (stepIndex_ > 0) {
    const peg::PegPoint& before = path_[stepIndex_ - 1];
    delta = peg::PegPoint{static_cast<std::int16_t>(p.x - before.x), static_cast<std::int16_t>(p.y - before.y)};
  }
  const bool still = delta.x == 0 && delta.y == 0;
  bool failed = false;
  if (!still) {
    if (target_ != nullptr) {
      failed = !moveTarget(delta.x, delta.y);
    } else if (IUIFActionPosCB* transition = transition_.get()) {
      // The transition gets the movement since the last step and the absolute position, which is
      // the start plus the path offset.
      transition->execute(nullptr, CUIFActionPos{delta.x, delta.y, startX_ + p.x, startY_ + p.y, false});
    }
  }
  bool more = false;
  if (!failed) {
    ++stepIndex_;
    more = stepIndex_ < path_.size();
  }
  // With the last or a failed step the live widget takes over from the bitmap. If that step did
  // not move a target fading in, moveTarget marked nothing dirty, so a repaint is requested here.
  if (!more && target_ != nullptr && target_->getSnapshotBitmap() != nullptr) {
    target_->setSnapshotBitmap(nullptr);
    if (direction_ == eIn && still) target_->invalidate(false);
  }
  return more;
}

void CUIFFader::start() {
  // A fade still running is ended first, including its apply action, before the new path replaces
  // the old one.
  stop();
  if (running_) return;  // the apply action started it again
  computePath();
  if (peg::PegMessageQueue* queue = messageQueue()) queue->push(peg::PegMessage(kStartMessage, this));
  running_ = true;
}

void CUIFFader::stop() {
  // This test keeps the apply action from running again when stop is called on a fader that has
  // already ended.
  if (!running_) return;
  if (target_ != nullptr) target_->setSnapshotBitmap(nullptr);
  clearPath();
  killTimer(kStepTimer);
  // The local reference keeps the action alive while it runs, even if it gives this fader another
  // one. running_ is already false by now, so the action may also start the fader again.
  MMU::CRcPtr<IUIFActionCB> apply(apply_);
  if (!apply.isNull()) apply->execute(target_);
}

bool CUIFFader::insideSnapshot() const {
  // The climb ends at the first parent that is not a widget, which also makes the cast below
  // valid.
  for (peg::PegThing* up = target_->parent(); up != nullptr && up->type() == CUIFWidget::kWidgetType;
       up = up->parent()) {
    if (static_cast<CUIFWidget*>(up)->getSnapshotBitmap() != nullptr) return true;
  }
  return false;
}

int CUIFFader::message(const peg::PegMessage& m) {
  if (m.type == kStartMessage) {
    // An ancestor drawn from its snapshot would not show this target's movement, so the fade is
    // dropped without a step and without the apply action.
    if (target_ != nullptr && insideSnapshot()) {
      running_ = false;
      return 0;
    }
    // The first step is taken at once, and the timer is set only if more remain. A hidden target
    // or a path of one point goes straight to stop, so the apply action still runs.
    if ((target_ == nullptr || target_->isShown()) && step()) {
      running_ = true;
      setTimer(kStepTimer, 1, 1);
    } else {
      stop();
    }
    return 0;
  }
  if (m.type == peg::eMsgTimer && m.value() == static_cast<std::int16_t>(kStepTimer)) {
    if (!step()) stop();
  }
  return 0;
}

}  // namespace UIF
