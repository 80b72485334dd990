#include "hostlink/ucswin32/communication_channel_tcp_ip.h"

#include "hostlink/ucswin32/ucswin32_statics.h"

#include <arpa/inet.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <thread>

#include "io/iopi/io_point_mgr.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_outside_wait.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace UCSWin32 {
namespace {
constexpr const char* kCommunicationChannelTcpIpSource = "ucswin32/defaultconfig/ccommunicationchanneltcpip";

TCSI::CTraceSource& traceSource() {
  static TCSI::CTraceSource source("UCSWin32", TCSI::eTraceWarning);
  return source;
}

constexpr oxf::OMEventId evUCSWin32Accept_id = 1201;
constexpr oxf::OMEventId evUCSWin32Receive_id = 1202;
constexpr oxf::OMEventId evUCSWin32Send_id = 1203;
constexpr oxf::OMEventId evUCSWin32WriteAfterStep_id = 1204;
constexpr oxf::OMEventId evUCSWin32RetireWriter_id = 1205;

// A receive reads at most this much beyond what it was asked for; the rest
// answers the next receives without a trip to the helper.
constexpr std::size_t kReadAhead = 256 * 1024;
// Sends are reported done at once while no more than this waits to go out;
// the writer hands it to the socket in pieces of at most this size.
constexpr std::size_t kWriteBehind = 256 * 1024;

// One request to a helper: the socket and the generation it belongs to; for
// a receive the buffer (its first `got` bytes already there) and how many
// bytes it needs at least.
struct evUCSWin32Request final : oxf::OMEvent {
  evUCSWin32Request(oxf::OMEventId id, TSocketPtr s, std::uint32_t g)
      : OMEvent(id), socket(std::move(s)), generation(g) {}
  TSocketPtr socket;
  std::uint32_t generation;
  std::vector<char> bytes;
  std::size_t got = 0;
  std::size_t need = 0;
};

// The sending thread's writer is to write what waits to go out.
struct evUCSWin32WriteAfterStep final : oxf::OMEvent {
  evUCSWin32WriteAfterStep() noexcept : OMEvent(evUCSWin32WriteAfterStep_id) {}
};

}  // namespace

void buildStatics() { (void)traceSource(); }

// What the writer on the sending thread holds of the channel: cut when the
// channel goes, under the lock the writer holds while it writes.
struct CCommunicationChannelTcpIp::SLink {
  std::mutex mutex;
  CCommunicationChannelTcpIp* channel = nullptr;
};

// The channel's side on a framework thread that uses it (the protocol's):
// each write event hands the socket what waits to go out, after the step
// that sent it; and while a receive made there waits for the host, the
// thread's wait watches the socket, and its bytes are read there as they
// come.
class CCommunicationChannelTcpIp::CLocalSide final : public oxf::OMReactive {
 public:
  CLocalSide(std::shared_ptr<SLink> link, oxf::OMThread& thread)
      : OMReactive(&thread), link_(std::move(link)) {
    (void)startBehavior();
  }

  // Has the write event come (one on its way already does for this send
  // too); false when the thread's queue refused it.
  bool post() noexcept {
    if (!write_.claimSend()) return true;
    if (send(write_.get())) return true;
    write_.cancelSend();
    return false;
  }

  // On its thread: the thread's wait watches the socket until it is
  // readable, then the channel reads for the receive of the generation
  // (false: the thread cannot watch). The side keeps the socket open
  // meanwhile.
  bool watch(const TSocketPtr& socket, std::uint32_t generation) noexcept {
    if (!getReactiveThread()->watchReadable(socket->fd(), &CLocalSide::readable, this)) return false;
    watched_ = socket;
    watchedGeneration_ = generation;
    return true;
  }

  // Lets the side go once the link is cut: on its thread, after what was
  // queued for it, or at once when that thread is the caller's or no longer
  // runs.
  static void retire(CLocalSide* side);

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  struct evRetire;

  // The watched socket is readable (the thread's wait calls this on it).
  static void readable(void* context) noexcept;
  // The side goes: its thread no longer watches for it.
  void stopWatching() noexcept {
    getReactiveThread()->stopWatching(this);
    watched_.reset();
  }

  std::shared_ptr<SLink> link_;
  oxf::OMKeptEvent<evUCSWin32WriteAfterStep> write_;
  TSocketPtr watched_;
  std::uint32_t watchedGeneration_ = 0;
};

// The side's last event. Thrown away unread (its thread ended before it
// came to it) it takes the side along, which nothing dispatches to any more.
struct CCommunicationChannelTcpIp::CLocalSide::evRetire final : oxf::OMEvent {
  explicit evRetire(CLocalSide* w) noexcept : OMEvent(evUCSWin32RetireWriter_id), side(w) {}
  ~evRetire() override {
    if (side != nullptr) side->stopWatching();
    delete side;
  }
  CLocalSide* side;
};

void CCommunicationChannelTcpIp::CLocalSide::retire(CLocalSide* side) {
  if (side == nullptr) return;
  oxf::OMThread* const thread = side->getReactiveThread();
  if (oxf::OMThread::getCurrentThread() == thread || !thread->isRunning()) {
    side->stopWatching();
    delete side;
    return;
  }
  auto* ev = new evRetire(side);
  // The thread takes its events on: room comes.
  while (!side->send(ev)) {
    if (!thread->isRunning()) {
      delete ev;
      return;
    }
    std::this_thread::yield();
  }
}

void CCommunicationChannelTcpIp::CLocalSide::readable(void* context) noexcept {
  auto* const side = static_cast<CLocalSide*>(context);
  // Let go after the reading, which may watch the socket again.
  const TSocketPtr socket = std::move(side->watched_);
  std::lock_guard lock(side->link_->mutex);
  if (side->link_->channel != nullptr) side->link_->channel->readWhenReadable(side->watchedGeneration_);
}

oxf::TakeEventStatus CCommunicationChannelTcpIp::CLocalSide::handleEvent(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evUCSWin32WriteAfterStep_id: {
      write_.taken();
      std::lock_guard lock(link_->mutex);
      if (link_->channel != nullptr) link_->channel->writeWithoutWaiting();
      return oxf::eEventConsumed;
    }
    case evUCSWin32RetireWriter_id:
      // The runtime deletes the side once this event is handled.
      static_cast<evRetire&>(ev).side = nullptr;
      stopWatching();
      setDeleteAfterEnd(true);
      endBehavior();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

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

  void post(oxf::OMEventId id, TSocketPtr socket, std::uint32_t generation, std::vector<char> bytes = {},
            std::size_t got = 0, std::size_t need = 0) {
    auto* ev = new evUCSWin32Request(id, std::move(socket), generation);
    ev->bytes = std::move(bytes);
    ev->got = got;
    ev->need = need;
    if (!send(ev)) {
      delete ev;
      TCSI::assertionFailed(kCommunicationChannelTcpIpSource, __LINE__);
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
        write(request);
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

  // Reads until the request has what it needs; whatever more the socket
  // already holds, up to the buffer's size, comes along.
  void receive(evUCSWin32Request& request) {
    std::vector<char>& bytes = request.bytes;
    std::size_t got = request.got;
    {
      oxf::OMOutsideWait wait("a socket's receive");
      while (got < request.need) {
        const ssize_t n = ::recv(request.socket->fd(), bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
      }
    }
    channel_.received(request.generation, bytes, got, got >= request.need);
  }

  // Hands what the sends left behind to the socket, all that waits at a
  // time, in pieces of at most the write-behind size (each reported, so that
  // a send held back hears of the room as it comes), until nothing is left
  // or the connection has gone.
  void write(const evUCSWin32Request& request) {
    std::vector<char>& waiting = waiting_;
    std::size_t start = 0;
    while (channel_.takeOutbound(request.generation, waiting, start)) {
      for (std::size_t from = start; from < waiting.size();) {
        const std::size_t piece = std::min(waiting.size() - from, kWriteBehind);
        std::size_t put = 0;
        {
          oxf::OMOutsideWait wait("a socket's send");
          while (put < piece) {
            const ssize_t n =
                ::send(request.socket->fd(), waiting.data() + from + put, piece - put, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            put += static_cast<std::size_t>(n);
          }
        }
        if (!channel_.wrote(request.generation, piece, put == piece)) return;
        from += piece;
      }
    }
  }

  CCommunicationChannelTcpIp& channel_;
  // What the writer took to hand to the socket; its buffer and the channel's
  // outbound one take turns, so that neither is made anew each time.
  std::vector<char> waiting_;
};

CCommunicationChannelTcpIp::CCommunicationChannelTcpIp(const std::string& name, std::uint16_t port)
    : name_(name), port_(port), link_(std::make_shared<SLink>()) {
  link_->channel = this;
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kCommunicationChannelTcpIpSource);
  points->registerIOPoint(name_.c_str(), this);
  // The helpers wait in the socket calls: OS threads of their own even when
  // the runtime's other threads take turns on one.
  thread1_.keepNative();
  thread2_.keepNative();
  helper1_ = std::make_unique<CHelper>(*this, thread1_);
  helper2_ = std::make_unique<CHelper>(*this, thread2_);
  TCSI::assertThat(thread1_.start() && helper1_->startBehavior(), kCommunicationChannelTcpIpSource);
  TCSI::assertThat(thread2_.start() && helper2_->startBehavior(), kCommunicationChannelTcpIpSource);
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
    forgetTransfers();
    ++generation_;
  }
  {
    // Not under the channel's lock: the writer takes that one inside this.
    std::lock_guard lock(link_->mutex);
    link_->channel = nullptr;
  }
  CLocalSide::retire(localSide_);
  localSide_ = nullptr;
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
  TCSI::assertThat(state_ == eClosed, kCommunicationChannelTcpIpSource);
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  TCSI::assertThat(fd >= 0, kCommunicationChannelTcpIpSource);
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
  helper1_->post(evUCSWin32Accept_id, listening_, generation_);
}

void CCommunicationChannelTcpIp::doClose() {
  if (state_ == eClosed) return;
  if (listening_) listening_->shutdown();
  if (connection_) connection_->shutdown();
  listening_.reset();
  connection_.reset();
  const bool wasConnected = state_ != eListening;
  state_ = eClosed;
  forgetTransfers();
  ++generation_;
  // A side whose thread has ended can do nothing more: it goes now, while
  // its thread surely still exists.
  if (localSide_ != nullptr && !localSide_->getReactiveThread()->isRunning()) {
    CLocalSide::retire(localSide_);
    localSide_ = nullptr;
  }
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
    helper1_->post(evUCSWin32Accept_id, listening_, generation_);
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

void CCommunicationChannelTcpIp::forgetTransfers() noexcept {
  receiveBuffer_ = nullptr;
  inboundHead_ = 0;
  inboundTail_ = 0;
  // The side lets the watched socket go at its thread's next wait.
  receiveWatched_ = false;
  if (spareInbound_.empty()) spareInbound_.swap(watchedInbound_);
  outbound_.clear();
  outboundWritten_ = 0;
  unsent_ = 0;
  writing_ = false;
  writingAfterStep_ = false;
  sendDeferred_ = false;
}

void CCommunicationChannelTcpIp::doReceive(char* buffer, std::int32_t length) {
  TCSI::assertThat(state_ == eConnected || state_ == eSending, kCommunicationChannelTcpIpSource);
  state_ = state_ == eConnected ? eReceiving : eBoth;
  const auto wanted = static_cast<std::size_t>(length);
  const std::size_t held = inboundTail_ - inboundHead_;
  if (held >= wanted) {
    std::memcpy(buffer, inbound_.data() + inboundHead_, wanted);
    inboundHead_ += wanted;
    state_ = state_ == eReceiving ? eConnected : eSending;
    notifyReceived(length);
    return;
  }
  // What was read ahead starts the request's buffer. The buffers take turns,
  // so none is made for each request.
  std::vector<char> bytes = std::move(spareInbound_);
  bytes.resize(std::max({bytes.size(), wanted, kReadAhead}));
  if (held != 0) std::memcpy(bytes.data(), inbound_.data() + inboundHead_, held);
  inboundHead_ = 0;
  inboundTail_ = 0;
  receiveBuffer_ = buffer;
  receiveLength_ = wanted;
  // What the socket holds already is taken here without waiting; only a
  // receive that has to wait for the host goes to the helper (which also
  // finds out about a connection that ended).
  std::size_t got = held;
  (void)readWithoutWaiting(bytes, got, wanted);
  if (got >= wanted) {
    completeReceive(bytes, got);
    return;
  }
  if (receiveWhenReadable(bytes, got)) return;
  helper1_->post(evUCSWin32Receive_id, connection_, generation_, std::move(bytes), got, wanted);
}

bool CCommunicationChannelTcpIp::readWithoutWaiting(std::vector<char>& bytes, std::size_t& got,
                                                    std::size_t wanted) {
  while (got < wanted) {
    const ssize_t n = ::recv(connection_->fd(), bytes.data() + got, bytes.size() - got, MSG_DONTWAIT);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // The host has gone (0), or the connection failed.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
  return true;
}

bool CCommunicationChannelTcpIp::receiveWhenReadable(std::vector<char>& bytes, std::size_t got) {
  CLocalSide* const side = localSide();
  if (side == nullptr || !side->watch(connection_, generation_)) return false;
  receiveWatched_ = true;
  watchedInbound_ = std::move(bytes);
  watchedGot_ = got;
  return true;
}

void CCommunicationChannelTcpIp::readWhenReadable(std::uint32_t generation) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_ || !receiveWatched_) return;
  std::vector<char>& bytes = watchedInbound_;
  std::size_t got = watchedGot_;
  const bool ended = !readWithoutWaiting(bytes, got, receiveLength_);
  if (got >= receiveLength_) {
    receiveWatched_ = false;
    completeReceive(bytes, got);
    return;
  }
  if (ended) {
    receiveWatched_ = false;
    (void)deactivate();
    return;
  }
  watchedGot_ = got;
  if (localSide_->watch(connection_, generation_)) return;
  receiveWatched_ = false;
  helper1_->post(evUCSWin32Receive_id, connection_, generation_, std::move(bytes), got, receiveLength_);
}

SPDI::SReadAhead CCommunicationChannelTcpIp::peekReadAhead() {
  BTI::CMutexGuard guard(getMutex());
  if (state_ != eConnected && state_ != eSending) return {};
  return SPDI::SReadAhead{inbound_.data() + inboundHead_, inboundTail_ - inboundHead_, generation_};
}

void CCommunicationChannelTcpIp::consumeReadAhead(const SPDI::SReadAhead& view, std::size_t count) {
  BTI::CMutexGuard guard(getMutex());
  // The connection has ended since the view was taken.
  if (view.connection != generation_ || state_ == eClosed || state_ == eListening) return;
  TCSI::assertThat(state_ != eReceiving && state_ != eBoth && count <= view.size &&
                       view.data == inbound_.data() + inboundHead_,
                   kCommunicationChannelTcpIpSource);
  inboundHead_ += count;
}

void CCommunicationChannelTcpIp::received(std::uint32_t generation, std::vector<char>& bytes,
                                          std::size_t got, bool complete) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_) return;
  TCSI::assertThat(state_ == eReceiving || state_ == eBoth, kCommunicationChannelTcpIpSource);
  if (!complete) {
    (void)deactivate();
    return;
  }
  completeReceive(bytes, got);
}

void CCommunicationChannelTcpIp::completeReceive(std::vector<char>& bytes, std::size_t got) {
  state_ = state_ == eReceiving ? eConnected : eSending;
  char* const buffer = receiveBuffer_;
  receiveBuffer_ = nullptr;
  std::memcpy(buffer, bytes.data(), receiveLength_);
  // The request's buffer now holds what was read ahead; the one it replaces
  // waits for the next request.
  spareInbound_.swap(inbound_);
  inbound_.swap(bytes);
  inboundHead_ = receiveLength_;
  inboundTail_ = got;
  notifyReceived(static_cast<std::int32_t>(receiveLength_));
}

void CCommunicationChannelTcpIp::doSend(const char* buffer, std::int32_t length) {
  TCSI::assertThat(state_ == eConnected || state_ == eReceiving, kCommunicationChannelTcpIpSource);
  state_ = state_ == eConnected ? eSending : eBoth;
  outbound_.insert(outbound_.end(), buffer, buffer + length);
  unsent_ += static_cast<std::size_t>(length);
  if (!writing_) {
    writing_ = true;
    if (!writeAfterStep()) helper2_->post(evUCSWin32Send_id, connection_, generation_);
  }
  sentLength_ = length;
  sendDeferred_ = true;
  reportSentWhenRoom();
}

void CCommunicationChannelTcpIp::reportSentWhenRoom() {
  if (!sendDeferred_ || unsent_ > kWriteBehind) return;
  sendDeferred_ = false;
  state_ = state_ == eSending ? eConnected : eReceiving;
  notifySent(sentLength_);
}

CCommunicationChannelTcpIp::CLocalSide* CCommunicationChannelTcpIp::localSide() {
  oxf::OMThread* const here = oxf::OMThread::getCurrentThread();
  if (here == nullptr) return nullptr;
  if (localSide_ == nullptr) localSide_ = new CLocalSide(link_, *here);
  return localSide_->getReactiveThread() == here ? localSide_ : nullptr;
}

bool CCommunicationChannelTcpIp::writeAfterStep() {
  CLocalSide* const side = localSide();
  if (side == nullptr || !side->post()) return false;
  writingAfterStep_ = true;
  return true;
}

void CCommunicationChannelTcpIp::writeWithoutWaiting() {
  BTI::CMutexGuard guard(getMutex());
  // Closed meanwhile (what waited is gone), or written already.
  if (!writingAfterStep_) return;
  writingAfterStep_ = false;
  std::size_t put = 0;
  bool failed = false;
  while (put < outbound_.size()) {
    const ssize_t n = ::send(connection_->fd(), outbound_.data() + put, outbound_.size() - put,
                             MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      put += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    failed = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
    break;
  }
  if (failed) {
    (void)deactivate();
    return;
  }
  unsent_ -= put;
  if (put == outbound_.size()) {
    outbound_.clear();
    writing_ = false;
  } else {
    // The socket is full: the writer waits for room, and starts behind what
    // went out already.
    outboundWritten_ = put;
    helper2_->post(evUCSWin32Send_id, connection_, generation_);
  }
  reportSentWhenRoom();
}

bool CCommunicationChannelTcpIp::takeOutbound(std::uint32_t generation, std::vector<char>& waiting,
                                              std::size_t& start) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_) return false;
  if (outbound_.empty()) {
    writing_ = false;
    return false;
  }
  // All of it: the buffers change places instead of copying.
  waiting.swap(outbound_);
  outbound_.clear();
  start = outboundWritten_;
  outboundWritten_ = 0;
  return true;
}

bool CCommunicationChannelTcpIp::wrote(std::uint32_t generation, std::size_t count, bool complete) {
  BTI::CMutexGuard guard(getMutex());
  if (generation != generation_) return false;
  TCSI::assertThat(state_ != eClosed && state_ != eListening, kCommunicationChannelTcpIpSource);
  if (!complete) {
    (void)deactivate();
    return false;
  }
  unsent_ -= count;
  reportSentWhenRoom();
  return true;
}

}  // namespace UCSWin32
