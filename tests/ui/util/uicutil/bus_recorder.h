// Test support for the UI's bus actions: a message bus manager whose bus
// keeps the names of the messages sent on it, in the process's slot while it
// lives (the slot is expected empty, as in the UI tests); and the channel
// runtime with the screen thread "UI" that collects what a job on it makes
// channel receivers and the bus see.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_handler.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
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
  void subscribeMsgHandler(MSBI::IMsgHandler* handler, std::int32_t) override {
    handlers.push_back(handler);
    handler->onSubscribed(true);
  }
  void unsubscribeMsgHandler(MSBI::IMsgHandler* handler) override {
    std::erase(handlers, handler);
    handler->onUnsubscribed(true);
  }
  // The message (taken over, as the bus takes it) handed to every handler
  // subscribed that accepts it, the latest first, as the bus dispatches;
  // it is not recorded as sent.
  void deliver(MSBI::IMsg* msg) {
    msg->addRef();
    const std::vector<MSBI::IMsgHandler*> now(handlers.rbegin(), handlers.rend());
    for (MSBI::IMsgHandler* handler : now) {
      if (handler->acceptMsg(*msg)) handler->handleMsg(*msg);
    }
    msg->release();
  }

  std::vector<std::string> sent;
  std::function<void(MSBI::IMsg&)> onSend;
  std::vector<MSBI::IMsgHandler*> handlers;
};

// What receivers of channel messages saw, as text, in arrival order.
class CSeen {
 public:
  virtual ~CSeen() = default;
  std::vector<std::string> seen;
};

class CBusRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  // Makes the receivers on the screen thread, runs the job there and
  // answers what they saw, then "bus <name>" for each bus message.
  std::vector<std::string> seenAfter(const std::function<std::unique_ptr<CSeen>()>& make,
                                     const std::function<void()>& job) {
    std::unique_ptr<CSeen> receivers;
    ui_->run([&] { receivers = make(); });
    ui_->run(job);
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    ui_->run([&] {
      seen = receivers->seen;
      receivers.reset();
    });
    for (const std::string& name : bus_.sent) seen.push_back("bus " + name);
    bus_.sent.clear();
    return seen;
  }

  CBusRecorder bus_;
  vyxtest::CRunner* ui_ = nullptr;
};

}  // namespace uicutiltest
