/*
 * Turns requests from other threads into events, which the running state hands to the reactions
 * below, and runs the loop that takes events and kit messages out of one queue. The adapter
 * pointer is shared between threads and is read and changed under adapterLock_; the waiting list,
 * the deferred events and the start-up token are used by the window thread without a lock. An
 * adapter must have arrived through startWinLoop before kit messages are accepted or a window loop
 * can be ended.
 */
#include "ui/framework/uuii/uui_win_thread.h"

#include <memory>

#include "platform/oxf/om_state.h"
#include "platform/peg/peg_presentation_manager.h"
#include "platform/peg/peg_types.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace UUII {
namespace {

constexpr const char* kSource = "uuii/defaultconfig/cuuiwinthread";

std::mutex gInstanceLock;
CUUIWinThread* gInstance = nullptr;

}  // namespace

// Frees an adapter that no thread took; after onStartWinLoop the pointer is null and nothing
// happens. The body stands here because the events header knows the adapter by a forward
// declaration, and deleting it needs the full type.
evUUIStartWinLoop::~evUUIStartWinLoop() { delete adapter; }

void IUUIWinMsgAdapter::waitForInput(oxf::OMThread& thread) { thread.waitForEvent(); }

class CUUIWinThread::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CUUIWinThread& owner) : OMComponentState(owner, "CUUIWinThread") {}
};

class CUUIWinThread::CRunning final : public oxf::OMLeafState {
 public:
  CRunning(CUUIWinThread& owner, oxf::OMOrState& parent) : OMLeafState("running", parent), owner_(owner) {}

  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    switch (ev.getId()) {
      case evUUIStartWinLoopId:
        owner_.onStartWinLoop(static_cast<evUUIStartWinLoop&>(ev));
        return oxf::eEventConsumed;
      case evUUIPrepareTerminateWinLoopId:
        owner_.onPrepareTerminateWinLoop(static_cast<evUUIPrepareTerminateWinLoop&>(ev));
        return oxf::eEventConsumed;
      case evUUITerminateWinLoopId:
        owner_.onTerminateWinLoop();
        return oxf::eEventConsumed;
      case evUUITerminateWinThreadId:
        owner_.endBehavior();
        return oxf::eEventConsumed;
      // A kit message event ends up here too: execute has already taken its node, so the
      // statechart has nothing left to do with it.
      default:
        return oxf::eEventNotConsumed;
    }
  }

 private:
  CUUIWinThread& owner_;
};

CUUIWinThread::CUUIWinThread()
    : OMThread("WinThread", 0, kStackSize, kQueueSize),
      OMReactive(this),
      root_(new CRoot(*this)),
      running_(new CRunning(*this, *root_)) {
  TCSI::assertThat(gInstance == nullptr, kSource);
  // getInstance already holds gInstanceLock while it constructs the thread; taking the lock again
  // here would deadlock.
  gInstance = this;
  TCSI::assertThat(startBehavior(), kSource);
}

CUUIWinThread::~CUUIWinThread() {
  // The thread has to end first, because everything below touches its list and deferred events
  // without a lock.
  end();
  IUUIWinMsgAdapter* adapter = nullptr;
  {
    std::lock_guard lk(adapterLock_);
    adapter = std::exchange(adapter_, nullptr);
  }
  delete adapter;
  while (CPegMessage* node = first_) {
    unlink(node);
    delete node;
  }
  // Deferred events have already left the thread's queue, so they must be discarded here.
  for (oxf::OMEvent* ev : deferred_) oxf::OMReactive::discardQueued(ev);
  deferred_.clear();
  delete running_;
  delete root_;
}

CUUIWinThread& CUUIWinThread::getInstance() {
  std::lock_guard lk(gInstanceLock);
  if (gInstance == nullptr) {
    auto* thread = new CUUIWinThread();
    thread->start();
  }
  return *gInstance;
}

CUUIWinThread* CUUIWinThread::peekInstance() noexcept {
  std::lock_guard lk(gInstanceLock);
  return gInstance;
}

void CUUIWinThread::destroyInstance() {
  CUUIWinThread* thread = nullptr;
  {
    std::lock_guard lk(gInstanceLock);
    thread = gInstance;
  }
  if (thread == nullptr) return;
  // A window loop still running ends first, so that the end of the thread
  // finds the thread waiting on its own queue.
  thread->terminateWinLoop();
  // The instance lock is not held here: a thread that calls getInstance on its way out would block
  // on it, and the join would never return.
  delete thread;
  std::lock_guard lk(gInstanceLock);
  gInstance = nullptr;
}

void CUUIWinThread::post(oxf::OMEvent* ev) {
  if (!send(ev)) {
    delete ev;
    TCSI::assertionFailed(kSource, __LINE__);
  }
}

bool CUUIWinThread::queueEvent(oxf::OMEvent* ev) noexcept {
  // The event is queued before the wake, so the woken thread finds it. The wake happens under the
  // lock because execute clears adapter_ under the same lock before it deletes the adapter.
  const bool queued = OMThread::queueEvent(ev);
  std::lock_guard lk(adapterLock_);
  if (adapter_ != nullptr) adapter_->wake();
  return queued;
}

void CUUIWinThread::controlEventQueued() noexcept {
  std::lock_guard lk(adapterLock_);
  if (adapter_ != nullptr) adapter_->wake();
}

bool CUUIWinThread::hasAdapter() const noexcept {
  std::lock_guard lk(adapterLock_);
  return adapter_ != nullptr;
}

void CUUIWinThread::startWinLoop(IUUIWinMsgAdapter* adapter, SYMI::TConfirmationTokenPtr token) {
  post(new evUUIStartWinLoop(adapter, std::move(token)));
}

void CUUIWinThread::prepareTerminateWinLoop(SYMI::TConfirmationTokenPtr token) {
  // The adapter counts from the moment its start event was handled, not from the call to
  // startWinLoop; until then the token answers a fatal error.
  if (!hasAdapter()) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  post(new evUUIPrepareTerminateWinLoop(std::move(token)));
}

void CUUIWinThread::terminateWinLoop() {
  if (hasAdapter()) post(new evUUITerminateWinLoop());
}

void CUUIWinThread::terminateThread() { post(new evUUITerminateWinThread()); }

void CUUIWinThread::copyScreenToClipboard() {
  IUUIWinMsgAdapter* adapter = nullptr;
  {
    std::lock_guard lk(adapterLock_);
    adapter = adapter_;
  }
  // Outside the lock: the copy may post to this thread.
  if (adapter != nullptr) adapter->copyScreenToClipboard();
}

void CUUIWinThread::keepLastScreen() {
  IUUIWinMsgAdapter* adapter = nullptr;
  {
    std::lock_guard lk(adapterLock_);
    adapter = adapter_;
  }
  if (adapter != nullptr) adapter->keepLastScreen();
}

void CUUIWinThread::onStartWinLoop(evUUIStartWinLoop& ev) {
  {
    std::lock_guard lk(adapterLock_);
    TCSI::assertThat(adapter_ == nullptr, kSource);
    // Ownership moves from the event to the thread; otherwise the event's destructor would delete
    // the adapter in use.
    adapter_ = std::exchange(ev.adapter, nullptr);
  }
  startupToken_ = ev.token;
}

void CUUIWinThread::onPrepareTerminateWinLoop(evUUIPrepareTerminateWinLoop& ev) {
  IUUIWinMsgAdapter* adapter = nullptr;
  {
    std::lock_guard lk(adapterLock_);
    adapter = adapter_;
  }
  // Without an adapter the token goes with the event: done.
  if (adapter != nullptr) adapter->prepareTerminate(ev.token);
}

void CUUIWinThread::onTerminateWinLoop() {
  if (!hasAdapter()) return;
  const peg::PegMessage exit = exitMessage();
  // The exit message joins the end of the waiting list, so kit messages posted earlier come out
  // before it.
  postPegMessage(&exit);
}

peg::PegMessage CUUIWinThread::exitMessage() noexcept {
  return peg::PegMessage(peg::eMsgExit, peg::PegThing::presentation());
}

void CUUIWinThread::append(CPegMessage* node) noexcept {
  node->prev = last_;
  node->next = nullptr;
  if (last_ != nullptr) {
    last_->next = node;
  } else {
    first_ = node;
  }
  last_ = node;
  ++waiting_;
}

void CUUIWinThread::unlink(CPegMessage* node) noexcept {
  if (node->prev != nullptr) {
    node->prev->next = node->next;
  } else {
    first_ = node->next;
  }
  if (node->next != nullptr) {
    node->next->prev = node->prev;
  } else {
    last_ = node->prev;
  }
  node->next = node->prev = nullptr;
  --waiting_;
}

void CUUIWinThread::postPegMessage(const peg::PegMessage* m) {
  if (m == nullptr || !hasAdapter()) return;
  auto* node = new CPegMessage(*m);
  append(node);
  post(new evUUIPegMessage(node));
}

void CUUIWinThread::foldPegMessage(const peg::PegMessage* m) {
  if (m == nullptr) return;
  // A match is overwritten in place: it keeps its position and needs no second event. Three folds
  // of the same type, target and value, made while the first still waits, leave one node with the
  // third's content.
  for (CPegMessage* node = first_; node != nullptr; node = node->next) {
    if (node->message.type == m->type && node->message.target == m->target &&
        node->message.value() == m->value()) {
      node->message = *m;
      return;
    }
  }
  postPegMessage(m);
}

void CUUIWinThread::purgePegMessages(const peg::PegThing* thing) {
  for (CPegMessage* node = first_; node != nullptr; node = node->next) {
    // The node is marked and not freed, because its event is still in the queue and points at it.
    if (node->message.target == thing) node->valid = false;
  }
}

oxf::OMEvent* CUUIWinThread::nextEvent() {
  // Deferred events are looked at before the queue, oldest first, so an event for a reactive
  // cannot overtake an earlier one set aside for it. Those whose reactive is still dispatching are
  // passed over.
  for (auto it = deferred_.begin(); it != deferred_.end(); ++it) {
    if (!oxf::OMReactive::isForDispatchingReactive(**it)) {
      oxf::OMEvent* const ev = *it;
      deferred_.erase(it);
      return ev;
    }
  }
  while (oxf::OMEvent* ev = takeEvent()) {
    if (isEndOfThreadEvent(ev) || !oxf::OMReactive::isForDispatchingReactive(*ev)) return ev;
    deferred_.push_back(ev);
  }
  return nullptr;
}

bool CUUIWinThread::execute(peg::PegMessage* out) {
  startupToken_ = nullptr;
  int endsSeen = 0;
  for (;;) {
    while (oxf::OMEvent* ev = nextEvent()) {
      if (isEndOfThreadEvent(ev)) {
        // With one inner call under way, four end events come out in turn: the inner call queues
        // the second and, on seeing that, the third while it answers the exit message; the outer
        // call queues the fourth and returns on it.
        if (++endsSeen == 1) {
          endThread();
          continue;
        }
        if (out == nullptr) return false;
        // The call outside this one ends the thread in turn.
        endThread();
        *out = exitMessage();
        return true;
      }
      bool delivered = false;
      if (ev->getId() == evUUIPegMessageId && ev->getDestination() == this) {
        auto& carrier = static_cast<evUUIPegMessage&>(*ev);
        // The pointer is cleared because the node is freed before the event is dispatched. The
        // node goes even when nobody waits for the message or it was purged.
        if (CPegMessage* node = std::exchange(carrier.node, nullptr)) {
          if (out != nullptr && node->valid) {
            *out = node->message;
            delivered = true;
          }
          unlink(node);
          delete node;
        }
      }
      dispatchEvent(ev);
      // Returns after the dispatch, so that the carrier event is finished before the kit handles
      // its message.
      if (delivered) return true;
    }
    IUUIWinMsgAdapter* adapter = nullptr;
    {
      std::lock_guard lk(adapterLock_);
      adapter = adapter_;
    }
    if (out == nullptr && adapter != nullptr) {
      adapter->run(startupToken_);
      {
        std::lock_guard lk(adapterLock_);
        // Cleared under the lock before the delete, so that queueEvent on another thread cannot
        // wake a deleted adapter.
        adapter_ = nullptr;
      }
      delete adapter;
      continue;
    }
    if (adapter != nullptr) {
      // The queue is empty now, so deferred drawing reaches the screen before the thread goes to
      // sleep.
      adapter->flushRedraw();
      adapter->waitForInput(*this);
    } else {
      waitForEvent();
    }
  }
}

void CUUIWinThread::run() {
  if (THM::CThreadMgr::exists()) THM::CThreadMgr::instance().registerThread(this, "WinThread");
  (void)execute(nullptr);
}

}  // namespace UUII
