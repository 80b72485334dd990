// Round trips through the host link: a host program sends one message to a
// port whose user echoes it, and waits for the echo before it sends the
// next (one message in flight). Beside it the same round trips over a bare
// loopback TCP echo. Counted per second: messages, frames (both ways) and
// the bytes of the messages. The link should reach at least half the bare
// echo's bytes per second for messages of 64 KiB and 1 MiB.
//
// A parameter request's round trip: the host starts listening to a
// parameter with a published value, waits for its parameter message (9
// bytes, "4 17 12", checked) and stops listening; p50 and p99 of the wait in
// microseconds, beside those of the bare echo of a 9-byte message and of
// the floor of the threads it crosses: a bare echo of 9 bytes handed from
// the thread that reads the socket to another and back, as the protocol's
// thread hands a request to the parameter controller's and is handed its
// answer (`BM_BareEchoAcrossTwoThreads/0`; `/1` with the reading thread
// watching for the answer before it sleeps).
//
// Sustained parameter changes: the host listens to the parameter and sends
// changes of it back to back, as fast as its socket takes, to an owner that
// answers each with the value published; counted per second are the changes
// answered (each answer checked), beside the bare echo's 16-byte messages
// per second. The machine takes a change once the answer to the one before
// has reached every receiver, a tick of its clock (10 ms) after it at the
// soonest (docs/host.md), so the rate stands for that pace, not for the
// link's speed.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../core/bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "hostlink/pac/pac_trace.h"
#include "hostlink/pac/parameter_controller_mgr.h"
#include "hostlink/spdi/spare_buffers.h"
#include "hostlink/spds/serial_protokoll_mgr.h"
#include "hostlink/spds/spd_frame.h"
#include "hostlink/ucswin32/communication_channel_tcp_ip.h"
#include "core/msgi/msg_channel.h"
#include "parameters/pari/param_messages.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/os/os_thread.h"
#include "platform/oxf/oxf.h"
#include "serialization/seri/buffer_writers.h"
#include "system/sym/manager_slot.h"
#include "system/thm/thread_mgr.h"

namespace host_link_bench {

namespace {

constexpr std::uint8_t kEchoPort = 5;

bool writeAll(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t put = ::send(fd, data, n, MSG_NOSIGNAL);
    if (put <= 0) return false;
    data += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool readAll(int fd, char* data, std::size_t n) {
  while (n > 0) {
    const ssize_t got = ::recv(fd, data, n, 0);
    if (got <= 0) return false;
    data += got;
    n -= static_cast<std::size_t>(got);
  }
  return true;
}

// Writes all the pieces (or, `reading`, fills them), as many in one call as
// it takes.
bool moveGathered(int fd, std::vector<iovec>& pieces, bool reading = false) {
  constexpr std::size_t kMostPerCall = 1024;
  std::size_t first = 0;
  while (first < pieces.size()) {
    msghdr m{};
    m.msg_iov = pieces.data() + first;
    m.msg_iovlen = std::min(pieces.size() - first, kMostPerCall);
    const ssize_t put = reading ? ::recvmsg(fd, &m, 0) : ::sendmsg(fd, &m, MSG_NOSIGNAL);
    if (put <= 0) return false;
    auto left = static_cast<std::size_t>(put);
    while (first < pieces.size() && left >= pieces[first].iov_len) left -= pieces[first++].iov_len;
    if (left != 0) {
      pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + left;
      pieces[first].iov_len -= left;
    }
  }
  return true;
}

int connectTo(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  const int on = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::size_t framesOf(std::size_t size) { return (size + 1885) / 1886; }

constexpr std::uint8_t kParameterPort = 1;
constexpr std::int32_t kParameterId = 17;

// Microseconds of each round trip; the percentiles go into the counters.
class CLatencies {
 public:
  void start() { started_ = std::chrono::steady_clock::now(); }
  void stop() {
    samples_.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started_).count());
  }
  void report(benchmark::State& state) {
    if (samples_.empty()) return;
    std::sort(samples_.begin(), samples_.end());
    const auto at = [this](double q) {
      return samples_[std::min(samples_.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples_.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
  }

 private:
  std::chrono::steady_clock::time_point started_;
  std::vector<double> samples_;
};

// One parameter request's payload.
std::string parameterRequest(std::int32_t command, std::int32_t id, std::int32_t value = 0) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  writer.writeLong(command);
  writer.writeLong(id);
  if (command == 3) writer.writeLong(value);
  writer.flush();
  return bytes;
}

// The text of a parameter message (a 16-bit length, then the text).
std::string portText(const std::string& message) {
  if (message.size() < 2) return {};
  const std::size_t length = static_cast<unsigned char>(message[0]) | (static_cast<unsigned char>(message[1]) << 8);
  return message.substr(2, length);
}

// The owner of the benchmark's parameter: answers every change by publishing
// the value asked for, as the machine's owners do.
class COwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  explicit COwner(std::int32_t id) { setParamFilter(id, true); }
  ~COwner() override { setAllParamFilters(false); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { (void)send(message.getParameter()); }
};

// The port user that sends every message back as it came, as a user that
// passes a message on does: read in pieces into a buffer of its own and each
// piece written to the reply. A piece is as large as the smallest room the
// spare buffers keep, so that a large reply is written into one of those.
class CEchoUser final : public SPDI::IProtokollCB {
 public:
  void onConnectionFailed() override {}
  void onReceived() override {
    SPDI::TReaderPtr message = port->takeMessage();
    if (message.isNull()) return;
    SPDI::TWriterPtr reply = port->openWriter();
    for (std::int32_t left = message->getRemaining(); left > 0;) {
      const std::int32_t got = message->readRaw(piece_.data(), std::min(left, kPiece));
      if (got <= 0) break;
      (void)reply->writeRaw(piece_.data(), got);
      left -= got;
    }
  }
  void onSent() override {}
  SPDI::IProtokollPort* port = nullptr;

 private:
  static constexpr std::int32_t kPiece = static_cast<std::int32_t>(SPDI::CSpareBuffers::kSmallestKept);
  std::vector<char> piece_ = std::vector<char>(kPiece);
};

// The link as the emulator runs it: the TCP channel on a port of its own, the
// manager's contexts on their thread, the echo user; and a connected host.
class CLinkRig {
 public:
  // With `parameters`, the parameter controller on its own thread serves
  // port 1 and a value of the benchmark's id is published.
  explicit CLinkRig(bool parameters = false) {
    oxf::OXF::initialize();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", 0);
    thread_.start();
    manager_ = std::make_unique<SPDS::CSerialProtokollMGR>();
    manager_->createContexts(channel_.get(), &thread_);
    echo_.port = manager_->openPort(kEchoPort, &echo_);
    if (parameters) startParameters();
    while (channel_->getBoundPort() == 0) std::this_thread::yield();
    host_ = connectTo(channel_->getBoundPort());
  }
  ~CLinkRig() {
    ::close(host_);
    if (parameters_) {
      runOnParameterThread([this] {
        owner_.reset();
        parameters_->doTerminate();
      });
      parameters_.reset();
      PARI::detail::forgetLastParameterValues();
      THM::CThreadMgr::destroyInstance();
      jobs_.reset();
      THMI::IWinThread::destroyInstance();
      OSSI::IOSServiceMGR::uninstall();
      SYM::TManagerSlot<SPDI::ISerialProtokollMGR>::clear(manager_.get());
    }
    thread_.end();
    manager_.reset();
    channel_.reset();
    IOPI::deleteIOPointMGR();
    oxf::OXF::end();
  }
  bool isReady() const { return host_ >= 0 && echo_.port != nullptr && ready_; }

  bool sendFrame(std::uint8_t port, const std::string& payload) {
    SPDS::CSpdOutgoingMessage out(port, std::string(payload), nullptr);
    out.restart();
    do {
      if (!writeAll(host_, out.getFrame().data(), out.getFrame().size())) return false;
    } while (out.nextFrame());
    return true;
  }
  // The next whole message of the port (others are skipped).
  bool receive(std::uint8_t port, std::string& message) {
    message.clear();
    for (;;) {
      header_.clear();
      if (!take(header_, SPDS::kHeaderSize)) return false;
      const SPDS::CSpdFrameHeader h = SPDS::CSpdFrameHeader::parse(header_);
      if (!take(message, h.length)) return false;
      if (h.last == 0) continue;
      if (h.port == port) return true;
      message.clear();
    }
  }

  // One message out in frames and its echo back, joined. The host frames
  // the message as it sends it: every frame's header and slice go out in
  // gathered writes, without a copy of the message; and it takes the echo
  // apart as it reads it, as a host that wants speed does, so that the
  // figures are the machine's: it expects the frames it sent (the machine
  // cuts a message the same way), reads each header into a slot of its own
  // and each payload straight to its place in the echo, in scattered reads,
  // and then checks the headers; echo frames cut otherwise fail the round
  // trip.
  bool roundTrip(const std::string& message, std::string& echo) {
    const std::size_t room = SPDS::maxPayloadOf(kEchoPort);
    const std::size_t frames = (message.size() + room - 1) / room;
    headers_.resize(frames * SPDS::kHeaderSize);
    pieces_.clear();
    for (std::size_t i = 0; i < frames; ++i) {
      const std::size_t at = i * room;
      const std::size_t n = std::min(room, message.size() - at);
      char* const header = headers_.data() + i * SPDS::kHeaderSize;
      SPDS::CSpdFrameHeader{kEchoPort, 0, static_cast<std::uint8_t>(i + 1 == frames ? 1 : 0),
                            static_cast<std::uint32_t>(n)}
          .writeTo(header);
      pieces_.push_back(iovec{header, SPDS::kHeaderSize});
      pieces_.push_back(iovec{const_cast<char*>(message.data() + at), n});
    }
    if (!moveGathered(host_, pieces_)) return false;
    if (head_ == tail_) {
      // Nothing read ahead: the echo's frames are all still to come.
      echo.resize(message.size());
      echoHeaders_.resize(headers_.size());
      // The writes moved along the pieces they took in part.
      for (std::size_t i = 0; i < frames; ++i) {
        pieces_[2 * i] = iovec{echoHeaders_.data() + i * SPDS::kHeaderSize, SPDS::kHeaderSize};
        pieces_[2 * i + 1] = iovec{echo.data() + i * room, std::min(room, message.size() - i * room)};
      }
      return moveGathered(host_, pieces_, true) && echoHeaders_ == headers_;
    }
    echo.clear();
    echo.reserve(message.size());
    for (;;) {
      header_.clear();
      if (!take(header_, SPDS::kHeaderSize)) return false;
      const SPDS::CSpdFrameHeader h = SPDS::CSpdFrameHeader::parse(header_);
      if (!take(echo, h.length)) return false;
      if (h.last != 0) return true;
    }
  }

 private:
  void startParameters() {
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new benchsupport::CWinThread());
    THM::CThreadMgr::create();
    SYM::TManagerSlot<SPDI::ISerialProtokollMGR>::keep(manager_.get(), "bench/chostlinkbench");
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterPtr(new PARI::CParameter(kParameterId, new PARI::CVariant(std::int32_t{12}))));
    // Its request lines would be timed with it.
    PAC::getTraceSource().setLevel(TCSI::eTraceWarning);
    parameters_ = std::make_unique<PAC::CParameterControllerMGR>();
    parameters_->registerWithThreadManager();
    runOnParameterThread([this] {
      parameters_->doCreateSubSystem();
      ready_ = parameters_->doResolveRelations() && parameters_->getController()->startBehavior();
      owner_ = std::make_unique<COwner>(kParameterId);
    });
    MSGI::startMessageDelivery();
  }
  void runOnParameterThread(std::function<void()> job) {
    if (!jobs_) jobs_ = std::make_unique<benchsupport::CRunner>(parameters_->getThread());
    jobs_->run(std::move(job));
  }

  std::unique_ptr<PAC::CParameterControllerMGR> parameters_;
  std::unique_ptr<COwner> owner_;
  std::unique_ptr<benchsupport::CRunner> jobs_;
  bool ready_ = true;
  std::unique_ptr<UCSWin32::CCommunicationChannelTcpIp> channel_;
  oxf::OMThread thread_{"SPD"};
  std::unique_ptr<SPDS::CSerialProtokollMGR> manager_;
  CEchoUser echo_;
  int host_ = -1;
  std::vector<char> headers_;
  std::vector<char> echoHeaders_;
  std::vector<iovec> pieces_;
  std::string header_;
  // What the host has read and not yet taken (from head_ on).
  std::vector<char> incoming_ = std::vector<char>(256 * 1024);
  std::size_t head_ = 0;
  std::size_t tail_ = 0;

  // The next n bytes the host has received, appended to `to`.
  bool take(std::string& to, std::size_t n) {
    while (n > 0) {
      if (head_ == tail_) {
        const ssize_t got = ::recv(host_, incoming_.data(), incoming_.size(), 0);
        if (got <= 0) return false;
        head_ = 0;
        tail_ = static_cast<std::size_t>(got);
      }
      const std::size_t k = std::min(n, tail_ - head_);
      to.append(incoming_.data() + head_, k);
      head_ += k;
      n -= k;
    }
    return true;
  }
};

void count(benchmark::State& state, std::size_t size, std::size_t framesPerTrip) {
  const auto trips = static_cast<double>(state.iterations());
  state.counters["messages"] = benchmark::Counter(trips, benchmark::Counter::kIsRate);
  state.counters["frames"] =
      benchmark::Counter(trips * static_cast<double>(framesPerTrip), benchmark::Counter::kIsRate);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

void BM_HostLinkEcho(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  CLinkRig rig;
  if (!rig.isReady()) {
    state.SkipWithError("the link did not come up");
    return;
  }
  const std::string message(size, 'e');
  std::string echo;
  for (auto _ : state) {
    if (!rig.roundTrip(message, echo) || echo.size() != size) {
      state.SkipWithError("the echo did not come back whole");
      return;
    }
  }
  // Once more, untimed, with bytes other than those the link's rooms hold
  // now: what comes back is the message, not only as many bytes.
  std::string other(size, '\0');
  for (std::size_t i = 0; i < size; ++i) other[i] = static_cast<char>('a' + i % 23);
  if (!rig.roundTrip(other, echo) || echo != other) {
    state.SkipWithError("the echo was not the message");
    return;
  }
  count(state, size, 2 * framesOf(size));
}

// A socket listening on a free port of the loopback (-1 when none), and the
// port.
int listenOnLoopback(std::uint16_t& port) {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
    ::close(listener);
    return -1;
  }
  port = ntohs(a.sin_port);
  return listener;
}

// Times the echoes of `message` through the host's socket, one a round, into
// the state's percentiles; false (the state told) when one did not come
// back. `checked`: each echo must be the message, whose last byte changes
// every round, so that no answer of a round before passes.
bool timeEchoes(benchmark::State& state, int host, std::string& message, bool checked) {
  std::string echo(message.size(), '\0');
  CLatencies latencies;
  for (auto _ : state) {
    latencies.start();
    if (!writeAll(host, message.data(), message.size()) || !readAll(host, echo.data(), echo.size())) {
      state.SkipWithError("the echo did not come back");
      return false;
    }
    latencies.stop();
    if (!checked) continue;
    if (echo != message) {
      state.SkipWithError("the echo was not the message");
      return false;
    }
    ++message.back();
  }
  latencies.report(state);
  return true;
}

void BM_BareLoopbackEcho(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::uint16_t port = 0;
  const int listener = listenOnLoopback(port);
  if (listener < 0) {
    state.SkipWithError("no listener");
    return;
  }
  std::thread server([listener, size] {
    const int fd = ::accept(listener, nullptr, nullptr);
    std::string buffer(size, '\0');
    while (readAll(fd, buffer.data(), size) && writeAll(fd, buffer.data(), size)) {
    }
    ::close(fd);
  });
  const int host = connectTo(port);
  std::string message(size, 'e');
  const bool timed = timeEchoes(state, host, message, false);
  ::close(host);
  server.join();
  ::close(listener);
  if (timed) count(state, size, 0);
}

// The floor of a round trip that crosses the machine's threads as a
// parameter request does, made with bare means: the host's 9 bytes wake the
// protocol's thread, asleep in one poll on its wake-up descriptor and the
// socket (as the protocol's thread sleeps while it reads the host); it hands
// them to a working thread, asleep on a word after watching it for a few
// microseconds (as a framework thread sleeps), and is woken again through
// its descriptor by the answer, which it writes to the socket. Two
// hand-overs between threads a round trip, and nothing else. With 1 the
// protocol's thread first watches for the answer for up to 40 us before it
// sleeps, and the answer then needs no wake-up.
void BM_BareEchoAcrossTwoThreads(benchmark::State& state) {
  constexpr std::size_t kSize = 9;
  const bool watch = state.range(0) != 0;
  std::uint16_t port = 0;
  const int listener = listenOnLoopback(port);
  const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (listener < 0 || wake < 0) {
    if (listener >= 0) ::close(listener);
    if (wake >= 0) ::close(wake);
    state.SkipWithError("no listener");
    return;
  }
  // The request in hand and the answer made, each published by its count.
  std::array<char, kSize> request{};
  std::array<char, kSize> answer{};
  std::atomic<std::uint32_t> requests{0};
  std::atomic<std::uint32_t> answers{0};
  std::atomic<bool> stopping{false};
  // The protocol's thread is (about to be) asleep in its poll: the answer
  // wakes it through the descriptor, as a post does a sleeping consumer.
  std::atomic<bool> asleep{false};
  std::thread worker([&] {
    for (std::uint32_t seen = 0;;) {
      for (int i = 0; i < 256 && requests.load(std::memory_order_acquire) == seen; ++i) osl::relaxWhileSpinning();
      while (requests.load(std::memory_order_acquire) == seen) requests.wait(seen, std::memory_order_acquire);
      seen = requests.load(std::memory_order_acquire);
      if (stopping.load()) return;
      answer = request;
      answers.store(seen);
      if (asleep.exchange(false)) {
        const std::uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
      }
    }
  });
  std::thread protocol([&] {
    const int fd = ::accept(listener, nullptr, nullptr);
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    pollfd fds[2] = {{wake, POLLIN, 0}, {fd, POLLIN, 0}};
    const auto sleep = [&fds, wake] {
      if (::poll(fds, 2, -1) > 0 && fds[0].revents != 0) {
        std::uint64_t posts = 0;
        (void)!::read(wake, &posts, sizeof posts);
      }
    };
    for (;;) {
      sleep();
      if (fds[1].revents == 0) continue;
      if (!readAll(fd, request.data(), kSize)) break;
      const std::uint32_t asked = requests.fetch_add(1, std::memory_order_release) + 1;
      requests.notify_one();
      if (watch) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::microseconds(40);
        while (answers.load(std::memory_order_acquire) != asked && std::chrono::steady_clock::now() < end) {
          for (int i = 0; i < 32; ++i) osl::relaxWhileSpinning();
        }
      }
      while (answers.load() != asked) {
        asleep.store(true);
        if (answers.load() != asked) sleep();
        asleep.store(false);
      }
      if (!writeAll(fd, answer.data(), kSize)) break;
    }
    ::close(fd);
    stopping.store(true);
    requests.fetch_add(1, std::memory_order_release);
    requests.notify_one();
  });
  const int host = connectTo(port);
  std::string message = "4 17 12!a";
  const bool timed = timeEchoes(state, host, message, true);
  ::close(host);
  protocol.join();
  worker.join();
  ::close(listener);
  ::close(wake);
  if (timed) count(state, kSize, 0);
}

void BM_ParameterRequest(benchmark::State& state) {
  CLinkRig rig(true);
  if (!rig.isReady()) {
    state.SkipWithError("the link did not come up");
    return;
  }
  const std::string listen = parameterRequest(1, kParameterId);
  const std::string stop = parameterRequest(2, kParameterId);
  const std::string expected = "4 " + std::to_string(kParameterId) + " 12";
  std::string message;
  CLatencies latencies;
  for (auto _ : state) {
    latencies.start();
    if (!rig.sendFrame(kParameterPort, listen) || !rig.receive(kParameterPort, message)) {
      state.SkipWithError("no parameter message came back");
      return;
    }
    latencies.stop();
    if (portText(message) != expected) {
      state.SkipWithError(("the parameter message was not \"" + expected + "\"").c_str());
      return;
    }
    if (!rig.sendFrame(kParameterPort, stop)) {
      state.SkipWithError("the link went");
      return;
    }
  }
  latencies.report(state);
  state.counters["message_bytes"] = static_cast<double>(message.size());
}

void BM_ParameterChanges(benchmark::State& state) {
  constexpr std::int32_t kBurst = 50;
  CLinkRig rig(true);
  if (!rig.isReady()) {
    state.SkipWithError("the link did not come up");
    return;
  }
  std::string message;
  // The published value first, then each burst's answers in turn.
  if (!rig.sendFrame(kParameterPort, parameterRequest(1, kParameterId)) || !rig.receive(kParameterPort, message)) {
    state.SkipWithError("no parameter message came back");
    return;
  }
  std::int32_t value = 100;
  for (auto _ : state) {
    const std::int32_t first = value;
    for (std::int32_t i = 0; i < kBurst; ++i) {
      if (!rig.sendFrame(kParameterPort, parameterRequest(3, kParameterId, value++))) {
        state.SkipWithError("the link went");
        return;
      }
    }
    for (std::int32_t i = 0; i < kBurst; ++i) {
      if (!rig.receive(kParameterPort, message) ||
          portText(message) != "4 " + std::to_string(kParameterId) + " " + std::to_string(first + i)) {
        state.SkipWithError("a change was not answered in turn");
        return;
      }
    }
  }
  state.counters["changes"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBurst), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_HostLinkEcho)->Arg(16)->Arg(1886)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();
BENCHMARK(BM_BareLoopbackEcho)->Arg(9)->Arg(16)->Arg(1886)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();
BENCHMARK(BM_BareEchoAcrossTwoThreads)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_ParameterRequest)->UseRealTime();
BENCHMARK(BM_ParameterChanges)->UseRealTime()->Iterations(4);

}  // namespace

BENCHMARK_MAIN();

}  // namespace host_link_bench
