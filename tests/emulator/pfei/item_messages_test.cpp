// The item messages: announcements by item-id filter, value reports and
// change requests through the per-id tables, their streamed form and which
// of them the message factory makes.
#include "emulator/pfei/item_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "emulator/pfei/pfei_statics.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/stream_forms.h"

namespace item_messages_test {
namespace {

using PFEI::CMsgPFEChangeItemValue;
using PFEI::CMsgPFEItemInitialized;
using PFEI::CMsgPFEItemValueChanged;
using PFEI::CMsgPFESaveItemValues;

// What a receiver got, in order, with the OS thread it ran on.
struct CReceived {
  std::vector<std::string> items;
  std::vector<std::uint32_t> threads;
  // Must be called from within the message handler, because it records the thread it is running
  // on. Both vectors grow together: threads[i] belongs to items[i].
  void note(const std::string& item) {
    items.push_back(item);
    threads.push_back(oxf::OMThread::getCurrentOsThreadId());
  }
};

class CAnnounced final : public CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver {
 public:
  // Joins the values into one line, so that a test compares a single string. std::to_string writes
  // a double with six decimals, 0.5 as "0.500000", and an empty description leaves two spaces in a
  // row.
  void onItemInitialized(const std::string& itemId, std::uint32_t itemType, bool output,
                         const std::string& description, double value, double factor) override {
    received.note(itemId + " " + std::to_string(itemType) + " " + (output ? "out" : "in") + " " +
                  description + " " + std::to_string(value) + " " + std::to_string(factor));
  }
  CReceived received;
};

// Announces and receives its own announcements.
class CSelfAnnouncing final : public CMsgPFEItemInitialized::CMsgPFEItemInitializedReceiver,
                              public CMsgPFEItemInitialized::CMsgPFEItemInitializedSender {
 public:
  // Ties the sender half of the object to its receiver half. The test that uses this class expects
  // an announcement to arrive even though the object sent it itself.
  CSelfAnnouncing() { setOwnSender(this); }
  // Overrides the handler that gets the whole message, where CAnnounced overrides the one that
  // gets the values singly.
  void onMessage(CMsgPFEItemInitialized& message) override { received.note(message.ItemId); }
  CReceived received;
};

class CReported final : public CMsgPFEItemValueChanged::CMsgPFEItemValueChangedReceiver {
 public:
  void onMessage(CMsgPFEItemValueChanged& message) override {
    received.note(message.ItemId + "=" + std::to_string(message.Value));
  }
  CReceived received;
};

class CChangeRequested final : public CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver {
 public:
  void onChangeItemValue(std::string itemId, double value) override {
    received.note(itemId + "=" + std::to_string(value));
  }
  CReceived received;
};

using Items = std::vector<std::string>;

// Gives each test one thread for senders and one for receivers. Objects are made with makeOn() on
// the thread they belong to, and a test destroys them on that same thread before it ends.
class ItemMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    senderThread_ = &thread("ITEMS", 10);
    receiverThread_ = &thread("GUI", 12);
    // Until this call messages are held instead of delivered, so the tests would find their
    // receivers empty. One test below resets delivery on purpose to look at held reports.
    MSGI::startMessageDelivery();
  }
  vyxtest::CRunner* senderThread_ = nullptr;
  vyxtest::CRunner* receiverThread_ = nullptr;
};

TEST_F(ItemMessages, AnAnnouncementReachesTheEmptyAndTheMatchingFiltersOnly) {
  // Never gets a filter, so it stands for the empty filter that lets every id through.
  auto all = makeOn<CAnnounced>(*receiverThread_);
  auto forA = makeOn<CAnnounced>(*receiverThread_);
  auto forB = makeOn<CAnnounced>(*receiverThread_);
  // Differs from the id sent only in case, which shows that filters compare case-sensitively.
  auto forLowerA = makeOn<CAnnounced>(*receiverThread_);
  forA->setItemIdFilter("A");
  forB->setItemIdFilter("B");
  forLowerA->setItemIdFilter("a");
  auto sender = makeOn<CMsgPFEItemInitialized::CMsgPFEItemInitializedSender>(*senderThread_);
  senderThread_->run([&] { sender->send("A", PFEI::eItemRound, true, "Knob", 0.5, 360.0, 0, 1, "deg"); });
  // The 2 is the number of eItemRound. The range and the unit are sent too but are not among the
  // values handed to onItemInitialized().
  const Items expected{"A 2 out Knob 0.500000 360.000000"};
  EXPECT_EQ(all->received.items, expected);
  EXPECT_EQ(forA->received.items, expected);
  EXPECT_TRUE(forB->received.items.empty());
  EXPECT_TRUE(forLowerA->received.items.empty());
  // Setting an empty filter replaces "A" and opens the receiver to every id, so it now gets "Z" as
  // well.
  forA->setItemIdFilter("");
  senderThread_->run([&] { sender->send("Z", PFEI::eItemBinary, false, "", 0, 0, 0, 0, ""); });
  EXPECT_EQ(forA->received.items.back(), "Z 0 in  0.000000 0.000000");
  receiverThread_->run([&] { all.reset(); forA.reset(); forB.reset(); forLowerA.reset(); });
  senderThread_->run([&] { sender.reset(); });
}

TEST_F(ItemMessages, AnAnnouncementReachesItsOwnSenderAndNeverRunsOnTheSendingThread) {
  auto self = makeOn<CSelfAnnouncing>(*senderThread_);
  auto synchronous = makeOn<CAnnounced>(*receiverThread_);
  // Asks for delivery in the sender's call. For announcements this has no such effect, as the
  // thread check below shows, whereas a change request honours it in
  // ASynchronousChangeReceiverRunsInTheSendersCall.
  synchronous->setSynchronous(true);
  std::uint32_t sendingThread = 0;
  senderThread_->run([&] {
    sendingThread = oxf::OMThread::getCurrentOsThreadId();
    self->send("A", PFEI::eItemFloating, true, "", 1, 1, 0, 1, "");
  });
  EXPECT_EQ(self->received.items, Items{"A"});
  // Asserted, not just expected, because the next line reads the first element.
  ASSERT_EQ(synchronous->received.threads.size(), 1u);
  EXPECT_NE(synchronous->received.threads[0], sendingThread);
  senderThread_->run([&] { self.reset(); });
  receiverThread_->run([&] { synchronous.reset(); });
}

TEST_F(ItemMessages, ReportsAndRequestsReachOnlyTheReceiversOfTheirId) {
  auto knob = makeOn<CReported>(*receiverThread_);
  auto pedal = makeOn<CReported>(*receiverThread_);
  auto input = makeOn<CChangeRequested>(*receiverThread_);
  knob->setItemIdFilter("Knob", true);
  // Entering twice must not register twice, or the single report below would arrive as two items.
  knob->setItemIdFilter("Knob", true);  // once, however often entered
  pedal->setItemIdFilter("Pedal", true);
  input->setItemIdFilter("Knob", true);
  auto reporter = makeOn<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>(*senderThread_);
  auto requester = makeOn<CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*senderThread_);
  senderThread_->run([&] {
    reporter->send("Knob", 0.25);
    requester->send("Knob", 0.75);
  });
  // Reports and requests have tables of their own: although both carry the id "Knob", the 0.25
  // goes only to the report receiver and the 0.75 only to the change receiver.
  EXPECT_EQ(knob->received.items, Items{"Knob=0.250000"});
  EXPECT_TRUE(pedal->received.items.empty());
  EXPECT_EQ(input->received.items, Items{"Knob=0.750000"});
  receiverThread_->run([&] {
    // One leave is made for the two entries above, as a repeated entry counts once.
    knob->setItemIdFilter("Knob", false);
    pedal->setItemIdFilter("Pedal", false);
    input->setItemIdFilter("Knob", false);
    knob.reset();
    pedal.reset();
    input.reset();
  });
  senderThread_->run([&] { reporter.reset(); requester.reset(); });
}

TEST_F(ItemMessages, AReportNobodyEnteredForIsTakenByNoReceiver) {
  auto knob = makeOn<CReported>(*receiverThread_);
  // Entering and leaving covers an id that was known once and has no receiver now, as opposed to
  // "Unknown", which nobody ever entered.
  knob->setItemIdFilter("Emptied", true);
  knob->setItemIdFilter("Emptied", false);
  knob->setItemIdFilter("Never", false);  // changes nothing
  auto reporter = makeOn<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>(*senderThread_);
  // Both flags start as true, so that false can only come from send() having written to them.
  bool unknownTaken = true;
  bool emptiedTaken = true;
  senderThread_->run([&] {
    // Passes a ready-made message, because sending by id and value may make none at all when
    // nobody is entered. The last argument tells whether a receiver took it; the test does not
    // delete the message afterwards.
    reporter->send(new CMsgPFEItemValueChanged("Unknown", 1.0), nullptr, &unknownTaken);
    reporter->send(new CMsgPFEItemValueChanged("Emptied", 1.0), nullptr, &emptiedTaken);
  });
  EXPECT_FALSE(unknownTaken);
  EXPECT_FALSE(emptiedTaken);
  EXPECT_TRUE(knob->received.items.empty());
  receiverThread_->run([&] { knob.reset(); });
  senderThread_->run([&] { reporter.reset(); });
}

// A report is made only where it can be seen: by a receiver entered under
// its id, in the channel's message lines, or by a receiver that enters
// before held messages are delivered. Whether one was made shows in the
// sequence numbers of the explicit reports sent around it.
TEST_F(ItemMessages, AReportIsMadeOnlyWhereAReceiverOrTheMessageLinesCanSeeIt) {
  struct SCase {
    const char* what;
    std::vector<std::string> entered;  // ids the receiver is under when the report goes
    bool enteredAndLeft;               // the receiver entered "Knob" and left it before
    bool messageLines;                 // the channel's trace at level 4
    bool made;
  };
  const SCase cases[] = {
      {"nobody entered", {}, false, false, false},
      {"a receiver under the id", {"Knob"}, false, false, true},
      {"a receiver under another id", {"Pedal"}, false, false, false},
      {"the receiver entered and left", {}, true, false, false},
      {"message lines written", {}, false, true, true},
      {"message lines and a receiver", {"Knob"}, false, true, true},
  };
  auto reporter = makeOn<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>(*senderThread_);
  // The trace level belongs to the channel and not to a case, so each pass has to reset it before
  // the next one starts.
  TCSI::CTraceSource& lines = CMsgPFEItemValueChanged::channel().getTraceSource();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto receiver = makeOn<CReported>(*receiverThread_);
    receiverThread_->run([&] {
      if (c.enteredAndLeft) {
        receiver->setItemIdFilter("Knob", true);
        receiver->setItemIdFilter("Knob", false);
      }
      for (const std::string& id : c.entered) receiver->setItemIdFilter(id, true);
    });
    if (c.messageLines) lines.setLevel(TCSI::eTraceInfo);
    std::uint32_t before = 0;
    std::uint32_t report = 0;
    std::uint32_t after = 0;
    senderThread_->run([&] {
      // The explicit messages are made in every case and so bracket the report. If "Before" gets
      // number n, a report that is made gets n + 1 and "After" n + 2; if none is made, send()
      // returns 0 and "After" gets n + 1.
      before = reporter->send(new CMsgPFEItemValueChanged("Before", 0.0));
      report = reporter->send("Knob", 0.5);
      after = reporter->send(new CMsgPFEItemValueChanged("After", 0.0));
    });
    // The report may still be on its way to the receiver's thread. Draining first lets it arrive
    // before the level is reset and the results are compared.
    oxf::VirtualClock::drain();
    lines.resetLevel();
    EXPECT_EQ(report != 0, c.made);
    EXPECT_EQ(after - before, c.made ? 2u : 1u);
    if (c.made) {
      EXPECT_EQ(report, before + 1);
    }
    // Being made and being received are different things: with message lines alone the report is
    // made but no receiver gets it. What is expected here therefore depends on the entered ids,
    // not on `made`.
    const bool underKnob = std::find(c.entered.begin(), c.entered.end(), "Knob") != c.entered.end();
    EXPECT_EQ(receiver->received.items, underKnob ? Items{"Knob=0.500000"} : Items{});
    receiverThread_->run([&] {
      // Only the ids in `entered` are left here; the "entered and left" case has already left
      // "Knob" before its report.
      for (const std::string& id : c.entered) receiver->setItemIdFilter(id, false);
      receiver.reset();
    });
  }
  // Held until delivery starts: a receiver that enters meanwhile gets it.
  MSGI::detail::resetMessageDelivery();
  std::uint32_t held = 0;
  senderThread_->run([&] { held = reporter->send("Knob", 0.75); });
  auto late = makeOn<CReported>(*receiverThread_);
  // Enters after the report was sent but before delivery starts, so receivers are looked up at
  // delivery and not at sending.
  receiverThread_->run([&] { late->setItemIdFilter("Knob", true); });
  MSGI::startMessageDelivery();
  oxf::VirtualClock::drain();
  EXPECT_NE(held, 0u);
  EXPECT_EQ(late->received.items, Items{"Knob=0.750000"});
  receiverThread_->run([&] {
    late->setItemIdFilter("Knob", false);
    late.reset();
  });
  senderThread_->run([&] { reporter.reset(); });
}

// A reporter that keeps a memo of whether its id has receivers makes a
// report exactly where one without it would, as receivers of its id and of
// others come and go between the reports.
TEST_F(ItemMessages, AReporterWithAMemoSeesEveryReceiverComeAndGo) {
  // One change to the receivers, followed by one report. Steps build on each other: a receiver
  // stays entered until a later step makes it leave.
  struct SStep {
    const char* what;
    const char* enters;  // the id a receiver enters before the report (null: none)
    const char* leaves;  // the id a receiver leaves before the report (null: none)
    bool made;
  };
  // The repeated steps ask the memo again with nothing changed. Those with "Pedal" change another
  // id's receivers, which must neither cause a report for "Knob" nor suppress one.
  const SStep steps[] = {
      {"nobody entered", nullptr, nullptr, false},
      {"a receiver under another id", "Pedal", nullptr, false},
      {"the same again", nullptr, nullptr, false},
      {"a receiver under the id", "Knob", nullptr, true},
      {"the same again", nullptr, nullptr, true},
      {"the receiver left the id", nullptr, "Knob", false},
      {"entered again", "Knob", nullptr, true},
      {"the other id's receiver left", nullptr, "Pedal", true},
      {"the last receiver left", nullptr, "Knob", false},
  };
  auto knob = makeOn<CReported>(*receiverThread_);
  auto pedal = makeOn<CReported>(*receiverThread_);
  auto reporter = makeOn<CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender>(*senderThread_);
  // One memo serves all steps. With a fresh one for each step, an answer gone stale would never
  // show.
  MSGI::CKeyedReceiversMemo memo;
  Items expected;
  double value = 0.0;
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    receiverThread_->run([&] {
      for (const char* id : {step.enters, step.leaves}) {
        if (id == nullptr) continue;
        CReported& receiver = std::string(id) == "Knob" ? *knob : *pedal;
        // Compares the pointers, not the text: true for the id taken from `enters`, false for the
        // one from `leaves`. This relies on no step setting both, since equal literals may share
        // one address.
        receiver.setItemIdFilter(id, id == step.enters);
      }
    });
    // Each step sends a value of its own, so a missing or extra report can be told from the list.
    // The steps that make one are the 4th, 5th, 7th and 8th, which gives 4, 5, 7 and 8.
    value += 1.0;
    std::uint32_t report = 0;
    senderThread_->run([&] { report = reporter->send("Knob", value, memo); });
    oxf::VirtualClock::drain();
    EXPECT_EQ(report != 0, step.made);
    if (step.made) expected.push_back("Knob=" + std::to_string(value));
    // Compares everything received so far, so a report that was wrongly made also shows up here.
    EXPECT_EQ(knob->received.items, expected);
  }
  EXPECT_TRUE(pedal->received.items.empty());
  receiverThread_->run([&] {
    knob.reset();
    pedal.reset();
  });
  senderThread_->run([&] { reporter.reset(); });
}

TEST_F(ItemMessages, ASynchronousChangeReceiverRunsInTheSendersCall) {
  auto input = makeOn<CChangeRequested>(*receiverThread_);
  // The receiver belongs to the GUI thread, but from here on its handler runs on whichever thread
  // sends the request.
  input->setSynchronous(true);
  input->setItemIdFilter("Pedal", true);
  auto requester = makeOn<CMsgPFEChangeItemValue::CMsgPFEChangeItemValueSender>(*senderThread_);
  std::uint32_t sendingThread = 0;
  senderThread_->post([&] {
    sendingThread = oxf::OMThread::getCurrentOsThreadId();
    requester->send("Pedal", 1.0);
    // Checked inside the posted call, straight after send(): the item can be there already only if
    // the handler ran before send() returned.
    EXPECT_EQ(input->received.items, Items{"Pedal=1.000000"});
  });
  oxf::VirtualClock::drain();
  ASSERT_EQ(input->received.threads.size(), 1u);
  EXPECT_EQ(input->received.threads[0], sendingThread);
  receiverThread_->run([&] {
    input->setItemIdFilter("Pedal", false);
    input.reset();
  });
  senderThread_->run([&] { requester.reset(); });
}

TEST_F(ItemMessages, AValueReportReadBackHasItsIdAndValueAndANewTimeStamp) {
  CMsgPFEItemValueChanged written("Knob", 0.125);
  // Moves the clock between writing and reading, so that a time stamp taken over from the stream
  // would differ from one taken when the message read into is made.
  oxf::VirtualClock::advance(50);
  for (const vyxtest::EStreamForm form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eXmlenv}) {
    const std::string stream = vyxtest::writeInForm(form, written);
    // Made anew for each form, so values left by the first pass can't hide a failure in the
    // second.
    CMsgPFEItemValueChanged read;
    EXPECT_EQ(vyxtest::readInForm(form, stream, read), SERI::eStateOk);
    EXPECT_EQ(read.ItemId, "Knob");
    // 0.125 is exact in binary and short in decimal, so it can be compared without a tolerance in
    // both forms.
    EXPECT_EQ(read.Value, 0.125);
    EXPECT_EQ(read.getTimeStamp(), written.getTimeStamp() + 50);
  }
}

TEST_F(ItemMessages, AnAnnouncementStreamsItsNineAttributesInOrder) {
  CMsgPFEItemInitialized written("Knob", PFEI::eItemRound, true, "Stitch width", 0.5, 7.0, 0.0,
                                 1.0, "mm");
  const std::string stream = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, written);
  std::size_t at = 0;
  for (const char* name : {"itemId", "itemType", "output", "description", "value", "factor",
                           "rangeMin", "rangeMax", "unit"}) {
    // Each search starts at the tag found before it, which is what checks the order: if "factor"
    // stood ahead of "value", it would not be found from there on. The angle brackets keep a name
    // from matching inside a longer one or in the text of a value.
    const std::size_t found = stream.find(std::string("<") + name + ">", at);
    // Has to stop the test, because a failed search would otherwise become the start of the next
    // one.
    ASSERT_NE(found, std::string::npos) << name;
    at = found;
  }
  CMsgPFEItemInitialized read;
  EXPECT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, stream, read), SERI::eStateOk);
  EXPECT_EQ(read.Description, "Stitch width");
  EXPECT_EQ(read.Unit, "mm");
  EXPECT_EQ(read.RangeMax, 1.0);
}

TEST_F(ItemMessages, OnlyTheSaveAndTheChangeRequestAreMadeByTheirClassNames) {
  // The creators looked up below are entered by this call, so it has to come first.
  PFEI::registerMessages();
  MSGI::IMsgFactory& factory = MSGI::IMsgFactory::instance();
  // Announcements and reports have no creator under their names, so the factory can't make them
  // from a class name.
  EXPECT_EQ(factory.findCreator("CMsgPFEItemInitialized"), nullptr);
  EXPECT_EQ(factory.findCreator("CMsgPFEItemValueChanged"), nullptr);
  for (const char* name : {"CMsgPFESaveItemValues", "CMsgPFEChangeItemValue"}) {
    EXPECT_NE(factory.findCreator(name), nullptr) << name;
    MSGI::IMessage* made = factory.create(name);
    EXPECT_STREQ(made->getClassName(), name);
    EXPECT_TRUE(made->isPooled());
    // The message comes from a pool, so it is given back through deleteThis() and not with delete.
    made->deleteThis();
  }
}

}  // namespace
}  // namespace item_messages_test
