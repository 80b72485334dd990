// The module's movers as the module command creator hands them to the move
// script commands: a move while the main drive runs (acknowledged once), a
// correction-offset move used while calibrating, and a move to an absolute
// hoop position; and the move parameters of a drive-speed item.
//
// A mover sends its move command as one `CMsgEBYSendData` with a reply of
// one byte; its script command hands every reply to `onResponse`. The
// correction-offset move and the move to a position take two replies: the
// first 0x06 accepts the move (the mover then asks the link for the next
// byte with an empty request and answers `ePending`), the second ends it
// (`eDone`). Any other byte fails the move.
//
// Each mover ends the move builder's life when it ends, so the builder
// lives from one use to the end of the next mover.
#pragma once

#include <cstdint>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_requests.h"
#include "parameters/pari/param_messages.h"

namespace EMMCmdANS {

class CMoveModuleDriveRunning final : public EMMCmd::IMoveModuleDriveRunning,
                                      public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender {
 public:
  static constexpr const char* kNoExtendedMove = "moveDriveRunningExt: this module has no extended move, nothing sent";

  CMoveModuleDriveRunning() = default;
  ~CMoveModuleDriveRunning() override;
  CMoveModuleDriveRunning(const CMoveModuleDriveRunning&) = delete;
  CMoveModuleDriveRunning& operator=(const CMoveModuleDriveRunning&) = delete;

  // 0x06 ends the move, any other byte fails it.
  EMMCmd::EMoveResult onResponse(const std::string& reply) override;
  // Not offered by this module: sends nothing (traced) and fails.
  EMMCmd::EMoveResult moveDriveRunningExt(std::int32_t x, std::int32_t y, std::int32_t flagA, std::int32_t rampSetId,
                                          std::int32_t flagB) override;
  EMMCmd::EMoveResult moveDriveRunning(std::int32_t x, std::int32_t y) override;
};

class CMoveModuleOffset final : public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender,
                                public EMMCmd::IMoveModuleOffset,
                                public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  // Subscribes to the changes of the two correction offsets.
  CMoveModuleOffset();
  ~CMoveModuleOffset() override;
  CMoveModuleOffset(const CMoveModuleOffset&) = delete;
  CMoveModuleOffset& operator=(const CMoveModuleOffset&) = delete;

  EMMCmd::EMoveResult onResponse(const std::string& reply) override;
  // The correction move towards the offsets; nothing to send outside the
  // calibration of the reference point.
  EMMCmd::EMoveResult moveOffset(std::int32_t dx, std::int32_t dy) override;
  // Change requests of the offsets are not this mover's business.
  void onMessage(PARI::CMsgPARChangeParameter& /*message*/) override {}

  EMMCmd::EMoveResult getState() const noexcept { return state_; }

 private:
  EMMCmd::EMoveResult state_ = EMMCmd::eDone;
};

class CMoveModuleToReferencePosition final : public EMMCmd::IMoveModuleToReferencePosition,
                                             public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender {
 public:
  CMoveModuleToReferencePosition() = default;
  ~CMoveModuleToReferencePosition() override;
  CMoveModuleToReferencePosition(const CMoveModuleToReferencePosition&) = delete;
  CMoveModuleToReferencePosition& operator=(const CMoveModuleToReferencePosition&) = delete;

  EMMCmd::EMoveResult onResponse(const std::string& reply) override;
  // The hoop-move flag makes no difference with this module.
  EMMCmd::EMoveResult moveToReferencePosition(std::int32_t x, std::int32_t y, bool isHoopMove) override;
  // A ramp set id of 1 or more moves with the module's ramp set; the flags
  // make no difference.
  EMMCmd::EMoveResult moveToReferencePositionExt(std::int32_t x, std::int32_t y, std::int32_t flagA,
                                                 std::int32_t rampSetId, std::int32_t flagB) override;
  EMMCmd::EMoveResult moveToHoopPosition(std::int32_t x, std::int32_t y) override;

  EMMCmd::EMoveResult getState() const noexcept { return state_; }

 private:
  EMMCmd::EMoveResult moveTo(std::int32_t x, std::int32_t y, std::int32_t rampSetId);

  EMMCmd::EMoveResult state_ = EMMCmd::eDone;
};

// The module takes the item's values as they are.
class CModuleMoveParameters final : public EMMCmd::IModuleMoveParameters {};

}  // namespace EMMCmdANS
