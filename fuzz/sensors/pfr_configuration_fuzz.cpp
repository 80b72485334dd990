// The presser-foot recognition's two stored objects, with their tables, are
// whatever their records held: the first byte chooses the object (bit 1:
// the detection's code table, else the loader's family table) and whether
// the record is compressed (bit 0), the rest is the record. Whatever the
// bytes, loading never crashes, every row of a loaded table is there, and a
// loaded object writes a stored form that reads back to the same values.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "sensors/pfrsorel2/presser_foot_id_detection.h"
#include "sensors/pfrsorel2/presser_foot_loader.h"
#include "serialization/seri/stored_values.h"

namespace pfr_configuration_fuzz {

namespace {

using vyxfuzz::check;

template <class Values>
bool loadAndRoundTrip(std::uint16_t classId, const char* className, const std::uint8_t* data, std::size_t size,
                      bool compressed, SERI::TStoredValues<Values>& first) {
  SERI::TStoredValues<Values> second(className);
  return vyxfuzz::loadAndRoundTrip(classId, "MachineConfig.oba", data, size, compressed, first, second);
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) {
    SERI::TStoredValues<PFRSorel2::SPresserFootIdDetectionValues> detection(
        PFRSorel2::CPresserFootIdDetection::kClassName);
    if (!loadAndRoundTrip(1711, PFRSorel2::CPresserFootIdDetection::kClassName, data + 1, size - 1, compressed,
                          detection)) {
      return 0;
    }
    for (const PFRSorel2::CSensor2Id* row : detection.Sensor2Id) check(row != nullptr);
  } else {
    SERI::TStoredValues<PFRSorel2::SPresserFootLoaderValues> loader(PFRSorel2::CPresserFootLoader::kClassName);
    if (!loadAndRoundTrip(1710, PFRSorel2::CPresserFootLoader::kClassName, data + 1, size - 1, compressed, loader)) {
      return 0;
    }
    for (const PFRSorel2::CId2PresserFootFamily* row : loader.Id2Family) check(row != nullptr);
  }
  return 0;
}

VYX_FUZZ_TARGET(pfr_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace pfr_configuration_fuzz
