// The states of a statechart: one small class per state, declared as members
// of the reactive that owns them, forming a tree under the reactive's root.
//
// - OMComponentState is the root (`CDrive_ROOT`); it is made with the owning
//   reactive and the class name, which prefixes every state's name
//   ("CDrive_running").
// - OMOrState is a composite with sub-states, entered through its default
//   transition (the first sub-state declared, unless `defaultTransition` is
//   overridden; the override may run the default transition's action). With
//   shallow history it enters the sub-state it was in when last left.
// - OMLeafState has no sub-states; OMFinalState is a leaf that completes its
//   composite: entered under the root it ends the behaviour, entered inside a
//   composite it lets the composite's completion transition fire
//   (`isCompleted`).
//
// A state reacts through four overridables, all run on the owner's thread:
// `entry` and `exit` actions, `handle` for events (answer eEventNotConsumed to
// pass the event to the enclosing state) and `completion` for transitions
// without a trigger. Completion transitions are tried from the innermost
// active state outwards, after the behaviour starts and after every step in
// which an event was taken, until none fires; so guards are evaluated anew
// each time and may act. Transitions go through OMReactive::transition.
//
// A state can own one time-out: `scheduleTimeout` in its entry action (or
// later), `isTimeout` in its `handle`. Leaving the state cancels it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/oxf/om_timeout.h"

namespace oxf {

class OMEvent;
class OMReactive;
class OMOrState;
class OMComponentState;

enum TakeEventStatus : int {
  eEventNotConsumed = 0,
  eEventConsumed = 1,
  eEventReachedTerminate = 2,
};

class OMState {
 public:
  virtual ~OMState() = default;
  OMState(const OMState&) = delete;
  OMState& operator=(const OMState&) = delete;

  // "Class_state"; the root is "Class_ROOT".
  const char* getName() const noexcept { return name_.c_str(); }
  OMOrState* getParent() const noexcept { return parent_; }
  OMReactive& getReactive() const noexcept { return owner_; }
  // Whether the state is active; safe to ask from any thread.
  bool isActive() const noexcept { return active_.load(std::memory_order_acquire); }
  virtual bool isFinal() const noexcept { return false; }
  virtual bool isComposite() const noexcept { return false; }

 protected:
  OMState(OMReactive& owner, OMOrState* parent, std::string fullName);
  // "Class_name" for a state under `parent`.
  static std::string nameUnder(const OMOrState& parent, const char* name);

  virtual void entry() {}
  virtual void exit() {}
  virtual TakeEventStatus handle(OMEvent& ev);
  // Completion transitions. The base version is never called by overrides:
  // the runtime learns from its first call that the state has none and does
  // not ask again.
  virtual TakeEventStatus completion();

  // Arms this state's time-out (a second call re-arms it).
  void scheduleTimeout(std::uint32_t ms);
  // Whether `ev` is this state's armed time-out.
  bool isTimeout(const OMEvent& ev) const noexcept;
  // The handle of this state's time-out (null when none is armed).
  OMTimeoutHandle getTimeoutHandle() const noexcept { return timeout_; }

 private:
  friend class OMReactive;

  OMReactive& owner_;
  OMOrState* const parent_;
  const std::string name_;
  const int depth_;
  std::atomic<bool> active_{false};
  bool noCompletion_ = false;
  // Neither this state nor an enclosing one below the root has a completion
  // transition, as their first asks told: once true it stays so, and an
  // event taken with this state innermost needs no look for completions.
  bool quietPath_ = false;
  OMTimeoutHandle timeout_;
};

class OMOrState : public OMState {
 public:
  OMOrState(const char* name, OMOrState& parent, bool shallowHistory = false);

  bool isComposite() const noexcept override { return true; }
  bool hasHistory() const noexcept { return history_; }
  // The active direct sub-state (owner's thread only).
  OMState* getActiveSubstate() const noexcept { return activeChild_; }
  // Whether the active sub-state is a final state.
  bool isCompleted() const noexcept { return activeChild_ != nullptr && activeChild_->isFinal(); }

 protected:
  // The root's constructor.
  OMOrState(OMReactive& owner, std::string rootName);

  // The default transition: answers the sub-state (or deeper state) entered
  // when this state is entered without a more specific target.
  virtual OMState& defaultTransition();

 private:
  friend class OMReactive;
  friend class OMState;

  OMState* firstChild_ = nullptr;
  OMState* activeChild_ = nullptr;
  OMState* lastActive_ = nullptr;
  const bool history_ = false;
};

class OMComponentState : public OMOrState {
 public:
  OMComponentState(OMReactive& owner, const char* className);
};

class OMLeafState : public OMState {
 public:
  OMLeafState(const char* name, OMOrState& parent);
};

class OMFinalState : public OMLeafState {
 public:
  OMFinalState(const char* name, OMOrState& parent) : OMLeafState(name, parent) {}
  bool isFinal() const noexcept override { return true; }
};

}  // namespace oxf
