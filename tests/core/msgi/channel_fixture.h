// Test support for channels and timers: the runtime on virtual time with the
// thread manager, working threads of chosen priorities, a way to run code on
// one of them, and a fresh start-up state for every test.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/system_runtime.h"
#include "system/thmi/thread_owner.h"

namespace vyxtest {

class CWorkOwner final : public THMI::IThreadOwner {
 public:
  CWorkOwner(std::string name, unsigned priority) : name_(std::move(name)), priority_(priority) {}
  const char* getName() const override { return name_.c_str(); }
  unsigned getDefaultPriority() const override { return priority_; }

 private:
  std::string name_;
  unsigned priority_;
};

// Runs functions on the framework thread it is bound to.
class CRunner final : public oxf::OMReactive {
 public:
  explicit CRunner(oxf::OMThread* thread) : oxf::OMReactive(thread) { startBehavior(); }

  struct CJob final : oxf::OMEvent {
    explicit CJob(std::function<void()> f) : oxf::OMEvent(42), job(std::move(f)) {}
    std::function<void()> job;
  };

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    static_cast<CJob&>(ev).job();
    return oxf::eEventConsumed;
  }
  // Queues the job without waiting for it.
  void post(std::function<void()> job) { ASSERT_TRUE(send(new CJob(std::move(job)))); }
  // Runs the job and waits until the process is at rest again.
  void run(std::function<void()> job) {
    post(std::move(job));
    oxf::VirtualClock::drain();
  }
};

class ChannelRuntime : public SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    MSGI::detail::resetMessageDelivery();
    MSGI::detail::resetSequenceNumbers();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    runners_.clear();
    for (auto& owner : owners_) THM::CThreadMgr::instance().unregisterThreadOwner(owner.get());
    owners_.clear();
    MSGI::detail::resetMessageDelivery();
    SystemRuntime::TearDown();
  }

  // A working thread of the given configured priority (0-31) and a runner on it.
  CRunner& thread(const std::string& name, unsigned priority) {
    owners_.push_back(std::make_unique<CWorkOwner>(name, priority));
    THM::CThreadMgr::instance().registerThreadOwner(owners_.back().get());
    runners_.push_back(std::make_unique<CRunner>(owners_.back()->getThread()));
    return *runners_.back();
  }

  // Builds an object on the runner's thread (receivers and senders learn
  // their thread there) and hands it to the test.
  template <class T, class... Args>
  std::unique_ptr<T> makeOn(CRunner& runner, Args... args) {
    std::unique_ptr<T> made;
    runner.run([&] { made = std::make_unique<T>(args...); });
    return made;
  }

 private:
  std::vector<std::unique_ptr<CWorkOwner>> owners_;
  std::vector<std::unique_ptr<CRunner>> runners_;
};

}  // namespace vyxtest
