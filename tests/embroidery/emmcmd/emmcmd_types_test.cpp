// What the module code leaves to the process: its stored types in the global
// factory, and the parameter reader, which ends with the module command
// manager.
#include "embroidery/emmcmd/emmcmd_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "serialization/seri/global_factory.h"

namespace emmcmd_types_test {
namespace {

TEST(EmmCmdTypes, TheGlobalFactoryMakesEachStoredTypeByItsClassName) {
  EMMCmd::registerTypes();
  EMMCmd::registerTypes();
  for (const char* name :
       {"EMM_DriveSpeedUtility", "CSpeedStitchLength", "EMM_EFSignalUtility", "CEmmSpeedStrategyConfig"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<SERI::IComplexType> made(SERI::CGlobalFactory::getInstance().create(name));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::string(made->getClassName()), name);
  }
}

TEST(EmmCmdTypes, TheEndOfTheModuleCommandManagerDeletesTheParameterReader) {
  (void)EMMCmd::CEmmParameterReader::getInstance();
  EXPECT_TRUE(EMMCmd::CEmmParameterReader::hasInstance());
  EMMCmd::IModuleCmdMgr::destroyInstance();
  EXPECT_FALSE(EMMCmd::CEmmParameterReader::hasInstance());
}

}  // namespace
}  // namespace emmcmd_types_test
