#include "stitchprogram/processor/rez/edit_commands_structure.h"

#include <cstdint>

#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

constexpr const char* kResetSource = "rez/defaultconfig/cecreset";
constexpr const char* kAddElementSource = "rez/defaultconfig/cecaddelement";

// The element's address below its root, as a pointer rooted at the
// combination being edited.
CElementPointer addressOf(const AElement& element, AElement* combination) {
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  element.getElementIndexes(pattern, segment, action);
  CElementPointer pointer(combination, false);
  pointer.setPosition(pattern, segment, action);
  return pointer;
}

// Tells the combination's reference operands that an element went in at (or
// out of) the address; both passes run, true when both succeeded.
bool adaptReferences(AElement& combination, const CElementPointer& changed, bool inserted) {
  const bool adapted = combination.resolvePositions(changed, inserted ? 1 : 0);
  return combination.resolveReferences() && adapted;
}

// Adds (factor 1) or takes away (factor -1) the step to the element's own.
void carryStep(AElement& element, float x, float y, float factor) {
  element.setX(element.getX() + factor * x);
  element.setY(element.getY() + factor * y);
  element.clearValidated();
}

// Under the owner at the position; appended for a negative position.
void putInto(AElement& owner, const TElementPtr& element, std::int32_t position) {
  if (position < 0) {
    owner.addChild(element);
  } else {
    owner.insertChild(element, position);
  }
}

// The integer of the argument, or the fallback when it is absent or of
// another kind.
std::int32_t integerOf(const TArgumentPtr& argument, std::int32_t fallback) {
  return !argument.isNull() && argument->getType() == eIntegerArgument ? argument->getInteger()
                                                                       : fallback;
}

// What "add element" and "remove element" recorded for their undo: the
// element, its owner and its position.
struct SRecord {
  TElementPtr element;
  TElementPtr owner;
  std::int32_t position = -1;
};

// False when the command has not recorded them (it was never applied).
bool readRecord(const AEditCommand& command, const char* elementName, SRecord& record) {
  const TArgumentPtr element = command.getArgument(elementName);
  const TArgumentPtr owner = command.getArgument("Owner");
  if (element.isNull() || element->getType() != eElementArgument || owner.isNull() ||
      owner->getType() != eElementArgument) {
    return false;
  }
  record.element = element->getElement();
  record.owner = owner->getElement();
  record.position = integerOf(command.getArgument("Position"), -1);
  return !record.element.isNull() && !record.owner.isNull();
}

}  // namespace

// ---- reset ----

CECreset::CECreset() : AEditCommandOf("reset") {
  addArgument(makeArgument("Owner", TElementPtr()));
  addArgument(makeArgument("NewCombination", TElementPtr()));
}

bool CECreset::apply() {
  IElementFactory* const factory = getElementFactory();
  TCSI::assertThat(factory != nullptr, kResetSource);
  if (holdsOtherKind("NewCombination", eElementArgument)) {
    reportError(eInvalidEditArguments, "CECreset::apply()");
    return false;
  }
  TElementPtr combination = elementArgument("NewCombination");
  if (combination.isNull()) {
    combination = factory->createCombination();
    const TElementPtr pattern(factory->createPattern());
    combination->addChild(pattern);
    pattern->addChild(TElementPtr(factory->createSegment()));
  }
  if (combination->getLevel() != 1) {
    reportError(eInvalidEditArguments, "CECreset::apply()");
    return false;
  }
  addArgument(makeArgument("NewCombination", combination));
  return true;
}

// ---- add element ----

CECaddElement::CECaddElement() : AEditCommandOf("add element") {
  addArgument(makeArgument("NewElement", TElementPtr()));
  addArgument(makeArgument("X", 0.0));
  addArgument(makeArgument("Y", 0.0));
  addArgument(makeArgument("Position", std::int32_t{-1}));
}

bool CECaddElement::checkState() const {
  return hasCombinationAndOneSelected() && argumentOf("X", eDoubleArgument) != nullptr &&
         argumentOf("Y", eDoubleArgument) != nullptr;
}

bool CECaddElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECaddElement::apply()");
    return false;
  }
  IElementFactory* const factory = getElementFactory();
  TCSI::assertThat(factory != nullptr, kAddElementSource);
  const TElementPtr parent = getSelection().at(0);
  if (holdsOtherKind("NewElement", eElementArgument)) {
    reportError(eInvalidEditArguments, "CECaddElement::apply()");
    return false;
  }
  TElementPtr element = elementArgument("NewElement");
  if (element.isNull()) {
    switch (parent->getLevel()) {
      case 1: element = factory->createPattern(); break;
      case 2: element = factory->createSegment(); break;
      case 3: element = factory->createAction(); break;
      default: break;
    }
  } else if (element->getLevel() != parent->getLevel() + 1) {
    reportError(eInvalidEditArguments, "pNewElement->getType() != ( pParent->getType() + 1 )");
    return false;
  } else if (element->getParent() != nullptr) {
    // Held by two owners, it would be sewn twice and name only one as parent.
    reportError(eInvalidEditArguments, "CECaddElement::apply()  pNewElement has an owner");
    return false;
  }
  if (element.isNull()) {
    reportError(eInvalidEditArguments, "pNewElement.isNull()");
    return false;
  }
  const std::int32_t position = integerOf(getArgument("Position"), -1);
  // Refused before anything changes: an element inserted nowhere would be
  // recorded as added while the tree does not hold it.
  if (position > parent->getChildCount()) {
    reportError(eInvalidEditArguments, "CECaddElement::apply()  Position beyond the last child");
    return false;
  }
  if (position >= 0 && element->getLevel() == 4) {
    // Split the step at the position in two halves, so the stitches after it
    // stay where they were.
    const TElementPtr split = parent->getChild(position);
    if (!split.isNull()) {
      const float x = split->getX() / 2.0F;
      const float y = split->getY() / 2.0F;
      split->setX(x);
      split->setY(y);
      split->clearValidated();
      element->setX(x);
      element->setY(y);
    }
  } else {
    element->setX(static_cast<float>(getArgument("X")->getDouble()));
    element->setY(static_cast<float>(getArgument("Y")->getDouble()));
  }
  putInto(*parent, element, position);
  parent->clearValidated();
  addArgument(makeArgument("NewElement", element));
  addArgument(makeArgument("Owner", parent));
  return adaptReferences(*getCombination(), addressOf(*element, getCombination().get()), true);
}

bool CECaddElement::undo() {
  SRecord record;
  if (!canUndo() || !readRecord(*this, "NewElement", record)) return false;
  const auto& [element, owner, position] = record;
  const CElementPointer address = addressOf(*element, getCombination().get());
  owner->removeChild(element);
  owner->clearValidated();
  if (position >= 0 && element->getLevel() == 4) {
    const TElementPtr split = owner->getChild(position);
    if (!split.isNull()) {
      split->setX(split->getX() * 2.0F);
      split->setY(split->getY() * 2.0F);
      split->clearValidated();
    }
  }
  return adaptReferences(*getCombination(), address, false);
}

// ---- remove element ----

CECremoveElement::CECremoveElement() : AEditCommandOf("remove element") {}

bool CECremoveElement::checkState() const {
  return hasCombinationAndOneSelected() && getSelection().at(0)->getLevel() > 1;
}

bool CECremoveElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECremoveElement::apply()");
    return false;
  }
  const TElementPtr element = getSelection().at(0);
  const TElementPtr owner(element->getParent());
  if (owner.isNull()) {
    reportError(eInvalidEditState,
                "CECremoveElement::apply()  pParent is Null  --> das selektierte Element ist weg, "
                "neu selektieren und nochmals probieren");
    return false;
  }
  const std::int32_t position = owner->getChildIndex(element.get());
  const CElementPointer address = addressOf(*element, getCombination().get());
  addArgument(makeArgument("DeletedElement", element));
  addArgument(makeArgument("Owner", owner));
  addArgument(makeArgument("Position", position));
  // The next step takes this one over, so the stitches after it stay.
  const TElementPtr next = owner->getChild(position + 1);
  if (!next.isNull()) carryStep(*next, element->getX(), element->getY(), 1.0F);
  owner->removeChild(element);
  owner->clearValidated();
  return adaptReferences(*getCombination(), address, false);
}

bool CECremoveElement::undo() {
  SRecord record;
  if (!canUndo() || !readRecord(*this, "DeletedElement", record)) return false;
  const auto& [element, owner, position] = record;
  owner->insertChild(element, position);
  const TElementPtr next = owner->getChild(position + 1);
  if (!next.isNull()) carryStep(*next, element->getX(), element->getY(), -1.0F);
  const CElementPointer address = addressOf(*element, getCombination().get());
  owner->clearValidated();
  return adaptReferences(*getCombination(), address, true);
}

// ---- transfer element ----

CECtransferElement::CECtransferElement() : AEditCommandOf("transfer element") {
  addArgument(makeArgument("Position", std::int32_t{-1}));
  addArgument(makeArgument("Copy", false));
  addArgument(makeArgument("Element", TElementPtr()));
  addArgument(makeArgument("NewOwner", TElementPtr()));
}

bool CECtransferElement::checkState() const {
  return hasCombinationAndOneSelected() && argumentOf("Copy", eBoolArgument) != nullptr &&
         argumentOf("Position", eIntegerArgument) != nullptr &&
         argumentOf("Element", eElementArgument) != nullptr &&
         argumentOf("NewOwner", eElementArgument) != nullptr;
}

bool CECtransferElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECtransferElement::apply()");
    return false;
  }
  const std::int32_t position = getArgument("Position")->getInteger();
  const bool copy = getArgument("Copy")->getBool();
  const TElementPtr element = elementArgument("Element");
  const TElementPtr newOwner = elementArgument("NewOwner");
  if (element.isNull() || element->getParent() == nullptr || newOwner.isNull() ||
      newOwner->getLevel() != element->getParent()->getLevel()) {
    reportError(eInvalidEditArguments, "CECtransferElement::apply()");
    return false;
  }
  const TElementPtr oldOwner(element->getParent());
  // A move within one owner counts the places without the element itself;
  // a position beyond them would take the element out and put it nowhere.
  const bool within = !copy && oldOwner.get() == newOwner.get();
  if (position > newOwner->getChildCount() - (within ? 1 : 0)) {
    reportError(eInvalidEditArguments, "CECtransferElement::apply()");
    return false;
  }
  const TElementPtr moved = copy ? element->makeDeepCopy() : element;
  const std::int32_t oldPosition = oldOwner->getChildIndex(element.get());
  if (!copy) {
    oldOwner->removeChild(element);
    oldOwner->clearValidated();
  }
  putInto(*newOwner, moved, position);
  newOwner->clearValidated();
  addArgument(makeArgument("NewElement", moved));
  addArgument(makeArgument("OldOwner", oldOwner));
  addArgument(makeArgument("OldPosition", oldPosition));
  return true;
}

bool CECtransferElement::undo() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECtransferElement::undo() --> ! checkState()");
    return false;
  }
  const bool copy = getArgument("Copy")->getBool();
  const TElementPtr newOwner = elementArgument("NewOwner");
  const TElementPtr oldOwner = elementArgument("OldOwner");
  const TElementPtr moved = elementArgument(copy ? "NewElement" : "Element");
  if (newOwner.isNull() || oldOwner.isNull() || moved.isNull()) return false;
  newOwner->removeChild(moved);
  newOwner->clearValidated();
  if (!copy) {
    putInto(*oldOwner, moved, integerOf(getArgument("OldPosition"), -1));
    oldOwner->clearValidated();
  }
  return true;
}

// ---- reverse element ----

CECreverseElement::CECreverseElement() : AEditCommandOf("reverse element") {
  addArgument(makeArgument("Element", TElementPtr()));
}

bool CECreverseElement::checkState() const {
  return hasCombinationAndOneSelected() && getSelection().at(0)->getLevel() == 3 &&
         hasArgument("Element");
}

bool CECreverseElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECreverseElement::apply()");
    return false;
  }
  const TElementPtr element = elementArgument("Element");
  if (element.isNull()) {
    reportError(eInvalidEditArguments, "CECreverseElement::apply()");
    return false;
  }
  element->reverseChildren(false);
  element->clearValidated();
  return true;
}

}  // namespace REZ
