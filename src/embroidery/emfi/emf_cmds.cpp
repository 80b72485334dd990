#include "embroidery/emfi/emf_cmds.h"

#include "embroidery/emfi/emf_mgr.h"
#include "scripts/cmdi/cmd_factory.h"

namespace EMFI {

void CCmdEMFCheckLoopBack::doExecute() {
  IEmfMGR* manager = IEmfMGR::getInstance();
  IEmfMedium* medium = manager != nullptr ? manager->getMedium() : nullptr;
  if (medium != nullptr && medium->isLoopBackOk()) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdEMFCheckLoopBack",
                                        []() -> CMDI::ICmd* { return new CCmdEMFCheckLoopBack(); });
}

}  // namespace EMFI
