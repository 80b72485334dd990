#include "scripts/cmdi/variable_context.h"

namespace CMDI {

void CVariableContext::setValue(const std::string& name, double value) {
  std::lock_guard lk(mutex_);
  values_[name] = value;
}

bool CVariableContext::getValue(const std::string& name, double& value) const {
  std::lock_guard lk(mutex_);
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  value = it->second;
  return true;
}

}  // namespace CMDI
