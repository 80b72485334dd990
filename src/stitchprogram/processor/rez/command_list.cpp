#include "stitchprogram/processor/rez/command_list.h"

namespace REZ {
namespace {

RcCommandPtr cloneOf(const RcCommandPtr& command) {
  return command.isNull() ? RcCommandPtr() : RcCommandPtr(CCommand::clone(command.get()));
}

}  // namespace

void CCommandList::assign(const CCommandList& other) {
  commands_.clear();
  for (const RcCommandPtr& command : other.commands_) commands_.push_back(cloneOf(command));
}

void copyCommandList(const TCommandList& source, TCommandList& target) {
  target.clear();
  target.reserve(source.size());
  for (const RcCommandPtr& command : source) target.push_back(cloneOf(command));
}

}  // namespace REZ
