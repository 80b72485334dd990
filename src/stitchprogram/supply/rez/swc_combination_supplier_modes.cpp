#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"

#include <array>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "storage/plai/persistence_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

IProcessor& processor() { return CRezManager::supplyProcessor(); }

IElementTreePacker& packerOf(const char* assertSource) {
  IElementTreePacker* const packer = CRezManager::instance()->getElementTreePacker();
  TCSI::assertThat(packer != nullptr, assertSource);
  return *packer;
}

// The pattern index where the processor stands; -1 without one.
std::int32_t currentPattern() {
  std::int32_t pattern = -1, segment = -1, action = -1;
  if (const IElementPosition* position = processor().getCurrentPosition()) {
    position->getPosition(pattern, segment, action);
  }
  return pattern;
}

void traceRefusal(const char* text, std::int32_t value) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceError)) return;
  auto line = TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault);
  line->writeString(text);
  line->writeLong(value);
}

}  // namespace

// ---- single mode ----

CSwcCombinationSupplierSingleMode::CSwcCombinationSupplierSingleMode(IStitchManager* stitchManager)
    : CSwcCombinationSupplier(stitchManager) {}

CSwcCombinationSupplierSingleMode::~CSwcCombinationSupplierSingleMode() = default;

void CSwcCombinationSupplierSingleMode::clearParameterLayer(std::int32_t layer, bool,
                                                            std::int32_t mask) {
  // Only the sewer's layers are cleared: the defaults are the pattern's own,
  // and nothing is touched for a layer that is no layer.
  if (layer != PARI::USER && layer != PARI::TEMP) {
    traceRefusal("CSwcCombinationSupplierSingleMode::clearParameterLayer()  unknown layer = ",
                 layer);
    return;
  }
  processor().clearParameterLayer(-1, -1, layer, mask);
  if (selectedCombination.isNull()) return;
  if (layer == PARI::USER) {
    IElementTreePacker& packer = packerOf(kAssertSource);
    packer.setCombination(selectedCombination);
    selectedCombination = packer.getCombination();
    saveUserSettings(packer);
  } else {
    temporarySettings.erase(selectedCombination->getObjectId());
  }
}

TElementPtr CSwcCombinationSupplierSingleMode::resetParameterLayer(std::int32_t layer,
                                                                   std::int32_t mask) {
  clearParameterLayer(layer, true, mask);
  return TElementPtr();
}

TElementPtr CSwcCombinationSupplierSingleMode::loadCombination(const SDDI::TCatalogReaderPtr& reader,
                                                               bool makeCurrent) {
  IElementTreePacker& packer = packerOf(kAssertSource);
  if (reader.isNull() || !reader->read(packer)) {
    reportDataNotFound("Selected Stitch not found");
    return TElementPtr();
  }
  newCombination = packer.getCombination();
  TCSI::assertThat(!newCombination.isNull(), kAssertSource);
  const std::uint16_t newId = packer.getObjectId();
  newCombination->setObjectId(newId);
  if (!selectedCombination.isNull()) {
    packer.setCombination(selectedCombination);
    packer.setObjectId(selectedCombination->getObjectId());
    storeTemporarySettings(packer);
  }
  packer.setCombination(newCombination);
  packer.setObjectId(newId);
  restoreUserSettings(packer);
  restoreTemporarySettings(packer);
  packer.setCombination(TElementPtr());
  if (makeCurrent) selectedCombination = newCombination;
  return newCombination;
}

bool CSwcCombinationSupplierSingleMode::isCombinationEmpty() {
  return !selectedCombination.isNull() && selectedCombination->getChildCount() == 0;
}

void CSwcCombinationSupplierSingleMode::loadAndReplacePattern(
    const SDDI::TCatalogReaderPtr& reader, std::int32_t,
    USPI::IUniversalSewingProcessorUserCB* userCallback) {
  if (userCallback == nullptr) return;
  const TElementPtr combination = loadCombination(reader, true);
  stitchManager().selectCombination(combination);
  userCallback->flushMsgBusClient();
}

void CSwcCombinationSupplierSingleMode::resetStitchSettings(std::int32_t) {
  const std::int32_t pattern = currentPattern();
  processor().clearParameterLayer(pattern, -1, PARI::USER, -1);
  processor().clearParameterLayer(pattern, -1, PARI::TEMP, -1);
  clearTemporarySettings();
}

std::int32_t CSwcCombinationSupplierSingleMode::rewindToStart() {
  USPI::IUniversalSewingProcessorUserCB* const callback = stitchManager().getUserCallback();
  return callback != nullptr ? callback->restartCombination() : 0;
}

bool CSwcCombinationSupplierSingleMode::saveCombination(const SDDI::TCatalogWriterPtr& writer) {
  if (writer.isNull()) return false;
  IElementTreePacker& packer = packerOf(kAssertSource);
  if (selectedCombination.isNull()) return false;
  const TElementPtr copy = selectedCombination->makeDeepCopy();
  if (copy.isNull()) return false;
  prepareForSave(copy);
  packer.setCombination(copy);
  packer.setObjectId(selectedCombination->getObjectId());
  packer.saveParameterLayerTempToUser();
  packer.clearParameterLayer(PARI::TEMP);
  if (!writer->write(packer)) {
    reportDataNotFound("Combination save failed");
    return false;
  }
  storeTemporarySettings(packer);
  // A pattern without an id has no place among the stored settings.
  if (packer.getObjectId() != 0) saveUserSettings(packer);
  return true;
}

void CSwcCombinationSupplierSingleMode::saveSettings() {
  if (selectedCombination.isNull() || selectedCombination->getObjectId() == 0) return;
  IElementTreePacker& packer = packerOf(kAssertSource);
  packer.setCombination(selectedCombination);
  packer.setObjectId(selectedCombination->getObjectId());
  saveUserSettings(packer);
}

void CSwcCombinationSupplierSingleMode::clearTemporarySettings() { temporarySettings.clear(); }

void CSwcCombinationSupplierSingleMode::storeTemporarySettings(IElementTreePacker& packer) {
  std::unique_ptr<CPropertyStream>& stream = temporarySettings[packer.getObjectId()];
  if (stream == nullptr) stream = std::make_unique<CPropertyStream>(packer.getObjectId());
  stream->fillFromPacker(packer, PARI::TEMP);
}

void CSwcCombinationSupplierSingleMode::restoreTemporarySettings(IElementTreePacker& packer) {
  const auto found = temporarySettings.find(packer.getObjectId());
  if (found == temporarySettings.end()) return;
  TCSI::assertThat(found->second != nullptr, kAssertSource);
  found->second->applyToPacker(packer, PARI::TEMP);
}

void CSwcCombinationSupplierSingleMode::restoreUserSettings(IElementTreePacker& packer) {
  CPropertyStream stored(packer.getObjectId());
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence != nullptr && persistence->loadObject(stored)) {
    stored.applyToPacker(packer, PARI::USER);
  }
}

void CSwcCombinationSupplierSingleMode::saveUserSettings(IElementTreePacker& packer) {
  TCSI::assertThat(!packer.getCombination().isNull() && packer.getObjectId() != 0,
                   kAssertSource);
  CPropertyStream stream(packer.getObjectId());
  stream.fillFromPacker(packer, PARI::USER);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // Without a persistence manager nothing would ever answer the request.
  bool stored = false;
  if (persistence != nullptr) {
    PLAI::CAccessSynch synch;
    persistence->storeObject(&stream, &synch);
    synch.wait();
    stored = synch.isSuccessful();
  }
  if (!stored) reportDataNotFound("User Settings could not be saved");
}

// ---- combination mode ----

CSwcCombinationSupplierCombiMode::CSwcCombinationSupplierCombiMode(IStitchManager* stitchManager)
    : CSwcCombinationSupplier(stitchManager) {}

void CSwcCombinationSupplierCombiMode::clearParameterLayer(std::int32_t layer,
                                                           bool currentPatternOnly,
                                                           std::int32_t mask) {
  if (currentPatternOnly) {
    processor().clearParameterLayer(currentPattern(), -1, layer, mask);
    return;
  }
  const TElementPtr combination = processor().getCombination();
  if (combination.isNull()) return;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    processor().clearParameterLayer(i, -1, layer, mask);
  }
}

TElementPtr CSwcCombinationSupplierCombiMode::resetParameterLayer(std::int32_t layer,
                                                                  std::int32_t mask) {
  clearParameterLayer(layer, true, mask);
  return TElementPtr();
}

TElementPtr CSwcCombinationSupplierCombiMode::loadCombination(const SDDI::TCatalogReaderPtr& reader,
                                                              bool) {
  processor().setCombination(TElementPtr());
  loadedCombination = getEmptyCombination();
  setEditorCombination(loadedCombination);
  IElementTreePacker& packer = packerOf(kAssertSource);
  if (!reader.isNull() && reader->read(packer)) loadedCombination = packer.getCombination();
  TCSI::assertThat(!loadedCombination.isNull(), kAssertSource);
  loadedCombination->setObjectId(packer.getObjectId());
  setEditorCombination(loadedCombination);
  title = loadedCombination->getTitle();
  return loadedCombination;
}

TElementPtr CSwcCombinationSupplierCombiMode::getCombination() {
  return CRezManager::instance()->getElementTreeEditor()->getCombination();
}

bool CSwcCombinationSupplierCombiMode::isCombinationEmpty() {
  const TElementPtr combination = getCombination();
  return !combination.isNull() && combination->getChildCount() == 0;
}

void CSwcCombinationSupplierCombiMode::loadAndReplacePattern(
    const SDDI::TCatalogReaderPtr& reader, std::int32_t index,
    USPI::IUniversalSewingProcessorUserCB* userCallback) {
  constexpr std::array<std::int32_t, 4> kKeptOffsets{
      PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
      PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y};
  TParameters kept;
  for (const std::int32_t id : kKeptOffsets) {
    const PARI::TParameterConstPtr offset = processor().getControlInput(id, index, -1, -1, false);
    if (PARI::hasParameterValue(offset, PARI::TEMP, true)) {
      kept.emplace_back(PARI::CParameter::clone(offset.get()));
    }
  }
  removePatternFromCombination(index, userCallback, true);
  loadAndInsertPattern(reader, index - 1, userCallback, &kept);
}

std::int32_t CSwcCombinationSupplierCombiMode::rewindToStart() {
  stitchManager().quitEditing();
  USPI::IUniversalSewingProcessorUserCB* const callback = stitchManager().getUserCallback();
  return callback != nullptr ? callback->startCombination() : 0;
}

bool CSwcCombinationSupplierCombiMode::saveCombination(const SDDI::TCatalogWriterPtr& writer) {
  if (writer.isNull()) return false;
  IElementTreePacker& packer = packerOf(kAssertSource);
  const TElementPtr combination = getCombination();
  if (combination.isNull()) return false;
  packer.setCombination(combination);
  if (writer->write(packer)) return true;
  reportDataNotFound("Combination save failed");
  return false;
}

void CSwcCombinationSupplierCombiMode::saveSettings() {
  // The sewing user interface's save reaches here too: refused, not fatal.
  traceLine(TCSI::eTraceError,
            "CSwcCombinationSupplierCombiMode::saveSettings()  base class does nothing");
}

void CSwcCombinationSupplierCombiMode::insertElementWithoutUpdate(const TElementPtr& element,
                                                                  std::int32_t position) {
  addElementToCombination(element, position);
}

void CSwcCombinationSupplierCombiMode::setEditorCombination(const TElementPtr& combination) {
  CRezManager::instance()->getElementTreeEditor()->setCombination(combination);
}

}  // namespace REZ
