// The channel messages of the service-test interface: what a service or
// production test should do (start, step, stop), how it stands (not yet
// started, running, stepping, passed, failed) and what the operator answered
// to a confirmation request (OK, cancelled), each one code. The message
// bus's bridge carries them between these channels and the bus.
//
// Every response delivered is kept as the last test response (0 before the
// first), whether or not anybody took it; it is written while the response
// channel delivers, under that channel's lock, and read under the same lock.
// The send line of each message names its code in words.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace SRCI {

// The codes of the three messages.
enum ETestCommand : std::int32_t { eTestStart = 0, eTestStep = 1, eTestStop = 2 };
enum ETestResponse : std::int32_t {
  eTestNotYetStarted = 0,
  eTestRunning = 1,
  eTestStepping = 2,
  eTestPassed = 3,
  eTestFailed = 4,
};
enum ETestConfirmation : std::int32_t { eConfirmedOK = 0, eConfirmationCancelled = 1 };

// The words for a code ("Start", "Running", "OK" ...); a code without words
// gives "unknown value <code>".
std::string getTestCommandText(std::int32_t command);
std::string getTestResponseText(std::int32_t response);
std::string getTestConfirmationText(std::int32_t confirmation);

// The "Response" of the last CMsgSRCTestResponse delivered; 0 before any.
std::int32_t getLastTestResponse();

namespace detail {
// Back to 0, as before any response (for tests, which run many programs'
// worth of tests in one process).
void resetLastTestResponse();
// Called on the reading thread right after every read of the last response,
// outside the channel's lock (none by default; none clears it): the seam
// through which tests send a response between a reader's look and what it
// does next.
void setAfterLastResponseReadHook(void (*hook)()) noexcept;
}  // namespace detail

// Enter each message's creator in the message factory.
void registerCMsgSRCTestCommand();
void registerCMsgSRCTestResponse();
void registerCMsgSRCTestUserConfirmed();

class CMsgSRCTestCommand final
    : public MSGI::TMessage<CMsgSRCTestCommand, "CMsgSRCTestCommand"> {
 public:
  CMsgSRCTestCommand() = default;
  explicit CMsgSRCTestCommand(std::int32_t command) : Command(command) {}

  // "Command", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // "<seq> >>> <sender>: <the code in words>".
  void traceSent(TCSI::CTraceSource& source) override;
  std::int32_t getCommand() const noexcept { return Command; }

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
  // "<seq> >>> <sender>: <the code in words>".
  void traceSent(TCSI::CTraceSource& source) override;
  // Keeps the response as the last one, then delivers as every message does.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  std::int32_t getResponse() const noexcept { return Response; }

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
  // "<seq> >>> <sender>: <the code in words>".
  void traceSent(TCSI::CTraceSource& source) override;
  std::int32_t getConfirmation() const noexcept { return Confirmation; }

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
