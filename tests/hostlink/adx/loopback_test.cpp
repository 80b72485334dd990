// The data exchange behind the real serial protocol, with the test as the
// host at the far end of the byte channel: requests and replies travel as
// protocol frames of port 4.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adx_fixture.h"
#include "hostlink/spds/spd_trace.h"
// After the trace source it uses.
#include "hostlink/spds/spd_fixture.h"
#include "system/sym/manager_slot.h"

namespace loopback_test {
namespace {

using vyxtest::CAdxMessage;
using vyxtest::CFrame;
using vyxtest::CRunner;
using vyxtest::SpdRuntime;
using vyxtest::adxFrame;
using vyxtest::frameBytes;
using vyxtest::parseFrame;
using vyxtest::request;
using vyxtest::u32;

class Loopback : public SpdRuntime {
 protected:
  void SetUp() override {
    SpdRuntime::SetUp();
    SYM::TManagerSlot<SPDI::ISerialProtokollMGR>::keep(manager_.get(), "test/loopback");
    ADX::getTraceSource().setLevel(TCSI::eTraceInfo);
    ASSERT_TRUE(adxThread_.start());
    runner_ = std::make_unique<CRunner>(&adxThread_);
    // Without a bus client: channel receivers need the thread manager.
    runner_->run([this] { service_ = std::make_unique<ADX::CService>(nullptr, &adxThread_); });
    service_->start();
    connect();
  }
  void TearDown() override {
    runner_->run([this] { service_.reset(); });
    runner_.reset();
    adxThread_.end();
    ADX::getTraceSource().resetLevel();
    SpdRuntime::TearDown();
  }
  // The host sends the bytes as one message of port 4; the messages the
  // machine sent back on port 4.
  std::vector<CAdxMessage> exchange(const std::string& bytes) {
    host_.clearSent();
    feed(frameBytes(ADX::kDataExchangePort, 1, bytes));
    oxf::VirtualClock::advance(20);
    std::vector<CAdxMessage> replies;
    std::string joined;
    for (const CFrame& f : sentFrames(host_)) {
      if (f.port != ADX::kDataExchangePort) continue;
      joined += f.payload;
      if (!f.last) continue;
      replies.push_back(parseFrame(joined));
      joined.clear();
    }
    return replies;
  }

  oxf::OMThread adxThread_{"ADX"};
  std::unique_ptr<CRunner> runner_;
  std::unique_ptr<ADX::CService> service_;
};

TEST_F(Loopback, TheHostGetsItsRepliesAsFramesOfPort4) {
  std::vector<CAdxMessage> replies = exchange(adxFrame(request("GetMachineMode")));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].name, "MachineMode");
  EXPECT_EQ(replies[0].tag("Mode"), "ProductionTest");

  // A frame longer than its message is refused at once (code 5); the next
  // one is served.
  std::string cut = adxFrame(request("GetMachineMode"));
  cut.resize(cut.size() - 3);
  replies = exchange(cut);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].name, "Status");
  EXPECT_EQ(replies[0].tag("Result"), "false");
  EXPECT_EQ(replies[0].tag("Message"), u32(5));
  EXPECT_TRUE(traced("CADXInputStream::readNextMessage: the frame's payload length 22 exceeds the 19 bytes "
                     "received; the message is dropped."));
  replies = exchange(adxFrame(request("ParameterRequest", {{"ParameterId", "\x03"}, {"Action", "remove"}})));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].name, "Status");
  EXPECT_EQ(replies[0].tag("Result"), "false");
  EXPECT_EQ(replies[0].tag("Message"), u32(5));
}

}  // namespace
}  // namespace loopback_test
