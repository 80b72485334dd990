// The out-operations about geometry, feed, reversing, securing stitches and
// pattern shape: each carries what the processor reports of its ids to the
// rest of the machine, mostly through the common path of `COutOperation`
// (fetch the processor's parameter, publish a copy), with its own steps
// before or after it: stitch updates and snapshots, the tapering length
// fitted to the stitch length, the balances reset with the pattern offset,
// the darning length kept equal to the cutting-space length, the feed dog
// lowered for the patterns that need it, the securing chain told that its
// stitches are done, and the combination rewound after a mirroring.
//
// "Valid" below means the processor has the parameter and it holds a value
// in the temporary layer (or a lower one). Without a processor the own
// steps do nothing and the common path traces what it cannot fetch.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "sewing/execution/swc/out_operation.h"

namespace SWC {

class CStitchManager;
class CSwcCombinationStarter;
class CSwcFunctionChainSecuring;

// SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE (state output): a baseline
// that moved by 0.001 or more refreshes the combination's snapshot.
class COutOpBaselinePosition : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void checkBaseline();
  double myLastBaselinePosition = 0.0;
};

// SEW_OFFSET_X: the offset reaches the thread tension, the stitch and the
// snapshot and is published before the common path.
class COutOpOffsetX : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void applyOffset();
};

// The change-pattern offsets (X, Y) and their balances: without an offset
// the balances are reset to 0 and published without value.
class COutOpChangePatternOffset : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  // True when offset X or Y is valid and not 0; otherwise resets both
  // balances and answers false.
  bool checkOffset();
  // A scope or value change of the id: the offsets check first, the
  // balances only with an offset; then the snapshot and the common path.
  void changeOffset(ENotification notification, std::int32_t id);
  void enterScope(std::int32_t id);
  void exitScope(std::int32_t id);
  // The balances X and Y at 0, as written to reset them.
  std::array<PARI::TParameterConstPtr, 2> myBalanceZeros;
};

// An out-operation whose change, scope-entry and scope-exit handlers run
// the common path only when its gate lets them (the change handlers both
// take the common value-change path).
class COutOpGatedByFabricFeedX : public COutOperation {
 public:
  using COutOperation::COutOperation;
  void onNotification(ENotification notification, std::int32_t id) override;

 protected:
  // Does the class's own steps; false (nothing done) without fabric feed X.
  virtual bool passGate(std::int32_t id) = 0;
};

// SEW_DISTORTION_X: only with fabric feed X; a distortion means sideways
// motion and no declutching.
class COutOpDistortionX : public COutOpGatedByFabricFeedX {
 public:
  using COutOpGatedByFabricFeedX::COutOpGatedByFabricFeedX;
  const char* getOperationName() const override;

 protected:
  bool passGate(std::int32_t id) override;
};

// SEW_BALANCE_X: only with fabric feed X.
class COutOpBalanceX : public COutOpGatedByFabricFeedX {
 public:
  using COutOpGatedByFabricFeedX::COutOpGatedByFabricFeedX;
  const char* getOperationName() const override;

 protected:
  bool passGate(std::int32_t id) override;
};

// SEW_PATTERN_CUTTING_SPACE_WIDTH: published fitted to the resolution.
class COutOpPatternCuttingSpaceWidth : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void publishFitted();
};

// SEW_PATTERN_TAPERING_LENGTH: kept a multiple of the stitch length and no
// shorter than the two tapered segments with one stitch between them.
class COutOpPatternTaperingLength : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  // The stitch length when the processor gives none.
  static constexpr double kDefaultStitchLength = 0.3;

 private:
  void recalculateTapering();
  void updateAll();
};

// SEW_UPPER_FEED_Y_FACTOR / _OFFSET: the stitch and the combination's
// snapshot follow.
class COutOpUpperFeedY : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
};

// The pattern and combination orientation angles: only with fabric feed X;
// the angle reaches the coordinate distributor and the thread tension.
class COutOpOrientationAngle : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  bool getCombinationAngleFlag() const noexcept { return myCombinationAngleFlag; }

 private:
  // False without fabric feed X (nothing done).
  bool applyAngle(std::int32_t id);
  bool myCombinationAngleFlag = false;
};

// SEW_BACK_STEPPING: the command supplier switches back stepping.
class COutOpBackStepping : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void applyBackStepping(bool updateStitch);
};

// SEW_TEMPORARY_REVERSE_Y: the stitch and the snapshot follow.
class COutOpTemporaryReverseSewing : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void updateReverse();
};

// SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE (state output): asks the feed dog's
// owner to lower the feed dog while a pattern needs it, to raise it when
// the scope is left.
class COutOpPatternNeedsFeedDogInactive : public COutOperation,
                                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

  bool getFeedDogWasUpAtEntry() const noexcept { return myFeedDogWasUpAtEntry; }
  bool getFeedDogWasUp() const noexcept { return myFeedDogWasUp; }

 private:
  void requestFeedDog(bool atEntry);
  bool myFeedDogWasUpAtEntry = true;
  bool myFeedDogWasUp = false;
};

// KLV_INSERT_SECURING_STITCHES: securing stitches of the KLV foot, in silent
// mode while they run.
class COutOpInsertKLVSecuringStitches : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  void applyLink();
};

// SEW_FUNCTION_CHAIN_IS_ACTIVE: the mark going false tells the securing
// chain that the processor sewed its stitches; nothing is published.
class COutOpFunctionChainIsActive : public COutOperation {
 public:
  // Takes the controller's securing chain; a missing chain is an assertion
  // failure when the chain has to be told.
  explicit COutOpFunctionChainIsActive(ISewingController* controller);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
  CSwcFunctionChainSecuring* getItsChain() const { return itsChain; }

 private:
  CSwcFunctionChainSecuring* itsChain;
};

// SEW_INSERT_SECURING_STITCHES in single mode: the processor secures by
// itself, so the securing chain is off while the link is true.
class COutOpInsertSecuringStitchesInSingleMode : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;
};

// SEW_STITCH_DENSITY: the stitch manager post-processes the combination.
class COutOpStitchDensity : public COutOperation {
 public:
  explicit COutOpStitchDensity(ISewingController* controller);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  CStitchManager* itsCStitchManager;
};

// SEW_ELONGATION_FACTOR / SEW_ELONGATION_SIZE_FACTOR: the stitch manager
// post-processes the combination.
class COutOpElongation : public COutOperation {
 public:
  explicit COutOpElongation(ISewingController* controller);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  CStitchManager* itsCStitchManager;
};

// The vertical mirrors of combination, pattern and segment: the
// combination is rewound to the start of the mirrored element.
class COutOpMirrorVertical : public COutOperation {
 public:
  explicit COutOpMirrorVertical(ISewingController* controller);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// The horizontal mirrors: pattern and segment mirrors rewind to the start
// of their element; the X offset is published as the processor has it.
class COutOpMirrorHorizontal : public COutOperation {
 public:
  explicit COutOpMirrorHorizontal(ISewingController* controller);
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// SEW_PATTERN_CUTTING_SPACE_LENGTH: on a darning pattern the darning length
// takes the cutting-space length's layer values and is published instead.
class COutOpPatternCuttingSpaceLength : public COutOperation {
 public:
  using COutOperation::COutOperation;
  const char* getOperationName() const override;
  void onNotification(ENotification notification, std::int32_t id) override;

 private:
  // Copies the cutting-space length into the darning length when the
  // pattern has one; answers the id to publish.
  std::int32_t copyToDarningLength();
};

}  // namespace SWC
