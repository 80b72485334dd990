// What the axis message families share: the conversions between mm and steps
// over the last state, the nullable positions in the stream forms, and the
// values kept at delivery, also when nobody receives the message.
#include "axes/feed/work_feed_messages.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "axes/ffxi/ffx_messages.h"
#include "axes/ffyi/ffy_messages.h"
#include "axes/npxi/npx_messages.h"
#include "axes/ufyi/ufy_messages.h"
#include "axes/axis_script_fixture.h"
#include "support/stream_forms.h"

namespace work_feed_messages_test {
namespace {

using vyxtest::EStreamForm;

// The fixture forgets the kept axis states before each test, so a test here starts without a last
// state and has to send the one its conversions need.
class AxisMessages : public vyxtest::AxisScripts {
 protected:
  // Makes a new sender for each call, which the fixture keeps to the end of the test. The caller
  // names the sender type; the argument types are deduced from the call.
  template <class TSender, class... Args>
  void sendOnAxis(Args... args) {
    auto& sender = onAxisMake<TSender>();
    // The job has run by the time onAxis returns, so capturing the sender and the arguments by
    // reference holds, and the values kept at delivery can be checked right after the call.
    onAxis([&] { (void)sender.send(args...); });
  }
};

// The mapping of the fabric feed X edge cases: 20 steps per mm around 0.
TEST_F(AxisMessages, FeedXConvertsOverTheLastStateRoundingHalfAwayFromZero) {
  using FFXI::CMsgFFXWorkFeedStateChanged;
  // Without a state there are no ranges to take a scale from, so both directions answer an empty
  // optional rather than 0.
  EXPECT_FALSE(CMsgFFXWorkFeedStateChanged::mmToSteps(1.0F));
  EXPECT_FALSE(CMsgFFXWorkFeedStateChanged::stepsToMm(1));
  // The position is null on purpose: the conversions need the ranges and the origins, not where
  // the axis stands. 200 steps over 10 mm give the 20 steps per mm.
  sendOnAxis<CMsgFFXWorkFeedStateChanged::CMsgFFXWorkFeedStateChangedSender>(std::optional<std::int32_t>(), -100, 100,
                                                                             -5.0F, 5.0F, 0, 0.0F);
  struct SCase {
    float mm;
    std::int32_t steps;
  };
  // 0.125 mm is 2.5 steps and becomes 3, and -2.5 becomes -3. 7.5 mm gives 150 although the range
  // ends at step 100.
  constexpr std::array kCases{SCase{1.25F, 25}, SCase{0.125F, 3}, SCase{-0.125F, -3}, SCase{7.5F, 150}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.mm);
    EXPECT_EQ(CMsgFFXWorkFeedStateChanged::mmToSteps(c.mm), c.steps) << "not clamped";
  }
  EXPECT_FLOAT_EQ(*CMsgFFXWorkFeedStateChanged::stepsToMm(30), 1.5F);
}

TEST_F(AxisMessages, NeedleXAddsTheStepOriginAfterRoundingAndKnowsNoEmptyRange) {
  using NPXI::CMsgNPXStateChanged;
  // 20 steps over 2 mm make 10 steps per mm, and step 100 lies at 0.5 mm.
  sendOnAxis<CMsgNPXStateChanged::CMsgNPXStateChangedSender>(std::optional<std::int32_t>(), -10, 10, -1.0F, 1.0F, 100,
                                                             0.5F);
  struct SCase {
    float mm;
    std::int32_t steps;
  };
  // 0.25 mm lies 0.25 mm below the origin: -2.5 steps round to -3, and 100 - 3 is 97. Adding the
  // origin before rounding would turn 97.5 into 98, so this case pins the order.
  constexpr std::array kCases{SCase{0.75F, 103}, SCase{0.25F, 97}, SCase{0.5F, 100}};
  for (const SCase& c : kCases) EXPECT_EQ(CMsgNPXStateChanged::convertMmToSteps(c.mm), c.steps) << c.mm;
  // The way back: (110 - 100) / 10 + 0.5 is 1.5 mm.
  EXPECT_FLOAT_EQ(*CMsgNPXStateChanged::convertStepsToMm(110), 1.5F);
  // An empty range in either unit answers no conversion in that direction.
  sendOnAxis<CMsgNPXStateChanged::CMsgNPXStateChangedSender>(std::optional<std::int32_t>(3), 10, 10, 1.0F, 1.0F, 0,
                                                             0.0F);
  // This state does carry a position, so the missing answers come from the ranges: 1 to 1 mm
  // leaves nothing to scale mm by, 10 to 10 nothing to scale steps by.
  EXPECT_FALSE(CMsgNPXStateChanged::convertMmToSteps(0.5F));
  EXPECT_FALSE(CMsgNPXStateChanged::convertStepsToMm(5));
}

TEST_F(AxisMessages, NullablePositionsTravelAsNullableValuesInEveryForm) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    // WorkFeedMm stays unset here and is the null that has to survive the round trip.
    FFYI::CMsgFFYWorkFeedStateChanged written;
    written.WorkFeedSteps = -7;
    written.WorkFeedMinMm = -2.5F;
    written.WorkFeedMappingStepOrg = 12;
    const std::string text = vyxtest::writeInForm(form, written);
    // Field names are looked for in the two XML forms alone; the byte stream is checked through
    // the values read back.
    if (form != EStreamForm::eByteStream) {
      EXPECT_NE(text.find("WorkFeedSteps"), std::string::npos);
      EXPECT_NE(text.find("WorkFeedMm"), std::string::npos) << "a null position is written too";
    }
    FFYI::CMsgFFYWorkFeedStateChanged read;
    // Set beforehand so that reading must clear it; a reader that skipped null values would leave
    // 3.0 standing.
    read.WorkFeedMm = 3.0;
    vyxtest::readInForm(form, text, read);
    EXPECT_EQ(read.WorkFeedSteps, -7);
    EXPECT_FALSE(read.WorkFeedMm) << "read back as null";
    EXPECT_FLOAT_EQ(read.WorkFeedMinMm, -2.5F);
    EXPECT_EQ(read.WorkFeedMappingStepOrg, 12);

    NPXI::CMsgNPXStateChanged npx;
    npx.MaxSteps = 40;
    NPXI::CMsgNPXStateChanged npxRead;
    // The same check for a position in steps: the 9 has to give way to the null that was written.
    npxRead.PositionSteps = 9;
    vyxtest::readInForm(form, vyxtest::writeInForm(form, npx), npxRead);
    EXPECT_FALSE(npxRead.PositionSteps);
    EXPECT_EQ(npxRead.MaxSteps, 40);
  }
}

// A sender's newest feed: while its message waits for the axis's thread, a
// newer feed changes what that message carries; once the axis took it, the
// next feed takes a message again. A message nobody took leaves no feed
// waiting, so the next one still goes.
TEST_F(AxisMessages, ANewestFeedReplacesTheOneWaitingAndOneNobodyTookLeavesNoneWaiting) {
  using FFYI::CMsgFFYSetWorkFeedMm;
  // The pool's used count shows how many messages are under way; comparing with this start value
  // keeps the test independent of messages already in use.
  const std::int32_t before = CMsgFFYSetWorkFeedMm::getPool().getUsedCount();
  auto& sender = onAxisMake<CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmSender>();
  // With no receiver the message goes straight back to the pool, and the sender must not go on
  // regarding it as waiting, or the later feeds would change a message that is never delivered.
  onAxis([&] { sender.sendNewest(1.0F); });
  EXPECT_EQ(CMsgFFYSetWorkFeedMm::getPool().getUsedCount(), before) << "no receiver: given back at once";
  auto& feeds = onAxisMake<vyxtest::TRequestLog<CMsgFFYSetWorkFeedMm>>(
      [](const CMsgFFYSetWorkFeedMm& m) { return "feed " + std::to_string(m.getFeedMm()); });
  std::int32_t waiting = 0;
  onAxis([&] {
    // The axis's thread takes its messages after this job.
    for (const float feed : {2.0F, 3.0F, 3.5F}) sender.sendNewest(feed);
    // Counted inside the job, while the axis thread is still busy and cannot have taken anything:
    // three feeds share one message.
    waiting = CMsgFFYSetWorkFeedMm::getPool().getUsedCount() - before;
  });
  EXPECT_EQ(waiting, 1);
  EXPECT_EQ(feeds.log.take(), std::vector<std::string>{"feed 3.500000"});
  // The earlier message has been taken, so this feed needs one of its own; changing the old one
  // would deliver nothing.
  onAxis([&] { sender.sendNewest(-1.25F); });
  EXPECT_EQ(feeds.log.take(), std::vector<std::string>{"feed -1.250000"});
  EXPECT_EQ(CMsgFFYSetWorkFeedMm::getPool().getUsedCount(), before);
}

TEST_F(AxisMessages, UpperFeedKeepsItsLastRequestsWithoutAReceiver) {
  using UFYI::CMsgUFYSetMaxTraversingRangeMm;
  using UFYI::CMsgUFYSetWorkFeedMm;
  using UFYI::CMsgUFYWorkFeedStateChanged;
  EXPECT_TRUE(CMsgUFYWorkFeedStateChanged::getLastMessage().isNull());
  EXPECT_FALSE(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm());
  // Makes sure that the values checked below were kept by the sending itself and not by a
  // receiver.
  EXPECT_EQ(CMsgUFYSetWorkFeedMm::getReceiverCount(), 0u);
  sendOnAxis<CMsgUFYSetWorkFeedMm::CMsgUFYSetWorkFeedMmSender>(2.5F);
  sendOnAxis<CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender>(-1.5F, 4.0F, 2.0F);
  EXPECT_FLOAT_EQ(CMsgUFYSetWorkFeedMm::getLastFeedMm(), 2.5F);
  float lower = 0.0F;
  float upper = 0.0F;
  CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRange(lower, upper);
  EXPECT_FLOAT_EQ(lower, -1.5F);
  EXPECT_FLOAT_EQ(upper, 4.0F);
  // The position is sent in both units and they agree: 16 steps over 2 mm are 8 per mm, so step 4
  // is 0.5 mm.
  sendOnAxis<CMsgUFYWorkFeedStateChanged::CMsgUFYWorkFeedStateChangedSender>(
      std::optional<std::int32_t>(4), std::optional<double>(0.5), -8, 8, -1.0F, 1.0F, 0, 0.0F);
  EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastWorkFeedMm(), 0.5);
  EXPECT_EQ(CMsgUFYWorkFeedStateChanged::getLastMessage()->getWorkFeedSteps(), 4);
}

TEST_F(AxisMessages, UpperFeedRangeRequestsStreamTheClassWideBounds) {
  using UFYI::CMsgUFYSetMaxTraversingRangeMm;
  sendOnAxis<CMsgUFYSetMaxTraversingRangeMm::CMsgUFYSetMaxTraversingRangeMmSender>(-3.0F, 6.0F, 1.0F);
  CMsgUFYSetMaxTraversingRangeMm other;
  // Sets a bound of this one message, which is separate from the class-wide bounds of -3 and 6
  // sent before.
  other.MaxTraversingRangeMmLowerBound = 9.0F;
  const std::string text = vyxtest::writeInForm(EStreamForm::eAttributeXml, other);
  EXPECT_NE(text.find("CurrentMaxTraversingRangeMmLowerBound"), std::string::npos);
  // Nothing put -3 into this message, so it can come only from the class-wide lower bound.
  EXPECT_NE(text.find("-3"), std::string::npos) << text;
  // Reading sets the class-wide bounds from the stream.
  CMsgUFYSetMaxTraversingRangeMm::forgetLast();
  CMsgUFYSetMaxTraversingRangeMm read;
  vyxtest::readInForm(EStreamForm::eAttributeXml, text, read);
  float lower = 0.0F;
  float upper = 0.0F;
  CMsgUFYSetMaxTraversingRangeMm::getCurrentMaxTraversingRange(lower, upper);
  EXPECT_FLOAT_EQ(lower, -3.0F);
  EXPECT_FLOAT_EQ(upper, 6.0F);
  // The message's own bound comes back as 9 beside the class-wide -3, so neither overwrites the
  // other in the stream.
  EXPECT_FLOAT_EQ(read.MaxTraversingRangeMmLowerBound, 9.0F);
}

}  // namespace
}  // namespace work_feed_messages_test
