#include "scripts/csi/command_script_interpreter_mgr.h"

namespace CSI {

using TSlot = SYM::TManagerSlot<CCommandScriptInterpreterMGR>;

CCommandScriptInterpreterMGR::~CCommandScriptInterpreterMGR() = default;

void CCommandScriptInterpreterMGR::setInstance(CCommandScriptInterpreterMGR* manager) {
  TSlot::install(manager, "csi/defaultconfig/ccommandscriptinterpretermgr");
}

CCommandScriptInterpreterMGR* CCommandScriptInterpreterMGR::instance() { return TSlot::get(); }

void CCommandScriptInterpreterMGR::doCreateSubSystem() {
  interpreter_ = std::make_unique<CCommandScriptInterpreter>(getThread());
}

bool CCommandScriptInterpreterMGR::doResolveRelations() {
  return interpreter_ != nullptr && interpreter_->resolveRelations();
}

void CCommandScriptInterpreterMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (interpreter_ == nullptr) {
    token->confirmFatalError();
    return;
  }
  interpreter_->initialize(token);
}

void CCommandScriptInterpreterMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) {
  if (interpreter_ != nullptr) interpreter_->prepareTerminate();
}

void CCommandScriptInterpreterMGR::doTerminate() { interpreter_.reset(); }

}  // namespace CSI
