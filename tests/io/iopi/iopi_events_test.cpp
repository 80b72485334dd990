// The I/O layer's events: their ids, their pools, and the kept ones that the
// runtime hands back to their sender instead of deleting them.
#include "io/iopi/iopi_events.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/oxf/virtual_runtime.h"

namespace iopi_events_test {
namespace {

// The event classes have no common way to reach their pools, so a row carries function pointers
// for making an event and for finding its pool. This lets one loop test all the classes.
struct SEventCase {
  const char* name;
  oxf::OMEventId id;
  std::int32_t capacity;
  // Kept by its sender: never deleted by the runtime.
  bool kept;
  oxf::OMEvent* (*make)();
  MMU::CUntypedMemPool& (*pool)();
};

// The constructor arguments are template arguments, so every instance of this function has the
// same signature without parameters and its address fits SEventCase. The event<T, 1, 2> form
// therefore makes each object with the values 1 and 2.
template <class T, auto... Args>
oxf::OMEvent* make() {
  return new T(Args...);
}

template <class T, auto... Args>
constexpr SEventCase event(const char* name, oxf::OMEventId id, std::int32_t capacity, bool kept) {
  return {name, id, capacity, kept, &make<T, Args...>, &T::getPool};
}

// The ids run without a gap from 7401 to 7412, so the tests for id + 1 and id - 1 mostly hit a
// neighbouring event. A new event needs a row with its exact class name, since the pool's name is
// compared with it.
constexpr auto kEvents = std::to_array<SEventCase>({
    event<IOPI::evIOPIOnStepperMotorInterrupt>("evIOPIOnStepperMotorInterrupt", 7401, 8, true),
    event<IOPI::evIOPINewOrder, 1, 2>("evIOPINewOrder", 7402, 8, false),
    event<IOPI::evIOPIOrderSent, 3>("evIOPIOrderSent", 7403, 8, false),
    event<IOPI::evIOPIBufferReleased, 4>("evIOPIBufferReleased", 7404, 8, false),
    event<IOPI::evIOPIConnected>("evIOPIConnected", 7405, 8, false),
    event<IOPI::evIOPIDisconnected>("evIOPIDisconnected", 7406, 8, false),
    event<IOPI::evIOPIReceived, 5>("evIOPIReceived", 7407, 8, false),
    event<IOPI::evIOPIUARTReceived>("evIOPIUARTReceived", 7408, 8, true),
    event<IOPI::evIOPIOnInterrupt>("evIOPIOnInterrupt", 7409, 64, true),
    event<IOPI::evIOPIUartDataSent>("evIOPIUartDataSent", 7410, 8, false),
    event<IOPI::evIOPIUartDataReceived>("evIOPIUartDataReceived", 7411, 8, false),
    event<IOPI::evIOPITest123>("evIOPITest123", 7412, 8, false),
});

TEST(IOPIEvents, EachComesFromItsOwnPoolWithItsOwnIdAndKeepsItsFlag) {
  for (const SEventCase& c : kEvents) {
    SCOPED_TRACE(c.name);
    MMU::CUntypedMemPool& pool = c.pool();
    EXPECT_STREQ(pool.getName(), c.name);
    EXPECT_EQ(pool.getCapacity(), c.capacity);
    // The counts are compared with this starting value and not with zero, so blocks in use
    // elsewhere don't disturb the test.
    const std::int32_t before = pool.getUsedCount();
    oxf::OMEvent* const ev = c.make();
    EXPECT_EQ(pool.getUsedCount(), before + 1);
    EXPECT_EQ(ev->getId(), c.id);
    EXPECT_TRUE(ev->isTypeOf(c.id));
    EXPECT_FALSE(ev->isTypeOf(static_cast<oxf::OMEventId>(c.id + 1)));
    EXPECT_FALSE(ev->isTypeOf(static_cast<oxf::OMEventId>(c.id - 1)));
    // The flag is the reverse of kept: the runtime may delete an event after its dispatch only
    // when the sender does not keep it.
    EXPECT_EQ(ev->getDeleteAfterConsume(), !c.kept);
    // The event was never sent, so the test still owns it, kept or not. Deleting it must give the
    // block back to the pool it came from.
    delete ev;
    EXPECT_EQ(pool.getUsedCount(), before);
  }
}

TEST(IOPIEvents, PayloadsAreCarried) {
  // The two values differ in sign and size, so swapped arguments would show. 70000 does not fit
  // into 16 bits and would be cut by a narrower member.
  const IOPI::evIOPINewOrder order(-7, 70000);
  EXPECT_EQ(order.getFirst(), -7);
  EXPECT_EQ(order.getSecond(), 70000);
  EXPECT_EQ(IOPI::evIOPIOrderSent(11).getValue(), 11);
  EXPECT_EQ(IOPI::evIOPIBufferReleased(12).getValue(), 12);
  EXPECT_EQ(IOPI::evIOPIReceived(13).getValue(), 13);
}

class KeptEvents : public oxftest::VirtualRuntime {};

struct CCounter : oxf::OMReactive {
  // Every event is consumed, which is the moment at which the runtime would delete one that its
  // sender does not keep. The counter is atomic so that the test can read it whichever thread
  // handles the events.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent&) override {
    ++taken;
    return oxf::eEventConsumed;
  }
  std::atomic<int> taken{0};
};

TEST_F(KeptEvents, AKeptInstanceSurvivesItsDispatchAndIsPostedAgain) {
  CCounter receiver;
  receiver.startBehavior();
  auto* motorDone = new IOPI::evIOPIOnStepperMotorInterrupt();
  auto* interrupt = new IOPI::evIOPIOnInterrupt();
  // The count is taken after both events have been made, so it includes the one sent below and
  // must be the same after three dispatches.
  const std::int32_t interruptsInUse = IOPI::evIOPIOnInterrupt::getUsedCount();
  // Each round posts the same two objects and drains the queue before the next, so neither object
  // is queued twice at a time. Three rounds of two events make the six that are expected.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(receiver.send(motorDone));
    ASSERT_TRUE(receiver.send(interrupt));
    oxf::VirtualClock::drain();
  }
  EXPECT_EQ(receiver.taken, 6);
  EXPECT_EQ(IOPI::evIOPIOnInterrupt::getUsedCount(), interruptsInUse) << "not given back";
  // The runtime has left both events alone, so their sender has to delete them, and may do so only
  // when none is queued any more.
  delete motorDone;
  delete interrupt;
}

}  // namespace
}  // namespace iopi_events_test
