// The touch calibration's messages: each reaches every receiver of its
// channel, the point and the result keep what the last one delivered carried,
// and all three stream their attributes and are made by the factory by name.
#include "machine/pdci/calibration_msgs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/pdci/pdci_statics.h"
#include "support/factory_made.h"
#include "support/stream_forms.h"
#include "support/string_log.h"

namespace calibration_msgs_test {
namespace {

using PDCI::CMsgPDCCalibrationDone;
using PDCI::CMsgPDCCalibrationResult;
using PDCI::CMsgPDCSetCalibrationPoint;
using Lines = std::vector<std::string>;

// Notes what each of the three channels delivered to it.
class CCalibrationLog final : public CMsgPDCSetCalibrationPoint::Receiver,
                              public CMsgPDCCalibrationDone::Receiver,
                              public CMsgPDCCalibrationResult::Receiver {
 public:
  // The three overloads write to one log, so the order of deliveries is kept across the channels
  // and not just within one.
  void onMessage(CMsgPDCSetCalibrationPoint& m) override {
    note("point " + std::to_string(m.getPositionX()) + " " + std::to_string(m.getPositionY()));
  }
  // This message is noted by its arrival alone; no attribute of it is read.
  void onMessage(CMsgPDCCalibrationDone&) override { note("done"); }
  void onMessage(CMsgPDCCalibrationResult& m) override {
    note("result " + std::to_string(m.getMsgId()) + " " + (m.getResult() ? "true" : "false"));
  }
  Lines take() { return log_.take(); }

 private:
  void note(const std::string& line) { log_.add(line); }
  vyxtest::CStringLog log_;
};

class CalibrationMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last values are static and outlive a test. Forgetting them here lets a test expect zeros
    // at its start, whichever ran before it; TearDown does the same for those that follow.
    PDCI::detail::forgetLastCalibration();
    MSGI::startMessageDelivery();
    tester_ = &thread("TESTER", 15);
  }
  void TearDown() override {
    PDCI::detail::forgetLastCalibration();
    ChannelRuntime::TearDown();
  }

  vyxtest::CRunner* tester_ = nullptr;
};

TEST_F(CalibrationMessages, EachReachesItsReceiversAndThePointAndResultKeepTheirLastValues) {
  // These are the values after forgetting, read before anything is sent, so the later ones can
  // only come from deliveries.
  EXPECT_EQ(CMsgPDCSetCalibrationPoint::getLastPositionX(), 0);
  EXPECT_EQ(CMsgPDCSetCalibrationPoint::getLastPositionY(), 0);
  EXPECT_EQ(CMsgPDCCalibrationResult::getLastMsgId(), 0);
  EXPECT_FALSE(CMsgPDCCalibrationResult::getLastResult());
  auto log = makeOn<CCalibrationLog>(*tester_);
  // The senders are made and used on the thread that also owns the log. The log is read without a
  // drain afterwards, so the test relies on the deliveries being done when run returns.
  tester_->run([] {
    CMsgPDCSetCalibrationPoint::CMsgPDCSetCalibrationPointSender points;
    CMsgPDCCalibrationDone::CMsgPDCCalibrationDoneSender done;
    CMsgPDCCalibrationResult::CMsgPDCCalibrationResultSender results;
    (void)points.send(40, 40);
    (void)points.send(440, 136);
    (void)done.send();
    (void)results.send(7, true);
    (void)results.send(9, false);
  });
  EXPECT_EQ(log->take(), (Lines{"point 40 40", "point 440 136", "done", "result 7 true", "result 9 false"}));
  // The second point replaces the first: 440 and 136 remain, not 40 and 40.
  EXPECT_EQ(CMsgPDCSetCalibrationPoint::getLastPositionX(), 440);
  EXPECT_EQ(CMsgPDCSetCalibrationPoint::getLastPositionY(), 136);
  EXPECT_EQ(CMsgPDCCalibrationResult::getLastMsgId(), 9);
  EXPECT_FALSE(CMsgPDCCalibrationResult::getLastResult());
  // The result false above equals the value after forgetting, so it alone would not show that the
  // flag is kept. Sending 11 with true makes both values change.
  tester_->run([] { (void)CMsgPDCCalibrationResult::CMsgPDCCalibrationResultSender().send(11, true); });
  EXPECT_EQ(CMsgPDCCalibrationResult::getLastMsgId(), 11);
  EXPECT_TRUE(CMsgPDCCalibrationResult::getLastResult());
  // Destroyed on the thread it was made on, while that thread still runs; leaving it to the end of
  // the test would destroy it on the test's own thread.
  tester_->run([&] { log.reset(); });
}

TEST_F(CalibrationMessages, TheyStreamTheirAttributesInOrderAndTheFactoryMakesThem) {
  // These messages are made but never sent, so the streaming is tested without any channel or last
  // value taking part.
  CMsgPDCSetCalibrationPoint point(440, 136);
  CMsgPDCCalibrationResult result(7, true);
  // The order of the attributes is read from the tags of the XML form. The byte stream is covered
  // by the round trip below.
  const std::string pointText = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, point);
  const std::string resultText = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, result);
  ASSERT_NE(pointText.find("<PositionX>"), std::string::npos) << pointText;
  EXPECT_LT(pointText.find("<PositionX>"), pointText.find("<PositionY>")) << pointText;
  ASSERT_NE(resultText.find("<MsgId>"), std::string::npos) << resultText;
  EXPECT_LT(resultText.find("<MsgId>"), resultText.find("<Result>")) << resultText;
  // Both forms are written and read back into fresh messages, so a form whose writer and reader
  // disagree on order or width shows up as a wrong value or a state other than eStateOk.
  for (const auto form : {vyxtest::EStreamForm::eAttributeXml, vyxtest::EStreamForm::eByteStream}) {
    CMsgPDCSetCalibrationPoint pointBack;
    CMsgPDCCalibrationResult resultBack;
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, point), pointBack), SERI::eStateOk);
    EXPECT_EQ(vyxtest::readInForm(form, vyxtest::writeInForm(form, result), resultBack), SERI::eStateOk);
    EXPECT_EQ(pointBack.getPositionX(), 440);
    EXPECT_EQ(pointBack.getPositionY(), 136);
    EXPECT_EQ(resultBack.getMsgId(), 7);
    EXPECT_TRUE(resultBack.getResult());
  }
  // The factory finds a message by its name only once it is registered, so this precedes the
  // check. The check includes the done message, which takes no part in the round trip above.
  PDCI::registerMessages();
  vyxtest::expectFactoryMakes({"CMsgPDCSetCalibrationPoint", "CMsgPDCCalibrationDone", "CMsgPDCCalibrationResult"});
}

}  // namespace
}  // namespace calibration_msgs_test
