// Test support for the simulated panel's controls: a network on the message
// bus with a listener of what the panel sends, and a way to set the
// control's input "In" and see what reached the bus.
#pragma once

#include <string>
#include <vector>

#include "network_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"

namespace vyxtest::pfe {

class SimPanelRuntime : public NetworkRuntime {
 protected:
  void SetUp() override {
    NetworkRuntime::SetUp();
    MSGI::startMessageDelivery();
    bus_.start();
    listener_.subscribe(1);
  }
  void TearDown() override {
    listener_.unsubscribe();
    bus_.stop();
    NetworkRuntime::TearDown();
  }
  // Sets the input "In" on the emulator's thread and answers what the bus
  // handed out.
  std::vector<std::string> set(double value) {
    pfe_->run([&] { input("In").set(value); });
    oxf::VirtualClock::drain();
    return listener_.take();
  }

  CMsgBusRuntime bus_;
  CSimKeyListener listener_;
};

}  // namespace vyxtest::pfe
