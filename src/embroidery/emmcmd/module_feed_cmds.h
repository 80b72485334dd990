// The script commands that act at once on the design feed and the hoop
// status: where a design can start among the hoops, the current drive-speed
// item's move parameters and stitch data copied into session variables, the
// feed's buffer emptied, loaded or processed, whether a design is loaded,
// the stitching status and the hoop status published, and the user's
// cancellation of a move told as a hoop status.
//
// None of them waits; each ends in its execution. What they read comes from
// the design feed object and the hoop object installed by the module
// variant; without one the command fails.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_move_cmds.h"

namespace EMMCmd {

// Asks the module's start-position question: succeeds when the position
// lies in the current hoop; the variable gets the hoop position from which
// the design can start (1 unless the point is in a multi-position area).
class CCmdEMMEbyStartPositionIsInHoopArea final : public CModuleScriptCmd {
 public:
  CCmdEMMEbyStartPositionIsInHoopArea();
  ~CCmdEMMEbyStartPositionIsInHoopArea() override;
  const char* getClassName() const override { return "CCmdEMMEbyStartPositionIsInHoopArea"; }
  // "HoopType" (name of a session variable), "PositionX", "PositionY", "StitchIndex".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override { request_.reset(); }

  std::string HoopType;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t StitchIndex = 0;

 protected:
  void onInitialize() override;

 private:
  std::unique_ptr<IEbyStartPositionIsInHoopArea> request_;
};

class CCmdEMMModuleMoveParametersToVariable final : public CModuleScriptCmd {
 public:
  CCmdEMMModuleMoveParametersToVariable();
  ~CCmdEMMModuleMoveParametersToVariable() override;
  const char* getClassName() const override { return "CCmdEMMModuleMoveParametersToVariable"; }
  // "DriveSpeed", "EfRelease", "UseExtMoveCmd", "RampSetId" (names of
  // session variables).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override { request_.reset(); }

  std::string DriveSpeed;
  std::string EfRelease;
  std::string UseExtMoveCmd;
  std::string RampSetId;

 protected:
  void onInitialize() override;

 private:
  std::unique_ptr<IModuleMoveParameters> request_;
};

class CCmdEMMStitchDataToVariable final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMMStitchDataToVariable"; }
  // "PositionX", "PositionY", "StitchLength", "StitchIndex", "StopReason"
  // (names of session variables).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::string PositionX;
  std::string PositionY;
  std::string StitchLength;
  std::string StitchIndex;
  std::string StopReason;
};

// `Setting` 0 empties, 1 loads, 2 processes the feed's buffer.
class CCmdEMMInitialiseStitchDataBuffer final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMMInitialiseStitchDataBuffer"; }
  // "Setting".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t Setting = 0;
};

class CCmdEMMDesignLoaded final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMMDesignLoaded"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

class CCmdEMMStitchingStatus final : public CMDI::ICmd,
                                     public EBYI::CMsgEBYStitchingStatus::CMsgEBYStitchingStatusSender {
 public:
  const char* getClassName() const override { return "CCmdEMMStitchingStatus"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

class CCmdEMMSetHoopPositions final : public CMDI::ICmd, public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  const char* getClassName() const override { return "CCmdEMMSetHoopPositions"; }
  // "PositionX", "PositionY", "MovingStatus".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t MovingStatus = 0;
};

// The hoop status again with `MovingStatus` 2; always succeeds.
class CCmdEMMCmdUserCancelled final : public CMDI::ICmd, public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  static constexpr std::int32_t kCancelled = 2;
  const char* getClassName() const override { return "CCmdEMMCmdUserCancelled"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
};

}  // namespace EMMCmd
