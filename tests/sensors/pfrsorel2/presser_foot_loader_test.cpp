// The presser-foot loader: the family of a recognised optic id, the foot
// and family sets it applies (completed from the default set), the possible
// foot names, the current foot name and the vote before every start.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "machine/ccvi/condition_items.h"
#include "sensors/pfrsorel2/pfr_fixture.h"

namespace presser_foot_loader_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// Checks how the loader turns a recognised optic id into a family and then into published
// parameters, and how it votes on a start. A test prepares the stored sets, starts the manager,
// then recognises an optic id or requests a foot by name, and compares everything the tester
// thread heard, in order. A foot or family set is completed from the default set before it is
// published. The family and the last selection are kept between steps, so the order of optic() and
// request() decides the result. Taking the recorded texts empties them, which is how a test leaves
// out its own preparation.
std::shared_ptr<PARI::CVariant> v(std::int32_t n) { return std::make_shared<PARI::CVariant>(n); }
std::shared_ptr<PARI::CVariant> v(const char* s) { return std::make_shared<PARI::CVariant>(s); }
std::shared_ptr<PARI::CVariant> names(std::vector<std::string> n) { return std::make_shared<PARI::CVariant>(n); }

// Builds the loader's configuration with a fixed family table: id 1 is the standard family, and id
// 2 appears twice with different families so that the choice between duplicate rows can be tested.
std::string loaderText(bool loadOnOptic, bool remember, bool saveFoot, const char* condition) {
  const auto b = [](bool x) { return std::string(x ? "1 " : "0 "); };
  return "<root>\r\n<PFRSorel2_CPresserFootLoader ID=\"1\">\r\n<LoadOnOpticRecognized>" + b(loadOnOptic) +
         "</LoadOnOpticRecognized>\r\n<RememberLastSelectedFoot>" + b(remember) +
         "</RememberLastSelectedFoot>\r\n<SaveFoot>" + b(saveFoot) + "</SaveFoot>\r\n<WrongFamilyCondition>" +
         condition +
         "</WrongFamilyCondition>\r\n<Id2Family>\r\n"
         "<Element v=\"CId2PresserFootFamily\">\r\n<Id>1 </Id>\r\n<Family>VYX_PFF_STANDARD</Family>\r\n</Element>\r\n"
         "<Element v=\"CId2PresserFootFamily\">\r\n<Id>2 </Id>\r\n<Family>VYX_PFF_LMS</Family>\r\n</Element>\r\n"
         "<Element v=\"CId2PresserFootFamily\">\r\n<Id>2 </Id>\r\n<Family>VYX_PFF_OTHER</Family>\r\n</Element>\r\n"
         "</Id2Family>\r\n</PFRSorel2_CPresserFootLoader>\r\n</root>\r\n";
}

class PresserFootLoader : public vyxtest::PfrRuntime {
 protected:
  void SetUp() override {
    PfrRuntime::SetUp();
    // An empty table gives no id for any code, so the detection, which runs beside the loader,
    // adds no optic ids to those the tests publish.
    store.set(PFRSorel2::CPresserFootIdDetection::kClassName, vyxtest::detectionText(100, {}));
    useLoader(false, false, true, "SelectedPresserfootFitsToOptic");
    store.set("PFR", vyxtest::setText("PFR", {{PARI::VYX_CURRENT_PRESSER_FOOT_NAME, ""}}));
    // The default set has the speed limit and the name; the feet and
    // families bring their own.
    store.parameterSet("VYX_PFT_0_DEFAULT", {{PARI::VYX_PRESSER_FOOT_SPEED_MAX, v(1000)},
                                            {PARI::VYX_PRESSER_FOOT_NAME, v("0")}});
    // The family has no foot name of its own, so the name "0" comes from the default set, while
    // its speed of 900 replaces the default 1000.
    store.parameterSet("VYX_PFF_STANDARD", {{PARI::VYX_PRESSER_FOOT_SPEED_MAX, v(900)},
                                           {PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES, names({"5MM", "9MM"})}});
    store.parameterSet("VYX_PFF_LMS", {{PARI::VYX_PRESSER_FOOT_POSSIBLE_NAMES, names({"3A"})}});
    store.parameterSet("VYX_PFT_5MM", {{PARI::VYX_PRESSER_FOOT_NAME, v("5MM")}, {PARI::VYX_PRESSER_FOOT_SPEED_MAX, v(800)}});
    // This foot has no VYX_PRESSER_FOOT_SPEED_MAX, so the default 1000 is published for it.
    // SEW_MAX_SPEED is missing from the default set, yet its 700 is published as well.
    store.parameterSet("VYX_PFT_9MM", {{PARI::VYX_PRESSER_FOOT_NAME, v("9MM")}, {PARI::SEW_MAX_SPEED, v(700)}});
    store.parameterSet("VYX_PFT_3A", {{PARI::VYX_PRESSER_FOOT_NAME, v("3A")}});
  }
  void useLoader(bool loadOnOptic, bool remember, bool saveFoot, const char* condition) {
    store.set(PFRSorel2::CPresserFootLoader::kClassName, loaderText(loadOnOptic, remember, saveFoot, condition));
  }
  void optic(std::int32_t id) { publish(PARI::VYX_PRESSER_FOOT_OPTIC_RECOGNIZED, new PARI::CVariant(id)); }
  Texts published() { return tester->published.take(); }
  // Must be the name that SetUp puts into the configuration, so that the tests and the loader
  // speak of the same item.
  static std::int32_t conditionItem() { return CCVI::getConditionItemId("SelectedPresserfootFitsToOptic"); }
};

// ---------------------------------------------------------------- selection

TEST_F(PresserFootLoader, ASavedFootIsSelectedWhenTheFirstFamilyIsRecognized) {
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant("5MM"));
  // Removes the texts of the start and of the saved name, so that the next list begins with the
  // optic id itself.
  published();
  optic(1);
  // The first entry is the test's own message. Then come the foot's set with name and speed, the
  // recognised flag, and the possible names, with the family's own before those of the other
  // families.
  EXPECT_EQ(published(), (Texts{"param 355 1", "param 350 5MM", "param 352 800", "param 369 true",
                                "param 368 [5MM,9MM,3A]"}));
  EXPECT_TRUE(loader().isLastSelectOk());
}

TEST_F(PresserFootLoader, AFootSetThatCannotBeLoadedPublishesNoSetNotEvenTheFamilyDefault) {
  ASSERT_TRUE(startManager());
  // No set is stored for a 4MM foot, so the loading fails. The failure also leaves the recognised
  // flag unpublished; just the possible names follow.
  publish(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant("4MM"));
  published();
  optic(1);
  EXPECT_EQ(published(), (Texts{"param 355 1", "param 368 [5MM,9MM,3A]"}));
  EXPECT_FALSE(loader().isLastSelectOk());
}

// The two conditions that must both hold for a saved foot to be used: saving is switched on, and a
// name is stored.
struct SDefaultCase {
  bool saveFoot;
  bool savedName;
};

class FamilyDefault : public PresserFootLoader, public ::testing::WithParamInterface<SDefaultCase> {};

TEST_P(FamilyDefault, IsAppliedWithoutASavedFoot) {
  useLoader(false, false, GetParam().saveFoot, "");
  ASSERT_TRUE(startManager());
  if (GetParam().savedName) publish(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant("5MM"));
  published();
  optic(1);
  // The possible names appear twice: first as the plain value in the family's set, then as the
  // list extended with the feet of the other families.
  EXPECT_EQ(published(), (Texts{"param 355 1", "param 350 0", "param 352 900", "param 368 [5MM,9MM]",
                                "param 369 false", "param 368 [5MM,9MM,3A]"}));
}

// Each case lacks one of the two conditions, and both must end in the family default.
INSTANTIATE_TEST_SUITE_P(Cases, FamilyDefault,
                         ::testing::Values(SDefaultCase{true, false}, SDefaultCase{false, true}));

TEST_F(PresserFootLoader, AfterASelectionANewFamilyAppliesNothingUnlessAskedTo) {
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant("5MM"));
  optic(1);
  published();
  tester->items.take();
  // The 5MM foot stays selected although the new family does not list it, so neither a name nor a
  // speed is published.
  optic(2);
  EXPECT_EQ(published(), (Texts{"param 355 2", "param 368 [3A,5MM,9MM]"})) << "the current family's names first";
  EXPECT_TRUE(tester->items.take().empty()) << "the item is published fulfilled again: a state it has reaches nobody";
  EXPECT_TRUE(CCVI::CMsgCCVConditionItemStateChanged::getLastState(conditionItem()));
}

TEST_F(PresserFootLoader, WithLoadOnOpticRecognizedOnlyTheFamilysNamesArePossible) {
  useLoader(true, true, true, "");
  ASSERT_TRUE(startManager());
  publish(PARI::VYX_CURRENT_PRESSER_FOOT_NAME, new PARI::CVariant("9MM"));
  optic(1);
  published();
  // The second recognition of the same family is the one under test; the first only provides a
  // last applied set.
  optic(1);
  EXPECT_EQ(published(), (Texts{"param 355 1", "param 1 700", "param 350 9MM", "param 352 1000", "param 369 true",
                                "param 368 [5MM,9MM]"}))
      << "the last set applied, again";
  EXPECT_TRUE(traced("Parameter SEW_MAX_SPEED not in Default Parameterset"));
}

// Id 2 also has a row for VYX_PFF_OTHER, which is ignored. The detection's table works the other
// way round: there the last row of a code wins. An id without a row, such as 9, clears the current
// family.
TEST_F(PresserFootLoader, TheFirstRowOfAnIdIsItsFamily) {
  ASSERT_TRUE(startManager());
  optic(2);
  ASSERT_NE(loader().getCurrentFamily(), nullptr);
  EXPECT_EQ(loader().getCurrentFamily()->getFamily(), "VYX_PFF_LMS");
  optic(9);
  EXPECT_EQ(loader().getCurrentFamily(), nullptr);
}

// ---------------------------------------------------------------- requests

TEST_F(PresserFootLoader, AFootAskedForByNameBecomesTheCurrentFoot) {
  ASSERT_TRUE(startManager());
  // Gives the loader a family before the request. No foot is saved, so the family default is
  // applied first and its texts are dropped.
  optic(1);
  published();
  request(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("9MM"));
  EXPECT_EQ(tester->requests.with("request 50"), Texts{"request 50 9MM"});
  EXPECT_EQ(published(), (Texts{"param 1 700", "param 350 9MM", "param 352 1000", "param 369 true",
                                "param 368 [5MM,9MM,3A]"}));
  request(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("4MM"));
  // The requests are not emptied in between, so the single old entry proves that the failed
  // selection sent no new one.
  EXPECT_EQ(tester->requests.with("request 50"), Texts{"request 50 9MM"}) << "an unknown foot changes nothing";
}

TEST_F(PresserFootLoader, RecognizedTrueChangesNothingFalseFallsBackToTheFamily) {
  ASSERT_TRUE(startManager());
  optic(1);
  request(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("5MM"));
  published();
  // Drops the request that the selection of 5MM made, so that the check at the end sees the
  // fallback alone.
  tester->requests.take();
  request(PARI::VYX_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(true));
  EXPECT_TRUE(published().empty());
  EXPECT_TRUE(loader().isLastSelectOk());
  request(PARI::VYX_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false));
  EXPECT_FALSE(loader().isLastSelectOk());
  EXPECT_EQ(published(), (Texts{"param 350 0", "param 352 900", "param 368 [5MM,9MM]", "param 369 false",
                                "param 368 [5MM,9MM,3A]"}));
  // The fallback also withdraws the current foot name: the request carries no name, shown as "-".
  EXPECT_EQ(tester->requests.with("request 50"), Texts{"request 50 -"});
}

// ---------------------------------------------------------------- the vote

class LoaderVote : public PresserFootLoader {
 protected:
  void SetUp() override {
    PresserFootLoader::SetUp();
    // The loader refuses a start only if somebody observes the item, so the tests register one
    // observer. The count does not belong to the fixture, so TearDown has to take it back, or it
    // would carry over into later tests.
    CCVI::CMsgCCVConditionItemStateChanged::changeObserverCount(conditionItem(), 1);
  }
  void TearDown() override {
    CCVI::CMsgCCVConditionItemStateChanged::changeObserverCount(conditionItem(), -1);
    PresserFootLoader::TearDown();
  }
  // Sends the message that precedes a start and returns the answer. Exactly one vote is expected;
  // with none or several the text gives their number, for example "votes: 0", and the comparison
  // fails with a readable reason.
  std::string vote() {
    onTester([](vyxtest::CPfrTester& t) {
      (void)t.UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender::send();
    });
    const Texts got = tester->votes.take();
    return got.size() == 1 ? got[0] : "votes: " + std::to_string(got.size());
  }
  // The 9 mm foot selected, then the length-measurement family recognised.
  void wrongFamily() {
    optic(1);
    request(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("9MM"));
    // The foot has to be selected before this step. After a selection a new family applies
    // nothing, so 9MM stays the current foot while the family now lists just 3A.
    optic(2);
    tester->items.take();
  }
};

TEST_F(LoaderVote, AFootOfAnotherFamilyIsRefusedAndTheItemViolated) {
  ASSERT_TRUE(startManager());
  wrongFamily();
  EXPECT_EQ(vote(), "start failed");
  // The 0 is the violated state. It is sent during the vote, since wrongFamily has already emptied
  // the items.
  EXPECT_EQ(tester->items.take(), Texts{"item " + std::to_string(conditionItem()) + " 0"});
}

TEST_F(LoaderVote, TheSameStartIsConfirmedWhileTheLengthMeasurementIsRequired) {
  ASSERT_TRUE(startManager());
  wrongFamily();
  publish(PARI::VYX_LMS_REQUIRED, new PARI::CVariant(true));
  EXPECT_EQ(vote(), "start ok");
  EXPECT_TRUE(tester->items.take().empty());
}

TEST_F(LoaderVote, BeforeTheStartPhaseEveryStartIsConfirmed) {
  // The argument leaves out the start phase. Foot and family mismatch as in the refused case, so
  // the phase alone makes the difference.
  ASSERT_TRUE(startManager(false));
  wrongFamily();
  EXPECT_EQ(vote(), "start ok");
}

TEST_F(LoaderVote, AnUnobservedConditionConfirms) {
  // Cancels the observer from SetUp. The last line of the test adds it again, because TearDown
  // subtracts one in every case.
  CCVI::CMsgCCVConditionItemStateChanged::changeObserverCount(conditionItem(), -1);
  ASSERT_TRUE(startManager());
  wrongFamily();
  EXPECT_EQ(vote(), "start ok");
  CCVI::CMsgCCVConditionItemStateChanged::changeObserverCount(conditionItem(), 1);
}

TEST_F(LoaderVote, AFootOfTheFamilyIsConfirmed) {
  ASSERT_TRUE(startManager());
  optic(1);
  request(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant("9MM"));
  EXPECT_EQ(vote(), "start ok");
}

// ---------------------------------------------------------------- the configuration

TEST_F(PresserFootLoader, AnUnknownConditionNameUsesNoItem) {
  useLoader(false, false, true, "NoSuchCondition");
  ASSERT_TRUE(startManager());
  // An unknown name does not fail the start; the id stays 0, and no item is published when a
  // family is recognised.
  EXPECT_EQ(loader().getWrongFamilyConditionId(), 0);
  optic(1);
  EXPECT_TRUE(tester->items.take().empty());
}

TEST_F(PresserFootLoader, AMissingConfigurationOrSetFailsTheReading) {
  // An empty text stands for a set that cannot be read. The start then fails and leaves a trace
  // line that names the set.
  store.set("PFR", "");
  EXPECT_FALSE(startManager());
  EXPECT_TRUE(traced("PFR: the parameter set could not be read"));
}

TEST_F(PresserFootLoader, TerminationDeletesBothObjects) {
  ASSERT_TRUE(startManager());
  // Runs on the PFR thread, where the manager's life-cycle steps are called, and not on the test's
  // own thread.
  onPfr([this] { manager().doTerminate(); });
  EXPECT_EQ(manager().getLoader(), nullptr);
  EXPECT_EQ(manager().getDetection(), nullptr);
}

}  // namespace
}  // namespace presser_foot_loader_test
