// The events of the sewing controller's statecharts: the stitch manager's
// (ids 1 to 7), the coordinate distributor's requests (2201 to 2204) and
// those of the mode changer, the combination starter, the bus client and
// stitch execution's fade-and-break controller, function chains and
// length-measurement parts (ids 3201 to 3240).
//
// Allocation: every class takes its objects from a fixed pool of its own,
// named like the class, of 8 blocks (core/mmu/pool_capacities.h); a ninth
// pending object of one class comes from the general heap and the pool
// reports its exhaustion. `getUsedCount` of a class tells how many of its
// objects are pending (queued or being handled): the stitch manager queues
// some of its events only when none of that class is pending.
//
// Ownership: the generating operation makes the event with `new` and queues
// it to its own statechart; the runtime deletes it after dispatch, whether a
// state took it or not. A token event holds the life-cycle phase's
// confirmation token until it is deleted, so the phase is confirmed done once
// the event has been handled or dropped.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/mmu/pooled.h"
#include "platform/oxf/om_event.h"
#include "system/symi/sub_system_mgr.h"

namespace SWC {

inline constexpr oxf::OMEventId evSWCEnterEditing_id = 1;
inline constexpr oxf::OMEventId evSWCStartSewing_id = 2;
inline constexpr oxf::OMEventId evSwcPostProcessing_id = 3;
inline constexpr oxf::OMEventId evSWCSelectionInvalidated_id = 4;
inline constexpr oxf::OMEventId evSWCSelectionValidated_id = 5;
inline constexpr oxf::OMEventId evSwcReadyToConfirmStartSewing_id = 6;
inline constexpr oxf::OMEventId evSwcReleaseTieUpStitches_id = 7;
inline constexpr oxf::OMEventId evSWCStartFading_id = 3201;
inline constexpr oxf::OMEventId evSWCCancelFading_id = 3202;
inline constexpr oxf::OMEventId evSWCStopPreselected_id = 3203;
inline constexpr oxf::OMEventId evSWCStopTop_id = 3204;
inline constexpr oxf::OMEventId evSWCStopBottom_id = 3205;
inline constexpr oxf::OMEventId evSWCEnterSewingMode_id = 3206;
inline constexpr oxf::OMEventId evSWCDoStart_id = 3207;
inline constexpr oxf::OMEventId evSWCPrepareTerminate_id = 3208;
inline constexpr oxf::OMEventId evSWCStopPositionReached_id = 3209;
inline constexpr oxf::OMEventId evSWCEnterKLVSewingMode_id = 3210;
inline constexpr oxf::OMEventId evSWCEnterFreeHandSewing_id = 3211;
inline constexpr oxf::OMEventId evSWCEnterLengthControlMode_id = 3212;
inline constexpr oxf::OMEventId evSWCLeaveLengthControlMode_id = 3213;
inline constexpr oxf::OMEventId evSWCEnterSewingManual_id = 3214;
inline constexpr oxf::OMEventId evSWCEnterSewingLMS_id = 3215;
inline constexpr oxf::OMEventId evSWCEnterSewingStCnt_id = 3216;
inline constexpr oxf::OMEventId evSwcExitRecordableSegment_id = 3217;
inline constexpr oxf::OMEventId evSwcEnterRecordableSegment_id = 3218;
inline constexpr oxf::OMEventId evSWCDisableSnapshot_id = 3219;
inline constexpr oxf::OMEventId evSWCEnableSnapshot_id = 3220;
inline constexpr oxf::OMEventId evSWCTerminate_id = 3221;
inline constexpr oxf::OMEventId evSwcStartFunctionChainSecuring_id = 3222;
inline constexpr oxf::OMEventId evSwcCancelFunctionChainSecuring_id = 3223;
inline constexpr oxf::OMEventId evSwcFunctionChainSecuringSWCPartFinished_id = 3224;
inline constexpr oxf::OMEventId evSwcFunctionChainStopPositionReached_id = 3225;
inline constexpr oxf::OMEventId evSwcFunctionChainMachineStopped_id = 3226;
inline constexpr oxf::OMEventId evSWCEnterServiceBalanceAdjustmentMode_id = 3227;
inline constexpr oxf::OMEventId evSWCPrimeFunctionChain_id = 3228;
inline constexpr oxf::OMEventId evSWCEnterEmbroideryMode_id = 3229;
inline constexpr oxf::OMEventId evSwcReCalculateMaxDifferenceCoords_id = 3230;
inline constexpr oxf::OMEventId evSwcEnterAbsoluteCoordsActive_id = 3231;
inline constexpr oxf::OMEventId evSwcReleaseRewind_id = 3232;
inline constexpr oxf::OMEventId evSwcWaitForLmsPresserFootIsPossible_id = 3233;
inline constexpr oxf::OMEventId evSwcLmsPresserFootIsPossibleSignaled_id = 3234;
inline constexpr oxf::OMEventId evSwcCancelFunctionChainFootControllerBackKick_id = 3235;
inline constexpr oxf::OMEventId evSwcFunctionChainFootControllerBackKickMachineStopped_id = 3237;
inline constexpr oxf::OMEventId evSwcStartFunctionChainFootControllerBackKick_id = 3238;
inline constexpr oxf::OMEventId evSwcFunctionChainFootControllerBackKickSWCPartFinished_id = 3239;
inline constexpr oxf::OMEventId evSwcFunctionChainFootControllerBackKickStopPositionReached_id = 3240;
inline constexpr oxf::OMEventId evSwcUpdateCurrentStitch_id = 2201;
inline constexpr oxf::OMEventId evSwcStartCurrentCombination_id = 2202;
inline constexpr oxf::OMEventId evSwcUpdateCurrentStitchImmediately_id = 2203;
inline constexpr oxf::OMEventId evSwcReleaseDedicatedTieUpStitches_id = 2204;

// An event without arguments.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TSwcEvent : public oxf::OMEvent, public MMU::CPooled<T, Name> {
 public:
  using MMU::CPooled<T, Name>::operator new;
  using MMU::CPooled<T, Name>::operator delete;

 protected:
  TSwcEvent() noexcept : OMEvent(Id) {}
};

// An event that carries a life-cycle phase's confirmation token.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TSwcTokenEvent : public TSwcEvent<T, Id, Name> {
 public:
  const SYMI::TConfirmationTokenPtr& getToken() const noexcept { return token_; }

 protected:
  explicit TSwcTokenEvent(SYMI::TConfirmationTokenPtr token) noexcept : token_(std::move(token)) {}

 private:
  SYMI::TConfirmationTokenPtr token_;
};

// An event that carries one 32-bit value.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TSwcValueEvent : public TSwcEvent<T, Id, Name> {
 public:
  std::int32_t getValue() const noexcept { return value_; }

 protected:
  explicit TSwcValueEvent(std::int32_t value) noexcept : value_(value) {}

 private:
  std::int32_t value_;
};

// A request of the stitch path to the coordinate distributor, which queues
// one only while none of its class is pending and asks that at every request
// (some thirty times a stitch). Beside the class's pool a count of the pool's
// blocks in use is raised and lowered with each block, so the question takes
// no lock: it answers what the pool's used count answers (a block of the
// fallback allocation of an exhausted pool is not the pool's and is not
// counted). Events are made and deleted on any thread; the count is atomic.
template <class T, oxf::OMEventId Id, MMU::CPoolName Name>
class TSwcRequestEvent : public TSwcValueEvent<T, Id, Name> {
  using TPooled = MMU::CPooled<T, Name>;

 public:
  static void* operator new(std::size_t size) {
    void* const block = TPooled::operator new(size);
    if (isPoolBlock(block)) inUse_.fetch_add(1, std::memory_order_relaxed);
    return block;
  }
  static void operator delete(void* block) noexcept {
    if (isPoolBlock(block)) inUse_.fetch_sub(1, std::memory_order_relaxed);
    TPooled::operator delete(block);
  }
  // The pool's blocks in use, as `getUsedCount` counts them.
  static std::int32_t getPendingCount() noexcept { return inUse_.load(std::memory_order_relaxed); }

 protected:
  explicit TSwcRequestEvent(std::int32_t value) noexcept : TSwcValueEvent<T, Id, Name>(value) {}

 private:
  static bool isPoolBlock(const void* block) {
    return TPooled::getPool().indexOf(block) != MMU::CUntypedMemPool::kNoIndex;
  }

  static inline std::atomic<std::int32_t> inUse_{0};
};

// Leave sewing for editing (the stitch manager).
class evSWCEnterEditing final : public TSwcEvent<evSWCEnterEditing, evSWCEnterEditing_id, "evSWCEnterEditing"> {
 public:
  evSWCEnterEditing() noexcept = default;
};

// Start sewing with the start parameter (the stitch manager).
class evSWCStartSewing final : public TSwcEvent<evSWCStartSewing, evSWCStartSewing_id, "evSWCStartSewing"> {
 public:
  explicit evSWCStartSewing(std::int32_t aStartParameter) noexcept : aStartParameter_(aStartParameter) {}
  std::int32_t getStartParameter() const noexcept { return aStartParameter_; }

 private:
  std::int32_t aStartParameter_;
};

// Post-process the combination (the stitch manager).
class evSwcPostProcessing final : public TSwcEvent<evSwcPostProcessing, evSwcPostProcessing_id, "evSwcPostProcessing"> {
 public:
  evSwcPostProcessing() noexcept = default;
};

// The selection became invalid (the stitch manager).
class evSWCSelectionInvalidated final : public TSwcEvent<evSWCSelectionInvalidated, evSWCSelectionInvalidated_id, "evSWCSelectionInvalidated"> {
 public:
  evSWCSelectionInvalidated() noexcept = default;
};

// The selection became valid (the stitch manager).
class evSWCSelectionValidated final : public TSwcEvent<evSWCSelectionValidated, evSWCSelectionValidated_id, "evSWCSelectionValidated"> {
 public:
  evSWCSelectionValidated() noexcept = default;
};

// Confirm the start of sewing (the stitch manager, to itself).
class evSwcReadyToConfirmStartSewing final : public TSwcEvent<evSwcReadyToConfirmStartSewing, evSwcReadyToConfirmStartSewing_id, "evSwcReadyToConfirmStartSewing"> {
 public:
  explicit evSwcReadyToConfirmStartSewing(std::int32_t aStartParameter) noexcept : aStartParameter_(aStartParameter) {}
  std::int32_t getStartParameter() const noexcept { return aStartParameter_; }

 private:
  std::int32_t aStartParameter_;
};

// Release the tie-up stitches (the stitch manager).
class evSwcReleaseTieUpStitches final : public TSwcEvent<evSwcReleaseTieUpStitches, evSwcReleaseTieUpStitches_id, "evSwcReleaseTieUpStitches"> {
 public:
  evSwcReleaseTieUpStitches() noexcept = default;
};

// Fade the main drive (fade-and-break controller).
class evSWCStartFading final : public TSwcEvent<evSWCStartFading, evSWCStartFading_id, "evSWCStartFading"> {
 public:
  evSWCStartFading() noexcept = default;
};

// Cancel fading (fade-and-break controller).
class evSWCCancelFading final : public TSwcEvent<evSWCCancelFading, evSWCCancelFading_id, "evSWCCancelFading"> {
 public:
  evSWCCancelFading() noexcept = default;
};

// Stop at the preselected needle position (fade-and-break controller).
class evSWCStopPreselected final : public TSwcEvent<evSWCStopPreselected, evSWCStopPreselected_id, "evSWCStopPreselected"> {
 public:
  evSWCStopPreselected() noexcept = default;
};

// Stop with the needle up (fade-and-break controller).
class evSWCStopTop final : public TSwcEvent<evSWCStopTop, evSWCStopTop_id, "evSWCStopTop"> {
 public:
  evSWCStopTop() noexcept = default;
};

// Stop with the needle down (fade-and-break controller).
class evSWCStopBottom final : public TSwcEvent<evSWCStopBottom, evSWCStopBottom_id, "evSWCStopBottom"> {
 public:
  evSWCStopBottom() noexcept = default;
};

// Enter the sewing mode (mode changer).
class evSWCEnterSewingMode final : public TSwcTokenEvent<evSWCEnterSewingMode, evSWCEnterSewingMode_id, "evSWCEnterSewingMode"> {
 public:
  explicit evSWCEnterSewingMode(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// Start the sewing mode (mode changer).
class evSWCDoStart final : public TSwcEvent<evSWCDoStart, evSWCDoStart_id, "evSWCDoStart"> {
 public:
  evSWCDoStart() noexcept = default;
};

// Prepare termination (mode changer).
class evSWCPrepareTerminate final : public TSwcTokenEvent<evSWCPrepareTerminate, evSWCPrepareTerminate_id, "evSWCPrepareTerminate"> {
 public:
  explicit evSWCPrepareTerminate(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// The stop position was reached (fade-and-break controller).
class evSWCStopPositionReached final : public TSwcEvent<evSWCStopPositionReached, evSWCStopPositionReached_id, "evSWCStopPositionReached"> {
 public:
  evSWCStopPositionReached() noexcept = default;
};

// Enter stitch-regulated sewing (mode changer).
class evSWCEnterKLVSewingMode final : public TSwcTokenEvent<evSWCEnterKLVSewingMode, evSWCEnterKLVSewingMode_id, "evSWCEnterKLVSewingMode"> {
 public:
  explicit evSWCEnterKLVSewingMode(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// Enter free-hand sewing (mode changer).
class evSWCEnterFreeHandSewing final : public TSwcTokenEvent<evSWCEnterFreeHandSewing, evSWCEnterFreeHandSewing_id, "evSWCEnterFreeHandSewing"> {
 public:
  explicit evSWCEnterFreeHandSewing(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// Enter length control (combination starter).
class evSWCEnterLengthControlMode final : public TSwcEvent<evSWCEnterLengthControlMode, evSWCEnterLengthControlMode_id, "evSWCEnterLengthControlMode"> {
 public:
  evSWCEnterLengthControlMode() noexcept = default;
};

// Leave length control (combination starter).
class evSWCLeaveLengthControlMode final : public TSwcEvent<evSWCLeaveLengthControlMode, evSWCLeaveLengthControlMode_id, "evSWCLeaveLengthControlMode"> {
 public:
  evSWCLeaveLengthControlMode() noexcept = default;
};

// Sew under manual length control (combination starter).
class evSWCEnterSewingManual final : public TSwcEvent<evSWCEnterSewingManual, evSWCEnterSewingManual_id, "evSWCEnterSewingManual"> {
 public:
  evSWCEnterSewingManual() noexcept = default;
};

// Sew under the length-measurement system (combination starter).
class evSWCEnterSewingLMS final : public TSwcEvent<evSWCEnterSewingLMS, evSWCEnterSewingLMS_id, "evSWCEnterSewingLMS"> {
 public:
  evSWCEnterSewingLMS() noexcept = default;
};

// Sew under the stitch counter (combination starter).
class evSWCEnterSewingStCnt final : public TSwcEvent<evSWCEnterSewingStCnt, evSWCEnterSewingStCnt_id, "evSWCEnterSewingStCnt"> {
 public:
  evSWCEnterSewingStCnt() noexcept = default;
};

// A recordable segment was left (length-measurement updater).
class evSwcExitRecordableSegment final : public TSwcEvent<evSwcExitRecordableSegment, evSwcExitRecordableSegment_id, "evSwcExitRecordableSegment"> {
 public:
  evSwcExitRecordableSegment() noexcept = default;
};

// A recordable segment was entered (length-measurement updater).
class evSwcEnterRecordableSegment final : public TSwcEvent<evSwcEnterRecordableSegment, evSwcEnterRecordableSegment_id, "evSwcEnterRecordableSegment"> {
 public:
  evSwcEnterRecordableSegment() noexcept = default;
};

// The main drive runs: no snapshots (bus client).
class evSWCDisableSnapshot final : public TSwcEvent<evSWCDisableSnapshot, evSWCDisableSnapshot_id, "evSWCDisableSnapshot"> {
 public:
  evSWCDisableSnapshot() noexcept = default;
};

// The main drive stopped: snapshots again (bus client).
class evSWCEnableSnapshot final : public TSwcEvent<evSWCEnableSnapshot, evSWCEnableSnapshot_id, "evSWCEnableSnapshot"> {
 public:
  evSWCEnableSnapshot() noexcept = default;
};

// Terminate (mode changer).
class evSWCTerminate final : public TSwcEvent<evSWCTerminate, evSWCTerminate_id, "evSWCTerminate"> {
 public:
  evSWCTerminate() noexcept = default;
};

// Start the securing chain with the value handed to it.
class evSwcStartFunctionChainSecuring final : public TSwcValueEvent<evSwcStartFunctionChainSecuring, evSwcStartFunctionChainSecuring_id, "evSwcStartFunctionChainSecuring"> {
 public:
  explicit evSwcStartFunctionChainSecuring(std::int32_t value) noexcept : TSwcValueEvent(value) {}
};

// Cancel the securing chain.
class evSwcCancelFunctionChainSecuring final : public TSwcEvent<evSwcCancelFunctionChainSecuring, evSwcCancelFunctionChainSecuring_id, "evSwcCancelFunctionChainSecuring"> {
 public:
  evSwcCancelFunctionChainSecuring() noexcept = default;
};

// The securing chain's sewing part is finished.
class evSwcFunctionChainSecuringSWCPartFinished final : public TSwcEvent<evSwcFunctionChainSecuringSWCPartFinished, evSwcFunctionChainSecuringSWCPartFinished_id, "evSwcFunctionChainSecuringSWCPartFinished"> {
 public:
  evSwcFunctionChainSecuringSWCPartFinished() noexcept = default;
};

// The securing chain's stop position was reached.
class evSwcFunctionChainStopPositionReached final : public TSwcEvent<evSwcFunctionChainStopPositionReached, evSwcFunctionChainStopPositionReached_id, "evSwcFunctionChainStopPositionReached"> {
 public:
  evSwcFunctionChainStopPositionReached() noexcept = default;
};

// The machine stopped (securing chain).
class evSwcFunctionChainMachineStopped final : public TSwcEvent<evSwcFunctionChainMachineStopped, evSwcFunctionChainMachineStopped_id, "evSwcFunctionChainMachineStopped"> {
 public:
  evSwcFunctionChainMachineStopped() noexcept = default;
};

// Enter the balance adjustment of the service mode (mode changer).
class evSWCEnterServiceBalanceAdjustmentMode final : public TSwcTokenEvent<evSWCEnterServiceBalanceAdjustmentMode, evSWCEnterServiceBalanceAdjustmentMode_id, "evSWCEnterServiceBalanceAdjustmentMode"> {
 public:
  explicit evSWCEnterServiceBalanceAdjustmentMode(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// Prime the securing chain with the value.
class evSWCPrimeFunctionChain final : public TSwcValueEvent<evSWCPrimeFunctionChain, evSWCPrimeFunctionChain_id, "evSWCPrimeFunctionChain"> {
 public:
  explicit evSWCPrimeFunctionChain(std::int32_t value) noexcept : TSwcValueEvent(value) {}
};

// Enter the embroidery mode (mode changer).
class evSWCEnterEmbroideryMode final : public TSwcTokenEvent<evSWCEnterEmbroideryMode, evSWCEnterEmbroideryMode_id, "evSWCEnterEmbroideryMode"> {
 public:
  explicit evSWCEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token) noexcept : TSwcTokenEvent(std::move(token)) {}
};

// Compute the largest coordinate differences again (bus client).
class evSwcReCalculateMaxDifferenceCoords final : public TSwcEvent<evSwcReCalculateMaxDifferenceCoords, evSwcReCalculateMaxDifferenceCoords_id, "evSwcReCalculateMaxDifferenceCoords"> {
 public:
  evSwcReCalculateMaxDifferenceCoords() noexcept = default;
};

// Absolute coordinates became active (bus client).
class evSwcEnterAbsoluteCoordsActive final : public TSwcEvent<evSwcEnterAbsoluteCoordsActive, evSwcEnterAbsoluteCoordsActive_id, "evSwcEnterAbsoluteCoordsActive"> {
 public:
  evSwcEnterAbsoluteCoordsActive() noexcept = default;
};

// Rewind to the pattern, segment and action (combination starter).
class evSwcReleaseRewind final : public TSwcEvent<evSwcReleaseRewind, evSwcReleaseRewind_id, "evSwcReleaseRewind"> {
 public:
  evSwcReleaseRewind(std::int32_t pattern, std::int32_t segment, std::int32_t action) noexcept
      : pattern_(pattern), segment_(segment), action_(action) {}
  std::int32_t getPattern() const noexcept { return pattern_; }
  std::int32_t getSegment() const noexcept { return segment_; }
  std::int32_t getAction() const noexcept { return action_; }

 private:
  std::int32_t pattern_;
  std::int32_t segment_;
  std::int32_t action_;
};

// Wait for the length-measurement presser foot (sensor callback).
class evSwcWaitForLmsPresserFootIsPossible final : public TSwcEvent<evSwcWaitForLmsPresserFootIsPossible, evSwcWaitForLmsPresserFootIsPossible_id, "evSwcWaitForLmsPresserFootIsPossible"> {
 public:
  evSwcWaitForLmsPresserFootIsPossible() noexcept = default;
};

// The length-measurement presser foot is possible (sensor callback; no state takes it).
class evSwcLmsPresserFootIsPossibleSignaled final : public TSwcEvent<evSwcLmsPresserFootIsPossibleSignaled, evSwcLmsPresserFootIsPossibleSignaled_id, "evSwcLmsPresserFootIsPossibleSignaled"> {
 public:
  evSwcLmsPresserFootIsPossibleSignaled() noexcept = default;
};

// Cancel the back-kick chain.
class evSwcCancelFunctionChainFootControllerBackKick final : public TSwcEvent<evSwcCancelFunctionChainFootControllerBackKick, evSwcCancelFunctionChainFootControllerBackKick_id, "evSwcCancelFunctionChainFootControllerBackKick"> {
 public:
  evSwcCancelFunctionChainFootControllerBackKick() noexcept = default;
};

// The machine stopped (back-kick chain).
class evSwcFunctionChainFootControllerBackKickMachineStopped final : public TSwcEvent<evSwcFunctionChainFootControllerBackKickMachineStopped, evSwcFunctionChainFootControllerBackKickMachineStopped_id, "evSwcFunctionChainFootControllerBackKickMachineStopped"> {
 public:
  evSwcFunctionChainFootControllerBackKickMachineStopped() noexcept = default;
};

// Start the back-kick chain at the index of the current pattern.
class evSwcStartFunctionChainFootControllerBackKick final : public TSwcValueEvent<evSwcStartFunctionChainFootControllerBackKick, evSwcStartFunctionChainFootControllerBackKick_id, "evSwcStartFunctionChainFootControllerBackKick"> {
 public:
  explicit evSwcStartFunctionChainFootControllerBackKick(std::int32_t value) noexcept : TSwcValueEvent(value) {}
};

// The back-kick chain's sewing part is finished.
class evSwcFunctionChainFootControllerBackKickSWCPartFinished final : public TSwcEvent<evSwcFunctionChainFootControllerBackKickSWCPartFinished, evSwcFunctionChainFootControllerBackKickSWCPartFinished_id, "evSwcFunctionChainFootControllerBackKickSWCPartFinished"> {
 public:
  evSwcFunctionChainFootControllerBackKickSWCPartFinished() noexcept = default;
};

// The back-kick chain's stop position was reached.
class evSwcFunctionChainFootControllerBackKickStopPositionReached final : public TSwcEvent<evSwcFunctionChainFootControllerBackKickStopPositionReached, evSwcFunctionChainFootControllerBackKickStopPositionReached_id, "evSwcFunctionChainFootControllerBackKickStopPositionReached"> {
 public:
  evSwcFunctionChainFootControllerBackKickStopPositionReached() noexcept = default;
};

// The stitch path's requests to the coordinate distributor, which queues
// each only while none of its class is pending: update the stitch in
// progress (the value is the stitch), unless updates inside the window are
// vetoed; the same, never vetoed; start the current combination; release
// the dedicated tie-up stitches (the value is their count).
class evSwcUpdateCurrentStitch final
    : public TSwcRequestEvent<evSwcUpdateCurrentStitch, evSwcUpdateCurrentStitch_id, "evSwcUpdateCurrentStitch"> {
 public:
  explicit evSwcUpdateCurrentStitch(std::int32_t stitch) noexcept : TSwcRequestEvent(stitch) {}
};

class evSwcStartCurrentCombination final
    : public TSwcEvent<evSwcStartCurrentCombination, evSwcStartCurrentCombination_id, "evSwcStartCurrentCombination"> {
 public:
  evSwcStartCurrentCombination() noexcept = default;
};

class evSwcUpdateCurrentStitchImmediately final
    : public TSwcRequestEvent<evSwcUpdateCurrentStitchImmediately, evSwcUpdateCurrentStitchImmediately_id,
                              "evSwcUpdateCurrentStitchImmediately"> {
 public:
  explicit evSwcUpdateCurrentStitchImmediately(std::int32_t stitch) noexcept : TSwcRequestEvent(stitch) {}
};

class evSwcReleaseDedicatedTieUpStitches final
    : public TSwcRequestEvent<evSwcReleaseDedicatedTieUpStitches, evSwcReleaseDedicatedTieUpStitches_id,
                              "evSwcReleaseDedicatedTieUpStitches"> {
 public:
  explicit evSwcReleaseDedicatedTieUpStitches(std::int32_t count) noexcept : TSwcRequestEvent(count) {}
};

}  // namespace SWC
