// The out-operations that turn the processor's notifications into machine
// functions: the main drive's speed restriction, presser-foot pressure,
// thread tension and its strategies, the tie-up strategy, skipped stitches,
// the segment change, the sewing-tool texts, the element indexes and titles,
// pattern siblings, single and combination mode, reverse sewing, repeats,
// scales and the stitch snapshot updates.
//
// Each keeps the common path of `COutOperation` (fetch the processor's
// parameter of the id, publish a copy) for the notifications it does not name,
// and adds its own steps before or after it in those it names. "Has a
// value" means the parameter is there and its TEMP layer, or a lower one,
// holds a value. The stitch and snapshot updates pass the notified id as the
// stitch and never ask for an immediate update.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sewing/execution/swc/out_operation.h"

namespace SWC {

class CSwcFunctionChainSecuring;
class CSwcLMSSensorCB;

// SEW_RESTRICTED_RANGE_X: a new range or value updates the stitch and the
// whole snapshot first.
class COutOpRestrictedRangeX : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
};

// Balance Y, upper balance Y, distortion Y and the tapering centre line and
// angle: the stitch and the snapshot (of the whole combination when made
// with `wholeSnapShot`, else of the current pattern) are updated first.
class COutOpUpdateSnapShot : public COutOperation {
 public:
  COutOpUpdateSnapShot(ISewingController* controller, bool wholeSnapShot);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void updateFirst(std::int32_t id);
  bool myWholeSnapShot;
};

// SEW_SKIP_STITCHES_COUNT: with a needle-bar clutch, the count declutches
// the needle bar on the actions it skips; without a clutch nothing happens
// at all.
class COutOpSkipStitches : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  // Whether the current action is skipped with the count: every action
  // whose index is not a multiple of count + 1, while the count is below the
  // number of actions of the current segment. A count of 0 or below never
  // skips.
  static bool computeSkipDecision(std::int32_t count);

 private:
  // False (nothing done) without a clutch.
  bool applyCount(std::int32_t id);
};

// SEW_PRESSER_FOOT_PRESSURE: the effective pressure (the sewer's dedicated
// one, else this one, else 0.5) goes to the presser-foot axis; the
// parameter that supplied it is published.
class COutOpPresserFootPressure : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  // True when a parameter supplied the pressure (and was published).
  bool applyPresserFootPressure();
};

// SEW_DEDICATED_PRESSER_FOOT_PRESSURE: a pressure the sewer set is carried
// into SEW_PRESSER_FOOT_PRESSURE; entering its scope without one fills its
// TEMP layer from the regular pressure.
class COutOpDedicatedPresserFootPressure : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void applyDedicatedPressure();
  // Entering the scope without a pressure of the sewer's: the TEMP layer
  // takes the regular pressure, else the dedicated one's own.
  void fillFromRegularPressure();
};

// SEW_THREAD_TENSION: the tension is updated and its link published in
// place of the common path; leaving the scope publishes the link as on
// entry.
class COutOpThreadTension : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void updateTension(std::int32_t id);
};

// SEW_THREAD_TENSION_STRATEGY (state output): the shifter strategy follows.
class COutOpThreadTensionStrategy : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void selectShifterStrategy(std::int32_t id);
};

// SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING (state output): with
// fabric feed X, the directional strategy follows.
class COutOpThreadTensionStrategyDirectionalSewing : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void selectDirectionalStrategy(std::int32_t id);
};

// SEW_PATTERN_TIE_UP_STRATEGY (state output): the strategy goes to the
// processor's command supplier; leaving the scope passes none.
class COutOpTieUpStrategy : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void passStrategy(std::int32_t id);
};

// The combination, pattern, segment and action indexes (state outputs):
// published with the element titles, the segment repetition counter, index
// ranges adapted to wraps, mirrors and siblings; a segment index moves the
// processor on to the pattern sibling.
class COutOpElementIndex : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  std::int32_t getSegmentRepetition() const noexcept { return mySegmentRepetition; }
  std::int32_t getLastIndex() const noexcept { return myLastIndex; }
  // The class-wide indexes whose titles were published and the segment of
  // the last wrap of the action index go back to none (-1).
  static void resetClassWideIndexes();

 private:
  // The value change: the index published with its titles and counters.
  void publishIndex(std::int32_t id);
  void updateTitles(std::int32_t id);
  void countSegmentRepetition(const PARI::TParameterConstPtr& index);
  void followPatternSibling();

  std::int32_t mySegmentRepetition = 0;
  std::int32_t myLastIndex = 0;
};

// SEW_PATTERN_SIBLING_INDEX: with a zoom link the sibling's zoom is set,
// else the processor is rewound to the sibling's segment.
class COutOpPatternSiblingIndex : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  // The zoom of the first sibling (index 1); every other index has 1.0.
  static constexpr float kSiblingZoom = 0.67F;

 private:
  void handleSiblingChange(std::int32_t id);
};

// SEW_MODE_IS_COMBINATION: the controller switches between combination
// and single mode with the link's value.
class COutOpToggleSingleCombiMode : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void traceNotice(std::int32_t id, const char* handler) const;
  // The value change: combination or single mode, with the link's value.
  void switchMode(std::int32_t id);
};

// SEW_PERMANENT_REVERSE_Y and its not-allowed mark: while reverse sewing is
// allowed the link and SEW_PERMANENT_REVERSE_ITERATION are published in
// step; otherwise both are published without value.
class COutOpPermanentReverseY : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  // False only when the not-allowed state output is there and true.
  static bool isPermanentReverseAllowed();

 private:
  // A value change or scope entry of the link, of the state output.
  void reverseLink(ENotification notification, std::int32_t id);
  void reverseState(ENotification notification, std::int32_t id);
  void publishWithoutValue();
  void publishIteration(bool value);

  // SEW_PERMANENT_REVERSE_ITERATION false and true, each made once.
  std::array<PARI::TParameterConstPtr, 2> myIterations;
};

// SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED (state output): the temporary
// reverse key function is on while allowed; leaving the scope hands it to
// the permanent reverse value.
class COutOpTemporaryReverseYIsNotAllowed : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void applyPermission(std::int32_t id);
};

// The repeat counts: a fixed count (minimum equal to maximum) is published
// without value on scope entry; the other handlers update the snapshot
// after the common path.
class COutOpRepeatCount : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void enterScope(std::int32_t id);
};

// The repeat remainders (state outputs): the last repetition starts the
// securing chain when it waits for a trigger.
class COutOpRepeatRemainder : public COutOperation {
 public:
  // No chain is an assertion failure.
  COutOpRepeatRemainder(ISewingController* controller, CSwcFunctionChainSecuring* chain);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
  CSwcFunctionChainSecuring* getItsChain() const { return myFunctionChainSecuring; }

 private:
  CSwcFunctionChainSecuring* myFunctionChainSecuring;
};

// The combination scale's link published with the range of the pattern
// scale taken over all patterns (no TEMP value, the range as its limits and
// its value as the default); nothing while the link has no value.
//
// The range (`aggregateOverElements`) is worked out again only when what it
// is worked out from changed: the number of patterns, or what it reads of a
// pattern's scale (whether it has a number, its limits and its value, bit
// for bit). No parameter is kept for that: the range's cache takes nothing
// from the parameter pools.
// While the link holds the same values and the range is the same, the copy
// made last goes out again: a reader cannot tell it from a new one, and
// nothing published is changed afterwards. For that the publisher keeps two
// parameters: a copy of the link as it was and the copy published last.
class CCombinationRangePublisher {
 public:
  void publish(ISewingController* controller, std::int32_t combinationId, std::int32_t patternId);

 private:
  // The range over the patterns: whether it has a value, and its minimum,
  // maximum and value.
  struct SRange {
    bool hasValue = false;
    float min = 0.0F;
    float max = 0.0F;
    float value = 0.0F;
  };
  // What the range reads of one pattern's scale: whether it counts (it has
  // a numeric value), and its numeric limits and value as bits; a limit
  // that is not a number counts as none.
  struct SPatternScale {
    bool counted = false;
    bool hasMin = false;
    bool hasMax = false;
    std::uint32_t min = 0;
    std::uint32_t max = 0;
    std::uint32_t value = 0;
    bool operator==(const SPatternScale&) const = default;
  };
  static SPatternScale readOf(const PARI::TParameterConstPtr& scale);
  // What the range of one pattern-scale id was worked out from, and the
  // range.
  struct SAggregated {
    std::int32_t patternId = -1;
    bool withProcessor = false;
    std::vector<SPatternScale> patterns;
    SRange range;
  };
  struct SPublished {
    std::int32_t id = 0;
    // What the copy was made from: the link's values then, and the range's
    // minimum, maximum and value bit for bit.
    PARI::TParameterConstPtr link;
    std::array<std::uint32_t, 3> range{};
    PARI::TParameterConstPtr copy;
  };
  const SRange& rangeOver(std::int32_t patternId);

  // The X and Y scales: one each.
  std::array<SAggregated, 2> myAggregated{};
  std::array<SPublished, 2> myPublished{};
};

// The pattern scales X and Y: published fitted to the resolution, with the
// range of the combination scale taken over all patterns.
class COutOpScaleXY : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void scale(std::int32_t id);
  PARI::TParameterConstPtr deriveScaleParameter(std::int32_t id);

  CCombinationRangePublisher myCombinationRange;
};

// The combination scales X and Y: their range taken over all patterns;
// entering the scope clears the make-same flags.
class COutOpCombinationScaleXY : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void deriveCombinationRange(std::int32_t id);

  CCombinationRangePublisher myCombinationRange;
  // SEW_MAKE_SAME_LENGTH and SEW_MAKE_SAME_WIDTH false, made once.
  PARI::TParameterConstPtr myMakeSameLengthOff;
  PARI::TParameterConstPtr myMakeSameWidthOff;
};

// SEW_MAX_SPEED: the main drive's speed restriction follows the pattern's
// speed (in combination mode the current element's), unless restrictions
// are ignored. The same speed is not sent twice in a row; a revocation
// forgets the last one sent, so that it is sent again after it.
class COutOpSewingSpeed : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  // Adapts the speed parameter (replaced in combination mode) and the
  // restriction.
  void reservedOperation2(PARI::TParameterPtr& parameter) override;
  void onNotification(ENotification notification, std::int32_t id) override;
  // Revokes the restriction.
  void prepareExitScope() override;

  std::int32_t getLastSpeed() const noexcept { return myLastSpeed; }
  // The speed a combination element has when the processor gives none.
  static constexpr std::int32_t kCombinationSpeed = 3000;

 private:
  void publishSpeed(std::int32_t id);
  std::int32_t myLastSpeed = 0;
};

// SEW_SEGMENT_CHANGE: the value for the length control mode is written into
// the pattern and each of its segments.
class COutOpSegmentChange : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  // Writes the value into the link of the segment, or (negative segment)
  // of the current pattern and all its segments.
  void setSegmentChange(bool value, std::int32_t segment);

 private:
  // Entering the scope: the value that the length control mode gives.
  void followLengthControlMode();
};

// The presser-foot, needle and stitch-plate recommendations, alternatives
// and accessories: the foot recommendation is worked out anew, the
// length-measurement sensor hears when its foot is possible, and the texts
// are published filtered by the available presser-foot names.
class COutOpSewingToolNotification : public COutOperation {
 public:
  // The sensor is asserted when it has to be told.
  COutOpSewingToolNotification(ISewingController* controller, CSwcLMSSensorCB* lmsSensor);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
  CSwcLMSSensorCB* getItsCSwcLMSSensorCB() const { return myLMSSensorCB; }

 private:
  void checkPresserFootPossible(std::int32_t id);
  void publishToolText(std::int32_t id);
  CSwcLMSSensorCB* myLMSSensorCB;
};

}  // namespace SWC
