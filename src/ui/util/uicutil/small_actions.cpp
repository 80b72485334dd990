/*
 * Turns a press or touch into one effect: a channel message built from text, a value written to a
 * model, or another action run for a touch beside its widget. The message action makes its message
 * and its sender on demand and keeps both, so a later press goes straight to the send. A message
 * is kept only after its text was read without error, which leaves the next press free to start
 * over. The objects these actions hold are reference counted, and each destructor or smart pointer
 * gives back what was taken.
 */
#include "ui/util/uicutil/small_actions.h"

#include <string_view>
#include <utility>

#include "core/msgi/msg_factory.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xml_stream.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

CUIActionSendMsg::CUIActionSendMsg(std::string className, const std::string& text)
    : className_(std::move(className)), text_("<OBJECT>" + text + "</OBJECT>") {}

CUIActionSendMsg::~CUIActionSendMsg() {
  // The sender was built on the channel that the message returned, so it goes before the message
  // is released.
  sender_.reset();
  if (message_ != nullptr) message_->release();
}

namespace {

// Both tags must equal the literals in the constructor, because readContent cuts them off by
// length without comparing them.
constexpr std::string_view kOpen = "<OBJECT>";
constexpr std::string_view kClose = "</OBJECT>";

}  // namespace

// The attribute reader goes by position and wants every attribute; what
// lies between the two wrapping tags is read as the message's attributes,
// and nothing there leaves them at the class's defaults.
bool CUIActionSendMsg::readContent(MSGI::IMessage& message) const {
  // The constructor always wraps the text, so both cuts stay in range. An empty text leaves an
  // empty view, which counts as read.
  std::string_view content(text_);
  content.remove_prefix(kOpen.size());
  content.remove_suffix(kClose.size());
  if (content.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  SERI::CStringBufferReader reader(content.data(), static_cast<std::int32_t>(content.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  message.read(streamer);
  return streamer.getState() == SERI::eStateOk;
}

MSGI::IMessage* CUIActionSendMsg::makeMessage() {
  if (MSGI::IMsgFactory::instance().findCreator(className_) == nullptr) {
    traceLine(TCSI::eTraceError, "Unknown MsgName: " + className_);
    return nullptr;
  }
  MSGI::IMessage* message = MSGI::IMsgFactory::instance().create(className_);
  // This reference becomes the one behind message_ on success, and a failed read gives it back.
  message->addRef();
  if (readContent(*message)) return message;
  traceLine(TCSI::eTraceError, "Failed to load MsgContent: " + text_);
  message->release();
  return nullptr;
}

void CUIActionSendMsg::execute(float /*value*/) {
  if (message_ == nullptr) message_ = makeMessage();
  if (message_ == nullptr) return;
  if (sender_ == nullptr) sender_ = std::make_unique<CSender>(message_->getChannel());
  (void)sender_->send(message_);
}

CUIActionSelectValue::CUIActionSelectValue(UIF::CUIFValueModel* model, float value) : value_(value), model_(model) {
  if (model_ != nullptr) model_->addRef();
}

CUIActionSelectValue::~CUIActionSelectValue() {
  if (model_ != nullptr) model_->release();
}

void CUIActionSelectValue::execute(float /*value*/) {
  if (model_ != nullptr) model_->setValue(value_);
}

bool CUIActionSelectValue::create() {
  UICI::IUIAction::addRef();
  return true;
}

void CUIActionSelectValue::terminate() { UICI::IUIAction::release(); }

CUIActionBesideWidget::CUIActionBesideWidget(UICI::IUIAction* action, const char* assertSource) : action_(action) {
  TCSI::assertThat(action != nullptr, assertSource);
}

void CUIActionBesideWidget::executeAt(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t /*y*/) {
  if (widget == nullptr || action_.isNull()) return;
  const peg::PegRect& extent = widget->real();
  // With an extent of 10 to 50, x = 50 does nothing and x = 51 runs the action. The vertical
  // position plays no part.
  if (x > extent.right || x < extent.left) action_->execute(static_cast<peg::PegThing*>(widget));
}

}  // namespace UICUtil
