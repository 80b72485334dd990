#include "platform/oxf/om_thread.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/virtual_clock.h"
#include "virtual_runtime.h"

namespace om_thread_test {
namespace {

using oxf::OMEvent;
using oxf::TakeEventStatus;
using oxftest::evValue;
using oxftest::Trace;

constexpr oxf::OMEventId kNumbered = 200;
constexpr oxf::OMEventId kRelay = 201;

// Writes "<name>:<value>" for every event it takes; relays on request.
class Recorder : public oxf::OMReactive {
 public:
  Recorder(std::string name, Trace& trace, oxf::OMThread* t) : OMReactive(t), name_(std::move(name)), trace_(trace) {}
  TakeEventStatus handleEvent(OMEvent& ev) override {
    const int v = static_cast<evValue&>(ev).value;
    if (ev.getId() == kRelay) {
      trace_.add(name_ + " relays " + std::to_string(v));
      next->send(new evValue(kNumbered, v));
      trace_.add(name_ + " relayed " + std::to_string(v));
    } else {
      trace_.add(name_ + ":" + std::to_string(v));
    }
    return oxf::eEventConsumed;
  }
  Recorder* next = nullptr;

 private:
  std::string name_;
  Trace& trace_;
};

class ThreadRuntime : public oxftest::VirtualRuntime {};

TEST_F(ThreadRuntime, EventsOfSeveralObjectsOfOneThreadRunInPostingOrder) {
  Trace trace;
  oxf::OMThread worker("worker");
  worker.start();
  Recorder a("a", trace, &worker), b("b", trace, &worker), c("c", trace, &worker);
  for (auto* r : {&a, &b, &c}) r->startBehavior();
  Recorder* order[] = {&b, &a, &c, &a, &b, &c, &c, &a};
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(order[i]->send(new evValue(kNumbered, i)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace.take(),
            (std::vector<std::string>{"b:0", "a:1", "c:2", "a:3", "b:4", "c:5", "c:6", "a:7"}));
}

TEST_F(ThreadRuntime, EachEventRunsToCompletionBeforeTheNext) {
  Trace trace;
  oxf::OMThread worker("worker");
  Recorder a("a", trace, &worker), b("b", trace, &worker);
  a.next = &b;
  a.startBehavior();
  b.startBehavior();
  ASSERT_TRUE(a.send(new evValue(kRelay, 1)));
  ASSERT_TRUE(a.send(new evValue(kNumbered, 2)));
  worker.start();  // both are queued before the relay runs
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace.take(), (std::vector<std::string>{"a relays 1", "a relayed 1", "a:2", "b:1"}));
}

TEST_F(ThreadRuntime, FullQueueRefusesThePostAndLeavesTheEventToTheSender) {
  Trace trace;
  oxf::OMThread worker("worker", 0, 0, 4);
  Recorder a("a", trace, &worker);
  a.startBehavior();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(a.send(new evValue(kNumbered, i)));
  auto* refused = new evValue(kNumbered, 4);
  EXPECT_FALSE(a.send(refused));
  delete refused;  // still ours: a double delete would show under the sanitizers
  worker.start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace.take(), (std::vector<std::string>{"a:0", "a:1", "a:2", "a:3"}));
  EXPECT_TRUE(a.send(new evValue(kNumbered, 5))) << "room again once taken";
  oxf::VirtualClock::drain();
}

// Preparing a post is a hint: in every state of the ring (empty, part full,
// full, wrapped round) the queue keeps its events, their order and its
// limit. Each case is a series of posts ('P') and takes ('T') before the
// hint; afterwards the queue takes exactly as many posts as it has room for
// and hands out every event in posting order.
TEST_F(ThreadRuntime, PreparingAPostChangesNeitherTheQueuedEventsNorTheRoom) {
  constexpr std::size_t kCapacity = 4;
  constexpr std::array<std::string_view, 6> kSteps{"", "PP", "PPPP", "PPPPTTT", "PPPPTTTPPPTT", "PPPPTTTTPT"};
  for (const std::string_view steps : kSteps) {
    SCOPED_TRACE(std::string(steps));
    Trace trace;
    oxf::OMThread worker("worker", 0, 0, kCapacity);
    Recorder a("a", trace, &worker);
    a.startBehavior();
    int posted = 0;
    std::size_t queued = 0;
    auto takeOne = [&] {
      OMEvent* ev = worker.takeEvent();
      if (ev == nullptr) return false;
      worker.dispatchEvent(ev);
      return true;
    };
    for (const char step : steps) {
      if (step == 'P') {
        ASSERT_TRUE(a.send(new evValue(kNumbered, posted++)));
        ++queued;
      } else {
        ASSERT_TRUE(takeOne());
        --queued;
      }
    }
    worker.prepareQueueing();
    worker.prepareQueueing();
    EXPECT_EQ(worker.isQueueEmpty(), queued == 0);
    std::size_t room = 0;
    for (;;) {
      auto* ev = new evValue(kNumbered, posted);
      if (!a.send(ev)) {
        delete ev;
        break;
      }
      ++posted;
      ++room;
    }
    EXPECT_EQ(room, kCapacity - queued);
    while (takeOne()) {
    }
    EXPECT_TRUE(worker.isQueueEmpty());
    std::vector<std::string> expected;
    for (int i = 0; i < posted; ++i) expected.push_back("a:" + std::to_string(i));
    EXPECT_EQ(trace.take(), expected);
  }
}

TEST_F(ThreadRuntime, PostsFromManyThreadsAtOnceLoseNothingAndKeepEachSendersOrder) {
  // Fibers take turns: a sender that retries in a loop would never let
  // the receiver run.
  if (oxf::VirtualClock::cooperativeThreads()) GTEST_SKIP() << "about OS threads at once";
  constexpr int kSenders = 6;
  constexpr int kPerSender = 1500;
  struct Sink : oxf::OMReactive {
    using OMReactive::OMReactive;
    TakeEventStatus handleEvent(OMEvent& ev) override {
      const int v = static_cast<evValue&>(ev).value;
      const int sender = v / kPerSender, seq = v % kPerSender;
      if (seq != next[sender]) ++outOfOrder;
      next[sender] = seq + 1;
      ++taken;
      return oxf::eEventConsumed;
    }
    int next[kSenders] = {};
    int outOfOrder = 0;
    int taken = 0;
  };
  oxf::OMThread worker("sink", 0, 0, 64);  // small: senders must meet a full queue
  worker.start();
  Sink sink(&worker);
  sink.startBehavior();
  std::atomic<int> refusals{0};
  std::vector<std::unique_ptr<oxf::OMOSThread>> senders;
  for (int s = 0; s < kSenders; ++s) {
    senders.push_back(std::make_unique<oxf::OMOSThread>(
        [&, s] {
          for (int i = 0; i < kPerSender; ++i) {
            auto* ev = new evValue(kNumbered, s * kPerSender + i);
            while (!sink.send(ev)) {
              ++refusals;
              ::sched_yield();
            }
          }
        },
        "sender" + std::to_string(s)));
  }
  for (auto& t : senders) t->start();
  for (auto& t : senders) t->join();
  oxf::VirtualClock::drain();
  EXPECT_EQ(sink.taken, kSenders * kPerSender);
  EXPECT_EQ(sink.outOfOrder, 0);
}

TEST_F(ThreadRuntime, ThreadHasItsNameIdAndLogicalPriority) {
  if (oxf::VirtualClock::cooperativeThreads()) GTEST_SKIP() << "the kernel's view of an OS thread";
  oxf::OMThread worker("CUICSimNG1MGR_thread", -1);
  EXPECT_EQ(worker.getOsThreadId(), 0u);
  worker.start();
  oxf::VirtualClock::drain();
  const std::uint32_t tid = worker.getOsThreadId();
  EXPECT_NE(tid, 0u);
  EXPECT_NE(tid, oxf::OMThread::getCurrentOsThreadId());
  std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  EXPECT_EQ(name, "CUICSimNG1MGR_t");
  EXPECT_EQ(worker.getPriority(), -1);
  worker.setPriority(-15);
  EXPECT_EQ(worker.getPriority(), -15) << "the machine's level is kept as given";
}

// Owners of threads key their tables by the OS id right after the start, so
// the id must never be 0 once `start` has returned.
TEST_F(ThreadRuntime, OsIdIsKnownAsSoonAsStartReturns) {
  constexpr int kThreads = 16;
  std::vector<std::unique_ptr<oxf::OMThread>> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<oxf::OMThread>("t" + std::to_string(i)));
    ASSERT_TRUE(threads.back()->start());
    EXPECT_NE(threads.back()->getOsThreadId(), 0u) << "thread " << i;
  }
  oxf::VirtualClock::drain();
}

TEST(MainThread, IsOneNamedInstanceWithRoomForStartUpRegistrations) {
  oxf::OMThread& main = oxf::OMThread::getMainThread();
  EXPECT_EQ(&main, &oxf::OMThread::getMainThread());
  EXPECT_EQ(main.getName(), "mainThread");
  EXPECT_GE(main.getQueueSize(), 256u);
  struct Plain : oxf::OMReactive {} r;
  EXPECT_EQ(r.getReactiveThread(), &main);
}

TEST_F(ThreadRuntime, ThreadEndsAfterTheEventsQueuedBeforeAndCanStartAgain) {
  Trace trace;
  oxf::OMThread worker("worker");
  Recorder a("a", trace, &worker);
  a.startBehavior();
  worker.start();
  ASSERT_TRUE(a.send(new evValue(kNumbered, 1)));
  worker.end();
  EXPECT_FALSE(worker.isRunning());
  EXPECT_EQ(trace.take(), (std::vector<std::string>{"a:1"}));
  ASSERT_TRUE(worker.start());
  ASSERT_TRUE(a.send(new evValue(kNumbered, 2)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace.take(), (std::vector<std::string>{"a:2"}));
}

// A thread that is also a statechart and runs its own, re-entrant loop from
// the public steps: a handler waits inside a nested loop for a "message"
// event, while the thread goes on dispatching everything else.
constexpr oxf::OMEventId kModal = 210;
constexpr oxf::OMEventId kMessage = 211;
constexpr oxf::OMEventId kNote = 212;

class CLoopThread;
class CLoopThread_running final : public oxf::OMLeafState {
 public:
  CLoopThread_running(CLoopThread& t, oxf::OMOrState& p) : OMLeafState("running", p), t_(t) {}
  TakeEventStatus handle(OMEvent& ev) override;

 private:
  CLoopThread& t_;
};

class CLoopThread : public oxf::OMThread, public oxf::OMReactive {
 public:
  explicit CLoopThread(Trace& trace) : OMThread("LoopThread"), OMReactive(this), trace(trace) {
    startBehavior();
  }
  ~CLoopThread() override { end(); }

  bool queueEvent(OMEvent* ev) noexcept override {
    ++queued;
    return OMThread::queueEvent(ev);
  }

  // Runs the loop until a message arrives for `out` (or, without `out`, until
  // the thread ends). The first end-of-thread event a call sees goes to the
  // back of the queue, so what was queued before it still runs.
  void execute(int* out) {
    int ends = 0;
    for (;;) {
      OMEvent* ev = takeEvent();
      if (ev == nullptr) {
        waitForEvent();
        continue;
      }
      if (isEndOfThreadEvent(ev)) {
        if (++ends == 2) return;
        endThread();
        continue;
      }
      const bool message = ev->getId() == kMessage;
      if (message && out != nullptr) *out = static_cast<evValue*>(ev)->value;
      dispatchEvent(ev);
      if (message && out != nullptr) return;
    }
  }

  Trace& trace;
  std::atomic<int> queued{0};
  oxf::OMComponentState root{*this, "CLoopThread"};
  CLoopThread_running running{*this, root};

 protected:
  void run() override { execute(nullptr); }
};

TakeEventStatus CLoopThread_running::handle(OMEvent& ev) {
  switch (ev.getId()) {
    case kModal: {
      t_.trace.add("modal begins");
      int got = 0;
      t_.execute(&got);
      t_.trace.add("modal got " + std::to_string(got));
      return oxf::eEventConsumed;
    }
    case kMessage:
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

TEST_F(ThreadRuntime, ThreadThatIsAlsoAStatechartRunsItsOwnReentrantLoop) {
  Trace trace;
  CLoopThread loop(trace);
  Recorder other("other", trace, &loop);
  other.startBehavior();
  loop.start();
  ASSERT_TRUE(loop.send(new OMEvent(kModal)));
  ASSERT_TRUE(other.send(new evValue(kNote, 1)));
  ASSERT_TRUE(loop.send(new evValue(kMessage, 7)));
  ASSERT_TRUE(other.send(new evValue(kNote, 2)));
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace.take(),
            (std::vector<std::string>{"modal begins", "other:1", "modal got 7", "other:2"}));
  EXPECT_EQ(loop.queued, 4) << "every post went through the overridden queueing";
  ASSERT_TRUE(other.send(new evValue(kNote, 3)));
  loop.end();
  EXPECT_EQ(trace.take(), (std::vector<std::string>{"other:3"}));
}

}  // namespace
}  // namespace om_thread_test
