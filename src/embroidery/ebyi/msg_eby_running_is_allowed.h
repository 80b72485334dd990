// The notice whether embroidery may run now. The embroidery side sends it;
// the host data exchange passes it on to the host as a machine-mode change.
#pragma once

#include "core/msgi/msg_class.h"

namespace EBYI {

class CMsgEBYRunningIsAllowed final
    : public MSGI::TMessage<CMsgEBYRunningIsAllowed, "CMsgEBYRunningIsAllowed"> {
 public:
  CMsgEBYRunningIsAllowed() = default;
  explicit CMsgEBYRunningIsAllowed(bool isAllowed) : IsAllowed(isAllowed) {}

  // "IsAllowed", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  bool getIsAllowed() const noexcept { return IsAllowed; }

  class CMsgEBYRunningIsAllowedSender : public MSGI::IMsgSender {
   public:
    CMsgEBYRunningIsAllowedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool isAllowed) { return IMsgSender::send(new CMsgEBYRunningIsAllowed(isAllowed)); }
    using IMsgSender::send;
  };

  class CMsgEBYRunningIsAllowedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgEBYRunningIsAllowedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMsgEbyRunningAllowed(CMsgEBYRunningIsAllowed& message) = 0;
  };

  bool IsAllowed = false;
};

}  // namespace EBYI
