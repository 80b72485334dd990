/*
 * Takes combinations from the active supplier to the processor and tells the user callback about
 * each stage. Loading first runs the size and density editors over the combination, then deselects
 * the old one and activates the new: connecting stitches are updated, the processor takes and
 * processes the combination, and the callback initializes it. A change of size or density during
 * sewing adjusts the snapshot at once and leaves the rebuild to a one-shot timer, which ends in
 * runScheduledReselection. The editors work on the element tree editor's combination, so that is
 * lent to them and put back afterwards. The manager is a single instance, and its destructor also
 * removes the timer helper.
 */
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/connecting_stitches_editor.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/elongation_editor.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/processor/rez/stitch_density_editor.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

CRez2003StitchManager* theInstance = nullptr;
CRez2003StitchManagerHelper* theHelper = nullptr;

constexpr const char* kPropertyStreamClass = "PropertyStream";
// The scopes of `resetStoredSettings`.
constexpr std::int32_t kScopeAllSettings = 8;
constexpr std::int32_t kScopeAllSettingsToo = 12;
constexpr std::int32_t kScopeThreadTension = 16;
// The two layer values `setControlLinkValue` takes back the kept offsets in.
constexpr std::int32_t kOffsetLayer = 2;
// Sizes closer than this are the same size.
constexpr double kSizeEpsilon = 1e-13;
// The longest delay a re-selection waits, whatever the controller asks.
constexpr std::int32_t kLongestDelayMs = 600000;

IProcessor& processor() { return CRezManager::supplyProcessor(); }

CElementTreeEditor& treeEditor() {
  CElementTreeEditor* const editor = CRezManager::instance()->getElementTreeEditor();
  TCSI::assertThat(editor != nullptr, CRez2003StitchManager::kAssertSource);
  return *editor;
}

// The processor's element position; all three stay as they are without one.
void currentPosition(std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) {
  if (const IElementPosition* position = processor().getCurrentPosition(); position != nullptr) {
    (void)position->getPosition(pattern, segment, action);
  }
}

// Gives -1 when the processor has no position, because currentPosition then leaves the starting
// values alone.
std::int32_t currentPatternIndex() {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  currentPosition(pattern, segment, action);
  return pattern;
}

// A value that TEMP takes over from a lower layer counts as well. The code below calls getValue
// with the same two arguments, and only after this check, since the result is dereferenced at
// once.
bool hasValue(const PARI::TParameterConstPtr& parameter) {
  return PARI::hasParameterValue(parameter, PARI::TEMP, true);
}

void traceInfo(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

}  // namespace

// ---- the instance ----

CRez2003StitchManager* CRez2003StitchManager::getInstance(
    CUniversalSewingProcessorCB* processorCallback) {
  // The callback matters for the first call only; later calls return the existing manager and
  // ignore their argument.
  if (theInstance == nullptr) {
    theInstance = new CRez2003StitchManager(processorCallback);
    TCSI::assertThat(theInstance != nullptr, kAssertSource);
  }
  return theInstance;
}

CRez2003StitchManager* CRez2003StitchManager::findInstance() noexcept { return theInstance; }

// Deleting a null pointer does nothing, so a repeated call is harmless, and a later getInstance
// builds a new manager.
void CRez2003StitchManager::destroyInstance() {
  delete theInstance;
  theInstance = nullptr;
}

CRez2003StitchManager::CRez2003StitchManager(CUniversalSewingProcessorCB* processorCallback)
    : processorCallback(processorCallback) {
  // getUserCallback goes through this pointer without a check of its own, so a null one is caught
  // here.
  TCSI::assertThat(processorCallback != nullptr, kAssertSource);
  utilityStitches = std::make_unique<CSwcUtilityStitches>(processorCallback);
  singleModeSupplier = std::make_unique<CSwcCombinationSupplierSingleMode>(this);
  TCSI::assertThat(singleModeSupplier != nullptr, kAssertSource);
  combiModeSupplier = std::make_unique<CSwcCombinationSupplierCombiMode>(this);
  TCSI::assertThat(combiModeSupplier != nullptr, kAssertSource);
  // A borrowed pointer to one of the two suppliers owned above; switching modes just redirects it.
  // The manager starts in single mode.
  activeSupplier = singleModeSupplier.get();
  multiColorGenerator = std::make_unique<CSwcExpGenerator>();
  monochromeGenerator = std::make_unique<CSwcExpGenerator>();
}

CRez2003StitchManager::~CRez2003StitchManager() {
  // The timer must not fire into a manager that is gone.
  CRez2003StitchManagerHelper::destroyHelperInstance();
}

// ---- IStitchManager ----

USPI::IUniversalSewingProcessorUserCB* CRez2003StitchManager::getUserCallback() {
  return processorCallback->getItsIUniversalSewingProcessorUserCB();
}

std::int32_t CRez2003StitchManager::quitEditing() {
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  return callback != nullptr ? callback->quitEditing() : 0;
}

TElementPtr CRez2003StitchManager::getConnectingStitchPattern() {
  return utilityStitches->getConnectingStitchPattern(*activeSupplier);
}

bool CRez2003StitchManager::loadNewCombination(const TElementPtr& combination,
                                               USPI::IUniversalSewingProcessorUserCB* userCallback,
                                               std::int32_t patternIndex) {
  // Noted before the callback check, so it changes even when the load is turned down.
  loadedPatternIndex = patternIndex;
  if (userCallback == nullptr) return false;
  TCSI::assertThat(!combination.isNull(), kAssertSource);
  // The editors replace the handle they are given with their result, so they work on a local one
  // and the caller's handle stays as it was.
  TElementPtr edited = combination;
  (void)applyElongationAndDensity(edited);
  (void)applyElongation(edited);
  // The density editor only rebuilds, so the selection has to follow here. If applyElongation ran
  // its editor, it has reselected once already and this selects the result again.
  return reselect(edited);
}

bool CRez2003StitchManager::selectCombination(const TElementPtr& combination) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::selectCombination()");
  // Nothing to select counts as success: the processor keeps what it has and the callback hears
  // nothing.
  if (combination.isNull()) return true;
  const bool result = activateCombination(combination);

  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    traceInfo(std::string(" Combination Title = ") + combination->getTitle());
    for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
      const TElementPtr pattern = combination->getChild(i);
      const std::string title =
          pattern.isNull() ? "  !!!!  kein Pattern gefunden !!!! " : pattern->getTitle();
      traceInfo(" Pattern " + std::to_string(i) + " Title = " + title);
    }
  }

  // Id, number and the selection notice go out even if the activation failed; the caller learns of
  // the failure from the return value alone.
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  if (callback != nullptr) {
    const PARI::TParameterConstPtr id(new PARI::CParameter(
        PARI::SEW_COMBINATION_ID,
        new PARI::CVariant(static_cast<std::int32_t>(combination->getObjectId()))));
    callback->publishParameter(id);
    PARI::TParameterPtr number = combination->getProperty(PARI::SEW_COMBINATION_NUMBER);
    // A combination without a number still sends the parameter, made from the id alone, so the
    // message is sent in either case.
    if (number.isNull()) number = PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_COMBINATION_NUMBER));
    callback->publishParameter(PARI::TParameterConstPtr(number));
    callback->notifyCombinationSelected(false);
  }
  return result;
}

// ---- selection ----

bool CRez2003StitchManager::activateCombination(const TElementPtr& combination) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::activateCombination()");
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  bool result = false;
  // Without patterns the controller learns of a failed activation, whatever
  // the processor answers.
  bool activated = false;
  // Null and childless combinations are handed to the processor as well, and its answer becomes
  // the return value. The snapshot is reset below in any case, as activated stays false.
  if (combination.isNull() || combination->getChildCount() == 0) {
    if (callback != nullptr) callback->onCombinationDeselected();
    result = processor().setCombination(combination);
  } else {
    result = true;
    if (callback != nullptr) {
      TCSI::CTraceTimer step(
          traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
          "itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->"
          "prepareForNewCombination()");
      callback->prepareForNewCombination();
    }
    {
      TCSI::CTraceTimer step(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                             "retval &= doPreProcess(apCombination)");
      // The call stands left of the && so that it runs whatever the result so far is. The same
      // goes for setCombination below: if preprocessing fails, the processor still gets the
      // combination, but the result stays false and process is skipped.
      result = doPreProcess(combination) && result;
    }
    {
      TCSI::CTraceTimer step(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                             "retval &= REZ::CRezManager::instance()->getProcessor()->"
                             "setCombination( apCombination )");
      result = processor().setCombination(combination) && result;
    }
    if (result) {
      (void)processor().process(false);
      if (callback != nullptr) callback->onCombinationProcessed();
    }
    if (callback != nullptr) {
      TCSI::CTraceTimer step(
          traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
          "retval = itsCUniversalSewingProcessorCB->getItsIUniversalSewingProcessorUserCB()->"
          "initCombination()");
      // The callback's answer replaces the result of the steps before it and alone decides whether
      // the combination counts as activated.
      result = callback->initCombination();
    } else {
      result = false;
    }
    // No null check is needed here: without a callback the branch above has set the result to
    // false.
    if (result) callback->onCombinationInitialized();
    activated = result;
  }
  if (callback != nullptr) {
    // Twice on purpose: the controller counts on a second request.
    if (activated) {
      callback->updateStitchSnapShot();
      callback->updateStitchSnapShot();
    } else {
      callback->resetStitchSnapShot();
      callback->resetStitchSnapShot();
    }
  }
  return result;
}

void CRez2003StitchManager::deselectCombination() {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::deselectCombination()");
  // Without a combination there is no rewind, no notice to the callback and no reset, so callers
  // may deselect at any time.
  if (processor().getCombination().isNull()) return;
  (void)processor().rewind(-1, -1, -1, false);
  if (USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback(); callback != nullptr) {
    callback->onCombinationDeselected();
  }
  // Comes last, so that the rewind and the callback still find the combination in the processor.
  processor().reset();
}

bool CRez2003StitchManager::reselect(const TElementPtr& combination) {
  deselectCombination();
  return selectCombination(combination);
}

bool CRez2003StitchManager::doPreProcess(const TElementPtr& combination) {
  if (combination.isNull()) return false;
  // The editor is made for this one call and works with whichever supplier is active at the
  // moment.
  CSwcEditorConnectingStitches editor(activeSupplier, this);
  return editor.updateConnectingStitches(combination);
}

void CRez2003StitchManager::reselectCombination() {
  // Held in a local handle, because reselect resets the processor before it selects this
  // combination again.
  const TElementPtr combination = processor().getCombination();
  if (combination.isNull()) return;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  // Read before the reselection, which rewinds and resets the processor. Only the pattern is used
  // afterwards: sewing resumes at the start of that pattern, not at the old segment and action.
  currentPosition(pattern, segment, action);
  (void)reselect(combination);
  (void)processor().rewind(pattern, -1, -1, false);
}

// Each request restarts the timer, so a quick series of changes ends in one re-selection, counted
// from the last of them. The callback may replace the default delay; start limits what it gives.
void CRez2003StitchManager::scheduleReselection() {
  std::int32_t delay = kReselectDelayMs;
  if (USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback(); callback != nullptr) {
    (void)callback->getReselectDelay(delay);
  }
  CRez2003StitchManagerHelper::getHelperInstance()->start(this, delay);
}

void CRez2003StitchManager::runScheduledReselection() {
  // Starts at 0 and not at -1, so that without a combination or position the rewind below goes to
  // the first action of the first pattern. Otherwise segment and action are restored too, unlike
  // in reselectCombination.
  std::int32_t pattern = 0;
  std::int32_t segment = 0;
  std::int32_t action = 0;
  if (!processor().getCombination().isNull()) currentPosition(pattern, segment, action);
  // The rebuild starts from the active supplier's selected combination, not from the one the
  // processor holds.
  TElementPtr combination = activeSupplier->getSelectedCombination();
  (void)applyElongationAndDensity(combination);
  (void)applyElongation(combination);
  (void)reselect(combination);
  (void)processor().rewind(pattern, segment, action, false);
  if (USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback(); callback != nullptr) {
    (void)callback->restartCombination();
  }
}

// ---- modes and the supplier's operations ----

void CRez2003StitchManager::switchToCombinationMode() {
  // Without a callback the mode does not change at all.
  if (getUserCallback() == nullptr) return;
  TCSI::assertThat(combiModeSupplier != nullptr, kAssertSource);
  activeSupplier = combiModeSupplier.get();
  // Called for its effect, the returned combination being dropped; the selection that follows
  // reads the tree editor's combination, not the supplier's.
  if (activeSupplier->getCombination().isNull()) (void)activeSupplier->getEmptyCombination();
  (void)reselect(treeEditor().getCombination());
}

std::int32_t CRez2003StitchManager::switchToSingleMode() {
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  if (callback == nullptr) return 0;
  TCSI::assertThat(singleModeSupplier != nullptr, kAssertSource);
  // The supplier must be switched first, since the selection asks the active one. This path
  // selects directly, without the deselection that reselect would do before it.
  activeSupplier = singleModeSupplier.get();
  (void)selectCombination(activeSupplier->getSelectedCombination());
  return callback->quitEditing();
}

std::uint16_t CRez2003StitchManager::getCombinationObjectId() {
  return activeSupplier->getSelectedCombinationId();
}

bool CRez2003StitchManager::isCombinationEmpty() { return activeSupplier->isCombinationEmpty(); }

void CRez2003StitchManager::insertPattern(const SDDI::TCatalogReaderPtr& reader,
                                          std::int32_t position) {
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  if (callback == nullptr) return;
  activeSupplier->loadAndInsertPattern(reader, position, callback, nullptr);
  // The last index is read after the insertion. With position 1 and a last index of 4 the callback
  // hears of pattern 2; with position 3 the new index 4 is the last one and no notice is sent.
  if (position + 1 != processor().getLastPatternIndex()) {
    callback->onPatternInserted(position + 1, true);
  }
}

void CRez2003StitchManager::replacePattern(const SDDI::TCatalogReaderPtr& reader,
                                           std::int32_t position) {
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  if (callback == nullptr) return;
  activeSupplier->loadAndReplacePattern(reader, position, callback);
}

bool CRez2003StitchManager::loadUserStitchData(const SDDI::TCatalogReaderPtr& reader) {
  return loadUserStitchData(reader, getUserCallback());
}

bool CRez2003StitchManager::loadUserStitchData(
    const SDDI::TCatalogReaderPtr& reader, USPI::IUniversalSewingProcessorUserCB* userCallback) {
  const TElementPtr data = activeSupplier->loadCombination(reader, true);
  if (data.isNull()) {
    const char* rule = " USD isNull  ==============================================  USD isNull";
    traceLine(TCSI::eTraceWarning, rule);
    traceLine(TCSI::eTraceWarning, "  =====> ObjectId: ???  Title: invalid");
    traceLine(TCSI::eTraceWarning, rule);
    return false;
  }
  // Title and object id come from the active supplier and not from the loaded data, so they are
  // asked for after loadCombination.
  const std::string title = activeSupplier->getTitle();
  const char* rule = " USD loaded  ==============================================  USD loaded";
  traceInfo(rule);
  traceInfo("  =====> ObjectId: " + std::to_string(getCombinationObjectId()) + "  Title: " + title);
  traceInfo(rule);
  return loadNewCombination(data, userCallback, -1);
}

void CRez2003StitchManager::clearParameterLayer(std::int32_t layer, bool currentPatternOnly) {
  // The pattern offsets are the sewer's placement, not a setting: they stay.
  std::vector<PARI::TParameterPtr> kept;
  // The copies have to be made before the layer is cleared and set again after it; in the other
  // order the clearing could take them away. An offset without a value is not kept, so none is set
  // for it later.
  for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y}) {
    const PARI::TParameterConstPtr offset = processor().getControlInput(id, false);
    if (hasValue(offset)) kept.emplace_back(PARI::CParameter::clone(offset.get()));
  }
  activeSupplier->clearParameterLayer(layer, currentPatternOnly, -1);
  for (const PARI::TParameterPtr& offset : kept) {
    (void)processor().setControlLinkValue(offset, true, true, false, kOffsetLayer);
  }
}

void CRez2003StitchManager::resetParameterLayer(std::int32_t layer, std::int32_t mask) {
  (void)activeSupplier->resetParameterLayer(layer, mask);
}

void CRez2003StitchManager::restartCombination() { (void)activeSupplier->rewindToStart(); }

bool CRez2003StitchManager::saveCombination(const SDDI::TCatalogWriterPtr& writer) {
  return activeSupplier->saveCombination(writer);
}

void CRez2003StitchManager::saveSettings() { activeSupplier->saveSettings(); }

std::int32_t CRez2003StitchManager::storeCombinationSettings() {
  return activeSupplier->saveParameterLayerTempToUser() ? 1 : 0;
}

void CRez2003StitchManager::exportSewnStitches(bool nameFromCombination) {
  // The qualifier is needed: inside this method the bare name finds the member of the same name,
  // which hides the free function.
  REZ::exportSewnStitches(multiColorGenerator.get(), monochromeGenerator.get(), getUserCallback(),
                          nameFromCombination);
}

// ---- stored settings ----

void CRez2003StitchManager::resetStoredSettings(std::int32_t scope) {
  // Both values take the same branch, but the suppliers receive the scope itself and can still
  // tell 8 from 12.
  if (scope == kScopeAllSettings || scope == kScopeAllSettingsToo) {
    const std::optional<std::int32_t> model = PARI::getLastPublishedLong(PARI::VYX_MODEL);
    // Stored streams are deleted only for a published model other than 0 and 1: model 3 deletes
    // them, model 1 or no published model keeps them. The two suppliers are reset in each of these
    // cases.
    if (model && (*model < 0 || *model > 1)) {
      (void)resetStoredStreams(kPropertyStreamClass);
    }
    singleModeSupplier->resetStitchSettings(scope);
    combiModeSupplier->resetStitchSettings(scope);
  } else if (scope == kScopeThreadTension) {
    (void)resetSingleSettingInStreams();
  }
}

namespace {

PLAI::IStorageHandler& storageHandler() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  TCSI::assertThat(persistence != nullptr, CRez2003StitchManager::kAssertSource);
  PLAI::IStorageHandler* const handler = persistence->getStorageHandler();
  TCSI::assertThat(handler != nullptr, CRez2003StitchManager::kAssertSource);
  return *handler;
}

}  // namespace

bool CRez2003StitchManager::resetStoredStreams(const std::string& className) {
  PLAI::IStorageHandler& handler = storageHandler();
  // Makes the storage request synchronous. The handler gets the address of this local object, so
  // the method must not return before wait does; the calling thread is blocked until then.
  PLAI::CAccessSynch synch;
  handler.deleteAllOfClass(className.c_str(), &synch);
  synch.wait();
  return synch.isSuccessful();
}

bool CRez2003StitchManager::resetSingleSettingInStreams() {
  PLAI::IStorageHandler& handler = storageHandler();
  PLAI::CAccessSynch synch;
  // Updates the stored objects instead of deleting them, with an operator made for the thread
  // tension alone. The smart pointer takes over the new operator, so nothing is deleted here.
  handler.updateAllOfClass(kPropertyStreamClass,
                           PLAI::TUpdateOperatorPtr(new CResetSingleSetting(PARI::SEW_THREAD_TENSION)),
                           &synch);
  synch.wait();
  return synch.isSuccessful();
}

// ---- utility stitches ----

void CRez2003StitchManager::compileSecuringStitchData() {
  // The methods of this section pass straight through to utilityStitches; the manager keeps no
  // securing or tie-up data itself.
  utilityStitches->compileSecuringStitchData();
}
bool CRez2003StitchManager::overrideSecuringStitchDataForFunctionChainFootControllerBackKick() {
  return utilityStitches->overrideSecuringStitchDataForFunctionChainFootControllerBackKick();
}
bool CRez2003StitchManager::overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() {
  return utilityStitches->overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd();
}
void CRez2003StitchManager::resetSecuringStitchData() {
  utilityStitches->resetSecuringStitchData();
}
TElementPtr CRez2003StitchManager::getSecuringInLine() {
  return utilityStitches->getSecuringInLine();
}
TElementPtr CRez2003StitchManager::getSecuringOnPosition() {
  return utilityStitches->getSecuringOnPosition();
}
TElementPtr CRez2003StitchManager::getTieUpRegular() { return utilityStitches->getTieUpRegular(); }
TElementPtr CRez2003StitchManager::getTieUpStepStitch() {
  return utilityStitches->getTieUpStepStitch();
}
TElementPtr CRez2003StitchManager::getTieUpDecorative() {
  return utilityStitches->getTieUpDecorative();
}
TElementPtr CRez2003StitchManager::getTieUpButtonhole() {
  return utilityStitches->getTieUpButtonhole();
}

// ---- elongation, density and connecting stitches ----

bool CRez2003StitchManager::elongationRuns() const {
  // Decides together with elongationAndDensityRuns which editor works. A published model settles
  // it: 2 and 3 give true here and false there, any other model the reverse. Without a model the
  // welcome text decides, and the switch word turns this editor off and the other on. With neither
  // published, both return true.
  bool run = true;
  const PARI::TParameterConstPtr welcome = PARI::getLastParameterChanged(PARI::VYX_WELCOME_TEXT);
  if (hasValue(welcome) &&
      welcome->getValue(PARI::TEMP, true)->getString() == elongationSwitchWord) {
    run = false;
  }
  // Checked last so that the model overrides whatever the welcome text said.
  if (const std::optional<std::int32_t> model = PARI::getLastPublishedLong(PARI::VYX_MODEL)) {
    run = *model == 2 || *model == 3;
  }
  return run;
}

bool CRez2003StitchManager::elongationAndDensityRuns() const {
  bool run = true;
  const PARI::TParameterConstPtr welcome = PARI::getLastParameterChanged(PARI::VYX_WELCOME_TEXT);
  if (hasValue(welcome)) {
    // Any text other than the switch word turns this editor off, while a text without a value
    // leaves it on.
    run = welcome->getValue(PARI::TEMP, true)->getString() == elongationSwitchWord;
  }
  if (const std::optional<std::int32_t> model = PARI::getLastPublishedLong(PARI::VYX_MODEL)) {
    run = *model != 2 && *model != 3;
  }
  return run;
}

// Lends the tree editor's combination to a sewing editor: the current one is saved, the given one
// put in its place, and the edited one returned through the parameter. The constructor signature
// shared by the editors is what allows one template for both.
template <class TEditor>
bool CRez2003StitchManager::runEditor(TElementPtr& combination) {
  if (USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback(); callback != nullptr) {
    callback->enterEditing();
  }
  CElementTreeEditor& editor = treeEditor();
  const TElementPtr saved = editor.getCombination();
  editor.setCombination(combination);
  bool result = false;
  {
    // The block ends the sewing editor's life before its result is picked up and the tree editor
    // gets its former combination back.
    TEditor sewingEditor(activeSupplier, this);
    result = sewingEditor.execute();
  }
  // Taken back even if execute failed, so the caller's handle then refers to whatever the editor
  // left behind.
  combination = editor.getCombination();
  editor.setCombination(saved);
  return result;
}

bool CRez2003StitchManager::applyElongation(TElementPtr& combination) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::applyElongation()");
  if (combination.isNull()) return false;
  // False here means that nothing was done, not that an edit failed; the handle is unchanged.
  if (!elongationRuns() || combination->getChildCount() == 0) return false;
  // This variant selects its result itself, whereas applyElongationAndDensity with a combination
  // leaves that to its caller.
  const bool result = runEditor<CSwcEditorElongation>(combination);
  (void)reselect(combination);
  return result;
}

bool CRez2003StitchManager::applyElongationAndDensity(TElementPtr& combination) {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::applyElongationAndDensity()");
  if (combination.isNull()) return false;
  if (!elongationAndDensityRuns() || combination->getChildCount() == 0) return false;
  return runEditor<CSwcEditorElongationAndDensity>(combination);
}

bool CRez2003StitchManager::applyElongationAndDensity() {
  TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                          "REZ::CRez2003StitchManager::applyElongationAndDensity()");
  if (!elongationAndDensityRuns()) return false;
  bool result = false;
  // May be -1 without a position, which is why the child is tested for null before its size is
  // read.
  const std::int32_t pattern = currentPatternIndex();
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  const PARI::TParameterConstPtr size =
      processor().getControlInput(PARI::SEW_ELONGATION_SIZE_FACTOR, pattern, -1, -1, false);
  const TElementPtr combination = processor().getCombination();
  const TElementPtr child = combination.isNull() ? TElementPtr() : combination->getChild(pattern);
  if (hasValue(size) && !child.isNull()) {
    const double requested = size->getValue(PARI::TEMP, true)->getDouble();
    // The size the pattern's stitches were last rebuilt for (1.0 until the
    // elongation-and-density editor has rebuilt them): a second request
    // stretches the snapshot by the ratio to it, not by the request itself.
    const double current = child->getElongationSizeFactor();
    // With stitches rebuilt for 1.5 and a request of 3.0, the snapshot is stretched by 2.0. The
    // test for a positive current size keeps the division valid, and equal sizes fall through to
    // the redraw below.
    if (current > 0.0 && !helpers::doubleEquals(requested, current, kSizeEpsilon)) {
      if (callback != nullptr) {
        callback->stretchStitchSnapShot(pattern, requested / current);
        result = true;
      }
      scheduleReselection();
    }
  }
  // Reached when the size is missing or unchanged, as after a pure density change: the pattern is
  // redrawn instead of stretched. Without a callback a size change gets here too, and the second
  // scheduling merely restarts the timer.
  if (!result) {
    if (callback != nullptr) callback->updateStitchSnapShotFromPattern(pattern);
    scheduleReselection();
    result = true;
  }
  return result;
}

bool CRez2003StitchManager::applyElongationToCurrentCombination() {
  // The two calls differ in timing: the density path adjusts the snapshot and schedules the
  // rebuild, while applyElongation edits and reselects before it returns. Their answers are
  // dropped, so this returns true even when neither ran.
  TElementPtr combination = activeSupplier->getSelectedCombination();
  (void)applyElongationAndDensity();
  (void)applyElongation(combination);
  return true;
}

bool CRez2003StitchManager::applyConnectingStitches(const PARI::TParameterConstPtr& changed) {
  if (changed.isNull()) return false;
  // The editor gets a modifiable copy, which leaves the published parameter alone. The id and
  // value used below are read from that copy.
  PARI::TParameterPtr copy(PARI::CParameter::clone(changed.get()));
  bool countChanged = false;
  std::int32_t first = -1;
  std::int32_t second = -1;
  CSwcEditorConnectingStitches editor(activeSupplier, this);
  const bool result = editor.changeParameter(copy, &countChanged, &first, &second);
  // A changed count shifts pattern indices, so the whole combination is selected again and then
  // rewound. Otherwise only the affected patterns are redrawn.
  if (countChanged) {
    // Read before the reselection loses the position. If the changed parameter is the pattern
    // index itself, its new value is the target instead.
    std::int32_t target = currentPatternIndex();
    if (copy->getId() == PARI::SEW_ELEMENT_PATTERN_INDEX && hasValue(PARI::TParameterConstPtr(copy))) {
      target = copy->getValue(PARI::TEMP, true)->getLong();
    }
    (void)reselect(treeEditor().getCombination());
    (void)processor().rewind(target, -1, -1, false);
  } else if (USPI::IUniversalSewingProcessorUserCB* callback = getUserCallback();
             callback != nullptr) {
    for (const std::int32_t index : {first, second}) {
      // An index that the editor did not fill in is still -1 and is skipped.
      if (index < 0) continue;
      callback->updateStitchSnapShotFromPattern(index);
      callback->stretchStitchSnapShot(-1, 1.0);
    }
  }
  return result;
}

bool CRez2003StitchManager::findConnectedPattern(std::int32_t position, std::int32_t& related) {
  // True with -1 means that the pattern may be removed and has no connector. That covers a missing
  // combination, a missing pattern and a pattern without offsets; only the editor can answer
  // false, which stops the removal.
  related = -1;
  const TElementPtr combination = activeSupplier->getSelectedCombination();
  if (combination.isNull()) return true;
  const TElementPtr pattern = combination->getChild(position);
  if (pattern.isNull()) return true;
  if (!pattern->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_X) &&
      !pattern->hasProperty(PARI::SEW_CHANGE_PATTERN_OFFSET_Y)) {
    return true;
  }
  CSwcEditorConnectingStitches editor(activeSupplier, this);
  return editor.prepareRemovePattern(position, &related);
}

std::int32_t CRez2003StitchManager::removePattern(std::int32_t position) {
  USPI::IUniversalSewingProcessorUserCB* const callback = getUserCallback();
  if (callback == nullptr) return 0;
  // Has to be asked before the removal, which moves the last index.
  const bool wasLast = processor().getLastPatternIndex() == position;
  std::int32_t related = -1;
  if (findConnectedPattern(position, related)) {
    // The removal runs first and its success is part of the condition, because indices shift only
    // if the pattern is really gone. Removing 2 with a connector at 4 moves the connector to 3; a
    // connector at 1 stays at 1.
    if (activeSupplier->removePatternFromCombination(position, callback, false) &&
        position < related) {
      --related;
    }
    // A connector in front of the first pattern sits at 0 and goes too.
    if (related >= 0) (void)activeSupplier->removePatternFromCombination(related, callback, false);
  }
  // Also after the last pattern: the snapshot shows what is left.
  callback->updateStitchSnapShot();
  // Removing pattern 4 when 4 was the last index returns 4; removing pattern 2 returns 0. The
  // answer does not tell whether the removal succeeded.
  return wasLast ? position : 0;
}

// ---- the re-selection timer ----

CRez2003StitchManagerHelper* CRez2003StitchManagerHelper::getHelperInstance() {
  if (theHelper == nullptr) theHelper = new CRez2003StitchManagerHelper();
  return theHelper;
}

void CRez2003StitchManagerHelper::destroyHelperInstance() {
  delete theHelper;
  theHelper = nullptr;
}

void CRez2003StitchManagerHelper::start(CRez2003StitchManager* manager, std::int32_t delayMs) {
  // Not owned. The manager's destructor deletes this helper, so the pointer is not used after the
  // manager is gone.
  stitchManager = manager;
  stop();
  // The timer table counts at most 65535 ticks.
  const std::int32_t bounded = std::clamp(delayMs, 0, kLongestDelayMs);
  // The limits also make the cast valid: a delay of -5 becomes 0 instead of a huge unsigned
  // number, and 900000 becomes 600000.
  startOnce(static_cast<std::uint32_t>(bounded));
}

void CRez2003StitchManagerHelper::onTimeout(MSGI::CMsgTimer& /*message*/) {
  // Stopped before the work and not after it, so that a timer started again during the
  // re-selection is not cancelled here.
  stop();
  if (stitchManager != nullptr) stitchManager->runScheduledReselection();
}

}  // namespace REZ
