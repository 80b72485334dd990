/*
 * Brings the runtime up and down behind one mutex that guards the initialised flag, the tick
 * period and the owned tick timer. Initialising prepares the time-out table and the main thread
 * first and makes the timer last, since a timer may tick as soon as it is built. Each tick then
 * hands the current time to the time-out table. The factory and the forced failure are separate
 * atomics, so they can be set without the mutex.
 */
#include "platform/oxf/oxf.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/oxf/clock.h"
#include "platform/oxf/internal/timeouts.h"
#include "platform/oxf/om_thread.h"

namespace oxf {
namespace {

struct Runtime {
  std::mutex m;
  bool initialized = false;
  std::uint32_t tickMs = OXF::kDefaultTickMs;
  std::unique_ptr<OMOSTickTimer> tickTimer;
};
Runtime& runtime() {
  static Runtime r;
  return r;
}

std::atomic<IOxfTickTimerFactory*> gFactory{nullptr};
std::atomic<bool> gFailNextInitialize{false};

}  // namespace

bool OXF::initialize(std::uint32_t tickMs, std::size_t timerCapacity, bool /*realTimeModel*/) {
  // Every model is real time here: framework threads are OS threads.
  Runtime& r = runtime();
  std::lock_guard lk(r.m);
  // The exchange uses the request up: one request fails one call, even a call that would have
  // failed anyway.
  if (gFailNextInitialize.exchange(false)) return false;
  if (r.initialized) {
    std::fprintf(stderr, "oxf: initialised twice\n");
    return false;
  }
  if (tickMs == 0) tickMs = kDefaultTickMs;
  internal::TimeoutTable::instance().reserve(timerCapacity);
  // The main thread exists before anything can be posted to it.
  (void)OMThread::getMainThread();
  OMOSTickTimer* timer = nullptr;
  if (IOxfTickTimerFactory* f = gFactory.load()) {
    timer = f->createRealTimeTimer(tickMs, &OXF::tick, nullptr);
  } else {
    timer = new OMOSTickTimer(tickMs, &OXF::tick, nullptr);
  }
  // The initialised flag is still false here, so a later call may try again.
  if (timer == nullptr) return false;
  r.tickTimer.reset(timer);
  r.tickMs = tickMs;
  r.initialized = true;
  return true;
}

void OXF::start() { OMThread::getMainThread().start(); }

void OXF::end() {
  Runtime& r = runtime();
  std::unique_ptr<OMOSTickTimer> timer;
  {
    std::lock_guard lk(r.m);
    timer = std::move(r.tickTimer);
    r.initialized = false;
  }
  // Outside the lock: handlers that run while their threads end may ask.
  timer.reset();
  // The tick is gone by now: destroying a timer that has its own thread joins that thread, so a
  // callback still running finishes first.
  OMThread::endAllThreads();
}

bool OXF::isInitialized() noexcept {
  Runtime& r = runtime();
  std::lock_guard lk(r.m);
  return r.initialized;
}

// The default before the first initialisation; after an end it still answers the last period used.
std::uint32_t OXF::getTickPeriodMs() noexcept {
  Runtime& r = runtime();
  std::lock_guard lk(r.m);
  return r.tickMs;
}

void OXF::setTickTimerFactory(IOxfTickTimerFactory* factory) noexcept { gFactory.store(factory); }
IOxfTickTimerFactory* OXF::getTickTimerFactory() noexcept { return gFactory.load(); }
void OXF::failNextInitialize() noexcept { gFailNextInitialize.store(true); }

std::size_t OXF::getOutstandingTimeouts() noexcept {
  return internal::TimeoutTable::instance().outstanding();
}

void OXF::tick(void*) { internal::TimeoutTable::instance().tick(clock::nowUs()); }

}  // namespace oxf
