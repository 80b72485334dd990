// `TCommandList`: a run of stitch commands in sewing order, as the stitch
// supply hands them to the processor and as the processor keeps the securing
// stitches it inserts.
//
// The list holds counted pointers, so copying the list shares the commands.
// Where a list is handed over to be kept (the securing data), the receiver
// takes a deep copy (`copyCommandList`): every command is cloned, and no
// later change to the caller's commands reaches it.
#pragma once

#include <vector>

#include "stitchprogram/processor/rez/command.h"

namespace REZ {

using TCommandList = std::vector<RcCommandPtr>;

// Empties the target, then appends a clone of every command of the source in
// order; none stays none.
void copyCommandList(const TCommandList& source, TCommandList& target);

}  // namespace REZ
