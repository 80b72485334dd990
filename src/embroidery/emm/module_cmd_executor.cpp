#include "embroidery/emm/module_cmd_executor.h"

#include <cstring>
#include <utility>

#include "embroidery/emm/emm_events.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emm/module_wire.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"

namespace EMM {
namespace {

constexpr const char* kSource = "emm/defaultconfig/cmodulecmdexecutor";

}  // namespace

// ---------------------------------------------------------------- device

CModuleCmdExecutor::CUartDevice::CUartDevice(oxf::OMThread* thread)
    : IMsgReceiverThread(thread), pointName_(kModulePointName) {
  settings_.initUartSettings();
  settings_.setUartSettingsBaudrate(kModuleBaudrate);
}

CModuleCmdExecutor::CUartDevice::~CUartDevice() {
  if (point_ == nullptr) return;
  // The callback goes with the executor: the point must not call it again.
  (void)point_->setCallback(nullptr);
  reset();
  release();
}

bool CModuleCmdExecutor::CUartDevice::connect() {
  if (point_ != nullptr) return true;
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return false;
  IOPI::IUartDevice* const found = IOPI::castToUartDevice(points->getIOPoint(pointName_));
  if (found == nullptr || !found->lock()) return false;
  point_ = found;
  enable();
  (void)point_->configure(settings_);
  reset();
  IOPI::IStreamReader* const reader = point_->getStreamReader();
  IOPI::IStreamWriter* const writer = point_->getStreamWriter();
  if (isReady() && reader != nullptr && reader->isReady() && writer != nullptr && writer->isReady()) return true;
  release();
  return false;
}

void CModuleCmdExecutor::CUartDevice::startRead(char* buffer, std::int32_t length) {
  (void)point_->getStreamReader()->read(buffer, static_cast<std::uint32_t>(length));
}

void CModuleCmdExecutor::CUartDevice::setCallback(IOPI::IUartDeviceCB* callback) {
  if (point_ == nullptr) TCSI::assertionFailed(kSource, __LINE__);
  reset();
  (void)point_->setCallback(callback);
  if (!isReady()) TCSI::assertionFailed(kSource, __LINE__);
}

void CModuleCmdExecutor::CUartDevice::write(const char* data, std::int32_t length) {
  (void)point_->getStreamWriter()->write(data, length);
}

void CModuleCmdExecutor::CUartDevice::onMessage(EBYI::CMsgEBYSetUartDeviceBaudrate& message) {
  if (message.getUartDeviceName() != pointName_) return;
  const std::int32_t baudrate = message.getBaudrate();
  if (baudrate < kMinBaudrate || baudrate > kMaxBaudrate) {
    traceLine(TCSI::eTraceError, "Baud rate " + std::to_string(baudrate) + " for " + pointName_ +
                                     " refused: it must lie within " + std::to_string(kMinBaudrate) + " to " +
                                     std::to_string(kMaxBaudrate) + "; the rate stays " +
                                     std::to_string(settings_.getUartSettingsBaudrate()));
    return;
  }
  settings_.setUartSettingsBaudrate(static_cast<std::uint32_t>(baudrate));
  if (point_ != nullptr) (void)point_->configure(settings_);
}

void CModuleCmdExecutor::CUartDevice::enable() {
  initialized_ = point_->initialize();
  active_ = point_->activate();
}

void CModuleCmdExecutor::CUartDevice::reset() {
  (void)point_->deactivate();
  active_ = point_->activate();
}

void CModuleCmdExecutor::CUartDevice::release() {
  (void)point_->unlock();
  point_ = nullptr;
  initialized_ = false;
  active_ = false;
}

// ---------------------------------------------------------------- callback

CModuleCmdExecutor::CUartCallback::CUartCallback(CModuleCmdExecutor& executor, oxf::OMThread* thread)
    : OMReactive(thread), executor_(executor) {}

void CModuleCmdExecutor::CUartCallback::onError(std::int32_t errorCode) { post(new evEMMUartError(errorCode)); }

void CModuleCmdExecutor::CUartCallback::onDataReceived() { post(new evEMMUartReceive()); }

void CModuleCmdExecutor::CUartCallback::post(oxf::OMEvent* ev) {
  if (send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kSource, __LINE__);
}

oxf::TakeEventStatus CModuleCmdExecutor::CUartCallback::inIdle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evEMMUartReceive_id)) return transition(idle_, [this] { executor_.publishReply(); });
  if (ev.isTypeOf(evEMMUartError_id)) {
    const std::int32_t code = static_cast<evEMMUartError&>(ev).getErrorCode();
    return transition(idle_, [this, code] { executor_.onUartError(code); });
  }
  return oxf::eEventNotConsumed;
}

// ---------------------------------------------------------------- executor

CModuleCmdExecutor::CModuleCmdExecutor(oxf::OMThread* thread) : IMsgReceiverThread(thread) {
  TCSI::assertThat(thread != nullptr, kSource);
  callback_ = std::make_unique<CUartCallback>(*this, thread);
  device_ = std::make_unique<CUartDevice>(thread);
}

CModuleCmdExecutor::~CModuleCmdExecutor() {
  // The device first: it takes the callback back from the point.
  device_.reset();
  callback_.reset();
}

void CModuleCmdExecutor::initialize(SYMI::TConfirmationTokenPtr token) {
  const bool started = callback_->isBehaviorStarted() || callback_->startBehavior();
  if (!started || !device_->connect()) token->confirmFatalError();
}

void CModuleCmdExecutor::execute(EBYI::CMsgEBYSendData& request) {
  const std::int32_t responseSize = request.getResponseSize();
  const std::string& data = request.getDataToSend();
  if (responseSize < 1 || responseSize > kMaxTransferSize || data.size() > kMaxTransferSize) {
    traceLine(TCSI::eTraceError, "Request refused: ResponseSize " + std::to_string(responseSize) + ", DataToSend " +
                                     std::to_string(data.size()) + " bytes; each must lie within 1 to " +
                                     std::to_string(kMaxTransferSize) + " (no bytes to send: only a read)");
    return;
  }
  if (!device_->hasPoint()) {
    traceLine(TCSI::eTraceError, "Request dropped: the point " + device_->getPointName() + " is not connected");
    return;
  }
  sendData_ = data;
  if (sendData_.empty()) {
    // No reset: the module's reply may be in the point already, and a reset
    // would drop it. The callback stays registered from the exchange before.
    device_->startRead(clearReceiveBuffer(responseSize), responseSize);
    return;
  }
  // A point may complete the read inside the write, on this thread, and the
  // callback then posts to this thread's queue, whose lines the requester's
  // post has just taken: asked for now, they come over while the point works.
  callback_->getReactiveThread()->prepareQueueing();
  device_->setCallback(callback_.get());
  device_->startRead(clearReceiveBuffer(responseSize), responseSize);
  device_->write(sendData_.data(), static_cast<std::int32_t>(sendData_.size()));
}

char* CModuleCmdExecutor::clearReceiveBuffer(std::int32_t responseSize) {
  // The other buffer: a read still pending from the request before may be
  // filling the present one from the point's thread until the next read
  // replaces it. The point let go of the other one when that read started.
  receiving_ = 1 - receiving_;
  receiveLength_ = responseSize;
  char* const buffer = receiveBuffers_[receiving_].data();
  std::memset(buffer, 0, static_cast<std::size_t>(responseSize));
  return buffer;
}

void CModuleCmdExecutor::onUartError(std::int32_t /*errorCode*/) {}

void CModuleCmdExecutor::publishReply() {
  (void)send(std::string(receiveBuffers_[receiving_].data(), static_cast<std::size_t>(receiveLength_)));
}

}  // namespace EMM
