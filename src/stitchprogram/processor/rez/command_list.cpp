/*
 * Refills a list with clones after emptying it, which is why copy assignment tests for the same
 * list first.
 */
#include "stitchprogram/processor/rez/command_list.h"

namespace REZ {

void CCommandList::assign(const CCommandList& other) {
  commands_.clear();
  for (const RcCommandPtr& command : other.commands_) {
    commands_.push_back(command.isNull() ? RcCommandPtr()
                                         : RcCommandPtr(CCommand::clone(command.get())));
  }
}

}  // namespace REZ
