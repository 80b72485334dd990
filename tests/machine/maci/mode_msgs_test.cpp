// The machine controller's messages: the last system mode kept by the mode
// notice, the factory's creators, the tokens that only travel in memory and
// the send line of the mode messages.
#include "machine/maci/mode_msgs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_factory.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "system/symi/sub_system_mgr.h"

namespace mode_msgs_test {
namespace {

using Lines = std::vector<std::string>;

// Notes the mode of every notice and the last system mode it reads while
// handling it: "<notice> last <last>".
class CLastModeReader final : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver {
 public:
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& m) override {
    std::int32_t run = 0;
    std::int32_t sub = 0;
    // Read inside the handler, since the question is what a receiver sees at that moment: the
    // stored mode may already be newer than the one in the message.
    MACI::CMsgMACSystemModeChanged::getLastSystemMode(run, sub);
    log.add(std::to_string(m.getRunMode()) + "/" + std::to_string(m.getSubMode()) + " last " +
            std::to_string(run) + "/" + std::to_string(sub));
  }
  vyxtest::CStringLog log;
};

// Both bases have a send(), so a call has to name the base it means. The class name also matters:
// the trace test looks for it in the send line.
class CPublisher final : public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender,
                         public MACI::CMsgMACPrepareModeChange::CMsgMACPrepareModeChangeSender {};

// Counts the answers of a phase.
class CPhaseAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  int done = 0;
  int fatal = 0;
};

// Senders and receivers are made, used and destroyed on one worker thread; the test body reads
// their results after run() has returned.
class ModeMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last mode is shared by the whole process and outlives a test. It is reset here and again
    // in TearDown, so neither an earlier nor a later test sees a mode sent in this one.
    MACI::detail::resetLastSystemMode();
    MSGI::startMessageDelivery();
    worker_ = &thread("WORKER", 15);
  }
  void TearDown() override {
    MACI::detail::resetLastSystemMode();
    ChannelRuntime::TearDown();
  }
  vyxtest::CRunner* worker_ = nullptr;
};

TEST_F(ModeMessages, NoModeIsKnownBeforeTheFirstNotice) {
  // Starting from 0/0 shows that both values are really written: 0/0 is itself a mode that can be
  // sent and could not be told from an untouched variable.
  std::int32_t run = 0;
  std::int32_t sub = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(run, sub);
  EXPECT_EQ(run, 8);
  EXPECT_EQ(sub, 161);
}

TEST_F(ModeMessages, TheLastModeIsKeptWhenSentBeforeAnyReceiverHandlesIt) {
  std::unique_ptr<CLastModeReader> reader;
  std::unique_ptr<CPublisher> publisher;
  // The reader shares the publisher's thread: it handles the first notice
  // only after both were sent.
  worker_->run([&] {
    reader = std::make_unique<CLastModeReader>();
    publisher = std::make_unique<CPublisher>();
    (void)publisher->CMsgMACSystemModeChangedSender::send(2, 1);
    (void)publisher->CMsgMACSystemModeChangedSender::send(0, 0);
  });
  // While handling 2/1 the reader already gets 0/0, which shows that the last mode is stored by
  // the send and not by the delivery.
  EXPECT_EQ(reader->log.entries(), (Lines{"2/1 last 0/0", "0/0 last 0/0"}));
  // Both objects go on the thread that made them, before the fixture ends it.
  worker_->run([&] {
    reader.reset();
    publisher.reset();
  });
}

TEST_F(ModeMessages, EveryClassIsMadeByNameAndThePhaseMessagesCarryNoTokenThen) {
  MACI::registerMessages();
  for (const char* name : {"CMsgMACChangeSystemMode", "CMsgMACChangeToPreviousSystemMode", "CMsgMACLockSystemMode",
                           "CMsgMACUnlockAndChangeToPreviousSystemMode", "CMsgMACSystemModeChanged",
                           "CMsgMACRequestedSystemModeNotSet", "CMsgMACPrepareModeChange",
                           "CMsgMACSystemDoCalibrate"}) {
    MSGI::IMessage* made = MSGI::IMsgFactory::instance().create(name);
    // Stops the test here, as the lines below use the pointer.
    ASSERT_NE(made, nullptr) << name;
    EXPECT_STREQ(made->getClassName(), name);
    // The cast picks out the two classes that carry a token; for the other names it gives null and
    // the check is skipped.
    if (auto* prepare = dynamic_cast<MACI::CMsgMACPrepareModeChange*>(made)) {
      EXPECT_TRUE(prepare->getConfirmationToken().isNull());
    }
    if (auto* calibrate = dynamic_cast<MACI::CMsgMACSystemDoCalibrate*>(made)) {
      EXPECT_TRUE(calibrate->getConfirmationToken().isNull());
    }
    // Takes a first reference and gives it up again, which lets the message free itself.
    made->addRef();
    made->release();
  }
}

TEST_F(ModeMessages, APhaseMessageNobodyReceivesLetsThePhaseGoOn) {
  // The token keeps a plain pointer to this object, so it is declared first and outlives the
  // publisher and the message.
  CPhaseAnswers answers;
  std::unique_ptr<CPublisher> publisher;
  worker_->run([&] {
    publisher = std::make_unique<CPublisher>();
    (void)publisher->CMsgMACPrepareModeChangeSender::send(
        1, 0, SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers)));
  });
  // With no receiver to keep it, the token goes away unanswered together with the message, and
  // that counts as done: a phase doesn't hang because nobody listens.
  EXPECT_EQ(answers.done, 1);
  EXPECT_EQ(answers.fatal, 0);
  worker_->run([&] { publisher.reset(); });
}

TEST_F(ModeMessages, TheModeMessagesTraceTheModeTextWhenSent) {
  vyxtest::CLineCapture lines;
  TCSI::CTraceSource& source = MACI::CMsgMACSystemModeChanged::channel().getTraceSource();
  // The send line is written at info level, so the source is opened for it before the publisher
  // sends.
  source.setLevel(TCSI::eTraceInfo);
  std::unique_ptr<CPublisher> publisher;
  worker_->run([&] {
    publisher = std::make_unique<CPublisher>();
    (void)publisher->CMsgMACSystemModeChangedSender::send(2, 38);
  });
  // The source belongs to the channel and not to this test; without the reset its raised level
  // would stay on for the tests that follow.
  source.resetLevel();
  const Lines all = lines.lines();
  // The marks must stand in the same line: the arrow of a send, the sender's class and the mode
  // 2/38 as text.
  const bool found = std::any_of(all.begin(), all.end(), [](const std::string& l) {
    return l.find(" >>> ") != std::string::npos && l.find("CPublisher: Service::SensorKnobs") != std::string::npos;
  });
  EXPECT_TRUE(found);
  worker_->run([&] { publisher.reset(); });
}

}  // namespace
}  // namespace mode_msgs_test
