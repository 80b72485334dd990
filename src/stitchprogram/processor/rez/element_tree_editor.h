// The element tree editor: the one place through which the sewing side
// changes a stitch program.
//
// It holds the combination being edited (the root of the element tree) and
// the current selection. A caller names an edit command ("add element",
// "select indexed element", "reset", ...) and hands over a map of named
// arguments; the editor makes the command through the edit command factory,
// gives it the combination, a copy of the selection and the services,
// applies it, takes a new selection or combination from the results of the
// select and reset commands, records every other command for undo (while
// undo is enabled) and tells its observers.
//
// History. Undo is off from construction; while it is off nothing is
// recorded and undo and redo answer false. The history belongs to one
// combination: another combination, `clear`, every applied "reset" and
// switching undo off empty it. Undo and redo move the newest command between
// the lists before it runs, so a command whose undo (apply) fails stays on
// the list it was moved to.
//
// Ownership and threads. The editor owns its selection, its history and one
// reference on the combination; the factories, the error manager and the
// observers are only pointed to. It takes no lock: its callers use it from
// one thread. One editor per process (`instance`), made on first use.
#pragma once

#include <vector>

#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/processor/rez/argument_map.h"
#include "stitchprogram/processor/rez/edit_command.h"
#include "stitchprogram/processor/rez/undo_redo_manager.h"

namespace REZ {

class COperandFactory;
class IEditCommandFactory;
class IElementFactory;
class IErrorManager;

// Told of every command the editor applies (or applies again) and undoes,
// with the caller's flag.
class IElementTreeEditorObserver {
 public:
  virtual ~IElementTreeEditorObserver();
  virtual void onCommandApplied(TEditCommandPtr command, bool flag) = 0;
  virtual void onCommandUndone(TEditCommandPtr command, bool flag) = 0;
};

class IElementTreeEditor {
 public:
  // ---- in table order ----
  virtual ~IElementTreeEditor();
  // None and an observer already registered are ignored.
  virtual void addObserver(IElementTreeEditorObserver* observer) = 0;
  // Whether the named command was made and applied. The flag is handed to
  // the observers unread.
  virtual bool applyCommand(const char* name, const CArgumentMap& arguments, bool flag) = 0;
  // Whether the named command could be applied now, without applying it.
  virtual bool canApplyCommand(const char* name) = 0;
  virtual bool canRedo() const = 0;
  virtual bool canUndo() const = 0;
  // Switching it off empties the history.
  virtual void setUndoEnabled(bool enabled) = 0;
  virtual TElementPtr getCombination() const = 0;
  virtual CElementVector getSelection() const = 0;
  virtual bool redo(bool flag) = 0;
  // Every registration of the observer.
  virtual void removeObserver(IElementTreeEditorObserver* observer) = 0;
  // No combination and no history; the selection stays.
  virtual void clear() = 0;
  // Another element (or none) than the one held: `clear`, then it is held.
  // The element held already changes nothing.
  virtual void setCombination(TElementPtr combination) = 0;
  virtual bool undo(bool flag) = 0;
};

class CElementTreeEditor : public IElementTreeEditor {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/celementtreeeditor";

  // The instance, made when there is none.
  static CElementTreeEditor* instance();
  // Deletes the instance, if any; a later `instance` makes a fresh one.
  static void destroyInstance();

  CElementTreeEditor() = default;
  ~CElementTreeEditor() override;
  CElementTreeEditor(const CElementTreeEditor&) = delete;
  CElementTreeEditor& operator=(const CElementTreeEditor&) = delete;

  // ---- IElementTreeEditor ----
  void addObserver(IElementTreeEditorObserver* observer) override;
  // An assertion failure without an edit command factory.
  bool applyCommand(const char* name, const CArgumentMap& arguments, bool flag) override;
  // An assertion failure without an edit command factory.
  bool canApplyCommand(const char* name) override;
  bool canRedo() const override;
  bool canUndo() const override;
  void setUndoEnabled(bool enabled) override;
  TElementPtr getCombination() const override { return combination_; }
  CElementVector getSelection() const override { return selection_; }
  bool redo(bool flag) override;
  void removeObserver(IElementTreeEditorObserver* observer) override;
  void clear() override;
  void setCombination(TElementPtr combination) override;
  bool undo(bool flag) override;

  // ---- the editor's own, in table order ----
  virtual bool isObserver(IElementTreeEditorObserver* observer) const;
  virtual void notifyApplied(TEditCommandPtr command, bool flag);
  virtual void notifyUndone(TEditCommandPtr command, bool flag);

  // ---- services (not owned) ----
  void setErrorManager(IErrorManager* manager) noexcept { errorManager_ = manager; }
  void setElementFactory(IElementFactory* factory) noexcept { elementFactory_ = factory; }
  void setOperandFactory(COperandFactory* factory) noexcept { operandFactory_ = factory; }
  void setEditCommandFactory(IEditCommandFactory* factory) noexcept {
    editCommandFactory_ = factory;
  }

 private:
  // A fresh command of the name with the context and the services; none
  // for a name the factory does not know.
  TEditCommandPtr prepare(const char* name);
  // The results of the reset and select commands; nothing for the others.
  void takeNewCombination(const TEditCommandPtr& command);
  void takeNewSelection(const TEditCommandPtr& command);
  void restoreCombination(const TEditCommandPtr& command);
  void restoreSelection(const TEditCommandPtr& command);

  static inline CElementTreeEditor* instance_ = nullptr;

  CElementVector selection_;
  bool undoEnabled_ = false;
  CUndoRedoManager history_;
  TElementPtr combination_;
  IEditCommandFactory* editCommandFactory_ = nullptr;
  std::vector<IElementTreeEditorObserver*> observers_;
  IElementFactory* elementFactory_ = nullptr;
  IErrorManager* errorManager_ = nullptr;
  COperandFactory* operandFactory_ = nullptr;
};

}  // namespace REZ
