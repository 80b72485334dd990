// The foot control's two stored objects are whatever their records held:
// the first byte chooses the object (bit 1: the pedal's ranges, else the
// sensor's configuration) and whether the record is compressed (bit 0), the
// rest is the record. Whatever the bytes, loading never crashes; what is
// accepted can be polled with (a polling rate of 1 ms or more, a filter
// count of 1 to 10, a full position above the forward minimum), and a
// loaded object writes a stored form that reads back to the same values.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "serialization/seri/stored_values.h"

namespace mss_configuration_fuzz {

namespace {

using vyxfuzz::check;

// Loads the record into the class's values; false when it does not load.
template <class Values>
bool loadAndRoundTrip(std::uint16_t classId, const std::uint8_t* data, std::size_t size, bool compressed,
                      SERI::TStoredValues<Values>& first) {
  SERI::TStoredValues<Values> second(first.getClassName());
  return vyxfuzz::loadAndRoundTrip(classId, "MachineConfig.oba", data, size, compressed, first, second);
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) {
    SERI::TStoredValues<MSSOM2::SFootControlSensorValues> pedal(
        MSSOM2::CManualSpeedSensor::CFootControlSensorObserver::kClassName);
    if (!loadAndRoundTrip(1702, data + 1, size - 1, compressed, pedal)) return 0;
    (void)pedal.acceptValues();
    check(pedal.FilterCount >= 1 && pedal.FilterCount <= 10 &&
          pedal.Range5ForwardPercentage > pedal.Range4ForwardMin);
  } else {
    SERI::TStoredValues<MSSOM2::SManualSpeedSensorValues> sensor(MSSOM2::CManualSpeedSensor::kClassName);
    if (!loadAndRoundTrip(1701, data + 1, size - 1, compressed, sensor)) return 0;
    (void)sensor.acceptValues();
    check(sensor.PollingRateMs >= 1);
  }
  return 0;
}

VYX_FUZZ_TARGET(mss_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace mss_configuration_fuzz
