// States of the system manager's and the runners' statecharts, each one row
// of a table: a name, its parent, and the owner's member functions for its
// reactions, entry and exit (any of them may be absent).
#pragma once

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"

namespace SYM {

template <class Owner, class Base>
class TTableState final : public Base {
 public:
  using FHandle = oxf::TakeEventStatus (Owner::*)(oxf::OMEvent&);
  using FAction = void (Owner::*)();

  TTableState(Owner& owner, const char* name, oxf::OMOrState& parent, FHandle handle,
              FAction entry = nullptr, FAction exit = nullptr)
      : Base(name, parent), owner_(owner), handle_(handle), entry_(entry), exit_(exit) {}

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

 private:
  Owner& owner_;
  const FHandle handle_;
  const FAction entry_;
  const FAction exit_;
};

template <class Owner>
using TLeaf = TTableState<Owner, oxf::OMLeafState>;
template <class Owner>
using TComposite = TTableState<Owner, oxf::OMOrState>;

}  // namespace SYM
