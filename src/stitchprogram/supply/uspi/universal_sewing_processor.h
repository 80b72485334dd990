// `IUniversalSewingProcessor`: the one object through which the sewing
// controller and stitch execution reach the whole stitch supply, and
// `CElementScope`, the address of an element of the loaded combination.
//
// The facade keeps no logic of its own on most operations: each passes to one
// of three process-wide components, the command supplier (the next stitch,
// securing and tie-up stitches, back-stepping), the processor adapter
// (parameters, positions, titles and processing of the loaded combination) or
// the stitch manager (selecting and editing combinations and patterns,
// securing-stitch data, elongation, export). In the other direction the
// stitch supply calls the sewing controller only through the user callback
// that the controller registers here, and the processor reports parameter
// changes to the observers the controller adds here.
//
// Addresses. An element is given by its pattern, segment and action index; -1
// (any negative value) means the level is not given. Where no level is given
// at all, or no scope, the element where the processor stands is meant.
//
// Every operation is called on the sewing controller's thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"
#include "storage/sddi/logic_device.h"
#include "stitchprogram/supply/uspi/rez_dual_layered_command.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_parameter_observer.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"

namespace USPI {

// The address of an element of the loaded combination; every index -1 at
// construction.
class CElementScope {
 public:
  CElementScope() = default;
  CElementScope(std::int32_t pattern, std::int32_t segment, std::int32_t action)
      : itsActionIndex(action), itsPatternIndex(pattern), itsSegmentIndex(segment) {}

  // No level given: the element where the processor stands.
  bool isCurrentElement() const noexcept {
    return itsActionIndex < 0 && itsCombinationIndex < 0 && itsPatternIndex < 0 &&
           itsSegmentIndex < 0;
  }

  std::int32_t itsActionIndex = -1;
  std::int32_t itsCombinationIndex = -1;
  std::int32_t itsPatternIndex = -1;
  std::int32_t itsSegmentIndex = -1;
};

class IUniversalSewingProcessor {
 public:
  virtual ~IUniversalSewingProcessor() = default;

  // ---- in slot order ----
  virtual bool restartCombinationIfBackStepping() = 0;
  virtual bool stopTieUpStitches(double& firstEndValue, double& secondEndValue) = 0;
  virtual void prepareIfHistoryEmpty() = 0;
  // The third argument is not used.
  virtual void clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                                   std::int32_t unused) = 0;
  virtual void resetParameterLayer(std::int32_t layer, std::int32_t mask) = 0;
  virtual bool applyConnectingStitches(const PARI::TParameterConstPtr& changed) = 0;
  virtual void switchToCombinationMode() = 0;
  virtual std::int32_t switchToSingleMode() = 0;
  // Test commands of types 20 and 21 (see the facade); always none.
  virtual TDualLayeredCommandPtr cycleTestCommand(const TDualLayeredCommandPtr& command) = 0;
  virtual TDualLayeredCommandPtr cycleTestCommand2(const TDualLayeredCommandPtr& command) = 0;
  virtual TDualLayeredCommandPtr cycleTestCommand3(const TDualLayeredCommandPtr& command) = 0;
  virtual TDualLayeredCommandPtr cycleTestCommand4(const TDualLayeredCommandPtr& command) = 0;
  // The control input of the id at the element (see Addresses); the flag
  // selects its saved view.
  virtual PARI::TParameterConstPtr getParameter(std::int32_t id, std::int32_t pattern,
                                                std::int32_t segment, std::int32_t action,
                                                bool saved) = 0;
  virtual void getPositionText(std::string& text, std::int32_t pattern, std::int32_t segment,
                               std::int32_t action) = 0;
  virtual std::uint16_t getCombinationObjectId() = 0;
  virtual void getCombinationValue(std::int32_t& first, std::int32_t& second, bool flag) = 0;
  virtual bool getCombinationTitle(std::string& title) = 0;
  virtual void getCurrentPatternTitle(std::string& title) = 0;
  virtual std::int32_t getCurrentPosition(std::int32_t& pattern, std::int32_t& segment,
                                          std::int32_t& action) = 0;
  virtual void applyIteratorValue(std::int32_t value) = 0;
  virtual void getCurrentSegmentTitle(std::string& title) = 0;
  virtual PARI::TParameterConstPtr getControlInputParameter(std::int32_t id) = 0;
  virtual bool getMaxDifferenceCoords(float& a1, float& a2, float& a3, float& a4, float& a5,
                                      float& a6, float& a7, float& a8, float& a9, float& a10,
                                      float& a11, float& a12) = 0;
  virtual TDualLayeredCommandPtr createRezDualLayeredCommand(std::int32_t type, double absoluteX,
                                                             double xDistanceToNextAbsX,
                                                             double fabricFeedY,
                                                             double fabricFeedX) = 0;
  // The stitch after the one being executed; a sew command of all 0.0 when
  // the supply has none.
  virtual TDualLayeredCommandPtr getNextRezDualLayeredCommand(
      const TDualLayeredCommandPtr& executing) = 0;
  virtual bool getCurrentChildCounts(std::int32_t& patterns, std::int32_t& segments,
                                     std::int32_t& actions) = 0;
  // The loop-marker patterns around the indexes and the last pattern index.
  virtual bool getPatternGroupBounds(std::int32_t& previous, std::int32_t& next,
                                     std::int32_t& last) = 0;
  virtual bool getCommonPresserFootRecommendation(std::string& recommendation) = 0;
  virtual PARI::TParameterPtr getParameterAtPosition(std::int32_t pattern, std::int32_t segment,
                                                     std::int32_t action, std::int32_t id) = 0;
  virtual PARI::TParameterPtr getStateOutputParameter(std::int32_t id, std::int32_t pattern,
                                                      std::int32_t segment,
                                                      std::int32_t action) = 0;
  virtual bool getUpdatedRezDualLayeredCommands(TDualLayeredCommandPtr& previous,
                                                TDualLayeredCommandPtr& last, bool shifted,
                                                const TDualLayeredCommandPtr& executing,
                                                std::int32_t parameterId, bool flag) = 0;
  // The display stitches of the combination, a pattern or a segment. The
  // two differences are left as the caller gave them.
  virtual bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                       MSBI::CSewCombinationStitches& stitches,
                                       const PARI::TParameterConstPtr& range, bool& inRange,
                                       float& firstDifference, float& secondDifference) = 0;
  virtual void applyBackSteppingParameter(std::int32_t parameterId) = 0;
  virtual bool patternHasSewingModeParameter(std::int32_t pattern) = 0;
  virtual bool hasSidewaysMotion(bool currentPatternOnly) = 0;
  virtual void applyTieUpStitchParameter(const PARI::TParameterConstPtr& parameter) = 0;
  virtual void clearHistory() = 0;
  virtual bool isSecondActionOfFirstSegment() = 0;
  virtual bool isCombinationEmpty() = 0;
  virtual std::int32_t getCommandIteratorPosition(std::int32_t& pattern, std::int32_t& segment,
                                                  std::int32_t& action) = 0;
  virtual bool hasMoveCommands() = 0;
  virtual bool isCombinationReady() = 0;
  virtual bool combinationHasSidewaysMotion() = 0;
  virtual bool evaluateCombination() = 0;
  virtual void loadAndInsertPattern(const SDDI::TCatalogReaderPtr& reader,
                                    std::int32_t patternIndex) = 0;
  virtual void replacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t position) = 0;
  virtual bool loadUserStitchData(const SDDI::TCatalogReaderPtr& reader) = 0;
  virtual void restartRegularSewing(std::int32_t patternIndex, bool rebuild) = 0;
  virtual void compileSecuringStitchData() = 0;
  virtual bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() = 0;
  virtual bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() = 0;
  virtual void resetSecuringStitchData() = 0;
  virtual bool applyElongationToCurrentCombination() = 0;
  virtual std::int32_t process(bool fromStart) = 0;
  virtual bool prepareCommandListAtCurrentPosition() = 0;
  virtual bool addControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual bool addStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual void setItsIUniversalSewingProcessorUserCB(IUniversalSewingProcessorUserCB* callback) = 0;
  virtual void insertSecuringStitchesOnDemand(const TDualLayeredCommandPtr& executing,
                                              const TDualLayeredCommandPtr& resumeFrom,
                                              const PARI::TParameterConstPtr& mode) = 0;
  virtual void notifySupplier(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
  virtual void insertSecuringStitchesBeforeThreadCutter(
      const TDualLayeredCommandPtr& executing) = 0;
  virtual void startTieUpStitches(const TDualLayeredCommandPtr& resumeFrom) = 0;
  virtual void reselectCombination() = 0;
  virtual std::int32_t removePattern(std::int32_t position) = 0;
  virtual void reset() = 0;
  virtual void resetStoredSettings(std::int32_t scope) = 0;
  virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                      bool silent) = 0;
  virtual void restartCombination() = 0;
  virtual bool saveCombination(const SDDI::TCatalogWriterPtr& writer) = 0;
  virtual void exportSewnStitches(bool nameFromCombination) = 0;
  virtual void noStitchManagerOperation() = 0;
  virtual void saveSettings() = 0;
  // Sets the range of the control link at the scope (see Addresses; no scope
  // is the current element).
  virtual bool setParameter(const PARI::TParameterPtr& parameter, const CElementScope* scope,
                            bool notifyObservers, bool notifyLink, bool force) = 0;
  // Sets the value of the control link at the scope.
  virtual bool setControlLinkValue(const PARI::TParameterPtr& parameter,
                                   const CElementScope* scope, bool notifyObservers,
                                   bool notifyLink, bool force, std::int32_t layer) = 0;
  virtual void setProcessorOption(bool on) = 0;
  virtual void setMaxHistoryStitches(std::int32_t count) = 0;
  virtual void resetWithMode(bool observeBreakLinks) = 0;
  virtual void doNothing() = 0;
  virtual void updateSegmentLengthMeasurement(std::int32_t pattern, std::int32_t segment) = 0;
  virtual bool setAnchorCommand(const TDualLayeredCommandPtr& command) = 0;
  virtual std::int32_t storeCombinationSettings() = 0;
  virtual bool removeControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  virtual bool removeStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) = 0;
  // The argument is not used.
  virtual void clearItsIUniversalSewingProcessorUserCB(IUniversalSewingProcessorUserCB* unused) = 0;
  virtual void addSegmentLength(float length) = 0;
  virtual bool restoreSavedGenerator() = 0;
  virtual void selectRegularGenerator(bool keepSaved) = 0;
  virtual void selectAddOnGenerator() = 0;
  virtual void selectTieUpGenerator(const TDualLayeredCommandPtr& resumeFrom) = 0;

  // ---- asked by stitch execution's in- and out-operations ----
  // The stitch length (mm) the processor works with, into `length`; a
  // processor that has none leaves it as given.
  virtual void getStitchLength(double& length) = 0;
  // The stitch manager refreshes its view of the current combination.
  virtual void updateStitchManager() = 0;
  // Whether the processor stands on the last element of the current segment
  // (on its first when the segment has none).
  virtual bool isAtSegmentEnd() = 0;

  // ---- the per-stitch path's requests to the command supplier ----
  // Forgets a feed the supplier still holds for the next stitch.
  virtual void clearPendingFeed() = 0;
  // Whether the loaded stitches need the needle-bar clutch.
  virtual bool isNeedleBarClutchInvolved() = 0;
  // Whether fabric feed X may use its whole range whatever the stitch.
  virtual bool isFabricFeedXRangeUnrestricted() = 0;
  // Tie-up stitches after `executing`; sewing resumes from `resumeFrom`.
  virtual void insertTieUpStitches(const TDualLayeredCommandPtr& executing,
                                   const TDualLayeredCommandPtr& resumeFrom, std::int32_t count) = 0;
  // The last command executed (with its penetration X) and the one in
  // progress.
  virtual void handOverLastCommand(const TDualLayeredCommandPtr& last,
                                   const TDualLayeredCommandPtr& current, std::int32_t count) = 0;
  virtual void prepareTieUpStitches(const TDualLayeredCommandPtr& last) = 0;
  virtual void releaseDedicatedTieUpStitches(std::int32_t count, const TDualLayeredCommandPtr& last) = 0;
  // The supplier's mark: set while it has handed out stitches that the
  // per-stitch path has not yet confirmed.
  virtual bool getSupplierState() = 0;
  virtual void setSupplierMark(bool mark) = 0;
};

}  // namespace USPI
