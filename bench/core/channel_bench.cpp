// Channel messages per second: from one working thread to a receiver on
// another, and to a synchronous receiver on the sending thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "core/msgi/msg_value.h"
#include "bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"
#include "system/thmi/win_thread.h"

namespace {

class COwner final : public THMI::IThreadOwner {
 public:
  explicit COwner(const char* name) : name_(name) {}
  const char* getName() const override { return name_; }
  unsigned getDefaultPriority() const override { return 15; }

 private:
  const char* name_;
};

using benchsupport::CRunner;
using benchsupport::CWinThread;

class CCounter final : public MSGI::CMsgValue::CMsgValueReceiver {
 public:
  explicit CCounter(bool synchronous) { setSynchronous(synchronous); }
  void onMessage(MSGI::CMsgValue&) override { count.fetch_add(1, std::memory_order_release); }
  std::atomic<std::int64_t> count{0};
};

class CSender final : public MSGI::CMsgValue::CMsgValueSender {};

// The runtime, two working threads and the message delivery started.
struct CWorld {
  CWorld() {
    oxf::OXF::initialize();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new CWinThread());
    THM::CThreadMgr::create();
    THM::CThreadMgr::instance().registerThreadOwner(&sending);
    THM::CThreadMgr::instance().registerThreadOwner(&receiving);
    sendRunner = std::make_unique<CRunner>(sending.getThread());
    receiveRunner = std::make_unique<CRunner>(receiving.getThread());
    MSGI::startMessageDelivery();
  }
  ~CWorld() {
    sendRunner.reset();
    receiveRunner.reset();
    THM::CThreadMgr::instance().unregisterThreadOwner(&sending);
    THM::CThreadMgr::instance().unregisterThreadOwner(&receiving);
    THM::CThreadMgr::destroyInstance();
    THMI::IWinThread::destroyInstance();
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
  }
  COwner sending{"SND"};
  COwner receiving{"RCV"};
  std::unique_ptr<CRunner> sendRunner;
  std::unique_ptr<CRunner> receiveRunner;
};

// Messages in flight at most, well inside the receiver's event queue and the
// message pool (a message still goes back to its pool just after it was
// counted, so half the pool leaves room for those).
constexpr std::int64_t kInFlight = MSGI::CMsgValue::kCapacity / 2;

void sendAll(benchmark::State& state, bool synchronous) {
  CWorld world;
  std::unique_ptr<CCounter> counter;
  std::unique_ptr<CSender> sender;
  CRunner& receiverSide = synchronous ? *world.sendRunner : *world.receiveRunner;
  receiverSide.run([&] { counter = std::make_unique<CCounter>(synchronous); });
  std::int64_t sent = 0;
  world.sendRunner->run([&] {
    sender = std::make_unique<CSender>();
    for (auto _ : state) {
      while (sent - counter->count.load(std::memory_order_acquire) >= kInFlight) {
        std::this_thread::yield();
      }
      sender->send("x", 1.0);
      ++sent;
    }
    while (counter->count.load(std::memory_order_acquire) < sent) std::this_thread::yield();
  });
  state.SetItemsProcessed(sent);
  world.sendRunner->run([&] { sender.reset(); });
  counter.reset();
}

void BM_SendToReceiverOnAnotherThread(benchmark::State& state) { sendAll(state, false); }
void BM_SendToSynchronousReceiver(benchmark::State& state) { sendAll(state, true); }

BENCHMARK(BM_SendToReceiverOnAnotherThread)->UseRealTime();
BENCHMARK(BM_SendToSynchronousReceiver)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
