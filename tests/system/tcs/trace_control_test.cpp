// The trace controller on virtual time with a host double: where lines go
// before and after the 2000 ms wait for the host, the log file beside them,
// the monitor commands and the assertion reports, also those the OS layer
// makes.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/os_thread.h"
#include "platform/os/system_path.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/buffer_readers.h"
#include "system/tcs/log_decoder.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "support/assertion_catcher.h"
#include "support/recording_os_services.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_writers.h"
#include "tcs_fixture.h"

namespace {

using oxf::VirtualClock;
using vyxtest::message;

TCSI::CTraceSource& testSource() {
  static TCSI::CTraceSource source("TST", TCSI::eTraceWarning);
  return source;
}
TCSI::CTraceSource& otherSource() {
  static TCSI::CTraceSource source("OTH", TCSI::eTraceWarning);
  return source;
}

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
std::string text(const std::string& t) {
  return std::string(1, static_cast<char>(t.size() & 0xFF)) + std::string(1, static_cast<char>(t.size() >> 8)) + t;
}

std::uint32_t firstWord(const std::string& bytes) {
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t word = 0xFFFFFFFF;
  r.readULong(word);
  return word;
}

std::vector<TCSI::TraceLogEntry> decode(const std::string& bytes) {
  std::vector<TCSI::TraceLogEntry> entries;
  TCS::decodeTraceLog(bytes.data(), static_cast<std::int32_t>(bytes.size()),
                      [](std::uint32_t h) { return h == testSource().getHash() ? "TST" : "?"; },
                      [](std::uint32_t) { return "T"; }, entries);
  return entries;
}

// Keeps a framework thread busy: an event to it blocks that thread in its
// handler, on a flag, until the test lets it go, or for a time (then ending
// the thread lets it go as well).
class CBusyThread final : public oxf::OMReactive {
 public:
  static constexpr oxf::OMEventId kOccupy = 4711;
  explicit CBusyThread(oxf::OMThread* thread, std::int32_t forMs = -1)
      : OMReactive(thread), forMs_(forMs) {
    (void)startBehavior();
  }
  ~CBusyThread() override { release(); }
  void occupy() {
    (void)send(new oxf::OMEvent(kOccupy));
    VirtualClock::drain();
  }
  void release() {
    gate_.signal();
    VirtualClock::drain();
  }

  class Waiting final : public oxf::OMLeafState {
   public:
    Waiting(CBusyThread& b, oxf::OMOrState& parent) : OMLeafState("waiting", parent), b_(b) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
      if (ev.getId() != kOccupy) return oxf::eEventNotConsumed;
      if (b_.forMs_ < 0) {
        b_.gate_.wait();
      } else {
        (void)b_.gate_.wait(b_.forMs_);
      }
      return oxf::eEventConsumed;
    }

   private:
    CBusyThread& b_;
  };
  oxf::OMComponentState root{*this, "CBusyThread"};
  Waiting waiting{*this, root};

 private:
  const std::int32_t forMs_;
  oxf::OMOSEventFlag gate_;
};

// Runs an action on a framework thread of its own and tells when it is done.
class CCaller {
 public:
  template <class F>
  explicit CCaller(F action)
      : thread_([this, action] {
          action();
          done_ = true;
        },
        "caller") {
    thread_.start();
    VirtualClock::drain();
  }
  ~CCaller() {
    // A caller that a failed check left waiting is let go by time.
    for (int i = 0; i < 50 && !done_; ++i) VirtualClock::advance(100);
    thread_.join();
  }
  bool done() const { return done_; }

 private:
  std::atomic<bool> done_{false};
  oxf::OMOSThread thread_;
};

// An observable statechart that is never started.
class CWatched final : public TCSI::CObservableReactive {
 public:
  CWatched() : OMReactive(nullptr) {}
  oxf::OMComponentState root{*this, "CWatched"};
  oxf::OMLeafState idle{"idle", root};
};

class TraceControl : public vyxtest::TraceControlFixture {
 protected:
  void SetUp() override {
    // The sources exist before any level command walks the list.
    (void)testSource();
    (void)otherSource();
    TraceControlFixture::SetUp();
  }
  void traceWarning(const char* what) {
    TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault)->writeCString(what);
  }
  void drainLog() {
    mgr_->getController()->send(new TCS::evTCSDrain);
    VirtualClock::drain();
  }
  void connect() {
    monitorPort().receive(message([](auto& w) { w.writeULong(5); }));
    VirtualClock::drain();
  }
};

TEST_F(TraceControl, LinesGoToTheTracePortDuringTheFirstTwoSecondsAsLittleEndianRecords) {
  start();
  ASSERT_TRUE(mgr_->getController()->isConnected());
  VirtualClock::advance(1000);
  traceWarning("hello");
  const std::vector<std::string> sent = tracePort().sent();
  ASSERT_EQ(sent.size(), 1u);
  const std::string expected = le32(testSource().getHash()) + std::string{3, 1} +
                               le32(osl::currentOsThreadId()) + '\x04' + text("1.000 ") + '\x04' +
                               text("hello") + '\x0b';
  EXPECT_EQ(sent[0], expected);
  EXPECT_TRUE(lines().empty()) << "standard output waits for the host's silence";
}

TEST_F(TraceControl, WithoutHostItSettlesAfterTwoSecondsResetsLevelsAndPrints) {
  TCS::CTraceController& controller = start();
  testSource().setLevel(TCSI::eTraceInfo);
  VirtualClock::advance(1990);
  EXPECT_TRUE(controller.isConnected());
  VirtualClock::advance(20);
  EXPECT_FALSE(controller.isConnected());
  EXPECT_EQ(testSource().getLevel(), TCSI::eTraceWarning) << "levels go back to their defaults";
  traceWarning("now printed");
  EXPECT_EQ(lines(), std::vector<std::string>{"TST/Warning/Default> now printed\n"});
  EXPECT_TRUE(tracePort().sent().empty());
}

TEST_F(TraceControl, LogFileHoldsTheSameRecordsAsTheHostAfterTheSyncRecord) {
  start();
  traceWarning("kept");
  EXPECT_EQ(root_->read("logData.log"), "") << "nothing is written before the first flush";
  drainLog();
  const std::string log = root_->read("logData.log");
  const std::vector<std::string> sent = tracePort().sent();
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_GT(log.size(), sent[0].size());
  EXPECT_EQ(log.substr(log.size() - sent[0].size()), sent[0]);
  const auto entries = decode(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[0].text.find(TCS::kSyncMarker), std::string::npos);
  EXPECT_EQ(entries[1].format(), "TST/T>0.000 kept");
}

TEST_F(TraceControl, PrintedLinesReachTheLogAsRecordsToo) {
  start();
  VirtualClock::advance(2010);
  traceWarning("both");
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].text, "2.010 both");
  EXPECT_EQ(entries[1].level, TCSI::eTraceWarning);
}

TEST_F(TraceControl, AFullLogBecomesTheBackupAtStart) {
  root_->write("logData.bak", "older");
  root_->write("logData.log", std::string(65536, 'x'));
  start();
  EXPECT_EQ(root_->read("logData.bak"), std::string(65536, 'x'));
  EXPECT_EQ(root_->read("logData.log"), "");
}

TEST_F(TraceControl, ALogJustBelowTheLimitIsContinued) {
  root_->write("logData.log", std::string(65535, 'x'));
  start();
  EXPECT_FALSE(root_->exists("logData.bak"));
  drainLog();
  EXPECT_TRUE(root_->exists("logData.bak")) << "the flush took it past the limit";
  EXPECT_EQ(root_->read("logData.log"), "");
}

TEST_F(TraceControl, PendingRecordsAreWrittenOnceTheyReachAKiloByte) {
  start();
  const std::string piece(100, 'p');
  int lines = 0;
  while (root_->read("logData.log").empty() && lines < 20) {
    traceWarning(piece.c_str());
    VirtualClock::drain();
    ++lines;
  }
  const std::string log = root_->read("logData.log");
  EXPECT_GE(log.size(), 1024u);
  EXPECT_LT(log.size(), 1024u + 140u) << "written at the first record past 1024 bytes";
  EXPECT_TRUE(mgr_->getController()->getLogController().getPendingBuffer().empty());
}

TEST_F(TraceControl, TickRecordsFollowOnlyOnceRecordsFlow) {
  start();
  VirtualClock::advance(300100);
  drainLog();
  EXPECT_EQ(decode(root_->read("logData.log")).size(), 1u) << "only the sync record";
  traceWarning("first");
  VirtualClock::advance(300100);
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  std::string texts;
  for (const auto& e : entries) texts += e.text + "|";
  ASSERT_EQ(entries.size(), 3u) << texts;
  EXPECT_NE(entries[2].text.find("tick(5min)"), std::string::npos);
}

TEST_F(TraceControl, SnapshotDecodesBackupThenLog) {
  root_->write("logData.log", std::string(65536, '\0'));
  start();
  traceWarning("after");
  std::vector<TCSI::TraceLogEntry> entries;
  mgr_->getController()->send(new TCS::evTCSLogSnapshot(entries));
  VirtualClock::drain();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries.back().sourceName, "TST");
  EXPECT_NE(entries.back().text.find("after"), std::string::npos);
  EXPECT_NE(entries[entries.size() - 2].text.find(TCS::kSyncMarker), std::string::npos);
}

TEST_F(TraceControl, ExportSendsBannerRawLogAndEndBannerOnTheTracePort) {
  start();
  connect();
  traceWarning("exported");
  tracePort().clearSent();
  drainLog();
  const std::string log = root_->read("logData.log");
  monitorPort().receive(message([](auto& w) { w.writeULong(7); }));
  VirtualClock::drain();
  const std::vector<std::string> sent = tracePort().sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], log);
  const auto head = decode(sent[0]);
  ASSERT_EQ(head.size(), 1u);
  EXPECT_NE(head[0].text.find("*** Trace Log File                                    ***\n"),
            std::string::npos);
  const auto tail = decode(sent[2]);
  ASSERT_EQ(tail.size(), 1u);
  EXPECT_NE(tail[0].text.find("*** Trace Log End                                     ***\n"),
            std::string::npos);
}

TEST_F(TraceControl, LevelCommandsSetAllThenOneAndALostConnectionResetsThem) {
  start();
  const std::uint32_t other = otherSource().getHash();
  monitorPort().receive(message([](auto& w) { w.writeULong(4).writeULong(4); }));
  monitorPort().receive(message([&](auto& w) { w.writeULong(3).writeULong(other).writeULong(1); }));
  VirtualClock::drain();
  EXPECT_EQ(testSource().getLevel(), TCSI::eTraceInfo);
  EXPECT_EQ(otherSource().getLevel(), TCSI::eTraceFatalError);
  tracePort().failConnection();
  VirtualClock::drain();
  EXPECT_FALSE(mgr_->getController()->isConnected());
  EXPECT_EQ(testSource().getLevel(), TCSI::eTraceWarning);
  EXPECT_EQ(otherSource().getLevel(), TCSI::eTraceWarning);
}

TEST_F(TraceControl, SetAllLevelsWithoutItsArgumentSwitchesEverySourceOff) {
  start();
  monitorPort().receive(message([](auto& w) { w.writeULong(4); }));
  VirtualClock::drain();
  EXPECT_EQ(testSource().getLevel(), 0);
  monitorPort().receive(message([](auto& w) { w.writeULong(5); }));
  VirtualClock::drain();
  EXPECT_EQ(testSource().getLevel(), TCSI::eTraceWarning);
}

TEST_F(TraceControl, IdentifyRepliesWithSourcesThreadsAndValuesInOrder) {
  start();
  constexpr std::array<int, 2> kMessageLengths{4, 2};  // a full command word, and one cut short
  for (const int length : kMessageLengths) {
    monitorPort().clearSent();
    monitorPort().receive(std::string(static_cast<std::size_t>(length), '\0'));
    VirtualClock::drain();
    const std::vector<std::string> sent = monitorPort().sent();
    ASSERT_EQ(sent.size(), 3u) << length;
    EXPECT_EQ(firstWord(sent[0]), 1u);
    EXPECT_EQ(firstWord(sent[1]), 2u);
    EXPECT_EQ(firstWord(sent[2]), 3u);
    EXPECT_NE(sent[0].find("TST"), std::string::npos) << "the source list names every source";
  }
}

TEST_F(TraceControl, UnknownCommandIsIgnored) {
  start();
  monitorPort().receive(message([](auto& w) { w.writeULong(99); }));
  VirtualClock::drain();
  EXPECT_TRUE(monitorPort().sent().empty());
  EXPECT_TRUE(mgr_->getController()->isIn(mgr_->getController()->connected));
}

TEST_F(TraceControl, ElevenConnectionFailuresBeforeTheControllerRunsQueueTen) {
  TCS::CTraceController& controller = start();
  connect();
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  for (int i = 0; i < 11; ++i) controller.onConnectionFailed();
  EXPECT_EQ(TCS::evTCSConnectionFailed::getPendingCount(), 10);
  EXPECT_EQ(TCS::evTCSConnectionFailed::getUsedCount(), 10);
  EXPECT_NE(dynamic_cast<TCSI::CNullWriter*>(controller.openTracePortWriter().get()), nullptr)
      << "records are dropped while a failure is pending";
  busy.release();
  EXPECT_EQ(TCS::evTCSConnectionFailed::getPendingCount(), 0);
  EXPECT_FALSE(controller.isConnected());
}

TEST_F(TraceControl, ConnectionFailuresFromManyThreadsAtOnceQueueAtMostTen) {
  TCS::CTraceController& controller = start();
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  std::vector<std::thread> reporters;
  for (int t = 0; t < 4; ++t) {
    reporters.emplace_back([&] {
      for (int i = 0; i < 20; ++i) controller.onConnectionFailed();
    });
  }
  for (auto& r : reporters) r.join();
  EXPECT_EQ(TCS::evTCSConnectionFailed::getUsedCount(), 10);
  busy.release();
}

TEST_F(TraceControl, ADrainWhileTheControllerIsBusyGivesUpAfterTwoSecondsAndTheFlushComesLater) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  traceWarning("late");
  const std::size_t before = root_->read("logData.log").size();
  {
    CCaller caller([&] { controller.drain(); });
    VirtualClock::advance(1990);
    EXPECT_FALSE(caller.done());
    VirtualClock::advance(20);
    EXPECT_TRUE(caller.done());
  }
  EXPECT_EQ(root_->read("logData.log").size(), before) << "nothing flushed yet";
  busy.release();
  EXPECT_NE(decode(root_->read("logData.log")).back().text.find("late"), std::string::npos);
}

TEST_F(TraceControl, ALateDrainSignalDoesNotReleaseTheNextDrainBeforeItsOwnFlush) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  { CCaller timedOut([&] { controller.drain(); }); VirtualClock::advance(2010); }
  busy.release();  // the first drain is done now, with nobody waiting for it
  busy.occupy();
  traceWarning("second");
  CCaller caller([&] { controller.drain(); });
  EXPECT_FALSE(caller.done()) << "released by the earlier drain's signal";
  busy.release();
  EXPECT_TRUE(caller.done());
  EXPECT_NE(decode(root_->read("logData.log")).back().text.find("second"), std::string::npos);
}

TEST_F(TraceControl, ADrainStillQueuedForACallerWhoGaveUpDoesNotReleaseTheNextCaller) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  { CCaller gaveUp([&] { controller.drain(); }); VirtualClock::advance(2010); }
  busy.occupy();  // queued behind the drain nobody waits for any more
  CCaller caller([&] { controller.drain(); });
  busy.release();  // that drain runs, then the thread is held again
  EXPECT_FALSE(caller.done()) << "released by the drain of the caller who gave up";
  busy.release();
  EXPECT_TRUE(caller.done());
}

TEST_F(TraceControl, TwoCallersDrainingAtOnceAreEachReleasedByTheirOwnDrain) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  CCaller first([&] { controller.drain(); });
  CCaller second([&] { controller.drain(); });
  busy.release();
  EXPECT_TRUE(first.done());
  EXPECT_TRUE(second.done()) << "no virtual time passed";
}

TEST_F(TraceControl, WaitUntilSettledReturnsOnceNoHostAnsweredWithinTwoSeconds) {
  TCS::CTraceController& controller = start();
  CCaller caller([&] { controller.waitUntilSettled(); });
  VirtualClock::advance(1990);
  EXPECT_FALSE(caller.done());
  VirtualClock::advance(20);
  EXPECT_TRUE(caller.done());
  EXPECT_FALSE(controller.isConnected());
}

TEST_F(TraceControl, ThreadConfigurationCommandSettlesTheController) {
  TCS::CTraceController& controller = start();
  CCaller caller([&] { controller.waitUntilSettled(); });
  EXPECT_FALSE(caller.done());
  monitorPort().receive(message([](auto& w) { w.writeULong(6); }));
  VirtualClock::drain();
  EXPECT_TRUE(caller.done()) << "no virtual time passed";
  EXPECT_TRUE(controller.isConnected());
}

TEST_F(TraceControl, ObservableCommandsReplyWithTheirMessageWordAndReports) {
  struct CCommandCase {
    std::uint32_t command;
    std::uint32_t word;
    const char* report;  // a text the reply holds, or none
  };
  static constexpr std::array<CCommandCase, 3> kCases{{
      {1, 3, "speed"},
      {2, 4, "not started"},
      {8, 6, nullptr},
  }};
  start();
  TCSI::CObservableLong speed("speed", testSource(), -5);
  CWatched watched;
  for (const CCommandCase& c : kCases) {
    monitorPort().clearSent();
    monitorPort().receive(message([&](auto& w) { w.writeULong(c.command); }));
    VirtualClock::drain();
    const std::vector<std::string> sent = monitorPort().sent();
    ASSERT_EQ(sent.size(), 1u) << c.command;
    EXPECT_EQ(firstWord(sent[0]), c.word) << c.command;
    if (c.report != nullptr) {
      EXPECT_NE(sent[0].find(c.report), std::string::npos) << c.command;
    } else {
      EXPECT_EQ(sent[0].size(), 4u) << "nothing in the third list";
    }
  }
  const std::string values = [&] {
    monitorPort().clearSent();
    monitorPort().receive(message([](auto& w) { w.writeULong(1); }));
    VirtualClock::drain();
    return monitorPort().sent().at(0);
  }();
  EXPECT_NE(values.find(le32(testSource().getHash()) + text("speed") + '\x07' + le32(0xFFFFFFFB)),
            std::string::npos);
}

TEST_F(TraceControl, FlushOnAPrintedLineEndsTheTextLineAndKeepsOneLogRecord) {
  start();
  VirtualClock::advance(2010);
  {
    vyxtest::CAssertionCatcher catcher;
    auto line = TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault);
    line->writeCString("one").flush();
    line->writeCString("two");
  }
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> one\n", "two\n"}));
  drainLog();
  EXPECT_EQ(decode(root_->read("logData.log")).back().text, "2.010 onetwo");
}

TEST_F(TraceControl, RawBytesInALineDoNotSwallowTheRecordsAfterThemInTheLog) {
  start();
  connect();
  {
    auto line = TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault);
    line->writeCString("raw ");
    line->writeRaw("\x0b\x04zz", 4);
    line->writeBytes("", 0);
  }
  traceWarning("after");
  const std::vector<std::string> sent = tracePort().sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].find(std::string("\x01") + le32(4) + "\x0b\x04zz"), std::string::npos)
      << "the host gets the length in 32 bits";
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].text, "0.000 raw [Smoked CByteArray...][Smoked CByteArray...]");
  EXPECT_EQ(entries[2].text, "0.000 after");
}

TEST_F(TraceControl, ATimersEndLineCarriesTheElapsedMicroseconds) {
  start();
  VirtualClock::advance(2010);
  testSource().setLevel(TCSI::eTraceInfo);
  {
    TCSI::CTraceTimer timer(testSource(), TCSI::eTraceInfo, TCSI::eKindDefault, "step");
    VirtualClock::advance(37);
  }
  const std::vector<std::string> printed = lines();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[1], "TST/Info/Default> Time: step delayed 37000 us\n");
  testSource().resetLevel();
}

class AssertionReport : public TraceControl {
 protected:
  void assertOnThread() {
    reporter_ = std::make_unique<oxf::OMOSThread>(
        [this] {
          mgr_->getController()->assertionFailed(77, "tcs/test/cfile", 12);
          done_ = true;
        },
        "reporter");
    reporter_->start();
    VirtualClock::drain();
  }
  void TearDown() override {
    if (reporter_) reporter_->join();
    TraceControl::TearDown();
  }
  std::unique_ptr<oxf::OMOSThread> reporter_;
  std::atomic<bool> done_{false};
};

TEST_F(AssertionReport, WhileDisconnectedTheRecordIsLoggedAndTheCallerReleasedAtOnce) {
  start();
  VirtualClock::advance(2010);
  assertOnThread();
  EXPECT_TRUE(done_) << "no virtual time passed";
  const auto entries = decode(root_->read("logData.log"));
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries.back().text, "2.010 Assertion failed! (tcs/test/cfile:12)");
  EXPECT_EQ(entries.back().level, TCSI::eTraceFatalError);
}

TEST_F(AssertionReport, WhileConnectedTheHostHearsFirstAndTheCallerWaitsForTheSend) {
  start();
  connect();
  assertOnThread();
  EXPECT_FALSE(done_);
  const std::vector<std::string> sent = monitorPort().sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], le32(5) + le32(77) + text("tcs/test/cfile") + le32(12));
  monitorPort().confirmSent();
  VirtualClock::drain();
  EXPECT_TRUE(done_);
  EXPECT_TRUE(mgr_->getController()->isIn(mgr_->getController()->connected));
}

TEST_F(AssertionReport, ASecondAssertionWaitsUntilTheFirstReportIsDoneAndIsNotReported) {
  start();
  connect();
  assertOnThread();
  CCaller second([&] { mgr_->getController()->assertionFailed(88, "tcs/test/cother", 3); });
  EXPECT_FALSE(second.done()) << "the first report is still in progress";
  VirtualClock::advance(1000);
  EXPECT_FALSE(second.done());
  monitorPort().confirmSent();
  VirtualClock::drain();
  EXPECT_TRUE(done_);
  EXPECT_TRUE(second.done());
  EXPECT_EQ(monitorPort().sent().size(), 1u) << "the second one is not reported";
}

TEST_F(AssertionReport, AnUnansweredReportReleasesTheCallerAfterTwoSeconds) {
  start();
  connect();
  assertOnThread();
  VirtualClock::advance(1990);
  EXPECT_FALSE(done_);
  VirtualClock::advance(20);
  EXPECT_TRUE(done_);
}


// The real end of an assertion: the record reaches the log file before the
// process stops. The child re-runs this test from the start (the threadsafe
// death-test style), so the folder it logs into is handed over in the
// environment: the parent makes it, the child finds it there.
TEST_F(AssertionReport, ARealAssertionLogsItsRecordAndThenEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr const char* kRootVariable = "VYX_TEST_ASSERTION_ROOT";
  std::string shared;
  if (const char* given = std::getenv(kRootVariable)) {
    shared = given;
  } else {
    shared = root_->path() + "/ended";
    std::filesystem::create_directory(shared);
    ::setenv(kRootVariable, shared.c_str(), 1);
  }
  EXPECT_EXIT(
      {
        // The child's own fresh root would outlive it: it logs into the
        // parent's folder instead.
        std::filesystem::remove_all(root_->path());
        osl::setDataRoot(shared);
        start();
        VirtualClock::advance(2010);
        TCSI::assertionFailed("tcs/test/cdeath", 42);
      },
      testing::KilledBySignal(SIGABRT), "Assertion failed! \\(tcs/test/cdeath:42\\)");
  ::unsetenv(kRootVariable);
  std::ifstream in(shared + "/logData.log", std::ios::binary);
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto entries = decode(log);
  ASSERT_FALSE(entries.empty()) << "the log holds what was written before the end";
  EXPECT_EQ(entries.back().text, "2.010 Assertion failed! (tcs/test/cdeath:42)");
  EXPECT_EQ(entries.back().level, TCSI::eTraceFatalError);
}

// Passes a report on to the sink installed before (the trace control's),
// then unwinds like the test catcher, so that the process goes on.
class CForwardingCatcher final : public TCSI::IAssertionSink {
 public:
  CForwardingCatcher() : previous_(TCSI::setAssertionSink(this)) {}
  ~CForwardingCatcher() override { TCSI::setAssertionSink(previous_); }
  void onAssertionFailed(std::uint32_t threadId, const char* sourcePath, std::int32_t line) override {
    if (previous_ != nullptr) previous_->onAssertionFailed(threadId, sourcePath, line);
    throw vyxtest::CAssertionReport{sourcePath, line};
  }

 private:
  TCSI::IAssertionSink* previous_;
};

TEST_F(AssertionReport, OSAbortHandlerReportsForThreadFFFFAndDoesNotReturn) {
  vyxtest::CRecordingOSServices& services = vyxtest::CRecordingOSServices::replaceInstalled();
  start();
  EXPECT_EQ(services.abortHandler, &TCS::CTraceController::onOSAssertion);
  connect();
  CForwardingCatcher catcher;
  std::atomic<bool> returned{false};
  reporter_ = std::make_unique<oxf::OMOSThread>(
      [&] {
        try {
          services.abortHandler(12, "osswin32/test/cfile");
          returned = true;
        } catch (const vyxtest::CAssertionReport& report) {
          EXPECT_EQ(report.sourcePath, "osswin32/test/cfile");
          EXPECT_EQ(report.line, 12);
        }
        done_ = true;
      },
      "os");
  reporter_->start();
  VirtualClock::drain();
  const std::vector<std::string> sent = monitorPort().sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], le32(5) + le32(0xFFFF) + text("osswin32/test/cfile") + le32(12));
  monitorPort().confirmSent();
  VirtualClock::drain();
  reporter_->join();
  reporter_.reset();
  EXPECT_TRUE(done_);
  EXPECT_FALSE(returned);
}

// The end of the run: the trace control goes last, after the serial
// protocol and only once its thread has taken what was posted to it.

TEST_F(TraceControl, OutlivesTheSerialProtocolAndPrintsFromThenOn) {
  start();
  connect();
  ASSERT_TRUE(mgr_->getController()->isConnected());
  host_.reset();
  VirtualClock::drain();
  EXPECT_FALSE(mgr_->getController()->isConnected());
  traceWarning("after the host link");
  ASSERT_FALSE(lines().empty());
  EXPECT_EQ(lines().back(), "TST/Warning/Default> after the host link\n");
}

TEST_F(TraceControl, LineWrittenWhileItsThreadIsBusyReachesTheLogWhenItGoes) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread(), 60000);
  busy.occupy();
  traceWarning("last words");
  delete mgr_;
  mgr_ = nullptr;
  EXPECT_NE(root_->read("logData.log").find("last words"), std::string::npos);
}

}  // namespace
