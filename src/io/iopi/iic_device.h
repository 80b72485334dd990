// The machine's IIC bus to its EEPROM as an I/O point ("IO_IicDevice"), and
// the callback through which it reports the end of each transfer.
//
// A transfer is started with `read` or `write` and ends with exactly one call
// of the callback: `onReadDone` or `onWriteDone` when it succeeded, `onError`
// when it failed. The callback may come on any thread, also inside the
// starting call; its implementer only records the outcome and signals.
#pragma once

#include <cstdint>

#include "io/iopi/io_point.h"

namespace IOPI {

class IStreamerClientCB {
 public:
  virtual ~IStreamerClientCB() = default;
  // The transfer failed, with the bus's error code.
  virtual void onError(std::int32_t code) = 0;
  virtual void onReadDone() = 0;
  virtual void onWriteDone() = 0;
};

class IIicDevice : public virtual IIOPoint {
 public:
  // The device's size in bytes.
  virtual std::int32_t getSize() = 0;
  // A command exchange with a bus controller; nothing by default.
  virtual void exchange(std::uint8_t* /*buffer*/, std::int32_t /*length*/,
                        IStreamerClientCB* /*callback*/) {}
  // Reads length bytes from the address into the buffer.
  virtual void read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
                    IStreamerClientCB* callback) = 0;
  // Writes length bytes of the data at the address.
  virtual void write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
                     IStreamerClientCB* callback) = 0;
};

// The point as an IIC device, or null (also for a null point).
inline IIicDevice* castToIicDevice(IIOPoint* point) { return dynamic_cast<IIicDevice*>(point); }

}  // namespace IOPI
