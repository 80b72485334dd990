// The kinds of I/O point other than steppers (io/iopi/stepper.h), UARTs
// (io/iopi/uart_device.h) and communication channels
// (io/iopi/communication_channel.h): digital and analog inputs and outputs,
// the upper-shaft position encoder, speed measuring, the EEPROM bus, the
// watchdog, the screen, hardware timers, the touch and asynchronous serial
// ports. The rules of io/iopi/io_point.h apply.
//
// Only the operations that the system calls or implements are declared; a
// kind that nothing implements yet carries none beyond its base.
#pragma once

#include <cstdint>

#include "io/iopi/io_point.h"

namespace oxf {
class OMThread;
}

namespace IOPI {

class IDigitalInput : public virtual INumericIOPoint, public virtual IIOPoint {
 public:
  // The current value within the range (0 or 1 for a plain two-level input;
  // a counting input delivers its count).
  virtual bool getValue(std::int32_t& value) = 0;
  // The one callback told of every change.
  virtual bool setInterruptCB(IInterruptCB* cb) = 0;
  // Detaches the callback; the point must not call it once this returns.
  // Every point that accepts a callback overrides it: the base asserts.
  virtual bool removeInterruptCB(IInterruptCB* cb);
};

class IDigitalOutput : public virtual INumericIOPoint, public virtual IIOPoint {
 public:
  virtual bool setValue(std::uint32_t value) = 0;
};

class IAnalogInput : public virtual INumericIOPoint, public virtual IIOPoint {
 public:
  // filterCount: how many samples the point may combine into the value.
  virtual bool getValue(std::uint32_t& value, std::uint16_t filterCount) = 0;
};

class IAnalogOutput : public virtual INumericIOPoint, public virtual IIOPoint {
 public:
  virtual bool setValue(std::uint32_t value) = 0;
};

// The upper-shaft position encoder ("IO_MachinePosition"). A position outside
// the encoder's range is an impossible request (assertion). When the shaft
// moves by several positions at once, every enabled position passed is
// reported in the order of travel, the shorter way round the circle.
class IMachinePosition : public virtual IIOPoint {
 public:
  virtual bool getPosition(std::int32_t& position) = 0;
  // Whether the position is valid.
  virtual bool isSynchronized(bool& synchronized) = 0;
  // Asks to be told when the shaft passes the position.
  virtual bool enablePositionInterrupt(std::int32_t position) = 0;
  virtual bool setInterruptCB(IInterruptCB* cb) = 0;
  // Loss of synchronisation; not supported unless a point says otherwise.
  virtual bool setSyncLostCB(IInterruptCB* /*cb*/) { return false; }
  // Told when the position becomes synchronised.
  virtual bool setSyncCB(IInterruptCB* cb) = 0;
  // The framework thread on whose behalf callbacks are wanted.
  virtual void setInterruptThread(oxf::OMThread* thread) = 0;
  virtual bool disablePositionInterrupt(std::int32_t position) = 0;
};

// Speed measuring ("IO_SpeedMeasuring"). A point may hand the work to a
// delegate, which `castToSpeedMeasuring` then answers in its place.
class ISpeedMeasuring : public virtual IIOPoint {
 public:
  virtual bool getSpeed(std::uint32_t& value, bool& flag) = 0;
  virtual ISpeedMeasuring* getDelegate() { return nullptr; }
};

// The answer of a bus transfer of `IIicDevice`.
class IStreamerClientCB {
 public:
  virtual ~IStreamerClientCB() = default;
  virtual void onError(std::int32_t code) = 0;
  virtual void onReadDone() = 0;
  virtual void onWriteDone() = 0;
};

// The EEPROM bus ("IO_IicDevice").
class IIicDevice : public virtual IIOPoint {
 public:
  // The device size in bytes.
  virtual std::int32_t getSize() = 0;
  // A command exchange with a bus controller; nothing by default.
  virtual void exchange(std::uint8_t* /*buffer*/, std::int32_t /*length*/,
                        IStreamerClientCB* /*cb*/) {}
  // Reads `length` bytes from `address`, then `onReadDone`.
  virtual void read(std::int32_t address, std::uint8_t* buffer, std::int32_t length,
                    IStreamerClientCB* cb) = 0;
  // Writes, then `onWriteDone`.
  virtual void write(std::int32_t address, const std::uint8_t* data, std::int32_t length,
                     IStreamerClientCB* cb) = 0;
};

// The watchdog ("IO_WatchDog"): told when the power goes down.
class IWatchDog : public virtual IIOPoint {
 public:
  virtual void notifyPowerDown() = 0;
};

// The screen ("IO_GraphicScreen").
class IGraphicScreen : public virtual IIOPoint {};

class IHardwareTimer : public virtual INumericIOPoint, public virtual IIOPoint {};

// The touch ("IO_Touch").
class ITouch : public virtual INumericIOPoint, public virtual IIOPoint {};

class IAsyncSerialInputOutput : public virtual INumericIOPoint, public virtual IIOPoint {};

}  // namespace IOPI
