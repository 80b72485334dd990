// The stitch regulator's stored objects are whatever their records held:
// the first byte says whether the record is compressed (bit 0) and which
// object it is (bit 1: the regulator's configuration, else the update
// table), the rest is the record. Whatever the bytes, loading never
// crashes; every entry of a loaded table is there; a loaded configuration
// hands its count of equal readings to both resolution commands, and what
// its check accepts has filter lengths of 1 to 20 and ordered limits; and
// a loaded object writes a stored form that reads back to the same values;
// an emptied table decides no update. Any broken rule aborts, which the
// fuzzer reports.
#include <cstddef>
#include <cstdint>

#include "../storage/stored_round_trip.h"
#include "fuzz_target.h"
#include "regulator/asl/asl_configurations.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_versions.h"
#include "regulator/asl/sew_with_klv.h"
#include "regulator/asl/test_klv_sensor.h"
#include "regulator/asl/update_table.h"

namespace asl_stored_record_fuzz {

namespace {

// A configuration with its embedded settings and resolution commands.
struct SConfiguration {
  SConfiguration() {
    configuration.setSensorData(&regulation);
    configuration.setSewWithKlv(&sewing);
    configuration.setTestKlvSensor(&test);
    configuration.setResolutionXCommand(&x);
    configuration.setResolutionYCommand(&y);
  }
  ASL::CGetSensorDataConfiguration regulation;
  ASL::CSewWithKlvConfiguration sewing;
  ASL::CTestKlvSensorConfiguration test;
  ASL::CGetResolutionX x{nullptr, nullptr};
  ASL::CGetResolutionY y{nullptr, nullptr};
  ASL::CAslConfigurations configuration;
};

int loadConfiguration(const std::uint8_t* data, std::size_t size, bool compressed) {
  SConfiguration first;
  SConfiguration second;
  if (!vyxfuzz::loadAndRoundTrip(2201, "MachineConfig.oba", data, size, compressed, first.configuration,
                                 second.configuration)) {
    return 0;
  }
  vyxfuzz::check(first.x.getRequiredEqualReadings() == first.configuration.getResolutionRetryMax());
  vyxfuzz::check(first.y.getRequiredEqualReadings() == first.configuration.getResolutionRetryMax());
  if (first.configuration.validate()) {
    const auto& c = first.regulation;
    vyxfuzz::check(c.cKLV_FILTER_DEFAULTLEN_MODE1 >= 1 && c.cKLV_FILTER_DEFAULTLEN_MODE1 <= 20);
    vyxfuzz::check(c.cKLV_FILTER_DEFAULTLEN_MODE2 >= 1 && c.cKLV_FILTER_DEFAULTLEN_MODE2 <= 20);
    vyxfuzz::check(first.configuration.getStitchLengthMin() <= first.configuration.getStitchLengthMax());
  }
  return 0;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) return loadConfiguration(data + 1, size - 1, compressed);
  ASL::CKlvVersions versions;
  ASL::CUpdateTable first(&versions);
  ASL::CUpdateTable second(&versions);
  if (!vyxfuzz::loadAndRoundTrip(2202, "MachineConfig.oba", data + 1, size - 1, compressed, first, second)) {
    return 0;
  }
  for (const ASL::CKlvVersionElement* entry : first.Versions) vyxfuzz::check(entry != nullptr);
  vyxfuzz::check(second.Versions.size() == first.Versions.size());
  (void)first.isUpdateNecessary();
  // A table emptied after a failed download decides no update any more.
  first.clearVersions();
  vyxfuzz::check(first.Versions.empty() && !first.isUpdateNecessary());
  return 0;
}

VYX_FUZZ_TARGET(asl_stored_record_fuzz, fuzzOneInput, nullptr);

}  // namespace asl_stored_record_fuzz
