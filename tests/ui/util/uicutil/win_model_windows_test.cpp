// The windows that open by themselves, over their real models: when they
// build a new tree, when they take it down, what they hand their widgets.
#include "ui/util/uicutil/win_model_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "parameters/pari/param_ids.h"
#include "param_owner.h"
#include "condition_reports.h"
#include "kit_screen.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget_fixture.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_confirmation_token.h"
#include "ui/util/uicutil/model_bobbin_winder_speed.h"
#include "ui/util/uicutil/model_maintenance.h"
#include "ui/util/uicutil/model_violated_conditions.h"
#include "ui_model_fixture.h"

namespace win_model_windows_test {
namespace {

using UICUtil::CUIModelBobbinWinderSpeed;
using UICUtil::CUIModelViolatedConditions;

using uicutiltest::TTestWindow;

// The kit (screen, queue, presentation manager as the screen's root) around
// a model on the screen thread and its window.
template <class TModel, class TWindow>
class WindowRuntime : public uicutiltest::ScreenModelRuntime<TModel> {
 protected:
  using Base = uicutiltest::ScreenModelRuntime<TModel>;
  // The remembered parameter values are dropped first, so that a value left by an earlier test
  // can't reach the new model. The window comes last because it is built on model_, which the
  // base's SetUp has to have made.
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    Base::SetUp();
    this->onScreen([&] { window_ = std::make_unique<TWindow>(this->model_.get()); });
  }
  // Undoes SetUp from the window downwards: the window points at the model, so it goes while the
  // model still exists, and on the screen thread where it was made.
  void TearDown() override {
    this->onScreen([&] {
      // The window's list of flags dies with the window, but its last tree may go later, in
      // dispatchAll(); the copies keep the shared flags reachable until then.
      kept_ = window_->trees;
      window_.reset();
    });
    // Has to stand between the window's end and the base's TearDown: the removal of the closed
    // tree still waits as a message, and handling it needs both the screen thread and the kit.
    dispatchAll();
    Base::TearDown();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
  }
  // The dialogs that are children of the screen's root.
  int dialogsOnRoot() {
    // The count leaves the screen thread through this captured local, so the function relies on
    // onScreen() returning only after its block has run.
    int count = 0;
    this->onScreen([&] { count = uicutiltest::dialogsOn(kit_->root()); });
    return count;
  }
  // The kit's messages that wait (a closed tree's removal), handled.
  void dispatchAll() {
    this->onScreen([&] { (void)kit_->root().execute(); });
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  std::unique_ptr<TWindow> window_;
  // The trees' flags, for trees that go after their window.
  std::vector<std::shared_ptr<bool>> kept_;
};

using TBobbinWindow = TTestWindow<UICUtil::IUIWinBobbinWinderSpeed>;

// The bobbin winder's window, driven by a parameter owner on a second thread, "Params", whose
// published values reach the model as messages.
class UIWinBobbinWinderSpeed : public WindowRuntime<CUIModelBobbinWinderSpeed, TBobbinWindow> {
 protected:
  void SetUp() override {
    WindowRuntime::SetUp();
    owner_ = std::make_unique<uicutiltest::CParamOwner>(this->thread("Params", 12),
                                                        std::initializer_list<std::int32_t>{});
    // Enabled as the last step, so each test starts with a model that reacts; the test of the
    // disabled model switches it off again before it publishes.
    onScreen([&] { model_->enable(true); });
  }
  void TearDown() override {
    owner_.reset();
    WindowRuntime::TearDown();
  }
  // Publishes the state and then handles the kit's waiting messages, so that a tree which was
  // closed or replaced is really gone when the test looks at its flag.
  void activated(bool on) {
    owner_->publish(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, on);
    dispatchAll();
  }
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
};

// Traced: the first notification builds tree 1, two more build trees 2 and 3, and the stop takes
// tree 3 down without building, so the count stays at 3.
TEST_F(UIWinBobbinWinderSpeed, ShowsWhileTheWinderRunsAndRebuildsAtEveryNotification) {
  activated(true);
  EXPECT_TRUE(window_->isShown());
  EXPECT_EQ(window_->built(), 1);
  EXPECT_TRUE(window_->treeAlive());

  activated(true);
  activated(true);
  EXPECT_EQ(window_->built(), 3) << "each notification while running builds the tree anew";
  // A tree's flag becomes true when the tree is gone: the first two have been replaced, and the
  // third is the one alive.
  EXPECT_TRUE(*window_->trees[0]);
  EXPECT_TRUE(*window_->trees[1]);
  EXPECT_TRUE(window_->treeAlive());

  activated(false);
  EXPECT_FALSE(window_->isShown());
  EXPECT_FALSE(window_->treeAlive());
  EXPECT_EQ(window_->built(), 3);
}

TEST_F(UIWinBobbinWinderSpeed, StaysClosedWhileTheModelIsDisabled) {
  onScreen([&] { model_->enable(false); });
  activated(true);
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(window_->built(), 0);
}

// Compares addresses: the window must hand out the very adapter that the model holds, not another
// one for the same parameter.
TEST_F(UIWinBobbinWinderSpeed, HandsItsWidgetsTheModelsParameterAdapters) {
  UICI::CUIParamAdapter* speed = nullptr;
  onScreen([&] {
    speed = window_->getParameter(PARI::VYX_BOBBIN_WINDER_SPEED);
    // The reference keeps the adapter valid for the comparison, which happens outside the screen
    // thread; it is given back on the screen thread, where it was taken.
    speed->addRef();
  });
  EXPECT_EQ(speed, model_->getParameterModels()->getParam(PARI::VYX_BOBBIN_WINDER_SPEED));
  onScreen([&] { speed->release(); });
}

using TConditionsWindow = TTestWindow<UICUtil::IUIWinViolatedConditions>;

// The window of violated conditions, fed by condition reports from the thread "Machine"; violate()
// and fulfil() each report one condition and then handle the kit's messages.
class UIWinViolatedConditions : public WindowRuntime<CUIModelViolatedConditions, TConditionsWindow> {
 protected:
  void SetUp() override {
    // Comes before the base's SetUp, which brings up the model, so that no condition state
    // remembered from an earlier test is there when the model starts.
    CCVI::detail::forgetItemStates();
    WindowRuntime::SetUp();
    reports_ = std::make_unique<uicutiltest::CConditionReports>(this->thread("Machine", 12));
  }
  void TearDown() override {
    reports_.reset();
    WindowRuntime::TearDown();
    CCVI::detail::forgetItemStates();
  }
  void violate(std::int32_t id) {
    reports_->list(id);
    dispatchAll();
  }
  void fulfil(std::int32_t id) {
    // The true means "fulfilled", which takes the condition off the list.
    reports_->publish(id, true);
    dispatchAll();
  }

  std::unique_ptr<uicutiltest::CConditionReports> reports_;
};

// Traced by the list's content: {18} opens the window, {18, 22} leaves the same tree, {22} keeps
// it open, and the empty list closes it. Unlike the bobbin winder's window, it isn't rebuilt at a
// further notification.
TEST_F(UIWinViolatedConditions, OpensOnceForTheFirstEntriesAndClosesWhenTheListIsEmpty) {
  violate(18);
  violate(22);
  EXPECT_TRUE(window_->isShown());
  EXPECT_EQ(window_->built(), 1) << "the second entry changes nothing on the screen";
  fulfil(18);
  EXPECT_TRUE(window_->isShown()) << "one entry left";
  EXPECT_TRUE(window_->treeAlive());
  fulfil(22);
  EXPECT_FALSE(window_->isShown());
  EXPECT_FALSE(window_->treeAlive());
  EXPECT_EQ(window_->built(), 1);
}

TEST_F(UIWinViolatedConditions, TheWindowIsAttachedToTheScreenRootAndCloseIsIdempotent) {
  violate(18);
  ASSERT_TRUE(window_->treeAlive());
  EXPECT_EQ(dialogsOnRoot(), 1);
  // Both calls run in one block, so the second close() comes while the first one's removal still
  // waits as a message. The dialog has left the root once dispatchAll() has handled it.
  onScreen([&] {
    window_->close();
    window_->close();
  });
  dispatchAll();
  EXPECT_FALSE(window_->isShown());
  EXPECT_FALSE(window_->treeAlive());
  EXPECT_EQ(dialogsOnRoot(), 0);
}

// The counterpart of close(): the tree and its dialog are gone when closeNow() returns, so the
// checks stand inside the same block, ahead of any dispatch.
TEST_F(UIWinViolatedConditions, CloseNowDeletesTheTreeAndItsDialogWithoutTheScreensMessages) {
  violate(18);
  ASSERT_TRUE(window_->treeAlive());
  onScreen([&] {
    window_->closeNow();
    EXPECT_FALSE(window_->isShown());
    EXPECT_FALSE(window_->treeAlive()) << "before any message is handled";
    EXPECT_EQ(uicutiltest::dialogsOn(kit_->root()), 0);
    window_->closeNow();
  });
  // Closing the window doesn't empty the model's list, which still holds 18. Fulfilling it first
  // makes the next violation a first entry again, and that is what opens the window.
  fulfil(18);
  violate(18);
  EXPECT_TRUE(window_->treeAlive()) << "it opens again";
}

using TMaintenanceWindow = TTestWindow<UICUtil::IUIWinMaintenance>;

using uicutiltest::CLater;

// The maintenance model (not a statechart) made, created and initialized on
// the screen thread, and its window, over the kit.
class UIWinMaintenance : public vyxtest::ChannelRuntime {
 protected:
  // Message delivery is started before the owner and the model are made, as both work through
  // messages. The model and the window are then made together on the screen thread.
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    ui_ = &thread("WinThread", 10);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(thread("Params", 12), std::initializer_list<std::int32_t>{});
    // Only supplies the token that initialize() asks for; what it records isn't checked.
    vyxtest::CPhaseRecorder init;
    ui_->run([&] {
      model_ = new UICUtil::CUIModelMaintenance;
      (void)model_->create();
      model_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(init.token(), nullptr)));
      window_ = std::make_unique<TMaintenanceWindow>(model_);
    });
  }
  void TearDown() override {
    vyxtest::CPhaseRecorder down;
    // One block on the screen thread, in a fixed order: the window goes before the model it points
    // at, the model is deinitialized and then terminated, and last the kit handles the messages
    // that still wait.
    ui_->run([&] {
      kept_ = window_->trees;
      window_.reset();
      model_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(down.token(), nullptr)));
      model_->terminate();
      (void)kit_->root().execute();
    });
    owner_.reset();
    kit_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  std::unique_ptr<uicutiltest::CKitScreen> kit_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  // A plain pointer that the fixture never deletes: terminate() is the last call on the model, and
  // the pointer must not be used after it.
  UICUtil::CUIModelMaintenance* model_ = nullptr;
  std::unique_ptr<TMaintenanceWindow> window_;
  std::vector<std::shared_ptr<bool>> kept_;
};

// The value 100 makes the reminder due and 0 ends it. The results are gathered in locals during
// the modal run and checked after it.
TEST_F(UIWinMaintenance, ADueReminderRunsModallyUntilTheUserClosesIt) {
  bool shownDuringRun = false;
  bool executing = false;
  // The queued message carries this object's address, so it has to live until the modal run has
  // handled the message.
  CLater later;
  later.then = [&] {
    shownDuringRun = window_->isShown() && window_->treeAlive();
    // Looks through the root's direct children; one executing dialog is enough, whatever else is
    // attached there.
    for (peg::PegThing* child = kit_->root().first(); child != nullptr; child = child->next()) {
      if (auto* dialog = dynamic_cast<UIF::CUIFDialog*>(child)) executing = executing || dialog->isExecuting();
    }
    window_->close();
  };
  // Has to be queued before the publish: the modal run holds the screen thread until the window
  // closes, and this message is what closes it. Queued afterwards, it would come too late.
  kit_->queue().push(peg::PegMessage(peg::eMsgFirstUser, &later));
  owner_->publish(PARI::VYX_STITCHES_OVER_LUBRICATION, std::int32_t{100});
  EXPECT_TRUE(shownDuringRun);
  EXPECT_TRUE(executing) << "the dialog runs modally";
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(window_->built(), 1);
  owner_->publish(PARI::VYX_STITCHES_OVER_LUBRICATION, std::int32_t{0});
  EXPECT_EQ(window_->built(), 1) << "a reminder that ends while closed shows nothing";
}

}  // namespace
}  // namespace win_model_windows_test
