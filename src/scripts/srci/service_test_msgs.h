// The channel messages of the service-test interface: a test command, a
// test's response and the user's confirmation, each one code. The message
// bus's bridge carries them between these channels and the bus.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace SRCI {

class CMsgSRCTestCommand final
    : public MSGI::TMessage<CMsgSRCTestCommand, "CMsgSRCTestCommand"> {
 public:
  CMsgSRCTestCommand() = default;
  explicit CMsgSRCTestCommand(std::int32_t command) : Command(command) {}

  // "Command", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgSRCTestCommandSender : public MSGI::IMsgSender {
   public:
    CMsgSRCTestCommandSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t command) { return IMsgSender::send(new CMsgSRCTestCommand(command)); }
    using IMsgSender::send;
  };

  class CMsgSRCTestCommandReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSRCTestCommandReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSRCTestCommand& message) = 0;
  };

  std::int32_t Command = 0;
};

class CMsgSRCTestResponse final
    : public MSGI::TMessage<CMsgSRCTestResponse, "CMsgSRCTestResponse"> {
 public:
  CMsgSRCTestResponse() = default;
  explicit CMsgSRCTestResponse(std::int32_t response) : Response(response) {}

  // "Response", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgSRCTestResponseSender : public MSGI::IMsgSender {
   public:
    CMsgSRCTestResponseSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t response) { return IMsgSender::send(new CMsgSRCTestResponse(response)); }
    using IMsgSender::send;
  };

  class CMsgSRCTestResponseReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSRCTestResponseReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSRCTestResponse& message) = 0;
  };

  std::int32_t Response = 0;
};

class CMsgSRCTestUserConfirmed final
    : public MSGI::TMessage<CMsgSRCTestUserConfirmed, "CMsgSRCTestUserConfirmed"> {
 public:
  CMsgSRCTestUserConfirmed() = default;
  explicit CMsgSRCTestUserConfirmed(std::int32_t confirmation) : Confirmation(confirmation) {}

  // "Confirmation", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgSRCTestUserConfirmedSender : public MSGI::IMsgSender {
   public:
    CMsgSRCTestUserConfirmedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t confirmation) { return IMsgSender::send(new CMsgSRCTestUserConfirmed(confirmation)); }
    using IMsgSender::send;
  };

  class CMsgSRCTestUserConfirmedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgSRCTestUserConfirmedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgSRCTestUserConfirmed& message) = 0;
  };

  std::int32_t Confirmation = 0;
};

}  // namespace SRCI
