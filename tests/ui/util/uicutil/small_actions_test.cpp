/*
 * Checks two small actions. The sending action is given a message class name and a text, looks up
 * the class and reads the text on a press, and its message crosses the channel from the "UI"
 * runner to a receiver on "Params", which notes the scope. The selecting action sets a model
 * directly and needs no channel. The press helper covers the whole path, so the sending tests
 * compare only scopes and trace lines.
 */
#include "ui/util/uicutil/small_actions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "support/trace_capture.h"

namespace small_actions_test {
namespace {

using UICUtil::CUIActionSelectValue;
using UICUtil::CUIActionSendMsg;

// The reset orders that reach a receiver, by their scope.
class CResets final : public PARI::CMsgPARResetParameterToFactory::CMsgPARResetParameterToFactoryReceiver {
 public:
  void onMessage(PARI::CMsgPARResetParameterToFactory& message) override { scopes.push_back(message.getAppScope()); }
  std::vector<std::int32_t> scopes;
};

class UIActionSendMsg : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The action finds its message class by name, so the class has to be registered before the
    // first press.
    PARI::registerCMsgPARResetParameterToFactory();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
    receiver_ = &thread("Params", 12);
    // The receiver is made on the thread that is to get its messages, and it is taken down there
    // too, before the runtime ends.
    receiver_->run([&] { resets_ = std::make_unique<CResets>(); });
  }
  void TearDown() override {
    receiver_->run([&] { resets_.reset(); });
    ChannelRuntime::TearDown();
  }
  // What the receiver got from `presses` presses of an action of the class
  // and text, and what was traced.
  std::vector<std::int32_t> press(const std::string& className, const std::string& text, int presses,
                                  std::vector<std::string>* traced = nullptr) {
    // The capture starts before the action is made, so lines traced by its constructor would be
    // counted as well.
    vyxtest::CTraceCapture trace;
    ui_->run([&] {
      MMU::CRcPtr<UICI::IUIAction> action(new CUIActionSendMsg(className, text));
      for (int i = 0; i < presses; ++i) action->execute(0.0f);
    });
    // Nothing has reached the receiver for certain until the channel is drained, so scopes and
    // trace lines are read only afterwards.
    oxf::VirtualClock::drain();
    if (traced != nullptr) *traced = trace.lines;
    std::vector<std::int32_t> scopes;
    // The swap leaves the receiver's list empty for the next call.
    receiver_->run([&] { scopes.swap(resets_->scopes); });
    return scopes;
  }

  vyxtest::CRunner* ui_ = nullptr;
  vyxtest::CRunner* receiver_ = nullptr;
  std::unique_ptr<CResets> resets_;
};

TEST_F(UIActionSendMsg, SendsTheMessageReadFromItsTextAtEveryPress) {
  EXPECT_EQ(press("CMsgPARResetParameterToFactory", "<AppScope>12 </AppScope>", 2),
            (std::vector<std::int32_t>{12, 12}));
}

TEST_F(UIActionSendMsg, AnEmptyTextSendsTheClassDefaults) {
  EXPECT_EQ(press("CMsgPARResetParameterToFactory", "", 1), (std::vector<std::int32_t>{0}));
}

TEST_F(UIActionSendMsg, WindowDataThatDoesNotReadIsReportedAtEveryPressAndNothingIsSent) {
  struct Case {
    const char* className;
    const char* text;
    const char* line;
  };
  const std::array<Case, 2> cases{{
      {"CMsgNoSuchThing", "", "Unknown MsgName: CMsgNoSuchThing"},
      {"CMsgPARResetParameterToFactory", "<AppScope>12 </Other>",
       "Failed to load MsgContent: <OBJECT><AppScope>12 </Other></OBJECT>"},
  }};
  // Two presses must give exactly two reports: a report made once in the constructor, or only at
  // the first press, would fail the count.
  for (const Case& c : cases) {
    std::vector<std::string> traced;
    EXPECT_TRUE(press(c.className, c.text, 2, &traced).empty()) << c.className;
    std::size_t reported = 0;
    for (const std::string& line : traced) {
      if (line.find(c.line) != std::string::npos) ++reported;
    }
    EXPECT_EQ(reported, 2u) << c.line;
  }
}


TEST(UIActionSelectValue, SetsItsModelToItsValueAndDoesNothingWithoutOne) {
  auto* model = new UIF::CUIFDefaultValueModel;
  model->addRef();
  // The maximum is raised first so that 7 lies within the model's range.
  model->setMax(10.0f);
  {
    MMU::CRcPtr<UICI::IUIAction> action(new CUIActionSelectValue(model, 7.0f));
    action->execute(3.0f);
    EXPECT_EQ(model->getValue(), 7.0f) << "the press's own value plays no part";
    // One reference is the test's and one the action's; the action's goes at the end of this
    // block.
    EXPECT_EQ(model->getRefCount(), 2);
  }
  EXPECT_EQ(model->getRefCount(), 1) << "the action let its model go";
  model->release();
  MMU::CRcPtr<UICI::IUIAction> none(new CUIActionSelectValue(nullptr, 7.0f));
  none->execute(0.0f);
}

}  // namespace
}  // namespace small_actions_test
