/*
 * Assigns thread owners to framework threads and keeps maps from OS thread ids to threads and
 * names. Registering looks up or creates the owner's settings, then hands over the window thread,
 * an ownerless working thread or a new one; unregistering detaches the owner but leaves the thread
 * running. The manager must be created before `instance` is used, and owners on working threads
 * must unregister before it is destroyed. The maps are guarded by one recursive lock, since some
 * operations call others that lock again.
 */
#include "system/thm/thread_mgr.h"

#include <atomic>

#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "serialization/bti/typed_writer.h"
#include "system/tcsi/assertion.h"
#include "system/thmi/win_thread.h"

namespace THM {
namespace {

constexpr const char* kMgrSource = "thm/defaultconfig/cthreadmgr";
constexpr const char* kThreadSource = "thm/defaultconfig/cworkingthread";

// Read without the manager's lock, hence atomic. It is null before `create` and again from the
// start of `destroyInstance`.
std::atomic<CThreadMgr*> gInstance{nullptr};

void nameOsThread(std::uint32_t osThreadId, const char* name) {
  OSSI::IOSServiceMGR::instance()->setThreadName(osThreadId, name);
}

}  // namespace

// ---------------------------------------------------------------- working thread

CWorkingThread::CWorkingThread(THMI::IThreadOwner& owner, const CConfigurationItem& item)
    : shareable_(item.isShareable()), priority_(item.getWindowsPriority()) {
  // Stack and queue size are fixed here for the life of the thread; `addOwner` can change only the
  // priority.
  thread_ = std::make_unique<oxf::OMThread>(owner.getName(), priority_, item.getStackSize(),
                                            item.getEventQueueSize());
  thread_->start();
  owner.setThread(thread_.get());
  owners_.push_back(&owner);
  updateName();
}

CWorkingThread::~CWorkingThread() {
  // An owner still listed would be left holding a pointer to the thread that is deleted below.
  TCSI::assertThat(owners_.empty(), kThreadSource);
  // Nobody else ends the thread: it must be joined before the process's
  // statics go.
  thread_.reset();
}

std::uint32_t CWorkingThread::getOSThreadId() const { return thread_->getOsThreadId(); }

void CWorkingThread::addOwner(THMI::IThreadOwner& owner, const CConfigurationItem& item) {
  // Holds for a thread that lost its last owner too, because `removeOwner` sets the flag again.
  // The next line then takes the new owner's setting, which closes the thread to others if the
  // item is not shareable.
  TCSI::assertThat(shareable_, kThreadSource);
  shareable_ = item.isShareable();
  // With other owners present the priority stays, as `registerThreadOwner` has already matched the
  // levels.
  if (owners_.empty()) {
    priority_ = item.getWindowsPriority();
    thread_->setPriority(priority_);
  }
  owner.setThread(thread_.get());
  owners_.push_back(&owner);
  updateName();
}

void CWorkingThread::removeOwner(THMI::IThreadOwner& owner) {
  auto it = owners_.begin();
  while (it != owners_.end() && *it != &owner) ++it;
  TCSI::assertThat(it != owners_.end(), kThreadSource);
  // Clearing the owner's pointer is what lets a second `unregisterThreadOwner` see null and return
  // early.
  owner.setThread(nullptr);
  owners_.erase(it);
  if (owners_.empty()) shareable_ = true;
  updateName();
}

void CWorkingThread::updateName() {
  if (owners_.empty()) {
    nameOsThread(getOSThreadId(), "No Owner");
    return;
  }
  name_ = owners_.front()->getName();
  // Names are joined in order of registration: owners "A" and then "B" give "A_B".
  for (std::size_t i = 1; i < owners_.size(); ++i) {
    name_ += "_";
    name_ += owners_[i]->getName();
  }
  nameOsThread(getOSThreadId(), name_.c_str());
}

// ---------------------------------------------------------------- manager

void CThreadMgr::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kMgrSource);
  // The pointer is stored only after the constructor has finished, so code run during construction
  // sees `exists` as false and must not call `instance`.
  gInstance.store(new CThreadMgr());
}

CThreadMgr& CThreadMgr::instance() {
  CThreadMgr* const mgr = gInstance.load();
  TCSI::assertThat(mgr != nullptr, kMgrSource);
  return *mgr;
}

bool CThreadMgr::exists() noexcept { return gInstance.load() != nullptr; }

void CThreadMgr::destroyInstance() {
  CThreadMgr* const mgr = gInstance.load();
  TCSI::assertThat(mgr != nullptr, kMgrSource);
  // Cleared before the delete, so that during teardown `exists` answers false and nobody obtains a
  // manager that is half gone.
  gInstance.store(nullptr);
  delete mgr;
}

CThreadMgr::CThreadMgr() {
  nameCurrentThread("Main");
  loadConfiguration();
}

CThreadMgr::~CThreadMgr() {
  // The guard is a local and unlocks when this body ends, before the member lock_ is itself
  // destroyed.
  oxf::OMOSMutexGuard guard(lock_);
  workingThreads_.clear();
  configuration_.clear();
  threads_.clear();
  threadNames_.clear();
}

void CThreadMgr::nameCurrentThread(const char* name) {
  const std::uint32_t id = oxf::OMThread::getCurrentOsThreadId();
  nameOsThread(id, name);
  oxf::OMOSMutexGuard guard(lock_);
  threadNames_[id] = name;
}

void CThreadMgr::loadConfiguration() {
  std::vector<std::string> problems;
  {
    oxf::OMOSMutexGuard guard(lock_);
    configurationLoaded_ = loadThreadOwnerConfiguration(configuration_, problems);
  }
  // Sent after the inner scope has released the lock it took, so this function does not hold it
  // while messages go out.
  reportConfigurationProblems(problems);
}

bool CThreadMgr::isConfigurationLoaded() {
  oxf::OMOSMutexGuard guard(lock_);
  return configurationLoaded_;
}

// The caller holds the lock. The reference stays valid as the map grows, because the map stores
// pointers to the items.
CConfigurationItem& CThreadMgr::getOwnerConfiguration(const THMI::IThreadOwner& owner) {
  return getOwnerConfigurationItem(configuration_, owner.getName(), owner.getDefaultPriority(),
                                   owner.isDefaultShareable(), owner.getDefaultStackSize());
}

void CThreadMgr::registerThreadOwner(THMI::IThreadOwner* owner) {
  oxf::OMOSMutexGuard guard(lock_);
  TCSI::assertThat(owner != nullptr, kMgrSource);
  if (owner->usesWindowThread()) {
    THMI::IWinThread* const holder = THMI::IWinThread::peekInstance();
    TCSI::assertThat(holder != nullptr, kMgrSource);
    oxf::OMThread* const thread = holder->getThread();
    TCSI::assertThat(thread != nullptr, kMgrSource);
    owner->setThread(thread);
    // Repeated for each owner on the window thread, which rewrites the same entries. The settings
    // come from the "WinThread" item, not from the owner's own name.
    registerThread(thread, "WinThread");
    return;
  }
  const CConfigurationItem& item = getOwnerConfiguration(*owner);
  // An ownerless thread is taken whatever its level, since `addOwner` sets the new one. Otherwise
  // levels are compared, not configured priorities: 12 and 18 both map to 1 and would match.
  for (auto& [id, working] : workingThreads_) {
    if (!working->hasOwners() || (working->isShareable() && item.isShareable() &&
                                  working->getPriority() == item.getWindowsPriority())) {
      working->addOwner(*owner, item);
      // Puts back the pointer that `unregisterThreadOwner` set to null when the earlier owner
      // left.
      threads_[id] = working->getThread();
      return;
    }
  }
  auto working = std::make_unique<CWorkingThread>(*owner, item);
  // The id must be read before the move below, which leaves the local pointer empty.
  const std::uint32_t id = working->getOSThreadId();
  threads_[id] = working->getThread();
  workingThreads_[id] = std::move(working);
}

void CThreadMgr::unregisterThreadOwner(THMI::IThreadOwner* owner) {
  oxf::OMOSMutexGuard guard(lock_);
  TCSI::assertThat(owner != nullptr, kMgrSource);
  if (owner->usesWindowThread()) return;
  oxf::OMThread* const thread = owner->peekThread();
  // Null means the owner was never registered or has already been unregistered; both are accepted
  // silently.
  if (thread == nullptr) return;
  const std::uint32_t id = thread->getOsThreadId();
  auto it = workingThreads_.find(id);
  if (it != workingThreads_.end()) it->second->removeOwner(*owner);
  // The entry is kept but set to null: `getThreadByOSThread` then answers null for this id, and
  // `getCurrentThread` asserts.
  threads_[id] = nullptr;
}

void CThreadMgr::registerThread(oxf::OMThread* thread, const char* name) {
  oxf::OMOSMutexGuard guard(lock_);
  TCSI::assertThat(thread != nullptr && name != nullptr, kMgrSource);
  std::unique_ptr<CConfigurationItem>& item = configuration_[name];
  if (!item) {
    // A name without an entry gets priority 0, which maps to level 2, and is marked as not
    // configured, so it shows up in the report.
    item = std::make_unique<CConfigurationItem>(0, false, false, 0,
                                                CConfigurationItem::kDefaultEventQueueSize);
  }
  thread->setPriority(item->getWindowsPriority());
  const std::uint32_t id = thread->getOsThreadId();
  nameOsThread(id, name);
  threadNames_[id] = name;
  threads_[id] = thread;
}

oxf::OMThread* CThreadMgr::getCurrentThread() {
  oxf::OMOSMutexGuard guard(lock_);
  auto it = threads_.find(oxf::OMThread::getCurrentOsThreadId());
  TCSI::assertThat(it != threads_.end() && it->second != nullptr, kMgrSource);
  TCSI::assertThat(it->second != &oxf::OMThread::getMainThread(), kMgrSource);
  return it->second;
}

oxf::OMThread* CThreadMgr::getThreadByOSThread(std::uint32_t osThreadId) {
  oxf::OMOSMutexGuard guard(lock_);
  auto it = threads_.find(osThreadId);
  return it == threads_.end() ? nullptr : it->second;
}

std::string CThreadMgr::getThreadName(std::uint32_t osThreadId) {
  oxf::OMOSMutexGuard guard(lock_);
  // A working thread's current name comes from its owners, so it goes before the names registered
  // by id.
  if (auto it = workingThreads_.find(osThreadId); it != workingThreads_.end()) {
    return it->second->getName();
  }
  if (auto it = threadNames_.find(osThreadId); it != threadNames_.end()) return it->second;
  return "???";
}

std::int32_t CThreadMgr::getThreadPriority(std::uint32_t osThreadId) {
  oxf::OMOSMutexGuard guard(lock_);
  // The thread's name serves as the configuration key, so a thread whose name has no entry trips
  // the assertion below.
  auto it = configuration_.find(getThreadName(osThreadId));
  TCSI::assertThat(it != configuration_.end(), kMgrSource);
  return it->second->getWindowsPriority();
}

// The item stays the manager's; entries are not removed before the manager's destructor, so the
// pointer must not be used after that.
const CConfigurationItem* CThreadMgr::getConfigurationItem(const std::string& name) {
  oxf::OMOSMutexGuard guard(lock_);
  auto it = configuration_.find(name);
  return it == configuration_.end() ? nullptr : it->second.get();
}

std::vector<THMI::IWorkingThread*> CThreadMgr::getWorkingThreads(std::uint32_t limit) {
  oxf::OMOSMutexGuard guard(lock_);
  std::vector<THMI::IWorkingThread*> result;
  for (auto& [id, working] : workingThreads_) {
    // The cast turns -1 into 4294967295, so a limit of 2 keeps levels 0, 1 and 2 and drops the
    // negative ones.
    if (static_cast<std::uint32_t>(working->getPriority()) <= limit)
      result.push_back(working.get());
  }
  return result;
}

bool CThreadMgr::getConfigurationReport(std::string& text) {
  oxf::OMOSMutexGuard guard(lock_);
  return makeConfigurationReport(configuration_, configurationLoaded_, text);
}

void CThreadMgr::writeThreadList(BTI::ITypedWriter& writer) {
  oxf::OMOSMutexGuard guard(lock_);
  // Writes two runs of id and name pairs, each in ascending id order, with no count or marker
  // between them.
  for (const auto& [id, working] : workingThreads_) {
    writer.writeULong(id);
    writer.writeString(working->getName());
  }
  for (const auto& [id, name] : threadNames_) {
    writer.writeULong(id);
    writer.writeString(name);
  }
}

}  // namespace THM
