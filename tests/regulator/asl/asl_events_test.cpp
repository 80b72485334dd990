// The regulator's events: ids without gaps and the type test, each class's
// pool (named by the class; 8 objects, 16 for the stream errors), a ninth
// event alive at once served from the global allocation, the reusable
// events kept after dispatch, and a token released with its event.
#include "regulator/asl/asl_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"
#include "support/phase_recorder.h"
#include "support/pooled_event.h"

namespace asl_events_test {
namespace {

using namespace ASL;  // NOLINT: the 41 event classes

// Carries a list of event classes as a type and holds no data. Passing an empty object of it to
// classesOf() lets the compiler deduce the list as a parameter pack.
template <class... T>
struct TEvents {};

using TAll = TEvents<evASLStartSewing, evASLStopSewing, evASLOnStreamReceived, evASLOnStreamSent, evASLRead,
                     evASLWrite, evASLOnCommandExecuted, evASLExecuteCommand, evASLAddToCmdList,
                     evASLDoPrepareTerminate, evASLCommandDone, evASLCommandFailed, evASLModeIs, evASLCommandTimeout,
                     evASLApplicationStarted, evASLOnRunToPositionDone, evASLFabricNotMoved, evASLTestKlvSensor,
                     evASLDoPrepareModeChange, evASLResolutionIs, evASLxyDataIs, evASLDoStopTestKlvSensor,
                     evASLOnCommandTimeout, evASLOnCommandFailed, evASLLedIsOn, evASLDownloadIsNecessary,
                     evASLDoStart, evASLdoStartDownload, evASLStartKLVTest, evASLDoEnterStitchRegulatorMode,
                     evASLMainDriveBlocked, evASLStreamErrorOccurred, evASLResetUartDevice, evASLGetMode,
                     evASLSetSecuringStitches, evASLTimeElapsed, evASLOnCommandCancelled, evASLCheckResult,
                     evASLDownloadFailed, evASLSystemModeChanged, evASLDoCalibrate>;

// One row of static facts copied out of an event class, so that classes of different types can be
// compared in an ordinary loop.
struct SClass {
  oxf::OMEventId id;
  std::string name;
  std::uint16_t capacity;
};

// The parameter is unnamed because just its type matters. The pack expands to one row per class,
// and a braced list is evaluated from left to right, so the rows keep the order of TAll; the id
// check by index depends on that.
template <class... T>
std::vector<SClass> classesOf(TEvents<T...>) {
  return {SClass{T::kId, T::kName, T::getPool().getCapacity()}...};
}

TEST(AslEvents, IdsRunWithoutGapsInTheOrderOfTheTableAndEachPoolIsNamedByItsClass) {
  const std::vector<SClass> classes = classesOf(TAll{});
  ASSERT_EQ(classes.size(), 41U);
  for (std::size_t i = 0; i < classes.size(); ++i) {
    SCOPED_TRACE(classes[i].name);
    // Row 0 must carry kFirstEventId and each later row one more. With the first id 8201,
    // evASLStreamErrorOccurred at index 31 gets 8232 and the last class, at index 40, gets 8241. A
    // class inserted in the middle of TAll but numbered at the end fails here.
    EXPECT_EQ(classes[i].id, kFirstEventId + i);
    EXPECT_EQ(classes[i].capacity,
              classes[i].name == "evASLStreamErrorOccurred" ? 16 : classes[i].name == "evASLDoPrepareTerminate" ? 24 : 8);
  }
  EXPECT_EQ(classes.front().name, "evASLStartSewing");
  EXPECT_EQ(classes.back().id, kLastEventId);
  EXPECT_EQ(classes.back().name, "evASLDoCalibrate");
}

TEST(AslEvents, TheTypeTestIsTrueForItsOwnIdOnly) {
  // The probes are the first and the last id, the second and the last but one, and the nearest
  // numbers outside the range, 8200 and 8242. A type test that compared ranges or was off by one
  // would answer true for a neighbour.
  const std::array<oxf::OMEventId, 6> probes{8200, 8201, 8202, 8240, 8241, 8242};
  evASLStartSewing start(true);
  evASLDoCalibrate calibrate;
  evASLStreamErrorOccurred error(3);
  for (oxf::OMEventId id : probes) {
    SCOPED_TRACE(id);
    EXPECT_EQ(start.isTypeOf(id), id == 8201);
    EXPECT_EQ(calibrate.isTypeOf(id), id == 8241);
    EXPECT_EQ(error.isTypeOf(id), id == 8232);
  }
}

TEST(AslEvents, EventsComeFromTheirPoolsWithTheirFields) {
  // The values after the pool size are in the form of the event's constructor arguments, as in -2
  // and 7 for evASLxyDataIs, which is built the same way on the stack below.
  vyxtest::expectEventFromItsPool<evASLStartSewing>("evASLStartSewing", 8, true);
  vyxtest::expectEventFromItsPool<evASLRead>("evASLRead", 8, nullptr, 5);
  vyxtest::expectEventFromItsPool<evASLxyDataIs>("evASLxyDataIs", 8, -2, 7);
  vyxtest::expectEventFromItsPool<evASLStreamErrorOccurred>("evASLStreamErrorOccurred", 16, 4);
  vyxtest::expectEventFromItsPool<evASLDoPrepareTerminate>("evASLDoPrepareTerminate", 24,
                                                           SYMI::TConfirmationTokenPtr());
  const evASLxyDataIs xy(-2, 7);
  EXPECT_EQ(xy.x, -2);
  EXPECT_EQ(xy.y, 7);
  const evASLModeIs mode('p');
  EXPECT_EQ(mode.mode, 'p');
}

// Outlives a single test, so a test that reads it has to clear it first.
std::vector<std::string> gEmptyPools;  // NOLINT: the pool callbacks are plain functions
void onPoolEmpty(const char* name, std::int32_t /*unused*/) { gEmptyPools.emplace_back(name); }
void onPoolLow(const char* /*name*/, std::int32_t /*free*/) {}

TEST(AslEvents, ANinthEventAliveAtOnceComesFromTheGlobalAllocationAndIsReportedOnce) {
  gEmptyPools.clear();
  // Each setter hands back the callback it replaces. Both are put back before the test ends,
  // because the callbacks are shared by the whole process.
  const auto emptyBefore = MMU::CBadAlloc::setMemoryPoolEmptyCallback(onPoolEmpty);
  const auto lowBefore = MMU::CBadAlloc::setMemoryPoolLowCallback(onPoolLow);
  MMU::CUntypedMemPool& pool = evASLStartSewing::getPool();
  std::vector<oxf::OMEvent*> alive;
  // Eight objects use up the pool exactly, so the next allocation is the first that cannot be
  // served from it.
  for (int i = 0; i < 8; ++i) alive.push_back(new evASLStartSewing(false));
  EXPECT_EQ(pool.getUsedCount(), 8);
  oxf::OMEvent* ninth = new evASLStartSewing(true);
  oxf::OMEvent* tenth = new evASLStartSewing(true);
  // An address outside the pool's own storage has no index, which shows that the ninth object came
  // from elsewhere.
  EXPECT_EQ(pool.indexOf(ninth), MMU::CUntypedMemPool::kNoIndex);
  delete ninth;
  delete tenth;
  // Deleting the two extra events before these eight must not touch the pool's count: it has to
  // come down from 8 to exactly 0. The report comes once in the pool's life, so the final check
  // also needs that nothing else in the process has emptied this pool before.
  for (oxf::OMEvent* e : alive) delete e;
  EXPECT_EQ(pool.getUsedCount(), 0);
  MMU::CBadAlloc::setMemoryPoolEmptyCallback(emptyBefore);
  MMU::CBadAlloc::setMemoryPoolLowCallback(lowBefore);
  // Reported once in the pool's life: the tenth is not reported again.
  EXPECT_EQ(gEmptyPools, std::vector<std::string>{"evASLStartSewing"});
}

TEST(AslEvents, TheLinksCompletionAndErrorEventsAreKeptAfterDispatch) {
  evASLOnStreamReceived received;
  evASLOnStreamSent sent;
  evASLStreamErrorOccurred error(5);
  evASLRead read(nullptr, 1);
  // A false flag tells the dispatcher to leave the event alone, so its owner can send the same
  // object again. evASLRead is the counterexample: it is made for one use and is deleted once
  // consumed.
  EXPECT_FALSE(received.getDeleteAfterConsume());
  EXPECT_FALSE(sent.getDeleteAfterConsume());
  EXPECT_FALSE(error.getDeleteAfterConsume());
  EXPECT_TRUE(read.getDeleteAfterConsume());
  EXPECT_EQ(error.error, 5);
}

TEST(AslEvents, DeletingATokenEventReleasesItsReferenceAndThePhaseIsDone) {
  vyxtest::CPhaseRecorder phase;
  // The temporary token is gone after this statement, so the event holds what keeps the phase
  // open. Each token() call is counted by itself: done goes to 1 with the first delete and to 2
  // with the second, while fatal stays 0.
  oxf::OMEvent* terminate = new evASLDoPrepareTerminate(phase.token());
  oxf::OMEvent* test = new evASLTestKlvSensor(phase.token());
  EXPECT_EQ(phase.done.load(), 0);
  delete terminate;
  EXPECT_EQ(phase.done.load(), 1);
  delete test;
  EXPECT_EQ(phase.done.load(), 2);
  EXPECT_EQ(phase.fatal.load(), 0);
}

}  // namespace
}  // namespace asl_events_test
