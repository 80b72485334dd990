// The length measurement's stored configuration is whatever its record held:
// the first byte says whether the record is compressed (bit 0), the rest is
// the record. Whatever the bytes, loading never crashes, and a loaded object
// writes a stored form that reads back to the same values. Any broken rule
// aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "serialization/seri/stored_values.h"

namespace lms_configuration_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  SERI::TStoredValues<LMSFum::SLMSFumValues> first(LMSFum::CLMSFumConfiguration::kClassName);
  SERI::TStoredValues<LMSFum::SLMSFumValues> second(LMSFum::CLMSFumConfiguration::kClassName);
  (void)vyxfuzz::loadAndRoundTrip(1704, "UserSettings.oba", data + 1, size - 1, compressed, first, second);
  return 0;
}

VYX_FUZZ_TARGET(lms_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace lms_configuration_fuzz
