/*
 * Judges presses against a calibration point and answers change requests for the calibration-done
 * parameter. The calibration calls set a callback and a point under the mutex; a delivered press
 * uses that point up and reports the verdict, and finishCalibration turns the number of accepted
 * points into the final answer. A point can be set once startCalibration has stored a callback.
 */
#include "machine/pdcs/touch_control.h"

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace PDCS {

bool CTouchControl::isNear(std::int32_t pointX, std::int32_t pointY, std::int32_t pressX,
                           std::int32_t pressY) noexcept {
  const std::int64_t dx = static_cast<std::int64_t>(pressX) - pointX;
  const std::int64_t dy = static_cast<std::int64_t>(pressY) - pointY;
  // Squared distances are compared and the edge counts as near: for a point at 100, 100 a press at
  // 112, 116 gives 144 + 256 = 400 and is accepted, while 115, 114 gives 421 and is refused.
  return dx * dx + dy * dy <= static_cast<std::int64_t>(kCatchRadius) * kCatchRadius;
}

bool CTouchControl::isCalibrating() const {
  const std::lock_guard lock(mutex_);
  return callback_ != nullptr;
}

void CTouchControl::cancelCalibration() {
  const std::lock_guard lock(mutex_);
  callback_ = nullptr;
  pointSet_ = false;
}

void CTouchControl::startCalibration(PDCI::ITouchCalibrationCB* callback) {
  const std::lock_guard lock(mutex_);
  callback_ = callback;
  pointSet_ = false;
  // Points accepted in a cancelled run must not count in this one; cancelCalibration leaves the
  // counter as it is.
  accepted_ = 0;
}

void CTouchControl::setCalibrationPoint(std::int32_t positionX, std::int32_t positionY) {
  const std::lock_guard lock(mutex_);
  if (callback_ == nullptr) return;
  pointSet_ = true;
  pointX_ = positionX;
  pointY_ = positionY;
}

void CTouchControl::finishCalibration() {
  PDCI::ITouchCalibrationCB* callback = nullptr;
  bool success = false;
  {
    const std::lock_guard lock(mutex_);
    callback = callback_;
    // The count must match exactly: two or four accepted points both answer false.
    success = accepted_ == kPoints;
    callback_ = nullptr;
    pointSet_ = false;
  }
  // The mutex is not recursive, so a callback that starts a new calibration from here would block
  // if it were still held.
  if (callback != nullptr) callback->onCalibrationDone(success);
}

void CTouchControl::onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) {
  // Read before mutex_ is taken, so the channel's lock and this one are not held together here.
  const PDCI::CMsgPDCPointingStateChanged::SState state = message.getState();
  if (state.action != PDCI::CMsgPDCPointingStateChanged::ePressed) return;
  PDCI::ITouchCalibrationCB* callback = nullptr;
  bool accepted = false;
  {
    const std::lock_guard lock(mutex_);
    if (callback_ == nullptr || !pointSet_) return;
    callback = callback_;
    accepted = isNear(pointX_, pointY_, state.positionX, state.positionY);
    if (accepted) ++accepted_;
    // Cleared for a refused press as well: a further press is ignored until the point is set
    // again.
    pointSet_ = false;
  }
  callback->onCalibrationPointDone(accepted);
}

CCalibrationDone::CCalibrationDone() { setParamFilter(kId, true); }

void CCalibrationDone::publishStart() {
  (void)CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(kId, new PARI::CVariant(false))));
}

void CCalibrationDone::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr request = message.getParameter();
  if (request.isNull() || request->isValueNull(PARI::TEMP, true)) return;
  const PARI::CVariant* value = request->getValue(PARI::TEMP, true);
  if (!value->isBool() && !value->isNumeric()) return;
  // A number counts as done unless it is zero, so 0.5 gives true.
  const bool done = value->isBool() ? value->getBool() : value->getFloat() != 0.0F;
  PARI::TParameterPtr answer(new PARI::CParameter(kId, new PARI::CVariant(false)));
  answer->setTemp(new PARI::CVariant(done));
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(answer));
}

}  // namespace PDCS
