// Named channels: one per message class, named by the class, with the
// senders and receivers of that class.
//
// How a message travels. A sender hands a message to its channel, which
// offers it to the receivers in list order: by the OS priority of each
// receiver's thread, compared as unsigned numbers (so 0, 1, 2, then the
// negative levels), equal priorities in the order added. A synchronous
// receiver handles it at once on the sending thread; every other receiver
// gets it posted to its own thread (receiver_thread.h). A receiver whose own
// sender sent the message does not get it.
//
// Start-up holding. Until `startMessageDelivery` (called when the system is
// initialised) channels deliver nothing: messages are held, each with the
// receiver it was addressed to, and delivered in the order sent when delivery
// starts. A message that a synchronous receiver sends on the flushing thread
// during that flush is held too and delivered by the same flush, after the
// ones before it.
//
// Locks. Each channel has a re-entrant lock, held while a message is
// delivered to its receivers and while its lists change: synchronous
// receivers run inside it, and one that sends on the same channel takes it
// again and has its message delivered at once, inside the first delivery. A
// synchronous receiver that sends on another channel takes that channel's
// lock while holding the first. The held list has a re-entrant lock of its
// own; the started flag is read without one, and the held list's lock decides
// around the moment delivery starts, so nothing is lost or delivered twice.
//
// Lifetime: channels are function-local statics of their message class
// (built on first use or by the start-up series, see core/mmu/pooled.h) and
// note their construction in the construction record; senders and receivers
// enter their channel's lists when built and leave them when destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/delivery_list.h"
#include "core/msgi/message.h"
#include "core/msgi/receiver_thread.h"
#include "serialization/bti/mutex.h"
#include "system/tcsi/trace_source.h"

namespace oxf {
class OMThread;
}

namespace MSGI {

class IMsgChannel;
class IMsgReceiver;
class IMsgSender;

// Where a receiver enters a list: among the others by its thread's priority,
// or ahead of every ordinary receiver (those ahead are still ordered by
// priority among themselves).
enum class EReceiverRank {
  eByPriority,
  eAheadOfAll,
};

// Receivers sorted by priority, smallest unsigned value first, equal ones in
// the order added, the ones added ahead of all before every other; never the
// same receiver twice. A synchronous receiver may attach or detach receivers
// from inside its callback: a delivery serves the receivers as
// delivery_list.h tells.
class IMsgReceiverList {
 public:
  void add(IMsgReceiver* receiver, EReceiverRank rank = EReceiverRank::eByPriority);
  // False when the receiver was not in the list.
  bool remove(IMsgReceiver* receiver);
  // Offers the message to every receiver, or only to `receiver` (false when
  // it is not in the list); true when one took it.
  bool deliver(IMessage& message, IMsgReceiver* receiver);
  // Visits the receivers in list order, by the walk rule of delivery_list.h:
  // for a class that chooses its receivers itself.
  template <class Visit>
  void forEach(Visit visit) {
    receivers_.forEach(visit);
  }
  std::size_t size() const noexcept { return receivers_.size(); }

 private:
  TDeliveryList<IMsgReceiver*> receivers_;
};

// The senders of a channel, each once; only their number is ever asked for,
// so they are kept by identity alone (a channel may have thousands).
class IMsgSenderList {
 public:
  IMsgSenderList();
  ~IMsgSenderList();
  IMsgSenderList(const IMsgSenderList&) = delete;
  IMsgSenderList& operator=(const IMsgSenderList&) = delete;

  void add(IMsgSender* sender);
  void remove(IMsgSender* sender);
  std::size_t size() const noexcept;

 private:
  // The set itself lives in msg_channel.cpp: every message class's file
  // includes this header, and none but the channel looks into the set.
  struct CSenders;
  CSenders* const senders_;
};

class IMsgChannel {
 public:
  // The name is not copied; a null name is an assertion failure. The
  // channel's trace source carries the name, at level 3: message lines are
  // written at level 4, so only when the trace control raises it.
  explicit IMsgChannel(const char* name);
  ~IMsgChannel();
  IMsgChannel(const IMsgChannel&) = delete;
  IMsgChannel& operator=(const IMsgChannel&) = delete;

  // Takes and gives back a reference to the message; answers whether a
  // receiver took it (before start-up is complete: whether there is a
  // receiver now; the message is then held).
  bool send(IMessage& message, IMsgReceiver* receiver);

  void addReceiver(IMsgReceiver* receiver);
  void removeReceiver(IMsgReceiver* receiver);
  void addSender(IMsgSender* sender);
  void removeSender(IMsgSender* sender);
  // The number as the last change under the lock left it; asked without
  // the lock, since senders ask it before every message they may make.
  std::uint32_t getReceiverCount() const noexcept {
    return receiverCount_.load(std::memory_order_acquire);
  }
  std::uint32_t getSenderCount();

  const char* getName() const noexcept { return name_; }
  TCSI::CTraceSource& getTraceSource() noexcept { return *traceSource_; }
  // Whether the channel writes its message lines now (sent, received, taken
  // by no receiver: all at level 4).
  bool writesMessageLines() const noexcept { return TCSI::isTraceEnabled(*traceSource_, TCSI::eTraceInfo); }
  // For classes whose statics the lock guards.
  BTI::CMutex& getLock() noexcept { return lock_; }

 private:
  BTI::CMutex lock_;
  const char* name_;
  IMsgReceiverList receivers_;
  std::atomic<std::uint32_t> receiverCount_{0};
  IMsgSenderList senders_;
  // Owned: made by the constructor, deleted by the destructor (a plain
  // pointer, as a smart one would cost every message class's file its
  // instantiation).
  TCSI::CTraceSource* traceSource_ = nullptr;
};

// Base of every nested sender. The owning class derives from it, so its name
// is the owner's class.
class IMsgSender {
 public:
  // A null channel is an assertion failure. Notes the framework thread of
  // the constructing thread, when it is a registered one other than the
  // runtime's main thread.
  explicit IMsgSender(IMsgChannel* channel);
  virtual ~IMsgSender();
  IMsgSender(const IMsgSender&) = delete;
  IMsgSender& operator=(const IMsgSender&) = delete;

  // Sends the message (the channel owns it from here) and answers its
  // sequence number; `result` receives the channel's answer. The first send
  // of a sender without a thread must come from a registered framework
  // thread other than the main thread.
  std::uint32_t send(IMessage* message, IMsgReceiver* receiver = nullptr, bool* result = nullptr);

  // The sending object's class name, "class PKG::CName".
  const std::string& getName() const;
  // The object its messages come from: the sender itself, unless it speaks
  // for another one.
  virtual const void* getIdentity() const noexcept { return this; }
  oxf::OMThread* getThread() const noexcept { return thread_; }
  IMsgChannel* getChannel() const noexcept { return channel_; }

 private:
  IMsgChannel* const channel_;
  mutable std::once_flag nameOnce_;
  mutable std::string name_;
  oxf::OMThread* thread_ = nullptr;
};

// Base of every nested receiver.
class IMsgReceiver : public virtual IMsgReceiverThread {
 public:
  // With a channel the receiver enters its list at once; without one it is
  // bound to none (timers).
  explicit IMsgReceiver(IMsgChannel* channel);
  ~IMsgReceiver() override;

  // Handles a message on the receiver's thread: its typed callback.
  virtual void process(IMessage& message);
  // Takes the message (at once when synchronous, else posted to the
  // receiver's thread); false for a message of its own sender.
  bool receive(IMessage& message);

  // Switch reception on and off while the object lives.
  void attachToChannel();
  void detachFromChannel();
  void setSynchronous(bool synchronous) noexcept { synchronous_ = synchronous; }
  bool isSynchronous() const noexcept { return synchronous_; }
  void setOwnSender(IMsgSender* sender) noexcept { ownSender_ = sender; }
  IMsgChannel* getChannel() const noexcept { return channel_; }

 private:
  IMsgSender* ownSender_ = nullptr;
  bool synchronous_ = false;
  IMsgChannel* channel_;
};

// Ends the start-up holding: delivers the held messages in the order sent
// and lets channels deliver from now on. Later calls change nothing.
void startMessageDelivery();
bool isMessageDeliveryStarted() noexcept;
// Sends every held message again on its channel; then, with `clear`, drops
// them and sets the holding flag.
void flushDeferredMessages(bool clear, bool holding);
// Gives back the messages still held, undelivered, for the end of a run that
// was stopped before the system was initialised (delivery never started):
// their receivers are gone. Holding goes on.
void dropHeldMessages();

namespace detail {
// Hands a message sent during start-up to the held list.
void deferMessage(IMessage& message, IMsgReceiver* receiver);
// Returns to the start-up state, dropping what is held (for tests, which run
// many start-ups in one process).
void resetMessageDelivery();
}  // namespace detail

}  // namespace MSGI
