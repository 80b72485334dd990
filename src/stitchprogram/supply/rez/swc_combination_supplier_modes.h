// The two combination suppliers the stitch manager switches between, and the
// operator that takes one setting out of every stored pattern setting.
//
// Single mode: one pattern is selected and sewn. The supplier keeps the
// selected pattern (a combination of one pattern) itself and remembers the
// sewer's changes per pattern: when another pattern is selected, the TEMP
// values of the one left are kept in memory under its object id and come
// back when it is selected again. Its USER values are stored with the
// persistence manager, one "PropertyStream" per pattern id.
//
// Combination mode: the sewer builds a combination of several patterns. It
// lives in the element tree editor; the supplier keeps only the title of
// the combination loaded last, can replace a pattern inside the combination
// (keeping the pattern's change offsets) and stores no settings.
//
// Both run on the sewing controller's thread; storing the user settings
// waits for the persistence manager's answer (a failed request answers too).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "stitchprogram/supply/rez/property_stream.h"
#include "stitchprogram/supply/rez/swc_combination_supplier.h"
#include "storage/plai/storage_handler.h"

namespace REZ {

class CSwcCombinationSupplierSingleMode final : public CSwcCombinationSupplier {
 public:
  static constexpr const char* kAssertSource =
      "rez/defaultconfig/cswccombinationsuppliersinglemode";

  explicit CSwcCombinationSupplierSingleMode(IStitchManager* stitchManager);
  ~CSwcCombinationSupplierSingleMode() override;

  // The processor clears the layer on the whole combination; USER is then
  // stored, TEMP forgotten for the selected pattern. Any other layer is
  // refused with a trace line, the stored settings as they were.
  void clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                           std::int32_t mask) override;
  TElementPtr resetParameterLayer(std::int32_t layer, std::int32_t mask) override;
  // The loaded pattern with its stored USER and remembered TEMP values; the
  // pattern left keeps its TEMP values in memory. None when the reader
  // fails ("Selected Stitch not found").
  TElementPtr loadCombination(const SDDI::TCatalogReaderPtr& reader, bool makeCurrent) override;
  TElementPtr getSelectedCombination() override { return selectedCombination; }
  TElementPtr getCombination() override { return selectedCombination; }
  bool isCombinationEmpty() override;
  void loadAndReplacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t index,
                             USPI::IUniversalSewingProcessorUserCB* userCallback) override;
  // USER and TEMP of the current pattern cleared; every remembered TEMP
  // value forgotten.
  void resetStitchSettings(std::int32_t value) override;
  std::int32_t rewindToStart() override;
  // A copy of the selected pattern whose TEMP values are its USER values.
  bool saveCombination(const SDDI::TCatalogWriterPtr& writer) override;
  // The selected pattern's USER values, stored (nothing for object id 0).
  void saveSettings() override;

  void clearTemporarySettings();
  void restoreTemporarySettings(IElementTreePacker& packer);
  void restoreUserSettings(IElementTreePacker& packer);
  void storeTemporarySettings(IElementTreePacker& packer);
  // Stores the packer's USER layer under its object id; "User Settings
  // could not be saved" when the store fails or nothing stores.
  void saveUserSettings(IElementTreePacker& packer);

  // The remembered TEMP values, by pattern id.
  const std::map<std::uint16_t, std::unique_ptr<CPropertyStream>>& getTemporarySettings() const {
    return temporarySettings;
  }

 private:
  std::map<std::uint16_t, std::unique_ptr<CPropertyStream>> temporarySettings;
};

class CSwcCombinationSupplierCombiMode final : public CSwcCombinationSupplier {
 public:
  static constexpr const char* kAssertSource =
      "rez/defaultconfig/cswccombinationsuppliercombimode";
  static constexpr const char* kInitialTitle = "Combination-Mode";

  explicit CSwcCombinationSupplierCombiMode(IStitchManager* stitchManager);

  // The current pattern only, or every pattern.
  void clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                           std::int32_t mask) override;
  TElementPtr resetParameterLayer(std::int32_t layer, std::int32_t mask) override;
  // Into the editor; an unreadable one leaves the editor an empty
  // combination.
  TElementPtr loadCombination(const SDDI::TCatalogReaderPtr& reader, bool makeCurrent) override;
  TElementPtr getSelectedCombination() override { return getCombination(); }
  TElementPtr getCombination() override;
  std::string getTitle() override { return title; }
  bool isCombinationEmpty() override;
  // The new pattern takes the old one's place and its change offsets.
  void loadAndReplacePattern(const SDDI::TCatalogReaderPtr& reader, std::int32_t index,
                             USPI::IUniversalSewingProcessorUserCB* userCallback) override;
  std::int32_t rewindToStart() override;
  bool saveCombination(const SDDI::TCatalogWriterPtr& writer) override;
  // Combination mode keeps no settings: refused with a trace line.
  void saveSettings() override;

  // ---- its own ----
  virtual void insertElementWithoutUpdate(const TElementPtr& element, std::int32_t position);
  virtual void setEditorCombination(const TElementPtr& combination);

 private:
  std::string title = kInitialTitle;
  TElementPtr loadedCombination;
};

// Takes one parameter out of each stored "PropertyStream" it is applied to.
class CResetSingleSetting final : public PLAI::IInstanceUpdateOperator {
 public:
  explicit CResetSingleSetting(std::int32_t parameterId) : parameterId(parameterId) {}

  SERI::IComplexType* getObjectToLoad() override { return &propertyStream; }
  SERI::IComplexType* getObjectToStore() override { return &propertyStream; }
  // False when the stream could not be rewritten.
  bool update() override { return propertyStream.removeSetting(parameterId); }

 private:
  std::int32_t parameterId;
  CPropertyStream propertyStream;
};

}  // namespace REZ
