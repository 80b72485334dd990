#include "ui/main/uicmirel1/action_calibrate_touch.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/main/uicmirel1/uicmirel1_events.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"

namespace UICMirel1 {

CUIActionCalibrateTouch::CUIActionCalibrateTouch() = default;
CUIActionCalibrateTouch::~CUIActionCalibrateTouch() = default;

void CUIActionCalibrateTouch::queue(oxf::OMEvent* ev) {
  if (!isBehaviorStarted() || isBehaviorEnded() || !OMReactive::send(ev)) delete ev;
}

void CUIActionCalibrateTouch::execute(float /*value*/) { queue(new evUICPerformAction); }

void CUIActionCalibrateTouch::onCalibrationDone(bool success) {
  if (success) {
    queue(new evUICCalibrateDone);
  } else {
    queue(new evUICCalibrateFailed);
  }
}

void CUIActionCalibrateTouch::onCalibrationPointDone(bool success) {
  if (success) {
    queue(new evUICCalibratePointDone);
  } else {
    queue(new evUICCalibratePointFailed);
  }
}

bool CUIActionCalibrateTouch::create() {
  UICI::IUIAction::addRef();
  return true;
}

void CUIActionCalibrateTouch::terminate() { UICI::IUIAction::release(); }

bool CUIActionCalibrateTouch::startBehavior(oxf::OMThread* thread) {
  setReactiveThread(thread);
  return OMReactive::startBehavior();
}

void CUIActionCalibrateTouch::initialize(UICI::CUIConfirmationTokenPtr token) { token = {}; }
void CUIActionCalibrateTouch::deinitialize(UICI::CUIConfirmationTokenPtr token) { token = {}; }

void CUIActionCalibrateTouch::onLastRelease() {
  if (isBehaviorStarted() && !isBehaviorEnded()) {
    setDeleteAfterEnd(true);
    auto* ev = new evUICTerminate;
    if (OMReactive::send(ev)) return;
    delete ev;
    setDeleteAfterEnd(false);
  }
  delete this;
}

oxf::TakeEventStatus CUIActionCalibrateTouch::handleEvent(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evUICTerminateId:
      return oxf::eEventReachedTerminate;
    case evUICPerformActionId: {
      if (state_ != EState::eIdle) return oxf::eEventConsumed;
      PDCI::IPointingDeviceControlMGR* manager = PDCI::IPointingDeviceControlMGR::getInstance();
      PDCI::ITouchControl* touch = manager != nullptr ? manager->getTouchControl() : nullptr;
      if (touch == nullptr || screenRootWindow() == nullptr) {
        traceLine(TCSI::eTraceWarning, kNoTouchControl);
        return oxf::eEventConsumed;
      }
      beginCalibration(touch);
      return oxf::eEventConsumed;
    }
    case evUICCalibratePointFailedId:
      // The same target again.
      if (state_ >= EState::ePoint1 && state_ <= EState::ePoint3) showTarget();
      return oxf::eEventConsumed;
    case evUICCalibratePointDoneId:
      if (state_ == EState::ePoint1 || state_ == EState::ePoint2) {
        state_ = static_cast<EState>(static_cast<std::uint8_t>(state_) + 1);
        showTarget();
      } else if (state_ == EState::ePoint3) {
        state_ = EState::eWaitForConfirmation;
        touch_->finishCalibration();
      }
      return oxf::eEventConsumed;
    case evUICCalibrateDoneId:
    case evUICCalibrateFailedId:
      if (state_ == EState::eWaitForConfirmation) endCalibration(ev.getId() == evUICCalibrateDoneId);
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

void CUIActionCalibrateTouch::beginCalibration(PDCI::ITouchControl* touch) {
  const peg::PegRect r = screenRootWindow()->real();
  targets_ = {SPoint{r.left + kInset, r.top + kInset}, SPoint{r.right - kInset, (r.top + r.bottom) / 2},
              SPoint{(r.left + r.right) / 2, r.bottom - kInset}};
  touch_ = touch;
  touch_->startCalibration(this);
  state_ = EState::ePoint1;
  showTarget();
}

void CUIActionCalibrateTouch::showTarget() {
  const SPoint& point = targets_[static_cast<std::size_t>(state_) - static_cast<std::size_t>(EState::ePoint1)];
  touch_->setCalibrationPoint(point.x, point.y);
}

void CUIActionCalibrateTouch::endCalibration(bool success) {
  state_ = EState::eIdle;
  touch_ = nullptr;
  if (!startedByRunMode_) return;
  startedByRunMode_ = false;
  if (success) {
    (void)sendBool(PARI::SRC_CALIBRATION_PDC_DONE, true);
    (void)CMsgPARSaveParameterSettingsSender::send();
  }
  MSBI::sendOnBus(new MSBI::CMsgEnterInitialMode, traceSource());
}

}  // namespace UICMirel1
