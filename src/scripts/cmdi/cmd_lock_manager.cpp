#include "scripts/cmdi/cmd_lock_manager.h"

#include <map>
#include <memory>
#include <mutex>

#include "scripts/cmdi/cmdi_events.h"
#include "system/tcsi/assertion.h"

namespace CMDI {
namespace {

constexpr const char* kManagerSource = "cmdi/defaultconfig/ccmdlockmanager";
constexpr const char* kItemSource = "cmdi/defaultconfig/ccmdlockitem";

std::mutex& managersLock() {
  static std::mutex lock;
  return lock;
}

std::map<std::int32_t, std::unique_ptr<CCmdLockManager>>& managers() {
  static std::map<std::int32_t, std::unique_ptr<CCmdLockManager>> map;
  return map;
}

}  // namespace

// --- manager ---

CCmdLockManager& CCmdLockManager::getManager(std::int32_t id) {
  std::lock_guard lk(managersLock());
  auto& manager = managers()[id];
  if (manager == nullptr) manager = std::make_unique<CCmdLockManager>();
  return *manager;
}

void CCmdLockManager::requestLock(CCmdLockItem* item) {
  TCSI::assertThat(item != nullptr, kManagerSource);
  BTI::CMutexGuard guard(mutex_);
  TCSI::assertThat(item->manager_ == nullptr, kManagerSource);
  item->next_ = nullptr;
  item->manager_ = this;
  if (head_ == nullptr) {
    head_ = item;
    // Inside the lock: nobody can release and grant another item before
    // this grant is on its way.
    item->postLock();
    return;
  }
  CCmdLockItem* last = head_;
  while (last->next_ != nullptr) last = last->next_;
  last->next_ = item;
}

void CCmdLockManager::releaseLock(CCmdLockItem* item) {
  if (item == nullptr) return;
  BTI::CMutexGuard guard(mutex_);
  if (item->manager_ != this) return;
  if (head_ == item) {
    head_ = item->next_;
    if (head_ != nullptr) head_->postLock();
  } else {
    for (CCmdLockItem* before = head_; before != nullptr; before = before->next_) {
      if (before->next_ == item) {
        before->next_ = item->next_;
        break;
      }
    }
  }
  item->next_ = nullptr;
  item->manager_ = nullptr;
}

bool CCmdLockManager::holdsLock(const CCmdLockItem* item) {
  BTI::CMutexGuard guard(mutex_);
  return item != nullptr && head_ == item;
}

// --- item ---

CCmdLockManager::CCmdLockItem::CCmdLockItem(ILockOwner& owner, oxf::OMThread* thread)
    : ACmdReactive(thread), owner_(owner) {
  TCSI::assertThat(startBehavior(), kItemSource);
}

void CCmdLockManager::CCmdLockItem::postLock() {
  // A grant on its way stands for this one too: it asks who holds the lock
  // when it arrives.
  if (grant_.claimSend()) post(grant_.get());
}

CCmdLockManager::CCmdLockItem::CIdle::CIdle(CCmdLockItem& item, oxf::OMOrState& parent)
    : OMLeafState("Idle", parent), item_(item) {}

oxf::TakeEventStatus CCmdLockManager::CCmdLockItem::CIdle::handle(oxf::OMEvent& ev) {
  if (!ev.isTypeOf(evCMDILock_id)) return oxf::eEventNotConsumed;
  item_.grant_.taken();
  // A grant overtaken by a release (and perhaps a new request) of this item
  // gives nothing: only the head of the queue holds the lock.
  CCmdLockManager* manager = item_.manager_;
  if (manager != nullptr && manager->holdsLock(&item_)) item_.owner_.onLockGranted();
  return oxf::eEventConsumed;
}

}  // namespace CMDI
