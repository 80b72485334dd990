// The module's script commands: read the module's state ("A": publish the
// free arm and the hoop status) or whether it moves, enter its BIOS ("EB"),
// store the correction offsets in it ("(T*" with the two offsets and a
// checksum), calibrate it ("C"), map a start position into another position
// of the multi-position hoop, relocate the multi-position hoop ("F" after the
// user confirms) and the block transfer of a file, which sends nothing.
//
// A command that talks to the module sends one `CMsgEBYSendData` and hears
// the reply through a `CMsgEBYReceiveData` receiver of its own, made at its
// first request on the session's thread. The receiver is attached only from
// the request to the reply and detached on the reply, a time-out, an abort
// and the start of a run; a reply that comes while the command is not
// executing changes nothing. A time-out fails the command.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_messages.h"
#include "scripts/cmdi/cmd.h"

namespace EMMCmdANS {

// What the commands that talk to the module share: the request, the reply
// receiver and the end by time-out.
class CModuleRequestCmd : public CMDI::ICmd, public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender {
 public:
  // Detaches the receiver.
  void onInitialize() override;
  void onAbort() override;
  // Detaches the receiver and fails.
  void onTimeout() override;

 protected:
  CModuleRequestCmd() = default;
  // Attaches the receiver, sends the bytes for a reply of that length and
  // starts the time-out.
  void request(const std::string& bytes, std::int32_t replyLength, std::int32_t timeoutMs);
  // The reply while the command executes; the receiver is detached.
  virtual void onReply(const std::string& reply) = 0;
  // The first byte of the reply; 0 for an empty one.
  static std::uint8_t firstByte(const std::string& reply);

 private:
  class CReceiver final : public EBYI::CMsgEBYReceiveData::CMsgEBYReceiveDataReceiver {
   public:
    explicit CReceiver(CModuleRequestCmd& command) : command_(command) {}
    void onMessage(EBYI::CMsgEBYReceiveData& message) override;

   private:
    CModuleRequestCmd& command_;
  };

  void detach();

  std::unique_ptr<CReceiver> receiver_;
};

class CCmdEMMGetEbyModuleState final : public CModuleRequestCmd,
                                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                       public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                                       public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  static constexpr std::int32_t kTimeoutMs = 250;
  const char* getClassName() const override { return "CCmdEMMGetEbyModuleState"; }
  // "PublishStatus".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  bool PublishStatus = false;

 private:
  void onReply(const std::string& reply) override;
};

class CCmdEMMGetEbyModuleMovingState final : public CModuleRequestCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 250;
  const char* getClassName() const override { return "CCmdEMMGetEbyModuleMovingState"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;

 private:
  void onReply(const std::string& reply) override;
};

class CCmdEMMEnterBios final : public CModuleRequestCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 500;
  const char* getClassName() const override { return "CCmdEMMEnterBios"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;

 private:
  void onReply(const std::string& reply) override;
};

class CCmdEMMSetModuleCorrectionOffsets final : public CModuleRequestCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 500;
  static constexpr const char* kNotStored = "Read/write to eeprom request failed: * expected!";
  const char* getClassName() const override { return "CCmdEMMSetModuleCorrectionOffsets"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;
  // "(T*", the offsets' low bytes and the checksum.
  static std::string buildCommand(std::int32_t offsetX, std::int32_t offsetY);

 private:
  void onReply(const std::string& reply) override;
};

class CCmdEMMCalibrateModule final : public CModuleRequestCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 15000;
  const char* getClassName() const override { return "CCmdEMMCalibrateModule"; }
  void describe(SERI::ISerContext& /*context*/) override {}
  void doExecute() override;

 private:
  void onReply(const std::string& reply) override;
};

class CCmdEMMEbyStartPositionInNextHoopPosition final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMMEbyStartPositionInNextHoopPosition"; }
  // "HoopType", "PositionX", "PositionY" (names of session variables),
  // "RequestedPositionX", "RequestedPositionY".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;

  std::int32_t HoopType = 0;
  std::string PositionX;
  std::string PositionY;
  std::int32_t RequestedPositionX = 0;
  std::int32_t RequestedPositionY = 0;
};

class CCmdEMMRelocateEbyHoop final : public CModuleRequestCmd,
                                     public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender,
                                     public CCVI::CMsgCCVCheckConditionSet::CMsgCCVCheckConditionSetSender,
                                     public CCVI::CMsgCCVIgnoreConditionSet::CMsgCCVIgnoreConditionSetSender,
                                     public EBYI::CMsgEBYHoopStatus::CMsgEBYHoopStatusSender {
 public:
  static constexpr std::int32_t kTimeoutMs = 7500;
  // The step between two positions of the multi-position hoop.
  static constexpr std::int32_t kPositionStep = 800;

  CCmdEMMRelocateEbyHoop();
  ~CCmdEMMRelocateEbyHoop() override;
  const char* getClassName() const override { return "CCmdEMMRelocateEbyHoop"; }
  // "HoopType", "PositionY", "HoopRelocated" (names of session variables).
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onInitialize() override;
  void onAbort() override;

  // The Y distance from the position (or hoop type) `from` to the position
  // `to`: 7 lower, 9 middle, 11 upper.
  static std::int32_t computeRelocationDistance(std::int32_t to, std::int32_t from);

  std::int32_t HoopType = 0;
  std::string PositionY;
  std::string HoopRelocated;

 private:
  class CUserAnswers;

  void onReply(const std::string& reply) override;
  void onConfirmed(std::int32_t item);
  void onCancelled(std::int32_t item);
  void stopListening();

  std::unique_ptr<CUserAnswers> answers_;
  std::int32_t item_ = 0;
  // The hoop status the relocation started from.
  std::int32_t statusType_ = 0;
  std::int32_t statusX_ = 0;
  std::int32_t statusY_ = 0;
  bool xSensorIsOk_ = false;
  bool ySensorIsOk_ = false;
};

class CCmdEMMSendBinaryFileData final : public CMDI::ICmd {
 public:
  const char* getClassName() const override { return "CCmdEMMSendBinaryFileData"; }
  // "FileName", "FileLocation", "BlockSize", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;
  // Succeeds: nothing is transferred.
  void doExecute() override { notifySuccessful(); }

  std::string FileName;
  std::string FileLocation;
  std::int32_t BlockSize = 0;
  std::int32_t TimeoutMs = 0;
};

// Registers the eight commands with the command factory.
void registerCommands();

}  // namespace EMMCmdANS
