// Writes arbitrary commands to the simulated EmbroideryModuleNGOutputPoint as the machine software's
// link would, between changes of its inputs, reads, re-opens and time
// passing (the operations of uart_fuzz_harness.h). Whatever the input: no
// crash, no assertion, no leak, and a bounded receive stream.
#include <cstddef>
#include <cstdint>

#include "fuzz_target.h"
#include "uart_fuzz_harness.h"

namespace ng_module_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static uartfuzz::CHarness harness("EmbroideryModuleNGOutputPoint", "uartEmbroidery", {"Connected", "HoopType", "EFControl"});
  harness.play(data, size, [] {});
  return 0;
}

VYX_FUZZ_TARGET(ng_module_fuzz, fuzzOneInput, nullptr);

}  // namespace ng_module_fuzz
