/*
 * Keeps the history as two stacks: undo and redo each pop the newest command of one list and
 * append it to the other, so repeated calls walk through the history either way.
 */
#include "stitchprogram/processor/rez/undo_redo_manager.h"

namespace REZ {

CUndoRedoManager::~CUndoRedoManager() {
  clearRedo();
  clearUndo();
}

TEditCommandPtr CUndoRedoManager::redo() { return move(redoList_, undoList_); }

TEditCommandPtr CUndoRedoManager::undo() { return move(undoList_, redoList_); }

// Leaves the redo list as it is; emptying that is a separate call to clearRedo.
void CUndoRedoManager::push(const TEditCommandPtr& command) {
  if (!command.isNull()) undoList_.push_back(command);
}

TEditCommandPtr CUndoRedoManager::move(TCommands& from, TCommands& to) {
  if (from.empty()) return {};
  TEditCommandPtr command = from.back();
  from.pop_back();
  to.push_back(command);
  return command;
}

}  // namespace REZ
