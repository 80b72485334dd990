// The sewing controller's key functions: the machine functions bound to keys
// (reverse sewing, back-stepping, segment change, pattern end, securing, the
// foot-control back kick). Switching a function on registers its adapters
// with the controller's key-code handler; switching it off removes them.
//
// The activation states are process-wide (there is one controller) and are
// written only on the sewing controller's thread; `resetActivationStates`
// is for tests.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace VFM {
class CKeyCodeHandler;
}

namespace SWC {

class CInOperation;
class COperationAdapter;
class CSwcOperations;
class ISewingController;

enum class EKeyFunction : std::uint8_t {
  ActionTemporaryImmediatelyInsertSecuringStitches,
  BackSteppingPressedReleased,
  FunctionChainFootControllerBackKick,
  FunctionChainSecuring,
  FunctionChainTemporaryBreakAtEnd,
  PatternRewind,
  PatternTemporaryBreakAtEnd,
  ReverseSewingStartStop,
  ReverseSteppingPressedReleased,
  SegmentChange,
};
inline constexpr std::size_t kKeyFunctionCount = 10;

// The adapters' slots: the ten that `createAdapters` fills, in the order
// they are made, then the three that stay empty (their functions can never
// be switched on).
enum class EKeyAdapter : std::uint8_t {
  ReverseSewingStart,
  ReverseSewingStop,
  BackSteppingPressed,
  BackSteppingReleased,
  SegmentChange,
  PatternTemporaryBreakAtEnd,
  FunctionChainSecuring,
  FunctionChainPatternTemporaryBreakAtEnd,
  ActionTemporaryImmediatelyInsertSecuringStitches,
  FunctionChainFootControllerBackKick,
  PatternRewind,
  ReverseSteppingPressed,
  ReverseSteppingReleased,
};
inline constexpr std::size_t kFilledKeyAdapterCount = 10;
inline constexpr std::size_t kKeyAdapterCount = 13;

class CSwcKeyFunctions {
 public:
  // The in-operations of the ten filled adapters, in slot order.
  using TAdapterTargets = std::array<CInOperation*, kFilledKeyAdapterCount>;

  // Neither is owned; the controller must be given (assertion). The handler
  // may be missing: then nothing is registered or removed.
  CSwcKeyFunctions(ISewingController* sewingController, VFM::CKeyCodeHandler* keyCodeHandler);
  // Deletes the adapters; the handler must not hold them any more (the
  // controller deletes or detaches its handler first).
  ~CSwcKeyFunctions();
  CSwcKeyFunctions(const CSwcKeyFunctions&) = delete;
  CSwcKeyFunctions& operator=(const CSwcKeyFunctions&) = delete;

  // The key-function part of the controller's start: the adapters over the
  // registry's in-operations, the main drive's start disabled, then
  // FunctionChainSecuring switched on.
  void startBehavior(CSwcOperations& operations);
  // Makes the ten adapters over the given in-operations (each given:
  // assertion), replacing none that exists.
  void createAdapters(const TAdapterTargets& targets);

  // Each switches its key function on or off; false only when an adapter it
  // needs is missing.
  bool activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool activate);
  bool activateVFBackSteppingPressedReleased(bool activate);
  bool activateVFFunctionChainFootControllerBackKick(bool activate);
  bool activateVFFunctionChainSecuring(bool activate);
  bool activateVFFunctionChainTemporaryBreakAtEnd(bool activate);
  bool activateVFPatternRewind(bool activate);
  bool activateVFPatternTemporaryBreakAtEnd(bool activate);
  bool activateVFReverseSewingStartStop(bool activate);
  bool activateVFReverseSteppingPressedReleased(bool activate);
  bool activateVFSegmentChange(bool activate);

  // Mode 1: back-stepping, any other: reverse sewing; the one is switched
  // off before the other is switched on. Answers the switching on; `ok`
  // (when given) is ANDed with both answers.
  bool setHeadFrameButtonMode(std::int32_t mode, bool* ok);
  // The key function that the parameter id switches, if any; true for ids
  // that switch none.
  bool activateKeyFunctionForParameter(std::int32_t id, bool activate);

  // The key functions of a sewing mode, switched as the mode is entered.
  void enterKlvFreeHandSewingMode();
  void enterKlvSewingMode();
  void enterSewingMode();
  // Set while a KLV sewing mode is active; keeps PatternTemporaryBreakAtEnd
  // from being switched on.
  bool isKlvModeActive() const noexcept { return myKlvModeActive; }

  // Before termination: reverse sewing, segment change, pattern end, the
  // pattern-end chain and the immediate securing stitches are switched off
  // and their adapters deleted.
  void cleanUpBeforeTerminate();
  // The handler is going away: from now on nothing is registered or removed.
  void detachKeyCodeHandler() noexcept { itsCKeyCodeHandler = nullptr; }

  // The adapter of the slot, or none.
  COperationAdapter* getAdapter(EKeyAdapter slot) const;

  static bool isActivated(EKeyFunction function);
  // Every key function off, as at program start.
  static void resetActivationStates();

 private:
  struct CFunction;
  static const CFunction& functionOf(EKeyFunction function);
  bool activate(EKeyFunction function, bool activate);
  void register_(EKeyAdapter slot, std::uint16_t code);
  void remove(EKeyAdapter slot);
  void release(EKeyAdapter slot);
  void switchForMode(bool klv, bool insertSecuringStitches);

  ISewingController* itsCSewingController;
  VFM::CKeyCodeHandler* itsCKeyCodeHandler;
  std::array<std::unique_ptr<COperationAdapter>, kKeyAdapterCount> myAdapters;
  bool myKlvModeActive = false;
};

}  // namespace SWC
