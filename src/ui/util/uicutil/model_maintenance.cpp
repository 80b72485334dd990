/*
 * Reduces two published stitch counters to one reminder state and sends a reset request when the
 * user confirms. The parameter filters set in `initialize` let the counters in, `onMessage` picks
 * the new state, and `setState` tells the observers. `confirm` leaves the state alone, so the loop
 * closes only through a later `onMessage`.
 */
#include "ui/util/uicutil/model_maintenance.h"

#include <utility>

#include "parameters/pari/param_ids.h"
#include "system/tcsi/assertion.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuimodelmaintenance";

}  // namespace

CUIModelMaintenance::CActionConfirmMaintenance::CActionConfirmMaintenance(CUIModelMaintenance* model)
    : TModelAction(model, kSource) {}

CUIModelMaintenance::CUIModelMaintenance() = default;

CUIModelMaintenance::~CUIModelMaintenance() {
  if (confirmAction_ != nullptr) confirmAction_->release();
}

bool CUIModelMaintenance::create() {
  // The model's hold on itself, given back as the last step of `terminate`.
  UIF::CUIFValueModel::addRef();
  confirmAction_ = new CActionConfirmMaintenance(this);
  confirmAction_->addRef();
  return IUIThing::create();
}

void CUIModelMaintenance::initialize(UICI::CUIConfirmationTokenPtr token) {
  setParamFilter(PARI::VYX_STITCHES_OVER_LUBRICATION, true);
  setParamFilter(PARI::VYX_STITCHES_OVER_MAINTENANCE, true);
  IUIThing::initialize(std::move(token));
}

void CUIModelMaintenance::deinitialize(UICI::CUIConfirmationTokenPtr token) {
  setParamFilter(PARI::VYX_STITCHES_OVER_LUBRICATION, false);
  setParamFilter(PARI::VYX_STITCHES_OVER_MAINTENANCE, false);
  IUIThing::deinitialize(std::move(token));
}

bool CUIModelMaintenance::startBehavior(oxf::OMThread* thread) { return getContainer().startBehavior(thread); }

void CUIModelMaintenance::start() { getContainer().start(); }

void CUIModelMaintenance::terminate() {
  // Needs a preceding `create`, since the action is released without a null test. Clearing the
  // member first keeps the destructor from releasing it again.
  std::exchange(confirmAction_, nullptr)->release();
  IUIThing::terminate();
  // This may be the last reference, so no member may be touched after it.
  UIF::CUIFValueModel::release();
}

void CUIModelMaintenance::setState(std::int32_t state) {
  // Counters can be published repeatedly with the same outcome; observers are told only when the
  // state really changes.
  if (state == state_) return;
  state_ = state;
  UIF::CUIFValueModel::notifyChanged();
}

void CUIModelMaintenance::onMessage(PARI::CMsgPARParameterChanged& message) {
  // A message that arrives while disabled is dropped, not kept: the state stays as it was until
  // the next counter message after enabling.
  if (!enabled_) return;
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull()) return;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  if (value == nullptr) return;
  const std::int32_t stitches = value->getLong();
  switch (parameter->getId()) {
    case PARI::VYX_STITCHES_OVER_LUBRICATION:
      // Sets the state whatever it was before: with service due (2), a lubrication counter of 5
      // gives 1 and a counter of 0 gives 0.
      setState(stitches > 0 ? 1 : 0);
      break;
    case PARI::VYX_STITCHES_OVER_MAINTENANCE:
      if (stitches > 0) {
        setState(2);
      } else if (state_ == 2) {
        // Reached only from state 2, so a service counter of 0 leaves a lubrication reminder (1)
        // standing.
        setState(0);
      }
      break;
    default:
      break;
  }
}

void CUIModelMaintenance::confirm() {
  switch (state_) {
    case 0:
      break;
    case 1:
      (void)sendLong(PARI::VYX_STITCHES_OVER_LUBRICATION, 0);
      break;
    case 2:
      (void)sendLong(PARI::VYX_STITCHES_OVER_MAINTENANCE, 0);
      break;
    default:
      // `setState` is called with 0, 1 and 2 only; a new state needs its own case here.
      TCSI::assertThat(false, kSource);
  }
}

}  // namespace UICUtil
