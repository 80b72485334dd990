#include "embroidery/eby/eby_control.h"

#include <string>

#include "embroidery/eby/eby_thread_tension.h"
#include "embroidery/eby/eby_trace.h"
#include "machine/ccvi/condition_items.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "storage/plai/persistence_mgr.h"

namespace EBY {

CEbyControl::CEbyControl(oxf::OMThread* thread)
    : thread_(thread), threadTension_(std::make_unique<CEbyThreadTension>(thread)) {}

CEbyControl::~CEbyControl() {
  endScripts();
  parameters_.reset();
  threadTension_.reset();
}

void CEbyControl::describe(SERI::ISerContext& context) {
  if (threadTension_ == nullptr) return;
  SERI::CComplexAttribute tension("ModifyThreadTension", threadTension_.get());
  context.addComplex(tension);
}

bool CEbyControl::readConfiguration() {
  parameters_ = std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet);
  if (!parameters_->load()) {
    traceLine(TCSI::eTraceError, kNoParameterSet);
    return false;
  }
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*this, kClassName)) {
    traceLine(TCSI::eTraceError, kNotLoaded);
    return false;
  }
  return true;
}

bool CEbyControl::hasPersistenceManager() { return PLAI::IPersistenceMGR::getInstance() != nullptr; }

void CEbyControl::initialize(SYMI::TConfirmationTokenPtr token) {
  if (threadTension_ == nullptr) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  threadTension_->initialize(std::move(token));
}

void CEbyControl::checkModuleConnection(SYMI::TConfirmationTokenPtr token) {
  if (CMDI::findCallingThread() == nullptr) {
    traceLine(TCSI::eTraceError, kNoExecuter);
    publishModule(false);
    return;
  }
  auto* const executer = new CMDI::CCmdExecuter();
  if (!executer->loadScript(kCheckScript)) {
    traceLine(TCSI::eTraceError, kNoCheckScript);
    executer->terminate();
    publishModule(false);
    return;
  }
  executer_ = executer;
  calibrationToken_ = std::move(token);
  (void)executer_->execute(this, true);
}

void CEbyControl::onCmdExecuterFailed() {
  traceLine(TCSI::eTraceError, kCheckFailed);
  endCheck(false);
}

void CEbyControl::onCmdExecuterSuccessful() {
  scripts_ = CMDI::startScriptsInArchive(kArchive);
  endCheck(true);
}

void CEbyControl::endCheck(bool attached) {
  // Before the token goes: the start-up reads the item once calibration has
  // ended.
  publishModule(attached);
  calibrationToken_ = nullptr;
  executer_ = nullptr;
}

void CEbyControl::endScripts() {
  if (executer_ != nullptr) {
    executer_->terminate();
    executer_ = nullptr;
    calibrationToken_ = nullptr;
  }
  for (CMDI::CCmdExecuter* const script : scripts_) script->terminate();
  scripts_.clear();
}

void CEbyControl::releaseShaftControl() {
  if (USCI::IUpperShaftControlMGR* const manager = USCI::IUpperShaftControlMGR::getInstance()) {
    (void)manager->releaseControl(thread_);
  }
}

void CEbyControl::publishModule(bool attached) {
  (void)moduleState_.send(CCVI::kAttachEmbroideryModule, attached, false);
  // An attached module's version is read from it by a script of the archive.
  if (!attached) {
    (void)moduleVersion_.send(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::EBY_MODULE_APPLICATIONVERSION, new PARI::CVariant(std::string()))));
  }
}

void CEbyControl::onEnterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode) {
  if (threadTension_ != nullptr) threadTension_->onEnterRunMode(runMode, subMode);
}

}  // namespace EBY
