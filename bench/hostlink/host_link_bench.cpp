// Round trips through the host link: a host program sends one message to a
// port whose user echoes it, and waits for the echo before it sends the
// next (one message in flight). Beside it the same round trips over a bare
// loopback TCP echo. Counted per second: messages, frames (both ways) and
// the bytes of the messages. The link should reach at least half the bare
// echo's bytes per second for messages of 64 KiB and 1 MiB.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hostlink/spds/serial_protokoll_mgr.h"
#include "hostlink/spds/spd_frame.h"
#include "hostlink/ucswin32/communication_channel_tcp_ip.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/oxf.h"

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

// The port user that sends every message back as it came.
class CEchoUser final : public SPDI::IProtokollCB {
 public:
  void onConnectionFailed() override {}
  void onReceived() override {
    SPDI::TReaderPtr message = port->takeMessage();
    const std::int32_t size = message->getRemaining();
    bytes_.resize(static_cast<std::size_t>(size));
    (void)message->readRaw(bytes_.data(), size);
    port->openWriter()->writeRaw(bytes_.data(), size);
  }
  void onSent() override {}
  SPDI::IProtokollPort* port = nullptr;

 private:
  std::string bytes_;
};

// The link as the emulator runs it: the TCP channel on a port of its own, the
// manager's contexts on their thread, the echo user; and a connected host.
class CLinkRig {
 public:
  CLinkRig() {
    oxf::OXF::initialize();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    channel_ = std::make_unique<UCSWin32::CCommunicationChannelTcpIp>("comHostViaTcpIp", 0);
    thread_.start();
    manager_ = std::make_unique<SPDS::CSerialProtokollMGR>();
    manager_->createContexts(channel_.get(), &thread_);
    echo_.port = manager_->openPort(kEchoPort, &echo_);
    while (channel_->getBoundPort() == 0) std::this_thread::yield();
    host_ = connectTo(channel_->getBoundPort());
  }
  ~CLinkRig() {
    ::close(host_);
    thread_.end();
    manager_.reset();
    channel_.reset();
    IOPI::deleteIOPointMGR();
    oxf::OXF::end();
  }
  bool isReady() const { return host_ >= 0 && echo_.port != nullptr; }

  // One message out in frames and its echo back, joined. The host writes
  // the frames of a message at once and reads what has arrived in large
  // pieces, as a host that wants speed does, so that the figures are the
  // machine's.
  bool roundTrip(const std::string& message, std::string& echo) {
    SPDS::CSpdOutgoingMessage out(kEchoPort, std::string(message), nullptr);
    out.restart();
    outgoing_.clear();
    do {
      outgoing_ += out.getFrame();
    } while (out.nextFrame());
    if (!writeAll(host_, outgoing_.data(), outgoing_.size())) return false;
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
  std::unique_ptr<UCSWin32::CCommunicationChannelTcpIp> channel_;
  oxf::OMThread thread_{"SPD"};
  std::unique_ptr<SPDS::CSerialProtokollMGR> manager_;
  CEchoUser echo_;
  int host_ = -1;
  std::string outgoing_;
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
  count(state, size, 2 * framesOf(size));
}

void BM_BareLoopbackEcho(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof a;
  if (::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener, 1) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length) != 0) {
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
  const int host = connectTo(ntohs(a.sin_port));
  const std::string message(size, 'e');
  std::string echo(size, '\0');
  for (auto _ : state) {
    if (!writeAll(host, message.data(), size) || !readAll(host, echo.data(), size)) {
      state.SkipWithError("the echo did not come back");
      break;
    }
  }
  ::close(host);
  server.join();
  ::close(listener);
  count(state, size, 0);
}

BENCHMARK(BM_HostLinkEcho)->Arg(16)->Arg(1886)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();
BENCHMARK(BM_BareLoopbackEcho)->Arg(16)->Arg(1886)->Arg(64 << 10)->Arg(1 << 20)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
