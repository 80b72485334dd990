#include "regulator/asl/klv_reader.h"

#include <string>

#include "io/iopi/uart_device.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/uart_device_cb.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kKlvReaderSource = "asl/defaultconfig/cklvreader";

constexpr std::array<const char*, CKLVReader::kErrorKinds> kErrorKindTexts = {
    "IOPI::IUartDeviceCB::eError_None!",    "IOPI::IUartDeviceCB::eError_Parity!",
    "IOPI::IUartDeviceCB::eError_Frame!",   "IOPI::IUartDeviceCB::eError_Overrun!",
    "IOPI::IUartDeviceCB::eError_Break!",   "IOPI::IUartDeviceCB::eError_BufferOverflow!",
};

std::int32_t knownKind(std::int32_t kind) { return kind >= 1 && kind < CKLVReader::kErrorKinds ? kind : 0; }

}  // namespace

CKLVReader::CKLVReader(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kKlvReaderSource);
}

CKLVReader::~CKLVReader() = default;

bool CKLVReader::connect() {
  device_ = findKlvUart();
  if (device_ == nullptr) return false;
  streamReader_ = device_->getStreamReader();
  return streamReader_ != nullptr;
}

void CKLVReader::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

void CKLVReader::prepareTerminate(SYMI::TConfirmationTokenPtr token) { post(new evASLDoPrepareTerminate(token)); }

void CKLVReader::post(oxf::OMEvent* event) { ASL::post(*this, event, kKlvReaderSource); }

void CKLVReader::read(std::uint8_t* buffer, std::int32_t length, IKLVReaderCB* callback, std::uint32_t timeoutMs) {
  TCSI::assertThat(callback != nullptr, kKlvReaderSource);
  callback_ = callback;
  timeoutMs_ = timeoutMs;
  post(new evASLRead(buffer, length));
}

void CKLVReader::notifyStreamReceived() { post(streamReceived_.get()); }

void CKLVReader::onUartError(std::int32_t kind) {
  post(streamErrors_[static_cast<std::size_t>(knownKind(kind))].get());
}

void CKLVReader::resetUartDevice() { post(new evASLResetUartDevice()); }

void CKLVReader::startTimeoutTimer() { startCyclic(timeoutMs_); }

void CKLVReader::stopTimeoutTimer() { stop(); }

void CKLVReader::onTimerExpired() { post(new evASLTimeElapsed()); }

void CKLVReader::onTimeout(MSGI::CMsgTimer& /*message*/) { onTimerExpired(); }

oxf::TakeEventStatus CKLVReader::onReader(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLResetUartDevice::kId)) {
    return transition(reader_, [this] {
      stopTimeoutTimer();
      doResetUartDevice();
    });
  }
  if (ev.isTypeOf(evASLStreamErrorOccurred::kId)) {
    const std::int32_t kind = static_cast<const evASLStreamErrorOccurred&>(ev).error;
    return transition(reader_, [this, kind] {
      stopTimeoutTimer();
      handleStreamError(kind);
    });
  }
  if (ev.isTypeOf(evASLDoPrepareTerminate::kId)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CKLVReader::onIdle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evASLRead::kId)) return oxf::eEventNotConsumed;
  const auto& request = static_cast<const evASLRead&>(ev);
  return transition(reading_, [&] {
    pendingLength_ = request.count;
    (void)streamReader_->read(reinterpret_cast<char*>(request.buffer), static_cast<std::uint32_t>(request.count));
  });
}

oxf::TakeEventStatus CKLVReader::onReading(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evASLOnStreamReceived::kId)) return transition(idle_, [this] { onStreamRead(); });
  if (ev.isTypeOf(evASLTimeElapsed::kId)) return transition(idle_, [this] { onTimeout(); });
  // A second read while one is pending.
  if (ev.isTypeOf(evASLRead::kId)) TCSI::assertionFailed(kKlvReaderSource, __LINE__);
  return oxf::eEventNotConsumed;
}

void CKLVReader::onStreamRead() {
  streamErrorCounter_ = 0;
  position_ += pendingLength_;
  if (position_ != lastPosition_) {
    if (isTraceEnabled(TCSI::eTraceInfo)) {
      openLine(TCSI::eTraceInfo)->writeCString(" itsIStreamReader->getPos() = ").writeLong(position_);
    }
    lastPosition_ = position_;
  }
  IKLVReaderCB* const callback = callback_;
  callback_ = nullptr;
  if (callback != nullptr) {
    callback->onStreamRead();
  } else {
    traceLine(TCSI::eTraceInfo, " CKLVReader::onStreamRead gekommen, obwohl CB 0 ist!");
  }
}

void CKLVReader::onTimeout() {
  traceLine(TCSI::eTraceInfo, " CKLVReader::onTimeout gekommen!");
  resetUartDevice();
  IKLVReaderCB* const callback = callback_;
  callback_ = nullptr;
  if (callback != nullptr) callback->onTimeout();
}

void CKLVReader::handleStreamError(std::int32_t kind) {
  resetUartDevice();
  TCSI::assertThat(configuration_ != nullptr, kKlvReaderSource);
  const std::uint16_t maximum = configuration_->getStreamErrorRetryCounterMax();
  IKLVReaderCB* const callback = callback_;
  callback_ = nullptr;
  if (maximum > streamErrorCounter_) {
    if (callback != nullptr) callback->onStreamError(true);
    reportUartError(kind, 0);
    ++streamErrorCounter_;
  } else {
    if (callback != nullptr) callback->onStreamError(false);
    reportUartError(kind, 1);
    streamErrorCounter_ = 0;
  }
}

std::string CKLVReader::errorText(std::int32_t kind) {
  return std::string("Error: KLV Serial Interface: ") + kErrorKindTexts[static_cast<std::size_t>(knownKind(kind))];
}

void CKLVReader::reportUartError(std::int32_t kind, std::int32_t severity) {
  const std::string text = errorText(kind);
  EXMI::raise(new EXMI::CVYX_HwError(text, severity));
  traceLine(severity == 0 ? TCSI::eTraceWarning : TCSI::eTraceError, "Exception occurred: " + text);
}

void CKLVReader::doResetUartDevice() {
  traceLine(TCSI::eTraceInfo, "doResetUartDevice");
  (void)device_->deactivate();
  TCSI::assertThat(device_->initialize(), kKlvReaderSource);
}

}  // namespace ASL
