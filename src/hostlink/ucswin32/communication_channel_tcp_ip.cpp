#include "hostlink/ucswin32/communication_channel_tcp_ip.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_outside_wait.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace UCSWin32 {
namespace {
constexpr const char* kSource = "ucswin32/defaultconfig/ccommunicationchanneltcpip";

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UCSWin32", TCSI::eTraceWarning);
  return source;
}

constexpr oxf::OMEventId evUCSWin32Accept_id = 1201;
constexpr oxf::OMEventId evUCSWin32Receive_id = 1202;
constexpr oxf::OMEventId evUCSWin32Send_id = 1203;

// One request to a helper: the socket, the generation it belongs to, and for
// a receive the count, for a send the bytes.
struct evUCSWin32Request final : oxf::OMEvent {
  evUCSWin32Request(oxf::OMEventId id, TSocketPtr s, std::uint32_t g)
      : OMEvent(id), socket(std::move(s)), generation(g) {}
  TSocketPtr socket;
  std::uint32_t generation;
  std::vector<char> bytes;
};

}  // namespace

CSocket::~CSocket() {
  if (fd_ >= 0) (void)::close(fd_);
}

void CSocket::shutdown() noexcept {
  if (fd_ >= 0) (void)::shutdown(fd_, SHUT_RDWR);
}

// A helper: takes one request at a time on its own thread and makes the
// blocking call of it.
class CCommunicationChannelTcpIp::CHelper final : public oxf::OMReactive {
 public:
  CHelper(CCommunicationChannelTcpIp& channel, oxf::OMThread& thread)
      : OMReactive(&thread), channel_(channel) {}

  void post(oxf::OMEventId id, TSocketPtr socket, std::uint32_t generation, std::vector<char> bytes) {
    auto* ev = new evUCSWin32Request(id, std::move(socket), generation);
    ev->bytes = std::move(bytes);
    if (!send(ev)) {
      delete ev;
      TCSI::assertionFailed(kSource, __LINE__);
    }
  }

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    auto& request = static_cast<evUCSWin32Request&>(ev);
    switch (ev.getId()) {
      case evUCSWin32Accept_id:
        accept(request);
        return oxf::eEventConsumed;
      case evUCSWin32Receive_id:
        receive(request);
        return oxf::eEventConsumed;
      case evUCSWin32Send_id:
        sendAll(request);
        return oxf::eEventConsumed;
      default:
        return oxf::eEventNotConsumed;
    }
  }

 private:
  void accept(const evUCSWin32Request& request) {
    int fd = -1;
    {
      oxf::OMOutsideWait wait("a socket's accept");
      do {
        fd = ::accept4(request.socket->fd(), nullptr, nullptr, SOCK_CLOEXEC);
      } while (fd < 0 && errno == EINTR);
    }
    channel_.accepted(request.generation, fd);
  }

  void receive(evUCSWin32Request& request) {
    std::vector<char>& bytes = request.bytes;
    std::size_t got = 0;
    {
      oxf::OMOutsideWait wait("a socket's receive");
      while (got < bytes.size()) {
        const ssize_t n = ::recv(request.socket->fd(), bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
    }
    channel_.received(request.generation, bytes, got == bytes.size());
  }

  void sendAll(const evUCSWin32Request& request) {
    const std::vector<char>& bytes = request.bytes;
    std::size_t put = 0;
    {
      oxf::OMOutsideWait wait("a socket's send");
      while (put < bytes.size()) {
        const ssize_t n = ::send(request.socket->fd(), bytes.data() + put, bytes.size() - put, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        put += static_cast<std::size_t>(n);
      }
    }
    channel_.sent(request.generation, put, put == bytes.size());
  }

  CCommunicationChannelTcpIp& channel_;
};

CCommunicationChannelTcpIp::CCommunicationChannelTcpIp(const std::string& name, std::uint16_t port)
    : name_(name), port_(port) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  points->registerIOPoint(name_.c_str(), this);
  helper1_ = std::make_unique<CHelper>(*this, thread1_);
  helper2_ = std::make_unique<CHelper>(*this, thread2_);
  TCSI::assertThat(thread1_.start() && helper1_->startBehavior(), kSource);
  TCSI::assertThat(thread2_.start() && helper2_->startBehavior(), kSource);
}

CCommunicationChannelTcpIp::~CCommunicationChannelTcpIp() {
  {
    BTI::CMutexGuard guard(getMutex());
    // Closed without a report: nobody listens any more.
    if (listening_) listening_->shutdown();
    if (connection_) connection_->shutdown();
    listening_.reset();
    connection_.reset();
    state_ = eClosed;
    ++generation_;
  }
  thread2_.end();
  thread1_.end();
  helper2_.reset();
  helper1_.reset();
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) (void)points->unregisterIOPoint(name_.c_str());
}

std::uint16_t CCommunicationChannelTcpIp::getBoundPort() const {
  BTI::CMutexGuard guard(const_cast<CCommunicationChannelTcpIp*>(this)->getMutex());
  return state_ == eClosed ? 0 : boundPort_;
}

int CCommunicationChannelTcpIp::getState() const {
  BTI::CMutexGuard guard(const_cast<CCommunicationChannelTcpIp*>(this)->getMutex());
  return state_;
}

void CCommunicationChannelTcpIp::traceOpenFailure(const char* call, int error) {
  if (openFailureTraced_) return;
  openFailureTraced_ = true;
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceError)) return;
  TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindHardware)
      ->writeString("The host link cannot listen on 127.0.0.1:" + std::to_string(port_) + " (" + call +
                    ": " + std::strerror(error) + "); it stays closed");
}

void CCommunicationChannelTcpIp::doOpen() {
  TCSI::assertThat(state_ == eClosed, kSource);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  TCSI::assertThat(fd >= 0, kSource);
  auto socket = std::make_shared<CSocket>(fd);
  const int on = 1;
  (void)::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port_);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    traceOpenFailure("bind", errno);
    return;
  }
  if (::listen(fd, 1) != 0) {
    traceOpenFailure("listen", errno);
    return;
  }
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    boundPort_ = ntohs(address.sin_port);
  }
  listening_ = std::move(socket);
  state_ = eListening;
  ++generation_;
  helper1_->post(evUCSWin32Accept_id, listening_, generation_, {});
}

void CCommunicationChannelTcpIp::doClose() {
  if (state_ == eClosed) return;
  if (listening_) listening_->shutdown();
  if (connection_) connection_->shutdown();
  listening_.reset();
  connection_.reset();
  const bool wasConnected = state_ != eListening;
  state_ = eClosed;
  receiveBuffer_ = nullptr;
  ++generation_;
  if (wasConnected) notifyDisconnected();
}

void CCommunicationChannelTcpIp::accepted(std::uint32_t generation, int fd) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_ || state_ != eListening) {
    if (fd >= 0) (void)::close(fd);
    return;
  }
  if (fd < 0) {
    // A failure of this one accept (the peer gave up, say): wait for the next.
    helper1_->post(evUCSWin32Accept_id, listening_, generation_, {});
    return;
  }
  // One frame is in flight at a time and waits for its confirmation: small
  // frames go out at once instead of waiting for the host's acknowledgement.
  const int on = 1;
  (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  connection_ = std::make_shared<CSocket>(fd);
  state_ = eConnected;
  notifyConnected();
}

void CCommunicationChannelTcpIp::doReceive(char* buffer, std::int32_t length) {
  TCSI::assertThat(state_ == eConnected || state_ == eSending, kSource);
  state_ = state_ == eConnected ? eReceiving : eBoth;
  receiveBuffer_ = buffer;
  helper1_->post(evUCSWin32Receive_id, connection_, generation_,
                 std::vector<char>(static_cast<std::size_t>(length)));
}

void CCommunicationChannelTcpIp::received(std::uint32_t generation, const std::vector<char>& bytes,
                                          bool complete) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_) return;
  TCSI::assertThat(state_ == eReceiving || state_ == eBoth, kSource);
  if (!complete) {
    (void)deactivate();
    return;
  }
  state_ = state_ == eReceiving ? eConnected : eSending;
  char* const buffer = receiveBuffer_;
  receiveBuffer_ = nullptr;
  std::memcpy(buffer, bytes.data(), bytes.size());
  notifyReceived(static_cast<std::int32_t>(bytes.size()));
}

void CCommunicationChannelTcpIp::doSend(const char* buffer, std::int32_t length) {
  TCSI::assertThat(state_ == eConnected || state_ == eReceiving, kSource);
  state_ = state_ == eConnected ? eSending : eBoth;
  helper2_->post(evUCSWin32Send_id, connection_, generation_,
                 std::vector<char>(buffer, buffer + length));
}

void CCommunicationChannelTcpIp::sent(std::uint32_t generation, std::size_t count, bool complete) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_) return;
  TCSI::assertThat(state_ == eSending || state_ == eBoth, kSource);
  if (!complete) {
    (void)deactivate();
    return;
  }
  state_ = state_ == eSending ? eConnected : eReceiving;
  notifySent(static_cast<std::int32_t>(count));
}

}  // namespace UCSWin32
