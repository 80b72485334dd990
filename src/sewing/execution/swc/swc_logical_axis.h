// A logical axis: stitch execution's handle on one actuator of the machine
// (fabric feed X and Y, upper feed Y, needle position X and Y, needle-bar
// clutch, stitch regulator, thread tension, presser-foot pressure). The
// coordinate distributor hands every stitch's values to the axes; each axis
// turns a value into the message or the parameter-change request its
// actuator understands.
//
// This base fixes the interface of every axis, keeps the maximum traversing
// range (the part of the actuator's own range the current stitch program
// may use, with the largest stroke allowed in it) and the flags through
// which the distributor steers the axes. Made by itself it is the default
// axis, for an actuator that is not mounted: every request that needs the
// actuator writes its message ("no axis mounted ---> default axis used
// instead") at Info and does nothing. An operation that only some axes
// support is a programming fault anywhere else: an error line, then an
// assertion failure.
//
// Units: values, ranges and strokes in mm of the actuator's own coordinate;
// step limits in steps. Out-of-range bounds and strokes are limited, never
// refused, with one Info line per limitation.
//
// Threads: used on the sewing controller's thread only; nothing is locked.
// The class-wide move flag is one value for every axis.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class CSwcLogicalAxis : public ASwcObject {
 public:
  explicit CSwcLogicalAxis(std::string name);

  // ---- the interface of every axis, in slot order ----
  virtual bool disableDeclutch();
  virtual bool enableDeclutch();
  virtual void setNeedleBarClutch(bool engage);
  virtual void doMove(float value);
  // The axis finds its value itself.
  virtual void doMove();
  virtual void sendMaxTraversingRange();
  // Answers whether the actual state differs from the one last commanded.
  virtual bool readActualClutchState(bool& clutched);
  // Answers whether the actual value differs from the one last sent.
  virtual bool readActualValue(float& value);
  virtual void getEmphasis(float& value);
  virtual void getNeedleBarClutchState(bool& clutched);
  virtual void getLastValue(float& value);
  virtual void getReferenceValue(float& value);
  virtual void getMaxValueLowerSteps(std::int32_t& steps);
  virtual void getMaxValueLowerMm(float& mm);
  virtual void getMaxValueUpperSteps(std::int32_t& steps);
  virtual void getMaxValueUpperMm(float& mm);
  virtual void getMaxTraversingRange(float& lower, float& upper);
  virtual void getMinValueLowerSteps(std::int32_t& steps);
  virtual void getMinValueLowerMm(float& mm);
  virtual void getMinValueUpperSteps(std::int32_t& steps);
  virtual void getMinValueUpperMm(float& mm);
  virtual bool getMyIsNeedleBarClutchInvolved();
  virtual float getMyLastThreadTension();
  virtual bool getMyNeedleBarClutchHasToBeEnabled();
  virtual bool getMyNeedleBarClutchHasToBeEngaged();
  virtual float getMyParamPtrThreadTension();
  virtual bool isSpecialAxis();
  virtual bool isAvailable();
  virtual void reset();
  virtual void setEmphasis(float factor);
  virtual void setReferenceValue(const float& value);
  virtual void setMaxTraversingRange(float lower, float upper, float maxStroke, bool force);
  virtual void setMyIsNeedleBarClutchInvolved(bool involved);
  // Kept for the distributor's configuration switch; it has no effect.
  virtual void setMyIsNeedleBarClutchInvolvedAlways(bool always);
  virtual void setMyNeedleBarClutchHasToBeEnabled(bool enabled);
  virtual void setMyNeedleBarClutchHasToBeEngaged(bool engaged);
  virtual void setMyThreadTension(float value);
  virtual void setMyThreadTensionValue(float value);
  virtual void setOffset(float offset);

  // ---- the maximum traversing range, each bound limited to the actuator's
  // range ----
  void setMyMaxStroke(float mm);
  void setMyMaxTraversingRangeMmLowerBound(float mm);
  void setMyMaxTraversingRangeMmUpperBound(float mm);
  float getMyMaxStroke() const noexcept { return myMaxStroke; }
  float getMyMaxTraversingRangeMmLowerBound() const noexcept { return myMaxTraversingRangeMmLowerBound; }
  float getMyMaxTraversingRangeMmUpperBound() const noexcept { return myMaxTraversingRangeMmUpperBound; }
  bool getMaxTraversingRangeHasChanged() const noexcept { return myMaxTraversingRangeHasChanged; }
  void setMaxTraversingRangeHasChanged(bool changed) noexcept { myMaxTraversingRangeHasChanged = changed; }

  // ---- flags ----
  bool getNotifyDifferentMaxTraversingRangeOnly() const noexcept { return myNotifyDifferentMaxTraversingRangeOnly; }
  void setNotifyDifferentMaxTraversingRangeOnly(bool only) noexcept { myNotifyDifferentMaxTraversingRangeOnly = only; }
  void setMappingIsActive(bool active) noexcept { myMappingIsActive = active; }
  bool isMappingActive() const noexcept { return myMappingIsActive; }
  void setKLVSendingIsBlocked(bool blocked) noexcept { myKLVSendingIsBlocked = blocked; }
  bool isKLVSendingBlocked() const noexcept { return myKLVSendingIsBlocked; }
  // The class-wide move flag: while it is false no axis sends a value of its
  // own computation (moves, clutch commands, tensions, pressures).
  static void setAxesMayMove(bool mayMove) noexcept { theAxesMayMove = mayMove; }
  static bool getAxesMayMove() noexcept { return theAxesMayMove; }
  // Back to the start state (for tests, which run many in one process).
  static void resetClassState() noexcept { theAxesMayMove = true; }

  // Limits the value to the axis's maximum value range (mm); nothing
  // without an axis, and nothing by a limit the axis leaves unanswered.
  static void clampToMaxValueRange(float& value, CSwcLogicalAxis* axis);

  const std::string& getName() const noexcept { return myName; }
  const std::string& getMessage() const noexcept { return myMessage; }
  // Writes the axis's message at Info.
  void traceMessage() const;

 protected:
  // The axis's own unavailability text.
  void setMessage(std::string message) { myMessage = std::move(message); }
  // The level-2 line of an operation this axis does not support, then the
  // assertion failure; the line is made of the operation's text pieces.
  template <class... TPieces>
  [[noreturn]] void notSupported(const TPieces&... pieces) const;
  // The Info line of a limited bound: name + what + value + " )  is out of
  // range!!! It will be Limited to " + limit + " CombinationInfo: " + the
  // processor's position text.
  void traceLimited(const char* what, float value, float limit) const;

  bool myMappingIsActive = false;

 private:
  static bool theAxesMayMove;

  std::string myMessage = "no axis mounted ---> default axis used instead";
  bool myKLVSendingIsBlocked = false;
  bool myNotifyDifferentMaxTraversingRangeOnly = false;
  float myMaxStroke = 0.0F;
  float myMaxTraversingRangeMmLowerBound = 0.0F;
  bool myMaxTraversingRangeHasChanged = true;
  float myMaxTraversingRangeMmUpperBound = 0.0F;
  std::string myName;
};

}  // namespace SWC
