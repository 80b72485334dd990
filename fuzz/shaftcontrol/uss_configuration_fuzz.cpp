// The safety circuit's configuration is whatever its stored record held:
// the first byte chooses whether the record is compressed, the rest is the
// record. Whatever the bytes, loading it never crashes; what is accepted
// leaves every time-out and period at 1 ms or more, and a loaded
// configuration writes a stored form that reads back to the same values.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "serialization/seri/stored_values.h"

namespace uss_configuration_fuzz {

namespace {

constexpr std::uint16_t kClassId = 1501;

using vyxfuzz::check;

// The circuit's stored values as the stored object they are.
using CStoredValues = SERI::TStoredValues<USSOM2::SUpperShaftSecurityValues>;

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  CStoredValues first(USSOM2::CUpperShaftSecurity::kClassName);
  CStoredValues second(USSOM2::CUpperShaftSecurity::kClassName);
  if (!vyxfuzz::loadAndRoundTrip(kClassId, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  (void)first.acceptValues();
  check(first.TimeOutUSS >= 1 && first.WaitRetriggerMs >= 1 && first.TimeWaitCtlMs >= 1 &&
        first.TimeOutMonoFlopMs >= 1);
  return 0;
}

VYX_FUZZ_TARGET(uss_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace uss_configuration_fuzz
