/*
 * Carries byte sequences to the foot's UART one after another and answers the sender through its
 * callback. A write stores the callback and posts an event; idle takes it, hands the bytes to the
 * stream and the chart waits in writing until the posted stream-sent event brings it back. connect
 * must have answered true before a write is dispatched, because idle uses the stream writer
 * directly.
 */
#include "regulator/asl/klv_writer.h"

#include "io/iopi/uart_device.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/uart_device_cb.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kKlvWriterSource = "asl/defaultconfig/cklvwriter";

}  // namespace

CKLVWriter::CKLVWriter(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kKlvWriterSource);
}

CKLVWriter::~CKLVWriter() = default;

bool CKLVWriter::connect() {
  device_ = findKlvUart();
  if (device_ == nullptr) return false;
  streamWriter_ = device_->getStreamWriter();
  return streamWriter_ != nullptr;
}

void CKLVWriter::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CKLVWriter::prepareTerminate(SYMI::TConfirmationTokenPtr token) {
  post(*this, new evASLDoPrepareTerminate(token), kKlvWriterSource);
}

void CKLVWriter::write(const std::uint8_t* data, std::int32_t length, IKLVWriterCB* callback) {
  // The stored callback doubles as the busy mark. It is set before the event is dispatched, so a
  // second call is caught at once, even while the chart is still idle.
  TCSI::assertThat(callback_ == nullptr && callback != nullptr, kKlvWriterSource);
  callback_ = callback;
  post(*this, new evASLWrite(data, length), kKlvWriterSource);
}

void CKLVWriter::notifyStreamSent() { post(*this, streamSent_.get(), kKlvWriterSource); }

oxf::TakeEventStatus CKLVWriter::onWriter(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLDoPrepareTerminate::kId)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CKLVWriter::onIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evASLWrite::kId)) return oxf::eEventNotConsumed;
  const auto& request = static_cast<const evASLWrite&>(ev);
  return transition(writing_, [&] {
    (void)streamWriter_->write(reinterpret_cast<const char*>(request.data), request.count);
  });
}

oxf::TakeEventStatus CKLVWriter::onWriting(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLOnStreamSent::kId)) return transition(idle_, [this] { releaseCallback(); });
  // A second write while one is on its way.
  if (ev.isTypeOf(evASLWrite::kId)) TCSI::assertionFailed(kKlvWriterSource, __LINE__);
  return oxf::eEventNotConsumed;
}

void CKLVWriter::releaseCallback() {
  // The member is cleared before the call, so the callback may itself ask for the next write
  // without meeting the busy assertion.
  IKLVWriterCB* const callback = callback_;
  callback_ = nullptr;
  if (callback != nullptr) callback->onStreamSent();
}

}  // namespace ASL
