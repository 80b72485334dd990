#include "hostlink/adx/command_proxy.h"

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/cmd_base.h"

namespace ADX {

CCommandProxy::CCommandProxy(IDataReceivedCB* callback, CADXMsgBusClient* busClient)
    : stream_(new CADXInputStream(callback)), reader_(stream_), factory_(busClient) {}

TCommandPtr CCommandProxy::readCommand() {
  refusal_ = eResultOk;
  if (!stream_->readNextMessage() || !stream_->hasMessage()) return nullptr;
  if (stream_->wasDropped()) {
    refusal_ = eResultTooLarge;
    return nullptr;
  }
  TCommandPtr command = factory_.createCommand(*reader_, stream_->getMessageSize());
  if (!command) refusal_ = eResultBadIntegerField;
  return command;
}

void CCommandProxy::writeFrameHeader(std::uint32_t size) {
  std::string header(kFrameMagic.begin(), kFrameMagic.end());
  appendUInt32(header, size);
  stream_->write(header.data(), static_cast<std::int32_t>(header.size()), false);
}

bool CCommandProxy::sendReply(const std::string& reply) {
  writeFrameHeader(static_cast<std::uint32_t>(reply.size()));
  return stream_->write(reply.data(), static_cast<std::int32_t>(reply.size()), true);
}

bool CCommandProxy::sendNotification(const CProxyCommand& record) {
  std::string message;
  record.serialize(message);
  return sendReply(message);
}

void CCommandProxy::sendStreamReply(std::uint32_t total, const std::string& header, CCmdBase& command) {
  writeFrameHeader(total);
  stream_->write(header.data(), static_cast<std::int32_t>(header.size()), false);
  stream_->writeResponse(command, true);
}

}  // namespace ADX
