// The window adapter: its close action closes the window, its parameter
// models come one per id from the sub-application's parameters, and its
// debug-only models are visible exactly while the welcome text is the debug
// word.
#include "ui/framework/uici/ui_win_adapter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/assertion_catcher.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/ui_parameters_fixture.h"

namespace ui_win_adapter_test {
namespace {

using UICI::IUIWinAdapter;

// The smallest sub-application that can be created: it ignores its tokens and serves only as the
// owner of the parameters that its windows share.
class CSubApp final : public UICI::IUISubApp {
 public:
  const char* getHandlerName() const override { return "sub"; }
  void activate(UICI::CUIConfirmationTokenPtr) override {}
  void deactivate(UICI::CUIConfirmationTokenPtr) override {}
};

// A window of the sub-application: its models are the sub-application's.
class CWindowAdapter final : public IUIWinAdapter {
 public:
  explicit CWindowAdapter(CSubApp* subApp = nullptr) : subApp_(subApp) {}
  void close() override { ++closes; }
  // Without a sub-application the call falls back to the base class, whose models belong to this
  // adapter alone. With one, the models come from the sub-application, so two windows that ask for
  // the same id get the same object.
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override {
    return subApp_ == nullptr ? IUIWinAdapter::getParameter(id) : subApp_->getParameters().getParam(id);
  }
  int closes = 0;

 private:
  CSubApp* subApp_;
};

class UIWinAdapter : public vyxtest::UIParameterRuntime {
 protected:
  // Everything is released on the UI thread and before the base class tears the runtime down. The
  // references to the models go first, then the windows, then the sub-application whose parameters
  // supplied the models.
  void TearDown() override {
    onUI([&] {
      held_.clear();
      windows_.clear();
      subApp_.reset();
    });
    UIParameterRuntime::TearDown();
  }
  // The adapter is created on the UI thread. The vector stores pointers, so the returned reference
  // stays valid when later windows make the vector grow.
  CWindowAdapter& window(CSubApp* subApp) {
    onUI([&] { windows_.push_back(std::make_unique<CWindowAdapter>(subApp)); });
    return *windows_.back();
  }
  void publishWelcome(const char* text) {
    ownAndPublish(new PARI::CParameter(259, new PARI::CVariant(std::string(text))));
  }

  // Keeps the model with one reference, as a widget does.
  UICI::CUIParamAdapter* hold(UICI::CUIParamAdapter* model) {
    held_.emplace_back(model);
    return model;
  }

  // Holds one reference for each call of hold(), so a model that was asked for three times is in
  // here three times. The references also keep the models alive while a test compares their
  // addresses.
  std::vector<MMU::CRcPtr<UICI::CUIParamAdapter>> held_;
  std::unique_ptr<CSubApp> subApp_;
  std::vector<std::unique_ptr<CWindowAdapter>> windows_;
};

TEST_F(UIWinAdapter, TheCloseActionClosesItsWindow) {
  CWindowAdapter& adapter = window(nullptr);
  onUI([&] { adapter.getCloseAction()->execute(nullptr); });
  EXPECT_EQ(adapter.closes, 1);
}

TEST_F(UIWinAdapter, ACloseActionWithoutAdapterAsserts) {
  // The assertion comes from the constructor itself; the action is never executed.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { IUIWinAdapter::CUIActionClose close(nullptr); }),
            "uici/iuiwinadapter");
}

TEST_F(UIWinAdapter, WindowsOfOneSubApplicationShareOneModelPerParameter) {
  subApp_ = makeOn<CSubApp>(*ui_);
  CWindowAdapter& first = window(subApp_.get());
  CWindowAdapter& second = window(subApp_.get());
  onUI([&] {
    EXPECT_EQ(hold(first.getParameter(12)), hold(second.getParameter(12)));
    EXPECT_NE(hold(first.getParameter(12)), hold(first.getParameter(13)));
    // Four calls of getParameter() through two windows leave two models, one for id 12 and one for
    // id 13.
    EXPECT_EQ(subApp_->getParameters().getModelCount(), 2u);
  });
}

TEST_F(UIWinAdapter, TheDefaultParameterModelsAreTheAdaptersOwn) {
  CWindowAdapter& first = window(nullptr);
  CWindowAdapter& second = window(nullptr);
  onUI([&] {
    EXPECT_EQ(hold(first.getParameter(12)), hold(first.getParameter(12)));
    // The same id through two adapters gives two models, because without a sub-application nothing
    // is shared between windows.
    EXPECT_NE(hold(first.getParameter(12)), hold(second.getParameter(12)));
    EXPECT_EQ(&first.getUIParameters(), &first.getUIParameters());
  });
}

TEST_F(UIWinAdapter, WithoutMainApplicationThereIsNoEncoderMap) {
  CWindowAdapter& adapter = window(nullptr);
  EXPECT_EQ(adapter.getEncoderMapModel(), nullptr);
}

struct SWelcomeCase {
  const char* text;
  bool visible;
};

TEST_F(UIWinAdapter, DebugModelsAreVisibleOnlyWhileTheWelcomeTextIsTheDebugWord) {
  CWindowAdapter& adapter = window(nullptr);
  IUIWinAdapter::CUIModelCheatVisible* models[2] = {};
  vyxtest::CRedraws redraws[2];
  onUI([&] {
    for (int i = 0; i < 2; ++i) {
      models[i] = adapter.createCheatVisibleModel();
      // The raw pointer needs a reference of its own, which the release() at the end of the test
      // gives back.
      models[i]->addRef();
      models[i]->addCallback(&redraws[i]);
      EXPECT_FALSE(models[i]->isVisible()) << "nothing published yet";
    }
  });
  // The row "flint" shows that case counts. The word comes first and again last, so the models
  // must turn visible, hide and turn visible once more.
  constexpr std::array<SWelcomeCase, 5> cases{{
      {"FLINT", true}, {"flint", false}, {"", false}, {"WELCOME", false}, {"FLINT", true}}};
  int published = 0;
  for (const SWelcomeCase& c : cases) {
    SCOPED_TRACE(c.text);
    publishWelcome(c.text);
    ++published;
    onUI([&] {
      for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(models[i]->isVisible(), c.visible);
        // Each publication causes one redraw per model, even when the visibility does not change:
        // after "flint" and then "" the models are hidden both times, yet the count goes from 2 to
        // 3.
        EXPECT_EQ(redraws[i].count, published);
      }
    });
  }
  onUI([&] {
    for (auto* model : models) {
      // The callbacks are locals of this test, so they are taken off before the models are
      // released. The index is found by comparing with the first model, since the loop has only
      // the pointer.
      model->removeCallback(&redraws[model == models[0] ? 0 : 1]);
      model->release();
    }
  });
}

}  // namespace
}  // namespace ui_win_adapter_test
