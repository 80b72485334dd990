#include "scripts/cmdi/cmd_session.h"

#include "system/tcsi/trace_source.h"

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

CCmdSession::CCmdSession(TCSI::CTraceSource* traceSource) : traceSource_(traceSource) {}
CCmdSession::~CCmdSession() = default;

CVariableContext* CCmdSession::getVariableContext(bool create) {
  if (!variables_ && create) variables_ = std::make_unique<CVariableContext>();
  return variables_.get();
}

TCSI::CTraceSource& CCmdSession::getTraceSource() const {
  return traceSource_ != nullptr ? *traceSource_ : getCmdiTraceSource();
}

TCSI::CTraceSource& getCmdiTraceSource() {
  static TCSI::CTraceSource source("CMDI", TCSI::eTraceWarning);
  return source;
}

}  // namespace CMDI
