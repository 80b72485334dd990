// Bus messages per second from one thread to three plain handlers on the
// bus's thread. Simulated key presses: the bridge to the service-test
// channels takes no part.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/msb/msg_bus.h"
#include "core/msbi/msg_types.h"
#include "bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"
#include "system/thmi/win_thread.h"

namespace msg_bus_bench {

namespace {

class COwner final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "MSB"; }
  unsigned getDefaultPriority() const override { return 12; }
};

using benchsupport::CRunner;
using benchsupport::CWinThread;

class CCountingHandler final : public MSBI::CMsgHandler {
 public:
  CCountingHandler() { enableMsgType(MSBI::eMsgSimKeyPressed, true); }
  void handleMsg(MSBI::IMsg&) override { count.fetch_add(1, std::memory_order_release); }
  const char* getHandlerName() const override { return "CCountingHandler"; }
  std::atomic<std::int64_t> count{0};
};

// Messages in flight at most, well inside the bus's event queue.
constexpr std::int64_t kBatch = 64;

void BM_SendToThreeHandlers(benchmark::State& state) {
  oxf::OXF::initialize();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  THMI::IWinThread::setInstance(new CWinThread());
  THM::CThreadMgr::create();
  COwner owner;
  THM::CThreadMgr::instance().registerThreadOwner(&owner);
  {
    CRunner busRunner(owner.getThread());
    MSB::CMsgBus* bus = nullptr;
    busRunner.run([&] { bus = new MSB::CMsgBus(owner.getThread()); });
    bus->startBehavior();
    bus->OMReactive::send(new MSB::evInitializeMSB);
    CCountingHandler handlers[3];
    for (auto& h : handlers) bus->subscribeMsgHandler(&h, 1);
    std::int64_t sent = 0;
    auto waitFor = [&](std::int64_t n) {
      while (handlers[2].count.load(std::memory_order_acquire) < n) std::this_thread::yield();
    };
    for (auto _ : state) {
      bus->send(new MSBI::CMsgSimKeyPressed(1));
      if (++sent % kBatch == 0) waitFor(sent);
    }
    waitFor(sent);
    state.SetItemsProcessed(sent);
    for (auto& h : handlers) bus->unsubscribeMsgHandler(&h);
    busRunner.run([&] { delete bus; });
    // The bus's thread may still be finishing the event of that job when
    // `run` has returned: it is joined before the runner goes.
    THM::CThreadMgr::instance().unregisterThreadOwner(&owner);
    THM::CThreadMgr::destroyInstance();
  }
  THMI::IWinThread::destroyInstance();
  OSSI::IOSServiceMGR::uninstall();
  oxf::OXF::end();
}

BENCHMARK(BM_SendToThreeHandlers)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace msg_bus_bench
