// A named number as a channel message: the message package's own message
// class, and the model of every other one.
#pragma once

#include <string>

#include "core/msgi/msg_class.h"

namespace MSGI {

class CMsgValue final : public TMessage<CMsgValue, "CMsgValue"> {
 public:
  CMsgValue() = default;
  CMsgValue(const std::string& name, double value) : Name(name), Value(value) {}

  // "Name", then "Value", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(IMsgReceiver& receiver) override;

  class CMsgValueSender : public IMsgSender {
   public:
    CMsgValueSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& name, double value, IMsgReceiver* receiver = nullptr,
                       bool* result = nullptr) {
      return IMsgSender::send(new CMsgValue(name, value), receiver, result);
    }
    using IMsgSender::send;
  };

  class CMsgValueReceiver : public IMsgReceiver {
   public:
    CMsgValueReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgValue& message) = 0;
  };

  std::string Name;
  double Value = 0.0;
};

}  // namespace MSGI
