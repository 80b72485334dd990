// The message bus's manager as other packages reach it: the one bus manager
// of the process and, through it, the bus.
#pragma once

#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"

namespace MSBI {

class IMsg;
class IMsgBus;  // core/msbi/msg_bus.h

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

// Hands the message to the process's bus. Without a bus nobody could
// receive it: it is dropped with the error line "No message bus: <name>
// dropped" on the given trace source.
void sendOnBus(IMsg* msg, TCSI::CTraceSource& source);

}  // namespace MSBI
