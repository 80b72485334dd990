// The script commands that move the embroidery module: to a reference
// position (plain and with a ramp set), to a hoop position, by a correction
// offset, and while the main drive runs (plain and with a ramp set).
//
// A command does not build module bytes: it takes a request object of the
// attached module variant from the module command creator when its run
// starts, calls the move on it and hands it every module reply until the
// move is done or refused. Without a creator the command has no request
// object and fails with one error line.
//
// The moves with the drive at rest hear the module only while they wait and
// end by a time-out; the moves while the drive runs keep listening for their
// whole life, have no time-out and instead watch a session variable that
// tells whether the condition they wait for has already set in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/module_eeprom_parameters.h"
#include "embroidery/emmcmd/module_requests.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_session.h"

namespace EMMCmd {

// A module reply receiver handing the bytes of each reply to its owner.
class CModuleReplyReceiver final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
 public:
  explicit CModuleReplyReceiver(std::function<void(const std::string&)> onReply) : onReply_(std::move(onReply)) {}
  void onMessage(EBYI::CMsgEBYReceiveData& message) override { onReply_(message.getDataReceived()); }

  // Attaches the receiver in the slot, made (on the calling thread) at the
  // first use.
  static void attach(std::unique_ptr<CModuleReplyReceiver>& slot, std::function<void(const std::string&)> onReply);
  static void detach(const std::unique_ptr<CModuleReplyReceiver>& slot);

 private:
  std::function<void(const std::string&)> onReply_;
};

// What every module script command shares: the time-out of a script value
// and the line for a missing collaborator.
class CModuleScriptCmd : public CMDI::ICmd {
 public:
  static constexpr const char* kNoCreator = "no module command creator registered";
  static constexpr const char* kTimeoutTooShort = "TimeoutMs of 0 or less, waiting 1 ms";

 protected:
  // A time-out of 0 ms or less is taken as 1 ms (warning line).
  void startScriptTimeout(std::int32_t milliseconds);
  // The registered creator; without one an error line and null.
  IModuleCmdCreator* creator();
};

// The moves with the drive at rest: the reply receiver is attached only
// while the command waits.
class CModuleMoveCmd : public CModuleScriptCmd {
 public:
  static constexpr const char* kInvalidCoordinates = "Move module failed: coordinates are invalid!";
  static constexpr const char* kNoInitialResponse = "Move module failed: no initial response";
  static constexpr const char* kAwaitingConfirmation = "Move module failed: awaiting confirmation";
  static constexpr const char* kInvalidResponse = "Move module failed: invalid response";

  CModuleMoveCmd();
  ~CModuleMoveCmd() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;

  EMoveResult getMoveState() const noexcept { return moveState_; }

 protected:
  // Takes a request object from the creator.
  virtual void makeRequest(IModuleCmdCreator& creator) = 0;
  virtual bool hasRequest() const = 0;
  virtual void dropRequest() = 0;
  virtual EMoveResult move() = 0;
  virtual EMoveResult onResponse(const std::string& reply) = 0;
  // The level of the refused-move line; 0 for none.
  virtual std::int32_t refusedLevel() const = 0;
  // Whether the move's `eDone` means that nothing was sent and so fails.
  virtual bool doneAtOnceFails() const { return false; }
  virtual std::int32_t timeoutMs() const = 0;
  // Whether the time-out writes a line naming the move state.
  virtual bool tracesTimeout() const { return true; }

  void onInitialize() override;

 private:
  void onReply(const std::string& reply);

  std::unique_ptr<CModuleReplyReceiver> receiver_;
  EMoveResult moveState_ = eDone;
};

// The moves to a position share one kind of request object.
class CModulePositionMoveCmd : public CModuleMoveCmd {
 protected:
  void makeRequest(IModuleCmdCreator& creator) override;
  bool hasRequest() const override { return request_ != nullptr; }
  void dropRequest() override { request_.reset(); }
  EMoveResult onResponse(const std::string& reply) override { return request_->onResponse(reply); }

  std::unique_ptr<IMoveModuleToReferencePosition> request_;
};

class CCmdEMMMoveModuleToReferencePosition final : public CModulePositionMoveCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMMoveModuleToReferencePosition"; }
  // "PositionX", "PositionY", "IsHoopMove", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  bool IsHoopMove = false;
  std::int32_t TimeoutMs = 0;

 protected:
  EMoveResult move() override { return request_->moveToReferencePosition(PositionX, PositionY, IsHoopMove); }
  std::int32_t refusedLevel() const override;
  std::int32_t timeoutMs() const override { return TimeoutMs; }
};

class CCmdEMMMoveModuleToHoopPosition final : public CModulePositionMoveCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMMoveModuleToHoopPosition"; }
  // "PositionX", "PositionY", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t TimeoutMs = 0;

 protected:
  EMoveResult move() override { return request_->moveToHoopPosition(PositionX, PositionY); }
  std::int32_t refusedLevel() const override;
  std::int32_t timeoutMs() const override { return TimeoutMs; }
};

class CCmdEMMExtMoveModuleToReferencePosition final : public CModulePositionMoveCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMExtMoveModuleToReferencePosition"; }
  // "PositionX", "PositionY", "RampSetId", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t RampSetId = 0;
  std::int32_t TimeoutMs = 0;

 protected:
  // The flags around the ramp set are always 0 and 1.
  EMoveResult move() override { return request_->moveToReferencePositionExt(PositionX, PositionY, 0, RampSetId, 1); }
  std::int32_t refusedLevel() const override;
  std::int32_t timeoutMs() const override { return TimeoutMs; }
};

// The correction-offset move: the move's `eDone` means nothing was sent and
// fails; a fixed time-out of 1000 ms without a line.
class CCmdEMMMoveModuleOffset final : public CModuleMoveCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 1000;
  const char* getClassName() const override { return "CCmdEMMMoveModuleOffset"; }
  // "OffsetX", "OffsetY".
  void describe(SERI::ISerContext& context) override;

  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;

 protected:
  void makeRequest(IModuleCmdCreator& creator) override;
  bool hasRequest() const override { return request_ != nullptr; }
  void dropRequest() override { request_.reset(); }
  EMoveResult move() override { return request_->moveOffset(OffsetX, OffsetY); }
  EMoveResult onResponse(const std::string& reply) override { return request_->onResponse(reply); }
  std::int32_t refusedLevel() const override { return 0; }
  bool doneAtOnceFails() const override { return true; }
  std::int32_t timeoutMs() const override { return kTimeoutMs; }
  bool tracesTimeout() const override { return false; }

 private:
  std::unique_ptr<IMoveModuleOffset> request_;
};

// The moves while the drive runs: the receiver stays attached, the session
// variable named by `Variable` is watched, there is no time-out. A failure
// from the watch is also told as `CMsgEBYErrorCode` 4.
class CModuleDriveRunningMoveCmd : public CModuleScriptCmd,
                                   public CMDI::CCmdSession::CVariableContext::IVariableChangedCB,
                                   public EBYI::CMsgEBYErrorCode::CMsgEBYErrorCodeSender {
 public:
  static constexpr std::int32_t kErrorCode = 4;
  static constexpr const char* kImpossibleState = "the module's move answered a state it cannot be in";

  CModuleDriveRunningMoveCmd();
  ~CModuleDriveRunningMoveCmd() override;
  void doExecute() override;
  void onAbort() override;
  void onVariableChanged(const std::string& name, double value) override;

  EMoveResult getMyState() const noexcept { return myState_; }

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::string Variable;

 protected:
  void onInitialize() override;
  virtual EMoveResult move(IMoveModuleDriveRunning& request) = 0;
  // Whether a state other than the three of the contract fails the command
  // (error line) instead of letting it wait.
  virtual bool strictStates() const = 0;

 private:
  void onReply(const std::string& reply);
  // Ends by the state; true when the command ended.
  bool judge(bool moveCall);
  void stopListening();

  std::unique_ptr<IMoveModuleDriveRunning> request_;
  std::unique_ptr<CModuleReplyReceiver> receiver_;
  CMDI::CCmdSession::CVariableContext* variables_ = nullptr;
  EMoveResult myState_ = eDone;
};

class CCmdEMMMoveModuleDriveRunning final : public CModuleDriveRunningMoveCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMMoveModuleDriveRunning"; }
  // "PositionX", "PositionY", "Variable".
  void describe(SERI::ISerContext& context) override;

 protected:
  EMoveResult move(IMoveModuleDriveRunning& request) override {
    return request.moveDriveRunning(PositionX, PositionY);
  }
  bool strictStates() const override { return false; }
};

class CCmdEMMExtMoveModuleDriveRunning final : public CModuleDriveRunningMoveCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMExtMoveModuleDriveRunning"; }
  // "PositionX", "PositionY", "RampSetId", "Variable".
  void describe(SERI::ISerContext& context) override;

  std::int32_t RampSetId = 0;

 protected:
  // The flags around the ramp set are always 0 and 1.
  EMoveResult move(IMoveModuleDriveRunning& request) override {
    return request.moveDriveRunningExt(PositionX, PositionY, 0, RampSetId, 1);
  }
  bool strictStates() const override { return true; }
};

}  // namespace EMMCmd
