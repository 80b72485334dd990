// The message factory: creation by class name from the pool or the global
// allocation, replacement of creators, unknown names, and the registry
// taken and put back.
#include "core/msgi/msg_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/msgi/msg_value.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace msg_factory_test {
namespace {

using MSGI::CMsgValue;
using MSGI::IMsgFactory;

// Both creators ignore the pool flag and use the global allocation. The name they give the message
// tells which of them ran.
MSGI::IMessage* makeOther(bool) { return new CMsgValue("other", 7.0); }
MSGI::IMessage* makeNamed(bool) { return new CMsgValue("named", 1.0); }

class MessageFactory : public ::testing::Test {
 protected:
  // The factory is one object for the whole process and some tests replace this creator, so it is
  // registered again both before and after each test.
  void SetUp() override { CMsgValue::registerCreator(); }
  void TearDown() override { CMsgValue::registerCreator(); }
};

TEST_F(MessageFactory, CreatesAnEmptyPooledMessageByClassName) {
  const std::int32_t inPool = CMsgValue::getUsedCount();
  MSGI::IMessage* message = IMsgFactory::instance().create("CMsgValue");
  ASSERT_NE(message, nullptr);
  EXPECT_STREQ(message->getClassName(), "CMsgValue");
  EXPECT_TRUE(message->isPooled());
  // A new message has no references. Taking one and releasing it is what returns it to the pool,
  // as the count below shows.
  EXPECT_EQ(message->getRefCount(), 0);
  EXPECT_EQ(CMsgValue::getUsedCount(), inPool + 1);
  message->addRef();
  message->release();
  EXPECT_EQ(CMsgValue::getUsedCount(), inPool);
}

TEST_F(MessageFactory, NotPooledFaceTakesTheGlobalAllocation) {
  const std::int32_t inPool = CMsgValue::getUsedCount();
  MSGI::IMessage* message = IMsgFactory::notPooledInstance().create("CMsgValue");
  ASSERT_NE(message, nullptr);
  EXPECT_FALSE(message->isPooled());
  // The class's creator is the same one, but this face has it leave the pool alone, so the count
  // does not move.
  EXPECT_EQ(CMsgValue::getUsedCount(), inPool);
  message->addRef();
  message->release();
  EXPECT_EQ(CMsgValue::getUsedCount(), inPool);
}

TEST_F(MessageFactory, LaterRegistrationReplacesTheEarlierOne) {
  IMsgFactory::instance().registerCreator("CMsgValue", &makeOther);
  auto* message = static_cast<CMsgValue*>(IMsgFactory::instance().create("CMsgValue"));
  EXPECT_EQ(message->Name, "other");
  message->addRef();
  message->release();
}

TEST_F(MessageFactory, FindCreatorOfAnUnknownNameAnswersNullSilently) {
  vyxtest::CTraceCapture capture;
  EXPECT_EQ(IMsgFactory::instance().findCreator("CMsgNoSuch"), nullptr);
  // The lookup returns the registered function itself and creates no message.
  EXPECT_EQ(IMsgFactory::instance().findCreator("CMsgValue"), &CMsgValue::createMessage);
  EXPECT_TRUE(capture.lines.empty());
}

TEST_F(MessageFactory, CreatingAnUnknownNameIsTracedAndStops) {
  vyxtest::CTraceCapture capture;
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IMsgFactory::instance().create("CMsgNoSuch"); }),
            "msgi/defaultconfig/imsgfactory");
  // An unknown name is traced once, then the assertion follows; findCreator for the same name does
  // neither.
  ASSERT_EQ(capture.lines.size(), 1u);
  EXPECT_EQ(capture.lines[0],
            "MSGI/Error/Default> MSGI::IMsgFactory: no class creator registered for class: "
            "CMsgNoSuch");
}

TEST_F(MessageFactory, ARegistryPutBackForgetsWhatWasRegisteredSinceAndKeepsWhatItHeld) {
  IMsgFactory& factory = IMsgFactory::instance();
  // Held by value, so the registrations below cannot change it.
  const IMsgFactory::TCreators taken = factory.getCreators();
  ASSERT_EQ(taken.at("CMsgValue"), &CMsgValue::createMessage);
  const std::vector<std::string> names = factory.getClassNames();
  // One name is new and one replaces a creator, so putting the registry back has to remove the
  // first and restore the second. Merely adding the old entries again would leave the new name
  // behind.
  factory.registerCreator("CMsgRegisteredSince", &makeNamed);
  factory.registerCreator("CMsgValue", &makeOther);
  ASSERT_EQ(factory.findCreator("CMsgRegisteredSince"), &makeNamed);

  factory.setCreators(taken);
  EXPECT_EQ(factory.findCreator("CMsgRegisteredSince"), nullptr) << "registered since: forgotten";
  EXPECT_EQ(factory.findCreator("CMsgValue"), &CMsgValue::createMessage) << "replaced since: the earlier again";
  EXPECT_EQ(factory.getClassNames(), names);
  auto* message = static_cast<CMsgValue*>(factory.create("CMsgValue"));
  EXPECT_EQ(message->Name, "");
  message->addRef();
  message->release();
}

}  // namespace
}  // namespace msg_factory_test
