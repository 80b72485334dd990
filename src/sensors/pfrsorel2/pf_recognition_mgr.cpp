/*
 * Takes the detection and the loader through the subsystem's life cycle by handing each step on to
 * them. doCreateSubSystem() has to run first, because doReadConfiguration() and doInitialize() use
 * both objects directly. doTerminate() destroys them, after which the getters answer null.
 */
#include "sensors/pfrsorel2/pf_recognition_mgr.h"

#include "sensors/pfrsorel2/presser_foot_id_detection.h"
#include "sensors/pfrsorel2/presser_foot_loader.h"

namespace PFRSorel2 {

using TSlot = SYM::TManagerSlot<CPFRecognitionMGR>;

CPFRecognitionMGR::CPFRecognitionMGR() : TPassiveSubSystemMGR({"PFRSorel2", 11}) {}

CPFRecognitionMGR::~CPFRecognitionMGR() = default;

void CPFRecognitionMGR::setInstance(CPFRecognitionMGR* manager) {
  TSlot::install(manager, "pfrsorel2/defaultconfig/cpfrecognitionmgr");
}
CPFRecognitionMGR* CPFRecognitionMGR::instance() { return TSlot::get(); }

void CPFRecognitionMGR::doCreateSubSystem() {
  detection_ = std::make_unique<CPresserFootIdDetection>(getThread());
  loader_ = std::make_unique<CPresserFootLoader>();
}

bool CPFRecognitionMGR::doReadConfiguration() {
  const bool detection = detection_->readConfiguration();
  // Both calls are made before their results are joined. Joining the calls themselves with &&
  // would skip the loader's configuration whenever the detection's failed.
  const bool loader = loader_->readConfiguration();
  return detection && loader;
}

bool CPFRecognitionMGR::doResolveRelations() {
  if (detection_ == nullptr || loader_ == nullptr) return false;
  const bool detection = detection_->resolveRelations();
  const bool loader = loader_->resolveRelations();
  return detection && loader;
}

void CPFRecognitionMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  detection_->initialize(token);
  loader_->initialize(token);
}

void CPFRecognitionMGR::doStart() {
  if (loader_ != nullptr) loader_->start();
}

void CPFRecognitionMGR::doTerminate() {
  detection_.reset();
  loader_.reset();
}

}  // namespace PFRSorel2
