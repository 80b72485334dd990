// The combination suppliers: where the sewer's requests on the combination
// land (load one, insert, replace or remove patterns, save it, save or reset
// the settings, rewind to the start). The stitch manager keeps one supplier
// per mode and forwards to the current one; `CSwcCombinationSupplier` is
// their common base, the two modes are in swc_combination_supplier_modes.h.
//
// Edits. The base changes the element tree only through the element tree
// editor of the package registry and its named edit commands ("select
// indexed element", "add property", "remove property", "add element",
// "remove element", "reset"), so that every change can be undone. After each
// insertion and removal it brings the combination in line: no patterns means
// a repeat count of 0 and a disabled start; a combination that may turn
// (no connecting-stitch pattern, no pattern that moves sideways) carries an
// orientation angle, any other has none and the sewing controller is told.
//
// Shared services. Both suppliers share the one tree editor, the one packer
// and the one processor of the registry. Making a supplier empties the
// editor's combination: the stitch manager makes them before it loads one.
//
// The user callback handed to the editing operations is the sewing
// controller's; without one no pattern is loaded or inserted and a removal
// changes the tree without reloading the controller. Faults of stored data
// go as data-not-found exceptions to the exception manager; the operation
// ends normally. Called only by the stitch manager, on the sewing
// controller's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "storage/sddi/logic_device.h"

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace REZ {

class IElementTreePacker;
class IStitchManager;

class CSwcCombinationSupplier {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswccombinationsupplier";
  using TParameters = std::vector<PARI::TParameterPtr>;

  // The stitch manager must be given. Empties the editor's combination (see
  // Shared services) and presents it until something is loaded.
  explicit CSwcCombinationSupplier(IStitchManager* stitchManager);
  virtual ~CSwcCombinationSupplier();
  CSwcCombinationSupplier(const CSwcCombinationSupplier&) = delete;
  CSwcCombinationSupplier& operator=(const CSwcCombinationSupplier&) = delete;

  // ---- in slot order ----
  virtual void addProperty(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                           std::int32_t segment, std::int32_t action);
  virtual void clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                                   std::int32_t mask) = 0;
  // Always none.
  virtual TElementPtr resetParameterLayer(std::int32_t layer, std::int32_t mask) = 0;
  virtual TElementPtr loadCombination(const SDDI::TCatalogReaderPtr& reader, bool makeCurrent) = 0;
  virtual TElementPtr getSelectedCombination() = 0;
  virtual TElementPtr getCombination() = 0;
  // The editor's combination after emptying it.
  virtual TElementPtr getEmptyCombination();
  // The selected combination's title; empty without one.
  virtual std::string getTitle();
  // A deep copy of the element's child; false without one. A missing
  // element is an assertion failure.
  virtual bool getChildCopy(const TElementPtr& element, TElementPtr& copy, std::int32_t index);
  // A deep copy of the packer's pattern; false without one.
  virtual bool getPackedPattern(IElementTreePacker* packer, TElementPtr& copy, std::int32_t index);
  // Into the combination at the position, then the bookkeeping.
  virtual void insertElement(const TElementPtr& element, std::int32_t position);
  // False without any combination; true for one without patterns.
  virtual bool isCombinationEmpty() = 0;
  // Reads the patterns from the reader and inserts those allowed in a
  // combination after the position (see the .cpp); the parameters given
  // replace the pattern's own.
  virtual void loadAndInsertPattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t position,
                                    USPI::IUniversalSewingProcessorUserCB* userCallback,
                                    const TParameters* parameters);
  virtual void loadAndReplacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t index,
                                     USPI::IUniversalSewingProcessorUserCB* userCallback) = 0;
  // False, traced, for an empty combination.
  virtual bool removePattern(std::int32_t index);
  // A negative index (or 0 of a single pattern) removes all; false, traced,
  // for an empty combination, a processor without the pattern index link or
  // an index beyond the last pattern.
  virtual bool removePatternFromCombination(std::int32_t index,
                                            USPI::IUniversalSewingProcessorUserCB* userCallback,
                                            bool deferReload);
  virtual void removeProperty(const PARI::TParameterPtr& parameter, std::int32_t pattern,
                              std::int32_t segment, std::int32_t action);
  virtual void resetStitchSettings(std::int32_t /*value*/) {}
  // The user callback's answer; 0 without one.
  virtual std::int32_t rewindToStart() = 0;
  // True when the combination was written.
  virtual bool saveCombination(const SDDI::TCatalogWriterPtr& writer) = 0;
  virtual void saveSettings() = 0;
  virtual void removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  virtual void selectIndexedElement(std::int32_t pattern, std::int32_t segment,
                                    std::int32_t action);
  // Every pattern from the index down to 0.
  virtual void removePatternsDownFrom(std::int32_t index);
  // No patterns, and the three combination properties anew.
  virtual void resetToEmptyCombination();

  // ---- the base's own ----
  void updateAfterEdit();
  // Negates the pattern's X offset and its segments'.
  static void mirrorPatternHorizontally(const TElementPtr& pattern);
  void applyResetCommand();
  // The object id of the selected combination; 0 without one.
  std::uint16_t getSelectedCombinationId();
  // The processor's TEMP values become its USER values; the processor's
  // answer.
  bool saveParameterLayerTempToUser();

 protected:
  // Gets a combination ready to be saved; nothing in either mode.
  virtual void prepareForSave(const TElementPtr& /*combination*/) {}
  IStitchManager& stitchManager() const { return *itsStitchManager; }
  // "add element" at the position of the combination, nothing else.
  void addElementToCombination(const TElementPtr& element, std::int32_t position);
  // "Selected Stitch not found" and the like, as a data-not-found exception.
  static void reportDataNotFound(const char* text);

  TElementPtr selectedCombination;
  TElementPtr newCombination;

 private:
  // The property command on the element of the indexes.
  void applyToProperty(const char* command, const PARI::TParameterPtr& parameter,
                       std::int32_t pattern, std::int32_t segment, std::int32_t action);

  IStitchManager* itsStitchManager;
};

}  // namespace REZ
