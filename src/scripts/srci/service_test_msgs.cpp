#include "scripts/srci/service_test_msgs.h"

#include <array>
#include <atomic>
#include <string_view>

#include "serialization/bti/mutex.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/trace_source.h"

namespace SRCI {
namespace {

// Guarded by the lock of the CMsgSRCTestResponse channel.
std::int32_t gLastTestResponse = 0;

constinit std::atomic<void (*)()> gAfterLastResponseRead{nullptr};

template <std::size_t N>
std::string textOf(const std::array<std::string_view, N>& texts, std::int32_t code) {
  if (code >= 0 && static_cast<std::size_t>(code) < N) return std::string(texts[static_cast<std::size_t>(code)]);
  return "unknown value " + std::to_string(code);
}

void traceSentCode(TCSI::CTraceSource& source, MSGI::IMessage& message, const std::string& text) {
  const MSGI::IMsgSender* sender = message.getSender();
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindProcessing)
      ->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString(" >>> ")
      .writeString(sender != nullptr ? sender->getName() : std::string())
      .writeCString(": ")
      .writeString(text);
}

}  // namespace

std::string getTestCommandText(std::int32_t command) {
  static constexpr std::array<std::string_view, 3> kTexts{"Start", "Step", "Stop"};
  return textOf(kTexts, command);
}

std::string getTestResponseText(std::int32_t response) {
  static constexpr std::array<std::string_view, 5> kTexts{"Not yet started", "Running", "Stepping",
                                                          "Passed", "Failed"};
  return textOf(kTexts, response);
}

std::string getTestConfirmationText(std::int32_t confirmation) {
  static constexpr std::array<std::string_view, 2> kTexts{"OK", "Cancelled"};
  return textOf(kTexts, confirmation);
}

std::int32_t getLastTestResponse() {
  std::int32_t last = 0;
  {
    BTI::CMutexGuard guard(CMsgSRCTestResponse::channel().getLock());
    last = gLastTestResponse;
  }
  if (void (*hook)() = gAfterLastResponseRead.load(std::memory_order_acquire)) hook();
  return last;
}

namespace detail {
void resetLastTestResponse() {
  BTI::CMutexGuard guard(CMsgSRCTestResponse::channel().getLock());
  gLastTestResponse = 0;
}

void setAfterLastResponseReadHook(void (*hook)()) noexcept {
  gAfterLastResponseRead.store(hook, std::memory_order_release);
}
}  // namespace detail

void registerCMsgSRCTestCommand() { CMsgSRCTestCommand::registerCreator(); }
void registerCMsgSRCTestResponse() { CMsgSRCTestResponse::registerCreator(); }
void registerCMsgSRCTestUserConfirmed() { CMsgSRCTestUserConfirmed::registerCreator(); }

void CMsgSRCTestCommand::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> command("Command", &Command);
  context.addSimple(command);
}

void CMsgSRCTestCommand::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestCommandReceiver&>(receiver).onMessage(*this);
}

void CMsgSRCTestCommand::traceSent(TCSI::CTraceSource& source) {
  traceSentCode(source, *this, getTestCommandText(Command));
}

void CMsgSRCTestResponse::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> response("Response", &Response);
  context.addSimple(response);
}

void CMsgSRCTestResponse::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestResponseReceiver&>(receiver).onMessage(*this);
}

void CMsgSRCTestResponse::traceSent(TCSI::CTraceSource& source) {
  traceSentCode(source, *this, getTestResponseText(Response));
}

bool CMsgSRCTestResponse::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // The channel delivers under its lock: the last response is written there.
  gLastTestResponse = Response;
  return IMessage::deliverTo(receivers, receiver);
}

void CMsgSRCTestUserConfirmed::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> confirmation("Confirmation", &Confirmation);
  context.addSimple(confirmation);
}

void CMsgSRCTestUserConfirmed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgSRCTestUserConfirmedReceiver&>(receiver).onMessage(*this);
}

void CMsgSRCTestUserConfirmed::traceSent(TCSI::CTraceSource& source) {
  traceSentCode(source, *this, getTestConfirmationText(Confirmation));
}

}  // namespace SRCI
