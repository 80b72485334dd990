// The ports of one channel context: the port object a user holds, the
// receiver's table through which frames and news reach the ports' users, and
// the registry that opens and closes numbers within the context's ranges.
//
// Memory stays bounded whatever a host sends: a joined message larger than
// 4 MiB, or one that would let the messages of a context that their users
// have not taken yet pass 8 MiB, is dropped with its later frames and traced,
// and the port's user hears of it once its last frame has passed
// (`onMessageDropped`), so that a user who answers every message can answer
// this one too.
//
// Nor does a user that takes its messages more slowly than the host sends
// them fill the machine: once 64 messages of a context wait to be taken,
// the receiver stops reading the channel (the host's sends wait, as TCP lets
// them) until a user takes one; nothing is dropped for it.
//
// Threads and locks: frames are joined on the serial protocol's thread; users
// take messages and open and close ports on their own threads. The table's
// lock (which also guards the context's registry) is held while a port's user
// is called, so a port cannot go while its user hears from it, and while the
// receiver joins frames; the port's lock while its message queue changes. The
// table's lock is always taken first. Both are re-entrant: a user may take
// its message from within `onReceived`.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hostlink/spdi/protokoll_port.h"
#include "serialization/bti/mutex.h"

namespace SPDS {

inline constexpr std::size_t kMaxMessageSize = std::size_t{4} << 20;
inline constexpr std::size_t kMaxUntakenBytes = std::size_t{8} << 20;
inline constexpr std::size_t kMaxUntakenMessages = 64;

// What the messages of one context that their users have not taken yet
// hold, shared by its ports and its receiver: the bytes (for the bounds
// above) and the count, at whose bound the receiver holds. The receiver
// marks that it holds (`hold`), and a port whose user takes a message below
// the bound tells it once (`onRoom`, on the user's thread).
class CUntaken {
 public:
  virtual ~CUntaken() = default;
  std::atomic<std::size_t> bytes{0};
  std::atomic<std::size_t> messages{0};

  // The receiver, before it reads the next frame: true when it must wait
  // for room (it is then told by `onRoom`).
  bool hold() noexcept {
    if (messages.load() < kMaxUntakenMessages) return false;
    held_.store(true);
    // A message taken meanwhile has not seen the mark: look again.
    if (messages.load() >= kMaxUntakenMessages) return true;
    held_.store(false);
    return false;
  }
  // A port after its user took a message.
  void taken() {
    if (messages.fetch_sub(1) <= kMaxUntakenMessages && held_.exchange(false)) onRoom();
  }

 protected:
  // The receiver that held may read on (any thread).
  virtual void onRoom() {}

 private:
  std::atomic<bool> held_{false};
};

class CProtokollPort final : public SPDI::IProtokollPort {
 public:
  // `untaken` counts the context's messages not taken yet.
  CProtokollPort(std::uint8_t number, SPDI::IProtokollCB* callback, SPDI::CSpdSender& sender,
                 CUntaken& untaken);
  ~CProtokollPort() override;

  std::uint8_t getNumber() const override { return number_; }
  SPDI::TWriterPtr openWriter() override;
  SPDI::TReaderPtr takeMessage() override;
  SPDI::IProtokollCB* getCallback() const noexcept { return callback_; }
  // Tells this port from any other of the process, also one opened later at
  // the same address.
  std::uint64_t getSerial() const noexcept { return serial_; }

  // The receiver's side, on the serial protocol's thread and under the
  // table's lock. The message being joined is lent to the receiver with room
  // for `length` more bytes from `at` on, for the next frame's payload to be
  // received straight into it; false when that payload is not kept (the rest
  // of a message dropped, or one that would break the bounds, dropped now).
  // The room is not cleared: the bytes beyond those joined are never read,
  // and the last payload's return cuts them off.
  bool lendRoom(bool last, std::size_t length, std::string& to, std::size_t& at);
  // The lent message comes back with the payload of `length` bytes in its
  // room; the last one completes it, which is queued and announced
  // (`onReceived`).
  void takeBack(bool last, std::size_t length, std::string&& joined);
  // The lent message comes back without the payload it was lent for (the
  // link dropped before the payload came).
  void giveBack(std::size_t length, std::string&& joined);
  // One received frame of the port, as lent room and taken back.
  void addFragment(bool last, std::string_view bytes);
  // The link of the port's channel dropped; what is queued stays.
  void notifyDisconnected();

 private:
  // Forgets the message being joined and the frames that still belong to it.
  void dropMessage(bool last, const char* why);

  const std::uint8_t number_;
  const std::uint64_t serial_;
  SPDI::IProtokollCB* const callback_;
  SPDI::CSpdSender& sender_;
  CUntaken& untaken_;
  BTI::CMutex mutex_;
  // The message being joined in its room (empty: none; lent: empty until it
  // comes back), and the bytes joined so far at its start (a lent payload's
  // counted already).
  std::string joining_;
  std::size_t joined_ = 0;
  bool skippingRest_ = false;
  // The size of the port's last message of more than one frame.
  std::size_t lastJoined_ = 0;
  std::deque<std::unique_ptr<SPDI::CSpdReader>> complete_;
};

// The receiver's table of open ports, by number.
class CSpdReceiver {
 public:
  virtual ~CSpdReceiver() = default;
  // Asserts on a null port or a number entered already.
  void registerPort(CProtokollPort* port);
  // Asserts on a null port or a number not entered.
  void unregisterPort(CProtokollPort* port);

  // Runs `use` with the port of that number under the table's lock; false
  // (and nothing run) when none is open.
  template <class F>
  bool withPort(std::uint8_t number, F&& use) {
    BTI::CMutexGuard guard(mutex_);
    const auto it = ports_.find(number);
    if (it == ports_.end()) return false;
    use(*it->second);
    return true;
  }
  // Calls the user of the port when the port is still open with that user.
  template <class F>
  void callUser(std::uint8_t number, SPDI::IProtokollCB* user, F&& call) {
    (void)withPort(number, [&](CProtokollPort& port) {
      if (port.getCallback() == user) call(*user);
    });
  }
  // The table's lock, which the context's registry shares: one lock for
  // both, so no order between two locks can be broken.
  BTI::CMutex& getLock() noexcept { return mutex_; }
  // Every open port in ascending order of number, under the table's lock.
  template <class F>
  void forEachPort(F&& use) {
    BTI::CMutexGuard guard(mutex_);
    for (auto& [number, port] : ports_) use(*port);
  }

 private:
  BTI::CMutex mutex_;
  std::map<std::uint8_t, CProtokollPort*> ports_;
};

// The port registry of one context: the numbers it serves, the ports open.
class CSpdContext {
 public:
  using TRange = std::pair<std::uint8_t, std::uint8_t>;

  virtual ~CSpdContext();
  void addRange(std::uint8_t lowest, std::uint8_t highest) { ranges_.emplace_back(lowest, highest); }
  bool serves(std::uint8_t number) const noexcept;

  // A new port for the number, registered with the receiver; null when the
  // context does not serve the number or it is open already.
  virtual SPDI::IProtokollPort* openPort(std::uint8_t number, SPDI::IProtokollCB* callback);
  // Takes the port out of the receiver's table and the registry and answers
  // it, for its owner to delete; null when it is not one of this context's.
  virtual std::unique_ptr<CProtokollPort> closePort(SPDI::IProtokollPort* port);
  // Every port still open, taken out as by `closePort`, in ascending order.
  std::vector<std::unique_ptr<CProtokollPort>> closeAll();

  // The numbers open now, in ascending order.
  std::vector<std::uint8_t> getOpenNumbers();
  // The bytes of received messages that users have not taken yet, and
  // their count.
  std::size_t getUntakenBytes() const noexcept { return untaken_->bytes.load(); }
  std::size_t getUntakenMessages() const noexcept { return untaken_->messages.load(); }
  // The count itself, for the receiver that holds at its bound.
  CUntaken& getUntaken() noexcept { return *untaken_; }

 protected:
  // The parts a port needs; given by the derived context before use.
  void setParts(CSpdReceiver& receiver, SPDI::CSpdSender& sender) noexcept {
    receiver_ = &receiver;
    sender_ = &sender;
  }
  // The receiver's count of what waits to be taken (the derived context
  // hears of room through it).
  void setUntaken(CUntaken& untaken) noexcept { untaken_ = &untaken; }

 private:
  std::vector<TRange> ranges_;
  CSpdReceiver* receiver_ = nullptr;
  SPDI::CSpdSender* sender_ = nullptr;
  std::map<std::uint8_t, std::unique_ptr<CProtokollPort>> open_;
  CUntaken ownUntaken_;
  CUntaken* untaken_ = &ownUntaken_;
};

}  // namespace SPDS
