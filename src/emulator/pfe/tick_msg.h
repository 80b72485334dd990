// The emulator's heartbeat: one `CMsgPFETick` every 10 ms, sent by the
// emulator's ticker on its thread once the first operating item has
// announced itself. The time-dependent node kinds receive it.
#pragma once

#include "core/msgi/msg_class.h"

namespace PFE {

class CMsgPFETick final : public MSGI::TMessage<CMsgPFETick, "CMsgPFETick"> {
 public:
  // No attributes.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgPFETickSender : public MSGI::IMsgSender {
   public:
    CMsgPFETickSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgPFETick()); }
    using IMsgSender::send;
  };

  // The handler is the embedding class's.
  class CMsgPFETickReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPFETickReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgPFETick& message) = 0;
  };
};

}  // namespace PFE
