// The move builder of the module: turns target positions into the module's
// move distances and move commands. A distance sent to the module is twice
// a position difference (status position minus target), in the units of the
// hoop status.
//
// X and Y take the needle offsets differently: the X offset is added to
// every target, while the Y offset enters only as its change against the
// offset the last Y distance took into account (kept here), so that an
// unchanged Y offset moves nothing a second time. Losing the module's
// calibration forgets the applied Y offset.
//
// One instance at a time: `instance` makes it, `release` deletes it; every
// mover calls both when it ends, so the builder (and the applied Y offset)
// lives from one use to the end of the next mover. It runs on the thread of
// the script command that uses it; its condition-item handler runs on the
// thread that made it (normally the same), without a lock.
#pragma once

#include <cstdint>
#include <string>

#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"

namespace EMMCmdANS {

class CMoveANSModule final : public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedReceiver {
 public:
  // The sub mode in which the reference point is calibrated.
  static constexpr std::int32_t kCalibrateEbyReferencePoint = 125;
  // The largest magnitude a move field holds.
  static constexpr std::int32_t kMaxMagnitude = 0xFFFF;
  static constexpr const char* kNoHoopStatus = "EBYI::CMsgEBYHoopStatus::getCurrentMsg() is null";

  // The instance, made when there is none.
  static CMoveANSModule& instance();
  // Deletes the instance, if any.
  static void release();
  static bool hasInstance() noexcept;

  CMoveANSModule(const CMoveANSModule&) = delete;
  CMoveANSModule& operator=(const CMoveANSModule&) = delete;

  // The distances to a target position; 0 without a hoop status (traced).
  std::int32_t computeMoveX(std::int32_t targetX);
  std::int32_t computeMoveY(std::int32_t targetY);
  // The distances of a correction-offset move: only while the reference
  // point is calibrated, else 0.
  std::int32_t computeCorrectionMoveX(std::int32_t x);
  std::int32_t computeCorrectionMoveY(std::int32_t y);

  // The move command ("D", "z" or "l", the X and Y fields, the checksum);
  // empty when both distances are 0. The first form has no ramp set ("z");
  // a ramp set id of 1 or more takes "l". A magnitude above 65535 keeps its
  // low 16 bits (traced).
  static std::string buildMoveCommand(std::int32_t moveX, std::int32_t moveY);
  static std::string buildMoveCommand(std::int32_t moveX, std::int32_t moveY, std::int32_t rampSetId);
  // The checksum over the first count bytes (all of them when fewer).
  static std::uint8_t calculateChecksum(const std::string& bytes, std::size_t count);

  // The last published value of a numeric parameter as a whole number, 0
  // when it has none.
  static std::int32_t getParameterValue(std::int32_t id);
  // Whether the last system mode has the sub mode that calibrates the
  // reference point.
  static bool isCalibratingReferencePoint();

  // "EmbroideryModuleCalibrated" not fulfilled forgets the applied Y offset.
  void onMessage(CCVI::CMsgCCVConditionItemStateChanged& message) override;

  std::int32_t getAppliedNeedleOffsetY() const noexcept { return appliedNeedleOffsetY_; }

 private:
  CMoveANSModule() = default;
  ~CMoveANSModule() override = default;

  std::int32_t appliedNeedleOffsetY_ = 0;
};

}  // namespace EMMCmdANS
