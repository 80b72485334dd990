// Test support of the combination suppliers: the package registry's real
// editor and packer with the processor double in the processor's place, a
// stitch manager that records what the suppliers ask of it, and storage
// readers and writers of stitch programs held in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "storage/sddi/device_catalog_io.h"
#include "supply_test_support.h"

namespace suppliertest {

using REZ::TElementPtr;

// Reads a copy of its program, with its object id, into the packer; fails
// without a program.
class CProgramReader final : public SDDI::CDeviceCatalogReader {
 public:
  CProgramReader(const TElementPtr& program, std::uint16_t id) : program_(program), id_(id) {}
  bool read(SERI::ISerializable& object) override {
    auto* packer = dynamic_cast<REZ::IElementTreePacker*>(&object);
    if (packer == nullptr || program_.isNull()) return false;
    packer->setCombination(program_->makeDeepCopy());
    packer->setObjectId(id_);
    return true;
  }

 private:
  TElementPtr program_;
  std::uint16_t id_;
};

inline SDDI::TCatalogReaderPtr readerOf(const TElementPtr& program, std::uint16_t id = 0) {
  return SDDI::TCatalogReaderPtr(new CProgramReader(program, id));
}

// Keeps a copy of what the packer holds when it is asked to write.
class CProgramWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  bool write(SERI::ISerializable& object) override {
    auto* packer = dynamic_cast<REZ::IElementTreePacker*>(&object);
    if (packer == nullptr || packer->getCombination().isNull()) return false;
    written = packer->getCombination()->makeDeepCopy();
    writtenId = packer->getObjectId();
    return succeeds;
  }

  bool succeeds = true;
  TElementPtr written;
  std::uint16_t writtenId = 0;
};

// Records "loadNewCombination <patterns> <index>", "selectCombination
// <title>" and "quitEditing"; hands out the callback the test gives.
class CStitchManagerRecorder final : public REZ::IStitchManager {
 public:
  std::int32_t quitEditing() override {
    calls.emplace_back("quitEditing");
    return 0;
  }
  USPI::IUniversalSewingProcessorUserCB* getUserCallback() override { return callback; }
  bool loadNewCombination(const TElementPtr& combination, USPI::IUniversalSewingProcessorUserCB*,
                          std::int32_t patternIndex) override {
    calls.push_back("loadNewCombination " + std::to_string(combination->getChildCount()) + " " +
                    std::to_string(patternIndex));
    return true;
  }
  bool selectCombination(const TElementPtr& combination) override {
    calls.push_back("selectCombination " +
                    (combination.isNull() ? std::string("none") : combination->getTitle()));
    return true;
  }

  // A copy of the test's connecting-stitch pattern; none without one.
  TElementPtr getConnectingStitchPattern() override {
    return connectingStitch.isNull() ? TElementPtr() : connectingStitch->makeDeepCopy();
  }

  USPI::IUniversalSewingProcessorUserCB* callback = nullptr;
  std::vector<std::string> calls;
  TElementPtr connectingStitch;
};

// A parameter with the TEMP value.
inline PARI::TParameterPtr withTemp(const PARI::TParameterPtr& parameter, PARI::CVariant* value) {
  parameter->setTemp(value);
  return parameter;
}

// A real pattern titled so, of one segment of two actions; allowed in a
// combination unless told otherwise (none: the setting is missing).
inline TElementPtr newPattern(const std::string& title, int allowed = 1) {
  const TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
  pattern->setTitle(title);
  if (allowed >= 0) {
    pattern->setProperty(reztest::boolParameter(PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE,
                                                allowed == 1));
  }
  const TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  segment->addChild(reztest::newAction(1.0F, 1.0F));
  segment->addChild(reztest::newAction(-1.0F, 1.0F));
  pattern->addChild(segment);
  return pattern;
}

// A real combination of the patterns.
inline TElementPtr newProgram(const std::vector<TElementPtr>& patterns,
                              const std::string& title = "program") {
  const TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle(title);
  for (const TElementPtr& pattern : patterns) combination->addChild(pattern);
  return combination;
}

inline std::vector<std::string> titlesOf(const TElementPtr& combination) {
  std::vector<std::string> titles;
  if (combination.isNull()) return titles;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    titles.emplace_back(combination->getChild(i)->getTitle());
  }
  return titles;
}

// The registry (editor, packer, factories) with the processor double in the
// processor's place, for the scope of a test.
class SupplierFixture : public ::testing::Test {
 protected:
  SupplierFixture() { stitchManager.callback = &callbacks; }
  ~SupplierFixture() override { REZ::CRezManager::destroyInstance(); }

  REZ::CElementTreeEditor& editor() { return *REZ::CRezManager::instance()->getElementTreeEditor(); }
  REZ::CElementTreePacker& packer() { return *REZ::CRezManager::instance()->getElementTreePacker(); }

  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  supplytest::CRecordingCallbacks callbacks;
  CStitchManagerRecorder stitchManager;
};

}  // namespace suppliertest
