/*
 * Runs one byte channel of the host link with three state machines on one thread: the context
 * turns the channel's reports into events, the sender cuts queued messages into frames, and the
 * receiver joins frames into the ports' messages. A report made on the thread while a step runs is
 * kept in `kept_` and taken up by the running loop or at the step's end, without going through the
 * event queue; `handedOn_` limits how many one step may take. The sender's start opens the
 * channel, so it comes last.
 */
#include "hostlink/spds/channel_context.h"

#include <string>
#include <utility>

#include "hostlink/spds/spd_trace.h"
#include "platform/oxf/clock.h"
#include "system/tcsi/assertion.h"

namespace SPDS {
namespace {
constexpr const char* kChannelContextSource = "spds/defaultconfig/cspdcommunicationchannelcontext";
constexpr const char* kSenderSource = "spds/defaultconfig/cspdcommunicationchannelsender";
constexpr const char* kReceiverSource = "spds/defaultconfig/cspdcommunicationchannelreceiver";

// The cast is unchecked: only events made as `evSPDChannelCount` may come here, which are the
// received, sent and transferred ones.
std::int32_t countOf(const oxf::OMEvent& ev) { return static_cast<const evSPDChannelCount&>(ev).count; }

// The context whose step runs on this thread now, if any.
thread_local CSpdCommunicationChannelContext* tStepping = nullptr;
}  // namespace

// ================================================================ sender

CSpdCommunicationChannelSender::CSpdCommunicationChannelSender(CSpdCommunicationChannelContext& context,
                                                               oxf::OMThread* thread)
    : OMReactive(thread), context_(context) {}

CSpdCommunicationChannelSender::~CSpdCommunicationChannelSender() = default;

bool CSpdCommunicationChannelSender::send(std::uint8_t port, std::string&& message,
                                          SPDI::IProtokollCB* callback) {
  return sendPart(port, std::move(message), callback, true);
}

bool CSpdCommunicationChannelSender::sendPart(std::uint8_t port, std::string&& message,
                                              SPDI::IProtokollCB* callback, bool endsMessage) {
  const std::size_t size = message.size();
  // Reserves the message's bytes before it is queued, from any thread. A failed exchange reloads
  // `held`, so the limit is checked again against the newest sum and two callers cannot both claim
  // the last room.
  std::size_t held = queuedBytes_.load();
  bool refused = false;
  do {
    refused = held + size > kMaxQueuedBytes;
  } while (!refused && !queuedBytes_.compare_exchange_weak(held, held + size));
  // A refused message still travels as an event, with its bytes left out, so its user hears of the
  // failure on the context's thread and not inside this call.
  auto outgoing = std::make_unique<CSpdOutgoingMessage>(port, refused ? std::string() : std::move(message),
                                                        callback, endsMessage);
  auto* ev = new evSPDSend(std::move(outgoing), refused);
  if (OMReactive::send(ev)) return true;
  // The event was not queued, so no callback will come: the reservation is returned here, and
  // false tells the caller.
  if (!refused) queuedBytes_.fetch_sub(size);
  delete ev;
  return false;
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::handleEvent(oxf::OMEvent& ev) {
  // Opens a step of the context, so that completions the channel reports from within this event
  // are kept and handed on when the step ends.
  const CSpdCommunicationChannelContext::CStep step(context_);
  return OMReactive::handleEvent(ev);
}

void CSpdCommunicationChannelSender::onCommunicationChannelConnected() {
  // The event lives on the stack, so the state machine must be done with it on return; the context
  // calls this from its own step.
  evSPDChannelNews ev(kChannelConnected_id);
  (void)takeTrigger(ev);
}

void CSpdCommunicationChannelSender::onCommunicationChannelDisconnected() {
  evSPDChannelNews ev(kChannelDisconnected_id);
  (void)takeTrigger(ev);
}

void CSpdCommunicationChannelSender::onCommunicationChannelSent(std::int32_t count) {
  evSPDChannelCount ev(kChannelTransferred_id, count);
  (void)takeTrigger(ev);
}

void CSpdCommunicationChannelSender::forget(const CSpdOutgoingMessage& message) noexcept {
  // `fetch_sub` answers the sum from before, so equality means that nothing waits any more. Only
  // then may the next refusal be traced again: one warning for each jam, not for each message.
  if (queuedBytes_.fetch_sub(message.getSize()) == message.getSize()) {
    refusing_.store(false);
  }
}

void CSpdCommunicationChannelSender::fail(std::unique_ptr<CSpdOutgoingMessage> message) {
  // The bytes are released before the user is called, so a user that sends again at once finds the
  // room free.
  forget(*message);
  context_.getReceiver().callUser(message->getPort(), message->getCallback(),
                                  [](SPDI::IProtokollCB& user) { user.onConnectionFailed(); });
}

void CSpdCommunicationChannelSender::confirmCurrent() {
  // Moved out first, so `current_` is empty while the user is called; the caller then sets the
  // next message or leaves the state.
  std::unique_ptr<CSpdOutgoingMessage> done = std::move(current_);
  forget(*done);
  context_.getReceiver().callUser(done->getPort(), done->getCallback(),
                                  [](SPDI::IProtokollCB& user) { user.onSent(); });
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onStarted(oxf::OMEvent& ev) {
  const oxf::OMEventId id = ev.getId();
  // The inner states have to consume the channel's triggers and the sends; one that gets as far as
  // this state trips the assertion.
  TCSI::assertThat(id != kChannelConnected_id && id != kChannelDisconnected_id &&
                       id != kChannelTransferred_id && id != evSPDSend_id,
                   kSenderSource);
  return oxf::eEventNotConsumed;
}

void CSpdCommunicationChannelSender::enterDisconnected() {
  // Entered at the start and after each loss, so this opens the channel the first time and again
  // whenever the connection has gone.
  TCSI::assertThat(context_.activate(), kSenderSource);
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onDisconnected(oxf::OMEvent& ev) {
  if (ev.getId() == kChannelConnected_id) return transition(connected_);
  if (ev.getId() == evSPDSend_id) {
    // Nothing is queued for a later connection: a message sent while there is none fails at once.
    fail(std::move(static_cast<evSPDSend&>(ev).message));
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onConnected(oxf::OMEvent& ev) {
  if (ev.getId() == kChannelDisconnected_id) return transition(disconnected_);
  if (ev.getId() != evSPDSend_id) return oxf::eEventNotConsumed;
  auto& send = static_cast<evSPDSend&>(ev);
  if (send.refused) {
    if (!refusing_.exchange(true)) {
      traceLine(TCSI::eTraceWarning, "Messages fail at once: 4194304 bytes wait to be sent");
    }
    fail(std::move(send.message));
    return oxf::eEventConsumed;
  }
  // Set before the transition, as the first thing the sending state does is to send a frame of
  // `current_`.
  current_ = std::move(send.message);
  current_->restart();
  return transition(sending_);
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onSending(oxf::OMEvent& ev) {
  if (ev.getId() == kChannelDisconnected_id) {
    // The message under way fails first, then the waiting ones in the order they were sent, so
    // each gets its one outcome and its bytes leave `queuedBytes_`.
    return transition(disconnected_, [this] {
      fail(std::move(current_));
      while (!queue_.empty()) {
        std::unique_ptr<CSpdOutgoingMessage> next = std::move(queue_.front());
        queue_.pop_front();
        fail(std::move(next));
      }
    });
  }
  if (ev.getId() != evSPDSend_id) return oxf::eEventNotConsumed;
  auto& send = static_cast<evSPDSend&>(ev);
  if (send.refused) {
    if (!refusing_.exchange(true)) {
      traceLine(TCSI::eTraceWarning, "Messages fail at once: 4194304 bytes wait to be sent");
    }
    fail(std::move(send.message));
  } else {
    // Waits its turn: `onSendingData` takes the front once the last frame of the current message
    // is confirmed.
    queue_.push_back(std::move(send.message));
  }
  return oxf::eEventConsumed;
}

void CSpdCommunicationChannelSender::enterSendingData() { sendFrame(); }

void CSpdCommunicationChannelSender::exitSendingData() { cancelTimeout(frameTimeout_); }

void CSpdCommunicationChannelSender::sendFrame() {
  // The frame before is confirmed: its time-out, if it had one, is over.
  cancelTimeout(frameTimeout_);
  const std::string_view frame = current_->getFrame();
  (void)context_.send(frame.data(), static_cast<std::int32_t>(frame.size()));
  // A frame the channel confirmed at once needs no time-out: the
  // confirmation is handed on at the end of this step.
  if (!context_.holdsSendCompletion()) frameTimeout_ = scheduleTimeout(kFrameTimeoutMs, &sendingData_);
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onSendingData(oxf::OMEvent& ev) {
  if (isTimeout(ev, frameTimeout_)) {
    // The time-out has fired, so its handle is dropped and the exit of the state has nothing left
    // to cancel.
    frameTimeout_.reset();
    return transition(disconnecting_);
  }
  if (ev.getId() != kChannelTransferred_id) return oxf::eEventNotConsumed;
  // The next frame, and the next message, go out without leaving the state,
  // and on while the channel confirms them at once.
  std::int32_t count = 0;
  // With a channel that confirms at once, a message of three frames is done in one step: the event
  // confirms the first, the loop sends and confirms the second and third, and `confirmCurrent`
  // tells the user. The loop also stops when the step's share is used up; the kept confirmation is
  // then posted and comes back here as an event.
  do {
    if (!current_->nextFrame()) {
      confirmCurrent();
      // `current_` is empty at this point, so the state must be left before anything asks it for a
      // frame.
      if (queue_.empty()) return transition(connected_);
      current_ = std::move(queue_.front());
      queue_.pop_front();
      current_->restart();
    }
    sendFrame();
  } while (context_.takeSendCompletion(count));
  return oxf::eEventConsumed;
}

// Only asks the channel to close. The messages are failed later, when the channel reports the
// disconnection, so they stay in `current_` and `queue_` until then.
void CSpdCommunicationChannelSender::enterDisconnecting() {
  traceLine(TCSI::eTraceInfo, std::string("No frame confirmed on ") + context_.getName() +
                                     " within 10000 ms: the link is dropped");
  (void)context_.deactivate();
}

oxf::TakeEventStatus CSpdCommunicationChannelSender::onDisconnecting(oxf::OMEvent& ev) {
  // A confirmation that comes after the time-out is swallowed: it must neither send another frame
  // nor reach the assertion in `onStarted`.
  return ev.getId() == kChannelTransferred_id ? oxf::eEventConsumed : oxf::eEventNotConsumed;
}

// ================================================================ receiver

CSpdCommunicationChannelReceiver::CSpdCommunicationChannelReceiver(
    CSpdCommunicationChannelContext& context, oxf::OMThread* thread)
    : OMReactive(thread), context_(context) {}

CSpdCommunicationChannelReceiver::~CSpdCommunicationChannelReceiver() = default;

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::handleEvent(oxf::OMEvent& ev) {
  const CSpdCommunicationChannelContext::CStep step(context_);
  return OMReactive::handleEvent(ev);
}

void CSpdCommunicationChannelReceiver::onCommunicationChannelConnected() {
  evSPDChannelNews ev(kChannelConnected_id);
  (void)takeTrigger(ev);
}

void CSpdCommunicationChannelReceiver::onCommunicationChannelDisconnected() {
  evSPDChannelNews ev(kChannelDisconnected_id);
  (void)takeTrigger(ev);
}

void CSpdCommunicationChannelReceiver::onCommunicationChannelReceived(std::int32_t count) {
  evSPDChannelCount ev(kChannelTransferred_id, count);
  (void)takeTrigger(ev);
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onStarted(oxf::OMEvent& ev) {
  const oxf::OMEventId id = ev.getId();
  // As in the sender, a channel trigger that no inner state consumed is an error.
  TCSI::assertThat(id != kChannelConnected_id && id != kChannelDisconnected_id &&
                       id != kChannelTransferred_id,
                   kReceiverSource);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onDisconnected(oxf::OMEvent& ev) {
  return ev.getId() == kChannelConnected_id ? transition(connected_) : oxf::eEventNotConsumed;
}

void CSpdCommunicationChannelReceiver::enterConnected() {
  noteFrame();
  // Read once for each connection: a limit changed meanwhile counts from the next connection on,
  // and 0 leaves this one unwatched.
  connectionIdleMs_ = idleMs_.load();
  if (connectionIdleMs_ != 0) idleTimeout_ = scheduleTimeout(connectionIdleMs_, &connected_);
}

void CSpdCommunicationChannelReceiver::exitConnected() { cancelTimeout(idleTimeout_); }

std::uint64_t CSpdCommunicationChannelReceiver::nowMs() noexcept { return oxf::clock::nowUs() / 1000; }

// The timer is not restarted for each frame; it looks at the time of the last frame when it fires
// and sleeps for the rest. With a limit of 30000 ms and a last frame 12000 ms ago, it is set again
// for 18000 ms. Once the limit is reached no new timer is set, and the disconnection the channel
// reports ends the state.
oxf::TakeEventStatus CSpdCommunicationChannelReceiver::checkIdle() {
  idleTimeout_.reset();
  // While it holds, the machine keeps the host waiting: not the host's
  // silence.
  if (isIn(held_)) noteFrame();
  const std::uint64_t quiet = nowMs() - lastFrameMs_;
  if (quiet < connectionIdleMs_) {
    idleTimeout_ = scheduleTimeout(static_cast<std::uint32_t>(connectionIdleMs_ - quiet), &connected_);
    return oxf::eEventConsumed;
  }
  traceLine(TCSI::eTraceWarning, std::string("No whole frame on ") + context_.getName() + " within " +
                                     std::to_string(connectionIdleMs_) +
                                     " ms: the link is dropped for the next host");
  (void)context_.deactivate();
  return oxf::eEventConsumed;
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onConnected(oxf::OMEvent& ev) {
  if (isTimeout(ev, idleTimeout_)) return checkIdle();
  if (ev.getId() != kChannelDisconnected_id) return oxf::eEventNotConsumed;
  return transition(disconnected_, [this] {
    // The port gets its half-joined message back before it hears of the disconnection. The
    // counters start at zero again, so that bad bytes of this connection do not count against the
    // next.
    giveBackLent();
    badHeaders_ = 0;
    skipped_ = 0;
    forEachPort([](CProtokollPort& port) { port.notifyDisconnected(); });
  });
}

void CSpdCommunicationChannelReceiver::enterReceiveHeader() {
  if (!headerAsked_) askHeader();
}

void CSpdCommunicationChannelReceiver::askHeader() {
  // Cleared so that a receive that brings fewer bytes leaves zeros behind it and not parts of the
  // header before.
  header_.fill(0);
  (void)context_.receive(header_.data(), static_cast<std::int32_t>(kHeaderSize));
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onReceiveHeader(oxf::OMEvent& ev) {
  if (ev.getId() != kChannelTransferred_id) return oxf::eEventNotConsumed;
  return takeHeader(countOf(ev));
}

// A good header leads on to its payload. The first bad one is skipped whole and the next 7 bytes
// are tried; if those are bad too, `badHeaders_` is already 1 and the search goes on byte by byte.
oxf::TakeEventStatus CSpdCommunicationChannelReceiver::takeHeader(std::int32_t count) {
  current_ = CSpdFrameHeader::parse(std::string_view(header_.data(), header_.size()));
  if (count == static_cast<std::int32_t>(kHeaderSize) && current_.hasLengthInBounds()) {
    if (skipped_ != 0) traceSkipped();
    badHeaders_ = 0;
    return readFrames();
  }
  if (badHeaders_ != 0) return transition(resynchronising_);
  // The first bad header: the next 7 bytes are tried as a header.
  ++badHeaders_;
  skipped_ += static_cast<std::uint32_t>(kHeaderSize);
  // The receiver sends itself this event and waits for it in `receiveData_`, with no receive
  // pending; `onReceiveData` answers it by going back to `receiveHeader_`, whose entry asks for
  // the next header.
  auto* error = new evSPDChannelNews(evSPDCommunicationChannelTransmissionError_id);
  if (!send(error)) {
    delete error;
    TCSI::assertionFailed(kReceiverSource, __LINE__);
  }
  return awaitIn(receiveData_);
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::readFrames() {
  // The ports stay as they are while the frames at hand are joined: one
  // lock for all of them, not two for each.
  const BTI::CMutexGuard ports(getLock());
  askPayload();
  std::int32_t count = 0;
  if (!context_.takeReceiveCompletion(count)) return awaitIn(receiveData_);
  handOnPayload();
  // Locks again while the guard above is still held, so the lock must be one that its holder may
  // take more than once.
  return readOn();
}

// Reads frame after frame without a change of state for as long as the bytes are at hand. It must
// be called with no receive pending, and ends in the state that fits what it waits for: a header,
// a payload or room for messages.
oxf::TakeEventStatus CSpdCommunicationChannelReceiver::readOn() {
  const BTI::CMutexGuard ports(getLock());
  for (;;) {
    takeFramesInPlace();
    // Checked between frames, before the next receive is asked for: while held, nothing is read
    // and the host's bytes stay with the channel.
    if (context_.getUntaken().hold()) return awaitIn(held_);
    askHeader();
    std::int32_t count = 0;
    if (!context_.takeReceiveCompletion(count)) return awaitHeader();
    current_ = CSpdFrameHeader::parse(std::string_view(header_.data(), header_.size()));
    // `takeHeader` parses the same bytes again and chooses between a second try and the search.
    if (count != static_cast<std::int32_t>(kHeaderSize) || !current_.hasLengthInBounds()) {
      return takeHeader(count);
    }
    askPayload();
    if (!context_.takeReceiveCompletion(count)) return awaitIn(receiveData_);
    handOnPayload();
  }
}

// Joins the frames that lie whole in the read-ahead bytes. With 100 bytes at hand and a first
// payload of 30, `at` becomes 37; a second frame with a payload of 80 finds only 56 bytes after
// its header, so the loop ends and 37 bytes are consumed.
void CSpdCommunicationChannelReceiver::takeFramesInPlace() {
  const SPDI::SReadAhead view = context_.peekReadAhead();
  std::size_t at = 0;
  const CUntaken& untaken = context_.getUntaken();
  // The first test also keeps the subtraction of the header size below from wrapping. The second
  // stops at the limit of untaken messages, so that one view cannot overrun it.
  while (view.size - at >= kHeaderSize && untaken.messages.load() < kMaxUntakenMessages) {
    const CSpdFrameHeader header = CSpdFrameHeader::parse(std::string_view(view.data + at, kHeaderSize));
    // A bad header, and a frame not read whole yet, are received as usual.
    if (!header.hasLengthInBounds() || view.size - at - kHeaderSize < header.length) break;
    if (!context_.takeShare()) break;
    const std::string_view payload(view.data + at + kHeaderSize, header.length);
    (void)withPort(header.port, [&](CProtokollPort& port) { port.addFragment(header.last != 0, payload); });
    at += kHeaderSize + header.length;
  }
  if (at == 0) return;
  noteFrame();
  // Comes after the loop because the payloads are views into these bytes, which hold only until
  // they are consumed.
  context_.consumeReadAhead(view, at);
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::awaitIn(oxf::OMState& state) {
  // A transition into the state it is in already would run the exit and entry again, so that case
  // only consumes the event.
  return isIn(state) ? oxf::eEventConsumed : transition(state);
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::awaitHeader() {
  if (isIn(receiveHeader_)) return oxf::eEventConsumed;
  // Asked for already: the state's entry does not ask again.
  headerAsked_ = true;
  // Without the flag the entry would ask for a second header while the first receive is still
  // pending.
  const oxf::TakeEventStatus status = transition(receiveHeader_);
  headerAsked_ = false;
  return status;
}

// Lets the payload land directly in the message it belongs to, when the port lends its buffer.
// With `lentAt_` 500 and a length of 200, the receive fills bytes 500 to 699 of `lent_`. Without a
// loan it goes to `payload_`, which keeps the stream in step, and `handOnPayload` passes it to no
// port.
void CSpdCommunicationChannelReceiver::askPayload() {
  const bool last = current_.last != 0;
  const std::size_t length = current_.length;
  holdsLent_ = false;
  (void)withPort(current_.port, [&](CProtokollPort& port) {
    if (!port.lendRoom(last, length, lent_, lentAt_)) return;
    holdsLent_ = true;
    // Remembered because the port number alone does not show whether the port was closed and
    // opened again before the payload is there.
    lender_ = port.getSerial();
  });
  char* const into = holdsLent_ ? lent_.data() + lentAt_ : payload_.data();
  (void)context_.receive(into, static_cast<std::int32_t>(length));
}

void CSpdCommunicationChannelReceiver::handOnPayload() {
  // Any whole frame counts against the idle limit, also one whose payload no port takes.
  noteFrame();
  if (!std::exchange(holdsLent_, false)) return;
  const bool last = current_.last != 0;
  const std::size_t length = current_.length;
  std::string joined = std::move(lent_);
  // A string that was moved from has an unspecified value; this makes it empty for certain.
  lent_.clear();
  (void)withPort(current_.port, [&](CProtokollPort& port) {
    if (port.getSerial() == lender_) {
      port.takeBack(last, length, std::move(joined));
    } else {
      // The port was closed and opened anew meanwhile: the new one gets
      // the payload alone.
      port.addFragment(last, std::string_view(joined).substr(lentAt_, length));
    }
  });
}

// For a connection lost in the middle of a payload: the port gets its buffer back with the length
// that never arrived. If the port was opened anew meanwhile, the buffer simply goes.
void CSpdCommunicationChannelReceiver::giveBackLent() {
  if (!std::exchange(holdsLent_, false)) return;
  std::string joined = std::move(lent_);
  lent_.clear();
  (void)withPort(current_.port, [&](CProtokollPort& port) {
    if (port.getSerial() == lender_) port.giveBack(current_.length, std::move(joined));
  });
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onReceiveData(oxf::OMEvent& ev) {
  // The receiver's own event from `takeHeader` after a first bad header.
  if (ev.getId() == evSPDCommunicationChannelTransmissionError_id) return transition(receiveHeader_);
  if (ev.getId() != kChannelTransferred_id) return oxf::eEventNotConsumed;
  handOnPayload();
  return readOn();
}

// After two bad headers the window starts 7 bytes in and `skipped_` is 7. Each entry drops one
// byte, moves the other six down and receives one: if the third such window is a header, 10 bytes
// were skipped.
void CSpdCommunicationChannelReceiver::enterResynchronising() {
  // The window moves on by one byte: the oldest is given up.
  ++skipped_;
  for (std::size_t i = 1; i < kHeaderSize; ++i) header_[i - 1] = header_[i];
  header_[kHeaderSize - 1] = 0;
  (void)context_.receive(&header_[kHeaderSize - 1], 1);
}

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onResynchronising(oxf::OMEvent& ev) {
  if (ev.getId() != kChannelTransferred_id) return oxf::eEventNotConsumed;
  current_ = CSpdFrameHeader::parse(std::string_view(header_.data(), header_.size()));
  if (current_.isPlausible()) {
    traceSkipped();
    badHeaders_ = 0;
    return readFrames();
  }
  if (skipped_ >= kMaxSkippedBytes) {
    traceLine(TCSI::eTraceWarning, std::string("No frame header in ") + std::to_string(skipped_) +
                                       " bytes on " + context_.getName() + ": the link is dropped");
    // The link is given up, so no further byte is asked for; the channel's disconnection report
    // ends this state.
    skipped_ = 0;
    (void)context_.deactivate();
    return oxf::eEventConsumed;
  }
  // Leads into the same state again, unlike `awaitIn`: it is the entry that moves the window and
  // asks for the next byte.
  return transition(resynchronising_);
}

// Looks again at intervals, as the news of room can get lost when the receiver's queue is full.
void CSpdCommunicationChannelReceiver::enterHeld() { holdLook_ = scheduleTimeout(kHoldLookMs, &held_); }

void CSpdCommunicationChannelReceiver::exitHeld() { cancelTimeout(holdLook_); }

oxf::TakeEventStatus CSpdCommunicationChannelReceiver::onHeld(oxf::OMEvent& ev) {
  const bool look = isTimeout(ev, holdLook_);
  if (!look && ev.getId() != evSPDRoom_id) return oxf::eEventNotConsumed;
  if (look) holdLook_.reset();
  if (context_.getUntaken().hold()) {
    // Only a look that fired needs a new timer; after news of room the old one still runs.
    if (look) holdLook_ = scheduleTimeout(kHoldLookMs, &held_);
    return oxf::eEventConsumed;
  }
  // The host's frames waited for the machine: its wait is not its silence.
  noteFrame();
  return transition(receiveHeader_);
}

void CSpdCommunicationChannelReceiver::traceSkipped() {
  traceLine(TCSI::eTraceWarning, std::to_string(skipped_) + " bytes on " + context_.getName() +
                                     " skipped to the next frame header");
  skipped_ = 0;
}

// ================================================================ context

CSpdCommunicationChannelContext::CSpdCommunicationChannelContext(const char* name,
                                                                 IOPI::ICommunicationChannel* channel,
                                                                 oxf::OMThread* thread)
    : OMReactive(thread),
      name_(name),
      channel_(channel),
      readAhead_(dynamic_cast<SPDI::IReadAheadChannel*>(channel)) {
  // `readAhead_` is null for a channel that does not offer reading ahead.
  TCSI::assertThat(channel != nullptr, kChannelContextSource);
  receiver_ = std::make_unique<CSpdCommunicationChannelReceiver>(*this, thread);
  sender_ = std::make_unique<CSpdCommunicationChannelSender>(*this, thread);
  setParts(*receiver_, *sender_);
  setUntaken(room_);
  // The receiver and the context are started before the channel gets its callback, since a report
  // may arrive from then on.
  TCSI::assertThat(receiver_->startBehavior(), kChannelContextSource);
  TCSI::assertThat(startBehavior(), kChannelContextSource);
  TCSI::assertThat(channel_->setCallback(this), kChannelContextSource);
  // The sender opens the channel as it starts, and the channel's reports
  // reach it through this context: it starts on the context's thread, so
  // that no report can meet a sender still starting on another.
  post(new evSPDChannelNews(kStartSender_id));
}

CSpdCommunicationChannelContext::~CSpdCommunicationChannelContext() {
  (void)channel_->deactivate();
  (void)channel_->removeCallback(this);
  // The channel was silenced first, so no report meets a part that has gone. The sender goes
  // before the receiver, through which it calls the users.
  sender_.reset();
  receiver_.reset();
}

// Takes over the event, also when the queue refuses it. A lost report would leave a state machine
// waiting for good, so that is an error and not ignored.
void CSpdCommunicationChannelContext::post(oxf::OMEvent* ev) {
  if (OMReactive::send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kChannelContextSource, __LINE__);
}

void CSpdCommunicationChannelContext::CRoom::onRoom() {
  // Refused by a full queue, the news is not needed: the receiver looks
  // again by itself.
  auto* ev = new evSPDChannelNews(evSPDRoom_id);
  if (!context_.receiver_->send(ev)) delete ev;
}

void CSpdCommunicationChannelContext::onConnected() {
  post(new evSPDChannelNews(evSPDCommunicationChannelConnected_id));
}
void CSpdCommunicationChannelContext::onDisconnected() {
  post(new evSPDChannelNews(evSPDCommunicationChannelDisconnected_id));
}
void CSpdCommunicationChannelContext::onReceived(std::int32_t length) {
  // Kept for the running step if the report comes from within one, otherwise queued as an event.
  if (!keep(true, length)) post(new evSPDChannelCount(evSPDCommunicationChannelReceived_id, length));
}
void CSpdCommunicationChannelContext::onSent(std::int32_t length) {
  if (!keep(false, length)) post(new evSPDChannelCount(evSPDCommunicationChannelSent_id, length));
}

bool CSpdCommunicationChannelContext::keep(bool received, std::int32_t count) {
  // Another thread's report, or one outside this context's steps, is queued.
  if (tStepping != this) return false;
  TCSI::assertThat(keptCount_ < kMaxCompletions, kChannelContextSource);
  kept_[keptCount_++] = SCompletion{received, count};
  return true;
}

bool CSpdCommunicationChannelContext::takeReceiveCompletion(std::int32_t& count) noexcept {
  return takeKept(true, count);
}

bool CSpdCommunicationChannelContext::takeSendCompletion(std::int32_t& count) noexcept {
  return takeKept(false, count);
}

// Takes the oldest completion of the wanted kind and closes the gap, so the others keep their
// order: from received 7, sent 100, received 20, a sender takes the 100 and both received ones
// stay. False also when the step's share is used up, even if a fitting one is kept.
bool CSpdCommunicationChannelContext::takeKept(bool received, std::int32_t& count) noexcept {
  if (handedOn_ == kMaxCompletionsPerStep) return false;
  for (std::size_t i = 0; i < keptCount_; ++i) {
    if (kept_[i].received != received) continue;
    count = kept_[i].count;
    for (std::size_t k = i + 1; k < keptCount_; ++k) kept_[k - 1] = kept_[k];
    --keptCount_;
    ++handedOn_;
    return true;
  }
  return false;
}

bool CSpdCommunicationChannelContext::takeShare() noexcept {
  // The two completions a received frame costs, its header's and its
  // payload's, so that a step ends at the same frame either way.
  if (kMaxCompletionsPerStep - handedOn_ < 2) return false;
  handedOn_ += 2;
  return true;
}

bool CSpdCommunicationChannelContext::holdsSendCompletion() const noexcept {
  for (std::size_t i = 0; i < keptCount_; ++i) {
    if (!kept_[i].received) return true;
  }
  return false;
}

// Each completion is removed before it is handed on, because handling it can start a transfer that
// adds a new one at the end; the loop then takes that up as well.
void CSpdCommunicationChannelContext::handOnKept() {
  while (keptCount_ != 0) {
    const SCompletion next = kept_[0];
    for (std::size_t i = 1; i < keptCount_; ++i) kept_[i - 1] = kept_[i];
    --keptCount_;
    // Past the share, the rest goes through the event queue in its order, so other events of the
    // thread get their turn.
    if (handedOn_ == kMaxCompletionsPerStep) {
      post(new evSPDChannelCount(
          next.received ? evSPDCommunicationChannelReceived_id : evSPDCommunicationChannelSent_id, next.count));
      continue;
    }
    ++handedOn_;
    if (next.received) {
      receiver_->onCommunicationChannelReceived(next.count);
    } else {
      sender_->onCommunicationChannelSent(next.count);
    }
  }
}

CSpdCommunicationChannelContext::CStep::CStep(CSpdCommunicationChannelContext& context) noexcept
    : context_(context), outer_(tStepping) {
  // Only the outermost step of a context starts a new share; one nested in the same context goes
  // on with the count.
  if (outer_ != &context) context.handedOn_ = 0;
  tStepping = &context;
}

CSpdCommunicationChannelContext::CStep::~CStep() {
  // Handed on while `tStepping` still names this context, so completions that arise meanwhile are
  // kept too.
  if (outer_ != &context_) context_.handOnKept();
  tStepping = outer_;
}

oxf::TakeEventStatus CSpdCommunicationChannelContext::handleEvent(oxf::OMEvent& ev) {
  const CStep step(*this);
  return OMReactive::handleEvent(ev);
}
void CSpdCommunicationChannelContext::onTransmissionError() {
  post(new evSPDChannelNews(evSPDCommunicationChannelTransmissionError_id));
}

oxf::TakeEventStatus CSpdCommunicationChannelContext::onStarted(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evSPDCommunicationChannelConnected_id:
      receiver_->onCommunicationChannelConnected();
      sender_->onCommunicationChannelConnected();
      return oxf::eEventConsumed;
    case evSPDCommunicationChannelDisconnected_id:
      // The receiver goes first: the ports are notified of the disconnection before the sender
      // fails what still waits.
      receiver_->onCommunicationChannelDisconnected();
      sender_->onCommunicationChannelDisconnected();
      return oxf::eEventConsumed;
    case evSPDCommunicationChannelReceived_id:
      receiver_->onCommunicationChannelReceived(countOf(ev));
      return oxf::eEventConsumed;
    case evSPDCommunicationChannelSent_id:
      sender_->onCommunicationChannelSent(countOf(ev));
      return oxf::eEventConsumed;
    case evSPDCommunicationChannelTransmissionError_id:
      // The channel's own report is only swallowed here; the receiver's recovery runs on an event
      // of the same id in its own queue.
      return oxf::eEventConsumed;
    case kStartSender_id:
      // Its first state activates the channel, so reports can follow from here on.
      TCSI::assertThat(sender_->startBehavior(), kChannelContextSource);
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

}  // namespace SPDS
