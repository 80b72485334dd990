// The position-window messages: a window message reaches only the receivers
// of its window, a subscription with a minimum time announces it, and the
// last drive state is kept for anybody to read.
#include "maindrive/umsi/position_window_msgs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace {

using UMSI::CMsgUMSDriveState;
using UMSI::CMsgUMSPositionSetMinWindowTime;
using UMSI::CMsgUMSPositionWindowReached;

class CWindowLog final : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) override {
    log.add(message.getWindowName() + (message.isInWindow() ? " in " : " out ") +
            std::to_string(message.getDirection()) + " " + std::to_string(message.getWindowTimeUs()));
  }
  vyxtest::CStringLog log;
};

class CMinTimes final : public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeReceiver {
 public:
  void onCMsgUMSPositionSetMinWindowTime(CMsgUMSPositionSetMinWindowTime& message) override {
    log.add(message.WindowName + " " + std::to_string(message.MinTimeUs) +
            (message.UseBrake ? " brake" : ""));
  }
  vyxtest::CStringLog log;
};

struct CDrive {
  CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender windows;
  CMsgUMSDriveState::CMsgUMSDriveStateSender state;
};

class PositionWindows : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    drive_ = &thread("UMS", 13);
    axis_ = &thread("FFY", 10);
    sender = makeOn<CDrive>(*drive_);
    first = makeOn<CWindowLog>(*axis_);
    second = makeOn<CWindowLog>(*axis_);
    minTimes = makeOn<CMinTimes>(*drive_);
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
    });
    ChannelRuntime::TearDown();
  }
  // Sends an entry into the window; answers whether a receiver took it.
  bool enter(const std::string& window) {
    bool taken = false;
    drive_->run([&] { sender->windows.send(window, true, 1, 4000, nullptr, &taken); });
    return taken;
  }

  vyxtest::CRunner* drive_ = nullptr;
  vyxtest::CRunner* axis_ = nullptr;
  std::unique_ptr<CDrive> sender;
  std::unique_ptr<CWindowLog> first;
  std::unique_ptr<CWindowLog> second;
  std::unique_ptr<CMinTimes> minTimes;
};

TEST_F(PositionWindows, AWindowMessageReachesOnlyTheReceiversOfItsWindow) {
  axis_->run([this] {
    first->registerWindow("FFY_Enable", 0);
    second->registerWindow("NPX_Enable", 0);
    second->registerWindow("FFY_Enable", 0);
  });
  EXPECT_TRUE(enter("NPX_Enable"));
  EXPECT_TRUE(enter("FFY_Enable"));
  EXPECT_FALSE(enter("LMS_ReadPosition")) << "nobody subscribed";
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"FFY_Enable in 1 4000"});
  EXPECT_EQ(second->log.entries(),
            (std::vector<std::string>{"NPX_Enable in 1 4000", "FFY_Enable in 1 4000"}));
  EXPECT_EQ(CMsgUMSPositionWindowReached::getReceiverCount(), 2u);
}

TEST_F(PositionWindows, AReceiverThatLeavesAWindowHearsNoMoreOfIt) {
  axis_->run([this] {
    first->registerWindow("FFY_Enable", 0);
    first->registerWindow("NPX_Enable", 0);
    first->unregisterWindow("FFY_Enable");
  });
  enter("FFY_Enable");
  enter("NPX_Enable");
  axis_->run([this] { first->unregisterWindow(""); });
  EXPECT_FALSE(enter("NPX_Enable"));
  EXPECT_EQ(first->log.entries(), std::vector<std::string>{"NPX_Enable in 1 4000"});
}

TEST_F(PositionWindows, ASubscriptionWithAMinimumTimeAnnouncesIt) {
  axis_->run([this] {
    first->registerWindow("FFY_Enable", 0);
    second->registerWindow("UTO_ObservingTrigger", 1500);
  });
  EXPECT_EQ(minTimes->log.entries(), std::vector<std::string>{"UTO_ObservingTrigger 1500 brake"});
}

TEST_F(PositionWindows, TheLastDriveStateIsKept) {
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 0);
  drive_->run([this] { sender->state.send(1); });
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 1);
  drive_->run([this] { sender->state.send(0); });
  EXPECT_EQ(CMsgUMSDriveState::getLastState(), 0);
}

TEST(PositionWindowMessages, KeepTheirFieldsInEveryForm) {
  for (auto form : {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
                    vyxtest::EStreamForm::eXmlenv}) {
    CMsgUMSPositionWindowReached window("FFY_Enable", true, -1, 12000);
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
