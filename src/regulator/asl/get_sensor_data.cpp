/*
 * Regulates the main drive from the fabric's movement, one three-byte frame per execution.
 * `execute` asks the reader for a frame, the reader's callback leads to `evaluateAnswer`, and
 * `regulate` picks its branch from the mode flags and from lastWindow_, which the position
 * notifications set. Continuous speeds pass through `doRunMainDrive`, while single stitches and
 * stops go straight to `sendStop`. A run needs `prepareRun` before its first frame, and
 * `setShotMode` too, which alone sets the boost's base value.
 */
#include "regulator/asl/get_sensor_data.h"

#include <cmath>

#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_reader.h"
#include "regulator/asl/klv_versions.h"

namespace ASL {
namespace {

constexpr std::uint8_t kFrameLetter = 's';
constexpr std::int32_t kForth = 1;
constexpr const char* kNeedleStopTop = "USC_NeedleStopTop";
constexpr const char* kOneShot = "ASL_OneShot";
constexpr const char* kRunOn = "";
// The fixed speed of a single regulated stitch.
constexpr std::uint32_t kOneShotSpeed = 400;
constexpr std::uint32_t kPositioningSpeed = 100;

void traceStitchLength(std::int32_t level, std::uint32_t length, const char* tail) {
  if (!isTraceEnabled(level)) return;
  openLine(level)->writeCString("StitchLength = ").writeULong(length).writeCString(tail);
}

}  // namespace

// ---------------------------------------------------------------- windows

void CPositionNotification::onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) {
  // Leaving a window is ignored, so the callback's owner keeps the window entered last while the
  // shaft is between windows.
  if (message.isInWindow()) callback_->onPositionNotification(id_);
}

void CPositionNotification::subscribe() { registerWindow(windowName_, 0); }

void CPositionNotification::unsubscribe() { unregisterWindow(windowName_); }

// ---------------------------------------------------------------- command

CGetSensorData::CGetSensorData(CKLVReader* reader, CKLVWriter* writer) : CKlvCommand(reader, writer) {}

void CGetSensorDataConfiguration::describe(SERI::ISerContext& context) {
  CGetSensorDataConfiguration& c = *this;
  add(context, "cKLV_BOOST_START_OFFSET_BASE_MODE1", c.cKLV_BOOST_START_OFFSET_BASE_MODE1);
  add(context, "cKLV_BOOST_START_OFFSET_BASE_MODE2", c.cKLV_BOOST_START_OFFSET_BASE_MODE2);
  add(context, "cKLV_BOOST_START_OFFSET_DYN", c.cKLV_BOOST_START_OFFSET_DYN);
  add(context, "cKLV_BOOST_OFFSET_REDUCTION", c.cKLV_BOOST_OFFSET_REDUCTION);
  add(context, "cKLV_FILTER_DEFAULTLEN_MODE1", c.cKLV_FILTER_DEFAULTLEN_MODE1);
  add(context, "cKLV_FILTER_DEFAULTLEN_MODE2", c.cKLV_FILTER_DEFAULTLEN_MODE2);
  add(context, "cKLV_BOOST_START_STOP_DETECT", c.cKLV_BOOST_START_STOP_DETECT);
  add(context, "cBASE_RESOLUTION", c.cBASE_RESOLUTION);
  add(context, "cMACHINE_DELAY_TIME_QUAD", c.cMACHINE_DELAY_TIME_QUAD);
  add(context, "cSPEED_SWITCH_TO_SHOTMODE", c.cSPEED_SWITCH_TO_SHOTMODE);
  add(context, "cSPEED_SWITCH_TO_CONTMODE", c.cSPEED_SWITCH_TO_CONTMODE);
  add(context, "cSHOTMODE_CUT_IN_TIME", c.cSHOTMODE_CUT_IN_TIME);
  add(context, "cKLV_SSU_SWITCH_OFF_SPEED", c.cKLV_SSU_SWITCH_OFF_SPEED);
  add(context, "cKLV_MAX_SPEED_MAIN_DRIVE", c.cKLV_MAX_SPEED_MAIN_DRIVE);
  add(context, "cKLV_MIN_SPEED_MAIN_DRIVE", c.cKLV_MIN_SPEED_MAIN_DRIVE);
  add(context, "cKLV_MOVED_TOO_FAST_BEEPER", c.cKLV_MOVED_TOO_FAST_BEEPER);
  add(context, "cKLV_SPEED_CHANGE_HYSTERESIS", c.cKLV_SPEED_CHANGE_HYSTERESIS);
  add(context, "cKLV_SEWING_TIMEOUT", c.cKLV_SEWING_TIMEOUT);
  add(context, "DecelerationBreakOn", c.DecelerationBreakOn);
  add(context, "TelegrammValid", c.TelegrammValid);
}

float CGetSensorData::speedOf(float distance) const {
  return distance * kSpeedFactor / (static_cast<float>(stitchLength_.getValue()) * TelegrammValid);
}

// The inverse of `speedOf`: 2000 um at 600 rpm with 1.75 gives 0.35 mm per frame. Without a length
// the result is 0.
float CGetSensorData::distanceOf(std::uint32_t speed, float factor) const {
  const std::uint32_t length = stitchLength_.isNull() ? 0 : stitchLength_.getValue();
  return static_cast<float>(length) * static_cast<float>(speed) * TelegrammValid * factor / kSpeedFactor;
}

void CGetSensorData::sendStop(const char* window, std::uint32_t rotations, std::uint32_t speed) {
  (void)CMsgUMSMoveToWindowSender::send(window, true, kForth, rotations, speed);
}

void CGetSensorData::setStitchLength(std::uint32_t micrometres) {
  std::uint32_t a = micrometres;
  traceStitchLength(TCSI::eTraceInfo, a, "um was sent.");
  // The first length is always taken, also 0, which is clamped like any
  // other: the speed law divides by it.
  const bool first = stitchLength_.isNull();
  if (first) stitchLength_ = PARI::CNullableValue<std::uint32_t>(0);
  // Compares the length as sent with the stored, already clamped one, so a repeated length outside
  // the range is clamped and traced again.
  if (!first && a == stitchLength_.getValue()) return;
  const std::uint32_t minimum = configuration_->getStitchLengthMin();
  const std::uint32_t maximum = configuration_->getStitchLengthMax();
  if (a < minimum) {
    traceStitchLength(TCSI::eTraceError, a, "um was sent. StitchLength min=1.0mm allowed.");
    a = minimum;
  } else if (a > maximum) {
    traceStitchLength(TCSI::eTraceError, a, "um was sent. StitchLength max=4.0mm allowed.");
    a = maximum;
  }
  stitchLength_ = PARI::CNullableValue<std::uint32_t>(a);
  // The cap for a single frame's distance lies at three times what the highest drive speed needs;
  // the two mode limits below have no such margin.
  maxDistance_ = distanceOf(cKLV_MAX_SPEED_MAIN_DRIVE, 3.0F);
  contModeDistance_ = distanceOf(cSPEED_SWITCH_TO_CONTMODE);
  shotModeDistance_ = distanceOf(cSPEED_SWITCH_TO_SHOTMODE);
  // Square micrometres to square millimetres, 2000 um giving 4.0, so that `regulate` can compare
  // squares without taking a root.
  squaredStitchLength_ = static_cast<float>(a * a) / 1000000.0F;
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openLine(TCSI::eTraceInfo)->writeCString("squareOfStitchLengthInCounts=").writeFloat(squaredStitchLength_);
  }
}

void CGetSensorData::setShotMode(bool on) {
  // Must be read before the flags change: a request goes to the drive only when the mode really
  // switches during a run, while a repeated call merely sets the values again.
  const bool running = !lastResult_ && active_;
  if (on) {
    if (!shotModeEnabled_ && running) {
      traceLine(TCSI::eTraceInfo, "klvIsActivelyRunning");
      sendStop(kNeedleStopTop, 1, kPositioningSpeed);
    }
    shotModeEnabled_ = true;
    filterLength_ = cKLV_FILTER_DEFAULTLEN_MODE2;
    downWindowHandled_ = false;
    traceLine(TCSI::eTraceInfo, "KLV_SHOTMODE_IS_ENABLED = true");
    boostBase_ = cKLV_BOOST_START_OFFSET_BASE_MODE2 * cBASE_RESOLUTION;
  } else {
    if (shotModeEnabled_ && running) {
      traceLine(TCSI::eTraceInfo, "klvIsActivelyRunning");
      sendStop(kRunOn, 0, cKLV_MIN_SPEED_MAIN_DRIVE);
    }
    // inShotMode_ may stay set; `regulate` tests both flags and so leaves the shot branch from the
    // next frame on.
    shotModeEnabled_ = false;
    filterLength_ = cKLV_FILTER_DEFAULTLEN_MODE1;
    traceLine(TCSI::eTraceInfo, "KLV_SHOTMODE_IS_ENABLED = false");
    boostBase_ = cKLV_BOOST_START_OFFSET_BASE_MODE1 * cBASE_RESOLUTION;
  }
}

void CGetSensorData::prepareRun() {
  if (stitchLength_.isNull()) {
    // No length came from stitch execution yet: regulate to the smallest.
    traceLine(TCSI::eTraceError, "prepareRun: no StitchLength was sent, the minimum is taken.");
    setStitchLength(configuration_->getStitchLengthMin());
  }
  filter_.fill(0.0F);
  filterPos_ = 0;
  // A run starts in shot mode whenever it is allowed; otherwise it starts in continuous mode.
  inShotMode_ = shotModeEnabled_;
  sumX_ = 0.0F;
  sumY_ = 0.0F;
  sumDistance2_ = 0.0F;
  boost_ = 0.0F;
  standingFrames_ = 0;
  // Taken anew at each start from the current maximum speed, even when the stitch length has not
  // changed.
  maxDistance_ = distanceOf(cKLV_MAX_SPEED_MAIN_DRIVE, 3.0F);
  boostDyn_ = cKLV_BOOST_START_OFFSET_DYN * cBASE_RESOLUTION;
  const float x = versions_->getSensorResolutionX();
  const float y = versions_->getSensorResolutionY();
  resolutionX2_ = x * x;
  resolutionY2_ = y * y;
  downWindowHandled_ = false;
  // Zero makes `doRunMainDrive` send the run's first speed whatever its value.
  lastSentSpeed_ = 0;
  lastResult_ = false;
  active_ = false;
}

void CGetSensorData::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  setFootCB(footCB);
  setExecutor(executor);
  // The frame goes into a member because `evaluateAnswer` reads it from the callback, not from
  // this call.
  getReader()->read(frame_.data(), static_cast<std::int32_t>(frame_.size()), this, kFrameTimeoutMs);
  active_ = true;
}

void CGetSensorData::evaluateAnswer() {
  // A frame that arrives after `disable` still ends the command but no longer moves the drive.
  if (!enabled_) {
    done();
    return;
  }
  if (frame_[0] != kFrameLetter) {
    onWrongAnswer("CGetSensorData", frame_[0]);
    return;
  }
  // The counts are signed bytes: 0xFF is one count backwards, not 255.
  const bool result = regulate(static_cast<std::int8_t>(frame_[1]), static_cast<std::int8_t>(frame_[2]));
  // Only with switching off enabled does a frame without a result count as standing fabric; the
  // owner hears of it before the command is reported as executed.
  if (!result && switchOffEnabled_) {
    getFootCB()->fabricNotMoved();
    notifyExecuted();
  } else {
    done();
  }
  traceLine(TCSI::eTraceInfo, "s received");
}

bool CGetSensorData::regulate(std::int8_t dx, std::int8_t dy) {
  bool result = false;
  if (inShotMode_ && shotModeEnabled_) {
    sumX_ += static_cast<float>(dx);
    sumY_ += static_cast<float>(dy);
    // The axes are summed apart and squared only here, so movement back and forth cancels out and
    // the straight distance since the last stitch counts.
    sumDistance2_ = sumX_ * sumX_ * resolutionX2_ + sumY_ * sumY_ * resolutionY2_;
    // Outside this window the filter rests and the last filtered distance stays in use, while the
    // sums above take in every frame.
    if (lastWindow_ == kWindowUpFabric) filteredDistance_ = filterDistance(dx, dy);
    // The filtered term lets a fast fabric trigger early. With a stitch of 2 mm (4.0), a factor of
    // 4 and 0.5 mm per frame it adds 1.0, so a sum of 3.0, about 1.73 mm, is enough.
    if (squaredStitchLength_ <= cMACHINE_DELAY_TIME_QUAD * filteredDistance_ * filteredDistance_ + sumDistance2_) {
      // Cleared rather than reduced by one stitch: movement beyond the stitch length is not
      // carried into the next one.
      sumX_ = 0.0F;
      sumY_ = 0.0F;
      if (filteredDistance_ < contModeDistance_) {
        traceLine(TCSI::eTraceInfo, "doOneShot");
        sendStop(kOneShot, 1, kOneShotSpeed);
      } else {
        traceLine(TCSI::eTraceInfo, "Umschalten shotMode -> continuousMode");
        const float speed = speedOf(filteredDistance_);
        if (isTraceEnabled(TCSI::eTraceInfo)) {
          openLine(TCSI::eTraceInfo)
              ->writeCString("shotMode -> continuousMode: doRunMainDrive( rotation = ")
              .writeFloat(speed)
              .writeCString(" );");
        }
        doRunMainDrive(speed);
        inShotMode_ = false;
      }
      result = true;
    }
    downWindowHandled_ = false;
  } else if (lastWindow_ == kWindowUpFabric) {
    filteredDistance_ = filterDistance(dx, dy);
    const float speed = speedOf(filteredDistance_);
    doRunMainDrive(speed);
    // With shot mode allowed this branch always reports movement. Otherwise the filtered distance
    // must exceed its limit, which is in millimetres per frame despite the name, or the speed must
    // reach the minimum plus the hysteresis.
    result = shotModeEnabled_ || filteredDistance_ > cKLV_SSU_SWITCH_OFF_SPEED ||
             speed >= static_cast<float>(cKLV_MIN_SPEED_MAIN_DRIVE + cKLV_SPEED_CHANGE_HYSTERESIS);
    sumX_ += static_cast<float>(dx);
    sumY_ += static_cast<float>(dy);
    downWindowHandled_ = false;
  } else if (lastWindow_ == kWindowDown && !downWindowHandled_) {
    sumX_ = 0.0F;
    sumY_ = 0.0F;
    // Lets only the first frame in the down window act; the flag is cleared again by a frame in
    // the fabric window or in shot mode.
    downWindowHandled_ = true;
    // The sums were cleared just before, so the first single stitch after the switch is measured
    // from zero.
    if (filteredDistance_ <= shotModeDistance_ && shotModeEnabled_) {
      inShotMode_ = true;
      traceLine(TCSI::eTraceInfo,
                "Continuousmode: sendMsgUMSMoveToWindow(USC_NeedleTop, true, UMSI::eUMSDirection_Forth, 0, 100 ); ");
      sendStop(kNeedleStopTop, 0, kPositioningSpeed);
      traceLine(TCSI::eTraceInfo, "switchToShotMode");
    }
  }
  lastResult_ = result;
  return result;
}

float CGetSensorData::filterDistance(std::int8_t dx, std::int8_t dy) {
  filterPos_ = static_cast<std::uint16_t>(filterPos_ + 1);
  // Also catches a position left over from a longer filter: after a change from 16 to 8 values,
  // position 12 goes to 13 and then to 0.
  if (filterPos_ > filterLength_ - 1) filterPos_ = 0;
  const float fx = static_cast<float>(dx);
  const float fy = static_cast<float>(dy);
  float d = std::sqrt(fx * fx * resolutionX2_ + fy * fy * resolutionY2_);
  // Keeps one outlying frame from pulling up the mean for a whole filter length.
  if (d > maxDistance_) d = maxDistance_;
  const float raw = d;
  if (d == 0.0F) {
    // The count stops at this length, and with it the growth of the boost.
    if (standingFrames_ < cKLV_FILTER_DEFAULTLEN_MODE2) {
      ++standingFrames_;
      if (standingFrames_ >= cKLV_BOOST_START_STOP_DETECT) {
        const float g = static_cast<float>(standingFrames_) * 0.7F * boostDyn_ + boostBase_;
        const std::uint32_t length = stitchLength_.getValue();
        // The boost grows with the stitch length up to 2000 um, where both formulas give two
        // thirds of g. Ten standing frames, boostDyn_ 0.01 and boostBase_ 0.15 give g = 0.22, and
        // at 1500 um a boost of 0.11.
        boost_ = length < 2000 ? static_cast<float>(length) * g / 3000.0F : g * 2.0F / 3.0F;
      }
    }
  } else if (d > 0.1F) {
    standingFrames_ = 0;
  }
  if (d > 0.0F) {
    d += boost_;
    // Each moving frame uses up part of the boost until it is zero; a reduction of 0 keeps it
    // until the next standstill sets it anew.
    boost_ = boost_ > cKLV_BOOST_OFFSET_REDUCTION ? boost_ - cKLV_BOOST_OFFSET_REDUCTION : 0.0F;
  }
  filter_[filterPos_] = raw;
  float sum = 0.0F;
  for (std::uint16_t i = 0; i < filterLength_; ++i) sum += filter_[i];
  // The boost counts only in this frame's mean and never enters the history. With 16 values, all
  // others 0, raw 0.1 and boost 0.8, the result is 0.9 / 16, about 0.056.
  return (sum - raw + d) / static_cast<float>(filterLength_);
}

void CGetSensorData::doRunMainDrive(float speed) {
  auto s = static_cast<std::uint32_t>(speed);
  if (s > cKLV_MAX_SPEED_MAIN_DRIVE) {
    // The first frame that is too fast sends the message, the next ten only count down, and the
    // twelfth sends again. One frame within the limit resets the count, so the next excess is
    // reported at once.
    if (tooFastCountdown_ > 0) {
      --tooFastCountdown_;
    } else {
      (void)CMsgASLFabricMovedTooFastSender::send();
      tooFastCountdown_ = tooFastRepeat_;
    }
    s = cKLV_MAX_SPEED_MAIN_DRIVE;
  } else {
    tooFastCountdown_ = 0;
  }
  // Even a speed of 0 becomes the minimum: this method never stops the drive.
  if (s < cKLV_MIN_SPEED_MAIN_DRIVE) s = cKLV_MIN_SPEED_MAIN_DRIVE;
  const std::uint32_t hysteresis = cKLV_SPEED_CHANGE_HYSTERESIS;
  // With 500 sent last and a hysteresis of 20, 490 is held back and 480 goes out. After a start
  // the last speed is 0 and the unsigned difference wraps to a huge value, so the second test lets
  // the first speed through.
  if (s >= lastSentSpeed_ + hysteresis || s <= lastSentSpeed_ - hysteresis) {
    sendStop(kRunOn, DecelerationBreakOn ? 1 : 0, s);
    lastSentSpeed_ = s;
    if (isTraceEnabled(TCSI::eTraceInfo)) openLine(TCSI::eTraceInfo)->writeCString("ulRotation").writeULong(s);
  }
}

}  // namespace ASL
