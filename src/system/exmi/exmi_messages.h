// The channel message that raises an exception: for parts that know a fault
// only by its numbers and text (scripts, the host), and for parts that would
// rather send than call the exception manager.
//
// Delivery raises before it delivers: when the channel hands the message to
// its receivers, the exception manager (when there is one) first gets a
// `CVYX_Info` of the message's ID, Severity and Info, on the delivering
// thread; the receivers then get the message as any other. Delivery happens
// once per send, so each send raises once; a message held back during
// start-up raises when delivery starts.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace EXMI {

class CMsgEXMThrowException final
    : public MSGI::TMessage<CMsgEXMThrowException, "CMsgEXMThrowException"> {
 public:
  // ID and Severity 0, Info empty, until the attributes are read.
  CMsgEXMThrowException() = default;
  CMsgEXMThrowException(std::int32_t typeId, std::int32_t severity, const std::string& info)
      : ID(typeId), Severity(severity), Info(info) {}

  // "ID", "Severity", "Info", all mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Hands the exception to the manager, then offers the message.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  class CMsgEXMThrowExceptionSender : public MSGI::IMsgSender {
   public:
    CMsgEXMThrowExceptionSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t typeId, std::int32_t severity, const std::string& info) {
      return IMsgSender::send(new CMsgEXMThrowException(typeId, severity, info));
    }
    using IMsgSender::send;
  };

  class CMsgEXMThrowExceptionReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgEXMThrowExceptionReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgEXMThrowException& message) = 0;
  };

  std::int32_t ID = 0;
  std::int32_t Severity = 0;
  std::string Info;
};

}  // namespace EXMI
