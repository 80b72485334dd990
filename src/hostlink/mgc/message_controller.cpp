#include "hostlink/mgc/message_controller.h"

#include "core/msgi/msg_factory.h"
#include "hostlink/mgc/mgc_events.h"
#include "hostlink/mgc/mgc_trace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xml_stream.h"
#include "system/tcsi/assertion.h"

namespace MGC {
namespace {

constexpr const char* kSenderSource = "mgc/defaultconfig/cmessagesender";
constexpr const char* kReceiverSource = "mgc/defaultconfig/cmessagereceiver";

// The messages the host names: plain ones of registered classes only. The
// message factory would stop the system for a name nobody registered.
class CHostMessageFactory final : public SERI::IComplexTypeFactory {
 public:
  SERI::IComplexType* create(const std::string& className) override {
    if (MSGI::IMsgFactory::instance().findCreator(className) == nullptr) {
      traceLine(TCSI::eTraceWarning, "No message class registered for: " + className);
      return nullptr;
    }
    return MSGI::IMsgFactory::notPooledInstance().create(className);
  }
};

CHostMessageFactory& hostMessageFactory() {
  static CHostMessageFactory factory;
  return factory;
}

// The first text of a port message; false when the message does not hold
// one whole (the reader has said so).
bool readText(BTI::ITypedReader& message, std::string& text) {
  message.readString(text);
  return message.isGood();
}

// Reads the object's attributes from the text; false (with a line naming
// what failed) when the text did not read whole. What was read stays read.
bool readAttributes(const std::string& text, SERI::IComplexType& object) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXML2ObjStreamer streamer(&reader);
  object.read(streamer);
  if (streamer.getState() == SERI::eStateOk) return true;
  const std::string why = streamer.getFailureText();
  traceLine(TCSI::eTraceError, std::string(object.getClassName()) + ": the host's text does not read" +
                                   (why.empty() ? std::string() : ": " + why));
  return false;
}

// The object's attributes as a text.
std::string writeAttributes(SERI::IComplexType& object) {
  std::string text;
  SERI::CStringBufferWriter writer(text);
  SERI::CObj2XMLStreamer streamer(&writer);
  object.write(streamer);
  writer.flush();
  return text;
}

}  // namespace

// --- injection ---

class CMessageSender::CSender::CChannelSender final : public MSGI::IMsgSender {
 public:
  CChannelSender(MSGI::IMsgChannel& channel, const void* identity) : IMsgSender(&channel), identity_(identity) {}
  const void* getIdentity() const noexcept override { return identity_; }

 private:
  const void* const identity_;
};

CMessageSender::CSender::CSender(MSGI::IMessage& message, const void* identity)
    : sender_(std::make_unique<CChannelSender>(message.getChannel(), identity)) {}

CMessageSender::CSender::~CSender() = default;

void CMessageSender::CSender::sendMessage(MSGI::IMessage& message) {
  messageName_ = message.getClassName();
  messageId_ = static_cast<std::int32_t>(sender_->send(&message));
}

void CMessageSender::CSender::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> id("MessageId", &messageId_);
  context.addSimple(id);
  SERI::CSimpleAttribute<std::string> name("MessageName", &messageName_);
  context.addSimple(name);
}

CMessageSender::CMessageSender(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, kSenderSource);
}

CMessageSender::~CMessageSender() { port_.close(); }

void CMessageSender::onConnectionFailed() {
  failed_.post<evMGCSenderSerialProtokollConnectionFailed>(*this);
}
void CMessageSender::onConnectionLost() {
  failed_.post<evMGCSenderSerialProtokollConnectionFailed>(*this);
}
void CMessageSender::onReceived() {
  received_.post<evMGCSenderSerialProtokollReceived>(*this);
}
void CMessageSender::onSent() { sent_.post<evMGCSenderSerialProtokollSent>(*this); }

oxf::TakeEventStatus CMessageSender::onInitialized(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evMGCSenderSerialProtokollReceived_id:
      received_.taken();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evMGCSenderSerialProtokollSent_id:
      sent_.taken();
      return oxf::eEventConsumed;
    case evMGCSenderSerialProtokollConnectionFailed_id:
      // Not the injector's business: the answer is lost, nothing else is.
      failed_.taken();
      return oxf::eEventNotConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

void CMessageSender::processPendingRequests() {
  for (SPDI::TReaderPtr request = port_.take(); !request.isNull(); request = port_.take()) {
    std::string text;
    if (!readText(*request, text)) {
      traceLine(TCSI::eTraceError, "CMessageSender: a request on port 6 holds no whole text");
      continue;
    }
    const std::string answer = processRequest(text);
    (void)port_.send([&answer](BTI::ITypedWriter& writer) { writer.writeString(answer); });
  }
}

std::string CMessageSender::processRequest(const std::string& text) {
  message_ = nullptr;
  const bool whole = readAttributes(text, *this);
  // Whatever the reader made belongs to this request alone.
  auto* message = static_cast<MSGI::IMessage*>(message_);
  message_ = nullptr;
  if (message != nullptr) message->addRef();
  if (message != nullptr && !whole) {
    // A message read in part would go out with values the host never gave.
    message->release();
    message = nullptr;
  }
  if (message == nullptr) {
    CSender answer;
    return writeAttributes(answer);
  }
  CSender sender(*message, this);
  sender.sendMessage(*message);
  message->release();
  return writeAttributes(sender);
}

void CMessageSender::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute message("Message", &message_, &hostMessageFactory());
  context.addComplex(message);
}

// --- registration and forwarding ---

CMessageReceiver::CReceiver::CReceiver(CMessageReceiver& owner, MSGI::IMsgChannel& channel,
                                       std::string className)
    : IMsgReceiver(&channel), owner_(owner), className_(std::move(className)) {}

std::string CMessageReceiver::CReceiver::buildText(MSGI::IMessage& message) {
  message_ = &message;
  messageId_ = static_cast<std::int32_t>(message.getSequenceNumber());
  std::string text = writeAttributes(*this);
  message_ = nullptr;
  return text;
}

void CMessageReceiver::CReceiver::forwardMessage(MSGI::IMessage& message) {
  owner_.forwardText(buildText(message), message.getClassName());
}

void CMessageReceiver::CReceiver::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute message("Message", message_);
  context.addComplex(message);
  SERI::CSimpleAttribute<std::int32_t> id("MessageId", &messageId_);
  context.addSimple(id);
}

CMessageReceiver::CMessageReceiver(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, kReceiverSource);
}

CMessageReceiver::~CMessageReceiver() {
  port_.close();
  for (auto& [name, receiver] : receivers_) receiver->detachFromChannel();
  receivers_.clear();
}

void CMessageReceiver::onConnectionFailed() {
  failed_.post<evMGCReceiverSerialProtokollConnectionFailed>(*this);
}
void CMessageReceiver::onConnectionLost() {
  failed_.post<evMGCReceiverSerialProtokollConnectionFailed>(*this);
}
void CMessageReceiver::onReceived() {
  received_.post<evMGCReceiverSerialProtokollReceived>(*this);
}
void CMessageReceiver::onSent() { sent_.post<evMGCReceiverSerialProtokollSent>(*this); }

oxf::TakeEventStatus CMessageReceiver::onInitialized(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evMGCReceiverSerialProtokollReceived_id:
      received_.taken();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evMGCReceiverSerialProtokollSent_id:
      sent_.taken();
      return oxf::eEventConsumed;
    case evMGCReceiverSerialProtokollConnectionFailed_id:
      // Registrations outlive the link: the host gets its classes again
      // when it comes back.
      failed_.taken();
      return oxf::eEventNotConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

void CMessageReceiver::processPendingRequests() {
  for (SPDI::TReaderPtr request = port_.take(); !request.isNull(); request = port_.take()) {
    std::string text;
    if (!readText(*request, text)) {
      traceLine(TCSI::eTraceError, "CMessageReceiver: a request on port 5 holds no whole text");
      continue;
    }
    processRegistration(text);
  }
}

void CMessageReceiver::processRegistration(const std::string& text) {
  // A text read in part leaves the values it did not reach as they were.
  (void)readAttributes(text, *this);
  if (messageName_.empty()) return;
  SERI::IComplexType* made = hostMessageFactory().create(messageName_);
  if (made == nullptr) return;
  auto* sample = static_cast<MSGI::IMessage*>(made);
  sample->addRef();
  auto found = receivers_.find(messageName_);
  if (found == receivers_.end()) {
    found = receivers_
                .emplace(messageName_,
                         std::make_unique<CReceiver>(*this, sample->getChannel(), messageName_))
                .first;
  }
  sample->release();
  if (register_) {
    found->second->attachToChannel();
  } else {
    found->second->detachFromChannel();
  }
}

void CMessageReceiver::forwardText(const std::string& text, const char* className) {
  if (text.size() > SPDI::kMaxPortString) {
    traceLine(TCSI::eTraceError, std::string("Message ") + className + " not forwarded: its text of " +
                                     std::to_string(text.size()) + " bytes is longer than " +
                                     std::to_string(SPDI::kMaxPortString));
    return;
  }
  (void)port_.send([&text](BTI::ITypedWriter& writer) { writer.writeString(text); });
}

CMessageReceiver::CReceiver* CMessageReceiver::findReceiver(const std::string& className) {
  const auto found = receivers_.find(className);
  return found == receivers_.end() ? nullptr : found->second.get();
}

void CMessageReceiver::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> reg("Register", &register_);
  context.addSimple(reg);
  SERI::CSimpleAttribute<std::string> name("MessageName", &messageName_);
  context.addSimple(name);
}

}  // namespace MGC
