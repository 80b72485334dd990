/*
 * Loads the tie-up, securing and connecting stitches from the storage device, keeps one reference
 * per kind and hands securing stitches to the supply processor for compiling. The getters go
 * through `kept`, which loads all kinds when the wanted one is missing and the storage is ready.
 * The function chain overrides pick a kept securing stitch by published settings, write temporary
 * values into its tree and then compile it; `resetSecuringStitchData` compiles the regular one
 * again. Loading problems are reported as warnings and leave an empty reference, so users of the
 * getters must expect one.
 */
#include "stitchprogram/supply/rez/swc_utility_stitches.h"
#include "parameters/pari/param_messages.h"

#include <array>
#include <atomic>
#include <limits>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/swc_combination_supplier.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor_user_cb.h"
#include "storage/pcc/catalog_walker.h"
#include "storage/sddi/synchronous_catalog.h"
#include "system/exmi/exception.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

constexpr const char* kAssertSource = "rez/defaultconfig/crez2003stitchmanager";

using EType = Csew_pattern_type;

// The loaders carry on after this call, either returning an empty reference or going on to the
// next kind.
void warn(const char* text) {
  EXMI::raise(new EXMI::CVYX_DataNotFound(text, EXMI::eSeverityWarning, 0));
}

PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

}  // namespace

// How one function chain picks its securing: the mode setting, the mode
// values of the two styles and where their repeat counts come from.
struct CSwcUtilityStitches::SFunctionChain {
  // The published value of this parameter is compared with the two mode values below; 0 is handled
  // alike for both chains and so has no field.
  std::int32_t modeId;
  std::int32_t onPositionMode;
  std::int32_t onPositionAmountId;
  std::int32_t inLineMode;
  std::int32_t inLineAmountId;
  const char* traceName;
};

// The holder is checked once here, because `userCallback` dereferences it without a test.
CSwcUtilityStitches::CSwcUtilityStitches(CUniversalSewingProcessorCB* holder) : holder_(holder) {
  TCSI::assertThat(holder_ != nullptr, kAssertSource);
}

USPI::IUniversalSewingProcessorUserCB* CSwcUtilityStitches::userCallback() const {
  // Asked of the holder on each call instead of being kept, so a callback set later is found; the
  // result can be null, which `loadAllUtilityStitches` checks for.
  return holder_->getItsIUniversalSewingProcessorUserCB();
}

TElementPtr CSwcUtilityStitches::loadUtilityStitch(const std::string& deviceName,
                                                   std::int32_t type) {
  SDDI::CSynchronousStorageDeviceCatalog catalog(deviceName);
  if (catalog.getDevice() == nullptr) {
    warn("Loading Utility Stitch: Unknown Device - basic securing will be used instead");
    return {};
  }
  const SDDI::TCatalogFolderPtr root = catalog.getRootFolder();
  if (root.isNull()) {
    warn("Loading Utility Stitch: No Catalog-Root - basic securing will be used instead");
    return {};
  }
  // The entry is found by its pattern type, not by its name.
  const PARI::TParameterConstPtr filter(longParameter(PARI::SEW_PATTERN_TYPE, type));
  PCC::CCatalogWalker walker;
  const SDDI::TCatalogEntryPtr entry = walker.collect(root, filter);
  // No warning here: the callers know which kind is missing and report it with their own text.
  if (entry.isNull()) return {};

  const SDDI::TCatalogReaderPtr reader = catalog.openCatalogEntryReader(entry);
  // The packer comes from the manager and is not made here. `read` fills it, so its combination is
  // taken only after a successful read.
  IElementTreePacker* const packer = CRezManager::instance()->getElementTreePacker();
  TCSI::assertThat(packer != nullptr, kAssertSource);
  if (reader.isNull() || !reader->read(*packer)) {
    warn("Securing Stitch not found - basic securing will be used instead");
    return {};
  }
  return packer->getCombination();
}

void CSwcUtilityStitches::loadAllUtilityStitches() {
  struct SKind {
    std::int32_t type;
    // A pointer to member lets the one loop below fill a different field for each row.
    TElementPtr CSwcUtilityStitches::*reference;
    const char* missing;
  };
  // The connecting stitch is not in the table, because its absence is reported only under a
  // condition.
  static constexpr std::array<SKind, 7> kKinds{{
      {EType::TIE_UP_STITCHES_REGULAR, &CSwcUtilityStitches::tieUpRegular_,
       "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_REGULAR not found - basic "
       "securing will be used instead"},
      {EType::TIE_UP_STITCHES_STEP_STITCH, &CSwcUtilityStitches::tieUpStepStitch_,
       "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_STEP_STITCH not found - basic "
       "securing will be used instead"},
      {EType::TIE_UP_STITCHES_DECORATIVE_STITCH, &CSwcUtilityStitches::tieUpDecorative_,
       "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_DECORATIVE_STITCH not found - "
       "basic securing will be used instead"},
      {EType::TIE_UP_STITCHES_BUTTONHOLE, &CSwcUtilityStitches::tieUpButtonhole_,
       "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_BUTTONHOLE not found - basic "
       "securing will be used instead"},
      {EType::SECURING, &CSwcUtilityStitches::securing_,
       "Securing Stitch PARI::Csew_pattern_type::SECURING not found - basic securing will be "
       "used instead"},
      {EType::SECURING_IN_LINE_STYLE, &CSwcUtilityStitches::securingInLine_,
       "Securing Stitch PARI::Csew_pattern_type::SECURING_IN_LINE_STYLE not found - basic "
       "securing will be used instead"},
      {EType::SECURING_ON_POSITION_STYLE, &CSwcUtilityStitches::securingOnPosition_,
       "Securing Stitch PARI::Csew_pattern_type::SECURING_ON_POSITION_STYLE not found - basic "
       "securing will be used instead"},
  }};
  for (const SKind& kind : kKinds) {
    // The field is overwritten even when it already held a stitch, and one missing kind does not
    // stop the others from being loaded.
    this->*kind.reference = loadUtilityStitch(kUtilityDevice, kind.type);
    if ((this->*kind.reference).isNull()) warn(kind.missing);
  }
  connectingStitch_ = loadUtilityStitch(kUtilityDevice, EType::CONNECTING_STITCH);
  // Only a controller that sews connecting stitches misses them.
  USPI::IUniversalSewingProcessorUserCB* const callback = userCallback();
  // The callback may be absent, in which case a missing connecting stitch goes unreported.
  if (connectingStitch_.isNull() && callback != nullptr && callback->usesConnectingStitches()) {
    warn("Securing Stitch PARI::Csew_pattern_type::CONNECTING_STITCH not found - basic securing "
         "will be used instead");
  }
}

namespace {
// Shared by the whole process and true from the start, so lookups read the storage unless
// `setStorageReady(false)` came first.
std::atomic<bool> gStorageReady{true};
}  // namespace

void CSwcUtilityStitches::setStorageReady(bool ready) noexcept { gStorageReady.store(ready); }
bool CSwcUtilityStitches::isStorageReady() noexcept { return gStorageReady.load(); }

// While the storage is not ready, a missing stitch is returned as an empty reference without any
// device access. Otherwise one missing kind loads all of them, and a kind that stays missing
// causes another load at the next request for it.
TElementPtr CSwcUtilityStitches::kept(TElementPtr& reference) {
  if (reference.isNull() && isStorageReady()) loadAllUtilityStitches();
  return reference;
}

TElementPtr CSwcUtilityStitches::getSecuring() { return kept(securing_); }
TElementPtr CSwcUtilityStitches::getSecuringInLine() { return kept(securingInLine_); }
TElementPtr CSwcUtilityStitches::getSecuringOnPosition() { return kept(securingOnPosition_); }
TElementPtr CSwcUtilityStitches::getTieUpButtonhole() { return kept(tieUpButtonhole_); }
TElementPtr CSwcUtilityStitches::getTieUpDecorative() { return kept(tieUpDecorative_); }
TElementPtr CSwcUtilityStitches::getTieUpRegular() { return kept(tieUpRegular_); }
TElementPtr CSwcUtilityStitches::getTieUpStepStitch() { return kept(tieUpStepStitch_); }
TElementPtr CSwcUtilityStitches::getConnectingStitch() { return kept(connectingStitch_); }

// Loaded afresh on every call; unlike the other kinds this one is not kept in a field.
TElementPtr CSwcUtilityStitches::loadSecuringStitchData() {
  TElementPtr data = loadUtilityStitch(kUtilityDevice, EType::SECURING_STITCH_DATA);
  if (data.isNull()) warn("Securing Stitch Data not found - basic securing will be used instead");
  return data;
}

// The loaded reference is handed on even when it is empty.
void CSwcUtilityStitches::compileSecuringStitchData() {
  (void)CRezManager::supplyProcessor().compileToSecuringData(loadSecuringStitchData());
}

// Uses the kept regular securing stitch, not the separate stitch data that
// `compileSecuringStitchData` loads, so it normally needs no storage access.
void CSwcUtilityStitches::resetSecuringStitchData() {
  (void)CRezManager::supplyProcessor().compileToSecuringData(getSecuring());
}

// Mode 1 secures on position and mode 2 in line, each with its own repeat count for the foot
// controller.
bool CSwcUtilityStitches::overrideSecuringStitchDataForFunctionChainFootControllerBackKick() {
  static constexpr SFunctionChain kBackKick{
      PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS,
      1,
      PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD,
      2,
      PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD,
      "FootControllerBackKick"};
  return overrideForFunctionChain(kBackKick);
}

// Here the mode values are 4 and 5, read from the general securing mode. A mode of 1 or 2 matches
// no branch in this chain and leaves the compiled data as it was.
bool CSwcUtilityStitches::overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() {
  static constexpr SFunctionChain kBreakAtEnd{PARI::SEW_SECURING_STITCH_MODE,
                                              4,
                                              PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT,
                                              5,
                                              PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT,
                                              "PatternTemporaryBreakAtEnd"};
  return overrideForFunctionChain(kBreakAtEnd);
}

// Returns false only for mode 0, although a stitch is compiled then too. An unknown mode or a
// stitch that cannot be loaded gives no override, yet the result for any mode other than 0 is
// true.
bool CSwcUtilityStitches::overrideForFunctionChain(const SFunctionChain& chain) {
  bool result = true;
  std::int32_t mode = 0;
  std::int32_t count = 1;
  bool fixedBreak = false;
  TElementPtr securing;
  // A setting that was not published counts as mode 0.
  mode = PARI::getLastPublishedLong(chain.modeId).value_or(mode);
  if (mode == 0) {
    securing = getSecuringOnPosition();
    // The count is written into the stitch even for mode 0, because both chains share the kept
    // on-position stitch: a count of 3 left by an earlier override would otherwise remain.
    count = 1;
    fixedBreak = true;
    result = false;
  } else if (mode == chain.onPositionMode) {
    securing = getSecuringOnPosition();
    // Without a published amount the stitch is sewn with a count of 1.
    count = PARI::getLastPublishedLong(chain.onPositionAmountId).value_or(count);
  } else if (mode == chain.inLineMode) {
    securing = getSecuringInLine();
    count = PARI::getLastPublishedLong(chain.inLineAmountId).value_or(count);
  }
  // Returning here leaves the securing data compiled earlier in place.
  if (securing.isNull()) {
    traceLine(TCSI::eTraceWarning,
              "Could not load securing stitch for function chain ---> regular securing stitch "
              "will be used instead (info: "
              "CRez2003StitchManager::overrideSecuringStitchDataForFunctionChain())");
    return result;
  }
  const std::string prefix = std::string(" CSewingController::overrideSecuringStitchDataForFunctionChain") +
                             chain.traceName + "()    ";
  traceLine(TCSI::eTraceInfo, prefix + "pCombination->getTitle() = " + securing->getTitle());
  // Only the first pattern and its first segment are adjusted. A missing level is passed over, and
  // the combination is still compiled.
  const TElementPtr pattern = securing->getChild(0);
  if (!pattern.isNull()) {
    traceLine(TCSI::eTraceInfo, prefix + "pPattern->getTitle() = " + pattern->getTitle());
    const TElementPtr segment = pattern->getChild(0);
    if (!segment.isNull()) {
      traceLine(TCSI::eTraceInfo, prefix + "pSegment->getTitle() = " + segment->getTitle());
      const PARI::TParameterPtr repeats = segment->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT);
      // The value goes into the kept tree itself, not into a copy, and must be set before the tree
      // is compiled at the end.
      if (!repeats.isNull()) repeats->setTempLong(count);
    }
  }
  const std::optional<std::int32_t> afterSecuring =
      PARI::getLastPublishedLong(PARI::SEW_TEMPORARY_BREAK_AT_END_AFTER_SECURING_STITCH);
  // Without this published setting the break at the end stays as the pattern has it, in mode 0
  // too.
  if (!pattern.isNull() && afterSecuring) {
    PARI::TParameterPtr breakAtEnd = pattern->getProperty(PARI::SEW_BREAK_AT_END);
    // A pattern without the parameter gets one with the value 0, so there is something to set
    // below.
    if (breakAtEnd.isNull()) {
      breakAtEnd = longParameter(PARI::SEW_BREAK_AT_END, 0);
      (void)pattern->setProperty(breakAtEnd);
    }
    // Settings outside 0 to 2 keep this 0, while mode 0 takes 1 whatever the setting says.
    std::int32_t value = 0;
    if (fixedBreak) {
      value = 1;
    } else if (*afterSecuring >= 0 && *afterSecuring <= 2) {
      // The setting counts the other way round: 0 gives 3, 2 gives 1.
      value = 3 - *afterSecuring;
    }
    breakAtEnd->setTempLong(value);
  }
  (void)CRezManager::supplyProcessor().compileToSecuringData(securing);
  return result;
}

// Reads the field directly instead of calling `getConnectingStitch`, so this method does not start
// a load from storage. The result is a copy of the first pattern, and the adjustments below leave
// the kept stitch unchanged.
TElementPtr CSwcUtilityStitches::getConnectingStitchPattern(CSwcCombinationSupplier& supplier) {
  // Without a cached connecting stitch there is nothing to copy; the
  // combinations go without connecting stitches.
  if (connectingStitch_.isNull()) return {};
  TElementPtr copy;
  if (!supplier.getChildCopy(connectingStitch_, copy, 0) || copy.isNull()) return {};
  // A speed limit that the pattern brings along is kept; otherwise the largest 32-bit value is
  // set, which in effect limits nothing.
  if (!copy->hasProperty(PARI::SEW_MAX_SPEED)) {
    constexpr std::int32_t kUnlimited = std::numeric_limits<std::int32_t>::max();
    (void)copy->setProperty(PARI::TParameterPtr(new PARI::CParameter(
        PARI::SEW_MAX_SPEED, new PARI::CVariant(kUnlimited), new PARI::CVariant(100),
        new PARI::CVariant(kUnlimited))));
  }
  const TElementPtr first = copy->getChild(0);
  if (!first.isNull()) {
    const PARI::TParameterPtr amount = first->getProperty(PARI::SEW_MM_COUNTER_AMOUNT);
    // Only an amount that already has a value is set to 0; a first segment without one is left as
    // it is.
    if (PARI::hasParameterValue(PARI::TParameterConstPtr(amount), PARI::TEMP, true)) {
      amount->setTempFloat(0.0F);
      (void)first->setProperty(amount);
    }
  }
  // The copy loses its own pattern offsets, so none stored with the utility stitch are carried
  // into the combination it is placed in.
  for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    (void)copy->removeProperty(id);
  }
  return copy;
}

}  // namespace REZ
