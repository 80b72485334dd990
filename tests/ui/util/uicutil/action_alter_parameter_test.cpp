#include "ui/util/uicutil/action_alter_parameter.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "support/assertion_catcher.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"

namespace action_alter_parameter_test {
namespace {

using UICUtil::CUIActionAlterParameterFactory;

constexpr std::int32_t kBool = PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED;
constexpr std::int32_t kLong = PARI::VYX_DISPLAY_BRIGHTNESS;  // 75
constexpr std::int32_t kFloat = PARI::EBY_THREAD_TENSION;

class UIActionAlterParameter : public uicutiltest::CBoxRuntime {
 protected:
  // A long value published in TEMP with limits min … 100.
  static void publish(std::int32_t id, std::int32_t value, std::int32_t min = 10) {
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{50}));
    parameter->setMin(new PARI::CVariant(min));
    parameter->setMax(new PARI::CVariant(std::int32_t{100}));
    parameter->setTemp(new PARI::CVariant(value));
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  // Runs the job on the screen thread and answers the change requests that
  // reached the ids, as "id=value" in arrival order per id.
  std::vector<std::string> requestsOf(const std::vector<std::int32_t>& ids, const std::function<void()>& job) {
    std::vector<std::unique_ptr<uicutiltest::CChangeRequests>> receivers;
    ui_->run([&] {
      for (std::int32_t id : ids) receivers.push_back(std::make_unique<uicutiltest::CChangeRequests>(id));
    });
    ui_->run(job);
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    ui_->run([&] {
      for (const auto& receiver : receivers) {
        for (const auto& request : receiver->requests) seen.push_back(text(request));
      }
      receivers.clear();
    });
    return seen;
  }
  static std::string text(const PARI::TParameterConstPtr& request) {
    const PARI::CVariant* value = request->getValue(PARI::TEMP, true);
    std::string shown = std::to_string(request->getId()) + "=";
    if (value == nullptr) return shown + "none";
    switch (value->getType()) {
      case PARI::eVariantBool:
        return shown + (value->getBool() ? "true" : "false");
      case PARI::eVariantLong:
        return shown + std::to_string(value->getLong());
      default:
        return shown + std::to_string(value->getFloat());
    }
  }
};

// Runs one action as a widget would: created, initialised, clicked with the
// widget's value, then deinitialised and terminated.
template <class TAction>
void clickAlive(TAction* action, float value) {
  MMU::CRcPtr<TAction> held(action);
  action->create();
  action->initialize(UICI::CUIConfirmationTokenPtr());
  action->execute(value);
  action->deinitialize(UICI::CUIConfirmationTokenPtr());
  action->terminate();
}

TEST_F(UIActionAlterParameter, ChangeAndIncrementSendTheValueInTheParameterType) {
  publish(kLong, 12);
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 100);
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, 12, 0);
  struct Case {
    const char* what;
    std::function<void()> click;
    std::vector<std::string> expected;
  };
  CUIActionAlterParameterFactory factory;
  const std::array<Case, 13> cases{{
      {"bool from 0.0", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kBool), 0.0f); }, {"181=false"}},
      {"bool from -1.0", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kBool), -1.0f); }, {"181=false"}},
      {"bool from 0.5", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kBool), 0.5f); }, {"181=true"}},
      {"long from 2.9", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kLong), 2.9f); }, {"75=2"}},
      {"long from -2.9", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kLong), -2.9f); }, {"75=-2"}},
      {"float", [] { clickAlive(new UICUtil::CUIActionChangeParameter(kFloat), 2.5f); }, {"131=2.500000"}},
      {"fixed 3.0 whatever the widget passes",
       [] { clickAlive(new UICUtil::CUIActionChangeParameter(kLong, 3.0f), 7.0f); },
       {"75=3"}},
      {"factory change of a bool",
       [&] { MMU::CRcPtr<UICI::IUIAction>(factory.createActionChangeParameter(kBool, 3.0f))->execute(0.0f); },
       {"181=true"}},
      {"factory change of a long",
       [&] { MMU::CRcPtr<UICI::IUIAction>(factory.createActionChangeParameter(kLong, -2.9f))->execute(9.0f); },
       {"75=-2"}},
      {"only the second pair, its last value minus 5, not below the minimum",
       [&] {
         MMU::CRcPtr<UICI::IUIAction>(factory.createActionIncrementParameter(-1, 1.0f, kLong, -5.0f))->execute(0.0f);
       },
       {"75=10"}},
      {"at the maximum +1",
       [&] {
         MMU::CRcPtr<UICI::IUIAction>(
             factory.createActionIncrementParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 1.0f, -1, 0.0f))
             ->execute(0.0f);
       },
       {"133=100"}},
      {"a step of an id never published is dropped",
       [&] {
         MMU::CRcPtr<UICI::IUIAction>(factory.createActionIncrementParameter(kFloat, 1.0f, -1, 0.0f))->execute(0.0f);
       },
       {}},
      {"the incrementing action's fixed step from 12, as a float request",
       [] { clickAlive(new UICUtil::CUIActionIncrementParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_Y, -5.0f), 1.0f); },
       {"134=7.000000"}},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(requestsOf({kBool, kLong, kFloat, PARI::EBY_MODULE_CORRECTION_OFFSET_X,
                          PARI::EBY_MODULE_CORRECTION_OFFSET_Y},
                         c.click),
              c.expected)
        << c.what;
  }
}

TEST_F(UIActionAlterParameter, TwoPairsAreSentInTheirOrder) {
  publish(kLong, 40);
  publish(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 20);
  CUIActionAlterParameterFactory factory;
  std::vector<std::string> order;
  std::unique_ptr<uicutiltest::CChangeRequests> both;
  ui_->run([&] {
    both = std::make_unique<uicutiltest::CChangeRequests>(kLong);
    both->setParamFilter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, true);
    MMU::CRcPtr<UICI::IUIAction>(
        factory.createActionIncrementParameter(PARI::EBY_MODULE_CORRECTION_OFFSET_X, 3.0f, kLong, 1.0f))
        ->execute(0.0f);
  });
  oxf::VirtualClock::drain();
  ui_->run([&] {
    for (const auto& request : both->requests) order.push_back(text(request));
    both.reset();
  });
  EXPECT_EQ(order, (std::vector<std::string>{"133=23", "75=41"}));
}

TEST_F(UIActionAlterParameter, AClickIsIgnoredOutsideTheLifeCycle) {
  UICUtil::CUIActionChangeParameter* action = nullptr;
  MMU::CRcPtr<UICUtil::CUIActionChangeParameter> held;
  ui_->run([&] {
    action = new UICUtil::CUIActionChangeParameter(kLong);
    held = MMU::CRcPtr<UICUtil::CUIActionChangeParameter>(action);
  });
  EXPECT_EQ(requestsOf({kLong}, [&] { action->execute(4.0f); }), std::vector<std::string>{"75=4"})
      << "active from construction";
  ui_->run([&] { EXPECT_TRUE(action->create()); });
  EXPECT_TRUE(requestsOf({kLong}, [&] { action->execute(5.0f); }).empty()) << "a click before initialize";
  ui_->run([&] { action->initialize(UICI::CUIConfirmationTokenPtr()); });
  EXPECT_EQ(requestsOf({kLong}, [&] { action->execute(6.0f); }), std::vector<std::string>{"75=6"});
  ui_->run([&] { action->deinitialize(UICI::CUIConfirmationTokenPtr()); });
  EXPECT_TRUE(requestsOf({kLong}, [&] { action->execute(7.0f); }).empty()) << "a click after deinitialize";
  ui_->run([&] {
    EXPECT_EQ(action->getRefCount(), 2) << "create took a reference";
    action->terminate();
    EXPECT_EQ(action->getRefCount(), 1);
    held = {};
  });
}

TEST_F(UIActionAlterParameter, EditOpensTheEditorOnTheIdAndSendsOnlyWhatIsConfirmed) {
  // Id -1 opens nothing.
  EXPECT_TRUE(requestsOf({kLong}, [] {
                MMU::CRcPtr<UICI::IUIAction>(new UICUtil::CUIActionEditParameter(-1))->execute(0.0f);
              }).empty());
  EXPECT_TRUE(factory_->calls.empty());

  // A never-published id: an empty parameter of the id; confirmed untouched
  // it is sent as it is.
  std::optional<std::int32_t> editedId;
  bool hadValue = true;
  factory_->scripts.push_back([&](UICUtil::IUIWinMsgBox& box) {
    editedId = box.getBoxParameter()->getId();
    const PARI::CVariant* value = box.getBoxParameter()->getValue(PARI::TEMP, true);
    hadValue = value != nullptr && !value->isNull();
    uicutiltest::press(box, 1);
  });
  EXPECT_TRUE(requestsOf({kLong}, [] {
                MMU::CRcPtr<UICI::IUIAction>(new UICUtil::CUIActionEditParameter(kLong))->execute(0.0f);
              }).empty())
      << "cancelled";
  ASSERT_EQ(factory_->calls.size(), 1u);
  EXPECT_EQ(factory_->calls[0].type, 5);
  EXPECT_EQ(factory_->calls[0].text, "");
  EXPECT_EQ(editedId, kLong);
  EXPECT_FALSE(hadValue);

  publish(kLong, 30);
  factory_->scripts.push_back([](UICUtil::IUIWinMsgBox& box) {
    box.getTextModel()->setReplaceOnInput();
    box.getTextModel()->addText("42");
    uicutiltest::press(box, 0);
  });
  EXPECT_EQ(requestsOf({kLong}, [] {
              MMU::CRcPtr<UICI::IUIAction>(new UICUtil::CUIActionEditParameter(kLong))->execute(0.0f);
            }),
            std::vector<std::string>{"75=42"});
  EXPECT_EQ(PARI::getLastParameterChanged(kLong)->getValue(PARI::TEMP, false)->getLong(), 30)
      << "the published value is not changed";
}

TEST_F(UIActionAlterParameter, ARequestOfAnotherTypeIsAnAssertionFailure) {
  // A vector and an id the catalogue does not hold.
  ui_->run([] {
    for (const std::int32_t id : {PARI::TR_UMS_SPEED, 0}) {
      UICUtil::CUIActionChangeParameter action(id, 1.0f);
      EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)action.createParameter(1.0f); }),
                "uicutil/defaultconfig/cuiactionalterparameter")
          << id;
    }
  });
}

}  // namespace
}  // namespace action_alter_parameter_test
