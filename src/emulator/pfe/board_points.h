// The simulated controller board on the machine's IIC bus and the latching
// digital input.
//
// `CIicDeviceOutputPoint` is the base of a simulated device on the IIC bus,
// registered as an `IIicDevice` under its PointId. `CNgAtmelOutputPoint` is
// the controller board: its reads deliver the lower thread's counter, taken
// from the network's LtoAbCounter, in a frame (least significant byte first);
// its exchanges answer a small command set with a memory of 64-byte pages for
// a firmware download; a write that asks for a counter reset is only traced.
// Every transfer answers in the caller's buffer and calls its callback
// before it returns. A command that does not fit its buffer or its page
// leaves the buffer as it was and is traced.
//
// `CDigitalInputPointThreadPreload` is a digital input whose read also tells
// which levels and edges the value went through since the previous read, so
// that a slowly polling thread loses no pulse: bit 0 the present level, bit 1
// "was high", bit 2 "was low", bit 3 a rising and bit 4 a falling edge.
//
// Threads: the board serves its callers one at a time under a lock of its
// own. The latch gathers bits under the network lock and is read and reset
// on the machine's thread without it.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

#include "emulator/pfe/io_points.h"

namespace PFE {

class CIicDeviceOutputPoint : public TSimPoint<IOPI::IIicDevice>, public CExpression {
 public:
  double evaluate() override { return 0.0; }
  // PointId (while it is empty) and Description.
  void resolve() override;
  void registerPoints() override;

 protected:
  CIOPoint& record() noexcept { return record_; }

 private:
  CIOPoint record_;
};

class CNgAtmelOutputPoint final : public CIicDeviceOutputPoint {
 public:
  static constexpr const char* kClassName = "NgAtmelOutputPoint";
  static constexpr std::int32_t kPageSize = 64;
  static constexpr std::int32_t kFrameSize = 8;
  const char* getClassName() const override { return kClassName; }

  // The record, then BobbinCaseCover, HookSwingPosition, LtoAbCounter and
  // LtoCSignal.
  void resolve() override;

  using CExpression::read;
  using CExpression::write;
  // The board is no memory: asking its size is a programming error.
  std::int32_t getSize() override;
  void exchange(std::uint8_t* buffer, std::int32_t length, IOPI::IStreamerClientCB* callback) override;
  // The counter frame, whatever the address.
  void read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
            IOPI::IStreamerClientCB* callback) override;
  // Traces a request to reset the counter (bit 0 of the first byte).
  void write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
             IOPI::IStreamerClientCB* callback) override;

 private:
  struct SPage {
    std::uint16_t address = 0;
    // Bytes that no download wrote read as 0.
    std::uint8_t data[kPageSize] = {};
  };

  void answerCommand(std::uint8_t* buffer, std::int32_t length);
  // Traces a command the board cannot carry out; the buffer stays.
  void refuse(const char* command, const char* why);

  CExpression* ltoAbCounter_ = nullptr;
  std::mutex lock_;
  std::int32_t lastCounter_ = 0;
  std::uint32_t counterOffset_ = 0;
  std::map<std::uint16_t, SPage> pages_;
  SPage* currentPage_ = nullptr;
  std::uint16_t byteCounter_ = 0;
};

class CDigitalInputPointThreadPreload final : public CDigitalInputPoint {
 public:
  static constexpr const char* kClassName = "DigitalInputPointThreadPreload";
  static constexpr std::uint32_t kWasHigh = 0x02;
  static constexpr std::uint32_t kWasLow = 0x04;
  static constexpr std::uint32_t kRose = 0x08;
  static constexpr std::uint32_t kFell = 0x10;
  const char* getClassName() const override { return kClassName; }

  // The value of "Value"; gathers its levels and edges in the latch.
  double evaluate() override;
  // The present level in bit 0 and the latch; the latch starts again from
  // the present level.
  bool getValue(std::int32_t& value) override;

 private:
  std::atomic<std::uint32_t> latch_{0};
};

}  // namespace PFE
