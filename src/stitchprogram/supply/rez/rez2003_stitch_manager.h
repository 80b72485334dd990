// `CRez2003StitchManager`: the stitch manager of the sewing processor. It
// decides which combination the processor works on: selects, deselects and
// re-selects combinations, switches between single and combination mode by
// choosing one of its two combination suppliers, forwards the sewer's pattern
// edits to the current one, resets stored settings, runs the sewing editors
// (elongation, elongation and density, connecting stitches) and owns the
// utility stitches and the export of the sewn stitches.
//
// Callers. The facade forwards its combination operations here
// (`IRezStitchManager`); the command supplier, the combination suppliers and
// the sewing editors call back through `IStitchManager`. Towards the sewing
// controller it speaks only through the user callback of the processor
// callback it was made with; without one, each operation that needs it does
// nothing and answers false or 0.
//
// Threads. One instance per process, made during start-up on the main thread;
// every operation runs on the sewing controller's thread. Loading utility
// stitches and resetting stored settings block that thread until the storage
// or persistence thread answers; a failed request ends the wait as a failure.
// The delayed re-selection runs when the helper's message timer expires, on
// the thread that first scheduled one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"
#include "stitchprogram/supply/rez/swc_exp_generator.h"
#include "stitchprogram/supply/rez/swc_utility_stitches.h"

namespace REZ {

class CSwcCombinationSupplier;
class CUniversalSewingProcessorCB;

class CRez2003StitchManager final : public IRezStitchManager, public IStitchManager {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/crez2003stitchmanager";
  // The word of the welcome text that, while no machine model is known,
  // selects the elongation-and-density procedure.
  static constexpr const char* kDefaultElongationSwitchWord = "$BRAVEFJORD$";
  // The delay of the re-selection unless the user callback gives another.
  static constexpr std::int32_t kReselectDelayMs = 100;

  // The process's stitch manager, made on the first call with the processor
  // callback (which must be given); later calls return it as it is.
  static CRez2003StitchManager* getInstance(CUniversalSewingProcessorCB* processorCallback);
  // The instance, or null before the first `getInstance`.
  static CRez2003StitchManager* findInstance() noexcept;
  static void destroyInstance();

  explicit CRez2003StitchManager(CUniversalSewingProcessorCB* processorCallback);
  ~CRez2003StitchManager() override;
  CRez2003StitchManager(const CRez2003StitchManager&) = delete;
  CRez2003StitchManager& operator=(const CRez2003StitchManager&) = delete;

  // ---- IRezStitchManager ----
  bool applyConnectingStitches(const PARI::TParameterConstPtr& changed) override;
  // The pattern offsets of the current combination stay as they were.
  void clearParameterLayer(std::int32_t layer, bool currentPatternOnly) override;
  void resetParameterLayer(std::int32_t layer, std::int32_t mask) override;
  void switchToCombinationMode() override;
  std::int32_t switchToSingleMode() override;
  std::uint16_t getCombinationObjectId() override;
  bool isCombinationEmpty() override;
  void insertPattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t position) override;
  void replacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t position) override;
  bool loadUserStitchData(const SDDI::TCatalogReaderPtr& reader) override;
  void compileSecuringStitchData() override;
  bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick() override;
  bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() override;
  void resetSecuringStitchData() override;
  // Always true.
  bool applyElongationToCurrentCombination() override;
  void reselectCombination() override;
  std::int32_t removePattern(std::int32_t position) override;
  void resetStoredSettings(std::int32_t scope) override;
  void restartCombination() override;
  // False when the writer is missing; the supplier's write reports its own
  // failures.
  bool saveCombination(const SDDI::TCatalogWriterPtr& writer) override;
  void exportSewnStitches(bool nameFromCombination) override;
  void noStitchManagerOperation() override {}
  void saveSettings() override;
  std::int32_t storeCombinationSettings() override;
  std::int32_t getLoadedPatternIndex() const override { return loadedPatternIndex; }
  TElementPtr getSecuringInLine() override;
  TElementPtr getSecuringOnPosition() override;
  TElementPtr getTieUpRegular() override;
  TElementPtr getTieUpStepStitch() override;
  TElementPtr getTieUpDecorative() override;
  TElementPtr getTieUpButtonhole() override;

  // ---- its own virtual operations ----
  // Deselects, then selects the combination.
  virtual bool reselect(const TElementPtr& combination);
  virtual bool loadUserStitchData(const SDDI::TCatalogReaderPtr& reader,
                                  USPI::IUniversalSewingProcessorUserCB* userCallback);
  virtual CUniversalSewingProcessorCB* getProcessorCallback() const { return processorCallback; }

  // ---- IStitchManager ----
  std::int32_t quitEditing() override;
  USPI::IUniversalSewingProcessorUserCB* getUserCallback() override;
  TElementPtr getSecuringStitchData() override { return securingStitchData; }
  TElementPtr getConnectingStitchPattern() override;
  bool loadNewCombination(const TElementPtr& combination,
                          USPI::IUniversalSewingProcessorUserCB* userCallback,
                          std::int32_t patternIndex) override;
  bool selectCombination(const TElementPtr& combination) override;

  // ---- selection ----
  bool activateCombination(const TElementPtr& combination);
  void deselectCombination();
  // The connecting-stitch editor brings the combination's connectors in line
  // with the pattern offsets; false for none.
  bool doPreProcess(const TElementPtr& combination);
  // Re-selects the supplier's combination after the delay (see the helper).
  void scheduleReselection();
  // What the helper runs when the delay is over.
  void runScheduledReselection();
  // Deletes every stored object of the class; false when that failed.
  bool resetStoredStreams(const std::string& className);
  // Takes the thread tension out of every stored "PropertyStream".
  bool resetSingleSettingInStreams();
  void setSecuringStitchData(const TElementPtr& data) { securingStitchData = data; }

  // ---- elongation, density and connecting stitches ----
  // Each replaces the combination by the edited one; false when its
  // procedure does not run here or the editor failed.
  bool applyElongation(TElementPtr& combination);
  bool applyElongationAndDensity(TElementPtr& combination);
  // The requested size of the current pattern: the snapshot stretched at
  // once by its ratio to the size the pattern shows, the reselection after
  // the delay.
  bool applyElongationAndDensity();
  // The pattern removed together with the one at the position, in related
  // (-1 for none); the editor's answer.
  bool findConnectedPattern(std::int32_t position, std::int32_t& related);

  // The word of the welcome text that selects the procedures while no model
  // is known; a setting with the default above.
  const std::string& getElongationSwitchWord() const noexcept { return elongationSwitchWord; }
  void setElongationSwitchWord(std::string word) { elongationSwitchWord = std::move(word); }

  // ---- the parts it owns ----
  CSwcCombinationSupplier* getActiveSupplier() const noexcept { return activeSupplier; }
  CSwcCombinationSupplierSingleMode& getSingleModeSupplier() { return *singleModeSupplier; }
  CSwcCombinationSupplierCombiMode& getCombiModeSupplier() { return *combiModeSupplier; }
  CSwcUtilityStitches& getUtilityStitches() { return *utilityStitches; }

 private:
  // Runs the editor on the combination through the element tree editor and
  // replaces the combination by the edited one.
  template <class TEditor>
  bool runEditor(TElementPtr& combination);
  // Which of the two procedures the model (or the welcome text) lets run.
  bool elongationRuns() const;
  bool elongationAndDensityRuns() const;

  std::int32_t loadedPatternIndex = -1;
  TElementPtr securingStitchData;
  std::unique_ptr<CSwcUtilityStitches> utilityStitches;
  CSwcCombinationSupplier* activeSupplier = nullptr;
  std::unique_ptr<CSwcCombinationSupplierCombiMode> combiModeSupplier;
  std::unique_ptr<CSwcCombinationSupplierSingleMode> singleModeSupplier;
  std::unique_ptr<CSwcExpGenerator> monochromeGenerator;
  std::unique_ptr<CSwcExpGenerator> multiColorGenerator;
  CUniversalSewingProcessorCB* processorCallback;
  std::string elongationSwitchWord = kDefaultElongationSwitchWord;
};

// The one timer that re-selects the stitch manager's combination after a
// delay; one time-out pending at most (a new start cancels the old one). It
// runs on the thread it was made on.
class CRez2003StitchManagerHelper final : public MSGI::CMsgTimerReceiver {
 public:
  static CRez2003StitchManagerHelper* getHelperInstance();
  static void destroyHelperInstance();

  // Cancels a pending time-out and starts one of the delay, for the manager.
  void start(CRez2003StitchManager* manager, std::int32_t delayMs);
  void onTimeout(MSGI::CMsgTimer& message) override;
  CRez2003StitchManager* getStitchManager() const noexcept { return stitchManager; }

 private:
  CRez2003StitchManager* stitchManager = nullptr;
};

}  // namespace REZ
