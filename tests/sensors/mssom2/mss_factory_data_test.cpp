// The foot control's stored objects as the emulator's factory data holds
// them: the sensor's configuration naming the factory network's pedal and
// plug inputs, the pedal's ranges, and the slider's calibration set with
// both corrections at 0; each written as the system writes a stored
// object's text form, and named by the catalog.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/mssom2/foot_control_observers.h"
#include "sensors/mssom2/manual_speed_sensor.h"
#include "serialization/seri/stored_values.h"
#include "serialization/seri/text_file.h"
#include "support/data_root.h"
#include "support/system_runtime.h"
#include "support/factory_dir.h"

namespace mss_factory_data_test {
namespace {

// Binary mode keeps the line ends as they stand in the file, so they take part in the comparisons.
// A file that cannot be opened gives an empty string, and the mismatch then fails the test.
std::string readFactoryFile(const std::string& name) {
  std::ifstream in(vyxtest::factoryDir() + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gets the text by really writing it: the object goes through the text output into a file under a
// data root made for this call, and that file's text is returned.
std::string writtenForm(SERI::IComplexType& object) {
  vyxtest::CDataRoot root;
  {
    // The inner block ends the writer's life before the file is read back; a read inside it could
    // miss text not yet written out.
    SERI::CTextFileOutput out("Object1.xml", 2);
    out.doWriteObject(object);
  }
  return root.read("Object1.xml");
}

using MssFactoryData = vyxtest::SystemRuntime;

TEST_F(MssFactoryData, TheSensorNamesTheNetworksPedalAndPlugWithEveryOtherValueAtItsDefault) {
  // Just the two input names are assigned, so a default changed in SManualSpeedSensorValues makes
  // this comparison fail until the factory file agrees.
  SERI::TStoredValues<MSSOM2::SManualSpeedSensorValues> values(MSSOM2::CManualSpeedSensor::kClassName);
  values.IOPointFCConnect = "diFootControlConnected";
  values.IOPointFootControl = "aiFootControl";
  EXPECT_EQ(readFactoryFile("MSS/MSS_ManualSpeedSensor1.xml"), writtenForm(values));
}

TEST_F(MssFactoryData, ThePedalRangesAreTheDefaults) {
  SERI::TStoredValues<MSSOM2::SFootControlSensorValues> values(MSSOM2::CManualSpeedSensor::CFootControlSensorObserver::kClassName);
  EXPECT_EQ(readFactoryFile("MSS/MSS_FootControlSensorObserver1.xml"), writtenForm(values));
}

TEST_F(MssFactoryData, TheCalibrationSetHoldsBothCorrectionsAtZero) {
  PARI::CParamSetPacker set(MSSOM2::CManualSpeedSensor::kCalibrationSet);
  // Both parameters carry the same three values, 0, 0 and 255, each in a variant of its own.
  for (const std::int32_t id : {PARI::SRC_CALIBRATION_SSU_MIN_VALUE_CORRECTION,
                                PARI::SRC_CALIBRATION_SSU_MAX_VALUE_CORRECTION}) {
    set.getParameterSet().add(PARI::TParameterPtr(
        new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0}), new PARI::CVariant(std::int32_t{0}),
                             new PARI::CVariant(std::int32_t{255}))));
  }
  EXPECT_EQ(readFactoryFile("MSS/SRC_CALIBRATION_SSU1.xml"), writtenForm(set));
}

TEST_F(MssFactoryData, TheCatalogImportsTheThreeObjectsFromTheSensorsFolder) {
  const std::string catalog = readFactoryFile("EmulatorOrvanelTavi_V33.20.31_1.xml");
  // Each entry joins three neighbouring lines, so name, archive and import file must follow one
  // another directly in the catalog. The import name goes without the "1.xml" that the files read
  // above carry.
  for (const char* entry : {"<Name>MSS_ManualSpeedSensor</Name>\n<ArchiveName>MachineConfig.oba</ArchiveName>\n"
                            "<ImportFileName>MSS\\MSS_ManualSpeedSensor</ImportFileName>",
                            "<Name>MSS_FootControlSensorObserver</Name>\n<ArchiveName>MachineConfig.oba</"
                            "ArchiveName>\n<ImportFileName>MSS\\MSS_FootControlSensorObserver</ImportFileName>",
                            "<Name>SRC_CALIBRATION_SSU</Name>\n<ArchiveName>UserSettings.oba</ArchiveName>\n"
                            "<ImportFileName>MSS\\SRC_CALIBRATION_SSU</ImportFileName>"}) {
    EXPECT_NE(catalog.find(entry), std::string::npos) << entry;
  }
}

}  // namespace
}  // namespace mss_factory_data_test
