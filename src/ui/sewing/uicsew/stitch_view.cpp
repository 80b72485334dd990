/*
 * Keeps named stitch views in one registry and sets each view's stitch-to-widget transform
 * according to its fit mode. In mode 5, a parameter change or a call to prepare leads to follow,
 * which looks up the current element's position and either sets the stitch anchor directly or
 * starts the transition. The transition's fader then feeds positions back through executeAt to
 * setModelCentre, which redraws the focus widget. The registry, the last followed pattern and the
 * penetration marker are shared by the views and last until releaseSharedDrawing.
 */
#include "ui/sewing/uicsew/stitch_view.h"

#include <algorithm>
#include <map>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/widget.h"

namespace UICSew {

namespace {

// The map holds plain pointers, so erasing an entry would not delete its view;
// releaseSharedDrawing does the deleting.
std::map<std::string, CUICSewStitchView*>& registry() {
  static std::map<std::string, CUICSewStitchView*> views;
  return views;
}

// Starts at 0, so a first follow of pattern 0 sets the anchor at once, while a first follow of
// pattern 2 with a focus widget is animated.
std::int32_t gLastFollowedPattern = 0;
UIF::CUIFLoadableBitmapProvider* gPenetrationMarker = nullptr;

// The widget's rectangle shrunk by 2 on every side.
struct SArea {
  std::int32_t left, top, right, bottom;
};
SArea areaOf(const UIF::CUIFWidget* widget) {
  const peg::PegRect& r = widget->real();
  return {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
}

// The snapshot's extent of one repetition, without the balance reference.
struct SExtent {
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
};
// Dereferences the snapshot, so callers must pass a non-null one.
SExtent extentOf(CUICSewStitchSnapshot* snapshot) {
  SExtent e;
  snapshot->getExtent(e.minX, e.maxX, e.minY, e.maxY, false, true);
  return e;
}

}  // namespace

// ---------------------------------------------------------------- nested classes

CUICSewStitchView::CModelZoom::CModelZoom(CUICSewStitchView* view) : view_(view) {}

float CUICSewStitchView::CModelZoom::getValue() { return view_->getZoom(); }

void CUICSewStitchView::CModelZoom::setValue(float value) { view_->setZoom(value); }

CUICSewStitchView::CActionCaptureFocus::CActionCaptureFocus(CUICSewStitchView* view) : view_(view) {}

// A source that is null or not a widget leaves the present focus as it is.
void CUICSewStitchView::CActionCaptureFocus::execute(peg::PegThing* source) {
  if (auto* widget = dynamic_cast<UIF::CUIFWidget*>(source)) view_->setFocus(widget);
}

CUICSewStitchView::CActionReleaseFocus::CActionReleaseFocus(CUICSewStitchView* view) : view_(view) {}

void CUICSewStitchView::CActionReleaseFocus::execute(peg::PegThing* /*source*/) { view_->setFocus(nullptr); }

CUICSewStitchView::CActionMappingTransition::CActionMappingTransition(CUICSewStitchView* view) : view_(view) {}

CUICSewStitchView::CActionMappingTransition::~CActionMappingTransition() { stop(); }

// With a scale of 1 the fader's positions are already absolute stitch coordinates; otherwise they
// count scaled steps from from_. The end is tested separately because the division in start drops
// the remainder.
void CUICSewStitchView::CActionMappingTransition::executeAt(UIF::CUIFWidget* /*widget*/, std::int32_t x,
                                                            std::int32_t y) {
  if (scale_ == 1) {
    view_->setModelCentre(x, y);
  } else if (x == end_.x && y == end_.y) {
    view_->setModelCentre(to_.x, to_.y);
  } else {
    view_->setModelCentre(static_cast<std::int32_t>(from_.x + static_cast<std::int64_t>(x) * scale_),
                          static_cast<std::int32_t>(from_.y + static_cast<std::int64_t>(y) * scale_));
  }
}

void CUICSewStitchView::CActionMappingTransition::start(std::int32_t fromX, std::int32_t fromY, std::int32_t toX,
                                                        std::int32_t toY) {
  stop();
  // Widened before subtracting, since the difference of two 32-bit coordinates may not fit in 32
  // bits.
  const std::int64_t dx = static_cast<std::int64_t>(toX) - fromX;
  const std::int64_t dy = static_cast<std::int64_t>(toY) - fromY;
  const std::int64_t longest = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
  // Rounds up so that no axis exceeds kMaxFaderDistance. A way of 70000 gives (70000 + 29999) /
  // 30000 = 3 and an end of 23333; scaled back that is only 69999, which is why executeAt uses to_
  // for the last position.
  scale_ = static_cast<std::int32_t>(std::max<std::int64_t>(1, (longest + kMaxFaderDistance - 1) / kMaxFaderDistance));
  from_ = {fromX, fromY};
  to_ = {toX, toY};
  end_ = {static_cast<std::int32_t>(dx / scale_), static_cast<std::int32_t>(dy / scale_)};
  if (scale_ == 1) {
    // The fader takes a start position and an offset: end_ is the distance to go, not the target.
    fader_ = new UIF::CUIFFader(UIF::CUIFFader::eOut, fromX, fromY, end_.x, end_.y, kTransitionCurve,
                                kTransitionDurationMs, this, nullptr);
  } else {
    fader_ = new UIF::CUIFFader(UIF::CUIFFader::eOut, 0, 0, end_.x, end_.y, kTransitionCurve, kTransitionDurationMs,
                                this, nullptr);
  }
  fader_->addRef();
  fader_->start();
}

bool CUICSewStitchView::CActionMappingTransition::isRunning() const noexcept {
  return fader_ != nullptr && fader_->isRunning();
}

void CUICSewStitchView::CActionMappingTransition::stop() {
  // The fader holds this transition as its callback: letting go of it may
  // release the last reference but one.
  UIF::CUIFFader* fader = fader_;
  // Cleared before the release, so that isRunning and a nested stop find no fader while the old
  // one is being let go.
  fader_ = nullptr;
  if (fader != nullptr) {
    fader->setTransition(nullptr);
    fader->release();
  }
}

// ---------------------------------------------------------------- registry

CUICSewStitchView* CUICSewStitchView::getOrCreate(const char* name) {
  if (name == nullptr) return nullptr;
  auto& views = registry();
  auto it = views.find(name);
  // The lookup comes first because emplace would not store a second view under a known name, and
  // nothing would then own the new one.
  if (it == views.end()) it = views.emplace(name, new CUICSewStitchView(name)).first;
  return it->second;
}

CUICSewStitchView* CUICSewStitchView::find(const char* name) {
  if (name == nullptr) return nullptr;
  auto& views = registry();
  const auto it = views.find(name);
  return it == views.end() ? nullptr : it->second;
}

CUICSewStitchView::CModelZoom* CUICSewStitchView::getZoomModel(const char* name) {
  CUICSewStitchView* view = find(name);
  return view == nullptr ? nullptr : view->getZoomModelOrCreate();
}

std::int32_t CUICSewStitchView::getLastFollowedPattern() noexcept { return gLastFollowedPattern; }

// The reference taken here belongs to this module; callers receive a borrowed pointer.
UIF::CUIFLoadableBitmapProvider* penetrationMarker() {
  if (gPenetrationMarker == nullptr) {
    gPenetrationMarker = new UIF::CUIFLoadableBitmapProvider("sew_penetration_marker", nullptr);
    gPenetrationMarker->addRef();
  }
  return gPenetrationMarker;
}

void releaseSharedDrawing() noexcept {
  auto& views = registry();
  // Models and actions made by a view keep a bare pointer to it, so they must not be used after
  // this. The view destructor does not touch the registry, which keeps the iteration valid.
  for (auto& entry : views) delete entry.second;
  views.clear();
  gLastFollowedPattern = 0;
  if (gPenetrationMarker != nullptr) std::exchange(gPenetrationMarker, nullptr)->release();
}

// ---------------------------------------------------------------- view

CUICSewStitchView::CUICSewStitchView(const char* name)
    : name_(name == nullptr ? "" : name), transition_(new CActionMappingTransition(this)) {
  transition_->addRef();
  // onMessage does not check which parameter changed; it relies on this filter.
  setParamFilter(PARI::SEW_ELEMENT_POINTER_INDEX, true);
}

CUICSewStitchView::~CUICSewStitchView() {
  setParamFilter(PARI::SEW_ELEMENT_POINTER_INDEX, false);
  // The transition and its fader refer to each other, so the animation must be dropped before the
  // release, or the pair would keep itself alive.
  transition_->stop();
  transition_->release();
  if (zoomModel_ != nullptr) zoomModel_->release();
}

void CUICSewStitchView::fitInto(UIF::CUIFWidget* widget, CUICSewStitchSnapshot* snapshot) {
  const SExtent e = extentOf(snapshot);
  const SArea r = areaOf(widget);
  transform_.fit(e.minX, e.minY, e.maxX, e.maxY, r.left, r.top, r.right, r.bottom, true);
}

// Modes 0, 2 and 3 need a snapshot, because they measure its extent; mode 5 accepts null and then
// only places the widget anchor. Mode 1 falls to the default and keeps the transform set by
// setFocus.
void CUICSewStitchView::prepare(UIF::CUIFWidget* widget, CUICSewStitchSnapshot* snapshot) {
  const peg::PegRect& rect = widget->real();
  const auto anchorAtTop = [&] {
    transform_.setDstCx((rect.left + rect.right) / 2);
    transform_.setDstCy(rect.top + yOffset_);
  };
  switch (fitMode_) {
    case 0:
      fitInto(widget, snapshot);
      break;
    case 2:
    case 3: {
      const SExtent e = extentOf(snapshot);
      const SArea r = areaOf(widget);
      transform_.fitRotated(e.minX, e.minY, e.maxX, e.maxY, r.left, r.top, r.right, r.bottom, fitMode_ == 2);
      break;
    }
    case 4:
      anchorAtTop();
      transform_.setSrcCx(0);
      transform_.setSrcCy(0);
      break;
    case 5:
      follow(snapshot);
      anchorAtTop();
      break;
    default:
      break;
  }
}

void CUICSewStitchView::follow(CUICSewStitchSnapshot* snapshot) {
  if (snapshot == nullptr) return;
  const PARI::TParameterConstPtr parameter = PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX);
  const PARI::CVariant* value = parameter.isNull() ? nullptr : parameter->getValue(PARI::TEMP, true);
  // Three entries are needed: pattern, segment and occurrence.
  if (value == nullptr || !value->isLongVector() || value->getLongVector().size() <= 2) return;
  const std::vector<std::int32_t>& pointer = value->getLongVector();
  const std::int32_t pattern = pointer[0];
  if (pattern < 0) return;
  std::int32_t x = 0;
  std::int32_t y = 0;
  snapshot->getSegmentPosition(pattern, pointer[1], pointer[2], x, y);
  // Only x is held still: 4600 becomes 0, while 4601 is taken as it is.
  if (x >= -kFollowDeadBand && x <= kFollowDeadBand) x = 0;
  if (focus_ != nullptr && pattern != gLastFollowedPattern) {
    // Recorded before the start, so that a redraw reaching follow through prepare does not restart
    // the animation for the same pattern.
    gLastFollowedPattern = pattern;
    transition_->start(transform_.getSrcCx(), transform_.getSrcCy(), x, y);
  } else if (!transition_->isRunning()) {
    // While an animation runs the anchor is left to the fader; setting it here would make the
    // picture jump to the target.
    transform_.setSrcCx(x);
    transform_.setSrcCy(y);
  }
}

void CUICSewStitchView::setFocus(UIF::CUIFWidget* widget) {
  focus_ = widget;
  if (widget == nullptr) return;
  if (fitMode_ == 1 && snapshot_ != nullptr) fitInto(widget, snapshot_);
  if (fitMode_ == 4) {
    const peg::PegRect& rect = widget->real();
    // Centres in the width left after taking centringWidth_ off the right: edges 100 and 500 with
    // a width of 100 give 250 instead of 300.
    transform_.setDstCx((rect.left + rect.right - centringWidth_) / 2);
    transform_.setDstCy(rect.top + yOffset_);
    transform_.setSrcCx(0);
    transform_.setSrcCy(0);
  }
}

void CUICSewStitchView::redrawFocus() {
  if (focus_ != nullptr) focus_->invalidate(false);
}

void CUICSewStitchView::setModelCentre(std::int32_t x, std::int32_t y) {
  transform_.setSrcCx(x);
  transform_.setSrcCy(y);
  redrawFocus();
}

void CUICSewStitchView::setZoom(float zoom) {
  // An unchanged zoom ends here, so an observer that writes the same value back does not cause
  // another round of notifications.
  if (zoom == transform_.getZoom()) return;
  transform_.setZoom(zoom);
  if (zoomModel_ != nullptr) zoomModel_->notifyChanged();
  redrawFocus();
}

bool CUICSewStitchView::isTransitionRunning() const noexcept { return transition_->isRunning(); }

CUICSewStitchView::CModelZoom* CUICSewStitchView::getZoomModelOrCreate() {
  if (zoomModel_ == nullptr) {
    zoomModel_ = new CModelZoom(this);
    zoomModel_->addRef();
  }
  return zoomModel_;
}

CUICSewStitchView::CActionCaptureFocus* CUICSewStitchView::createCaptureFocusAction() {
  return new CActionCaptureFocus(this);
}

CUICSewStitchView::CActionReleaseFocus* CUICSewStitchView::createReleaseFocusAction() {
  return new CActionReleaseFocus(this);
}

void CUICSewStitchView::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  // Without a snapshot follow returns at once, so none is checked for here.
  if (focus_ != nullptr && fitMode_ == 5) follow(snapshot_);
}

}  // namespace UICSew
