/*
 * Gives the nodes of the expression trees their shared behaviour: the reference count, the child
 * list and the answers of operations that a kind of operand does not override. The tree passes run
 * from a node through its children, so a subclass that overrides one decides itself whether its
 * children are still reached. Evaluation goes the other way round: a subclass's getValue fetches
 * its inputs through getOperandValue and combines them.
 */
#include "stitchprogram/processor/rez/operand.h"

#include <algorithm>

#include "stitchprogram/model/rez/ref_count.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "system/tcsi/assertion.h"

namespace REZ {

// Destroying the child list drops one reference per entry, so a child held only here is deleted in
// turn, down the whole branch, while a shared child survives.
IOperand::~IOperand() = default;

void IOperand::addControlLinkObserver(IControlLinkObserver* /*observer*/) {
  TCSI::assertionFailed(kAssertSource, __LINE__);
}

const std::string& IOperand::getDescription() {
  return describeAs("...default operand description...");
}

TElementPtr IOperand::getElement() const {
  failBaseOperation("IOperand::getElement()  only valid for referencing operations!",
                    kAssertSource);
}

CElementPointer* IOperand::getElementPointer() {
  failBaseOperation("IOperand::getElementPointer()  override needed!", kAssertSource);
}

PARI::TParameterPtr IOperand::getInitialParameter() const { return {}; }

PARI::TParameterPtr IOperand::getParameter() const {
  failBaseOperation("IOperand::getParameter()  base class does nothing", kAssertSource);
}

bool IOperand::getReferrer(const CElementPointer& /*target*/,
                           const CElementPointer& /*referrer*/, CElementPointer& /*result*/) {
  // The result pointer is left as it was, so a caller may read it only after true.
  return false;
}

AElement* IOperand::getResolvedElement() const { return nullptr; }

void IOperand::notify() {
  failBaseOperation("IOperand::notify()  base class does nothing", kAssertSource);
}

void IOperand::removeAllControlLinkObservers() {
  failBaseOperation("IOperand::removeAllControlLinkObservers()  base class does nothing",
                    kAssertSource);
}

void IOperand::removeControlLinkObserver(IControlLinkObserver* /*observer*/) {
  TCSI::assertionFailed(kAssertSource, __LINE__);
}

void IOperand::reset() {
  failBaseOperation("IOperand::reset()  base class does nothing", kAssertSource);
}

bool IOperand::resolveReferenceInformation(const CElementPointer& owner,
                                           const CElementPointer& changed, bool inserted) {
  bool all = true;
  for (const TOperandPtr& child : operands_) {
    // The call stands before "&& all" on purpose: the other way round, a first child answering
    // false would keep the second from being resolved at all.
    all = child->resolveReferenceInformation(owner, changed, inserted) && all;
  }
  return all;
}

bool IOperand::resolveReverseReferenceInformation() {
  bool all = true;
  for (const TOperandPtr& child : operands_) {
    all = child->resolveReverseReferenceInformation() && all;
  }
  return all;
}

void IOperand::setElementPointer(const CElementPointer& /*pointer*/) {
  failBaseOperation("IOperand::setElementPointer()  override needed!", kAssertSource);
}

bool IOperand::setInitialParameter(const PARI::TParameterPtr& /*parameter*/) { return false; }

void IOperand::setOwnerElement(const TElementPtr& element) {
  // Entries can be empty here, because setOperandAt fills gaps with them.
  for (const TOperandPtr& child : operands_) {
    if (!child.isNull()) child->setOwnerElement(element);
  }
}

void IOperand::setParameter(const PARI::TParameterPtr& /*parameter*/) {
  failBaseOperation("IOperand::setParameter()  override needed!", kAssertSource);
}

void IOperand::update() {
  failBaseOperation("IOperand::update()  override needed!", kAssertSource);
}

void IOperand::addRef() { countReference(refCount_, kAssertSource); }

void IOperand::release() {
  // The operand may be gone after this, so nothing may touch a member afterwards, and an operand
  // that is counted must come from new.
  if (dropReference(refCount_, kAssertSource)) delete this;
}

void IOperand::addOperand(const TOperandPtr& operand) {
  // Empty entries count towards the limit: for an operand of two children, setOperandAt(1) on an
  // empty list already makes the size 2, and a later addOperand is ignored although entry 0 is
  // empty.
  if (operand.isNull() || operands_.size() >= getCountOfOperands()) return;
  operands_.push_back(operand);
}

void IOperand::setOperandAt(std::uint32_t index, const TOperandPtr& operand) {
  if (operand.isNull()) return;
  // Index 2 on a list of one entry grows it to three and leaves entry 1 empty. The index is not
  // held against getCountOfOperands.
  if (operands_.size() <= index) operands_.resize(std::size_t{index} + 1);
  operands_[index] = operand;
}

TOperandPtr IOperand::getOperandAt(std::uint32_t index) const {
  return index < operands_.size() ? operands_[index] : TOperandPtr();
}

std::int32_t IOperand::indexOfOperand(const TOperandPtr& operand) const {
  // Without this, none would match the first empty entry, and removeOperand would then erase that
  // placeholder and shift the children behind it.
  if (operand.isNull()) return -1;
  const auto found =
      std::find_if(operands_.begin(), operands_.end(),
                   [&](const TOperandPtr& entry) { return entry.get() == operand.get(); });
  return found == operands_.end() ? -1 : static_cast<std::int32_t>(found - operands_.begin());
}

bool IOperand::removeOperand(const TOperandPtr& operand) {
  const std::int32_t index = indexOfOperand(operand);
  if (index < 0) return false;
  // Later children move down by one: removing b from a, b, c puts c at index 1, which matters
  // where the position decides a child's role.
  operands_.erase(operands_.begin() + index);
  return true;
}

bool IOperand::getOperandValue(std::uint32_t index, double* value) const {
  // No counted copy of the child: evaluation is the hot path of every stitch.
  if (index >= operands_.size() || operands_[index].isNull()) return false;
  (void)operands_[index]->getValue(value);
  return true;
}

// Callers get a reference to the member, so the next description of the same operand changes the
// text they hold.
const std::string& IOperand::describeAs(const char* text) {
  description_ = text;
  return description_;
}

}  // namespace REZ
