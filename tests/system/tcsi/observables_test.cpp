// Observables: the reports of values and statecharts, the registry's lists,
// and the ring of the method invocation trace.
#include "system/tcsi/observables_admin.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/oxf/om_state.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "system/tcsi/trace_source.h"

namespace {

TCSI::CTraceSource& umsSource() {
  static TCSI::CTraceSource source("UMS", TCSI::eTraceWarning);
  return source;
}

// The reports written by one of the registry's write operations.
template <class F>
std::string report(F&& write) {
  std::string bytes;
  {
    SERI::CBinaryBufferWriter w(bytes);
    write(TCSI::CObservablesAdmin::instance(), w);
  }
  return bytes;
}

class Observables : public ::testing::Test {
 protected:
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
  r.readULong(hash).readString(name).readChar(tag).readBool(bv);
  EXPECT_EQ(name, "b");
  EXPECT_EQ(tag, 0);
  EXPECT_TRUE(bv);
}

TEST_F(Observables, DestroyedObservableIsNoLongerReported) {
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
  CWatched() : OMReactive(nullptr) {}
  oxf::OMComponentState root{*this, "CWatched"};
  oxf::OMLeafState idle{"idle", root};
};

TEST_F(Observables, ReactiveNotStartedReportsNoThreadNoNameAndNotStarted) {
  CWatched watched;
  const std::string bytes = report([](auto& admin, auto& w) { admin.writeReactives(w); });
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t thread = 1;
  std::string name;
  std::string state;
  r.readULong(thread).readString(name).readString(state);
  EXPECT_EQ(thread, 0u);
  EXPECT_EQ(name, "???");
  EXPECT_EQ(state, "not started");
}

TEST_F(Observables, StartedReactiveReportsItsActiveState) {
  CWatched watched;
  ASSERT_TRUE(watched.startBehavior());
  const std::string bytes = report([](auto& admin, auto& w) { admin.writeReactives(w); });
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t thread = 0;
  std::string name;
  std::string state;
  r.readULong(thread).readString(name).readString(state);
  EXPECT_EQ(name, "class (anonymous namespace)::CWatched")
      << "the readable type name stands in for a missing name";
  EXPECT_NE(state.find("CWatched_idle"), std::string::npos) << state;
}

TEST(MethodInvocationTrace, KeepsTheLastThirtyTwoTexts) {
  TCSI::CMethodInvocationTrace& trace = TCSI::CMethodInvocationTrace::instance();
  EXPECT_STREQ(trace.getCaller(5), "Undefined");
  TCSI::recordMethodInvocation("a");
  TCSI::recordMethodInvocation("b");
  TCSI::recordMethodInvocation("c");
  EXPECT_STREQ(trace.getCaller(1), "b");
  EXPECT_STREQ(trace.getCaller(2), "a");
  EXPECT_STREQ(trace.getCaller(0), "b") << "depth 0 counts as 1";
  EXPECT_STREQ(trace.getCaller(32), "c");
  EXPECT_STREQ(trace.getCaller(33), "b");
}

}  // namespace
