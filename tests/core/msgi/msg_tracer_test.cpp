// The send and receive lines of a traced channel.
#include "core/msgi/msg_tracer.h"

#include <gtest/gtest.h>

#include "channel_fixture.h"
#include "core/msgi/msg_value.h"

namespace msg_tracer_test {
namespace {

using MSGI::CMsgValue;

// Sends one "speed" message through the CMsgValue channel between a sender and a receiver built on
// the same thread, then compares the captured lines with the expected text. The fixture starts
// delivery after both ends exist, raises the trace level only on request, and keeps the number
// that send answers. Both traced lines carry that number, so the tests build their expected text
// from it after the send.
class CQuiet final : public CMsgValue::CMsgValueReceiver {
 public:
  void onMessage(CMsgValue&) override {}
};

class CSpeedSender final : public CMsgValue::CMsgValueSender {};

class MessageTrace : public vyxtest::ChannelRuntime {
 protected:
  void sendSpeed(bool traced) {
    auto& t = thread("T", 10);
    receiver = makeOn<CQuiet>(t);
    sender = makeOn<CSpeedSender>(t);
    MSGI::startMessageDelivery();
    if (traced) CMsgValue::channel().getTraceSource().setLevel(TCSI::eTraceInfo);
    t.run([&] { number = sender->send("speed", 2.5); });
    // The channel's trace source is reached through a static call and outlives the fixture, so a
    // raised level would carry over into later tests.
    CMsgValue::channel().getTraceSource().resetLevel();
  }
  vyxtest::CLineCapture lines;
  std::unique_ptr<CQuiet> receiver;
  std::unique_ptr<CSpeedSender> sender;
  std::uint32_t number = 0;
};

TEST_F(MessageTrace, SendLineShowsSenderAndAttributes) {
  sendSpeed(true);
  const std::string expected = std::to_string(number) +
                               " >>> class msg_tracer_test::(anonymous namespace)::CSpeedSender: CMsgValue  "
                               "Name=\"speed\"  Value=2.500000e+000";
  const auto all = lines.lines();
  const bool found = std::any_of(all.begin(), all.end(), [&](const std::string& l) {
    // A match at position 0 makes this a prefix test, so text after the attributes is allowed.
    return l.rfind("CMsgValue/Info/Out> " + expected, 0) == 0;
  });
  EXPECT_TRUE(found) << (all.empty() ? "" : all[0]);
}

TEST_F(MessageTrace, ReceiveLineShowsReceiverAndProcessingTime) {
  sendSpeed(true);
  const std::string head = "CMsgValue/Info/In> " + std::to_string(number) +
                           "     class msg_tracer_test::(anonymous namespace)::CQuiet: processed after ";
  const auto all = lines.lines();
  const bool found = std::any_of(all.begin(), all.end(), [&](const std::string& l) {
    // The suffix " microseconds" is 13 characters long; requiring more than head plus 13 leaves at
    // least one character for the measured time.
    return l.rfind(head, 0) == 0 && l.size() > head.size() + 13 &&
           l.compare(l.size() - 13, 13, " microseconds") == 0;
  });
  EXPECT_TRUE(found) << (all.empty() ? "" : all.back());
}

TEST_F(MessageTrace, ChannelAtItsDefaultLevelWritesNoLines) {
  sendSpeed(false);
  for (const std::string& line : lines.lines()) EXPECT_EQ(line.find("CMsgValue"), std::string::npos) << line;
}

}  // namespace
}  // namespace msg_tracer_test
