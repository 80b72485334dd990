// The message bus's manager ("MSB"). So far it only takes part in the life
// cycle: the bus it creates, and the announcement of every run mode on it,
// come with the bus.
#pragma once

#include "core/msbi/msg_bus_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace MSB {

class CMsgBusMGR final : public SYMI::TPassiveSubSystemMGR<MSBI::IMsgBusMGR> {
 public:
  CMsgBusMGR() : TPassiveSubSystemMGR({"MSB", 12}) {}
  MSBI::IMsgBus* getBus() override { return nullptr; }
};

}  // namespace MSB
