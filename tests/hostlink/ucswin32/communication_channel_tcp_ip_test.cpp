// The TCP channel of the host link against real loopback clients: one
// connection at a time, receives that arrive in pieces, a host that goes
// while the machine sends or stops reading, a port someone else holds, and
// listening again on the same port after the machine closed first.
#include "hostlink/ucswin32/communication_channel_tcp_ip.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "hostlink/spds/serial_protokoll_mgr.h"
#include "hostlink/spds/spd_frame.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"
#include "platform/oxf/virtual_clock.h"
#include "support/system_runtime.h"

namespace communication_channel_tcp_ip_test {
namespace {

using Texts = std::vector<std::string>;

class CChannelLog final : public IOPI::ICommunicationChannelCB {
 public:
  void onConnected() override { note("connected"); }
  void onDisconnected() override { note("disconnected"); }
  void onReceived(std::int32_t n) override {
    receivedOn_ = oxf::OMThread::getCurrentThread();
    note("received " + std::to_string(n));
  }
  // The framework thread the last receive was reported on (null: another).
  oxf::OMThread* receivedOn() const { return receivedOn_.load(); }
  void onSent(std::int32_t n) override { note("sent " + std::to_string(n)); }
  void onTransmissionError() override { note("error"); }
  Texts log() {
    std::lock_guard lk(m_);
    return log_;
  }
  void clear() {
    std::lock_guard lk(m_);
    log_.clear();
  }

 private:
  void note(std::string t) {
    std::lock_guard lk(m_);
    log_.push_back(std::move(t));
  }
  std::mutex m_;
  Texts log_;
  std::atomic<oxf::OMThread*> receivedOn_{nullptr};
};

// A host program's end: a blocking socket with generous receive and send
// limits, so that a test that would wait for ever fails instead.
class CClient {
 public:
  // With `receiveBuffer`, the socket's receive buffer is that small.
  explicit CClient(std::uint16_t port, int receiveBuffer = 0) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    timeval limit{30, 0};
    (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    (void)::setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (receiveBuffer > 0) (void)::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const int on = 1;
    (void)::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~CClient() { close(); }
  bool isConnected() const { return connected_; }
  int fd() const { return fd_; }
  void send(const std::string& bytes) { ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size())); }
  // Reads what comes, up to n bytes; answers the count or -1 with errno.
  ssize_t read(std::string& out, std::size_t n) {
    out.resize(n);
    const ssize_t got = ::recv(fd_, out.data(), n, MSG_WAITALL);
    if (got >= 0) out.resize(static_cast<std::size_t>(got));
    return got;
  }
  // Whether bytes wait to be read now (without waiting for any).
  bool hasBytesWaiting() { return bytesWaiting() > 0; }
  int bytesWaiting() {
    int count = 0;
    return ::ioctl(fd_, FIONREAD, &count) == 0 ? count : -1;
  }
  // Goes at once, unread bytes and all (the machine sees a reset).
  void abort() {
    linger l{1, 0};
    (void)::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
  bool connected_ = false;
};

// A framework thread that makes sends the way the serial protocol's thread
// does: each job is one step of it.
class CSendingThread {
 public:
  CSendingThread() { EXPECT_TRUE(thread_.start()); }
  ~CSendingThread() { end(); }
  // Runs the job as one step of the thread and waits until it is done.
  void run(std::function<void()> job) {
    std::promise<void> done;
    auto* ev = new CJobs::evJob([&] {
      job();
      done.set_value();
    });
    ASSERT_TRUE(jobs_.send(ev));
    done.get_future().wait();
  }
  // Runs the job on the thread without waiting for it.
  void post(std::function<void()> job) { ASSERT_TRUE(jobs_.send(new CJobs::evJob(std::move(job)))); }
  void end() { thread_.end(); }
  oxf::OMThread& thread() { return thread_; }

 private:
  class CJobs final : public oxf::OMReactive {
   public:
    struct evJob final : oxf::OMEvent {
      explicit evJob(std::function<void()> f) : OMEvent(1), job(std::move(f)) {}
      std::function<void()> job;
    };
    explicit CJobs(oxf::OMThread& thread) : OMReactive(&thread) { (void)startBehavior(); }
    oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
      static_cast<evJob&>(ev).job();
      return oxf::eEventConsumed;
    }
  };

  oxf::OMThread thread_{"Sending"};
  CJobs jobs_{thread_};
};

class TcpChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    oxf::VirtualClock::enable();
    ASSERT_TRUE(oxf::OXF::initialize());
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    channel_.reset();
    sending_.reset();
    IOPI::deleteIOPointMGR();
    lines_.reset();
    oxf::OXF::end();
    oxf::VirtualClock::disable();
  }

  void make(std::uint16_t port = 0) {
    channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", port);
    ASSERT_TRUE(channel_->setCallback(&log_));
  }
  // The helpers answer on their own threads: drains until the condition
  // holds (the wall-clock bound only guards against a hang).
  static bool waitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
      oxf::VirtualClock::drain();
      if (condition()) return true;
      std::this_thread::yield();
    }
    return false;
  }
  bool waitForLog(const Texts& expected) {
    return waitFor([&] { return log_.log() == expected; });
  }
  // A receive of the text's length, then the host sends the text: the log
  // grows by the receive and it gets the text. `before`: the log before it.
  void expectReceivedFrom(CClient& host, const std::string& text, Texts before) {
    std::string got(text.size(), '\0');
    ASSERT_TRUE(channel_->receive(got.data(), static_cast<std::int32_t>(got.size())));
    host.send(text);
    before.push_back("received " + std::to_string(text.size()));
    const bool heard = waitForLog(before);
    // The receive must not outlive its buffer.
    if (!heard) (void)channel_->deactivate();
    ASSERT_TRUE(heard);
    EXPECT_EQ(got, text);
  }
  std::uint16_t listen() {
    EXPECT_TRUE(channel_->activate());
    EXPECT_EQ(channel_->getState(), 1);
    return channel_->getBoundPort();
  }

  // Joins the host's sending thread at the end of the test; a receive that
  // failed before cuts the host off, so that the sender ends.
  auto joinCuttingOff(std::thread& sender) {
    const auto cutOff = [this](std::thread* t) {
      if (channel_->getState() != 2) channel_->deactivate();
      t->join();
    };
    return std::unique_ptr<std::thread, decltype(cutOff)>(&sender, cutOff);
  }

  // The framework thread that sends, made on first use; it outlives the
  // channel, as the protocol's thread does.
  CSendingThread& sending() {
    if (!sending_) sending_ = std::make_unique<CSendingThread>();
    return *sending_;
  }

  CChannelLog log_;
  std::unique_ptr<CSendingThread> sending_;
  std::unique_ptr<UCSWin32::CCommunicationChannelTcpIp> channel_;
  std::unique_ptr<vyxtest::CLineCapture> lines_;
};

TEST_F(TcpChannel, APartialHeaderThenCloseEndsTheConnectionAndTheNextHostIsAccepted) {
  make();
  const std::uint16_t port = listen();
  char header[7] = {};
  {
    CClient host(port);
    ASSERT_TRUE(waitForLog({"connected"}));
    ASSERT_TRUE(channel_->receive(header, 7));
    host.send(std::string("\x02\x00\x01", 3));
  }
  ASSERT_TRUE(waitForLog({"connected", "disconnected"}));
  EXPECT_EQ(channel_->getState(), 0);
  EXPECT_FALSE(channel_->isOpen());
  const std::uint16_t again = listen();
  CClient next(again);
  ASSERT_TRUE(waitForLog({"connected", "disconnected", "connected"}));
  expectReceivedFrom(next, "1234567", {"connected", "disconnected", "connected"});
}

TEST_F(TcpChannel, ASecondHostIsNotAcceptedAndIsDroppedWhenTheChannelCloses) {
  make();
  const std::uint16_t port = listen();
  CClient first(port);
  ASSERT_TRUE(waitForLog({"connected"}));
  CClient second(port);
  // Only the first is served: what the second sends reaches nobody.
  second.send("hello");
  expectReceivedFrom(first, "first", {"connected"});
  ASSERT_TRUE(channel_->deactivate());
  EXPECT_EQ(log_.log(), (Texts{"connected", "received 5", "disconnected"}));
  std::string got;
  const ssize_t n = second.read(got, 1);
  EXPECT_TRUE(n == 0 || (n < 0 && errno == ECONNRESET)) << "the waiting host is dropped, not kept";
}

TEST_F(TcpChannel, BytesArrivingInPiecesAreReportedOnceWithTheFullCount) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  char buffer[10] = {};
  ASSERT_TRUE(channel_->receive(buffer, 10));
  host.send("abc");
  oxf::VirtualClock::drain();
  host.send("defg");
  oxf::VirtualClock::drain();
  host.send("hij");
  ASSERT_TRUE(waitForLog({"connected", "received 10"}));
  EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
}

TEST_F(TcpChannel, WhatIsSentReachesTheHostAndIsReported) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string data(100000, 'z');
  ASSERT_TRUE(channel_->send(data.data(), static_cast<std::int32_t>(data.size())));
  std::string got;
  ASSERT_EQ(host.read(got, data.size()), ssize_t(data.size()));
  EXPECT_EQ(got, data);
  EXPECT_TRUE(waitForLog({"connected", "sent 100000"}));
}

// Bytes that vary with their place, so that a slip shows.
std::string patterned(std::size_t n, std::size_t seed) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) % 251);
  return s;
}

TEST_F(TcpChannel, ReceivesAfterOneArrivalAreAnsweredInOrderFromWhatCameAlong) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  // More than one read brings in, so the last receive starts with what was
  // read ahead and waits for the rest.
  const std::string tail = patterned(300000, 3);
  // More than the socket buffers may hold before the machine reads.
  std::thread sender([&] { host.send("1234567hello" + tail); });
  const auto joined = joinCuttingOff(sender);
  char header[7] = {};
  ASSERT_TRUE(channel_->receive(header, 7));
  ASSERT_TRUE(waitForLog({"connected", "received 7"}));
  char word[5] = {};
  ASSERT_TRUE(channel_->receive(word, 5));
  ASSERT_TRUE(waitForLog({"connected", "received 7", "received 5"}));
  std::string rest(tail.size(), '\0');
  ASSERT_TRUE(channel_->receive(rest.data(), static_cast<std::int32_t>(rest.size())));
  ASSERT_TRUE(waitForLog({"connected", "received 7", "received 5", "received 300000"}));
  EXPECT_EQ(std::string(header, 7), "1234567");
  EXPECT_EQ(std::string(word, 5), "hello");
  EXPECT_TRUE(rest == tail) << "the bytes after the read-ahead came out of order";
}

// Receives of many sizes, each asked for once the one before is reported,
// over a stream the host sent at once: answered from what was read ahead,
// from what the socket already holds, or by waiting for the rest, each gets
// its own bytes.
TEST_F(TcpChannel, ReceivesOfAnySizeTakeAStreamSentAtOnceInOrder) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::vector<std::size_t> sizes{7, 1886, 7, 1, 100000, 7, 65536, 3, 270000, 7, 1893, 150000};
  std::size_t total = 0;
  for (const std::size_t n : sizes) total += n;
  const std::string stream = patterned(total, 5);
  // More than the socket buffers may hold before the machine reads.
  std::thread sender([&] { host.send(stream); });
  Texts expected{"connected"};
  std::size_t at = 0;
  for (const std::size_t n : sizes) {
    std::string got(n, '\0');
    expected.push_back("received " + std::to_string(n));
    const bool reported =
        channel_->receive(got.data(), static_cast<std::int32_t>(n)) && waitForLog(expected);
    EXPECT_TRUE(reported) << "the receive of " << n << " bytes";
    if (!reported) break;
    EXPECT_TRUE(got == stream.substr(at, n)) << "the receive of " << n << " bytes at " << at;
    at += n;
  }
  // A host still sending after a failure is cut off.
  if (at != total) channel_->deactivate();
  sender.join();
  EXPECT_EQ(channel_->getState(), 2);
}

// Between receives the receiving side looks at what was read ahead and takes
// a part of it in place: the next receive goes on behind that part. While a
// receive is pending there is nothing to look at. A look taken before the
// connection ended keeps its bytes but takes nothing from the next
// connection, whichever thread closed the channel.
TEST_F(TcpChannel, WhatWasReadAheadIsTakenInPlaceAndALookAtAnEndedConnectionTakesNothing) {
  make();
  const std::uint16_t port = listen();
  auto first = std::make_unique<CClient>(port);
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string ahead = patterned(5000, 7);
  first->send("1234567" + ahead);
  char header[7] = {};
  ASSERT_TRUE(channel_->receive(header, 7));
  ASSERT_TRUE(waitForLog({"connected", "received 7"}));
  SPDI::SReadAhead view = channel_->peekReadAhead();
  ASSERT_EQ(view.size, ahead.size()) << "the host's bytes were all in the socket when it was read";
  EXPECT_TRUE(std::string(view.data, view.size) == ahead);
  channel_->consumeReadAhead(view, 10);
  std::string rest(ahead.size() - 10, '\0');
  ASSERT_TRUE(channel_->receive(rest.data(), static_cast<std::int32_t>(rest.size())));
  ASSERT_TRUE(waitForLog({"connected", "received 7", "received 4990"}));
  EXPECT_TRUE(rest == ahead.substr(10)) << "the receive did not go on behind the part taken";
  // A receive waits for the host: nothing to look at meanwhile.
  char word[5] = {};
  ASSERT_TRUE(channel_->receive(word, 5));
  EXPECT_EQ(channel_->peekReadAhead().size, 0u);
  first->send("hello" + ahead);
  ASSERT_TRUE(waitForLog({"connected", "received 7", "received 4990", "received 5"}));
  view = channel_->peekReadAhead();
  ASSERT_EQ(view.size, ahead.size());
  // The connection ends on another thread before the look is taken from.
  std::thread([this] { EXPECT_TRUE(channel_->deactivate()); }).join();
  ASSERT_TRUE(waitForLog({"connected", "received 7", "received 4990", "received 5", "disconnected"}));
  first.reset();
  ASSERT_TRUE(channel_->activate());
  CClient second(channel_->getBoundPort());
  ASSERT_TRUE(
      waitForLog({"connected", "received 7", "received 4990", "received 5", "disconnected", "connected"}));
  second.send("fresh");
  EXPECT_TRUE(std::string(view.data, view.size) == ahead) << "the bytes of the look moved";
  channel_->consumeReadAhead(view, 100);
  ASSERT_TRUE(channel_->receive(word, 5));
  ASSERT_TRUE(waitForLog(
      {"connected", "received 7", "received 4990", "received 5", "disconnected", "connected", "received 5"}));
  EXPECT_EQ(std::string(word, 5), "fresh");
  EXPECT_EQ(channel_->peekReadAhead().size, 0u);
}

// A host that goes after sending: what it sent before is answered still,
// however it was cut, and whether its going came before the
// receives were made or while one waited; the receive that asks for more
// than there is ends the connection, which is told once; the next host is
// heard.
TEST_F(TcpChannel, WhatAHostSentBeforeItWentIsAnsweredAndItsGoingIsToldOnce) {
  struct SCase {
    const char* name;
    std::size_t sent;
    std::vector<std::size_t> answered;  // receives answered, in order
    std::size_t unanswered;             // the receive that finds the end
    bool receiveFirst;                  // the first receive waits before the host sends
  };
  const std::vector<SCase> cases{
      {"a partial header", 3, {}, 7, false},
      {"a whole header", 7, {7}, 7, false},
      {"a header and part of its payload", 7 + 100, {7}, 300, true},
      {"frames and a partial one", 3 * 1893 + 500, {1893, 1893, 1893}, 1893, false},
      // What does not fit the socket's buffers is sent while receives wait.
      {"more than the read-ahead holds", 300000, {100000, 7, 150000, 49993}, 1, true},
      {"more than the read-ahead holds, the receive waiting", 300000, {299999}, 2, true},
  };
  make();
  std::size_t seed = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stream = patterned(c.sent, ++seed);
    Texts expected{"connected"};
    {
      CClient host(listen());
      ASSERT_TRUE(waitForLog(expected));
      std::vector<std::string> got;
      for (const std::size_t n : c.answered) got.emplace_back(n, '\0');
      std::string last(c.unanswered, '\0');
      std::size_t next = 0;
      const auto ask = [&] {
        char* const into = next < got.size() ? got[next].data() : last.data();
        const std::size_t n = next < got.size() ? got[next].size() : last.size();
        ASSERT_TRUE(channel_->receive(into, static_cast<std::int32_t>(n)));
        if (next < got.size()) expected.push_back("received " + std::to_string(n));
        if (next == got.size()) expected.push_back("disconnected");
        ++next;
      };
      if (c.receiveFirst) ask();
      // Unless a receive waits, the host has sent all and gone before the
      // machine reads.
      std::thread sender([&] {
        host.send(stream);
        host.close();
      });
      if (!c.receiveFirst) sender.join();
      while (next <= got.size()) {
        ASSERT_TRUE(waitForLog(expected)) << "before receive " << next;
        ask();
      }
      if (sender.joinable()) sender.join();
      ASSERT_TRUE(waitForLog(expected));
      std::size_t at = 0;
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i] == stream.substr(at, got[i].size())) << "receive " << i;
        at += got[i].size();
      }
    }
    oxf::VirtualClock::drain();
    EXPECT_EQ(log_.log(), expected) << "the going was told once";
    EXPECT_EQ(channel_->getState(), 0);
    log_.clear();
  }
  CClient next(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  expectReceivedFrom(next, "after", {"connected"});
}

// A host that sends far more than the read-ahead holds while the machine
// takes its bytes slowly, by looks and by receives of any size: what waits
// beyond the read-ahead stays in the socket until there is room, and every
// byte comes once, in order.
TEST_F(TcpChannel, AStreamFarBeyondTheReadAheadComesInOrderThroughLooksAndReceives) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string stream = patterned(8u << 20, 9);
  std::thread sender([&] { host.send(stream); });
  const auto joined = joinCuttingOff(sender);
  // Takes from looks (at most `step` bytes of each) and receives in turn.
  const std::vector<std::size_t> steps{7, 1893, 300000, 65536, 1, 200000, 4096};
  std::size_t at = 0;
  std::size_t k = 0;
  std::size_t received = 0;
  while (at < stream.size()) {
    const std::size_t step = std::min(steps[k++ % steps.size()], stream.size() - at);
    const SPDI::SReadAhead view = channel_->peekReadAhead();
    if (view.size != 0 && k % 2 == 0) {
      const std::size_t n = std::min(step, view.size);
      ASSERT_TRUE(std::string_view(view.data, n) == std::string_view(stream).substr(at, n)) << "a look at " << at;
      channel_->consumeReadAhead(view, n);
      at += n;
      continue;
    }
    std::string got(step, '\0');
    ASSERT_TRUE(channel_->receive(got.data(), static_cast<std::int32_t>(step)));
    ++received;
    ASSERT_TRUE(waitFor([&] { return log_.log().size() == received + 1; })) << "the receive at " << at;
    ASSERT_EQ(log_.log().back(), "received " + std::to_string(step));
    ASSERT_TRUE(got == stream.substr(at, step)) << "the receive at " << at;
    at += step;
  }
  EXPECT_EQ(channel_->getState(), 2);
}

// A receive made on a framework thread (the protocol's) that has to wait
// for the host waits on that thread, whose wait watches the socket: what
// the host sends in pieces is read there, the receive is answered there once
// it is whole, and the host going while one waits is told once.
TEST_F(TcpChannel, AReceiveThatWaitsOnAFrameworkThreadIsReadAndAnsweredThere) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  std::string got(10, '\0');
  sending().run([&] { EXPECT_TRUE(channel_->receive(got.data(), 10)); });
  host.send("abc");
  // The drain waits until the thread has read the piece (and watches again).
  oxf::VirtualClock::drain();
  EXPECT_EQ(log_.log(), Texts{"connected"});
  host.send("defghij");
  ASSERT_TRUE(waitForLog({"connected", "received 10"}));
  EXPECT_EQ(got, "abcdefghij");
  EXPECT_EQ(log_.receivedOn(), &sending().thread()) << "answered on the thread that asked";
  sending().run([&] { EXPECT_TRUE(channel_->receive(got.data(), 4)); });
  host.send("kl");
  oxf::VirtualClock::drain();
  host.close();
  EXPECT_TRUE(waitForLog({"connected", "received 10", "disconnected"}));
  oxf::VirtualClock::drain();
  EXPECT_EQ(log_.log(), (Texts{"connected", "received 10", "disconnected"})) << "the going was told once";
  EXPECT_EQ(channel_->getState(), 0);
}

TEST_F(TcpChannel, SendsInARowReachTheHostWholeAndInOrder) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  // Frame-sized sends, each started when the one before is reported, as the
  // protocol sends; the host reads only at the end.
  constexpr std::size_t kSends = 300;
  constexpr std::size_t kSize = 1893;
  std::string all;
  for (std::size_t i = 0; i < kSends; ++i) {
    const std::string piece = patterned(kSize, i);
    all += piece;
    ASSERT_TRUE(waitFor([&] { return channel_->send(piece.data(), static_cast<std::int32_t>(kSize)); }));
  }
  std::string got;
  ASSERT_EQ(host.read(got, all.size()), ssize_t(all.size()));
  EXPECT_TRUE(got == all) << "what the host read differs from what was sent";
  EXPECT_TRUE(waitFor([&] { return log_.log().size() == kSends + 1; }));
  EXPECT_EQ(log_.log().back(), "sent 1893");
}

// The sends of one step of a framework thread leave together once the step
// is over, each reported at once.
TEST_F(TcpChannel, SendsOfAFrameworkThreadsStepReachTheHostAfterTheStepInOrder) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::vector<std::string> pieces{patterned(7, 1), patterned(1886, 2), patterned(20000, 3)};
  bool waitingDuringTheStep = true;
  sending().run([&] {
    for (const std::string& piece : pieces) {
      ASSERT_TRUE(channel_->send(piece.data(), static_cast<std::int32_t>(piece.size())));
    }
    waitingDuringTheStep = host.hasBytesWaiting();
  });
  EXPECT_FALSE(waitingDuringTheStep) << "a send left before its step was over";
  EXPECT_EQ(log_.log(), (Texts{"connected", "sent 7", "sent 1886", "sent 20000"}));
  const std::string all = pieces[0] + pieces[1] + pieces[2];
  std::string got;
  ASSERT_EQ(host.read(got, all.size()), ssize_t(all.size()));
  EXPECT_TRUE(got == all) << "what the host read differs from what was sent";
  // Once written, a later step's send goes out as well.
  sending().run([&] { ASSERT_TRUE(channel_->send(pieces[0].data(), 7)); });
  ASSERT_EQ(host.read(got, 7), 7);
  EXPECT_EQ(got, pieces[0]);
}

// A step's bytes that the socket takes only in part: the rest follows once
// the host reads, in order; the send was reported at once all the same.
TEST_F(TcpChannel, AFrameworkThreadsSendTheSocketTakesInPartFollowsOnceTheHostReads) {
  make();
  CClient host(listen(), 4096);
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string data = patterned(100 * 1024, 6);
  sending().run([&] { ASSERT_TRUE(channel_->send(data.data(), static_cast<std::int32_t>(data.size()))); });
  EXPECT_EQ(log_.log(), (Texts{"connected", "sent 102400"}));
  sending().run([] {});
  EXPECT_LT(host.bytesWaiting(), static_cast<int>(data.size())) << "the socket took it all at once";
  std::string got;
  ASSERT_EQ(host.read(got, data.size()), ssize_t(data.size()));
  EXPECT_TRUE(got == data) << "what the host read differs from what was sent";
  EXPECT_EQ(channel_->getState(), 2);
}

// The channel goes while its write waits behind a step of the sending thread:
// the write finds the channel gone and does nothing, and the writer goes with
// the thread's next events (a leak or a late touch would fail the sanitizer).
TEST_F(TcpChannel, AChannelThatGoesBeforeItsThreadWritesLeavesTheWriteUndone) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> sent;
  sending().post([&] {
    const std::string piece = patterned(100, 5);
    EXPECT_TRUE(channel_->send(piece.data(), 100));
    sent.set_value();
    // The write waits behind this step until the channel has gone.
    released.wait();
  });
  sent.get_future().wait();
  channel_.reset();
  release.set_value();
  sending().run([] {});
  std::string got;
  EXPECT_LE(host.read(got, 100), 0) << "bytes of a channel that had gone reached the host";
  EXPECT_EQ(log_.log(), (Texts{"connected", "sent 100"}));
}

TEST_F(TcpChannel, AChannelThatOutlivesItsSendingThreadGoesCleanly) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  sending().run([&] { ASSERT_TRUE(channel_->send("abc", 3)); });
  std::string got;
  ASSERT_EQ(host.read(got, 3), 3);
  EXPECT_EQ(got, "abc");
  sending().end();
  channel_.reset();
  EXPECT_LE(host.read(got, 1), 0) << "the connection outlived its channel";
}

// Made on a framework thread or on any other, the same.
TEST_F(TcpChannel, ASendTheHostCannotTakeYetIsReportedOnlyOnceTheHostReads) {
  for (const bool onFrameworkThread : {false, true}) {
    SCOPED_TRACE(onFrameworkThread ? "sent on a framework thread" : "sent on another thread");
    make();
    CClient host(listen());
    ASSERT_TRUE(waitForLog({"connected"}));
    // Far more than the socket buffers and what the channel keeps back hold.
    const std::string data = patterned(32 << 20, 1);
    const auto sendAll = [&] { EXPECT_TRUE(channel_->send(data.data(), static_cast<std::int32_t>(data.size()))); };
      if (onFrameworkThread) {
      sending().run(sendAll);
    } else {
      sendAll();
    }
    oxf::VirtualClock::drain();
    EXPECT_EQ(log_.log(), (Texts{"connected"}));
    EXPECT_EQ(channel_->getState(), 4);
    std::string got;
    ASSERT_EQ(host.read(got, data.size()), ssize_t(data.size()));
    EXPECT_TRUE(got == data);
    EXPECT_TRUE(waitForLog({"connected", "sent 33554432"}));
    EXPECT_EQ(channel_->getState(), 2);
    channel_.reset();
    log_.clear();
  }
}

TEST_F(TcpChannel, AHostThatGoesWhileTheMachineSendsEndsTheConnection) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string data(32 << 20, 'q');
  ASSERT_TRUE(channel_->send(data.data(), static_cast<std::int32_t>(data.size())));
  host.abort();
  ASSERT_TRUE(waitForLog({"connected", "disconnected"}));
  EXPECT_EQ(channel_->getState(), 0);
}

TEST_F(TcpChannel, ClosingTheChannelEndsASendToAHostThatStoppedReading) {
  make();
  CClient host(listen());
  ASSERT_TRUE(waitForLog({"connected"}));
  const std::string data(32 << 20, 'q');
  ASSERT_TRUE(channel_->send(data.data(), static_cast<std::int32_t>(data.size())));
  oxf::VirtualClock::drain();
  ASSERT_TRUE(channel_->deactivate());
  EXPECT_EQ(log_.log(), (Texts{"connected", "disconnected"}));
  EXPECT_EQ(channel_->getState(), 0);
  // The helper's send ends, and its late answer changes nothing.
  channel_.reset();
  EXPECT_EQ(log_.log(), (Texts{"connected", "disconnected"}));
}

TEST_F(TcpChannel, APortHeldElsewhereKeepsTheChannelClosedWithOneTrace) {
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  socklen_t length = sizeof a;
  ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&a), &length), 0);
  const std::uint16_t port = ntohs(a.sin_port);
  make(port);
  EXPECT_TRUE(channel_->activate());
  EXPECT_EQ(channel_->getState(), 0);
  ASSERT_TRUE(channel_->deactivate());
  EXPECT_TRUE(channel_->activate());
  const std::string line = "The host link cannot listen on 127.0.0.1:" + std::to_string(port) +
                           " (bind: Address already in use); it stays closed";
  const Texts lines = lines_->lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(line) != std::string::npos; }),
            1);
  EXPECT_TRUE(log_.log().empty());
  ::close(holder);
}

TEST_F(TcpChannel, TheSamePortListensAgainAfterTheMachineClosedTheConnectionFirst) {
  make();
  const std::uint16_t chosen = listen();
  ASSERT_TRUE(channel_->deactivate());
  channel_.reset();
  make(chosen);
  ASSERT_EQ(listen(), chosen);
  {
    CClient host(chosen);
    ASSERT_TRUE(waitForLog({"connected"}));
    // The machine closes first: its end of the connection lingers.
    ASSERT_TRUE(channel_->deactivate());
  }
  EXPECT_EQ(listen(), chosen);
  CClient next(chosen);
  EXPECT_TRUE(waitForLog({"connected", "disconnected", "connected"}));
}

// A port user that takes each message as it comes.
class CTakingUser final : public SPDI::IProtokollCB {
 public:
  void onConnectionFailed() override {}
  void onConnectionLost() override { ++lost; }
  void onReceived() override {
    SPDI::TReaderPtr message = port->takeMessage();
    std::string bytes(static_cast<std::size_t>(message->getRemaining()), '\0');
    (void)message->readRaw(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    std::lock_guard lk(m_);
    taken_.push_back(std::move(bytes));
  }
  void onSent() override {}
  std::vector<std::string> taken() {
    std::lock_guard lk(m_);
    return taken_;
  }
  SPDI::IProtokollPort* port = nullptr;
  std::atomic<int> lost{0};

 private:
  std::mutex m_;
  std::vector<std::string> taken_;
};

// A message of the port as the host frames it.
std::string framed(std::uint8_t port, const std::string& message) {
  std::string out;
  const std::size_t room = SPDS::maxPayloadOf(port);
  for (std::size_t at = 0; at < message.size(); at += room) {
    const std::size_t n = std::min(room, message.size() - at);
    SPDS::CSpdFrameHeader{port, 0, static_cast<std::uint8_t>(at + n == message.size() ? 1 : 0),
                          static_cast<std::uint32_t>(n)}
        .appendTo(out);
    out.append(message, at, n);
  }
  return out;
}

// The serial protocol on the channel, as the program runs it, and a host that
// sends messages of many sizes (and a frame of a port nobody opened) in one
// stream cut at any point: the protocol's thread parses the frames where they
// lie in what the channel read ahead while the channel reads on, and
// every message arrives once, whole and in order; the host's going is told
// once, and a message of the next host arrives as well.
TEST_F(TcpChannel, UnderTheProtocolMessagesOfAnySizeArriveOnceWholeInOrderAndAHostsGoingIsToldOnce) {
  channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", 0);
  oxf::OMThread thread("SPD");
  ASSERT_TRUE(thread.start());
  auto manager = std::make_unique<SPDS::CSerialProtokollMGR>();
  manager->createContexts(channel_.get(), &thread);
  CTakingUser user;
  user.port = manager->openPort(5, &user);
  ASSERT_NE(user.port, nullptr);
  ASSERT_TRUE(waitFor([&] { return channel_->getState() == 1; }));

  const std::vector<std::size_t> sizes{1, 1885, 1886, 1887, 5000, 65536, 70001, 300000, std::size_t{1} << 20, 9};
  std::vector<std::string> messages;
  std::string stream;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    messages.push_back(patterned(sizes[i], i + 11));
    stream += framed(5, messages.back());
    if (i % 3 == 1) stream += framed(6, "nobody's");
  }
  {
    CClient host(channel_->getBoundPort());
    std::thread sender([&] {
      // Pieces of many sizes, so that headers and payloads are cut anywhere.
      const std::vector<std::size_t> pieces{1, 7, 100, 1893, 4096, 3, 65536, 250000, 2};
      for (std::size_t at = 0, k = 0; at < stream.size(); ++k) {
        const std::size_t n = std::min(pieces[k % pieces.size()], stream.size() - at);
        host.send(stream.substr(at, n));
        at += n;
      }
    });
    const bool arrived = waitFor([&] { return user.taken().size() >= messages.size(); });
    sender.join();
    ASSERT_TRUE(arrived) << user.taken().size() << " of " << messages.size() << " messages arrived";
    const std::vector<std::string> taken = user.taken();
    ASSERT_EQ(taken.size(), messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
      EXPECT_TRUE(taken[i] == messages[i]) << "message " << i << " of " << sizes[i] << " bytes";
    }
    EXPECT_EQ(user.lost.load(), 0);
  }
  ASSERT_TRUE(waitFor([&] { return user.lost.load() == 1 && channel_->getState() == 1; }));
  {
    CClient next(channel_->getBoundPort());
    next.send(framed(5, "again"));
    ASSERT_TRUE(waitFor([&] { return user.taken().size() == messages.size() + 1; }));
    EXPECT_EQ(user.taken().back(), "again");
  }
  ASSERT_TRUE(waitFor([&] { return user.lost.load() >= 2; }));
  oxf::VirtualClock::drain();
  EXPECT_EQ(user.lost.load(), 2) << "a host's going was told once";
  thread.end();
  manager.reset();
}

// How a host goes under the protocol: after whole messages, in the middle of
// a frame, or between the frames of a message (of another port, whose
// message being joined stays as it is). Each port hears of it once, no part
// of a message the host did not finish arrives, and the next host's message
// arrives whole.
TEST_F(TcpChannel, UnderTheProtocolAHostGoingMidMessageIsToldOnceAndTheNextHostIsHeard) {
  channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", 0);
  oxf::OMThread thread("SPD");
  ASSERT_TRUE(thread.start());
  auto manager = std::make_unique<SPDS::CSerialProtokollMGR>();
  manager->createContexts(channel_.get(), &thread);
  CTakingUser user;
  user.port = manager->openPort(5, &user);
  ASSERT_NE(user.port, nullptr);
  CTakingUser other;
  other.port = manager->openPort(6, &other);
  ASSERT_NE(other.port, nullptr);
  const std::string whole = patterned(70000, 1);
  const std::string unfinished = framed(6, patterned(300000, 2));
  struct SCase {
    const char* name;
    std::string last;  // what the host sends after a whole message, before it goes
    bool finished;
  };
  const std::vector<SCase> cases{
      {"after whole messages", framed(5, "done"), true},
      {"in a header", unfinished.substr(0, 3), false},
      {"in a payload", unfinished.substr(0, 7 + 1000), false},
      {"between the frames of a message", unfinished.substr(0, 40 * (7 + 1886)), false},
      {"in the last frame of a message larger than the read-ahead", unfinished.substr(0, unfinished.size() - 9),
       false},
  };
  std::size_t taken = 0;
  int lost = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(waitFor([&] { return channel_->getState() == 1; }));
    {
      CClient host(channel_->getBoundPort());
      std::thread sender([&] { host.send(framed(5, whole) + c.last); });
      sender.join();
    }
    ++lost;
    ASSERT_TRUE(waitFor([&] { return user.lost.load() == lost && other.lost.load() == lost; }));
    oxf::VirtualClock::drain();
    const std::vector<std::string> got = user.taken();
    ASSERT_EQ(got.size(), taken + (c.finished ? 2 : 1));
    EXPECT_TRUE(got[taken] == whole);
    if (c.finished) {
      EXPECT_EQ(got.back(), "done");
    }
    taken = got.size();
    EXPECT_TRUE(other.taken().empty()) << "a part of an unfinished message arrived";
    EXPECT_EQ(user.lost.load(), lost) << "the going was told once";
    EXPECT_EQ(other.lost.load(), lost) << "the going was told once";
  }
  ASSERT_TRUE(waitFor([&] { return channel_->getState() == 1; }));
  {
    CClient next(channel_->getBoundPort());
    next.send(framed(5, "again"));
    ASSERT_TRUE(waitFor([&] { return user.taken().size() == taken + 1; }));
    EXPECT_EQ(user.taken().back(), "again");
  }
  // The last host's going is told, and the channel lets go of what it kept
  // on the protocol's thread, before that thread ends and goes.
  ASSERT_TRUE(waitFor([&] { return user.lost.load() == lost + 1; }));
  oxf::VirtualClock::drain();
  thread.end();
  manager.reset();
}

// The protocol's thread ends, and the manager goes, while a host is in the
// middle of sending and the channel reads on: the channel is closed and the
// host is cut off (a late touch of what went would fail the sanitizer).
TEST_F(TcpChannel, UnderTheProtocolItsThreadEndingWhileAHostSendsClosesTheChannel) {
  channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", 0);
  auto thread = std::make_unique<oxf::OMThread>("SPD");
  ASSERT_TRUE(thread->start());
  auto manager = std::make_unique<SPDS::CSerialProtokollMGR>();
  manager->createContexts(channel_.get(), thread.get());
  CTakingUser user;
  user.port = manager->openPort(5, &user);
  ASSERT_TRUE(waitFor([&] { return channel_->getState() == 1; }));
  CClient host(channel_->getBoundPort());
  const std::string message = framed(5, patterned(100000, 4));
  // Three messages heard first: the link stands, and the machine comes to
  // rest between them (a host that never stops keeps it from resting).
  for (int i = 0; i < 3; ++i) host.send(message);
  ASSERT_TRUE(waitFor([&] { return user.taken().size() >= 3; }));
  std::atomic<bool> cut{false};
  std::thread sender([&] {
    while (::send(host.fd(), message.data(), message.size(), MSG_NOSIGNAL) > 0) {
    }
    cut.store(true);
  });
  thread->end();
  manager.reset();
  EXPECT_EQ(channel_->getState(), 0);
  ASSERT_TRUE(waitFor([&] { return cut.load(); })) << "the host was not cut off";
  sender.join();
  thread.reset();
}

}  // namespace
}  // namespace communication_channel_tcp_ip_test
