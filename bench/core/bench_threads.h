// Benchmark support on real time: the window thread the thread manager wants,
// and a statechart that runs a job on the framework thread it is bound to and
// waits for it.
#pragma once

#include <functional>
#include <future>
#include <utility>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "system/thmi/win_thread.h"

namespace benchsupport {

class CWinThread final : public THMI::IWinThread {
 public:
  CWinThread() { thread_.start(); }
  oxf::OMThread* getThread() override { return &thread_; }
  void shutdown() override { thread_.end(); }

 private:
  oxf::OMThread thread_{"WinThread"};
};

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
  void run(std::function<void()> job) {
    std::promise<void> done;
    send(new CJob([&] {
      job();
      done.set_value();
    }));
    done.get_future().wait();
  }
};

}  // namespace benchsupport
