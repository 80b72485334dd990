// Condition checking's stored condition sets are whatever their record
// held: the first byte says whether the record is compressed (bit 0), the
// rest is the record of "CCV_ConditionSets". Whatever the bytes, loading
// never crashes; every set of a loaded list is there, its item numbers are
// items, the check of the names answers, and a loaded list writes a stored
// form that reads back to the same sets. Any broken rule aborts, which the
// fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "machine/ccv/condition_sets.h"
#include "machine/ccvi/condition_items.h"

namespace ccv_condition_sets_fuzz {

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  CCV::CConditionSetDescriptorList first;
  CCV::CConditionSetDescriptorList second;
  if (!vyxfuzz::loadAndRoundTrip(1807, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  vyxfuzz::check(second.getConditionSets().size() == first.getConditionSets().size());
  for (const auto& [name, set] : first.getConditionSets()) {
    vyxfuzz::check(set != nullptr);
    for (const std::int32_t item : set->getConditionItems()) {
      vyxfuzz::check(item > 0 && item < CCVI::kConditionItemCount);
    }
    vyxfuzz::check(first.findConditionSet(name) == set);
  }
  (void)first.validateConditionNames();
  return 0;
}

VYX_FUZZ_TARGET(ccv_condition_sets_fuzz, fuzzOneInput, nullptr);

}  // namespace ccv_condition_sets_fuzz
