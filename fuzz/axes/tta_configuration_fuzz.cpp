// The thread tension axis's stored configuration is whatever its record
// held: the first byte says whether the record is compressed (bit 0), the
// rest is the record. Whatever the bytes, loading never crashes; a loaded
// object writes a stored form that reads back to the same bytes; its model,
// whichever class it is, converts without crashing, and the strategy tree
// answers the handler's searches.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "axes/ttang1/tta_handler.h"
#include "fuzz_target.h"
#include "io/iopi/iopi_statics.h"
#include "serialization/seri/stored_values.h"

namespace tta_configuration_fuzz {

using vyxfuzz::check;

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    IOPI::registerRampStrategies();
    return true;
  }();
  (void)registered;
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  SERI::TStoredValues<TTANG1::STTAHandlerValues> values(TTANG1::CTTAHandler::kClassName);
  SERI::TStoredValues<TTANG1::STTAHandlerValues> again(TTANG1::CTTAHandler::kClassName);
  if (!vyxfuzz::loadAndRoundTrip(1605, "MachineConfig.oba", data + 1, size - 1, compressed, values, again)) return 0;
  check((values.getModel() == nullptr) == (again.getModel() == nullptr));
  check(values.Tension2StepperPosition == nullptr || values.getModel() != nullptr);
  if (TTANG1::ITension2StepperPosition* model = values.getModel()) {
    // Without published parameters every model either converts or says it
    // cannot; none may crash.
    (void)model->update();
    for (double tension : {0.0, 2.5, 10.0, -1.0}) {
      std::int32_t position = 0;
      (void)model->getStepPosition(tension, position);
      (void)model->getFactoryStepPosition(tension, position);
      double back = 0.0;
      (void)model->getTension(position, back);
    }
  }
  std::int32_t position = 1000;
  values.DeviceUnitRange.clamp(position);
  check(position <= values.DeviceUnitRange.Max || position == values.DeviceUnitRange.Min);
  for (const char* name : {"Default", "Calibrate"}) (void)values.StepperRampStrategies->findStrategy(name);
  return 0;
}

VYX_FUZZ_TARGET(tta_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace tta_configuration_fuzz
