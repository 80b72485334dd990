/*
 * Looks up a sub-mode name given by a script and leaves its number in a session variable. describe
 * ties the script's two texts to the fields that doExecute reads, so the fields must be filled
 * before it runs.
 */
#include "system/symi/cmd_sym_get_sub_mode_string_to_id.h"

#include "scripts/cmdi/cmd_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/trace_source.h"

namespace SYMI {

void CCmdSYMGetSubModeStringToId::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> subModeAttribute("SubMode", &subMode);
  context.addSimple(subModeAttribute);
  SERI::CSimpleAttribute<std::string> idAttribute("Id", &id);
  context.addSimple(idAttribute);
}

void CCmdSYMGetSubModeStringToId::doExecute() {
  CMDI::CVariableContext* const variables = getVariableContext(true);
  const std::int32_t number = findSubModeId(subMode);
  if (number < 0) {
    traceMessage("SubMode: " + subMode + " is not valid SubMode!", TCSI::eTraceError);
  }
  // Written on failure too, so a script then reads -1 rather than an older value; "Home" stores
  // 158.
  variables->setValue(id, static_cast<double>(number));
  if (number >= 0) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void registerCmdSYMGetSubModeStringToId() {
  CMDI::getCmdFactory().registerCreator(
      CCmdSYMGetSubModeStringToId::kClassName,
      []() -> CMDI::ICmd* { return new CCmdSYMGetSubModeStringToId; });
}

}  // namespace SYMI
