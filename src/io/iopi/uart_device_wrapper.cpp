/*
 * Carries transfers between a user on one thread and a UART point that answers on another. connect
 * acquires the point, read and write note the callback and a pending flag and start the stream,
 * and the point's completion posts an event that inRunning turns into the user's callback. The
 * pending flags decide whether a completion still counts. Until connect has found and locked the
 * point, read and write return 0.
 */
#include "io/iopi/uart_device_wrapper.h"

#include <utility>

#include "core/helpers/number_text.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopi/iopi_events.h"
#include "io/iopi/iopi_trace.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kSource = "iopi/defaultconfig/cuartdevice";

}  // namespace

CUartDevice::CUartDevice(std::string name, oxf::OMThread* thread)
    : OMReactive(thread), name_(std::move(name)) {}

CUartDevice::CUartDevice(oxf::OMThread* thread) : CUartDevice(std::string(), thread) {}

CUartDevice::~CUartDevice() {
  if (device_ == nullptr) return;
  // The point must not call us once we are gone.
  (void)device_->setCallback(nullptr);
  (void)device_->deactivate();
  // Unlocking comes last, so the next user gets the port only when it no longer calls this
  // wrapper.
  if (!device_->unlock()) traceLine(TCSI::eTraceError, "UartDevice could not be unlocked: " + name_);
}

void CUartDevice::connect() {
  // The statechart has to run before the point can call back, since completions arrive as events.
  if (!isBehaviorStarted()) startBehavior();
  acquire();
  restart();
}

void CUartDevice::acquire() {
  if (device_ == nullptr) {
    IIOPointMGR* const manager = getIOPointMGR();
    IIOPoint* const point = manager != nullptr ? manager->getIOPoint(name_) : nullptr;
    IUartDevice* const found = castToUartDevice(point);
    if (found == nullptr) {
      traceLine(TCSI::eTraceError, "Failed to find IOPoint: " + name_);
      return;
    }
    readPending_ = false;
    writePending_ = false;
    if (!found->lock()) {
      traceLine(TCSI::eTraceError, "UartDevice is locked by another one: " + name_);
      return;
    }
    // Stored only once the lock is held: a failed attempt leaves null, so the next connect tries
    // again and the destructor unlocks only what was locked here.
    device_ = found;
    (void)device_->initialize();
    (void)device_->setCallback(this);
    writer_ = device_->getStreamWriter();
    reader_ = device_->getStreamReader();
    (void)device_->activate();
  }
  (void)device_->setCallback(this);
  (void)device_->activate();
}

void CUartDevice::restart() {
  if (device_ == nullptr) return;
  (void)device_->deactivate();
  (void)device_->activate();
}

std::int32_t CUartDevice::read(char* buffer, std::uint32_t length, CUartDeviceReadCB* readCB) {
  TCSI::assertThat(!readPending_ && readCB != nullptr, kSource);
  if (device_ == nullptr) return 0;
  // Flag and callback are set before the stream is asked, because the point may complete before
  // its read returns.
  readPending_ = true;
  readCB_ = readCB;
  readCB->buffer_ = buffer;
  readCB->length_ = length;
  return reader_->read(buffer, length);
}

std::int32_t CUartDevice::write(const char* data, std::int32_t length, CUartDeviceWriteCB* writeCB) {
  TCSI::assertThat(!writePending_ && writeCB != nullptr, kSource);
  if (device_ == nullptr) return 0;
  writePending_ = true;
  writeCB_ = writeCB;
  writeCB->data_ = data;
  writeCB->length_ = length;
  return writer_->write(data, length);
}

void CUartDevice::cancelRead() {
  // With the callback gone, a completion event already queued is consumed in inRunning without
  // calling anyone.
  readCB_ = nullptr;
  restart();
  readPending_ = false;
}

void CUartDevice::cancelWrite() {
  writeCB_ = nullptr;
  restart();
  writePending_ = false;
}

void CUartDevice::disconnect() {
  if (device_ == nullptr) return;
  (void)device_->setCallback(nullptr);
  (void)device_->deactivate();
}

void CUartDevice::onError(std::int32_t /*errorCode*/) {}

void CUartDevice::onDataReceived() { post(new evIOPIUartDataReceived()); }

void CUartDevice::onDataSent() { post(new evIOPIUartDataSent()); }

void CUartDevice::post(oxf::OMEvent* ev) {
  // A refused event still belongs to this method, which deletes it before the assertion.
  if (send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kSource, __LINE__);
}

oxf::TakeEventStatus CUartDevice::inRunning(oxf::OMEvent& ev) {
  // Both completions leave the wrapper in `running`.
  if (ev.isTypeOf(evIOPIUartDataReceived_id)) {
    if (!readPending_ || readCB_ == nullptr) return oxf::eEventConsumed;
    traceTransfer(" received H'", readCB_->buffer_, readCB_->length_);
    // Cleared before the callback, which may start the next read at once; read would otherwise
    // fail its assertion.
    readPending_ = false;
    readCB_->onReadDone();
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evIOPIUartDataSent_id)) {
    if (!writePending_ || writeCB_ == nullptr) return oxf::eEventConsumed;
    traceTransfer(" sent H'", writeCB_->data_, writeCB_->length_);
    writePending_ = false;
    writeCB_->onWriteDone();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

void CUartDevice::traceTransfer(const char* word, const char* bytes, std::int64_t length) const {
  if (!TCSI::isTraceEnabled(getTraceSource(), TCSI::eTraceInfo)) return;
  std::string text = "Uartdevice: " + name_ + word;
  char hex[helpers::kNumberTextCapacity];
  for (std::int64_t i = 0; i < length; ++i) {
    // The cast keeps bytes from 0x80 up from turning negative where char is signed.
    helpers::formatHex(static_cast<unsigned char>(bytes[i]), 2, hex);
    text += hex;
    text += ' ';
  }
  traceLine(TCSI::eTraceInfo, text);
}

}  // namespace IOPI
