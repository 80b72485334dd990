// The utility stitches of the stitch manager: securing, tie-up and
// connecting stitches are not computed but stored as small combinations in
// the catalog of the storage device "Utility", each marked with its pattern
// type (`SEW_PATTERN_TYPE`).
//
// The stitch manager keeps the ones it needs here, hands the securing data
// to the processor, prepares the securing for the sewing controller's two
// function chains (after the foot control is kicked back, and before a
// temporary break at the end of a pattern) and gives the combination
// suppliers a prepared copy of the connecting stitch. A utility stitch that
// cannot be had leaves the processor with its basic securing; the sewer
// learns it from a warning to the exception manager.
//
// Loading: the first request for any kept stitch loads all eight kinds, and
// one that is still missing makes the next request load all of them again,
// replacing every reference. Each load is a chain of blocking storage
// requests (device, catalog, reader) on the caller's thread, which must not
// be the storage thread; a request that fails ends its wait and counts as
// not found. The sewing controller starts before the machine's storage
// devices are registered: until it says they are (`setStorageReady`), a
// request loads nothing and warns of nothing, so the first request after
// the start-up loads them. The function-chain overrides change the cached combinations
// themselves, so their settings hold until the next load.
#pragma once

#include <cstdint>
#include <string>

#include "stitchprogram/model/rez/element.h"

namespace USPI {
class IUniversalSewingProcessorUserCB;
}

namespace REZ {

class CSwcCombinationSupplier;
class CUniversalSewingProcessorCB;

class CSwcUtilityStitches {
 public:
  static constexpr const char* kUtilityDevice = "Utility";

  // Whether the storage devices are registered, for every stitch manager of
  // the process; true until the sewing controller's manager says otherwise.
  static void setStorageReady(bool ready) noexcept;
  static bool isStorageReady() noexcept;

  // The holder is where the sewing controller's callback is found; none is
  // an assertion failure.
  explicit CSwcUtilityStitches(CUniversalSewingProcessorCB* holder);

  // The combination of that pattern type from the device's catalog; none,
  // after a warning, when the device or its catalog cannot be had or the
  // stored object cannot be read; none without a word when no entry has the
  // type.
  TElementPtr loadUtilityStitch(const std::string& deviceName, std::int32_t type);
  // Loads the tie-ups, the securings and the connecting stitch, warning of
  // each one missing (of the connecting stitch only when the controller
  // uses connecting stitches).
  void loadAllUtilityStitches();

  // Each loads all kinds first when its own is missing and the storage is
  // ready.
  TElementPtr getSecuring();
  TElementPtr getSecuringInLine();
  TElementPtr getSecuringOnPosition();
  TElementPtr getTieUpButtonhole();
  TElementPtr getTieUpDecorative();
  TElementPtr getTieUpRegular();
  TElementPtr getTieUpStepStitch();
  TElementPtr getConnectingStitch();

  // The securing-stitch data, loaded at every use; none after a warning.
  TElementPtr loadSecuringStitchData();
  // The processor compiles the securing-stitch data (its basic securing
  // without).
  void compileSecuringStitchData();
  // The processor takes the plain securing stitch.
  void resetSecuringStitchData();
  // Prepare the securing of the function chain by its mode setting and hand
  // it to the processor. False for mode 0, whose fixed securing stops at the
  // end; true otherwise, also when no securing stitch could be had (the
  // processor keeps its securing data then).
  bool overrideSecuringStitchDataForFunctionChainFootControllerBackKick();
  bool overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd();

  // A copy of the cached connecting stitch's pattern, made by the supplier,
  // with no pattern offsets and always a `SEW_MAX_SPEED`; it loads nothing,
  // so none before the connecting stitch was loaded.
  TElementPtr getConnectingStitchPattern(CSwcCombinationSupplier& supplier);

 private:
  struct SFunctionChain;

  // The kept reference, loading all kinds first when it is empty.
  TElementPtr kept(TElementPtr& reference);
  bool overrideForFunctionChain(const SFunctionChain& chain);
  USPI::IUniversalSewingProcessorUserCB* userCallback() const;

  CUniversalSewingProcessorCB* holder_;
  TElementPtr connectingStitch_;
  TElementPtr securingInLine_;
  TElementPtr securingOnPosition_;
  TElementPtr securing_;
  TElementPtr tieUpButtonhole_;
  TElementPtr tieUpDecorative_;
  TElementPtr tieUpRegular_;
  TElementPtr tieUpStepStitch_;
};

}  // namespace REZ
