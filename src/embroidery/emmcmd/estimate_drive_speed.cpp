#include "embroidery/emmcmd/estimate_drive_speed.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "maindrive/umsi/window_data.h"
#include "system/tcsi/trace_source.h"

namespace EMMCmd {
namespace {

constexpr std::int64_t kUsPerMinute = 60'000'000;

}  // namespace

void CEstimateDriveSpeed::registerWindow() { CMsgUMSPositionWindowReachedReceiver::registerWindow(windowName_, 0); }

void CEstimateDriveSpeed::unregisterWindow() { CMsgUMSPositionWindowReachedReceiver::unregisterWindow(windowName_); }

void CEstimateDriveSpeed::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  if (message.getWindowName() != windowName_) return;
  OSSI::TTimeStamp now = 0;
  (void)OSSI::ossGetTimeStamp(now);
  if (message.isInWindow()) {
    entered_ = now;
    hasEntered_ = true;
  } else if (hasEntered_) {
    measuredUs_.store(OSSI::ossGetTimeStampDiff(entered_, now));
  }
}

std::int32_t CEstimateDriveSpeed::estimateSpeed() {
  const CEmmParameterReader& parameters = CEmmParameterReader::getInstance();
  const std::int32_t maxSpeed = parameters.readSpeedLimitMax();
  const std::int32_t minSpeed = parameters.readSpeedLimitMin();
  const std::int64_t t = measuredUs_.load();
  if (t <= 0) return minSpeed;
  // A limit of 0 or less has no revolution time: its clamp is left out.
  if (maxSpeed > 0 && kUsPerMinute / maxSpeed >= t) return maxSpeed;
  if (minSpeed > 0 && t >= kUsPerMinute / minSpeed) return minSpeed;
  const std::uint16_t positions = UMSI::IWindowData::getWindowSize(windowName_);
  if (positions == UMSI::IWindowData::kUnknownSize || positions < 2) {
    if (!unknownWindowTraced_.exchange(true)) {
      EMM::traceLine(TCSI::eTraceWarning, "estimateSpeed: the window " + windowName_ +
                                              " is unknown or shorter than 2 positions; the speed is the minimum " +
                                              std::to_string(minSpeed));
    }
    return minSpeed;
  }
  // (n − 1) × 2.5 degrees in t µs: (n − 1) × 2.5 × 500,000 / (3 t) rpm.
  const std::int64_t speed = (std::int64_t{positions} - 1) * 1'250'000 / (3 * t);
  return static_cast<std::int32_t>(std::min<std::int64_t>(speed, INT32_MAX));
}

}  // namespace EMMCmd
