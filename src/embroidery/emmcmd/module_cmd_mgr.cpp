#include "embroidery/emmcmd/module_cmd_mgr.h"

#include <atomic>

#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "embroidery/emmcmd/module_cmd_creator.h"
#include "embroidery/emmcmd/module_eeprom_parameters.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"

namespace EMMCmd {
namespace {
std::atomic<IModuleCmdMgr*> gInstance{nullptr};
}

void IModuleCmdMgr::setInstance(IModuleCmdMgr* instance) {
  constexpr const char* kSource = "emmcmd/defaultconfig/imodulecmdmgr";
  TCSI::assertThat(instance != nullptr, kSource);
  IModuleCmdMgr* expected = nullptr;
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, instance), kSource);
}

IModuleCmdMgr* IModuleCmdMgr::getInstance() noexcept { return gInstance.load(); }

void IModuleCmdMgr::destroyInstance() {
  delete gInstance.exchange(nullptr);
  // The parameter reader lives as long as the module code that uses it.
  CEmmParameterReader::deleteInstance();
}

CModuleCmdMgr::~CModuleCmdMgr() { CEmmParameterReader::deleteInstance(); }

void CModuleCmdMgr::deleteModuleObjects() {
  IModuleEepromParameters::destroyInstance();
  IModuleCmdCreator::destroyInstance();
}

bool CModuleCmdMgr::doReadConfiguration() {
  IModuleEepromParameters* const list = IModuleEepromParameters::getInstance();
  TCSI::assertThat(list != nullptr, "emmcmd/defaultconfig/cmodulecmdmgr");
  return list->loadParameterList();
}

bool CModuleCmdMgr::doResolveRelations() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

}  // namespace EMMCmd
