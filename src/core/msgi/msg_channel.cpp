/*
 * Moves a message from its sender through a channel to the receivers, or parks it until start-up
 * ends. IMsgSender::send stamps the sender and calls IMsgChannel::send, which delivers under the
 * channel's lock or passes the message to deferMessage. The held list is later replayed through
 * that same IMsgChannel::send, which lets a message through when it already carries this channel
 * as its sent channel. Two pieces of state decide the route: gDeliveryStarted, read without a
 * lock, and the list's holding flag, read under the list's lock; holding is cleared first.
 */
#include "core/msgi/msg_channel.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "core/mmu/construction_record.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"
#include "core/msgi/type_name.h"

namespace MSGI {
namespace {

constexpr const char* kChannelSource = "msgi/defaultconfig/imsgchannel";
constexpr const char* kListSource = "msgi/defaultconfig/imsgreceiverlist";
constexpr const char* kSenderSource = "msgi/defaultconfig/imsgsender";

std::atomic<bool> gDeliveryStarted{false};

// Messages sent before start-up was complete, in the order sent. Never
// destroyed: the messages it may hold come from pools of any class, which
// are built after it and would go before it at exit.
struct CDeferredList {
  struct CEntry {
    IMessage* message;  // one reference
    IMsgReceiver* receiver;
  };
  BTI::CMutex lock;
  bool holding = true;
  std::vector<CEntry> entries;
};

CDeferredList& deferredList() {
  static CDeferredList* const list = new CDeferredList;
  return *list;
}

// Null stands for three cases alike: no thread manager yet, a calling thread the manager does not
// know, and the main thread. IMsgSender::send asserts on null, so none of them can make the first
// send of a sender without a thread.
oxf::OMThread* registeredThreadOfCaller() {
  if (!THM::CThreadMgr::exists()) return nullptr;
  oxf::OMThread* thread =
      THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
  return thread == &oxf::OMThread::getMainThread() ? nullptr : thread;
}

}  // namespace

// ---- receiver and sender lists ----

void IMsgReceiverList::add(IMsgReceiver* receiver, EReceiverRank rank) {
  TCSI::assertThat(receiver != nullptr, kListSource);
  // By the receiver's priority as an unsigned number: equal ones keep the
  // order in which they were added. A receiver in the list already stays
  // where it is. The ones ahead of all rank below every priority a thread
  // can have.
  constexpr std::int64_t kAheadOfAll = std::int64_t{1} << 32;
  // Widened to 64 bits so that the shift cannot wrap: priority 5 added ahead of all gets the key 5
  // - 4294967296 = -4294967291, below the ordinary key 0, and still sorts after priority 4 added
  // the same way.
  const std::int64_t priority = receiver->getPriority();
  (void)receivers_.insert(receiver, rank == EReceiverRank::eAheadOfAll ? priority - kAheadOfAll : priority,
                          EEqualRank::eBehindEqual);
}

bool IMsgReceiverList::remove(IMsgReceiver* receiver) { return receivers_.remove(receiver); }

bool IMsgReceiverList::deliver(IMessage& message, IMsgReceiver* receiver) {
  if (receiver != nullptr) {
    // The lookup comes before the call because a held message may name a receiver that has left
    // the list since; the pointer is then only compared, and the answer is false.
    return receivers_.find(receiver) != nullptr && receiver->receive(message);
  }
  bool taken = false;
  receivers_.forEach([&](IMsgReceiver* r) {
    // No early exit: one receiver taking the message does not keep it from the later ones.
    if (r->receive(message)) taken = true;
  });
  return taken;
}

struct IMsgSenderList::CSenders {
  std::unordered_set<IMsgSender*> set;
};

IMsgSenderList::IMsgSenderList() : senders_(new CSenders) {}

IMsgSenderList::~IMsgSenderList() { delete senders_; }

void IMsgSenderList::add(IMsgSender* sender) {
  TCSI::assertThat(sender != nullptr, kListSource);
  senders_->set.insert(sender);
}

void IMsgSenderList::remove(IMsgSender* sender) { senders_->set.erase(sender); }

std::size_t IMsgSenderList::size() const noexcept { return senders_->set.size(); }

// ---- channel ----

IMsgChannel::IMsgChannel(const char* name) : name_(name) {
  TCSI::assertThat(name != nullptr, kChannelSource);
  MMU::noteConstruction(MMU::eBuiltChannel, name);
  traceSource_ = new TCSI::CTraceSource(name, TCSI::eTraceWarning);
}

IMsgChannel::~IMsgChannel() { delete traceSource_; }

bool IMsgChannel::send(IMessage& message, IMsgReceiver* receiver) {
  // Keeps the message alive to the end of this function, including the trace line below. A new
  // message starts without references, so if nobody else took one, the release at the end is the
  // last.
  message.addRef();
  // Must be read before onSent, so that it tells of an earlier send and not of this one. It is
  // true for a replayed message, which therefore gets delivered while gDeliveryStarted is still
  // false.
  const bool sentHereBefore = message.getSentChannel() == this;
  message.onSent(*this);
  bool result = false;
  if (gDeliveryStarted.load(std::memory_order_acquire) || sentHereBefore) {
    {
      BTI::CMutexGuard guard(lock_);
      // Virtual, and called inside the lock: a message class may store what it keeps here before
      // the receivers see the message.
      result = message.deliverTo(receivers_, receiver);
    }
    if (!result && writesMessageLines()) {
      TCSI::openTraceLine(*traceSource_, TCSI::eTraceInfo, TCSI::eKindIn)
          ->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
          .writeCString(" No receiver!");
    }
  } else {
    result = getReceiverCount() > 0;
    detail::deferMessage(message, receiver);
  }
  message.release();
  return result;
}

void IMsgChannel::addReceiver(IMsgReceiver* receiver) {
  BTI::CMutexGuard guard(lock_);
  receivers_.add(receiver);
  // Taken from the list's size and not counted up, so adding a receiver twice or removing an
  // absent one leaves the number right.
  receiverCount_.store(static_cast<std::uint32_t>(receivers_.size()), std::memory_order_release);
}

void IMsgChannel::removeReceiver(IMsgReceiver* receiver) {
  BTI::CMutexGuard guard(lock_);
  receivers_.remove(receiver);
  receiverCount_.store(static_cast<std::uint32_t>(receivers_.size()), std::memory_order_release);
}

void IMsgChannel::addSender(IMsgSender* sender) {
  BTI::CMutexGuard guard(lock_);
  senders_.add(sender);
}

void IMsgChannel::removeSender(IMsgSender* sender) {
  BTI::CMutexGuard guard(lock_);
  senders_.remove(sender);
}

std::uint32_t IMsgChannel::getSenderCount() {
  BTI::CMutexGuard guard(lock_);
  return static_cast<std::uint32_t>(senders_.size());
}

// ---- sender ----

IMsgSender::IMsgSender(IMsgChannel* channel) : channel_(channel) {
  TCSI::assertThat(channel != nullptr, kSenderSource);
  thread_ = registeredThreadOfCaller();
  channel_->addSender(this);
}

IMsgSender::~IMsgSender() { channel_->removeSender(this); }

std::uint32_t IMsgSender::send(IMessage* message, IMsgReceiver* receiver, bool* result) {
  TCSI::assertThat(message != nullptr, kSenderSource);
  // A sender built on an unregistered thread, or before the thread manager existed, looks up its
  // thread again here; once found, it is kept for good.
  if (thread_ == nullptr) {
    thread_ = registeredThreadOfCaller();
    TCSI::assertThat(thread_ != nullptr, kSenderSource);
  }
  message->setSender(this);
  // Read before the send, since the channel may give back the last reference and the message may
  // be gone afterwards.
  const std::uint32_t sequenceNumber = message->getSequenceNumber();
  const bool taken = channel_->send(*message, receiver);
  if (result != nullptr) *result = taken;
  return sequenceNumber;
}

const std::string& IMsgSender::getName() const {
  // typeid gives the dynamic type, and the result is stored once. A first call while only the base
  // part exists, as in this class's constructor, would fix the base's name for the sender's whole
  // life.
  std::call_once(nameOnce_, [this] { name_ = getTypeName(typeid(*this)); });
  return name_;
}

// ---- receiver ----

IMsgReceiver::IMsgReceiver(IMsgChannel* channel) : channel_(channel) { attachToChannel(); }

IMsgReceiver::~IMsgReceiver() { detachFromChannel(); }

void IMsgReceiver::process(IMessage& message) { message.dispatchTo(*this); }

bool IMsgReceiver::receive(IMessage& message) {
  // Counts as not taken: if this is the only receiver, the channel answers false.
  if (ownSender_ != nullptr && message.getSender() == ownSender_) return false;
  if (synchronous_) {
    message.deliverNow(*this);
  } else {
    post(message, *this);
  }
  return true;
}

// Attaching twice has no effect, as the list ignores a receiver it already holds. Detaching and
// attaching again reads the priority anew and puts the receiver behind others of equal priority.
void IMsgReceiver::attachToChannel() {
  if (channel_ != nullptr) channel_->addReceiver(this);
}

void IMsgReceiver::detachFromChannel() {
  if (channel_ != nullptr) channel_->removeReceiver(this);
}

// ---- start-up holding ----

void startMessageDelivery() {
  // The flush comes before the flag, so that new messages cannot overtake the held ones. A thread
  // that still reads the flag as false goes to deferMessage and waits there for the list's lock;
  // it then finds holding cleared and sends directly.
  flushDeferredMessages(true, false);
  gDeliveryStarted.store(true, std::memory_order_release);
}

bool isMessageDeliveryStarted() noexcept { return gDeliveryStarted.load(std::memory_order_acquire); }

void flushDeferredMessages(bool clear, bool holding) {
  CDeferredList& list = deferredList();
  BTI::CMutexGuard guard(list.lock);
  // By index and by copy: a synchronous receiver on this thread may append
  // to the list while it is walked.
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const CDeferredList::CEntry entry = list.entries[i];
    if (entry.message == nullptr) continue;
    if (IMsgChannel* channel = entry.message->getSentChannel()) {
      // The channel takes and returns its own reference; the one held by the entry stays until
      // dropHeldMessages. Counts for a message without other owners: 1 while held, 2 during this
      // send, 1 after it, 0 once dropped.
      channel->send(*entry.message, entry.receiver);
    }
  }
  if (clear) {
    dropHeldMessages();
    // Still under the lock that covered the walk, so no message can be appended between the last
    // delivery and this change and be left behind.
    list.holding = holding;
  }
}

void dropHeldMessages() {
  CDeferredList& list = deferredList();
  BTI::CMutexGuard guard(list.lock);
  std::vector<CDeferredList::CEntry> dropped;
  // The list is emptied before the first release, so code run by a release finds no entry whose
  // reference is already given back.
  dropped.swap(list.entries);
  for (const CDeferredList::CEntry& entry : dropped) {
    if (entry.message != nullptr) entry.message->release();
  }
}

namespace detail {

void deferMessage(IMessage& message, IMsgReceiver* receiver) {
  CDeferredList& list = deferredList();
  BTI::CMutexGuard guard(list.lock);
  if (list.holding) {
    message.addRef();
    list.entries.push_back({&message, receiver});
    return;
  }
  // Delivery started meanwhile: the sent channel takes it at once, as a
  // message it has seen before.
  message.addRef();
  if (IMsgChannel* channel = message.getSentChannel()) channel->send(message, receiver);
  message.release();
}

void resetMessageDelivery() {
  CDeferredList& list = deferredList();
  BTI::CMutexGuard guard(list.lock);
  // Takes the same lock a second time, which works because it is re-entrant.
  dropHeldMessages();
  list.holding = true;
  gDeliveryStarted.store(false, std::memory_order_release);
}

}  // namespace detail

}  // namespace MSGI
