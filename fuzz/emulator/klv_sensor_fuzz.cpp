// Writes arbitrary commands to the simulated KlvOutputPoint as the machine software's
// link would, between changes of its inputs, reads, re-opens and time
// passing (the operations of uart_fuzz_harness.h). Whatever the input: no
// crash, no assertion, no leak, and a bounded receive stream.
#include <cstddef>
#include <cstdint>

#include "emulator/pfe/klv_point.h"
#include "fuzz_target.h"
#include "uart_fuzz_harness.h"

namespace klv_sensor_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static uartfuzz::CHarness harness("KlvOutputPoint", "uartKlv", {"Connected", "PositionX", "PositionY", "ResolutionX", "ResolutionY", "Behavior"});
  harness.play(data, size, [] { PFE::CKlvOutputPoint::resetShared(); });
  return 0;
}

VYX_FUZZ_TARGET(klv_sensor_fuzz, fuzzOneInput, nullptr);

}  // namespace klv_sensor_fuzz
