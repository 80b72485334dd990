#include "emulator/pfe/sim_key_button.h"

#include "core/msbi/msg_types.h"
#include "emulator/pfe/sim_panel.h"

namespace PFE {

void CSimKeyButton::resolve() {
  keyCode_ = readPanelCode(*this, "KeyCode", "key code");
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
  sendOnBus(message);
}

}  // namespace PFE
