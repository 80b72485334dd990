// The events between the system manager and the subsystem runners.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/oxf/om_event.h"
#include "system/symi/run_modes.h"

namespace SYMI {
class IChangeRunModeCB;
}
namespace THMI {
class IThreadOwner;
}

namespace SYM {

enum : oxf::OMEventId {
  evSYMDone_id = 2601,
  evSYMFatalError_id = 2602,
  evSYMRegisterSubSystem_id = 2603,
  evSYMResolveRelation_id = 2604,
  evSYMChangeRunMode_id = 2605,
  evSYMTerminate_id = 2606,
  evSYMEnterRunMode_id = 2607,
  evSYMNextStep_id = 2608,
  evSYMRegisterModeMaster_id = 2609,
  evSYMSubSystemsRegistered_id = 2610,
  evSYMPrepareModeChange_id = 2611,
  evSYMSystemCalibrated_id = 2612,
  evSYMSystemInitialized_id = 2613,
};

template <oxf::OMEventId Id>
struct TSYMEvent : oxf::OMEvent {
  static constexpr oxf::OMEventId kId = Id;
  TSYMEvent() noexcept : OMEvent(Id) {}
};

// A step's done. `answeredBy` is the runner that forwarded it, or null when a
// token answered the system manager directly.
struct evSYMDone : TSYMEvent<evSYMDone_id> {
  explicit evSYMDone(const void* answeredBy = nullptr) noexcept : answeredBy(answeredBy) {}
  const void* answeredBy;
};
// A fatal error. One that the system manager is told of may carry its
// "queued" flag, which it clears when it goes: a flood of fatal reports then
// takes one place in the queue, since one more while one waits adds nothing.
struct evSYMFatalError : TSYMEvent<evSYMFatalError_id> {
  explicit evSYMFatalError(std::atomic<bool>* queued = nullptr) noexcept : queued(queued) {}
  ~evSYMFatalError() override {
    if (queued != nullptr) queued->store(false);
  }
  std::atomic<bool>* queued;
};
using evSYMTerminate = TSYMEvent<evSYMTerminate_id>;
using evSYMNextStep = TSYMEvent<evSYMNextStep_id>;
using evSYMSubSystemsRegistered = TSYMEvent<evSYMSubSystemsRegistered_id>;
using evSYMSystemCalibrated = TSYMEvent<evSYMSystemCalibrated_id>;
using evSYMSystemInitialized = TSYMEvent<evSYMSystemInitialized_id>;

struct evSYMRegisterSubSystem : TSYMEvent<evSYMRegisterSubSystem_id> {
  explicit evSYMRegisterSubSystem(THMI::IThreadOwner* manager) noexcept : manager(manager) {}
  THMI::IThreadOwner* manager;
};

struct evSYMResolveRelation : TSYMEvent<evSYMResolveRelation_id> {
  explicit evSYMResolveRelation(THMI::IThreadOwner* manager) noexcept : manager(manager) {}
  THMI::IThreadOwner* manager;
};

struct evSYMChangeRunMode : TSYMEvent<evSYMChangeRunMode_id> {
  evSYMChangeRunMode(std::int32_t runMode, std::int32_t subMode,
                     SYMI::IChangeRunModeCB* callback) noexcept
      : runMode(runMode), subMode(subMode), callback(callback) {}
  std::int32_t runMode;
  std::int32_t subMode;
  SYMI::IChangeRunModeCB* callback;
};

struct evSYMRegisterModeMaster : TSYMEvent<evSYMRegisterModeMaster_id> {
  explicit evSYMRegisterModeMaster(SYMI::IChangeRunModeCB* callback) noexcept
      : callback(callback) {}
  SYMI::IChangeRunModeCB* callback;
};

struct evSYMEnterRunMode : TSYMEvent<evSYMEnterRunMode_id> {
  evSYMEnterRunMode(std::int32_t runMode, std::int32_t subMode) noexcept
      : runMode(runMode), subMode(subMode) {}
  std::int32_t runMode;
  std::int32_t subMode;
};

struct evSYMPrepareModeChange : TSYMEvent<evSYMPrepareModeChange_id> {
  evSYMPrepareModeChange(std::int32_t runMode, std::int32_t subMode) noexcept
      : runMode(runMode), subMode(subMode) {}
  std::int32_t runMode;
  std::int32_t subMode;
};

}  // namespace SYM
