// The strategy tree: the callback's blocks, the composite run with its
// reserved steps, the search by name, the traversing times, and trees read
// from files, refused whole when they name what is not there.
#include "io/iopi/stepper_ramp_strategy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/iopi/iopi_statics.h"
#include "ramp_support.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/trace_capture.h"

namespace stepper_ramp_strategy_test {
namespace {

using IOPI::CStepperRampStrategyRoot;
using IOPI::IStepperRampStrategy;
using IOPI::TStepperRampStrategyPtr;
using iopitest::CRampLog;
using iopitest::make;
using iopitest::makeRoot;
using iopitest::xmlTree;

// A strategy of the tests' own: "Steps" steps of "StepUs" each (a negative
// count fills whatever is left and reserves one), remembering the steps it
// was given; "Ref" names a strategy it runs after its own steps.
class CTestRamp final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CTestRamp";
  CTestRamp() = default;
  CTestRamp(std::string name, std::int32_t steps, std::uint16_t stepUs, std::string ref = {})
      : IStepperRampStrategy(std::move(name)), Steps(steps), StepUs(stepUs), Ref(std::move(ref)) {}

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override {
    IStepperRampStrategy::describe(context);
    SERI::CSimpleAttribute<std::int32_t> steps("Steps", &Steps);
    SERI::CSimpleAttribute<std::uint16_t> stepUs("StepUs", &StepUs);
    SERI::CSimpleAttribute<std::string> ref("Ref", &Ref);
    context.addSimple(steps);
    context.addSimple(stepUs);
    context.addSimple(ref);
  }
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override {
    seen.push_back(steps);
    const std::int32_t count = Steps < 0 ? steps : Steps;
    if (cb != nullptr) cb->enterBlock(1);
    for (std::int32_t i = 0; i < count; ++i) {
      --steps;
      timeUs -= StepUs;
      if (cb != nullptr) cb->addStep(StepUs);
    }
    if (cb != nullptr) cb->leaveBlock();
    if (!ref_.isNull()) ref_->run(steps, timeUs, cb);
  }
  std::int32_t getReservedSteps() override { return Steps < 0 ? 1 : Steps; }
  void resolveReferences(IStepperRampStrategy* root) override {
    if (ref_.isNull() && !Ref.empty()) ref_ = root->findStrategy(Ref);
  }
  void collectParts(std::vector<IStepperRampStrategy*>& parts) override {
    if (!ref_.isNull()) parts.push_back(ref_.get());
  }
  std::string findUnresolvedReference() const override {
    return !Ref.empty() && ref_.isNull() ? "no strategy is named '" + Ref + "'" : "";
  }
  void dropReferences() override { ref_.release(); }

  std::int32_t Steps = 0;
  std::uint16_t StepUs = 0;
  std::string Ref;
  std::vector<std::int32_t> seen;

 private:
  TStepperRampStrategyPtr ref_;
};

// A class the global factory knows that is no strategy.
class CTestNotAStrategy final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CTestNotAStrategy"; }
  void describe(SERI::ISerContext&) override {}
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
};

void registerTestClasses() {
  static const bool registered = [] {
    IOPI::registerRampStrategies();
    auto& factory = SERI::CGlobalFactory::getInstance();
    factory.registerCreator(CTestRamp::kClassName, []() -> SERI::IComplexType* { return new CTestRamp(); });
    factory.registerCreator("CTestNotAStrategy",
                            []() -> SERI::IComplexType* { return new CTestNotAStrategy(); });
    return true;
  }();
  (void)registered;
}

// --- the callback ---

TEST(StepperRampCB, OnlyTheOutermostBlockReachesTheReceiver) {
  CRampLog log;
  log.enterBlock(3);
  log.enterBlock(7);
  log.addStep(100);
  log.leaveBlock();
  EXPECT_EQ(log.getDepth(), 1);
  log.leaveBlock();
  EXPECT_EQ(log.log, (std::vector<std::string>{"begin 3", "step 100", "end"}));
}

TEST(StepperRampCB, LeavingMoreBlocksThanEnteredIsImpossible) {
  CRampLog log;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { log.leaveBlock(); }),
            "iopi/defaultconfig/istepperrampcb");
}

TEST(StepperRampCB, AReceiverThatCannotTurnAroundSaysSo) {
  IStepperRampStrategy::IStepperRampCB plain;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { plain.invertDirection(); }),
            "iopi/defaultconfig/istepperrampcb");
}

// --- composites ---

TEST(StrategyComposite, WithoutChildrenItReservesConsumesAndEmitsNothing) {
  auto root = makeRoot("Root", {});
  EXPECT_EQ(root->getReservedSteps(), 0);
  const iopitest::SRun run = iopitest::runWithLog(*root, 12, 500);
  EXPECT_EQ(run.steps, 12);
  EXPECT_EQ(run.timeUs, 500);
  EXPECT_TRUE(run.log.empty());
}

TEST(StrategyComposite, EachChildSeesTheStepsLeftBeyondWhatTheLaterOnesReserve) {
  auto first = make<CTestRamp>("First", 10, 100);
  auto filler = make<CTestRamp>("Filler", -1, 50);
  auto last = make<CTestRamp>("Last", 10, 200);
  auto root = makeRoot("Root", {first.get(), filler.get(), last.get()});
  EXPECT_EQ(root->getReservedSteps(), 21);
  const iopitest::SRun run = iopitest::dryRun(*root, 100);
  EXPECT_EQ(first->seen, std::vector<std::int32_t>{89});
  EXPECT_EQ(filler->seen, std::vector<std::int32_t>{80});
  EXPECT_EQ(last->seen, std::vector<std::int32_t>{10});
  EXPECT_EQ(run.steps, 0);
  EXPECT_EQ(run.timeUs, -(10 * 100 + 80 * 50 + 10 * 200));
}

TEST(StrategyComposite, ADryRunChangesTheCountersAsARunWithACallback) {
  auto root = makeRoot("Root", {new CTestRamp("A", 3, 700), new CTestRamp("B", -1, 300)});
  for (std::int32_t steps : {0, 4, 9}) {
    const iopitest::SRun dry = iopitest::dryRun(*root, steps, 1000);
    const iopitest::SRun logged = iopitest::runWithLog(*root, steps, 1000);
    EXPECT_EQ(dry.steps, logged.steps) << steps;
    EXPECT_EQ(dry.timeUs, logged.timeUs) << steps;
  }
}

TEST(StrategyComposite, AChildAddedLaterCountsInTheReservedSteps) {
  auto root = makeRoot("Root", {new CTestRamp("A", 3, 700)});
  EXPECT_EQ(root->getReservedSteps(), 3);
  root->addChild(new CTestRamp("B", 4, 700));
  EXPECT_EQ(root->getReservedSteps(), 7);
}

// --- the search by name ---

TEST(StrategySearch, FindsItselfThenTheFirstMatchDepthFirst) {
  auto inner = make<CTestRamp>("Twice", 1, 1);
  auto nested = makeRoot("Nested", {new CTestRamp("Deep", 1, 1), inner.get()});
  auto later = make<CTestRamp>("Twice", 2, 2);
  auto root = makeRoot("Root", {nested.get(), later.get()});
  EXPECT_EQ(root->findStrategy("Root").get(), root.get());
  EXPECT_EQ(root->findStrategy("Nested").get(), nested.get());
  EXPECT_EQ(root->findStrategy("Twice").get(), inner.get()) << "the first in file order";
  EXPECT_TRUE(root->findStrategy("Nobody").isNull());
  EXPECT_TRUE(inner->findStrategy("Root").isNull()) << "a leaf knows only itself";
}

TEST(StrategySearch, AFoundStrategyOutlivesItsTree) {
  TStepperRampStrategyPtr kept;
  {
    auto root = makeRoot("Root", {new CTestRamp("Kept", 2, 300)});
    kept = root->findStrategy("Kept");
  }
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(iopitest::dryRun(*kept, 2).timeUs, -600);
}

// --- traversing times ---

TEST(TraversingTimes, TablesCoverEveryLengthUpToTheAbsoluteStepCount) {
  IOPI::CStepperRampTraversingTimeCalculator calculator;
  calculator.calculate(iopitest::share(makeRoot("Root", {new CTestRamp("Fill", -1, 250)})), -5);
  EXPECT_EQ(calculator.getTimeUs(0), 0);
  EXPECT_EQ(calculator.getMaxTimeUs(0), 0);
  EXPECT_EQ(calculator.getTimeUs(5), 1250);
  EXPECT_EQ(calculator.getTimeUs(-3), 750);
  EXPECT_EQ(calculator.getMaxTimeUs(4), 1000);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { calculator.getTimeUs(6); }),
            "iopi/defaultconfig/cstepperramptraversingtimecalculator");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { calculator.getMaxTimeUs(-6); }),
            "iopi/defaultconfig/cstepperramptraversingtimecalculator");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { calculator.calculate({}, 3); }),
            "iopi/defaultconfig/cstepperramptraversingtimecalculator");
}

TEST(TraversingTimes, AMoveBeyondTheTablesTakesTheirLastEntry) {
  IOPI::CStepperRampTraversingTimeCalculator calculator;
  EXPECT_EQ(calculator.getTimeUsWithinTable(4), 0) << "nothing calculated yet";
  calculator.calculate(iopitest::share(makeRoot("Root", {new CTestRamp("Fill", -1, 250)})), 5);
  EXPECT_EQ(calculator.getTimeUsWithinTable(-3), 750);
  EXPECT_EQ(calculator.getTimeUsWithinTable(5), 1250);
  EXPECT_EQ(calculator.getTimeUsWithinTable(6), 1250);
  EXPECT_EQ(calculator.getTimeUsWithinTable(-2147483647 - 1), 1250);
}

// --- trees from files ---

class StrategyFile : public ::testing::Test {
 protected:
  void SetUp() override { registerTestClasses(); }

  vyxtest::CDataRoot root;
  vyxtest::CTraceCapture trace;
};

TEST_F(StrategyFile, ATreeComesBackFromEachFormWithItsReferencesResolved) {
  // "Early" refers to a strategy that is read after it.
  auto stored = makeRoot("Root", {new CTestRamp("Early", 2, 100, "Late"),
                                  makeRoot("Group", {new CTestRamp("Late", 3, 400)}).get()});
  stored->resolveReferences(stored.get());
  // Early's own 2 steps and Late's 3, then the group's Late.
  const iopitest::SRun expected = iopitest::runWithLog(*stored, 8);
  ASSERT_EQ(expected.steps, 0);
  for (const char* fileName : {"ramps.xml", "ramps.txt", "ramps.bin"}) {
    SCOPED_TRACE(fileName);
    iopitest::storeTree(fileName, *stored);
    auto loaded = make<CStepperRampStrategyRoot>();
    ASSERT_TRUE(loaded->load(fileName));
    EXPECT_EQ(loaded->getStrategyName(), "Root");
    ASSERT_EQ(loaded->getChildren().size(), 2u);
    const iopitest::SRun run = iopitest::runWithLog(*loaded, 8);
    EXPECT_EQ(run.steps, expected.steps);
    EXPECT_EQ(run.timeUs, expected.timeUs);
    EXPECT_EQ(run.log, expected.log);
  }
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(StrategyFile, LoadingReplacesWhatTheRootHeld) {
  auto stored = makeRoot("Root", {new CTestRamp("Only", 1, 100)});
  iopitest::storeTree("one.xml", *stored);
  auto loaded = makeRoot("Old", {new CTestRamp("Old1", 1, 1), new CTestRamp("Old2", 1, 1)});
  ASSERT_TRUE(loaded->load("one.xml"));
  ASSERT_EQ(loaded->getChildren().size(), 1u);
  EXPECT_EQ(loaded->getChildren()[0]->getStrategyName(), "Only");
  EXPECT_EQ(loaded->getReservedSteps(), 1);
}

TEST_F(StrategyFile, AMissingFileLeavesAnEmptyRootAndSaysSo) {
  auto loaded = makeRoot("Root", {new CTestRamp("Old", 1, 1)});
  EXPECT_FALSE(loaded->load("nowhere.xml"));
  EXPECT_TRUE(loaded->getChildren().empty());
  EXPECT_EQ(trace.count("IOPI/Error/Default> CStepperRampStrategyRoot: the strategy file "
                        "'nowhere.xml' was not found"),
            1u);
}

std::string xmlRamp(const std::string& className, const std::string& name, const std::string& ref) {
  return "<Element v=\"" + className + "\">\r\n<StrategyName>" + name +
         "</StrategyName>\r\n<Steps>1</Steps>\r\n<StepUs>100</StepUs>\r\n<Ref>" + ref +
         "</Ref>\r\n</Element>\r\n";
}

struct SRefusedFile {
  const char* what;
  std::string text;
  // A line the trace must hold.
  const char* line;
};

TEST_F(StrategyFile, ATreeThatNamesWhatIsNotThereIsRefusedWhole) {
  const std::vector<SRefusedFile> cases = {
      {"an unknown class", xmlTree(xmlRamp("CTestRamp", "A", "") + xmlRamp("CNoSuchRamp", "B", "")),
       "SERI::CGlobalFactory: no class creator registered for class: CNoSuchRamp"},
      {"a class that is no strategy",
       xmlTree(xmlRamp("CTestRamp", "A", "") + "<Element v=\"CTestNotAStrategy\">\r\n</Element>\r\n"),
       "IOPI/Error/Default> CStepperRampStrategyRoot 'Root': \"Strategies\" holds a "
       "CTestNotAStrategy, which is no ramp strategy"},
      {"a reference to nobody", xmlTree(xmlRamp("CTestRamp", "A", "Nobody")),
       "IOPI/Error/Default> CTestRamp 'A': no strategy is named 'Nobody'"},
      {"a reference to itself", xmlTree(xmlRamp("CTestRamp", "A", "A")),
       "IOPI/Error/Default> CTestRamp 'A': runs CTestRamp 'A', which leads back to it"},
      {"references in a circle",
       xmlTree(xmlRamp("CTestRamp", "A", "B") + xmlRamp("CTestRamp", "B", "C") +
               xmlRamp("CTestRamp", "C", "A")),
       "IOPI/Error/Default> CTestRamp 'C': runs CTestRamp 'A', which leads back to it"},
      {"a reference to the root", xmlTree(xmlRamp("CTestRamp", "A", "Root")),
       "IOPI/Error/Default> CTestRamp 'A': runs CStepperRampStrategyRoot 'Root', which leads back "
       "to it"},
      {"a missing attribute",
       xmlTree("<Element v=\"CTestRamp\">\r\n<StrategyName>A</StrategyName>\r\n</Element>\r\n"),
       "SERI/Error/Default> CXMLENV2ObjStreamer failed to parse ISimpleAttribute: Steps"},
      {"another class on top", "<root>\r\n<CTestRamp>\r\n</CTestRamp>\r\n</root>\r\n",
       "SERI/Error/Default> CXMLENV2ObjStreamer failed to parse IComplexType: CStepperRampStrategyRoot"},
  };
  for (const SRefusedFile& c : cases) {
    SCOPED_TRACE(c.what);
    iopitest::expectRefused(root, trace, c.text, c.line);
  }
}

TEST_F(StrategyFile, AReferenceMayPointAnywhereInTheTreeWithoutACircle) {
  // Two strategies refer to one that neither contains: no circle.
  root.write("shared.xml", xmlTree(xmlRamp("CTestRamp", "A", "C") + xmlRamp("CTestRamp", "B", "C") +
                                   xmlRamp("CTestRamp", "C", "")));
  auto loaded = make<CStepperRampStrategyRoot>();
  ASSERT_TRUE(loaded->load("shared.xml"));
  EXPECT_EQ(iopitest::dryRun(*loaded, 5).timeUs, -500);
}

}  // namespace
}  // namespace stepper_ramp_strategy_test
