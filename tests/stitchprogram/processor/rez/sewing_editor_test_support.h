// Test support of the sewing editors: the registry's real element tree
// editor over a combination the test describes by its actions' steps, the
// combination supplier and stitch manager double, and a record of the edit
// commands the tree editor applied.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stitchprogram/supply/rez/combination_supplier_test_support.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"

namespace editortest {

using REZ::TElementPtr;

// One step of an action.
struct SStep {
  float x;
  float y;
};
using TSegmentSteps = std::vector<SStep>;
using TPatternSteps = std::vector<TSegmentSteps>;

// A real segment of unflagged actions with the steps.
inline TElementPtr newSegment(const TSegmentSteps& steps) {
  const TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (const SStep& step : steps) segment->addChild(reztest::newAction(step.x, step.y));
  return segment;
}

// A real pattern titled so, of segments with the steps.
inline TElementPtr newPattern(const std::string& title, const TPatternSteps& segments) {
  const TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->setTitle(title);
  for (const TSegmentSteps& steps : segments) pattern->addChild(newSegment(steps));
  return pattern;
}

// The X and Y of every action of the segment, in order.
inline std::vector<std::pair<float, float>> stepsOf(const TElementPtr& segment) {
  std::vector<std::pair<float, float>> steps;
  for (std::int32_t i = 0; i < segment->getChildCount(); ++i) {
    steps.emplace_back(segment->getChild(i)->getX(), segment->getChild(i)->getY());
  }
  return steps;
}

// The names of the commands the tree editor applied, with the caller's flag
// ("select element true").
class CCommandRecorder final : public REZ::IElementTreeEditorObserver {
 public:
  void onCommandApplied(REZ::TEditCommandPtr command, bool flag) override {
    applied.push_back(command->getName() + (flag ? " true" : " false"));
  }
  void onCommandUndone(REZ::TEditCommandPtr, bool) override {}

  std::vector<std::string> applied;
};

// The registry with the processor double, a combination-mode supplier and
// the tree editor working on the combination a test gives.
class EditorFixture : public suppliertest::SupplierFixture {
 protected:
  ~EditorFixture() override { editor().removeObserver(&commands); }

  // The combination of the patterns is the tree editor's, and the supplier's
  // when `supplied`; the command record starts empty.
  TElementPtr start(const std::vector<TElementPtr>& patterns, bool supplied = false) {
    if (supplied) {
      supplier.loadCombination(suppliertest::readerOf(suppliertest::newProgram(patterns)), false);
      editor().setCombination(supplier.getCombination());
    } else {
      editor().setCombination(suppliertest::newProgram(patterns));
    }
    editor().addObserver(&commands);
    commands.applied.clear();
    stitchManager.calls.clear();
    return editor().getCombination();
  }
  TElementPtr combination() { return editor().getCombination(); }

  REZ::CSwcCombinationSupplierCombiMode supplier{&stitchManager};
  CCommandRecorder commands;
};

}  // namespace editortest
