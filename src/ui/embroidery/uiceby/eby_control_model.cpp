/*
 * Carries the embroidery control's status from the control's thread to the widgets on the window
 * thread, and user input back the other way. `start` posts a job that registers a status listener;
 * the listener wraps a status in an event, and `takeStatus` stores it on the window thread before
 * notifying the page, the hoop and the nested models. The nested models keep no figures of their
 * own: they read the owner's stored status when asked for a value or text. Stitch skips go back as
 * events posted to the control, design numbers go to the storage catalog. The link shared with the
 * listener holds the owner under a lock, so the model may be destroyed while the control goes on
 * reporting.
 */
#include "ui/embroidery/uiceby/eby_control_model.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/framework/uif/widget.h"
#include "storage/pcc/catalog_node.h"
#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {
namespace {

inline constexpr oxf::OMEventId evUICEbyStatus_id = 31205;

// A status of the control, for the window thread.
class evUICEbyStatus final : public oxf::OMEvent {
 public:
  explicit evUICEbyStatus(const SEbyControlStatus& status) : OMEvent(evUICEbyStatus_id), status(status) {}
  // A copy, because the control goes on changing its own status while the event waits in the
  // window thread's queue.
  SEbyControlStatus status;
};

// The text as a whole number of a design (1 or more), with blanks around it
// allowed; false for anything else.
bool designNumberOf(const char* text, std::int32_t& number) {
  if (text == nullptr) return false;
  char* end = nullptr;
  // `strtol` reports overflow through `errno` and leaves it alone on success, so an old error must
  // be cleared first.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (end == text || errno != 0) return false;
  while (*end == ' ') ++end;
  // What follows the digits may be blanks and nothing else: " 12 " gives 12, while "12a", "0" and
  // "-3" are refused. The upper bound matters where `long` is wider than 32 bits.
  if (*end != '\0' || value < 1 || value > std::numeric_limits<std::int32_t>::max()) return false;
  number = static_cast<std::int32_t>(value);
  return true;
}

// A negative count means the time is not known and gives an empty text; 0 gives "< 1 min." and 5
// gives "5 min.".
std::string minutesText(std::int32_t minutes) {
  if (minutes < 0) return "";
  if (minutes < 1) return "< 1 min.";
  return std::to_string(minutes) + " min.";
}

}  // namespace

// ---- the hoop

CUICEbyModelHoop* CUICEbyModelHoop::getInstance() {
  // Made before its holder is complete, so the holder lets it go at the
  // process's end before the models' allocator goes.
  static const MMU::CRcPtr<CUICEbyModelHoop> instance(new CUICEbyModelHoop());
  return instance.get();
}

// The fact models get a pointer to a flag of this hoop, so the flag is stored once, here. Code
// that changes a flag must also notify its fact model, as `reset` and `takeStatus` do.
CUICEbyModelHoop::CUICEbyModelHoop()
    : xSensor_(new CModelHoopFact(*this, &CUICEbyModelHoop::xSensorOk_)),
      ySensor_(new CModelHoopFact(*this, &CUICEbyModelHoop::ySensorOk_)),
      freeArm_(new CModelHoopFact(*this, &CUICEbyModelHoop::freeArmAttached_)) {}

void CUICEbyModelHoop::reset() {
  // Compared before the fields are overwritten. The attached type needs no test of its own, since
  // `takeStatus` keeps it 0 while no hoop is attached.
  const bool changed = chosen_ != kNoHoop || attached_ != kNoHoop || xSensorOk_ || ySensorOk_ || freeArmAttached_;
  chosen_ = kNoHoop;
  attached_ = kNoHoop;
  attachedType_ = 0;
  xSensorOk_ = false;
  ySensorOk_ = false;
  freeArmAttached_ = false;
  if (!changed) return;
  notifyChanged();
  xSensor_->notifyChanged();
  ySensor_->notifyChanged();
  freeArm_->notifyChanged();
}

CUICEbyModelHoop::~CUICEbyModelHoop() {
  // Lets go of the facts while the flags they point to still exist.
  xSensor_ = nullptr;
  ySensor_ = nullptr;
  freeArm_ = nullptr;
}

void CUICEbyModelHoop::setValue(float value) {
  if (!std::isfinite(value)) return;
  const auto chosen = static_cast<std::int32_t>(std::lround(value));
  // An unchanged choice ends here without a notification, so a widget that writes back the value
  // it was just told causes no further round. The choice leaves the attached hoop untouched.
  if (chosen < kNoHoop || chosen > 5 || chosen == chosen_) return;
  chosen_ = chosen;
  notifyChanged();
}

void CUICEbyModelHoop::takeStatus(const SEbyControlStatus& status) {
  // Without a hoop the reported type counts as 0, so a leftover type is not taken for a change.
  const std::int32_t attachedType = status.hoopIndex != kNoHoop ? status.hoopType : 0;
  const bool changed = status.hoopIndex != attached_ || attachedType != attachedType_ ||
                       status.xSensorOk != xSensorOk_ || status.ySensorOk != ySensorOk_ ||
                       status.freeArm != freeArmAttached_;
  // The choice follows the attached hoop only at the moment that hoop changes. With hoop 2
  // attached and 4 chosen by the user, further statuses for hoop 2 leave 4 standing; a status for
  // hoop 3 sets the choice to 3. Taking the hoop off keeps the last choice.
  if ((status.hoopIndex != attached_ || attachedType != attachedType_) && status.hoopIndex != kNoHoop) {
    chosen_ = status.hoopIndex;
  }
  attached_ = status.hoopIndex;
  attachedType_ = attachedType;
  xSensorOk_ = status.xSensorOk;
  ySensorOk_ = status.ySensorOk;
  freeArmAttached_ = status.freeArm;
  // Notifications wait until the last field is stored, so a listener that reads several of them
  // sees one consistent status.
  if (!changed) return;
  notifyChanged();
  xSensor_->notifyChanged();
  ySensor_->notifyChanged();
  freeArm_->notifyChanged();
}

// ---- the nested models

CUICEbyControlModel::CModelBase::CModelBase(CUICEbyControlModel& owner) : owner_(owner) {
  // One notification of the owner's changes thus reaches the nested models made so far. The owner
  // must outlive the model, because the destructor goes back to it to unregister.
  owner_.getModelChanges()->addCallback(this);
}

CUICEbyControlModel::CModelBase::~CModelBase() { owner_.getModelChanges()->removeCallback(this); }

CUICEbyControlModel::CModelRemainingStitches::CModelRemainingStitches(CUICEbyControlModel& owner, bool layer)
    : CModelBase(owner), layer_(layer), text_(new CUICEbyCombinedDesign::CText()) {}

float CUICEbyControlModel::CModelRemainingStitches::getMax() {
  const SEbyControlStatus& status = owner_.getStatus();
  return static_cast<float>(layer_ ? status.layerCount : status.stitchCount);
}

float CUICEbyControlModel::CModelRemainingStitches::getValue() {
  const SEbyControlStatus& status = owner_.getStatus();
  // Without records the index 0 would otherwise show as stitch 1 of 0.
  if (status.stitchCount == 0) return 0.0F;
  if (!layer_) return static_cast<float>(status.stitchIndex + 1);
  // Counts the position reached, from 1. With stitch index 149 and a layer that begins at 100, the
  // total shows 150 and the layer 50. An index before the layer's first stitch gives 0 instead of
  // a difference below zero.
  return static_cast<float>(status.stitchIndex >= status.layerFirst ? status.stitchIndex - status.layerFirst + 1 : 0);
}

UIF::IUIFTextProvider* CUICEbyControlModel::CModelRemainingStitches::getTextProvider() {
  // The text object is reused and rewritten at each request, so the pointer handed out earlier
  // shows the newer text too.
  text_->set(std::to_string(static_cast<long>(getValue())) + " / " + std::to_string(static_cast<long>(getMax())));
  return text_.get();
}

void CUICEbyControlModel::CModelRemainingStitches::onDraw(UIF::CUIFWidget* widget) {
  const std::int32_t colour = owner_.getStatus().layerColour;
  // A negative colour means that none is known; the bar then keeps the fill it has.
  if (!layer_ || widget == nullptr || colour < 0) return;
  UIF::CUIFVisualAspect* const bar = widget->findVisualAspect(kBarAspect);
  if (bar == nullptr) return;
  // The colour is packed as red, green, blue from the high byte down: 0xFF8000 becomes 255, 128,
  // 0.
  bar->fillColor().setRgb(static_cast<std::uint8_t>((colour >> 16) & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
                          static_cast<std::uint8_t>(colour & 0xFF));
}

CUICEbyControlModel::CModelRemainingStitchingTime::CModelRemainingStitchingTime(CUICEbyControlModel& owner,
                                                                               bool layer)
    : CModelBase(owner), layer_(layer), text_(new CUICEbyCombinedDesign::CText()) {}

UIF::IUIFTextProvider* CUICEbyControlModel::CModelRemainingStitchingTime::getTextProvider() {
  const SEbyControlStatus& status = owner_.getStatus();
  text_->set(minutesText(layer_ ? status.layerMinutes : status.totalMinutes));
  return text_.get();
}

CUICEbyControlModel::CModelSkipStitches::CModelSkipStitches(CUICEbyControlModel& owner)
    : CModelBase(owner), text_(new CUICEbyCombinedDesign::CText()) {}

void CUICEbyControlModel::CModelSkipStitches::setValue(float value) {
  // The bound keeps the conversion to a 32-bit integer defined.
  if (!std::isfinite(value) || std::fabs(value) > 1.0e9F) return;
  const auto amount = static_cast<std::int32_t>(std::trunc(value));
  // Cut towards zero, so 0.9 posts nothing and -10.7 skips 10 back. The result can be ignored
  // because `post` takes the event and deletes it when it cannot be queued. The shown number
  // changes when the control's next status arrives.
  if (amount != 0) (void)CUICEbyControl::post(new evUICEbySkipStitches(amount));
}

UIF::IUIFTextProvider* CUICEbyControlModel::CModelSkipStitches::getTextProvider() {
  text_->set(std::to_string(owner_.getStatus().skipped));
  return text_.get();
}

float CUICEbyControlModel::CModelRecalculateStitchesProgress::getValue() {
  const SEbyControlStatus& status = owner_.getStatus();
  // The percentage counts only during a recalculation; otherwise the bar stands at 0, whatever the
  // status still holds.
  return status.recalculating ? static_cast<float>(status.recalculationPercent) : 0.0F;
}

CUICEbyControlModel::CModelStateText::CModelStateText(CUICEbyControlModel& owner)
    : CModelBase(owner), text_(new CUICEbyCombinedDesign::CText()) {}

UIF::IUIFTextProvider* CUICEbyControlModel::CModelStateText::getTextProvider() {
  const SEbyControlStatus& status = owner_.getStatus();
  text_->set(status.page < 0 ? std::string()
                             : std::string(nameOf(status.state)) + " (page " + std::to_string(status.page) + ")");
  return text_.get();
}

// ---- the design number

void CUICEbyControlModel::CActionSetMode::execute(float /*value*/) {
  // The page is the one fixed in the action; the value passed to it plays no part.
  owner_.setValue(static_cast<float>(mode_));
}

bool CUICEbyControlModel::CSelectDesignByNumberCB::select(std::int32_t number, bool handOn) {
  UICUtil::CUIStorageDeviceCatalog* const catalog = owner_.catalog_.get();
  if (catalog == nullptr) return false;
  // The number is looked up as the index property of an entry, not as part of a file name.
  // `handOn` goes through to the catalog: false while the number is being typed, true once it is
  // finished.
  const PARI::TParameterConstPtr key(new PARI::CParameter(PCC::kPropertyIndex, new PARI::CVariant(number)));
  return !catalog->selectEntryUnderRoot(key, handOn).isNull();
}

void CUICEbyControlModel::CSelectDesignByNumberCB::onValueChanged(float value) {
  // Part of a number may be on its way here, so a miss is dropped silently; the message is left to
  // `onTextFinished`.
  if (std::isfinite(value) && value >= 1.0F && value <= 1.0e9F && value == std::trunc(value)) {
    (void)select(static_cast<std::int32_t>(value), false);
  }
}

void CUICEbyControlModel::CSelectDesignByNumberCB::onTextFinished(const PARI::TParameterConstPtr& /*value*/) {
  UICUtil::CUIModelText* const text = owner_.numberText_.get();
  if (text == nullptr) return;
  std::int32_t number = 0;
  // Works from the text itself, not from the value passed in. The catalog is asked only when the
  // text is a valid number, and success empties the field for the next one.
  if (designNumberOf(text->getText(), number) && select(number, true)) {
    text->setText("");
    return;
  }
  // Traced before the field is overwritten, since the line quotes what was typed.
  traceLine(TCSI::eTraceInfo, std::string("CUICEbyControlModel: no design has the number \"") +
                                         text->getText() + "\".");
  text->setText(kNoSuchDesign);
  text->setReplaceOnInput();
}

UICUtil::CUIModelText* CUICEbyControlModel::getModelText() {
  if (numberText_.isNull()) {
    numberText_ = new UICUtil::CUIModelText();
    numberCB_ = std::make_unique<CSelectDesignByNumberCB>(*this);
    // The text is given a plain pointer to the callback, which this model owns; the destructor
    // must therefore unregister it before it goes.
    numberText_->addTextCB(numberCB_.get());
  }
  return numberText_.get();
}

// ---- the page

CUICEbyControlModel::CUICEbyControlModel(oxf::OMThread* windowThread, UICUtil::CUIStorageDeviceCatalog* catalog)
    : OMReactive(windowThread),
      link_(std::make_shared<SLink>()),
      changes_(new UIF::CUIFPresentationModel()),
      hoop_(CUICEbyModelHoop::getInstance()),
      catalog_(catalog) {
  // A new control knows no hoop yet.
  hoop_->reset();
  link_->owner = this;
  // Without a thread the behaviour stays unstarted until `startBehavior` is called with one.
  if (windowThread != nullptr) startBehavior();
}

CUICEbyControlModel::~CUICEbyControlModel() {
  {
    // The listener holds this lock while it sends, so the destructor waits for a send under way.
    // After that the listener finds no owner, answers false and is dropped by the control.
    std::lock_guard lock(link_->lock);
    link_->owner = nullptr;
  }
  if (!numberText_.isNull()) numberText_->removeTextCB(numberCB_.get());
  // Released here by hand, because the nested models unregister from the owner's changes in their
  // destructors and need them still alive.
  numberText_ = nullptr;
  stateText_ = nullptr;
  progress_ = nullptr;
  skip_ = nullptr;
  layerTime_ = nullptr;
  totalTime_ = nullptr;
  layer_ = nullptr;
  total_ = nullptr;
  hoop_ = nullptr;
  catalog_ = nullptr;
}

bool CUICEbyControlModel::startBehavior(oxf::OMThread* thread) {
  // A second call keeps the thread chosen first.
  if (isBehaviorStarted()) return true;
  setReactiveThread(thread);
  return startBehavior();
}

void CUICEbyControlModel::start() {
  // The job captures the shared link and not this model, which may be gone by the time the
  // control's thread runs it. Registering also delivers the current status at once, so the page
  // need not wait for a change.
  const bool posted = CUICEbyControl::post([link = link_](CUICEbyControl& control) {
    control.addStatusListener([link](const SEbyControlStatus& status) {
      std::lock_guard lock(link->lock);
      if (link->owner == nullptr) return false;
      auto* const event = new evUICEbyStatus(status);
      // A refused event still belongs to the sender and is deleted. The listener stays registered
      // nonetheless: a later status is complete in itself and makes up for the lost one.
      if (!link->owner->send(event)) {
        delete event;
        traceLine(TCSI::eTraceError, "CUICEbyControlModel: the window thread's queue is full; a status is lost.");
      }
      return true;
    });
  });
  if (!posted) traceLine(TCSI::eTraceError, "CUICEbyControlModel: no embroidery control runs; no page is shown.");
}

void CUICEbyControlModel::setValue(float value) {
  // Pages run from 0 to 31. Setting one here changes the shown page alone; the control's state and
  // its stored status stay as they are.
  if (!std::isfinite(value) || value < 0.0F || value > 31.0F) return;
  const auto page = static_cast<std::int32_t>(value);
  if (page == page_) return;
  page_ = page;
  notifyChanged();
}

oxf::TakeEventStatus CUICEbyControlModel::handleEvent(oxf::OMEvent& ev) {
  if (ev.getId() != evUICEbyStatus_id) return oxf::eEventNotConsumed;
  takeStatus(static_cast<evUICEbyStatus&>(ev).status);
  return oxf::eEventConsumed;
}

void CUICEbyControlModel::takeStatus(const SEbyControlStatus& status) {
  // Compared with the previous status, not with the shown page. If the control reports page 4 and
  // `setValue` shows 7, statuses that only move the counters leave 7 in place; the next change of
  // state or page brings back the control's page.
  const bool pageChanged = status.page != status_.page || status.state != status_.state;
  status_ = status;
  if (pageChanged && status.page != page_) {
    page_ = status.page;
    notifyChanged();
  }
  hoop_->takeStatus(status);
  // Sent for each status, even when the page stays, because the counters and times may have moved.
  // The status is stored by now, which the nested models rely on when they read it.
  changes_->notifyChanged();
}

CUICEbyControlModel::CModelRemainingStitches* CUICEbyControlModel::getModelTotalRemainingStitches() {
  // Made at the first request and held until the destructor, so later calls hand out the same
  // model. The other getters below work alike.
  if (total_.isNull()) total_ = new CModelRemainingStitches(*this, false);
  return total_.get();
}

CUICEbyControlModel::CModelRemainingStitches* CUICEbyControlModel::getModelLayerRemainingStitches() {
  if (layer_.isNull()) layer_ = new CModelRemainingStitches(*this, true);
  return layer_.get();
}

CUICEbyControlModel::CModelRemainingStitchingTime* CUICEbyControlModel::getModelTotalRemainingStitchingTime() {
  if (totalTime_.isNull()) totalTime_ = new CModelRemainingStitchingTime(*this, false);
  return totalTime_.get();
}

CUICEbyControlModel::CModelRemainingStitchingTime* CUICEbyControlModel::getModelLayerRemainingStitchingTime() {
  if (layerTime_.isNull()) layerTime_ = new CModelRemainingStitchingTime(*this, true);
  return layerTime_.get();
}

CUICEbyControlModel::CModelSkipStitches* CUICEbyControlModel::getModelSkipStitches() {
  if (skip_.isNull()) skip_ = new CModelSkipStitches(*this);
  return skip_.get();
}

CUICEbyControlModel::CModelRecalculateStitchesProgress* CUICEbyControlModel::getModelRecalculateStitchesProgress() {
  if (progress_.isNull()) progress_ = new CModelRecalculateStitchesProgress(*this);
  return progress_.get();
}

CUICEbyControlModel::CModelStateText* CUICEbyControlModel::getModelStateText() {
  if (stateText_.isNull()) stateText_ = new CModelStateText(*this);
  return stateText_.get();
}

// ---- basting

float CUICEbyModelAddBastingStitches::getValue() {
  UICI::CUIParamAdapter* const parameter = parameter_.get();
  const float value = parameter != nullptr ? parameter->getValue() : 0.0F;
  // Reads tolerantly: 2.9 becomes 2, 5 becomes 2, -1 becomes 0, and a missing parameter or a value
  // that is no finite number gives 0.
  return std::isfinite(value) ? std::fmin(2.0F, std::fmax(0.0F, std::trunc(value))) : 0.0F;
}

void CUICEbyModelAddBastingStitches::setValue(float value) {
  UICI::CUIParamAdapter* const parameter = parameter_.get();
  // Writing is stricter than reading: a fraction or a value outside 0 to 2 is ignored, not rounded
  // into range.
  if (parameter == nullptr || !std::isfinite(value) || value != std::trunc(value) || value < 0.0F || value > 2.0F) {
    return;
  }
  parameter->setValue(value);
}

// ---- the knobs' increments

void CUICEbyModelIncrementKnobActions::setValue(float value) {
  if (!std::isfinite(value)) return;
  const auto next = static_cast<std::int32_t>(std::lround(value));
  // -4 releases position 4 and has no effect at another position. It must be handled before the
  // range check, which would refuse it.
  if (next == -4) {
    if (value_ == 4) {
      value_ = -1;
      notifyChanged();
    }
    return;
  }
  // Choosing the current position again keeps the selection and sends no notification; for 0 and 2
  // it sets the transforms below to 0. Repeating another position does nothing.
  if (next == value_) {
    if (next == 0) {
      // Positions 0 and 2 are measured from the hoop's centre.
      designs_.transform(0, 0.0);
      designs_.transform(2, 0.0);
    } else if (next == 2) {
      designs_.transform(7, 0.0);
    }
    return;
  }
  // -1 is accepted beside the positions 0 to 4 and is also the value left after a release.
  if (next < -1 || next > 4) return;
  value_ = next;
  notifyChanged();
}

}  // namespace UICEby
