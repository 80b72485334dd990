// The needle position X axis's stored configuration is whatever its record
// held: the first byte says whether the record is compressed (bit 0), the
// rest is the record. Whatever the bytes, loading never crashes; a loaded
// object writes a stored form that reads back to the same bytes, thickness
// entries that the handler accepts sort by their minimum, and the strategy
// tree answers the handler's searches.
// Any broken rule aborts, which the fuzzer reports.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "axes/npxom2/npx_handler.h"
#include "axes/npxom2/npxom2_statics.h"
#include "fuzz_target.h"
#include "io/iopi/iopi_statics.h"
#include "serialization/seri/stored_values.h"

namespace npx_configuration_fuzz {

using vyxfuzz::check;

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    IOPI::registerRampStrategies();
    NPXOM2::registerTypes();
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  SERI::TStoredValues<NPXOM2::SNPXHandlerValues> values(NPXOM2::CNPXHandler::kClassName);
  SERI::TStoredValues<NPXOM2::SNPXHandlerValues> again(NPXOM2::CNPXHandler::kClassName);
  if (!vyxfuzz::loadAndRoundTrip(1604, "MachineConfig.oba", data + 1, size - 1, compressed, values, again)) return 0;
  check(values.thicknessEntries.size() == again.thicknessEntries.size());
  // Entries that pass the handler's check sort into the order of their
  // minimum, as the handler sorts them.
  if (values.checkThicknessEntries().empty()) {
    values.sortThicknessEntries();
    check(std::is_sorted(values.thicknessEntries.begin(), values.thicknessEntries.end(),
                         &NPXOM2::CStepperCmdTriggerThickness::isLessByMinimum));
  }
  for (const char* name : {"Default", "Calibrate", "CurrentOff", "ReduceSwing"}) {
    (void)values.strategies->findStrategy(name);
  }
  return 0;
}

VYX_FUZZ_TARGET(npx_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace npx_configuration_fuzz
