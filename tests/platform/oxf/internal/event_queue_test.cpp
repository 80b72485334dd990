// The wait of a framework thread that watches a descriptor beside its event
// queue: posts and data on the descriptor in every order, while it sleeps or
// while it is busy; the rest test on virtual time; the end of the thread
// while it waits. The wake-ups a batch holds back while one thread posts a
// burst.
#include "platform/oxf/internal/event_queue.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/oxf/internal/wake_batch.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "platform/oxf/virtual_runtime.h"

namespace event_queue_test {
namespace {

using oxftest::Trace;

constexpr oxf::OMEventId kWatch = 300;
constexpr oxf::OMEventId kStopWatching = 301;
constexpr oxf::OMEventId kNumber = 302;
constexpr oxf::OMEventId kHold = 303;

// A reactive on the watching thread: sets and ends the watch in its steps,
// traces the numbers posted to it and each call of the watch, in which it
// reads what the descriptor holds.
class CWatcher final : public oxf::OMReactive {
 public:
  CWatcher(oxf::OMThread& thread, int fd, Trace& trace)
      : OMReactive(&thread), thread_(thread), fd_(fd), trace_(trace) {
    (void)startBehavior();
  }
  void post(oxf::OMEventId id, int value = 0) { ASSERT_TRUE(send(new oxftest::evValue(id, value))); }
  // Holds the thread in a step until `letGo`.
  std::atomic<bool> held{false};
  std::atomic<bool> letGo{false};
  // Whether the watch sets itself again after each call.
  bool again = false;

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    switch (ev.getId()) {
      case kWatch:
        EXPECT_TRUE(thread_.watchReadable(fd_, &CWatcher::readable, this));
        break;
      case kStopWatching:
        thread_.stopWatching(this);
        break;
      case kNumber:
        trace_.add("event " + std::to_string(static_cast<oxftest::evValue&>(ev).value));
        break;
      case kHold:
        held = true;
        while (!letGo.load()) std::this_thread::yield();
        break;
      default:
        return oxf::eEventNotConsumed;
    }
    return oxf::eEventConsumed;
  }

 private:
  static void readable(void* context) noexcept {
    auto* self = static_cast<CWatcher*>(context);
    EXPECT_EQ(oxf::OMThread::getCurrentThread(), &self->thread_) << "the watch is served on its thread";
    std::array<char, 64> bytes{};
    const ssize_t n = ::recv(self->fd_, bytes.data(), bytes.size(), MSG_DONTWAIT);
    self->trace_.add(n > 0 ? "readable " + std::string(bytes.data(), static_cast<std::size_t>(n))
                           : std::string("readable, nothing"));
    if (self->again) (void)self->thread_.watchReadable(self->fd_, &CWatcher::readable, self);
  }

  oxf::OMThread& thread_;
  const int fd_;
  Trace& trace_;
};

class WatchingQueue : public oxftest::VirtualRuntime {
 protected:
  void SetUp() override {
    VirtualRuntime::SetUp();
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds_.data()), 0);
    // A thread that waits for a descriptor is an OS thread of its own, also
    // while the others are cooperative.
    thread_.keepNative();
    ASSERT_TRUE(thread_.start());
    watcher_ = std::make_unique<CWatcher>(thread_, fds_[0], trace_);
  }
  void TearDown() override {
    thread_.end();
    watcher_.reset();
    (void)::close(fds_[0]);
    (void)::close(fds_[1]);
    VirtualRuntime::TearDown();
  }
  // The far end writes.
  void write(const std::string& bytes) {
    ASSERT_EQ(::send(fds_[1], bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
  }

  std::array<int, 2> fds_{-1, -1};
  oxf::OMThread thread_{"Watching"};
  Trace trace_;
  std::unique_ptr<CWatcher> watcher_;
};

using Texts = std::vector<std::string>;

// Each step: one thing done to the sleeping (or, between 'h' and 'g', busy)
// thread, then a drain, then what the thread has traced since the step
// before. 'w' watch, 's' stop watching, 'p' a post, 'd' data, 'h' hold the
// thread in a step, 'g' let it go.
struct SOrderCase {
  const char* name;
  const char* steps;
  std::vector<Texts> traced;
};

TEST_F(WatchingQueue, PostsAndDataAreTakenInEveryOrderAndTheWatchEndsAtItsCall) {
  const std::vector<SOrderCase> cases{
      {"a post while it waits", "wpd", {{}, {"event 1"}, {"readable d2"}}},
      {"data while it waits", "wdp", {{}, {"readable d1"}, {"event 2"}}},
      {"data before the wait", "dwp", {{}, {"readable d0"}, {"event 2"}}},
      {"data after the watch has had its call", "wdd", {{}, {"readable d1"}, {}}},
      {"a post and data at once", "whpdg", {{}, {}, {}, {}, {"event 2", "readable d3"}}},
      {"data and a post at once", "whdpg", {{}, {}, {}, {}, {"event 3", "readable d2"}}},
      {"a stopped watch", "wsdp", {{}, {}, {}, {"event 3"}}},
  };
  for (const SOrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string steps = c.steps;
    ASSERT_EQ(steps.size(), c.traced.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
      const int n = static_cast<int>(i);
      switch (steps[i]) {
        case 'w': watcher_->post(kWatch); break;
        case 's': watcher_->post(kStopWatching); break;
        case 'p': watcher_->post(kNumber, n); break;
        case 'd': write("d" + std::to_string(n)); break;
        case 'h':
          watcher_->letGo = false;
          watcher_->post(kHold);
          while (!watcher_->held.load()) std::this_thread::yield();
          break;
        case 'g':
          watcher_->held = false;
          watcher_->letGo = true;
          break;
        default: FAIL() << steps[i];
      }
      // A held thread is busy: no drain until it is let go.
      if (steps[i] != 'h' && (steps.find('h') == std::string::npos || i >= steps.find('g'))) {
        oxf::VirtualClock::drain();
      }
      EXPECT_EQ(trace_.take(), c.traced[i]) << "after step " << i;
    }
    // What a case left unread goes, and so does its watch.
    watcher_->post(kStopWatching);
    oxf::VirtualClock::drain();
    std::array<char, 64> rest{};
    while (::recv(fds_[0], rest.data(), rest.size(), MSG_DONTWAIT) > 0) {
    }
    (void)trace_.take();
  }
}

// A drain comes to rest only once the thread has taken the data waiting on
// its descriptor, as it does for a post waiting in its queue: the thread
// wakes by itself, and the rest test must not take it for idle meanwhile.
TEST_F(WatchingQueue, ADrainAfterDataOnTheWatchedDescriptorSeesItTaken) {
  watcher_->again = true;
  watcher_->post(kWatch);
  oxf::VirtualClock::drain();
  for (int i = 0; i < 300; ++i) {
    write("x");
    oxf::VirtualClock::drain();
    ASSERT_EQ(trace_.take(), Texts{"readable x"}) << "round " << i;
    watcher_->post(kNumber, i);
    oxf::VirtualClock::drain();
    ASSERT_EQ(trace_.take(), Texts{"event " + std::to_string(i)}) << "round " << i;
  }
}

// The watching sleep is woken through its descriptor: a batch holds that
// wake-up as it holds the others (the thread is native, also while the
// others are cooperative).
TEST_F(WatchingQueue, ABurstInABatchWakesItOnceWhenTheBatchEnds) {
  watcher_->post(kWatch);
  oxf::VirtualClock::drain();
  {
    const oxf::internal::WakeBatch batch;
    watcher_->post(kNumber, 1);
    watcher_->post(kNumber, 2);
    EXPECT_EQ(batch.held(), 1U);
  }
  oxf::VirtualClock::drain();
  EXPECT_EQ(trace_.take(), (Texts{"event 1", "event 2"}));
}

TEST_F(WatchingQueue, TheThreadEndsWhileItWaitsOnBoth) {
  watcher_->post(kWatch);
  oxf::VirtualClock::drain();
  thread_.end();
  EXPECT_FALSE(thread_.isRunning());
  write("late");
  oxf::VirtualClock::drain();
  EXPECT_TRUE(trace_.take().empty()) << "an ended thread's watch is not served";
}

class WakeBatchOfPosts : public oxftest::VirtualRuntime {};

constexpr oxf::OMEventId kBurst = 304;

TEST_F(WakeBatchOfPosts, EachSleepingThreadIsWokenOnceWhenTheOutermostBatchEnds) {
  oxf::OMThread a("A");
  oxf::OMThread b("B");
  ASSERT_TRUE(a.start());
  ASSERT_TRUE(b.start());
  oxftest::QueueLooker onA(a);
  oxftest::QueueLooker onB(b);
  oxf::VirtualClock::drain();  // both asleep on their queues
  {
    const oxf::internal::WakeBatch outer;
    {
      const oxf::internal::WakeBatch inner;
      EXPECT_EQ(oxf::internal::WakeBatch::current(), &outer) << "the outermost batch holds";
      EXPECT_TRUE(onA.send(new oxf::OMEvent(kBurst)));
      EXPECT_TRUE(onA.send(new oxf::OMEvent(kBurst + 1)));
      EXPECT_EQ(inner.held(), 0U);
    }
    EXPECT_TRUE(onB.send(new oxf::OMEvent(kBurst + 2)));
    // An OS thread's wake-up waits for the batch's end; a fiber is put on the
    // ready list at once and runs only in the drain.
    EXPECT_EQ(outer.held(), oxf::VirtualClock::cooperativeThreads() ? 0U : 2U);
  }
  EXPECT_EQ(oxf::internal::WakeBatch::current(), nullptr);
  oxf::VirtualClock::drain();
  using Taken = oxftest::QueueLooker::Taken;
  EXPECT_EQ(onA.taken(), (std::vector<Taken>{{kBurst, false}, {kBurst + 1, true}}));
  EXPECT_EQ(onB.taken(), (std::vector<Taken>{{kBurst + 2, true}}));
}

}  // namespace
}  // namespace event_queue_test
