// The stitch manager of the sewing processor as the rest of the stitch supply
// reaches it. The stitch manager decides which combination the processor
// works on, switches between single and combination mode, forwards the
// sewer's editing requests to the combination supplier of the current mode
// and keeps the utility stitches (securing and tie-up patterns) read from the
// storage device.
//
// `IRezStitchManager` is what the sewing processor's facade and the command
// supplier call; `IStitchManager` is what the combination suppliers call back.
// Apart from the operations the command supplier needs, each operation does
// nothing (and answers false, 0 or none) here: the stitch manager gives it
// its meaning, a test double only what the test needs.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "storage/sddi/logic_device.h"

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace REZ {

class IRezStitchManager {
 public:
  virtual ~IRezStitchManager() = default;

  // ---- in slot order ----
  virtual bool applyConnectingStitches(const PARI::TParameterConstPtr& /*changed*/) {
    return false;
  }
  virtual void clearParameterLayer(std::int32_t /*layer*/, bool /*currentPatternOnly*/) {}
  virtual void resetParameterLayer(std::int32_t /*layer*/, std::int32_t /*mask*/) {}
  virtual void switchToCombinationMode() {}
  virtual std::int32_t switchToSingleMode() { return 0; }
  virtual std::uint16_t getCombinationObjectId() { return 0; }
  virtual bool isCombinationEmpty() { return false; }
  virtual void insertPattern(const SDDI::TCatalogReaderPtr& /*reader*/,
                             std::int32_t /*position*/) {}
  virtual void replacePattern(const SDDI::TCatalogReaderPtr& /*reader*/,
                              std::int32_t /*position*/) {}
  virtual bool loadUserStitchData(const SDDI::TCatalogReaderPtr& /*reader*/) { return false; }
  virtual void compileSecuringStitchData() {}
  virtual bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() {
    return false;
  }
  virtual bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() {
    return false;
  }
  virtual void resetSecuringStitchData() {}
  virtual bool applyElongationToCurrentCombination() { return false; }
  virtual void reselectCombination() {}
  virtual std::int32_t removePattern(std::int32_t /*position*/) { return 0; }
  virtual void resetStoredSettings(std::int32_t /*scope*/) {}
  // Rewinds the current combination to its start.
  virtual void restartCombination() = 0;
  virtual bool saveCombination(const SDDI::TCatalogWriterPtr& /*writer*/) { return false; }
  virtual void exportSewnStitches(bool /*nameFromCombination*/) {}
  virtual void noStitchManagerOperation() {}
  virtual void saveSettings() {}
  virtual std::int32_t storeCombinationSettings() { return 0; }

  // ---- for the command supplier ----
  // The pattern index given with the last loaded combination; -1 before one.
  virtual std::int32_t getLoadedPatternIndex() const = 0;

  // The utility combinations, each loaded on first request; none when the
  // storage device does not hold it.
  virtual TElementPtr getSecuringInLine() = 0;
  virtual TElementPtr getSecuringOnPosition() = 0;
  virtual TElementPtr getTieUpRegular() = 0;
  virtual TElementPtr getTieUpStepStitch() = 0;
  virtual TElementPtr getTieUpDecorative() = 0;
  virtual TElementPtr getTieUpButtonhole() = 0;
};

class IStitchManager {
 public:
  virtual ~IStitchManager() = default;

  // ---- in slot order ----
  // The user callback's answer; 0 without one.
  virtual std::int32_t quitEditing() { return 0; }
  // None when the sewing controller registered none.
  virtual USPI::IUniversalSewingProcessorUserCB* getUserCallback() { return nullptr; }
  virtual TElementPtr getSecuringStitchData() { return TElementPtr(); }
  virtual TElementPtr getConnectingStitchPattern() { return TElementPtr(); }
  // Makes the combination the processor's, loaded at the pattern index.
  virtual bool loadNewCombination(const TElementPtr& /*combination*/,
                                  USPI::IUniversalSewingProcessorUserCB* /*userCallback*/,
                                  std::int32_t /*patternIndex*/) {
    return false;
  }
  virtual bool selectCombination(const TElementPtr& /*combination*/) { return false; }
};

}  // namespace REZ
