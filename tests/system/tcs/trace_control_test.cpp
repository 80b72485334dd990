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
#include <utility>
#include <vector>

#include "platform/os/os_thread.h"
#include "platform/os/system_path.h"
#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/buffer_readers.h"
#include "system/tcs/log_decoder.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/tcs_trace.h"
#include "support/assertion_catcher.h"
#include "support/full_volume.h"
#include "support/recording_os_services.h"
#include "system/tcsi/observables_admin.h"
#include "storage/fsawin32/file_access_factory.h"
#include "system/tcs/log_controller.h"
#include "system/tcsi/trace_writers.h"
#include "tcs_fixture.h"

namespace trace_control_test {
namespace {

using oxf::VirtualClock;
using vyxtest::message;

// Drives the trace controller from outside and compares what comes out on the trace port, the
// monitor port, standard output and the file logData.log. A traced line becomes a record for the
// log and goes to the port or to standard output, depending on whether the controller counts as
// connected; monitor messages and virtual time change that state. Controller work runs on its own
// thread, so tests drain after sending, hold that thread with CBusyThread and run blocking calls
// in a CCaller. The two static sources outlive a test, and their levels with them.
TCSI::CTraceSource& testSource() {
  static TCSI::CTraceSource source("TST", TCSI::eTraceWarning);
  return source;
}
TCSI::CTraceSource& otherSource() {
  static TCSI::CTraceSource source("OTH", TCSI::eTraceWarning);
  return source;
}

// Lowest byte first, whatever the byte order of the computer: 0x01020304 becomes 04 03 02 01.
std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}
// A text as it stands in a message or record: its length in 16 bits, low byte first, then the
// characters without a terminator. For hello that is 05 00 and five letters. Texts above 65535
// characters cannot be expressed.
std::string text(const std::string& t) {
  return std::string(1, static_cast<char>(t.size() & 0xFF)) + std::string(1, static_cast<char>(t.size() >> 8)) + t;
}

std::uint32_t firstWord(const std::string& bytes) {
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  // Starts from a value that is none of the message words the tests expect, so that a message
  // without a word does not match by chance.
  std::uint32_t word = 0xFFFFFFFF;
  r.readULong(word);
  return word;
}

// Only testSource() gets a name here. Lines of other sources, the trace control's own notices
// among them, show as a question mark, and some tests tell the two apart by that.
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
  // A negative time, the default, means waiting without limit. The statechart is started here, so
  // the object can take occupy() as soon as it is built.
  explicit CBusyThread(oxf::OMThread* thread, std::int32_t forMs = -1)
      : OMReactive(thread), forMs_(forMs) {
    (void)startBehavior();
  }
  // Lets the thread go when a check fails and the test leaves early; otherwise the controller's
  // thread would stay blocked in the handler.
  ~CBusyThread() override { release(); }
  // With a free thread, the handler is already waiting when this returns. With a held one, the
  // event queues behind what is there and takes hold once the thread reaches it.
  void occupy() {
    (void)send(new oxf::OMEvent(kOccupy));
    VirtualClock::drain();
  }
  // One signal ends one wait. If a second occupy() is queued, the thread runs what lies before it
  // and is then held again, and a second release() is needed.
  void release() {
    gate_.signal();
    VirtualClock::drain();
  }

  class Waiting final : public oxf::OMLeafState {
   public:
    Waiting(CBusyThread& b, oxf::OMOrState& parent) : OMLeafState("waiting", parent), b_(b) {}
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
      // Other events pass through unconsumed, so the fillers that some tests queue for the same
      // thread do not block it.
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
  // The constructor drains after starting the thread, so on return the action has either finished
  // or is blocked, and done() can be checked at once.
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
  // Fifty steps of 100 ms make 5000 ms, beyond the 2000 ms after which the controller's waits give
  // up; a caller already done costs no virtual time. The join must end the thread before the
  // members and the captured test variables go.
  ~CCaller() {
    // A caller that a failed check left waiting is let go by time.
    for (int i = 0; i < 50 && !done_; ++i) VirtualClock::advance(100);
    thread_.join();
  }
  bool done() const { return done_; }

 private:
  // Declared before thread_, whose action sets it, so that it is built earlier and destroyed
  // later.
  std::atomic<bool> done_{false};
  oxf::OMOSThread thread_;
};

// The system's file access, keeping as well every byte written to
// "logData.log", through any number of rotations.
class CLogTap final : public FSAI::IAbstractFactory {
 public:
  FSAI::IReader* createReader(bool external, const std::string& path) override {
    return real_.createReader(external, path);
  }
  FSAI::IWriter* createWriter(bool external, const std::string& path, bool truncate) override {
    FSAI::IWriter* writer = real_.createWriter(external, path, truncate);
    // Other files and a failed open are passed on untouched, so callers still see the null result.
    // A rotation opens the log anew and gets a new tapped writer, which appends to the same
    // string.
    if (writer == nullptr || path != TCS::kLogFileName) return writer;
    return new CTappedWriter(writer, *this);
  }
  bool deleteFile(const std::string& path) override { return real_.deleteFile(path); }
  bool renameFile(const std::string& oldPath, const std::string& newPath) override {
    return real_.renameFile(oldPath, newPath);
  }
  bool createDirectory(const std::string& path) override { return real_.createDirectory(path); }
  bool removeDirectory(const std::string& path) override { return real_.removeDirectory(path); }
  std::uint64_t getFreeSpace(const std::string& path) override { return real_.getFreeSpace(path); }
  std::uint64_t getTotalSpace(const std::string& path) override {
    return real_.getTotalSpace(path);
  }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& pattern) override {
    return real_.createEnumerator(pattern);
  }
  std::string written() {
    // The log is written on the controller's thread while the test reads here, so the bytes are
    // copied under the lock.
    std::lock_guard lk(m_);
    return written_;
  }

 private:
  class CTappedWriter final : public FSAI::IWriter {
   public:
    CTappedWriter(FSAI::IWriter* real, CLogTap& tap) : real_(real), tap_(tap) {}
    std::int32_t tell() override { return real_->tell(); }
    bool isOk() const override { return real_->isOk(); }
    bool seek(std::int32_t offset, std::int32_t origin) override { return real_->seek(offset, origin); }
    std::int32_t write(const void* data, std::int32_t count) override {
      const std::int32_t n = real_->write(data, count);
      std::lock_guard lk(tap_.m_);
      // Counts what the real writer took, not what was asked for: a short write adds its part, and
      // a negative result adds nothing because of the max with 0.
      tap_.written_.append(static_cast<const char*>(data), static_cast<std::size_t>(std::max(0, n)));
      return n;
    }

   private:
    std::unique_ptr<FSAI::IWriter> real_;
    CLogTap& tap_;
  };

  FSAWin32::CFileAccessFactory real_;
  std::mutex m_;
  std::string written_;
};

// The values of a line's record, without its time stamp.
std::string withoutStamp(const std::string& text) {
  // Cuts at the first space, so 2.010 both gives both. Use it on stamped texts: early warning,
  // which has no stamp, would lose its first word. A text without a space comes back whole.
  const std::size_t space = text.find(' ');
  return space == std::string::npos ? text : text.substr(space + 1);
}

// An observable statechart that is never started.
class CWatched final : public TCSI::CObservableReactive {
 public:
  // OMReactive is a virtual base, so this most derived class has to construct it itself. It gets
  // no thread, and since startBehavior() is not called, its report reads not started.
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
    // The returned writer is a temporary. Its end at the semicolon closes the record, so the line
    // is complete when this function returns.
    TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault)->writeCString(what);
  }
  void drainLog() {
    // Sends the event itself instead of calling drain(), which would block the test's own thread
    // until the controller answers. If the controller's thread is held, nothing has been flushed
    // on return.
    mgr_->getController()->send(new TCS::evTCSDrain);
    VirtualClock::drain();
  }
  void connect() {
    // Command 5 also puts the trace levels back to their defaults, so a level that a test needs
    // must be set after connect(). A monitor message is what makes the controller take the host as
    // present.
    monitorPort().receive(message([](auto& w) { w.writeULong(5); }));
    VirtualClock::drain();
  }
  // Takes the place of the file access, before the trace control starts.
  CLogTap& tapTheLog() {
    // The controller opens its log through the installed factory, so an exchange after start()
    // would miss what was written until then.
    FSAI::deleteFileAccessFactory();
    auto* tap = new CLogTap;
    FSAI::setFileAccessFactory(tap);
    return *tap;
  }
  // The trace control goes, as at the end of a run.
  void endTheTraceControl() {
    VirtualClock::drain();
    // Leaves mgr_ null, so the delete in TearDown does nothing the second time.
    delete std::exchange(mgr_, nullptr);
  }
  // Fills the queue of the controller's thread (kept busy meanwhile).
  static void fillTheQueue(TCS::CTraceController& controller) {
    // Goes on until send() refuses an event. A refused event still belongs to the sender and is
    // deleted here. If the thread were free, it would empty the queue meanwhile and the loop might
    // not end.
    for (;;) {
      auto* filler = new oxf::OMEvent(4712);
      if (controller.send(filler)) continue;
      delete filler;
      return;
    }
  }
};

TEST_F(TraceControl, LinesGoToTheTracePortDuringTheFirstTwoSecondsAsLittleEndianRecords) {
  start();
  ASSERT_TRUE(mgr_->getController()->isConnected());
  VirtualClock::advance(1000);
  traceWarning("hello");
  const std::vector<std::string> sent = tracePort().sent();
  ASSERT_EQ(sent.size(), 1u);
  // The braces make a string of the two bytes 3 and 1, level and kind, not three copies of a
  // character. Then come the thread id, two texts under tag 4, the first of them the time stamp
  // for 1000 ms, and the end tag 0x0b, 28 bytes together.
  const std::string expected = le32(testSource().getHash()) + std::string{3, 1} +
                               le32(osl::currentOsThreadId()) + '\x04' + text("1.000 ") + '\x04' +
                               text("hello") + '\x0b';
  EXPECT_EQ(sent[0], expected);
  EXPECT_TRUE(lines().empty()) << "standard output waits for the host's silence";
}

TEST_F(TraceControl, WithoutHostItSettlesAfterTwoSecondsResetsLevelsAndPrints) {
  TCS::CTraceController& controller = start();
  testSource().setLevel(TCSI::eTraceInfo);
  // The two steps enclose the limit of 2000 ms: still connected at 1990, no longer at 2010. The
  // raised level shows that settling resets levels even though no host ever changed them.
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
  // Compares the tail of the file byte for byte with what the port got; the bytes before it are
  // the sync record that opens the log.
  EXPECT_EQ(log.substr(log.size() - sent[0].size()), sent[0]);
  const auto entries = decode(log);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_NE(entries[0].text.find(TCS::kSyncMarker), std::string::npos);
  EXPECT_EQ(entries[1].format(), "TST/T>0.000 kept");
}

TEST_F(TraceControl, PrintedLinesReachTheLogAsRecordsToo) {
  start();
  // From here on the controller is disconnected and prints lines as text. The log still has to get
  // the binary record, with level and stamp, which the text form would have lost.
  VirtualClock::advance(2010);
  traceWarning("both");
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].text, "2.010 both");
  EXPECT_EQ(entries[1].level, TCSI::eTraceWarning);
}

// The limit is reached at exactly 65536 bytes: the log is renamed at the start, replaces the older
// backup and leaves an empty log behind.
TEST_F(TraceControl, AFullLogBecomesTheBackupAtStart) {
  root_->write("logData.bak", "older");
  root_->write("logData.log", std::string(65536, 'x'));
  start();
  EXPECT_EQ(root_->read("logData.bak"), std::string(65536, 'x'));
  EXPECT_EQ(root_->read("logData.log"), "");
}

TEST_F(TraceControl, ALogJustBelowTheLimitIsContinued) {
  // One byte under the limit, so the start leaves the file alone. No line is traced here: the sync
  // record written by the first flush is enough to pass the limit, and the rotation then happens
  // right after that flush.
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
  // A record here takes 123 bytes: 10 of head, 9 for the stamp, 103 for the text and 1 to end it.
  // Ten or fewer therefore pass 1024 bytes, the overshoot stays below 140, and 20 is merely a stop
  // for a flush that does not come.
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
  // Just over five minutes with no line traced: no tick may be written, or an idle log would grow
  // for ever. After the first line the same span gives one tick, so sync record, line and tick
  // make three.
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
  // 65536 zero bytes make the old log full, so the start turns it into the backup. What the zeros
  // decode to is left open; the checks look at the last two entries, which must come out right
  // after the resync.
  root_->write("logData.log", std::string(65536, '\0'));
  start();
  traceWarning("after");
  std::vector<TCSI::TraceLogEntry> entries;
  // The event fills the vector of the caller, which must therefore live until the drain below has
  // let the controller handle it.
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
  // Flushes first, so the file read here already holds what the export sends. The log then has to
  // appear as one unchanged message between the two banners.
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
  // Command 4 sets all sources and command 3 the one with the given hash, so the order matters:
  // the other way round, the single setting would be overwritten. Losing the trace port afterwards
  // counts as losing the host and resets both.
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
  // The level after the command word is missing and is taken as 0, which lets no line through.
  // Command 5 then brings the defaults back.
  monitorPort().receive(message([](auto& w) { w.writeULong(4); }));
  VirtualClock::drain();
  EXPECT_EQ(testSource().getLevel(), 0);
  monitorPort().receive(message([](auto& w) { w.writeULong(5); }));
  VirtualClock::drain();
  EXPECT_EQ(testSource().getLevel(), TCSI::eTraceWarning);
}

TEST_F(TraceControl, IdentifyRepliesWithSourcesThreadsAndValuesInOrder) {
  start();
  // Command 0 asks for the three lists. Two bytes are too short for a command word and are
  // answered as command 0 too, so both lengths must give the same replies, words 1, 2 and 3.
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
  // The content is ignored, but the message still shows that a host is there, so the controller is
  // connected afterwards.
  EXPECT_TRUE(mgr_->getController()->isIn(mgr_->getController()->connected));
}

TEST_F(TraceControl, ElevenConnectionFailuresBeforeTheControllerRunsQueueTen) {
  TCS::CTraceController& controller = start();
  connect();
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  // With its thread held, no failure can be handled, so the eleventh report meets ten waiting ones
  // and is dropped. This bound keeps a port that fails again and again from using up the events.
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
      // Eighty reports from four threads compete for ten places. Counting and taking a place must
      // be one step, otherwise two threads could both see nine and go past the limit.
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
    // drain() gives up after 2000 ms, so the caller still waits at 1990 and is back at 2010,
    // without its flush. The event stays queued and does the work once the thread is free.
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
  // Holds the thread again after the first drain has signalled to nobody. If that signal were
  // still remembered, the second caller would return here, before its line is in the file.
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
  // The queue holds the abandoned drain, the second hold and the new caller's drain, in that
  // order. This release lets just the first of them run, so a signal shared between callers would
  // wrongly free the new one.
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
  // One release runs both queued drains. If they shared one signal, one caller could take it and
  // leave the other waiting for its 2000 ms.
  busy.release();
  EXPECT_TRUE(first.done());
  EXPECT_TRUE(second.done()) << "no virtual time passed";
}

TEST_F(TraceControl, WaitUntilSettledReturnsOnceNoHostAnsweredWithinTwoSeconds) {
  TCS::CTraceController& controller = start();
  CCaller caller([&] { controller.waitUntilSettled(); });
  // The wait ends with the controller's own decision that no host is there, so it spans the same
  // 2000 ms, and isConnected() is already false when the caller goes on.
  VirtualClock::advance(1990);
  EXPECT_FALSE(caller.done());
  VirtualClock::advance(20);
  EXPECT_TRUE(caller.done());
  EXPECT_FALSE(controller.isConnected());
}

TEST_F(TraceControl, AStopEndsTheWaitToSettleAtOnceAndEveryLaterWait) {
  TCS::CTraceController& controller = start();
  CCaller waiting([&] { controller.waitUntilSettled(); });
  EXPECT_FALSE(waiting.done());
  // The stop is lasting: it frees the caller that is waiting now, and a call made later returns at
  // once too, although the controller has still not settled.
  controller.stopWaitingToSettle();
  VirtualClock::drain();
  EXPECT_TRUE(waiting.done()) << "no virtual time passed";
  CCaller later([&] { controller.waitUntilSettled(); });
  EXPECT_TRUE(later.done()) << "no virtual time passed";
}

TEST_F(TraceControl, ThreadConfigurationCommandSettlesTheController) {
  TCS::CTraceController& controller = start();
  CCaller caller([&] { controller.waitUntilSettled(); });
  EXPECT_FALSE(caller.done());
  // Command 6 settles the controller as connected, before the 2000 ms are over. The waiting caller
  // is freed by the message and not by the clock.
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
  // The observables must exist before the commands arrive, since the replies list those present at
  // that moment. As locals they are gone when the test ends.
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
      // Four bytes are the message word alone, so an empty list adds neither a count nor an end
      // mark.
      EXPECT_EQ(sent[0].size(), 4u) << "nothing in the third list";
    }
  }
  const std::string values = [&] {
    monitorPort().clearSent();
    monitorPort().receive(message([](auto& w) { w.writeULong(1); }));
    VirtualClock::drain();
    return monitorPort().sent().at(0);
  }();
  // The value entry is the source's hash, the name as a text, the tag 7 and the number. 0xFFFFFFFB
  // is -5 in two's complement, sent as FB FF FF FF.
  EXPECT_NE(values.find(le32(testSource().getHash()) + text("speed") + '\x07' + le32(0xFFFFFFFB)),
            std::string::npos);
}

TEST_F(TraceControl, FlushOnAPrintedLineEndsTheTextLineAndKeepsOneLogRecord) {
  start();
  VirtualClock::advance(2010);
  {
    vyxtest::CAssertionCatcher catcher;
    auto line = TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault);
    // A flush inside a line ends the printed line but not the record. The rest is printed without
    // the source prefix, and the log still joins both parts under one stamp.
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
    // The first two bytes look like the end tag and a text tag. Read as tags they would close the
    // record early and misplace what follows, so the log needs a form that can be skipped whole.
    // The empty block after it still gives a placeholder of its own.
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
  // Has to come after the clock has passed 2000 ms: settling resets the levels to Warning, and the
  // timer's Info lines would be dropped. The source is static, hence the reset at the end.
  testSource().setLevel(TCSI::eTraceInfo);
  {
    TCSI::CTraceTimer timer(testSource(), TCSI::eTraceInfo, TCSI::eKindDefault, "step");
    // 37 ms of virtual time are 37000 microseconds. The timer prints once when it is built and
    // once when it goes, which makes the two lines.
    VirtualClock::advance(37);
  }
  const std::vector<std::string> printed = lines();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(printed[1], "TST/Info/Default> Time: step delayed 37000 us\n");
  testSource().resetLevel();
}

TEST_F(TraceControl, LinesWrittenWhileTheControllerIsBusyAllReachTheLogInOrder) {
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  constexpr int kLines = 300;
  for (int i = 0; i < kLines; ++i) traceWarning(("line " + std::to_string(i)).c_str());
  busy.release();
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  // A lost or doubled line changes the count, and a swapped one the text at its index; the sync
  // record shifts the entries by one.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kLines) + 1) << "the sync record and each line";
  for (int i = 0; i < kLines; ++i) {
    EXPECT_EQ(entries[static_cast<std::size_t>(i) + 1].text, "2.010 line " + std::to_string(i));
  }
  EXPECT_EQ(lines().size(), static_cast<std::size_t>(kLines));
}

TEST_F(TraceControl, ABurstOfTenThousandLinesFromFourThreadsReachesTheLogOnceEachInOrder) {
  // A record takes about 34 bytes, so the 10000 make some 340000, far more than log and backup
  // hold at 65536 each. The tap keeps what the rotations throw away.
  CLogTap& tap = tapTheLog();
  start();
  VirtualClock::advance(2010);
  constexpr int kThreads = 4;
  constexpr int kPerThread = 2500;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < kPerThread; ++i) {
        TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
            ->writeLong(t)
            .writeCString(":")
            .writeLong(i);
      }
    });
  }
  for (std::thread& w : writers) w.join();
  VirtualClock::drain();
  drainLog();
  // Holds, for each thread, the number expected next. The order between threads is open, but
  // within one thread the numbers must rise by one.
  std::array<int, kThreads> next{};
  int burst = 0;
  for (const TCSI::TraceLogEntry& e : decode(tap.written())) {
    if (e.sourceName != "TST") continue;
    const std::string values = withoutStamp(e.text);
    const std::size_t colon = values.find(':');
    ASSERT_NE(colon, std::string::npos) << values;
    const int t = std::stoi(values.substr(0, colon));
    ASSERT_TRUE(t >= 0 && t < kThreads) << values;
    EXPECT_EQ(std::stoi(values.substr(colon + 1)), next[static_cast<std::size_t>(t)]) << values;
    // Continues from the number found, not from the one expected, so a single gap is reported once
    // instead of for the whole remainder.
    next[static_cast<std::size_t>(t)] = std::stoi(values.substr(colon + 1)) + 1;
    ++burst;
  }
  EXPECT_EQ(burst, kThreads * kPerThread);
}

TEST_F(TraceControl, PastItsBoundTheLogSaysOnceHowManyLinesItLost) {
  CLogTap& tap = tapTheLog();
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  const std::string big(2000, 'b');
  constexpr int kLines = 700;  // well past 1 MiB
  // 700 lines of more than 2000 bytes are about 1.4 million, against a bound of 1048576, while the
  // held thread takes none away.
  for (int i = 0; i < kLines; ++i) {
    TCSI::openTraceLine(testSource(), TCSI::eTraceWarning, TCSI::eKindDefault)
        ->writeLong(i)
        .writeString(big);
  }
  busy.release();
  drainLog();
  const auto entries = decode(tap.written());
  int kept = 0;
  std::vector<std::string> notices;
  for (const TCSI::TraceLogEntry& e : entries) {
    if (e.sourceName == "TST") {
      EXPECT_TRUE(notices.empty()) << "the notice stands where the lines were lost";
      // kept serves as the number expected too: the lines kept must be 0, 1, 2 and so on without a
      // gap, so the oldest survive and the newest are dropped.
      EXPECT_EQ(withoutStamp(e.text), std::to_string(kept) + big);
      ++kept;
    } else if (e.text.find("trace lines lost") != std::string::npos) {
      notices.push_back(withoutStamp(e.text));
      EXPECT_EQ(e.level, TCSI::eTraceWarning);
    }
  }
  ASSERT_GT(kept, 0);
  ASSERT_LT(kept, kLines);
  // Kept and lost lines must add up to 700, in one notice. It comes from another source, which is
  // how the loop tells it from the lines.
  EXPECT_EQ(notices, std::vector<std::string>{std::to_string(kLines - kept) + " trace lines lost"});
  EXPECT_EQ(lines().size(), static_cast<std::size_t>(kLines)) << "standard output lost nothing";
}

TEST_F(TraceControl, ADrainOrASnapshotWhileTheQueueIsFullWaitsForRoomAndTheProcessGoesOn) {
  struct CRequestCase {
    const char* name;
    void (*request)(TCS::CTraceController&);
  };
  static constexpr std::array<CRequestCase, 2> kCases{{
      {"drain", [](TCS::CTraceController& c) { c.drain(); }},
      {"snapshot",
       [](TCS::CTraceController& c) {
         std::vector<TCSI::TraceLogEntry> entries;
         c.logSnapshot(entries);
         EXPECT_FALSE(entries.empty());
       }},
  }};
  TCS::CTraceController& controller = start();
  VirtualClock::advance(2010);
  CBusyThread busy(controller.getReactiveThread());
  for (const CRequestCase& c : kCases) {
    busy.occupy();
    fillTheQueue(controller);
    traceWarning((std::string("before the ") + c.name).c_str());
    CCaller caller([&] { c.request(controller); });
    // 500 ms are less than the 2000 ms after which a drain gives up, so the caller is still trying
    // to get its event into the full queue. After the release a few milliseconds are enough for
    // the next try.
    VirtualClock::advance(500);
    EXPECT_FALSE(caller.done()) << c.name;
    busy.release();
    VirtualClock::advance(20);
    // One CBusyThread serves both requests, so the second also shows that the first left the queue
    // and the thread in working order.
    EXPECT_TRUE(caller.done()) << c.name;
    EXPECT_EQ(withoutStamp(decode(root_->read("logData.log")).back().text),
              std::string("before the ") + c.name);
  }
}

TEST_F(TraceControl, AMonitorMessageThatFoundTheQueueFullIsAnsweredWithTheNextOne) {
  TCS::CTraceController& controller = start();
  connect();
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  fillTheQueue(controller);
  monitorPort().clearSent();
  // The queue has no room for the event that announces this message. The message must be kept, and
  // the next arrival has to lead to both being handled, oldest first: words 3 and 4 answer
  // commands 1 and 2.
  monitorPort().receive(message([](auto& w) { w.writeULong(1); }));
  busy.release();
  monitorPort().receive(message([](auto& w) { w.writeULong(2); }));
  VirtualClock::drain();
  const std::vector<std::string> sent = monitorPort().sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(firstWord(sent[0]), 3u);
  EXPECT_EQ(firstWord(sent[1]), 4u);
}

TEST_F(TraceControl, LinesWrittenBeforeTheTraceControlRunsReachTheLogThenStandardOutput) {
  traceWarning("early warning");
  TCSI::openTraceLine(testSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)
      ->writeCString("early fatal");
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> early warning\n",
                                               "TST/FatalError/Default> early fatal\n"}))
      << "a fatal line is printed at once, the lines before it ahead of it";
  // The kept lines go to the log behind the sync record, but are not printed again, as the fatal
  // one has already brought both to standard output. The line traced next is held until the
  // controller settles.
  start();
  traceWarning("while waiting for the host");
  drainLog();
  const auto entries = decode(root_->read("logData.log"));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_NE(entries[0].text.find(TCS::kSyncMarker), std::string::npos);
  EXPECT_EQ(entries[1].text, "early warning") << "no time stamp: nobody kept time yet";
  EXPECT_EQ(entries[2].text, "early fatal");
  EXPECT_EQ(entries[2].level, TCSI::eTraceFatalError);
  EXPECT_EQ(entries[3].text, "0.000 while waiting for the host");
  VirtualClock::advance(2010);
  traceWarning("settled");
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> early warning\n",
                                               "TST/FatalError/Default> early fatal\n",
                                               "TST/Warning/Default> while waiting for the host\n",
                                               "TST/Warning/Default> settled\n"}))
      << "each once";
}

// The texts of the early lines wait for the controller to settle; a fatal
// line before that prints them ahead of it, since they say why, and they
// are not printed again when it settles.
TEST_F(TraceControl, AFatalLineBeforeTheControllerSettlesPrintsTheEarlyLinesAheadOfIt) {
  traceWarning("early warning");
  start();
  // The early line has been handed to the controller by now, so its text waits there and no longer
  // with the early trace.
  EXPECT_TRUE(lines().empty()) << "held until the controller settles";
  TCSI::openTraceLine(testSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)->writeCString("fatal");
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> early warning\n",
                                               "TST/FatalError/Default> fatal\n"}));
  // Settling prints what is still held. The early line must have been taken out when the fatal one
  // printed it, or it would appear a second time here.
  VirtualClock::advance(2010);
  traceWarning("settled");
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> early warning\n",
                                               "TST/FatalError/Default> fatal\n",
                                               "TST/Warning/Default> settled\n"}));
}

// A line written while the controller still waits for a host goes to the
// trace port; its text waits, as the early lines' texts do, for the
// controller to settle. A start whose wait for that ran out first (the
// controller's thread busy on a loaded computer) still prints its banner.
TEST_F(TraceControl, ALineWrittenBeforeTheControllerSettlesIsPrintedWhenNoHostAnswered) {
  traceWarning("early");
  TCS::CTraceController& controller = start();
  CBusyThread busy(controller.getReactiveThread());
  busy.occupy();
  {
    CCaller starting([&] { controller.waitUntilSettled(); });
    // The waiting start gives up by its own clock after 2000 ms. The controller's timeout has
    // passed as well, but its thread is held and cannot handle it, so it still counts as
    // connected.
    VirtualClock::advance(2100);
    ASSERT_TRUE(starting.done()) << "the start does not wait for a busy controller";
  }
  ASSERT_TRUE(controller.isConnected()) << "not settled yet";
  traceWarning("banner");
  EXPECT_EQ(tracePort().sent().size(), 1u) << "the line goes to the trace port meanwhile";
  EXPECT_TRUE(lines().empty()) << "held until the controller settles";
  // Now the overdue timeout is handled: the controller settles without a host and prints the two
  // held lines before any later one.
  busy.release();
  ASSERT_FALSE(controller.isConnected());
  traceWarning("settled");
  EXPECT_EQ(lines(), (std::vector<std::string>{"TST/Warning/Default> early\n",
                                               "TST/Warning/Default> banner\n",
                                               "TST/Warning/Default> settled\n"}))
      << "each once, in order";
}

// A host that answers has every line of the wait on its trace port: none of
// them is printed, then or later; nor at the end.
TEST_F(TraceControl, ALineWrittenBeforeAHostAnsweredIsNotPrinted) {
  start();
  traceWarning("to the host");
  // The host's answer is the moment at which the held text is thrown away, since the port already
  // has the line. Ending the trace control afterwards must find nothing left to print.
  connect();
  traceWarning("connected");
  EXPECT_EQ(tracePort().sent().size(), 2u);
  endTheTraceControl();
  EXPECT_TRUE(lines().empty());
}

// A run that ends before the controller settled has had no host: the lines
// it held are printed at the end.
TEST_F(TraceControl, LinesHeldUntilTheControllerSettlesArePrintedWhenItEndsFirst) {
  start();
  // No time passes between this line and the end, so neither a host nor the timeout decides what
  // becomes of the held text; the end itself has to.
  traceWarning("held");
  endTheTraceControl();
  EXPECT_EQ(lines(), std::vector<std::string>{"TST/Warning/Default> held\n"});
}

// Past their bound the held texts are counted: one line says how many
// standard output lost (the log has them all).
TEST_F(TraceControl, LinesHeldPastTheirBoundAreCountedOnStandardOutput) {
  start();
  const std::string filler(100, 'h');
  constexpr int kLines = 1000;
  for (int i = 0; i < kLines; ++i) traceWarning((std::to_string(i) + filler).c_str());
  VirtualClock::advance(2010);
  const std::vector<std::string> printed = lines();
  ASSERT_GE(printed.size(), 2u);
  // The last printed line is the notice, so one is taken off. The last kept line must carry the
  // number kept - 1: the oldest lines are held and the later ones counted as lost.
  const int kept = static_cast<int>(printed.size()) - 1;
  ASSERT_LT(kept, kLines);
  EXPECT_EQ(printed[static_cast<std::size_t>(kept) - 1],
            "TST/Warning/Default> " + std::to_string(kept - 1) + filler + "\n");
  EXPECT_EQ(printed.back(),
            "TCS/Warning/Default> " + std::to_string(kLines - kept) + " trace lines lost\n");
}

TEST_F(TraceControl, EarlyLinesPastTheirBoundAreCountedInTheLogAndOnStandardOutput) {
  const std::string filler(100, 'e');
  constexpr int kLines = 1000;
  // These lines are traced before start(), so the bound met here is that of the early trace, whose
  // lines are lost to the log as well.
  for (int i = 0; i < kLines; ++i) traceWarning((std::to_string(i) + filler).c_str());
  start();
  VirtualClock::advance(2010);
  drainLog();
  const std::vector<std::string> printed = lines();
  ASSERT_GE(printed.size(), 2u);
  const int kept = static_cast<int>(printed.size()) - 1;
  ASSERT_LT(kept, kLines);
  EXPECT_EQ(printed[static_cast<std::size_t>(kept) - 1],
            "TST/Warning/Default> " + std::to_string(kept - 1) + filler + "\n");
  const std::string notice = std::to_string(kLines - kept) + " trace lines lost";
  EXPECT_EQ(printed.back(), "TCS/Warning/Default> " + notice + "\n");
  const auto entries = decode(root_->read("logData.log"));
  // Entry 0 is the sync record and the notice stands last, so kept + 2 entries show that the log
  // lost exactly what standard output lost.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kept) + 2) << "sync, the kept lines, notice";
  EXPECT_EQ(withoutStamp(entries.back().text), notice);
}

// A folder in a log file's place: the process goes on, the trace too, and
// the problem is told once, with the path.
TEST_F(TraceControl, ALogFileThatIsAFolderIsReportedOnceAndTheTraceGoesOn) {
  // The folder is not empty, so it cannot be cleared away by a plain remove and stays in the way
  // throughout the test.
  std::filesystem::create_directories(root_->file("logData.log") + "/inside");
  testing::internal::CaptureStderr();
  {
    // Runs the start on a thread of its own, so that a start that hangs is seen as not done
    // instead of stopping the test.
    CCaller starting([&] { mgr_->create(); });
    EXPECT_TRUE(starting.done());
  }
  VirtualClock::advance(2010);
  traceWarning("goes on");
  drainLog();
  // A second flush meets the same obstacle; the report must not come again.
  drainLog();
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string report =
      "the log file " + root_->file("logData.log") + " cannot be written; the trace goes on without it";
  EXPECT_NE(errors.find(report), std::string::npos) << errors;
  // The first and the last place where the report is found are the same, so it stands there once.
  EXPECT_EQ(errors.find(report), errors.rfind(report)) << "once";
  const std::vector<std::string> printed = lines();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "TCS/Error/Default> " + report + "\n"), 1);
  EXPECT_EQ(printed.back(), "TST/Warning/Default> goes on\n");
}

// A full disk: told once with the host's reason; once the disk has room
// again the log says how many lines it lost, where they would have been.
TEST_F(TraceControl, AFullDiskIsReportedOnceWithItsReasonAndTheLogCountsTheLinesItLost) {
  start();
  VirtualClock::advance(2010);
  traceWarning("before");
  drainLog();
  testing::internal::CaptureStderr();
  {
    // Room for a part of the next record only.
    vyxtest::CFullVolume full(10);
    for (int i = 0; i < 5; ++i) traceWarning("lost");
    drainLog();
    traceWarning("also lost");
    drainLog();
  }
  traceWarning("after");
  // The volume has room again, and this flush first writes the count and then the line. Seven is
  // five lines, the report's own trace line and also lost.
  drainLog();
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string report = "the log file " + root_->file("logData.log") +
                             " cannot be written: No space left on device; the trace goes on "
                             "without it and the log counts the lines it loses";
  EXPECT_NE(errors.find(report), std::string::npos) << errors;
  EXPECT_EQ(errors.find(report), errors.rfind(report)) << "once";
  const std::vector<std::string> printed = lines();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "TCS/Error/Default> " + report + "\n"), 1);
  std::vector<std::string> texts;
  for (const TCSI::TraceLogEntry& e : decode(root_->read("logData.log"))) {
    if (e.text.find(TCS::kSyncMarker) == std::string::npos) texts.push_back(withoutStamp(e.text));
  }
  // The five lines, the report and the line after it.
  EXPECT_EQ(texts, (std::vector<std::string>{"before", "7 trace lines lost", "after"}));
}

TEST_F(TraceControl, ABackupThatIsAFolderIsReportedOnceAndTheLogStartsAfresh) {
  std::filesystem::create_directories(root_->file("logData.bak") + "/inside");
  root_->write("logData.log", std::string(65536, 'x'));
  testing::internal::CaptureStderr();
  {
    CCaller starting([&] { mgr_->create(); });
    EXPECT_TRUE(starting.done());
  }
  // The rename fails because a folder that is not empty stands in the backup's place. Emptying the
  // log gives up its old content but keeps the file within its limit.
  EXPECT_EQ(root_->read("logData.log"), "") << "started afresh instead of growing";
  VirtualClock::advance(2010);
  const std::string piece(1000, 'p');
  // 70 lines of 1000 characters are over 70000 bytes and force a second rotation, which fails in
  // the same way and must not be reported again.
  for (int i = 0; i < 70; ++i) traceWarning(piece.c_str());  // past 65536 bytes again
  drainLog();
  const std::string errors = testing::internal::GetCapturedStderr();
  const std::string report = "the log file " + root_->file("logData.log") + " cannot be moved to " +
                             root_->file("logData.bak") + "; it starts afresh instead";
  EXPECT_NE(errors.find(report), std::string::npos) << errors;
  EXPECT_EQ(errors.find(report), errors.rfind(report)) << "once";
  EXPECT_LT(root_->read("logData.log").size(), 65536u);
  EXPECT_TRUE(std::filesystem::is_directory(root_->file("logData.bak")));
  const std::vector<std::string> printed = lines();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "TCS/Error/Default> " + report + "\n"), 1);
}

class AssertionReport : public TraceControl {
 protected:
  // assertionFailed() blocks its caller until the report is done, so it runs on a thread of its
  // own and done_ tells whether it came back. After the drain, the report is under way or
  // finished.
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
    // The reporter calls into the controller, so it is joined before the base class deletes the
    // manager.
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
  // With no host to wait for, the log is the only goal. It is read without a drain of its own, so
  // the record must have been flushed before the caller was released.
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
  // The message is word 5, the id of the thread that failed, the path and the line number, with no
  // tags between them.
  EXPECT_EQ(sent[0], le32(5) + le32(77) + text("tcs/test/cfile") + le32(12));
  // The port double does not confirm by itself. Until this call the report counts as under way,
  // and the caller is held so that the process cannot end before the host has it.
  monitorPort().confirmSent();
  VirtualClock::drain();
  EXPECT_TRUE(done_);
  EXPECT_TRUE(mgr_->getController()->isIn(mgr_->getController()->connected));
}

TEST_F(AssertionReport, ASecondAssertionWaitsUntilTheFirstReportIsDoneAndIsNotReported) {
  start();
  connect();
  assertOnThread();
  // The second caller is held as well: if it returned, its thread could end the process while the
  // first report is still on its way. It is released together with the first, and its own data is
  // dropped.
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
  // A host that does not take the message may delay the end by 2000 ms at most; the caller is held
  // at 1990 and free at 2010.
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
  // The parent finds no variable and makes the folder; the child, which runs the same code again,
  // finds it set and uses that folder. The folder lies in the parent's root and goes with it.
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
  // The child has ended by now, so the file holds what was written before the abort. The assertion
  // must be the last entry: nothing may be logged behind it.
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
  // Whatever sink is installed at this moment becomes the one that reports are passed to, so the
  // order of creation counts. The destructor puts it back, so catchers have to go in reverse
  // order.
  CForwardingCatcher() : previous_(TCSI::setAssertionSink(this)) {}
  ~CForwardingCatcher() override { TCSI::setAssertionSink(previous_); }
  void onAssertionFailed(std::uint32_t threadId, const char* sourcePath, std::int32_t line) override {
    if (previous_ != nullptr) previous_->onAssertionFailed(threadId, sourcePath, line);
    // Leaves by an exception in place of a return, because the code that asserted must not
    // continue. The earlier sink has finished its report by then.
    throw vyxtest::CAssertionReport{sourcePath, line};
  }

 private:
  TCSI::IAssertionSink* previous_;
};

// During the start, before the trace control runs, an assertion's record
// still reaches the log before the end, after the lines kept until then
// (which are printed too: nothing else would show them).
TEST_F(AssertionReport, BeforeTheTraceControlRunsTheRecordAndTheKeptLinesReachTheLog) {
  traceWarning("before the end");
  {
    CForwardingCatcher catcher;
    EXPECT_THROW(TCSI::assertionFailed("tcs/test/cearly", 7), vyxtest::CAssertionReport);
  }
  const auto entries = decode(root_->read("logData.log"));
  // Two entries and no sync record: the controller was not started, so the kept line and the
  // assertion are written straight to the file and neither has a time stamp.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].text, "before the end");
  EXPECT_EQ(entries[1].text, "Assertion failed! (tcs/test/cearly:7)");
  EXPECT_EQ(entries[1].level, TCSI::eTraceFatalError);
  const std::vector<std::string> printed = lines();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "TST/Warning/Default> before the end\n"), 1);
}

TEST_F(AssertionReport, OSAbortHandlerReportsForThreadFFFFAndDoesNotReturn) {
  // The recording services must be in place before start(), which is when the controller registers
  // its handler with them.
  vyxtest::CRecordingOSServices& services = vyxtest::CRecordingOSServices::replaceInstalled();
  start();
  EXPECT_EQ(services.abortHandler, &TCS::CTraceController::onOSAssertion);
  connect();
  // Created after start(), so that the sink it passes reports to is the running controller's.
  CForwardingCatcher catcher;
  std::atomic<bool> returned{false};
  reporter_ = std::make_unique<oxf::OMOSThread>(
      [&] {
        try {
          // The OS layer gives no thread id, so the report carries 0xFFFF. The handler may leave
          // only through the catcher's exception; the next line is reached just if it returns.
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
  // The thread uses the catcher, the flag and other locals by reference, so it is joined here and
  // not left to TearDown, which runs after they are gone.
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
  // Takes the host link away while the trace control still runs. It must notice the loss as it
  // would a failed connection and print later lines instead of sending them to a port that is
  // gone.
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
  // The limit of 60000 ms keeps the handler waiting well beyond this test. Ending the thread
  // breaks the wait, so that the delete below does not block for ever.
  CBusyThread busy(controller.getReactiveThread(), 60000);
  busy.occupy();
  traceWarning("last words");
  // Nothing is drained between the line and this delete, so the destructor itself has to let the
  // queued work run and flush the log. The pointer is cleared because TearDown deletes it as well.
  delete mgr_;
  mgr_ = nullptr;
  EXPECT_NE(root_->read("logData.log").find("last words"), std::string::npos);
}

}  // namespace
}  // namespace trace_control_test
