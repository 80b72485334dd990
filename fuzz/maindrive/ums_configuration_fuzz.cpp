// The main drive's stored configurations are whatever their records held:
// the first byte chooses the object ("UMS_CDrive" or
// "UMS_CCurrentObserverConfig") and whether the record is compressed, the
// rest is the record. Whatever the bytes, loading never crashes; what loads
// is checked, its values feed the DAC calibration and the current
// conversion with extreme speeds and raw values (no arithmetic may
// overflow), and its stored form reads back to the same values, bit for
// bit. Any broken rule aborts, which the fuzzer reports.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "../storage/record_archive.h"
#include "fuzz_target.h"
#include "maindrive/ums/hammer_observer.h"
#include "maindrive/ums/stored_configs.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/pla/class_class.h"
#include "system/tcsi/trace_source.h"

namespace ums_configuration_fuzz {

namespace {

constexpr std::uint16_t kClassId = 1401;

void check(bool rule) {
  if (!rule) std::abort();
}

std::string bytesOf(SERI::IComplexType& object) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(object);
  return bytes;
}

// Reads the stored form into a fresh object and compares the forms.
template <class TFresh>
void checkRoundTrip(const std::string& stored, TFresh& fresh) {
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(fresh);
  check(streamer.getState() == SERI::eStateOk && reader.isGood());
  check(bytesOf(fresh) == stored);
}

bool load(vyxfuzz::CRecordArchive& archive, bool compressed, const char* className, SERI::IComplexType& object) {
  PLA::CClassClass entry(nullptr, kClassId, className, "MachineConfig.oba", "", ".xml");
  entry.setStoreCompressed(compressed);
  entry.setArchive(&archive);
  return entry.loadFromArchive(object.getObjectId(), &object);
}

constexpr std::array<std::uint32_t, 8> kSpeeds = {0, 1, 54, 55, 99, 100, 1300, std::numeric_limits<std::uint32_t>::max()};

struct CDrive {
  UMS::CHammerObserverConfiguration hammer;
  UMS::CBrakeObserverConfiguration brake;
  UMS::CDriveConfiguration drive;
  CDrive() { drive.setNested(&hammer, &brake); }
};

struct CCurrent {
  UMS::CPowerEvaluatorConfiguration evaluator;
  UMS::CCurrentObserverConfiguration current;
  CCurrent() { current.setNested(&evaluator); }
};

TCSI::CTraceSource& source() {
  static TCSI::CTraceSource traces("UMS_Fuzz", TCSI::eTraceOff);
  return traces;
}

void useDrive(const UMS::SDriveValues& values) {
  const UMS::SSpeedCalibration calibrations[] = {
      {values.SpeedFactor, values.SpeedDivisor, values.SpeedOffset, values.SpeedDac55rpm},
      {values.SpeedFactor, -1, std::numeric_limits<std::int32_t>::min(), values.RpmPerBit},
      {std::numeric_limits<std::int32_t>::max(), 0, values.SpeedOffset, values.SpeedDac55rpm}};
  for (const UMS::SSpeedCalibration& calibration : calibrations) {
    for (std::uint32_t speed : kSpeeds) {
      const UMS::SDac dac = UMS::speedToDacValue(values, calibration, speed);
      check(dac.speed <= static_cast<std::uint32_t>(values.MaxSpeed) && dac.speed <= speed);
    }
  }
}

void useCurrent(const UMS::SCurrentValues& values) {
  for (std::int64_t raw : {std::int64_t{0}, std::int64_t{4095}, std::int64_t{0xFFFFFFFF}}) {
    for (std::int32_t maximum : {0, -1, 4095, std::numeric_limits<std::int32_t>::min()}) {
      const std::int32_t mv = UMS::toMilliVolts(raw, values.ReferenceVoltageMV, maximum);
      (void)UMS::toMilliAmperes(mv, values.FactorM, values.OffsetFastMA);
      (void)UMS::toMilliAmperes(mv, values.FactorM, values.OffsetSlowMA);
    }
  }
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  vyxfuzz::CRecordArchive archive(kClassId);
  archive.record.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  if ((data[0] & 2) == 0) {
    CDrive first;
    if (!load(archive, compressed, UMS::CDriveConfiguration::kClassName, first.drive)) return 0;
    (void)first.drive.check(source());
    (void)first.brake.check(source());
    useDrive(first.drive.values);
    CDrive second;
    checkRoundTrip(bytesOf(first.drive), second.drive);
  } else {
    CCurrent first;
    if (!load(archive, compressed, UMS::CCurrentObserverConfiguration::kClassName, first.current)) return 0;
    (void)first.current.check(source());
    useCurrent(first.current.values);
    CCurrent second;
    checkRoundTrip(bytesOf(first.current), second.current);
  }
  return 0;
}

VYX_FUZZ_TARGET(ums_configuration_fuzz, fuzzOneInput, nullptr);

}  // namespace ums_configuration_fuzz
