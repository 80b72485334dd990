// A channel context joins one communication channel with one channel sender
// and one channel receiver, all on the serial protocol's thread, and keeps
// the ports of the numbers it serves (spd_port.h).
//
// The channel reports on its own threads; the context turns each report into
// an event on its thread (connected 802, disconnected 803, received 804, sent
// 805, transmission error 806) and hands it on at once: connected and
// disconnected to the receiver and then the sender, received to the receiver,
// sent to the sender. A receive or send that the channel completes at once,
// in the call made by the receiver or the sender, is handed on right after
// the step that made the call, without a trip through the thread's queue:
// frames that have arrived already are taken one after the other in one go (a
// few hundred at most, then whatever else waits in the queue comes first).
//
// The sender queues messages of any port of the context, cuts each into
// frames and puts one frame at a time into the channel, each guarded by a
// time-out of 10,000 ms (a frame the channel confirms at once needs none);
// the next frame, and the next message, go out without leaving the state
// sendingData; while the channel confirms frames at once, the frames go out
// one after the other in the reaction to the first confirmation (within the
// step's share), not in a reaction each. It tells each message's user the
// outcome (`onSent`, or `onConnectionFailed` when the link was down or went
// down before the last frame was confirmed), and it opens the channel again
// after every loss of the link. It holds at most 4 MiB of messages: past that
// a message fails at once.
//
// The receiver reads header, payload, header, payload, while the users take
// what came: once the ports hold 64 messages not taken yet, it stops reading
// the channel (state held), so that the socket fills and the host waits,
// and reads on as soon as a user takes one (or, should that news be lost,
// at its next look 100 ms later). The machine, not the host, is quiet while
// it holds: the idle watch below does not count that time. Each payload goes
// straight to the end of the message its port is joining; frames of numbers
// not open are dropped. Frames whose bytes the channel holds already are read
// one after the other in the reaction that handed on the frame before,
// without a change of state for each, and under one hold of the ports' table
// lock; where the channel lets the receiver look at what it read ahead
// (hostlink/spdi/read_ahead.h), the frames that lie there whole with good
// headers are parsed in place, and only the rest is received. A bad header
// (incomplete, a length of 0 or beyond the port's largest payload) is a
// transmission error: the next 7 bytes are read as a header; when that one is
// bad as well the stream is searched byte by byte for a plausible header
// (reserved 0, last 0 or 1, length in bounds), and the bytes skipped are
// traced. After 65,536 bytes without one the link is dropped (and opened
// again). When the link drops, every open port hears of it, in ascending
// order of number.
//
// A context may watch for an idle link (the host's, `setIdleTimeout`): a
// connection on which no whole frame has come for that long is dropped with
// one line, and the channel listens for the next host. A frame only counts
// once it is whole, so a host that sends a byte now and then holds the link
// no longer than a silent one. The receiver notes the time of each whole
// frame; its one time-out, scheduled when the link comes, looks at that note
// when it fires and waits for the rest when frames came meanwhile, so that
// frames cost no time-out of their own.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "hostlink/spdi/read_ahead.h"
#include "hostlink/spds/spd_events.h"
#include "hostlink/spds/spd_frame.h"
#include "hostlink/spds/spd_port.h"
#include "io/iopi/communication_channel.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"

namespace oxf {
class OMThread;
}

namespace SPDS {

inline constexpr std::uint32_t kFrameTimeoutMs = 10000;
inline constexpr std::size_t kMaxQueuedBytes = std::size_t{4} << 20;
inline constexpr std::uint32_t kMaxSkippedBytes = 65536;
// While the receiver holds, it looks for room this often in case the news of
// it was lost.
inline constexpr std::uint32_t kHoldLookMs = 100;

class CSpdCommunicationChannelContext;

class CSpdCommunicationChannelSender final : public oxf::OMReactive, public SPDI::CSpdSender {
 public:
  CSpdCommunicationChannelSender(CSpdCommunicationChannelContext& context, oxf::OMThread* thread);
  ~CSpdCommunicationChannelSender() override;

  // Any thread: posts the message (evSPDSend); false when the post was
  // refused (the message is then lost without a callback).
  bool send(std::uint8_t port, std::string&& message, SPDI::IProtokollCB* callback) override;
  bool sendPart(std::uint8_t port, std::string&& part, SPDI::IProtokollCB* callback, bool endsMessage) override;

  // The context's news, taken at once on the calling (the context's) thread.
  void onCommunicationChannelConnected();
  void onCommunicationChannelDisconnected();
  void onCommunicationChannelSent(std::int32_t count);

  std::size_t getQueuedBytes() const noexcept { return queuedBytes_.load(); }

  // Each event as one step of the context (see there).
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  using TLeaf = SYM::TLeaf<CSpdCommunicationChannelSender>;
  using TComposite = SYM::TComposite<CSpdCommunicationChannelSender>;

  oxf::TakeEventStatus onStarted(oxf::OMEvent& ev);
  void enterDisconnected();
  oxf::TakeEventStatus onDisconnected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onConnected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSending(oxf::OMEvent& ev);
  void enterSendingData();
  void exitSendingData();
  oxf::TakeEventStatus onSendingData(oxf::OMEvent& ev);
  // Puts the current frame into the channel, guarded by the frame time-out
  // unless the channel confirmed it at once.
  void sendFrame();
  void enterDisconnecting();
  oxf::TakeEventStatus onDisconnecting(oxf::OMEvent& ev);

  // Tells the message's user that it failed and lets it go.
  void fail(std::unique_ptr<CSpdOutgoingMessage> message);
  // Tells the user of the current message that it was sent and lets it go.
  void confirmCurrent();
  void forget(const CSpdOutgoingMessage& message) noexcept;

  CSpdCommunicationChannelContext& context_;
  std::unique_ptr<CSpdOutgoingMessage> current_;
  std::deque<std::unique_ptr<CSpdOutgoingMessage>> queue_;
  std::atomic<std::size_t> queuedBytes_{0};
  std::atomic<bool> refusing_{false};
  oxf::OMTimeoutHandle frameTimeout_;

  oxf::OMComponentState root_{*this, "CSpdCommunicationChannelSender"};
  TComposite started_{*this, "started", root_, &CSpdCommunicationChannelSender::onStarted};
  TLeaf disconnected_{*this, "disconnected", started_, &CSpdCommunicationChannelSender::onDisconnected,
                      &CSpdCommunicationChannelSender::enterDisconnected};
  TLeaf connected_{*this, "connected", started_, &CSpdCommunicationChannelSender::onConnected};
  TComposite sending_{*this, "sending", started_, &CSpdCommunicationChannelSender::onSending};
  TLeaf sendingData_{*this, "sendingData", sending_, &CSpdCommunicationChannelSender::onSendingData,
                     &CSpdCommunicationChannelSender::enterSendingData,
                     &CSpdCommunicationChannelSender::exitSendingData};
  TLeaf disconnecting_{*this, "disconnecting", sending_,
                       &CSpdCommunicationChannelSender::onDisconnecting,
                       &CSpdCommunicationChannelSender::enterDisconnecting};
};

class CSpdCommunicationChannelReceiver final : public oxf::OMReactive, public CSpdReceiver {
 public:
  CSpdCommunicationChannelReceiver(CSpdCommunicationChannelContext& context, oxf::OMThread* thread);
  ~CSpdCommunicationChannelReceiver() override;

  void onCommunicationChannelConnected();
  void onCommunicationChannelDisconnected();
  void onCommunicationChannelReceived(std::int32_t count);

  // How long the link may go without a whole frame before it is dropped (0:
  // without limit, the start); taken from the next connection on.
  void setIdleTimeout(std::uint32_t ms) noexcept { idleMs_.store(ms); }

  // Each event as one step of the context (see there).
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  using TLeaf = SYM::TLeaf<CSpdCommunicationChannelReceiver>;
  using TComposite = SYM::TComposite<CSpdCommunicationChannelReceiver>;

  oxf::TakeEventStatus onStarted(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDisconnected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onConnected(oxf::OMEvent& ev);
  void enterConnected();
  void exitConnected();
  void enterReceiveHeader();
  oxf::TakeEventStatus onReceiveHeader(oxf::OMEvent& ev);
  void enterReceiveData();
  oxf::TakeEventStatus onReceiveData(oxf::OMEvent& ev);
  void enterResynchronising();
  oxf::TakeEventStatus onResynchronising(oxf::OMEvent& ev);
  void enterHeld();
  void exitHeld();
  oxf::TakeEventStatus onHeld(oxf::OMEvent& ev);

  // Asks for the next header.
  void askHeader();
  // The header asked for has come (`count` bytes of it): a good one has its
  // payload asked for, a bad one starts the search for the next header.
  oxf::TakeEventStatus takeHeader(std::int32_t count);
  // With a good header in hand: asks for its payload and, when the channel
  // completes that at once, hands it on and reads on.
  oxf::TakeEventStatus readFrames();
  // After a payload was handed on: asks for the next header and its payload
  // and hands them on while the channel completes what is asked at once
  // (the context bounds how many in one step); then waits in the state that
  // fits what is asked, or handles a bad header.
  oxf::TakeEventStatus readOn();
  // Joins the frames that lie whole, with good headers, in what the channel
  // read ahead, as far as the step's share allows, and takes their bytes
  // from the channel.
  void takeFramesInPlace();
  // Waits in the state (a transition unless it is the active one).
  oxf::TakeEventStatus awaitIn(oxf::OMState& state);
  // Waits in receiveHeader for the header asked for already.
  oxf::TakeEventStatus awaitHeader();
  // Asks for the payload of the current header: straight into the end of
  // its port's message being joined, lent to the receiver until the payload
  // has come, or into the receiver's own buffer when it is not kept.
  void askPayload();
  // Hands the payload on: the lent message goes back to its port with it.
  void handOnPayload();
  // The link dropped while a payload was asked for: the lent message goes
  // back to its port as it was.
  void giveBackLent();
  void traceSkipped();
  // A whole frame came: the link is not idle.
  void noteFrame() noexcept { lastFrameMs_ = nowMs(); }
  static std::uint64_t nowMs() noexcept;
  // The idle time-out fired: the link is dropped when no whole frame came
  // within the time, else it waits for the rest.
  oxf::TakeEventStatus checkIdle();

  CSpdCommunicationChannelContext& context_;
  std::array<char, kHeaderSize> header_{};
  // Payloads that are not kept (no port, or a message dropped).
  std::array<char, kMaxCarrierFrameSize> payload_{};
  CSpdFrameHeader current_;
  // The message lent by the port of the current header for its payload, and
  // where in it the payload goes.
  std::string lent_;
  std::size_t lentAt_ = 0;
  bool holdsLent_ = false;
  std::uint64_t lender_ = 0;
  // Bad headers met in a row, and the bytes given up since the first.
  std::uint32_t badHeaders_ = 0;
  std::uint32_t skipped_ = 0;
  // Set while receiveHeader is entered for a header asked for already.
  bool headerAsked_ = false;
  // Set on any thread; read as a connection comes.
  std::atomic<std::uint32_t> idleMs_{0};
  std::uint32_t connectionIdleMs_ = 0;
  std::uint64_t lastFrameMs_ = 0;
  oxf::OMTimeoutHandle idleTimeout_;
  oxf::OMTimeoutHandle holdLook_;

  oxf::OMComponentState root_{*this, "CSpdCommunicationChannelReceiver"};
  TComposite started_{*this, "started", root_, &CSpdCommunicationChannelReceiver::onStarted};
  TLeaf disconnected_{*this, "disconnected", started_,
                      &CSpdCommunicationChannelReceiver::onDisconnected};
  TComposite connected_{*this, "connected", started_, &CSpdCommunicationChannelReceiver::onConnected,
                        &CSpdCommunicationChannelReceiver::enterConnected,
                        &CSpdCommunicationChannelReceiver::exitConnected};
  TLeaf receiveHeader_{*this, "receiveHeader", connected_,
                       &CSpdCommunicationChannelReceiver::onReceiveHeader,
                       &CSpdCommunicationChannelReceiver::enterReceiveHeader};
  TLeaf receiveData_{*this, "receiveData", connected_, &CSpdCommunicationChannelReceiver::onReceiveData};
  TLeaf resynchronising_{*this, "resynchronising", connected_,
                         &CSpdCommunicationChannelReceiver::onResynchronising,
                         &CSpdCommunicationChannelReceiver::enterResynchronising};
  TLeaf held_{*this, "held", connected_, &CSpdCommunicationChannelReceiver::onHeld,
              &CSpdCommunicationChannelReceiver::enterHeld, &CSpdCommunicationChannelReceiver::exitHeld};
};

class CSpdCommunicationChannelContext final : public oxf::OMReactive,
                                              public IOPI::ICommunicationChannelCB,
                                              public CSpdContext {
 public:
  // Builds the receiver and the sender on the thread, registers with the
  // channel and has the sender start on that thread, which opens the
  // channel. Any thread. A missing channel, or one that refuses the
  // callback, is an assertion failure.
  CSpdCommunicationChannelContext(const char* name, IOPI::ICommunicationChannel* channel,
                                  oxf::OMThread* thread);
  // Ends the sender and the receiver (messages still queued are dropped
  // without a callback), closes the channel and leaves it.
  ~CSpdCommunicationChannelContext() override;

  const char* getName() const noexcept { return name_; }

  // What the sender and receiver ask of the channel.
  bool activate() { return channel_->activate(); }
  bool deactivate() { return channel_->deactivate(); }
  bool receive(char* buffer, std::int32_t count) { return channel_->receive(buffer, count); }
  bool send(const char* data, std::int32_t count) { return channel_->send(data, count); }
  // Whether a send the channel completed at once waits to be handed on at
  // the end of the current step.
  bool holdsSendCompletion() const noexcept;
  // Takes out a receive the channel completed at once within the current
  // step, for the receiver to handle in the reaction that asked for it;
  // false when there is none, or the step has handed on its share.
  bool takeReceiveCompletion(std::int32_t& count) noexcept;
  // The same for a send, for the sender.
  bool takeSendCompletion(std::int32_t& count) noexcept;
  // What the channel read ahead, when it lets the receiver look (none
  // otherwise), and the part of it the receiver took.
  SPDI::SReadAhead peekReadAhead() {
    return readAhead_ != nullptr ? readAhead_->peekReadAhead() : SPDI::SReadAhead{};
  }
  void consumeReadAhead(const SPDI::SReadAhead& view, std::size_t count) {
    readAhead_->consumeReadAhead(view, count);
  }
  // Counts a frame the receiver parsed in place against the step's share,
  // as the two receive completions of its header and its payload are; false
  // (counting nothing) when fewer than two are left.
  bool takeShare() noexcept;

  // See the top of this file (any thread; from the next connection on).
  void setIdleTimeout(std::uint32_t ms) noexcept { receiver_->setIdleTimeout(ms); }

  CSpdCommunicationChannelSender& getSender() noexcept { return *sender_; }
  CSpdCommunicationChannelReceiver& getReceiver() noexcept { return *receiver_; }

  // The channel's reports, on its threads: each posts its event.
  void onConnected() override;
  void onDisconnected() override;
  void onReceived(std::int32_t length) override;
  void onSent(std::int32_t length) override;
  void onTransmissionError() override;

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

  // One step: an event taken by the context, its receiver or its sender,
  // then the transfers the channel completed at once within it (see
  // `onReceived`). Steps nest; the outermost one hands on the completions.
  class CStep {
   public:
    explicit CStep(CSpdCommunicationChannelContext& context) noexcept;
    ~CStep();
    CStep(const CStep&) = delete;
    CStep& operator=(const CStep&) = delete;

   private:
    CSpdCommunicationChannelContext& context_;
    CSpdCommunicationChannelContext* outer_;
  };

 private:
  // A transfer the channel completed within a step of this context.
  struct SCompletion {
    bool received;
    std::int32_t count;
  };
  // At most one receive and one send are pending at a time.
  static constexpr std::size_t kMaxCompletions = 2;
  // Completions handed on in one step before the rest waits in the queue
  // behind what came meanwhile.
  static constexpr std::size_t kMaxCompletionsPerStep = 256;

  oxf::TakeEventStatus onStarted(oxf::OMEvent& ev);
  void post(oxf::OMEvent* ev);
  // What waits to be taken; its room is news for the receiver.
  class CRoom final : public CUntaken {
   public:
    explicit CRoom(CSpdCommunicationChannelContext& context) noexcept : context_(context) {}

   protected:
    void onRoom() override;

   private:
    CSpdCommunicationChannelContext& context_;
  };
  // Takes out a kept completion of the direction within the step's share.
  bool takeKept(bool received, std::int32_t& count) noexcept;
  // Whether a completion reported now belongs to a step of this context on
  // this thread; if so it is kept for the step's end.
  bool keep(bool received, std::int32_t count);
  // At the end of the outermost step: the kept completions, and those they
  // lead to, handed on.
  void handOnKept();

  const char* const name_;
  IOPI::ICommunicationChannel* const channel_;
  SPDI::IReadAheadChannel* const readAhead_;
  std::unique_ptr<CSpdCommunicationChannelReceiver> receiver_;
  std::unique_ptr<CSpdCommunicationChannelSender> sender_;
  CRoom room_{*this};
  std::array<SCompletion, kMaxCompletions> kept_{};
  std::size_t keptCount_ = 0;
  // Completions handed on (or taken by the receiver) in the current step.
  std::size_t handedOn_ = 0;
  oxf::OMComponentState root_{*this, "CSpdCommunicationChannelContext"};
  SYM::TLeaf<CSpdCommunicationChannelContext> started_{
      *this, "started", root_, &CSpdCommunicationChannelContext::onStarted};
};

}  // namespace SPDS
