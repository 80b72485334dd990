// `CUndoRedoManager`: the history of the element tree editor, two lists of
// applied edit commands: those that can be undone and those that can be
// applied again. The back of each list is its most recent entry; neither
// has a length limit, and the manager holds one reference on every command
// it lists.
#pragma once

#include <vector>

#include "stitchprogram/processor/rez/edit_command.h"

namespace REZ {

class CUndoRedoManager {
 public:
  CUndoRedoManager() = default;
  CUndoRedoManager(const CUndoRedoManager&) = delete;
  CUndoRedoManager& operator=(const CUndoRedoManager&) = delete;

  // ---- in table order ----
  // Empties both lists.
  virtual ~CUndoRedoManager();
  virtual bool canRedo() const { return !redoList_.empty(); }
  virtual bool canUndo() const { return !undoList_.empty(); }
  // The newest command to apply again, moved to the undo list; none when
  // there is none.
  virtual TEditCommandPtr redo();
  // The newest command to undo, moved to the redo list; none when there is
  // none.
  virtual TEditCommandPtr undo();

  // Appends the command to the undo list; none is ignored.
  void push(const TEditCommandPtr& command);
  void clearRedo() { redoList_.clear(); }
  void clearUndo() { undoList_.clear(); }

 private:
  using TCommands = std::vector<TEditCommandPtr>;

  // The back of `from`, appended to `to`.
  static TEditCommandPtr move(TCommands& from, TCommands& to);

  TCommands redoList_;
  TCommands undoList_;
};

}  // namespace REZ
