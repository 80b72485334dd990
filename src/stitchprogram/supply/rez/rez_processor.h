// The processor adapter: how the sewing processor's facade reaches the stitch
// program processor. Most operations pass straight to the processor; the
// others answer questions about the loaded combination by walking its tree
// (combination, patterns, segments, actions): titles, the current position,
// neighbouring loop-marker patterns, the presser-foot recommendation common
// to all patterns, the coordinate ranges of the patterns and whether the
// combination moves the fabric sideways.
//
// The adapter also makes the error handler of the sewing processor and
// registers it with the package's error manager, so that the faults of the
// tree and the processor reach the trace and the exception path from then on.
//
// Terms. The combination is the processor's current one (none when nothing is
// loaded); the current position is the pattern, segment and action index of
// the processor's element position, -1 where there is none; a pattern's type
// is its `SEW_PATTERN_TYPE`. A missing child at any level ends a walk at the
// last element reached.
//
// One adapter per process (`getInstance`, `deleteInstance`), used on the
// sewing controller's thread only; it keeps no state of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_parameter_observer.h"

namespace REZ {

class CSwcREZErrorHandler;
class IErrorManager;
class IProcessor;

class IRezProcessor {
 public:
  virtual ~IRezProcessor() = default;

  // ---- in slot order ----
  virtual bool addControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) = 0;
  virtual bool addStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) = 0;
  virtual void deleteInstance() = 0;
  // The control input in force where the processor stands, searched upwards;
  // the flag selects its saved view.
  virtual PARI::TParameterConstPtr getParameter(std::int32_t id, bool saved) = 0;
  // The addressed element's own control input only.
  virtual PARI::TParameterConstPtr getElementParameter(std::int32_t id, std::int32_t pattern,
                                                       std::int32_t segment, std::int32_t action,
                                                       bool saved) = 0;
  virtual void getPositionText(std::string& text, std::int32_t pattern, std::int32_t segment,
                               std::int32_t action) = 0;
  // Both receive the combination's speed limit; untouched without one.
  virtual void getCombinationValue(std::int32_t& first, std::int32_t& second, bool flag) = 0;
  virtual bool getCombinationTitle(std::string& title) = 0;
  virtual void getCurrentPatternTitle(std::string& title) = 0;
  virtual std::int32_t getCurrentPosition(std::int32_t& pattern, std::int32_t& segment,
                                          std::int32_t& action) = 0;
  virtual void applyIteratorValue(std::int32_t value) = 0;
  virtual void getCurrentSegmentTitle(std::string& title) = 0;
  // Loop markers (pattern type 35): see the .cpp.
  virtual bool findPreviousPatternOfType35(std::int32_t& index) = 0;
  virtual bool findNextPatternOfType35(std::int32_t& index) = 0;
  virtual PARI::TParameterConstPtr getControlInputParameter(std::int32_t id) = 0;
  // a4 to a7 are not used; see the .cpp for the others.
  virtual bool getMaxDifferenceCoords(float& a1, float& a2, float& a3, float& a4, float& a5,
                                      float& a6, float& a7, float& a8, float& a9, float& a10,
                                      float& a11, float& a12) = 0;
  virtual bool getCurrentChildCounts(std::int32_t& patterns, std::int32_t& segments,
                                     std::int32_t& actions) = 0;
  virtual bool getCommonPresserFootRecommendation(std::string& recommendation) = 0;
  virtual PARI::TParameterPtr getParameterAtPosition(std::int32_t pattern, std::int32_t segment,
                                                     std::int32_t action, std::int32_t id) = 0;
  virtual bool checkPosition(std::int32_t first, std::int32_t second, std::int32_t third) = 0;
  virtual PARI::TParameterPtr getStateOutputParameter(std::int32_t id) = 0;
  virtual PARI::TParameterPtr getElementStateOutputParameter(std::int32_t id,
                                                             std::int32_t pattern,
                                                             std::int32_t segment,
                                                             std::int32_t action) = 0;
  virtual bool getLastPatternIndex(std::int32_t& index) = 0;
  virtual bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                       MSBI::CSewCombinationStitches& stitches,
                                       const PARI::TParameterConstPtr& range, bool& inRange,
                                       float& firstDifference, float& secondDifference) = 0;
  virtual bool patternHasSewingModeParameter(std::int32_t pattern) = 0;
  virtual bool hasSidewaysMotion(bool currentPatternOnly) = 0;
  virtual bool isSecondActionOfFirstSegment() = 0;
  virtual std::int32_t getCommandIteratorPosition(std::int32_t& pattern, std::int32_t& segment,
                                                  std::int32_t& action) = 0;
  virtual bool isCombinationReady() = 0;
  virtual bool combinationHasSidewaysMotion() = 0;
  virtual bool evaluateCombination() = 0;
  virtual std::int32_t process(bool fromStart) = 0;
  virtual bool removeControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) = 0;
  virtual bool removeStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) = 0;
  virtual void reset() = 0;
  // False unless the combination is processed.
  virtual bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                      bool silent) = 0;
  virtual bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, bool force) = 0;
  virtual bool setElementControlLinkRange(const PARI::TParameterPtr& parameter,
                                          std::int32_t pattern, std::int32_t segment,
                                          std::int32_t action, bool notifyObservers,
                                          bool notifyLink, bool force) = 0;
  virtual bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                                   bool notifyLink, bool force, std::int32_t layer) = 0;
  virtual bool setElementControlLinkValue(const PARI::TParameterPtr& parameter,
                                          std::int32_t pattern, std::int32_t segment,
                                          std::int32_t action, bool notifyObservers,
                                          bool notifyLink, bool force, std::int32_t layer) = 0;
  virtual void setProcessorOption(bool on) = 0;
  virtual void resetWithMode(bool observeBreakLinks) = 0;
  virtual void updateSegmentLengthMeasurement(std::int32_t pattern, std::int32_t segment) = 0;
};

class CRez2003Processor final : public IRezProcessor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cusp2003processor";

  // Made on the first call over the package registry's processor and error
  // manager.
  static CRez2003Processor* getInstance();

  // The processor must be given; the error handler is made and registered
  // with the error manager (which must be given).
  CRez2003Processor(IProcessor* processor, IErrorManager* errorManager);
  ~CRez2003Processor() override;
  CRez2003Processor(const CRez2003Processor&) = delete;
  CRez2003Processor& operator=(const CRez2003Processor&) = delete;

  bool addControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  bool addStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  // Deletes the process's adapter (this one when it is that one).
  void deleteInstance() override;
  PARI::TParameterConstPtr getParameter(std::int32_t id, bool saved) override;
  PARI::TParameterConstPtr getElementParameter(std::int32_t id, std::int32_t pattern,
                                               std::int32_t segment, std::int32_t action,
                                               bool saved) override;
  void getPositionText(std::string& text, std::int32_t pattern, std::int32_t segment,
                       std::int32_t action) override;
  void getCombinationValue(std::int32_t& first, std::int32_t& second, bool flag) override;
  bool getCombinationTitle(std::string& title) override;
  void getCurrentPatternTitle(std::string& title) override;
  std::int32_t getCurrentPosition(std::int32_t& pattern, std::int32_t& segment,
                                  std::int32_t& action) override;
  void applyIteratorValue(std::int32_t value) override;
  void getCurrentSegmentTitle(std::string& title) override;
  bool findPreviousPatternOfType35(std::int32_t& index) override;
  bool findNextPatternOfType35(std::int32_t& index) override;
  PARI::TParameterConstPtr getControlInputParameter(std::int32_t id) override;
  bool getMaxDifferenceCoords(float& a1, float& a2, float& a3, float& a4, float& a5, float& a6,
                              float& a7, float& a8, float& a9, float& a10, float& a11,
                              float& a12) override;
  bool getCurrentChildCounts(std::int32_t& patterns, std::int32_t& segments,
                             std::int32_t& actions) override;
  bool getCommonPresserFootRecommendation(std::string& recommendation) override;
  PARI::TParameterPtr getParameterAtPosition(std::int32_t pattern, std::int32_t segment,
                                             std::int32_t action, std::int32_t id) override;
  bool checkPosition(std::int32_t first, std::int32_t second, std::int32_t third) override;
  PARI::TParameterPtr getStateOutputParameter(std::int32_t id) override;
  PARI::TParameterPtr getElementStateOutputParameter(std::int32_t id, std::int32_t pattern,
                                                     std::int32_t segment,
                                                     std::int32_t action) override;
  bool getLastPatternIndex(std::int32_t& index) override;
  bool getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                               MSBI::CSewCombinationStitches& stitches,
                               const PARI::TParameterConstPtr& range, bool& inRange,
                               float& firstDifference, float& secondDifference) override;
  bool patternHasSewingModeParameter(std::int32_t pattern) override;
  bool hasSidewaysMotion(bool currentPatternOnly) override;
  bool isSecondActionOfFirstSegment() override;
  std::int32_t getCommandIteratorPosition(std::int32_t& pattern, std::int32_t& segment,
                                          std::int32_t& action) override;
  bool isCombinationReady() override;
  bool combinationHasSidewaysMotion() override;
  bool evaluateCombination() override;
  std::int32_t process(bool fromStart) override;
  bool removeControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  bool removeStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) override;
  void reset() override;
  bool rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
              bool silent) override;
  bool setControlLinkRange(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, bool force) override;
  bool setElementControlLinkRange(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                                  std::int32_t segment, std::int32_t action, bool notifyObservers,
                                  bool notifyLink, bool force) override;
  bool setControlLinkValue(const PARI::TParameterPtr& parameter, bool notifyObservers,
                           bool notifyLink, bool force, std::int32_t layer) override;
  bool setElementControlLinkValue(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                                  std::int32_t segment, std::int32_t action, bool notifyObservers,
                                  bool notifyLink, bool force, std::int32_t layer) override;
  void setProcessorOption(bool on) override;
  void resetWithMode(bool observeBreakLinks) override;
  void updateSegmentLengthMeasurement(std::int32_t pattern, std::int32_t segment) override;

 private:
  std::unique_ptr<CSwcREZErrorHandler> itsErrorHandler;
  IProcessor* itsProcessor;
};

}  // namespace REZ
