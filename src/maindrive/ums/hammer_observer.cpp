#include "maindrive/ums/hammer_observer.h"

#include "maindrive/ums/ums_config.h"
#include "serialization/seri/complex_attribute.h"

namespace UMS {

CHammerObserver::CHammerObserver(CDrive*, oxf::OMThread*) : AStoredObject(kClassName) {}

CHammerObserver::~CHammerObserver() { delete pulser_; }

void CHammerObserver::describe(SERI::ISerContext& context) {
  addMandatory(context, "InUse", &inUse_);
  addMandatory(context, "TimeoutMs", &timeoutMs_);
  addMandatory(context, "TimeoutHammerMs", &timeoutHammerMs_);
  SERI::CComplexAttribute pulser("Pulser", &pulser_, this);
  context.addComplex(pulser);
}

SERI::IComplexType* CHammerObserver::create(const std::string&) { return nullptr; }

void CHammerObserver::initialize() {
  if (inUse_ && pulser_ == nullptr) {
    trace(traceSource_, TCSI::eTraceWarning, "initialize: no pulser, hammering is off");
    inUse_ = false;
  }
}

void CHammerObserver::startObserve() {
  if (inUse_) observing_ = true;
}

void CHammerObserver::stopObserve() {
  if (inUse_) observing_ = false;
}

}  // namespace UMS
