// The serial ports of the machine as I/O points: a UART point hands out a
// stream reader and writer and reports completed transfers and line errors
// through its callback. The rules of io/iopi/io_point.h apply.
//
// Transfers: a read asks for exactly `length` bytes; the point calls
// `onDataReceived` once all of them are in the buffer, which may happen
// before `read` returns, and `read` answers how many it delivered at once. A
// read started while another is pending replaces it: once `read` has
// returned, the point writes into the earlier buffer no more. A write hands
// the bytes over; the point calls `onDataSent` when they are taken, possibly
// before `write` returns. `deactivate` drops what the point
// holds, a pending read among it. A point that is given another callback,
// or none, calls the old one no more once `setCallback` has returned.
//
// Exclusive use: `lock` answers whether the caller now has the port to
// itself; users that want it alone (io/iopi/uart_device_wrapper.h) take it
// before they set their callback and give it back with `unlock`.
//
// Of the streams, only the operations that the system calls or implements
// are declared; their counters and settings have no user yet.
#pragma once

#include <cstdint>

#include "io/iopi/io_point.h"

namespace IOPI {

// Completions and line errors of a UART point, on the point's thread.
class IUartDeviceCB {
 public:
  enum EError : std::int32_t {
    eError_None = 0,
    eError_Parity = 1,
    eError_Frame = 2,
    eError_Overrun = 3,
    eError_Break = 4,
    eError_BufferOverflow = 5,
  };

  virtual ~IUartDeviceCB() = default;
  virtual void onError(std::int32_t errorCode) = 0;
  // Every byte of the pending read is in its buffer.
  virtual void onDataReceived() = 0;
  // The bytes of the pending write were taken.
  virtual void onDataSent() = 0;
};

// The receiving side of a UART point.
class IStreamReader {
 public:
  virtual ~IStreamReader() = default;
  // Whether a read can be started.
  virtual bool isReady() = 0;
  // Asks for exactly `length` bytes into the buffer; answers how many were
  // there at once.
  virtual std::int32_t read(char* buffer, std::uint32_t length) = 0;
};

// The sending side of a UART point.
class IStreamWriter {
 public:
  virtual ~IStreamWriter() = default;
  // Whether a write can be started.
  virtual bool isReady() = 0;
  // Hands the bytes over; answers how many were taken at once.
  virtual std::int32_t write(const char* data, std::int32_t length) = 0;
};

// The line settings of a UART point, copied by value. The system sets only
// the baud rate; the emulated points take any settings.
class CUartSettings {
 public:
  // 9600 baud, 8 data bits, everything else 0.
  void initUartSettings() noexcept { *this = CUartSettings(); }

  std::uint32_t getUartSettingsBaudrate() const noexcept { return baudrate_; }
  void setUartSettingsBaudrate(std::uint32_t baudrate) noexcept { baudrate_ = baudrate; }
  std::uint32_t getUartSettingsDataBits() const noexcept { return dataBits_; }
  void setUartSettingsDataBits(std::uint32_t dataBits) noexcept { dataBits_ = dataBits; }
  std::uint8_t getUartSettingsParity() const noexcept { return parity_; }
  void setUartSettingsParity(std::uint8_t parity) noexcept { parity_ = parity; }
  std::uint8_t getUartSettingsStopBits() const noexcept { return stopBits_; }
  void setUartSettingsStopBits(std::uint8_t stopBits) noexcept { stopBits_ = stopBits; }
  std::uint8_t getUartSettingsFlowControl() const noexcept { return flowControl_; }
  void setUartSettingsFlowControl(std::uint8_t flowControl) noexcept { flowControl_ = flowControl; }
  std::uint32_t getUartSettingsReceiveBufferSize() const noexcept { return receiveBufferSize_; }
  void setUartSettingsReceiveBufferSize(std::uint32_t size) noexcept { receiveBufferSize_ = size; }
  std::uint32_t getUartSettingsSendBufferSize() const noexcept { return sendBufferSize_; }
  void setUartSettingsSendBufferSize(std::uint32_t size) noexcept { sendBufferSize_ = size; }

 private:
  std::uint32_t baudrate_ = 9600;
  std::uint32_t dataBits_ = 8;
  std::uint8_t parity_ = 0;
  std::uint8_t stopBits_ = 0;
  std::uint8_t flowControl_ = 0;
  std::uint32_t receiveBufferSize_ = 0;
  std::uint32_t sendBufferSize_ = 0;
};

class IUartDevice : public INumericIOPoint, public virtual IIOPoint {
 public:
  virtual IStreamReader* getStreamReader() = 0;
  virtual IStreamWriter* getStreamWriter() = 0;
  // True when the caller now has the port to itself.
  virtual bool lock() { return true; }
  // None clears it.
  virtual bool setCallback(IUartDeviceCB* cb) = 0;
  virtual bool configure(CUartSettings& settings) = 0;
  virtual bool unlock() { return true; }
};

}  // namespace IOPI
