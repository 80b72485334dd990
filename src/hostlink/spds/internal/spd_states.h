// States of the serial protocol's statecharts whose reactions are member
// functions of the statechart: each state reads like its row of the table
// (entry, exit, the events it takes) without a class of its own.
#pragma once

#include <cstdint>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"

namespace SPDS::internal {

template <class Owner, class Base>
class TMemberState final : public Base {
 public:
  using THandle = oxf::TakeEventStatus (Owner::*)(oxf::OMEvent&);
  using TAction = void (Owner::*)();

  TMemberState(const char* name, oxf::OMOrState& parent, Owner& owner, THandle handle,
               TAction entry = nullptr, TAction exit = nullptr)
      : Base(name, parent), owner_(owner), handle_(handle), entry_(entry), exit_(exit) {}

  // The state's own time-out, armed and recognised.
  void arm(std::uint32_t ms) { this->scheduleTimeout(ms); }
  bool isArmed(const oxf::OMEvent& ev) const noexcept { return this->isTimeout(ev); }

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
  const THandle handle_;
  const TAction entry_;
  const TAction exit_;
};

template <class Owner>
using TLeaf = TMemberState<Owner, oxf::OMLeafState>;
template <class Owner>
using TComposite = TMemberState<Owner, oxf::OMOrState>;

}  // namespace SPDS::internal
