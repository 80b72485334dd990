#include "hostlink/spds/nested_channel.h"

#include <array>

#include "hostlink/spds/spd_frame.h"
#include "hostlink/spds/spd_trace.h"
#include "system/tcsi/assertion.h"

namespace SPDS {
namespace {
constexpr const char* kNestedChannelSource = "spds/defaultconfig/ccommunicationchannelprotokollport";
}

void CCommunicationChannelProtokollPort::setCarrierPort(SPDI::IProtokollPort* port) {
  TCSI::assertThat(port != nullptr, kNestedChannelSource);
  BTI::CMutexGuard guard(getMutex());
  carrier_ = port;
}

void CCommunicationChannelProtokollPort::doOpen() {
  TCSI::assertThat(carrier_ != nullptr, kNestedChannelSource);
  notifyConnected();
}

void CCommunicationChannelProtokollPort::doClose() {
  buffer_ = nullptr;
  wanted_ = 0;
  // A message half read belongs to the link that goes: the next link starts
  // on a frame boundary.
  reading_ = SPDI::TReaderPtr();
  staleOutcomes_ += sentCounts_.size();
  sentCounts_.clear();
  notifyDisconnected();
}

void CCommunicationChannelProtokollPort::doReceive(char* buffer, std::int32_t length) {
  TCSI::assertThat(buffer != nullptr && length > 0 && buffer_ == nullptr, kNestedChannelSource);
  buffer_ = buffer;
  wanted_ = length;
  serve();
}

void CCommunicationChannelProtokollPort::onReceived() {
  BTI::CMutexGuard guard(getMutex());
  serve();
}

bool CCommunicationChannelProtokollPort::isOneFrame(BTI::ITypedReader& message) {
  const std::int32_t size = message.getRemaining();
  if (size <= static_cast<std::int32_t>(kHeaderSize) || size > static_cast<std::int32_t>(kMaxFrameSize)) {
    return false;
  }
  std::array<char, kHeaderSize> head{};
  (void)message.readRaw(head.data(), static_cast<std::int32_t>(head.size()));
  message.setPosition(0);
  const CSpdFrameHeader header = CSpdFrameHeader::parse(std::string_view(head.data(), head.size()));
  return header.length == static_cast<std::uint32_t>(size) - kHeaderSize;
}

void CCommunicationChannelProtokollPort::serve() {
  if (buffer_ == nullptr || !isConnected()) return;
  if (reading_.isNull()) {
    SPDI::TReaderPtr next = carrier_->takeMessage();
    if (next.isNull()) return;
    if (!isOneFrame(*next)) {
      traceLine(TCSI::eTraceWarning,
                "A message on port 89 is not one Monitor frame: the Monitor link is dropped");
      (void)deactivate();
      return;
    }
    reading_ = next;
  }
  char* const buffer = buffer_;
  buffer_ = nullptr;
  const std::int32_t got = reading_->readRaw(buffer, wanted_);
  if (reading_->getRemaining() == 0) reading_ = SPDI::TReaderPtr();
  notifyReceived(got);
}

void CCommunicationChannelProtokollPort::doSend(const char* buffer, std::int32_t length) {
  TCSI::assertThat(buffer != nullptr && length > 0, kNestedChannelSource);
  SPDI::TWriterPtr writer = carrier_->openWriter();
  TCSI::assertThat(writer->writeRaw(buffer, length) == length, kNestedChannelSource);
  sentCounts_.push_back(length);
  // The release sends the bytes as one carrier message.
}

bool CCommunicationChannelProtokollPort::takeOutcome(std::int32_t& count) {
  if (staleOutcomes_ != 0) {
    --staleOutcomes_;
    return false;
  }
  TCSI::assertThat(!sentCounts_.empty(), kNestedChannelSource);
  count = sentCounts_.front();
  sentCounts_.pop_front();
  return true;
}

void CCommunicationChannelProtokollPort::onSent() {
  BTI::CMutexGuard guard(getMutex());
  std::int32_t count = 0;
  if (takeOutcome(count)) notifySent(count);
}

// The frame's confirmation never comes: the Monitor sender's time-out ends
// the link.
void CCommunicationChannelProtokollPort::onConnectionFailed() {
  BTI::CMutexGuard guard(getMutex());
  std::int32_t count = 0;
  (void)takeOutcome(count);
}

}  // namespace SPDS
