// The stitch manager of the sewing processor: selecting and activating a
// combination (the controller's callbacks in order, the published
// combination id, empty combinations and ones without patterns),
// deselecting, the pattern offsets kept over a layer clear, the mode
// switches, which elongation procedure the model and welcome text let run,
// removing a pattern with its connector, the snapshot after a removal, and
// the connecting stitches a pattern move brings in or updates.
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combination_supplier_test_support.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/exm_mgr_double.h"
#include "support/fake_device_provider.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/real_persistence.h"
#include "stitchprogram/supply/rez/property_stream.h"
#include "storage/plai/persistence_mgr.h"
#include "system/sym/manager_slot.h"

namespace rez2003_stitch_manager_test {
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
  // These four callbacks leave no trace in the log. A test that compares whole call lists
  // therefore neither demands nor forbids them, and a change in when the manager calls them stays
  // unnoticed here.
  void onGeneratorFinished() override {}
  void onBackSteppingActive() override {}
  void onRegularSewing() override {}
  void sendBoolParameter(std::int32_t, bool) override {}
  // The note holds the numeric id and the TEMP value read as a long, so id 17 with value 77
  // becomes "publish 17 77". A missing value and a null value both read "none", so the tests
  // cannot tell the two apart.
  void publishParameter(const PARI::TParameterConstPtr& parameter) override {
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    add("publish " + std::to_string(parameter->getId()) + " " +
        (value == nullptr || value->isNull() ? std::string("none")
                                             : std::to_string(value->getLong())));
  }
  void prepareForNewCombination() override { add("prepareForNewCombination"); }
  void onCombinationProcessed() override { add("onCombinationProcessed"); }
  // The call is noted before the answer is given, so an activation that the controller refuses
  // still shows "initCombination" in its list.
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
  // std::to_string writes a double with six decimals, so a factor of 1.5 is noted as "1.500000"
  // and 2.0 / 1.5 as "1.333333". Expected texts must be spelled that way.
  void stretchStitchSnapShot(std::int32_t pattern, double factor) override {
    add("stretchStitchSnapShot " + std::to_string(pattern) + " " + std::to_string(factor));
  }
  void notifyCombinationSelected(bool flag) override {
    add(std::string("notifyCombinationSelected ") + (flag ? "1" : "0"));
  }
  void enterEditing() override { add("enterEditing"); }
  // The answer is deliberately not zero: switchToSingleMode gives 0 when there is no controller,
  // so a 5 coming back proves that the manager passed the controller's answer on.
  std::int32_t quitEditing() override {
    add("quitEditing");
    return 5;
  }
  void onPatternInserted(std::int32_t pattern, bool flag) override {
    add("onPatternInserted " + std::to_string(pattern) + (flag ? " 1" : " 0"));
  }
  void flushMsgBusClient() override { add("flushMsgBusClient"); }
  std::int32_t restartCombination() override {
    add("restartCombination");
    return 0;
  }
  // Answering false leaves the manager's own delay in force and does not touch the out parameter.
  // Zero counts as a given delay, because just negative values mean none.
  bool getReselectDelay(std::int32_t& delay) override {
    if (reselectDelay < 0) return false;
    delay = reselectDelay;
    return true;
  }

  // Hands out the calls and empties the log in one step, so the next take() sees just what came
  // later. Reading `calls` or using count() leaves the log as it is.
  TTexts take() { return std::exchange(calls, {}); }
  // How often the call was noted.
  long count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }

  bool initAnswer = true;
  // The delay it gives a re-selection; none while negative.
  std::int32_t reselectDelay = -1;
  TTexts calls;

 private:
  void add(std::string call) { calls.push_back(std::move(call)); }
};

// The two snapshot updates at the end are both expected from one activation. Tests compare the
// full list for equality, so one redraw more or less, or a changed order, fails them.
const TTexts kActivated{"prepareForNewCombination", "onCombinationProcessed", "initCombination",
                        "onCombinationInitialized", "updateStitchSnapShot",
                        "updateStitchSnapShot"};

// The registry's editor and packer over the processor double, and the stitch
// manager made with the controller's callback in its holder.
class StitchManagerTest : public suppliertest::SupplierFixture {
 protected:
  StitchManagerTest() {
    // The manager reaches the controller through the holder at the time of each operation. That is
    // why a test can clear the callback after construction and see the manager behave as if it had
    // no controller.
    holder.setItsIUniversalSewingProcessorUserCB(&controller);
    manager = std::make_unique<CRez2003StitchManager>(&holder);
    // Of the two elongation procedures only the one that does not select
    // again runs, unless a test says otherwise.
    welcome("$BRAVEFJORD$");
  }
  // The manager goes before the members and the base fixture are torn down, so its destructor
  // still finds the holder, the controller and the processor double alive.
  ~StitchManagerTest() override { manager.reset(); }

  // A published value stays the last known one until it is overwritten or forgotten. Tests that
  // depend on no model or no welcome text must call forgetLastParameterValues first, the more so
  // as the constructor publishes a text.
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
    // The id comes back in the first publication after a selection: the default gives "publish 17
    // 77", and the empty combination made with id 9 gives "publish 17 9".
    combination->setObjectId(id);
    return combination;
  }

  // Members are destroyed in reverse order, so the manager, declared last, never outlives the
  // holder and the controller it works through. Keep it behind them.
  CControllerLog controller;
  REZ::CUniversalSewingProcessorCB holder;
  std::unique_ptr<CRez2003StitchManager> manager;
};

// ---- selecting and activating ----

TEST_F(StitchManagerTest, SelectingActivatesInOrderThenPublishesTheCombination) {
  const TElementPtr combination = program({"A", "B"});
  // This number is what the second publication carries as "publish 43 5". Combinations made
  // without the property give "publish 43 none" in the other tests.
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

// The processor's refusal and the controller's refusal have different effects. If the processor
// does not take the combination, nothing is processed and "onCombinationProcessed" is left out,
// yet initialization goes on and the activation succeeds. If the controller refuses, the
// processing has already happened, and two snapshot resets take the place of the two updates.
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
    // The double keeps its counter between the rows, so it is set back here. Without this the
    // second row would count on from whatever the first one left.
    processor.processes = 0;
    controller.initAnswer = c.controllerInitializes;
    // The answer follows the controller alone: the row in which the processor refuses still
    // expects true.
    EXPECT_EQ(manager->activateCombination(program({"A"})), c.controllerInitializes);
    EXPECT_EQ(controller.take(), c.calls) << "processor takes " << c.processorTakes;
    EXPECT_EQ(processor.processes, c.processorTakes ? 1 : 0);
  }
}

// A null combination counts as success, not as an error. The caller gets true although neither the
// controller nor the processor heard of it.
TEST_F(StitchManagerTest, SelectingNoCombinationDoesNothing) {
  EXPECT_TRUE(manager->selectCombination(TElementPtr()));
  EXPECT_TRUE(controller.calls.empty());
  EXPECT_TRUE(processor.combinationsSet.empty());
}

// Here the answer is the processor's, unlike the activation of a combination with patterns, where
// the controller's decides. The controller hears the same calls in both rounds, because the
// deselection is reported and the snapshot reset whether or not the processor takes the
// combination.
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
  // Checked once after both rounds, as the counter is not reset in between: a combination without
  // patterns is set on the processor but never processed.
  EXPECT_EQ(processor.processes, 0);
}

TEST_F(StitchManagerTest, DeselectingRewindsAndResetsOnlyAHeldCombination) {
  manager->deselectCombination();
  EXPECT_TRUE(processor.rewinds.empty());
  EXPECT_EQ(processor.resets, 0);

  // The combination is put straight into the double instead of being selected, so the log holds
  // nothing but what the deselection itself causes.
  processor.combination = program({"A"});
  manager->deselectCombination();
  // The three numbers are pattern, segment and action, in the order in which the delayed
  // re-selection hands back a position. Deselecting passes -1 for all three.
  EXPECT_EQ(processor.rewinds, (std::vector<std::vector<std::int32_t>>{{-1, -1, -1}}));
  EXPECT_EQ(controller.take(), TTexts{"onCombinationDeselected"});
  EXPECT_EQ(processor.resets, 1);
}

TEST_F(StitchManagerTest, LoadingANewCombinationKeepsItsPatternIndexAndReselects) {
  // An already held combination is what brings "onCombinationDeselected" into the expected list:
  // the old one is let go after editing is entered and before the new one is activated.
  processor.combination = program({"old"});
  EXPECT_TRUE(manager->loadNewCombination(program({"A", "B"}), &controller, 1));
  EXPECT_EQ(manager->getLoadedPatternIndex(), 1);
  TTexts expected{"enterEditing", "onCombinationDeselected"};
  expected.insert(expected.end(), kActivated.begin(), kActivated.end());
  expected.insert(expected.end(),
                  {"publish 17 77", "publish 43 none", "notifyCombinationSelected 0"});
  EXPECT_EQ(controller.take(), expected);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "B"}));

  // The pattern index is stored before the missing controller makes the call fail, so a false
  // answer does not mean that the manager's state is unchanged.
  EXPECT_FALSE(manager->loadNewCombination(program({"C"}), nullptr, 4));
  EXPECT_EQ(manager->getLoadedPatternIndex(), 4) << "kept even without a controller";
  // A null combination is a broken precondition, not a failure that is answered with false. The
  // helper runs the call and gives the source named by the assertion, which must be the manager's
  // own.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { manager->loadNewCombination(TElementPtr(), &controller, 0); }),
            CRez2003StitchManager::kAssertSource);
}

TEST_F(StitchManagerTest, WithoutAControllerTheOperationsThatNeedOneDoNothing) {
  holder.clearItsIUniversalSewingProcessorUserCB();
  // Without a controller the switch is given up before the supplier changes. The single-mode
  // supplier, the one active from the start, stays active, and the processor is handed no
  // combination.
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

  // The 5 is the fixed answer of the log's quitEditing, so this also shows that leaving
  // combination mode ends the editing. Without a controller the same call gives 0.
  EXPECT_EQ(manager->switchToSingleMode(), 5) << "the controller's answer to quitEditing";
  EXPECT_EQ(manager->getActiveSupplier(), &manager->getSingleModeSupplier());
  EXPECT_EQ(controller.calls.back(), "quitEditing");
}

TEST_F(StitchManagerTest, ClearingALayerKeepsThePatternOffsets) {
  // Each offset has a base value of 0 and a TEMP value on top, 1500 for X and -700 for Y. Clearing
  // the TEMP layer concerns just those upper values, so the manager has to note them beforehand
  // and send them again afterwards.
  processor.setControlInput(
      suppliertest::withTemp(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0),
                             new PARI::CVariant(std::int32_t{1500})));
  processor.setControlInput(
      suppliertest::withTemp(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0),
                             new PARI::CVariant(std::int32_t{-700})));
  manager->clearParameterLayer(PARI::TEMP, false);
  ASSERT_FALSE(processor.clears.empty()) << "the supplier cleared the layer";
  // Exactly the two offsets are sent back, X before Y. Another value sent along, or the opposite
  // order, fails the checks below.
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

TEST_F(StitchManagerTest, TheCombinationIdAndEmptinessAreTheSuppliers) {
  // The single-mode supplier is active from the start, so loading into it is enough for the
  // manager to answer from it. The reader's id 31 is the one that counts, not the 77 that
  // program() puts on the combination.
  manager->getSingleModeSupplier().loadCombination(suppliertest::readerOf(program({"A"}), 31), true);
  EXPECT_EQ(manager->getCombinationObjectId(), 31);
  EXPECT_FALSE(manager->isCombinationEmpty());
  manager->getSingleModeSupplier().loadCombination(suppliertest::readerOf(program({}), 32), true);
  EXPECT_TRUE(manager->isCombinationEmpty());
}

// The counterpart to the kept offsets: with no control input set there is nothing to note before
// the clear, and the manager must not make up a zero offset and send it.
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
  // A published model decides alone: 2 and 3 allow the elongation, while 0, 1 and 4 allow
  // elongation with density. This holds against the text too, as the row with model 2 and the
  // switch word shows. Without a model the switch word selects elongation with density and another
  // text selects the elongation. With neither published, both procedures run.
  constexpr std::array<SCase, 10> kCases{{
      {2, nullptr, true, false},
      {3, nullptr, true, false},
      {1, nullptr, false, true},
      {4, nullptr, false, true},
      {0, "$BRAVEFJORD$", false, true},
      {2, "$BRAVEFJORD$", true, false},
      {std::nullopt, "$BRAVEFJORD$", false, true},
      {std::nullopt, "Hello", true, false},
      // An empty text is a text: the factory's own welcome text.
      {std::nullopt, "", true, false},
      {std::nullopt, nullptr, true, true},
  }};
  for (const SCase& c : kCases) {
    // Model and text outlive a row, and the fixture has published a text as well. Without
    // forgetting them, the rows that stand for "not published" would be decided by older values.
    PARI::detail::forgetLastParameterValues();
    if (c.model) publishModel(*c.model);
    if (c.welcomeText != nullptr) welcome(c.welcomeText);
    const std::string row = "model " + (c.model ? std::to_string(*c.model) : "none") +
                            ", text " + (c.welcomeText ? c.welcomeText : "none");

    TElementPtr forElongation = program({"A"});
    (void)manager->applyElongation(forElongation);
    const TTexts elongationCalls = controller.take();
    // The return values are ignored on purpose. Entering the editing as the first call is the sign
    // that the gate let the procedure through, whatever came out of it.
    EXPECT_EQ(!elongationCalls.empty() && elongationCalls.front() == "enterEditing", c.elongation)
        << row;
    // After the elongation the edited combination is selected again.
    EXPECT_EQ(std::count(elongationCalls.begin(), elongationCalls.end(),
                         "notifyCombinationSelected 0"),
              c.elongation ? 1 : 0)
        << row;

    // A fresh combination keeps the elongation just applied out of this half. The exact list also
    // shows that this procedure, unlike the other one, does not select the combination again.
    TElementPtr forDensity = program({"A"});
    (void)manager->applyElongationAndDensity(forDensity);
    EXPECT_EQ(controller.take(),
              c.elongationAndDensity ? TTexts{"enterEditing"} : TTexts{}) << row;
  }
}

TEST_F(StitchManagerTest, TheSwitchWordIsASetting) {
  PARI::detail::forgetLastParameterValues();
  // From here on "$BRAVEFJORD$" is a text like any other. With no model published it allows just
  // the elongation, so the first call below must be refused, and the second passes once the new
  // word is published.
  manager->setElongationSwitchWord("$OTHERWORD$");
  welcome("$BRAVEFJORD$");
  TElementPtr combination = program({"A"});
  EXPECT_FALSE(manager->applyElongationAndDensity(combination));
  welcome("$OTHERWORD$");
  (void)manager->applyElongationAndDensity(combination);
  EXPECT_EQ(controller.take(), TTexts{"enterEditing"});
}

TEST_F(StitchManagerTest, NoProcedureRunsOnACombinationWithoutPatterns) {
  // With neither model nor text known, the gate lets both procedures run, as the last row of the
  // table above shows. The refusals below can therefore come just from the missing patterns or the
  // null combination.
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
    // The patterns are added to what the editor's combination already holds; nothing is removed
    // first. Calling load({}) therefore keeps the patterns, selects them once more and forgets the
    // calls noted so far.
    const TElementPtr combination = editor().getCombination();
    for (const TElementPtr& pattern : patterns) combination->addChild(pattern);
    // A failed ASSERT in a helper returns from the helper, not from the test, so a refused
    // selection is reported here while the test itself carries on.
    ASSERT_TRUE(manager->reselect(combination));
    controller.calls.clear();
  }
  static TElementPtr connector(const std::string& title) {
    const TElementPtr pattern = newPattern(title);
    // The pattern type 44 is what makes a pattern a connector for the manager. The title plays no
    // part in that; it just lets the tests name what is left.
    pattern->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 44));
    return pattern;
  }
  static TElementPtr moved(const std::string& title) {
    const TElementPtr pattern = newPattern(title);
    // One offset other than zero is enough to make this a moved pattern. Patterns from
    // newPattern() alone carry no such offset in these tests and are removed without a neighbour.
    pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1000));
    pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0));
    return pattern;
  }
};

TEST_F(RemovingPatterns, AMovedPatternGoesWithTheConnectorInFrontOfIt) {
  // M stands at index 2 between two connectors. C1 at index 1 leads to it and goes too, while C2
  // behind it stays and now leads from A to B. Both the editor's combination and the processor's
  // are checked, as the removal has to reach the processor as well.
  load({newPattern("A"), connector("C1"), moved("M"), connector("C2"), newPattern("B")});
  (void)manager->removePattern(2);
  EXPECT_EQ(titlesOf(editor().getCombination()), (TTexts{"A", "C2", "B"}));
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "C2", "B"}));
}

TEST_F(RemovingPatterns, AConnectorAtTheStartGoesWithThePatternItLeadsTo) {
  // The connector is the very first element here. Removing index 1 must take index 0 along without
  // reaching in front of the list, which leaves C2 as the new first element.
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
  // The answer 2 is one past the new last index, as just A and B remain at 0 and 1. Callers cannot
  // take it for the index of an existing pattern.
  EXPECT_EQ(manager->removePattern(2), 2);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "B"}));
  EXPECT_EQ(controller.calls.back(), "updateStitchSnapShot");

  // Adds nothing; it selects the remaining A and B again and empties the log. The two removals
  // then go from the back to the front, so that index 1 and afterwards index 0 still exist when
  // they are asked for.
  load({});
  EXPECT_EQ(titlesOf(editor().getCombination()), (TTexts{"A", "B"}));
  (void)manager->removePattern(1);
  (void)manager->removePattern(0);
  EXPECT_TRUE(titlesOf(editor().getCombination()).empty());
  EXPECT_EQ(controller.calls.back(), "updateStitchSnapShot")
      << "the controller redraws the empty combination";
}

TEST_F(RemovingPatterns, AnInsertedPatternIsReportedUnlessItBecameTheLast) {
  load({newPattern("A"), newPattern("B"), newPattern("C")});
  // The index names the pattern to insert behind: with 0 the new pattern lands at index 1, between
  // A and B, and that new index is the one reported.
  manager->insertPattern(suppliertest::readerOf(newProgram({newPattern("N")})), 0);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "N", "B", "C"}));
  EXPECT_EQ(controller.calls.back(), "onPatternInserted 1 1");

  controller.calls.clear();
  // The combination now has four patterns, so index 3 is the last one and Z lands at index 4 as
  // the new end. No report with that index and the flag set may follow.
  manager->insertPattern(suppliertest::readerOf(newProgram({newPattern("Z")})), 3);
  EXPECT_EQ(titlesOf(processor.combination), (TTexts{"A", "N", "B", "C", "Z"}));
  EXPECT_EQ(controller.count("onPatternInserted 4 1"), 0);
}

// ---- the delayed re-selection ----

// The stitch manager used on a working thread of its own, as on the sewing
// controller's, with message timers on virtual time.
class DelayedReselection : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The manager is called on this thread through run(), as timers and their messages belong to a
    // working thread. Calling it straight from the test's thread would leave that arrangement.
    swc = &thread("SWC", 10);
    holder.setItsIUniversalSewingProcessorUserCB(&controller);
    manager = std::make_unique<CRez2003StitchManager>(&holder);
    supplytest::publish(PARI::TParameterPtr(
        new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant("$BRAVEFJORD$"))));
    selected = manager->getSingleModeSupplier().loadCombination(
        suppliertest::readerOf(program({"A", "B"}), 12), true);
    // The loaded combination is put into the double directly, together with a position in pattern
    // 1. The later re-selection has to bring back exactly this position, so segment 0 and action 2
    // differ from the -1 of a plain rewind.
    processor.combination = selected;
    processor.position.pattern = 1;
    processor.position.segment = 0;
    processor.position.action = 2;
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    // The manager is destroyed on the thread that uses it, so none of its calls can be under way
    // at that moment. The registry and the runtime follow once it is gone.
    swc->run([this] { manager.reset(); });
    REZ::CRezManager::destroyInstance();
    ChannelRuntime::TearDown();
  }
  // The requested size of pattern 1, or none.
  void requestSize(std::optional<float> size) {
    // Erasing the entry differs from requesting 1.0: the processor then has no size input at all
    // for pattern 1. Both cases must lead to a plain redraw.
    if (!size) {
      processor.patternInputs.erase({PARI::SEW_ELONGATION_SIZE_FACTOR, 1});
      return;
    }
    processor.patternInputs[{PARI::SEW_ELONGATION_SIZE_FACTOR, 1}] = PARI::TParameterConstPtr(
        suppliertest::withTemp(reztest::floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F,
                                                       0.1F, 10.0F),
                               new PARI::CVariant(*size)));
  }
  bool changeSize() {
    bool answer = false;
    // The overload without an argument works on the combination the processor holds. run() has to
    // finish before the answer is read, because the lambda writes into a local variable.
    swc->run([&] { answer = manager->applyElongationAndDensity(); });
    return answer;
  }
  static TElementPtr program(const std::vector<std::string>& titles) {
    std::vector<TElementPtr> patterns;
    for (const std::string& title : titles) patterns.push_back(newPattern(title));
    return newProgram(patterns);
  }

  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  CControllerLog controller;
  REZ::CUniversalSewingProcessorCB holder;
  std::unique_ptr<CRez2003StitchManager> manager;
  vyxtest::CRunner* swc = nullptr;
  TElementPtr selected;
};

TEST_F(DelayedReselection, ASizeChangeStretchesTheSnapshotAndReselectsAfterTheDelay) {
  requestSize(1.5F);
  EXPECT_TRUE(changeSize());
  // The pattern still shows its size of 1, so a request for 1.5 stretches by 1.5 / 1. The picture
  // changes at once, while the costly selection waits for the timer.
  EXPECT_EQ(controller.take(), TTexts{"stretchStitchSnapShot 1 1.500000"});
  // The manager's own delay is 100 on the virtual clock: after 90 nothing has happened, and the
  // further 10 set off the selection. Advancing by 100 at once would not show that it waits.
  oxf::VirtualClock::advance(90);
  EXPECT_TRUE(controller.calls.empty());
  processor.rewinds.clear();
  oxf::VirtualClock::advance(10);
  const TTexts calls = controller.take();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "enterEditing") << "the elongation and density ran again";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "notifyCombinationSelected 0"), 1);
  EXPECT_EQ(calls.back(), "restartCombination");
  EXPECT_EQ(processor.combination.get(), selected.get());
  ASSERT_FALSE(processor.rewinds.empty());
  // After selecting again the processor is put back to pattern 1, segment 0, action 2, the
  // position set up before the change, so sewing can go on where it stood.
  EXPECT_EQ(processor.rewinds.back(), (std::vector<std::int32_t>{1, 0, 2}));
}

TEST_F(DelayedReselection, WithoutAChangeOfSizeThePatternIsRedrawnAndReselectedLater) {
  struct SCase {
    std::optional<float> size;
    const char* call;
  };
  // The first row leaves the shown size at 1; otherwise the request for 1.0 in the second row
  // would be a stretch by 0.5 instead of a redraw. The selection follows after the delay in all
  // three rows, even where the size stays the same.
  const std::array<SCase, 3> cases{{
      {2.0F, "stretchStitchSnapShot 1 2.000000"},
      {1.0F, "updateStitchSnapShotFromPattern 1"},
      {std::nullopt, "updateStitchSnapShotFromPattern 1"},
  }};
  for (const SCase& c : cases) {
    requestSize(c.size);
    EXPECT_TRUE(changeSize());
    EXPECT_EQ(controller.take(), TTexts{c.call});
    oxf::VirtualClock::advance(100);
    EXPECT_EQ(controller.count("restartCombination"), 1) << c.call;
    controller.calls.clear();
  }
}

// The size a pattern shows is the one its last rebuild left on it; a request
// stretches the snapshot by the ratio to that size.
TEST_F(DelayedReselection, ARequestedSizeIsComparedWithTheSizeThePatternShows) {
  struct SCase {
    double shown;
    float requested;
    const char* call;
  };
  // The factor is requested size over shown size: 2.0 / 1.5 gives 1.333333 and 1.0 / 2.0 gives
  // 0.500000. Equal sizes give no stretch, and a shown size of 0 allows no ratio, so both fall
  // back to drawing the pattern anew.
  const std::array<SCase, 4> cases{{
      {1.5, 2.0F, "stretchStitchSnapShot 1 1.333333"},
      {2.0, 1.0F, "stretchStitchSnapShot 1 0.500000"},
      {1.5, 1.5F, "updateStitchSnapShotFromPattern 1"},
      {0.0, 2.0F, "updateStitchSnapShotFromPattern 1"},
  }};
  for (const SCase& c : cases) {
    selected->getChild(1)->setElongationSizeFactor(c.shown);
    requestSize(c.requested);
    EXPECT_TRUE(changeSize());
    EXPECT_EQ(controller.take(), TTexts{c.call}) << "shown " << c.shown;
    // Lets the pending selection of this row run out before the log is emptied. Otherwise its
    // calls would turn up among those of the next row.
    oxf::VirtualClock::advance(100);
    controller.calls.clear();
  }
}

TEST_F(DelayedReselection, TheControllersDelayHoldsAndANewChangeStartsItAgain) {
  // The second change comes at 200 and moves the end from 250 to 450. At 440 nothing may have run,
  // although the first delay is long over, and at 460 exactly one selection has: the two changes
  // share it.
  controller.reselectDelay = 250;
  requestSize(1.5F);
  EXPECT_TRUE(changeSize());
  oxf::VirtualClock::advance(200);
  EXPECT_TRUE(changeSize());
  oxf::VirtualClock::advance(240);
  EXPECT_EQ(controller.count("restartCombination"), 0);
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(controller.count("restartCombination"), 1);
}

TEST_F(DelayedReselection, AModelThatElongatesOnlyDoesNothingOnASizeChange) {
  // The model outweighs the welcome text published in SetUp, so elongation with density is
  // refused. Advancing by 200, twice the manager's own delay, shows that no timer was started
  // either.
  supplytest::publish(reztest::longParameter(PARI::VYX_MODEL, 2));
  requestSize(1.5F);
  EXPECT_FALSE(changeSize());
  oxf::VirtualClock::advance(200);
  EXPECT_TRUE(controller.calls.empty());
}

// ---- stored settings ----

class StoredSettingsReset : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // The exception double is in its slot before the data root, the persistence and the manager
    // are made, so that exceptions raised while they start are collected too.
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
    root = std::make_unique<vyxtest::CDataRoot>();
    persistence = std::make_unique<vyxtest::CRealPersistence>();
    persistence->writeCatalog(30, REZ::CPropertyStream::kClassName, "Settings.oba",
                              REZ::CPropertyStream::kClassName);
    persistence->start();
    holder.setItsIUniversalSewingProcessorUserCB(&controller);
    manager = std::make_unique<CRez2003StitchManager>(&holder);
  }
  void TearDown() override {
    // Taken down against the order of construction: the manager and the registry go while the
    // persistence still runs, the persistence goes while its data root still exists, and the
    // exception double leaves its slot last.
    manager.reset();
    REZ::CRezManager::destroyInstance();
    persistence.reset();
    root.reset();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
    SystemRuntime::TearDown();
  }
  // Pattern 11 selected with USER values for its scale and thread tension,
  // stored.
  static TElementPtr patternA() {
    // Each call builds a new pattern with base values 1.0 and 4.0 and no USER values. A USER value
    // found on it after loading can therefore just have come from the stored stream.
    const TElementPtr pattern = newPattern("A");
    pattern->setProperty(reztest::floatParameter(PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.1F, 5.0F));
    pattern->setProperty(reztest::floatParameter(PARI::SEW_THREAD_TENSION, 4.0F, 0.0F, 9.0F));
    return newProgram({pattern});
  }
  void storeSettings() {
    const TElementPtr selected =
        manager->getSingleModeSupplier().loadCombination(suppliertest::readerOf(patternA(), 11), true);
    // The USER values differ from the base values, 2.0 against 1.0 and 6.0 against 4.0, so a
    // stored setting cannot be mistaken for the default.
    selected->getChild(0)->getProperty(PARI::SEW_PATTERN_SCALE_X)->setUserFloat(2.0F);
    selected->getChild(0)->getProperty(PARI::SEW_THREAD_TENSION)->setUserFloat(6.0F);
    manager->saveSettings();
  }
  bool isStored() {
    // The stream is addressed by the object id, 11, under which the pattern was loaded. The answer
    // of loadObject serves as the test for whether anything is stored under it.
    REZ::CPropertyStream stream(11);
    return PLAI::IPersistenceMGR::getInstance()->loadObject(stream);
  }
  // The USER value of the setting of pattern 11 as loaded again.
  std::optional<float> storedUser(std::int32_t id) {
    // Reading a stored value means loading the pattern again, which also makes it the single-mode
    // supplier's current combination. No value is the answer both when the setting is missing and
    // when it has no USER value.
    const TElementPtr loaded =
        manager->getSingleModeSupplier().loadCombination(suppliertest::readerOf(patternA(), 11), true);
    const PARI::TParameterPtr setting = loaded->getChild(0)->getProperty(id);
    if (setting.isNull()) return std::nullopt;
    const PARI::CVariant* value = setting->getValue(PARI::USER, false);
    if (value == nullptr || value->isNull()) return std::nullopt;
    return value->getFloat();
  }

  TTexts exceptions;
  // The lambda writes into `exceptions`, so that vector has to be declared first and is destroyed
  // after the double.
  vyxtest::CExmMGRDouble exm{[this](EXMI::IException& e) { exceptions.push_back(e.getText()); }};
  std::unique_ptr<vyxtest::CDataRoot> root;
  std::unique_ptr<vyxtest::CRealPersistence> persistence;
  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  CControllerLog controller;
  REZ::CUniversalSewingProcessorCB holder;
  std::unique_ptr<CRez2003StitchManager> manager;
};

TEST_F(StoredSettingsReset, AllSettingsGoByScopeAndModel) {
  struct SCase {
    std::int32_t scope;
    std::optional<std::int32_t> model;
    bool streamsDeleted;
    bool suppliersReset;
  };
  // Scope and model decide different things. Scopes 8 and 12 reset the suppliers with any model in
  // the table, while the stored streams go just with models 2, 5 and -1. Models 0 and 1 keep the
  // streams, as does a model that was never published. Scope 4 touches neither.
  constexpr std::array<SCase, 7> kCases{{
      {8, 2, true, true},
      {12, 5, true, true},
      {8, -1, true, true},
      {8, 1, false, true},
      {12, 0, false, true},
      {8, std::nullopt, false, true},
      {4, 2, false, false},
  }};
  for (const SCase& c : kCases) {
    PARI::detail::forgetLastParameterValues();
    // Stored anew for each row, since the row before may have deleted the streams. The model is
    // published afterwards, and the clears are forgotten last, so that just the reset itself is
    // measured.
    storeSettings();
    ASSERT_TRUE(isStored());
    if (c.model) supplytest::publish(reztest::longParameter(PARI::VYX_MODEL, *c.model));
    processor.clears.clear();
    manager->resetStoredSettings(c.scope);
    const std::string row = "scope " + std::to_string(c.scope) + " model " +
                            (c.model ? std::to_string(*c.model) : "none");
    EXPECT_EQ(isStored(), !c.streamsDeleted) << row;
    EXPECT_EQ(!processor.clears.empty(), c.suppliersReset) << row;
  }
  EXPECT_TRUE(exceptions.empty());
}

TEST_F(StoredSettingsReset, TheThreadTensionLeavesEveryStoredStream) {
  storeSettings();
  ASSERT_EQ(storedUser(PARI::SEW_THREAD_TENSION), 6.0F);
  // Scope 16 takes one setting out of the stored streams and keeps the rest: the tension goes from
  // 6.0 to no USER value, while the scale stored beside it is still 2.0.
  manager->resetStoredSettings(16);
  EXPECT_EQ(storedUser(PARI::SEW_THREAD_TENSION), std::nullopt);
  EXPECT_EQ(storedUser(PARI::SEW_PATTERN_SCALE_X), 2.0F);
  EXPECT_TRUE(processor.clears.empty()) << "the suppliers keep their settings";
}

TEST_F(StoredSettingsReset, AFailedDeleteAnswersFalseInsteadOfWaitingForEver) {
  // No stored class has this name, so the deletion cannot succeed. The call has to come back with
  // false rather than block the caller, and the test would hang if it waited for a confirmation.
  EXPECT_FALSE(manager->resetStoredStreams("NoSuchClass"));
}

// ---- with a "Utility" device of the test's own ----

// The system runtime with a "Utility" device whose one entry holds the
// utility stitch of a type, and the exception manager's warnings.
class UtilityDeviceRuntime : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm, "test");
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
  }
  void TearDown() override {
    // The registry and its components go first, as they may still use the device. Then the device
    // is unregistered and the queued messages are delivered while the device manager exists. The
    // test's own reference is given back after that.
    REZ::CRezManager::destroyInstance();
    // A test that stopped before registering has no device, and then there is nothing to
    // unregister or release.
    if (device != nullptr) {
      SDDI::IDeviceMGR::getInstance()->unregisterDevice(device);
      oxf::VirtualClock::drain();
    }
    SDDI::IDeviceMGR::uninstall();
    if (device != nullptr) device->release();
    root = {};
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm);
    SystemRuntime::TearDown();
  }
  // The device, registered, with the entry "U<type>" reading what the
  // function makes.
  void registerUtilityDevice(std::int32_t type, std::function<TElementPtr()> program) {
    root = SDDI::TCatalogFolderPtr(new PCC::CCatalogFolder("\\", nullptr, children));
    // The entry is named after the type, so type 43 becomes "U43", the name that later appears in
    // the device's log when the entry is opened.
    auto* entry = new PCC::CCatalogEntry("U" + std::to_string(type), root.get());
    entry->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, type));
    children->add(entry);
    device = new vyxtest::CFakeProvider(REZ::CSwcUtilityStitches::kUtilityDevice, deviceLog);
    // The test holds a reference of its own, given back in TearDown. It keeps the pointer valid
    // even after the device manager has let go of the device.
    device->addRef();
    device->setRoot(root);
    // The function runs for each opening, so each reader carries a newly built program. Changes
    // made to one loaded stitch cannot show up in the next.
    device->setReaders([program = std::move(program)](const PCC::CCatalogEntry&) {
      return suppliertest::readerOf(program());
    });
    ASSERT_TRUE(SDDI::IDeviceMGR::getInstance()->registerDevice(device));
    // Delivers what the registration has queued, so the device is known by the time the derived
    // fixtures make their managers.
    oxf::VirtualClock::drain();
    // Only the elongation-and-density procedure runs.
    supplytest::publish(PARI::TParameterPtr(
        new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant("$BRAVEFJORD$"))));
  }

  TTexts exceptions;
  vyxtest::CExmMGRDouble exm{[this](EXMI::IException& e) { exceptions.push_back(e.getText()); }};
  vyxtest::CStringLog deviceLog;
  vyxtest::CGivenChildren* children = new vyxtest::CGivenChildren;
  SDDI::TCatalogFolderPtr root;
  vyxtest::CFakeProvider* device = nullptr;
};

// ---- connecting stitches ----

// Combination mode over the processor double, with a "Utility" device of the
// test's own whose connecting stitch is loaded: a pattern "C" whose segment
// counts its length.
class PatternMoves : public UtilityDeviceRuntime {
 protected:
  struct SMove {
    std::int32_t id;
    std::int32_t offset;
  };

  void SetUp() override {
    UtilityDeviceRuntime::SetUp();
    registerUtilityDevice(44, [] {
      const TElementPtr connecting = newPattern("C");
      connecting->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, 44));
      // The counter on the segment is the place where the manager writes the length to bridge. It
      // starts at 0, and lengthOf() reads it back.
      connecting->getChild(0)->setProperty(
          reztest::floatParameter(PARI::SEW_MM_COUNTER_AMOUNT, 0.0F, 0.0F, 100.0F));
      return newProgram({connecting}, "U44");
    });
    processor.patternIndexLink = true;
    holder.setItsIUniversalSewingProcessorUserCB(&controller);
    // Made after the device is registered, since the connecting stitch has to be found there. The
    // assertion below stops SetUp early if it was not, instead of letting each move fail for an
    // unclear reason.
    manager = std::make_unique<CRez2003StitchManager>(&holder);
    manager->switchToCombinationMode();
    ASSERT_FALSE(manager->getUtilityStitches().getConnectingStitch().isNull());
    exceptions.clear();  // the other utility stitches are missing on purpose
  }
  void TearDown() override {
    manager.reset();
    UtilityDeviceRuntime::TearDown();
  }

  static TElementPtr combination() {
    return REZ::CRezManager::instance()->getElementTreeEditor()->getCombination();
  }
  // Only the titled patterns, each at its regular place, selected with the
  // current pattern at the index; what was observed so far is forgotten.
  void load(const std::vector<std::string>& titles, std::int32_t current) {
    // This load starts from an empty combination, unlike the one of the removal tests, which adds
    // to it. Taking child 0 until none is left avoids stepping over children as the indices shift.
    while (combination()->getChildCount() > 0) {
      (void)combination()->removeChild(combination()->getChild(0));
    }
    for (const std::string& title : titles) {
      const TElementPtr pattern = newPattern(title);
      // The offsets exist but are 0, so the patterns count as lying at their regular place and no
      // connector belongs to them yet.
      pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0));
      pattern->setProperty(reztest::longParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0));
      combination()->addChild(pattern);
    }
    ASSERT_TRUE(manager->reselect(combination()));
    at(current);
  }
  // The processor stands on the pattern; nothing observed so far counts.
  void at(std::int32_t pattern) {
    processor.position.pattern = pattern;
    processor.position.segment = 0;
    processor.position.action = 0;
    controller.calls.clear();
    processor.combinationsSet.clear();
    processor.rewinds.clear();
  }
  bool move(const SMove& m) {
    // The move arrives as a TEMP value over a base of 0, just as the offset control inputs do
    // elsewhere. An offset of 1500 thus means a pattern moved by 1.5 mm, as the expected lengths
    // show.
    return manager->applyConnectingStitches(PARI::TParameterConstPtr(suppliertest::withTemp(
        reztest::longParameter(m.id, 0), new PARI::CVariant(m.offset))));
  }
  // The length (mm) the connector at the index bridges.
  static double lengthOf(std::int32_t index) {
    return combination()
        ->getChild(index)
        ->getChild(0)
        ->getProperty(PARI::SEW_MM_COUNTER_AMOUNT)
        ->getValue(PARI::TEMP, true)
        ->getFloat();
  }

  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  CControllerLog controller;
  REZ::CUniversalSewingProcessorCB holder;
  std::unique_ptr<CRez2003StitchManager> manager;
};

TEST_F(PatternMoves, AMoveThatAddsConnectorsReselectsAndRewindsToThePatternsNewIndex) {
  struct SCase {
    std::array<const char*, 3> titles;  // null: no pattern
    std::int32_t current;
    SMove move;
    std::array<const char*, 5> after;
    std::int32_t target;     // where the moved pattern stands now
    std::int32_t connector;  // the connector in front of it
    double length;
  };
  // In the first row B moves from index 1 to 2, because its connector takes index 1; a second one
  // follows behind it. In the third row A is the first pattern, so the connector leading to it
  // stands at the end, index 4, and A stays at 0. The length is the size of the offset without its
  // sign: -700 gives 0.7.
  constexpr std::array<SCase, 3> kCases{{
      // A connector in front of and one behind the moved pattern.
      {{"A", "B", nullptr}, 1, {PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1500},
       {"A", "C", "B", "C", nullptr}, 2, 1, 1.5},
      {{"A", "B", "D"}, 1, {PARI::SEW_CHANGE_PATTERN_OFFSET_Y, -700},
       {"A", "C", "B", "C", "D"}, 2, 1, 0.7},
      // The connector in front of the first pattern closes the combination.
      {{"A", "B", "D"}, 0, {PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2000},
       {"A", "C", "B", "D", "C"}, 0, 4, 2.0},
  }};
  for (const SCase& c : kCases) {
    std::vector<std::string> titles;
    for (const char* title : c.titles) {
      if (title != nullptr) titles.emplace_back(title);
    }
    load(titles, c.current);
    TTexts expected;
    for (const char* title : c.after) {
      if (title != nullptr) expected.emplace_back(title);
    }
    const std::string row = "moving " + titles[static_cast<std::size_t>(c.current)] + " of " +
                            std::to_string(titles.size());

    // False does not mean that nothing happened. The connectors are in place and the combination
    // has been selected again, so callers must not read the answer as a failure.
    EXPECT_FALSE(move(c.move)) << row << ": the editor's answer";
    EXPECT_EQ(titlesOf(combination()), expected) << row;
    EXPECT_NEAR(lengthOf(c.connector), c.length, 1e-6) << row;
    ASSERT_EQ(processor.combinationsSet.size(), 1u) << row << ": selected again";
    EXPECT_EQ(processor.combinationsSet[0].get(), combination().get()) << row;
    EXPECT_EQ(titlesOf(processor.combination), expected) << row;
    EXPECT_EQ(controller.count("notifyCombinationSelected 0"), 1) << row;
    EXPECT_TRUE(std::none_of(controller.calls.begin(), controller.calls.end(),
                             [](const std::string& call) {
                               return call.rfind("updateStitchSnapShotFromPattern", 0) == 0 ||
                                      call.rfind("stretchStitchSnapShot", 0) == 0;
                             }))
        << row << ": the new selection redraws everything";
    ASSERT_FALSE(processor.rewinds.empty()) << row;
    // The processor goes to the moved pattern under its new index, with -1 for segment and action.
    // Rewinding to the old index would land on the connector in the first two rows.
    EXPECT_EQ(processor.rewinds.back(), (std::vector<std::int32_t>{c.target, -1, -1})) << row;
  }
  EXPECT_TRUE(exceptions.empty()) << "the connecting stitch is there";
}

TEST_F(PatternMoves, MovingAgainRedrawsTheConnectorsPatternsWithoutReselecting) {
  load({"A", "B"}, 1);
  (void)move({PARI::SEW_CHANGE_PATTERN_OFFSET_X, 1500});
  ASSERT_EQ(titlesOf(combination()), (TTexts{"A", "C", "B", "C"}));
  // B has moved from index 1 to 2 behind its new connector, so the position is set there by hand.
  // This also forgets the calls of the first move, which did select again.
  at(2);

  EXPECT_FALSE(move({PARI::SEW_CHANGE_PATTERN_OFFSET_X, 2500}));
  // Both connectors already exist, so their length is updated and their patterns, 1 and 3, are
  // redrawn. A stretch with pattern -1 and factor 1 follows each redraw. With no pattern added,
  // the indices stay valid and a new selection would just interrupt the sewing.
  EXPECT_EQ(controller.take(),
            (TTexts{"updateStitchSnapShotFromPattern 1", "stretchStitchSnapShot -1 1.000000",
                    "updateStitchSnapShotFromPattern 3", "stretchStitchSnapShot -1 1.000000"}));
  EXPECT_EQ(titlesOf(combination()), (TTexts{"A", "C", "B", "C"}));
  EXPECT_NEAR(lengthOf(1), 2.5, 1e-6) << "the connector bridges the new offset";
  EXPECT_TRUE(processor.combinationsSet.empty());
  EXPECT_TRUE(processor.rewinds.empty());
}

TEST_F(PatternMoves, AParameterWithoutAValueChangesNothing) {
  load({"A", "B"}, 1);
  // A null pointer and a parameter that holds no value are two separate cases: the second passes a
  // plain null check and must be caught when its value is read.
  const std::array<PARI::TParameterConstPtr, 2> empties{
      PARI::TParameterConstPtr(),
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_CHANGE_PATTERN_OFFSET_X))};
  for (const PARI::TParameterConstPtr& empty : empties) {
    EXPECT_FALSE(manager->applyConnectingStitches(empty));
    EXPECT_EQ(titlesOf(combination()), (TTexts{"A", "B"}));
    EXPECT_TRUE(controller.calls.empty());
    EXPECT_TRUE(processor.combinationsSet.empty());
    EXPECT_TRUE(processor.rewinds.empty());
  }
}

// ---- from the facade to the processor ----

// The process's facade with its real components over the registry's
// processor, and a "Utility" device of the test's own holding the regular
// tie-up stitch.
class FacadeThroughStitchManager : public UtilityDeviceRuntime {
 protected:
  void SetUp() override {
    UtilityDeviceRuntime::SetUp();
    registerUtilityDevice(43, [] {
      return reztest::newRealCombination({{{{0.0F, 0.0F}, {0.0F, 1.0F}}}});
    });
    manager = std::make_unique<REZ::CUniversalSewingProcessorMGR>();
    // The facade belongs to the manager object and is kept as a plain pointer, so it must not be
    // used after the manager is reset in TearDown.
    facade = manager->getUniversalSewingProcessor();
    facade->setItsIUniversalSewingProcessorUserCB(&controller);
  }
  void TearDown() override {
    manager.reset();
    UtilityDeviceRuntime::TearDown();
  }
  // The feeds of the next stitches the facade hands out.
  std::vector<double> supplyFeeds(int count) {
    std::vector<double> feeds;
    // A first command is needed to start the chain. Each command handed out is passed back as the
    // one being executed, which is how the processor moves on to the next stitch.
    USPI::TDualLayeredCommandPtr executing = REZ::CRezDualLayeredCommand::create(10, 0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
      executing = facade->getNextRezDualLayeredCommand(executing);
      feeds.push_back(executing->getMyFabricFeedY());
    }
    return feeds;
  }

  supplytest::CFreshSupplyState fresh;
  CControllerLog controller;
  std::unique_ptr<REZ::CUniversalSewingProcessorMGR> manager;
  USPI::IUniversalSewingProcessor* facade = nullptr;
};

TEST_F(FacadeThroughStitchManager, LoadedStitchDataReachesTheProcessorAndIsSupplied) {
  facade->resetWithMode(false);
  // Five points, each with a sideways and a feed value. The first has feed 0, and the four
  // commands taken below carry the feeds of the other points: 1.0, 2.0, 3.0 and 1.5.
  const TElementPtr program = reztest::newRealCombination(
      {{{{0.0F, 0.0F}, {0.5F, 1.0F}, {-0.5F, 2.0F}, {1.0F, 3.0F}, {-1.0F, 1.5F}}}});
  ASSERT_TRUE(facade->loadUserStitchData(suppliertest::readerOf(program, 21)));
  EXPECT_EQ(facade->getCombinationObjectId(), 21);
  EXPECT_FALSE(facade->isCombinationEmpty());
  // The registry's real processor is asked here, not a double, so the id and the processed state
  // show that the data went all the way through the facade and the manager.
  REZ::IProcessor* processor = REZ::CRezManager::instance()->getProcessor();
  ASSERT_FALSE(processor->getCombination().isNull());
  EXPECT_EQ(processor->getCombination()->getObjectId(), 21);
  EXPECT_TRUE(processor->isProcessed());
  EXPECT_EQ(controller.count("onCombinationInitialized"), 1);

  // Supplying starts from the beginning of the program. The feeds below are compared exactly,
  // which works because all the values can be represented without rounding.
  facade->restartRegularSewing(0, true);
  const std::vector<double> feeds = supplyFeeds(4);
  EXPECT_EQ(feeds, (std::vector<double>{1.0, 2.0, 3.0, 1.5})) << "the steps of the program";
}

TEST_F(FacadeThroughStitchManager, TheTieUpStitchComesFromTheUtilityDevice) {
  facade->applyTieUpStitchParameter(
      PARI::TParameterConstPtr(reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 1)));
  // The device log is searched for the opening of "U43" instead of being compared as a whole, so
  // other accesses to the device do not matter.
  bool readTieUp = false;
  for (const std::string& line : deviceLog.take()) {
    readTieUp = readTieUp || line == "Utility openCatalogEntryReader U43";
  }
  EXPECT_TRUE(readTieUp);
  // The other kinds are missing from the device: each is reported once.
  EXPECT_EQ(std::count(exceptions.begin(), exceptions.end(),
                       "Tie Up Stitch PARI::Csew_pattern_type::TIE_UP_STITCHES_REGULAR not found - "
                       "basic securing will be used instead"),
            0);
  // The device has a single entry, so six other utility stitches are missing and each raises one
  // exception. Adding a further kind of utility stitch changes this number.
  EXPECT_EQ(exceptions.size(), 6u);
}

}  // namespace
}  // namespace rez2003_stitch_manager_test
