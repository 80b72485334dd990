// The emulator's touch controller: it judges the touches of a calibration
// by the screen's pointing states. While a calibration point is set, the
// next press within 20 pixels of it (in the machine screen's pixels) is
// accepted and any other press is refused, each answered once through the
// calibration's callback; a press with no point set is not looked at. The
// conclusion succeeds when three points were accepted since the start. The
// emulated screen needs no correction, so nothing is computed or stored
// (the calibration parameters stay as they are).
//
// Threads: the calibration's calls come from the user interface's thread,
// the pointing states on the thread that made the controller; the state is
// kept under a lock and the callback is called outside it.
#pragma once

#include <cstdint>
#include <mutex>

#include "machine/pdci/msg_pdc_pointing_state_changed.h"
#include "machine/pdci/pointing_device_control_mgr.h"
#include "parameters/pari/param_messages.h"

namespace PDCS {

class CTouchControl final : public PDCI::ITouchControl,
                            public PDCI::CMsgPDCPointingStateChanged::CMsgPDCPointingStateChangedReceiver {
 public:
  // How far from a point a press may be and be accepted.
  static constexpr std::int32_t kCatchRadius = 20;
  static constexpr std::int32_t kPoints = 3;

  void cancelCalibration() override;
  void finishCalibration() override;
  void startCalibration(PDCI::ITouchCalibrationCB* callback) override;
  void setCalibrationPoint(std::int32_t positionX, std::int32_t positionY) override;
  void onCMsgPDCPointingStateChanged(PDCI::CMsgPDCPointingStateChanged& message) override;

  // The judgement of one press.
  static bool isNear(std::int32_t pointX, std::int32_t pointY, std::int32_t pressX, std::int32_t pressY) noexcept;
  bool isCalibrating() const;

 private:
  mutable std::mutex mutex_;
  PDCI::ITouchCalibrationCB* callback_ = nullptr;
  bool pointSet_ = false;
  std::int32_t pointX_ = 0;
  std::int32_t pointY_ = 0;
  std::int32_t accepted_ = 0;
};

}  // namespace PDCS

namespace PDCS {

// `SRC_CALIBRATION_PDC_DONE` (273), which the emulator's touch screen owns:
// published as false at the start (`publishStart`), then each change request
// is answered with a parameter whose TEMP layer holds the requested value
// (converted to a bool; a request without a value is not answered). The
// value is kept only while the program runs: the emulated screen has no
// calibration data to keep.
class CCalibrationDone final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr std::int32_t kId = 273;

  CCalibrationDone();
  void publishStart();
  void onMessage(PARI::CMsgPARChangeParameter& message) override;
};

}  // namespace PDCS
