// The stitch regulator's stored objects are whatever their records held:
// the first byte says whether the record is compressed (bit 0), the rest is
// the record of the update table. Whatever the bytes, loading never
// crashes, every entry of a loaded table is there, and a loaded object
// writes a stored form that reads back to the same values. Any broken rule
// aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/update_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  ASL::CKlvVersions versions;
  ASL::CUpdateTable first(&versions);
  ASL::CUpdateTable second(&versions);
  if (!vyxfuzz::loadAndRoundTrip(2202, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  for (const ASL::CKlvVersionElement* entry : first.Versions) vyxfuzz::check(entry != nullptr);
  vyxfuzz::check(second.Versions.size() == first.Versions.size());
  (void)first.isUpdateNecessary();
  return 0;
}
