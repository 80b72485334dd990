// The message bus's manager as other packages reach it: the one bus manager
// of the process and, through it, the bus.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace MSBI {

class IMsgBus;

class IMsgBusMGR : public SYMI::ISubSystemMGR {
 public:
  // The bus, or null while there is none.
  virtual IMsgBus* getBus() = 0;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void registerInstance(IMsgBusMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IMsgBusMGR* instance();
};

}  // namespace MSBI
