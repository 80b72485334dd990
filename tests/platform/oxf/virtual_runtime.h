// Test support: the runtime on the virtual clock, and small helpers shared by
// the runtime's tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"

namespace oxftest {

// Virtual clock on, runtime initialised and its main thread running.
class VirtualRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    oxf::OXF::start();
  }
  void TearDown() override {
    oxf::OXF::end();
    oxf::VirtualClock::disable();
  }
};

// A list of steps that any thread may append to; read after a drain.
class Trace {
 public:
  void add(std::string s) {
    std::lock_guard lk(m_);
    steps_.push_back(std::move(s));
  }
  std::vector<std::string> take() {
    std::lock_guard lk(m_);
    return std::exchange(steps_, {});
  }

 private:
  std::mutex m_;
  std::vector<std::string> steps_;
};

// An event with an int payload.
struct evValue : oxf::OMEvent {
  evValue(oxf::OMEventId id, int v) : OMEvent(id), value(v) {}
  int value;
};

// An event that counts its destructions.
struct evCounted : oxf::OMEvent {
  static inline std::atomic<int> destroyed{0};
  explicit evCounted(oxf::OMEventId id) : OMEvent(id) {}
  ~evCounted() override { ++destroyed; }
};

// A reactive that notes, for each event it takes, its id and whether its
// thread's queue held nothing behind it: a thread woken once for a burst
// finds the rest of the burst queued.
class QueueLooker final : public oxf::OMReactive {
 public:
  struct Taken {
    oxf::OMEventId id;
    bool queueEmptyBehind;
    bool operator==(const Taken&) const = default;
  };
  explicit QueueLooker(oxf::OMThread& thread) : OMReactive(&thread), thread_(thread) { (void)startBehavior(); }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    std::lock_guard lk(m_);
    taken_.push_back({ev.getId(), thread_.isQueueEmpty()});
    return oxf::eEventConsumed;
  }
  // Read after a drain.
  std::vector<Taken> taken() {
    std::lock_guard lk(m_);
    return taken_;
  }

 private:
  oxf::OMThread& thread_;
  std::mutex m_;
  std::vector<Taken> taken_;
};

}  // namespace oxftest
