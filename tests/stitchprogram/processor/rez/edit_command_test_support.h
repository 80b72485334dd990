// Test support of the edit commands: trees written as tables of steps, the
// registrations a command needs (element factory, error recorder, operand
// factory), a command made, given its context and arguments in one call, and
// a small command that only declares arguments.
//
// Trees. `buildTree` makes a test combination holding test patterns holding
// real segments holding real actions, from a nested table of (X, FFY) steps:
// { pattern { segment { {x, y}, ... }, ... }, ... }. `stepsOf` reads a
// segment's actions back as such a table, so a test compares a segment before
// an edit, after apply and after undo as three rows of one table.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "../../model/rez/segment_test_support.h"
#include "stitchprogram/model/rez/element_vector.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/processor/rez/argument.h"
#include "stitchprogram/processor/rez/argument_map.h"
#include "stitchprogram/processor/rez/edit_command.h"
#include "stitchprogram/processor/rez/edit_command_factory.h"

namespace reztest {

// One action's step: needle X and fabric feed Y.
struct SXY {
  float x = 0.0F;
  float y = 0.0F;
  friend bool operator==(const SXY&, const SXY&) = default;
  friend std::ostream& operator<<(std::ostream& out, const SXY& step) {
    return out << "(" << step.x << ", " << step.y << ")";
  }
};
using TSteps = std::vector<SXY>;
using TSegmentTable = std::initializer_list<SXY>;
using TPatternTable = std::initializer_list<TSegmentTable>;
using TTreeTable = std::initializer_list<TPatternTable>;

// A real segment holding one action per step.
inline REZ::TElementPtr segmentOfSteps(TSegmentTable steps) {
  const REZ::TElementPtr segment = newRealSegment();
  for (const SXY& step : steps) segment->addChild(newAction(step.x, step.y));
  return segment;
}

// A test combination of test patterns of real segments, as the table says.
inline REZ::TElementPtr buildTree(TTreeTable patterns) {
  const REZ::TElementPtr combination = newCombination();
  for (const TPatternTable& segments : patterns) {
    const REZ::TElementPtr pattern = newPattern();
    for (const TSegmentTable& steps : segments) pattern->addChild(segmentOfSteps(steps));
    combination->addChild(pattern);
  }
  return combination;
}

// The children's steps, in order.
inline TSteps stepsOf(const REZ::AElement* element) {
  TSteps steps;
  for (std::int32_t i = 0; i < element->getChildCount(); ++i) {
    const REZ::TElementPtr child = element->getChild(i);
    steps.push_back({child->getX(), child->getY()});
  }
  return steps;
}
inline TSteps stepsOf(const REZ::TElementPtr& element) { return stepsOf(element.get()); }

// The element at the address below the root (-1 ends the address).
inline REZ::TElementPtr elementAt(const REZ::TElementPtr& root, std::int32_t pattern,
                                  std::int32_t segment = -1, std::int32_t action = -1) {
  return REZ::TElementPtr(pointerTo(root.get(), pattern, segment, action).getElement());
}

// The addresses ("pattern segment action", as far as the element reaches;
// "root" for the root) of every element below and with the root that is
// not processed, in tree order.
inline void collectUnprocessed(const REZ::AElement* element, const std::string& address,
                               std::vector<std::string>& found) {
  if (!element->isValidated()) found.push_back(address.empty() ? "root" : address);
  for (std::int32_t i = 0; i < element->getChildCount(); ++i) {
    collectUnprocessed(element->getChild(i).get(),
                       address.empty() ? std::to_string(i) : address + " " + std::to_string(i),
                       found);
  }
}
inline std::vector<std::string> unprocessed(const REZ::TElementPtr& root) {
  std::vector<std::string> found;
  collectUnprocessed(root.get(), "", found);
  return found;
}

// A selection of the elements given.
inline REZ::CElementVector selectionOf(std::initializer_list<REZ::TElementPtr> elements) {
  REZ::CElementVector selection;
  for (const REZ::TElementPtr& element : elements) selection.add(element);
  return selection;
}

// Arguments in one line: argument("X", 2.0), argument("Copy", true) ...
using REZ::makeArgument;
template <class TValue>
REZ::TArgumentPtr argument(const char* name, TValue value) {
  return makeArgument(name, value);
}
inline REZ::CArgumentMap argumentsOf(std::initializer_list<REZ::TArgumentPtr> arguments) {
  REZ::CArgumentMap map;
  for (const REZ::TArgumentPtr& entry : arguments) map.add(entry);
  return map;
}

// The registrations of a command test, and commands made ready to run: from
// the process's factory, with the context, the services and the caller's
// arguments handed over as the element tree editor hands them.
class CEditCommandHarness {
 public:
  CEditCommandHarness() = default;
  ~CEditCommandHarness() { REZ::CEditCommandFactory::destroyInstance(); }
  CEditCommandHarness(const CEditCommandHarness&) = delete;
  CEditCommandHarness& operator=(const CEditCommandHarness&) = delete;

  REZ::TEditCommandPtr make(const char* name, const REZ::TElementPtr& combination,
                            const REZ::CElementVector& selection,
                            std::initializer_list<REZ::TArgumentPtr> arguments = {}) {
    REZ::TEditCommandPtr command = REZ::CEditCommandFactory::instance()->create(name);
    EXPECT_FALSE(command.isNull()) << name;
    if (command.isNull()) return command;
    command->setContext(combination, selection);
    command->setErrorManager(REZ::CErrorManager::getInstance());
    command->setElementFactory(&registrations.factory);
    command->setOperandFactory(REZ::COperandFactory::getInstance());
    command->setArguments(argumentsOf(arguments));
    return command;
  }

  // What was reported since the last call, and nothing after it.
  std::vector<std::string> takeReports() {
    std::vector<std::string> reports;
    reports.swap(registrations.errors.reports);
    return reports;
  }

  CSegmentRegistrations registrations;
};

// A command that declares "Mode" ("set") and "Position" (-1) and applies by
// counting; its check answers what the test sets.
class CDeclaringCommand final : public REZ::AEditCommandOf<CDeclaringCommand> {
 public:
  CDeclaringCommand() : AEditCommandOf("declaring") {
    addArgument(argument("Mode", "set"));
    addArgument(argument("Position", std::int32_t{-1}));
  }
  bool apply() override {
    ++applied;
    return checkState();
  }
  bool undo() override {
    ++undone;
    return checkState();
  }
  bool checkState() const override { return state; }

  bool state = true;
  int applied = 0;
  int undone = 0;
};

}  // namespace reztest
