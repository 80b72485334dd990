// `CSwcEditor`: the base of the sewing editors, the short-lived objects with
// which the stitch manager changes the combination that is being sewn
// (connecting stitches, elongation, stitch density, sibling segments).
//
// The stitch manager makes an editor on its stack with the combination
// supplier and its own interface, calls one operation and lets it go. Every
// change goes through named edit commands of the one element tree editor, so
// the tree editor keeps the combination and the selection between the
// commands; the editor itself keeps no state of the edit. Elements are
// addressed by pattern, segment and action index, each from 0; -1 ends an
// address at the level above.
//
// A failed command is traced at level 4 and reported only by the operations
// that answer bool. Everything runs on the sewing processor's thread.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"

namespace REZ {

class CArgumentMap;
class CSwcCombinationSupplier;
class IStitchManager;

class CSwcEditor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/cswceditor";

  // Neither may be null (assertion).
  CSwcEditor(CSwcCombinationSupplier* supplier, IStitchManager* stitchManager);
  CSwcEditor(const CSwcEditor&) = delete;
  CSwcEditor& operator=(const CSwcEditor&) = delete;

  // ---- the virtual operations, in table order ----
  virtual ~CSwcEditor();
  // False here; the connecting stitches editor gives it its meaning.
  virtual bool changeParameter(PARI::TParameterPtr& parameter, bool* countChanged,
                               std::int32_t* before, std::int32_t* after);
  // Two hooks no editor of this system needs: false.
  virtual bool applyPairHook(std::int32_t first, std::int32_t second);
  virtual bool applySingleHook(std::int32_t value);
  // False here; the elongation, density and sibling editors give it meaning.
  virtual bool execute();
  // Selects the element, then removes it; each failure traced.
  virtual void removeElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  virtual void deleteElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  // Selects first and, when last is another element, every sibling up to it.
  virtual void selectRange(TElementPtr first, TElementPtr last);
  virtual void selectIndexedElement(std::int32_t pattern, std::int32_t segment,
                                    std::int32_t action);

  // ---- edits through the element tree editor ----
  // Whether the removal succeeded.
  bool tryRemoveElement(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  // A new flagged action (0, 0) at the position of the segment; an action
  // already there is split into two halves.
  bool insertAction(std::int32_t pattern, std::int32_t segment, std::int32_t position);
  bool insertElement(std::int32_t pattern, const TElementPtr& element, std::int32_t position);
  // Moves the action from where it is to (newX, newY).
  bool trackAction(std::int32_t pattern, std::int32_t segment, std::int32_t action, double newX,
                   double newY);

  // ---- reading the tree editor's combination (or the one given) ----
  // None for an address that names no element; a null combination is an
  // assertion failure.
  TElementPtr getPattern(std::int32_t pattern) const;
  TElementPtr getSegment(std::int32_t pattern, std::int32_t segment) const;
  TElementPtr getAction(std::int32_t pattern, std::int32_t segment, std::int32_t action) const;
  static TElementPtr getPattern(const TElementPtr& combination, std::int32_t pattern);
  static TElementPtr getSegment(const TElementPtr& combination, std::int32_t pattern,
                                std::int32_t segment);
  static TElementPtr getAction(const TElementPtr& combination, std::int32_t pattern,
                               std::int32_t segment, std::int32_t action);
  // The action's X and Y; x and y stay as they are when it is missing.
  void getActionPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                         double& x, double& y) const;
  static void getActionPosition(const TElementPtr& combination, std::int32_t pattern,
                                std::int32_t segment, std::int32_t action, double& x, double& y);
  // The first action of the segment after this one, wrapping to segment 0
  // after the last; of the same segment when the pattern has only one. None
  // when the pattern is missing.
  TElementPtr getFirstActionOfNextSegment(std::int32_t pattern, std::int32_t segment) const;
  // The actions from this one to the end of the pattern; 0 without the
  // pattern.
  std::int32_t countActionsFrom(std::int32_t pattern, std::int32_t segment,
                                std::int32_t action) const;
  // Whether a grandchild of the element carries the action flag (the actions
  // the editors inserted).
  static bool hasFlaggedAction(const TElementPtr& element);

  // ---- writing coordinates directly ----
  // False when the action is missing.
  bool setActionPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                         double x, double y);
  // The last action's X becomes minus the sum of the others, so that the
  // segment's X steps add up to zero; false for an empty segment or a
  // missing action.
  bool closeSegmentX(const TElementPtr& segment, std::int32_t segmentIndex,
                     std::int32_t patternIndex);

  // ---- geometry ----
  // The direction of (x, y) in degrees [0, 360), from +Y growing towards -X;
  // the null vector gives 180. A NaN coordinate leaves the angle untouched.
  static void getDirectionAngle(double x, double y, double& angle);
  // The X at which the line through (x1, y1) and (x2, y2) reaches a + b; x1
  // when the line is vertical.
  static double interpolateX(const double& a, const double& b, const double& x1,
                             const double& x2, const double& y1, const double& y2);
  static void widenRange(double value, double& minimum, double& maximum);
  // Both must be given (assertion).
  static bool elementsDiffer(const TElementPtr& a, const TElementPtr& b);

 protected:
  CSwcCombinationSupplier* getSupplier() const noexcept { return supplier_; }
  IStitchManager* getStitchManager() const noexcept { return stitchManager_; }

  // The tree editor's combination before an editor switched it; the base
  // only keeps it.
  TElementPtr savedCombination;

 private:
  // Applies the command; on failure traces the text at level 4.
  static bool apply(const char* name, const CArgumentMap& arguments, bool flag,
                    const char* failure);

  CSwcCombinationSupplier* supplier_;
  IStitchManager* stitchManager_;
};

}  // namespace REZ
