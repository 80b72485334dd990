// `CElementVector`: an ordered list of elements of one level: the children of
// a container element, or a selection or collection of elements (the actions
// of a subtree, the patterns of an editing step).
//
// References. The vector holds one reference on every element in it: an
// element that enters is counted (`addRef`), one that leaves is released,
// and one held by nothing else goes with it. No entry is ever none.
//
// Levels. The adding operations (`add`, `insert`, `toggle`) admit only
// elements of the level of the first one; `assign` copies whatever the other
// vector holds. A vector read from a stored form keeps the same rule: an
// element of another level than the first (or than the level a container
// asks of its children) is left out with an error line.
//
// Stored form: class "ElementVector" (object id 0, version 0), one
// collection "Child" of complete elements, made through the element factory
// registered with the class when read (that factory must be registered to
// store or read a vector at all). A vector has no object id of its own:
// giving it one is a programming error.
#pragma once

#include <cstdint>
#include <vector>

#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

class AElement;

class CElementVector final : public SERI::IComplexType {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/celementvector";
  using TElements = std::vector<AElement*>;
  using const_iterator = TElements::const_iterator;

  CElementVector() = default;
  // The other's elements, each counted once more.
  CElementVector(const CElementVector& other);
  CElementVector& operator=(const CElementVector& other);
  // Releases every element.
  ~CElementVector() override;

  // ---- the complex type ----
  const char* getClassName() const override { return "ElementVector"; }
  // The collection "Child"; an assertion failure without a registered
  // element factory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 0; }
  // A programming error: its error line and an assertion failure.
  void setObjectId(std::uint16_t id) override;
  // A reader's header: only the 0 that stands for no id.
  bool setReadObjectId(std::uint16_t id) override { return id == 0; }

  // ---- adding and removing (none answers false or -1, changing nothing) ----
  // Appends an element of the vector's level.
  bool add(AElement* element);
  bool add(const TElementPtr& element);
  // Before the element at the index; at the size, at the end. An index
  // beyond the size (or below 0) is refused.
  bool insert(AElement* element, std::int32_t index);
  bool insert(const TElementPtr& element, std::int32_t index);
  // Takes the element out and releases it; false when it is not there.
  bool remove(AElement* element);
  bool remove(const TElementPtr& element);
  // The held element that is the given one, or none.
  TElementPtr find(const AElement* element) const;
  TElementPtr find(const TElementPtr& element) const { return find(element.get()); }
  std::int32_t indexOf(const AElement* element) const;
  std::int32_t indexOf(const TElementPtr& element) const { return indexOf(element.get()); }
  // The element at the index, or none (a negative index is far beyond).
  TElementPtr at(std::int32_t index) const;
  // The same element uncounted, for a walk the tree holds still: the vector
  // keeps it alive.
  AElement* elementAt(std::int32_t index) const noexcept {
    const auto position = static_cast<std::uint32_t>(index);
    return position < elements_.size() ? elements_[position] : nullptr;
  }
  std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(elements_.size()); }
  bool isEmpty() const noexcept { return elements_.empty(); }
  // The first element's level; 0 when empty.
  std::int32_t getLevel() const;
  // Whether the element may join: true for an empty vector, false for none.
  bool isSameLevel(const AElement* element) const;
  bool isSameLevel(const TElementPtr& element) const { return isSameLevel(element.get()); }
  // Not empty, and every element of the first one's level.
  bool isUniform() const;
  // Releases every element.
  void clear();
  // The other's elements in place of these, without a level check; the
  // vector itself is an assertion failure.
  void assign(const CElementVector& other);
  // Each of the other's elements leaves when it is here, else joins (`add`).
  void toggle(const CElementVector& other);
  void reverse();
  const_iterator begin() const noexcept { return elements_.begin(); }
  const_iterator end() const noexcept { return elements_.end(); }

  // The level a container asks of the elements read into it (0: the first
  // element's level).
  void setRequiredLevel(std::int32_t level) noexcept { requiredLevel_ = level; }

  // ---- the class-wide element factory (not owned) ----
  static SERI::IComplexTypeFactory* getElementFactory() noexcept { return elementFactory_; }
  static void setElementFactory(SERI::IComplexTypeFactory* factory) noexcept {
    elementFactory_ = factory;
  }

 private:
  class CChildren;

  // Takes the element in at the position, counting it.
  void adopt(AElement* element, TElements::const_iterator position);

  static inline SERI::IComplexTypeFactory* elementFactory_ = nullptr;

  TElements elements_;
  std::int32_t requiredLevel_ = 0;
};

}  // namespace REZ
