// Observables: the reports of values and statecharts, the registry's lists,
// and the ring of the method invocation trace.
#include "system/tcsi/observables_admin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/oxf/om_state.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/trace_source.h"

namespace observables_test {
namespace {

// One source for the whole process: as a function-local static it outlives the observables that
// refer to it, and its hash stays the same between tests.
TCSI::CTraceSource& umsSource() {
  static TCSI::CTraceSource source("UMS", TCSI::eTraceWarning);
  return source;
}

// The reports written by one of the registry's write operations.
template <class F>
std::string report(F&& write) {
  std::string bytes;
  {
    // The inner scope destroys the writer before `bytes` is returned, so the result also holds
    // whatever the writer delivers as late as its destructor.
    SERI::CBinaryBufferWriter w(bytes);
    write(TCSI::CObservablesAdmin::instance(), w);
  }
  return bytes;
}

// The first reactive's report: its thread, its name and its state.
struct CReactiveReport {
  // Starts at a value other than 0, because 0 is what a reactive without a thread reports; a read
  // that failed would not pass for it.
  std::uint32_t thread = 0xFFFFFFFF;
  std::string name;
  std::string state;
};
CReactiveReport firstReactiveReport() {
  const std::string bytes = report([](auto& admin, auto& w) { admin.writeReactives(w); });
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  CReactiveReport first;
  // The reads must follow the order of writing: thread, name, state. Reports of further reactives
  // would stay unread behind these.
  r.readULong(first.thread).readString(first.name).readString(first.state);
  return first;
}

class Observables : public ::testing::Test {
 protected:
  // Each test gets a registry of its own. The observables are locals of the test bodies, so they
  // are created after it and are gone before TearDown destroys it.
  void SetUp() override { TCSI::CObservablesAdmin::create(); }
  void TearDown() override { TCSI::CObservablesAdmin::destroyInstance(); }
};

TEST_F(Observables, LongReportsHashNameTagAndValue) {
  TCSI::CObservableLong speed("speed", umsSource(), -5);
  const std::string bytes =
      report([](auto& admin, auto& w) { admin.writeValues(w); });
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t hash = 0;
  std::string name;
  char tag = 0;
  std::int32_t value = 0;
  // The tag tells a reader which type comes next: 7 a long here, 6 a float and 0 a bool in the
  // test below.
  r.readULong(hash).readString(name).readChar(tag).readLong(value);
  EXPECT_EQ(hash, umsSource().getHash());
  EXPECT_EQ(name, "speed");
  EXPECT_EQ(tag, 7);
  EXPECT_EQ(value, -5);
  EXPECT_EQ(r.getRemaining(), 0);
}

TEST_F(Observables, FloatAndBoolCarryTheirTagsAndFollowEachOtherInOrder) {
  TCSI::CObservableFloat f("f", umsSource(), 1.5f);
  TCSI::CObservableBool b("b", umsSource(), true);
  const std::string bytes = report([](auto& admin, auto& w) { admin.writeValues(w); });
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t hash = 0;
  std::string name;
  char tag = 0;
  float fv = 0;
  bool bv = false;
  r.readULong(hash).readString(name).readChar(tag).readFloat(fv);
  EXPECT_EQ(name, "f");
  EXPECT_EQ(tag, 6);
  EXPECT_EQ(fv, 1.5f);
  // Nothing separates two reports, so this read starts right where the float ended, and the one
  // for `b` follows as it was constructed second.
  r.readULong(hash).readString(name).readChar(tag).readBool(bv);
  EXPECT_EQ(name, "b");
  EXPECT_EQ(tag, 0);
  EXPECT_TRUE(bv);
}

TEST_F(Observables, DestroyedObservableIsNoLongerReported) {
  // Created on the heap so that it can be destroyed ahead of `kept`, which was registered after
  // it.
  auto* gone = new TCSI::CObservableLong("gone", umsSource(), 1);
  TCSI::CObservableLong kept("kept", umsSource(), 2);
  delete gone;
  const std::string bytes = report([](auto& admin, auto& w) { admin.writeValues(w); });
  EXPECT_EQ(bytes.find("gone"), std::string::npos);
  EXPECT_NE(bytes.find("kept"), std::string::npos);
}

TEST_F(Observables, NothingInTheThirdListWritesNothing) {
  TCSI::CObservableLong value("v", umsSource(), 2);
  EXPECT_EQ(report([](auto& admin, auto& w) { admin.writeOthers(w); }), "");
}

class CWatched final : public TCSI::CObservableReactive {
 public:
  // OMReactive is a virtual base, so the most derived class has to initialise it; here it gets no
  // thread.
  CWatched() : OMReactive(nullptr) {}
  // Must stay ahead of `idle`, which takes it as its parent; members are initialised in the order
  // they are declared.
  oxf::OMComponentState root{*this, "CWatched"};
  oxf::OMLeafState idle{"idle", root};
};

TEST_F(Observables, ReactiveNotStartedReportsNoThreadNoNameAndNotStarted) {
  CWatched watched;
  const CReactiveReport watchedReport = firstReactiveReport();
  EXPECT_EQ(watchedReport.thread, 0u);
  EXPECT_EQ(watchedReport.name, "???");
  EXPECT_EQ(watchedReport.state, "not started");
}

TEST_F(Observables, StartedReactiveReportsItsActiveState) {
  CWatched watched;
  ASSERT_TRUE(watched.startBehavior());
  const CReactiveReport watchedReport = firstReactiveReport();
  EXPECT_EQ(watchedReport.name, "class observables_test::(anonymous namespace)::CWatched")
      << "the readable type name stands in for a missing name";
  // The state's text joins the names from the root down with an underscore: root "CWatched" and
  // leaf "idle" give "CWatched_idle".
  EXPECT_NE(watchedReport.state.find("CWatched_idle"), std::string::npos) << watchedReport.state;
}

// Flips between two states on its own thread at every event.
class CFlipping final : public TCSI::CObservableReactive {
 public:
  static constexpr oxf::OMEventId kFlip = 4800;
  explicit CFlipping(oxf::OMThread& thread) : OMReactive(&thread), CObservableReactive("flipping") {}

  class CState final : public oxf::OMLeafState {
   public:
    // Takes a reference to the pointer, not its value: `toB` is still null when `a` is built, and
    // the state reads it when an event arrives.
    CState(CFlipping& owner, const char* name, oxf::OMOrState& parent, oxf::OMState*& other)
        : OMLeafState(name, parent), owner_(owner), other_(other) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
      // Other events are left unconsumed, so just kFlip moves the statechart.
      if (ev.getId() != kFlip) return oxf::eEventNotConsumed;
      return owner_.transition(*other_);
    }

   private:
    CFlipping& owner_;
    oxf::OMState*& other_;
  };

  oxf::OMComponentState root{*this, "CFlipping"};
  oxf::OMState* toB = nullptr;
  oxf::OMState* toA = nullptr;
  CState a{*this, "a", root, toB};
  CState b{*this, "b", root, toA};
};

// The host monitor reads the reports on its own thread while the
// statecharts change state on theirs.
TEST_F(Observables, AReactiveIsReportedWhileItChangesStateOnItsOwnThread) {
  oxf::VirtualClock::Scope virtualTime;
  ASSERT_TRUE(oxf::OXF::initialize());
  {
    oxf::OMThread thread("flipping");
    thread.start();
    CFlipping flipping(thread);
    // Both targets must be set before events come in, since the states dereference them without a
    // null check.
    flipping.toB = &flipping.b;
    flipping.toA = &flipping.a;
    ASSERT_TRUE(flipping.startBehavior());
    std::atomic<bool> done{false};
    std::thread flipper([&] {
      for (int i = 0; i < 2000; ++i) {
        auto* flip = new oxf::OMEvent(CFlipping::kFlip);
        // If the event is not accepted, it still belongs to this thread and has to be freed here.
        if (!flipping.send(flip)) delete flip;
      }
      done = true;
    });
    int reports = 0;
    // Reads on for as long as events are being sent, so that reports and transitions overlap, and
    // makes at least 50 reports even if the sender is done early.
    while (!done || reports < 50) {
      const CReactiveReport flippingReport = firstReactiveReport();
      EXPECT_EQ(flippingReport.thread, thread.getOsThreadId());
      EXPECT_EQ(flippingReport.name, "flipping");
      // Between leaving one state and entering the next no state is active.
      EXPECT_TRUE(flippingReport.state == "CFlipping_a" || flippingReport.state == "CFlipping_b" ||
                  flippingReport.state == "not started")
          << flippingReport.state;
      ++reports;
    }
    flipper.join();
    // The join ends the sending, not the handling. Draining comes before the last read because
    // that one no longer accepts the gap between two states.
    oxf::VirtualClock::drain();
    const std::string atRest = firstReactiveReport().state;
    EXPECT_TRUE(atRest == "CFlipping_a" || atRest == "CFlipping_b") << atRest;
    // Called while `flipping` still exists; the end of the block then destroys `flipping` first
    // and the thread object after it.
    thread.end();
  }
  oxf::OXF::end();
}

TEST(MethodInvocationTrace, KeepsTheLastThirtyTwoTexts) {
  TCSI::CMethodInvocationTrace& trace = TCSI::CMethodInvocationTrace::instance();
  // Expects a place not yet written, so it has to run before the recordings below; the trace is
  // one instance for the process.
  EXPECT_STREQ(trace.getCaller(5), "Undefined");
  TCSI::recordMethodInvocation("a");
  TCSI::recordMethodInvocation("b");
  TCSI::recordMethodInvocation("c");
  EXPECT_STREQ(trace.getCaller(1), "b");
  EXPECT_STREQ(trace.getCaller(2), "a");
  EXPECT_STREQ(trace.getCaller(0), "b") << "depth 0 counts as 1";
  // With 32 places the depth wraps: 32 comes round to the newest text, "c", and 33 to the one
  // before it, "b", the same as depth 1.
  EXPECT_STREQ(trace.getCaller(32), "c");
  EXPECT_STREQ(trace.getCaller(33), "b");
}

}  // namespace
}  // namespace observables_test
