#include "stitchprogram/model/rez/element_pointer.h"

#include <array>
#include <tuple>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/element.h"

namespace REZ {
namespace {

// The child at the index, as a plain pointer: the tree holds it.
AElement* childOf(const AElement* parent, std::int32_t index) {
  return parent != nullptr ? parent->getChildElement(index) : nullptr;
}

}  // namespace

CElementPointer::CElementPointer(AElement* root, bool wrapAround)
    : wrapAround_(wrapAround), root_(root) {}

CElementPointer::CElementPointer(const CElementPointer& other)
    : SERI::IComplexType(), objectId_(0) {
  assign(other);
}

CElementPointer& CElementPointer::operator=(const CElementPointer& other) {
  assign(other);
  return *this;
}

CElementPointer::~CElementPointer() = default;

void CElementPointer::assign(const CElementPointer& other) {
  actionNumber_ = other.actionNumber_;
  combinationNumber_ = other.combinationNumber_;
  patternNumber_ = other.patternNumber_;
  segmentNumber_ = other.segmentNumber_;
  wrapAround_ = other.wrapAround_;
  root_ = other.root_;
}

void CElementPointer::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> combination("CombinationNumber", &combinationNumber_);
  context.addSimple(combination);
  SERI::CSimpleAttribute<std::int32_t> pattern("PatternNumber", &patternNumber_);
  context.addSimple(pattern);
  SERI::CSimpleAttribute<std::int32_t> segment("SegmentNumber", &segmentNumber_);
  context.addSimple(segment);
  SERI::CSimpleAttribute<std::int32_t> action("ActionNumber", &actionNumber_);
  context.addSimple(action);
}

void CElementPointer::invalidate() noexcept {
  combinationNumber_ = -1;
  patternNumber_ = -1;
  segmentNumber_ = -1;
  actionNumber_ = -1;
}

// ---- resolving ----

AElement* CElementPointer::getElementAt(std::int32_t pattern, std::int32_t segment,
                                        std::int32_t action) const {
  if (root_ == nullptr || combinationNumber_ < 0) return nullptr;
  if (pattern < 0) return segment < 0 && action < 0 ? root_ : nullptr;
  AElement* const patternElement = childOf(root_, pattern);
  if (segment < 0) return action < 0 ? patternElement : nullptr;
  AElement* const segmentElement = childOf(patternElement, segment);
  return action < 0 ? segmentElement : childOf(segmentElement, action);
}

AElement* CElementPointer::getElement() const {
  return getElementAt(patternNumber_, segmentNumber_, actionNumber_);
}

AElement* CElementPointer::getPatternElement() const {
  if (root_ == nullptr || combinationNumber_ < 0) return nullptr;
  return childOf(root_, patternNumber_);
}

AElement* CElementPointer::getSegmentElement() const {
  return childOf(getPatternElement(), segmentNumber_);
}

AElement* CElementPointer::getActionElement() const {
  return childOf(getSegmentElement(), actionNumber_);
}

// ---- positioning ----

AElement* CElementPointer::setPosition(std::int32_t pattern, std::int32_t segment,
                                       std::int32_t action) {
  combinationNumber_ = 0;
  patternNumber_ = pattern;
  segmentNumber_ = segment;
  actionNumber_ = action;
  return getElementAt(pattern, segment, action);
}

AElement* CElementPointer::setElement(AElement* root, AElement* element) {
  if (root == nullptr || element == nullptr) return nullptr;
  if (element->getRoot()->getLevel() != 1) return nullptr;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  if (!element->getElementIndexes(pattern, segment, action)) return nullptr;
  root_ = root;
  invalidate();
  return setPosition(pattern, segment, action);
}

AElement* CElementPointer::goToRoot() {
  invalidate();
  if (root_ != nullptr) combinationNumber_ = 0;
  return root_;
}

AElement* CElementPointer::goToParent() {
  if (getElement() == nullptr) return nullptr;
  if (actionNumber_ >= 0) {
    AElement* const parent = getElementAt(patternNumber_, segmentNumber_, -1);
    if (parent != nullptr) actionNumber_ = -1;
    return parent;
  }
  if (segmentNumber_ >= 0) {
    AElement* const parent = getElementAt(patternNumber_, -1, -1);
    if (parent != nullptr) segmentNumber_ = -1;
    return parent;
  }
  if (patternNumber_ >= 0) {
    AElement* const parent = getElementAt(-1, -1, -1);
    if (parent != nullptr) patternNumber_ = -1;
    return parent;
  }
  return nullptr;
}

AElement* CElementPointer::goToFirstChild() {
  if (root_ == nullptr) return nullptr;
  const AElement* const element = getElement();
  if (element == nullptr || actionNumber_ >= 0) return nullptr;
  // The numbers move even to a child that is not there: a walk through an
  // empty container then carries on with the container's next sibling.
  if (segmentNumber_ >= 0) return setPosition(patternNumber_, segmentNumber_, 0);
  if (patternNumber_ >= 0) return setPosition(patternNumber_, 0, -1);
  return setPosition(0, -1, -1);
}

AElement* CElementPointer::goToLastChild() {
  if (root_ == nullptr) return nullptr;
  const AElement* const element = getElement();
  if (element == nullptr || actionNumber_ >= 0) return nullptr;
  // Without children, "the last" would be -1, which addresses the container
  // itself: the pointer stays where it is.
  const std::int32_t last = element->getChildCount() - 1;
  if (last < 0) return nullptr;
  if (segmentNumber_ >= 0) return setPosition(patternNumber_, segmentNumber_, last);
  if (patternNumber_ >= 0) return setPosition(patternNumber_, last, -1);
  return setPosition(last, -1, -1);
}

AElement* CElementPointer::goToLast() {
  invalidate();
  if (root_ == nullptr) return nullptr;
  AElement* reached = goToRoot();
  for (int level = 0; level < 3; ++level) {
    AElement* const child = goToLastChild();
    if (child == nullptr) break;
    reached = child;
  }
  return reached;
}

AElement* CElementPointer::goToNextAction() {
  if (combinationNumber_ < 0 || patternNumber_ < 0 || segmentNumber_ < 0 || actionNumber_ < 0) {
    return nullptr;
  }
  AElement* const next = getElementAt(patternNumber_, segmentNumber_, actionNumber_ + 1);
  if (next != nullptr) ++actionNumber_;
  return next;
}

AElement* CElementPointer::goToNextSegment() {
  if (combinationNumber_ < 0 || patternNumber_ < 0 || segmentNumber_ < 0) return nullptr;
  AElement* const next = getElementAt(patternNumber_, segmentNumber_ + 1, -1);
  if (next != nullptr) setPosition(patternNumber_, segmentNumber_ + 1, -1);
  return next;
}

AElement* CElementPointer::goToNextPattern() {
  if (combinationNumber_ < 0 || patternNumber_ < 0) return nullptr;
  AElement* const next = getElementAt(patternNumber_ + 1, -1, -1);
  if (next != nullptr) setPosition(patternNumber_ + 1, -1, -1);
  return next;
}

AElement* CElementPointer::goToNextSibling() {
  switch (addressedLevel()) {
    case 2:
      return goToNextPattern();
    case 3:
      return goToNextSegment();
    case 4:
      return goToNextAction();
    default:
      return nullptr;
  }
}

AElement* CElementPointer::goToPreviousAction() {
  if (combinationNumber_ < 0 || patternNumber_ < 0 || segmentNumber_ < 0 || actionNumber_ < 1) {
    return nullptr;
  }
  AElement* const previous = getElementAt(patternNumber_, segmentNumber_, actionNumber_ - 1);
  if (previous != nullptr) --actionNumber_;
  return previous;
}

AElement* CElementPointer::goToPreviousSegment() {
  if (combinationNumber_ < 0 || patternNumber_ < 0 || segmentNumber_ < 1) return nullptr;
  AElement* const previous = getElementAt(patternNumber_, segmentNumber_ - 1, -1);
  if (previous != nullptr) setPosition(patternNumber_, segmentNumber_ - 1, -1);
  return previous;
}

AElement* CElementPointer::goToPreviousPattern() {
  if (combinationNumber_ < 0 || patternNumber_ < 1) return nullptr;
  AElement* const previous = getElementAt(patternNumber_ - 1, -1, -1);
  if (previous != nullptr) setPosition(patternNumber_ - 1, -1, -1);
  return previous;
}

AElement* CElementPointer::goToPreviousSibling() {
  switch (addressedLevel()) {
    case 2:
      return goToPreviousPattern();
    case 3:
      return goToPreviousSegment();
    case 4:
      return goToPreviousAction();
    default:
      return nullptr;
  }
}

AElement* CElementPointer::goToNext() {
  if (root_ == nullptr) {
    invalidate();
    return nullptr;
  }
  if (combinationNumber_ == -1) return goToRoot();
  if (AElement* const reached = goToFirstChild()) return reached;
  if (AElement* const reached = goToNextAction()) return reached;
  if (AElement* const reached = goToNextSegment()) return reached;
  if (AElement* const reached = goToNextPattern()) return reached;
  AElement* const element = getElement();
  if (element != nullptr && element->getChildCount() > 0) {
    std::array<std::int32_t*, 3> numbers{&patternNumber_, &segmentNumber_, &actionNumber_};
    for (std::int32_t* number : numbers) {
      if (*number >= 0) continue;
      *number = 0;
      break;
    }
    return getElement();
  }
  if (wrapAround_) return goToRoot();
  invalidate();
  return nullptr;
}

// ---- comparing ----

bool CElementPointer::comparable(const CElementPointer& other) const {
  return root_ != nullptr && other.root_ != nullptr && root_ == other.root_ &&
         getElement() != nullptr && other.getElement() != nullptr;
}

bool CElementPointer::isEqual(const CElementPointer& other) const {
  return comparable(other) && getElement() == other.getElement();
}

bool CElementPointer::isBefore(const CElementPointer& other) const {
  return comparable(other) &&
         std::tie(patternNumber_, segmentNumber_, actionNumber_) <
             std::tie(other.patternNumber_, other.segmentNumber_, other.actionNumber_);
}

bool CElementPointer::isAfter(const CElementPointer& other) const { return other.isBefore(*this); }

std::int32_t CElementPointer::commonDepth(const CElementPointer& other) const {
  const std::array<std::int32_t, 3> mine{patternNumber_, segmentNumber_, actionNumber_};
  const std::array<std::int32_t, 3> theirs{other.patternNumber_, other.segmentNumber_,
                                           other.actionNumber_};
  std::int32_t depth = 0;
  while (depth < 3 && mine[depth] >= 0 && mine[depth] == theirs[depth]) ++depth;
  return depth;
}

AElement* CElementPointer::reduceToCommonParent(const CElementPointer& other) {
  if (root_ != other.root_) {
    invalidate();
    return nullptr;
  }
  if (combinationNumber_ != other.combinationNumber_) return nullptr;
  const std::int32_t depth = commonDepth(other);
  if (depth < 3) actionNumber_ = -1;
  if (depth < 2) segmentNumber_ = -1;
  if (depth < 1) patternNumber_ = -1;
  return getElement();
}

AElement* CElementPointer::getCommonParent(const CElementPointer& other) const {
  CElementPointer copy(*this);
  return copy.reduceToCommonParent(other);
}

// ---- the addressed element ----

std::int32_t CElementPointer::addressedLevel() const {
  const AElement* const element = getElement();
  return element != nullptr ? element->getLevel() : 0;
}

bool CElementPointer::isLastSibling() const {
  if (getElement() == nullptr) return true;
  switch (addressedLevel()) {
    case 2:
      return getElementAt(patternNumber_ + 1, -1, -1) == nullptr;
    case 3:
      return getElementAt(patternNumber_, segmentNumber_ + 1, -1) == nullptr;
    case 4:
      return getElementAt(patternNumber_, segmentNumber_, actionNumber_ + 1) == nullptr;
    default:
      return true;
  }
}

bool CElementPointer::isAtEnd() const {
  const AElement* const element = getElement();
  if (element == nullptr) return root_ != nullptr;
  return isLastSibling() && element->getChildCount() > 0;
}

void CElementPointer::collectPath(std::vector<AElement*>& path, const AElement* stopAt) const {
  path.clear();
  for (AElement* element = getElement(); element != nullptr && element != stopAt;
       element = element->getParent()) {
    path.push_back(element);
  }
}

void CElementPointer::collectPath(std::vector<AElement*>& path,
                                  const CElementPointer& stopAt) const {
  collectPath(path, stopAt.getElement());
}

}  // namespace REZ
