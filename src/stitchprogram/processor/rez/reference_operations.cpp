/*
 * Lets an operand refer to another element and take from it nothing but the link, a segment's
 * width or height, or the value of a property. The element pointer holds the address; resolving
 * looks the element up in the tree and remembers it, and the property operation remembers the
 * parameter too. Reverse resolving goes the other way and renews the address from the remembered
 * element, so a successful forward resolution must come first. Address and parameter id are what
 * is serialized, and copies resolve anew for themselves.
 */
#include "stitchprogram/processor/rez/reference_operations.h"

#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"

namespace REZ {
namespace {

// The two empty pointers with which a resolution adjusts nothing.
const CElementPointer& noPointer() {
  static const CElementPointer none;
  return none;
}

// Whether the pointer addresses a pattern: no segment, no action.
bool addressesPattern(const CElementPointer& pointer) {
  // The pattern number itself is not tested; a caller that needs a real pattern has to check it as
  // well.
  return pointer.getSegmentNumber() < 0 && pointer.getActionNumber() < 0;
}

// The segment addressed by a width or height operation, or none; an element
// of another level (a stored reference may address any) gets an error line.
const AElement* segmentOf(const TElementPtr& element, const char* operation) {
  if (element.isNull()) return nullptr;
  // The result is a plain pointer into the element, so the caller must hold the counted pointer
  // while using it.
  if (element->getLevel() == 3) return element.get();
  traceLine(TCSI::eTraceError, std::string(operation) +
                                   "  the referenced element is no segment: \"" +
                                   element->getTitle() + "\"");
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- referencing

CReferencingOperation::CReferencingOperation() { resolve(); }

CReferencingOperation::CReferencingOperation(const CElementPointer& pointer) {
  pointer_.assign(pointer);
  resolve();
}

void CReferencingOperation::describe(SERI::ISerContext& context) {
  // The remembered element is not described; after reading, it has to be found again from this
  // address.
  SERI::CComplexAttribute child("Child", &pointer_);
  context.addComplex(child);
}

const std::string& CReferencingOperation::getDescription() {
  return describeAs(
      "does not return any value. this is neede to have parameter-links between elements");
}

TElementPtr CReferencingOperation::getElement() const {
  // Asks the element pointer on each call and does not use resolved_.
  return TElementPtr(pointer_.getElement());
}

// Tells whether this operation refers to the target from outside it. With target pattern 2, a
// pointer to segment 1 of pattern 2 counts for a referrer in pattern 4, but not for one in pattern
// 2 itself.
bool CReferencingOperation::getReferrer(const CElementPointer& target,
                                        const CElementPointer& referrer,
                                        CElementPointer& result) {
  // Just patterns and segments can be targets; an action or a pointer without a combination is
  // refused.
  if (target.getActionNumber() >= 0 || target.getCombinationNumber() < 0) return false;
  const bool sameCombination = pointer_.getCombinationNumber() == target.getCombinationNumber();
  const bool samePattern = pointer_.getPatternNumber() == target.getPatternNumber();
  bool refers = false;
  if (addressesPattern(target)) {
    // Any part of the pattern counts.
    refers = referrer.getPatternNumber() != target.getPatternNumber() && sameCombination &&
             samePattern;
  } else {
    refers = referrer.getSegmentNumber() != target.getSegmentNumber() && sameCombination &&
             samePattern && pointer_.getSegmentNumber() == target.getSegmentNumber();
  }
  // The result is written on success and otherwise left as it was.
  if (refers) result.assign(referrer);
  return refers;
}

bool CReferencingOperation::getValue(double* /*value*/) const { return false; }

bool CReferencingOperation::isValid() const { return pointer_.getElement() != nullptr; }

TOperandPtr CReferencingOperation::makeCopy() const {
  return completeCopy(new CReferencingOperation(pointer_));
}

TOperandPtr CReferencingOperation::completeCopy(IOperand* copy) const {
  // Takes ownership of the new object at once, before the factory is set, so callers can pass a
  // bare new.
  const TOperandPtr counted(copy);
  copy->setFactory(getFactory());
  return counted;
}

bool CReferencingOperation::resolve() {
  return resolveReferenceInformation(noPointer(), noPointer(), false);
}

bool CReferencingOperation::resolveReferenceInformation(const CElementPointer& owner,
                                                        const CElementPointer& changed,
                                                        bool inserted) {
  // The address is adjusted before the lookup, otherwise the element remembered would be the one
  // at the old position.
  adjustElementPointer(owner, changed, inserted);
  resolved_ = pointer_.getElement();
  // True even when no element was found; isValid() tells that. The property operation's version
  // does report a failed lookup.
  return true;
}

void CReferencingOperation::adjustElementPointer(const CElementPointer& owner,
                                                 const CElementPointer& changed, bool inserted) {
  if (owner.getPatternNumber() < 0) return;
  // Just the insertion of a whole pattern moves the address; removals and changes to segments or
  // actions do not.
  if (!inserted || !addressesPattern(changed) || changed.getPatternNumber() < 0) return;
  // When the inserted pattern is the owner's own, the reference is turned to that pattern: for
  // owner pattern 3, the address 1, 2, 0 becomes 3, 2, 0.
  if (changed.getPatternNumber() == owner.getPatternNumber()) {
    pointer_.setPosition(owner.getPatternNumber(), pointer_.getSegmentNumber(),
                         pointer_.getActionNumber());
  } else if (changed.getPatternNumber() < owner.getPatternNumber()) {
    pointer_.setPosition(owner.getPatternNumber() + 1, owner.getSegmentNumber(),
                         owner.getActionNumber());
  }
}

bool CReferencingOperation::resolveReverseReferenceInformation() {
  if (resolved_ == nullptr) {
    traceLine(TCSI::eTraceWarning,
              " in CReferencingOperation::resolveReverseReferenceInformation() invalid pointer: "
              "mypResolvedElement=0 !!!");
    return false;
  }
  // Reads the position back from the element, which may have moved since it was resolved.
  pointer_.setElement(resolved_->getRoot(), resolved_);
  return true;
}

void CReferencingOperation::setElementPointer(const CElementPointer& pointer) {
  pointer_.assign(pointer);
  // Keeps the remembered element in step with the new address.
  resolve();
}

void CReferencingOperation::setOwnerElement(const TElementPtr& element) {
  // Without an owner the operation is fully detached: remembered element, root and address all go.
  if (element.isNull()) {
    resolved_ = nullptr;
    pointer_.setRootElement(nullptr);
    pointer_.invalidate();
    return;
  }
  // The address stays and just the tree is exchanged, so the same position is looked up under the
  // new root.
  pointer_.setRootElement(element->getRoot());
  resolve();
}

// ---------------------------------------------------------------- width and height

const std::string& CWidthOfOperation::getDescription() {
  return describeAs(
      "returns the width of the referenced element, i.e. the x-range. this is always positive!");
}

bool CWidthOfOperation::getValue(double* value) const {
  if (value == nullptr) return false;
  // Held in a local so that the element outlives the plain pointer taken from it.
  const TElementPtr element = getElement();
  const AElement* segment = segmentOf(element, "CWidthOfOperation::getValue()");
  return segment != nullptr && segment->getWidth(*value);
}

TOperandPtr CWidthOfOperation::makeCopy() const {
  return completeCopy(new CWidthOfOperation(pointer_));
}

const std::string& CHeightOfOperation::getDescription() {
  return describeAs("returns the height of the referenced element, i.e. the y-extent.");
}

bool CHeightOfOperation::getValue(double* value) const {
  if (value == nullptr) return false;
  // As for the width, the counted pointer must last until the height is read.
  const TElementPtr element = getElement();
  const AElement* segment = segmentOf(element, "CHeightOfOperation::getValue()");
  return segment != nullptr && segment->getHeight(*value);
}

TOperandPtr CHeightOfOperation::makeCopy() const {
  return completeCopy(new CHeightOfOperation(pointer_));
}

// ---------------------------------------------------------------- property

CPropertyOperation::CPropertyOperation(const CElementPointer& pointer, std::int32_t parameterId)
    : parameterId_(parameterId) {
  pointer_.assign(pointer);
  resolve();
}

CPropertyOperation::CPropertyOperation(const CPropertyOperation& other)
    : CReferencingOperation(), parameterId_(other.parameterId_) {
  // The id of what the other finds now; the other's own id when it finds
  // nothing (its element is gone, or it was never resolved).
  const PARI::TParameterPtr found = other.getParameter();
  // The parameter found may carry another id than the one asked for, and the copy takes that one.
  if (!found.isNull()) parameterId_ = found->getId();
  pointer_.assign(other.pointer_);
  resolve();
}

void CPropertyOperation::describe(SERI::ISerContext& context) {
  CReferencingOperation::describe(context);
  // Follows the base's address, so the id comes second in the described data.
  SERI::CSimpleAttribute<std::int32_t> id("ParameterId", &parameterId_);
  context.addSimple(id);
}

const std::string& CPropertyOperation::getDescription() {
  return describeAs("returns the value of a property of an element");
}

PARI::TParameterPtr CPropertyOperation::getParameter() const {
  const TElementPtr element = getElement();
  if (element.isNull()) return PARI::TParameterPtr();
  // The flag is up while a lookup is under way; meeting it here means that the lookup has come
  // back to this operation, and going on would never end.
  if (looking_) {
    // The referenced element reached this property through its own reference
    // properties: nothing in the circle holds the value.
    traceLine(TCSI::eTraceError, std::string("CPropertyOperation::getParameter()  the "
                                             "references of ") +
                                     PARI::CParamInfo::getName(parameterId_) +
                                     " lead round in a circle");
    return PARI::TParameterPtr();
  }
  looking_ = true;
  PARI::TParameterPtr found = element->getProperty(parameterId_);
  // Lowered before returning, or the next ordinary lookup would be taken for a circle.
  looking_ = false;
  return found;
}

bool CPropertyOperation::getValue(double* value) const {
  const PARI::TParameterPtr parameter = getParameter();
  // The parameter may be null here. The value check comes before the dereference below and covers
  // that case.
  if (value == nullptr || !PARI::hasParameterValue(parameter, PARI::TEMP, true)) return false;
  const PARI::CVariant* current = parameter->getValue(PARI::TEMP, true);
  // Text and other kinds of values are refused, and the caller's value stays untouched. A bool is
  // passed on as a number.
  if (!current->isBool() && !current->isNumeric()) return false;
  *value = current->getDouble();
  return true;
}

TOperandPtr CPropertyOperation::makeCopy() const {
  return completeCopy(new CPropertyOperation(*this));
}

bool CPropertyOperation::resolveReferenceInformation(const CElementPointer& owner,
                                                     const CElementPointer& changed,
                                                     bool inserted) {
  CReferencingOperation::resolveReferenceInformation(owner, changed, inserted);
  const TElementPtr element = getElement();
  if (element.isNull()) return false;
  // The same circle guard as in getParameter(), here without a trace line.
  if (looking_) return false;
  looking_ = true;
  parameter_ = element->getProperty(parameterId_);
  const TOperandPtr reference = element->getRefProperty(parameterId_);
  // If the property is itself a reference, the parameter it leads to replaces the property. When
  // that reference finds nothing, the result is null and the resolution fails.
  if (!reference.isNull()) parameter_ = reference->getParameter();
  looking_ = false;
  return !parameter_.isNull();
}

bool CPropertyOperation::resolveReverseReferenceInformation() {
  if (parameter_.isNull()) {
    // Without a remembered parameter the id is given up, so a successful resolution has to come
    // before this call.
    parameterId_ = -1;
    return false;
  }
  (void)CReferencingOperation::resolveReverseReferenceInformation();
  // The id follows the remembered parameter, in case it was renumbered or was reached through a
  // further reference.
  parameterId_ = parameter_->getId();
  return true;
}

}  // namespace REZ
