/*
 * Edits a stitch pattern as a singly linked chain of points, by touch and by action codes, and
 * sends the result on the bus as a new combination. first_ heads the chain, current_ is the
 * selected point and rangeEnd_ the other end of a range; collectSelection turns these into the
 * list that the edits work on. Edits that move points end in clampPoints, which restores the width
 * and step limits and notifies observers. A loaded pattern clears the chain, and a snapshot fills
 * it only while it is empty. During playback a timer moves cursor_ along the chain, and touches
 * and setValue are ignored.
 */
#include "ui/sewing/uicsew/stitch_editor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/mmu/paged_pool.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/published_value.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

namespace {

constexpr const char* kSource = CUIStitchEditor::kAssertSource;
// A simplified stroke keeps every point that lies further than this from
// the line through its neighbours that were kept.
constexpr double kStrokeTolerance = 130.0;
// Steps of a simplified stroke longer than 4 mm are halved.
constexpr std::int64_t kMaxStrokeStepSquared = 16000000;
// Longest sideways step between two neighbouring points: 9 mm in the thousandths of a millimetre
// used here.
constexpr std::int32_t kMaxStepX = 9000;

std::int32_t clampTo(std::int32_t v, std::int32_t low, std::int32_t high) { return std::max(low, std::min(v, high)); }

}  // namespace

// ---------------------------------------------------------------- points

void* CUIStitchEditor::CPoint::operator new(std::size_t size) {
  // The pool hands out blocks of exactly one CPoint, so a larger derived class must not be
  // allocated through it.
  TCSI::assertThat(size == sizeof(CPoint), kSource);
  return getPool().allocate();
}

void CUIStitchEditor::CPoint::operator delete(void* block) noexcept { getPool().free(block); }

MMU::CPagedPool& CUIStitchEditor::CPoint::getPool() {
  static MMU::CPagedPool pool(static_cast<std::uint32_t>(sizeof(CPoint)), "CUIStitchEditor::CPoint");
  return pool;
}

void CUIStitchEditor::CPoint::moveChain(std::int32_t dx, std::int32_t dy) noexcept {
  for (CPoint* p = this; p != nullptr; p = p->next) p->move(dx, dy);
}

void CUIStitchEditor::CPoint::scaleChain(float fx, float fy) noexcept {
  for (CPoint* p = this; p != nullptr; p = p->next) {
    // The cast cuts off towards zero: 1001 scaled by 0.5 becomes 500.
    p->x = static_cast<std::int32_t>(static_cast<float>(p->x) * fx);
    p->y = static_cast<std::int32_t>(static_cast<float>(p->y) * fy);
  }
}

// Puts a whole chain behind this point and returns that chain's last point: with A followed by C,
// inserting X and Y behind A gives A, X, Y, C and returns Y.
CUIStitchEditor::CPoint* CUIStitchEditor::CPoint::insertAfter(CPoint* chain) noexcept {
  if (chain == nullptr) return nullptr;
  CPoint* last = chain;
  while (last->next != nullptr) last = last->next;
  // The old tail is hooked on first; once next is overwritten it could no longer be reached.
  last->next = next;
  next = chain;
  return last;
}

// Deletes this point and those behind it, so the caller must reset its pointers into the chain.
void CUIStitchEditor::CPoint::destroyChain() noexcept {
  CPoint* p = this;
  while (p != nullptr) {
    // Read before the delete, since p's memory then goes back to the pool.
    CPoint* const following = p->next;
    delete p;
    p = following;
  }
}

// ---------------------------------------------------------------- models

void CUIStitchEditor::CTouchInput::CModelTouchMode::setValue(float value) {
  mode_ = static_cast<std::int32_t>(value);
  notifyChanged();
}

void CUIStitchEditor::CModelWidthLock::setValue(float value) {
  // An unchanged width is not announced. A changed one reaches the editor, which registers as a
  // callback in its constructor.
  if (value == value_) return;
  value_ = value;
  notifyChanged();
}

float CUIStitchEditor::CModelXDistance::getMax() {
  const std::int32_t half = editor_->getHalfWidth();
  return half > 0 ? static_cast<float>(half) : 1000000.0f;
}

float CUIStitchEditor::CModelXDistance::getValue() { return static_cast<float>(editor_->getCurrentX()); }

void CUIStitchEditor::CModelXDistance::setValue(float value) {
  editor_->setCurrentX(static_cast<std::int32_t>(value));
}

float CUIStitchEditor::CModelYDistance::getMax() { return static_cast<float>(editor_->getMaxStepY()); }

float CUIStitchEditor::CModelYDistance::getValue() { return static_cast<float>(editor_->getCurrentStepY()); }

void CUIStitchEditor::CModelYDistance::setValue(float value) {
  editor_->setCurrentStepY(static_cast<std::int32_t>(value));
}

CUIStitchEditor::CModelAction::CModelAction(CUIStitchEditor* editor, std::int32_t code)
    : editor_(editor), code_(code) {
  // The action listens to the editor, and its destructor calls the editor again to sign off, so
  // the editor must still exist at that point.
  TCSI::assertThat(editor != nullptr, kSource);
  editor_->addCallback(this);
}

CUIStitchEditor::CModelAction::~CModelAction() { editor_->removeCallback(this); }

// Setting any value triggers the action; the number itself is not used.
void CUIStitchEditor::CModelAction::setValue(float /*value*/) { editor_->executeAction(code_); }

bool CUIStitchEditor::CModelAction::isEnabled() { return editor_->isActionEnabled(code_); }

bool CUIStitchEditor::CModelAction::isSelected() { return editor_->isActionSelected(code_); }

// ---------------------------------------------------------------- editor

CUIStitchEditor::CUIStitchEditor(CUICSewApp* application) : application_(application) {
  TCSI::assertThat(application != nullptr, kSource);
  if (CUICSewControl* control = application_->getSewControl()) {
    control->registerControlCB(this, true);
    if (CUICSewStitchSnapshotCombination* preview = control->getCombinationPreview()) {
      preview->registerCallback(this, true);
    }
  }
  // Other methods use these helpers without a null test, for example notifyChanged the two
  // distances and getHalfWidth the lock, so they must all be made here.
  drawer_ = new CDrawer(this);
  drawer_->addRef();
  touchInput_ = new CTouchInput(this);
  touchInput_->addRef();
  xDistance_ = new CModelXDistance(this);
  xDistance_->addRef();
  yDistance_ = new CModelYDistance(this);
  yDistance_->addRef();
  widthLock_ = new CModelWidthLock;
  widthLock_->addRef();
  widthLock_->addCallback(this);
}

CUIStitchEditor::~CUIStitchEditor() {
  // The sub-application is still called here, so it has to outlive the editor.
  if (CUICSewControl* control = application_->getSewControl()) {
    control->registerControlCB(this, false);
    if (CUICSewStitchSnapshotCombination* preview = control->getCombinationPreview()) {
      preview->registerCallback(this, false);
    }
  }
  drawer_->release();
  touchInput_->release();
  xDistance_->release();
  yDistance_->release();
  // Others may still hold the model, so it must forget this editor before the reference goes.
  widthLock_->removeCallback(this);
  widthLock_->release();
  // A plain stop rather than stopPlayback, which would notify through the distance models just
  // released.
  stop();
  if (first_ != nullptr) first_->destroyChain();
}

CUIStitchEditor::CModelAction* CUIStitchEditor::createActionModel(std::int32_t code) {
  return new CModelAction(this, code);
}

// The two distances are computed from the chain and the selection, so a change of the editor may
// change them as well.
void CUIStitchEditor::notifyChanged() {
  UIF::CUIFValueModel::notifyChanged();
  xDistance_->notifyChanged();
  yDistance_->notifyChanged();
}

std::int32_t CUIStitchEditor::getHalfWidth() const noexcept {
  // The lock is in millimetres and the points in thousandths: 9.0 gives 4500 to each side. A
  // result of 0 means that the width is free.
  return static_cast<std::int32_t>(widthLock_->getValue() * 1000.0f / 2.0f);
}

std::int32_t CUIStitchEditor::countPoints() const noexcept {
  std::int32_t n = 0;
  for (const CPoint* p = first_; p != nullptr; p = p->next) ++n;
  return n;
}

CUIStitchEditor::CPoint* CUIStitchEditor::addPoint(std::int32_t x, std::int32_t y) {
  auto* point = new CPoint(x, y, 0);
  link(point);
  notifyChanged();
  return point;
}

// Adds a stroke point without notifying or snapping; simplifyStroke does both when the touch ends.
CUIStitchEditor::CPoint* CUIStitchEditor::addRawPoint(std::int32_t x, std::int32_t y) {
  const std::int32_t half = getHalfWidth();
  if (half > 0) x = clampTo(x, -half, half);
  auto* point = new CPoint(x, y, CPoint::ePointRaw);
  link(point);
  return point;
}

// Unlinks and deletes one point without notifying. current_ and rangeEnd_ move from it to the
// point before, or to the new first point when the head goes. A point that is not in the chain is
// left alone and not deleted.
void CUIStitchEditor::removePoint(CPoint* point) {
  if (point == nullptr || first_ == nullptr) return;
  if (point == first_) {
    first_ = point->next;
    if (current_ == point) current_ = first_;
    if (rangeEnd_ == point) rangeEnd_ = first_;
  } else {
    CPoint* const before = findPredecessor(point);
    if (before == nullptr) return;
    before->next = point->next;
    if (current_ == point) current_ = before;
    if (rangeEnd_ == point) rangeEnd_ = before;
  }
  // cursor_ must not stay on a deleted point, or the next timer tick would read it.
  if (cursor_ == point) cursor_ = nullptr;
  point->next = nullptr;
  delete point;
}

// Gives null for the head, for a point outside the chain and for null itself. Without the null
// test the last point, whose next is null, would pass as the predecessor of null.
CUIStitchEditor::CPoint* CUIStitchEditor::findPredecessor(const CPoint* point) const noexcept {
  for (CPoint* p = first_; p != nullptr; p = p->next) {
    if (p->next == point && point != nullptr) return p;
  }
  return nullptr;
}

// Positions count from 1. Zero, negatives and positions past the end give null, which setValue
// stores as no current point.
CUIStitchEditor::CPoint* CUIStitchEditor::pointAt(std::int32_t position) const noexcept {
  if (position <= 0) return nullptr;
  CPoint* p = first_;
  for (std::int32_t i = 1; p != nullptr && i < position; ++i) p = p->next;
  return p;
}

// Counterpart of pointAt. A point outside the chain gives the number of points, so getValue tests
// for null before calling.
std::int32_t CUIStitchEditor::indexOf(const CPoint* point) const noexcept {
  std::int32_t n = 0;
  for (const CPoint* p = first_; p != nullptr; p = p->next) {
    ++n;
    if (p == point) return n;
  }
  return n;
}

void CUIStitchEditor::snapToGrid(std::int32_t& x, std::int32_t& y) const noexcept {
  const auto snap = [](std::int32_t v, std::int32_t grid) {
    // Rounds to the nearest grid line, halves away from zero: on a grid of 100, 149 becomes 100,
    // 150 becomes 200 and -150 becomes -200. The grid must not be 0.
    return v >= 0 ? (v + grid / 2) / grid * grid : (v - grid / 2) / grid * grid;
  };
  x = snap(x, gridX_);
  y = snap(y, gridY_);
}

// Limits each point against its already corrected predecessor, so a correction carries forwards.
// With a free width, x values 0, 12000 and 12500 become 0, 9000 and 12500. The first point is
// compared with itself, so its y stays and its x changes only through the width limit.
void CUIStitchEditor::clampPoints() {
  const std::int32_t half = getHalfWidth();
  const CPoint* before = first_;
  for (CPoint* r = first_; r != nullptr; r = r->next) {
    std::int32_t x = r->x;
    if (half > 0) x = clampTo(x, -half, half);
    const std::int32_t stepX = clampTo(x - before->x, -kMaxStepX, kMaxStepX);
    const std::int32_t stepY = clampTo(r->y - before->y, -maxStepY_, maxStepY_);
    const std::int32_t baseX = before->x;
    const std::int32_t baseY = before->y;
    r->x = baseX + stepX;
    r->y = baseY + stepY;
    before = r;
  }
  notifyChanged();
}

void CUIStitchEditor::moveSelection(const TPoints& points, std::int32_t dx, std::int32_t dy) {
  snapToGrid(dx, dy);
  const std::int32_t half = getHalfWidth();
  if (half > 0 && !points.empty()) {
    std::int32_t minX = points.front()->x;
    std::int32_t maxX = minX;
    for (const CPoint* p : points) {
      minX = std::min(minX, p->x);
      maxX = std::max(maxX, p->x);
    }
    // The offset is cut for the whole group so that its shape survives: with a half width of 4500
    // and a rightmost x of 4000, a dx of 1000 becomes 500.
    if (maxX + dx > half) dx = half - maxX;
    if (minX + dx < -half) dx = -half - minX;
  }
  for (CPoint* p : points) p->move(dx, dy);
  clampPoints();
}

// Marks the point furthest from the line between start and end if it is beyond the tolerance, then
// repeats this for both halves; otherwise it stops. On a line from (0,0) to (1000,0) the point
// (500,200) is 200 away and is kept.
void CUIStitchEditor::markFarthest(const TPoints& points, std::size_t start, std::size_t end) const {
  const CPoint* a = points[start];
  const CPoint* b = points[end];
  const double xa = a->x;
  const double ya = a->y;
  const double xb = b->x;
  const double yb = b->y;
  const double length = std::hypot(xa - xb, ya - yb);
  double farthest = 0.0;
  std::size_t index = 0;
  for (std::size_t i = start; i < end; ++i) {
    const double xc = points[i]->x;
    const double yc = points[i]->y;
    // A sub-stroke that starts and ends on one point has no line: the
    // distance from that point counts instead.
    const double distance = length > 0.0
                                ? std::fabs(xa * yb + xb * yc + xc * ya - xb * ya - xc * yb - xa * yc) / length
                                : std::hypot(xc - xa, yc - ya);
    if (distance > farthest) {
      farthest = distance;
      index = i;
    }
  }
  if (farthest > kStrokeTolerance && index != 0) {
    points[index]->setFlag(CPoint::ePointKeep, true);
    markFarthest(points, start, index);
    markFarthest(points, index, end);
  }
}

// Thins a freehand stroke in two passes: the first removes the points that were not marked to
// keep, the second walks the chain, splits long steps and snaps what is still raw.
void CUIStitchEditor::simplifyStroke(const TPoints& points) {
  if (points.size() <= 2) {
    for (CPoint* p : points) p->setFlag(CPoint::ePointKeep, true);
  } else {
    // With both ends kept, the removals do not shift current_ and rangeEnd_ when these mark the
    // ends of the stroke.
    points.front()->setFlag(CPoint::ePointKeep, true);
    points.back()->setFlag(CPoint::ePointKeep, true);
    // A closed stroke ends where it starts. The end is moved back until the two differ, to give
    // markFarthest a real line.
    std::size_t end = points.size() - 1;
    while (end > 0 && points[end]->x == points.front()->x && points[end]->y == points.front()->y) --end;
    if (end > 0) markFarthest(points, 0, end);
  }
  for (CPoint* p : points) {
    if (p->hasFlag(CPoint::ePointKeep)) {
      p->setFlag(CPoint::ePointKeep, false);
    } else {
      removePoint(p);
    }
  }
  CPoint* before = first_;
  CPoint* p = first_ != nullptr ? first_->next : nullptr;
  while (p != nullptr) {
    if (p->hasFlag(CPoint::ePointRaw)) {
      const std::int64_t dx = static_cast<std::int64_t>(p->x) - before->x;
      const std::int64_t dy = static_cast<std::int64_t>(p->y) - before->y;
      if (dx * dx + dy * dy > kMaxStrokeStepSquared) {
        auto* half = new CPoint(static_cast<std::int32_t>(before->x + dx / 2),
                                static_cast<std::int32_t>(before->y + dy / 2), CPoint::ePointRaw);
        before->insertAfter(half);
        // The midpoint is checked next and may be halved again: a step of 6000 gives two of 3000,
        // while one of 10000 is first cut to 5000 and then to 2500.
        p = half;
        continue;
      }
      snapToGrid(p->x, p->y);
      p->setFlag(CPoint::ePointRaw, false);
    }
    before = p;
    p = p->next;
  }
  clampPoints();
  notifyChanged();
}

// Anchors a range at the current point or drops it. An existing anchor stays put, so a drag can
// call this on each event.
void CUIStitchEditor::setRangeStart(bool on) {
  if (on && rangeEnd_ == nullptr) {
    rangeEnd_ = current_;
    notifyChanged();
  } else if (!on && rangeEnd_ != nullptr) {
    rangeEnd_ = nullptr;
    notifyChanged();
  }
}

// The selection comes in chain order, whichever of current_ and rangeEnd_ lies first. Without a
// range it is the current point alone, and without a current point it is empty.
CUIStitchEditor::TPoints CUIStitchEditor::collectSelection() const {
  TPoints selection;
  if (current_ == nullptr) return selection;
  if (rangeEnd_ == nullptr || rangeEnd_ == current_) {
    selection.push_back(current_);
    return selection;
  }
  bool inside = false;
  for (CPoint* p = first_; p != nullptr; p = p->next) {
    const bool end = p == current_ || p == rangeEnd_;
    if (end && !inside) {
      inside = true;
      selection.push_back(p);
      continue;
    }
    if (inside) selection.push_back(p);
    if (end && inside) break;
  }
  return selection;
}

// Expects the layout made by selectAll, with the range at the head and the current point at the
// tail. In a longer chain the two swapped do not count.
bool CUIStitchEditor::isAllSelected() const noexcept {
  return current_ != nullptr && current_->next == nullptr && rangeEnd_ == first_;
}

// The difference goes through moveSelection, so the point reaches the requested x only as far as
// grid and limits allow.
void CUIStitchEditor::setCurrentX(std::int32_t value) {
  if (current_ == nullptr) return;
  moveSelection(collectSelection(), value - current_->x, 0);
}

// The step into the selection: the y distance to its first point from the point before. The head
// of the chain has no predecessor and gives its own y.
std::int32_t CUIStitchEditor::getCurrentStepY() const noexcept {
  if (current_ == nullptr) return 0;
  const CPoint* reference = current_;
  if (rangeEnd_ != nullptr) {
    const TPoints selection = collectSelection();
    reference = selection.front();
  }
  const CPoint* before = findPredecessor(reference);
  return before != nullptr ? reference->y - before->y : reference->y;
}

// Shifts the selection so that this step becomes the value: at a step of 3000, a value of 1000
// asks for a move of -2000, which is then snapped.
void CUIStitchEditor::setCurrentStepY(std::int32_t value) {
  if (current_ == nullptr) return;
  moveSelection(collectSelection(), 0, value - getCurrentStepY());
}

void CUIStitchEditor::requestScroll() {
  // Set before notifying, so that observers already find the request when they are called.
  scrollRequest_ = true;
  notifyChanged();
}

// The leading points whose x spread fits needleRange_ share one feed position, their centre. From
// the first misfit on, the position is carried along and shifts in whole feedStep_ units when a
// point is out of reach.
void CUIStitchEditor::computeFeedX() {
  if (first_ == nullptr) return;
  std::int32_t minX = first_->x;
  std::int32_t maxX = first_->x;
  CPoint* misfit = nullptr;
  for (CPoint* p = first_; p != nullptr; p = p->next) {
    const std::int32_t low = std::min(minX, p->x);
    const std::int32_t high = std::max(maxX, p->x);
    if (high - low > needleRange_) {
      misfit = p;
      break;
    }
    minX = low;
    maxX = high;
  }
  const std::int32_t centre = static_cast<std::int32_t>((static_cast<std::int64_t>(minX) + maxX) / 2);
  for (CPoint* p = first_; p != misfit; p = p->next) p->feedX = centre;
  if (misfit == nullptr) return;
  const std::int32_t half = needleRange_ / 2;
  // Not null: a single point has no spread, so the head cannot be the misfit as long as
  // needleRange_ is not negative.
  CPoint* before = findPredecessor(misfit);
  for (CPoint* p = misfit; p != nullptr; p = p->next) {
    p->feedX = before->feedX;
    std::int32_t over = 0;
    if (p->x < before->feedX - half) over = p->x - (before->feedX - half);
    if (p->x > before->feedX + half) over = p->x - (before->feedX + half);
    if (over != 0) {
      // Rounded up so that the point comes within reach. With a range of 9000, a step of 1000 and
      // a previous feed position of 4000, an x of 12000 lies 3500 beyond the edge at 8500, takes 4
      // steps and gives 8000.
      const std::int32_t steps = (std::abs(over) + feedStep_ - 1) / feedStep_;
      p->feedX += (over > 0 ? 1 : -1) * steps * feedStep_;
    }
    before = p;
  }
}

void CUIStitchEditor::startPlayback() {
  cursor_ = first_;
  if (cursor_ == nullptr) return;
  startCyclic(kPlaybackMs);
  notifyChanged();
}

void CUIStitchEditor::stopPlayback() {
  stop();
  cursor_ = nullptr;
  notifyChanged();
}

// Moves the cursor one point per tick and ends playback after the last. A tick without a cursor is
// dropped before next is read.
void CUIStitchEditor::onTimeout(MSGI::CMsgTimer& /*message*/) {
  if (cursor_ == nullptr) return;
  cursor_ = cursor_->next;
  if (cursor_ == nullptr) {
    stopPlayback();
    return;
  }
  scrollRequest_ = true;
  notifyChanged();
}

// The shown point's position, counted from 1, with 0 for none. Playback shows the cursor in place
// of the current point.
float CUIStitchEditor::getValue() {
  const CPoint* shown = isPlaying() ? cursor_ : current_;
  return shown != nullptr ? static_cast<float>(indexOf(shown)) : 0.0f;
}

void CUIStitchEditor::setValue(float value) {
  if (isPlaying()) return;
  current_ = pointAt(static_cast<std::int32_t>(value));
  scrollRequest_ = true;
  notifyChanged();
}

void CUIStitchEditor::selectAll() noexcept {
  if (first_ == nullptr) return;
  rangeEnd_ = first_;
  current_ = first_;
  while (current_->next != nullptr) current_ = current_->next;
}

// Puts the point behind the current one and makes it current, without notifying. Without a current
// point it goes behind the head, and a leftover range is dropped.
void CUIStitchEditor::link(CPoint* point) noexcept {
  if (current_ == nullptr) rangeEnd_ = nullptr;
  if (first_ == nullptr) {
    first_ = point;
  } else {
    (current_ != nullptr ? current_ : first_)->insertAfter(point);
  }
  current_ = point;
}

void CUIStitchEditor::finish() {
  clampPoints();
  requestScroll();
  notifyChanged();
}

// Reverses the order of the x values and of the y steps while the first y stays. For y values 0,
// 1000 and 3000 the result is 0, 2000 and 3000, or 0, -2000 and -3000 with reverse.
void CUIStitchEditor::flipSelection(bool reverse) {
  const TPoints s = collectSelection();
  if (s.empty()) return;
  // The old values are copied first, because the loop overwrites points whose values it needs
  // later.
  std::vector<std::int32_t> xs;
  std::vector<std::int32_t> ys;
  for (const CPoint* p : s) {
    xs.push_back(p->x);
    ys.push_back(p->y);
  }
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::int32_t span = ys[n - 1] - ys[n - 1 - i];
    s[i]->x = xs[n - 1 - i];
    s[i]->y = reverse ? ys[0] - span : ys[0] + span;
  }
}

// Does not ask isActionEnabled, so the cases have to cope with an empty chain or selection
// themselves.
void CUIStitchEditor::executeAction(std::int32_t code) {
  switch (code) {
    case eActionApply: {
      if (countPoints() <= 1) return;
      // Feed positions are worked out here, just before the reader is built over the chain.
      computeFeedX();
      SDDI::TCatalogReaderPtr reader(new CUSPReader(first_));
      MSBI::sendOnBus(new MSBI::CMsgSewLoadNewCombination(reader), traceSource());
      return;
    }
    case eActionClear:
      if (first_ != nullptr) first_->destroyChain();
      // These are reset before stopPlayback, since that notifies observers, who could otherwise
      // reach deleted points.
      first_ = nullptr;
      current_ = nullptr;
      rangeEnd_ = nullptr;
      stopPlayback();
      touchInput_->getModeModel()->setValue(static_cast<float>(CTouchInput::eTouchFreehand));
      notifyChanged();
      return;
    case eActionDelete:
      // The loop runs over a separate list, so the chain can change under it. Afterwards the point
      // before the selection is current, or the new head if there is none.
      for (CPoint* p : collectSelection()) removePoint(p);
      rangeEnd_ = nullptr;
      finish();
      return;
    case eActionDuplicate: {
      if (current_ == nullptr) return;
      const TPoints selection = collectSelection();
      if (selection.empty()) return;
      CPoint* copy = nullptr;
      CPoint* copyLast = nullptr;
      for (const CPoint* p : selection) {
        CPoint* const c = p->clone();
        if (copy == nullptr) {
          copy = c;
        } else {
          copyLast->next = c;
        }
        copyLast = c;
      }
      CPoint* f = selection.front();
      CPoint* const l = selection.back();
      // A range is repeated from its last y on: selected y values 0 to 3000 give a copy from 3000
      // to 6000. A single point repeats the step that led to it, and the head alone uses 1000 in
      // y.
      std::int32_t stepX = 0;
      std::int32_t stepY = 1000;
      if (f == l) {
        f = findPredecessor(f);
        if (f != nullptr) stepX = l->x - f->x;
      }
      if (f != nullptr) stepY = l->y - f->y;
      copy->moveChain(stepX, stepY);
      if (rangeEnd_ != nullptr) rangeEnd_ = copy;
      // Read before insertAfter changes l->next.
      CPoint* const after = l->next;
      current_ = l->insertAfter(copy);
      // What followed the selection moves on by the same y, to make room for the copy.
      if (after != nullptr) after->moveChain(0, stepY);
      finish();
      return;
    }
    case eActionMirrorX:
      if (current_ == nullptr) return;
      // Mirrors about x = 0, not about the middle of the selection.
      for (CPoint* p : collectSelection()) p->x = -p->x;
      finish();
      return;
    case eActionFlip:
      if (current_ == nullptr) return;
      flipSelection(false);
      finish();
      return;
    case eActionToggleRange:
      rangeEnd_ = rangeEnd_ != nullptr ? nullptr : current_;
      notifyChanged();
      return;
    case eActionToggleAll:
      if (isAllSelected()) {
        rangeEnd_ = nullptr;
      } else {
        selectAll();
      }
      requestScroll();
      notifyChanged();
      return;
    case eActionAnchorRange:
      // An existing partial range is left as it is; otherwise the anchor is set on the current
      // point.
      if (rangeEnd_ == nullptr || isAllSelected()) rangeEnd_ = current_;
      notifyChanged();
      return;
    case eActionSelectAll:
      selectAll();
      requestScroll();
      notifyChanged();
      return;
    case eActionSingle:
      rangeEnd_ = nullptr;
      notifyChanged();
      return;
    case eActionToggleTriple: {
      const TPoints s = collectSelection();
      if (s.empty()) return;
      // The last point decides the new state for the selection. The first point of a range is left
      // out, as the loop stops at index 1.
      const bool on = !s.back()->hasFlag(CPoint::ePointTriple);
      s.back()->setFlag(CPoint::ePointTriple, on);
      for (std::size_t i = s.size() - 1; i-- > 1;) s[i]->setFlag(CPoint::ePointTriple, on);
      notifyChanged();
      return;
    }
    case eActionReverse:
      if (current_ == nullptr) return;
      flipSelection(true);
      clampPoints();
      notifyChanged();
      return;
    case eActionTogglePlayback:
      if (isPlaying()) {
        stopPlayback();
      } else {
        startPlayback();
      }
      return;
    case eActionStopPlayback:
      stopPlayback();
      return;
    case eActionShowCurrent:
      requestScroll();
      return;
    default:
      return;
  }
}

bool CUIStitchEditor::isActionEnabled(std::int32_t code) {
  if (isPlaying() && code != eActionClear && code != eActionTogglePlayback) return false;
  // Codes above eActionTogglePlayback skip the checks below.
  if (code > eActionTogglePlayback) return true;
  switch (code) {
    case eActionClear:
      return first_ != nullptr;
    case eActionDelete:
    case eActionMirrorX:
      return current_ != nullptr;
    case eActionDuplicate:
    case eActionToggleTriple:
      return current_ != nullptr && current_ != first_;
    case eActionFlip:
    case eActionReverse:
      return current_ != nullptr && rangeEnd_ != nullptr && rangeEnd_ != current_;
    default:
      return countPoints() >= 2;
  }
}

bool CUIStitchEditor::isActionSelected(std::int32_t code) {
  switch (code) {
    case eActionToggleRange:
    case eActionAnchorRange:
      return rangeEnd_ != nullptr && !isAllSelected();
    case eActionToggleAll:
    case eActionSelectAll:
      return isAllSelected();
    case eActionSingle:
      return rangeEnd_ == nullptr;
    case eActionToggleTriple: {
      const TPoints s = collectSelection();
      // Reads the same last point that decides the toggle in executeAction.
      return !s.empty() && s.back()->hasFlag(CPoint::ePointTriple);
    }
    case eActionTogglePlayback:
      return isPlaying();
    default:
      return false;
  }
}

// Empties the chain, which is also what lets onSnapshot accept the next pattern.
void CUIStitchEditor::onPatternLoaded(const SDDI::TCatalogEntryPtr& /*entry*/) { executeAction(eActionClear); }

void CUIStitchEditor::onSnapshot(const MSBI::TSewCombinationPtr& stitches) {
  if (first_ != nullptr || stitches.isNull()) return;
  widthLock_->setValue(0.0f);
  // The extent starts as wide as the needle range, so a pattern that stays inside it is not
  // shifted sideways and gets the width lock below.
  std::int32_t minX = -needleRange_ / 2;
  std::int32_t maxX = needleRange_ / 2;
  std::int32_t minY = 0;
  std::int32_t maxY = 0;
  MSBI::CSewCombinationStitches::TIterator patterns = 0;
  MSBI::TSewPatternPtr pattern;
  if (stitches->nextPattern(patterns, pattern) && !pattern.isNull()) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    MSBI::CSewPatternStitches::TIterator segments = 0;
    MSBI::TSewSegmentPtr segment;
    while (pattern->nextSegment(segments, segment)) {
      if (segment.isNull()) continue;
      for (std::uint16_t r = 0; r < segment->getRepetitions(); ++r) {
        MSBI::CSewSegmentStitches::TIterator it = segment->getFirstStitch();
        bool firstOfRepetition = true;
        while (const MSBI::CSewStitch* stitch = segment->nextStitch(it)) {
          // A skipped stitch adds no point unless it is the first of a repetition, but its
          // movement still counts: a skipped step of 1000 in y and a sewn one of 1000 give one
          // point 2000 further on.
          x += stitch->relativeX;
          y += stitch->relativeY;
          if (!stitch->skip || firstOfRepetition) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
            // Notified once, when the whole pattern is in.
            link(new CPoint(x, y, 0));
          }
          firstOfRepetition = false;
        }
      }
    }
  }
  if (first_ == nullptr) return;
  float fx = 1.0f;
  const PARI::CVariant* scaleX = effectiveValue(PARI::getLastParameterChanged(PARI::SEW_SEGMENT_SCALE_X));
  // Only a reduction in x is undone: 0.5 gives a factor of 2, while 1 or more leaves x alone.
  if (scaleX != nullptr && scaleX->getFloat() > 0.0f && scaleX->getFloat() < 1.0f) fx = 1.0f / scaleX->getFloat();
  float fy = 1.0f;
  // A Y scale of 0 cannot be undone: the pattern then loads unscaled.
  const PARI::CVariant* scaleY = effectiveValue(PARI::getLastParameterChanged(PARI::SEW_SEGMENT_SCALE_Y));
  if (scaleY != nullptr && scaleY->getFloat() != 0.0f) fy = 1.0f / scaleY->getFloat();
  first_->scaleChain(fx, fy);
  first_->moveChain(-static_cast<std::int32_t>((static_cast<std::int64_t>(minX) + maxX) / 2), -minY);
  if (maxX - minX <= needleRange_) widthLock_->setValue(9.0f);
  // Comes after the lock is set, because clampPoints reads the width from it.
  clampPoints();
  requestScroll();
}

// ---------------------------------------------------------------- touch

CUIStitchEditor::CTouchInput::CTouchInput(CUIStitchEditor* editor) : mode_(new CModelTouchMode), editor_(editor) {
  mode_->addRef();
}

CUIStitchEditor::CTouchInput::~CTouchInput() { mode_->release(); }

// Takes a touch through idle, pressed and dragging, with its position turned into pattern units by
// the view's transform. Touches on widgets without a stitch view are ignored.
void CUIStitchEditor::CTouchInput::onAction(UIF::CUIFWidget* widget, const UIF::CUIFActionPos& event) {
  if (widget == nullptr) return;
  CUICSewStitchView* view = CUICSewStitchView::find(widget->getStyleName());
  if (view == nullptr || editor_->isPlaying()) return;
  CSnapshotTransform& transform = view->getTransform();
  const SStitchPoint model = transform.unmap(event.x, event.y);
  std::int32_t x = model.x;
  std::int32_t y = model.y;
  const std::int32_t mode = mode_->getMode();
  if (!event.pressed) {
    // The first drag event anchored a range at the start of the stroke, so the selection is now
    // the stroke itself.
    if (state_ == eTouchDragging && mode == eTouchFreehand) editor_->simplifyStroke(editor_->collectSelection());
    state_ = eTouchIdle;
    return;
  }
  switch (state_) {
    case eTouchIdle:
      state_ = eTouchPressed;
      if (mode == eTouchSetPoint || mode == eTouchFreehand) {
        if (const CPoint* current = editor_->getCurrent()) {
          const SStitchPoint at = transform.map(current->x, current->y);
          // Closer than 5 screen units to the current point, x and y each take over its value, so
          // a nearly straight step becomes straight.
          if (std::abs(event.x - at.x) < 5) x = current->x;
          if (std::abs(event.y - at.y) < 5) y = current->y;
        }
        // Drops the previous range, so that the new point is selected alone and a stroke can be
        // anchored afresh.
        editor_->setRangeStart(false);
        editor_->snapToGrid(x, y);
        editor_->addPoint(x, y);
        editor_->clampPoints();
      }
      return;
    case eTouchPressed:
      // The first movement only records where the drag starts; edits begin with the next event.
      if (event.dx != 0 || event.dy != 0) {
        state_ = eTouchDragging;
        lastX_ = x;
        lastY_ = y;
      }
      return;
    case eTouchDragging:
      break;
  }
  switch (mode) {
    case eTouchSetPoint:
      // Replaces the point set at the press: deleting it makes its predecessor current, and the
      // new point goes behind that.
      editor_->executeAction(eActionDelete);
      editor_->snapToGrid(x, y);
      editor_->addPoint(x, y);
      editor_->clampPoints();
      break;
    case eTouchFreehand: {
      editor_->setRangeStart(true);
      // The point is added silently, and only the area around the new segment is repainted, with a
      // margin of 10. The width limit may have changed its x, so p is read back instead of x and
      // y.
      const CPoint* p = editor_->addRawPoint(x, y);
      const SStitchPoint a = transform.map(p->x, p->y);
      const SStitchPoint b = transform.map(lastX_, lastY_);
      widget->invalidate(peg::PegRect(std::min(a.x, b.x) - 10, std::min(a.y, b.y) - 10, std::max(a.x, b.x) + 10,
                                      std::max(a.y, b.y) + 10));
      lastX_ = p->x;
      lastY_ = p->y;
      break;
    }
    case eTouchPan:
      // Panning moves the picture alone; the points keep their coordinates.
      transform.setDstCx(transform.getDstCx() + event.dx);
      transform.setDstCy(transform.getDstCy() + event.dy);
      widget->invalidate(widget->real());
      break;
    case eTouchMoveSelection:
      if (editor_->getCurrent() != nullptr) {
        editor_->moveSelection(editor_->collectSelection(), x - lastX_, y - lastY_);
        lastX_ = x;
        lastY_ = y;
      }
      break;
    default:
      break;
  }
}

}  // namespace UICSew
