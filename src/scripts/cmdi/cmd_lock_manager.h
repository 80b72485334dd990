// Numbered command locks: commands of all sessions, on all threads, that ask
// for the lock of one Id take turns in the order in which they asked.
//
// Each Id has one manager for the whole process, made at the first use of
// the Id and kept until the process ends. A manager holds a first-in
// first-out queue of lock items; the item at the head holds the lock. A
// command owns one item, bound to its session's thread, and queues it with
// `requestLock`; when the item reaches the head the grant (`evCMDILock`)
// is posted to it, and the item tells its owner on that thread, never on the
// thread that released the lock before it. `releaseLock` takes an item out
// wherever it stands: the holder's release grants the next item, a waiter's
// release only gives up its place.
//
// Rules:
// - Every queue operation runs under the manager's mutex, the grant's post
//   included, so at most one grant per Id is on its way. Different Ids
//   never wait for each other.
// - A grant is never lost: the item's post waits for room when its thread's
//   queue is full (cmd_reactive.h).
// - A grant that arrives when its item no longer holds the lock (it was
//   released, and perhaps queued again, meanwhile) is dropped: the owner is
//   told only while its item is at the head of the queue.
// - There is no time-out: a holder that never releases keeps every later
//   requester of its Id waiting.
// - An item must leave its queue before it is deleted (the owner releases
//   it); it is deleted on its own thread, or when that thread is at rest.
#pragma once

#include <cstdint>

#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd_reactive.h"
#include "scripts/cmdi/cmdi_events.h"
#include "serialization/bti/mutex.h"

namespace oxf {
class OMThread;
}

namespace CMDI {

class CCmdLockManager {
 public:
  class CCmdLockItem;

  // Whoever holds a lock item (the lock command): told on the item's thread
  // that its item now holds the lock.
  class ILockOwner {
   public:
    virtual ~ILockOwner() = default;
    virtual void onLockGranted() = 0;
  };

  // The manager of the Id, made and entered in the process-wide map at the
  // first use of the Id; two first uses at once share one manager.
  static CCmdLockManager& getManager(std::int32_t id);

  CCmdLockManager() = default;
  CCmdLockManager(const CCmdLockManager&) = delete;
  CCmdLockManager& operator=(const CCmdLockManager&) = delete;

  // Appends the item to the queue (it must not be queued anywhere); an
  // empty queue grants it at once.
  void requestLock(CCmdLockItem* item);
  // Takes the item out of the queue wherever it stands; the holder's
  // release grants the next item. An item that is not queued is left alone.
  void releaseLock(CCmdLockItem* item);
  // Whether the item is at the head of the queue.
  bool holdsLock(const CCmdLockItem* item);

 private:
  BTI::CMutex mutex_;
  CCmdLockItem* head_ = nullptr;
};

// One command's place in a lock queue; a small statechart on the command's
// session thread that hands the grant to its owner.
class CCmdLockManager::CCmdLockItem final : public ACmdReactive {
 public:
  // Bound to the thread (assertion when its behaviour cannot start).
  CCmdLockItem(ILockOwner& owner, oxf::OMThread* thread);

  // Posts `evCMDILock` to the item.
  void postLock();
  // The manager whose queue holds the item, or none.
  CCmdLockManager* getManager() const noexcept { return manager_; }

 private:
  friend class CCmdLockManager;

  class CIdle final : public oxf::OMLeafState {
   public:
    CIdle(CCmdLockItem& item, oxf::OMOrState& parent);
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CCmdLockItem& item_;
  };

  ILockOwner& owner_;
  oxf::OMKeptEvent<evCMDILock> grant_;
  // Both guarded by the mutex of the manager whose queue holds the item.
  CCmdLockItem* next_ = nullptr;
  CCmdLockManager* manager_ = nullptr;
  oxf::OMComponentState root_{*this, "CCmdLockItem"};
  CIdle idle_{*this, root_};
};

}  // namespace CMDI
