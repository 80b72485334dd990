#include "system/symi/cmd_sym_get_sub_mode_string_to_id.h"

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_session.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/trace_source.h"

namespace SYMI {

void CCmdSYMGetSubModeStringToId::execute() {
  CMDI::CCmdSession* const session = getSession();
  CMDI::CVariableContext* const variables =
      session != nullptr ? session->getVariableContext(true) : nullptr;
  if (variables == nullptr) {
    notifyFailed();
    return;
  }
  const std::int32_t id = findSubModeId(subMode_);
  if (id < 0) traceMessage("SubMode: " + subMode_ + " is not valid SubMode!", TCSI::eTraceError);
  variables->setValue(id_, static_cast<double>(id));
  if (id >= 0) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void registerCmdSYMGetSubModeStringToId() {
  CMDI::getCmdFactory().registerCreator(CCmdSYMGetSubModeStringToId::kClassName,
                                        []() -> CMDI::ICmd* { return new CCmdSYMGetSubModeStringToId; });
}

}  // namespace SYMI
