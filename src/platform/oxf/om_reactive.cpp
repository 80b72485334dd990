#include "platform/oxf/om_reactive.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/oxf/internal/timeouts.h"
#include "platform/oxf/om_thread.h"

namespace oxf {
namespace {

// Deeper trees than this are a design error of the statechart.
constexpr int kMaxDepth = 32;
// Completion transitions that keep firing for this many rounds in one step
// would otherwise spin forever.
constexpr int kMaxCompletionRounds = 1000;

// Remembers which state's reaction is running, for the nesting of triggered
// operations.
class SourceScope {
 public:
  SourceScope(OMState*& slot, OMState* s) noexcept : slot_(slot), saved_(slot) { slot_ = s; }
  ~SourceScope() { slot_ = saved_; }
  SourceScope(const SourceScope&) = delete;
  SourceScope& operator=(const SourceScope&) = delete;

 private:
  OMState*& slot_;
  OMState* saved_;
};

// Marks a start in progress; clearing the mark is the last thing the start
// does to the object, since the object's thread may delete it right after.
class StartScope {
 public:
  explicit StartScope(std::atomic<bool>& flag) noexcept : flag_(flag) {
    flag_.store(true, std::memory_order_relaxed);
  }
  ~StartScope() { flag_.store(false, std::memory_order_release); }
  StartScope(const StartScope&) = delete;
  StartScope& operator=(const StartScope&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace

OMReactive::OMReactive(OMThread* thread) noexcept
    : thread_(thread != nullptr ? thread : &OMThread::getMainThread()),
      ticket_(internal::ReactiveRegistry::enter()) {
  endEvent_.setDeleteAfterConsume(false);
  stamp(endEvent_);
}

OMReactive::~OMReactive() {
  // The states (members of the derived class) are gone already; only the
  // runtime's references to this object are left to clear.
  stopDeliveries();
  OMTimeoutHandle ignored[16];
  while (internal::TimeoutTable::instance().cancelSome(*this, nullptr, true, ignored, 16) != 0) {
  }
}

void OMReactive::stopDeliveries() noexcept {
  if (deliveriesStopped_) return;
  deliveriesStopped_ = true;
  internal::ReactiveRegistry::leave(ticket_);
}

void OMReactive::setReactiveThread(OMThread* thread) noexcept {
  thread_ = thread != nullptr ? thread : &OMThread::getMainThread();
}

bool OMReactive::startBehavior() {
  if (started_) return false;
  started_ = true;
  if (root_ == nullptr) return true;
  // Declared first, so that it ends last: after the source scope below.
  StartScope start(starting_);
  SourceScope src(source_, nullptr);
  inWalk_ = true;
  enterState(*root_);
  enterDefaults();
  inWalk_ = false;
  if (leaf_->isFinal() && leaf_->getParent() == root_) endRequested_ = true;
  if (endRequested_) {
    endBehavior();
    return true;
  }
  runCompletions();
  return true;
}

void OMReactive::endBehavior() {
  if (ended_ || !started_) return;
  if (inWalk_) {
    endRequested_ = true;  // finished when the walk is done
    return;
  }
  endRequested_ = false;
  ended_ = true;
  inWalk_ = true;
  while (leaf_ != nullptr) exitState(*leaf_);
  inWalk_ = false;
  cancelTimeoutsOf(nullptr, true);
  if (deleteAfterEnd_ && !inQueuedDispatch_) {
    // Not inside a dispatch of our own queue: let our thread delete us once
    // whatever runs now has returned. From here on only that event does.
    endEventQueued_ = thread_->queueControlEvent(&endEvent_);
    if (!endEventQueued_) {
      std::fprintf(stderr, "oxf: cannot queue the end of a behaviour on thread '%s'\n",
                   thread_->getName().c_str());
    }
  }
}

void OMReactive::stamp(OMEvent& ev) const noexcept {
  ev.destination_ = const_cast<OMReactive*>(this);
  ev.aliveEntry_ = ticket_.entry;
  ev.aliveGeneration_ = ticket_.generation;
}

bool OMReactive::send(OMEvent* ev) noexcept {
  if (ev == nullptr) return false;
  stamp(*ev);
  ev->enterHold();
  if (thread_->queueEvent(ev)) return true;
  ev->dropHold();
  return false;
}

TakeEventStatus OMReactive::takeTrigger(OMEvent& ev) {
  stamp(ev);
  return dispatch(ev);
}

TakeEventStatus OMReactive::dispatch(OMEvent& ev) {
  if (!started_ || ended_) return eEventNotConsumed;
  OMEvent* saved = currentEvent_;
  currentEvent_ = &ev;
  TakeEventStatus s = handleEvent(ev);
  currentEvent_ = saved;
  if (s == eEventReachedTerminate && !ended_) endBehavior();
  return ended_ ? eEventReachedTerminate : s;
}

TakeEventStatus OMReactive::handleEvent(OMEvent& ev) { return dispatchToStates(ev); }

TakeEventStatus OMReactive::dispatchToStates(OMEvent& ev) {
  TakeEventStatus s = eEventNotConsumed;
  for (OMState* st = leaf_; st != nullptr; st = st->parent_) {
    SourceScope src(source_, st);
    s = st->handle(ev);
    if (s != eEventNotConsumed || ended_) break;
  }
  if (s == eEventConsumed && !ended_ && !inWalk_ && !leaf_->quietPath_) {
    // Most states have no completion transition, and their first ask has
    // told so: the completions run only when a state of the path is still
    // to be asked or has one. A path found quiet stays so (the states and
    // their nesting are fixed), and its leaf remembers it.
    bool quiet = true;
    for (const OMState* st = leaf_; st != nullptr && st != root_; st = st->parent_) {
      if (!st->noCompletion_) {
        quiet = false;
        break;
      }
    }
    if (quiet) {
      leaf_->quietPath_ = true;
    } else {
      runCompletions();
    }
  }
  return s;
}

void OMReactive::runCompletions() {
  for (int round = 0; !ended_; ++round) {
    if (round == kMaxCompletionRounds) {
      std::fprintf(stderr, "oxf: completion transitions of %s do not come to rest\n",
                   root_ != nullptr ? root_->getName() : "?");
      return;
    }
    bool fired = false;
    for (OMState* st = leaf_; st != nullptr && st != root_; st = st->parent_) {
      if (st->noCompletion_) continue;
      SourceScope src(source_, st);
      if (st->completion() != eEventNotConsumed) {
        fired = true;
        break;
      }
      if (ended_) return;
    }
    if (!fired) return;
  }
}

OMOrState* OMReactive::exitTowards(OMState& target) {
  if (inWalk_) {
    std::fprintf(stderr, "oxf: %s: a transition to %s was refused inside another transition\n",
                 root_ != nullptr ? root_->getName() : "?", target.getName());
    return nullptr;
  }
  if (leaf_ == nullptr) return nullptr;
  if (&target.owner_ != this) {
    std::fprintf(stderr, "oxf: %s: %s belongs to another statechart\n",
                 root_ != nullptr ? root_->getName() : "?", target.getName());
    return nullptr;
  }
  // The domain: the smallest composite strictly containing source and
  // target, so that a transition to or from an enclosing state leaves and
  // enters that state again. Only the root stays when the root itself reacts.
  OMState* a = source_ != nullptr ? source_ : leaf_;
  OMState* b = &target;
  while (a->depth_ > b->depth_) a = a->parent_;
  while (b->depth_ > a->depth_) b = b->parent_;
  OMOrState* domain;
  if (a == b) {
    // One contains the other (or they are the same state): external.
    domain = a->parent_ != nullptr ? a->parent_ : root_;
  } else {
    while (a->parent_ != b->parent_) {
      a = a->parent_;
      b = b->parent_;
    }
    domain = a->parent_;
  }
  // The active configuration may lie outside the domain when a nested
  // reaction moved it; then widen the domain until it contains the leaf.
  for (;;) {
    OMState* s = leaf_;
    while (s != nullptr && s != domain) s = s->parent_;
    if (s == domain || domain->parent_ == nullptr) break;
    domain = domain->parent_;
  }
  inWalk_ = true;
  while (leaf_ != domain) exitState(*leaf_);
  return domain;
}

TakeEventStatus OMReactive::enterFrom(OMOrState& domain, OMState& target) {
  OMState* path[kMaxDepth];
  int n = 0;
  for (OMState* s = &target; s != &domain; s = s->parent_) {
    if (s == nullptr || n == kMaxDepth) {
      std::fprintf(stderr, "oxf: %s is not inside %s\n", target.getName(), domain.getName());
      std::abort();
    }
    path[n++] = s;
  }
  while (n > 0) enterState(*path[--n]);
  enterDefaults();
  inWalk_ = false;
  if (leaf_->isFinal() && leaf_->getParent() == root_) endRequested_ = true;
  if (endRequested_) endBehavior();
  return ended_ ? eEventReachedTerminate : eEventConsumed;
}

void OMReactive::enterDefaults() {
  while (leaf_ != nullptr && leaf_->isComposite()) {
    auto* composite = static_cast<OMOrState*>(leaf_);
    OMState* target = composite->history_ && composite->lastActive_ != nullptr
                          ? composite->lastActive_
                          : &composite->defaultTransition();
    OMState* path[kMaxDepth];
    int n = 0;
    for (OMState* s = target; s != composite; s = s->parent_) {
      if (s == nullptr || n == kMaxDepth) {
        std::fprintf(stderr, "oxf: default of %s is not inside it\n", composite->getName());
        std::abort();
      }
      path[n++] = s;
    }
    while (n > 0) enterState(*path[--n]);
  }
}

void OMReactive::enterState(OMState& s) {
  if (s.parent_ != nullptr) {
    s.parent_->activeChild_ = &s;
    if (s.parent_ == root_) topState_.store(&s, std::memory_order_release);
  }
  s.active_.store(true, std::memory_order_release);
  leaf_ = &s;
  SourceScope src(source_, &s);
  s.entry();
}

void OMReactive::exitState(OMState& s) {
  {
    SourceScope src(source_, &s);
    s.exit();
  }
  cancelTimeoutsOf(&s, false);
  s.timeout_.reset();
  if (s.parent_ != nullptr) {
    s.parent_->lastActive_ = &s;
    s.parent_->activeChild_ = nullptr;
    if (s.parent_ == root_) topState_.store(nullptr, std::memory_order_release);
  }
  s.active_.store(false, std::memory_order_release);
  leaf_ = s.parent_;
}

const char* OMReactive::getActiveStateName() const noexcept {
  const OMState* s = topState_.load(std::memory_order_acquire);
  return s != nullptr ? s->getName() : "";
}

OMTimeoutHandle OMReactive::scheduleTimeout(std::uint32_t ms, const OMState* state) {
  return internal::TimeoutTable::instance().schedule(*this, state, ms);
}

void OMReactive::cancelTimeout(OMTimeoutHandle& h) {
  const OMTimeoutHandle taken = h;
  h.reset();
  if (taken.isNull()) return;
  if (internal::TimeoutTable::instance().cancel(*this, taken)) onTimeoutCancelled(taken);
}

bool OMReactive::isTimeout(const OMEvent& ev, OMTimeoutHandle h) noexcept {
  return ev.getId() == OMTimeoutEventId && static_cast<const OMTimeout&>(ev).getHandle() == h;
}

bool OMReactive::onTimeoutCancelled(OMTimeoutHandle) { return false; }

void OMReactive::cancelTimeoutsOf(const OMState* s, bool all) {
  OMTimeoutHandle taken[8];
  for (;;) {
    const std::size_t n = internal::TimeoutTable::instance().cancelSome(*this, s, all, taken, 8);
    for (std::size_t i = 0; i < n; ++i) onTimeoutCancelled(taken[i]);
    if (n < 8) return;
  }
}

void OMReactive::disposeEvent(OMEvent* ev) noexcept {
  switch (ev->getId()) {
    case OMTimeoutEventId:
      internal::TimeoutTable::instance().release(static_cast<OMTimeout&>(*ev));
      return;
    case OMEndThreadEventId:
    case OMEndBehaviorEventId:
      return;
    default:
      ev->leaveHold();
  }
}

bool OMReactive::isForDispatchingReactive(const OMEvent& ev) noexcept {
  if (ev.getId() >= kFirstRuntimeEventId || ev.destination_ == nullptr) return false;
  const internal::ReactiveRegistry::DeliveryMark mark(ev.aliveEntry_, ev.aliveGeneration_);
  return mark.alive() && ev.destination_->inQueuedDispatch_;
}

void OMReactive::waitUntilStarted() const noexcept {
  // A start takes microseconds; it never waits for this thread.
  while (starting_.load(std::memory_order_acquire)) std::this_thread::yield();
}

// Inline into the take, its only caller: one call less an event.
inline void OMReactive::deliverQueued(OMEvent& ev) {
  waitUntilStarted();
  const bool outer = !inQueuedDispatch_;
  inQueuedDispatch_ = true;
  dispatch(ev);
  if (!outer) return;
  inQueuedDispatch_ = false;
  // Deleting here is safe: our thread holds no other reference to us.
  if (ended_ && deleteAfterEnd_ && !endEventQueued_) delete this;
}

// The common case stays short: an ordinary event for a live reactive.
void OMReactive::takeQueued(OMEvent* ev) {
  if (ev->getId() >= kFirstRuntimeEventId) {
    takeRuntimeEvent(ev);
    return;
  }
  OMReactive* r = ev->destination_;
  // Not delivered: a kept event whose owner let it go, or an event whose
  // reactive is gone.
  if (!ev->isReleased() && r != nullptr) {
    const internal::ReactiveRegistry::DeliveryMark mark(ev->aliveEntry_, ev->aliveGeneration_);
    if (mark.alive()) r->deliverQueued(*ev);
  }
  ev->leaveHold();
}


void OMReactive::takeRuntimeEvent(OMEvent* ev) {
  if (ev->getId() == OMEndBehaviorEventId) {
    OMReactive* r = ev->destination_;
    const internal::ReactiveRegistry::DeliveryMark mark(ev->aliveEntry_, ev->aliveGeneration_);
    if (!mark.alive()) return;
    r->waitUntilStarted();
    if (r->ended_ && r->deleteAfterEnd_) delete r;
    return;
  }
  if (ev->getId() != OMTimeoutEventId) return;
  auto& t = static_cast<OMTimeout&>(*ev);
  // Stamped when it was scheduled, and kept while the time-out is queued.
  const internal::ReactiveRegistry::DeliveryMark mark(t.aliveEntry_, t.aliveGeneration_);
  OMReactive* r = internal::TimeoutTable::instance().beginDelivery(t);
  if (r == nullptr) return;  // cancelled while queued: already free again
  if (!mark.alive()) {
    // Its owner is being destroyed and waits for this mark to end; it does
    // not hear of its time-outs any more.
    internal::TimeoutTable::instance().release(t);
    return;
  }
  const OMState* s = t.getState();
  const OMTimeoutHandle h = t.getHandle();
  if (s != nullptr && !s->isActive()) {
    internal::TimeoutTable::instance().release(t);
    r->onTimeoutCancelled(h);
    return;
  }
  // Handed back before the delivery ends: the reactive may be deleted by it.
  r->deliverQueuedTimeout(t);
}

void OMReactive::deliverQueuedTimeout(OMTimeout& t) {
  waitUntilStarted();
  const bool outer = !inQueuedDispatch_;
  inQueuedDispatch_ = true;
  dispatch(t);
  internal::TimeoutTable::instance().release(t);
  if (!outer) return;
  inQueuedDispatch_ = false;
  if (ended_ && deleteAfterEnd_ && !endEventQueued_) delete this;
}

}  // namespace oxf
