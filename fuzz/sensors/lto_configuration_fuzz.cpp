// The lower thread observer's stored object is whatever its record held:
// the first byte tells whether the record is compressed (bit 0), the rest
// is the record, with the detection, its bobbin and its detectors (made by
// class name) nested in it. Whatever the bytes, loading never crashes; a
// detector of another class is left out; every detector kept is one of the
// two classes and evaluates stitches on any values without fault; and a
// loaded object writes a stored form that reads back to the same bytes.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "sensors/ltoom3/lower_thread_observer.h"
#include "sensors/ltoom3/thread_break_detectors.h"

namespace lto_configuration_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  LTOOM3::CLowerThreadObserverRecord first;
  LTOOM3::CLowerThreadObserverRecord second;
  if (!vyxfuzz::loadAndRoundTrip(1706, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  for (LTOOM3::IThreadBreakDetector* detector : first.detection.getDetectors()) {
    const char* name = detector->getClassName();
    vyxfuzz::check(std::strcmp(name, LTOOM3::CTBDBrisko::kClassName) == 0 ||
                   std::strcmp(name, LTOOM3::CTBDQuendal::kClassName) == 0);
    // A few stitches of every kind: with and without rotation, declutched.
    for (const std::int32_t increments : {3, 0, -2, 0, 0, 127, -128}) {
      (void)detector->detect(increments, 1.5F, -2.5F, increments < 0);
    }
    detector->reset();
  }
  return 0;
}

VYX_FUZZ_TARGET(lto_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace lto_configuration_fuzz
