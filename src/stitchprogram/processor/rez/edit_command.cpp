/*
 * Keeps a command's inputs, context and results in one argument map and reads them back by name
 * and kind. The typed getters go through argumentOf, so an absent argument and one of the wrong
 * kind look alike to them; holdsOtherKind tells the two apart. Reference counting decides when the
 * command deletes itself.
 */
#include "stitchprogram/processor/rez/edit_command.h"

#include <utility>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/ref_count.h"

namespace REZ {

AEditCommand::AEditCommand(const char* name) : name_(name != nullptr ? name : "") {}

AEditCommand::~AEditCommand() = default;

void AEditCommand::setContext(TElementPtr combination, const CElementVector& selection) {
  addArgument(makeArgument("Combination", std::move(combination)));
  addArgument(makeArgument("Selection", selection));
}

TElementPtr AEditCommand::getCombination() const { return elementArgument("Combination"); }

const CElementVector& AEditCommand::getSelection() const {
  // Static because a reference is returned: the empty vector has to outlive the call.
  static const CElementVector kNone;
  const CArgument* const selection = argumentOf("Selection", eElementVectorArgument);
  return selection != nullptr ? selection->getElementVector() : kNone;
}

void AEditCommand::addRef() { countReference(refCount_, kAssertSource); }

void AEditCommand::release() {
  // After the delete no member may be touched, so this stays the last statement.
  if (dropReference(refCount_, kAssertSource)) delete this;
}

void AEditCommand::reportError(std::int32_t code, const char* info) const {
  reportErrorTo(errorManager_, code, info);
}

const CArgument* AEditCommand::argumentOf(const char* name, EArgumentType type) const {
  const TArgumentPtr argument = getArgument(name);
  // The local pointer ends here, so the raw result relies on the map's own reference; replacing
  // the argument of that name can leave it dangling.
  return !argument.isNull() && argument->getType() == type ? argument.get() : nullptr;
}

bool AEditCommand::holdsOtherKind(const char* name, EArgumentType type) const {
  const TArgumentPtr argument = getArgument(name);
  // False for an absent argument too, so it is not the opposite of argumentOf finding one.
  return !argument.isNull() && argument->getType() != type;
}

TElementPtr AEditCommand::elementArgument(const char* name) const {
  const CArgument* const element = argumentOf(name, eElementArgument);
  return element != nullptr ? TElementPtr(element->getElement()) : TElementPtr();
}

bool AEditCommand::hasCombinationAndOneSelected() const {
  // A missing selection counts as size 0 and fails here, as does one of two elements.
  return !getCombination().isNull() && getSelection().size() == 1;
}

}  // namespace REZ
