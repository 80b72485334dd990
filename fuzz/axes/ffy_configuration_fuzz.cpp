// The fabric feed Y axis's two stored objects are whatever their records
// held: the first byte chooses the object (bit 1: the adjustment table, else
// the handler's configuration with its ramp strategies) and whether the record
// is compressed (bit 0), the rest is the record. Whatever the bytes, loading
// never crashes; a loaded object writes a stored form that reads back to the
// same bytes, a loaded table that answers for a step answers for its mm, and a loaded strategy tree
// answers the handler's searches. Any broken rule aborts, which the fuzzer
// reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "axes/ffyom2/ffy_handler.h"
#include "axes/ffyom2/ffy_stepper_adjustment.h"
#include "fuzz_target.h"
#include "io/iopi/iopi_statics.h"
#include "io/pdu/pdu_registration.h"
#include "serialization/seri/stored_values.h"

namespace ffy_configuration_fuzz {

using vyxfuzz::check;

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    IOPI::registerRampStrategies();
    PDU::registerTypes();
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) {
    FFYOM2::CFFYStepperAdjustment table;
    FFYOM2::CFFYStepperAdjustment again;
    if (!vyxfuzz::loadAndRoundTrip(1602, "MachineConfig.oba", data + 1, size - 1, compressed, table, again)) return 0;
    if (!table.prepareTable()) return 0;
    for (const std::int32_t steps : {-2147483647 - 1, -1, 0, 1, 2147483647}) {
      double mm = 0.0;
      std::int32_t back = 0;
      // A table that answers for a step answers for that step's mm too.
      if (table.stepsToMm(steps, mm)) check(table.mmToSteps(mm, back));
    }
  } else {
    SERI::TStoredValues<FFYOM2::SFFYHandlerValues> values(FFYOM2::CFFYHandler::kClassName);
    SERI::TStoredValues<FFYOM2::SFFYHandlerValues> again(FFYOM2::CFFYHandler::kClassName);
    if (!vyxfuzz::loadAndRoundTrip(1601, "MachineConfig.oba", data + 1, size - 1, compressed, values, again)) return 0;
    for (const char* name : {"Default", "Calibrate", "CurrentOff", "Forward", "Back", "LMSCalibration"}) {
      (void)values.strategies->findStrategy(name);
    }
  }
  return 0;
}

VYX_FUZZ_TARGET(ffy_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace ffy_configuration_fuzz
