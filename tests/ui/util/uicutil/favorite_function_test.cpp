// The favourite-function key clicks the first button registered under the
// favourite id of the setting; hidden and disabled buttons ignore it, and a
// button's hide action takes all its registrations away.
#include "ui/util/uicutil/favorite_function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/widget_fixture.h"
#include "kit_screen.h"

namespace favorite_function_test {
namespace {

using UICUtil::CUIFavoriteFunction;
using uiftest::CTestModel;
using uiftest::CTestWidget;

class FavoriteFunction : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("UI", 10);
    onUI([this] {
      kit_ = std::make_unique<uicutiltest::TKitScreen<uiftest::CRecordingScreen>>();
    });
  }
  void TearDown() override {
    onUI([this] {
      registry_.reset();
      kit_.reset();
    });
    ChannelRuntime::TearDown();
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }
  // The registry over the favourite setting (none: not in the set).
  void makeRegistry(PARI::CVariant* favorite) {
    onUI([&] {
      PARI::CRwParamSet set;
      if (favorite != nullptr) set.addParameter(new PARI::CParameter(CUIFavoriteFunction::kFavoriteParameter, favorite));
      registry_ = std::make_unique<CUIFavoriteFunction>(set);
      ASSERT_TRUE(registry_->create());
    });
  }
  // A button on the screen, on a model of its own.
  CTestWidget* button(std::int16_t x) {
    CTestWidget* made = nullptr;
    onUI([&] {
      made = new CTestWidget(x, 10, 20, 20, new CTestModel);
      kit_->root().add(made);
    });
    return made;
  }
  static CTestModel& modelOf(CTestWidget* widget) { return *static_cast<CTestModel*>(widget->getModel()); }
  // How often the widget was pressed since the last asking.
  static int presses(CTestWidget* widget) {
    const std::vector<std::uint16_t> types = widget->types();
    widget->got.clear();
    return static_cast<int>(std::count(types.begin(), types.end(), peg::eMsgLButtonDown));
  }
  void runAction(UICI::IUIAction* action) {
    onUI([&] {
      MMU::CRcPtr<UICI::IUIAction> held(action);
      held->execute(0.0f);
    });
  }
  void pressTheKey() {
    onUI([] { CUIFavoriteFunction::getInvokeAction()->execute(0.0f); });
  }

  std::unique_ptr<CUIFavoriteFunction> registry_;

 private:
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<uicutiltest::TKitScreen<uiftest::CRecordingScreen>> kit_;
};

TEST_F(FavoriteFunction, TheSettingChoosesTheFavouriteIdAndNoNumberMeansFive) {
  struct SCase {
    const char* what;
    PARI::CVariant* value;
    std::int32_t id;
  };
  const std::vector<SCase> cases = {
      {"a long", new PARI::CVariant(3), 3},
      {"a float, truncated", new PARI::CVariant(9.7f), 9},
      {"a text", new PARI::CVariant("one"), 5},
      {"not in the set", nullptr, 5},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    makeRegistry(c.value);
    std::int32_t id = 0;
    onUI([&] { id = CUIFavoriteFunction::getFavoriteFunctionId(); });
    EXPECT_EQ(id, c.id);
    onUI([this] { registry_.reset(); });
  }
}

TEST_F(FavoriteFunction, TheKeyClicksTheFirstButtonRegisteredUnderTheId) {
  makeRegistry(new PARI::CVariant(3));
  CTestWidget* first = button(10);
  CTestWidget* second = button(40);
  CTestWidget* other = button(70);
  runAction(CUIFavoriteFunction::createActionRegisterWidget(1, other));
  runAction(CUIFavoriteFunction::createActionRegisterWidget(3, first));
  runAction(CUIFavoriteFunction::createActionRegisterWidget(3, second));
  pressTheKey();
  EXPECT_EQ(presses(first), 1);
  EXPECT_EQ(presses(second), 0);
  EXPECT_EQ(presses(other), 0);
}

TEST_F(FavoriteFunction, AHiddenOrDisabledButtonIgnoresTheKey) {
  makeRegistry(new PARI::CVariant(1));
  CTestWidget* widget = button(10);
  runAction(CUIFavoriteFunction::createActionRegisterWidget(1, widget));
  for (const bool enabled : {false, true}) {
    modelOf(widget).enabled = enabled;
    modelOf(widget).visible = !enabled;
    pressTheKey();
    EXPECT_EQ(presses(widget), 0) << enabled;
  }
  modelOf(widget).visible = true;
  pressTheKey();
  EXPECT_EQ(presses(widget), 1);
}

TEST_F(FavoriteFunction, AfterItsHideActionAButtonRegisteredTwiceIsNoLongerReached) {
  makeRegistry(nullptr);
  CTestWidget* widget = button(10);
  runAction(CUIFavoriteFunction::createActionRegisterWidget(5, widget));
  runAction(CUIFavoriteFunction::createActionRegisterWidget(5, widget));
  pressTheKey();
  EXPECT_EQ(presses(widget), 1);
  runAction(CUIFavoriteFunction::createActionUnregisterWidget(widget));
  EXPECT_EQ(registry_->getRegistrationCount(), 0u);
  pressTheKey();
  EXPECT_EQ(presses(widget), 0);
}

TEST_F(FavoriteFunction, AnIdThatNoButtonHoldsDoesNothing) {
  makeRegistry(new PARI::CVariant(7));
  CTestWidget* widget = button(10);
  runAction(CUIFavoriteFunction::createActionRegisterWidget(1, widget));
  pressTheKey();
  onUI([] { CUIFavoriteFunction::invokeFavorite(2); });
  EXPECT_EQ(presses(widget), 0);
}

TEST_F(FavoriteFunction, WithoutARegistryNothingIsMadeAndNothingHappens) {
  CTestWidget* widget = button(10);
  onUI([&] {
    EXPECT_EQ(CUIFavoriteFunction::getInvokeAction(), nullptr);
    EXPECT_EQ(CUIFavoriteFunction::createActionRegisterWidget(1, widget), nullptr);
    EXPECT_EQ(CUIFavoriteFunction::createActionUnregisterWidget(widget), nullptr);
    EXPECT_EQ(CUIFavoriteFunction::getFavoriteFunctionId(), CUIFavoriteFunction::kDefaultFavorite);
    CUIFavoriteFunction::registerWidget(1, widget);
    CUIFavoriteFunction::invokeFavorite(1);
  });
  EXPECT_EQ(presses(widget), 0);
}

TEST_F(FavoriteFunction, ASecondRegistryAndActionsWithoutAWidgetAreRefused) {
  makeRegistry(nullptr);
  std::vector<std::string> sources;
  onUI([&] {
    sources.push_back(vyxtest::assertionSourceOf([] {
      PARI::CRwParamSet set;
      CUIFavoriteFunction second(set);
    }));
    sources.push_back(vyxtest::assertionSourceOf(
        [this] { CUIFavoriteFunction::CActionRegisterWidget action(registry_.get(), 1, nullptr); }));
    sources.push_back(
        vyxtest::assertionSourceOf([] { CUIFavoriteFunction::CActionUnregisterWidget action(nullptr, nullptr); }));
  });
  EXPECT_EQ(sources, std::vector<std::string>(3, CUIFavoriteFunction::kAssertSource));
}

TEST_F(FavoriteFunction, TerminateLetsTheInvokeActionGo) {
  makeRegistry(nullptr);
  onUI([this] {
    EXPECT_NE(CUIFavoriteFunction::getInvokeAction(), nullptr);
    registry_->terminate();
    EXPECT_EQ(CUIFavoriteFunction::getInvokeAction(), nullptr);
  });
}

}  // namespace
}  // namespace favorite_function_test
