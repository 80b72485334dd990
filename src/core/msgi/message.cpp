#include "core/msgi/message.h"

#include "core/msgi/msg_channel.h"
#include "core/msgi/msg_tracer.h"
#include "system/tcsi/assertion.h"

namespace MSGI {
namespace {

constexpr const char* kSource = "msgi/defaultconfig/imessage";

// The last number given; the next message takes the value after it.
std::int32_t gSequenceCounter = 0;

}  // namespace

IMessage::IMessage()
    : sequenceNumber_(static_cast<std::uint32_t>(OSSI::ossInterlockedIncrement(gSequenceCounter))) {}

IMessage::~IMessage() { TCSI::assertThat(refCount_ == 0, kSource); }

bool IMessage::deliverTo(IMsgReceiverList& receivers, IMsgReceiver* receiver) {
  return receivers.deliver(*this, receiver);
}

void IMessage::traceReceived(TCSI::CTraceSource& source, IMsgReceiver& receiver) {
  CMsgTracer(&source).traceReceived(*this, receiver);
}

void IMessage::traceSent(TCSI::CTraceSource& source) { CMsgTracer(&source).traceSent(*this); }

void prefetchSequenceNumber() noexcept { __builtin_prefetch(&gSequenceCounter, 1, 3); }

void IMessage::addRef() noexcept { OSSI::ossInterlockedIncrement(refCount_); }

void IMessage::release() {
  if (OSSI::ossInterlockedDecrement(refCount_) == 0) deleteThis();
}

void IMessage::onSent(IMsgChannel& channel) {
  sentChannel_.store(&channel, std::memory_order_release);
  OSSI::ossGetTimeStamp(sendTimeStamp_);
  if (channel.writesMessageLines()) {
    traceSent(channel.getTraceSource());
  }
}

void IMessage::deliverNow(IMsgReceiver& receiver) {
  receiver.process(*this);
  IMsgChannel* channel = getSentChannel();
  if (channel != nullptr && channel->writesMessageLines()) {
    traceReceived(channel->getTraceSource(), receiver);
  }
}

std::int32_t IMessage::getProcessingTime() const {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return OSSI::ossGetTimeStampDiff(sendTimeStamp_, now);
}

namespace detail {
void resetSequenceNumbers() noexcept { __atomic_store_n(&gSequenceCounter, 0, __ATOMIC_SEQ_CST); }
}  // namespace detail

}  // namespace MSGI
