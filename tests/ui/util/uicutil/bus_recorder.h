// Test support for the UI's bus actions: a message bus manager whose bus
// keeps the names of the messages sent on it, in the process's slot while it
// lives (the slot is expected empty, as in the UI tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "system/sym/manager_slot.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace uicutiltest {

class CBusRecorder final : public SYMI::TPassiveSubSystemMGR<MSBI::IMsgBusMGR>, public MSBI::IMsgBus {
 public:
  CBusRecorder() : TPassiveSubSystemMGR({"MSB", 0}) { SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(this, "test"); }
  MSBI::IMsgBus* getBus() override { return this; }
  // Takes the message over as the bus does (it arrives with no reference).
  bool send(MSBI::IMsg* msg) override {
    msg->addRef();
    sent.emplace_back(msg->getName());
    if (onSend) onSend(*msg);
    msg->release();
    return true;
  }
  void subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t) override { handler->onSubscribed(true); }
  void unsubscribeMsgHandler(MSBI::IMsgHandler* handler) override { handler->onUnsubscribed(true); }

  std::vector<std::string> sent;
  std::function<void(MSBI::IMsg&)> onSend;
};

}  // namespace uicutiltest
