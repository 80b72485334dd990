// The sewing controller's events: each class's id and its arguments, each
// from a pool of eight named like the class, a ninth pending event from the
// heap with the pool's report, every one of them dispatched, the request
// events' count of their pending blocks, and a token event that confirms its
// phase when it is dropped.
#include "sewing/controller/swc/swc_events.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/mmu/pool_reports.h"
#include "core/msgi/channel_fixture.h"

namespace swc_events_test {
namespace {

using namespace SWC;  // NOLINT: the event classes are the subject

struct SEvent {
  oxf::OMEventId id;
  std::string_view name;
};

// Every class with its id, in id order (3236 is not used).
constexpr auto kEvents = std::to_array<SEvent>({
    {1, "evSWCEnterEditing"},
    {2, "evSWCStartSewing"},
    {3, "evSwcPostProcessing"},
    {4, "evSWCSelectionInvalidated"},
    {5, "evSWCSelectionValidated"},
    {6, "evSwcReadyToConfirmStartSewing"},
    {7, "evSwcReleaseTieUpStitches"},
    {2201, "evSwcUpdateCurrentStitch"},
    {2202, "evSwcStartCurrentCombination"},
    {2203, "evSwcUpdateCurrentStitchImmediately"},
    {2204, "evSwcReleaseDedicatedTieUpStitches"},
    {3201, "evSWCStartFading"},
    {3202, "evSWCCancelFading"},
    {3203, "evSWCStopPreselected"},
    {3204, "evSWCStopTop"},
    {3205, "evSWCStopBottom"},
    {3206, "evSWCEnterSewingMode"},
    {3207, "evSWCDoStart"},
    {3208, "evSWCPrepareTerminate"},
    {3209, "evSWCStopPositionReached"},
    {3210, "evSWCEnterKLVSewingMode"},
    {3211, "evSWCEnterFreeHandSewing"},
    {3212, "evSWCEnterLengthControlMode"},
    {3213, "evSWCLeaveLengthControlMode"},
    {3214, "evSWCEnterSewingManual"},
    {3215, "evSWCEnterSewingLMS"},
    {3216, "evSWCEnterSewingStCnt"},
    {3217, "evSwcExitRecordableSegment"},
    {3218, "evSwcEnterRecordableSegment"},
    {3219, "evSWCDisableSnapshot"},
    {3220, "evSWCEnableSnapshot"},
    {3221, "evSWCTerminate"},
    {3222, "evSwcStartFunctionChainSecuring"},
    {3223, "evSwcCancelFunctionChainSecuring"},
    {3224, "evSwcFunctionChainSecuringSWCPartFinished"},
    {3225, "evSwcFunctionChainStopPositionReached"},
    {3226, "evSwcFunctionChainMachineStopped"},
    {3227, "evSWCEnterServiceBalanceAdjustmentMode"},
    {3228, "evSWCPrimeFunctionChain"},
    {3229, "evSWCEnterEmbroideryMode"},
    {3230, "evSwcReCalculateMaxDifferenceCoords"},
    {3231, "evSwcEnterAbsoluteCoordsActive"},
    {3232, "evSwcReleaseRewind"},
    {3233, "evSwcWaitForLmsPresserFootIsPossible"},
    {3234, "evSwcLmsPresserFootIsPossibleSignaled"},
    {3235, "evSwcCancelFunctionChainFootControllerBackKick"},
    {3237, "evSwcFunctionChainFootControllerBackKickMachineStopped"},
    {3238, "evSwcStartFunctionChainFootControllerBackKick"},
    {3239, "evSwcFunctionChainFootControllerBackKickSWCPartFinished"},
    {3240, "evSwcFunctionChainFootControllerBackKickStopPositionReached"},
});

// The classes in the order of the table above.
using TEvents = std::tuple<
    evSWCEnterEditing, evSWCStartSewing, evSwcPostProcessing, evSWCSelectionInvalidated,
    evSWCSelectionValidated, evSwcReadyToConfirmStartSewing, evSwcReleaseTieUpStitches,
    evSwcUpdateCurrentStitch, evSwcStartCurrentCombination, evSwcUpdateCurrentStitchImmediately,
    evSwcReleaseDedicatedTieUpStitches,
    evSWCStartFading, evSWCCancelFading, evSWCStopPreselected, evSWCStopTop, evSWCStopBottom,
    evSWCEnterSewingMode, evSWCDoStart, evSWCPrepareTerminate, evSWCStopPositionReached,
    evSWCEnterKLVSewingMode, evSWCEnterFreeHandSewing, evSWCEnterLengthControlMode,
    evSWCLeaveLengthControlMode, evSWCEnterSewingManual, evSWCEnterSewingLMS,
    evSWCEnterSewingStCnt, evSwcExitRecordableSegment, evSwcEnterRecordableSegment,
    evSWCDisableSnapshot, evSWCEnableSnapshot, evSWCTerminate, evSwcStartFunctionChainSecuring,
    evSwcCancelFunctionChainSecuring, evSwcFunctionChainSecuringSWCPartFinished,
    evSwcFunctionChainStopPositionReached, evSwcFunctionChainMachineStopped,
    evSWCEnterServiceBalanceAdjustmentMode, evSWCPrimeFunctionChain, evSWCEnterEmbroideryMode,
    evSwcReCalculateMaxDifferenceCoords, evSwcEnterAbsoluteCoordsActive, evSwcReleaseRewind,
    evSwcWaitForLmsPresserFootIsPossible, evSwcLmsPresserFootIsPossibleSignaled,
    evSwcCancelFunctionChainFootControllerBackKick,
    evSwcFunctionChainFootControllerBackKickMachineStopped,
    evSwcStartFunctionChainFootControllerBackKick,
    evSwcFunctionChainFootControllerBackKickSWCPartFinished,
    evSwcFunctionChainFootControllerBackKickStopPositionReached>;
// Catches a class added to only one of the two lists. It compares the lengths alone; whether the
// order agrees shows at run time, when the pool name and the id of each class are checked against
// its row.
static_assert(std::tuple_size_v<TEvents> == kEvents.size());

// Stands in for the manager that a confirmation token reports to. It counts the confirmations so
// that a test can tell exactly one from none or several.
class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override {}
  int done = 0;
};

// One event of the class, with whatever arguments it takes.
template <class T>
T* make(CQuietCB& cb) {
  // The branches are tried from the fewest needs to the most, and the last one takes whatever is
  // left: a class built from three numbers, as evSwcReleaseRewind is. A class with yet another
  // constructor would end up there and fail to compile, which is the sign that it needs a branch
  // of its own.
  if constexpr (std::is_constructible_v<T>) {
    return new T;
  } else if constexpr (std::is_constructible_v<T, SYMI::TConfirmationTokenPtr>) {
    // The token holds the address of cb and reports to it when it is dropped, so cb has to outlive
    // the event made here.
    return new T(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)));
  } else if constexpr (std::is_constructible_v<T, std::int32_t>) {
    return new T(5);
  } else {
    return new T(1, 2, 3);
  }
}

TEST(SwcEvents, EachClassHasItsIdAndAPoolOfEightNamedLikeIt) {
  // The pool helper makes its event without arguments: the classes with
  // arguments are made by `make` above and their pools checked by name.
  CQuietCB cb;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          using T = std::tuple_element_t<I, TEvents>;
          const SEvent& row = kEvents[I];
          SCOPED_TRACE(row.name);
          MMU::CUntypedMemPool& pool = T::getPool();
          EXPECT_EQ(std::string_view(pool.getName()), row.name);
          EXPECT_EQ(pool.getCapacity(), 8);
          // Held through the base class on purpose: the deletion below then goes through OMEvent's
          // destructor, as it does for an event of unknown class, and still has to give the block
          // back to the pool of T.
          std::unique_ptr<oxf::OMEvent> event(make<T>(cb));
          EXPECT_EQ(event->getId(), row.id);
          EXPECT_TRUE(event->isTypeOf(row.id));
          // The neighbouring id must be refused. For 3201 that is 3202, the id of another class;
          // for 3235 it is 3236, which no class has.
          EXPECT_FALSE(event->isTypeOf(static_cast<oxf::OMEventId>(row.id + 1)));
          // The cast to void* gives the start of the complete object, wherever the OMEvent part
          // lies within it. That is the address the pool handed out and can find again.
          EXPECT_NE(pool.indexOf(dynamic_cast<void*>(event.get())), MMU::CUntypedMemPool::kNoIndex);
          // An exact 1 also requires that no earlier test has left an event of this class pending,
          // because the pools are shared by the whole process.
          EXPECT_EQ(T::getUsedCount(), 1);
          event.reset();
          EXPECT_EQ(T::getUsedCount(), 0);
        }(),
        ...);
  }(std::make_index_sequence<kEvents.size()>{});
}

TEST(SwcEvents, ArgumentsTravelWithTheEvent) {
  EXPECT_EQ(std::make_unique<evSWCStartSewing>(17)->getStartParameter(), 17);
  EXPECT_EQ(std::make_unique<evSwcReadyToConfirmStartSewing>(-4)->getStartParameter(), -4);
  EXPECT_EQ(std::make_unique<evSwcStartFunctionChainSecuring>(-1)->getValue(), -1);
  EXPECT_EQ(std::make_unique<evSWCPrimeFunctionChain>(2)->getValue(), 2);
  EXPECT_EQ(std::make_unique<evSwcStartFunctionChainFootControllerBackKick>(3)->getValue(), 3);
  EXPECT_EQ(std::make_unique<evSwcUpdateCurrentStitch>(-1)->getValue(), -1);
  EXPECT_EQ(std::make_unique<evSwcUpdateCurrentStitchImmediately>(6)->getValue(), 6);
  EXPECT_EQ(std::make_unique<evSwcReleaseDedicatedTieUpStitches>(9)->getValue(), 9);
  const auto rewind = std::make_unique<evSwcReleaseRewind>(4, -1, -1);
  EXPECT_EQ(std::make_tuple(rewind->getPattern(), rewind->getSegment(), rewind->getAction()),
            std::make_tuple(4, -1, -1));
}

// The request events count their pool's blocks in use beside the pool: after
// every step (an event made, the oldest or the newest deleted, a ninth one
// from the heap while eight are pending, deleted before and after the pool's
// own) the count is the pool's used count.
template <class TEvent>
void expectThePendingCountFollowsThePool() {
  // Has to exist before the first event is made, so that it is listening when a step finds the
  // pool empty.
  vyxtest::CPoolReportRecorder reports;
  std::deque<TEvent*> pending;
  // n: make one; o: delete the oldest; y: delete the newest.
  constexpr std::string_view kSteps = "nnonnnnnnnnyonnoyooooooon";
  for (std::size_t step = 0; step < kSteps.size(); ++step) {
    switch (kSteps[step]) {
      case 'n':
        pending.push_back(new TEvent(static_cast<std::int32_t>(step)));
        break;
      case 'o':
        delete pending.front();
        pending.pop_front();
        break;
      default:
        delete pending.back();
        pending.pop_back();
        break;
    }
    // Checked after each step, not just at the end, since a count that went wrong on a heap event
    // could be evened out by a later step. With nine events pending both sides are 8, as heap
    // events are not counted.
    EXPECT_EQ(TEvent::getPendingCount(), TEvent::getUsedCount()) << "after step " << step << " of " << kSteps;
  }
  EXPECT_EQ(TEvent::getUsedCount(), 1) << "the last step leaves one pending";
  for (TEvent* event : pending) delete event;
  EXPECT_EQ(TEvent::getPendingCount(), 0);
  EXPECT_FALSE(reports.empty.empty()) << "a ninth event came from the heap";
}

TEST(SwcEvents, TheRequestEventsCountTheirPendingBlocksAsTheirPoolDoes) {
  expectThePendingCountFollowsThePool<evSwcUpdateCurrentStitch>();
  expectThePendingCountFollowsThePool<evSwcUpdateCurrentStitchImmediately>();
  expectThePendingCountFollowsThePool<evSwcReleaseDedicatedTieUpStitches>();
}

// A statechart stand-in that takes nothing but notes every event's id.
class CReceiver final : public oxf::OMReactive {
 public:
  // The behaviour is started in the constructor, so the receiver is ready before a test sends it
  // anything.
  explicit CReceiver(oxf::OMThread* thread) : OMReactive(thread) { startBehavior(); }
  // Notes the id rather than the event, because the event is deleted once it has been dispatched
  // and a pointer to it would be left dangling.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    ids.push_back(ev.getId());
    return oxf::eEventNotConsumed;
  }
  std::vector<oxf::OMEventId> ids;
};

class SwcEventDispatch : public vyxtest::ChannelRuntime {};

TEST_F(SwcEventDispatch, ANinthPendingEventComesFromTheHeapAndIsDispatchedLikeTheOthers) {
  vyxtest::CPoolReportRecorder reports;
  vyxtest::CRunner& swc = thread("SWC", 13);
  CReceiver receiver(swc.getReactiveThread());
  std::vector<evSWCStopBottom*> pending;
  swc.run([&] {
    // All nine are made before the first is sent. If each were sent at once, an early one might be
    // dispatched and free its block, and the ninth would then not need the heap.
    for (int i = 0; i < 9; ++i) pending.push_back(new evSWCStopBottom);
    EXPECT_EQ(evSWCStopBottom::getUsedCount(), 8);
    EXPECT_EQ(evSWCStopBottom::getPool().indexOf(pending[8]), MMU::CUntypedMemPool::kNoIndex);
    // Sending hands the event over: it is deleted after dispatch, and the pointers in pending must
    // not be used after this loop.
    for (evSWCStopBottom* event : pending) ASSERT_TRUE(receiver.send(event));
  });
  EXPECT_EQ(reports.empty, (std::vector<vyxtest::CPoolReport>{{"evSWCStopBottom", 0}}));
  // The parentheses matter: they build nine copies of 3205, whereas braces would make a list of
  // the two values 9 and 3205. All nine ids show that the heap event went the same way as the
  // pool's.
  EXPECT_EQ(receiver.ids, std::vector<oxf::OMEventId>(9, 3205));
  EXPECT_EQ(evSWCStopBottom::getUsedCount(), 0);
}

TEST_F(SwcEventDispatch, ATokenEventThatNoStateTakesStillConfirmsItsPhase) {
  vyxtest::CRunner& swc = thread("SWC", 13);
  CReceiver receiver(swc.getReactiveThread());
  CQuietCB cb;
  swc.run([&] {
    // The event owns the only reference to the token. The receiver reports it as not consumed, the
    // event is deleted, and with it goes the token, which calls confirmDone on cb. Without that
    // the phase would stay unconfirmed whenever a statechart is in a state that ignores the event.
    ASSERT_TRUE(receiver.send(
        new evSWCEnterSewingMode(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb)))));
  });
  EXPECT_EQ(receiver.ids, std::vector<oxf::OMEventId>{3206});
  // Exactly one confirmation: the path through the queue must neither lose the token nor confirm
  // it twice.
  EXPECT_EQ(cb.done, 1);
  EXPECT_EQ(evSWCEnterSewingMode::getUsedCount(), 0);
}

}  // namespace
}  // namespace swc_events_test
