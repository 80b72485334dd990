#include "ui/main/uicmirel1/change_run_mode.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "system/symi/run_modes.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICMirel1 {

bool CUIChangeRunMode::change(std::int32_t runMode) {
  MSBI::IMsg* msg = nullptr;
  switch (runMode) {
    case SYMI::eSewing:
      msg = new MSBI::CMsgEnterSewingMode;
      break;
    case SYMI::eEmbroidery:
      msg = new MSBI::CMsgEnterEmbroideryMode;
      break;
    case SYMI::eService:
      msg = new MSBI::CMsgEnterServiceMode(0);
      break;
    case SYMI::eSetup:
      msg = new MSBI::CMsgEnterSetupMode(kSetupSubMode);
      break;
    case SYMI::eProductionTest:
      msg = new MSBI::CMsgEnterProductionTestMode;
      break;
    case SYMI::eStitchRegulator:
      msg = new MSBI::CMsgEnterStitchRegulatorMode(kStitchRegulatorSubMode);
      break;
    default:
      return false;
  }
  MSBI::sendOnBus(msg, traceSource());
  return true;
}

void CUIChangeRunMode::terminateSystem() { MSBI::sendOnBus(new MSBI::CMsgTerminateSystem, traceSource()); }

bool CUIChangeRunMode::resolveRelations() { return UICUtil::checkMessageBus("CUIChangeRunMode", traceSource()); }

}  // namespace UICMirel1
