// Foot initialisation against a foot double: the order of its requests and
// its one report for each way the foot answers (application running,
// bootloader running, a newer application in the table, no answer to the
// first version or to a resolution, a resolution that never settles), the
// version record emptied on the time-outs that empty it, the resolution
// flag cleared by the next run, and prepare-terminate in and outside a run.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activity_fixture.h"
#include "parameters/pari/param_ids.h"
#include "regulator/asl/klv_versions.h"

namespace init_klv_foot_test {
namespace {

using oxf::VirtualClock;
using vyxtest::asl::Texts;

// The helpers are public because the lambdas of the case table stand outside the class and call
// them through a reference.
class FootInitialisation : public vyxtest::asl::KlvActivities {
 public:
  // Has to be called before the run, which decides about a download once the foot has answered its
  // versions.
  void addRelease(const char* application, const char* bootloader, const char* hardware) {
    onAsl([&] {
      auto* entry = new ASL::CKlvVersionElement();
      entry->KLVApplicationrevision = application;
      entry->KLVBootloaderrevision = bootloader;
      entry->KLVHardwarerevision = hardware;
      download->getUpdateTable().Versions.push_back(entry);
    });
  }
  // One run, long enough for every repetition of a silent command.
  Texts runInit() {
    footDouble.clearRequests();
    run(*init);
    // The slowest silent command is a resolution, three attempts of 5000 ms each: 15000 ms, which
    // fits into the 20000.
    VirtualClock::advance(20000);
    return footDouble.requests();
  }
};

struct SInitCase {
  const char* name;
  std::function<void(FootInitialisation&)> foot;
  Texts requests;
  Texts reports;
  bool resolutionFailed;
  bool versionsEmptied;
};

// A resolution is taken after two readings equal to the one before.
const Texts kResolutions = {"K", "K", "K", "Y", "Y", "Y"};

Texts concat(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class FootInitialisationCases : public FootInitialisation, public ::testing::WithParamInterface<SInitCase> {};

// A silent request is sent three times and ends the run, so the letters stop there. The double
// answers application 0104, bootloader 0100 and hardware 0200, so the release 01.07 reports a
// download before the mode is asked. With the bootloader running, E, Z and a second J come before
// the resolutions. Five bytes with the wrong letter are a complete answer, so they fail the
// resolution instead of timing out; in this table only that case sets the flag.
const SInitCase kInitCases[] = {
    {"ApplicationRunning", [](auto&) {}, concat({"E", "B", "H", "J"}, kResolutions), {"application started"}, false,
     false},
    {"BootloaderRunning", [](auto& t) { t.footDouble.application = false; },
     concat({"E", "B", "H", "J", "E", "Z", "J"}, kResolutions), {"application started"}, false, false},
    {"ANewerApplicationInTheTable", [](auto& t) { t.addRelease("01.07", "01.00", "02.00"); }, {"E", "B", "H"},
     {"download"}, false, false},
    {"NoAnswerToTheFirstVersion", [](auto& t) { t.footDouble.script('E', 0, ""); }, {"E", "E", "E"}, {"failed"},
     false, true},
    {"NoAnswerToTheHardwareVersion", [](auto& t) { t.footDouble.script('H', 0, ""); },
     {"E", "B", "H", "H", "H"}, {"failed"}, false, false},
    {"NoAnswerToTheMode", [](auto& t) { t.footDouble.script('J', 0, ""); }, {"E", "B", "H", "J", "J", "J"},
     {"failed"}, false, false},
    {"NoAnswerToResolutionX", [](auto& t) { t.footDouble.script('K', 0, ""); },
     {"E", "B", "H", "J", "K", "K", "K"}, {"failed"}, false, true},
    {"AResolutionYThatIsNoResolution", [](auto& t) { t.footDouble.script('Y', 0, "Q\x01\x02\x03\x04"); },
     concat({"E", "B", "H", "J", "K", "K", "K"}, {"Y", "Y", "Y"}), {"failed"}, true, false},
};

TEST_P(FootInitialisationCases, AsksInOrderAndReportsOnce) {
  const SInitCase& c = GetParam();
  // The run does not ask the serial number, so finding it empty afterwards shows that the record
  // was emptied.
  onAsl([this] { versions->setSerialNumber("3333335566"); });
  c.foot(*this);
  EXPECT_EQ(runInit(), c.requests);
  EXPECT_EQ(reports(), c.reports);
  onAsl([&] {
    EXPECT_EQ(init->isResolutionFailed(), c.resolutionFailed);
    EXPECT_EQ(versions->getSerialNumber().empty(), c.versionsEmptied);
    EXPECT_EQ(versions->getApplicationVersion().empty(), c.versionsEmptied);
    // Two implications written as "not A, or B": a run that reports failed stays in the failed
    // state, and one with another report is idle again.
    EXPECT_TRUE(c.reports != Texts{"failed"} || init->isSendingCommandFailed());
    EXPECT_TRUE(c.reports == Texts{"failed"} || init->isIdle());
    EXPECT_TRUE(ownerRunner->isIdle()) << "the initialisation declared itself finished";
  });
}

INSTANTIATE_TEST_SUITE_P(FootAnswers, FootInitialisationCases, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SSilence {
  const char* name;
  char letter;
  // What the silent run publishes before the record is emptied.
  Texts first;
};

class FootInitialisationSilence : public FootInitialisation, public ::testing::WithParamInterface<SSilence> {};

// Silence on E comes before any version is read, so nothing precedes the emptying; silence on K
// comes after E, B and H, whose unchanged values are published again.
const SSilence kSilences[] = {
    {"TheFirstVersion", 'E', {}},
    {"ResolutionX", 'K', {"445=0104", "444=0100", "448=0200"}},
};

TEST_P(FootInitialisationSilence, TheFootsValuesArePublishedAndTheSilenceEmptiesAllEight) {
  const SSilence& c = GetParam();
  (void)runInit();
  EXPECT_EQ(reports(), Texts{"application started"});
  VirtualClock::drain();
  // Serial number, chassis number and production date (441 to 443) are not asked by this run.
  // Taking the values here leaves just those of the silent run for the second check.
  EXPECT_EQ(published->take({441, 442, 443, 444, 445, 446, 447, 448}),
            (Texts{"445=0104", "444=0100", "448=0200", "446=0.02", "447=0.03"}));
  footDouble.script(c.letter, 0, "");
  (void)runInit();
  EXPECT_EQ(reports(), Texts{"failed"});
  VirtualClock::drain();
  // Emptied texts are published as empty and the two resolutions as 0; for K that makes three
  // values followed by eight.
  Texts expected = c.first;
  for (const char* value : {"441=", "442=", "443=", "444=", "445=", "446=0", "447=0", "448="}) {
    expected.push_back(value);
  }
  EXPECT_EQ(published->take({441, 442, 443, 444, 445, 446, 447, 448}), expected);
}

INSTANTIATE_TEST_SUITE_P(Silences, FootInitialisationSilence, ::testing::ValuesIn(kSilences),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FootInitialisation, TheResolutionFlagIsClearedByTheNextRun) {
  footDouble.script('K', 0, "Q\x01\x02\x03\x04");
  (void)runInit();
  EXPECT_EQ(reports(), Texts{"failed"});
  onAsl([this] { EXPECT_TRUE(init->isResolutionFailed()); });
  footDouble.script('K', 0, "");
  // With E silent the second run ends before a resolution is asked, so the flag can have been
  // cleared only at its start.
  footDouble.script('E', 0, "");
  (void)runInit();
  EXPECT_EQ(reports(), Texts{"failed"});
  onAsl([this] { EXPECT_FALSE(init->isResolutionFailed()) << "cleared by execute"; });
}

TEST_F(FootInitialisation, APrepareTerminateInARunReturnsToIdleAndOutsideEndsIt) {
  footDouble.script('H', 0, "");
  run(*init);
  // H is silent and 20 ms is less than its time-out of 100 ms, so the run is still waiting.
  VirtualClock::advance(20);
  onAsl([this] { EXPECT_TRUE(init->isInitRunning()); });
  onAsl([this] { init->prepareTerminate(phase.token()); });
  VirtualClock::drain();
  onAsl([this] {
    EXPECT_TRUE(init->isIdle());
    EXPECT_FALSE(init->isTerminationPrepared());
  });
  // The first call only broke off the run; this one finds the activity idle and prepares the
  // termination.
  onAsl([this] { init->prepareTerminate(phase.token()); });
  // Outlasts three time-outs of 100 ms, so a late report of the interrupted H would show up below.
  VirtualClock::advance(2000);
  onAsl([this] { EXPECT_TRUE(init->isTerminationPrepared()); });
  const Texts before = reports();
  EXPECT_EQ(before, Texts{}) << "the interrupted run reports nothing, not even the late time-out of 'H'";
}

}  // namespace
}  // namespace init_klv_foot_test
