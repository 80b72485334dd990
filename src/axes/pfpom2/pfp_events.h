// The queued events of the presser-foot pressure's two statecharts, each
// class from a pool of its own (8 blocks) built by the package's start-up
// series.
#pragma once

#include <utility>

#include "axes/pfpi/presser_foot_pressure_mgr.h"
#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/symi/sub_system_mgr.h"

namespace PFPOM2 {

inline constexpr oxf::OMEventId evPFPDeInit_id = 16601;
inline constexpr oxf::OMEventId evPFPGetActualPressure_id = 16602;
inline constexpr oxf::OMEventId evPFPEnterCalibration_id = 16603;
inline constexpr oxf::OMEventId evPFPStartCalibration_id = 16604;
inline constexpr oxf::OMEventId evPFPStopCalibration_id = 16605;

// The reading's end: the token goes with the poller's deinitialisation.
class evPFPDeInit final : public oxf::OMEvent, public MMU::CPooled<evPFPDeInit, "evPFPDeInit"> {
 public:
  explicit evPFPDeInit(SYMI::TConfirmationTokenPtr token) noexcept
      : OMEvent(evPFPDeInit_id), token_(std::move(token)) {}
  const SYMI::TConfirmationTokenPtr& getToken() const noexcept { return token_; }

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// A request for the current value; the calibration posts it to itself with
// no callback once its reading has arrived.
class evPFPGetActualPressure final : public oxf::OMEvent,
                                     public MMU::CPooled<evPFPGetActualPressure, "evPFPGetActualPressure"> {
 public:
  explicit evPFPGetActualPressure(PFPI::IActualPressureCB* callback = nullptr) noexcept
      : OMEvent(evPFPGetActualPressure_id), callback_(callback) {}
  PFPI::IActualPressureCB* getCallback() const noexcept { return callback_; }

 private:
  PFPI::IActualPressureCB* callback_;
};

class evPFPEnterCalibration final : public oxf::OMEvent,
                                    public MMU::CPooled<evPFPEnterCalibration, "evPFPEnterCalibration"> {
 public:
  evPFPEnterCalibration() noexcept : OMEvent(evPFPEnterCalibration_id) {}
};

class evPFPStartCalibration final : public oxf::OMEvent,
                                    public MMU::CPooled<evPFPStartCalibration, "evPFPStartCalibration"> {
 public:
  evPFPStartCalibration() noexcept : OMEvent(evPFPStartCalibration_id) {}
};

class evPFPStopCalibration final : public oxf::OMEvent,
                                   public MMU::CPooled<evPFPStopCalibration, "evPFPStopCalibration"> {
 public:
  evPFPStopCalibration() noexcept : OMEvent(evPFPStopCalibration_id) {}
};

// Builds the pool of every event class.
inline void buildEventPools() {
  (void)evPFPDeInit::getPool();
  (void)evPFPGetActualPressure::getPool();
  (void)evPFPEnterCalibration::getPool();
  (void)evPFPStartCalibration::getPool();
  (void)evPFPStopCalibration::getPool();
}

}  // namespace PFPOM2
