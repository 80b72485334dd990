// The needle-bar clutch's messages as stitch execution uses them: engage or
// release the clutch, enable or disable declutching, and the clutch's
// published state, kept as the last one delivered on its channel
// (`getLastMessage`, any thread).
#pragma once

#include <cstdint>

#include "core/msgi/last_message.h"
#include "core/msgi/msg_class.h"

namespace NBCI {

// "Command": 1 engage, 0 release.
class CMsgNBCSetNeedleBarClutch final
    : public MSGI::TMessage<CMsgNBCSetNeedleBarClutch, "CMsgNBCSetNeedleBarClutch"> {
 public:
  CMsgNBCSetNeedleBarClutch() = default;
  explicit CMsgNBCSetNeedleBarClutch(std::int32_t command) : Command(command) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgNBCSetNeedleBarClutchSender : public MSGI::IMsgSender {
   public:
    CMsgNBCSetNeedleBarClutchSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t command) { return IMsgSender::send(new CMsgNBCSetNeedleBarClutch(command)); }
    using IMsgSender::send;
  };
  class CMsgNBCSetNeedleBarClutchReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgNBCSetNeedleBarClutchReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgNBCSetNeedleBarClutch& message) = 0;
  };

  std::int32_t Command = 0;
};

// "NBCDeclutchIsEnabled".
class CMsgNBCEnableDeclutch final : public MSGI::TMessage<CMsgNBCEnableDeclutch, "CMsgNBCEnableDeclutch"> {
 public:
  CMsgNBCEnableDeclutch() = default;
  explicit CMsgNBCEnableDeclutch(bool enabled) : NBCDeclutchIsEnabled(enabled) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgNBCEnableDeclutchSender : public MSGI::IMsgSender {
   public:
    CMsgNBCEnableDeclutchSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool enabled) { return IMsgSender::send(new CMsgNBCEnableDeclutch(enabled)); }
    using IMsgSender::send;
  };
  class CMsgNBCEnableDeclutchReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgNBCEnableDeclutchReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgNBCEnableDeclutch& message) = 0;
  };

  bool NBCDeclutchIsEnabled = false;
};

// "NeedleBarClutchStateClutched".
class CMsgNBCStateChanged final : public MSGI::TMessage<CMsgNBCStateChanged, "CMsgNBCStateChanged"> {
 public:
  CMsgNBCStateChanged() = default;
  explicit CMsgNBCStateChanged(bool clutched) : NeedleBarClutchStateClutched(clutched) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Becomes the last message of the channel, then is delivered as usual.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  static MSGI::TMessageRef<CMsgNBCStateChanged> getLastMessage() {
    return MSGI::TLastMessage<CMsgNBCStateChanged>::get();
  }
  bool isClutched() const noexcept { return NeedleBarClutchStateClutched; }

  class CMsgNBCStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgNBCStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool clutched) { return IMsgSender::send(new CMsgNBCStateChanged(clutched)); }
    using IMsgSender::send;
  };
  class CMsgNBCStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgNBCStateChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgNBCStateChanged& message) = 0;
  };

  bool NeedleBarClutchStateClutched = false;
};

}  // namespace NBCI
