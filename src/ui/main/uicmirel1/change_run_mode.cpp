/*
 * Turns a run-mode number into a request on the message bus. `change` refuses negative numbers,
 * has `requestOf` build the matching message and passes it to `MSBI::sendOnBus` without touching
 * it again; `changeRunMode` takes the same path and drops the answer. `terminateSystem` sends its
 * own message directly, apart from the object's `terminate`.
 */
#include "ui/main/uicmirel1/change_run_mode.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "system/sym/system_mgr.h"
#include "system/symi/run_modes.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"

namespace UICMirel1 {

namespace {

// The request of a run mode, or none.
MSBI::IMsg* requestOf(std::uint32_t runMode) {
  switch (runMode) {
    case SYMI::eSewing:
      return new MSBI::CMsgEnterSewingMode;
    case SYMI::eEmbroidery:
      return new MSBI::CMsgEnterEmbroideryMode;
    case SYMI::eService:
      return new MSBI::CMsgEnterServiceMode(CUIChangeRunMode::kServiceSubMode);
    case SYMI::eSetup:
      return new MSBI::CMsgEnterSetupMode(CUIChangeRunMode::kSetupSubMode);
    case SYMI::eProductionTest:
      return new MSBI::CMsgEnterProductionTestMode(CUIChangeRunMode::kProductionTestSubMode);
    case SYMI::eStitchRegulator:
      return new MSBI::CMsgEnterStitchRegulatorMode(CUIChangeRunMode::kStitchRegulatorSubMode);
    default:
      return nullptr;
  }
}

}  // namespace

// A number above 2147483647 turns negative in the cast, so `change` refuses it: 4294967295 arrives
// as -1.
void CUIChangeRunMode::changeRunMode(std::uint32_t runMode) { (void)change(static_cast<std::int32_t>(runMode)); }

bool CUIChangeRunMode::change(std::int32_t runMode) {
  if (runMode < 0) return false;
  MSBI::IMsg* msg = requestOf(static_cast<std::uint32_t>(runMode));
  // For a number without a request nothing was allocated, so there is nothing to free here.
  if (msg == nullptr) return false;
  MSBI::sendOnBus(msg, traceSource());
  return true;
}

void CUIChangeRunMode::terminateSystem() { MSBI::sendOnBus(new MSBI::CMsgTerminateSystem, traceSource()); }

bool CUIChangeRunMode::resolveRelations() {
  if (SYM::CSystemMGR::peekInstance() != nullptr) return true;
  traceLine(TCSI::eTraceFatalError, "CUIChangeRunMode: no SYM::CSystemMGR available!");
  return false;
}

// The destructor is private, so the object has to live on the heap, and nothing may use it after
// this call.
void CUIChangeRunMode::terminate() { delete this; }

}  // namespace UICMirel1
