// The script output message: one line of text that a script shows its user,
// tagged with the id of the session that wrote it. The trace commands send
// one per line; the service user interface shows the lines of the session it
// runs and leaves the others.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/msgi/msg_class.h"

namespace CMDI {

class CMsgCMDOutput final : public MSGI::TMessage<CMsgCMDOutput, "CMsgCMDOutput"> {
 public:
  CMsgCMDOutput() = default;
  CMsgCMDOutput(std::int32_t sessionId, std::string text)
      : SessionId(sessionId), Text(std::move(text)) {}

  // "SessionId", then "Text", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getSessionId() const noexcept { return SessionId; }
  const std::string& getText() const noexcept { return Text; }

  // Sends every line to all receivers; nothing depends on whether one took
  // it.
  class CMsgCMDOutputSender : public MSGI::IMsgSender {
   public:
    CMsgCMDOutputSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t sessionId, const std::string& text) {
      return IMsgSender::send(new CMsgCMDOutput(sessionId, text));
    }
    using IMsgSender::send;
  };

  // Gets every line; the owner picks the sessions it shows.
  class CMsgCMDOutputReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCMDOutputReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgCMDOutput& message) = 0;
  };

  std::int32_t SessionId = 0;
  std::string Text;
};

}  // namespace CMDI
