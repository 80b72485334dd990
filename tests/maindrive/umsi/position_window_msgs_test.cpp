// The position-window messages: a window message reaches only the receivers
// of its window, the first and last receiver of a window tell the encoder, a
// late receiver gets the window's state, a subscription with a minimum time
// announces it, late and piled-up messages are noted, and the last drive
// state is kept for anybody to read.
#include "maindrive/umsi/position_window_msgs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "maindrive/umsi/umsi_statics.h"
#include "maindrive/umsi/window_manager.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace position_window_msgs_test {
namespace {

using UMSI::CMsgUMSDriveState;
using UMSI::CMsgUMSPositionSetMinWindowTime;
using UMSI::CMsgUMSPositionWindowReached;

class CWindowLog final : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  explicit CWindowLog(MSGI::EReceiverRank rank = MSGI::EReceiverRank::eByPriority)
      : CMsgUMSPositionWindowReachedReceiver(rank) {}
  void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) override {
    log.add(message.getWindowName() + (message.isInWindow() ? " in " : " out ") +
            std::to_string(message.getDirection()) + " " + std::to_string(message.getWindowTimeUs()));
  }
  vyxtest::CStringLog log;
};

// Handles the edges at once on the sending thread, as the delivery hands
// them out: writes its name to a log shared with others and reacts.
class CEdgeWitness final : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  CEdgeWitness(std::string name, vyxtest::CStringLog* log, MSGI::EReceiverRank rank)
      : CMsgUMSPositionWindowReachedReceiver(rank), name_(std::move(name)), log_(log) {
    setSynchronous(true);
  }
  void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached&) override {
    log_->add(name_);
    if (reaction) reaction();
  }
  std::function<void()> reaction;

 private:
  std::string name_;
  vyxtest::CStringLog* log_;
};

class CMinTimes final : public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver {
 public:
  void onCMsgUMSPositionSetMinWindowTime(CMsgUMSPositionSetMinWindowTime& message) override {
    log.add(message.WindowName + " " + std::to_string(message.MinTimeUs) +
            (message.UseBrake ? " brake" : ""));
  }
  vyxtest::CStringLog log;
};

// Plays the window encoder: notes which windows are wanted, with their
// receiver-list handles.
using UMSI::CMsgUMSPositionRegisterWindow;

class CRegistrations final : public CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowReceiver {
 public:
  void onCMsgUMSPositionRegisterWindow(CMsgUMSPositionRegisterWindow& message) override {
    log.add(message.getWindowName() + (message.isAdd() ? " add" : " remove"));
    handles[message.getWindowName()] = message.getReceiverList();
  }
  vyxtest::CStringLog log;
  std::map<std::string, UMSI::CWindow2ReceiverList*> handles;
};

struct CDrive {
  CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  CMsgUMSDriveState::CMsgUMSDriveStateSender state;
};

// The window names live as long as the test (messages refer to them).
const std::string kFfy = "FFY_Enable";
const std::string kNpx = "NPX_Enable";
const std::string kLms = "LMS_ReadPosition";

class PositionWindows : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    UMSI::CWindowManager::instance().forgetLastStates();
    drive_ = &thread("UMS", 13);
    axis_ = &thread("FFY", 10);
    sender = makeOn<CDrive>(*drive_);
    first = makeOn<CWindowLog>(*axis_);
    second = makeOn<CWindowLog>(*axis_);
    minTimes = makeOn<CMinTimes>(*drive_);
    encoder = makeOn<CRegistrations>(*drive_);
  }
  void TearDown() override {
    if (CMsgUMSDriveState::getLastState() != 0) drive_->run([this] { sender->state.send(0); });
    axis_->run([this] {
      first.reset();
      second.reset();
    });
    drive_->run([this] {
      sender.reset();
      minTimes.reset();
      encoder.reset();
    });
    UMSI::CWindowManager::instance().forgetLastStates();
    UMSI::getTraceSource().resetLevel();
    ChannelRuntime::TearDown();
  }
  // Sends an edge of the window; answers whether a receiver took it.
  bool send(const std::string& window, bool in = true, UMSI::CWindow2ReceiverList* handle = nullptr) {
    bool taken = false;
    drive_->run([&] { sender->windows.send(window, in, 1, 4000, nullptr, handle, &taken); });
    return taken;
  }
  bool enter(const std::string& window) { return send(window, true); }
  void onAxis(std::function<void()> job) { axis_->run(std::move(job)); }

  vyxtest::CRunner* drive_ = nullptr;
  vyxtest::CRunner* axis_ = nullptr;
  std::unique_ptr<CDrive> sender;
  std::unique_ptr<CWindowLog> first;
  std::unique_ptr<CWindowLog> second;
  std::unique_ptr<CMinTimes> minTimes;
  std::unique_ptr<CRegistrations> encoder;
};

TEST_F(PositionWindows, AWindowMessageReachesOnlyTheReceiversOfItsWindow) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    second->registerWindow(kNpx, 0);
    second->registerWindow(kFfy, 0);
  });
  EXPECT_TRUE(enter(kNpx));
  EXPECT_TRUE(enter(kFfy));
  EXPECT_FALSE(enter(kLms)) << "nobody subscribed";
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"FFY_Enable in 1 4000"});
  EXPECT_EQ(second->log.entries(),
            (std::vector<std::string>{"NPX_Enable in 1 4000", "FFY_Enable in 1 4000"}));
  EXPECT_EQ(CMsgUMSPositionWindowReached::getReceiverCount(), 2u);
}

TEST_F(PositionWindows, ReceiversAheadOfAllGetAnEdgeFirstAndEachKindInPriorityOrder) {
  struct SWitness {
    const char* name;
    unsigned priority;
    MSGI::EReceiverRank rank;
  };
  constexpr auto kAhead = MSGI::EReceiverRank::eAheadOfAll;
  constexpr auto kByPriority = MSGI::EReceiverRank::eByPriority;
  // In the order they subscribe; the configured priorities 24, 15 and 5
  // give the threads three different levels, 24 the first.
  constexpr std::array kWitnesses{
      SWitness{"trigger 5", 5, kAhead},       SWitness{"ordinary 15", 15, kByPriority},
      SWitness{"trigger 24", 24, kAhead},     SWitness{"ordinary 5", 5, kByPriority},
      SWitness{"trigger 15", 15, kAhead},     SWitness{"ordinary 24", 24, kByPriority},
  };
  vyxtest::CStringLog order;
  std::vector<std::unique_ptr<CEdgeWitness>> witnesses;
  std::map<unsigned, vyxtest::CRunner*> threads{
      {24, &thread("P24", 24)}, {15, &thread("P15", 15)}, {5, &thread("P5", 5)}};
  for (const SWitness& w : kWitnesses) {
    vyxtest::CRunner& on = *threads.at(w.priority);
    witnesses.push_back(makeOn<CEdgeWitness>(on, std::string(w.name), &order, w.rank));
    on.run([&] { witnesses.back()->registerWindow(kNpx, 0); });
  }
  EXPECT_TRUE(enter(kNpx));
  EXPECT_EQ(order.entries(), (std::vector<std::string>{"trigger 24", "trigger 15", "trigger 5", "ordinary 24",
                                                       "ordinary 15", "ordinary 5"}));
  for (std::size_t i = 0; i < witnesses.size(); ++i) {
    threads.at(kWitnesses[i].priority)->run([&] { witnesses[i].reset(); });
  }
}

// A controller on a thread of a higher level than the axis's answers the edge
// with a request to the axis, at once: the request still queues on the
// axis's thread behind the edge that its trigger was handed.
TEST_F(PositionWindows, AnAnswerToAnEdgeReachesTheTriggersThreadBehindTheEdge) {
  vyxtest::CRunner& controllerThread = thread("SWC", 15);
  std::unique_ptr<CWindowLog> trigger = makeOn<CWindowLog>(*axis_, MSGI::EReceiverRank::eAheadOfAll);
  vyxtest::CStringLog seen;
  std::unique_ptr<CEdgeWitness> controller =
      makeOn<CEdgeWitness>(controllerThread, std::string("controller"), &seen, MSGI::EReceiverRank::eByPriority);
  controller->reaction = [&] { axis_->post([&] { trigger->log.add("request"); }); };
  controllerThread.run([&] { controller->registerWindow(kNpx, 0); });
  onAxis([&] { trigger->registerWindow(kNpx, 0); });
  EXPECT_TRUE(enter(kNpx));
  EXPECT_EQ(seen.entries(), std::vector<std::string>{"controller"});
  EXPECT_EQ(trigger->log.entries(), (std::vector<std::string>{"NPX_Enable in 1 4000", "request"}));
  controllerThread.run([&] { controller.reset(); });
  onAxis([&] { trigger.reset(); });
}

TEST_F(PositionWindows, AReceiverThatLeavesAWindowHearsNoMoreOfIt) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    first->registerWindow(kNpx, 0);
    first->unregisterWindow(kFfy);
  });
  enter(kFfy);
  enter(kNpx);
  onAxis([this] { first->unregisterWindow(""); });
  EXPECT_FALSE(enter(kNpx));
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"NPX_Enable in 1 4000"});
}

TEST_F(PositionWindows, TheFirstReceiverRegistersTheWindowAndTheLastOneUnregistersIt) {
  onAxis([this] { first->registerWindow(kFfy, 0); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable add"});
  ASSERT_NE(encoder->handles[kFfy], nullptr);
  onAxis([this] { second->registerWindow(kFfy, 0); });
  onAxis([this] { first->unregisterWindow(kFfy); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{}) << "a receiver is left";
  onAxis([this] { second->unregisterWindow(kFfy); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable remove"});
}

// The handle that the registration gave the encoder reaches the window's
// receivers without a look-up by name.
TEST_F(PositionWindows, AMessageWithTheRegistrationsHandleReachesTheWindowsReceivers) {
  onAxis([this] { first->registerWindow(kFfy, 0); });
  UMSI::CWindow2ReceiverList* handle = encoder->handles[kFfy];
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->getWindowName(), kFfy);
  EXPECT_TRUE(send(kFfy, false, handle));
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"FFY_Enable out 1 4000"});
}

TEST_F(PositionWindows, AReceiverSubscribingTwiceIsEnteredOnceAndRegistersAgain) {
  onAxis([this] { first->registerWindow(kFfy, 0); });
  enter(kFfy);
  onAxis([this] { first->registerWindow(kFfy, 0); });
  EXPECT_EQ(encoder->log.take(), (std::vector<std::string>{"FFY_Enable add", "FFY_Enable add"}));
  EXPECT_EQ(first->log.take(), std::vector<std::string>{"FFY_Enable in 1 4000"}) << "no replay";
  enter(kFfy);
  EXPECT_EQ(first->log.take(), std::vector<std::string>{"FFY_Enable in 1 4000"}) << "once, not twice";
  onAxis([this] { first->unregisterWindow(kFfy); });
  EXPECT_FALSE(enter(kFfy));
}

TEST_F(PositionWindows, LeavingAWindowOneNeverJoinedUnregistersItAgainWhenItIsEmpty) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    first->unregisterWindow(kFfy);
  });
  encoder->log.take();
  onAxis([this] { second->unregisterWindow(kFfy); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable remove"});
  onAxis([this] { second->unregisterWindow("Never_Subscribed"); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{}) << "an unknown name does nothing";
}

TEST_F(PositionWindows, LeavingWithTheEmptyNameUnregistersTheWindowsItEmpties) {
  onAxis([this] {
    first->registerWindow(kLms, 0);
    first->unregisterWindow(kLms);
    first->registerWindow(kFfy, 0);
    first->registerWindow(kNpx, 0);
    second->registerWindow(kNpx, 0);
  });
  encoder->log.take();
  onAxis([this] { first->unregisterWindow(""); });
  // LMS_ReadPosition was unregistered when it became empty; NPX_Enable keeps
  // its second receiver.
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable remove"});
  EXPECT_TRUE(enter(kNpx));
  EXPECT_FALSE(enter(kFfy));
}

TEST_F(PositionWindows, AReceiverThatGoesUnregistersNoWindowThatWasEmptyAlready) {
  // Many windows the process once knew, all empty again: receivers that go
  // together (the commands of a script that ends) leave only their own, and
  // the encoder's queue sees no burst.
  static const auto* const known = [] {
    auto* names = new std::vector<std::string>();
    for (int i = 0; i < 150; ++i) names->push_back("Known_" + std::to_string(i));
    return names;
  }();
  for (const std::string& name : *known) {
    onAxis([&] {
      first->registerWindow(name, 0);
      first->unregisterWindow(name);
    });
  }
  std::vector<std::unique_ptr<CWindowLog>> going;
  onAxis([&] {
    for (int i = 0; i < 4; ++i) {
      going.push_back(std::make_unique<CWindowLog>());
      going.back()->registerWindow(kFfy, 0);
    }
  });
  encoder->log.take();
  onAxis([&] { going.clear(); });
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable remove"});
}

TEST_F(PositionWindows, AReceiverJoiningAWindowOfKnownStateGetsThatStateAloneAtOnce) {
  onAxis([this] { first->registerWindow(kFfy, 0); });
  drive_->run([this] { sender->windows.send(kFfy, true, -1, 2500); });
  first->log.take();
  onAxis([this] { second->registerWindow(kFfy, 0); });
  EXPECT_EQ(second->log.take(), std::vector<std::string>{"FFY_Enable in -1 2500"});
  EXPECT_EQ(first->log.take(), std::vector<std::string>{}) << "the others get nothing extra";
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable add"});
}

TEST_F(PositionWindows, AWindowWithoutAKnownStateOrWithoutReceiversReplaysNothing) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    second->registerWindow(kFfy, 0);
  });
  EXPECT_EQ(second->log.take(), std::vector<std::string>{}) << "no edge yet";
  enter(kFfy);
  onAxis([this] {
    first->unregisterWindow(kFfy);
    second->unregisterWindow(kFfy);
  });
  first->log.take();
  second->log.take();
  encoder->log.take();
  onAxis([this] { second->registerWindow(kFfy, 0); });
  EXPECT_EQ(second->log.take(), std::vector<std::string>{}) << "a first subscriber gets the next edge";
  EXPECT_EQ(encoder->log.take(), std::vector<std::string>{"FFY_Enable add"});
}

TEST_F(PositionWindows, ASubscriptionWithAMinimumTimeAnnouncesIt) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    second->registerWindow("UTO_ObservingTrigger", 1500);
  });
  EXPECT_EQ(minTimes->log.entries(), std::vector<std::string>{"UTO_ObservingTrigger 1500 brake"});
}

TEST_F(PositionWindows, AMessageReadFromAStreamIsDeliveredByItsName) {
  onAxis([this] { first->registerWindow(kNpx, 0); });
  CMsgUMSPositionWindowReached written(kNpx, false, -1, 900);
  const std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, written);
  drive_->run([&] {
    auto* read = new CMsgUMSPositionWindowReached();
    vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, text, *read);
    EXPECT_EQ(read->getReceiverList(), nullptr);
    bool taken = false;
    sender->windows.send(read, nullptr, &taken);
    EXPECT_TRUE(taken);
  });
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"NPX_Enable out -1 900"});
}

// A message handled late is noted on "UMSI" at level 4, in whole ms.
TEST_F(PositionWindows, AMessageHandledMoreThanTenMsAfterItsSendIsNotedAsDelayed) {
  struct SCase {
    std::uint32_t lateMs;
    std::size_t lines;
  };
  vyxtest::CTraceCapture capture;
  UMSI::getTraceSource().setLevel(TCSI::eTraceInfo);
  onAxis([this] { first->registerWindow(kFfy, 0); });
  for (const SCase& c : {SCase{0, 0}, SCase{10, 0}, SCase{11, 1}, SCase{25, 1}}) {
    capture.lines.clear();
    oxf::OMOSEventFlag release;
    axis_->post([&] { release.wait(); });
    oxf::VirtualClock::drain();
    drive_->run([this] { sender->windows.send(kFfy, true, 1, 4000); });
    oxf::VirtualClock::advance(c.lateMs);
    release.signal();
    oxf::VirtualClock::drain();
    const std::string line =
        "UMSI/Info/Default> CMsgUMSPositionWindowReached: FFY_Enable delayed: " + std::to_string(c.lateMs) + " ms";
    EXPECT_EQ(capture.count("delayed"), c.lines) << c.lateMs;
    if (c.lines == 1) {
      EXPECT_EQ(capture.count(line), 1u) << c.lateMs;
    }
  }
  EXPECT_EQ(first->log.entries().size(), 4u) << "the handler runs in any case";
}

TEST_F(PositionWindows, TheLastDriveStateIsKept) {
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 0);
  drive_->run([this] { sender->state.send(1); });
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 1);
  drive_->run([this] { sender->state.send(0); });
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 0);
}

// More window messages alive than window receivers means the receivers
// cannot keep up with the shaft: the pending messages are listed and the
// system stops.
TEST_F(PositionWindows, MoreMessagesAliveThanReceiversStopTheSystem) {
  onAxis([this] { first->registerWindow(kFfy, 0); });
  ASSERT_EQ(CMsgUMSPositionWindowReached::getReceiverCount(), 2u);
  ASSERT_EQ(CMsgUMSPositionWindowReached::getUsedCount(), 0);
  std::vector<CMsgUMSPositionWindowReached*> alive;
  alive.push_back(new CMsgUMSPositionWindowReached(kFfy, true, 1, 0));
  alive.push_back(new CMsgUMSPositionWindowReached(kNpx, false, -1, 0));
  // Offered only to a receiver outside the window, so that nothing queues
  // the messages this test owns.
  auto deliver = [&] {
    BTI::CMutexGuard guard(CMsgUMSPositionWindowReached::channel().getLock());
    UMSI::CWindowManager::instance().deliver(*alive.front(), second.get());
  };
  vyxtest::CTraceCapture capture;
  EXPECT_EQ(vyxtest::assertionSourceOf(deliver), "") << "as many alive as receivers";
  alive.push_back(new CMsgUMSPositionWindowReached(kLms, true, 1, 0));
  EXPECT_EQ(vyxtest::assertionSourceOf(deliver), "umsi/defaultconfig/cwindowmanager");
  EXPECT_EQ(UMSI::getTraceSource().getLevel(), TCSI::eTraceError);
  EXPECT_EQ(capture.count("UMSI/Error/Default> There are more Messages Pending than Receivers registered on FFY_Enable"),
            1u);
  EXPECT_EQ(capture.count("UMSI/Error/Default> Pending Messages: "), 1u);
  EXPECT_EQ(capture.count(" WindowName: NPX_Enable Dir: -1 In: "), 1u);
  EXPECT_EQ(capture.count(" - Msg "), 3u);
  for (CMsgUMSPositionWindowReached* message : alive) delete message;
}

// An edge reported just before the encoder learnt that its window's last
// receiver left queues nothing, so it is no overload, whatever else is alive.
TEST_F(PositionWindows, AnEdgeOfAWindowWithoutReceiversIsNoOverload) {
  onAxis([this] {
    first->registerWindow(kFfy, 0);
    first->unregisterWindow(kFfy);
  });
  std::vector<CMsgUMSPositionWindowReached*> alive;
  for (const std::string* name : {&kFfy, &kNpx, &kLms}) {
    alive.push_back(new CMsgUMSPositionWindowReached(*name, true, 1, 0));
  }
  bool taken = true;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              BTI::CMutexGuard guard(CMsgUMSPositionWindowReached::channel().getLock());
              taken = UMSI::CWindowManager::instance().deliver(*alive.front(), nullptr);
            }),
            "");
  EXPECT_FALSE(taken);
  for (CMsgUMSPositionWindowReached* message : alive) delete message;
}

TEST(PositionWindowMessages, KeepTheirFieldsInEveryForm) {
  for (auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                    vyxtest::EStreamForm::eXmlenv}) {
    CMsgUMSPositionWindowReached window(kFfy, true, -1, 12000);
    CMsgUMSPositionWindowReached windowRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, window), windowRead);
    EXPECT_EQ(windowRead.getWindowName(), "FFY_Enable");
    EXPECT_TRUE(windowRead.isInWindow());
    EXPECT_EQ(windowRead.getDirection(), -1);
    EXPECT_EQ(windowRead.getWindowTimeUs(), 12000);
    CMsgUMSPositionSetMinWindowTime minTime("FFY_Enable", 7000, false);
    CMsgUMSPositionSetMinWindowTime minTimeRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, minTime), minTimeRead);
    EXPECT_EQ(minTimeRead.WindowName, "FFY_Enable");
    EXPECT_EQ(minTimeRead.MinTimeUs, 7000u);
    EXPECT_FALSE(minTimeRead.UseBrake);
  }
}

// The XML forms leave "UseBrake" out while it is true; a message made by the
// factory (every bool false) and read from them brakes.
TEST(PositionWindowMessages, AMinimumTimeWithoutUseBrakeInAnXmlFormBrakes) {
  for (auto form : {vyxtest::EStreamForm::eAttributeXml, vyxtest::EStreamForm::eXmlenv}) {
    CMsgUMSPositionSetMinWindowTime braking("FFY_Enable", 7000, true);
    const std::string text = vyxtest::writeInForm(form, braking);
    ASSERT_EQ(text.find("UseBrake"), std::string::npos) << text;
    CMsgUMSPositionSetMinWindowTime read;
    ASSERT_FALSE(read.UseBrake);
    vyxtest::readInForm(form, text, read);
    EXPECT_EQ(read.MinTimeUs, 7000u) << text;
    EXPECT_TRUE(read.UseBrake) << text;
  }
}

}  // namespace
}  // namespace position_window_msgs_test
