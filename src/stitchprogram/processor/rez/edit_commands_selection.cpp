#include "stitchprogram/processor/rez/edit_commands_selection.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"

namespace REZ {
namespace {

constexpr std::int32_t kNoIndex = -1;
// The default of "NewTitle".
constexpr const char* kDefaultTitle = "(default element title)";

// The selected element's level is one of [lowest, highest].
bool oneSelectedOfLevels(const CElementVector& selection, std::int32_t lowest,
                         std::int32_t highest) {
  const TElementPtr selected = selection.at(0);
  if (selected.isNull()) return false;
  const std::int32_t level = selected->getLevel();
  return level >= lowest && level <= highest;
}

// The siblings from the lower to the higher index of the two, both included,
// in child order; none unless both lie under one owner.
bool siblingsBetween(const TElementPtr& first, const TElementPtr& target,
                     CElementVector& siblings) {
  if (first.isNull() || target.isNull()) return false;
  AElement* const owner = first->getParent();
  if (owner == nullptr || target->getParent() != owner) return false;
  const std::int32_t a = owner->getChildIndex(first.get());
  const std::int32_t b = owner->getChildIndex(target.get());
  for (std::int32_t index = std::min(a, b); index <= std::max(a, b); ++index) {
    siblings.add(owner->getChild(index));
  }
  return true;
}

}  // namespace

// ---- select element ----

CECselectElement::CECselectElement() : AEditCommandOf("select element") {
  addArgument(makeArgument("Mode", "set"));
  addArgument(makeArgument("SelectElement", TElementPtr()));
  addArgument(makeArgument("SelectElementVector", CElementVector()));
}

bool CECselectElement::checkState() const { return !getCombination().isNull(); }

bool CECselectElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECselectElement::apply()");
    return false;
  }
  const CArgument* const mode = argumentOf("Mode", eStringArgument);
  const CArgument* const vector = argumentOf("SelectElementVector", eElementVectorArgument);
  const TArgumentPtr element = getArgument("SelectElement");
  if (mode == nullptr || vector == nullptr || element.isNull() ||
      element->getType() != eElementArgument) {
    reportError(eInvalidEditArguments, "CECselectElement::apply()");
    return false;
  }
  const TElementPtr selectElement(element->getElement());
  // The elements named: the vector, then the element when it suits.
  CElementVector named(vector->getElementVector());
  named.add(selectElement);

  CElementVector selection;
  const std::string& how = mode->getString();
  if (how == "set") {
    selection = named;
  } else if (how == "toggle") {
    selection = getSelection();
    selection.toggle(named);
  } else if (how != "fill" || !siblingsBetween(getSelection().at(0), selectElement, selection)) {
    reportError(eInvalidEditArguments, "CECselectElement::apply()");
    return false;
  }
  addArgument(makeArgument("NewSelection", selection));
  return true;
}

// ---- select indexed element ----

CECselectIndexedElement::CECselectIndexedElement() : AEditCommandOf("select indexed element") {
  addArgument(makeArgument("PatternIndex", kNoIndex));
  addArgument(makeArgument("SegmentIndex", kNoIndex));
  addArgument(makeArgument("ActionIndex", kNoIndex));
}

bool CECselectIndexedElement::checkState() const { return !getCombination().isNull(); }

bool CECselectIndexedElement::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECselectIndexedElement::apply()");
    return false;
  }
  const CArgument* const pattern = argumentOf("PatternIndex", eIntegerArgument);
  const CArgument* const segment = argumentOf("SegmentIndex", eIntegerArgument);
  const CArgument* const action = argumentOf("ActionIndex", eIntegerArgument);
  if (pattern == nullptr || segment == nullptr || action == nullptr) {
    reportError(eInvalidEditArguments, "CECselectIndexedElement::apply()");
    return false;
  }
  const TElementPtr combination = getCombination();
  CElementPointer pointer(combination.get(), false);
  const TElementPtr found(
      pointer.setPosition(pattern->getInteger(), segment->getInteger(), action->getInteger()));
  // An address of nothing is an ordinary answer of a search by index.
  if (found.isNull()) return false;
  CElementVector selection;
  selection.add(found);
  addArgument(makeArgument("NewSelection", selection));
  return true;
}

// ---- set element id ----

CECsetElementId::CECsetElementId() : AEditCommandOf("set element id") {
  addArgument(makeArgument("NewId", std::int32_t{0}));
}

bool CECsetElementId::checkState() const {
  return hasCombinationAndOneSelected() && oneSelectedOfLevels(getSelection(), 1, 2);
}

bool CECsetElementId::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECsetElementId::apply()");
    return false;
  }
  const CArgument* const newId = argumentOf("NewId", eIntegerArgument);
  if (newId == nullptr) {
    reportError(eInvalidEditArguments, "CECsetElementId::apply()");
    return false;
  }
  const TElementPtr element = getSelection().at(0);
  addArgument(makeArgument("OldId", std::int32_t{element->getObjectId()}));
  element->setObjectId(static_cast<std::uint16_t>(newId->getInteger() & 0xFFFF));
  return true;
}

bool CECsetElementId::undo() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECsetElementId::undo() --> ! canApply()");
    return false;
  }
  const CArgument* const oldId = argumentOf("OldId", eIntegerArgument);
  if (oldId == nullptr) {
    reportError(eInvalidEditArguments, "CECsetElementId::undo()");
    return false;
  }
  getSelection().at(0)->setObjectId(static_cast<std::uint16_t>(oldId->getInteger() & 0xFFFF));
  return true;
}

// ---- set element title ----

CECsetElementTitle::CECsetElementTitle() : AEditCommandOf("set element title") {
  addArgument(makeArgument("NewTitle", kDefaultTitle));
}

bool CECsetElementTitle::checkState() const {
  return hasCombinationAndOneSelected() && oneSelectedOfLevels(getSelection(), 1, 3);
}

bool CECsetElementTitle::apply() {
  if (!checkState()) {
    reportError(eInvalidEditState, "CECsetElementTitle::apply()");
    return false;
  }
  const CArgument* const newTitle = argumentOf("NewTitle", eStringArgument);
  if (newTitle == nullptr) {
    reportError(eInvalidEditArguments, "CECsetElementTitle::apply()");
    return false;
  }
  const TElementPtr element = getSelection().at(0);
  std::string oldTitle;
  element->copyTitle(oldTitle);
  addArgument(makeArgument("OldTitle", oldTitle.c_str()));
  element->setTitle(newTitle->getString());
  return true;
}

bool CECsetElementTitle::undo() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECsetElementTitle::undo() --> ! canApply()");
    return false;
  }
  const CArgument* const oldTitle = argumentOf("OldTitle", eStringArgument);
  if (oldTitle == nullptr) {
    reportError(eInvalidEditArguments, "CECsetElementTitle::undo()");
    return false;
  }
  getSelection().at(0)->setTitle(oldTitle->getString());
  return true;
}

}  // namespace REZ
