// The requests to show a message box and to close it again, the user's
// answer to a box, and a text typed on the machine (it comes from outside:
// the host link or a script). A box is known by the sequence number of the
// request that showed it.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace UICI {

class CMsgUICMessageBoxShow final : public MSGI::TMessage<CMsgUICMessageBoxShow, "CMsgUICMessageBoxShow"> {
 public:
  CMsgUICMessageBoxShow() = default;
  CMsgUICMessageBoxShow(std::int32_t boxType, std::string text) : BoxType(boxType), Text(std::move(text)) {}

  // "BoxType", then "Text", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getBoxType() const noexcept { return BoxType; }
  const std::string& getText() const noexcept { return Text; }
  // Enters the class in the message factory.
  static void registerMessage() { registerCreator(); }

  class CMsgUICMessageBoxShowSender : public MSGI::IMsgSender {
   public:
    CMsgUICMessageBoxShowSender() : IMsgSender(&channel()) {}
    // Answers the request's sequence number: the box's id.
    std::uint32_t sendMsgUICMessageBoxShow(std::int32_t boxType, const std::string& text) {
      return IMsgSender::send(new CMsgUICMessageBoxShow(boxType, text));
    }
  };

  class CMsgUICMessageBoxShowReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUICMessageBoxShowReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUICMessageBoxShow(CMsgUICMessageBoxShow& message) = 0;
  };

  std::int32_t BoxType = 0;
  std::string Text;
};

class CMsgUICMessageBoxClose final : public MSGI::TMessage<CMsgUICMessageBoxClose, "CMsgUICMessageBoxClose"> {
 public:
  CMsgUICMessageBoxClose() = default;
  explicit CMsgUICMessageBoxClose(std::int32_t boxId) : BoxId(boxId) {}

  // "BoxId", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getBoxId() const noexcept { return BoxId; }
  static void registerMessage() { registerCreator(); }

  class CMsgUICMessageBoxCloseSender : public MSGI::IMsgSender {
   public:
    CMsgUICMessageBoxCloseSender() : IMsgSender(&channel()) {}
    std::uint32_t sendMsgUICMessageBoxClose(std::int32_t boxId) {
      return IMsgSender::send(new CMsgUICMessageBoxClose(boxId));
    }
  };

  class CMsgUICMessageBoxCloseReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUICMessageBoxCloseReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUICMessageBoxClose(CMsgUICMessageBoxClose& message) = 0;
  };

  std::int32_t BoxId = 0;
};

// The user's answer to a box: its id and the button (the boxes' senders act
// on 0, cancel or closed, and 1, confirmed).
class CMsgUICMessageBoxResult final : public MSGI::TMessage<CMsgUICMessageBoxResult, "CMsgUICMessageBoxResult"> {
 public:
  CMsgUICMessageBoxResult() = default;
  CMsgUICMessageBoxResult(std::int32_t boxId, std::int32_t result) : BoxId(boxId), Result(result) {}

  // "BoxId", then "Result", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getBoxId() const noexcept { return BoxId; }
  std::int32_t getResult() const noexcept { return Result; }
  static void registerMessage() { registerCreator(); }

  class CMsgUICMessageBoxResultSender : public MSGI::IMsgSender {
   public:
    CMsgUICMessageBoxResultSender() : IMsgSender(&channel()) {}
    std::uint32_t sendMsgUICMessageBoxResult(std::int32_t boxId, std::int32_t result) {
      return IMsgSender::send(new CMsgUICMessageBoxResult(boxId, result));
    }
  };

  class CMsgUICMessageBoxResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUICMessageBoxResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUICMessageBoxResult(CMsgUICMessageBoxResult& message) = 0;
  };

  std::int32_t BoxId = 0;
  std::int32_t Result = 0;
};

class CMsgUICInput final : public MSGI::TMessage<CMsgUICInput, "CMsgUICInput"> {
 public:
  CMsgUICInput() = default;
  explicit CMsgUICInput(std::string text) : Text(std::move(text)) {}

  // "Text", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  const std::string& getText() const noexcept { return Text; }
  static void registerMessage() { registerCreator(); }

  class CMsgUICInputSender : public MSGI::IMsgSender {
   public:
    CMsgUICInputSender() : IMsgSender(&channel()) {}
    std::uint32_t sendMsgUICInput(const std::string& text) { return IMsgSender::send(new CMsgUICInput(text)); }
  };

  class CMsgUICInputReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUICInputReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUICInput(CMsgUICInput& message) = 0;
  };

  std::string Text;
};

}  // namespace UICI
