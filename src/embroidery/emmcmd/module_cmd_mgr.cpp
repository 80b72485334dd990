#include "embroidery/emmcmd/module_cmd_mgr.h"

#include <atomic>

#include "embroidery/emmcmd/emm_parameter_reader.h"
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

}  // namespace EMMCmd
