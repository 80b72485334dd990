// The events of the machine controller's statecharts: those the mode
// controller takes, those of the start-up mode investigation and its key
// states, and those of the machine observer (ids of the package: 28201 to
// 28214).
//
// Allocation: the request events come from the general heap; the previous
// run-mode request and the refused restriction come from fixed pools of
// their own, named like the class (core/mmu/pool_capacities.h). The runtime
// deletes every event after dispatch, taken or not.
#pragma once

#include <cstdint>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/symi/sub_system_mgr.h"

namespace MAC {

inline constexpr oxf::OMEventId evMACEnterPreviousMode_id = 28201;
inline constexpr oxf::OMEventId evMACSystemManagerDone_id = 28202;
inline constexpr oxf::OMEventId evMACEnterInitialMode_id = 28203;
inline constexpr oxf::OMEventId evMACRestrictionSet_id = 28204;
inline constexpr oxf::OMEventId evMACEnterRunMode_id = 28205;
inline constexpr oxf::OMEventId evMACDeInit_id = 28206;
inline constexpr oxf::OMEventId evMACEnterPreviousRunMode_id = 28207;
inline constexpr oxf::OMEventId evMACProductionTest_id = 28208;
inline constexpr oxf::OMEventId evMACVirtualFunctionCalled_id = 28209;
inline constexpr oxf::OMEventId evMACEnterInitialRunMode_id = 28210;
inline constexpr oxf::OMEventId evMACMotorStart_id = 28211;
inline constexpr oxf::OMEventId evMACMotorStop_id = 28212;
inline constexpr oxf::OMEventId evMACAutomaticUpdate_id = 28213;
inline constexpr oxf::OMEventId evMACRestrictionNotSet_id = 28214;

template <oxf::OMEventId Id>
class TMACEvent : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TMACEvent() noexcept : OMEvent(Id) {}
};

template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TMACPooledEvent : public TMACEvent<Id>, public MMU::CPooled<T, Name> {
 public:
  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;
};

// An event that names a run mode and a sub mode.
template <oxf::OMEventId Id>
class TMACModeEvent : public TMACEvent<Id> {
 public:
  TMACModeEvent(std::int32_t runMode, std::int32_t subMode) noexcept : runMode_(runMode), subMode_(subMode) {}
  std::int32_t getRunMode() const noexcept { return runMode_; }
  std::int32_t getSubMode() const noexcept { return subMode_; }

 private:
  std::int32_t runMode_;
  std::int32_t subMode_;
};

using evMACEnterPreviousMode = TMACEvent<evMACEnterPreviousMode_id>;
using evMACSystemManagerDone = TMACEvent<evMACSystemManagerDone_id>;
using evMACEnterInitialMode = TMACEvent<evMACEnterInitialMode_id>;
using evMACRestrictionSet = TMACEvent<evMACRestrictionSet_id>;
using evMACEnterRunMode = TMACModeEvent<evMACEnterRunMode_id>;
using evMACEnterInitialRunMode = TMACModeEvent<evMACEnterInitialRunMode_id>;

class evMACEnterPreviousRunMode final
    : public TMACPooledEvent<evMACEnterPreviousRunMode, evMACEnterPreviousRunMode_id, "evMACEnterPreviousRunMode"> {
};
class evMACRestrictionNotSet final
    : public TMACPooledEvent<evMACRestrictionNotSet, evMACRestrictionNotSet_id, "evMACRestrictionNotSet"> {};
class evMACMotorStart final : public TMACPooledEvent<evMACMotorStart, evMACMotorStart_id, "evMACMotorStart"> {};
class evMACMotorStop final : public TMACPooledEvent<evMACMotorStop, evMACMotorStop_id, "evMACMotorStop"> {};
class evMACVirtualFunctionCalled final
    : public TMACPooledEvent<evMACVirtualFunctionCalled, evMACVirtualFunctionCalled_id, "evMACVirtualFunctionCalled"> {
};

// A subsystem's answer to the question for the first run mode: whether it
// wants one, and which.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TMACPreferredModeEvent : public TMACPooledEvent<T, Id, Name> {
 public:
  TMACPreferredModeEvent(bool wanted, std::int32_t subMode, std::int32_t runMode) noexcept
      : wanted_(wanted), subMode_(subMode), runMode_(runMode) {}
  bool isWanted() const noexcept { return wanted_; }
  std::int32_t getSubMode() const noexcept { return subMode_; }
  std::int32_t getRunMode() const noexcept { return runMode_; }

 private:
  bool wanted_;
  std::int32_t subMode_;
  std::int32_t runMode_;
};

class evMACProductionTest final
    : public TMACPreferredModeEvent<evMACProductionTest, evMACProductionTest_id, "evMACProductionTest"> {
 public:
  using TMACPreferredModeEvent::TMACPreferredModeEvent;
};
class evMACAutomaticUpdate final
    : public TMACPreferredModeEvent<evMACAutomaticUpdate, evMACAutomaticUpdate_id, "evMACAutomaticUpdate"> {
 public:
  using TMACPreferredModeEvent::TMACPreferredModeEvent;
};

// The end of a part's work: it holds the phase's token (may be empty), which
// is released when the event is deleted after its handling.
class evMACDeInit final : public TMACPooledEvent<evMACDeInit, evMACDeInit_id, "evMACDeInit"> {
 public:
  explicit evMACDeInit(SYMI::TConfirmationTokenPtr token) noexcept : token_(std::move(token)) {}
  const SYMI::TConfirmationTokenPtr& getToken() const noexcept { return token_; }

 private:
  SYMI::TConfirmationTokenPtr token_;
};

}  // namespace MAC
