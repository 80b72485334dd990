// Writes arbitrary commands to the simulated EmbroideryModuleANSOutputPoint as the machine software's
// link would, between changes of its inputs, reads, re-opens and time
// passing (the operations of uart_fuzz_harness.h). Whatever the input: no
// crash, no assertion, no leak, and a bounded receive stream.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "uart_fuzz_harness.h"

namespace ans_module_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static uartfuzz::CHarness harness("EmbroideryModuleANSOutputPoint", "uartEmbroidery", {"Connected", "FreearmAttached", "HoopType", "EFControl"});
  harness.play(data, size, [] {});
  return 0;
}

VYX_FUZZ_TARGET(ans_module_fuzz, fuzzOneInput, nullptr);

}  // namespace ans_module_fuzz
