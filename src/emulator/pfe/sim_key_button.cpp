#include "emulator/pfe/sim_key_button.h"

#include <limits>
#include <string>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"

namespace PFE {

void CSimKeyButton::resolve() {
  const std::uint32_t code = getAttribute("KeyCode").asUnsigned();
  if (code > static_cast<std::uint32_t>(std::numeric_limits<std::uint16_t>::max())) {
    failNetwork("the key code " + std::to_string(code) + " does not fit in 16 bits");
  }
  keyCode_ = static_cast<std::uint16_t>(code);
  input_ = &takeInput("Input");
}

double CSimKeyButton::evaluate() { return input_->getValue() != 0.0 ? 1.0 : 0.0; }

void CSimKeyButton::onValueChanged(double value) {
  MSBI::IMsg* message = nullptr;
  if (value != 0.0) {
    message = new MSBI::CMsgSimKeyPressed(keyCode_);
  } else {
    message = new MSBI::CMsgSimKeyReleased(keyCode_);
  }
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* const bus = manager != nullptr ? manager->getBus() : nullptr;
  if (bus != nullptr) {
    bus->send(message);
    return;
  }
  message->addRef();
  message->release();
}

}  // namespace PFE
