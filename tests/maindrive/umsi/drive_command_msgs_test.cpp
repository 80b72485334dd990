// The drive's command messages: their fields in stream order and in every
// form, their pools, the optional UseBrake of the window limits, the three
// forms of a move request, results that reach every requester, and the
// window registration, whose receiver-list handle never travels.
#include "maindrive/umsi/drive_command_msgs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace drive_command_msgs_test {
namespace {

using UMSI::CMsgUMSMoveToWindow;
using UMSI::CMsgUMSOverCurrentControl;
using UMSI::CMsgUMSPositionAdjustWindowSize;
using UMSI::CMsgUMSPositionRegisterWindow;
using UMSI::CMsgUMSPositionSetMaxSpeed;
using UMSI::CMsgUMSPositionSetMinWindowTime;
using UMSI::CMsgUMSResult;
using vyxtest::EStreamForm;

// Where each name stands in the text; they must come in this order.
void expectInOrder(const std::string& text, const std::vector<std::string>& names) {
  std::size_t last = 0;
  for (const std::string& name : names) {
    const std::size_t at = text.find(name, last);
    ASSERT_NE(at, std::string::npos) << name << " after " << last << " in " << text;
    last = at + name.size();
  }
}

struct SOrder {
  std::function<std::unique_ptr<SERI::IComplexType>()> make;
  std::vector<std::string> fields;
};

TEST(DriveCommandMessages, StreamTheirFieldsInTheOrderOfTheirTables) {
  const std::vector<SOrder> cases = {
      {[] { return std::make_unique<CMsgUMSMoveToWindow>("UMS_Top", true, -1, 3, 700); },
       {"WindowName", "SoftStop", "Direction", "Rotations", "Speed"}},
      {[] { return std::make_unique<CMsgUMSResult>(17, -1, 2, 3); }, {"Id", "State", "Left", "Reason"}},
      {[] { return std::make_unique<CMsgUMSPositionSetMaxSpeed>("UMS_Top", 400, false); },
       {"WindowName", "SpeedRpm", "UseBrake"}},
      {[] { return std::make_unique<CMsgUMSPositionAdjustWindowSize>("UMS_Top", 10, 20); },
       {"WindowName", "Start", "Stop"}},
      {[] { return std::make_unique<CMsgUMSOverCurrentControl>(true); }, {"Start"}},
      {[] { return std::make_unique<CMsgUMSPositionRegisterWindow>("UMS_Top", true, nullptr); },
       {"WindowName", "Add"}},
  };
  for (const SOrder& c : cases) {
    auto message = c.make();
    expectInOrder(vyxtest::writeInForm(EStreamForm::eAttributeXml, *message), c.fields);
  }
}

TEST(DriveCommandMessages, KeepTheirFieldsInEveryForm) {
  for (auto form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    CMsgUMSMoveToWindow move("UMS_Top", true, -1, 3, 700);
    CMsgUMSMoveToWindow moveRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, move), moveRead);
    EXPECT_EQ(moveRead.getWindowName(), "UMS_Top");
    EXPECT_TRUE(moveRead.isSoftStop());
    EXPECT_EQ(moveRead.getDirection(), -1);
    EXPECT_EQ(moveRead.getRotations(), 3u);
    EXPECT_EQ(moveRead.getSpeed(), 700u);
    CMsgUMSResult result(17, -1, 2147483647u, 3);
    CMsgUMSResult resultRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, result), resultRead);
    EXPECT_EQ(resultRead.getId(), 17);
    EXPECT_EQ(resultRead.getState(), -1);
    EXPECT_EQ(resultRead.getLeft(), 2147483647u);
    EXPECT_EQ(resultRead.getReason(), 3);
    CMsgUMSPositionAdjustWindowSize adjust("UMS_Top", -10, 20);
    CMsgUMSPositionAdjustWindowSize adjustRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, adjust), adjustRead);
    EXPECT_EQ(adjustRead.getStart(), -10);
    EXPECT_EQ(adjustRead.getStop(), 20);
    CMsgUMSOverCurrentControl control(true);
    CMsgUMSOverCurrentControl controlRead;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, control), controlRead);
    EXPECT_TRUE(controlRead.isStart());
  }
}

// A window limit read without UseBrake brakes; one that does not brake says
// so in the stream.
TEST(DriveCommandMessages, TheWindowLimitsBrakeUnlessTheStreamSaysOtherwise) {
  for (auto form : {EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    for (bool useBrake : {true, false}) {
      CMsgUMSPositionSetMaxSpeed limit("UMS_Top", 400, useBrake);
      const std::string limitText = vyxtest::writeInForm(form, limit);
      EXPECT_EQ(limitText.find("UseBrake") != std::string::npos, !useBrake) << limitText;
      CMsgUMSPositionSetMaxSpeed limitRead;
      vyxtest::readInForm(form, limitText, limitRead);
      EXPECT_EQ(limitRead.isUseBrake(), useBrake);
      EXPECT_EQ(limitRead.getSpeedRpm(), 400u);
      CMsgUMSPositionSetMinWindowTime minTime("UMS_Top", 9000, useBrake);
      CMsgUMSPositionSetMinWindowTime minTimeRead;
      vyxtest::readInForm(form, vyxtest::writeInForm(form, minTime), minTimeRead);
      EXPECT_EQ(minTimeRead.isUseBrake(), useBrake);
      EXPECT_EQ(minTimeRead.getMinTimeUs(), 9000u);
    }
  }
}

TEST(DriveCommandMessages, ARegistrationReadFromAStreamHasNoReceiverList) {
  // Any address will do: the message only carries it.
  int somewhere = 0;
  auto* handle = reinterpret_cast<UMSI::CWindow2ReceiverList*>(&somewhere);
  CMsgUMSPositionRegisterWindow registration("UMS_Top", true, handle);
  EXPECT_EQ(registration.getReceiverList(), handle);
  for (auto form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml}) {
    CMsgUMSPositionRegisterWindow read;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, registration), read);
    EXPECT_EQ(read.getWindowName(), "UMS_Top");
    EXPECT_TRUE(read.isAdd());
    EXPECT_EQ(read.getReceiverList(), nullptr);
  }
}

struct SPool {
  std::uint16_t capacity;
  std::uint16_t expected;
};

TEST(DriveCommandMessages, EachClassHasThePoolOfItsCapacity) {
  for (const SPool p : {SPool{CMsgUMSMoveToWindow::getPool().getCapacity(), 8},
                        SPool{CMsgUMSResult::getPool().getCapacity(), 24},
                        SPool{CMsgUMSPositionSetMaxSpeed::getPool().getCapacity(), 32},
                        SPool{CMsgUMSPositionAdjustWindowSize::getPool().getCapacity(), 8},
                        SPool{CMsgUMSOverCurrentControl::getPool().getCapacity(), 8},
                        SPool{CMsgUMSPositionRegisterWindow::getPool().getCapacity(), 120},
                        SPool{UMSI::CMsgUMSDriveState::getPool().getCapacity(), 32}}) {
    EXPECT_EQ(p.capacity, p.expected);
  }
}

// ---- sending ----

class CRequests final : public CMsgUMSMoveToWindow::CMsgUMSMoveToWindowReceiver {
 public:
  void onCMsgUMSMoveToWindow(CMsgUMSMoveToWindow& m) override {
    log.add(std::to_string(m.getSequenceNumber()) + " '" + m.getWindowName() + "' " + (m.isSoftStop() ? "soft " : "") +
            std::to_string(m.getDirection()) + " " + std::to_string(m.getRotations()) + " " +
            std::to_string(m.getSpeed()));
  }
  vyxtest::CStringLog log;
};

class CResults final : public CMsgUMSResult::CMsgUMSResultReceiver {
 public:
  void onCMsgUMSResult(CMsgUMSResult& m) override {
    log.add(std::to_string(m.getId()) + " " + std::to_string(m.getState()) + " " + std::to_string(m.getReason()));
  }
  vyxtest::CStringLog log;
};

struct CRequester {
  CMsgUMSMoveToWindow::CMsgUMSMoveToWindowSender moves;
  CMsgUMSResult::CMsgUMSResultSender results;
  CMsgUMSPositionAdjustWindowSize::CMsgUMSPositionAdjustWindowSizeSender adjust;
};

class DriveCommandSending : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    control = &thread("USC", 14);
    drive = &thread("UMS", 13);
    requester = makeOn<CRequester>(*control);
    requests = makeOn<CRequests>(*drive);
    first = makeOn<CResults>(*control);
    second = makeOn<CResults>(*control);
  }
  void TearDown() override {
    control->run([this] {
      requester.reset();
      first.reset();
      second.reset();
    });
    drive->run([this] { requests.reset(); });
    ChannelRuntime::TearDown();
  }

  vyxtest::CRunner* control = nullptr;
  vyxtest::CRunner* drive = nullptr;
  std::unique_ptr<CRequester> requester;
  std::unique_ptr<CRequests> requests;
  std::unique_ptr<CResults> first;
  std::unique_ptr<CResults> second;
};

TEST_F(DriveCommandSending, TheThreeMoveFormsFillTheFieldsOfTheirTable) {
  std::vector<std::uint32_t> ids;
  control->run([&] {
    ids.push_back(requester->moves.send("UMS_Top", false, -1, 2, 500));
    ids.push_back(requester->moves.send("UMS_Down", false, 300));
    ids.push_back(requester->moves.send("", 800));
  });
  EXPECT_EQ(requests->log.entries(),
            (std::vector<std::string>{std::to_string(ids[0]) + " 'UMS_Top' -1 2 500",
                                      std::to_string(ids[1]) + " 'UMS_Down' 0 0 300",
                                      std::to_string(ids[2]) + " '' soft 1 0 800"}));
  EXPECT_LT(ids[0], ids[1]);
  EXPECT_LT(ids[1], ids[2]);
}

TEST_F(DriveCommandSending, EveryResultReachesEveryRequesterWhichTellsItsOwnByTheId) {
  std::uint32_t firstId = 0;
  std::uint32_t secondId = 0;
  control->run([&] {
    firstId = requester->moves.send("UMS_Top", 500);
    secondId = requester->moves.send("UMS_Down", 500);
  });
  drive->run([&] {
    CMsgUMSResult::CMsgUMSResultSender results;
    results.send(static_cast<std::int32_t>(firstId), -1, 0, 3);
    results.send(static_cast<std::int32_t>(secondId), 1, 1, 0);
  });
  const std::vector<std::string> expected = {std::to_string(firstId) + " -1 3", std::to_string(secondId) + " 1 0"};
  EXPECT_EQ(first->log.entries(), expected);
  EXPECT_EQ(second->log.entries(), expected);
}

TEST_F(DriveCommandSending, AWindowSizeAdjustmentIsSentAndReachesNobody) {
  bool taken = true;
  control->run([&] {
    EXPECT_NE(requester->adjust.send(new CMsgUMSPositionAdjustWindowSize("UMS_Top", 1, 2), nullptr, &taken), 0u);
  });
  EXPECT_FALSE(taken);
  EXPECT_EQ(CMsgUMSPositionAdjustWindowSize::getReceiverCount(), 0u);
  EXPECT_EQ(CMsgUMSPositionAdjustWindowSize::getSenderCount(), 1u);
}

}  // namespace
}  // namespace drive_command_msgs_test
