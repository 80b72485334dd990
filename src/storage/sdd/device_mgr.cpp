#include "storage/sdd/device_mgr.h"

#include <algorithm>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace SDD {
namespace {

constexpr const char* kRegistrationSource = "sdd/defaultconfig/cdeviceregistration";
constexpr const char* kManagerSource = "sdd/defaultconfig/cdevicemgr";

// Deletes the registration on its own thread, between two of its events,
// and tells the manager's destructor, which waits; then goes itself.
class CRegistrationDisposal final : public oxf::OMReactive {
 public:
  CRegistrationDisposal(CDeviceRegistration* registration, oxf::OMOSEventFlag& done)
      : OMReactive(registration->getReactiveThread()), registration_(registration), done_(done) {
    setDeleteAfterEnd(true);
    startBehavior();
  }

  oxf::TakeEventStatus handleEvent(oxf::OMEvent&) override {
    delete registration_;
    endBehavior();
    done_.signal();
    return oxf::eEventConsumed;
  }

 private:
  CDeviceRegistration* const registration_;
  oxf::OMOSEventFlag& done_;
};

}  // namespace

// ---- registration ----

CDeviceRegistration::CDeviceRegistration(oxf::OMThread* thread) : OMReactive(thread) {}

CDeviceRegistration::~CDeviceRegistration() {
  std::vector<CDeviceAutomaton*> automata;
  automata.swap(automata_);
  for (CDeviceAutomaton* automaton : automata) delete automaton;
}

bool CDeviceRegistration::post(oxf::OMEvent* event) {
  return postEvent(*this, event, kRegistrationSource);
}

bool CDeviceRegistration::getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) {
  TCSI::assertThat(name != nullptr && callback != nullptr, kRegistrationSource);
  return post(new evSDDgetDeviceByName(name, callback));
}

bool CDeviceRegistration::getKnownDevices(SDDI::IDeviceNotificationCB* callback) {
  TCSI::assertThat(callback != nullptr, kRegistrationSource);
  return post(new evSDDgetKnownDevices(callback));
}

bool CDeviceRegistration::registerDevice(SDDI::ILogicDeviceProvider* provider, bool registering) {
  TCSI::assertThat(provider != nullptr, kRegistrationSource);
  return post(new evSDDRegisterDevice(provider, registering));
}

bool CDeviceRegistration::registerNotificationCB(SDDI::IDeviceNotificationCB* callback) {
  TCSI::assertThat(callback != nullptr, kRegistrationSource);
  return post(new evSDDregisterNotificationCB(callback));
}

bool CDeviceRegistration::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) {
  return post(new evSDDunregisterNotificationCB(callback));
}

void CDeviceRegistration::enterRoot() {
  for (CDeviceAutomaton* automaton : automata_) {
    if (!automaton->isBehaviorStarted()) automaton->startBehavior();
  }
}

CDeviceAutomaton* CDeviceRegistration::findAutomaton(const std::string& name) const {
  const auto found = std::find_if(automata_.begin(), automata_.end(),
                                  [&](const CDeviceAutomaton* a) { return a->getName() == name; });
  return found != automata_.end() ? *found : nullptr;
}

SDDI::CDeviceEnumerator* CDeviceRegistration::enumerateActive() const {
  auto* devices = new SDDI::CDeviceEnumerator::TDeviceList;
  for (CDeviceAutomaton* automaton : automata_) {
    if (automaton->isActive()) devices->push_back(automaton);
  }
  return new SDDI::CDeviceEnumerator(devices);
}

void CDeviceRegistration::handleRegistration(const evSDDRegisterDevice& event) {
  SDDI::ILogicDeviceProvider* const provider = event.getProvider();
  CDeviceAutomaton* automaton = findAutomaton(provider->getName());
  if (event.isRegistering()) {
    if (automaton == nullptr) {
      automaton = new CDeviceAutomaton(provider, getReactiveThread());
      automata_.push_back(automaton);
    } else if (provider->isAvailable()) {
      automaton->activate(provider);
    }
    for (SDDI::IDeviceNotificationCB* callback : callbacks_) {
      callback->deviceNotificationOnActivated(automaton);
    }
    return;
  }
  if (automaton == nullptr) return;
  automaton->passivate(provider);
  for (SDDI::IDeviceNotificationCB* callback : callbacks_) {
    callback->deviceNotificationOnPassivated(automaton);
  }
}

oxf::TakeEventStatus CDeviceRegistration::onLiving(oxf::OMEvent& event) {
  switch (event.getId()) {
    case evSDDRegisterDevice_id:
      handleRegistration(static_cast<const evSDDRegisterDevice&>(event));
      break;
    case evSDDgetDeviceByName_id: {
      const auto& lookup = static_cast<const evSDDgetDeviceByName&>(event);
      lookup.getCallback()->deviceNotificationReceiveDevice(findAutomaton(lookup.getName()));
      break;
    }
    case evSDDgetKnownDevices_id:
      static_cast<const CNotificationEvent&>(event)
          .getCallback()
          ->deviceNotificationReceiveKnownDevices(enumerateActive());
      break;
    case evSDDregisterNotificationCB_id: {
      SDDI::IDeviceNotificationCB* const callback =
          static_cast<const CNotificationEvent&>(event).getCallback();
      if (std::find(callbacks_.begin(), callbacks_.end(), callback) == callbacks_.end()) {
        callbacks_.push_back(callback);
      }
      callback->deviceNotificationReceiveKnownDevices(enumerateActive());
      break;
    }
    case evSDDunregisterNotificationCB_id: {
      SDDI::IDeviceNotificationCB* const callback =
          static_cast<const CNotificationEvent&>(event).getCallback();
      callbacks_.erase(std::remove(callbacks_.begin(), callbacks_.end(), callback),
                       callbacks_.end());
      break;
    }
    default:
      return oxf::eEventNotConsumed;
  }
  return oxf::eEventConsumed;
}

// ---- manager ----

CDeviceMGR::CDeviceMGR() {
  THM::CThreadMgr::instance().registerThreadOwner(this);
  registration_ = new CDeviceRegistration(getThread());
  TCSI::assertThat(registration_->startBehavior(), kManagerSource);
}

CDeviceMGR::~CDeviceMGR() {
  // The registration and its automata go on their own thread while it takes
  // none of their events: the events queued before are taken first, those
  // queued later are thrown away unanswered.
  oxf::OMThread* const thread = registration_->getReactiveThread();
  if (thread != nullptr && thread->isRunning() && oxf::OMThread::getCurrentThread() != thread) {
    oxf::OMOSEventFlag done;
    auto* disposal = new CRegistrationDisposal(registration_, done);
    auto* go = new evSDDDisconnect;
    if (disposal->send(go)) {
      done.wait();
      registration_ = nullptr;
    } else {
      delete go;
      delete disposal;
    }
  }
  delete registration_;
  registration_ = nullptr;
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().unregisterThreadOwner(this);
}

bool CDeviceMGR::getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) {
  return registration_->getDeviceByName(name, callback);
}

bool CDeviceMGR::getKnownDevices(SDDI::IDeviceNotificationCB* callback) {
  return registration_->getKnownDevices(callback);
}

bool CDeviceMGR::registerDevice(SDDI::ILogicDeviceProvider* provider) {
  return registration_->registerDevice(provider, true);
}

bool CDeviceMGR::registerNotificationCB(SDDI::IDeviceNotificationCB* callback) {
  return registration_->registerNotificationCB(callback);
}

bool CDeviceMGR::unregisterDevice(SDDI::ILogicDeviceProvider* provider) {
  return registration_->registerDevice(provider, false);
}

bool CDeviceMGR::unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) {
  return registration_->unregisterNotificationCB(callback);
}

}  // namespace SDD
