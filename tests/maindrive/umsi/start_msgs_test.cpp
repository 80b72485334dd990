// The before-start vote and the counted start inhibit: who is asked, when Ok
// or Failed goes out, a voter that leaves during a vote, and which releases
// of the inhibit reach the receivers.
#include "maindrive/umsi/start_msgs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace start_msgs_test {
namespace {

using UMSI::CMsgUMSDisableStart;
using UMSI::CMsgUMSDisableStartResult;
using UMSI::CMsgUMSImmediatelyBeforeStart;
using UMSI::CMsgUMSImmediatelyBeforeStartFailed;
using UMSI::CMsgUMSImmediatelyBeforeStartOk;
using Strings = std::vector<std::string>;

// A voter that only logs the question. It never answers by itself, so a vote stays open until the
// test calls confirmStart, denyStart or unsubscribe on it, and the log can be read between two
// answers.
class CVoter final : public UMSI::CImmediatelyBeforeStartVoter {
 public:
  CVoter(vyxtest::CStringLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  void onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart&) override { log_.add(name_ + " asked"); }

 private:
  vyxtest::CStringLog& log_;
  std::string name_;
};

// The outcome of the votes, and the vote's opening.
class COutcome final : public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver,
                       public CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedReceiver,
                       public CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender {
 public:
  explicit COutcome(vyxtest::CStringLog& log) : log_(log) {}
  void onCMsgUMSImmediatelyBeforeStartOk(CMsgUMSImmediatelyBeforeStartOk&) override { log_.add("Ok"); }
  void onCMsgUMSImmediatelyBeforeStartFailed(CMsgUMSImmediatelyBeforeStartFailed&) override {
    log_.add("Failed");
  }

 private:
  vyxtest::CStringLog& log_;
};

// Puts the side that opens votes on one thread and both voters on another. Neither voter is
// subscribed here: a test subscribes the ones it needs, and TearDown removes them again.
class BeforeStartVote : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    controller = &thread("UMS", 13);
    voters = &thread("SWC", 14);
    outcome = makeOn<COutcome>(*controller, std::ref(log));
    first = makeOn<CVoter>(*voters, std::ref(log), "first");
    second = makeOn<CVoter>(*voters, std::ref(log), "second");
  }
  void TearDown() override {
    // The voters are destroyed on the thread they were made on. Tests end with voters still
    // subscribed, so the count of 0 checked below shows that destroying a voter also removes its
    // record from the manager.
    voters->run([this] {
      first.reset();
      second.reset();
    });
    controller->run([this] { outcome.reset(); });
    EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 0u);
    ChannelRuntime::TearDown();
  }
  void vote() { controller->run([this] { outcome->send(); }); }
  // Runs one parameterless member of a voter, such as subscribe or denyStart, on the voters'
  // thread. The voter is captured by reference, which works because run has finished the job when
  // it returns.
  void on(CVoter& voter, void (CVoter::*what)()) { voters->run([&] { (voter.*what)(); }); }

  vyxtest::CStringLog log;
  vyxtest::CRunner* controller = nullptr;
  vyxtest::CRunner* voters = nullptr;
  std::unique_ptr<COutcome> outcome;
  std::unique_ptr<CVoter> first;
  std::unique_ptr<CVoter> second;
};

TEST_F(BeforeStartVote, WithoutVotersTheStartIsConfirmedAtOnceAndAnUnsubscribedVoterIsNotAsked) {
  vote();
  EXPECT_EQ(log.take(), Strings{"Ok"});
}

TEST_F(BeforeStartVote, OneVoterIsAskedAndItsConfirmationSendsOk) {
  on(*first, &CVoter::subscribe);
  // The second subscribe is deliberate: it must not add a second record, or the vote would ask
  // twice and need two confirmations.
  on(*first, &CVoter::subscribe);
  EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 1u) << "one record per voter";
  vote();
  EXPECT_EQ(log.take(), Strings{"first asked"}) << "asked once, nothing decided yet";
  on(*first, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), Strings{"Ok"});
}

TEST_F(BeforeStartVote, WithTwoVotersOkComesOnlyWithTheSecondConfirmation) {
  on(*first, &CVoter::subscribe);
  on(*second, &CVoter::subscribe);
  vote();
  // Empties the log of the two questions, so that the next expectations see just what the answers
  // cause.
  log.take();
  on(*first, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), Strings{});
  on(*second, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), Strings{"Ok"});
}

TEST_F(BeforeStartVote, ARefusalEndsTheVoteForAllAndALaterConfirmationStillSendsOk) {
  on(*first, &CVoter::subscribe);
  on(*second, &CVoter::subscribe);
  vote();
  log.take();
  on(*first, &CVoter::confirmStart);
  // One confirmation is already in when the refusal comes. It does not soften the result: Failed
  // goes out once, and the vote is closed for both voters.
  on(*second, &CVoter::denyStart);
  EXPECT_EQ(log.take(), Strings{"Failed"});
  // Neither voter is pending now, so this confirmation meets the same condition as a last
  // outstanding one and sends Ok without a new vote.
  on(*first, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), Strings{"Ok"}) << "nothing is pending any more";
}

// A start without the consent of a voter that left would be unsafe; a start
// that waits is not.
TEST_F(BeforeStartVote, TheLastPendingVoterLeavingKeepsTheVoteOpenUntilAnotherConfirms) {
  on(*first, &CVoter::subscribe);
  on(*second, &CVoter::subscribe);
  vote();
  log.take();
  // After this, second is the only voter pending. Its leaving empties the pending set, yet that
  // must not count as consent, so Ok needs one more confirmation, which first gives although it
  // has confirmed before.
  on(*first, &CVoter::confirmStart);
  on(*second, &CVoter::unsubscribe);
  EXPECT_EQ(log.take(), Strings{}) << "the vote stays open";
  EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), 1u);
  on(*first, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), Strings{"Ok"});
  vote();
  EXPECT_EQ(log.take(), Strings{"first asked"}) << "the voter that left is not asked";
}

TEST_F(BeforeStartVote, AVoterSubscribingDuringAVoteIsNotPendingInIt) {
  on(*first, &CVoter::subscribe);
  vote();
  // Subscribed after the question went out, so second is neither asked nor waited for. The log is
  // not emptied in between and would show "second asked" or a missing Ok.
  on(*second, &CVoter::subscribe);
  on(*first, &CVoter::confirmStart);
  EXPECT_EQ(log.take(), (Strings{"first asked", "Ok"}));
}

class CInhibitLog final : public CMsgUMSDisableStart::CMsgUMSDisableStartReceiver {
 public:
  void onCMsgUMSDisableStart(CMsgUMSDisableStart& message) override {
    log.add(message.isSet() ? "set" : "release");
  }
  vyxtest::CStringLog log;
};

// One receiver on the drive's thread and two requesters, a and b, on another. The holds are
// recorded outside these objects, so they are forgotten before and after each test; otherwise a
// hold left by one test would swallow a release in the next.
class StartInhibit : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    UMSI::detail::forgetStartDisables();
    drive = &thread("UMS", 13);
    parties = &thread("USC", 14);
    receiver = makeOn<CInhibitLog>(*drive);
    a = makeOn<CMsgUMSDisableStart::CMsgUMSDisableStartSender>(*parties);
    b = makeOn<CMsgUMSDisableStart::CMsgUMSDisableStartSender>(*parties);
  }
  void TearDown() override {
    parties->run([this] {
      a.reset();
      b.reset();
    });
    drive->run([this] { receiver.reset(); });
    UMSI::detail::forgetStartDisables();
    ChannelRuntime::TearDown();
  }
  // Sends a message that names the sender itself as requester and answers whether it was reported
  // as taken. The flag starts as false, so a send that never sets it shows up as not taken.
  bool send(CMsgUMSDisableStart::CMsgUMSDisableStartSender& sender, bool set) {
    bool taken = false;
    parties->run([&] { sender.send(new CMsgUMSDisableStart(set, &sender), nullptr, &taken); });
    return taken;
  }

  vyxtest::CRunner* drive = nullptr;
  vyxtest::CRunner* parties = nullptr;
  std::unique_ptr<CInhibitLog> receiver;
  std::unique_ptr<CMsgUMSDisableStart::CMsgUMSDisableStartSender> a;
  std::unique_ptr<CMsgUMSDisableStart::CMsgUMSDisableStartSender> b;
};

TEST_F(StartInhibit, OnlyTheReleaseOfTheLastHolderReachesTheReceivers) {
  parties->run([this] {
    a->send(true);
    b->send(true);
    a->send(true);
  });
  EXPECT_EQ(receiver->log.take(), (Strings{"set", "set", "set"})) << "every hold is delivered";
  parties->run([this] { a->send(false); });
  // Holds are kept per requester and not summed: a set twice, but one release ends its hold. With
  // b still holding, the state stays set and the receivers hear nothing.
  EXPECT_EQ(receiver->log.take(), Strings{}) << "b still holds, a's second hold counted once";
  EXPECT_TRUE(CMsgUMSDisableStart::getLastSet());
  parties->run([this] { b->send(false); });
  EXPECT_EQ(receiver->log.take(), Strings{"release"});
  EXPECT_FALSE(CMsgUMSDisableStart::getLastSet());
}

TEST_F(StartInhibit, AReleaseFromARequesterThatHoldsNothingIsNotDeliveredButCountsAsTaken) {
  EXPECT_TRUE(send(*a, false));
  EXPECT_EQ(receiver->log.take(), Strings{});
  EXPECT_TRUE(send(*a, true));
  // The hold belongs to a, so a release by b, who holds nothing, neither lifts it nor reaches the
  // receiver. The log shows the one "set" alone.
  EXPECT_TRUE(send(*b, false));
  EXPECT_EQ(receiver->log.take(), Strings{"set"});
  EXPECT_TRUE(CMsgUMSDisableStart::getLastSet());
}

TEST_F(StartInhibit, MessagesWithoutSenderAreOneRequester) {
  parties->run([this] {
    a->send(new CMsgUMSDisableStart());  // read from a script: no requester
    // Built without a requester, like the release before and after it. The hold is sent through a
    // and released through b, and the release is still delivered: the requester in the message
    // counts, not the object that sends it.
    CMsgUMSDisableStart* set = new CMsgUMSDisableStart();
    set->Set = true;
    a->send(set);
    b->send(new CMsgUMSDisableStart());
  });
  EXPECT_EQ(receiver->log.take(), (Strings{"set", "release"}));
}

TEST(StartDisableResult, StreamsStateBeforeId) {
  // Two different values, so that a reader taking the fields in the wrong order would be noticed
  // in both comparisons.
  CMsgUMSDisableStartResult written(1, 4711);
  const std::string bytes = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, written);
  CMsgUMSDisableStartResult read;
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, bytes, read), SERI::eStateOk);
  EXPECT_EQ(read.getState(), 1);
  EXPECT_EQ(read.getId(), 4711);
  const std::string xml = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, written);
  EXPECT_LT(xml.find("State"), xml.find("Id"));
}

}  // namespace
}  // namespace start_msgs_test
