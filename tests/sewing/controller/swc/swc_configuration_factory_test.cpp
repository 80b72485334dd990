// The sewing controller's stored objects as the emulator's factory data holds
// them: the catalog names each class with the file it is imported from, and
// the files are the configuration with every key at its default but the
// mapping of the presser-foot pressure, and the controller's published
// parameter set with every setting it reads, written as the system writes
// a stored object's text form.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/text_file.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "support/data_root.h"
#include "support/system_runtime.h"
#include "support/factory_dir.h"

namespace swc_configuration_factory_test {
namespace {

std::string readFactoryFile(const std::string& name) {
  std::ifstream in(vyxtest::factoryDir() + "/" + name, std::ios::binary);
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
// The controller sends its stitch snapshots, which the sewing screen draws.
TEST_F(SwcFactoryData, ConfigurationFileHoldsEveryKeyAtItsDefaultButThePressureMappingAndTheSnapshots) {
  SWC::CSwcConfiguration defaults;
  ASSERT_FALSE(defaults.getMappingSewPresserFootPressureToVyxPresserFootPressureIsActive());
  std::string expected = writtenForm(defaults);
  for (const auto& [off, on] : {std::pair<std::string, std::string>{
                                    "<MappingSewPresserFootPressureToVyxPresserFootPressureIsActive>0 <",
                                    "<MappingSewPresserFootPressureToVyxPresserFootPressureIsActive>1 <"},
                                {"<WantGetSnapShot>0 <", "<WantGetSnapShot>1 <"}}) {
    const std::size_t at = expected.find(off);
    ASSERT_NE(at, std::string::npos) << off;
    expected.replace(at, off.size(), on);
  }
  EXPECT_EQ(readFactoryFile("SWC/SwcConfiguration1.xml"), expected);
}

// One member of the controller's set: its factory value and its limits
// (none for a flag or a text).
struct SSwcMember {
  std::int32_t id;
  PARI::CVariant value;
  std::optional<PARI::CVariant> min;
  std::optional<PARI::CVariant> max;
};

PARI::CVariant number(std::int32_t value) { return PARI::CVariant(value); }
PARI::CVariant number(float value) { return PARI::CVariant(value); }

// Every setting of the sewing controller and of the stitch supply that is
// read as a published value and that no other part answers. Without a
// published value the readers fall back to a preset each of their own (the
// securing modes, the rewind, the resolution of the length sensor), and a
// user's change would reach no owner: nobody answers it, nothing is stored.
// The top speed and the speed limit: a set without them publishes no speed,
// and nothing limits the drive. The set also owns the sewing screen's
// history length, which nothing else answers: without it the history is
// off.
TEST_F(SwcFactoryData, ParameterSetFileHoldsEverySettingTheControllerReads) {
  const auto longs = [](std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
    return SSwcMember{id, number(value), number(min), number(max)};
  };
  const SSwcMember members[] = {
      longs(PARI::SEW_MAX_SPEED, 600, 0, 1300),
      {PARI::SEW_THREAD_TENSION_OFFSET, number(0.0F), number(-0.5F), number(0.5F)},
      longs(PARI::SEW_SECURING_STITCH_MODE, 0, 0, 5),
      longs(PARI::SEW_LMS_TOOL_RESOLUTION, 333, 1, 1000),
      {PARI::SEW_SCALE_MEASURE_Y, number(5.0F), number(0.0F), number(5.0F)},
      longs(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, 1, 1, 9),
      longs(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, 1, 1, 9),
      // Read by the setup's sewing page, published from the start.
      {PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, PARI::CVariant(false), {}, {}},
      longs(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH, 2, 0, 2),
      longs(PARI::SEW_SPEED_LIMIT, 1000, 0, 1300),
      longs(PARI::SEW_MAX_HISTORY_STITCHES, 10, 0, 100),
      {PARI::SEW_PRESSER_FOOT_LMS_NAME, PARI::CVariant("3A"), {}, {}},
      longs(PARI::SEW_SECURING_STITCH_MODE_ON_TC, 2, 0, 2),
      longs(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC, 1, 1, 9),
      longs(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, 1, 1, 9),
      {PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, PARI::CVariant(false), {}, {}},
      longs(PARI::SEW_GENERATE_EXP, 0, 0, 3),
      {PARI::SEW_IGNORE_SCALING_RESTRICTION, PARI::CVariant(false), {}, {}},
      longs(PARI::SEW_HEAD_FRAME_BUTTON_MODE, 0, 0, 1),
      longs(PARI::SEW_COMBINATION_REWIND_IMPLIZIT_MODE, 1, 0, 2),
      longs(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 2, 0, 2),
      longs(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_DEMAND, 1, 1, 9),
      longs(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND, 1, 1, 9),
      {PARI::SEW_GENERATE_EXP_DEDICATED, PARI::CVariant(false), {}, {}},
      {PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE, PARI::CVariant(true), {}, {}},
      longs(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 1, 0, 2),
      longs(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 1, 1, 9),
      longs(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 1, 1, 9),
  };
  PARI::CParamSetPacker set("SWC");
  for (const SSwcMember& member : members) {
    EXPECT_EQ(PARI::CParamInfo::getType(member.id),
              static_cast<std::int32_t>(member.value.getType()))
        << PARI::CParamInfo::getName(member.id) << " has the catalogue's type";
    set.getParameterSet().addParameter(new PARI::CParameter(
        member.id, new PARI::CVariant(member.value),
        member.min ? new PARI::CVariant(*member.min) : nullptr,
        member.max ? new PARI::CVariant(*member.max) : nullptr));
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
}  // namespace swc_configuration_factory_test
