// The sewing controller's configuration is whatever its stored record held:
// the first byte chooses whether the record is compressed, the rest is the
// record. Whatever the bytes, loading it never crashes; a configuration
// that loads writes a stored form that reads back to the same values, bit
// for bit. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "sewing/controller/swc/swc_configuration.h"

namespace swc_configuration_fuzz {

namespace {

constexpr std::uint16_t kClassId = 40;

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  SWC::CSwcConfiguration first;
  SWC::CSwcConfiguration second;
  (void)vyxfuzz::loadAndRoundTrip(kClassId, "SwcConfiguration.oba", data + 1, size - 1, compressed, first, second);
  return 0;
}

VYX_FUZZ_TARGET(swc_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace swc_configuration_fuzz
