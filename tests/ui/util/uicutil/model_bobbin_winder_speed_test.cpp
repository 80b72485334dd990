/*
 * Publishes and requests the activation parameter from its owner's thread and checks what the
 * model under test makes of it. Published values reach the model, and its listener records what
 * the model reads at that moment, so both the number of notifications and their values are
 * compared. The last published values are shared by the whole process, so the fixture forgets them
 * before and after each test. Calls that enable the model or change reference counts run on the
 * screen thread.
 */
#include "ui/util/uicutil/model_bobbin_winder_speed.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "param_owner.h"
#include "ui_model_fixture.h"

namespace model_bobbin_winder_speed_test {
namespace {

using UICUtil::CUIModelBobbinWinderSpeed;

// The values the model had at each of its notifications.
class CNotes final : public UIF::CUIFModelCB {
 public:
  explicit CNotes(UIF::CUIFValueModel& model) : model_(model) {}
  // Reads the model back inside the callback, so a notification sent before the new value is
  // stored would show up here as the old value.
  void onModelChanged() override { values.push_back(model_.getValue()); }
  std::vector<float> values;

 private:
  UIF::CUIFValueModel& model_;
};

class UIModelBobbinWinderSpeed : public uicutiltest::ScreenModelRuntime<CUIModelBobbinWinderSpeed> {
 protected:
  void SetUp() override {
    // Must come before the model is set up, so that a value published by an earlier test cannot
    // reach it.
    PARI::detail::forgetLastParameterValues();
    ScreenModelRuntime::SetUp();
    owner_ = std::make_unique<uicutiltest::CParamOwner>(thread("Params", 12),
                                                        std::initializer_list<std::int32_t>{});
    notes_ = std::make_unique<CNotes>(model_->getValueModel());
    model_->getValueModel().addCallback(notes_.get());
  }
  void TearDown() override {
    // The model was given a bare pointer to the listener, so the listener is taken off before
    // either goes away.
    model_->getValueModel().removeCallback(notes_.get());
    owner_.reset();
    ScreenModelRuntime::TearDown();
    PARI::detail::forgetLastParameterValues();
  }

  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  std::unique_ptr<CNotes> notes_;
};

TEST_F(UIModelBobbinWinderSpeed, FollowsTheActivationWhileEnabledAndNotifiesEveryPublication) {
  constexpr std::int32_t kActivated = PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED;
  struct Case {
    const char* what;
    bool enabled;
    std::function<void(uicutiltest::CParamOwner&)> act;
    std::vector<float> notes;
    float value;
  };
  const std::array<Case, 6> cases{{
      {"published true", true, [](auto& o) { o.publish(kActivated, true); }, {1.0f}, 1.0f},
      {"published true, then false", true,
       [](auto& o) {
         // Each publication gives its own note: 1 and then 0, not just the final state.
         o.publish(kActivated, true);
         o.publish(kActivated, false);
       },
       {1.0f, 0.0f},
       0.0f},
      {"published true twice notifies twice", true,
       [](auto& o) {
         o.publish(kActivated, true);
         o.publish(kActivated, true);
       },
       {1.0f, 1.0f},
       1.0f},
      {"disabled, published true", false, [](auto& o) { o.publish(kActivated, true); }, {}, 0.0f},
      {"a request while false was published notifies with false", true,
       [](auto& o) {
         // The request asks for true, yet the second note is 0: the model shows what was
         // published, not what was requested.
         o.publish(kActivated, false);
         o.request(kActivated, true);
       },
       {0.0f, 0.0f},
       0.0f},
      {"a request while nothing was published changes nothing", true,
       [](auto& o) {
         // Undoes the publication made at the start of the loop, so the request finds no published
         // value and gives no note.
         PARI::detail::forgetLastParameterValues();
         o.request(kActivated, true);
       },
       {},
       0.0f},
  }};
  for (const Case& c : cases) {
    PARI::detail::forgetLastParameterValues();
    // Every case starts enabled with false published, which brings the value back to 0 whatever
    // the case before left. The notes of this preparation are dropped before the case sets its own
    // enabled state.
    onScreen([&] { model_->enable(true); });
    owner_->publish(kActivated, false);
    notes_->values.clear();
    onScreen([&] { model_->enable(c.enabled); });
    c.act(*owner_);
    EXPECT_EQ(notes_->values, c.notes) << c.what;
    EXPECT_EQ(model_->getValue(), c.value) << c.what;
    EXPECT_EQ(model_->isActivated(), c.value == 1.0f) << c.what;
  }
}

TEST_F(UIModelBobbinWinderSpeed, OffersItsRangeAndTheParameterModelsOfTheWinderSpeed) {
  EXPECT_EQ(model_->getMin(), 0.0f);
  EXPECT_EQ(model_->getMax(), 1.0f);
  EXPECT_EQ(model_->getHandlerName(), std::string("CUIModelBobbinWinderSpeed"));
  ASSERT_NE(model_->getParameterModels(), nullptr);
  UICI::CUIParamAdapter* speed = nullptr;
  onScreen([&] {
    speed = model_->getParameterModels()->getParam(PARI::VYX_BOBBIN_WINDER_SPEED);
    // The reference holds the adapter until the second lookup, which must return the same object.
    // It is given back on the screen thread as well.
    speed->addRef();
  });
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed, model_->getParameterModels()->getParam(PARI::VYX_BOBBIN_WINDER_SPEED));
  onScreen([&] { speed->release(); });
}

}  // namespace
}  // namespace model_bobbin_winder_speed_test
