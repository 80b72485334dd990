// Reference operations: operands through which one element of a stitch
// program uses another element of the same tree, its width, its height or
// one of its properties. A segment ties its geometry or a property to
// another element's this way.
//
// Addressing. A reference holds the other element's address as an element
// pointer (numbers under the tree's root, element_pointer.h) and keeps the
// element found there at its last resolution as a plain, uncounted pointer.
// The values (`getValue`, `isValid`, `getElement`, `getParameter`) always
// resolve afresh; the cached element serves only the passes by which the tree
// keeps addresses right across edits:
//  - `setOwnerElement`, after the operand is attached to a tree: the root
//    becomes the owner's root and the address is resolved;
//  - `resolveReferenceInformation`, after an insertion: the address is
//    adjusted (the insertion rule below) and resolved;
//  - `resolveReverseReferenceInformation`: the address is recomputed from the
//    cached element.
// After an edit that may destroy or move the cached element, the tree runs
// the insertion pass or `setOwnerElement` before the reverse pass uses it.
//
// Insertion rule (`adjustElementPointer`), for an inserted pattern only: when
// it went in at the owner's pattern index, the reference takes the owner's
// pattern number, keeping its segment and action; when it went in before the
// owner's pattern, the reference becomes the pattern after the owner's, with
// the owner's segment and action numbers. Removals and inserted segments or
// actions change nothing.
//
// Stored form: the element pointer as the complex attribute "Child"; a
// property operation adds "ParameterId". The root, the cached element and the
// parameter come from the next `setOwnerElement`.
#pragma once

#include <cstdint>
#include <string>

#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/processor/rez/operand.h"

namespace REZ {

// The base: refers to an element and gives no value (it ties elements
// together).
class CReferencingOperation : public IOperand {
 public:
  // An empty pointer, nothing resolved.
  CReferencingOperation();
  // A copy of the pointer, resolved.
  explicit CReferencingOperation(const CElementPointer& pointer);

  const char* getClassName() const override { return "ReferencingOperation"; }
  void describe(SERI::ISerContext& context) override;
  bool canHaveOperandOfType(std::int32_t /*typeCode*/) const override { return false; }
  std::uint32_t getCountOfOperands() const override { return 0; }
  const std::string& getDescription() override;
  // The element the pointer addresses now; none when it addresses nothing.
  TElementPtr getElement() const override;
  CElementPointer* getElementPointer() override { return &pointer_; }
  std::int32_t getOperationType() const override { return eReferencing; }
  // Whether the holder (at the referrer's address) refers to the target
  // pattern or segment from elsewhere; the referrer then goes to the result.
  // An action target, or none, is never referred to.
  bool getReferrer(const CElementPointer& target, const CElementPointer& referrer,
                   CElementPointer& result) override;
  AElement* getResolvedElement() const override { return resolved_; }
  // No value.
  bool getValue(double* value) const override;
  // The pointer addresses an element now.
  bool isValid() const override;
  TOperandPtr makeCopy() const override;
  // The insertion rule, then the resolution; true.
  bool resolveReferenceInformation(const CElementPointer& owner, const CElementPointer& changed,
                                   bool inserted) override;
  // The address of the cached element under its root; false (with a
  // warning) without one.
  bool resolveReverseReferenceInformation() override;
  // The pointer's numbers, root and flag; resolved.
  void setElementPointer(const CElementPointer& pointer) override;
  // The owner's root becomes the pointer's root, resolved; none makes the
  // reference empty.
  void setOwnerElement(const TElementPtr& element) override;

  // ---- added ----
  virtual void adjustElementPointer(const CElementPointer& owner, const CElementPointer& changed,
                                    bool inserted);

 protected:
  // The two passes without adjustment: only the resolution.
  bool resolve();
  // Completes a copy: the factory.
  TOperandPtr completeCopy(IOperand* copy) const;

  CElementPointer pointer_;
  AElement* resolved_ = nullptr;
};

// The width (x-range) of the referenced segment.
class CWidthOfOperation final : public CReferencingOperation {
 public:
  CWidthOfOperation() = default;
  explicit CWidthOfOperation(const CElementPointer& pointer) : CReferencingOperation(pointer) {}

  const char* getClassName() const override { return "WidthOfOperation"; }
  const std::string& getDescription() override;
  std::int32_t getOperationType() const override { return eWidthOf; }
  // The segment's width; false when nothing is addressed, or (with an error
  // line) when the element addressed is no segment.
  bool getValue(double* value) const override;
  TOperandPtr makeCopy() const override;
};

// The height (y-extent) of the referenced segment.
class CHeightOfOperation final : public CReferencingOperation {
 public:
  CHeightOfOperation() = default;
  explicit CHeightOfOperation(const CElementPointer& pointer) : CReferencingOperation(pointer) {}

  const char* getClassName() const override { return "HeightOfOperation"; }
  const std::string& getDescription() override;
  std::int32_t getOperationType() const override { return eHeightOf; }
  bool getValue(double* value) const override;
  TOperandPtr makeCopy() const override;
};

// The value of a property of the referenced element: what a segment's
// reference property is.
class CPropertyOperation final : public CReferencingOperation {
 public:
  // Parameter id 0.
  CPropertyOperation() = default;
  CPropertyOperation(const CElementPointer& pointer, std::int32_t parameterId);
  // The other's pointer and the id of the parameter it finds (its own id
  // when it finds none); resolved.
  CPropertyOperation(const CPropertyOperation& other);
  CPropertyOperation& operator=(const CPropertyOperation&) = delete;

  const char* getClassName() const override { return "PropertyOperation"; }
  // "Child", then "ParameterId".
  void describe(SERI::ISerContext& context) override;
  const std::string& getDescription() override;
  std::int32_t getOperationType() const override { return eProperty; }
  // The referenced element's property of the id, found now (a segment's
  // reference properties included); none without one, or (with an error
  // line) when references of that property lead round in a circle.
  PARI::TParameterPtr getParameter() const override;
  // The property's effective TEMP value; false, writing nothing, without a
  // value.
  bool getValue(double* value) const override;
  // The property is found now.
  bool isValid() const override { return !getParameter().isNull(); }
  TOperandPtr makeCopy() const override;
  // As the base, then the property is found again (a reference property of
  // the element wins over its own); false when there is none.
  bool resolveReferenceInformation(const CElementPointer& owner, const CElementPointer& changed,
                                   bool inserted) override;
  // Without the property found last: the id becomes -1, false. Otherwise the
  // base's pass and the id of that property; true.
  bool resolveReverseReferenceInformation() override;

  std::int32_t getParameterId() const noexcept { return parameterId_; }
  // The property found at the last resolution.
  PARI::TParameterPtr getResolvedParameter() const { return parameter_; }

 private:
  std::int32_t parameterId_ = 0;
  PARI::TParameterPtr parameter_;
  // Set while a lookup runs: references that lead back to it form a circle.
  mutable bool looking_ = false;
};

}  // namespace REZ
