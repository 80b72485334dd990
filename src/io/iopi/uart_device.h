// The serial ports of the machine as I/O points: a UART point hands out a
// stream reader and writer and reports completed transfers and line errors
// through its callback. The rules of io/iopi/io_point.h apply; the reader,
// the writer and the settings record come with the UART layer.
#pragma once

#include <cstdint>

#include "io/iopi/io_point.h"

namespace IOPI {

class IStreamReader;
class IStreamWriter;
class CUartSettings;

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
