// `AEditCommand`: one named, undoable change of a stitch program's element
// tree ("add element", "set element id", ...), the unit that the element tree
// editor applies, undoes and applies again.
//
// Arguments. A command keeps its inputs and results as named arguments
// (`CArgumentMap`). Its constructor declares every input a caller may set,
// each with its default; a caller's map fills only those (`setArguments`).
// The editor adds the context: "Combination" (the root being edited) and
// "Selection" (a copy of the editor's selection). `apply` records what
// `undo` needs, and its results, as further arguments, so the same object can
// be undone and applied again any number of times.
//
// Refusals. A command never throws and never asserts on what a caller hands
// it: a refused edit makes one report to the error manager (code 4 for a
// context that does not suit, 5 for an unusable argument, 6 for a change that
// failed) with a detail text naming the command and the step, changes
// nothing and answers false.
//
// Services. The element factory, the error manager and the operand factory
// are handed over by the editor before every apply or check; none is owned.
//
// Life. Commands are counted in themselves (a plain 16-bit counter: edits
// run on one thread) and held through `TEditCommandPtr`: the factory's
// prototypes for the factory's life, a recorded command in the editor's
// history, any other until its caller drops it.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/processor/rez/argument.h"
#include "stitchprogram/processor/rez/argument_map.h"

namespace REZ {

class AEditCommand;
class COperandFactory;
class IElementFactory;
class IErrorManager;

using TEditCommandPtr = MMU::CRcPtr<AEditCommand>;

// The error codes of refused edits.
enum EEditError : std::int32_t {
  eInvalidEditState = 4,
  eInvalidEditArguments = 5,
  eEditFailed = 6,
};

class AEditCommand {
 public:
  static constexpr const char* kAssertSource = "rez/defaultconfig/aeditcommand";

  explicit AEditCommand(const char* name);
  AEditCommand(const AEditCommand&) = delete;
  AEditCommand& operator=(const AEditCommand&) = delete;

  // ---- in table order ----
  // Releases the arguments.
  virtual ~AEditCommand();
  // Performs the edit; a refusal is reported and answers false.
  virtual bool apply() = 0;
  // Whether the context and the arguments allow the edit.
  virtual bool canApply() const = 0;
  virtual bool canUndo() const = 0;
  // A new command of the same class with its declared defaults and only
  // this command's "Combination" and "Selection".
  virtual TEditCommandPtr clone() const = 0;
  // Restores the tree from what `apply` recorded.
  virtual bool undo() = 0;

  // ---- arguments ----
  const std::string& getName() const noexcept { return name_; }
  // None when the command has no argument of the name.
  TArgumentPtr getArgument(const char* name) const { return arguments_.find(name); }
  bool hasArgument(const char* name) const { return !getArgument(name).isNull(); }
  // In place of an argument of the same name.
  void addArgument(const TArgumentPtr& argument) { arguments_.add(argument); }
  // Takes the caller's argument for every name the command already has.
  void setArguments(const CArgumentMap& arguments) { arguments_.assignFrom(arguments); }
  const CArgumentMap& getArguments() const noexcept { return arguments_; }
  // "Combination" and a copy of the selection as "Selection".
  void setContext(TElementPtr combination, const CElementVector& selection);
  // The element of "Combination"; none without it.
  TElementPtr getCombination() const;
  // The vector of "Selection"; an empty one without it.
  const CElementVector& getSelection() const;

  // ---- services (not owned) ----
  void setElementFactory(IElementFactory* factory) noexcept { elementFactory_ = factory; }
  void setErrorManager(IErrorManager* manager) noexcept { errorManager_ = manager; }
  void setOperandFactory(COperandFactory* factory) noexcept { operandFactory_ = factory; }
  IElementFactory* getElementFactory() const noexcept { return elementFactory_; }
  IErrorManager* getErrorManager() const noexcept { return errorManager_; }
  COperandFactory* getOperandFactory() const noexcept { return operandFactory_; }

  // ---- counting ----
  void addRef();
  // Drops a reference; the last one deletes the command.
  void release();
  std::uint16_t getRefCount() const noexcept { return refCount_; }

 protected:
  // One report of a refused edit to the error manager.
  void reportError(std::int32_t code, const char* info) const;
  // The argument of the name when it is of the kind; none otherwise.
  const CArgument* argumentOf(const char* name, EArgumentType type) const;
  // Whether the command has an argument of the name, of a kind other than
  // the one given (a caller's argument that does not fit the command).
  bool holdsOtherKind(const char* name, EArgumentType type) const;
  // The element of the element argument of the name; none when it is
  // absent, of another kind or empty.
  TElementPtr elementArgument(const char* name) const;
  // Whether the context has a combination and exactly one selected element.
  bool hasCombinationAndOneSelected() const;

 private:
  CArgumentMap arguments_;
  std::string name_;
  std::uint16_t refCount_ = 0;
  IElementFactory* elementFactory_ = nullptr;
  IErrorManager* errorManager_ = nullptr;
  COperandFactory* operandFactory_ = nullptr;
};

// What every concrete command shares: the checks answer `checkState`, and a
// clone is a fresh command of the class carrying only the context.
template <class TCommand>
class AEditCommandOf : public AEditCommand {
 public:
  using AEditCommand::AEditCommand;

  bool canApply() const override { return checkState(); }
  bool canUndo() const override { return canApply(); }
  TEditCommandPtr clone() const override {
    const TEditCommandPtr copy(new TCommand);
    copy->setContext(getCombination(), getSelection());
    return copy;
  }
  // The command's precondition on its context and arguments.
  virtual bool checkState() const = 0;
};

}  // namespace REZ
