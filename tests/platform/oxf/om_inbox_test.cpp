// The inbox: items handed to a reactive from any thread arrive in order,
// behind one wake-up at a time, within their bound, and a wake-up that found
// no room is posted again.
#include "platform/oxf/om_inbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "virtual_runtime.h"

namespace om_inbox_test {
namespace {

using oxf::VirtualClock;

constexpr oxf::OMEventId kWakeUp = 300;
constexpr oxf::OMEventId kHold = 301;
constexpr oxf::OMEventId kFiller = 302;

struct evWakeUp : oxf::OMEvent {
  evWakeUp() : OMEvent(kWakeUp) {}
};

// Takes its inbox on every wake-up; an event `kHold` keeps its thread busy
// until the test lets it go.
class CTaker final : public oxf::OMReactive {
 public:
  CTaker(oxf::OMThread& thread, std::size_t bound) : OMReactive(&thread), inbox(*this, bound) {
    (void)startBehavior();
  }

  // Runs on the taker's thread. A kHold event blocks here on the gate and is then consumed by the
  // second check, as a kFiller is; only a kWakeUp goes on to take the inbox.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() == kHold) gate_.wait();
    if (ev.getId() != kWakeUp) return oxf::eEventConsumed;
    // Taken before the lock: m_ guards only the tallies, which the test's thread reads through
    // items(), wakeUps() and lost().
    auto taken = inbox.take();
    std::lock_guard lk(m_);
    ++wakeUps_;
    lost_ += taken.lost;
    items_.insert(items_.end(), taken.items.begin(), taken.items.end());
    return oxf::eEventConsumed;
  }

  // Returns once the thread waits in the held event.
  void hold() {
    ASSERT_TRUE(send(new oxf::OMEvent(kHold)));
    VirtualClock::drain();
  }
  void release() {
    gate_.signal();
    VirtualClock::drain();
  }
  std::vector<int> items() {
    std::lock_guard lk(m_);
    return items_;
  }
  int wakeUps() {
    std::lock_guard lk(m_);
    return wakeUps_;
  }
  int lost() {
    std::lock_guard lk(m_);
    return lost_;
  }

  oxf::OMInbox<int, evWakeUp> inbox;

 private:
  // The flag resets itself, so one release() lets one held event through.
  oxf::OMOSEventFlag gate_;
  std::mutex m_;
  std::vector<int> items_;
  int wakeUps_ = 0;
  int lost_ = 0;
};

// A test's CTaker is a local of the test body, so it is destroyed before TearDown ends the thread
// it belongs to.
class Inbox : public oxftest::VirtualRuntime {
 protected:
  void SetUp() override {
    VirtualRuntime::SetUp();
    thread_.start();
  }
  void TearDown() override {
    thread_.end();
    VirtualRuntime::TearDown();
  }
  std::vector<int> upTo(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i);
    return v;
  }

  // A small queue, so that a burst would fill it.
  oxf::OMThread thread_{"taker", 0, 0, 8};
};

TEST_F(Inbox, ABurstWhileTheReactiveIsBusyArrivesWholeAndInOrderBehindOneWakeUp) {
  CTaker taker(thread_, 0);
  taker.hold();
  // 500 items pass through a thread made with a queue of 8: they wait in the inbox, and only their
  // single wake-up needs a place in the queue.
  for (int i = 0; i < 500; ++i) EXPECT_TRUE(taker.inbox.put(i));
  taker.release();
  EXPECT_EQ(taker.items(), upTo(500));
  EXPECT_EQ(taker.wakeUps(), 1);
  EXPECT_TRUE(taker.inbox.isEmpty());
}

TEST_F(Inbox, ItemsPastTheBoundAreCountedAsLostOnce) {
  CTaker taker(thread_, 100);
  taker.hold();
  // The second argument bounds this call, below the 100 given to the inbox: items 0 to 9 go in, 10
  // to 14 are refused, which gives the 5 lost ones.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(taker.inbox.put(i, 10), i < 10) << i;
  taker.release();
  EXPECT_EQ(taker.items(), upTo(10));
  EXPECT_EQ(taker.lost(), 5);
  EXPECT_TRUE(taker.inbox.put(10, 100)) << "the take made room again";
  VirtualClock::drain();
  EXPECT_EQ(taker.items().size(), 11u);
  EXPECT_EQ(taker.lost(), 5) << "a loss is reported once";
}

TEST_F(Inbox, AWakeUpThatFoundTheQueueFullIsPostedByTheNextPut) {
  CTaker taker(thread_, 0);
  taker.hold();
  // Fills the queue until a send is refused. A refused event still belongs to its sender, so it is
  // deleted here.
  for (;;) {
    auto* filler = new oxf::OMEvent(kFiller);
    if (taker.send(filler)) continue;
    delete filler;
    break;
  }
  EXPECT_TRUE(taker.inbox.put(1)) << "the item is kept though its wake-up found no room";
  taker.release();
  // The fillers have run by now, but a filler does not take the inbox, so item 1 waits until the
  // next put posts a wake-up.
  EXPECT_TRUE(taker.items().empty());
  EXPECT_TRUE(taker.inbox.put(2));
  VirtualClock::drain();
  EXPECT_EQ(taker.items(), (std::vector<int>{1, 2}));
}

TEST_F(Inbox, ItemsFromManyThreadsArriveOnceEachInTheirThreadsOrder) {
  CTaker taker(thread_, 0);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2000;
  std::vector<std::thread> putters;
  for (int t = 0; t < kThreads; ++t) {
    putters.emplace_back([&taker, t] {
      // The value carries its origin: 4003 is item 3 of thread 2, since 4003 / 2000 is 2 and the
      // remainder is 3.
      for (int i = 0; i < kPerThread; ++i) (void)taker.inbox.put(t * kPerThread + i);
    });
  }
  for (std::thread& p : putters) p.join();
  VirtualClock::drain();
  const std::vector<int> items = taker.items();
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kThreads * kPerThread));
  // The item number expected next from each thread. After 4003 the entry of thread 2 is 4, so a
  // lost, doubled or swapped item shows as a mismatch.
  std::vector<int> next(kThreads, 0);
  for (const int item : items) {
    const int t = item / kPerThread;
    EXPECT_EQ(item % kPerThread, next[static_cast<std::size_t>(t)]) << "thread " << t;
    next[static_cast<std::size_t>(t)] = item % kPerThread + 1;
  }
}

}  // namespace
}  // namespace om_inbox_test
