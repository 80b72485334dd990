// Test support of the command creator (also used by its benchmark, so
// without the test framework): a stitch program tree whose containers
// carry by hand what processing would give them (scalers, translator, design
// range, reference operands, letter metrics), a position double that answers
// for the element the walk stands on, a walk that hands the elements to a
// creator the way the command iterator does (depth first, each element asked
// until it has no command left), and a processor with the machine tables the
// creator reads.
//
// The processor's own position never moves in these tests, so its lookups of
// control inputs and state outputs reach its machine tables: a test sets
// there what the current pattern would publish (finalizing, pattern type,
// orientation angles).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "stitchprogram/model/rez/element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/processor/rez/command_creator.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/probe_operand.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace reztest {

// A container whose geometry a test sets.
class CPlacedContainer final : public CTestContainer {
 public:
  CPlacedContainer(std::int32_t level, const char* className)
      : CTestContainer(level, className) {}

  using REZ::AAdvancedElement::setScalerX;
  using REZ::AAdvancedElement::setScalerY;
  using REZ::AAdvancedElement::setTranslatorX;

  void getDesignRange(double& min, double& max) const override {
    min = designMin;
    max = designMax;
  }
  REZ::TOperandPtr getRefExtX() const override { return refExtX; }
  REZ::TOperandPtr getRefOffX() const override { return refOffX; }
  bool hasDesignRange() const override { return !refExtX.isNull() || !refOffX.isNull(); }
  double getAscender() const override { return ascender; }
  double getDescender() const override { return descender; }
  void setFirstAbsoluteX(float x) override { firstAbsoluteX = x; }
  void setLastAbsoluteX(float x) override { lastAbsoluteX = x; }
  bool getScaledExtendY(double& length, double /*step*/) const override {
    length = extentY;
    return true;
  }
  bool isRepeatPending() const override { return repeatPending; }
  void setStartAndEnd(float start, float end) {
    startPoint_ = REZ::CFloatPoint(start, 0.0F);
    endPoint_ = REZ::CFloatPoint(end, 0.0F);
  }

  double designMin = -10.0;
  double designMax = 10.0;
  REZ::TOperandPtr refExtX;
  REZ::TOperandPtr refOffX;
  double ascender = 0.0;
  double descender = 0.0;
  float firstAbsoluteX = -99.0F;
  float lastAbsoluteX = -99.0F;
  double extentY = 0.0;
  bool repeatPending = false;
};

inline CPlacedContainer& placed(const REZ::TElementPtr& element) {
  return dynamic_cast<CPlacedContainer&>(*element);
}

// A combination of patterns of segments of actions (their X and Y steps).
class CCreatorTree {
 public:
  using TSteps = std::initializer_list<std::pair<float, float>>;

  CCreatorTree() = default;
  CCreatorTree(const CCreatorTree&) = delete;
  CCreatorTree& operator=(const CCreatorTree&) = delete;

  // A new pattern at the end of the combination.
  CPlacedContainer& addPattern() {
    const REZ::TElementPtr pattern(new CPlacedContainer(2, "Pattern"));
    combination->addChild(pattern);
    return placed(pattern);
  }
  // A new real pattern (for what only the pattern itself does, such as
  // switching its securing stitches off) at the end of the combination.
  REZ::CPattern& addRealPattern() {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    combination->addChild(pattern);
    return dynamic_cast<REZ::CPattern&>(*pattern);
  }
  // A new segment of actions at the end of the pattern.
  CPlacedContainer& addSegment(REZ::AElement& pattern, TSteps steps) {
    const REZ::TElementPtr segment(new CPlacedContainer(3, "Segment"));
    for (const auto& [x, y] : steps) segment->addChild(newAction(x, y));
    pattern.addChild(segment);
    return placed(segment);
  }
  REZ::AElement& action(std::int32_t pattern, std::int32_t segment, std::int32_t action) const {
    return *combination->getChild(pattern)->getChild(segment)->getChild(action);
  }

  const REZ::TElementPtr combination = newCombination();
};

// The position double: the numbers of the element the walk stands on, and
// the answers the command iterator would give for it in a walk without
// repeats. The break code is the test's.
class CTestPosition final : public REZ::IElementPosition {
 public:
  std::int32_t isBreakEP(std::int32_t, bool) const override {
    std::int32_t p = -1, s = -1, a = -1;
    getPosition(p, s, a);
    return a >= 0 ? breakCode : 0;
  }
  std::int32_t getPosition(std::int32_t& pattern, std::int32_t& segment,
                           std::int32_t& action) const override {
    pattern = segment = action = -1;
    if (element != nullptr) element->getElementIndexes(pattern, segment, action);
    return action;
  }
  bool isFirstAction() const override { return actionIndex() == 0; }
  bool isLastAction(bool, bool) const override {
    const REZ::AElement* segment = levelAbove(3);
    return segment != nullptr && actionIndex() >= 0 &&
           actionIndex() >= segment->getChildCount() - 1;
  }
  bool isFirstPattern() const override { return index(0) == 0; }
  bool isLastPattern() const override {
    const REZ::AElement* pattern = levelAbove(2);
    return pattern != nullptr && pattern->getParent() != nullptr &&
           index(0) == pattern->getParent()->getChildCount() - 1;
  }
  bool isFirstSegment() const override { return index(1) == 0; }
  bool isLastSegment(bool) const override {
    const REZ::AElement* pattern = levelAbove(2);
    return pattern != nullptr && index(1) == pattern->getChildCount() - 1;
  }
  bool isSecondAction() const override { return actionIndex() == 1; }

  REZ::AElement* element = nullptr;
  std::int32_t breakCode = 0;

 private:
  std::int32_t index(int which) const {
    std::int32_t numbers[3] = {-1, -1, -1};
    getPosition(numbers[0], numbers[1], numbers[2]);
    return numbers[which];
  }
  std::int32_t actionIndex() const { return index(2); }
  // The element's ancestor (or itself) of the level.
  const REZ::AElement* levelAbove(std::int32_t level) const {
    const REZ::AElement* at = element;
    while (at != nullptr && at->getLevel() > level) at = at->getParent();
    return at != nullptr && at->getLevel() == level ? at : nullptr;
  }
};

// A processor with machine tables filled by hand (no set-up, no
// combination): the X range -4.5 .. 4.5 of the needle.
class CCreatorProcessor {
 public:
  CCreatorProcessor() {
    input(floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F));
  }
  // The machine's control input (state output) over the parameter.
  void input(const PARI::TParameterPtr& parameter) {
    processor.getMachineControlInputs()[parameter->getId()] =
        REZ::TOperandPtr(new REZ::CControlLink(parameter));
  }
  void output(const PARI::TParameterPtr& parameter) {
    processor.getMachineStateOutputs()[parameter->getId()] =
        REZ::TOperandPtr(new REZ::CControlLink(parameter));
  }

  REZ::CProcessor processor;
};

// One command as a test reads it: its type, and the marks "S" securing,
// "C" concatenation, "N" connecting.
inline std::string describe(const REZ::RcCommandPtr& command) {
  if (command.isNull()) return "none";
  std::string text = command->getTypeAsString();
  if (command->getMyIsSecuringStitch()) text += " S";
  if (command->getMyIsConcatenationStitch()) text += " C";
  if (command->getMyIsConnectingStitch()) text += " N";
  return text;
}

// The walk: every element of the tree in sewing order (depth first), handed
// to the creator and asked until it answers none, as the command iterator
// does between two steps of its walk.
class CCreatorWalk {
 public:
  CCreatorWalk(REZ::CProcessor& processor, bool combinationMode) : creator(combinationMode) {
    creator.setProcessor(&processor);
    creator.setXRange(-4.5, 4.5);
  }

  void walk(REZ::AElement& element, bool silent = false) {
    visit(element, silent);
    for (std::int32_t i = 0; i < element.getChildCount(); ++i) {
      walk(*element.getChild(i), silent);
    }
  }
  // Only the element itself.
  void visit(REZ::AElement& element, bool silent = false) {
    position.element = &element;
    creator.setElement(&element, &position);
    for (int guard = 0; guard < kMostPerElement; ++guard) {
      const REZ::RcCommandPtr command = creator.getNext(silent, false);
      if (command.isNull()) return;
      commands.push_back(command);
    }
    ranAway = true;
  }
  std::vector<std::string> described() const {
    std::vector<std::string> texts;
    for (const REZ::RcCommandPtr& command : commands) texts.push_back(describe(command));
    return texts;
  }

  // More commands than one element can give with every securing run.
  static constexpr int kMostPerElement = 100;

  REZ::CCommandCreator creator;
  CTestPosition position;
  std::vector<REZ::RcCommandPtr> commands;
  // An element went on giving commands past the most it can give.
  bool ranAway = false;
};

}  // namespace reztest
