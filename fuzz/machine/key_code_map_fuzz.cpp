// The stored key-code map is whatever its record held: the first byte says
// whether the record is compressed (bit 0), the rest is the record. Whatever
// the bytes, loading never crashes; a loaded map writes a stored form that
// reads back to the same bytes, and once sorted every entry is found by its
// function code and lists its own keys. Any broken rule aborts, which the
// fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "machine/vfm/key_code_map.h"

namespace key_code_map_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  VFM::CKeyCodeMap first;
  VFM::CKeyCodeMap second;
  if (!vyxfuzz::loadAndRoundTrip(1808, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  first.sortEntries();
  for (const VFM::CKeyCodeMapEntry* entry : first.getEntries()) {
    vyxfuzz::check(entry->getObjectId() == 0);
    const VFM::CKeyCodeMapEntry* found = first.findEntry(entry->getVirtualFunctionCode());
    vyxfuzz::check(found != nullptr && found->getVirtualFunctionCode() == entry->getVirtualFunctionCode());
    for (const std::uint16_t key : entry->getKeyCodes()) {
      vyxfuzz::check(first.containsKeyCode(entry->getVirtualFunctionCode(), key));
    }
  }
  return 0;
}

VYX_FUZZ_TARGET(key_code_map_fuzz, fuzzOneInput, nullptr);

}  // namespace key_code_map_fuzz
