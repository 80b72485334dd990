#include "emulator/pfe/board_points.h"

#include <algorithm>
#include <string>

#include "emulator/pfe/pfe_trace.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {

constexpr std::uint8_t kAck = 0x06;
constexpr const char kVersion[] = "A0100";

void putWord16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value & 0xFF);
  at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

// --- IIC device point ---

void CIicDeviceOutputPoint::resolve() { record_.readAttributes(*this); }

void CIicDeviceOutputPoint::registerPoints() {
  record_.registerPoint(this);
  CExpression::registerPoints();
}

// --- controller board ---

void CNgAtmelOutputPoint::resolve() {
  CIicDeviceOutputPoint::resolve();
  (void)takeInput("BobbinCaseCover");
  (void)takeInput("HookSwingPosition");
  ltoAbCounter_ = &takeInput("LtoAbCounter");
  (void)takeInput("LtoCSignal");
}

std::int32_t CNgAtmelOutputPoint::getSize() {
  TCSI::assertionFailed("pfe/defaultconfig/cngatmeloutputpoint", __LINE__);
}

void CNgAtmelOutputPoint::exchange(std::uint8_t* buffer, std::int32_t length,
                                   IOPI::IStreamerClientCB* callback) {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    if (buffer != nullptr && length > 0) answerCommand(buffer, length);
  }
  if (callback != nullptr) callback->onReadDone();
}

void CNgAtmelOutputPoint::answerCommand(std::uint8_t* buffer, std::int32_t length) {
  switch (buffer[0]) {
    case 0x40: {
      if (length < 3) return refuse("0x40", "the buffer holds no page address");
      const auto address = static_cast<std::uint16_t>(buffer[1] | (buffer[2] << 8));
      SPage& page = pages_[address];
      page.address = address;
      currentPage_ = &page;
      byteCounter_ = 0;
      buffer[0] = kAck;
      return;
    }
    case 'A':
      if (length < 5) return refuse("A", "the buffer is shorter than the version");
      std::copy(kVersion, kVersion + 5, buffer);
      return;
    case 'L':
    case 'w':
      return;  // the command byte is its own answer
    case 'M': {
      if (currentPage_ == nullptr) return refuse("M", "no page is chosen");
      const auto count = static_cast<std::int8_t>(length > 1 ? buffer[1] : 0);
      if (length < 2 || count < 0 || count > kPageSize) {
        return refuse("M", "the count lies outside 0 to 64");
      }
      if (length < std::max(5, 2 + count)) return refuse("M", "the buffer is shorter than the data");
      std::copy(buffer + 2, buffer + 2 + count, currentPage_->data);
      const std::uint32_t address = currentPage_->address;
      buffer[0] = static_cast<std::uint8_t>(count);
      putWord16(buffer + 1, address);
      putWord16(buffer + 3, address + static_cast<std::uint32_t>(count));
      return;
    }
    case 'R':
      if (currentPage_ == nullptr) return refuse("R", "no page is chosen");
      if (byteCounter_ > kPageSize - 2) return refuse("R", "the page is read to its end");
      if (length < 2) return refuse("R", "the buffer is shorter than the answer");
      buffer[0] = currentPage_->data[byteCounter_];
      buffer[1] = currentPage_->data[byteCounter_ + 1];
      byteCounter_ = static_cast<std::uint16_t>(byteCounter_ + 2);
      return;
    case 'S':
      if (length < 2) return refuse("S", "the buffer is shorter than the answer");
      buffer[1] = static_cast<std::uint8_t>(kPageSize);
      return;
    case 'e':
    case 'm':
      buffer[0] = kAck;
      return;
    default:
      return;  // an unknown command is not answered
  }
}

void CNgAtmelOutputPoint::refuse(const char* command, const char* why) {
  traceLine(TCSI::eTraceError, "'" + getName() + "': command " + command + " refused: " + why);
}

void CNgAtmelOutputPoint::read(std::int32_t, std::uint8_t* buffer, std::int32_t length,
                               IOPI::IStreamerClientCB* callback) {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    // The counter the network shows now; read like a point, without the lock.
    const auto counter = static_cast<std::int32_t>(toPointWord(ltoAbCounter_->getCachedValue()));
    std::uint32_t reported = 0;
    if (counter < lastCounter_) {
      // The board's counter wrapped round since the last read.
      counterOffset_ += 255;
      reported = counterOffset_;
      lastCounter_ = 0;
    } else {
      lastCounter_ = counter;
      reported = static_cast<std::uint32_t>(counter) + counterOffset_;
    }
    std::uint8_t frame[kFrameSize] = {0x00, 0x00, 0x10, 0x05};
    const std::uint32_t count = reported + 10000;
    putWord16(frame + 4, count & 0xFFFF);
    putWord16(frame + 6, count >> 16);
    if (buffer != nullptr && length > 0) {
      std::fill(buffer, buffer + length, 0);
      std::copy(frame, frame + std::min(length, kFrameSize), buffer);
    }
  }
  if (callback != nullptr) callback->onReadDone();
}

void CNgAtmelOutputPoint::write(std::int32_t, const std::uint8_t* data, std::int32_t length,
                                IOPI::IStreamerClientCB* callback) {
  if (data != nullptr && length > 0 && (data[0] & 0x01) != 0) {
    traceLine(TCSI::eTraceWarning, "(TODO) Reset on LTO Counter");
  }
  // The write is complete: a caller may be waiting for it.
  if (callback != nullptr) callback->onWriteDone();
}

// --- latching digital input ---

double CDigitalInputPointThreadPreload::evaluate() {
  const double now = COutputExpression::evaluate();
  const double before = getCachedValue();
  std::uint32_t bits = 0;
  if (now > 0.0) {
    bits = kWasHigh | (before == 0.0 ? kRose : 0);
  } else if (now == 0.0) {
    bits = kWasLow | (before > 0.0 ? kFell : 0);
  }
  latch_.fetch_or(bits);
  return now;
}

bool CDigitalInputPointThreadPreload::getValue(std::int32_t& value) {
  const double now = getCachedValue();
  const std::uint32_t level = toPointWord(now) & 1;
  const std::uint32_t restart = now != 0.0 ? kWasHigh : kWasLow;
  // In one step, so that no bit a propagation adds meanwhile is lost.
  const std::uint32_t latch = latch_.exchange(restart);
  value = static_cast<std::int32_t>(level | latch);
  return true;
}

}  // namespace PFE
