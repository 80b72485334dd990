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

}  // namespace oxftest
