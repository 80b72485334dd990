#include "emulator/pfe/uart_point.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "emulator/pfe/pfe_trace.h"

namespace PFE {

// --- transmit stream ---

CUartOutputPoint::CStreamWriter::CStreamWriter() : buffer_(new std::uint8_t[kBufferSize]) {}

CUartOutputPoint::CStreamWriter::~CStreamWriter() {
  if (point_ != nullptr && point_->writer_ == this) point_->writer_ = nullptr;
}

std::int32_t CUartOutputPoint::CStreamWriter::write(const char* data, std::int32_t length) {
  const oxf::OMOSMutexGuard guard(lock_);
  if (length < 0 || (length > 0 && data == nullptr)) {
    traceLine(TCSI::eTraceError, "UART write refused: no bytes given");
    return -1;
  }
  const auto count = static_cast<std::size_t>(length);
  if (count > kBufferSize - writeIndex_) {
    traceLine(TCSI::eTraceError, "UART write refused: " + std::to_string(count) + " bytes do not fit behind the " +
                                       std::to_string(writeIndex_ - takeIndex_) + " the device has not taken");
    return -1;
  }
  if (count > 0) std::memcpy(buffer_.get() + writeIndex_, data, count);
  writeIndex_ += count;
  if (point_ != nullptr) {
    if (IOPI::IUartDeviceCB* callback = point_->callback()) callback->onDataSent();
  }
  onWritten(length);
  return length;
}

std::int32_t CUartOutputPoint::CStreamWriter::take(std::uint8_t* destination, std::int32_t length) {
  const oxf::OMOSMutexGuard guard(lock_);
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), writeIndex_ - takeIndex_);
  if (count > 0) std::memcpy(destination, buffer_.get() + takeIndex_, count);
  takeIndex_ += count;
  // Everything taken: the next write starts at the front again.
  if (takeIndex_ == writeIndex_) takeIndex_ = writeIndex_ = 0;
  return static_cast<std::int32_t>(count);
}

std::vector<std::uint8_t> CUartOutputPoint::CStreamWriter::takeAll() {
  const oxf::OMOSMutexGuard guard(lock_);
  std::vector<std::uint8_t> bytes(writeIndex_ - takeIndex_);
  (void)take(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  return bytes;
}

void CUartOutputPoint::CStreamWriter::clear() {
  const oxf::OMOSMutexGuard guard(lock_);
  takeIndex_ = writeIndex_ = 0;
}

// --- receive stream ---

CUartOutputPoint::CStreamReader::CStreamReader() : buffer_(new std::uint8_t[kBufferSize]) {}

CUartOutputPoint::CStreamReader::~CStreamReader() {
  if (point_ != nullptr && point_->reader_ == this) point_->reader_ = nullptr;
}

std::size_t CUartOutputPoint::CStreamReader::copyOut(char* destination, std::size_t copied, std::size_t wanted) {
  while (copied < wanted && readIndex_ < fillIndex_) {
    destination[copied++] = static_cast<char>(buffer_[readIndex_++]);
  }
  return copied;
}

void CUartOutputPoint::CStreamReader::emptyWhenRead() {
  if (readIndex_ != fillIndex_) return;
  readIndex_ = fillIndex_ = 0;
  overrun_ = false;
}

void CUartOutputPoint::CStreamReader::reportReceived() {
  if (point_ == nullptr) return;
  if (IOPI::IUartDeviceCB* callback = point_->callback()) callback->onDataReceived();
}

std::int32_t CUartOutputPoint::CStreamReader::read(char* destination, std::uint32_t length) {
  const oxf::OMOSMutexGuard guard(lock_);
  const std::size_t copied = copyOut(destination, 0, length);
  std::int32_t result = -1;
  if (copied == length) {
    reportReceived();
    emptyWhenRead();
    result = static_cast<std::int32_t>(length);
  } else {
    pendingDestination_ = destination;
    delivered_ = copied;
    pendingLength_ = length;
    pending_ = true;
  }
  onRead(result);
  return result;
}

std::size_t CUartOutputPoint::CStreamReader::available() {
  const oxf::OMOSMutexGuard guard(lock_);
  return fillIndex_ - readIndex_;
}

void CUartOutputPoint::CStreamReader::reset() {
  const oxf::OMOSMutexGuard guard(lock_);
  readIndex_ = fillIndex_ = 0;
  overrun_ = false;
  pendingDestination_ = nullptr;
  delivered_ = pendingLength_ = 0;
  pending_ = false;
}

std::int32_t CUartOutputPoint::CStreamReader::feed(const std::uint8_t* bytes, std::int32_t length) {
  const oxf::OMOSMutexGuard guard(lock_);
  if (length <= 0) return length;
  const auto count = static_cast<std::size_t>(length);
  const std::size_t fits = std::min(count, kBufferSize - fillIndex_);
  std::memcpy(buffer_.get() + fillIndex_, bytes, fits);
  fillIndex_ += fits;
  if (fits < count && !overrun_) {
    overrun_ = true;
    traceLine(TCSI::eTraceError, "UART receive stream full: " + std::to_string(count - fits) +
                                       " answer bytes dropped, the machine has not read the " +
                                       std::to_string(fillIndex_ - readIndex_) + " before them");
  }
  if (!pending_ || count != pendingLength_) {
    pending_ = false;
    return length;
  }
  delivered_ = copyOut(pendingDestination_, delivered_, pendingLength_);
  if (delivered_ == pendingLength_) {
    pending_ = false;
    delivered_ = 0;
    pendingDestination_ = nullptr;
    reportReceived();
  }
  emptyWhenRead();
  return length;
}

// --- point ---

CUartOutputPoint::~CUartOutputPoint() {
  if (writer_ != nullptr && writer_->point_ == this) writer_->point_ = nullptr;
  if (reader_ != nullptr && reader_->point_ == this) reader_->point_ = nullptr;
}

void CUartOutputPoint::resolve() { record().readAttributes(*this); }

void CUartOutputPoint::registerPoints() {
  record().registerPoint(this);
  CExpression::registerPoints();
}

bool CUartOutputPoint::setCallback(IOPI::IUartDeviceCB* callback) {
  // The one registered already (a link sets its callback again before each
  // exchange): nothing changes, and there is no old one to wait for.
  if (callback_.load(std::memory_order_acquire) == callback) return true;
  // Under both locks, so that no stream is still calling the old callback
  // once this returns.
  if (writer_ != nullptr) writer_->lock_.lock();
  if (reader_ != nullptr) reader_->lock_.lock();
  callback_.store(callback, std::memory_order_release);
  if (reader_ != nullptr) reader_->lock_.unlock();
  if (writer_ != nullptr) writer_->lock_.unlock();
  return true;
}

bool CUartOutputPoint::deactivate() {
  if (writer_ != nullptr) writer_->clear();
  if (reader_ != nullptr) reader_->reset();
  return TSimNumericPoint<IOPI::IUartDevice>::deactivate();
}

void CUartOutputPoint::connectStream(CStreamWriter& writer) {
  if (writer_ != nullptr) writer_->point_ = nullptr;
  writer_ = &writer;
  writer.point_ = this;
}

void CUartOutputPoint::connectStream(CStreamReader& reader) {
  if (reader_ != nullptr) reader_->point_ = nullptr;
  reader_ = &reader;
  reader.point_ = this;
}

// --- device ---

CUartDevicePoint::CUartDevicePoint() {
  connectStream(static_cast<CUartOutputPoint::CStreamWriter&>(*this));
  connectStream(static_cast<CUartOutputPoint::CStreamReader&>(*this));
}

CUartDevicePoint::~CUartDevicePoint() = default;

}  // namespace PFE
