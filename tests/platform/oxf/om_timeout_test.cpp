#include "platform/oxf/om_timeout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/oxf/clock.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "virtual_runtime.h"

namespace om_timeout_test {
namespace {

using oxf::OMEvent;
using oxf::OMTimeoutHandle;
using oxf::TakeEventStatus;
using oxf::VirtualClock;

// A reactive without states that schedules time-outs on request and notes
// when they arrive and when they are handed back.
class Timed : public oxf::OMReactive {
 public:
  using OMReactive::OMReactive;
  TakeEventStatus handleEvent(OMEvent& ev) override {
    if (ev.getId() != oxf::OMTimeoutEventId) return oxf::eEventNotConsumed;
    firedAtMs.push_back(oxf::clock::tickCountMs());
    fired.push_back(static_cast<oxf::OMTimeout&>(ev).getHandle());
    return oxf::eEventConsumed;
  }
  bool onTimeoutCancelled(OMTimeoutHandle h) override {
    cancelled.push_back(h);
    return true;
  }
  std::vector<std::uint32_t> firedAtMs;
  std::vector<OMTimeoutHandle> fired;
  std::vector<OMTimeoutHandle> cancelled;
};

class Timeouts : public oxftest::VirtualRuntime {};

TEST_F(Timeouts, FireOnTheFirstTickAtOrAfterTheirDeadline) {
  struct Case {
    std::uint32_t scheduleAtMs, delayMs, firesAtMs;
  };
  constexpr std::array<Case, 7> cases{{
      {0, 25, 30}, {0, 30, 30}, {0, 0, 10}, {0, 1, 10}, {0, 10, 10}, {20, 5, 30}, {20, 100, 120}}};
  for (const auto& c : cases) {
    TearDown();
    SetUp();
    Timed t;
    t.startBehavior();
    VirtualClock::advance(c.scheduleAtMs);
    t.scheduleTimeout(c.delayMs);
    while (t.firedAtMs.empty() && VirtualClock::nowMs() < 1000) {
      VirtualClock::advance(1);
    }
    ASSERT_EQ(t.firedAtMs.size(), 1u) << c.delayMs;
    EXPECT_EQ(t.firedAtMs[0], c.firesAtMs) << "scheduled at " << c.scheduleAtMs << " for " << c.delayMs;
  }
}

// Names the time-outs it schedules and lists the names in the order they
// arrive.
class Named : public Timed {
 public:
  using Timed::Timed;
  void schedule(std::string name, std::uint32_t ms) { names_.emplace_back(scheduleTimeout(ms), name); }
  std::vector<std::string> arrived() const {
    std::vector<std::string> out;
    for (const auto& h : fired) {
      for (const auto& [handle, name] : names_) {
        if (handle == h) out.push_back(name);
      }
    }
    return out;
  }

 private:
  std::vector<std::pair<OMTimeoutHandle, std::string>> names_;
};

TEST_F(Timeouts, DueOnOneTickArriveByDueTimeAndEqualOnesInTheOrderScheduled) {
  struct Step {
    std::uint32_t atMs;
    const char* name;
    std::uint32_t delayMs;
  };
  // Everything falls due between the ticks at 20 and 30 ms.
  constexpr std::array<Step, 7> steps{{{0, "21", 21},
                                       {0, "29", 29},
                                       {0, "A", 25},
                                       {0, "B", 25},
                                       {0, "C", 25},
                                       {5, "21 later", 16},
                                       {5, "22", 17}}};
  Named t;
  t.startBehavior();
  for (const auto& step : steps) {
    VirtualClock::advance(step.atMs - static_cast<std::uint32_t>(VirtualClock::nowMs()));
    t.schedule(step.name, step.delayMs);
  }
  VirtualClock::advance(25);
  EXPECT_EQ(t.firedAtMs, std::vector<std::uint32_t>(steps.size(), 30));
  EXPECT_EQ(t.arrived(), (std::vector<std::string>{"21", "21 later", "22", "A", "B", "C", "29"}));
}

TEST_F(Timeouts, ManyDueOnOneTickAllArriveInDueOrder) {
  // More than the runtime posts in one go, due in a jumbled order.
  constexpr std::uint32_t kCount = 70;
  Named t;
  t.startBehavior();
  std::vector<std::pair<std::uint32_t, std::string>> expected;
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const std::uint32_t delay = 29 - (i * 7) % 9;
    t.schedule(std::to_string(i), delay);
    expected.emplace_back(delay, std::to_string(i));
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  VirtualClock::advance(30);
  std::vector<std::string> names;
  for (const auto& e : expected) names.push_back(e.second);
  EXPECT_EQ(t.arrived(), names);
}

TEST_F(Timeouts, TimeOutsRefusedByAFullQueueArriveOnTheNextTickStillInOrder) {
  oxf::OMThread later("later", 0, 0, 3);  // not running yet: its queue fills up
  Named t(&later);
  t.startBehavior();
  for (const std::uint32_t delay : {25u, 21u, 29u, 23u, 27u}) t.schedule(std::to_string(delay), delay);
  VirtualClock::advance(30);
  later.start();
  VirtualClock::drain();
  EXPECT_EQ(t.arrived(), (std::vector<std::string>{"21", "23", "25"}));
  VirtualClock::advance(10);
  EXPECT_EQ(t.arrived(), (std::vector<std::string>{"21", "23", "25", "27", "29"}));
  EXPECT_EQ(t.firedAtMs, (std::vector<std::uint32_t>{30, 30, 30, 40, 40}));
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
}

TEST_F(Timeouts, CancelledTimeOutIsNeverDeliveredAndTheHookSeesItOnce) {
  Timed t;
  t.startBehavior();
  OMTimeoutHandle kept = t.scheduleTimeout(50);
  OMTimeoutHandle dropped = t.scheduleTimeout(50);
  const OMTimeoutHandle droppedCopy = dropped;
  t.cancelTimeout(dropped);
  EXPECT_TRUE(dropped.isNull()) << "cancelling clears the caller's handle";
  t.cancelTimeout(dropped);  // null: nothing happens
  VirtualClock::advance(100);
  EXPECT_EQ(t.fired, (std::vector<OMTimeoutHandle>{kept}));
  EXPECT_EQ(t.cancelled, (std::vector<OMTimeoutHandle>{droppedCopy}));
  OMTimeoutHandle stale = kept;
  t.cancelTimeout(stale);  // delivered already: stale, no hook
  EXPECT_EQ(t.cancelled.size(), 1u);
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
}

TEST_F(Timeouts, TimeOutCancelledWhileWaitingInTheQueueIsNotDelivered) {
  oxf::OMThread later("later");  // not running yet: the due time-out waits in its queue
  Timed t(&later);
  t.startBehavior();
  OMTimeoutHandle h = t.scheduleTimeout(10);
  const OMTimeoutHandle copy = h;
  VirtualClock::advance(10);
  EXPECT_FALSE(later.isQueueEmpty());
  t.cancelTimeout(h);
  later.start();
  VirtualClock::drain();
  EXPECT_TRUE(t.fired.empty());
  EXPECT_EQ(t.cancelled, (std::vector<OMTimeoutHandle>{copy}));
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
}

TEST_F(Timeouts, TableGrowsWhenMoreAreOutstandingThanItsCapacity) {
  Timed t;
  t.startBehavior();
  constexpr std::size_t kMany = oxf::OXF::kDefaultTimerCapacity * 2 + 7;
  for (std::size_t i = 0; i < kMany; ++i) t.scheduleTimeout(static_cast<std::uint32_t>(10 + i % 40));
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), kMany);
  VirtualClock::advance(60);
  EXPECT_EQ(t.fired.size(), kMany);
}

TEST_F(Timeouts, ObjectDestroyedWithOutstandingTimeOutsLeavesNothingBehind) {
  {
    Timed t;
    t.startBehavior();
    t.scheduleTimeout(10);
    t.scheduleTimeout(500);
  }
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
  VirtualClock::advance(600);
}

// State time-outs: taken only by the state that armed them, cancelled when
// it is left.
constexpr oxf::OMEventId kLeave = 300;

class CWatch;
class CWatch_outer final : public oxf::OMOrState {
 public:
  CWatch_outer(CWatch& w, oxf::OMOrState& p) : OMOrState("outer", p), w_(w) {}
  void entry() override { scheduleTimeout(100); }
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CWatch& w_;
};
class CWatch_inner final : public oxf::OMLeafState {
 public:
  CWatch_inner(CWatch& w, oxf::OMOrState& p) : OMLeafState("inner", p), w_(w) {}
  void entry() override { scheduleTimeout(30); }
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CWatch& w_;
};

class CWatch : public oxf::OMReactive {
 public:
  bool onTimeoutCancelled(OMTimeoutHandle) override {
    ++cancelled;
    return true;
  }
  std::vector<std::string> taken;
  int cancelled = 0;
  oxf::OMComponentState root{*this, "CWatch"};
  CWatch_outer outer{*this, root};
  CWatch_inner inner{*this, outer};
  oxf::OMLeafState other{"other", root};
};

TakeEventStatus CWatch_outer::handle(OMEvent& ev) {
  if (isTimeout(ev)) {
    w_.taken.push_back("outer at " + std::to_string(oxf::clock::tickCountMs()));
    return w_.transition(w_.other);
  }
  if (ev.getId() == kLeave) return w_.transition(w_.other);
  return oxf::eEventNotConsumed;
}

TakeEventStatus CWatch_inner::handle(OMEvent& ev) {
  if (!isTimeout(ev)) return oxf::eEventNotConsumed;
  w_.taken.push_back("inner at " + std::to_string(oxf::clock::tickCountMs()));
  return oxf::eEventConsumed;
}

TEST_F(Timeouts, EachStateTakesOnlyTheTimeOutItArmed) {
  CWatch w;
  w.startBehavior();
  VirtualClock::advance(200);
  EXPECT_EQ(w.taken, (std::vector<std::string>{"inner at 30", "outer at 100"}));
  EXPECT_EQ(w.cancelled, 0);
}

TEST_F(Timeouts, LeavingAStateCancelsItsTimeOut) {
  CWatch w;
  w.startBehavior();
  VirtualClock::advance(20);
  ASSERT_TRUE(w.send(new OMEvent(kLeave)));
  VirtualClock::advance(200);
  EXPECT_TRUE(w.taken.empty());
  EXPECT_EQ(w.cancelled, 2) << "inner's and outer's";
  EXPECT_TRUE(w.isIn(w.other));
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
}

TEST_F(Timeouts, TimeOutOfAStateNoLongerActiveIsDroppedAndHandedBack) {
  CWatch w;
  w.startBehavior();
  VirtualClock::advance(20);
  // Armed for a state that is not active: it can never be taken.
  w.scheduleTimeout(5, &w.other);
  VirtualClock::advance(10);
  EXPECT_EQ(w.cancelled, 1);
  EXPECT_EQ(w.taken, (std::vector<std::string>{"inner at 30"}));
}

// A state that re-arms its time-out each time it fires, as periodic work in
// one state does.
class CBlink;
class CBlink_on final : public oxf::OMLeafState {
 public:
  CBlink_on(CBlink& b, oxf::OMOrState& p) : OMLeafState("on", p), b_(b) {}
  void entry() override { scheduleTimeout(30); }
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CBlink& b_;
};
class CBlink : public oxf::OMReactive {
 public:
  std::vector<std::uint32_t> blinks;
  oxf::OMComponentState root{*this, "CBlink"};
  CBlink_on on{*this, root};
};
TakeEventStatus CBlink_on::handle(OMEvent& ev) {
  if (!isTimeout(ev)) return oxf::eEventNotConsumed;
  b_.blinks.push_back(oxf::clock::tickCountMs());
  scheduleTimeout(30);
  return oxf::eEventConsumed;
}

TEST_F(Timeouts, StateCanArmItsTimeOutAgainWhenItFires) {
  CBlink b;
  b.startBehavior();
  VirtualClock::advance(100);
  EXPECT_EQ(b.blinks, (std::vector<std::uint32_t>{30, 60, 90}));
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 1u);
}

}  // namespace

// Time-outs on several threads at once: objects that arm, cancel and take
// time-outs of their states, beside objects that change state all the time
// with none of their own armed and get state-less time-outs armed for them
// from the other threads. Leaving a state must take back exactly the
// time-outs that state armed, whichever thread armed or fired the others.
namespace many {

constexpr oxf::OMEventId kFlip = 310;
constexpr oxf::OMEventId kCancelLong = 311;
constexpr oxf::OMEventId kStep = 312;
constexpr std::uint32_t kLongMs = 1000;  // never due before its state is left

// A leaf whose entry and reactions are the owner's.
template <class Owner>
class CForwardingLeaf final : public oxf::OMLeafState {
 public:
  using Entry = void (Owner::*)();
  using Handle = TakeEventStatus (Owner::*)(OMEvent&);
  CForwardingLeaf(Owner& o, const char* name, oxf::OMOrState& p, Entry entry, Handle handle)
      : OMLeafState(name, p), o_(o), entry_(entry), handle_(handle) {}
  void entry() override {
    if (entry_ != nullptr) (o_.*entry_)();
  }
  TakeEventStatus handle(OMEvent& ev) override { return (o_.*handle_)(ev); }

 private:
  Owner& o_;
  Entry entry_;
  Handle handle_;
};

// Changes state on every step with no time-out of its own states; counts
// the state-less time-outs other threads armed for it.
class CRestless : public oxf::OMReactive {
 public:
  explicit CRestless(oxf::OMThread* t) : OMReactive(t) {}
  // Any thread.
  void armFromElsewhere(std::uint32_t ms) {
    (void)scheduleTimeout(ms);
    armed.fetch_add(1, std::memory_order_relaxed);
  }
  std::atomic<int> armed{0};
  int fired = 0;
  int steps = 0;
  int cancelled = 0;
  bool onTimeoutCancelled(OMTimeoutHandle) override {
    ++cancelled;
    return true;
  }

 private:
  TakeEventStatus inIdle(OMEvent& ev) {
    if (ev.getId() == oxf::OMTimeoutEventId) {
      ++fired;
      return oxf::eEventConsumed;
    }
    if (ev.getId() != kStep) return oxf::eEventNotConsumed;
    ++steps;
    return transition(idle_);
  }
  oxf::OMComponentState root_{*this, "CRestless"};
  CForwardingLeaf<CRestless> idle_{*this, "idle", root_, nullptr, &CRestless::inIdle};
};

// Arms a short and a long time-out each time it enters `armed`; a flip
// moves it between `armed` and `resting`, and on each flip out of `armed`
// it arms a state-less time-out for its peer on another thread. Notes every
// time-out that reaches it or is handed back which its present entry of
// `armed` did not arm.
class CArming : public oxf::OMReactive {
 public:
  CArming(oxf::OMThread* t, std::uint32_t shortMs, CRestless& peer) : OMReactive(t), shortMs_(shortMs), peer_(peer) {}
  int scheduled = 0;
  int fired = 0;
  int cancelled = 0;
  int strays = 0;  // delivered or handed back though not armed by this entry
  bool onTimeoutCancelled(OMTimeoutHandle h) override {
    if (forget(h)) {
      ++cancelled;
    } else {
      ++strays;
    }
    return true;
  }
  bool holdsNone() const { return live_[0].isNull() && live_[1].isNull(); }
  bool isArmed() const { return isIn(armed_); }

 private:
  bool forget(OMTimeoutHandle h) {
    for (OMTimeoutHandle& live : live_) {
      if (!h.isNull() && live == h) {
        live.reset();
        return true;
      }
    }
    return false;
  }
  void enterArmed() {
    live_[0] = scheduleTimeout(shortMs_, &armed_);
    live_[1] = scheduleTimeout(kLongMs, &armed_);
    scheduled += 2;
  }
  TakeEventStatus inArmed(OMEvent& ev) {
    if (ev.getId() == oxf::OMTimeoutEventId) {
      if (forget(static_cast<oxf::OMTimeout&>(ev).getHandle())) {
        ++fired;
      } else {
        ++strays;
      }
      return oxf::eEventConsumed;
    }
    if (ev.getId() == kCancelLong) {
      OMTimeoutHandle h = live_[1];
      cancelTimeout(h);  // the hook forgets it
      return oxf::eEventConsumed;
    }
    if (ev.getId() != kFlip) return oxf::eEventNotConsumed;
    peer_.armFromElsewhere(shortMs_);
    return transition(resting_);
  }
  TakeEventStatus inResting(OMEvent& ev) {
    if (ev.getId() == oxf::OMTimeoutEventId) {
      ++strays;
      return oxf::eEventConsumed;
    }
    return ev.getId() == kFlip ? transition(armed_) : oxf::eEventNotConsumed;
  }

  const std::uint32_t shortMs_;
  CRestless& peer_;
  OMTimeoutHandle live_[2];
  oxf::OMComponentState root_{*this, "CArming"};
  CForwardingLeaf<CArming> armed_{*this, "armed", root_, &CArming::enterArmed, &CArming::inArmed};
  CForwardingLeaf<CArming> resting_{*this, "resting", root_, nullptr, &CArming::inResting};
};

}  // namespace many

class TimeoutsOnManyThreads : public oxftest::VirtualRuntime {};

TEST_F(TimeoutsOnManyThreads, LeavingAStateTakesBackExactlyItsOwnTimeOutsWhileOthersArmCancelAndFire) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 150;
  std::vector<std::unique_ptr<oxf::OMThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<oxf::OMThread>("worker" + std::to_string(i), 0, 0, 256));
    ASSERT_TRUE(threads.back()->start());
  }
  // Each arming object's peer runs on the next thread; a restless object
  // without a peer shares each arming object's thread too.
  std::vector<std::unique_ptr<many::CRestless>> restless;
  std::vector<std::unique_ptr<many::CArming>> arming;
  for (int i = 0; i < kThreads; ++i) restless.push_back(std::make_unique<many::CRestless>(threads[i].get()));
  for (int i = 0; i < kThreads; ++i) {
    restless.push_back(std::make_unique<many::CRestless>(threads[i].get()));
    arming.push_back(std::make_unique<many::CArming>(threads[i].get(), static_cast<std::uint32_t>(10 + 10 * i),
                                                     *restless[(i + 1) % kThreads]));
  }
  for (auto& r : restless) ASSERT_TRUE(r->startBehavior());
  for (auto& a : arming) ASSERT_TRUE(a->startBehavior());
  for (int round = 0; round < kRounds; ++round) {
    for (int i = 0; i < kThreads; ++i) {
      if (round % (i + 1) == 0) {
        ASSERT_TRUE(arming[i]->send(new OMEvent(many::kFlip)));
      }
      if (round % 3 == 1) {
        ASSERT_TRUE(arming[i]->send(new OMEvent(many::kCancelLong)));
      }
    }
    for (auto& r : restless) {
      for (int k = 0; k < 4; ++k) ASSERT_TRUE(r->send(new OMEvent(many::kStep)));
    }
    VirtualClock::advance(10);
  }
  // Every arming object back in `resting`: nothing it armed may stay.
  for (auto& a : arming) {
    if (a->isArmed()) {
      ASSERT_TRUE(a->send(new OMEvent(many::kFlip)));
    }
  }
  VirtualClock::advance(many::kLongMs + 100);
  for (int i = 0; i < kThreads; ++i) {
    const many::CArming& a = *arming[i];
    SCOPED_TRACE("arming object " + std::to_string(i));
    EXPECT_FALSE(a.isArmed());
    EXPECT_TRUE(a.holdsNone());
    EXPECT_EQ(a.strays, 0);
    EXPECT_EQ(a.fired + a.cancelled, a.scheduled) << "each arrives or is handed back, once";
    EXPECT_GT(a.fired, 0);
    EXPECT_GT(a.cancelled, 0);
  }
  std::size_t restlessArmed = 0;
  for (const auto& r : restless) {
    EXPECT_EQ(r->fired, r->armed.load()) << "every state-less time-out arrives once";
    EXPECT_EQ(r->cancelled, 0);
    EXPECT_EQ(r->steps, 4 * kRounds);
    restlessArmed += static_cast<std::size_t>(r->armed.load());
  }
  EXPECT_GT(restlessArmed, 0u);
  arming.clear();
  restless.clear();
  for (auto& t : threads) t->end();
  EXPECT_EQ(oxf::OXF::getOutstandingTimeouts(), 0u);
}

}  // namespace om_timeout_test
