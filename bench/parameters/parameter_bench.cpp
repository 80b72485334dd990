// Parameter round trips per second: a change request from one working thread
// to the owner of the parameter, which applies it to its set and publishes
// the value in effect, and the notification on to an observer on a third
// thread, with a plain owner and with an owned set's packer; and catalogue
// lookups by key and by id.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "../core/bench_threads.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/param_set_packer.h"
#include "parameters/pari/parameter_set.h"

namespace parameter_bench {

namespace {

using benchsupport::CRunner;

constexpr std::int32_t kId = PARI::SEW_MAX_SPEED;

// The owner of the parameter: applies each request to its set and publishes
// the member as it then stands.
class CParameterOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                              public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  CParameterOwner() {
    set_.add(PARI::TParameterPtr(new PARI::CParameter(kId, new PARI::CVariant(std::int32_t{0}),
                                                      new PARI::CVariant(std::int32_t{0}),
                                                      new PARI::CVariant(std::int32_t{1000000}))));
    setParamFilter(kId, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr member = set_.applyParameter(message.getParameter());
    if (!member.isNull()) PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender::send(member);
  }

 private:
  PARI::CRwParamSet set_;
};

class CCountingObserver final : public PARI::IParamObserver {
 public:
  void onParameterValue(const PARI::TParameterConstPtr&) override {
    count.fetch_add(1, std::memory_order_release);
  }
  void onParameterIncrement(const PARI::TParameterConstPtr&) override {}
  std::atomic<std::int64_t> count{0};
};

// Round trips in flight at most: well inside the pools of both messages.
constexpr std::int64_t kInFlight = PARI::CMsgPARChangeParameter::kCapacity / 4;

// Round trips: requests sent on one thread, answered by the owner that
// `make` builds on its own thread, the answers counted by an observer on a
// third.
template <class TOwner, class FMake>
void runRoundTrips(benchmark::State& state, FMake make) {
  benchsupport::CWorkingThreads world{"REQ", "OWN", "OBS"};
  CRunner& requesting = world.runner(0);
  CRunner& owning = world.runner(1);
  CRunner& observing = world.runner(2);
  std::unique_ptr<TOwner> owner;
  std::unique_ptr<PARI::CParameterObserverRegistry> registry;
  CCountingObserver counter;
  std::unique_ptr<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender> sender;
  owning.run([&] { owner = make(); });
  observing.run([&] {
    registry = std::make_unique<PARI::CParameterObserverRegistry>();
    registry->registerObserver(kId, &counter);
    registry->enableChangedNotifications(true);
  });
  // An owner that published its value already was heard once.
  const std::int64_t before = counter.count.load(std::memory_order_acquire);
  std::int64_t sent = before;
  requesting.run([&] {
    sender = std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
    for (auto _ : state) {
      while (sent - counter.count.load(std::memory_order_acquire) >= kInFlight) std::this_thread::yield();
      sender->sendLong(kId, static_cast<std::int32_t>(sent % 1000000));
      ++sent;
    }
    while (counter.count.load(std::memory_order_acquire) < sent) std::this_thread::yield();
    sender.reset();
  });
  state.SetItemsProcessed(sent - before);
  observing.run([&] { registry.reset(); });
  owning.run([&] { owner.reset(); });
  PARI::detail::forgetLastParameterValues();
}

void BM_ChangeRequestToOwnerAndNotificationToObserver(benchmark::State& state) {
  runRoundTrips<CParameterOwner>(state, [] { return std::make_unique<CParameterOwner>(); });
}
BENCHMARK(BM_ChangeRequestToOwnerAndNotificationToObserver)->UseRealTime();

// The same through an owned set: the packer's handler answers the request
// within the member's limits, publishes it and tells the owner's hooks.
void BM_ChangeRequestThroughAnOwnedSetToItsObservers(benchmark::State& state) {
  runRoundTrips<PARI::CPublicParamSetPacker>(state, [] {
    PARI::CRwParamSet set;
    set.add(PARI::TParameterPtr(new PARI::CParameter(kId, new PARI::CVariant(std::int32_t{0}),
                                                     new PARI::CVariant(std::int32_t{0}),
                                                     new PARI::CVariant(std::int32_t{1000000}))));
    return std::make_unique<PARI::CPublicParamSetPacker>(set);
  });
}
BENCHMARK(BM_ChangeRequestThroughAnOwnedSetToItsObservers)->UseRealTime();

// One look-up by name a round: the names are read from the catalogue
// before the clock runs, so the round times nothing but the search.
void BM_CatalogueIdByName(benchmark::State& state) {
  std::vector<const char*> names;
  names.reserve(PARI::CParamInfo::kCount);
  for (std::int16_t row = 0; row < PARI::CParamInfo::kCount; ++row) {
    names.push_back(PARI::CParamInfo::getNameByIndex(row));
  }
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PARI::CParamInfo::getIdByName(names[next]));
    next = next + 1 == names.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueIdByName);

void BM_CatalogueNameById(benchmark::State& state) {
  std::int32_t id = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(PARI::CParamInfo::getName(id));
    id = id % PARI::CParamInfo::kCount + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CatalogueNameById);

}  // namespace

BENCHMARK_MAIN();

}  // namespace parameter_bench
