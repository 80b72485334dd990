// The storage device manager: the one registry of the machine's logical
// storage devices, and the thread ("SDD") on which every device request is
// carried out.
//
// For every device name it keeps one request automaton (device_automaton.h),
// made at the first registration of the name and kept until the manager
// goes, so a client's device pointer stays valid while the device is
// unregistered and registered again. The manager's operations only queue an
// event for the registration statechart, which handles registrations,
// look-ups and listings one at a time, in queue order, on the "SDD" thread,
// together with the requests of all device automata.
//
//   CDeviceRegistration_ROOT     starts the automata already listed (none at
//                                creation)
//     CDeviceRegistration_living the five events, each a transition to
//                                itself; every other event is dropped
//
// Notifications of a registration or unregistration go out at once, before
// the automaton has taken the activation or passivation queued for it; a
// request a client sends from the notification is queued behind that, so it
// finds the automaton already in its new state.
//
// Lists: the automata in the order of their names' first registration, the
// notification callbacks in the order of theirs, each callback at most once.
// Both are touched only on the "SDD" thread. Names compare exactly.
//
// Life: the program entry makes the manager (which registers its thread
// owner and starts the registration on that thread) and installs it; at the
// end `IDeviceMGR::uninstall` deletes it: the registration and every
// automaton go on the manager's thread, between two events (those queued
// before are taken, later ones are thrown away unanswered), each automaton
// releasing its provider; then the thread owner is unregistered.
#pragma once

#include <vector>

#include "platform/oxf/om_reactive.h"
#include "storage/sdd/device_automaton.h"
#include "storage/sdd/sdd_events.h"
#include "storage/sddi/device_mgr.h"
#include "system/sym/state_table.h"

namespace SDD {

class CDeviceRegistration final : public oxf::OMReactive {
 public:
  explicit CDeviceRegistration(oxf::OMThread* thread);
  // Deletes the automata in list order.
  ~CDeviceRegistration() override;

  // Each queues its event and answers true; a full queue is an assertion
  // failure.
  bool getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback);
  bool getKnownDevices(SDDI::IDeviceNotificationCB* callback);
  bool registerDevice(SDDI::ILogicDeviceProvider* provider, bool registering);
  bool registerNotificationCB(SDDI::IDeviceNotificationCB* callback);
  bool unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback);

  // The automata in the order of their first registration ("SDD" thread).
  const std::vector<CDeviceAutomaton*>& getAutomata() const noexcept { return automata_; }

 private:
  using TLeafState = SYM::TLeaf<CDeviceRegistration>;

  bool post(oxf::OMEvent* event);
  void enterRoot();
  oxf::TakeEventStatus onLiving(oxf::OMEvent& event);
  void handleRegistration(const evSDDRegisterDevice& event);
  // The automaton of exactly that name, or none.
  CDeviceAutomaton* findAutomaton(const std::string& name) const;
  // A new enumerator over the automata that are active now.
  SDDI::CDeviceEnumerator* enumerateActive() const;

  // The root's entry starts the automata listed when the behaviour starts.
  class CRootState final : public oxf::OMComponentState {
   public:
    explicit CRootState(CDeviceRegistration& owner)
        : OMComponentState(owner, "CDeviceRegistration"), owner_(owner) {}

   protected:
    void entry() override { owner_.enterRoot(); }

   private:
    CDeviceRegistration& owner_;
  };

  std::vector<CDeviceAutomaton*> automata_;
  std::vector<SDDI::IDeviceNotificationCB*> callbacks_;

  CRootState root_{*this};
  TLeafState living_{*this, "living", root_, &CDeviceRegistration::onLiving};
};

class CDeviceMGR final : public SDDI::IDeviceMGR {
 public:
  // Registers the thread owner "SDD" and starts the registration on its
  // thread (a start that fails is an assertion failure).
  CDeviceMGR();
  // Deletes the registration, then unregisters the thread owner.
  ~CDeviceMGR() override;

  const char* getName() const override { return "SDD"; }
  unsigned getDefaultPriority() const override { return 22; }

  bool getDeviceByName(const char* name, SDDI::IDeviceNotificationCB* callback) override;
  bool getKnownDevices(SDDI::IDeviceNotificationCB* callback) override;
  bool registerDevice(SDDI::ILogicDeviceProvider* provider) override;
  bool registerNotificationCB(SDDI::IDeviceNotificationCB* callback) override;
  bool unregisterDevice(SDDI::ILogicDeviceProvider* provider) override;
  bool unregisterNotificationCB(SDDI::IDeviceNotificationCB* callback) override;

  CDeviceRegistration& getRegistration() const noexcept { return *registration_; }

 private:
  CDeviceRegistration* registration_ = nullptr;
};

}  // namespace SDD
