// The sewing controller's stored objects as the emulator's factory data holds
// them: the catalog names each class with the file it is imported from, and
// the files are the configuration with every key at its default and the
// controller's published parameter set (empty), written as the system writes
// a stored object's text form.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "parameters/pari/param_set_packer.h"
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

TEST_F(SwcFactoryData, ConfigurationFileHoldsEveryKeyAtItsDefault) {
  SWC::CSwcConfiguration defaults;
  const std::string expected = writtenForm(defaults);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(readFactoryFile("SWC/SwcConfiguration1.xml"), expected);
}

TEST_F(SwcFactoryData, ParameterSetFileHoldsTheEmptySetOfTheController) {
  PARI::CParamSetPacker empty("SWC");
  const std::string expected = writtenForm(empty);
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
