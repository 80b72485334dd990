#include "stitchprogram/processor/rez/command_list.h"

namespace REZ {

void copyCommandList(const TCommandList& source, TCommandList& target) {
  target.clear();
  target.reserve(source.size());
  for (const RcCommandPtr& command : source) {
    target.push_back(command.isNull() ? RcCommandPtr()
                                      : RcCommandPtr(CCommand::clone(command.get())));
  }
}

}  // namespace REZ
