/*
 * Keeps the window thread's snapshot of the designs in the hoop and offers it to the windows
 * through small models. A change is not made here: it is posted as a job to the embroidery
 * control, where the design side carries it out and answers with a new snapshot. That snapshot
 * comes back as an event, replaces the old one and notifies the models, which read their values
 * from it on demand. Immediate transformation models post each new value at once; the others share
 * one pending value per kind until it is applied or dropped.
 */
#include "ui/embroidery/uiceby/eby_combined_design.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_thing.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

inline constexpr oxf::OMEventId evUICEbySnapshot_id = 31204;

// A snapshot on its way to the window thread.
class evUICEbySnapshot final : public oxf::OMEvent {
 public:
  // The event owns its snapshot, because the sender's data may change before the window thread
  // handles the event.
  explicit evUICEbySnapshot(SDesignSnapshot snapshot) : OMEvent(evUICEbySnapshot_id), snapshot(std::move(snapshot)) {}
  SDesignSnapshot snapshot;
};

// Where the design side sends its snapshots: the window side while it
// lives.
struct SLink {
  // Held during a whole send and while the owner is cleared, so the owner cannot be destroyed in
  // the middle of a send. The struct is shared, and so outlives whichever side goes first.
  std::mutex lock;
  CUICEbyCombinedDesign* owner = nullptr;
};

// The format must contain one %ld, matching the long argument. Text beyond 63 characters is cut
// off.
std::string printed(const char* format, long value) {
  char text[64] = {};
  std::snprintf(text, sizeof text, format, value);
  return text;
}
std::string printed(const char* format, long first, long second) {
  char text[64] = {};
  std::snprintf(text, sizeof text, format, first, second);
  return text;
}

// The value text of a transformation kind.
std::string kindText(std::int32_t kind, double value) {
  // Kind 17 keeps one decimal, so 12.5 gives "12.5 mm". The others are rounded to whole numbers,
  // halves away from zero: 99.6 gives "100 %" for kind 18, and 44.5 gives "45" for the remaining
  // kinds.
  if (kind == 17) return helpers::formatFixed(value, 1) + " mm";
  if (kind == 18) return printed("%ld %%", std::lround(value));
  return printed("%ld", std::lround(value));
}

}  // namespace

// ---- the models' base

CUICEbyCombinedDesign::CModelBase::CModelBase(CUICEbyCombinedDesign& owner) : owner_(owner) {
  // The model is registered for its whole life and removes itself in its destructor through the
  // owner, so the owner must outlive its models.
  owner_.getModelChanges()->addCallback(this);
}

CUICEbyCombinedDesign::CModelBase::~CModelBase() { owner_.getModelChanges()->removeCallback(this); }

// ---- small models

float CUICEbyCombinedDesign::CModelHoopPosMode::getValue() { return owner_.getSnapshot().hoopPosMode ? 1.0F : 0.0F; }

// Only posts the wish. getValue goes on returning the old mode until a snapshot with the new one
// has arrived; the stop layer mode below works the same way.
void CUICEbyCombinedDesign::CModelHoopPosMode::setValue(float value) { owner_.setHoopPosMode(value > 0.0F); }

CUICEbyCombinedDesign::CModelDesignText::CModelDesignText(CUICEbyCombinedDesign& owner, EWhat what)
    : CModelBase(owner), what_(what), text_(new CText()) {}

// The text object is reused, so a later call overwrites what an earlier one returned. Extents are
// divided by ten in whole numbers, which cuts off the rest: 1239 gives "123 mm". Without a
// selected design the text is empty.
UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelDesignText::getTextProvider() {
  const SDesignView* const design = owner_.getSnapshot().selectedDesign();
  if (design == nullptr) {
    text_->set("");
  } else if (what_ == eWidth) {
    text_->set(printed("%ld mm", static_cast<long>(design->extent.getWidth() / 10)));
  } else if (what_ == eHeight) {
    text_->set(printed("%ld mm", static_cast<long>(design->extent.getHeight() / 10)));
  } else {
    const std::int32_t minutes = stitchingMinutes(design->stitches);
    text_->set(minutes < 1 ? std::string("< 1 min.") : printed("%ld min.", static_cast<long>(minutes)));
  }
  return text_.get();
}

bool CUICEbyCombinedDesign::CModelCanDeleteSelectedDesign::isEnabled() {
  return owner_.getSnapshot().selectedDesign() != nullptr && !owner_.getSnapshot().busy;
}

void CUICEbyCombinedDesign::CActionDeleteSelectedDesign::execute(float /*value*/) { owner_.deleteSelectedDesign(); }

bool CUICEbyCombinedDesign::CModelHasMultipleStopLayers::isEnabled() {
  return owner_.getSnapshot().stopLayers.size() > 1;
}

CUICEbyCombinedDesign::CModelStopLayerMode::CModelStopLayerMode(CUICEbyCombinedDesign& owner)
    : CModelBase(owner), text_(new CText()) {}

float CUICEbyCombinedDesign::CModelStopLayerMode::getValue() {
  return owner_.getSnapshot().stopLayerMode ? 1.0F : 0.0F;
}

void CUICEbyCombinedDesign::CModelStopLayerMode::setValue(float value) { owner_.setStopLayerMode(value > 0.0F); }

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerMode::getTextProvider() {
  text_->set(printed("%ld", static_cast<long>(owner_.getSnapshot().stopLayers.size())));
  return text_.get();
}

// ---- stop layers

float CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerType::getValue() {
  const SDesignSnapshot& snapshot = owner_.getSnapshot();
  if (snapshot.stopLayers.empty()) return 0.0F;
  // Only the empty list is caught above, so a snapshot with layers must carry a selected index
  // that lies within them.
  return static_cast<float>(snapshot.stopLayers[static_cast<std::size_t>(snapshot.selectedStopLayer)].kind);
}

// Has no bitmap to offer and fills the caller's rectangle instead. The colour is asked from the
// model at each drawing, so a new snapshot shows without a new painter.
class CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::CPainter final
    : public UIF::IUIFBitmapProvider {
 public:
  explicit CPainter(CModelLayerColour& model) : model_(model) {}
  peg::PegBitmap* getBitmap() override { return nullptr; }
  void drawMissing(peg::PegThing* caller) override {
    if (caller == nullptr) return;
    const std::uint32_t colour = model_.getColour();
    caller->rectangle(caller->real(), peg::PegColor(colour, colour, peg::eColorFill), 1);
  }

 private:
  CModelLayerColour& model_;
};

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::CModelLayerColour(CUICEbyCombinedDesign& owner,
                                                                                    std::int32_t layer)
    : CModelBase(owner), layer_(layer), painter_(new CPainter(*this)), number_(new CText()), thread_(new CText()) {
  // The painter is held by a plain pointer, so this reference keeps it alive until the release in
  // the destructor.
  painter_->addRef();
  number_->set(std::to_string(layer + 1));
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::~CModelLayerColour() { painter_->release(); }

UIF::IUIFBitmapProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::getBitmapProvider() {
  return painter_;
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::getLabelTextProvider() {
  return number_.get();
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::getTextProvider() {
  const auto& layers = owner_.getSnapshot().stopLayers;
  std::string thread;
  // The model is kept when a later snapshot has fewer layers, so its index may lie beyond the
  // list; the text is then empty and getColour gives black.
  if (layer_ >= 0 && layer_ < static_cast<std::int32_t>(layers.size())) {
    const SThreadFacts& facts = layers[static_cast<std::size_t>(layer_)].thread;
    // A design without a thread chart numbers its threads 0.
    if (facts.threadNumber != "0") thread = facts.threadNumber;
    // The space is added only between two parts: number "12" and name "Red" give "12 Red", while
    // number "0" and name "Red" give "Red".
    if (!facts.threadName.empty()) thread += (thread.empty() ? "" : " ") + facts.threadName;
  }
  thread_->set(std::move(thread));
  return thread_.get();
}

std::uint32_t CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour::getColour() {
  const auto& layers = owner_.getSnapshot().stopLayers;
  if (layer_ < 0 || layer_ >= static_cast<std::int32_t>(layers.size())) return peg::pegRgb(0, 0, 0);
  const SThreadFacts& thread = layers[static_cast<std::size_t>(layer_)].thread;
  return peg::pegRgb(thread.red, thread.green, thread.blue);
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerSelector(CUICEbyCombinedDesign& owner)
    : CModelBase(owner), text_(new CText()) {}

CUICEbyCombinedDesign::CModelStopLayerSelector::~CModelStopLayerSelector() = default;

float CUICEbyCombinedDesign::CModelStopLayerSelector::getMax() {
  // The highest index, not the count: three layers give 2. An empty list gives -1, below every
  // valid index.
  return static_cast<float>(owner_.getSnapshot().stopLayers.size()) - 1.0F;
}

float CUICEbyCombinedDesign::CModelStopLayerSelector::getValue() {
  return static_cast<float>(owner_.getSnapshot().selectedStopLayer);
}

void CUICEbyCombinedDesign::CModelStopLayerSelector::setValue(float value) {
  const auto index = static_cast<std::int32_t>(std::lround(value));
  // An index outside the list is ignored rather than moved to the nearest layer, so the selection
  // stays as it was.
  if (index < 0 || index >= static_cast<std::int32_t>(owner_.getSnapshot().stopLayers.size())) return;
  owner_.selectStopLayer(index);
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelStopLayerSelector::getTextProvider() {
  const SDesignSnapshot& snapshot = owner_.getSnapshot();
  text_->set(snapshot.stopLayers.empty() ? std::string()
                                         : printed("%ld/%ld", static_cast<long>(snapshot.selectedStopLayer + 1),
                                                   static_cast<long>(snapshot.stopLayers.size())));
  return text_.get();
}

UIF::CUIFPresentationModel* CUICEbyCombinedDesign::CModelStopLayerSelector::getModelForValue(float value) {
  const auto index = static_cast<std::int32_t>(std::lround(value));
  if (index < 0 || index >= static_cast<std::int32_t>(owner_.getSnapshot().stopLayers.size())) return nullptr;
  // The list is filled without gaps up to the wanted index, so that a model's position equals its
  // layer. Asking for index 3 first creates the models 0 to 3. They are kept for later calls, and
  // the selector goes on owning what it returns.
  while (static_cast<std::int32_t>(colours_.size()) <= index) {
    colours_.emplace_back(new CModelLayerColour(owner_, static_cast<std::int32_t>(colours_.size())));
  }
  return colours_[static_cast<std::size_t>(index)].get();
}

CUICEbyCombinedDesign::CModelStopLayerSelector::CModelStopLayerType*
CUICEbyCombinedDesign::CModelStopLayerSelector::getModelStopLayerType() {
  if (type_.isNull()) type_ = new CModelStopLayerType(owner_);
  return type_.get();
}

// ---- transformations

CUICEbyCombinedDesign::CModelDesignTransformation::CModelDesignTransformation(CUICEbyCombinedDesign& owner,
                                                                            std::int32_t kind, bool immediate)
    : CModelBase(owner), kind_(kind), immediate_(immediate), text_(new CText()) {
  // The list holds plain pointers without a reference; the destructor takes the model out again,
  // so that no later refresh reaches it.
  owner_.transformations_.push_back(this);
  // A new deferred model starts its kind afresh from the selected design. The pending value is
  // shared, so an unapplied value of another deferred model of this kind is replaced too.
  if (!immediate_) owner_.setPending(kind_, owner_.designValue(kind_));
  refreshText();
}

CUICEbyCombinedDesign::CModelDesignTransformation::~CModelDesignTransformation() {
  std::erase(owner_.transformations_, this);
}

float CUICEbyCombinedDesign::CModelDesignTransformation::getDefault() {
  return static_cast<float>(defaultValueOfKind(kind_));
}
float CUICEbyCombinedDesign::CModelDesignTransformation::getMax() { return static_cast<float>(maximumOfKind(kind_)); }
float CUICEbyCombinedDesign::CModelDesignTransformation::getMin() { return static_cast<float>(minimumOfKind(kind_)); }

float CUICEbyCombinedDesign::CModelDesignTransformation::getValue() {
  return static_cast<float>(immediate_ ? owner_.designValue(kind_) : owner_.pendingValue(kind_));
}

void CUICEbyCombinedDesign::CModelDesignTransformation::setValue(float value) {
  if (immediate_) {
    owner_.transform(kind_, value);
    return;
  }
  // The mark is what apply looks for; a pending value without it is not sent.
  changed_ = true;
  owner_.setPending(kind_, value);
}

bool CUICEbyCombinedDesign::CModelDesignTransformation::isEnabled() { return owner_.allowsKind(kind_); }

bool CUICEbyCombinedDesign::CModelDesignTransformation::isSelected() {
  // The value has passed through float, so it is compared with a small tolerance and not for
  // equality.
  return std::fabs(static_cast<double>(getValue()) - defaultValueOfKind(kind_)) > 0.001;
}

UIF::IUIFTextProvider* CUICEbyCombinedDesign::CModelDesignTransformation::getTextProvider() {
  // An immediate model shows the design's present value, so its text is made on each reading. The
  // text of a deferred model is renewed whenever its pending value is set or taken from the
  // design.
  if (immediate_) refreshText();
  return text_.get();
}

void CUICEbyCombinedDesign::CModelDesignTransformation::refreshText() {
  text_->set(kindText(kind_, static_cast<double>(getValue())));
}

void CUICEbyCombinedDesign::CModelDesignTransformation::CActionApply::execute(float /*value*/) {
  // One action class serves both ways out of a window: with the flag set the pending values are
  // sent, without it they are dropped.
  owner_.apply(apply_);
}

// ---- the window side

CUICEbyCombinedDesign::CUICEbyCombinedDesign(oxf::OMThread* windowThread)
    : OMReactive(windowThread), changes_(new UIF::CUIFPresentationModel()) {
  auto link = std::make_shared<SLink>();
  link->owner = this;
  // The function captures the shared link and not this object, since the design side may still
  // call it from a remaining job after the window side has been destroyed.
  side_ = std::make_shared<CUICEbyDesignSide>([link](const SDesignSnapshot& snapshot) {
    std::lock_guard lock(link->lock);
    if (link->owner == nullptr) return;
    auto* const event = new evUICEbySnapshot(snapshot);
    if (!link->owner->send(event)) {
      // A refused event has no other owner and must be deleted here.
      delete event;
      traceLine(TCSI::eTraceError, "CUICEbyCombinedDesign: the window thread's queue is full; a snapshot is lost.");
    }
  });
  // Without a thread the object stays passive until startBehavior is called with one.
  if (windowThread != nullptr) startBehavior();
  // The design side goes with its last job; it must not reach this object
  // once it is gone.
  link_ = [link] {
    std::lock_guard lock(link->lock);
    link->owner = nullptr;
  };
}

CUICEbyCombinedDesign::~CUICEbyCombinedDesign() {
  // The link is cut first: this waits for a send in progress, and later answers find no owner. The
  // shared models go afterwards, while the change model they unregister from still exists.
  link_();
  side_->disconnect();
  stopLayerSelector_ = nullptr;
  multipleLayers_ = nullptr;
  stopLayerMode_ = nullptr;
  delete_ = nullptr;
  canDelete_ = nullptr;
  time_ = nullptr;
  height_ = nullptr;
  width_ = nullptr;
  hoopPosMode_ = nullptr;
}

// May be called again: once started, it keeps its first thread and ignores the new one.
bool CUICEbyCombinedDesign::startBehavior(oxf::OMThread* thread) {
  if (isBehaviorStarted()) return true;
  setReactiveThread(thread);
  return startBehavior();
}

void CUICEbyCombinedDesign::start() {
  // What a script or a host does to the designs is shown too.
  request([](CUICEbyDesignSide& side, CUICEbyControl& control) {
    // The listeners hold the design side weakly, so that they do not keep it alive, and return
    // false once it is gone.
    control.addDesignsListener([weak = std::weak_ptr<CUICEbyDesignSide>(side.shared_from_this())] {
      const std::shared_ptr<CUICEbyDesignSide> alive = weak.lock();
      if (alive != nullptr) alive->answer();
      return alive != nullptr;
    });
    // The border embroidery places the next design as the control leaves
    // its reference page; the listener goes with the control.
    control.addStatusListener([weak = std::weak_ptr<CUICEbyDesignSide>(side.shared_from_this()),
                               &control](const SEbyControlStatus& status) {
      const std::shared_ptr<CUICEbyDesignSide> alive = weak.lock();
      if (alive != nullptr) alive->followState(control, status.state);
      return alive != nullptr;
    });
    // Answers at once, so that the windows get a first snapshot without waiting for a change.
    side.answer();
  });
}

// Requests are counted here and again by the design side when the job runs. The two counts must
// stay in step, because takeSnapshot compares the answered number with the one noted by apply. The
// count on the design side comes before the job, so an answer sent from within the job already
// includes it. The job holds the design side by a shared pointer and can therefore still run after
// this object is gone.
bool CUICEbyCombinedDesign::request(TDesignJob job) {
  ++requests_;
  const bool posted = CUICEbyControl::post([side = side_, job = std::move(job)](CUICEbyControl& control) {
    side->countRequest();
    job(*side, control);
  });
  if (!posted) {
    // The job will not run and will not be counted on the other side, so the count is taken back.
    // Otherwise apply would wait for a number that is reached one request too late.
    --requests_;
    traceLine(TCSI::eTraceError, "CUICEbyCombinedDesign: no embroidery control runs; the designs stay as they are.");
  }
  return posted;
}

void CUICEbyCombinedDesign::transform(std::int32_t kind, double amount, double second) {
  request([kind, amount, second](CUICEbyDesignSide& side, CUICEbyControl& control) {
    (void)side.transform(control, kind, amount, second);
  });
}

// As in the requests below, the argument is captured by value, since the job runs after this call
// has returned. The result shows in a later snapshot.
void CUICEbyCombinedDesign::selectDesign(std::int32_t index) {
  request([index](CUICEbyDesignSide& side, CUICEbyControl&) { side.selectDesign(index); });
}

void CUICEbyCombinedDesign::deleteSelectedDesign() {
  request([](CUICEbyDesignSide& side, CUICEbyControl& control) { side.deleteSelectedDesign(control); });
}

void CUICEbyCombinedDesign::setStopLayerMode(bool on) {
  request([on](CUICEbyDesignSide& side, CUICEbyControl&) { side.setStopLayerMode(on); });
}

void CUICEbyCombinedDesign::selectStopLayer(std::int32_t index) {
  request([index](CUICEbyDesignSide& side, CUICEbyControl&) { side.selectStopLayer(index); });
}

void CUICEbyCombinedDesign::setHoopPosMode(bool on) {
  request([on](CUICEbyDesignSide& side, CUICEbyControl&) { side.setHoopPosMode(on); });
}

void CUICEbyCombinedDesign::setHoopType(std::int32_t type) {
  request([type](CUICEbyDesignSide& side, CUICEbyControl&) { side.setHoopType(type); });
}

// Changes nothing; it only makes the design side send its present state again.
void CUICEbyCombinedDesign::refresh() {
  request([](CUICEbyDesignSide& side, CUICEbyControl&) { side.answer(); });
}

oxf::TakeEventStatus CUICEbyCombinedDesign::handleEvent(oxf::OMEvent& ev) {
  // The id decides whether the cast below is valid, so no other event class may use it.
  if (ev.getId() != evUICEbySnapshot_id) return oxf::eEventNotConsumed;
  takeSnapshot(std::move(static_cast<evUICEbySnapshot&>(ev).snapshot));
  return oxf::eEventConsumed;
}

void CUICEbyCombinedDesign::takeSnapshot(SDesignSnapshot snapshot) {
  const SDesignSnapshot previous = std::exchange(snapshot_, std::move(snapshot));
  // While an apply is under way, earlier answers leave the pending values alone, so the display
  // does not jump back. If the last transformation was request 10, the snapshots answering 8 and 9
  // change no pending value, and the one answering 10 takes them all from the design.
  if (applying_ && snapshot_.answered >= applyAnswer_) {
    applying_ = false;
    takePendingFromDesign(true, nullptr);
  } else if (!applying_) {
    takePendingFromDesign(false, &previous);
  }
  // The models are told of every snapshot, even while the pending values wait, since the other
  // models read the snapshot directly.
  changes_->notifyChanged();
}

// ---- pending values

std::size_t CUICEbyCombinedDesign::kindIndex(std::int32_t kind) noexcept {
  // Keeps the array index in range for any kind: -1 uses the first entry, and a kind that is too
  // large uses the last.
  return static_cast<std::size_t>(std::clamp(kind, 0, kTransformationKinds - 1));
}

double CUICEbyCombinedDesign::designValue(std::int32_t kind) const {
  const SDesignView* const design = snapshot_.selectedDesign();
  return design != nullptr ? design->values[kindIndex(kind)] : defaultValueOfKind(kind);
}

bool CUICEbyCombinedDesign::allowsKind(std::int32_t kind) const {
  const SDesignView* const design = snapshot_.selectedDesign();
  if (design == nullptr || snapshot_.busy || kind < 0 || kind >= kTransformationKinds) return false;
  // Kinds from 19 upwards apply to lettering designs only; those below 19 apply to any selected
  // design.
  return kind < 19 || design->lettering;
}

void CUICEbyCombinedDesign::setPending(std::int32_t kind, double value) {
  pending_[kindIndex(kind)] = value;
  for (CModelDesignTransformation* const model : transformations_) {
    // All texts are renewed before the first notification, so that a callback finds the models of
    // this kind in agreement.
    if (model->getKind() == kind && !model->isImmediate()) model->refreshText();
  }
  // Runs over a copy, because a callback may create a transformation model, which adds to the list
  // and would invalidate the iteration.
  for (CModelDesignTransformation* const model : std::vector(transformations_)) {
    if (model->getKind() == kind && !model->isImmediate()) model->notifyChanged();
  }
}

void CUICEbyCombinedDesign::takePendingFromDesign(bool all, const SDesignSnapshot* previous) {
  const SDesignView* const before = previous != nullptr ? previous->selectedDesign() : nullptr;
  const SDesignView* const now = snapshot_.selectedDesign();
  for (std::int32_t kind = 0; kind < kTransformationKinds; ++kind) {
    const std::size_t index = kindIndex(kind);
    const double value = designValue(kind);
    // Compared kind by kind, so that a snapshot overwrites only what really changed. If the same
    // design comes back with a new value for kind 2 alone, an unapplied value of kind 5 survives.
    // Another design, or none before or now, takes every kind anew.
    const bool designChanged = before == nullptr || now == nullptr || before->designId != now->designId ||
                               before->values[index] != now->values[index];
    if (all || designChanged) pending_[index] = value;
  }
  for (CModelDesignTransformation* const model : transformations_) {
    // The marks are cleared only when all values are taken; after a partial update an edited model
    // still counts as changed for apply.
    if (all) model->clearChanged();
    model->refreshText();
  }
}

void CUICEbyCombinedDesign::apply(bool apply) {
  bool posted = false;
  if (apply) {
    for (std::int32_t kind = 0; kind < kTransformationKinds; ++kind) {
      // Several deferred models may share a kind, so one marked model is enough, and the kind is
      // still sent only once.
      const bool changed = std::any_of(transformations_.begin(), transformations_.end(), [kind](auto* model) {
        return model->getKind() == kind && !model->isImmediate() && model->isChanged();
      });
      const double pending = pending_[kindIndex(kind)];
      // A value that was edited and then put back is not sent. What is sent is the pending value
      // itself, not its difference from the design's: with 100 in the design and 120 pending, 120
      // goes out.
      if (changed && std::fabs(pending - designValue(kind)) > 0.001) {
        transform(kind, pending);
        posted = true;
      }
    }
  }
  if (posted) {
    // The pending values are taken again once the control has answered.
    applying_ = true;
    // The number of the last request sent; its answer covers the earlier transformations as well.
    applyAnswer_ = requests_;
    return;
  }
  // Nothing was sent, so no answer will come to reset the values. They are taken from the design
  // here, and the windows are notified directly.
  takePendingFromDesign(true, nullptr);
  changes_->notifyChanged();
}

// ---- the shared models

CUICEbyCombinedDesign::CModelHoopPosMode* CUICEbyCombinedDesign::getModelHoopPosMode() {
  // The shared models are made on first use and kept until the destructor, so all windows get the
  // same object.
  if (hoopPosMode_.isNull()) hoopPosMode_ = new CModelHoopPosMode(*this);
  return hoopPosMode_.get();
}

CUICEbyCombinedDesign::CModelDesignText* CUICEbyCombinedDesign::getModelDesignWidth() {
  if (width_.isNull()) width_ = new CModelDesignText(*this, CModelDesignText::eWidth);
  return width_.get();
}

CUICEbyCombinedDesign::CModelDesignText* CUICEbyCombinedDesign::getModelDesignHeight() {
  if (height_.isNull()) height_ = new CModelDesignText(*this, CModelDesignText::eHeight);
  return height_.get();
}

CUICEbyCombinedDesign::CModelDesignText* CUICEbyCombinedDesign::getModelStitchingTime() {
  if (time_.isNull()) time_ = new CModelDesignText(*this, CModelDesignText::eStitchingTime);
  return time_.get();
}

CUICEbyCombinedDesign::CModelCanDeleteSelectedDesign* CUICEbyCombinedDesign::getModelCanDeleteSelectedDesign() {
  if (canDelete_.isNull()) canDelete_ = new CModelCanDeleteSelectedDesign(*this);
  return canDelete_.get();
}

CUICEbyCombinedDesign::CActionDeleteSelectedDesign* CUICEbyCombinedDesign::getActionDeleteSelectedDesign() {
  if (delete_.isNull()) delete_ = new CActionDeleteSelectedDesign(*this);
  return delete_.get();
}

CUICEbyCombinedDesign::CModelHasMultipleStopLayers* CUICEbyCombinedDesign::getModelHasMultipleStopLayers() {
  if (multipleLayers_.isNull()) multipleLayers_ = new CModelHasMultipleStopLayers(*this);
  return multipleLayers_.get();
}

CUICEbyCombinedDesign::CModelStopLayerMode* CUICEbyCombinedDesign::getModelStopLayerMode() {
  if (stopLayerMode_.isNull()) stopLayerMode_ = new CModelStopLayerMode(*this);
  return stopLayerMode_.get();
}

CUICEbyCombinedDesign::CModelStopLayerSelector* CUICEbyCombinedDesign::getModelStopLayerSelector() {
  if (stopLayerSelector_.isNull()) stopLayerSelector_ = new CModelStopLayerSelector(*this);
  return stopLayerSelector_.get();
}

CUICEbyCombinedDesign::CModelDesignTransformation* CUICEbyCombinedDesign::createModelTransformation(std::int32_t kind,
                                                                                                    bool immediate) {
  // Makes a new model on each call and keeps no reference to it, unlike the shared models above;
  // its lifetime is up to the caller.
  return new CModelDesignTransformation(*this, kind, immediate);
}

}  // namespace UICEby
