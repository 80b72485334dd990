// Single mode and combination mode: the sewer's temporary values remembered
// and forgotten per pattern, user settings stored and loaded through the
// persistence manager on a test data root, the layers a clear refuses, the
// combination-mode title, replacing a pattern with its change offsets kept,
// what counts as an empty combination, and one setting taken out of every
// stored stream.
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combination_supplier_test_support.h"
#include "parameters/pari/param_ids.h"
#include "support/data_root.h"
#include "support/exm_mgr_double.h"
#include "support/real_persistence.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "system/sym/manager_slot.h"

namespace swc_combination_supplier_modes_test {
namespace {

using REZ::CSwcCombinationSupplierCombiMode;
using REZ::CSwcCombinationSupplierSingleMode;
using REZ::TElementPtr;
using suppliertest::newPattern;
using suppliertest::newProgram;
using suppliertest::readerOf;
using suppliertest::titlesOf;

// A single pattern "title" of the object id whose pattern has a scale X of
// 1.0 by default.
TElementPtr singlePattern(const std::string& title) {
  // The scale goes on the pattern, not on the program around it, which is why scaleOf looks at
  // child 0. After the id come the default 1.0 and the range 0.1 to 5.0, so the values the tests
  // set, from 1.5 to 3.0, lie inside it.
  const TElementPtr pattern = newPattern(title);
  pattern->setProperty(reztest::floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.1F, 5.0F));
  return newProgram({pattern}, title);
}

// Reaches only the first pattern, so the combination must have one and it must carry the scale, as
// singlePattern builds it. The callers use the result without a null check.
PARI::TParameterPtr scaleOf(const TElementPtr& combination) {
  return combination->getChild(0)->getProperty(PARI::SEW_PATTERN_SCALE_X);
}

// Keeps "this layer holds nothing" apart from a real number. The false keeps the lookup in the one
// layer asked for: a fresh pattern has the default 1.0, yet asking for TEMP gives nullopt, not
// 1.0.
std::optional<float> layerValue(const TElementPtr& combination, std::int32_t layer) {
  const PARI::CVariant* value = scaleOf(combination)->getValue(layer, false);
  // A layer can be unset in two ways, no value object or one that is null, and both count as
  // nothing here.
  if (value == nullptr || value->isNull()) return std::nullopt;
  return value->getFloat();
}

// Records the data-not-found texts the exception manager is handed.
class CExceptionLog {
 public:
  // Puts the double in the manager slot for the lifetime of this object, so a test only has to
  // hold a log to see the reports. The body runs after exm_ is built, so the slot gets a finished
  // object.
  CExceptionLog() { SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test"); }
  // Takes the same address out of the slot before exm_ is destroyed, since a destructor's body
  // runs ahead of its members' destruction.
  ~CExceptionLog() { SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_); }
  // Not copyable, because the slot holds the address of exm_ and the lambda holds this; a copy
  // would write its reports into the first object's texts.
  CExceptionLog(const CExceptionLog&) = delete;
  CExceptionLog& operator=(const CExceptionLog&) = delete;

  // In the order of the reports. Declared before exm_, whose lambda appends to it, so it is built
  // earlier and destroyed later.
  std::vector<std::string> texts;

 private:
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& e) { texts.push_back(e.getText()); }};
};

class SingleModeTest : public suppliertest::SupplierFixture {
 protected:
  // Builds a new element on each call and hands it over under the id. A value found on a pattern
  // selected for the second time therefore comes from what the supplier remembered under that id,
  // not from the object the test changed.
  TElementPtr select(const std::string& title, std::uint16_t id) {
    return supplier.loadCombination(readerOf(singlePattern(title), id), true);
  }

  // Declared before the supplier, so it is already listening while the supplier is built and still
  // listening while it is destroyed.
  CExceptionLog exceptions;
  CSwcCombinationSupplierSingleMode supplier{&stitchManager};
};

// The path is A, B, A, B. A gets 1.5 and is left for B; the second A is a new object that gets its
// 1.5 from the supplier, and the second B shows that the value did not travel on with the
// selection.
TEST_F(SingleModeTest, ATemporaryValueComesBackWithItsPatternAndStaysWithIt) {
  const TElementPtr a = select("A", 11);
  scaleOf(a)->setTempFloat(1.5F);
  const TElementPtr b = select("B", 12);
  EXPECT_EQ(layerValue(b, PARI::TEMP), std::nullopt) << "B starts without A's change";
  const TElementPtr again = select("A", 11);
  EXPECT_EQ(layerValue(again, PARI::TEMP), 1.5F);
  // The supplier selects the very object it returned, so changing the returned element changes the
  // selection.
  EXPECT_EQ(supplier.getSelectedCombination().get(), again.get());
  const TElementPtr bAgain = select("B", 12);
  EXPECT_EQ(layerValue(bAgain, PARI::TEMP), std::nullopt);
}

// Two patterns are remembered, 11 with 1.5 and 12 with 2.5, and only the entry of the one selected
// at the time of the clear may go.
TEST_F(SingleModeTest, ClearingTemporaryValuesForgetsOnlyTheSelectedPattern) {
  scaleOf(select("A", 11))->setTempFloat(1.5F);
  scaleOf(select("B", 12))->setTempFloat(2.5F);
  // A has to be selected again here, because B was the last one loaded and the clear applies to
  // the selection.
  select("A", 11);
  ASSERT_EQ(supplier.getTemporarySettings().count(11), 1u);
  supplier.clearParameterLayer(PARI::TEMP, false, -1);
  // A row holds the pattern index first, the layer third and the last argument of the clear
  // fourth. With false, single mode sends one row with pattern -1, where combination mode sends a
  // row for each pattern.
  EXPECT_EQ(processor.clears, (std::vector<std::vector<std::int32_t>>{{-1, -1, PARI::TEMP, -1}}));
  EXPECT_EQ(supplier.getTemporarySettings().count(11), 0u);
  EXPECT_EQ(layerValue(select("B", 12), PARI::TEMP), 2.5F);
}

TEST_F(SingleModeTest, ResettingTheSettingsForgetsEveryPatternsTemporaryValues) {
  scaleOf(select("A", 11))->setTempFloat(1.5F);
  scaleOf(select("B", 12))->setTempFloat(2.5F);
  processor.position.pattern = 0;
  supplier.resetStitchSettings(0);
  // The user layer is cleared before the temporary one, and the comparison holds that order fixed.
  EXPECT_EQ(processor.clears, (std::vector<std::vector<std::int32_t>>{{0, -1, PARI::USER, -1},
                                                                      {0, -1, PARI::TEMP, -1}}));
  // The processor was told to clear pattern 0 only, but the remembered values of 11 and 12 are
  // both dropped, including those of A, which is not selected.
  EXPECT_TRUE(supplier.getTemporarySettings().empty());
  EXPECT_EQ(layerValue(select("A", 11), PARI::TEMP), std::nullopt);
}

TEST_F(SingleModeTest, ALayerOtherThanTheSewersIsRefusedBeforeAnythingIsCleared) {
  scaleOf(select("A", 11))->setTempFloat(1.5F);
  // Leaving A for B makes A's 1.5 a remembered value of an unselected pattern, which the refused
  // clears must not touch.
  select("B", 12);
  vyxtest::CTraceCapture trace;
  // One layer that exists but may not be cleared, and one number that is refused in the same way.
  // Each refusal is traced once with its own layer number.
  for (const std::int32_t layer : {std::int32_t{PARI::DEFAULT}, std::int32_t{7}}) {
    supplier.clearParameterLayer(layer, true, -1);
    EXPECT_EQ(trace.count("REZ/Error/Default> CSwcCombinationSupplierSingleMode::clearParameterLayer()"
                          "  unknown layer = " + std::to_string(layer)),
              1u);
  }
  EXPECT_TRUE(processor.clears.empty()) << "the processor cleared nothing";
  EXPECT_EQ(supplier.getTemporarySettings().count(11), 1u) << "A's values are still remembered";
  // The refusal goes to the trace alone; the exception manager hears nothing of it.
  EXPECT_TRUE(exceptions.texts.empty());
}

// A reader without an element gives a null result and one report. A null return does not mean that
// nothing is selected: A is still the selection afterwards.
TEST_F(SingleModeTest, AnUnreadablePatternIsReportedAndTheSelectionStays) {
  const TElementPtr a = select("A", 11);
  EXPECT_TRUE(supplier.loadCombination(readerOf(TElementPtr()), true).isNull());
  EXPECT_EQ(exceptions.texts, std::vector<std::string>{"Selected Stitch not found"});
  EXPECT_EQ(supplier.getSelectedCombination().get(), a.get());
}

TEST_F(SingleModeTest, WithoutAPersistenceManagerSavingReportsAtOnceInsteadOfWaiting) {
  const TElementPtr a = select("A", 11);
  scaleOf(a)->setUserFloat(2.0F);
  supplier.saveSettings();
  // The whole log is compared, so selecting the pattern and setting its user value reported
  // nothing and the save reported exactly once.
  EXPECT_EQ(exceptions.texts, std::vector<std::string>{"User Settings could not be saved"});
}

// Id 0 stands for a pattern without id. The save ends without a report here, whereas the one for
// id 11 above reports a failure under the same fixture.
TEST_F(SingleModeTest, APatternWithoutIdStoresNoSettings) {
  select("A", 0);
  supplier.saveSettings();
  EXPECT_TRUE(exceptions.texts.empty());
}

TEST_F(SingleModeTest, EmptyMeansASelectionWithoutPatterns) {
  EXPECT_TRUE(supplier.isCombinationEmpty()) << "the empty combination at the start";
  select("A", 11);
  EXPECT_FALSE(supplier.isCombinationEmpty());
}

// The return value is that of the callback, 8 from restartCombination. With no callback set the
// result is 0, so the pointer is checked on each call and not remembered from the first.
TEST_F(SingleModeTest, RewindingRestartsThePatternThroughTheUserCallback) {
  EXPECT_EQ(supplier.rewindToStart(), 8);
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"restartCombination"});
  stitchManager.callback = nullptr;
  EXPECT_EQ(supplier.rewindToStart(), 0);
}

TEST_F(SingleModeTest, SavingWritesACopyWhoseTemporaryValuesAreItsUserValues) {
  const TElementPtr a = select("A", 11);
  scaleOf(a)->setTempFloat(1.5F);
  // The raw pointer is for looking at what was written; held owns the writer and must outlive
  // every use of it.
  suppliertest::CProgramWriter* writer = new suppliertest::CProgramWriter;
  const SDDI::TCatalogWriterPtr held(writer);
  // The writer still records the element it was given, so one run shows both the content of the
  // copy and the report of the failure.
  writer->succeeds = false;
  supplier.saveCombination(held);
  ASSERT_FALSE(writer->written.isNull());
  // In the copy 1.5 moves from TEMP to USER and TEMP becomes empty. The selected pattern keeps 1.5
  // in TEMP, so the move must happen on a copy and not on the selection.
  EXPECT_EQ(layerValue(writer->written, PARI::USER), 1.5F);
  EXPECT_EQ(layerValue(writer->written, PARI::TEMP), std::nullopt);
  EXPECT_EQ(layerValue(a, PARI::TEMP), 1.5F) << "the selected pattern keeps its values";
  EXPECT_EQ(exceptions.texts, std::vector<std::string>{"Combination save failed"});
}

// ---- stored user settings ----

class StoredUserSettings : public vyxtest::SystemRuntime {
 protected:
  // The runtime comes first, then the data root, then the persistence; the tests fill the catalog
  // and start the persistence after this.
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    persistence_ = std::make_unique<vyxtest::CRealPersistence>();
  }
  // Undoes the set-up in reverse. The supplier goes first, while the stitch manager and the
  // persistence still exist, and the data root outlives the persistence.
  void TearDown() override {
    supplier_.reset();
    REZ::CRezManager::destroyInstance();
    persistence_.reset();
    root_.reset();
    SystemRuntime::TearDown();
  }
  // Built on first use, so that a test can write its catalog and start the persistence before the
  // supplier's constructor runs.
  CSwcCombinationSupplierSingleMode& supplier() {
    if (supplier_ == nullptr) {
      supplier_ = std::make_unique<CSwcCombinationSupplierSingleMode>(&stitchManager_);
    }
    return *supplier_;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CRealPersistence> persistence_;
  supplytest::CProcessorDouble processor_;
  suppliertest::CStitchManagerRecorder stitchManager_;
  CExceptionLog exceptions_;
  std::unique_ptr<CSwcCombinationSupplierSingleMode> supplier_;
};

TEST_F(StoredUserSettings, AreStoredPerPatternAndComeBackWhenThePatternIsLoaded) {
  // The catalog names the stream type PropertyStream, and the save below succeeds with it; the
  // failing test further down differs by this name.
  persistence_->writeCatalog(30, "PropertyStream", "Settings.oba", "PropertyStream");
  persistence_->start();
  const TElementPtr a = supplier().loadCombination(readerOf(singlePattern("A"), 11), true);
  scaleOf(a)->setUserFloat(2.0F);
  supplier().saveSettings();
  EXPECT_TRUE(exceptions_.texts.empty());

  supplier().loadCombination(readerOf(singlePattern("B"), 12), true);
  // The element is new, so its 2.0 was read back from the store under id 11.
  const TElementPtr again = supplier().loadCombination(readerOf(singlePattern("A"), 11), true);
  EXPECT_EQ(layerValue(again, PARI::USER), 2.0F);
  const TElementPtr b = supplier().loadCombination(readerOf(singlePattern("B"), 12), true);
  EXPECT_EQ(layerValue(b, PARI::USER), std::nullopt);

  // B is selected here, so its user layer is the one cleared. A then gets 3.0, and B loaded once
  // more must show neither that nor any older user value.
  supplier().clearParameterLayer(PARI::USER, false, -1);
  supplier().loadCombination(readerOf(singlePattern("A"), 11), true);
  scaleOf(supplier().getSelectedCombination())->setUserFloat(3.0F);
  supplier().loadCombination(readerOf(singlePattern("B"), 12), true);
  EXPECT_EQ(layerValue(supplier().getSelectedCombination(), PARI::USER), std::nullopt)
      << "B's cleared user values were stored as such";
}

TEST_F(StoredUserSettings, AStoreThatFailsEndsTheWaitWithItsReport) {
  persistence_->writeCatalog(30, "SomethingElse", "Settings.oba", "SomethingElse");
  persistence_->start();
  const TElementPtr a = supplier().loadCombination(readerOf(singlePattern("A"), 11), true);
  scaleOf(a)->setUserFloat(2.0F);
  // Drops whatever loading the pattern may have reported, so that the comparison sees the report
  // of the save alone.
  exceptions_.texts.clear();
  supplier().saveSettings();
  EXPECT_EQ(exceptions_.texts, std::vector<std::string>{"User Settings could not be saved"});
}

// ---- combination mode ----

class CombiModeTest : public suppliertest::SupplierFixture {
 protected:
  CExceptionLog exceptions;
  CSwcCombinationSupplierCombiMode supplier{&stitchManager};
};

TEST_F(CombiModeTest, TheTitleIsTheModesUntilACombinationIsLoaded) {
  EXPECT_EQ(supplier.getTitle(), "Combination-Mode");
  supplier.loadCombination(readerOf(newProgram({newPattern("a")}, "my combination")), false);
  EXPECT_EQ(supplier.getTitle(), "my combination");
  EXPECT_EQ(titlesOf(editor().getCombination()), std::vector<std::string>{"a"});
}

// Unlike single mode, where the old selection stays, a failed load here drops pattern "a" and
// leaves a combination that exists but has no patterns.
TEST_F(CombiModeTest, AnUnreadableCombinationLeavesAnEmptyOneInTheEditor) {
  supplier.loadCombination(readerOf(newProgram({newPattern("a")})), false);
  supplier.loadCombination(readerOf(TElementPtr()), false);
  ASSERT_FALSE(editor().getCombination().isNull());
  EXPECT_TRUE(supplier.isCombinationEmpty());
}

TEST_F(CombiModeTest, EmptyMeansACombinationWithoutPatternsNotNoCombination) {
  // After clear there is no combination at all and the answer is false. A false answer is
  // therefore no promise that there is a combination or a pattern to work on.
  editor().clear();
  EXPECT_FALSE(supplier.isCombinationEmpty()) << "no combination at all";
  supplier.loadCombination(readerOf(newProgram({})), false);
  EXPECT_TRUE(supplier.isCombinationEmpty());
  supplier.loadCombination(readerOf(newProgram({newPattern("a")})), false);
  EXPECT_FALSE(supplier.isCombinationEmpty());
}

TEST_F(CombiModeTest, AReplacedPatternPassesItsChangeOffsetsOnAndTakesItsPlace) {
  supplier.loadCombination(
      readerOf(newProgram({newPattern("a"), newPattern("b"), newPattern("c"), newPattern("d")})),
      false);
  // The processor holds what the supplier loaded, as the stitch manager
  // hands it on.
  processor.combination = editor().getCombination();
  for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    // Keyed by parameter id and pattern index 2, the place to be replaced. Each value equals its
    // own id, so offsets that got swapped on the way would show.
    processor.patternInputs[{id, 2}] = reztest::longParameter(id, id);
  }
  supplier.loadAndReplacePattern(readerOf(newProgram({newPattern("new")})), 2, &callbacks);
  EXPECT_EQ(titlesOf(editor().getCombination()), (std::vector<std::string>{"a", "b", "new", "d"}));
  const TElementPtr replaced = editor().getCombination()->getChild(2);
  for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                                PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}) {
    const PARI::TParameterConstPtr offset = replaced->getConstProperty(id);
    ASSERT_FALSE(offset.isNull()) << id;
    EXPECT_EQ(offset->getValue(PARI::TEMP, true)->getLong(), id);
  }
  // The two numbers are the count of patterns and the index loaded. Four patterns both before and
  // after means one was taken out and one put in, with a single reload for both steps.
  EXPECT_EQ(stitchManager.calls, std::vector<std::string>{"loadNewCombination 4 2"})
      << "reloaded once, after the insertion";
}

TEST_F(CombiModeTest, SavingSettingsIsRefusedWithATraceLine) {
  vyxtest::CTraceCapture trace;
  supplier.saveSettings();
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "REZ/Error/Default> CSwcCombinationSupplierCombiMode::saveSettings()  "
                             "base class does nothing"});
}

TEST_F(CombiModeTest, RewindingQuitsEditingAndStartsTheCombination) {
  EXPECT_EQ(supplier.rewindToStart(), 7);
  EXPECT_EQ(stitchManager.calls, std::vector<std::string>{"quitEditing"});
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"startCombination"});
}

TEST_F(CombiModeTest, ClearingALayerReachesTheCurrentOrEveryPattern) {
  processor.combination = newProgram({newPattern("a"), newPattern("b")});
  processor.position.pattern = 1;
  // With true only the current pattern, index 1, is cleared; with false the patterns 0 and 1 are,
  // in rising order. The 3 is handed through unchanged into each row.
  supplier.clearParameterLayer(PARI::TEMP, true, 3);
  supplier.clearParameterLayer(PARI::USER, false, 3);
  EXPECT_EQ(processor.clears, (std::vector<std::vector<std::int32_t>>{
                                  {1, -1, PARI::TEMP, 3}, {0, -1, PARI::USER, 3}, {1, -1, PARI::USER, 3}}));
}

// ---- one setting out of every stored stream ----

TEST_F(CombiModeTest, TheResetOperatorTakesItsSettingOutOfTheStream) {
  const TElementPtr program = singlePattern("A");
  program->getChild(0)->setProperty(reztest::longParameter(PARI::SEW_THREAD_TENSION, 4));
  scaleOf(program)->setTempFloat(1.5F);
  packer().setCombination(program);
  REZ::CResetSingleSetting reset(PARI::SEW_THREAD_TENSION);
  // The operator gives the same stream for loading and storing, so update changes in place what
  // was loaded. The pointer is only borrowed from reset.
  auto* stream = static_cast<REZ::CPropertyStream*>(reset.getObjectToLoad());
  EXPECT_EQ(reset.getObjectToStore(), stream);
  stream->fillFromPacker(packer(), PARI::DEFAULT);
  // Has to be a copy, since update rewrites the stream's buffer and a reference would compare the
  // new size with itself.
  const std::string before = stream->getBuffer();
  EXPECT_TRUE(reset.update());
  EXPECT_LT(stream->getBuffer().size(), before.size());
}

}  // namespace
}  // namespace swc_combination_supplier_modes_test
