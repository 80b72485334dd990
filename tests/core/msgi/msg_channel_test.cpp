// Channels: the order in which receivers are served, receivers changed
// during a delivery, synchronous and posted delivery, own senders, holding
// until start-up is complete, and sequence numbers.
#include "core/msgi/msg_channel.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "channel_fixture.h"
#include "core/mmu/construction_record.h"
#include "core/msgi/msg_value.h"
#include "core/msgi/timer_cb_mgr.h"
#include "core/msgi/type_name.h"
#include "platform/oxf/event_flag.h"
#include "support/assertion_catcher.h"
#include "system/thm/thread_mgr.h"

namespace msg_channel_test {
namespace {

using MSGI::CMsgValue;

// What receivers saw, in the order they saw it, from any thread.
struct CLog {
  std::mutex m;
  std::vector<std::string> entries;
  void add(std::string text) {
    std::lock_guard lk(m);
    entries.push_back(std::move(text));
  }
  // Returns a copy made under the lock, so a test can compare it while receivers may still be
  // adding entries.
  std::vector<std::string> get() {
    std::lock_guard lk(m);
    return entries;
  }
  // The entries so far joined by blanks, leaving the log empty.
  std::string take() {
    std::lock_guard lk(m);
    std::string joined;
    // The blank goes in front of every entry but the first: "r:1" and "r:2" give "r:1 r:2".
    for (const std::string& e : entries) joined += (joined.empty() ? "" : " ") + e;
    entries.clear();
    return joined;
  }
};

class CValueReceiver final : public CMsgValue::CMsgValueReceiver {
 public:
  // With `synchronous` true the channel calls onMessage on the sending thread; with false the
  // message is posted to the thread the receiver belongs to.
  CValueReceiver(CLog* log, std::string label, bool synchronous) : log_(log), label_(std::move(label)) {
    setSynchronous(synchronous);
  }
  void onMessage(CMsgValue& message) override {
    thread = oxf::OMThread::getCurrentThread();
    log_->add(label_ + ":" + message.Name);
  }
  // Set by onMessage without a lock, so it is read after the clock has been drained. It stays null
  // while nothing has arrived.
  oxf::OMThread* thread = nullptr;

 private:
  CLog* log_;
  std::string label_;
};

class CValueSender final : public CMsgValue::CMsgValueSender {};

class Channel : public vyxtest::ChannelRuntime {
 protected:
  // Receivers keep a raw pointer to this log. As a fixture member it outlives those that a test
  // holds in local variables.
  CLog log;
};

TEST_F(Channel, ServesReceiversByUnsignedThreadPriorityThenOrderAdded) {
  // Configured 5, 25 and 28 are OS levels 2, 0 and -1: as unsigned numbers
  // 0 < 2 < 0xFFFFFFFF.
  auto& t5 = thread("P5", 5);
  auto& t25 = thread("P25", 25);
  auto& t28 = thread("P28", 28);
  // The receivers are made in the order 28, 5, 25a, 25b, which differs from the expected one, so
  // the sorting has to come from the priority. 25a and 25b share a thread and keep the order in
  // which they were added. All are synchronous, so the log shows a single sequence on the sending
  // thread.
  auto on28 = makeOn<CValueReceiver>(t28, &log, std::string("28"), true);
  auto on5 = makeOn<CValueReceiver>(t5, &log, std::string("5"), true);
  auto on25a = makeOn<CValueReceiver>(t25, &log, std::string("25a"), true);
  auto on25b = makeOn<CValueReceiver>(t25, &log, std::string("25b"), true);
  MSGI::startMessageDelivery();
  auto sender = makeOn<CValueSender>(t5);
  // Starts as false, so the true checked below must have been written by send().
  bool taken = false;
  t5.run([&] { sender->send("x", 1.0, nullptr, &taken); });
  EXPECT_TRUE(taken);
  EXPECT_EQ(log.get(), (std::vector<std::string>{"25a:x", "25b:x", "5:x", "28:x"}));
}

TEST_F(Channel, SynchronousReceiverRunsOnSendingThreadOthersOnTheirOwn) {
  auto& sending = thread("SND", 10);
  auto& receiving = thread("RCV", 10);
  auto synchronous = makeOn<CValueReceiver>(receiving, &log, std::string("s"), true);
  auto posted = makeOn<CValueReceiver>(receiving, &log, std::string("p"), false);
  MSGI::startMessageDelivery();
  auto sender = makeOn<CValueSender>(sending);
  oxf::OMThread* sendingThread = nullptr;
  sending.run([&] {
    sendingThread = oxf::OMThread::getCurrentThread();
    sender->send("x", 1.0);
  });
  ASSERT_EQ(log.get().size(), 2u);
  EXPECT_EQ(synchronous->thread, sendingThread);
  EXPECT_EQ(posted->thread, receiving.getReactiveThread());
  // This holds only if the two owners, both of priority 10, were given different threads.
  EXPECT_NE(posted->thread, sendingThread);
}

TEST_F(Channel, ReceiverIgnoresMessagesOfItsOwnSender) {
  auto& t = thread("T", 10);
  auto receiver = makeOn<CValueReceiver>(t, &log, std::string("r"), true);
  auto sender = makeOn<CValueSender>(t);
  // The link makes the channel pass over this receiver for messages of that sender. As it is the
  // only receiver, the message then counts as not taken, and `taken` changes from its initial true
  // to false.
  receiver->setOwnSender(sender.get());
  MSGI::startMessageDelivery();
  bool taken = true;
  t.run([&] { sender->send("x", 1.0, nullptr, &taken); });
  EXPECT_FALSE(taken);
  EXPECT_TRUE(log.get().empty());
}

TEST_F(Channel, MessageToNoReceiverIsRefusedTracedAndDeleted) {
  auto& t = thread("T", 10);
  auto sender = makeOn<CValueSender>(t);
  MSGI::startMessageDelivery();
  vyxtest::CLineCapture lines;
  // The channel is shared by the whole message class, so the level is raised just for this send
  // and reset right after it.
  CMsgValue::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
  const std::int32_t inUse = CMsgValue::getUsedCount();
  bool taken = true;
  std::uint32_t number = 0;
  t.run([&] { number = sender->send("x", 1.0, nullptr, &taken); });
  CMsgValue::channel().getTraceSource().resetLevel();
  EXPECT_FALSE(taken);
  // Nobody took the message, yet its place in the pool is free again: a refused message is given
  // back by the sending side.
  EXPECT_EQ(CMsgValue::getUsedCount(), inUse);
  EXPECT_TRUE(lines.has(std::to_string(number) + " No receiver!"));
}

TEST_F(Channel, AttachingTwiceKeepsOneEntryAndDetachingTwiceIsHarmless) {
  auto& t = thread("T", 10);
  auto receiver = makeOn<CValueReceiver>(t, &log, std::string("r"), true);
  // makeOn has already attached the receiver, since construction does that, so this is the second
  // attachment and the count stays at 1.
  receiver->attachToChannel();
  EXPECT_EQ(CMsgValue::getReceiverCount(), 1u);
  receiver->detachFromChannel();
  receiver->detachFromChannel();
  EXPECT_EQ(CMsgValue::getReceiverCount(), 0u);
  auto sender = makeOn<CValueSender>(t);
  EXPECT_EQ(CMsgValue::getSenderCount(), 1u);
  // A sender is counted from its construction to its destruction, with no call to attach or detach
  // it.
  sender.reset();
  EXPECT_EQ(CMsgValue::getSenderCount(), 0u);
}

TEST_F(Channel, HoldsMessagesUntilStartUpAndDeliversThemInOrderSent) {
  auto& t = thread("T", 10);
  auto sender = makeOn<CValueSender>(t);
  // `taken` tells whether a receiver was there at the time of sending, not whether the message was
  // kept. "first" reports false but is held all the same, and it reaches the receiver that is
  // added afterwards.
  bool takenBeforeAnyReceiver = true;
  t.run([&] { sender->send("first", 1.0, nullptr, &takenBeforeAnyReceiver); });
  auto early = makeOn<CValueReceiver>(t, &log, std::string("r"), false);
  bool takenWithReceiver = false;
  t.run([&] {
    sender->send("second", 2.0, nullptr, &takenWithReceiver);
    sender->send("third", 3.0);
  });
  EXPECT_FALSE(takenBeforeAnyReceiver);
  EXPECT_TRUE(takenWithReceiver);
  EXPECT_TRUE(log.get().empty());
  EXPECT_FALSE(MSGI::isMessageDeliveryStarted());

  // The start delivers what is held before anything else. The receiver is not synchronous, so the
  // log is complete only after the drain inside run().
  t.run([] { MSGI::startMessageDelivery(); });
  EXPECT_TRUE(MSGI::isMessageDeliveryStarted());
  EXPECT_EQ(log.get(), (std::vector<std::string>{"r:first", "r:second", "r:third"}));
  // Nothing is held any more: a second start delivers nothing again.
  MSGI::startMessageDelivery();
  oxf::VirtualClock::drain();
  EXPECT_EQ(log.get().size(), 3u);
}

// A run stopped during the start never starts delivery: the messages held
// for receivers that are gone by its end are given back, and holding goes
// on (a message sent later is held, not delivered).
TEST_F(Channel, HeldMessagesOfARunStoppedBeforeDeliveryStartedAreGivenBack) {
  auto& t = thread("T", 10);
  auto sender = makeOn<CValueSender>(t);
  const std::int32_t before = CMsgValue::getUsedCount();
  {
    auto gone = makeOn<CValueReceiver>(t, &log, std::string("gone"), false);
    t.run([&] {
      sender->send("first", 1.0);
      // One held message is for all receivers and one is addressed to `gone`, so the drop below
      // has to cope with both kinds, including an address whose receiver no longer exists.
      sender->send("second", 2.0, gone.get());
    });
    // Each held message keeps its own place in the pool, hence two more than before.
    EXPECT_EQ(CMsgValue::getUsedCount(), before + 2);
    // The receiver is ended on its own thread and before the drop, while both messages are still
    // held.
    t.run([&] { gone.reset(); });
  }
  MSGI::dropHeldMessages();
  EXPECT_EQ(CMsgValue::getUsedCount(), before);
  EXPECT_FALSE(MSGI::isMessageDeliveryStarted());
  // Attached after the drop, this receiver would also get "first" at the start below if that
  // message had survived. Its log holds "third" alone, which shows that the drop removed the old
  // messages but did not end the holding.
  auto late = makeOn<CValueReceiver>(t, &log, std::string("late"), false);
  t.run([&] { sender->send("third", 3.0); });
  oxf::VirtualClock::drain();
  EXPECT_TRUE(log.get().empty());
  t.run([] { MSGI::startMessageDelivery(); });
  EXPECT_EQ(log.get(), (std::vector<std::string>{"late:third"}));
}

TEST_F(Channel, HeldMessageAddressedToOneReceiverReachesOnlyIt) {
  auto& t = thread("T", 10);
  auto a = makeOn<CValueReceiver>(t, &log, std::string("a"), false);
  auto b = makeOn<CValueReceiver>(t, &log, std::string("b"), false);
  auto sender = makeOn<CValueSender>(t);
  // The third argument names the receiver. The address is kept with the held message, so `a`,
  // attached earlier and on the same thread, sees nothing when the flush comes.
  t.run([&] { sender->send("only-b", 1.0, b.get()); });
  t.run([] { MSGI::startMessageDelivery(); });
  EXPECT_EQ(log.get(), (std::vector<std::string>{"b:only-b"}));
}

// A synchronous receiver that writes its label and the message's name, and
// may change the channel's receivers while it handles the first message.
class CChangingReceiver final : public CMsgValue::CMsgValueReceiver {
 public:
  CChangingReceiver(CLog* log, std::string label) : log_(log), label_(std::move(label)) {
    setSynchronous(true);
  }
  void onMessage(CMsgValue& message) override {
    log_->add(label_ + message.Name);
    // The hook is emptied before it is called, so it runs at most once. The log entry is written
    // before that, so a receiver that detaches itself still shows up for the message it is
    // handling.
    if (onFirst && message.Name == "1") std::exchange(onFirst, nullptr)();
  }
  std::function<void()> onFirst;

 private:
  CLog* log_;
  std::string label_;
};

TEST_F(Channel, ReceiversChangedDuringADeliveryTakeEffectFromTheNextMessage) {
  enum class EChange { eDetach, eAttach };
  struct CCase {
    const char* what;
    EChange change;  // made by y while it handles the first message
    const char* target;
    const char* first;
    const char* second;
  };
  // x, y and z are attached on a thread of configured priority 5; a (on 25,
  // which sorts ahead of 5) and e (on 5 too, so after z) are not.
  constexpr std::array<CCase, 5> kCases{{
      {"receiver detaches itself", EChange::eDetach, "y", "x1 y1 z1", "x2 z2"},
      {"receiver detaches one already served", EChange::eDetach, "x", "x1 y1 z1", "y2 z2"},
      {"receiver detaches one not yet served", EChange::eDetach, "z", "x1 y1", "x2 y2"},
      {"receiver that sorts ahead is attached", EChange::eAttach, "a", "x1 y1 z1", "a2 x2 y2 z2"},
      {"receiver of equal priority is attached", EChange::eAttach, "e", "x1 y1 z1", "x2 y2 z2 e2"},
  }};
  auto& t5 = thread("P5", 5);
  auto& t25 = thread("P25", 25);
  auto sender = makeOn<CValueSender>(t5);
  MSGI::startMessageDelivery();
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The map lives for one case. Its end destroys the receivers and so detaches them, and the
    // next case starts again from three attached ones.
    std::map<std::string, std::unique_ptr<CChangingReceiver>> receivers;
    // These attach in the order x, y, z, e at equal priority, which is the order they are served
    // in. The map's own sorting by label has no influence on it.
    for (const char* label : {"x", "y", "z", "e"}) {
      receivers[label] = makeOn<CChangingReceiver>(t5, &log, std::string(label));
    }
    receivers["a"] = makeOn<CChangingReceiver>(t25, &log, std::string("a"));
    // Construction attached all five; taking out a and e leaves the three that the cases start
    // from.
    receivers["a"]->detachFromChannel();
    receivers["e"]->detachFromChannel();
    CChangingReceiver* target = receivers[c.target].get();
    // The number of receivers follows the change at once, in the delivery.
    const std::uint32_t changedCount = c.change == EChange::eDetach ? 2u : 4u;
    std::uint32_t countInside = 0;
    receivers["y"]->onFirst = [&] {
      if (c.change == EChange::eDetach) {
        target->detachFromChannel();
      } else {
        target->attachToChannel();
      }
      // Read while the first message is still being delivered. When a is attached the count is
      // already 4, though that delivery goes on to serve x, y and z alone: the count changes at
      // once, the set being served does not grow.
      countInside = CMsgValue::getReceiverCount();
    };
    EXPECT_EQ(CMsgValue::getReceiverCount(), 3u);
    t5.run([&] { sender->send("1", 1.0); });
    EXPECT_EQ(countInside, changedCount);
    EXPECT_EQ(CMsgValue::getReceiverCount(), changedCount);
    EXPECT_EQ(log.take(), c.first);
    t5.run([&] { sender->send("2", 2.0); });
    EXPECT_EQ(log.take(), c.second);
  }
}

// Sends again from inside its callback while the held list is being flushed.
class CEchoReceiver final : public CMsgValue::CMsgValueReceiver {
 public:
  CEchoReceiver(CLog* log, CValueSender* sender) : log_(log), sender_(sender) { setSynchronous(true); }
  void onMessage(CMsgValue& message) override {
    log_->add(message.Name);
    // Only "held" is answered. This receiver also gets its own echo, and answering that too would
    // go on without end.
    if (message.Name == "held") sender_->send("echo", 0.0);
  }

 private:
  CLog* log_;
  CValueSender* sender_;
};

TEST_F(Channel, MessageSentDuringTheFlushIsDeliveredByTheSameFlushAfterTheHeldOnes) {
  auto& t = thread("T", 10);
  auto sender = makeOn<CValueSender>(t);
  auto echo = makeOn<CEchoReceiver>(t, &log, sender.get());
  // Delivery has not started, so both messages are held and the flush finds two entries waiting.
  t.run([&] {
    sender->send("held", 1.0);
    sender->send("later", 2.0);
  });
  t.run([] { MSGI::startMessageDelivery(); });
  // The receiver is synchronous, so "echo" is sent while the flush is still handling "held". It is
  // queued behind "later" instead of being delivered at once, which keeps the order of sending.
  EXPECT_EQ(log.get(), (std::vector<std::string>{"held", "later", "echo"}));
}

TEST_F(Channel, SequenceNumbersStartAtOneAndRiseAcrossClasses) {
  auto& t = thread("T", 10);
  auto sender = makeOn<CValueSender>(t);
  MSGI::startMessageDelivery();
  // SetUp has reset the numbering, so the first message gets 1. No receiver is attached: a refused
  // message uses up a number just as a delivered one does.
  std::array<std::uint32_t, 3> numbers{};
  t.run([&] {
    numbers[0] = sender->send("a", 1.0);
    MSGI::CMsgTimer* timer = new MSGI::CMsgTimer();
    numbers[1] = timer->getSequenceNumber();
    // The timer message is never sent, so nobody else would free it. Taking one reference and
    // dropping it again gives it back.
    timer->addRef();
    timer->release();
    numbers[2] = sender->send("b", 2.0);
  });
  EXPECT_EQ(numbers, (std::array<std::uint32_t, 3>{1, 2, 3}));
}

TEST_F(Channel, ReceiverOrFirstSendOnAThreadTheManagerDoesNotKnowIsAnAssertionFailure) {
  // The test's own thread is no framework thread.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { CValueReceiver receiver(&log, "r", true); }),
            "msgi/defaultconfig/imsgreceiverthread");
  // Building a sender on this thread is allowed and stays outside the checked call. Its thread
  // matters at the first send.
  CValueSender sender;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { sender.send("x", 1.0); }),
            "msgi/defaultconfig/imsgsender");
}

TEST_F(Channel, FullReceiverQueueIsTracedAndStops) {
  // The queue of this thread holds four events, few enough for the loop below to overrun it.
  oxf::OMThread small("SMALL", 0, 0, 4);
  small.start();
  // Receivers can be made only on threads the manager knows, and this one was not started through
  // an owner.
  THM::CThreadMgr::instance().registerThread(&small, "SMALL");
  auto& sending = thread("SND", 10);
  {
    // The inner block ends the receiver and the runner before the thread they belong to is ended.
    vyxtest::CRunner onSmall(&small);
    auto receiver = makeOn<CValueReceiver>(onSmall, &log, std::string("r"), false);
    auto sender = makeOn<CValueSender>(sending);
    MSGI::startMessageDelivery();
    oxf::OMOSEventFlag busy;
    onSmall.post([&] { busy.wait(); });
    // The drain lets the busy job leave the queue and begin to wait. Otherwise it would take one
    // of the four places.
    oxf::VirtualClock::drain();
    vyxtest::CLineCapture lines;
    std::string source;
    sending.run([&] {
      // The failure is raised on the sending thread, so the catcher has to be inside the job.
      // Sends one to four fill the queue and the fifth finds it full.
      source = vyxtest::assertionSourceOf([&] {
        for (int i = 0; i < 10; ++i) sender->send("x", 1.0);
      });
    });
    EXPECT_EQ(source, "msgi/defaultconfig/imsgreceiverthread");
    EXPECT_TRUE(lines.has("Eventqueue of MsgReceiverThread: SMALL is FULL!"));
    EXPECT_TRUE(lines.has("Cant send Msg: CMsgValue"));
    // The thread must be let go before the block ends, because the waiting job refers to `busy`
    // and the four queued messages still need their receiver.
    busy.signal();
    oxf::VirtualClock::drain();
    EXPECT_EQ(log.get().size(), 4u);
  }
  small.end();
}

// Posted delivery while the receiving thread is held busy: whatever is
// queued stays queued until the test lets the thread go.
class PostedDelivery : public Channel {
 protected:
  void SetUp() override {
    Channel::SetUp();
    // The addresses can be kept, as the fixture owns the runners until its TearDown.
    sending_ = &thread("SND", 10);
    receiving_ = &thread("RCV", 10);
    sender_ = makeOn<CValueSender>(*sending_);
  }
  void TearDown() override {
    // The sender goes first, while the thread it was made on is still registered.
    sender_.reset();
    Channel::TearDown();
  }
  void holdTheReceivingThread() {
    receiving_->post([this] { busy_.wait(); });
    // After the drain the job has begun to wait, so whatever is sent next queues up behind it.
    oxf::VirtualClock::drain();
  }
  void letTheReceivingThreadGo() {
    // Some tests hold the thread once per case with this same flag, so a wait must use up the
    // signal that ended it.
    busy_.signal();
    oxf::VirtualClock::drain();
  }
  void send(const char* name) {
    // The job keeps the bare pointer, so the name must last until it has run, which the drain sees
    // to before this returns.
    sending_->post([this, name] { sender_->send(name, 1.0); });
    oxf::VirtualClock::drain();
  }

  vyxtest::CRunner* sending_ = nullptr;
  vyxtest::CRunner* receiving_ = nullptr;
  std::unique_ptr<CValueSender> sender_;
  oxf::OMOSEventFlag busy_;
};

TEST_F(PostedDelivery, AMessageCarriesTheReceiveEventOfOneReceiverAndTheOthersComeFromTheirPool) {
  struct SCase {
    int receivers;
    std::int32_t poolEventsWhileQueued;
  };
  // The pool supplies one event fewer than there are receivers: with three, one event travels in
  // the message and two are taken from the pool.
  constexpr std::array<SCase, 3> kCases{{{1, 0}, {2, 1}, {3, 2}}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.receivers);
    std::vector<std::unique_ptr<CValueReceiver>> receivers;
    for (int i = 0; i < c.receivers; ++i) {
      receivers.push_back(makeOn<CValueReceiver>(*receiving_, &log, "r" + std::to_string(i), false));
    }
    MSGI::startMessageDelivery();
    // Both counts are compared as differences, because the pools are shared by the whole process
    // and need not be at zero here.
    const std::int32_t eventsBefore = MSGI::evMSGIReceive::getUsedCount();
    const std::int32_t messagesBefore = CMsgValue::getUsedCount();
    holdTheReceivingThread();
    send("x");
    EXPECT_EQ(MSGI::evMSGIReceive::getUsedCount() - eventsBefore, c.poolEventsWhileQueued);
    // One message serves all its receivers; it is not copied for each of them.
    EXPECT_EQ(CMsgValue::getUsedCount() - messagesBefore, 1);
    letTheReceivingThreadGo();
    EXPECT_EQ(log.get().size(), static_cast<std::size_t>(c.receivers));
    EXPECT_EQ(MSGI::evMSGIReceive::getUsedCount(), eventsBefore);
    EXPECT_EQ(CMsgValue::getUsedCount(), messagesBefore);
    log.take();
    // The receivers are ended on their own thread, and the next case then attaches a fresh set, so
    // its count is not raised by these.
    receiving_->run([&] { receivers.clear(); });
  }
}

// Receivers on two threads: the message carries the event of the one it is
// posted to first; the other thread's comes from the pool, and both are
// delivered and given back.
TEST_F(PostedDelivery, AMessageToReceiversOnTwoThreadsReachesBothAndGivesBothEventsBack) {
  vyxtest::CRunner& other = thread("RC2", 10);
  auto here = makeOn<CValueReceiver>(*receiving_, &log, std::string("here"), false);
  auto there = makeOn<CValueReceiver>(other, &log, std::string("there"), false);
  MSGI::startMessageDelivery();
  const std::int32_t eventsBefore = MSGI::evMSGIReceive::getUsedCount();
  const std::int32_t messagesBefore = CMsgValue::getUsedCount();
  oxf::OMOSEventFlag otherBusy;
  // No drain is needed here: the one in holdTheReceivingThread covers both threads. Both have to
  // be busy, or one event would be back before it is counted.
  other.post([&] { otherBusy.wait(); });
  holdTheReceivingThread();
  send("x");
  EXPECT_EQ(MSGI::evMSGIReceive::getUsedCount() - eventsBefore, 1) << "one event from the pool";
  EXPECT_EQ(CMsgValue::getUsedCount() - messagesBefore, 1);
  otherBusy.signal();
  letTheReceivingThreadGo();
  std::string seen = log.take();
  // The two threads run independently, so either may write first.
  EXPECT_TRUE(seen == "here:x there:x" || seen == "there:x here:x") << seen;
  EXPECT_EQ(MSGI::evMSGIReceive::getUsedCount(), eventsBefore);
  EXPECT_EQ(CMsgValue::getUsedCount(), messagesBefore);
  receiving_->run([&] { here.reset(); });
  other.run([&] { there.reset(); });
}

TEST_F(PostedDelivery, MessagesQueuedOneAfterAnotherReachTheReceiverInTheOrderSent) {
  auto receiver = makeOn<CValueReceiver>(*receiving_, &log, std::string("r"), false);
  MSGI::startMessageDelivery();
  holdTheReceivingThread();
  // Every call drains before the next, so the messages are queued one by one and the order sent is
  // certain.
  for (const char* name : {"1", "2", "3", "4"}) send(name);
  letTheReceivingThreadGo();
  EXPECT_EQ(log.take(), "r:1 r:2 r:3 r:4");
  receiving_->run([&] { receiver.reset(); });
}

TEST_F(PostedDelivery, AQueuedMessageWhoseReceiverWentIsReleasedUndelivered) {
  // The first receiver's event is the one the message carries; the second
  // one's comes from the pool. Either is dropped undelivered.
  struct SCase {
    std::size_t going;
    const char* seen;
  };
  constexpr std::array<SCase, 2> kCases{{{0, "second:x"}, {1, "first:x"}}};
  MSGI::startMessageDelivery();
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.going);
    std::array<std::unique_ptr<CValueReceiver>, 2> receivers{
        makeOn<CValueReceiver>(*receiving_, &log, std::string("first"), false),
        makeOn<CValueReceiver>(*receiving_, &log, std::string("second"), false)};
    const std::int32_t eventsBefore = MSGI::evMSGIReceive::getUsedCount();
    const std::int32_t messagesBefore = CMsgValue::getUsedCount();
    holdTheReceivingThread();
    send("x");
    // The receiver is ended from the test's thread. That works because its own thread is blocked
    // and so cannot be delivering to it, while the event for it is already queued.
    receivers[c.going].reset();
    letTheReceivingThreadGo();
    EXPECT_EQ(log.take(), c.seen);
    // Events and message are back although one delivery never happened. With `going` 0 the dropped
    // event is the one inside the message, which must still last until "second" has been served.
    EXPECT_EQ(MSGI::evMSGIReceive::getUsedCount(), eventsBefore);
    EXPECT_EQ(CMsgValue::getUsedCount(), messagesBefore);
    receiving_->run([&] { receivers = {}; });
  }
}

TEST(TypeName, PrintsTheQualifiedClassNameAfterTheWordClass) {
  // What typeid itself prints depends on the compiler, so the function has to bring it into this
  // form.
  EXPECT_EQ(MSGI::getTypeName(typeid(CMsgValue)), "class MSGI::CMsgValue");
  EXPECT_EQ(MSGI::getTypeName(typeid(CMsgValue::CMsgValueSender)),
            "class MSGI::CMsgValue::CMsgValueSender");
}

// A class used by nothing else, so that the construction record counts its
// pool when it is built.
class CMsgReleaseProbe final : public MSGI::TMessage<CMsgReleaseProbe, "CMsgReleaseProbe"> {
 public:
  // Both bodies are empty because the probe is created and released but never sent.
  void describe(SERI::ISerContext& /*context*/) override {}
  void dispatchTo(MSGI::IMsgReceiver& /*receiver*/) override {}
};

// Preparing the release of a message from the global allocation builds no
// pool for its class; the first pooled one does, and preparing its release
// changes neither the message nor the pool's count.
TEST(MessageRelease, PreparingItBuildsNoPoolAndChangesNothing) {
  // The class's pool, once built, stays for the rest of the process: only the
  // first run of this test in a process sees it come.
  static bool poolSeen = false;
  const std::size_t built = MMU::getConstructionCount();
  MSGI::IMessage* unpooled = CMsgReleaseProbe::createMessage(false);
  unpooled->prepareRelease();
  EXPECT_EQ(MMU::getConstructionCount(), built);
  // No reference was taken on this message, so it is ended directly and not through release().
  unpooled->deleteThis();
  MSGI::IMessage* pooled = CMsgReleaseProbe::createMessage(true);
  if (!poolSeen) {
    EXPECT_EQ(MMU::getConstructionCount(), built + 1);
  }
  poolSeen = true;
  // Read with the pooled message already in use, so the count includes it. addRef brings its
  // references to 1, prepareRelease leaves them there, and release takes them to 0 and frees one
  // place.
  const std::int32_t used = CMsgReleaseProbe::getUsedCount();
  pooled->addRef();
  pooled->prepareRelease();
  EXPECT_EQ(pooled->getRefCount(), 1);
  EXPECT_EQ(CMsgReleaseProbe::getUsedCount(), used);
  pooled->release();
  EXPECT_EQ(CMsgReleaseProbe::getUsedCount(), used - 1);
}

}  // namespace
}  // namespace msg_channel_test
