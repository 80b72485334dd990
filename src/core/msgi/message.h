// Channel messages: the values that subsystems send each other through named
// channels (see msg_channel.h for how they travel).
//
// Ownership: a message is counted. Whoever keeps a message (the channel while
// it sends, every queued receive event, every message held back during
// start-up) holds one reference; the last `release` deletes it through
// `deleteThis`, which returns the storage to the class's pool or to the
// global allocation, whichever it came from. A sender makes, sends and
// forgets a message; after the send it may already be gone.
//
// Every message takes a program-wide sequence number when it is constructed
// (the first message ever made has number 1), and a time stamp each time it
// is sent on a channel. A sent message is read by several receiver threads at
// once and must not be changed any more.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "core/ossi/os_service_mgr.h"
#include "serialization/seri/complex_type.h"

namespace TCSI {
class CTraceSource;
}

namespace MSGI {

class IMsgChannel;
class IMsgReceiver;
class IMsgReceiverList;
class IMsgSender;

class IMessage : public SERI::IComplexType {
 public:
  IMessage();
  // Asserts that no reference is left.
  ~IMessage() override;
  IMessage(const IMessage&) = delete;
  IMessage& operator=(const IMessage&) = delete;

  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // Calls the typed callback of the class's receiver with this message.
  virtual void dispatchTo(IMsgReceiver& receiver) = 0;
  // The class's channel.
  virtual IMsgChannel& getChannel() = 0;
  // Destroys the message and gives its storage back where it came from.
  virtual void deleteThis() = 0;
  // Asks the processor to fetch, for writing, what giving the message back
  // will change, so that it travels from the sender's processor while the
  // receiver works instead of when the message goes; a hint only.
  virtual void prepareRelease() noexcept {}
  // Offers the message to the list (all receivers, or only `receiver`);
  // runs under the channel lock. A class may record what it carries in
  // statics of its own before it calls this.
  virtual bool deliverTo(IMsgReceiverList& receivers, IMsgReceiver* receiver);
  // The line written when a receiver has processed the message.
  virtual void traceReceived(TCSI::CTraceSource& source, IMsgReceiver& receiver);
  // The line written when the message is sent.
  virtual void traceSent(TCSI::CTraceSource& source);

  void addRef() noexcept;
  // Deletes the message at the last reference.
  void release();

  std::uint32_t getSequenceNumber() const noexcept { return sequenceNumber_; }
  IMsgSender* getSender() const noexcept { return sender_; }
  void setSender(IMsgSender* sender) noexcept { sender_ = sender; }
  IMsgChannel* getSentChannel() const noexcept { return sentChannel_.load(std::memory_order_acquire); }
  bool isPooled() const noexcept { return pooled_; }
  void setPooled(bool pooled) noexcept { pooled_ = pooled; }
  // Read as the counting reads it: another thread may release at once.
  std::int32_t getRefCount() const noexcept { return __atomic_load_n(&refCount_, __ATOMIC_ACQUIRE); }

  // Records the channel, takes the send time stamp and writes the send line
  // when the channel is traced.
  void onSent(IMsgChannel& channel);
  // Runs the receiver's processing, then writes the receive line when the
  // channel is traced.
  void deliverNow(IMsgReceiver& receiver);
  // Microseconds since the message was last sent.
  std::int32_t getProcessingTime() const;

  // Room for one receive event (receiver_thread.h), so that a message on
  // its way to one receiver's thread needs no event from a pool: the first
  // post claims it, the event's deletion gives it back. Null while claimed.
  static constexpr std::size_t kReceiveSlotSize = 64;
  void* claimReceiveSlot() noexcept {
    if (receiveSlotTaken_.exchange(true, std::memory_order_acquire)) return nullptr;
    return receiveSlot_;
  }
  void freeReceiveSlot() noexcept { receiveSlotTaken_.store(false, std::memory_order_release); }

 private:
  bool pooled_ = true;
  std::atomic<IMsgChannel*> sentChannel_{nullptr};
  IMsgSender* sender_ = nullptr;
  std::uint16_t objectId_ = 0;
  std::int32_t refCount_ = 0;
  OSSI::TTimeStamp sendTimeStamp_ = 0;
  std::uint32_t sequenceNumber_;
  std::atomic<bool> receiveSlotTaken_{false};
  alignas(std::max_align_t) unsigned char receiveSlot_[kReceiveSlotSize];
};

// Asks the processor to fetch, for writing, the line of the program-wide
// sequence number, which the last message made on another thread has taken
// away; a hint only: a receiver that answers numbers its answer with it.
void prefetchSequenceNumber() noexcept;

namespace detail {
// Starts the sequence numbers afresh, so that the next message made gets
// number 1 (for tests, which run many programs' worth of start-ups in one
// process).
void resetSequenceNumbers() noexcept;
}  // namespace detail

}  // namespace MSGI
