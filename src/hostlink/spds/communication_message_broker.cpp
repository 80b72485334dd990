#include "hostlink/spds/communication_message_broker.h"

#include "hostlink/spds/spd_trace.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/xmlenv_stream.h"

namespace SPDS {
namespace {

// The one attribute a bridged text holds.
class CBridgedValue final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CCommunicationMessage"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  void describe(SERI::ISerContext& context) override { PARI::describeVariantSlot(context, "Message", value); }

  PARI::TVariantPtr value;
};

}  // namespace

CCommunicationMessageBroker::CCommunicationMessage::CCommunicationMessage(std::uint8_t port,
                                                                          std::int32_t second)
    : portNumber_(port), second_(second) {
  (void)port_.open(port, this);
}

CCommunicationMessageBroker::CCommunicationMessage::~CCommunicationMessage() { port_.close(); }

PARI::TVariantPtr CCommunicationMessageBroker::CCommunicationMessage::readValue(const std::string& text) {
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  SERI::CXMLENV2ObjStreamer streamer(&reader);
  CBridgedValue bridged;
  if (streamer.getState() == SERI::eStateOk) bridged.read(streamer);
  if (streamer.getState() != SERI::eStateOk) return {};
  return bridged.value;
}

void CCommunicationMessageBroker::CCommunicationMessage::onReceived() {
  for (SPDI::TReaderPtr message = port_.take(); !message.isNull(); message = port_.take()) {
    std::string text(static_cast<std::size_t>(std::max(0, message->getRemaining())), '\0');
    text.resize(static_cast<std::size_t>(
        std::max(0, message->readRaw(text.data(), static_cast<std::int32_t>(text.size())))));
    const PARI::TVariantPtr value = readValue(text);
    if (value.isNull()) {
      traceLine(TCSI::eTraceWarning, "Port " + std::to_string(portNumber_) +
                                         ": a message without a readable value is not bridged");
      continue;
    }
    (void)send(portNumber_, value.get());
  }
}

}  // namespace SPDS
