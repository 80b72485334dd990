/*
 * Keeps an ordered list of counted element pointers and gives it a stored form. An element comes
 * in through adopt, which takes a reference, and goes out through remove or clear, which drop the
 * pointer from the list before releasing it. The level check sits in add and insert, while assign
 * goes straight to adopt. Storing and reading run through describe, which wraps the vector in a
 * short-lived collection for the context and needs the class-wide element factory to be set
 * beforehand.
 */
#include "stitchprogram/model/rez/element_vector.h"

#include <algorithm>
#include <string>

#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/operand_factory.h"
#include "system/tcsi/assertion.h"

namespace REZ {

// The collection "Child": written as the elements' complex collection;
// read into a collection of its own, whose elements then join the vector
// with their references, those of a foreign level left out.
class CElementVector::CChildren final : public SERI::ICollectionAttribute {
 public:
  explicit CChildren(CElementVector& owner)
      : ICollectionAttribute("Child", static_cast<std::int32_t>(owner.elements_.size())),
        owner_(owner) {}

  // Reads into a local list first, so the owner keeps its old elements until the stored ones have
  // been read.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    CReadingFactory factory(elementFactory_, "CElementVector::read()", "element");
    std::vector<AElement*> read;
    SERI::CComplexCollection<AElement> elements(getName(), &read, &factory);
    elements.setSize(getSize());
    elements.read(streamer);
    owner_.clear();
    std::int32_t level = owner_.requiredLevel_;
    for (AElement* element : read) {
      // A required level of 0 lets the first element decide: stored levels 2, 2, 3 keep the first
      // two, whereas a required level of 3 keeps just the last.
      if (level == 0) level = element->getLevel();
      if (element->getLevel() == level) {
        owner_.adopt(element, owner_.elements_.end());
        continue;
      }
      // Built before the delete, because the line asks the element for its class name.
      traceLine(TCSI::eTraceError, std::string("CElementVector::read()  a stored \"") +
                                       element->getClassName() + "\" cannot stand among elements "
                                       "of level " + std::to_string(level) + "; it is left out");
      delete element;
    }
    // Elements may have been left out, so the count is brought back in line with the owner.
    setSize(static_cast<std::int32_t>(owner_.elements_.size()));
    return streamer;
  }

  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    SERI::CComplexCollection<AElement> elements(getName(), &owner_.elements_, elementFactory_);
    return elements.write(streamer);
  }

 private:
  CElementVector& owner_;
};

// Copies the elements alone; the required level of the new vector stays 0.
CElementVector::CElementVector(const CElementVector& other) : SERI::IComplexType() {
  assign(other);
}

CElementVector& CElementVector::operator=(const CElementVector& other) {
  // Assigning a vector to itself must not reach assign, which would assert. The required level of
  // the target is left as it was.
  if (&other != this) assign(other);
  return *this;
}

CElementVector::~CElementVector() { clear(); }

void CElementVector::describe(SERI::ISerContext& context) {
  TCSI::assertThat(elementFactory_ != nullptr, kAssertSource);
  CChildren children(*this);
  // The collection is a local object and ends with this method, so the context cannot use it
  // later.
  context.addCollection(children);
}

void CElementVector::setObjectId(std::uint16_t /*id*/) {
  failBaseOperation(
      "CElementVector::setObjectId()  die ObjectID wird anscheinend nicht benötigt, spart 2 bytes",
      kAssertSource);
}

// Does not look for duplicates: an element added twice stands twice and is counted twice.
bool CElementVector::add(AElement* element) {
  if (element == nullptr || !isSameLevel(element)) return false;
  adopt(element, elements_.end());
  return true;
}

bool CElementVector::add(const TElementPtr& element) { return add(element.get()); }

bool CElementVector::insert(AElement* element, std::int32_t index) {
  if (element == nullptr || index < 0 || static_cast<std::size_t>(index) > elements_.size() ||
      !isSameLevel(element)) {
    return false;
  }
  // Needs the range check above: with three elements, indexes 0 to 3 are valid, and 3 appends.
  adopt(element, elements_.begin() + index);
  return true;
}

bool CElementVector::insert(const TElementPtr& element, std::int32_t index) {
  return insert(element.get(), index);
}

// Takes out the first occurrence only. If the vector held the last reference, the caller's pointer
// is dead afterwards.
bool CElementVector::remove(AElement* element) {
  const auto found = std::find(elements_.begin(), elements_.end(), element);
  if (element == nullptr || found == elements_.end()) return false;
  elements_.erase(found);
  AElement::noteTreeChanged();
  AElement::release(element);
  return true;
}

bool CElementVector::remove(const TElementPtr& element) { return remove(element.get()); }

TElementPtr CElementVector::find(const AElement* element) const {
  // Going through indexOf turns the const pointer into the non-const one held in the list.
  const std::int32_t index = indexOf(element);
  return index >= 0 ? TElementPtr(elements_[static_cast<std::size_t>(index)]) : TElementPtr();
}

std::int32_t CElementVector::indexOf(const AElement* element) const {
  if (element == nullptr) return -1;
  const auto found = std::find(elements_.begin(), elements_.end(), element);
  return found != elements_.end() ? static_cast<std::int32_t>(found - elements_.begin()) : -1;
}

TElementPtr CElementVector::at(std::int32_t index) const {
  // -1 becomes 4294967295, so the one comparison below refuses both ends.
  const auto position = static_cast<std::uint32_t>(index);
  return position < elements_.size() ? TElementPtr(elements_[position]) : TElementPtr();
}

std::int32_t CElementVector::getLevel() const {
  return elements_.empty() ? 0 : elements_.front()->getLevel();
}

// Compares with the first element only, even when assign has brought in a mixture.
bool CElementVector::isSameLevel(const AElement* element) const {
  if (element == nullptr) return false;
  return elements_.empty() || element->getLevel() == getLevel();
}

bool CElementVector::isUniform() const {
  if (elements_.empty()) return false;
  const std::int32_t level = getLevel();
  return std::all_of(elements_.begin(), elements_.end(),
                     [level](const AElement* element) { return element->getLevel() == level; });
}

void CElementVector::clear() {
  // Emptied first: an element that goes may look at the vector.
  TElements elements;
  elements.swap(elements_);
  AElement::noteTreeChanged();
  for (AElement* element : elements) AElement::release(element);
}

// An element that stands in both vectors survives the clear, since the other vector still holds
// its reference.
void CElementVector::assign(const CElementVector& other) {
  TCSI::assertThat(&other != this, kAssertSource);
  clear();
  for (AElement* element : other.elements_) adopt(element, elements_.end());
}

// Toggling A, B with B, C leaves A, C; toggling a vector without duplicates with itself empties
// it. An element that add refuses is skipped silently.
void CElementVector::toggle(const CElementVector& other) {
  // Held while the round lasts: the other vector may be this one.
  const std::vector<TElementPtr> round(other.elements_.begin(), other.elements_.end());
  for (const TElementPtr& element : round) {
    if (!remove(element)) add(element);
  }
}

void CElementVector::reverse() {
  std::reverse(elements_.begin(), elements_.end());
  AElement::noteTreeChanged();
}

// Expects an element that is not null; add and insert check that first.
void CElementVector::adopt(AElement* element, TElements::const_iterator position) {
  element->addRef();
  elements_.insert(position, element);
  AElement::noteTreeChanged();
}

}  // namespace REZ
