// The queued events of the buttonhole calibration, each from a pool of its
// own (8 blocks) built by the package's start-up series.
#pragma once

#include <cstdint>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"

namespace LMSFum {

template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TLmsEvent : public oxf::OMEvent, public MMU::CPooled<T, Name> {
 public:
  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;
  static constexpr oxf::OMEventId kId = Id;
  // Builds the class's pool unless it exists.
  static void buildPool() { (void)MMU::CPooled<T, Name>::getPool(); }

 protected:
  TLmsEvent() noexcept : OMEvent(Id) {}
};

#define LMSFUM_EVENT(name, id)                                      \
  class name final : public TLmsEvent<name, id, #name> {            \
   public:                                                          \
    name() noexcept = default;                                      \
  }

LMSFUM_EVENT(evLMSFumCheckPreconditions, 17201);
LMSFUM_EVENT(evLMSFumCalibrationCanceled, 17202);
LMSFUM_EVENT(evLMSFumConditionsValid, 17203);
LMSFUM_EVENT(evLMSFumConditionNotValid, 17204);
LMSFUM_EVENT(evLMSOnMoveDone, 17206);
LMSFUM_EVENT(evTerminateCalibration, 17207);
LMSFUM_EVENT(evLMSFumUnregistered, 17208);

#undef LMSFUM_EVENT

// The feed's range in absolute steps.
class evLMSFumStepperRangeIs final : public TLmsEvent<evLMSFumStepperRangeIs, 17205, "evLMSFumStepperRangeIs"> {
 public:
  evLMSFumStepperRangeIs(std::int32_t lower, std::int32_t upper) noexcept : lower_(lower), upper_(upper) {}
  std::int32_t getLower() const noexcept { return lower_; }
  std::int32_t getUpper() const noexcept { return upper_; }

 private:
  std::int32_t lower_;
  std::int32_t upper_;
};

// Builds the pool of every event class.
inline void buildEventPools() {
  evLMSFumCheckPreconditions::buildPool();
  evLMSFumCalibrationCanceled::buildPool();
  evLMSFumConditionsValid::buildPool();
  evLMSFumConditionNotValid::buildPool();
  evLMSFumStepperRangeIs::buildPool();
  evLMSOnMoveDone::buildPool();
  evTerminateCalibration::buildPool();
  evLMSFumUnregistered::buildPool();
}

}  // namespace LMSFum
