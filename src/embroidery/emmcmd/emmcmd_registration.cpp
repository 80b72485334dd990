#include "embroidery/emmcmd/emmcmd_registration.h"

#include "embroidery/emmcmd/module_data_cmds.h"
#include "embroidery/emmcmd/module_feed_cmds.h"
#include "embroidery/emmcmd/module_move_cmds.h"
#include "embroidery/emmcmd/module_parameter_cmds.h"
#include "scripts/cmdi/cmd_factory.h"

namespace EMMCmd {
namespace {

template <class T>
void add(CMDI::ICmdFactory& factory, const char* name) {
  factory.registerCreator(name, []() -> CMDI::ICmd* { return new T(); });
}

}  // namespace

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  add<CCmdEMMMoveModuleToReferencePosition>(factory, "CCmdEMMMoveModuleToReferencePosition");
  add<CCmdEMMMoveModuleToHoopPosition>(factory, "CCmdEMMMoveModuleToHoopPosition");
  add<CCmdEMMExtMoveModuleToReferencePosition>(factory, "CCmdEMMExtMoveModuleToReferencePosition");
  add<CCmdEMMMoveModuleOffset>(factory, "CCmdEMMMoveModuleOffset");
  add<CCmdEMMMoveModuleDriveRunning>(factory, "CCmdEMMMoveModuleDriveRunning");
  add<CCmdEMMExtMoveModuleDriveRunning>(factory, "CCmdEMMExtMoveModuleDriveRunning");
  add<CCmdEMMGetEepromParameter>(factory, "CCmdEMMGetEepromParameter");
  add<CCmdEMMSetEepromParameter>(factory, "CCmdEMMSetEepromParameter");
  add<CCmdEMMGetAndSetHoopType>(factory, "CCmdEMMGetAndSetHoopType");
  add<CCmdEMMEbyStartPositionIsInHoopArea>(factory, "CCmdEMMEbyStartPositionIsInHoopArea");
  add<CCmdEMMModuleMoveParametersToVariable>(factory, "CCmdEMMModuleMoveParametersToVariable");
  add<CCmdEMMStitchDataToVariable>(factory, "CCmdEMMStitchDataToVariable");
  add<CCmdEMMInitialiseStitchDataBuffer>(factory, "CCmdEMMInitialiseStitchDataBuffer");
  add<CCmdEMMDesignLoaded>(factory, "CCmdEMMDesignLoaded");
  add<CCmdEMMStitchingStatus>(factory, "CCmdEMMStitchingStatus");
  add<CCmdEMMSetHoopPositions>(factory, "CCmdEMMSetHoopPositions");
  add<CCmdEMMCmdUserCancelled>(factory, "CCmdEMMCmdUserCancelled");
  add<CCmdEMMSendDataWaitResponse>(factory, "CCmdEMMSendDataWaitResponse");
  add<CCmdEMMSendDataWaitAcknowledge>(factory, "CCmdEMMSendDataWaitAcknowledge");
}

}  // namespace EMMCmd
