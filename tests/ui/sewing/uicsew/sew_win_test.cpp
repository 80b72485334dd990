// The sewing window adapter: its accessors hand out the sub-application's
// and the pattern control's objects as they stand, the single models stay
// the same and the security model is new each time, and the gesture action
// removes the pattern only for a touch beside the widget. The advice
// window's adapter base: its factory, and its modal dialog that a second
// request closes.
#include "ui/sewing/uicsew/sew_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sew_app_fixture.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/sewing/uicsew/win_threadwise.h"
#include "ui/util/uicutil/kit_screen.h"

namespace sew_win_test {
namespace {

using vyxtest::SewAppRuntime;
using vyxtest::assertionSourceOf;

using UICSew::CUICSewWin;
using UICSew::IUICSewWinThreadwise;

// Replaces close() with a counter and inherits the constructors, so a test can build the adapter
// over the sub-application or over null.
class CWindow final : public CUICSewWin {
 public:
  using CUICSewWin::CUICSewWin;
  void close() override { ++closed; }
  int closed = 0;
};

// Counts its runs.
class CCountingAction final : public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  // Overriding one execute() hides the base's other overloads by name; the using-declaration above
  // keeps them callable.
  void execute(float) override { ++runs; }
  int runs = 0;
};

// The adapter over the sub-application made on the screen thread "UI".
class SewWin : public SewAppRuntime {
 protected:
  // The adapter is made on the UI thread, over a sub-application whose create() has not run yet.
  // Tests call create() themselves, which lets them look at the accessors before and after.
  void SetUp() override {
    SewAppRuntime::SetUp();
    ui_->run([this] { window_ = std::make_unique<CWindow>(app_.get()); });
  }
  // The adapter refers to the sub-application, so it is dropped while that still exists.
  void beforeTerminate() override { window_.reset(); }
  // What the adapter hands out beside what it should be, in the table's
  // order.
  std::vector<std::pair<const void*, const void*>> accessors() {
    CUICSewWin& w = *window_;
    UICSew::CUICSewApp& a = *app_;
    // Null before create(), so the rows that read from the control must test it first.
    UICSew::CUICSewControl* c = a.getSewControl();
    // Both sides are converted to IUIAction before they become plain addresses. Two pointers of
    // different classes to one object can differ as raw addresses, so comparing without this step
    // could fail for the same action.
    const auto action = [](UICI::IUIAction* handed, UICI::IUIAction* own) {
      return std::pair<const void*, const void*>(handed, own);
    };
    const auto same = [](const void* handed, const void* own) { return std::pair(handed, own); };
    // The handed-out pointer comes first and the owner's second; the tests rely on that order.
    // Some names differ between the two sides: getModelValue() is paired with the screen-hidden
    // model, getModelText() with the control's number text and getCatalog() with its stitch
    // catalog.
    return {
        action(w.getActionAddPatternToPersonalProgram(), a.getActionSewAddPatternToPersonalProgram()),
        action(w.getActionEscape(), a.getActionSewEscape()),
        same(w.getActionInvokeSYMModeFactory(), a.getActionInvokeSYMModeFactory()),
        action(w.getActionModeDeleteCombination(), a.getActionSewModeDeleteCombination()),
        action(w.getActionModeLoadNewCombination(), a.getActionSewModeLoadNewCombination()),
        action(w.getActionModeOverwriteCombination(), a.getActionSewModeOverwriteCombination()),
        action(w.getActionParamApplyAndSave(), a.getActionParamApplyAndSave()),
        action(w.getActionParamRevertAndSave(), a.getActionParamRevertAndSave()),
        action(w.getActionRemoveAllPatterns(), a.getActionSewRemoveAllPatterns()),
        action(w.getActionRemovePattern(), a.getActionSewRemovePattern()),
        action(w.getActionRemovePatternFromPersonalProgram(), a.getActionSewRemovePatternFromPersonalProgram()),
        action(w.getActionResetStitchSettings(), a.getActionSewResetStitchSettings()),
        action(w.getActionRewindToStart(), a.getActionSewRewindToStart()),
        same(w.getActionSaveRestoreParams(), a.getActionSaveRestoreParams()),
        action(w.getActionSaveStitchSettings(), a.getActionSewSaveStitchSettings()),
        same(w.getCombinationsCatalog(), c != nullptr ? c->getCombinationsCatalog() : nullptr),
        same(w.getModelFileAction(), c != nullptr ? c->getModelFileAction() : nullptr),
        same(w.getModelHasLengthControlFeature(), a.getModelHasLengthControlFeature()),
        same(w.getModelIsCombiModified(), c != nullptr ? c->getModelIsCombiModified() : nullptr),
        same(w.getModelIsManualSegmentFeatureActive(), a.getModelIsManualSegmentFeatureActive()),
        same(w.getModelIsPersonalStitchSelected(), c != nullptr ? c->getModelIsPersonalStitchSelected() : nullptr),
        same(w.getModelValue(), a.getModelScreenHidden()),
        same(w.getModelPatternSelectionType(), c != nullptr ? c->getModelPatternSelectionType() : nullptr),
        same(w.getPersonalCatalog(), c != nullptr ? c->getPersonalCatalog() : nullptr),
        same(w.getModelPresserFootWarning(), a.getModelPresserFootWarning()),
        same(w.getModelSYMRunMode(), a.getModelSYMRunMode()),
        same(w.getModelSYMSubMode(), a.getModelSYMSubMode()),
        same(w.getCatalog(), c != nullptr ? c->getStitchCatalog() : nullptr),
        same(w.getModelStitchLength(), a.getModelStitchLength()),
        same(w.getStitchSnapshotCombination(), c != nullptr ? c->getCombinationPreview() : nullptr),
        same(w.getModelStitchWidth(), a.getModelStitchWidth()),
        same(w.getModelText(), c != nullptr ? c->getNumberText() : nullptr),
        same(w.getSewControl(), c),
        same(w.getVFMActionDelegator(), a.getVFMActionDelegator()),
    };
  }

  // Made and used on the UI thread; beforeTerminate() empties it.
  std::unique_ptr<CWindow> window_;
};

TEST_F(SewWin, AccessorsGiveNothingBeforeCreateAndTheSubApplicationsObjectsAfter) {
  std::vector<std::pair<const void*, const void*>> rows;
  ui_->run([&] { rows = accessors(); });
  // Only the first half of each pair is looked at here, as the adapter must answer with null
  // instead of failing while there is nothing to hand out.
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].first, nullptr) << "row " << i;
  create();
  ui_->run([&] { rows = accessors(); });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Needed beside the equality, because two null pointers would also compare equal.
    EXPECT_NE(rows[i].first, nullptr) << "row " << i;
    EXPECT_EQ(rows[i].first, rows[i].second) << "row " << i;
  }
  UICI::CUIParamAdapter* handed = nullptr;
  UICI::CUIParamAdapter* own = nullptr;
  ui_->run([&] {
    // Kept out of the table because it takes a parameter id; the adapter must return the very
    // object the sub-application's parameters hold.
    handed = window_->getParameter(PARI::SEW_SCALE_X);
    own = app_->getParameters().getParam(PARI::SEW_SCALE_X);
  });
  EXPECT_NE(handed, nullptr);
  EXPECT_EQ(handed, own);
}

TEST_F(SewWin, TheSecurityModelIsNewForEveryCallAndTheTwoSingleModelsStayTheSame) {
  create();
  ui_->run([&] {
    // The first model is held while the second is made. If it were already freed, the second could
    // land at the same address and the comparison would prove nothing.
    MMU::CRcPtr<UICSew::CUICSewModelSecuritySelected> first(window_->createModelSecuritySelected());
    MMU::CRcPtr<UICSew::CUICSewModelSecuritySelected> second(window_->createModelSecuritySelected());
    EXPECT_NE(first.get(), second.get());
    // A second adapter over the same sub-application: the two single models must be shared between
    // adapters, not merely cached in one of them.
    CWindow other(app_.get());
    // Held as the windows hold them, so that they go with the last holder.
    MMU::CRcPtr<UICSew::CUICSewModelPositionAtCombiBegin> position(window_->getModelPositionAtCombiBegin());
    MMU::CRcPtr<UICSew::CUICSewModelRecommendedPresserFootAlert> alert(window_->getModelRecommendedPresserFootAlert());
    EXPECT_NE(position.get(), nullptr);
    EXPECT_EQ(other.getModelPositionAtCombiBegin(), position.get());
    EXPECT_NE(alert.get(), nullptr);
    EXPECT_EQ(other.getModelRecommendedPresserFootAlert(), alert.get());
  });
}

TEST_F(SewWin, WithoutSubApplicationEveryAccessorGivesNothing) {
  ui_->run([&] {
    // Null is a permitted argument for the adapter, unlike for the gesture action and the advice
    // window, whose constructors assert on it.
    CWindow lone(nullptr);
    EXPECT_EQ(lone.getSewControl(), nullptr);
    EXPECT_EQ(lone.getModelStitchWidth(), nullptr);
    EXPECT_EQ(lone.getCatalog(), nullptr);
    EXPECT_EQ(lone.getParameter(PARI::SEW_SCALE_X), nullptr);
    EXPECT_EQ(lone.getModelPositionAtCombiBegin(), nullptr);
    // The exception among these calls: making the gesture action asserts instead of returning
    // null. The delete covers the case that an object comes back after all.
    EXPECT_EQ(assertionSourceOf([&] { delete lone.createActionGestureDelete(); }), CUICSewWin::kAssertSource);
  });
}

TEST_F(SewWin, TheGestureDeletesOnlyForATouchBesideTheWidget) {
  struct SCase {
    std::int32_t x;
    int runs;
  };
  // The widget spans 100 .. 199.
  const SCase cases[] = {{100, 0}, {199, 0}, {150, 0}, {99, 1}, {200, 1}, {0, 1}, {480, 1}};
  uiftest::CTestWidget widget(100, 20, 100, 40, nullptr);
  for (const SCase& c : cases) {
    // A new action for each row starts the count at zero, and the extra reference keeps it
    // readable independently of the gesture that wraps it.
    auto* action = new CCountingAction();
    MMU::CRcPtr<UICI::IUIAction> held(action);
    MMU::CRcPtr<CUICSewWin::CActionGestureDelete> gesture(new CUICSewWin::CActionGestureDelete(action));
    // The height 30 lies within the widget's 20 .. 59, so the horizontal position alone decides in
    // every row.
    gesture->executeAt(&widget, c.x, 30);
    EXPECT_EQ(action->runs, c.runs) << "x " << c.x;
  }
  EXPECT_EQ(assertionSourceOf([] { CUICSewWin::CActionGestureDelete gesture(nullptr); }), CUICSewWin::kAssertSource);
}

TEST_F(SewWin, TheGestureActionWrapsTheRemovePatternAction) {
  create();
  ui_->run([&] {
    MMU::CRcPtr<CUICSewWin::CActionGestureDelete> gesture(window_->createActionGestureDelete());
    MMU::CRcPtr<CUICSewWin::CActionGestureDelete> another(window_->createActionGestureDelete());
    EXPECT_NE(gesture.get(), another.get()) << "a new one each call";
    // The remove-pattern action is held: one reference more than the
    // sub-application's own for each gesture.
    const std::int32_t held = window_->getActionRemovePattern()->getRefCount();
    // Assigning null releases the second gesture and with it its reference to the wrapped action,
    // so the count taken just before drops by exactly one. The cast gives the null the plain
    // pointer type.
    another = static_cast<CUICSewWin::CActionGestureDelete*>(nullptr);
    EXPECT_EQ(window_->getActionRemovePattern()->getRefCount(), held - 1);
  });
}

// ---- the advice window ----

// An advice window whose content is one widget that says when it is gone;
// `during` runs while its dialog is shown.
class CAdviceWindow final : public IUICSewWinThreadwise {
 public:
  using IUICSewWinThreadwise::IUICSewWinThreadwise;
  // The widget gets the bare address of the flag and reports its end through it. The flag is owned
  // by the window object and not by the widget, so it can still be read after the dialog has
  // destroyed its content.
  UIF::CUIFWidget* createWidgets() override {
    gone = std::make_shared<bool>(false);
    return new uiftest::CTestWidget(0, 0, 200, 100, nullptr, gone.get());
  }
  // Empty until createWidgets() has run, so it may be dereferenced only after the window has made
  // its content.
  std::shared_ptr<bool> gone;
};

// Records the models it is asked to show.
class CRecordingFactory final : public IUICSewWinThreadwise::IFactory {
 public:
  // Writes to the caller's list by reference, so the record outlives the factory when
  // destroyFactory() removes it. The list must live at least as long as the factory.
  explicit CRecordingFactory(std::vector<UICSew::CUICSewThreadwise*>& asked) : asked_(asked) {}
  void create(UICSew::CUICSewThreadwise* model) override { asked_.push_back(model); }

 private:
  std::vector<UICSew::CUICSewThreadwise*>& asked_;
};

class SewWinThreadwise : public SewWin {
 protected:
  void SetUp() override {
    SewWin::SetUp();
    // The screen has to be there before a dialog can be shown on it. It is set up after the base
    // fixture and given up before it, and create() has already run when a test body starts.
    kit_ = std::make_unique<uicutiltest::CKitScreen>();
    create();
  }
  void TearDown() override {
    kit_.reset();
    SewWin::TearDown();
  }
  std::unique_ptr<uicutiltest::CKitScreen> kit_;
};

TEST_F(SewWinThreadwise, TheFactoryIsOneForTheProcessAndMustBeThere) {
  UICSew::CUICSewThreadwise* const model = app_->getSewThreadwise();
  std::vector<UICSew::CUICSewThreadwise*> asked;
  // Starts with no factory set, and both using one and destroying one then assert. The factory is
  // static state, so a test that sets one must also destroy it, or the next one would not find
  // this starting point.
  EXPECT_EQ(assertionSourceOf([&] { IUICSewWinThreadwise::create(model); }), IUICSewWinThreadwise::kAssertSource);
  EXPECT_EQ(assertionSourceOf([] { IUICSewWinThreadwise::destroyFactory(); }), IUICSewWinThreadwise::kAssertSource);
  IUICSewWinThreadwise::setFactory(new CRecordingFactory(asked));
  // A second factory is refused while one is set. The refused object stays with the caller, hence
  // the delete below, whereas the accepted one is left to destroyFactory().
  auto* second = new CRecordingFactory(asked);
  EXPECT_EQ(assertionSourceOf([&] { IUICSewWinThreadwise::setFactory(second); }),
            IUICSewWinThreadwise::kAssertSource);
  delete second;
  // Follows the whole path from the sub-application's action to the factory, which must receive
  // the sub-application's own advice model, and exactly once.
  ui_->run([&] { app_->getActionSewShowThreadwise()->execute(0.0F); });
  EXPECT_EQ(asked, (std::vector<UICSew::CUICSewThreadwise*>{model}));
  IUICSewWinThreadwise::destroyFactory();
  EXPECT_EQ(IUICSewWinThreadwise::getFactory(), nullptr);
  EXPECT_EQ(assertionSourceOf([] { CAdviceWindow window(nullptr); }), IUICSewWinThreadwise::kAssertSource);
}

TEST_F(SewWinThreadwise, ShowRunsTheDialogModallyAndASecondShowClosesIt) {
  UICSew::CUICSewThreadwise* const model = app_->getSewThreadwise();
  ui_->run([&] {
    (void)model->getMax();  // binds the timers: prepared
    ASSERT_TRUE(model->isPrepared());
    CAdviceWindow window(model);
    uicutiltest::CLater later;
    // The starting values are the opposite of what is expected, so the checks after show() fail if
    // the callback never runs.
    bool shownDuring = false;
    int dialogsDuring = 0;
    bool preparedDuring = true;
    // Runs inside the first window's show(). It takes its samples before the second show(),
    // because that call closes the dialog being sampled.
    later.then = [&] {
      shownDuring = IUICSewWinThreadwise::isShown();
      dialogsDuring = uicutiltest::dialogsOn(kit_->root());
      preparedDuring = model->isPrepared();
      CAdviceWindow again(model);  // the factory's adapter of a second request
      again.show();
    };
    // Queued before show(), since show() does not return until the dialog is closed; the dialog's
    // own message loop picks the message up. The message carries the address of a local, which
    // stays valid because it is handled before this block ends.
    peg::PegThing::messageQueue()->push(peg::PegMessage(peg::eMsgFirstUser, &later));
    window.show();
    EXPECT_TRUE(shownDuring);
    EXPECT_EQ(dialogsDuring, 1);
    EXPECT_FALSE(preparedDuring) << "the model binds its settings afresh";
    // By now the second request has ended the first dialog: the static state is cleared, the
    // content is destroyed and the screen holds no dialog, so the second adapter opened none of
    // its own.
    EXPECT_FALSE(IUICSewWinThreadwise::isShown());
    EXPECT_EQ(IUICSewWinThreadwise::getContent(), nullptr);
    EXPECT_TRUE(*window.gone);
    EXPECT_EQ(uicutiltest::dialogsOn(kit_->root()), 0);
    window.close();  // nothing is shown: nothing happens
    EXPECT_FALSE(IUICSewWinThreadwise::isShown());
  });
}

}  // namespace
}  // namespace sew_win_test
