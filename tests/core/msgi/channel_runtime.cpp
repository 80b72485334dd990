/*
 * Gives a test framework threads of chosen priorities and puts message delivery and sequence
 * numbers back to their starting state. SetUp resets both once the base is up. thread() registers
 * an owner with the thread manager, takes the thread the owner was given and puts a runner on it,
 * and jobs posted to that runner execute there as events. TearDown drains the clock first, then
 * drops runners before owners.
 */
#include "core/msgi/channel_fixture.h"

#include <algorithm>
#include <utility>

#include "support/bed_threads.h"
#include "system/thm/thread_mgr.h"

namespace vyxtest {

CWorkOwner::CWorkOwner(std::string name, unsigned priority) : name_(std::move(name)), priority_(priority) {}

const char* CWorkOwner::getName() const { return name_.c_str(); }

unsigned CWorkOwner::getDefaultPriority() const { return priority_; }

CRunner::CRunner(oxf::OMThread* thread) : oxf::OMReactive(thread) { startBehavior(); }

oxf::TakeEventStatus CRunner::handleEvent(oxf::OMEvent& ev) {
  // The cast is unchecked, so a runner must be sent nothing but CJob events, as post() does.
  static_cast<CJob&>(ev).job();
  return oxf::eEventConsumed;
}

void CRunner::post(std::function<void()> job) { ASSERT_TRUE(send(new CJob(std::move(job)))); }

void CRunner::run(std::function<void()> job) {
  post(std::move(job));
  oxf::VirtualClock::drain();
}

struct ChannelRuntime::SThreads {
  std::vector<std::unique_ptr<CWorkOwner>> owners;
  std::vector<std::unique_ptr<CRunner>> runners;
  // The framework threads the owners were given: owners of one priority
  // may share one.
  std::vector<oxf::OMThread*> started;
};

ChannelRuntime::ChannelRuntime() : threads_(std::make_unique<SThreads>()) {}

ChannelRuntime::~ChannelRuntime() = default;

void ChannelRuntime::SetUp() {
  SystemRuntime::SetUp();
  MSGI::detail::resetMessageDelivery();
  MSGI::detail::resetSequenceNumbers();
}

void ChannelRuntime::TearDown() {
  oxf::VirtualClock::drain();
  threads_->runners.clear();
  // The manager holds raw addresses, so owners are unregistered before they are destroyed.
  for (auto& owner : threads_->owners) THM::CThreadMgr::instance().unregisterThreadOwner(owner.get());
  threads_->owners.clear();
  threads_->started.clear();
  MSGI::detail::resetMessageDelivery();
  SystemRuntime::TearDown();
}

CRunner& ChannelRuntime::thread(const std::string& name, unsigned priority) {
  auto& owners = threads_->owners;
  owners.push_back(std::make_unique<CWorkOwner>(name, priority));
  THM::CThreadMgr::instance().registerThreadOwner(owners.back().get());
  oxf::OMThread* const working = owners.back()->getThread();
  auto& started = threads_->started;
  // Two owners sharing one thread raise gBedThreadsStarted by 1, not 2.
  if (std::find(started.begin(), started.end(), working) == started.end()) {
    started.push_back(working);
    gBedThreadsStarted.fetch_add(1);
  }
  threads_->runners.push_back(std::make_unique<CRunner>(working));
  // The reference stays valid until TearDown: the vector moves pointers, not runners, when it
  // grows.
  return *threads_->runners.back();
}

}  // namespace vyxtest
