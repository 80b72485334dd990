// The receivers of bus messages: a handler names itself, says which type ids
// it accepts, and has one operation per message type, which the message
// calls back when the bus hands it over (double dispatch).
//
// `CMsgHandler` keeps the accepted ids (0 to 40; 40 stands for every type)
// and subscribes itself to the bus with a priority. A plain handler does its
// work on the bus's thread inside the dispatch, while the bus lock is held;
// handlers that want messages on their own thread are bus clients
// (msg_bus_client.h). The accepted set belongs to the owning object and is
// read on the bus's thread.
#pragma once

#include <bitset>
#include <cstdint>

namespace MSBI {

class IMsg;
class CMsgAllowChangeRunMode;
class CMsgAppModeStarted;
class CMsgEbyLoadStitchData;
class CMsgEbyRecalculateStitchData;
class CMsgEbyRecalculateStitchDataAbort;
class CMsgEbyRecalculateStitchDataProgress;
class CMsgEbyRecalculateStitchDataResult;
class CMsgEnterEmbroideryMode;
class CMsgEnterInitialMode;
class CMsgEnterPreviousRunMode;
class CMsgEnterProductionTestMode;
class CMsgEnterServiceMode;
class CMsgEnterSetupMode;
class CMsgEnterSewingMode;
class CMsgEnterStitchRegulatorMode;
class CMsgException;
class CMsgPTStatus;
class CMsgPTUserConfirmed;
class CMsgSewLoadAndInsertCombination;
class CMsgSewLoadCombinationAndReplacePattern;
class CMsgSewLoadNewCombination;
class CMsgSewRemovePatternFromCombination;
class CMsgSewResetStitchSettings;
class CMsgSewRewindToStart;
class CMsgSewSaveCombination;
class CMsgSewSaveStitchSettings;
class CMsgSewStitchSnapShot;
class CMsgSimEncoderValueChanged;
class CMsgSimKeyPressed;
class CMsgSimKeyReleased;
class CMsgSrcCommand;
class CMsgSrcResponse;
class CMsgSystemInitialized;
class CMsgTerminateSystem;
class CMsgUIMessageBox;
class CMsgUIMessageBoxResult;

class IMsgHandler {
 public:
  virtual ~IMsgHandler() = default;

  virtual void handleMsg(IMsg& msg) = 0;
  virtual const char* getHandlerName() const = 0;
  virtual bool acceptMsg(const IMsg& msg) const = 0;
  virtual bool isMsgTypeEnabled(std::int32_t typeId) const = 0;

  virtual void onMsgAllowChangeRunMode(CMsgAllowChangeRunMode& /*msg*/) {}
  virtual void onMsgAppModeStarted(CMsgAppModeStarted& /*msg*/) {}
  virtual void onMsgEbyLoadStitchData(CMsgEbyLoadStitchData& /*msg*/) {}
  virtual void onMsgEbyRecalculateStitchData(CMsgEbyRecalculateStitchData& /*msg*/) {}
  virtual void onMsgEbyRecalculateStitchDataAbort(CMsgEbyRecalculateStitchDataAbort& /*msg*/) {}
  virtual void onMsgEbyRecalculateStitchDataProgress(CMsgEbyRecalculateStitchDataProgress& /*msg*/) {}
  virtual void onMsgEbyRecalculateStitchDataResult(CMsgEbyRecalculateStitchDataResult& /*msg*/) {}
  virtual void onMsgEnterEmbroideryMode(CMsgEnterEmbroideryMode& /*msg*/) {}
  virtual void onMsgEnterInitialMode(CMsgEnterInitialMode& /*msg*/) {}
  // Kept free; no message calls it.
  virtual void onReserved1() {}
  virtual void onMsgEnterPreviousRunMode(CMsgEnterPreviousRunMode& /*msg*/) {}
  virtual void onMsgEnterProductionTestMode(CMsgEnterProductionTestMode& /*msg*/) {}
  virtual void onMsgEnterServiceMode(CMsgEnterServiceMode& /*msg*/) {}
  virtual void onMsgEnterSetupMode(CMsgEnterSetupMode& /*msg*/) {}
  virtual void onMsgEnterSewingMode(CMsgEnterSewingMode& /*msg*/) {}
  virtual void onMsgEnterStitchRegulatorMode(CMsgEnterStitchRegulatorMode& /*msg*/) {}
  virtual void onMsgException(CMsgException& /*msg*/) {}

  // The outcome of a subscription: true when subscribed now, false when it
  // was subscribed already.
  virtual void onSubscribed(bool /*subscribed*/) {}
  // The outcome of an unsubscription: true when removed, false when it was
  // not subscribed.
  virtual void onUnsubscribed(bool /*removed*/) {}

  virtual void onMsgPTStatus(CMsgPTStatus& /*msg*/) {}
  virtual void onMsgPTUserConfirmed(CMsgPTUserConfirmed& /*msg*/) {}
  virtual void onMsgSewLoadAndInsertCombination(CMsgSewLoadAndInsertCombination& /*msg*/) {}
  virtual void onMsgSewLoadCombinationAndReplacePattern(CMsgSewLoadCombinationAndReplacePattern& /*msg*/) {}
  virtual void onMsgSewLoadNewCombination(CMsgSewLoadNewCombination& /*msg*/) {}
  virtual void onMsgSewRemovePatternFromCombination(CMsgSewRemovePatternFromCombination& /*msg*/) {}
  virtual void onMsgSewResetStitchSettings(CMsgSewResetStitchSettings& /*msg*/) {}
  virtual void onMsgSewRewindToStart(CMsgSewRewindToStart& /*msg*/) {}
  virtual void onMsgSewSaveCombination(CMsgSewSaveCombination& /*msg*/) {}
  virtual void onMsgSewSaveStitchSettings(CMsgSewSaveStitchSettings& /*msg*/) {}
  virtual void onMsgSewStitchSnapShot(CMsgSewStitchSnapShot& /*msg*/) {}
  virtual void onMsgSimEncoderValueChanged(CMsgSimEncoderValueChanged& /*msg*/) {}
  // Kept free; no message calls it.
  virtual void onReserved2() {}
  // Kept free; no message calls it.
  virtual void onReserved3() {}
  virtual void onMsgSimKeyPressed(CMsgSimKeyPressed& /*msg*/) {}
  virtual void onMsgSimKeyReleased(CMsgSimKeyReleased& /*msg*/) {}
  virtual void onMsgSrcCommand(CMsgSrcCommand& /*msg*/) {}
  virtual void onMsgSrcResponse(CMsgSrcResponse& /*msg*/) {}
  virtual void onMsgSystemInitialized(CMsgSystemInitialized& /*msg*/) {}
  virtual void onMsgTerminateSystem(CMsgTerminateSystem& /*msg*/) {}
  virtual void onMsgUIMessageBox(CMsgUIMessageBox& /*msg*/) {}
  virtual void onMsgUIMessageBoxResult(CMsgUIMessageBoxResult& /*msg*/) {}

  virtual void enableMsgType(std::int32_t typeId, bool on) = 0;

 protected:
  IMsgHandler() = default;
};

class CMsgHandler : public IMsgHandler {
 public:
  // Unsubscribes a handler that is still subscribed, with a warning.
  ~CMsgHandler() override;
  CMsgHandler(const CMsgHandler&) = delete;
  CMsgHandler& operator=(const CMsgHandler&) = delete;

  bool acceptMsg(const IMsg& msg) const override;
  bool isMsgTypeEnabled(std::int32_t typeId) const override;
  // Ids 0 to 40 only (an id outside is an assertion failure).
  void enableMsgType(std::int32_t typeId, bool on) override;

  // Both assert that the bus manager has a bus.
  void subscribe(std::int32_t priority);
  void unsubscribe();
  bool isSubscribed() const noexcept { return subscribed_; }

 protected:
  CMsgHandler() = default;

 private:
  std::bitset<41> enabled_;
  bool subscribed_ = false;
};

}  // namespace MSBI
