// Three button actions of the generated windows: sending a channel message
// that the window description names (class and content as text), setting a
// value model to a fixed value, and running an action for a touch beside a
// widget (the delete gesture of the pattern and design lists).
//
// `CUIActionSendMsg` builds its message once, at its first press, from the
// class name and the text read as the message's attributes in the attribute
// XML form; every later press sends the same message again. The name and the
// text come from window data: an unknown class or an unreadable text is
// reported on the UI's trace ("Unknown MsgName: ", "Failed to load
// MsgContent: ") and nothing is sent; the next press tries again.
//
// Threads: the screen window thread.
#pragma once

#include <memory>
#include <string>

#include "core/msgi/message.h"
#include "core/msgi/msg_channel.h"
#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIActionSendMsg : public UICI::IUIAction {
 public:
  // A plain sender on one channel.
  class CSender final : public MSGI::IMsgSender {
   public:
    explicit CSender(MSGI::IMsgChannel& channel) : IMsgSender(&channel) {}
  };

  // The text is kept wrapped in "<OBJECT>" and "</OBJECT>".
  CUIActionSendMsg(std::string className, const std::string& text);
  ~CUIActionSendMsg() override;

  using UICI::IUIAction::execute;
  void execute(float value) override;

  const std::string& getText() const noexcept { return text_; }

 private:
  // The message made and read, or none (with the trace line written).
  MSGI::IMessage* makeMessage();
  bool readContent(MSGI::IMessage& message) const;

  const std::string className_;
  const std::string text_;
  std::unique_ptr<CSender> sender_;
  MSGI::IMessage* message_ = nullptr;
};

// Sets its model to its value; nothing without a model. As a UI thing it
// holds itself from create to terminate.
class CUIActionSelectValue : public UICI::IUIThing, public UICI::IUIAction {
 public:
  CUIActionSelectValue(UIF::CUIFValueModel* model, float value);
  ~CUIActionSelectValue() override;

  using UICI::IUIAction::execute;
  void execute(float value) override;
  bool create() override;
  void terminate() override;

  UIF::CUIFValueModel* getModel() const noexcept { return model_; }
  float getValue() const noexcept { return value_; }

 private:
  const float value_;
  UIF::CUIFValueModel* const model_;
};

// Runs the held action for a position left or right of the widget; inside
// its horizontal extent (edges included) nothing happens.
class CUIActionBesideWidget : public UIF::IUIFActionPosCB {
 public:
  // Holds one reference to the action; a null one is an assertion failure
  // reported with the source path.
  CUIActionBesideWidget(UICI::IUIAction* action, const char* assertSource);
  void executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) override;

 private:
  MMU::CRcPtr<UICI::IUIAction> action_;
};

}  // namespace UICUtil
