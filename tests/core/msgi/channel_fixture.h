// Test support for channels and timers: the runtime on virtual time with the
// thread manager, working threads of chosen priorities, a way to run code on
// one of them, and a fresh start-up state for every test. The members are
// compiled once, in channel_runtime.cpp (the test-support library
// vyx_test_runtime).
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

// The owner of a working thread of the given name and configured priority.
class CWorkOwner final : public THMI::IThreadOwner {
 public:
  CWorkOwner(std::string name, unsigned priority);
  const char* getName() const override;
  unsigned getDefaultPriority() const override;

 private:
  std::string name_;
  unsigned priority_;
};

// Runs functions on the framework thread it is bound to.
class CRunner final : public oxf::OMReactive {
 public:
  explicit CRunner(oxf::OMThread* thread);

  struct CJob final : oxf::OMEvent {
    explicit CJob(std::function<void()> f) : oxf::OMEvent(42), job(std::move(f)) {}
    std::function<void()> job;
  };

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  // Queues the job without waiting for it.
  void post(std::function<void()> job);
  // Runs the job and waits until the process is at rest again.
  void run(std::function<void()> job);
};

class ChannelRuntime : public SystemRuntime {
 protected:
  ChannelRuntime();
  ~ChannelRuntime() override;
  void SetUp() override;
  void TearDown() override;

  // A working thread of the given configured priority (0-31) and a runner on it.
  CRunner& thread(const std::string& name, unsigned priority);

  // Builds an object on the runner's thread (receivers and senders learn
  // their thread there) and hands it to the test.
  template <class T, class... Args>
  std::unique_ptr<T> makeOn(CRunner& runner, Args... args) {
    std::unique_ptr<T> made;
    runner.run([&] { made = std::make_unique<T>(args...); });
    return made;
  }

 private:
  // The working threads' owners and runners, in the order made.
  struct SThreads;
  std::unique_ptr<SThreads> threads_;
};

}  // namespace vyxtest
