// What the fuzz targets of the host link's port users share: the runtime
// with the thread manager (real time), message delivery started, the host
// double in place of the host link, and a way to run code on a working
// thread and wait until it and everything queued before it has run.
#pragma once

#include <functional>
#include <future>

#include "core/mmu/bad_alloc.h"
#include "core/msgi/msg_channel.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/oxf.h"
#include "support/host_double.h"
#include "system/thm/thread_mgr.h"

namespace vyxfuzz {

class CThreadRunner final : public oxf::OMReactive {
 public:
  explicit CThreadRunner(oxf::OMThread* thread) : OMReactive(thread) { startBehavior(); }

  struct CJob final : oxf::OMEvent {
    explicit CJob(std::function<void()> f) : oxf::OMEvent(42), job(std::move(f)) {}
    std::function<void()> job;
  };
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    static_cast<CJob&>(ev).job();
    return oxf::eEventConsumed;
  }
  // Runs the job on the thread after everything queued there before it.
  void run(std::function<void()> job) {
    std::promise<void> done;
    auto* ev = new CJob([&] {
      job();
      done.set_value();
    });
    if (!send(ev)) {
      delete ev;
      std::abort();
    }
    done.get_future().wait();
  }
};

// Built once per process: nothing of it is ever torn down.
inline void setUpRuntime() {
  oxf::OXF::initialize();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  // A pool that runs dry is served from the heap, as the exception manager
  // lets the system do.
  MMU::CBadAlloc::setMemoryPoolEmptyCallback([](const char*, std::int32_t) {});
  THM::CThreadMgr::create();
  MSGI::startMessageDelivery();
}

}  // namespace vyxfuzz
