// The interface of the serial protocol's manager, as other packages reach it.
#pragma once

#include <cstdint>

#include "hostlink/spdi/protokoll_port.h"
#include "system/symi/sub_system_mgr.h"

namespace SPDI {

class ISerialProtokollMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(ISerialProtokollMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ISerialProtokollMGR* getInstance();

  // The port of that number (0-255) reporting to the callback, kept by the
  // manager; none when no channel accepts the number.
  virtual IProtokollPort* openPort(std::uint8_t number, IProtokollCB* callback) = 0;
  // Frees the port's number; the port goes with it. Ports still open when
  // the manager goes are closed by it, each user told first
  // (`IProtokollCB::onPortClosed`).
  virtual void closePort(IProtokollPort* port) = 0;
};

}  // namespace SPDI
