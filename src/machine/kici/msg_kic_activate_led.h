// The request to switch one lamp of the keys on or off, by its LED number.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace KICI {

class CMsgKICActivateLED final : public MSGI::TMessage<CMsgKICActivateLED, "CMsgKICActivateLED"> {
 public:
  CMsgKICActivateLED() = default;
  CMsgKICActivateLED(std::int32_t ledId, bool activate) : LEDID(ledId), Activate(activate) {}

  // "LEDID", then "Activate", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getLEDID() const noexcept { return LEDID; }
  bool isActivate() const noexcept { return Activate; }

  class CMsgKICActivateLEDSender : public MSGI::IMsgSender {
   public:
    CMsgKICActivateLEDSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t ledId, bool activate) {
      return IMsgSender::send(new CMsgKICActivateLED(ledId, activate));
    }
    using IMsgSender::send;
  };

  class CMsgKICActivateLEDReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgKICActivateLEDReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgKICActivateLED(CMsgKICActivateLED& message) = 0;
  };

  std::int32_t LEDID = 0;
  bool Activate = false;
};

}  // namespace KICI
