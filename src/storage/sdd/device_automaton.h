// The device request automaton: the `ILogicDevice` that clients of one
// device name hold, in front of that name's provider.
//
// Every request becomes an event on the manager's thread ("SDD"), so the
// requests of all clients to all devices are carried out one after the
// other, in the order in which they were queued. While a provider is
// attached (state active) the automaton forwards each request with the same
// arguments to it; the provider answers the client's callback before it
// returns, and after a request that changes a folder's content every
// observer is told `logicDeviceCatalogChanged` with that folder, after the
// client's own answer. Without a provider (state passive, after the device
// was unregistered) every request is answered with `logicDeviceError`.
//
//   CDeviceAutomaton_ROOT         entry: "DEVICE STARTED" (info, "SDD")
//     CDeviceAutomaton_alive      observer (un)registration, in both states
//       CDeviceAutomaton_passive  requests: logicDeviceError; evSDDActivate
//                                 attaches the provider -> active
//       CDeviceAutomaton_active   requests: to the provider; evSDDPassivate
//                                 releases it -> passive
//   Entering alive goes to active when the provider is available, else it
//   releases the provider and goes to passive.
//
// Threads: the request operations, activate and passivate may be called from
// any thread; they only queue. Everything else happens on the manager's
// thread. The space queries run on the caller's thread and use the attached
// provider under a lock of their own, holding a reference for the call, so
// a passivation on the manager's thread cannot take it away under them.
// Locks: the two change requests call the provider holding the lock of the
// changed node's parent folder factory, which the provider's change takes
// again on the same thread.
//
// Life: made by the registration at the first registration of its name,
// started in its constructor; destroyed with the registration, on or while
// the manager's thread is idle. Events still queued for it are thrown away
// unanswered; the provider is released.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/logic_device.h"

namespace SDD {

class CDeviceAutomaton final : public oxf::OMReactive, public SDDI::ILogicDevice {
 public:
  // Attaches the provider (none is an assertion failure), takes its name and
  // starts the behaviour on the calling thread, bound to the given thread.
  CDeviceAutomaton(SDDI::ILogicDeviceProvider* provider, oxf::OMThread* thread);
  // Releases the provider, if one is attached.
  ~CDeviceAutomaton() override;

  // ---- ILogicDevice: the requests queue and answer true ----
  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr& entry,
                          const SDDI::TPropertiesPtr& properties, bool removeContent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool changeCatalogFolder(const SDDI::TCatalogFolderPtr& folder,
                           const SDDI::TPropertiesPtr& properties,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogEntry(const char* name, const SDDI::TPropertiesPtr& properties,
                          const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool createCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override;
  bool deleteCatalogFolder(const char* name, const SDDI::TCatalogFolderPtr& parent,
                           SDDI::ILogicDeviceClientCB* callback) override;
  // The provider's answers; -1 without a provider.
  double getFreeMediumSpace() override;
  double getFreeSpace() override;
  // The name taken at construction, also while passive.
  const std::string& getName() const override { return name_; }
  double getMediumSpace() override;
  double getTotalSpace() override;
  bool makeUniqueName(const SDDI::TCatalogFolderPtr& folder,
                      SDDI::ILogicDeviceClientCB* callback) override;
  // A null callback is an assertion failure.
  bool openCatalog(SDDI::ILogicDeviceClientCB* callback) override;
  // A null filter or callback is an assertion failure.
  bool openCatalogPF(const PARI::IParameterSet* filter,
                     SDDI::ILogicDeviceClientCB* callback) override;
  // An empty entry or a null callback is an assertion failure.
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr& entry,
                              SDDI::ILogicDeviceClientCB* callback) override;
  // A null observer is an assertion failure.
  bool registerObserver(SDDI::ILogicDeviceClientCB* observer) override;
  bool unregisterObserver(SDDI::ILogicDeviceClientCB* observer) override;

  // ---- for the registration; a null provider is an assertion failure ----
  // Attaches the provider when the device is passive.
  bool activate(SDDI::ILogicDeviceProvider* provider);
  // Releases the attached provider when the device is active.
  bool passivate(SDDI::ILogicDeviceProvider* provider);
  bool isActive() const noexcept { return active_.isActive(); }
  // The observers, in the order of their registration (manager's thread).
  const std::vector<SDDI::ILogicDeviceClientCB*>& getObservers() const noexcept {
    return observers_;
  }

 private:
  // The top state; its entry writes "DEVICE STARTED".
  class CRootState final : public oxf::OMComponentState {
   public:
    explicit CRootState(CDeviceAutomaton& owner)
        : OMComponentState(owner, "CDeviceAutomaton"), owner_(owner) {}

   protected:
    void entry() override { owner_.enterRoot(); }

   private:
    CDeviceAutomaton& owner_;
  };

  // Holds the two device states; chooses between them when entered.
  class CAliveState final : public oxf::OMOrState {
   public:
    CAliveState(CDeviceAutomaton& owner, oxf::OMOrState& parent)
        : OMOrState("alive", parent, true), owner_(owner) {}

   protected:
    oxf::OMState& defaultTransition() override { return owner_.chooseStartState(); }
    oxf::TakeEventStatus handle(oxf::OMEvent& event) override { return owner_.onAlive(event); }

   private:
    CDeviceAutomaton& owner_;
  };

  // passive and active: each hands its events to one reaction of the owner.
  class CLeafState final : public oxf::OMLeafState {
   public:
    using FReaction = oxf::TakeEventStatus (CDeviceAutomaton::*)(oxf::OMEvent&);
    CLeafState(CDeviceAutomaton& owner, const char* name, oxf::OMOrState& parent,
               FReaction reaction)
        : OMLeafState(name, parent), owner_(owner), reaction_(reaction) {}

   protected:
    oxf::TakeEventStatus handle(oxf::OMEvent& event) override { return (owner_.*reaction_)(event); }

   private:
    CDeviceAutomaton& owner_;
    const FReaction reaction_;
  };

  // Queues the event; a full queue is an assertion failure.
  bool post(oxf::OMEvent* event);
  // The state alive enters by default.
  oxf::OMState& chooseStartState();
  void enterRoot();
  oxf::TakeEventStatus onAlive(oxf::OMEvent& event);
  oxf::TakeEventStatus onPassive(oxf::OMEvent& event);
  oxf::TakeEventStatus onActive(oxf::OMEvent& event);
  // Forwards a change request under the parent folder's factory lock; answers
  // the parent folder (empty when the request was dropped).
  SDDI::TCatalogFolderPtr forwardChange(CDeviceRequestEvent& request,
                                        const PCC::CCatalogNode* node);
  void tellObservers(const SDDI::TCatalogFolderPtr& folder);
  void attach(SDDI::ILogicDeviceProvider* provider);
  void detach();
  // The attached provider with a reference for the caller, or none.
  TProviderPtr currentProvider() const;
  // The provider's answer to the query, or -1 without one.
  double askProvider(double (SDDI::ILogicDeviceProvider::*query)()) const;

  const std::string name_;
  mutable std::mutex providerLock_;
  SDDI::ILogicDeviceProvider* provider_ = nullptr;  // one reference while attached
  std::vector<SDDI::ILogicDeviceClientCB*> observers_;

  CRootState root_{*this};
  CAliveState alive_{*this, root_};
  CLeafState passive_{*this, "passive", alive_, &CDeviceAutomaton::onPassive};
  CLeafState active_{*this, "active", alive_, &CDeviceAutomaton::onActive};
};

}  // namespace SDD
