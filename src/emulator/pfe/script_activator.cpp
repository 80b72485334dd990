#include "emulator/pfe/script_activator.h"

#include <utility>

#include "emulator/pfe/pfe_trace.h"
#include "emulator/pfe/platform_emulator.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "scripts/cmdi/cmd_executer.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace PFE {
namespace {
constexpr const char* kActivatorSource = "pfe/defaultconfig/cscriptactivator";
constexpr const char* kActivationSource = "pfe/defaultconfig/cscriptactivation";
constexpr std::uint32_t kSamplingMs = 200;

// The working thread of the calling thread; the main thread is no place for
// an activation, because its samples would wait behind the whole start-up.
oxf::OMThread* callersWorkingThread() {
  oxf::OMThread* thread = nullptr;
  if (THM::CThreadMgr::exists()) {
    thread = THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
  }
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kActivationSource);
  return thread;
}

void sendTaken(oxf::OMReactive& target, oxf::OMEvent* event) {
  const bool taken = target.send(event);
  if (!taken) delete event;
  TCSI::assertThat(taken, kActivationSource);
}
}  // namespace

// --- activation ---

CScriptActivator::CScriptActivation::CScriptActivation()
    : oxf::OMReactive(callersWorkingThread()) {
  TCSI::assertThat(startBehavior(), kActivationSource);
}

CScriptActivator::CScriptActivation::CScriptActivation(SRecordOnly) : oxf::OMReactive(nullptr) {}

CScriptActivator::CScriptActivation* CScriptActivator::CScriptActivation::createRecord() {
  return new CScriptActivation(SRecordOnly{});
}

CScriptActivator::CScriptActivation::~CScriptActivation() {
  if (executer_ != nullptr) executer_->terminate();
}

void CScriptActivator::CScriptActivation::setConfiguration(std::string pointId, std::uint32_t value,
                                                           std::string scriptName) {
  pointId_ = std::move(pointId);
  value_ = value;
  scriptName_ = std::move(scriptName);
}

void CScriptActivator::CScriptActivation::start() { sendTaken(*this, new evPFEStart()); }

void CScriptActivator::CScriptActivation::stop() { sendTaken(*this, new evPFEStop()); }

void CScriptActivator::CScriptActivation::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> pointId("PointId", &pointId_);
  SERI::CSimpleAttribute<std::uint32_t> value("Value", &value_);
  SERI::CSimpleAttribute<std::string> scriptName("ScriptName", &scriptName_);
  context.addSimple(pointId);
  context.addSimple(value);
  context.addSimple(scriptName);
}

oxf::TakeEventStatus CScriptActivator::CScriptActivation::onIdle(oxf::OMEvent& ev) {
  if (ev.getId() != evPFEStart_id) return oxf::eEventNotConsumed;
  return transition(observingIOPoint_, [this] { startObserving(); });
}

oxf::TakeEventStatus CScriptActivator::CScriptActivation::onObservingIOPoint(oxf::OMEvent& ev) {
  if (observingIOPoint_.isTimeout(ev)) {
    return transition(observingIOPoint_, [this] { checkPoint(); });
  }
  if (ev.getId() == evPFEStop_id) return transition(idle_);
  return oxf::eEventNotConsumed;
}

void CScriptActivator::CScriptActivation::enterObservingIOPoint() {
  observingIOPoint_.scheduleTimeout(kSamplingMs);
}

void CScriptActivator::CScriptActivation::startObserving() {
  if (point_ == nullptr) {
    if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
      point_ = dynamic_cast<IOPI::IDigitalInput*>(points->getIOPoint(pointId_));
    }
    if (point_ != nullptr) {
      executer_ = new CMDI::CCmdExecuter();
      if (!executer_->loadScript(scriptName_)) {
        traceLine(TCSI::eTraceWarning, "Script '" + scriptName_ + "' could not be loaded");
      }
    } else {
      traceLine(TCSI::eTraceWarning,
                "pointId '" + pointId_ + "' could not be resolved as IDigitalInput!");
    }
  }
  if (point_ == nullptr) return;
  std::int32_t now = 0;
  (void)point_->getValue(now);
  lastValue_ = static_cast<std::uint32_t>(now);
}

void CScriptActivator::CScriptActivation::checkPoint() {
  if (point_ == nullptr) return;
  std::int32_t read = 0;
  (void)point_->getValue(read);
  const auto now = static_cast<std::uint32_t>(read);
  if (now == lastValue_) return;
  lastValue_ = now;
  if (now == value_ && executer_ != nullptr) (void)executer_->execute(nullptr, false);
}

// --- activator ---

CScriptActivator::~CScriptActivator() {
  for (CScriptActivation* activation : activations_) delete activation;
}

void CScriptActivator::describe(SERI::ISerContext& context) {
  SERI::CComplexCollection<CScriptActivation> activations("ScriptActivations", &activations_, this);
  context.addCollection(activations);
}

SERI::IComplexType* CScriptActivator::create(const std::string& className) {
  // The class comes from a stored or imported file: another one is a fault
  // of that file, which the reader reports as bad format.
  if (className != "PFE_ScriptActivation") {
    traceLine(TCSI::eTraceError, "CScriptActivator: an entry of the class '" + className +
                                     "' is no script activation");
    return nullptr;
  }
  return CScriptActivation::createRecord();
}

void CScriptActivator::addActivation(CScriptActivation* activation) {
  TCSI::assertThat(activation != nullptr, kActivatorSource);
  activations_.push_back(activation);
}

bool CScriptActivator::readConfiguration() {
  PLAI::IPersistenceMGR* persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->isClassInCatalog(getClassName())) return true;
  CScriptActivator stored;
  if (!persistence->loadObject(stored)) return true;
  for (const CScriptActivation* record : stored.activations_) {
    auto* activation = new CScriptActivation();
    activation->setConfiguration(record->getPointId(), record->getValue(), record->getScriptName());
    addActivation(activation);
  }
  return true;
}

void CScriptActivator::startActivations() {
  for (CScriptActivation* activation : activations_) activation->start();
}

void CScriptActivator::stopActivations() {
  for (CScriptActivation* activation : activations_) activation->stop();
}

}  // namespace PFE
