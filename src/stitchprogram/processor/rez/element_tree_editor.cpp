#include "stitchprogram/processor/rez/element_tree_editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/edit_command_factory.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

bool isSelectCommand(const TEditCommandPtr& command) {
  return command->getName() == "select element" ||
         command->getName() == "select indexed element";
}

bool isReset(const TEditCommandPtr& command) { return command->getName() == "reset"; }

}  // namespace

IElementTreeEditorObserver::~IElementTreeEditorObserver() = default;

IElementTreeEditor::~IElementTreeEditor() = default;

CElementTreeEditor* CElementTreeEditor::instance() {
  if (instance_ == nullptr) instance_ = new CElementTreeEditor;
  return instance_;
}

void CElementTreeEditor::destroyInstance() {
  delete instance_;
  instance_ = nullptr;
}

CElementTreeEditor::~CElementTreeEditor() = default;

void CElementTreeEditor::addObserver(IElementTreeEditorObserver* observer) {
  if (observer == nullptr || isObserver(observer)) return;
  observers_.push_back(observer);
}

bool CElementTreeEditor::applyCommand(const char* name, const CArgumentMap& arguments,
                                      bool flag) {
  const TEditCommandPtr command = prepare(name);
  if (command.isNull()) return false;
  command->setArguments(arguments);
  if (!command->apply()) return false;
  if (isSelectCommand(command)) {
    takeNewSelection(command);
  } else if (isReset(command)) {
    clear();
    takeNewCombination(command);
  } else if (undoEnabled_) {
    history_.clearRedo();
    history_.push(command);
  }
  notifyApplied(command, flag);
  return true;
}

bool CElementTreeEditor::canApplyCommand(const char* name) {
  const TEditCommandPtr command = prepare(name);
  return !command.isNull() && command->canApply();
}

bool CElementTreeEditor::canRedo() const { return undoEnabled_ && history_.canRedo(); }

bool CElementTreeEditor::canUndo() const { return undoEnabled_ && history_.canUndo(); }

void CElementTreeEditor::setUndoEnabled(bool enabled) {
  if (undoEnabled_ && !enabled) {
    history_.clearUndo();
    history_.clearRedo();
  }
  undoEnabled_ = enabled;
}

bool CElementTreeEditor::redo(bool flag) {
  if (!undoEnabled_) return false;
  const TEditCommandPtr command = history_.redo();
  if (command.isNull() || !command->apply()) return false;
  takeNewCombination(command);
  takeNewSelection(command);
  notifyApplied(command, flag);
  return true;
}

void CElementTreeEditor::removeObserver(IElementTreeEditorObserver* observer) {
  std::erase(observers_, observer);
}

void CElementTreeEditor::clear() {
  combination_.release();
  history_.clearUndo();
  history_.clearRedo();
}

void CElementTreeEditor::setCombination(TElementPtr combination) {
  if (!combination_.isNull() && combination_.get() == combination.get()) return;
  clear();
  combination_ = std::move(combination);
}

bool CElementTreeEditor::undo(bool flag) {
  if (!undoEnabled_) return false;
  const TEditCommandPtr command = history_.undo();
  if (command.isNull() || !command->undo()) return false;
  restoreCombination(command);
  restoreSelection(command);
  notifyUndone(command, flag);
  return true;
}

bool CElementTreeEditor::isObserver(IElementTreeEditorObserver* observer) const {
  return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

void CElementTreeEditor::notifyApplied(TEditCommandPtr command, bool flag) {
  for (IElementTreeEditorObserver* observer : observers_) observer->onCommandApplied(command, flag);
}

void CElementTreeEditor::notifyUndone(TEditCommandPtr command, bool flag) {
  for (IElementTreeEditorObserver* observer : observers_) observer->onCommandUndone(command, flag);
}

TEditCommandPtr CElementTreeEditor::prepare(const char* name) {
  TCSI::assertThat(editCommandFactory_ != nullptr, kAssertSource);
  const TEditCommandPtr command = editCommandFactory_->create(name);
  if (command.isNull()) return command;
  command->setContext(combination_, selection_);
  command->setErrorManager(errorManager_);
  command->setElementFactory(elementFactory_);
  command->setOperandFactory(operandFactory_);
  return command;
}

void CElementTreeEditor::takeNewCombination(const TEditCommandPtr& command) {
  if (command.isNull() || !isReset(command)) return;
  const TArgumentPtr result = command->getArgument("NewCombination");
  TCSI::assertThat(!result.isNull(), kAssertSource);
  TCSI::assertThat(result->getType() == eElementArgument, kAssertSource);
  combination_ = result->getElement();
  TCSI::assertThat(!combination_.isNull(), kAssertSource);
  // The editor and the command's result both hold it.
  TCSI::assertThat(combination_->getRefCount() >= 2, kAssertSource);
}

void CElementTreeEditor::takeNewSelection(const TEditCommandPtr& command) {
  if (command.isNull() || !isSelectCommand(command)) return;
  const TArgumentPtr result = command->getArgument("NewSelection");
  if (!result.isNull() && result->getType() == eElementVectorArgument) {
    selection_ = result->getElementVector();
  }
}

void CElementTreeEditor::restoreCombination(const TEditCommandPtr& command) {
  if (command.isNull() || !isReset(command)) return;
  combination_ = command->getCombination();
}

void CElementTreeEditor::restoreSelection(const TEditCommandPtr& command) {
  if (command.isNull() || !isSelectCommand(command)) return;
  selection_ = command->getSelection();
}

}  // namespace REZ
