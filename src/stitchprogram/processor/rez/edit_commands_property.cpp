/*
 * Sets or removes a property on the one selected element, or a reference on the one selected
 * segment, and can put the old value back. Each `apply` reads its declared arguments, stores the
 * previous value on the command itself as "OldProperty" or "OldReference", and changes the
 * element; `undo` reads that extra argument, so it depends on an earlier `apply`. References come
 * in two kinds: three geometry references found by name in a table, and property references keyed
 * by a parameter id. Both reference undos share `restoreReference`.
 */
#include "stitchprogram/processor/rez/edit_commands_property.h"

#include <array>
#include <cstdint>
#include <string>

#include "parameters/pari/param_info.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/error_manager.h"

namespace REZ {
namespace {

// The default of "ReferenceName": a key of no reference.
constexpr const char* kNoReferenceName = "__invalid__";
// The level `isSegment` compares with; the reference commands refuse a selected element of any
// other level.
constexpr std::int32_t kSegmentLevel = 3;

// The element's own parameter of the id; a segment's reference property is
// the referenced element's and is left out.
PARI::TParameterPtr ownPropertyOf(const AElement& element, std::int32_t id) {
  // The qualified call runs the base class version even where a derived class overrides it. A
  // value seen through a reference would otherwise be recorded as the old property, and undo would
  // write it onto the segment as its own.
  return element.AElement::getProperty(id);
}

// The parameter of the argument of the name; none when it is absent, of
// another kind or empty.
PARI::TParameterPtr parameterOf(const AEditCommand& command, const char* name) {
  const TArgumentPtr argument = command.getArgument(name);
  if (argument.isNull() || argument->getType() != eParameterArgument) return {};
  return PARI::TParameterPtr(argument->getParameter());
}

// The same for an operand argument.
TOperandPtr operandOf(const AEditCommand& command, const char* name) {
  const TArgumentPtr argument = command.getArgument(name);
  if (argument.isNull() || argument->getType() != eOperandArgument) return {};
  return TOperandPtr(argument->getOperand());
}

// The segment's three geometry references, by name.
struct SGeometryReference {
  const char* name;
  // Pointers to the getter and setter let apply and undo handle all three references with the same
  // code; a new geometry reference needs one more row in the table.
  TOperandPtr (AElement::*get)() const;
  void (AElement::*set)(const TOperandPtr&);
};
constexpr std::array<SGeometryReference, 3> kGeometryReferences{{
    {"Offset X", &AElement::getRefOffX, &AElement::setRefOffX},
    {"Extent X", &AElement::getRefExtX, &AElement::setRefExtX},
    {"Extent Y", &AElement::getRefExtY, &AElement::setRefExtY},
}};

// The geometry reference of the name; none for a property key.
const SGeometryReference* geometryReferenceNamed(const std::string& name) {
  // The match is exact, including case and the space: "Offset X" finds the first row, while
  // "offset x" finds none and is treated as a property key. The returned pointer refers to the
  // constant table, so it stays valid and nobody owns it.
  for (const SGeometryReference& reference : kGeometryReferences) {
    if (name == reference.name) return &reference;
  }
  return nullptr;
}

// The detail texts of one command's restoring undo.
struct SRestoreDetails {
  // Nothing recorded, or an empty recorded reference.
  const char* notRecorded;
  const char* empty;
  // The recorded operand is no property operation; with the segment's path
  // in front when asked.
  const char* notProperty;
  bool pathInFront;
};

bool isSegment(const TElementPtr& element) {
  return !element.isNull() && element->getLevel() == kSegmentLevel;
}

// The segment's path text in front of the detail.
std::string withPath(const AElement& segment, const char* detail) {
  std::string text = detail;
  segment.appendPathText(text);
  return text;
}

}  // namespace

// ---- add property ----

CECaddProperty::CECaddProperty() : AEditCommandOf("add property") {
  // The empty default declares the argument but selects nothing, so `apply` fails until a caller
  // supplies a parameter.
  addArgument(makeArgument("SelectedProperty", PARI::TParameterPtr()));
}

bool CECaddProperty::checkState() const { return hasCombinationAndOneSelected(); }

bool CECaddProperty::apply() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECaddProperty::apply()");
    return false;
  }
  const PARI::TParameterPtr property = parameterOf(*this, "SelectedProperty");
  // This failure gives no report, unlike the same case in "remove property", which reports
  // eInvalidEditArguments.
  if (property.isNull()) return false;
  const TElementPtr element = getSelection().at(0);
  // Recorded before `setProperty`, while the old value can still be read. It may be empty when the
  // element had no such property of its own.
  addArgument(makeArgument("OldProperty", ownPropertyOf(*element, property->getId())));
  element->setProperty(property);
  element->clearValidated();
  return true;
}

bool CECaddProperty::undo() {
  const PARI::TParameterPtr property = parameterOf(*this, "SelectedProperty");
  // The presence of "OldProperty" shows that `apply` got as far as recording; its value may still
  // be empty, so the test is on the argument and not on the parameter.
  if (!canUndo() || property.isNull() || !hasArgument("OldProperty")) return false;
  const TElementPtr element = getSelection().at(0);
  // The added property is taken off first, because an empty "OldProperty" brings no parameter that
  // could replace it.
  element->removeProperty(property->getId());
  element->setProperty(parameterOf(*this, "OldProperty"));
  element->clearValidated();
  return true;
}

// ---- remove property ----

CECremoveProperty::CECremoveProperty() : AEditCommandOf("remove property") {
  addArgument(makeArgument("SelectedProperty", PARI::TParameterPtr()));
}

bool CECremoveProperty::checkState() const { return hasCombinationAndOneSelected(); }

bool CECremoveProperty::apply() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECremoveProperty::apply()");
    return false;
  }
  const PARI::TParameterPtr property = parameterOf(*this, "SelectedProperty");
  if (property.isNull()) {
    reportError(eInvalidEditArguments, "CECremoveProperty::apply()");
    return false;
  }
  const TElementPtr element = getSelection().at(0);
  addArgument(makeArgument("OldProperty", ownPropertyOf(*element, property->getId())));
  // Only the id of the selected parameter matters here, not its value. If nothing was removed the
  // element keeps its flag, yet the command still succeeds.
  if (element->removeProperty(property->getId())) element->clearValidated();
  return true;
}

bool CECremoveProperty::undo() {
  if (!canUndo() || !hasArgument("OldProperty")) return false;
  const PARI::TParameterPtr old = parameterOf(*this, "OldProperty");
  const TElementPtr element = getSelection().at(0);
  // The flag is cleared only if a property was really put back; undo answers true either way.
  if (element->setProperty(old)) element->clearValidated();
  return true;
}

// ---- the reference commands ----

namespace {

// Puts the recorded reference of the command back on the selected segment
// under "ReferenceName"; reports and answers false when it cannot.
bool restoreReference(AEditCommand& command, const SRestoreDetails& details) {
  const auto report = [&command](const char* detail) {
    reportErrorTo(command.getErrorManager(), eInvalidEditArguments, detail);
  };
  // The callers have already passed `canUndo`, which this function does not check again.
  const TElementPtr segment = command.getSelection().at(0);
  if (!command.hasArgument("OldReference")) {
    report(details.notRecorded);
    return false;
  }
  const TOperandPtr old = operandOf(command, "OldReference");
  if (old.isNull()) {
    report(details.empty);
    return false;
  }
  // A missing name or one of another kind is no error: it matches no geometry reference, and the
  // property branch takes its id from the recorded operand.
  const TArgumentPtr name = command.getArgument("ReferenceName");
  const SGeometryReference* const geometry =
      !name.isNull() && name->getType() == eStringArgument
          ? geometryReferenceNamed(name->getString())
          : nullptr;
  // A geometry reference accepts an operand of any operation type; the eProperty test applies to
  // property references alone.
  if (geometry != nullptr) {
    ((*segment).*(geometry->set))(old);
  } else if (old->getOperationType() != eProperty) {
    const std::string detail = details.pathInFront ? withPath(*segment, details.notProperty)
                                                   : std::string(details.notProperty);
    report(detail.c_str());
    return false;
  } else {
    const PARI::TParameterPtr parameter = old->getParameter();
    // The null test must stay on the left, since `getId` is called through the pointer on the
    // right.
    if (parameter.isNull() || !segment->setRefProperty(parameter->getId(), old)) {
      report("pOldReference->getParameter().isNull()");
      return false;
    }
  }
  command.addArgument(makeArgument("OldReference", old));
  segment->clearValidated();
  return true;
}

}  // namespace

// ---- add reference ----

CECaddReference::CECaddReference() : AEditCommandOf("add reference") {
  addArgument(makeArgument("NewReference", TOperandPtr()));
  addArgument(makeArgument("ReferenceName", kNoReferenceName));
}

bool CECaddReference::checkState() const {
  // The left test runs first, so `at(0)` is reached only after it has passed.
  return hasCombinationAndOneSelected() && isSegment(getSelection().at(0));
}

bool CECaddReference::apply() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECaddReference::apply()");
    return false;
  }
  const CArgument* const name = argumentOf("ReferenceName", eStringArgument);
  if (name == nullptr) {
    reportError(eInvalidEditArguments, "CECaddReference::apply()");
    return false;
  }
  const TElementPtr segment = getSelection().at(0);
  const TOperandPtr reference = operandOf(*this, "NewReference");
  if (reference.isNull()) {
    // The temporary string lives until the end of this statement, so the text pointer is valid for
    // the duration of the call only.
    reportError(eInvalidEditArguments,
                withPath(*segment, "CECaddReference::setReference()   ").c_str());
    return false;
  }
  TOperandPtr old;
  // With "Offset X" the row's `getRefOffX` and `setRefOffX` are used. With the default name no row
  // matches, and the operand must be a property operation.
  if (const SGeometryReference* const geometry = geometryReferenceNamed(name->getString())) {
    old = ((*segment).*(geometry->get))();
    ((*segment).*(geometry->set))(reference);
  } else if (reference->getOperationType() != eProperty) {
    // Refused before anything is written, so the segment keeps its reference and its flag.
    reportError(eInvalidEditArguments, "pNewReference->getOperationType() != REZ::eProperty");
    return false;
  } else {
    // The operand's parameter, not the name, decides which property is
    // referenced.
    const PARI::TParameterPtr parameter = reference->getParameter();
    // The -1 stands in for a missing parameter so that the lookup below has an id to pass; the
    // test after it then stops before `setRefProperty`.
    const std::int32_t id = parameter.isNull() ? -1 : parameter->getId();
    const TOperandPtr before = segment->getRefProperty(id);
    if (parameter.isNull() || !segment->setRefProperty(id, reference)) {
      reportError(eInvalidEditArguments, "pNewReference->getParameter().isNull()");
      return false;
    }
    old = before;
  }
  // Reached only after the new reference was accepted, so a refused `apply` records nothing.
  addArgument(makeArgument("OldReference", old));
  segment->clearValidated();
  return true;
}

bool CECaddReference::undo() {
  // The reference undos report an unsuitable context, where the property undos just answer false.
  if (!canUndo()) {
    reportError(eInvalidEditState, "! canUndo()");
    return false;
  }
  static constexpr SRestoreDetails kDetails{
      "CECaddReference::restoreReference()", "pOldReference.isNull()",
      "pOldReference->getOperationType() != REZ::eProperty   ", true};
  return restoreReference(*this, kDetails);
}

// ---- remove reference ----

CECremoveReference::CECremoveReference() : AEditCommandOf("remove reference") {
  addArgument(makeArgument("ReferenceName", kNoReferenceName));
}

bool CECremoveReference::checkState() const {
  return hasCombinationAndOneSelected() && isSegment(getSelection().at(0));
}

bool CECremoveReference::apply() {
  if (!canApply()) {
    reportError(eInvalidEditState, "CECremoveReference::apply() --> ! canApply()");
    return false;
  }
  const CArgument* const name = argumentOf("ReferenceName", eStringArgument);
  if (name == nullptr) {
    reportError(eInvalidEditArguments, "CECremoveReference::apply()");
    return false;
  }
  const TElementPtr segment = getSelection().at(0);
  TOperandPtr old;
  // No operand is given to this command, so the name alone decides what is removed: first as a
  // geometry reference, then as a parameter name.
  if (const SGeometryReference* const geometry = geometryReferenceNamed(name->getString())) {
    old = ((*segment).*(geometry->get))();
    ((*segment).*(geometry->set))(TOperandPtr());
  } else {
    // A key that is not in the catalogue (id -1) names no reference.
    const std::int32_t id = PARI::CParamInfo::getIdByName(name->getString());
    // The reference is read before it is removed, since undo needs the operand itself.
    old = segment->getRefProperty(id);
    segment->removeRefProperty(id);
  }
  addArgument(makeArgument("OldReference", old));
  // Removing a reference that was not there leaves the flag alone and still counts as success.
  if (!old.isNull()) segment->clearValidated();
  return true;
}

bool CECremoveReference::undo() {
  if (!canUndo()) {
    reportError(eInvalidEditState, "CECremoveReference::undo() --> ! canUndo()");
    return false;
  }
  // The first two texts are the same, so the report does not tell a missing record from an empty
  // one.
  static constexpr SRestoreDetails kDetails{
      "CECremoveReference::restoreReference()", "CECremoveReference::restoreReference()",
      "pOldReference->getOperationType() != REZ::eProperty", false};
  return restoreReference(*this, kDetails);
}

}  // namespace REZ
