// The host link's byte channel: a TCP server on 127.0.0.1 that accepts one
// connection at a time and moves bytes between it and the serial protocol.
// It is a communication channel I/O point ("comHostViaTcpIp"); the serial
// protocol opens it, asks it to receive or send a number of bytes and hears
// back through its callback.
//
// States: 0 closed; 1 listening (an accept pending on helper 1); 2 connected;
// 3 connected with a receive pending; 4 with a send pending; 5 with both.
// Opening binds a new listening socket (IPv4,
// 127.0.0.1, backlog 1, SO_REUSEADDR so the port is free again at once after
// the machine closed first); a bind that fails is traced once with its reason,
// and the channel then never connects during the run. While connected no
// further accept is made: a second client waits in the backlog and is dropped
// when the channel closes. The connection ends when the host closes it, a
// receive or send fails, or the channel is closed; the channel then reports
// disconnected, and the serial protocol opens it again for the next host.
//
// Transfers: the protocol moves one frame at a time, so the channel does not
// make a trip to a helper for each. A receive reads what the socket already
// holds beyond the bytes asked for (up to 256 KiB), and the next receives are
// answered from it at once; when that is not enough, it takes what the
// socket holds by then without waiting; a receive that must wait for the
// host made on a framework thread (the protocol's) waits there: that
// thread's wait watches the socket beside its event queue, and the bytes
// are read on it as they come, without a trip through another thread. Only
// a receive that must wait made elsewhere goes to a helper. Between
// receives the receiving side may also look at what was read ahead and take
// a part of it without a receive (hostlink/spdi/read_ahead.h). A send's bytes join what waits to go out and the
// send is reported done at once while no more than 256 KiB wait. A send made
// on a framework thread (the protocol's) has them written on that same
// thread, once it is done with the step that sent: the frames a step sends
// leave together, in one call that does not wait, without a trip to another
// thread. What the socket cannot take at once, and what sends from other
// threads leave, goes to the writer (helper 2), which hands it to the socket
// in pieces. A send that leaves more than 256 KiB waiting is reported when
// the writing has brought it down to that, so a host that stops reading holds
// the send back (and the protocol's frame time-out sees it). Closing drops
// what was read ahead and what waits to go out.
//
// Threads: the blocking socket calls run on two helper threads (accept and
// receive on the first, send on the second), without the channel's lock (a
// receive's call that does not wait runs on the caller's thread, under it,
// and so do the reads of a receive that waits on a framework thread, each
// made once the socket is readable); every change of state and every report
// is made under it. Each request (and each watch) carries the channel's
// generation (a number that changes with every open and close), and a
// helper whose request outlived its generation does nothing with the
// result. A helper works on its own bytes and its own
// reference to the socket, so closing the channel never pulls memory or a
// descriptor from under a call: closing shuts the socket down (which ends
// the call at once) and the descriptor is closed once its last user is done.
// The writing and the watched reading on a framework thread are done by a
// small reactive bound to that thread (made at the first send or waiting
// receive there); it reaches the channel through a link the channel cuts,
// under the link's lock, when it goes, and it is deleted on its own thread
// (or at once when that thread no longer runs: when the channel closes or
// goes), so that it is never deleted while its thread dispatches to it or
// watches for it. So a framework thread that sends or receives on the
// channel is ended before the channel closes, or outlives the channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hostlink/spdi/read_ahead.h"
#include "io/iopi/communication_channel_abstract.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"

namespace UCSWin32 {

// A socket descriptor, closed with its last holder.
class CSocket {
 public:
  explicit CSocket(int fd) noexcept : fd_(fd) {}
  ~CSocket();
  CSocket(const CSocket&) = delete;
  CSocket& operator=(const CSocket&) = delete;
  int fd() const noexcept { return fd_; }
  // Ends every call blocked on the socket, now and later.
  void shutdown() noexcept;

 private:
  const int fd_;
};
using TSocketPtr = std::shared_ptr<CSocket>;

class CCommunicationChannelTcpIp final : public IOPI::CCommunicationChannelAbstract,
                                         public SPDI::IReadAheadChannel {
 public:
  // Registers with the I/O point manager under the name (it must exist) and
  // starts both helpers. Port 0 lets the system choose one (tests).
  CCommunicationChannelTcpIp(const std::string& name, std::uint16_t port);
  // Closes the channel, ends the helpers and leaves the I/O point manager.
  ~CCommunicationChannelTcpIp() override;

  // The port the listening socket is bound to (0 while not listening).
  std::uint16_t getBoundPort() const;
  // The state (0 to 5, see above).
  int getState() const;

  // What was read ahead, for the receiving side to parse in place (see
  // hostlink/spdi/read_ahead.h). The view's bytes are the read-ahead buffer
  // itself: a receive that has to read on does so into the other buffer,
  // and closing only forgets where the bytes end.
  SPDI::SReadAhead peekReadAhead() override;
  void consumeReadAhead(const SPDI::SReadAhead& view, std::size_t count) override;

  class CHelper;
  class CLocalSide;

 protected:
  void doClose() override;
  void doOpen() override;
  void doReceive(char* buffer, std::int32_t length) override;
  void doSend(const char* buffer, std::int32_t length) override;

 private:
  friend class CHelper;
  enum EState : int { eClosed = 0, eListening, eConnected, eReceiving, eSending, eBoth };

  // The helpers' answers, each under the lock.
  void accepted(std::uint32_t generation, int fd);
  // The receive's buffer is taken over.
  void received(std::uint32_t generation, std::vector<char>& bytes, std::size_t got, bool complete);
  // The pending receive has its bytes at the start of `bytes`, which holds
  // `got` in all: it is answered, and the rest is kept as read ahead.
  void completeReceive(std::vector<char>& bytes, std::size_t got);
  // All that waits to go out, for the writer, from `start` on (false:
  // nothing left, or the connection it writes for has gone).
  bool takeOutbound(std::uint32_t generation, std::vector<char>& waiting, std::size_t& start);
  // The writer handed a piece to the socket, or failed to (false: stop).
  bool wrote(std::uint32_t generation, std::size_t count, bool complete);
  // The pending send reported done once little enough waits to go out.
  void reportSentWhenRoom();
  // The channel's side on the calling framework thread (made at first use);
  // null on any other thread, or on a framework thread other than the one
  // the side was made on.
  CLocalSide* localSide();
  // Has what waits to go out written on the calling thread after its step
  // (false: the caller is no framework thread, or another one writes so).
  bool writeAfterStep();
  // Reads what the socket holds without waiting into `bytes` (whose first
  // `got` are there) until it has `wanted`; false when the host has gone or
  // the connection failed.
  bool readWithoutWaiting(std::vector<char>& bytes, std::size_t& got, std::size_t wanted);
  // Has the pending receive, which holds `got` of its bytes in `bytes`, read
  // on the calling thread as the socket has more (false, `bytes` untouched:
  // it cannot wait there).
  bool receiveWhenReadable(std::vector<char>& bytes, std::size_t got);
  // On the side's thread: the socket is readable for the receive of the
  // generation.
  void readWhenReadable(std::uint32_t generation);
  // On the sending thread, after its step: hands the socket what it takes
  // without waiting, and the rest to the writer.
  void writeWithoutWaiting();
  // Closing: what was read ahead or waits to go out is dropped.
  void forgetTransfers() noexcept;
  // A listener that failed: traced once with the reason.
  void traceOpenFailure(const char* call, int error);

  const std::string name_;
  const std::uint16_t port_;
  TSocketPtr listening_;
  TSocketPtr connection_;
  int state_ = eClosed;
  std::uint32_t generation_ = 0;
  std::uint16_t boundPort_ = 0;
  bool openFailureTraced_ = false;
  char* receiveBuffer_ = nullptr;
  std::size_t receiveLength_ = 0;
  // Bytes read ahead of the receives asked for (inboundHead_ to
  // inboundTail_), and the buffer the next receive request takes.
  std::vector<char> inbound_;
  std::size_t inboundHead_ = 0;
  std::size_t inboundTail_ = 0;
  std::vector<char> spareInbound_;
  // The pending receive waits on the side's thread: its buffer, with the
  // bytes it has.
  bool receiveWatched_ = false;
  std::vector<char> watchedInbound_;
  std::size_t watchedGot_ = 0;
  // Bytes the sends left to the writer; unsent_ also counts those the writer
  // holds.
  std::vector<char> outbound_;
  // The bytes at the front of outbound_ that went out already.
  std::size_t outboundWritten_ = 0;
  std::size_t unsent_ = 0;
  bool writing_ = false;
  // The writing is up to the sending thread's writer (not yet done).
  bool writingAfterStep_ = false;
  bool sendDeferred_ = false;
  std::int32_t sentLength_ = 0;

  oxf::OMThread thread1_{"UCSWin32Helper1"};
  oxf::OMThread thread2_{"UCSWin32Helper2"};
  std::unique_ptr<CHelper> helper1_;
  std::unique_ptr<CHelper> helper2_;
  // The channel as its side on a framework thread reaches it.
  struct SLink;
  std::shared_ptr<SLink> link_;
  CLocalSide* localSide_ = nullptr;
};

}  // namespace UCSWin32
