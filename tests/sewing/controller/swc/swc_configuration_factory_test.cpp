// The sewing controller's stored objects as the emulator's factory data holds
// them: the catalog names each class with the file it is imported from, and
// the files are the configuration with every key at its default but the
// mapping of the presser-foot pressure, and the controller's published
// parameter set with its speeds, written as the system writes a stored
// object's text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/text_file.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "support/data_root.h"
#include "support/system_runtime.h"

namespace {

std::string readFactoryFile(const std::string& name) {
  std::ifstream in(std::string(VYX_FACTORY_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The object's text form as the system writes it into a file.
std::string writtenForm(SERI::IComplexType& object) {
  vyxtest::CDataRoot root;
  {
    SERI::CTextFileOutput out("Object1.xml", 2);
    out.doWriteObject(object);
  }
  return root.read("Object1.xml");
}

// The catalog's entry of a class whose object 1 is imported from the file.
std::string catalogEntry(const std::string& name, const std::string& archive,
                         const std::string& importFileName) {
  return "<Name>" + name + "</Name>\n<ArchiveName>" + archive + "</ArchiveName>\n<ImportFileName>" +
         importFileName + "</ImportFileName>\n<ImportFileExt>.xml</ImportFileExt>\n" +
         "<nextObjIds>\n<e>2 </e>\n</nextObjIds>";
}

using SwcFactoryData = vyxtest::SystemRuntime;

// A pattern's presser-foot pressure (0 to 1) goes out on the machine's scale
// (0 to 100): without the mapping a pattern's 0.5 would press with 1 of 100.
TEST_F(SwcFactoryData, ConfigurationFileHoldsEveryKeyAtItsDefaultButThePressureMapping) {
  SWC::CSwcConfiguration defaults;
  ASSERT_FALSE(defaults.getMappingSewPresserFootPressureToVyxPresserFootPressureIsActive());
  std::string expected = writtenForm(defaults);
  const std::string off = "<MappingSewPresserFootPressureToVyxPresserFootPressureIsActive>0 <";
  const std::size_t at = expected.find(off);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, off.size(),
                   "<MappingSewPresserFootPressureToVyxPresserFootPressureIsActive>1 <");
  EXPECT_EQ(readFactoryFile("SWC/SwcConfiguration1.xml"), expected);
}

// The machine's top speed and the speed limit it starts with: a set without
// them publishes no speed, and nothing limits the drive.
TEST_F(SwcFactoryData, ParameterSetFileHoldsTheControllersSpeeds) {
  PARI::CParamSetPacker set("SWC");
  const std::pair<std::int32_t, std::int32_t> speeds[] = {{PARI::SEW_MAX_SPEED, 600},
                                                          {PARI::SEW_SPEED_LIMIT, 1000}};
  for (const auto& [id, value] : speeds) {
    set.getParameterSet().addParameter(new PARI::CParameter(
        id, new PARI::CVariant(std::int32_t{value}), new PARI::CVariant(std::int32_t{0}),
        new PARI::CVariant(std::int32_t{1300})));
  }
  const std::string expected = writtenForm(set);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(readFactoryFile("SWC/SwcParameters1.xml"), expected);
}

TEST_F(SwcFactoryData, CatalogImportsBothObjectsFromTheSewingFolder) {
  const std::string catalog = readFactoryFile("EmulatorOrvanelTavi_V33.20.31_1.xml");
  EXPECT_NE(catalog.find(catalogEntry("SWC::CSwcConfiguration", "SwcConfiguration.oba",
                                      "SWC\\SwcConfiguration")),
            std::string::npos);
  EXPECT_NE(catalog.find(catalogEntry("SWC", "SwcParameters.oba",
                                      "SWC\\SwcParameters")),
            std::string::npos);
}

}  // namespace
