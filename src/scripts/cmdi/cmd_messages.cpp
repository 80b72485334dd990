#include "scripts/cmdi/cmd_messages.h"

#include "core/msgi/msg_factory.h"
#include "scripts/cmdi/cmdi_trace.h"
#include "scripts/cmdi/variable_streamers.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_attribute.h"

namespace CMDI {
namespace {

// The messages a script names: plain ones (not from the class pools) of
// registered classes only. An unknown class is an error of the script, which
// then does not load; the message factory itself would stop the system.
class CScriptMessageFactory final : public SERI::IComplexTypeFactory {
 public:
  SERI::IComplexType* create(const std::string& className) override {
    if (MSGI::IMsgFactory::instance().findCreator(className) == nullptr) {
      traceLine(TCSI::eTraceError, "CMDI: no message class registered for class: " + className);
      return nullptr;
    }
    return MSGI::IMsgFactory::notPooledInstance().create(className);
  }
};

CScriptMessageFactory& scriptMessageFactory() {
  static CScriptMessageFactory factory;
  return factory;
}

// The object in the byte-stream form.
std::string toByteStream(SERI::IComplexType& object) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(object);
  writer.flush();
  return bytes;
}

// Reads the object from the byte-stream form; false when it was not read
// whole.
bool fromByteStream(const std::string& bytes, SERI::IComplexType& object) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(object);
  return streamer.getState() == SERI::eStateOk;
}

}  // namespace

// --- the receivers and the sender ---

class CCmdMsg::CSender final : public MSGI::IMsgSender {
 public:
  explicit CSender(MSGI::IMsgChannel& channel) : IMsgSender(&channel) {}
};

// Both receivers hand every message of their channel to their command on
// the thread that made them.
template <class TCommand>
class TCommandReceiver : public MSGI::IMsgReceiver {
 public:
  TCommandReceiver(TCommand& command, MSGI::IMsgChannel& channel)
      : IMsgReceiver(&channel), command_(command) {}
  void process(MSGI::IMessage& message) override { command_.onReceived(message); }

 private:
  TCommand& command_;
};

class CCmdReceiveMsg::CReceiver final : public TCommandReceiver<CCmdReceiveMsg> {
  using TCommandReceiver::TCommandReceiver;
};

class CCmdReceiveMsgToVariable::CReceiver final : public TCommandReceiver<CCmdReceiveMsgToVariable> {
  using TCommandReceiver::TCommandReceiver;
};

// --- message base ---

ACmdMessage::~ACmdMessage() { setMessage(nullptr); }

SERI::IInputStreamer& ACmdMessage::read(SERI::IInputStreamer& streamer) {
  setMessage(nullptr);
  return ICmd::read(streamer);
}

void ACmdMessage::setMessage(MSGI::IMessage* message) {
  if (message != nullptr) message->addRef();
  MSGI::IMessage* const old = message_;
  message_ = message;
  if (old != nullptr) old->release();
}

void ACmdMessage::describeMessage(SERI::ISerContext& context) {
  SERI::IComplexType* slot = message_;
  SERI::CComplexAttribute attribute("Message", &slot, &scriptMessageFactory());
  context.addComplex(attribute);
  // A message read just now: the factory makes messages only.
  if (slot != message_) setMessage(dynamic_cast<MSGI::IMessage*>(slot));
}

// --- send ---

CCmdMsg::CCmdMsg() = default;

CCmdMsg::~CCmdMsg() = default;

void CCmdMsg::onPrepare() {
  if (message_ != nullptr && sender_ == nullptr) {
    sender_ = std::make_unique<CSender>(message_->getChannel());
  }
}

void CCmdMsg::doExecute() {
  if (message_ == nullptr || sender_ == nullptr) {
    traceMessage("No Sender or Message!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  // Receivers on other threads may still read what was sent before: every
  // execution sends a copy of its own, with the values of this moment.
  MSGI::IMessage* copy = MSGI::IMsgFactory::instance().create(message_->getClassName());
  if (!fromByteStream(toByteStream(*message_), *copy)) {
    copy->deleteThis();
    traceMessage(std::string("Message not copied: ") + message_->getClassName(), TCSI::eTraceError);
    notifyFailed();
    return;
  }
  bool taken = false;
  sender_->send(copy, nullptr, &taken);
  if (taken) {
    notifySuccessful();
    return;
  }
  traceMessage(std::string("No Receiver for: ") + message_->getClassName(), TCSI::eTraceWarning);
  notifyFailed();
}

// --- wait for a message ---

CCmdReceiveMsg::CCmdReceiveMsg() = default;

CCmdReceiveMsg::~CCmdReceiveMsg() = default;

void CCmdReceiveMsg::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeMessage(context);
}

void CCmdReceiveMsg::doExecute() {
  if (!makeReceiver(receiver_, *this)) return;
  // The bound attributes hold this execution's values now.
  expected_ = toByteStream(*message_);
  if (timeoutMs > 0) startTimeout(timeoutMs);
  receiver_->attachToChannel();
}

void CCmdReceiveMsg::onReceived(MSGI::IMessage& message) {
  if (!isExecuting() || toByteStream(message) != expected_) return;
  stopListening();
  notifySuccessful();
}

void CCmdReceiveMsg::onTimeout() {
  stopListening();
  notifyFailed();
}

void CCmdReceiveMsg::onAbort() { stopListening(); }

void CCmdReceiveMsg::stopListening() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

// --- copy into variables ---

CCmdReceiveMsgToVariable::CCmdReceiveMsgToVariable() = default;

CCmdReceiveMsgToVariable::~CCmdReceiveMsgToVariable() = default;

void CCmdReceiveMsgToVariable::doExecute() {
  if (getVariableBindings().empty()) {
    traceMessage("No ALIAS-Attributes defined for Message!", TCSI::eTraceError);
    notifyFailed();
    return;
  }
  if (makeReceiver(receiver_, *this)) notifySuccessful();
}

void CCmdReceiveMsgToVariable::onReceived(MSGI::IMessage& message) {
  if (message_ == nullptr || getSession() == nullptr) return;
  if (!fromByteStream(toByteStream(message), *message_)) {
    traceMessage(std::string("Message not copied: ") + message.getClassName(), TCSI::eTraceError);
    return;
  }
  CAttributeToVariableStreamer streamer(*getSession());
  for (const auto& binding : getVariableBindings()) {
    std::string error;
    if (!streamer.copy(*binding, error)) traceMessage(error, TCSI::eTraceError);
  }
}

}  // namespace CMDI
