// The regulator's interface package: the five classes are entered with the
// message factory; the too-fast warning carries no attribute in any stream
// form; a second range replaces the kept one, releasing the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/last_message.h"
#include "core/msgi/msg_factory.h"
#include "regulator/asli/asl_messages.h"
#include "regulator/asli/asl_sew_msgs.h"
#include "regulator/asli/asli_statics.h"
#include "support/stream_forms.h"

namespace asl_messages_test {
namespace {

using vyxtest::EStreamForm;

class RegulatorMessages : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::TLastMessage<ASLI::CMsgASLRange>::forget();
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    // The kept message must not outlive its pool.
    MSGI::TLastMessage<ASLI::CMsgASLRange>::forget();
    ChannelRuntime::TearDown();
  }
};

TEST_F(RegulatorMessages, TheFiveClassesAreMadeByName) {
  ASLI::registerMessages();
  for (const char* name :
       {"CMsgASLSew", "CMsgASLSewResult", "CMsgASLSetStitchLength", "CMsgASLFabricMovedTooFast", "CMsgASLRange"}) {
    SCOPED_TRACE(name);
    MSGI::IMessage* message = MSGI::IMsgFactory::instance().create(name);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message->getClassName(), name);
    message->addRef();
    message->release();
  }
}

TEST_F(RegulatorMessages, TheTooFastWarningCarriesNoAttribute) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    ASLI::CMsgASLFabricMovedTooFast message;
    const std::string text = vyxtest::writeInForm(form, message);
    ASLI::CMsgASLFabricMovedTooFast read;
    ASSERT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk);
    if (form != EStreamForm::eByteStream) {
      // The class's element (and, in the compact form, the frame) with nothing inside.
      const auto tags = std::count(text.begin(), text.end(), '<');
      EXPECT_EQ(tags, form == EStreamForm::eXmlenv ? 4 : 2) << text;
    }
  }
}

class CRegulatorSide final : public ASLI::CMsgASLRange::CMsgASLRangeSender {};

TEST_F(RegulatorMessages, ASecondRangeReplacesTheKeptOneAndReleasesIt) {
  vyxtest::CRunner& regulator = thread("REGULATOR", 12);
  auto side = makeOn<CRegulatorSide>(regulator);
  EXPECT_TRUE(ASLI::CMsgASLRange::getLastMessage().isNull());
  const std::int32_t before = ASLI::CMsgASLRange::getUsedCount();
  regulator.run([&] { (void)side->send(1000, 4000, 0.9F); });
  EXPECT_EQ(ASLI::CMsgASLRange::getUsedCount(), before + 1) << "the kept one";
  regulator.run([&] { (void)side->send(500, 3000, 0.02F); });
  EXPECT_EQ(ASLI::CMsgASLRange::getUsedCount(), before + 1) << "the first is released";
  const auto last = ASLI::CMsgASLRange::getLastMessage();
  ASSERT_FALSE(last.isNull());
  EXPECT_EQ(last->StitchLengthMin, 500U);
  EXPECT_EQ(last->StitchLengthMax, 3000U);
  EXPECT_FLOAT_EQ(last->StitchLengthResolution, 0.02F);
  regulator.run([&] { side.reset(); });
}

}  // namespace
}  // namespace asl_messages_test
