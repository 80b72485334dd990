#include "emulator/pfe/sim_panel.h"

#include <limits>
#include <string>

#include "core/msbi/msg.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "emulator/pfe/expression.h"

namespace PFE {

std::uint16_t readPanelCode(CExpression& node, const char* attribute, const char* what) {
  const std::uint32_t code = node.getAttribute(attribute).asUnsigned();
  if (code > static_cast<std::uint32_t>(std::numeric_limits<std::uint16_t>::max())) {
    failNetwork(std::string("the ") + what + " " + std::to_string(code) + " does not fit in 16 bits");
  }
  return static_cast<std::uint16_t>(code);
}

void sendOnBus(MSBI::IMsg* message) {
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
