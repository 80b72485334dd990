// The combination starter: decides where in the current combination the
// processor starts, and keeps the combination's per-pattern length-control
// flags (SEW_LMS_IS_ACTIVE, SEW_STITCH_COUNTER_IS_ACTIVE,
// SEW_MM_COUNTER_IS_ACTIVE, SEW_MANUAL_IS_ACTIVE) in line with the machine's
// length-control mode. It also offers the general rewind of the processor.
//
// Length-control modes (SEW_LENGTH_CONTROL_MODE): 1 LMS_REPLAY,
// 2 STITCH_COUNTER_RECORDING, 3 STITCH_COUNTER_REPLAY, 4 MANUAL,
// 5 LMS_RECORDING, 6 MM_COUNTER_RECORDING, 7 MM_COUNTER_REPLAY.
//
// States: ROOT -> working (regularSewing | lengthControlMode (sewingLMS |
// sewingManual | sewingStCnt)); they only record the kind of sewing. The
// length-control rewinds are posted (`evSwcReleaseRewind`) and happen after
// the caller's step; the other rewinds happen at once.
//
// Threads: everything runs on the sewing controller's thread ("SWC").
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "parameters/pari/parameter.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "sewing/execution/swc/swc_object.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}
namespace USPI {
class CElementScope;
class IUniversalSewingProcessor;
}  // namespace USPI

namespace SWC {

class ISewingController;

class CSwcCombinationStarter : public TCSI::CObservableReactive, public ASwcObject {
 public:
  // The sewing controller must be given (assertion); every index -1.
  CSwcCombinationStarter(ISewingController* sewingController, oxf::OMThread* thread = nullptr);
  ~CSwcCombinationStarter() override;

  // The processor's `setControlLinkValue`; nothing without a processor or a
  // parameter; a refusal is traced.
  virtual void setControlLinkValue(const PARI::TParameterPtr& aParameter,
                                   const USPI::CElementScope* scope, bool notifyObservers,
                                   bool notifyLink, bool force, std::int32_t layer);

  // Starts the statechart; warns and answers false when that fails.
  bool startBehavior() override;

  // The general rewind: moves to the processor position, rewinds,
  // initialises (no action given) or triggers processing, resets the sewing
  // worker and, when a tie-up is due, sets no tie-up stitches; answers the
  // result of that last step, else false.
  bool rewindAndInitialise(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                           bool flag);
  // Rewinds at the current element: 0 the whole combination, 1 the pattern,
  // 2 the segment, 3 the action. Answers the rewind's result for those, the
  // kind itself for any other kind (which rewinds nothing).
  std::int32_t startCombination(std::int32_t kind);
  void rewindToFirstPattern();
  // Post the rewind to the feature's pattern; without one, warn and post the
  // rewind to the first pattern.
  void rewindToLMSPattern();
  void rewindToManualPattern();
  void rewindToMmCounterPattern();
  void rewindToStitchCounterPattern();
  void saveLengthControlMode();
  void restoreLengthControlMode();
  // Finds the pattern of each feature and publishes the four flags.
  void analyseLengthControlPatterns();
  // Sets and publishes the four flags for the mode (a null mode parameter
  // is an assertion failure).
  void applyLengthControlMode(const PARI::TParameterConstPtr& modeParameter);
  bool hasLMSPattern() const noexcept { return myLMSPatternIndex >= 0; }
  bool hasManualPattern() const noexcept { return myManualPatternIndex >= 0; }
  bool hasMmCounterPattern() const noexcept { return myMmCounterPatternIndex >= 0; }
  bool hasStitchCounterPattern() const noexcept { return myStitchCounterPatternIndex >= 0; }
  void clearCurrentLengthControlPattern();
  void clearLengthControlPatterns();
  void enterLengthControlMode();
  void leaveLengthControlMode();
  void enterSewingLMS();
  void enterSewingManual();
  void enterSewingStCnt();

  // The pattern that the last length-control rewind chose (-1: none).
  std::int32_t getCurrentLengthControlPatternIndex() const noexcept {
    return myCurrentLengthControlPatternIndex;
  }
  std::int32_t getSavedLengthControlMode() const noexcept { return mySavedLengthControlMode; }
  ISewingController* getItsISewingController() const noexcept { return itsISewingController; }

 private:
  class CRoot;
  class CWorking;
  class CLeaf;
  class CLengthControlMode;

  USPI::IUniversalSewingProcessor* processor() const;
  // The active leaf: where the release-rewind's return "with history" ends.
  oxf::OMState& activeLeaf() const;
  // The pattern index kept for a feature (LMS, stitch counter, millimetre
  // counter, manual).
  std::int32_t& featureIndex(std::size_t feature);
  // Queues the event to this statechart; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* event);
  // Posts the rewind to the pattern when it exists, else warns and posts the
  // rewind to pattern 0.
  void rewindToFeaturePattern(std::int32_t patternIndex, const char* failure);

  std::int32_t myCurrentLengthControlPatternIndex = -1;
  std::int32_t mySavedLengthControlMode = -1;
  std::int32_t myLMSPatternIndex = -1;
  std::int32_t myManualPatternIndex = -1;
  std::int32_t myMmCounterPatternIndex = -1;
  std::int32_t myStitchCounterPatternIndex = -1;
  ISewingController* itsISewingController;
  // The states, made by the constructor in tree order.
  std::unique_ptr<CRoot> itsRoot;
  std::unique_ptr<CWorking> itsWorking;
  std::unique_ptr<CLeaf> itsRegularSewing;
  std::unique_ptr<CLengthControlMode> itsLengthControlMode;
  std::unique_ptr<CLeaf> itsSewingStCnt;
  std::unique_ptr<CLeaf> itsSewingManual;
  std::unique_ptr<CLeaf> itsSewingLMS;
};

}  // namespace SWC
