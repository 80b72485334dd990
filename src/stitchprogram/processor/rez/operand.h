// Operands: the nodes of the small expression trees through which the
// elements of a stitch program compute their scaling, mirroring, offsets and
// repetition.
//
// A tree's leaves are constants, control links (a parameter's current
// value) and references to other elements; its inner nodes are arithmetic,
// comparison and conditional operations over their child operands. Every
// `getValue` walks the tree afresh: nothing is cached, so a value set into a
// control link's parameter is seen at the next evaluation.
//
// Ownership. An operand keeps its reference count in itself (a plain 16-bit
// counter: a tree is used on the sewing processor's thread only) and is
// shared through `TOperandPtr`; it owns its children through counted
// pointers, so a tree lives as long as its root is held. A child may be
// shared by several parents (a control link usually is).
//
// Storing. Operands are complex types, stored under their class names and
// re-created by the operand factory (operand_factory.h) when read; control
// links are never stored (their parameters belong to the running program).
//
// The virtual operations follow in their table order. Those that only some
// kinds of operand support are programming errors on every other kind: they
// write their error line to the trace source "REZ" and fail an assertion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/parameter.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace REZ {

class AElement;
class CElementPointer;
class IControlLinkObserver;
class IMachineDefaultFactory;
class IOperand;

using TOperandPtr = MMU::CRcPtr<IOperand>;
using TElementPtr = MMU::CRcPtr<AElement>;

// The type codes of the operand classes; the codes 5, 6 and 9 to 12 belong to
// no class.
enum EOperationType : std::int32_t {
  eConstant = 1,
  eControlLink = 2,
  eMachineControlLink = 3,
  eLinking = 4,
  eReferencing = 7,
  eProperty = 8,
  eHeightOf = 13,
  eWidthOf = 14,
  eSum = 15,
  eDifference = 16,
  eProduct = 17,
  eDivision = 18,
  eNegative = 19,
  eConditional = 20,
  eBiggerOrEqual = 21,
  eBigger = 22,
  eEqual = 23,
  eSmaller = 24,
  eSmallerOrEqual = 25,
};

// Whether the type code is that of a control link (plain or machine).
constexpr bool isControlLinkType(std::int32_t typeCode) noexcept {
  return typeCode == eControlLink || typeCode == eMachineControlLink;
}

class IOperand : public SERI::IComplexType {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/ioperand";

  // Releases every child.
  ~IOperand() override;
  IOperand(const IOperand&) = delete;
  IOperand& operator=(const IOperand&) = delete;

  // ---- complex type ----
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // ---- the operand's own operations, in table order ----
  // Control links only.
  virtual void addControlLinkObserver(IControlLinkObserver* observer);
  // Whether an operand of that type code may be a child of this one. Nothing
  // of the operand itself consults it.
  virtual bool canHaveOperandOfType(std::int32_t typeCode) const = 0;
  // How many children the operand takes.
  virtual std::uint32_t getCountOfOperands() const = 0;
  // What the operand delivers, in words; the text stays in the operand.
  virtual const std::string& getDescription();
  // Reference operations only.
  virtual TElementPtr getElement() const;
  virtual CElementPointer* getElementPointer();
  // The saved copy of a control link's parameter; none for other kinds.
  virtual PARI::TParameterPtr getInitialParameter() const;
  virtual std::int32_t getOperationType() const = 0;
  // Control links and property operations only.
  virtual PARI::TParameterPtr getParameter() const;
  // Whether the holder of this operand refers to the target from elsewhere;
  // false for every kind but the reference operations.
  virtual bool getReferrer(const CElementPointer& target, const CElementPointer& referrer,
                           CElementPointer& result);
  // The element found at the last resolution; none for other kinds.
  virtual AElement* getResolvedElement() const;
  // Writes the operand's value; false when it has none (a missing child, a
  // parameter without a value, a division by zero, no destination).
  virtual bool getValue(double* value) const = 0;
  virtual bool isValid() const = 0;
  virtual TOperandPtr makeCopy() const = 0;
  // Control links only.
  virtual void notify();
  virtual void removeAllControlLinkObservers();
  virtual void removeControlLinkObserver(IControlLinkObserver* observer);
  // No operand kind supports it.
  virtual void reset();
  // The tree passes after an edit of the element tree: the base hands them
  // to every child in list order (the reference operations do the work) and
  // answers true when every child did.
  virtual bool resolveReferenceInformation(const CElementPointer& owner,
                                           const CElementPointer& changed, bool inserted);
  virtual bool resolveReverseReferenceInformation();
  // Reference operations only.
  virtual void setElementPointer(const CElementPointer& pointer);
  // Control links keep a copy of the parameter; other kinds store nothing
  // and answer false.
  virtual bool setInitialParameter(const PARI::TParameterPtr& parameter);
  // The first tree pass after the operand is attached to an element: handed
  // to every child that is there, in list order.
  virtual void setOwnerElement(const TElementPtr& element);
  // Control links only.
  virtual void setParameter(const PARI::TParameterPtr& parameter);
  // No operand kind supports it.
  virtual void update();

  // ---- counting ----
  void addRef();
  // Drops a reference; the last one deletes the operand.
  void release();
  std::uint16_t getRefCount() const noexcept { return refCount_; }

  // ---- children ----
  // Appends the child when it is not none and the list holds fewer than
  // `getCountOfOperands`; otherwise nothing, silently.
  void addOperand(const TOperandPtr& operand);
  // Stores the child at the index, growing the list with empty entries as
  // needed and releasing the entry it replaces; none changes nothing.
  void setOperandAt(std::uint32_t index, const TOperandPtr& operand);
  // The entry at the index; none beyond the list.
  TOperandPtr getOperandAt(std::uint32_t index) const;
  // The list length, empty entries included.
  std::uint32_t getOperandCount() const noexcept {
    return static_cast<std::uint32_t>(operands_.size());
  }
  // The first index of that very object; -1 when absent or none.
  std::int32_t indexOfOperand(const TOperandPtr& operand) const;
  // Removes and releases the first entry that is that very object.
  bool removeOperand(const TOperandPtr& operand);
  // False when there is no child at the index. Otherwise the child's
  // `getValue` into the caller's variable and true, whatever the child
  // answered: a child without a value leaves the variable as it was (callers
  // start it at 0.0).
  bool getOperandValue(std::uint32_t index, double* value) const;
  // The factory that makes the children when the operand is read; none for
  // operands built in code.
  SERI::IComplexTypeFactory* getFactory() const noexcept { return factory_; }
  void setFactory(SERI::IComplexTypeFactory* factory) noexcept { factory_ = factory; }

 protected:
  IOperand() = default;

  // Replaces the description text and answers it.
  const std::string& describeAs(const char* text);
  // Empties the child list (releasing every child).
  void clearOperands() noexcept { operands_.clear(); }
  // The children as they are, empty entries included.
  const std::vector<TOperandPtr>& operands() const noexcept { return operands_; }
  // Used only while the children are streamed.
  std::vector<IOperand*>& streamBuffer() noexcept { return streamBuffer_; }

 private:
  std::vector<TOperandPtr> operands_;
  std::string description_;
  std::vector<IOperand*> streamBuffer_;
  std::uint16_t refCount_ = 0;
  std::uint16_t objectId_ = 0;
  SERI::IComplexTypeFactory* factory_ = nullptr;
};

// The factory of the operands: a complex-type factory that knows the machine
// default factory, which it hands to the machine control links it makes.
class IOperandFactory : public SERI::IComplexTypeFactory {
 public:
  IMachineDefaultFactory* getMachineDefaultFactory() const noexcept {
    return machineDefaultFactory_;
  }
  void setMachineDefaultFactory(IMachineDefaultFactory* factory) noexcept {
    machineDefaultFactory_ = factory;
  }

 protected:
  IOperandFactory() = default;

 private:
  IMachineDefaultFactory* machineDefaultFactory_ = nullptr;
};

}  // namespace REZ
