#include "storage/sdd/device_automaton.h"

#include <algorithm>

#include "serialization/bti/mutex.h"
#include "storage/sdd/sdd_trace.h"
#include "system/tcsi/assertion.h"

namespace SDD {
namespace {

constexpr const char* kSource = "sdd/defaultconfig/cdeviceautomaton";

}  // namespace

CDeviceAutomaton::CDeviceAutomaton(SDDI::ILogicDeviceProvider* provider, oxf::OMThread* thread)
    : OMReactive(thread),
      name_((TCSI::assertThat(provider != nullptr, kSource), provider->getName())) {
  attach(provider);
  TCSI::assertThat(startBehavior(), kSource);
}

CDeviceAutomaton::~CDeviceAutomaton() { detach(); }

bool CDeviceAutomaton::post(oxf::OMEvent* event) { return postEvent(*this, event, kSource); }

// ---- requests ----

bool CDeviceAutomaton::changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                                          const SDDI::TPropertiesPtr& properties,
                                          bool removeContent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDChangeCatalogEntry(entry, properties, removeContent, callback));
}

bool CDeviceAutomaton::changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                                           const SDDI::TPropertiesPtr& properties,
                                           SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDChangeCatalogFolder(folder, properties, callback));
}

bool CDeviceAutomaton::createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                                          const SDDI::TCatalogFolderPtr& parent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDCreateEntry(name, properties, parent, callback));
}

bool CDeviceAutomaton::createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                           SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDCreateFolder(name, parent, callback));
}

bool CDeviceAutomaton::deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                          SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDdeleteEntry(name, parent, callback));
}

bool CDeviceAutomaton::deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                                           SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDdeleteFolder(name, parent, callback));
}

bool CDeviceAutomaton::makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                                      SDDI::ILogicDeviceClientCB* callback) {
  return post(new evSDDMakeUniqueName(folder, callback));
}

bool CDeviceAutomaton::openCatalog(SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  return post(new evSDDOpenCatalog(callback));
}

bool CDeviceAutomaton::openCatalogPF(const PARI::IParameterSet* filter,
                                     SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(filter != nullptr && callback != nullptr, kSource);
  return post(new evSDDOpenCatalogPF(filter, callback));
}

bool CDeviceAutomaton::openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(!entry.isNull() && callback != nullptr, kSource);
  return post(new evSDDOpenReader(entry, callback));
}

bool CDeviceAutomaton::openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                                              SDDI::ILogicDeviceClientCB* callback) {
  TCSI::assertThat(!entry.isNull() && callback != nullptr, kSource);
  return post(new evSDDOpenWriter(entry, callback));
}

bool CDeviceAutomaton::registerObserver(SDDI::ILogicDeviceClientCB* observer) {
  TCSI::assertThat(observer != nullptr, kSource);
  return post(new evSDDregisterObserver(observer, true));
}

bool CDeviceAutomaton::unregisterObserver(SDDI::ILogicDeviceClientCB* observer) {
  TCSI::assertThat(observer != nullptr, kSource);
  return post(new evSDDregisterObserver(observer, false));
}

bool CDeviceAutomaton::activate(SDDI::ILogicDeviceProvider* provider) {
  TCSI::assertThat(provider != nullptr, kSource);
  return post(new evSDDActivate(provider));
}

bool CDeviceAutomaton::passivate(SDDI::ILogicDeviceProvider* provider) {
  TCSI::assertThat(provider != nullptr, kSource);
  return post(new evSDDPassivate(provider));
}

// ---- queries, on the caller's thread ----

TProviderPtr CDeviceAutomaton::currentProvider() const {
  const std::lock_guard lock(providerLock_);
  return TProviderPtr(provider_);
}

double CDeviceAutomaton::askProvider(double (SDDI::ILogicDeviceProvider::*query)()) const {
  const TProviderPtr provider = currentProvider();
  return provider.isNull() ? -1.0 : (provider.get()->*query)();
}

double CDeviceAutomaton::getFreeMediumSpace() {
  return askProvider(&SDDI::ILogicDeviceProvider::getFreeMediumSpace);
}

double CDeviceAutomaton::getFreeSpace() {
  return askProvider(&SDDI::ILogicDeviceProvider::getFreeSpace);
}

double CDeviceAutomaton::getMediumSpace() {
  return askProvider(&SDDI::ILogicDeviceProvider::getMediumSpace);
}

double CDeviceAutomaton::getTotalSpace() {
  return askProvider(&SDDI::ILogicDeviceProvider::getTotalSpace);
}

// ---- the provider ----

void CDeviceAutomaton::attach(SDDI::ILogicDeviceProvider* provider) {
  provider->addRef();
  const std::lock_guard lock(providerLock_);
  provider_ = provider;
}

void CDeviceAutomaton::detach() {
  SDDI::ILogicDeviceProvider* released = nullptr;
  {
    const std::lock_guard lock(providerLock_);
    std::swap(released, provider_);
  }
  // Outside the lock: the last reference deletes the provider.
  if (released != nullptr) released->release();
}

// ---- behaviour, on the manager's thread ----

void CDeviceAutomaton::enterRoot() {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("DEVICE STARTED");
  }
}

oxf::OMState& CDeviceAutomaton::chooseStartState() {
  if (provider_ != nullptr && provider_->isAvailable()) return active_;
  detach();
  return passive_;
}

oxf::TakeEventStatus CDeviceAutomaton::onAlive(oxf::OMEvent& event) {
  if (event.getId() != evSDDregisterObserver_id) return oxf::eEventNotConsumed;
  const auto& registration = static_cast<const evSDDregisterObserver&>(event);
  SDDI::ILogicDeviceClientCB* const observer = registration.getObserver();
  const auto listed = std::find(observers_.begin(), observers_.end(), observer);
  if (registration.isRegistering()) {
    if (listed == observers_.end()) observers_.push_back(observer);
  } else if (listed != observers_.end()) {
    observers_.erase(listed);
  }
  observer->logicDeviceSuccess();
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CDeviceAutomaton::onPassive(oxf::OMEvent& event) {
  if (CDeviceRequestEvent::isRequest(event.getId())) {
    SDDI::ILogicDeviceClientCB* const callback =
        static_cast<const CDeviceRequestEvent&>(event).getCallback();
    TCSI::assertThat(callback != nullptr, kSource);
    callback->logicDeviceError();
    return oxf::eEventConsumed;
  }
  if (event.getId() != evSDDActivate_id) return oxf::eEventNotConsumed;
  SDDI::ILogicDeviceProvider* const provider =
      static_cast<const evSDDActivate&>(event).getProvider();
  TCSI::assertThat(provider_ == nullptr && provider->getName() == name_, kSource);
  return transition(active_, [&] { attach(provider); });
}

oxf::TakeEventStatus CDeviceAutomaton::onActive(oxf::OMEvent& event) {
  if (event.getId() == evSDDPassivate_id) {
    return transition(passive_, [&] { detach(); });
  }
  if (!CDeviceRequestEvent::isRequest(event.getId())) return oxf::eEventNotConsumed;
  auto& request = static_cast<CDeviceRequestEvent&>(event);
  SDDI::TCatalogFolderPtr changed;
  switch (event.getId()) {
    case evSDDChangeCatalogEntry_id:
      changed =
          forwardChange(request, static_cast<evSDDChangeCatalogEntry&>(event).getEntry().get());
      break;
    case evSDDChangeCatalogFolder_id:
      changed =
          forwardChange(request, static_cast<evSDDChangeCatalogFolder&>(event).getFolder().get());
      break;
    default:
      request.forwardTo(*provider_);
      changed = request.getChangedFolder();
      break;
  }
  tellObservers(changed);
  return oxf::eEventConsumed;
}

SDDI::TCatalogFolderPtr CDeviceAutomaton::forwardChange(CDeviceRequestEvent& request,
                                                        const PCC::CCatalogNode* node) {
  if (node == nullptr) return {};
  const MMU::CRcPtrConst<PCC::CCatalogFolder> parent = node->getParent();
  if (parent.isNull()) {
    // A root has nothing above it whose listing could hold the change.
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
      TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
          ->writeString(name_ + ": refused to change \"" + node->getName() +
                        "\", which has no parent folder");
    }
    if (request.getCallback() != nullptr) request.getCallback()->logicDeviceError();
    return {};
  }
  SDDI::TCatalogFolderPtr folder(const_cast<PCC::CCatalogFolder*>(parent.get()));
  {
    const BTI::CMutexGuard guard(folder->getChildNodeFactory()->getMutex());
    request.forwardTo(*provider_);
  }
  return folder;
}

void CDeviceAutomaton::tellObservers(const SDDI::TCatalogFolderPtr& folder) {
  if (folder.isNull()) return;
  // An observer that (un)registers from its call only queues an event, so
  // the list stays as it is during the walk.
  for (SDDI::ILogicDeviceClientCB* observer : observers_)
    observer->logicDeviceCatalogChanged(folder);
}

}  // namespace SDD
