// The stitch manager of the sewing processor: selecting and activating a
// combination (the controller's callbacks in order, the published
// combination id, empty combinations and ones without patterns),
// deselecting, the pattern offsets kept over a layer clear, the mode
// switches, which elongation procedure the model and welcome text let run,
// removing a pattern with its connector, and the snapshot after a removal.
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combination_supplier_test_support.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "support/assertion_catcher.h"
#include "support/exm_mgr_double.h"
#include "system/sym/manager_slot.h"

namespace {

using REZ::CRez2003StitchManager;
using REZ::TElementPtr;
using suppliertest::newPattern;
using suppliertest::newProgram;
using suppliertest::titlesOf;
using TTexts = std::vector<std::string>;

// The sewing controller as the stitch manager sees it: every call noted in
// order; `initCombination` answers what the test sets.
class CControllerLog final : public USPI::IUniversalSewingProcessorUserCB {
 public:
  void onGeneratorFinished() override {}
  void onBackSteppingActive() override {}
  void onRegularSewing() override {}
  void sendBoolParameter(std::int32_t, bool) override {}
  void publishParameter(const PARI::TParameterConstPtr& parameter) override {
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    add("publish " + std::to_string(parameter->getId()) + " " +
        (value == nullptr || value->isNull() ? std::string("none")
                                             : std::to_string(value->getLong())));
  }
  void prepareForNewCombination() override { add("prepareForNewCombination"); }
  void onCombinationProcessed() override { add("onCombinationProcessed"); }
  bool initCombination() override {
    add("initCombination");
    return initAnswer;
  }
  void onCombinationInitialized() override { add("onCombinationInitialized"); }
  void onCombinationDeselected() override { add("onCombinationDeselected"); }
  void updateStitchSnapShot() override { add("updateStitchSnapShot"); }
  void resetStitchSnapShot() override { add("resetStitchSnapShot"); }
  void updateStitchSnapShotFromPattern(std::int32_t pattern) override {
    add("updateStitchSnapShotFromPattern " + std::to_string(pattern));
  }
  void stretchStitchSnapShot(std::int32_t pattern, double factor) override {
    add("stretchStitchSnapShot " + std::to_string(pattern) + " " + std::to_string(factor));
  }
  void notifyCombinationSelected(bool flag) override {
    add(std::string("notifyCombinationSelected ") + (flag ? "1" : "0"));
  }
  void enterEditing() override { add("enterEditing"); }
  std::int32_t quitEditing() override {
    add("quitEditing");
    return 5;
  }
  void onPatternInserted(std::int32_t pattern, bool flag) override {
    add("onPatternInserted " + std::to_string(pattern) + (flag ? " 1" : " 0"));
  }
  void flushMsgBusClient() override { add("flushMsgBusClient"); }

  TTexts take() { return std::exchange(calls, {}); }
  // How often the call was noted.
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  bool initAnswer = true;
  TTexts calls;

 private:
  void add(std::string call) { calls.push_back(std::move(call)); }
};

const TTexts kActivated{"prepareForNewCombination", "onCombinationProcessed", "initCombination",
                        "onCombinationInitialized", "updateStitchSnapShot",
                        "updateStitchSnapShot"};

// The registry's editor and packer over the processor double, and the stitch
// manager made with the controller's callback in its holder.
class StitchManagerTest : public suppliertest::SupplierFixture {
 protected:
  StitchManagerTest() {
    holder.setItsIUniversalSewingProcessorUserCB(&controller);
    manager = std::make_unique<CRez2003StitchManager>(&holder);
    // Of the two elongation procedures only the one that does not select
    // again runs, unless a test says otherwise.
    welcome("$BRAVEFJORD$");
  }
  ~StitchManagerTest() override { manager.reset(); }

  static void publishModel(std::int32_t model) {
    supplytest::publish(reztest::longParameter(PARI::VYX_MODEL, model));
  }
  static void welcome(const char* text) {
    supplytest::publish(
        PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant(text))));
  }
  // A combination of the titled patterns, with an object id.
  static TElementPtr program(const std::vector<std::string>& titles, std::uint16_t id = 77) {
    std::vector<TElementPtr> patterns;
    for (const std::string& title : titles) patterns.push_back(newPattern(title));
    const TElementPtr combination = newProgram(patterns);
    combination->setObjectId(id);
    return combination;
  }

  CControllerLog controller;
  REZ::CUniversalSewingProcessorCB holder;
  std::unique_ptr<CRez2003StitchManager> manager;
};

// ---- selecting and activating ----

TEST_F(StitchManagerTest, SelectingActivatesInOrderThenPublishesTheCombination) {
  const TElementPtr combination = program({"A", "B"});
  combination->setProperty(reztest::longParameter(PARI::SEW_COMBINATION_NUMBER, 5));
  EXPECT_TRUE(manager->selectCombination(combination));
  TTexts expected = kActivated;
  expected.insert(expected.end(),
                  {"publish 17 77", "publish 43 5", "notifyCombinationSelected 0"});
  EXPECT_EQ(controller.take(), expected);
  ASSERT_EQ(processor.combinationsSet.size(), 1u);
  EXPECT_EQ(processor.combinationsSet[0].get(), combination.get());
  EXPECT_EQ(processor.processes, 1);
}

TEST_F(StitchManagerTest, AFailedActivationResetsTheSnapshotTwice) {
  struct SCase {
    bool processorTakes;
    bool controllerInitializes;
    TTexts calls;
  };
  const std::array<SCase, 2> cases{{
      {false, true,
       {"prepareForNewCombination", "initCombination", "onCombinationInitialized",
        "updateStitchSnapShot", "updateStitchSnapShot"}},
      {true, false,
       {"prepareForNewCombination", "onCombinationProcessed", "initCombination",
        "resetStitchSnapShot", "resetStitchSnapShot"}},
  }};
  for (const SCase& c : cases) {
    processor.acceptCombination = c.processorTakes;
    processor.processes = 0;
    controller.initAnswer = c.controllerInitializes;
    EXPECT_EQ(manager->activateCombination(program({"A"})), c.controllerInitializes);
    EXPECT_EQ(controller.take(), c.calls) << "processor takes " << c.processorTakes;
    EXPECT_EQ(processor.processes, c.processorTakes ? 1 : 0);
  }
}

TEST_F(StitchManagerTest, SelectingNoCombinationDoesNothing) {
  EXPECT_TRUE(manager->selectCombination(TElementPtr()));
  EXPECT_TRUE(controller.calls.empty());
  EXPECT_TRUE(processor.combinationsSet.empty());
}

TEST_F(StitchManagerTest, ACombinationWithoutPatternsIsHandedOnAndReportedDeselected) {
  for (const bool takes : {true, false}) {
    processor.acceptCombination = takes;
    const TElementPtr empty = program({}, 9);
    EXPECT_EQ(manager->selectCombination(empty), takes);
    EXPECT_EQ(controller.take(),
              (TTexts{"onCombinationDeselected", "resetStitchSnapShot", "resetStitchSnapShot",
                      "publish 17 9", "publish 43 none", "notifyCombinationSelected 0"}));
    EXPECT_EQ(processor.combination.get(), empty.get());
  }
  EXPECT_EQ(processor.processes, 0);
}

TEST_F(StitchManagerTest, DeselectingRewindsAndResetsOnlyAHeldCombination) {
  manager->deselectCombination();
  EXPECT_TRUE(processor.rewinds.empty());
  EXPECT_EQ(processor.resets, 0);

  processor.combination = program({"A"});
  manager->deselectCombination();
  EXPECT_EQ(processor.rewinds, (std::vector<std::vector<std::int32_t>>{{-1, -1, -1}}));
  EXPECT_EQ(controller.take(), TTexts{"onCombinationDeselected"});
  EXPECT_EQ(processor.resets, 1);
}

TEST_F(StitchManagerTest, LoadingANewCombinationKeepsItsPatternIndexAndReselects) {
  processor.combination = program({"old"});
  EXPECT_TRUE(manager->loadNewCombination(program({"A", "B"}), &controller, 1));
  EXPECT_EQ(manager->getLoadedPatternIndex(), 1);
  TTexts expected{"enterEditing", "onCombinationDeselected"};
  expected.insert(expected.end(), kActivated.begin(), kActivated.end());
  expected.insert(expected.end(),
                  {"publish 17 77", "publish 43 none", "notifyCombinationSelected 0"});
  EXPECT_EQ(controller.take(), expected);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "B"}));

  EXPECT_FALSE(manager->loadNewCombination(program({"C"}), nullptr, 4));
  EXPECT_EQ(manager->getLoadedPatternIndex(), 4) << "kept even without a controller";
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { manager->loadNewCombination(TElementPtr(), &controller, 0); }),
            CRez2003StitchManager::kAssertSource);
}

TEST_F(StitchManagerTest, WithoutAControllerTheOperationsThatNeedOneDoNothing) {
  holder.clearItsIUniversalSewingProcessorUserCB();
  manager->switchToCombinationMode();
  EXPECT_EQ(manager->getActiveSupplier(), &manager->getSingleModeSupplier());
  EXPECT_EQ(manager->switchToSingleMode(), 0);
  EXPECT_EQ(manager->quitEditing(), 0);
  EXPECT_EQ(manager->removePattern(0), 0);
  EXPECT_TRUE(manager->getSecuringStitchData().isNull());
  EXPECT_TRUE(processor.combinationsSet.empty());
}

TEST_F(StitchManagerTest, SwitchingModesChangesTheSupplierAndSelectsItsCombination) {
  manager->switchToCombinationMode();
  EXPECT_EQ(manager->getActiveSupplier(), &manager->getCombiModeSupplier());
  EXPECT_EQ(processor.combination.get(), editor().getCombination().get())
      << "the editor's (empty) combination is the one selected";

  EXPECT_EQ(manager->switchToSingleMode(), 5) << "the controller's answer to quitEditing";
  EXPECT_EQ(manager->getActiveSupplier(), &manager->getSingleModeSupplier());
  EXPECT_EQ(controller.calls.back(), "quitEditing");
}

TEST_F(StitchManagerTest, ClearingALayerKeepsThePatternOffsets) {
  processor.setControlInput(
      suppliertest::withTemp(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0),
                             new PARI::CVariant(std::int32_t{1500})));
  processor.setControlInput(
      suppliertest::withTemp(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0),
                             new PARI::CVariant(std::int32_t{-700})));
  manager->clearParameterLayer(PARI::TEMP, false);
  ASSERT_FALSE(processor.clears.empty()) << "the supplier cleared the layer";
  ASSERT_EQ(processor.sentValues.size(), 2u);
  EXPECT_EQ(processor.sentValues[0]->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
  EXPECT_EQ(processor.sentValues[0]->getValue(PARI::TEMP, true)->getLong(), 1500);
  EXPECT_EQ(processor.sentValues[1]->getId(), PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
  EXPECT_EQ(processor.sentValues[1]->getValue(PARI::TEMP, true)->getLong(), -700);
  for (const auto& flags : processor.sentFlags) {
    EXPECT_TRUE(flags.notifyObservers);
    EXPECT_TRUE(flags.notifyLink);
    EXPECT_FALSE(flags.force);
    EXPECT_EQ(flags.layer, 2);
  }
}

TEST_F(StitchManagerTest, ClearingALayerWithoutOffsetsSetsNothingBack) {
  manager->clearParameterLayer(PARI::TEMP, true);
  EXPECT_TRUE(processor.sentValues.empty());
}

// ---- the elongation gate ----

TEST_F(StitchManagerTest, TheModelOrElseTheWelcomeTextChoosesTheElongationProcedure) {
  struct SCase {
    std::optional<std::int32_t> model;
    const char* welcomeText;  // none: not published
    bool elongation;
    bool elongationAndDensity;
  };
  constexpr std::array<SCase, 9> kCases{{
      {2, nullptr, true, false},
      {3, nullptr, true, false},
      {1, nullptr, false, true},
      {4, nullptr, false, true},
      {0, "$BRAVEFJORD$", false, true},
      {2, "$BRAVEFJORD$", true, false},
      {std::nullopt, "$BRAVEFJORD$", false, true},
      {std::nullopt, "Hello", true, false},
      {std::nullopt, nullptr, true, true},
  }};
  for (const SCase& c : kCases) {
    PARI::detail::forgetLastParameterValues();
    if (c.model) publishModel(*c.model);
    if (c.welcomeText != nullptr) welcome(c.welcomeText);
    const std::string row = "model " + (c.model ? std::to_string(*c.model) : "none") +
                            ", text " + (c.welcomeText ? c.welcomeText : "none");

    TElementPtr forElongation = program({"A"});
    (void)manager->applyElongation(forElongation);
    const TTexts elongationCalls = controller.take();
    EXPECT_EQ(!elongationCalls.empty() && elongationCalls.front() == "enterEditing", c.elongation)
        << row;
    // After the elongation the edited combination is selected again.
    EXPECT_EQ(std::count(elongationCalls.begin(), elongationCalls.end(),
                         "notifyCombinationSelected 0"),
              c.elongation ? 1 : 0)
        << row;

    TElementPtr forDensity = program({"A"});
    (void)manager->applyElongationAndDensity(forDensity);
    EXPECT_EQ(controller.take(),
              c.elongationAndDensity ? TTexts{"enterEditing"} : TTexts{}) << row;
  }
}

TEST_F(StitchManagerTest, TheSwitchWordIsASetting) {
  PARI::detail::forgetLastParameterValues();
  manager->setElongationSwitchWord("$OTHERWORD$");
  welcome("$BRAVEFJORD$");
  TElementPtr combination = program({"A"});
  EXPECT_FALSE(manager->applyElongationAndDensity(combination));
  welcome("$OTHERWORD$");
  (void)manager->applyElongationAndDensity(combination);
  EXPECT_EQ(controller.take(), TTexts{"enterEditing"});
}

TEST_F(StitchManagerTest, NoProcedureRunsOnACombinationWithoutPatterns) {
  PARI::detail::forgetLastParameterValues();
  TElementPtr empty = program({});
  TElementPtr none;
  EXPECT_FALSE(manager->applyElongation(empty));
  EXPECT_FALSE(manager->applyElongationAndDensity(empty));
  EXPECT_FALSE(manager->applyElongation(none));
  EXPECT_TRUE(controller.calls.empty());
}

// ---- removing patterns ----

// Combination mode over a processor whose pattern-index link follows its
// combination.
class RemovingPatterns : public StitchManagerTest {
 protected:
  RemovingPatterns() {
    processor.patternIndexLink = true;
    manager->switchToCombinationMode();
  }
  // Puts the patterns into the editor's combination and selects it.
  void load(const std::vector<TElementPtr>& patterns) {
    const TElementPtr combination = editor().getCombination();
    for (const TElementPtr& pattern : patterns) combination->addChild(pattern);
    ASSERT_TRUE(manager->reselect(combination));
    controller.calls.clear();
  }
  static TElementPtr connector(const std::string& title) {
    const TElementPtr pattern = newPattern(title);
    pattern->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 44));
    return pattern;
  }
  static TElementPtr moved(const std::string& title) {
    const TElementPtr pattern = newPattern(title);
    pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1000));
    pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0));
    return pattern;
  }
};

TEST_F(RemovingPatterns, AMovedPatternGoesWithTheConnectorInFrontOfIt) {
  load({newPattern("A"), connector("C1"), moved("M"), connector("C2"), newPattern("B")});
  (void)manager->removePattern(2);
  EXPECT_EQ(titlesOf(editor().getCombination()), (TTexts{"A", "C2", "B"}));
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "C2", "B"}));
}

TEST_F(RemovingPatterns, AConnectorAtTheStartGoesWithThePatternItLeadsTo) {
  load({connector("C0"), moved("M"), connector("C2"), newPattern("B")});
  (void)manager->removePattern(1);
  EXPECT_EQ(titlesOf(editor().getCombination()), (TTexts{"C2", "B"}));
}

TEST_F(RemovingPatterns, APlainPatternGoesAlone) {
  load({newPattern("A"), newPattern("B"), newPattern("C")});
  EXPECT_EQ(manager->removePattern(0), 0);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"B", "C"}));
  EXPECT_EQ(controller.calls.back(), "updateStitchSnapShot");
}

TEST_F(RemovingPatterns, AfterTheLastPatternTheSnapshotShowsTheCombinationWithoutIt) {
  load({newPattern("A"), newPattern("B"), newPattern("C")});
  EXPECT_EQ(manager->removePattern(2), 2);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "B"}));
  EXPECT_EQ(controller.calls.back(), "updateStitchSnapShot");

  load({});
  EXPECT_EQ(titlesOf(editor().getCombination()), (TTexts{"A", "B"}));
  (void)manager->removePattern(1);
  (void)manager->removePattern(0);
  EXPECT_TRUE(titlesOf(editor().getCombination()).empty());
  EXPECT_EQ(controller.calls.back(), "updateStitchSnapShot")
      << "the controller redraws the empty combination";
}

}  // namespace
