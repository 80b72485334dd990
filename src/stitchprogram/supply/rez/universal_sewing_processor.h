// `CUniversalSewingProcessor`: the sewing processor's facade (see
// stitchprogram/supply/uspi/universal_sewing_processor.h), and
// `CUniversalSewingProcessorMGR`, the subsystem manager that owns it.
//
// The facade passes each operation to the command supplier, the processor
// adapter or the stitch manager, the three process-wide components it was
// given. What it does itself: choosing the plain or the addressed form of
// the parameter operations by the scope, the default sew command when the
// supply has no next stitch, the loop-marker bounds of a pattern group, the
// registration of the user callback, the cycle test commands, and the
// resume where sewing stood: a rewind to the action where the processor
// stands, when the last stitch was handed out from there, leaves the
// processor as it is and has the supplier hand that stitch out once more
// (it waits at the machine: its feed and penetration are still to come).
//
// Components. Made by the manager, the facade takes the process's adapter,
// stitch manager and command supplier (making them on first request) and
// deletes them when it goes. A facade made over given components uses them
// and owns none; a missing stitch manager leaves the operations it serves
// doing nothing and answering false, 0 or none.
//
// The manager is made once at start-up on the main thread, before the sewing
// controller's thread runs; every operation of the facade is then called on
// that thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"

namespace REZ {

class CUniversalSewingProcessorCB;
class IRezCommandSupplier;
class IRezProcessor;
class IRezStitchManager;

class CUniversalSewingProcessor final : public USPI::IUniversalSewingProcessor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cuniversalsewingprocessor";

  // Over the process's components (the holder must be given).
  explicit CUniversalSewingProcessor(CUniversalSewingProcessorCB* holder);
  // Over the given components, none of them owned; any but the holder may be
  // missing.
  CUniversalSewingProcessor(CUniversalSewingProcessorCB* holder, IRezCommandSupplier* supplier,
                            IRezProcessor* adapter, IRezStitchManager* stitchManager);
  ~CUniversalSewingProcessor() override;
  CUniversalSewingProcessor(const CUniversalSewingProcessor&) = delete;
  CUniversalSewingProcessor& operator=(const CUniversalSewingProcessor&) = delete;

  bool restartCombinationIfBackStepping() override;
  bool stopTieUpStitches(double& firstEndValue, double& secondEndValue) override;
  void prepareIfHistoryEmpty() override;
  void clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                           std::int32_t unused) override;
  void resetParameterLayer(std::int32_t layer, std::int32_t mask) override;
  bool applyConnectingStitches(const PARI::TParameterConstPtr& changed) override;
  void switchToCombinationMode() override;
  std::int32_t switchToSingleMode() override;
  USPI::TDualLayeredCommandPtr cycleTestCommand(const USPI::TDualLayeredCommandPtr& c) override;
  USPI::TDualLayeredCommandPtr cycleTestCommand2(const USPI::TDualLayeredCommandPtr& c) override;
  USPI::TDualLayeredCommandPtr cycleTestCommand3(const USPI::TDualLayeredCommandPtr& c) override;
  USPI::TDualLayeredCommandPtr cycleTestCommand4(const USPI::TDualLayeredCommandPtr& c) override;
  PARI::TParameterConstPtr getParameter(std::int32_t id, std::int32_t pattern,
                                        std::int32_t segment, std::int32_t action,
                                        bool saved) override;
  void getPositionText(std::string& text, std::int32_t pattern, std::int32_t segment,
                       std::int32_t action) override;
  std::uint16_t getCombinationObjectId() override;
  void getCombinationValue(std::int32_t& first, std::int32_t& second, bool flag) override;
  bool getCombinationTitle(std::string& title) override;
  void getCurrentPatternTitle(std::string& title) override;
  std::int32_t getCurrentPosition(std::int32_t& pattern, std::int32_t& segment,
                                  std::int32_t& action) override;
  void applyIteratorValue(std::int32_t value) override;
  void getCurrentSegmentTitle(std::string& title) override;
  PARI::TParameterConstPtr getControlInputParameter(std::int32_t id) override;
  bool getMaxDifferenceCoords(float& a1, float& a2, float& a3, float& a4, float& a5, float& a6,
                              float& a7, float& a8, float& a9, float& a10, float& a11,
                              float& a12) override;
  USPI::TDualLayeredCommandPtr createRezDualLayeredCommand(std::int32_t type, double absoluteX,
                                                           double xDistanceToNextAbsX,
                                                           double fabricFeedY,
                                                           double fabricFeedX) override;
  USPI::TDualLayeredCommandPtr getNextRezDualLayeredCommand(
      const USPI::TDualLayeredCommandPtr& executing) override;
  bool getCurrentChildCounts(std::int32_t& patterns, std::int32_t& segments,
                             std::int32_t& actions) override;
  bool getPatternGroupBounds(std::int32_t& previous, std::int32_t& next,
                             std::int32_t& last) override;
  bool getCommonPresserFootRecommendation(std::string& recommendation) override;
  PARI::TParameterPtr getParameterAtPosition(std::int32_t pattern, std::int32_t segment,
                                             std::int32_t action, std::int32_t id) override;
  PARI::TParameterPtr getStateOutputParameter(std::int32_t id, std::int32_t pattern,
                                              std::int32_t segment, std::int32_t action) override;
  bool getUpdatedRezDualLayeredCommands(USPI::TDualLayeredCommandPtr& previous,
                                        USPI::TDualLayeredCommandPtr& last, bool shifted,
                                        const USPI::TDualLayeredCommandPtr& executing,
                                        std::int32_t parameterId, bool flag) override;
  bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                               MSBI::CSewCombinationStitches& stitches,
                               const PARI::TParameterConstPtr& range, bool& inRange,
                               float& firstDifference, float& secondDifference) override;
  void applyBackSteppingParameter(std::int32_t parameterId) override;
  bool patternHasSewingModeParameter(std::int32_t pattern) override;
  bool hasSidewaysMotion(bool currentPatternOnly) override;
  void applyTieUpStitchParameter(const PARI::TParameterConstPtr& parameter) override;
  void clearHistory() override;
  bool isSecondActionOfFirstSegment() override;
  bool isCombinationEmpty() override;
  std::int32_t getCommandIteratorPosition(std::int32_t& pattern, std::int32_t& segment,
                                          std::int32_t& action) override;
  bool hasMoveCommands() override;
  bool isCombinationReady() override;
  bool combinationHasSidewaysMotion() override;
  bool evaluateCombination() override;
  void loadAndInsertPattern(const SDDI::TCatalogReaderPtr& reader,
                            std::int32_t patternIndex) override;
  void replacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t position) override;
  bool loadUserStitchData(const SDDI::TCatalogReaderPtr& reader) override;
  void restartRegularSewing(std::int32_t patternIndex, bool rebuild) override;
  void compileSecuringStitchData() override;
  bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() override;
  bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() override;
  void resetSecuringStitchData() override;
  bool applyElongationToCurrentCombination() override;
  std::int32_t process(bool fromStart) override;
  bool prepareCommandListAtCurrentPosition() override;
  bool addControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  bool addStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  void setItsIUniversalSewingProcessorUserCB(USPI::IUniversalSewingProcessorUserCB* cb) override;
  void insertSecuringStitchesOnDemand(const USPI::TDualLayeredCommandPtr& executing,
                                      const USPI::TDualLayeredCommandPtr& resumeFrom,
                                      const PARI::TParameterConstPtr& mode) override;
  void notifySupplier(std::int32_t first, std::int32_t second, std::int32_t third) override;
  void insertSecuringStitchesBeforeThreadCutter(
      const USPI::TDualLayeredCommandPtr& executing) override;
  void startTieUpStitches(const USPI::TDualLayeredCommandPtr& resumeFrom) override;
  void reselectCombination() override;
  std::int32_t removePattern(std::int32_t position) override;
  void reset() override;
  void resetStoredSettings(std::int32_t scope) override;
  bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
              bool silent) override;
  void restartCombination() override;
  bool saveCombination(const SDDI::TCatalogWriterPtr& writer) override;
  void exportSewnStitches(bool nameFromCombination) override;
  void noStitchManagerOperation() override;
  void saveSettings() override;
  bool setParameter(const PARI::TParameterPtr& parameter, const USPI::CElementScope* scope,
                    bool notifyObservers, bool notifyLink, bool force) override;
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, const USPI::CElementScope* scope,
                           bool notifyObservers, bool notifyLink, bool force,
                           std::int32_t layer) override;
  void setProcessorOption(bool on) override;
  void setMaxHistoryStitches(std::int32_t count) override;
  void resetWithMode(bool observeBreakLinks) override;
  void doNothing() override {}
  void updateSegmentLengthMeasurement(std::int32_t pattern, std::int32_t segment) override;
  bool setAnchorCommand(const USPI::TDualLayeredCommandPtr& command) override;
  std::int32_t storeCombinationSettings() override;
  bool removeControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  bool removeStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  void clearItsIUniversalSewingProcessorUserCB(USPI::IUniversalSewingProcessorUserCB*) override;
  void addSegmentLength(float length) override;
  bool restoreSavedGenerator() override;
  void selectRegularGenerator(bool keepSaved) override;
  void selectAddOnGenerator() override;
  void selectTieUpGenerator(const USPI::TDualLayeredCommandPtr& resumeFrom) override;
  // The length of the last stitch the machine executed with a length (its
  // feed, as stitch execution reports it through `addSegmentLength`), or the
  // length as given before the first.
  void getStitchLength(double& length) override;
  // The stitch manager selects the current combination anew and rewinds to
  // the current pattern (`reselectCombination`), so that what it made of the
  // combination follows a change of it.
  void updateStitchManager() override;
  bool isAtSegmentEnd() override;
  void clearPendingFeed() override;
  bool isNeedleBarClutchInvolved() override;
  bool isFabricFeedXRangeUnrestricted() override;
  void insertTieUpStitches(const USPI::TDualLayeredCommandPtr& executing,
                           const USPI::TDualLayeredCommandPtr& resumeFrom, std::int32_t count) override;
  void handOverLastCommand(const USPI::TDualLayeredCommandPtr& last,
                           const USPI::TDualLayeredCommandPtr& current, std::int32_t count) override;
  void prepareTieUpStitches(const USPI::TDualLayeredCommandPtr& last) override;
  void releaseDedicatedTieUpStitches(std::int32_t count, const USPI::TDualLayeredCommandPtr& last) override;
  bool getSupplierState() override;
  void setSupplierMark(bool mark) override;

 private:
  // Where the processor's command iterator stood once the supplier handed
  // out its last stitch; -1 for none.
  struct SPosition {
    std::int32_t pattern = -1;
    std::int32_t segment = -1;
    std::int32_t action = -1;
    bool operator==(const SPosition&) const = default;
  };
  // A rewind to the action where the last stitch was handed out, with the
  // processor still standing there, resumes sewing with that stitch.
  bool resumesWithWaitingStitch(const SPosition& target);
  // What every rewind does to the temporary breaks: each that exists is 0.
  void clearTemporaryBreaks();

  CUniversalSewingProcessorCB* itsCUniversalSewingProcessorCB;
  IRezCommandSupplier* itsIRezCommandSupplier;
  IRezProcessor* itsIRezProcessor;
  IRezStitchManager* itsIRezStitchManager;
  bool ownsComponents_;
  SPosition waitingAt_;
  // The last stitch length reported (mm, without its sign); 0 for none.
  double stitchLength_ = 0.0;
};

class CUniversalSewingProcessorMGR final : public USPI::IUniversalSewingProcessorMGR {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cuniversalsewingprocessormgr";

  // Makes the callback holder, then the facade over the process's components.
  CUniversalSewingProcessorMGR();
  // The facade first, then the holder.
  ~CUniversalSewingProcessorMGR() override;
  CUniversalSewingProcessorMGR(const CUniversalSewingProcessorMGR&) = delete;
  CUniversalSewingProcessorMGR& operator=(const CUniversalSewingProcessorMGR&) = delete;

  USPI::IUniversalSewingProcessor* getUniversalSewingProcessor() override;

 private:
  std::unique_ptr<CUniversalSewingProcessorCB> itsHolder;
  std::unique_ptr<CUniversalSewingProcessor> itsFacade;
};

}  // namespace REZ
