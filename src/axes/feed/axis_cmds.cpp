#include "axes/feed/axis_cmds.h"

#include "core/helpers/number_text.h"

namespace AXES {

namespace {
// The session's variables without making them; none before `prepare`.
CMDI::CVariableContext* variablesOf(const CMDI::ICmd& command) {
  CMDI::CCmdSession* session = command.getSession();
  return session == nullptr ? nullptr : session->getVariableContext(false);
}
}  // namespace

std::optional<double> sessionVariable(const CMDI::ICmd& command, const std::string& name) {
  double value = 0.0;
  CMDI::CVariableContext* variables = variablesOf(command);
  if (variables == nullptr || !variables->getValue(name, value)) return std::nullopt;
  return value;
}

std::optional<double> variableOrNumber(const CMDI::ICmd& command, const std::string& text) {
  if (const std::optional<double> held = sessionVariable(command, text)) return held;
  double value = 0.0;
  if (helpers::scanDouble(text.data(), text.data() + text.size(), value) == 0) return std::nullopt;
  return value;
}

}  // namespace AXES
