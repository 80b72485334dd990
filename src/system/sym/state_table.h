// States of the statecharts written as tables (the system manager's, the
// runners', the safety circuit's, the host protocol's ...), each one row of a
// table: a name, its parent, and the owner's member functions for its
// reactions, entry and exit (any of them may be absent).
#pragma once

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"

namespace SYM {

// A row that may also have a completion transition (tried after every step
// while the state is active; answer eEventNotConsumed when it does not
// fire) and, for a composite, a default of the owner's choosing (which may
// run the default transition's action).
template <class Owner, class Base>
class TChartStateBase : public Base {
 public:
  using FHandle = oxf::TakeEventStatus (Owner::*)(oxf::OMEvent&);
  using FAction = void (Owner::*)();
  using FCompletion = oxf::TakeEventStatus (Owner::*)();

  // What follows the completion goes to the state's base (a composite's
  // shallow history).
  template <class... TBaseArgs>
  TChartStateBase(Owner& owner, const char* name, oxf::OMOrState& parent, FHandle handle,
                  FAction entry = nullptr, FAction exit = nullptr, FCompletion completion = nullptr,
                  TBaseArgs... baseArgs)
      : Base(name, parent, baseArgs...),
        owner_(owner),
        handle_(handle),
        entry_(entry),
        exit_(exit),
        completion_(completion) {}

  using oxf::OMState::isTimeout;
  using oxf::OMState::scheduleTimeout;

 protected:
  void entry() override {
    if (entry_ != nullptr) (owner_.*entry_)();
  }
  void exit() override {
    if (exit_ != nullptr) (owner_.*exit_)();
  }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    return handle_ != nullptr ? (owner_.*handle_)(ev) : oxf::eEventNotConsumed;
  }
  oxf::TakeEventStatus completion() override {
    return completion_ != nullptr ? (owner_.*completion_)() : Base::completion();
  }

  Owner& owner_;

 private:
  const FHandle handle_;
  const FAction entry_;
  const FAction exit_;
  const FCompletion completion_;
};

// A plain row: the same, without a completion transition.
template <class Owner, class Base>
using TTableState = TChartStateBase<Owner, Base>;
template <class Owner>
using TLeaf = TTableState<Owner, oxf::OMLeafState>;
template <class Owner>
using TComposite = TTableState<Owner, oxf::OMOrState>;

template <class Owner>
using TChartLeaf = TChartStateBase<Owner, oxf::OMLeafState>;

template <class Owner>
class TChartComposite final : public TChartStateBase<Owner, oxf::OMOrState> {
 public:
  using Row = TChartStateBase<Owner, oxf::OMOrState>;
  using FDefault = oxf::OMState& (Owner::*)();

  // With shallow history the composite is entered, without a more specific
  // target, in the sub-state it was in when last left.
  TChartComposite(Owner& owner, const char* name, oxf::OMOrState& parent, typename Row::FHandle handle,
                  typename Row::FAction entry = nullptr, typename Row::FAction exit = nullptr,
                  FDefault chooseDefault = nullptr, bool shallowHistory = false)
      : Row(owner, name, parent, handle, entry, exit, nullptr, shallowHistory), default_(chooseDefault) {}

 protected:
  oxf::OMState& defaultTransition() override {
    return default_ != nullptr ? (this->owner_.*default_)() : oxf::OMOrState::defaultTransition();
  }

 private:
  const FDefault default_;
};

// The event of a triggered operation: made on the caller's stack and taken
// by the statechart in the caller's call (`OMReactive::takeTrigger`).
template <oxf::OMEventId Id>
class TTriggeredEvent final : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TTriggeredEvent() noexcept : OMEvent(Id) {}
};

// Has the statechart take the event of a triggered operation now, on the
// caller's thread.
template <class Event>
void takeTriggered(oxf::OMReactive& chart) {
  Event ev;
  (void)chart.takeTrigger(ev);
}

}  // namespace SYM
