// Benchmark support on real time: the window thread the thread manager wants,
// a statechart that runs a job on the framework thread it is bound to and
// waits for it, and the runtime with named working threads.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"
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

// A thread owner of a given name (not copied) and default priority.
class CThreadOwner final : public THMI::IThreadOwner {
 public:
  explicit CThreadOwner(const char* name, unsigned priority = 15) : name_(name), priority_(priority) {}
  const char* getName() const override { return name_; }
  unsigned getDefaultPriority() const override { return priority_; }

 private:
  const char* name_;
  unsigned priority_;
};

// The runtime, the OS services, the thread manager with its window thread,
// and one working thread with a runner per name, message delivery started.
// At the end the working threads are joined before the runners go: a runner's
// thread may still be finishing the event of its last job when `run` has
// returned.
class CWorkingThreads {
 public:
  explicit CWorkingThreads(std::initializer_list<const char*> names) {
    oxf::OXF::initialize();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new CWinThread());
    THM::CThreadMgr::create();
    for (const char* name : names) {
      owners_.push_back(std::make_unique<CThreadOwner>(name));
      THM::CThreadMgr::instance().registerThreadOwner(owners_.back().get());
      runners_.push_back(std::make_unique<CRunner>(owners_.back()->getThread()));
    }
    MSGI::startMessageDelivery();
  }
  ~CWorkingThreads() {
    for (auto& owner : owners_) THM::CThreadMgr::instance().unregisterThreadOwner(owner.get());
    THM::CThreadMgr::destroyInstance();
    runners_.clear();
    THMI::IWinThread::destroyInstance();
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
  }
  CWorkingThreads(const CWorkingThreads&) = delete;
  CWorkingThreads& operator=(const CWorkingThreads&) = delete;

  // The runner of the thread of the i-th name.
  CRunner& runner(std::size_t i) { return *runners_.at(i); }

 private:
  std::vector<std::unique_ptr<CThreadOwner>> owners_;
  std::vector<std::unique_ptr<CRunner>> runners_;
};

}  // namespace benchsupport
