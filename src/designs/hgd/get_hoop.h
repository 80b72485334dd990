// The hoop geometry of a hoop type: one shared hoop per type for the whole
// run, loaded from the persistence store on the first request.
//
// The 32 known types come in three families (the base type, + 100, + 200;
// types 1 and 2 have no family). The multi-position hoop and its positions
// (6, 7, 9 and 11 of each family) share one entry: the `CVastrim`, whose
// position hoops answer 7, 9 and 11.
//
// A load that fails is reported to the exception manager
// (`CVYX_DataNotFound`, severity 1, value 1) and that request answers none;
// the hoop stays in its entry unloaded, without edges, and later requests
// answer it without loading or reporting again.
//
// Threads: requests are served one at a time under one lock, which is held
// while a hoop loads: the load waits for the persistence manager, which
// answers on its own thread, so the lock is one that its holder may wait
// with (a request that finds it taken waits as the runtime's threads wait;
// with cooperative threads the others run meanwhile).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "core/mmu/rc_ptr.h"
#include "designs/hgd/hoop.h"
#include "serialization/bti/mutex.h"

namespace HGD {

using THoopPtr = MMU::CRcPtr<CHoop>;

// The hoop of the type, or none for an unknown type or a failed load.
THoopPtr getHoop(std::int32_t type);

namespace internal {

// The entries behind `getHoop`; one per process, and one per test.
class CHoopCache {
 public:
  static constexpr const char* kNotFound = "Unable to load Hoop Data. Data not found.";

  CHoopCache() = default;
  CHoopCache(const CHoopCache&) = delete;
  CHoopCache& operator=(const CHoopCache&) = delete;

  THoopPtr getHoop(std::int32_t type);

  // The one behind `getHoop`.
  static CHoopCache& process();

  // Forgets every entry, so that the next requests load again (for tests
  // that run many start-ups in one process: each start loads its own).
  void forgetEntries();

  // For tests of the lock: called by a request that finds the cache taken
  // by another one (a hoop loading), just before it waits for it. Set
  // before any request is made.
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

 private:
  BTI::CMutex mutex_{oxf::OMOSMutex::HeldAcrossWaits{}};
  std::function<void()> waitHook_;
  // By entry: the type, or the multi-position hoop's type for its family.
  std::map<std::int32_t, THoopPtr> entries_;
};

}  // namespace internal
}  // namespace HGD
