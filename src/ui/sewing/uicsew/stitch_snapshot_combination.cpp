/*
 * Keeps one preview object per pattern of a stitch combination and presents the row of them as a
 * single drawable, selectable value. Stitch messages enter through update(), which rebuilds or
 * patches patterns_, chains their origins and notifies; widgets then draw through
 * computeTransform() and drawStitches(), or drawInView() for a stitch view. Touches run the other
 * way: pixels are unmapped to stitch coordinates, matched to a pattern, stored in selected_ and
 * sent out as a parameter. The nested models and actions work on this shared state, and activate()
 * has to set the message and parameter filters before any of it follows the machine.
 */
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/published_value.h"
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"
#include "ui/sewing/uicsew/stitch_view.h"
#include "ui/sewing/uicsew/uicsew_trace.h"
#include "ui/sewing/uicsew/receiver_thread.h"

namespace UICSew {

namespace {

using PARI::CVariant;
using PARI::TParameterConstPtr;

// In millimetres, like the ranges it stands in for in updateNeedleRangeWidth(); the result is
// turned into micrometres there.
constexpr double kNarrowestRange = 5.5;

// Takes the combination's own reference on a model it has just made; releaseHeld() is the
// counterpart.
template <class T>
T* held(T* model) {
  model->addRef();
  return model;
}

// Sets the pointer to null after the release, so a second call, or a later notifyIf(), finds
// nothing to do.
template <class T>
void releaseHeld(T*& model) {
  if (model == nullptr) return;
  model->release();
  model = nullptr;
}

// Models made on demand may not exist yet, so null is a normal case here.
void notifyIf(UIF::CUIFModel* model) {
  if (model != nullptr) model->notifyChanged();
}

}  // namespace

// ---------------------------------------------------------------- nested models

CUICSewStitchSnapshotCombination::CModelPatternPosition::CModelPatternPosition(
    CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMax() { return combination_->getMax(); }

// The value -1 stands for "all patterns selected". It is offered only when there is a pattern to
// select; with a negative maximum the range starts at 0, above the maximum, and so is empty.
float CUICSewStitchSnapshotCombination::CModelPatternPosition::getMin() {
  return combination_->getMax() >= 0.0f ? -1.0f : 0.0f;
}

// "All selected" is kept as pattern 0 plus a flag, so it shows as -1 only while pattern 0 is the
// selected one. With pattern 2 selected the answer is 2, whatever the flag says.
float CUICSewStitchSnapshotCombination::CModelPatternPosition::getValue() {
  const float value = combination_->getValue();
  return value == 0.0f && combination_->hasAllPatternsSelected() ? -1.0f : value;
}

void CUICSewStitchSnapshotCombination::CModelPatternPosition::setValue(float value) {
  if (value < 0.0f) {
    // Selecting a pattern clears "all selected", so the pattern comes first.
    combination_->setValue(0.0f);
    combination_->setAllSelected(true);
  } else {
    // The flag is cleared here because the combination's setValue() returns at once when the
    // pattern is already selected. Going from -1 to 0 would otherwise leave "all selected"
    // standing.
    combination_->setAllSelected(false);
    combination_->setValue(value);
  }
}

CUICSewStitchSnapshotCombination::CModelRealPatternPosition::CModelRealPatternPosition(
    CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

// Counts the patterns that are not of a special type, less one for the highest position; without
// any the answer is -1.
float CUICSewStitchSnapshotCombination::CModelRealPatternPosition::getMax() {
  const auto& patterns = combination_->getPatterns();
  const auto real = std::count_if(patterns.begin(), patterns.end(), [](CUICSewStitchSnapshotPattern* p) {
    return !CUICSewStitchSnapshotPattern::isSpecialPatternType(p->getPatternType());
  });
  return static_cast<float>(real) - 1.0f;
}

// Counts the non-special patterns up to and including the selected one. For the row normal,
// special, normal with index 2 selected, the count is 2 and the value 1. A selected special
// pattern gives the position of the normal one before it, and no selection (-1) gives -1.
float CUICSewStitchSnapshotCombination::CModelRealPatternPosition::getValue() {
  const auto& patterns = combination_->getPatterns();
  std::int32_t real = 0;
  for (std::int32_t i = 0; i <= combination_->getSelected() && i < static_cast<std::int32_t>(patterns.size()); ++i) {
    if (!CUICSewStitchSnapshotPattern::isSpecialPatternType(patterns[i]->getPatternType())) ++real;
  }
  return static_cast<float>(real - 1);
}

// The inverse of getValue(): walks the row until the wanted non-special pattern is reached and
// selects its index in the whole row. In the row normal, special, normal, the value 1 selects
// index 2.
void CUICSewStitchSnapshotCombination::CModelRealPatternPosition::setValue(float value) {
  const auto& patterns = combination_->getPatterns();
  if (patterns.empty()) return;
  const auto wanted = static_cast<std::int32_t>(value);
  std::int32_t real = 0;
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    if (CUICSewStitchSnapshotPattern::isSpecialPatternType(patterns[i]->getPatternType())) continue;
    if (real == wanted) {
      combination_->setValue(static_cast<float>(i));
      return;
    }
    ++real;
  }
  // Reached when the wanted position does not exist, also for a negative one; the last pattern of
  // the row is taken then, whatever its type.
  combination_->setValue(static_cast<float>(patterns.size() - 1));
}

CUICSewStitchSnapshotCombination::CModelSelectedPattern::CModelSelectedPattern(
    CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

// Looked up again on every call, so this model follows the selection and holds no pointer to a
// pattern that update() may release. Null means that no pattern has the selected number, and each
// method below has its own answer for that.
UIF::CUIFValueModel* CUICSewStitchSnapshotCombination::CModelSelectedPattern::selected() const {
  return combination_->getPatternSnapshot(combination_->getSelected());
}

UIF::IUIFBitmapProvider* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getBitmapProvider() {
  UIF::CUIFValueModel* model = selected();
  return model != nullptr ? model->getBitmapProvider() : nullptr;
}

UIF::IUIFTextProvider* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getTextProvider() {
  UIF::CUIFValueModel* model = selected();
  return model != nullptr ? model->getTextProvider() : nullptr;
}

// Without a selected pattern both the maximum and the value are -1, which leaves no valid
// position.
float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getMax() {
  UIF::CUIFValueModel* model = selected();
  return model != nullptr ? model->getMax() : -1.0f;
}

float CUICSewStitchSnapshotCombination::CModelSelectedPattern::getValue() {
  UIF::CUIFValueModel* model = selected();
  return model != nullptr ? model->getValue() : -1.0f;
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotCombination::CModelSelectedPattern::getModelForValue(float value) {
  UIF::CUIFValueModel* model = selected();
  return model != nullptr ? model->getModelForValue(value) : nullptr;
}

void CUICSewStitchSnapshotCombination::CModelSelectedPattern::setValue(float value) {
  if (UIF::CUIFValueModel* model = selected()) model->setValue(value);
}

CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::CModelAllPatternsSelected(
    CUICSewStitchSnapshotCombination* combination, oxf::OMThread* thread)
    : MSGI::IMsgReceiverThread(thread) {
  // The combination is checked but not stored. The way back to it is the callback that
  // getAllPatternsSelectedModel() registers, which ends in onModelChanged().
  TCSI::assertThat(combination != nullptr, kAssertSource);
  setParamFilter(PARI::SEW_MODE_IS_COMBINATION, true);
}

CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::~CModelAllPatternsSelected() {
  // Takes back the filter set in the constructor before the receiver goes away.
  setAllParamFilters(false);
}

void CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::setValue(float value) {
  flag_ = value > 0.0f;
  notifyChanged();
}

// Leaving combination mode ends "all selected". Entering it, or a parameter without an effective
// value, leaves the flag as it is.
void CUICSewStitchSnapshotCombination::CModelAllPatternsSelected::onMessage(PARI::CMsgPARParameterChanged& message) {
  if (message.getParameter().isNull() || message.getParameter()->getId() != PARI::SEW_MODE_IS_COMBINATION) return;
  const CVariant* value = effectiveValue(message.getParameter());
  if (value != nullptr && !value->getBool()) {
    flag_ = false;
    notifyChanged();
  }
}

// ---------------------------------------------------------------- nested actions

CUICSewStitchSnapshotCombination::CActionSelectPattern::CActionSelectPattern(
    CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

void CUICSewStitchSnapshotCombination::CActionSelectPattern::executeAt(UIF::CUIFWidget* widget, std::int32_t x,
                                                                       std::int32_t y) {
  combination_->selectPatternAt(widget, x, y);
}

CUICSewStitchSnapshotCombination::CActionMovePattern::CActionMovePattern(CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

void CUICSewStitchSnapshotCombination::CActionMovePattern::executeAt(UIF::CUIFWidget* widget, std::int32_t x,
                                                                     std::int32_t y) {
  // The move is measured from the last touch that selectPatternAt() or an earlier move stored, so
  // a select has to come first in a drag.
  if (PDCI::CMsgPDCPointingStateChanged::isPressed()) combination_->movePatternBy(widget, x, y);
}

CUICSewStitchSnapshotCombination::CActionMoveCombi::CActionMoveCombi(CUICSewStitchSnapshotCombination* combination)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

void CUICSewStitchSnapshotCombination::CActionMoveCombi::execute(UIF::CUIFWidget* widget,
                                                                 const UIF::CUIFActionPos& position) {
  if (position.pressed) combination_->scrollBy(widget, position.dx, position.dy);
}

CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::CActionKeepRecentBalancedSegments(
    CUICSewStitchSnapshotCombination* combination, bool flag)
    : combination_(combination), flag_(flag) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

void CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments::execute(float) {
  combination_->keepRecentBalancedSegments(flag_);
}

// ---------------------------------------------------------------- construction

CUICSewStitchSnapshotCombination::CUICSewStitchSnapshotCombination(oxf::OMThread* thread)
    : MSGI::IMsgReceiverThread(receiverThreadFor(thread)),
      IUIReactiveAndMsgHandler("CUICSewStitchSnapshotCombination"),
      receiverThread_(receiverThreadFor(thread)) {
  // Sets the width from the parameters already published. This may call notifyChanged() while no
  // nested model exists yet, which notifyIf() allows for.
  updateNeedleRangeWidth();
}

CUICSewStitchSnapshotCombination::~CUICSewStitchSnapshotCombination() {
  // Made but never terminated: the reference of `create` goes quietly.
  destroying_ = true;
  // Releasing here could count as the last release; destroying_ is set first so that
  // onLastRelease() does not start ending the statechart from inside the destructor.
  if (selfHeld_) UIF::CUIFValueModel::release();
  // Has to come before the models are released: it may clear the all-selected model, whose
  // callback notifies the other models through this object.
  clearPatterns();
  releaseHeld(positionModel_);
  releaseHeld(selectedModel_);
  releaseHeld(realPositionModel_);
  if (allSelectedModel_ != nullptr) {
    // Others may still hold this model after our reference is gone, so it must stop calling back
    // into the combination first.
    allSelectedModel_->removeCallback(this);
    releaseHeld(allSelectedModel_);
  }
}

bool CUICSewStitchSnapshotCombination::create() {
  positionModel_ = held(new CModelPatternPosition(this));
  selectedModel_ = held(new CModelSelectedPattern(this));
  // The object holds a reference on itself from here until terminate(), so widgets that let go of
  // it do not end it in between. selfHeld_ records that this reference is still to be given back.
  UIF::CUIFValueModel::addRef();
  selfHeld_ = true;
  return IUIReactiveAndMsgHandler::create();
}

void CUICSewStitchSnapshotCombination::terminate() {
  if (!selfHeld_) return;
  // Cleared before the release, because the release may end in the destructor, which would give
  // the same reference back a second time if the flag were still set. For the same reason no
  // member is touched after the release.
  selfHeld_ = false;
  UIF::CUIFValueModel::release();
}

void CUICSewStitchSnapshotCombination::onLastRelease() {
  // A statechart that never ran, or has ended, has nothing to end.
  if (destroying_ || !isBehaviorStarted() || isBehaviorEnded()) return;
  // Ends the statechart once nobody holds the object any more. The call is qualified because the
  // class's own terminate() would just give back the self reference.
  IUIReactiveAndMsgHandler::terminate();
}

void CUICSewStitchSnapshotCombination::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgSewStitchSnapShot, true);
  // Each of these ids has its case in onMessage(); a new one needs an entry in both places.
  for (std::int32_t id : {PARI::SEW_ELEMENT_PATTERN_INDEX, PARI::SEW_ELEMENT_SEGMENT_INDEX,
                          PARI::SEW_ELEMENT_POINTER_INDEX, PARI::VYX_PRESSER_FOOT_WIDTH_RANGE,
                          PARI::SEW_MACHINE_RANGE_X, PARI::SEW_SEGMENT_CURRENT_REPETITION,
                          PARI::SEW_MULTI_PATTERN_MOVE, PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE}) {
    setParamFilter(id, true);
  }
  // Range changes that came while the filters were off were not delivered, so the last published
  // values are read again.
  updateNeedleRangeWidth();
  (void)token;
}

void CUICSewStitchSnapshotCombination::deactivate(UICI::CUIConfirmationTokenPtr token) {
  clearPatterns();
  setAllParamFilters(false);
  (void)token;
}

// ---------------------------------------------------------------- models

CUICSewStitchSnapshotCombination::CModelRealPatternPosition*
CUICSewStitchSnapshotCombination::getRealPatternPositionModel() {
  // Made on first request and then kept until the destructor, so every caller gets the same model.
  if (realPositionModel_ == nullptr) realPositionModel_ = held(new CModelRealPatternPosition(this));
  return realPositionModel_;
}

CUICSewStitchSnapshotCombination::CModelAllPatternsSelected*
CUICSewStitchSnapshotCombination::getAllPatternsSelectedModel() {
  if (allSelectedModel_ == nullptr) {
    allSelectedModel_ = held(new CModelAllPatternsSelected(this, receiverThread_));
    // The state kept so far is copied in before the callback is registered; the other way round,
    // this first setValue() would come back through onModelChanged() and notify everyone for no
    // change.
    if (allSelected_) allSelectedModel_->setValue(1.0f);
    allSelectedModel_->addCallback(this);
  }
  return allSelectedModel_;
}

// Once the model exists its value decides, since a widget can set it directly; until then the
// plain member holds the state.
bool CUICSewStitchSnapshotCombination::hasAllPatternsSelected() const {
  return allSelectedModel_ != nullptr ? allSelectedModel_->getValue() > 0.0f : allSelected_;
}

void CUICSewStitchSnapshotCombination::onModelChanged() {
  // The model was set by a widget or cleared by the combination mode.
  allSelected_ = allSelectedModel_->getValue() > 0.0f;
  // The state is not written back to the model here, so the callback does not go round in a
  // circle.
  notifyChanged();
}

// Sets both copies of the state. The model is written only when its value differs, since its
// setValue() notifies even without a change and leads back here through onModelChanged().
void CUICSewStitchSnapshotCombination::storeAllSelected(bool flag) {
  allSelected_ = flag;
  if (allSelectedModel_ != nullptr && (allSelectedModel_->getValue() > 0.0f) != flag) {
    allSelectedModel_->setValue(flag ? 1.0f : 0.0f);
  }
}

CUICSewStitchSnapshotCombination::CActionSelectPattern* CUICSewStitchSnapshotCombination::createSelectPatternAction() {
  return new CActionSelectPattern(this);
}

CUICSewStitchSnapshotCombination::CActionMovePattern* CUICSewStitchSnapshotCombination::createMovePatternAction() {
  return new CActionMovePattern(this);
}

CUICSewStitchSnapshotCombination::CActionMoveCombi* CUICSewStitchSnapshotCombination::createMoveCombiAction() {
  return new CActionMoveCombi(this);
}

CUICSewStitchSnapshotCombination::CActionKeepRecentBalancedSegments*
CUICSewStitchSnapshotCombination::createKeepRecentBalancedSegmentsAction(bool flag) {
  return new CActionKeepRecentBalancedSegments(this, flag);
}

// ---------------------------------------------------------------- the preview

void CUICSewStitchSnapshotCombination::getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY,
                                                 std::int32_t& maxY, bool balanceReference, bool singleRepeat) {
  // The box starts as the single point of the origin, so it includes the origin even if no stitch
  // lies there, and an empty combination gives a box of no size.
  minX = maxX = originX_;
  minY = maxY = originY_;
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    // Seeded with the box so far: outputs that a pattern leaves alone then change nothing in the
    // min and max below.
    std::int32_t a = minX, b = maxX, c = minY, d = maxY;
    pattern->getExtent(a, b, c, d, balanceReference, singleRepeat);
    minX = std::min(minX, a);
    maxX = std::max(maxX, b);
    minY = std::min(minY, c);
    maxY = std::max(maxY, d);
  }
}

void CUICSewStitchSnapshotCombination::getSegmentPosition(std::int32_t patternIndex, std::int32_t segmentIndex,
                                                          std::int32_t occurrence, std::int32_t& x,
                                                          std::int32_t& y) {
  // Set first, so that an unknown pattern gives the (0, 0) the interface promises.
  x = y = 0;
  if (CUICSewStitchSnapshotPattern* pattern = getPatternSnapshot(patternIndex)) {
    pattern->getSegmentPosition(patternIndex, segmentIndex, occurrence, x, y);
  }
}

bool CUICSewStitchSnapshotCombination::hasSidewayMotion() {
  return std::any_of(patterns_.begin(), patterns_.end(),
                     [](CUICSewStitchSnapshotPattern* p) { return p->hasSidewayMotion(); });
}

// The full notification, for changed stitches or a changed "all selected" state; notifySelection()
// is the smaller one, which leaves the patterns alone. The all-selected model is left out on
// purpose: its own callback leads here, and notifying it would start the round again.
void CUICSewStitchSnapshotCombination::notifyChanged() {
  UIF::CUIFValueModel::notifyChanged();
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->notifyChanged();
  notifyIf(positionModel_);
  notifyIf(realPositionModel_);
  notifyIf(selectedModel_);
}

// ---------------------------------------------------------------- drawing

namespace {

// The combination reads some of the common style bits in its own way, so they get local names for
// the code below. The values must stay tied to the shared enum, because the base class reads the
// same style word.
constexpr std::uint32_t kStyleStrip = CUICSewStitchSnapshot::eStyleOutline;
constexpr std::uint32_t kStyleFollowSelected = CUICSewStitchSnapshot::eStyleCombination;
constexpr std::uint32_t kStyleRepeated = CUICSewStitchSnapshot::eStyleTopAligned;
constexpr std::uint32_t kStyleChained = CUICSewStitchSnapshot::eStyleBalanceReference;
// The copies of a repeated preview, and the side step beyond which a
// pattern of type 29 is shown once.
constexpr std::int32_t kRepeatedCopies = 4;
constexpr std::int32_t kSideStepOnce = 3000;
constexpr std::int32_t kTypeShownOnce = 29;

// Decides whether the sewing direction is treated as running down the widget or along it; a square
// widget counts as not upright.
bool higherThanWide(const UIF::CUIFWidget* widget) {
  const peg::PegRect& r = widget->real();
  return r.height() > r.width();
}

// The last marker of the pattern, or the given point without markers.
SStitchPoint lastMarker(const CUICSewStitchSnapshotPattern& pattern, bool balanceReference, bool singleRepeat,
                        SStitchPoint otherwise) {
  CUICSewStitchSnapshotPattern::TMarkers markers;
  pattern.getMarkers(balanceReference, singleRepeat, markers);
  if (markers.empty()) return otherwise;
  return {markers.back().x, markers.back().y};
}

}  // namespace

// Refines the base mapping for strips. It is not a pure query: for an upright strip that follows
// the selection it updates stripPlace_ and uses up scroll_. Touches reach it too, through
// transformFor(), so it must give the same place when called twice without a change between.
void CUICSewStitchSnapshotCombination::computeTransform(UIF::CUIFWidget* widget, CSnapshotTransform& transform) {
  CUICSewStitchSnapshot::computeTransform(widget, transform);
  const std::uint32_t style = widget->style();
  if ((style & kStyleStrip) == 0) return;
  const peg::PegRect& client = widget->client();
  const float v = widget->getValueFloat();
  const bool upright = higherThanWide(widget);
  // A value of 0 or more is a pixel offset along the strip at which the current needle position is
  // to stay; a negative value means a strip that does not follow the needle.
  if (v >= 0.0F) {
    std::int32_t pattern = selected_;
    std::int32_t seg = segment_;
    std::int32_t occ = occurrence_;
    std::int32_t rep = repetition_;
    const CVariant* pointer = effectiveValue(PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX));
    if (pointer != nullptr && pointer->isLongVector() && pointer->getLongVector().size() >= 3) {
      const std::vector<std::int32_t>& p = pointer->getLongVector();
      // A negative entry means "not given", and the last value from the other parameters stays in
      // use for it.
      if (p[0] >= 0) pattern = p[0];
      if (p[1] >= 0) seg = p[1];
      if (p[2] >= 0) occ = p[2];
    }
    SStitchPoint at;
    if (CUICSewStitchSnapshotPattern* preview = getPatternSnapshot(pattern)) {
      // The published repetition can run higher than the preview has copies of the segment, and
      // then no marker would match; the last available one stands in.
      rep = std::min(rep, preview->getMaxRepetition(seg));
      CUICSewStitchSnapshotPattern::TMarkers markers;
      preview->getMarkers(false, true, markers);
      std::int32_t k = 0;
      for (const CUICSewStitchSnapshotPattern::SMarker& m : markers) {
        if (m.segment != seg || m.repetition != rep) continue;
        // Among the markers of this segment and repetition, occ picks one by its order: with occ 2
        // the third match is taken. With -1 the first match does.
        if (occ == -1 || k == occ) {
          at = {m.x, m.y};
          break;
        }
        ++k;
      }
      // Covers both no match, where the point is still (0, 0), and a match at or before row 0: the
      // strip then rests on the pattern's first marker.
      if (at.y <= 0 && !markers.empty()) at = {markers.front().x, markers.front().y};
    }
    const auto offset = static_cast<std::int32_t>(std::trunc(v));
    if (upright) {
      // Pins stitch row at.y to the offset. With client.top 10 and a value of 40.7, truncated to
      // 40, the needle position lands on pixel row 50.
      transform.setSrcCy(at.y);
      transform.setDstCy(client.top + offset);
    } else {
      // Here the sewing direction lies along the widget, so the stitch's y goes into the anchor
      // for x.
      transform.setSrcCx(at.y);
      transform.setDstCx(client.left + offset);
    }
    return;
  }
  if (!upright) {
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    getExtent(minX, maxX, minY, maxY, false, true);
    // Puts the lowest stitch y of the whole row at the left edge, so the strip starts with the
    // first stitches sewn.
    transform.setSrcCx(minY);
    transform.setDstCx(client.left);
    return;
  }
  if ((style & kStyleFollowSelected) == 0) {
    transform.setSrcCy(0);
    transform.setDstCy(client.top);
    return;
  }
  // The place is taken by the first strip that keeps the selected pattern
  // in view, from its own rows: a strip that follows the needle, or a frame
  // drawn before the pattern's layout was known, has no say in it.
  SStripPlace& place = stripPlace_;
  // The starting place is taken once, from the client area of the first frame, and then kept from
  // frame to frame until one of the checks below moves it.
  if (!place.anchored) {
    place.anchored = true;
    place.anchor = client.top + 8;
  }
  // Puts the remembered stitch row at the remembered pixel row, moved by the scroll made since.
  const auto take = [&] {
    transform.setSrcCy(place.sourceY);
    transform.setDstCy(place.anchor + scroll_);
  };
  take();
  CUICSewStitchSnapshotPattern* preview = getPatternSnapshot(selected_);
  if (preview == nullptr) {
    scroll_ = 0;
    return;
  }
  // Stores a new place and drops the scroll, which is contained in the new place already; keeping
  // it would count the same movement twice. The mapping is renewed at once because the checks that
  // follow use it.
  const auto anchorAt = [&](std::int32_t sourceY, std::int32_t anchor) {
    place.sourceY = sourceY;
    place.anchor = anchor;
    scroll_ = 0;
    take();
  };
  // Stops scrolling beyond the start of the combination. With client.top 0, row 0 at its usual
  // pixel 8 and a scroll of 20, row 0 would land on 28, so it goes back to 8.
  if (transform.map(0, 0).y > client.top + 8) anchorAt(0, client.top + 8);
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  preview->getExtent(minX, maxX, minY, maxY, false, true);
  const SStitchPoint top = transform.map(minX, minY);
  const SStitchPoint bottom = transform.map(maxX, maxY);
  // Keeps the selected pattern in view by its own edges. With a client area of 0 to 200, a pattern
  // whose lower edge maps to 230 gets that edge placed at 192. unmap() turns the pixel row back
  // into the stitch row that the place remembers.
  if (top.y < client.top) {
    anchorAt(transform.unmap(top.x, top.y).y, client.top + 8);
  } else if (bottom.y > client.bottom) {
    anchorAt(transform.unmap(bottom.x, bottom.y).y, client.bottom - 8);
  }
}

void CUICSewStitchSnapshotCombination::drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                                    bool singleRepeat) {
  const std::uint32_t style = widget->style();
  bool single = false;
  if ((style & kStyleStrip) != 0) {
    const TParameterConstPtr lengthMode = PARI::getLastParameterChanged(PARI::SEW_LENGTH_CONTROL_MODE);
    const TParameterConstPtr combi = PARI::getLastParameterChanged(PARI::SEW_MODE_IS_COMBINATION);
    // A running length control shows the selected pattern alone and one repetition of it.
    // Otherwise the combination mode decides: published as off means the selected pattern alone,
    // and with neither published the whole row is drawn.
    if (effectiveValue(lengthMode) != nullptr) {
      single = true;
      singleRepeat = true;
    } else if (effectiveValue(combi) != nullptr) {
      single = !holdsTrue(combi);
    }
    if ((style & kStyleFollowSelected) != 0 && higherThanWide(widget)) {
      std::int32_t minX = 0, maxX = 0, minY = 0, maxY = -1;
      if (CUICSewStitchSnapshotPattern* preview = getPatternSnapshot(selected_)) {
        preview->getExtent(minX, maxX, minY, maxY, false, true);
      }
      const std::int32_t a = transform.map(minX, minY).y;
      const std::int32_t b = transform.map(maxX, maxY).y;
      // The band behind the selected pattern, drawn before the stitches so that they lie on top of
      // it. It spans the full width of the widget, and a pattern less than one pixel high gets
      // none.
      if (a != b) {
        const UIF::CUIFColor band(50, 50, 255, 120);
        const peg::PegRect& r = widget->real();
        widget->rectangle(peg::PegRect(r.left, static_cast<std::int16_t>(std::min(a, b)), r.right,
                                       static_cast<std::int16_t>(std::max(a, b))),
                          peg::PegColor(band.getValue(), band.getValue(), peg::eColorFill), 0);
      }
    }
  }
  if ((style & kStyleRepeated) != 0) {
    const SStitchPoint end =
        patterns_.empty() ? SStitchPoint{} : lastMarker(*patterns_.back(), false, true, SStitchPoint{});
    // Copies of a pattern that steps far sideways would wander off. The limit is exclusive: a side
    // step of 3000 micrometres is still repeated, 3001 is shown once, and only if a pattern of
    // type 29 is in the row.
    const bool once = std::abs(end.x) > kSideStepOnce &&
                      std::any_of(patterns_.begin(), patterns_.end(), [](CUICSewStitchSnapshotPattern* p) {
                        return p->getPatternType() == kTypeShownOnce;
                      });
    CSnapshotTransform copy = transform;
    for (std::int32_t n = 0; n < (once ? 1 : kRepeatedCopies); ++n) {
      for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->drawStitches(copy, widget, singleRepeat);
      // Moving the source anchor back by the end point moves the next copy forward by it. With an
      // end at y 12000 and an anchor of 6000, the next anchor is -6000, and stitch row 0 of the
      // second copy falls where row 12000 of the first one was.
      copy.setSrcCx(copy.getSrcCx() - end.x);
      copy.setSrcCy(copy.getSrcCy() - end.y);
    }
    // The repeated and the chained layout draw the whole row; the choice of a single pattern
    // counts just for the plain loop at the end.
    return;
  }
  if ((style & kStyleChained) != 0) {
    drawChained(singleRepeat, [&](CUICSewStitchSnapshotPattern* p) { p->drawStitches(transform, widget, singleRepeat); });
    return;
  }
  std::int32_t j = 0;
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    if (!single) {
      pattern->drawStitches(transform, widget, singleRepeat);
    } else if (j == selected_) {
      // selected_ is compared with the place in the row here; with -1 nothing is drawn.
      pattern->drawStitches(transform, widget, singleRepeat);
      break;
    }
    ++j;
  }
}

// Draws each pattern from the last marker of the one before, measured with the balance reference,
// in place of the origins from layoutPatterns(). Each origin is put back after its pattern,
// because extents, touches and the other drawings rely on the laid out ones. A pattern without
// markers passes its starting point on.
void CUICSewStitchSnapshotCombination::drawChained(bool singleRepeat,
                                                   const std::function<void(CUICSewStitchSnapshotPattern*)>& draw) {
  SStitchPoint p{originX_, originY_};
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    SStitchPoint saved;
    pattern->getOrigin(saved.x, saved.y);
    pattern->setOrigin(p.x, p.y);
    draw(pattern);
    p = lastMarker(*pattern, true, singleRepeat, p);
    pattern->setOrigin(saved.x, saved.y);
  }
}

void CUICSewStitchSnapshotCombination::drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view) {
  const std::int32_t copies = view->getRepeatCount();
  if (copies > 1) {
    const SStitchPoint end =
        patterns_.empty() ? SStitchPoint{} : lastMarker(*patterns_.back(), false, true, SStitchPoint{});
    CSnapshotTransform& transform = view->getTransform();
    // The patterns read the mapping from the view itself, so the shift for each copy has to be
    // made there. Without putting the saved mapping back, every redraw would start where the last
    // one ended and touches would miss.
    const CSnapshotTransform saved = transform;
    for (std::int32_t n = 0; n < copies; ++n) {
      for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->drawInView(widget, view);
      transform.setSrcCx(transform.getSrcCx() - end.x);
      transform.setSrcCy(transform.getSrcCy() - end.y);
    }
    transform = saved;
    return;
  }
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->drawInView(widget, view);
}

// Null when no pattern has that number.
UIF::CUIFPresentationModel* CUICSewStitchSnapshotCombination::getModelForValue(float value) {
  return getPatternSnapshot(static_cast<std::int32_t>(value));
}

// Goes by the pattern's number, not by its place in patterns_. The index is cut to 16 bits for the
// comparison, so -1 looks for 65535 and in practice finds nothing.
CUICSewStitchSnapshotPattern* CUICSewStitchSnapshotCombination::getPatternSnapshot(std::int32_t index) const {
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    if (pattern->getPatternIndex() == static_cast<std::uint16_t>(index)) return pattern;
  }
  return nullptr;
}

// ---------------------------------------------------------------- the selection

void CUICSewStitchSnapshotCombination::notifySelection() {
  // For a change of the selected index alone. The selected-pattern model is not included, so that
  // callers can notify it after their own remaining steps.
  UIF::CUIFValueModel::notifyChanged();
  notifyIf(positionModel_);
  notifyIf(realPositionModel_);
}

void CUICSewStitchSnapshotCombination::setValue(float value) {
  auto wanted = static_cast<std::int32_t>(value);
  // Ends the round trip as well: a selection coming back as a parameter finds the same value in
  // onMessage() and is not sent again.
  if (wanted == selected_) return;
  // With a maximum of 3, a wanted 9 selects 3. There is no lower limit here; CModelPatternPosition
  // turns negative values into "all selected" before they arrive.
  wanted = std::min(wanted, static_cast<std::int32_t>(getMax()));
  // Both members are set before the first notification, so listeners that read back see the new
  // selection without "all selected".
  allSelected_ = false;
  selected_ = wanted;
  notifySelection();
  if (allSelectedModel_ != nullptr) allSelectedModel_->setValue(0.0f);
  notifyIf(selectedModel_);
  sendLong(PARI::SEW_ELEMENT_PATTERN_INDEX, selected_);
}

void CUICSewStitchSnapshotCombination::setAllSelected(bool flag) {
  // The model and the member can differ for a moment, so nothing is skipped unless both already
  // match the wanted state.
  if (flag == hasAllPatternsSelected() && flag == allSelected_) return;
  storeAllSelected(flag);
  notifyChanged();
}

// ---------------------------------------------------------------- stitch data

void CUICSewStitchSnapshotCombination::onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot& msg) {
  update(msg.getCombination(), msg.isComplete());
}

// Gives back the reference that update() took for each entry; the pointers must not be used after
// that.
void CUICSewStitchSnapshotCombination::releasePatterns() {
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->UIF::CUIFValueModel::release();
  patterns_.clear();
}

// A complete snapshot replaces the row; a partial one changes patterns with a known number in
// place and appends the others. Null stitches are an assertion failure.
void CUICSewStitchSnapshotCombination::update(const MSBI::TSewCombinationPtr& stitches, bool complete) {
  TCSI::assertThat(!stitches.isNull(), kAssertSource);
  if (complete) {
    releasePatterns();
    // Called before the new patterns are built, so a callback that looks at this combination finds
    // it empty and should use the stitches it is handed.
    for (ISewStitchSnapshotCB* callback : getCallbacks()) callback->onSnapshot(stitches);
  }
  stitches->getOrigin(originX_, originY_);
  MSBI::CSewCombinationStitches::TIterator it = stitches->getFirstPattern();
  MSBI::TSewPatternPtr pattern;
  while (stitches->nextPattern(it, pattern)) {
    if (pattern.isNull()) continue;
    if (CUICSewStitchSnapshotPattern* existing = getPatternSnapshot(pattern->getPatternNumber())) {
      existing->setPatternStitches(pattern);
    } else {
      auto* preview = new CUICSewStitchSnapshotPattern(this, pattern);
      // The row's own reference, given back in releasePatterns() or removePattern().
      preview->UIF::CUIFValueModel::addRef();
      patterns_.push_back(preview);
    }
  }
  if (patterns_.empty()) {
    // No pattern means no selection, and "all selected" makes no sense without one either.
    selected_ = -1;
    storeAllSelected(false);
  }
  // Has to wait until every pattern has its new stitches, since one changed end point moves all
  // patterns behind it, and has to come before the notification that makes widgets redraw.
  layoutPatterns();
  notifyChanged();
}

// Each pattern starts where the one before it ends: from origin (0, 0), a first pattern ending at
// (500, 12000) puts the second one's origin there.
void CUICSewStitchSnapshotCombination::layoutPatterns() {
  std::int32_t x = originX_, y = originY_;
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    pattern->setOrigin(x, y);
    pattern->getEndPoint(x, y);
  }
}

void CUICSewStitchSnapshotCombination::clearPatterns() {
  // With pattern 0 selected the flag is kept, since that pair is how "all selected" is stored; it
  // thus outlasts a clearing, until update() finds the row empty.
  if (selected_ > 0) storeAllSelected(false);
  selected_ = 0;
  releasePatterns();
  UIF::CUIFValueModel::notifyChanged();
}

void CUICSewStitchSnapshotCombination::removePattern(std::int32_t index) {
  const auto max = static_cast<std::int32_t>(getMax());
  // An index behind the end is ignored altogether, and no message goes out.
  if (index >= 0 && index > max) return;
  // A negative index removes everything, and removing the sole pattern comes to the same.
  if (index < 0 || max == 0) {
    clearPatterns();
  } else {
    // Keeps the selection on its pattern or inside the row. Of four patterns with 3 selected,
    // removing 1 makes it 2, the same pattern as before; removing 3 also gives 2, now the last.
    // With 1 selected, removing 1 leaves 1, which is then the next pattern.
    if (selected_ >= 0 && (selected_ > index || selected_ == max)) --selected_;
    // The pointer is fetched before the erase and released after it, so the row does not hold a
    // released pattern at any time.
    CUICSewStitchSnapshotPattern* removed = patterns_[static_cast<std::size_t>(index)];
    patterns_.erase(patterns_.begin() + index);
    removed->UIF::CUIFValueModel::release();
    notifySelection();
    notifyIf(selectedModel_);
  }
  MSBI::sendOnBus(new MSBI::CMsgSewRemovePatternFromCombination(index), traceSource());
}

void CUICSewStitchSnapshotCombination::keepRecentBalancedSegments(bool flag) {
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) pattern->keepRecentSegments(flag);
}

// ---------------------------------------------------------------- touches

CSnapshotTransform CUICSewStitchSnapshotCombination::transformFor(UIF::CUIFWidget* widget) {
  // The view's mapping takes precedence, as it does when drawing, so that a touch is judged by the
  // picture the user sees.
  if (CUICSewStitchView* view = CUICSewStitchView::find(widget->getStyleName())) return view->getTransform();
  CSnapshotTransform transform;
  computeTransform(widget, transform);
  return transform;
}

void CUICSewStitchSnapshotCombination::selectPatternAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) {
  // Remembered even if no pattern is hit, as the starting point for a following movePatternBy().
  lastTouchX_ = static_cast<std::int16_t>(x);
  lastTouchY_ = static_cast<std::int16_t>(y);
  const SStitchPoint p = transformFor(widget).unmap(x, y);
  const bool specials = (widget->style() & eStyleCombination) != 0;
  std::int32_t counter = 0;
  for (CUICSewStitchSnapshotPattern* pattern : patterns_) {
    if (!specials && CUICSewStitchSnapshotPattern::isSpecialPatternType(pattern->getPatternType())) {
      // Skipped patterns still count, because the selection is an index into the whole row.
      ++counter;
      continue;
    }
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    pattern->getExtent(minX, maxX, minY, maxY, false, true);
    // Makes nearly straight patterns touchable: a straight line at x 0 answers from -200 to 200
    // micrometres. Where extents overlap, the first pattern in the row is taken, and a touch
    // beside all of them changes nothing.
    if (maxX - minX < 200) {
      minX -= 200;
      maxX += 200;
    }
    if (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) {
      setValue(static_cast<float>(counter));
      return;
    }
    ++counter;
  }
}

// Turns a drag in pixels into a change of the pattern's offset in micrometres. Both points go
// through the same mapping, so its anchors cancel out apart from rounding.
void CUICSewStitchSnapshotCombination::movePatternBy(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) {
  const CSnapshotTransform transform = transformFor(widget);
  const SStitchPoint from = transform.unmap(lastTouchX_, lastTouchY_);
  const SStitchPoint to = transform.unmap(x, y);
  const std::int32_t dx = to.x - from.x;
  const std::int32_t dy = to.y - from.y;
  const auto sendOffset = [this](std::int32_t id, std::int32_t delta) {
    // The parameter holds the total offset, not a step: with 1500 published and a drag of 300,
    // 1800 is sent. Without a published value the count starts at 0.
    const CVariant* published = effectiveValue(PARI::getLastParameterChanged(id));
    sendLong(id, delta + (published != nullptr ? published->getLong() : 0));
  };
  if (dx != 0) sendOffset(PARI::SEW_CHANGE_PATTERN_OFFSET_X, dx);
  if (dy != 0) sendOffset(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, dy);
  // The next move is measured from here, so each part of a drag is added once.
  lastTouchX_ = static_cast<std::int16_t>(x);
  lastTouchY_ = static_cast<std::int16_t>(y);
}

void CUICSewStitchSnapshotCombination::scrollBy(UIF::CUIFWidget* /*widget*/, std::int32_t /*a*/, std::int32_t b) {
  // Collects pixels until computeTransform() applies them and limits them at the start of the row
  // and at the selected pattern. The patterns are not notified, as their stitches stay the same.
  scroll_ += b;
  UIF::CUIFValueModel::notifyChanged();
}

// ---------------------------------------------------------------- parameters

void CUICSewStitchSnapshotCombination::onMessage(PARI::CMsgPARParameterChanged& message) {
  const TParameterConstPtr& parameter = message.getParameter();
  if (parameter.isNull()) return;
  const CVariant* value = effectiveValue(parameter);
  switch (parameter->getId()) {
    case PARI::SEW_ELEMENT_PATTERN_INDEX: {
      // A parameter without an effective value means no selection. Changes that arrive here are
      // not sent out again, unlike those made through setValue().
      const std::int32_t v = value != nullptr ? value->getLong() : -1;
      if (v == selected_) return;
      selected_ = v;
      notifySelection();
      notifyIf(selectedModel_);
      return;
    }
    case PARI::SEW_ELEMENT_SEGMENT_INDEX:
    case PARI::SEW_SEGMENT_CURRENT_REPETITION: {
      // Both parameters are handled alike, so the reference picks the member to compare and to
      // store.
      std::int32_t& member = parameter->getId() == PARI::SEW_ELEMENT_SEGMENT_INDEX ? segment_ : repetition_;
      if (value == nullptr || value->getLong() == member) return;
      member = value->getLong();
      notifyIf(selectedModel_);
      return;
    }
    case PARI::SEW_ELEMENT_POINTER_INDEX: {
      if (value == nullptr || !value->isLongVector()) return;
      const std::vector<std::int32_t>& pointer = value->getLongVector();
      // Just the third entry is stored; computeTransform() reads the first two straight from the
      // published parameter.
      if (pointer.size() < 3 || pointer[2] == occurrence_) return;
      occurrence_ = pointer[2];
      notifyIf(selectedModel_);
      return;
    }
    case PARI::SEW_MACHINE_RANGE_X:
    case PARI::VYX_PRESSER_FOOT_WIDTH_RANGE:
      if (value != nullptr) updateNeedleRangeWidth();
      return;
    case PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE:
    case PARI::SEW_MULTI_PATTERN_MOVE:
      notifyIf(selectedModel_);
      return;
    default:
      return;
  }
}

// Takes the narrower of the machine's and the foot's range and raises it to one of the steps 5.5,
// 9 or 11 mm. A machine range of 9 with a foot range from -3.5 to 3.5 gives 7, so 9 mm and a
// stored 9000. If either range is unknown, 5.5 takes its place and decides the result.
void CUICSewStitchSnapshotCombination::updateNeedleRangeWidth() {
  double a = kNarrowestRange;
  const TParameterConstPtr machine = PARI::getLastParameterChanged(PARI::SEW_MACHINE_RANGE_X);
  if (effectiveValue(machine) != nullptr && machine->getMax() != nullptr && machine->getMin() != nullptr) {
    a = machine->getMax()->getDouble() - machine->getMin()->getDouble();
  }
  double b = kNarrowestRange;
  const CVariant* foot = effectiveValue(PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE));
  if (foot != nullptr && foot->isDoubleVector() && !foot->getDoubleVector().empty()) {
    b = foot->getDoubleVector().back() - foot->getDoubleVector().front();
  }
  // A machine range of 1 mm or less is not taken as a real width.
  if (a <= 1.0) a = kNarrowestRange;
  const double w = std::min(a, b);
  // The limits belong to the lower step: 9.0 stays 9, while anything above it gives 11, even if
  // the range is wider than that.
  const double c = w <= 5.5 ? 5.5 : w <= 9.0 ? 9.0 : 11.0;
  // The width is shared by all previews, so a full notification follows only if the stored value
  // really changed.
  if (setNeedleRangeWidth(static_cast<std::int32_t>(std::trunc(c * 1000.0)))) notifyChanged();
}

}  // namespace UICSew
