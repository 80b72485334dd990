/*
 * Builds edit commands by cloning prototypes looked up by name. `instance` creates the factory on
 * first use and fills it through `registerCommands`, which passes a default-made object of each
 * listed class to `registerCommand`. The map answers lookups, while the list beside it keeps the
 * registration order that a sorted map would lose. Both are changed together, in `registerCommand`
 * and `clear`, so they hold the same names.
 */
#include "stitchprogram/processor/rez/edit_command_factory.h"

#include "stitchprogram/processor/rez/edit_commands_geometry.h"
#include "stitchprogram/processor/rez/edit_commands_property.h"
#include "stitchprogram/processor/rez/edit_commands_selection.h"
#include "stitchprogram/processor/rez/edit_commands_structure.h"

namespace REZ {

IEditCommandFactory::~IEditCommandFactory() = default;

CEditCommandFactory* CEditCommandFactory::instance() {
  if (instance_ == nullptr) {
    instance_ = new CEditCommandFactory;
    instance_->registerCommands();
  }
  return instance_;
}

void CEditCommandFactory::destroyInstance() {
  if (instance_ == nullptr) return;
  instance_->clear();
  delete instance_;
  // The null makes a later `instance` call build and fill a new factory instead of returning the
  // deleted one.
  instance_ = nullptr;
}

TEditCommandPtr CEditCommandFactory::create(const char* name) {
  // The map's key is a std::string, which must not be made from a null pointer.
  if (name == nullptr) return {};
  const auto prototype = prototypes_.find(name);
  return prototype != prototypes_.end() ? prototype->second->clone() : TEditCommandPtr();
}

bool CEditCommandFactory::registerCommand(const TEditCommandPtr& prototype) {
  if (prototype.isNull()) return false;
  // `emplace` leaves an existing entry alone, and returning here keeps a duplicate name out of
  // `names_` as well.
  if (!prototypes_.emplace(prototype->getName(), prototype).second) return false;
  names_.push_back(prototype->getName());
  return true;
}

void CEditCommandFactory::registerCommands() {
  // In the order of the command table: callers and tests list the commands
  // in this order. Each group registers at its own point below.

  // The structure commands, 1 to 5.
  registerPrototype<CECreset>();
  registerPrototype<CECaddElement>();
  registerPrototype<CECremoveElement>();
  registerPrototype<CECtransferElement>();
  registerPrototype<CECreverseElement>();

  // The selection, geometry, property and identity commands, 6 to 17.
  registerPrototype<CECselectElement>();
  registerPrototype<CECselectIndexedElement>();
  registerPrototype<CECtrackSelection>();
  registerPrototype<CECtrackFeedSelection>();
  registerPrototype<CECrotateSelection>();
  registerPrototype<CECmirrorSelection>();
  registerPrototype<CECaddProperty>();
  registerPrototype<CECremoveProperty>();
  registerPrototype<CECaddReference>();
  registerPrototype<CECremoveReference>();
  registerPrototype<CECsetElementTitle>();
  registerPrototype<CECsetElementId>();
}

void CEditCommandFactory::clear() {
  prototypes_.clear();
  names_.clear();
}

}  // namespace REZ
