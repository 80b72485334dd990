// The request objects that the module command creator hands to the module
// script commands: asking the module for its hoop type, the three kinds of
// module moves, and the move parameters of a drive-speed item. The module
// variant implements them with its own bytes; the script command that asks
// for one owns it until it ends.
//
// Contract of a move: a move operation answers `eDone` (nothing to send),
// `eFailed` or `ePending` (a request was sent); after `ePending` the caller
// hands every reply to `onResponse` until it answers `eDone` or `eFailed`.
// The extended moves take two flags around the ramp set id; the script
// commands pass 0 and 1.
#pragma once

#include <cstdint>
#include <string>

#include "embroidery/ebyi/eby_design.h"

namespace EMMCmd {

// The result of a move operation and of the judgement of a reply.
enum EMoveResult : std::int32_t {
  // Finished, or nothing to transfer.
  eDone = 0,
  // Refused: invalid coordinates or a negative reply.
  eFailed = 1,
  // A request was sent; the module's first reply is due.
  ePending = 2,
  // The first reply came; the completion reply is due.
  eAcknowledged = 3,
};

class IGetEbyHoopType {
 public:
  virtual ~IGetEbyHoopType() = default;
  virtual EMoveResult onResponse(const std::string& reply) = 0;
  // Sends the hoop-type request.
  virtual void requestHoopType() = 0;
};

// A move to an absolute hoop position, the drive at rest.
class IMoveModuleToReferencePosition {
 public:
  virtual ~IMoveModuleToReferencePosition() = default;
  virtual EMoveResult onResponse(const std::string& reply) = 0;
  virtual EMoveResult moveToReferencePosition(std::int32_t x, std::int32_t y, bool isHoopMove) = 0;
  virtual EMoveResult moveToReferencePositionExt(std::int32_t x, std::int32_t y, std::int32_t flagA,
                                                 std::int32_t rampSetId, std::int32_t flagB) = 0;
  virtual EMoveResult moveToHoopPosition(std::int32_t x, std::int32_t y) = 0;
};

// A move while the main drive runs.
class IMoveModuleDriveRunning {
 public:
  virtual ~IMoveModuleDriveRunning() = default;
  virtual EMoveResult onResponse(const std::string& reply) = 0;
  virtual EMoveResult moveDriveRunningExt(std::int32_t x, std::int32_t y, std::int32_t flagA, std::int32_t rampSetId,
                                          std::int32_t flagB) = 0;
  virtual EMoveResult moveDriveRunning(std::int32_t x, std::int32_t y) = 0;
};

// A correction-offset move, used while calibrating.
class IMoveModuleOffset {
 public:
  virtual ~IMoveModuleOffset() = default;
  virtual EMoveResult onResponse(const std::string& reply) = 0;
  virtual EMoveResult moveOffset(std::int32_t dx, std::int32_t dy) = 0;
};

// What a move takes from the drive-speed item it is made for.
class IModuleMoveParameters {
 public:
  virtual ~IModuleMoveParameters() = default;
  // The item's release point of the fabric-feed signal.
  virtual double getEfRelease(const EBYI::IDriveSpeedItem& item) { return item.getEfRelease(); }
  std::int32_t getDriveSpeed(const EBYI::IDriveSpeedItem& item) const { return item.getDriveSpeed(); }
};

}  // namespace EMMCmd
