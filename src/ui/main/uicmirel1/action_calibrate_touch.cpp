/*
 * Runs a three-target touch calibration as a small state machine fed by events. The public entry
 * points and the controller's answers only queue an event; handleEvent checks it against state_
 * and does the work. A run goes through beginCalibration, showTarget for each target,
 * finishCalibration after the third and endCalibration on the verdict. state_ also selects the
 * entry of targets_, so the order of the EState values matters. The knob mappings and the window
 * taken for a run are given back by endCalibration, or by the destructor when the run is cut
 * short.
 */
#include "ui/main/uicmirel1/action_calibrate_touch.h"

#include "core/mmu/rc_ptr.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uuii/uui_mgr.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/main/uicmirel1/uicmirel1_events.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"
#include "ui/util/uicutil/audio_output_device.h"

namespace UICMirel1 {

namespace {

// The stylus icon's pixels: palette index 0 black, 255 transparent.
struct SStylus {
  // The bitmap points into this object's own arrays, so a copy would still refer to the original's
  // pixels and palette. It is therefore built once, in place, as the static in stylus().
  SStylus() {
    palette.fill(0xFFFFFFu);
    palette[0] = 0x000000u;
    for (int row = 0; row < CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide; ++row) {
      for (int column = 0; column < CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide; ++column) {
        pixels[static_cast<std::size_t>(row * CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide + column)] =
            CUIActionCalibrateTouch::CCalibrateWindow::isStylusPixel(column, row) ? 0 : 255;
      }
    }
    bitmap.flags = peg::eBitmapTransparent | peg::eBitmapOwnPalette;
    bitmap.bitsPerPixel = 8;
    bitmap.width = CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide;
    bitmap.height = CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide;
    bitmap.transparentColor = 255;
    bitmap.pixels = pixels.data();
    bitmap.palette = palette.data();
  }
  std::array<std::uint8_t, CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide *
                               CUIActionCalibrateTouch::CCalibrateWindow::kStylusSide>
      pixels{};
  std::array<std::uint32_t, 256> palette{};
  peg::PegBitmap bitmap;
};

const peg::PegBitmap& stylus() {
  static const SStylus made;
  return made.bitmap;
}

// Runs a new action of the knob map at once and lets it go.
void runKnobAction(UICI::IUIAction* action) {
  const MMU::CRcPtr<UICI::IUIAction> held(action);
  if (action != nullptr) action->execute(0.0F);
}

// Null while there is no main application; callers must check before they make an action from it.
UICI::IMIEMapAction* knobMap() {
  UICI::IUIMainApp* app = UICI::IUIMainApp::getInstance();
  return app != nullptr ? app->getEncoderMapModel() : nullptr;
}

}  // namespace

// ---------------------------------------------------------- the window

CUIActionCalibrateTouch::CCalibrateWindow::CCalibrateWindow(const peg::PegRect& rect)
    : peg::PegWindow(rect, peg::eFrameNone) {
  setFillColor(peg::kPegWhite);
}

// The outline narrows to a tip at the bottom right. Row 0 has columns 0 to 3, row 10 has columns 7
// and 13, row 19 has 16 and 20, and in row 21 both edges meet at column 18 (21 - 3 and 39 - 21).
// Positions outside the square give false.
bool CUIActionCalibrateTouch::CCalibrateWindow::isStylusPixel(int column, int row) noexcept {
  if (row < 0 || row >= kStylusSide || column < 0 || column >= kStylusSide) return false;
  if (row == 0) return column <= 3;
  if (row <= 3) return column == 0 || column == row + 3;
  if (row <= 18) return column == row - 3 || column == row + 3;
  return column == row - 3 || column == 39 - row;
}

// Takes screen coordinates, not the controller's. Drawing directly after invalidating puts the new
// target on the screen before the caller goes on to tell the controller about it.
void CUIActionCalibrateTouch::CCalibrateWindow::setTarget(std::int32_t x, std::int32_t y) {
  x_ = x;
  y_ = y;
  invalidate(client());
  draw();
}

void CUIActionCalibrateTouch::CCalibrateWindow::draw() {
  beginDraw();
  peg::PegWindow::draw();
  rectangle(real(), peg::PegColor(fillColor(), fillColor(), peg::eColorFill), 0);
  // Both coordinates start at -1, so until the first setTarget only the white area is painted.
  if (x_ >= 0 && y_ >= 0) {
    const peg::PegColor black(0, 0, peg::eColorNoFill);
    line(x_ - kCrossArm, y_, x_ + kCrossArm, y_, black, 1);
    line(x_, y_ - kCrossArm, x_, y_ + kCrossArm, black, 1);
    ellipse(peg::PegRect(x_ - kRingRadius, y_ - kRingRadius, x_ + kRingRadius, y_ + kRingRadius), black, 1);
    // The offset of 8 puts the icon's top-left corner outside the ring of radius 6, so the stylus
    // does not cover the centre of the target.
    bitmap(peg::PegPoint{static_cast<std::int16_t>(x_ + 8), static_cast<std::int16_t>(y_ + 8)}, stylus());
  }
  endDraw();
}

// ---------------------------------------------------------- the action

CUIActionCalibrateTouch::CUIActionCalibrateTouch() = default;

// The controller holds this object as its callback from startCalibration on, so a run that has not
// ended is cancelled before anything else goes. popKnobs and closeWindow do nothing if
// endCalibration already did their work.
CUIActionCalibrateTouch::~CUIActionCalibrateTouch() {
  // Ended in the middle of a calibration.
  if (state_ != EState::eIdle && touch_ != nullptr) touch_->cancelCalibration();
  popKnobs();
  closeWindow();
}

// Takes over the event: one that cannot be sent, because the statechart has not started, has ended
// or refuses it, is deleted here. Callers must not touch it afterwards.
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

// May be called on a thread of the controller's, so it changes no state itself; the queued event
// carries the result to handleEvent.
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

// Returns true even when nothing was found. A null touch_ is then what makes handleEvent consume a
// start request without acting on it.
bool CUIActionCalibrateTouch::resolveRelations() {
  PDCI::IPointingDeviceControlMGR* manager = PDCI::IPointingDeviceControlMGR::getInstance();
  if (manager != nullptr) touch_ = manager->getTouchControl();
  if (manager == nullptr || touch_ == nullptr || UUII::IUUIMGR::instance() == nullptr) {
    traceLine(TCSI::eTraceWarning, kNoTouchControl);
  }
  return true;
}

void CUIActionCalibrateTouch::terminate() { UICI::IUIAction::release(); }

// The thread must be set before the behaviour starts, since that is where the events are to be
// handled.
bool CUIActionCalibrateTouch::startBehavior(oxf::OMThread* thread) {
  setReactiveThread(thread);
  return OMReactive::startBehavior();
}

void CUIActionCalibrateTouch::initialize(UICI::CUIConfirmationTokenPtr token) { token = {}; }
void CUIActionCalibrateTouch::deinitialize(UICI::CUIConfirmationTokenPtr token) { token = {}; }

// The delete flag is set before the event is sent, because the statechart may end on its own
// thread before send returns. After a successful send the object may already be gone, so nothing
// of it is touched. If the send fails, the flag is taken back and the object is deleted here.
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

// Events that do not fit the current state are consumed without effect, so a late or repeated
// answer from the controller cannot move a run that is elsewhere or already over.
oxf::TakeEventStatus CUIActionCalibrateTouch::handleEvent(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evUICTerminateId:
      return oxf::eEventReachedTerminate;
    case evUICPerformActionId:
      if (state_ == EState::eIdle && touch_ != nullptr) beginCalibration();
      return oxf::eEventConsumed;
    case evUICCalibratePointFailedId:
      // The same target again.
      if (state_ >= EState::ePoint1 && state_ <= EState::ePoint3) showTarget();
      return oxf::eEventConsumed;
    case evUICCalibratePointDoneId:
      if (state_ == EState::ePoint1 || state_ == EState::ePoint2) {
        // Relies on the three point states being consecutive: ePoint1 (1) becomes ePoint2 (2),
        // then ePoint3 (3). The new state must be set before showTarget, which picks the target
        // from it.
        state_ = static_cast<EState>(static_cast<std::uint8_t>(state_) + 1);
        UICUtil::CUIAudioOutputDevice::playBeep(0);
        showTarget();
      } else if (state_ == EState::ePoint3) {
        state_ = EState::eWaitForConfirmation;
        UICUtil::CUIAudioOutputDevice::playBeep(0);
        touch_->finishCalibration();
      }
      return oxf::eEventConsumed;
    case evUICCalibrateDoneId:
    case evUICCalibrateFailedId:
      // A verdict counts only after the third target was accepted; the event's id tells success
      // from failure.
      if (state_ == EState::eWaitForConfirmation) endCalibration(ev.getId() == evUICCalibrateDoneId);
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

// For a root window of (0, 0, 479, 271) the targets are (40, 40), (439, 135) and (239, 231). They
// are relative to the root's corner, which is kept in origin_ for drawing. The window is owned by
// window_; the root gets only a plain pointer to it.
void CUIActionCalibrateTouch::beginCalibration() {
  pushKnobs();
  peg::PegThing* root = screenRootWindow();
  const peg::PegRect r = root != nullptr ? root->real() : peg::PegRect(0, 0, 479, 271);
  origin_ = {r.left, r.top};
  // In the machine screen's pixels, as touches come.
  targets_ = {SPoint{kInset, kInset}, SPoint{r.right - r.left - kInset, (r.bottom - r.top) / 2},
              SPoint{(r.right - r.left) / 2, r.bottom - r.top - kInset}};
  touch_->startCalibration(this);
  if (root != nullptr) {
    window_ = std::make_unique<CCalibrateWindow>(r);
    root->add(window_.get(), true);
  }
  state_ = EState::ePoint1;
  showTarget();
}

// Needs one of the point states, as the index is the state less ePoint1. With the root at (100,
// 50), the first target is drawn at (140, 90) while the controller is told (40, 40).
void CUIActionCalibrateTouch::showTarget() {
  if (window_ == nullptr || touch_ == nullptr) return;
  const SPoint& point = targets_[static_cast<std::size_t>(state_) - static_cast<std::size_t>(EState::ePoint1)];
  window_->setTarget(point.x + origin_.x, point.y + origin_.y);
  touch_->setCalibrationPoint(point.x, point.y);
}

// Without a parameter cache or a knob map nothing is pushed and knobsPushed_ stays false, so
// popKnobs later leaves the mappings of others alone.
void CUIActionCalibrateTouch::pushKnobs() {
  UICI::IMIEMapAction* map = knobMap();
  if (parameters_ == nullptr || map == nullptr) return;
  runKnobAction(map->createPushParamAction(kContrastKnob, parameters_->getParam(PARI::VYX_DISPLAY_CONTRAST),
                                           kKnobTravel, 0.0F));
  runKnobAction(map->createPushParamAction(kBrightnessKnob, parameters_->getParam(PARI::VYX_DISPLAY_BRIGHTNESS),
                                           kKnobTravel, 0.0F));
  knobsPushed_ = true;
}

// Clearing the flag first makes a second call harmless: endCalibration and the destructor may both
// come here, but each push is popped at most once.
void CUIActionCalibrateTouch::popKnobs() {
  if (!knobsPushed_) return;
  knobsPushed_ = false;
  UICI::IMIEMapAction* map = knobMap();
  if (map == nullptr) return;
  runKnobAction(map->createPopAction(kContrastKnob));
  runKnobAction(map->createPopAction(kBrightnessKnob));
}

void CUIActionCalibrateTouch::closeWindow() {
  if (window_ == nullptr) return;
  window_.reset();
  // The draw message has the presentation manager repaint what the white window covered; it is
  // queued, not drawn here.
  if (peg::PegPresentationManager* pm = peg::PegThing::presentation()) {
    if (peg::PegMessageQueue* queue = peg::PegThing::messageQueue()) queue->push(peg::PegMessage(peg::eMsgDraw, pm));
  }
}

// The knobs and the white window go before the modal message, so the message does not appear over
// the calibration screen. The report to the machine comes after it, and so waits until the user
// has closed it.
void CUIActionCalibrateTouch::endCalibration(bool success) {
  state_ = EState::eIdle;
  popKnobs();
  closeWindow();
  if (!success) {
    peg::PegMessageWindow failed(kFailedTitle, kFailedText, peg::eMessageOkButton | peg::eMessageThickFrame);
    if (peg::PegPresentationManager* pm = peg::PegThing::presentation()) {
      pm->center(&failed);
      (void)failed.execute();
    }
  }
  if (!startedByRunMode_) return;
  // Cleared so that a later calibration started from the button does not report to the machine as
  // well.
  startedByRunMode_ = false;
  if (success) {
    (void)sendBool(PARI::SRC_CALIBRATION_PDC_DONE, true);
    (void)CMsgPARSaveParameterSettingsSender::send();
  }
  MSBI::sendOnBus(new MSBI::CMsgEnterInitialMode, traceSource());
}

}  // namespace UICMirel1
