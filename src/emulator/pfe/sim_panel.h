// What the simulated panel's controls (keys, knobs) share: the 16-bit code
// that names a control in the network file, and the way their messages reach
// the machine, on the message bus, as the panel of the simulation window
// posts them.
#pragma once

#include <cstdint>

namespace MSBI {
class IMsg;
}

namespace PFE {

class CExpression;

// The node's UnsignedInteger attribute as a 16-bit code; a larger value is a
// fault of the network file ("the <what> 65536 does not fit in 16 bits").
std::uint16_t readPanelCode(CExpression& node, const char* attribute, const char* what);

// Sends the new message on the message bus; without a bus it is dropped.
void sendOnBus(MSBI::IMsg* message);

}  // namespace PFE
