// `CElementPointer`: the address of one element of a stitch program's tree,
// by numbers under a root element, and the cursor that walks the tree in
// sewing order.
//
// The address. A root (the combination) and three child numbers on the way
// down: pattern, segment, action, each counted from 0. -1 ends the address at
// the level above, so (-1, -1, -1) is the root itself, and a number below a
// -1 means nothing. A fourth number, the combination number, is 0 while the
// pointer addresses anything and -1 while it is invalid. Because it holds
// numbers, not objects, an address stays meaningful across copies of a tree,
// may be kept for a child that does not exist (yet), and is resolved afresh
// each time it is asked for its element.
//
// The root is neither owned nor counted: whoever sets it keeps the tree
// alive while the pointer is used. Nothing here reports errors: a position
// that does not exist resolves to none, and the caller decides.
//
// Stored form, class "ElementPointer": the four numbers as the long
// attributes "CombinationNumber", "PatternNumber", "SegmentNumber" and
// "ActionNumber", always all four; the root is not stored (a reader sets it).
#pragma once

#include <cstdint>
#include <vector>

#include "serialization/seri/complex_type.h"

namespace REZ {

class AElement;

class CElementPointer final : public SERI::IComplexType {
 public:
  // Every number -1, no root, no wrap-around.
  CElementPointer() = default;
  // Invalid (addressing nothing) under the root.
  CElementPointer(AElement* root, bool wrapAround);
  // The root, the numbers and the flag; the object id starts at 0.
  CElementPointer(const CElementPointer& other);
  CElementPointer& operator=(const CElementPointer& other);
  ~CElementPointer() override;
  void assign(const CElementPointer& other);

  // ---- the complex type ----
  const char* getClassName() const override { return "ElementPointer"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // ---- plain access ----
  std::int32_t getCombinationNumber() const noexcept { return combinationNumber_; }
  std::int32_t getPatternNumber() const noexcept { return patternNumber_; }
  std::int32_t getSegmentNumber() const noexcept { return segmentNumber_; }
  std::int32_t getActionNumber() const noexcept { return actionNumber_; }
  void setCombinationNumber(std::int32_t number) noexcept { combinationNumber_ = number; }
  void setPatternNumber(std::int32_t number) noexcept { patternNumber_ = number; }
  void setSegmentNumber(std::int32_t number) noexcept { segmentNumber_ = number; }
  void setActionNumber(std::int32_t number) noexcept { actionNumber_ = number; }
  bool getWrapAround() const noexcept { return wrapAround_; }
  void setWrapAround(bool wrapAround) noexcept { wrapAround_ = wrapAround; }
  AElement* getRootElement() const noexcept { return root_; }
  void setRootElement(AElement* root) noexcept { root_ = root; }
  // Every number -1; the root stays.
  void invalidate() noexcept;

  // ---- resolving (none where nothing is) ----
  // The element at the numbers given, under the pointer's root.
  AElement* getElementAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) const;
  AElement* getElement() const;
  AElement* getPatternElement() const;
  AElement* getSegmentElement() const;
  AElement* getActionElement() const;

  // ---- positioning (each answers the element reached, or none) ----
  // Sets the numbers, whether or not that element exists.
  AElement* setPosition(std::int32_t pattern, std::int32_t segment, std::int32_t action);
  // The element's own address under the root; nothing changes without both,
  // or when the element lies under no combination.
  AElement* setElement(AElement* root, AElement* element);
  AElement* goToRoot();
  AElement* goToParent();
  // At a container the first (last) child; none at an action, or for a
  // container without children (then nothing changes for the last child).
  AElement* goToFirstChild();
  AElement* goToLastChild();
  // The last pattern, its last segment and that one's last action, as far as
  // they exist.
  AElement* goToLast();
  // The sibling after (before) the addressed action, segment or pattern, the
  // levels below -1; nothing changes when there is none.
  AElement* goToNextAction();
  AElement* goToNextSegment();
  AElement* goToNextPattern();
  AElement* goToNextSibling();
  AElement* goToPreviousAction();
  AElement* goToPreviousSegment();
  AElement* goToPreviousPattern();
  AElement* goToPreviousSibling();
  // One step in sewing order, depth first: into the first child, else to
  // the next sibling on the way up. Past the end the pointer goes back to the
  // root with wrap-around, else it becomes invalid.
  AElement* goToNext();

  // ---- comparing: false whenever a root is missing, the roots differ or
  // either pointer resolves to nothing ----
  bool isEqual(const CElementPointer& other) const;
  // (pattern, segment, action) compared lexically: the order of the walk.
  bool isBefore(const CElementPointer& other) const;
  bool isAfter(const CElementPointer& other) const;
  // Cuts this pointer back to the deepest level on which both agree and
  // answers the element there; other roots invalidate this pointer, other
  // combination numbers leave it as it is (both answer none).
  AElement* reduceToCommonParent(const CElementPointer& other);
  AElement* getCommonParent(const CElementPointer& other) const;

  // ---- the addressed element ----
  // Nothing addressed, or no sibling follows (the root counts as last).
  bool isLastSibling() const;
  // A root but nothing addressed, or the last sibling with children.
  bool isAtEnd() const;
  // The addressed element and its ancestors, nearest first, up to and not
  // including the stop element (up to the top without one).
  void collectPath(std::vector<AElement*>& path, const AElement* stopAt) const;
  void collectPath(std::vector<AElement*>& path, const CElementPointer& stopAt) const;

 private:
  // The kind (level) of the addressed element; 0 for none.
  std::int32_t addressedLevel() const;
  // Whether the comparisons may look at both pointers at all.
  bool comparable(const CElementPointer& other) const;
  // The deepest level (0 root, 1 pattern, 2 segment, 3 action) on which the
  // numbers of both agree.
  std::int32_t commonDepth(const CElementPointer& other) const;

  std::int32_t actionNumber_ = -1;
  std::int32_t combinationNumber_ = -1;
  std::uint16_t objectId_ = 0;
  std::int32_t patternNumber_ = -1;
  std::int32_t segmentNumber_ = -1;
  bool wrapAround_ = false;
  AElement* root_ = nullptr;
};

}  // namespace REZ
