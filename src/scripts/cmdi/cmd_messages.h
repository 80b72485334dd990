// The commands through which a script talks to the subsystems over their
// channel messages: send a message, wait for a message equal to a given one,
// and copy the attributes of every received message of a class into session
// variables.
//
// Each command carries one message object of any class registered with the
// message factory, written in the script as the nested object "Message" with
// the class in its type mark. A class that nobody registered makes the
// script fail to load (with a line naming it), never the process stop. The
// command holds one reference to its message and drops it when it goes.
//
// Messages compare and copy in the byte-stream form: class name, object id,
// version and every attribute in describe order.
//
// Threads: everything runs on the session's thread. Senders and receivers
// are made there; receivers take their messages there, one at a time,
// between the session's other events. A message once sent is read by the
// receivers' threads and is never changed again: what `CCmdMsg` sends is a
// fresh copy of its message at every execution.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/msg_channel.h"
#include "scripts/cmdi/cmd.h"

namespace CMDI {

// Base of the commands that carry a message.
class ACmdMessage : public ICmd {
 public:
  // Drops the reference to the message.
  ~ACmdMessage() override;
  // A command read again starts without its old message.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;

  MSGI::IMessage* getMessage() const noexcept { return message_; }
  // Holds the message (a reference is added; the old one is dropped).
  void setMessage(MSGI::IMessage* message);

 protected:
  // "Message": the message, made by class name when read.
  void describeMessage(SERI::ISerContext& context);
  // Makes the command's receiver on the message's channel (on this, the
  // session's, thread) unless it has one; without a message the command
  // fails after "No Message!" and the answer is false.
  template <class TReceiver, class TCommand>
  bool makeReceiver(std::unique_ptr<TReceiver>& receiver, TCommand& command) {
    if (receiver != nullptr) return true;
    if (message_ == nullptr) {
      traceMessage("No Message!", TCSI::eTraceError);
      notifyFailed();
      return false;
    }
    receiver = std::make_unique<TReceiver>(command, message_->getChannel());
    return true;
  }

  MSGI::IMessage* message_ = nullptr;
};

// Sends its message (with the values of bound variables at the moment of
// execution) to every receiver of its channel; succeeds when one took it,
// else fails after "No Receiver for: <class>" (Warning).
class CCmdMsg final : public ACmdMessage {
 public:
  class CSender;

  CCmdMsg();
  ~CCmdMsg() override;
  const char* getClassName() const override { return "CCmdMsg"; }
  // "Message".
  void describe(SERI::ISerContext& context) override { describeMessage(context); }
  // Makes the sender on the message's channel.
  void onPrepare() override;
  void doExecute() override;

 private:
  std::unique_ptr<CSender> sender_;
};

// Waits for a message equal to its own (bound attributes take their
// variables' values first); succeeds on the first one, fails after
// "TimeoutMs" (when positive) without a line of its own; 0 or less waits
// without limit. Messages sent before it waits are not seen.
class CCmdReceiveMsg final : public ACmdMessage {
 public:
  class CReceiver;

  CCmdReceiveMsg();
  ~CCmdReceiveMsg() override;
  const char* getClassName() const override { return "CCmdReceiveMsg"; }
  // "TimeoutMs" (mandatory), "Message".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onTimeout() override;
  // Stops listening.
  void onAbort() override;
  // A message of the class arrived (the session's thread).
  void onReceived(MSGI::IMessage& message);

  std::int32_t timeoutMs = 0;

 private:
  void stopListening();

  std::unique_ptr<CReceiver> receiver_;
  // The awaited message in the byte-stream form, taken at the execution.
  std::string expected_;
};

// From its first execution until it goes: every received message of its
// class is copied into its own message, and each attribute that the script
// bound to a variable ("alias") is written into that variable. The command
// itself succeeds at once; it fails without bound attributes or message.
class CCmdReceiveMsgToVariable final : public ACmdMessage {
 public:
  class CReceiver;

  CCmdReceiveMsgToVariable();
  ~CCmdReceiveMsgToVariable() override;
  const char* getClassName() const override { return "CCmdReceiveMsgToVariable"; }
  // "Message".
  void describe(SERI::ISerContext& context) override { describeMessage(context); }
  // The bindings work the other way: nothing is copied into the message.
  bool resolveVariables() override { return true; }
  void doExecute() override;
  // A message of the class arrived (the session's thread).
  void onReceived(MSGI::IMessage& message);

 private:
  std::unique_ptr<CReceiver> receiver_;
};

}  // namespace CMDI
