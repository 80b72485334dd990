// Regulation of the stitch length from the foot's measurement frames. While
// the foot measures it sends, every measuring interval, 's' and the fabric's
// movement since the last frame as two signed counts. `CGetSensorData`
// reads one frame per execution and turns it into main-drive requests so
// that each stitch keeps the set length however fast the fabric is moved:
//
// - shot mode: the movement is summed since the last stitch; once the sum
//   (with an allowance for the drive's reaction time) reaches the stitch
//   length the drive sews one stitch into "ASL_OneShot";
// - continuous mode: the drive runs on without a stop window at a speed
//   that follows the filtered fabric speed, one stitch per stitch length.
//
// Fast fabric switches shot mode to continuous mode, slow fabric back (at
// the first frame in the needle-down window), as long as shot mode is
// allowed. Three position notifications tell the command which needle
// window the shaft entered last.
//
// Units: lengths in micrometres, per-frame distances in millimetres (the
// foot's resolutions are millimetres per count), speeds in revolutions per
// minute. Arithmetic is single precision throughout, as the speed law and
// the filter are tuned for it.
//
// Threads: everything runs on the regulator's thread; the stitch-length and
// window receivers are bound to it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/nullable_value.h"
#include "regulator/asl/asl_stored.h"
#include "regulator/asl/klv_command.h"
#include "regulator/asli/asl_messages.h"

namespace ASL {

class CAslConfigurations;
class CKlvVersions;

// Told which needle window the upper shaft entered last.
class IPositionNotificationCB {
 public:
  virtual ~IPositionNotificationCB() = default;
  virtual void onPositionNotification(std::uint16_t id) = 0;
};

// One named upper-shaft window: on its entry the callback is told the id.
class CPositionNotification final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // The callback is not owned.
  CPositionNotification(const std::string& windowName, std::uint16_t id, IPositionNotificationCB* callback)
      : windowName_(windowName), id_(id), callback_(callback) {}

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;
  bool resolveRelations() const noexcept { return true; }
  // Subscribes to the window, without a minimum window time.
  void subscribe();
  void unsubscribe();

  const std::string& getWindowName() const noexcept { return windowName_; }
  std::uint16_t getId() const noexcept { return id_; }

 private:
  const std::string windowName_;
  const std::uint16_t id_;
  IPositionNotificationCB* const callback_;
};

// The regulation's stored settings ("ASL_CGetSensorData"), embedded in the
// regulator's configuration as "KLVCalculationConfiguration" and read in
// place; all mandatory, in their stored order.
class CGetSensorDataConfiguration : public CAslStored {
 public:
  static constexpr const char* kClassName = "ASL_CGetSensorData";

  CGetSensorDataConfiguration() noexcept : CAslStored(kClassName) {}
  void describe(SERI::ISerContext& context) override;

  float cKLV_BOOST_START_OFFSET_BASE_MODE1 = 15.0F;
  float cKLV_BOOST_START_OFFSET_BASE_MODE2 = 15.0F;
  float cKLV_BOOST_START_OFFSET_DYN = 1.0F;
  float cKLV_BOOST_OFFSET_REDUCTION = 0.0F;
  std::uint16_t cKLV_FILTER_DEFAULTLEN_MODE1 = 0;
  std::uint16_t cKLV_FILTER_DEFAULTLEN_MODE2 = 0;
  std::uint16_t cKLV_BOOST_START_STOP_DETECT = 0;
  float cBASE_RESOLUTION = 0.0F;
  float cMACHINE_DELAY_TIME_QUAD = 0.0F;
  std::uint32_t cSPEED_SWITCH_TO_SHOTMODE = 0;
  std::uint32_t cSPEED_SWITCH_TO_CONTMODE = 0;
  std::uint32_t cSHOTMODE_CUT_IN_TIME = 0;
  float cKLV_SSU_SWITCH_OFF_SPEED = 0.0F;
  std::uint32_t cKLV_MAX_SPEED_MAIN_DRIVE = 0;
  std::uint32_t cKLV_MIN_SPEED_MAIN_DRIVE = 0;
  std::int32_t cKLV_MOVED_TOO_FAST_BEEPER = 0;
  std::uint32_t cKLV_SPEED_CHANGE_HYSTERESIS = 0;
  std::uint32_t cKLV_SEWING_TIMEOUT = 0;
  bool DecelerationBreakOn = false;
  float TelegrammValid = 1.75F;
};

class CGetSensorData final : public CKlvCommand,
                             public IPositionNotificationCB,
                             public CGetSensorDataConfiguration,
                             public UMSI::CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender,
                             public ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver,
                             public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender {
 public:
  static constexpr std::size_t kFilterSize = 20;
  static constexpr std::uint32_t kFrameTimeoutMs = 400;
  // The window ids of the three position notifications.
  static constexpr std::uint16_t kWindowUp = 0;
  static constexpr std::uint16_t kWindowUpFabric = 1;
  static constexpr std::uint16_t kWindowDown = 2;

  CGetSensorData(CKLVReader* reader, CKLVWriter* writer);

  // --- wiring (not owned) ---
  void setConfiguration(CAslConfigurations* configuration) noexcept { configuration_ = configuration; }
  void setVersions(CKlvVersions* versions) noexcept { versions_ = versions; }
  void setSwitchOffEnabled(bool enabled) noexcept { switchOffEnabled_ = enabled; }

  // --- regulated sewing ---
  void setShotMode(bool on);
  void setStitchLength(std::uint32_t micrometres);
  // A run's start: filter, sums and boost cleared, resolutions taken from
  // the version record. Without a stitch length yet the minimum is taken.
  void prepareRun();
  void enable() noexcept { enabled_ = true; }
  void disable() noexcept {
    enabled_ = false;
    active_ = false;
  }

  // --- the command ---
  // Asks the reader for the next frame (nothing is written to the foot).
  void execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) override;
  void onStreamRead() override { evaluateAnswer(); }
  void evaluateAnswer() override;
  // One frame's regulation; true when a stitch was due or the fabric moves.
  bool regulate(std::int8_t dx, std::int8_t dy);
  // The moving mean of the frame distances with the start boost.
  float filterDistance(std::int8_t dx, std::int8_t dy);
  // Sends the speed when it differs enough from the last one sent.
  void doRunMainDrive(float speed);

  void onPositionNotification(std::uint16_t id) override { lastWindow_ = id; }
  void onMessage(ASLI::CMsgASLSetStitchLength& message) override { setStitchLength(message.StitchLength); }

  CGetSensorDataConfiguration& configuration() noexcept { return *this; }

  // --- what the run holds (for its owner and tests) ---
  const PARI::CNullableValue<std::uint32_t>& getStitchLength() const noexcept { return stitchLength_; }
  float getSquaredStitchLength() const noexcept { return squaredStitchLength_; }
  float getContModeDistance() const noexcept { return contModeDistance_; }
  float getShotModeDistance() const noexcept { return shotModeDistance_; }
  float getMaxDistance() const noexcept { return maxDistance_; }
  float getFilteredDistance() const noexcept { return filteredDistance_; }
  float getBoost() const noexcept { return boost_; }
  std::uint16_t getStandingFrames() const noexcept { return standingFrames_; }
  std::uint16_t getFilterLength() const noexcept { return filterLength_; }
  std::uint16_t getFilterPos() const noexcept { return filterPos_; }
  std::uint16_t getLastWindow() const noexcept { return lastWindow_; }
  bool isShotModeEnabled() const noexcept { return shotModeEnabled_; }
  bool isInShotMode() const noexcept { return inShotMode_; }
  bool isEnabled() const noexcept { return enabled_; }
  bool isActive() const noexcept { return active_; }
  bool getLastResult() const noexcept { return lastResult_; }
  static std::uint32_t getLastSentSpeed() noexcept { return lastSentSpeed_; }

 private:
  static constexpr float kSpeedFactor = 6000000.0F;

  float speedOf(float distance) const;
  // The distance per frame of the speed (times the factor).
  float distanceOf(std::uint32_t speed, float factor = 1.0F) const;
  void sendStop(const char* window, std::uint32_t rotations, std::uint32_t speed);

  CAslConfigurations* configuration_ = nullptr;
  CKlvVersions* versions_ = nullptr;

  PARI::CNullableValue<std::uint32_t> stitchLength_;
  float squaredStitchLength_ = 0.0F;
  float contModeDistance_ = 0.0F;
  float shotModeDistance_ = 0.0F;
  float maxDistance_ = 0.0F;
  float resolutionX2_ = 0.0F;
  float resolutionY2_ = 0.0F;
  bool shotModeEnabled_ = false;
  bool inShotMode_ = false;
  std::array<float, kFilterSize> filter_{};
  std::uint16_t filterLength_ = 16;
  std::uint16_t filterPos_ = 0;
  float filteredDistance_ = 0.0F;
  float boost_ = 0.0F;
  float boostBase_ = 0.0F;
  float boostDyn_ = 0.0F;
  std::uint16_t standingFrames_ = 0;
  float sumX_ = 0.0F;
  float sumY_ = 0.0F;
  float sumDistance2_ = 0.0F;
  std::uint16_t lastWindow_ = kWindowUp;
  bool downWindowHandled_ = false;
  bool enabled_ = false;
  bool active_ = false;
  bool switchOffEnabled_ = false;
  bool lastResult_ = false;
  std::int32_t tooFastCountdown_ = 0;
  const std::int32_t tooFastRepeat_ = 10;
  // One value for the class; with the one instance it acts as a member.
  inline static std::uint32_t lastSentSpeed_ = 0;
  std::array<std::uint8_t, 3> frame_{};
};

}  // namespace ASL
