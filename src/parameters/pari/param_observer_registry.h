// The parameter observer registry: for an owner with many objects that each
// care about one parameter (the sewing controller's input operations), one
// place that hands the parameter messages of an id to the objects of that id,
// so that the objects need no message receivers of their own.
//
// Per id the registry keeps a list of observers (`IParamObserver`), and per
// message kind at most one adapter, a receiver that is switched on and off
// with the owner's mode and is registered only for the ids that have
// observers. Change requests and notifications both reach the observers as
// values to take over (`onParameterValue`); increments come only from the
// owner's own `notifyIncrement`. A step request (a knob's turn, see
// param_messages.h) is resolved once, against the first observer of its id
// that holds the parameter, and every observer takes that one value: two
// observers of one id must not each add the step. Switching notifications
// on hands every observed id's last published value to its observers at
// once, so they start from the current values.
//
// Threads and lifetime: a registry has no lock and belongs to its owner's
// thread; the adapters are made on that thread when switched on, so their
// messages arrive there. Observers are not owned and must unregister before
// they go. The list nodes come from the pool "CLinkNode" (500 for all
// registries together) and are named by handle (pool_handles.h), so a node
// made after the pool ran dry is a list head like any other.
#pragma once

#include <array>
#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/pool_handles.h"
#include "system/tcsi/assertion.h"

namespace PARI {

// An object that takes values of one parameter.
class IParamObserver {
 public:
  virtual ~IParamObserver() = default;
  // The parameter carries a value to take over.
  virtual void onParameterValue(const TParameterConstPtr& parameter) = 0;
  // The parameter carries an amount to add to the observer's value.
  virtual void onParameterIncrement(const TParameterConstPtr& parameter) = 0;
  // The parameter of the id as the observer holds it (its value in effect
  // and its limits), onto which a step request goes; none by default, for
  // an observer that only takes values.
  virtual TParameterConstPtr getHeldParameter(std::int32_t /*id*/) { return {}; }
};

// An action that resets parameters to factory values, with the reset scope
// (a mask of the catalogue's scope bits) it sends.
class IAppScope {
 public:
  // Embroidery and sewing settings.
  static constexpr std::int32_t kDefaultAppScope = eParamScopeEmbroidery | eParamScopeSewing;

  virtual ~IAppScope() = default;
  virtual std::int32_t getAppScope() const { return kDefaultAppScope; }
  // Ignored here; implementations keep the mask.
  virtual void setAppScope(std::int32_t /*mask*/) {}
};

// One entry of an observer list.
class CLinkNode final : public CHandlePooled<CLinkNode, "CLinkNode"> {
 public:
  static constexpr const char* kAssertSource = "pari/defaultconfig/clinknode";

  // Linked right after the previous node (taking over its successor), or a
  // list of its own without one; no observer is an assertion failure.
  CLinkNode(CLinkNode* previous, IParamObserver* observer);
  CLinkNode(const CLinkNode&) = delete;
  CLinkNode& operator=(const CLinkNode&) = delete;

  CLinkNode* next = nullptr;
  IParamObserver* observer;
};

class CParameterObserverRegistry {
  template <class TMessage, class TReceiver>
  class TAdapter;

 public:
  // The receivers of change requests and of notifications.
  using CMsgPARChangeAdapter =
      TAdapter<CMsgPARChangeParameter, CMsgPARChangeParameter::CMsgPARChangeParameterReceiver>;
  using CMsgPARChangedAdapter =
      TAdapter<CMsgPARParameterChanged, CMsgPARParameterChanged::CMsgPARParameterChangedReceiver>;

  // Empty lists, both adapters off.
  CParameterObserverRegistry();
  // Unregisters every observer, then switches the adapters off.
  ~CParameterObserverRegistry();
  CParameterObserverRegistry(const CParameterObserverRegistry&) = delete;
  CParameterObserverRegistry& operator=(const CParameterObserverRegistry&) = delete;

  // Adds the observer to the end of the id's list unless it is there;
  // answers whether it was added. An id outside 0 … 640 (-1 among them) is
  // refused with false.
  bool registerObserver(std::int32_t id, IParamObserver* observer);
  // Answers whether the observer was registered for the id.
  bool unregisterObserver(std::int32_t id, IParamObserver* observer);
  // Empties every list.
  void unregisterAll();

  // Makes (on) or ends (off) the adapter of change requests.
  void enableChangeRequests(bool on);
  // Makes (on) or ends (off) the adapter of notifications; switching on
  // hands each observed id's last published value to its observers.
  void enableChangedNotifications(bool on);

  // The observers of the parameter's id, in list order; an observer that an
  // earlier one unregistered is not called.
  void notifyValue(const TParameterConstPtr& parameter);
  void notifyIncrement(const TParameterConstPtr& parameter);
  // The adapters' calls: the message's parameter as a value, a step request
  // resolved first (see the top of this file).
  void take(const CMsgPARChangeParameter& message);
  void take(const CMsgPARParameterChanged& message) { notifyValue(message.getParameter()); }

 private:
  CLinkNode* head(std::int32_t id) const;
  // Switches the id's filter of each adapter that exists.
  void setFilters(std::int32_t id, bool on);
  void notify(const TParameterConstPtr& parameter, bool increment);

  std::array<std::uint16_t, kParameterTableSize> heads_;
  CMsgPARChangeAdapter* changeAdapter_ = nullptr;
  CMsgPARChangedAdapter* changedAdapter_ = nullptr;
};

// The registry's receiver of one kind of parameter message: hands every
// message it gets to the registry (`take`). No registry is an assertion
// failure.
template <class TMessage, class TReceiver>
class CParameterObserverRegistry::TAdapter final : public TReceiver {
 public:
  explicit TAdapter(CParameterObserverRegistry* registry) : registry_(registry) {
    TCSI::assertThat(registry != nullptr, "pari/defaultconfig/cparameterobserverregistry");
  }
  void onMessage(TMessage& message) override { registry_->take(message); }

 private:
  CParameterObserverRegistry* registry_;
};

}  // namespace PARI
