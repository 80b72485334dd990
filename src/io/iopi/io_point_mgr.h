// The I/O point manager as other packages reach it: the process-wide registry
// of the machine's hardware points by name.
//
// Whoever makes a point (the platform emulator, the host link's channel)
// registers it under a unique name; every user looks it up by that name and
// casts it to its kind (io/iopi/io_point_casts.h). The manager never makes,
// owns or deletes a point. Besides the look-up by name it keeps an older
// family of getters by kind and index over a fixed table of legacy names;
// they are deprecated and say so in the trace.
//
// Threads: no lock. Every registration is complete before points are looked
// up (the emulator registers while the system starts), and removals happen
// only at shut-down. The name enumeration has one cursor for all callers:
// enumerate from one thread at a time.
#pragma once

#include <cstdint>
#include <string>

#include "io/iopi/communication_channel.h"
#include "io/iopi/io_point.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/stepper.h"
#include "io/iopi/uart_device.h"

namespace IOPI {

class IIOPointMGR {
 public:
  virtual ~IIOPointMGR() = default;

  // Legacy getters: the point registered under the legacy name at the index
  // of its kind, cast to the kind. An index outside the kind's range is an
  // impossible request (assertion).
  virtual IAnalogInput* getAnalogInput(std::int32_t index) = 0;
  virtual IAnalogOutput* getAnalogOutput(std::int32_t index) = 0;
  virtual IAsyncSerialInputOutput* getAsyncSerialInputOutput(std::int32_t /*index*/) {
    return nullptr;
  }
  virtual IDigitalInput* getDigitalInput(std::int32_t index) = 0;
  virtual IDigitalOutput* getDigitalOutput(std::int32_t index) = 0;
  // The first registered name in byte order, legacy names left out; empty
  // when there is none.
  virtual std::string getFirstIOPointName() { return {}; }
  virtual IHardwareTimer* getHardwareTimer(std::int32_t index) = 0;
  // The point, or none (with a warning) when the name is not registered.
  virtual IIOPoint* getIOPoint(const std::string& name);
  virtual IIicDevice* getIicDevice() = 0;
  virtual IMachinePosition* getMachinePosition() = 0;
  // The name after the one answered last; empty at the end.
  virtual std::string getNextIOPointName() { return {}; }
  virtual ISpeedMeasuring* getSpeedMeasuring() { return nullptr; }
  virtual IStepper* getStepper(std::int32_t index) = 0;
  virtual ITouch* getTouch() = 0;
  virtual IUartDevice* getUartDevice(std::int32_t index) = 0;
  virtual IWatchDog* getWatchDog() = 0;
  virtual bool isRegistered(const std::string& name) = 0;
  // A name registered twice is an impossible request (assertion); the first
  // registration stays.
  virtual void registerIOPoint(const char* name, IIOPoint* point, bool legacy);
  virtual void registerIOPoint(const char* name, IIOPoint* point);
  // False when the name is not registered; the point is left alone.
  virtual bool unregisterIOPoint(const char* name);
};

// The installed manager, or none.
IIOPointMGR* getIOPointMGR() noexcept;
// Asserts when the argument is null or a manager is installed already.
void setIOPointMGR(IIOPointMGR* manager);
// Deletes the installed manager; asserts when there is none.
void deleteIOPointMGR();

// The point registered under the name, or none when no manager is installed
// or the name is not registered; asking first spares the manager's warning
// about an unregistered name (for users whose points are optional).
IIOPoint* findRegisteredIOPoint(const std::string& name);

}  // namespace IOPI
