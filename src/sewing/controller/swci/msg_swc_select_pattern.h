// The request to select a stitch pattern by its number, as a channel
// message. The sewing user interface receives it and selects the pattern;
// a sender is made by whoever creates the message by its class name.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace SWCI {

class CMsgSWCSelectPattern final : public MSGI::TMessage<CMsgSWCSelectPattern, "CMsgSWCSelectPattern"> {
 public:
  CMsgSWCSelectPattern() = default;
  explicit CMsgSWCSelectPattern(std::int32_t nr) : Nr(nr) {}

  // "Nr", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getNr() const noexcept { return Nr; }

  class CMsgSWCSelectPatternSender : public MSGI::IMsgSender {
   public:
    CMsgSWCSelectPatternSender() : IMsgSender(&channel()) {}
    std::uint32_t sendMsgSWCSelectPattern(std::int32_t nr) {
      return IMsgSender::send(new CMsgSWCSelectPattern(nr), nullptr, nullptr);
    }
    using IMsgSender::send;
  };

  class CMsgSWCSelectPatternReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSWCSelectPatternReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSWCSelectPattern& message) = 0;
  };

  std::int32_t Nr = 0;
};

// Enters the class with the message factory (by the program entry).
void registerMsgSWCSelectPattern();

}  // namespace SWCI
