/*
 * Checks the sewing sub-application as a whole: which members it creates and in what order, how
 * its mode and hidden models react to the hooks, how phases are confirmed, and what its
 * destruction ends. The fixture makes the object on the screen thread, but its members exist only
 * after a test calls create(), which then attaches the observers. Tests call the hooks through
 * ui_->run and read models, counters and the token watch once that returns. Parameter values and
 * the thumbnail size outlive a single test, so the tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "support/msg_bus_runtime.h"
#include "support/uui_mgr_double.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "system/thm/thread_mgr.h"
#include "sew_app_fixture.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/model.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"

namespace sew_app_test {
namespace {

using vyxtest::SewAppRuntime;

// Counts the notifications of one model. The count is never reset, so expectations are running
// totals over the whole test.
class CChanges final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// The sub-application made on the screen thread "UI", its run-mode,
// sub-mode and screen-hidden models observed.
class SewApp : public SewAppRuntime {
 protected:
  // The models are null until the sub-application is created, so the observers cannot be attached
  // in SetUp. They join after the behaviours have started, and notifications sent before that are
  // not counted.
  void afterCreate() override {
    app_->getModelSYMRunMode()->addCallback(&runModeChanges_);
    app_->getModelSYMSubMode()->addCallback(&subModeChanges_);
    app_->getModelScreenHidden()->addCallback(&hiddenChanges_);
  }
  // The null checks serve the tests that never call create(): TearDown still comes through here,
  // and their models do not exist. The observers have to be taken off while the models are alive.
  void beforeTerminate() override {
    if (app_->getModelSYMRunMode() != nullptr) app_->getModelSYMRunMode()->removeCallback(&runModeChanges_);
    if (app_->getModelSYMSubMode() != nullptr) app_->getModelSYMSubMode()->removeCallback(&subModeChanges_);
    if (app_->getModelScreenHidden() != nullptr) app_->getModelScreenHidden()->removeCallback(&hiddenChanges_);
  }
  float hidden() { return app_->getModelScreenHidden()->getValue(); }

  CChanges runModeChanges_;
  CChanges subModeChanges_;
  CChanges hiddenChanges_;
};

TEST_F(SewApp, AccessorsAreNullBeforeCreate) {
  // A lambda, not a stored list, so that the same getters are asked again after create() and the
  // two loops compare the same set of members.
  const auto members = [this] {
    return std::vector<const void*>{
        app_->getActionInvokeSYMModeFactory(), app_->getActionParamApplyAndSave(),
        app_->getActionParamRevertAndSave(),   app_->getActionSaveRestoreParams(),
        app_->getSewControl(),                 app_->getModelHasLengthControlFeature(),
        app_->getModelIsManualSegmentFeatureActive(), app_->getModelPresserFootWarning(),
        app_->getModelStitchLength(),          app_->getModelStitchWidth(),
        app_->getModelSYMRunMode(),
        app_->getModelSYMSubMode(),            app_->getVFMActionDelegator(),
        app_->getModelScreenHidden(),          app_->getActionSewAddPatternToPersonalProgram(),
        app_->getActionSewClearStitchSettings(), app_->getActionSewEscape(),
        app_->getActionSewModeDeleteCombination(), app_->getActionSewModeLoadNewCombination(),
        app_->getActionSewModeOverwriteCombination(), app_->getActionSewRemoveAllPatterns(),
        app_->getActionSewRemovePattern(),     app_->getActionSewRemovePatternFromPersonalProgram(),
        app_->getActionSewResetStitchSettings(), app_->getActionSewRewindToStart(),
        app_->getActionSewSaveStitchSettings(), app_->getActionSewShowThreadwise(),
        app_->getSewThreadwise()};
  };
  for (const void* member : members()) EXPECT_EQ(member, nullptr);
  // The handler name is available before create(), unlike the members.
  EXPECT_STREQ(app_->getHandlerName(), "UISubAppSewing");
  create();
  for (const void* member : members()) EXPECT_NE(member, nullptr);
  EXPECT_STREQ(app_->getSewControl()->getHandlerName(), "CUICSewControl");
  // Its five catalogs, its combination preview and its number text are its
  // own children.
  const auto& children = app_->getSewControl()->getContainer().getThings();
  // An ASSERT, because the indexes below would run past the end of a shorter list. The five
  // catalogs take 0 to 4, which leaves 5 for the preview and 6 for the number text.
  ASSERT_EQ(children.size(), 7U);
  EXPECT_EQ(children[5], static_cast<const UICI::IUIThing*>(app_->getSewControl()->getCombinationPreview()));
  EXPECT_EQ(children[6], static_cast<const UICI::IUIThing*>(app_->getSewControl()->getNumberText()));
}

TEST_F(SewApp, TheContainerHoldsTheMembersInTheOrderOfCreationTheControlFirst) {
  create();
  // Compared as a whole, so a member that is missing, added or swapped fails the test. Whoever
  // adds a member to the sub-application has to enter it here at the position of its creation.
  const std::vector<const UICI::IUIThing*> expected{
      app_->getSewControl(),
      app_->getActionSewAddPatternToPersonalProgram(),
      app_->getActionSewRemovePatternFromPersonalProgram(),
      app_->getActionSewModeOverwriteCombination(),
      app_->getActionSewModeLoadNewCombination(),
      app_->getActionSewModeDeleteCombination(),
      app_->getActionSewEscape(),
      app_->getActionSewRemovePattern(),
      app_->getActionSewRemoveAllPatterns(),
      app_->getActionParamApplyAndSave(),
      app_->getActionParamRevertAndSave(),
      app_->getModelPresserFootWarning(),
      app_->getVFMActionDelegator(),
      app_->getModelSYMSubMode(),
      app_->getModelSYMRunMode(),
      app_->getActionInvokeSYMModeFactory(),
      app_->getModelStitchWidth(),
      app_->getModelStitchLength(),
      app_->getActionSaveRestoreParams(),
      app_->getModelHasLengthControlFeature(),
      app_->getModelIsManualSegmentFeatureActive(),
      app_->getActionSewRewindToStart(),
      app_->getActionSewSaveStitchSettings(),
      app_->getActionSewResetStitchSettings(),
      app_->getActionSewClearStitchSettings(),
      app_->getSewThreadwise(),
      app_->getActionSewShowThreadwise(),
      app_->getModelScreenHidden()};
  const auto& things = app_->getContainer().getThings();
  EXPECT_EQ(std::vector<const UICI::IUIThing*>(things.begin(), things.end()), expected);
}

TEST_F(SewApp, TheScreenHiddenFlagFollowsTheHooks) {
  create();
  EXPECT_EQ(app_->getModelScreenHidden()->getMin(), 0.0F);
  EXPECT_EQ(app_->getModelScreenHidden()->getMax(), 1.0F);
  struct SStep {
    const char* hook;
    float hidden;
  };
  // The expected values alternate, so from the second row on a hook that did nothing would fail.
  // Activation alone leaves the screen hidden; showMode or the exit from setup reveals it.
  const SStep steps[] = {{"showMode", 0.0F}, {"enterSetup", 1.0F}, {"exitSetup", 0.0F},
                         {"deactivate", 1.0F}, {"showMode", 0.0F},  {"activate", 1.0F}};
  vyxtest::CTokenWatch phases;
  for (const SStep& step : steps) {
    const std::string hook = step.hook;
    ui_->run([&] {
      if (hook == "showMode") app_->showMode(0, 3);
      if (hook == "enterSetup") app_->onEnterSetup();
      if (hook == "exitSetup") app_->onExitSetup();
      if (hook == "deactivate") app_->deactivate(phases.token());
      if (hook == "activate") app_->activate(phases.token());
    });
    EXPECT_EQ(hidden(), step.hidden) << hook;
  }
  // Follows the activation that ends the table and supplies the third token: the table itself uses
  // one for its deactivation and one for its activation.
  ui_->run([&] { app_->deactivate(phases.token()); });
  // Each phase is done once the members have taken part in it.
  EXPECT_EQ(phases.done.load(), 3);
}

TEST_F(SewApp, ShowingTheSameModeAgainDoesNotNotify) {
  create();
  struct SShow {
    std::int32_t runMode;
    std::int32_t subMode;
    int runModeChanges;
    int subModeChanges;
  };
  // The last two columns are running totals. The first row changes both models, the repeated row
  // neither, the third only the run mode (2 to 0) and the fourth only the sub-mode (3 to 5), which
  // gives 2 and 2.
  constexpr SShow kShows[] = {{2, 3, 1, 1}, {2, 3, 1, 1}, {0, 3, 2, 1}, {0, 5, 2, 2}};
  for (const SShow& show : kShows) {
    ui_->run([&] { app_->showMode(show.runMode, show.subMode); });
    EXPECT_EQ(app_->getModelSYMRunMode()->getValue(), static_cast<float>(show.runMode));
    EXPECT_EQ(app_->getModelSYMSubMode()->getSubMode(), show.subMode);
    EXPECT_EQ(runModeChanges_.count, show.runModeChanges) << show.runMode << "/" << show.subMode;
    EXPECT_EQ(subModeChanges_.count, show.subModeChanges) << show.runMode << "/" << show.subMode;
  }
}

TEST_F(SewApp, TheStitchModelsFollowTheParametersOfTheSubApplication) {
  create();
  // Wraps the raw pointer in a TParameterConstPtr at once, so each call needs a parameter freshly
  // made with new. Sending happens on the screen thread.
  const auto publish = [this](PARI::CParameter* parameter) {
    ui_->run([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(PARI::TParameterConstPtr(parameter));
    });
  };
  publish(new PARI::CParameter(PARI::SEW_MACHINE_RANGE_X, new PARI::CVariant(0.0f), new PARI::CVariant(-4.5f),
                               new PARI::CVariant(4.5f)));
  publish(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(0.5f)));
  publish(new PARI::CParameter(PARI::SEW_SCALE_MEASURE_Y, new PARI::CVariant(0.0f), new PARI::CVariant(0.0f),
                               new PARI::CVariant(3.0f)));
  publish(new PARI::CParameter(PARI::SEW_SCALE_Y, new PARI::CVariant(0.5f)));
  // The figures fit span times scale: -4.5 to 4.5 is 9, times 0.5 gives 4.5, and 0 to 3 times 0.5
  // gives 1.50. The width is shown with one decimal, the length with two.
  EXPECT_STREQ(app_->getModelStitchWidth()->getTextProvider()->getText(), "4.5");
  EXPECT_STREQ(app_->getModelStitchLength()->getTextProvider()->getText(), "1.50");
  EXPECT_EQ(UICSew::CUICSewModelStitchWidth::getInstance(), app_->getModelStitchWidth());
  EXPECT_EQ(UICSew::CUICSewModelStitchLength::getInstance(), app_->getModelStitchLength());
  // The published values are kept outside the sub-application; without this call they would still
  // be there for the next test.
  PARI::detail::forgetLastParameterValues();
}

TEST_F(SewApp, PhasesWithoutMembersAreConfirmedAtOnce) {
  vyxtest::CTokenWatch phases;
  // create() is left out on purpose of the test's name: the container has no members and the
  // hidden model is null, yet each phase has to confirm its token. The total rises by one with
  // each call.
  ui_->run([&] { app_->prepareModeChange(phases.token()); });
  EXPECT_EQ(phases.done.load(), 1);
  ui_->run([&] { app_->deactivate(phases.token()); });
  EXPECT_EQ(phases.done.load(), 2);
  ui_->run([&] { app_->activate(phases.token()); });
  EXPECT_EQ(phases.done.load(), 3);
}

// The first activation in a process sizes the combination thumbnail from
// the root window (three quarters of its width, a ninth of its height); a
// later one leaves what the derived sub-applications set since.
TEST_F(SewApp, OnlyTheFirstActivationSizesTheCombinationThumbnailFromTheRootWindow) {
  const UICSew::SThumbnailSize before = UICSew::combinationThumbnailSize();
  // An earlier test in the same process may already have activated a sub-application, which would
  // use up the one-time sizing.
  UICSew::detail::forgetThumbnailSizeSetUp();
  vyxtest::CUUIMGRDouble windows(ui_->getReactiveThread(), true);
  vyxtest::CTokenWatch phases;
  ui_->run([&] { app_->activate(phases.token()); });
  // With the double's root window this is 1440 / 4 = 360 wide and, the division being one of
  // integers, 272 / 9 = 30 high.
  EXPECT_EQ(UICSew::combinationThumbnailSize().width, 480 * 3 / 4);
  EXPECT_EQ(UICSew::combinationThumbnailSize().height, 272 / 9);
  // Differs from 360 by 30 in both dimensions, so a second sizing on the next activation would
  // show.
  UICSew::combinationThumbnailSize() = {410, 20};
  ui_->run([&] { app_->deactivate(phases.token()); });
  ui_->run([&] { app_->activate(phases.token()); });
  EXPECT_EQ(UICSew::combinationThumbnailSize().width, 410);
  EXPECT_EQ(UICSew::combinationThumbnailSize().height, 20);
  EXPECT_EQ(phases.done.load(), 3);
  // The size is shared by the whole process, so the value found at the start goes back for the
  // tests that follow.
  UICSew::combinationThumbnailSize() = before;
}

// Destroyed without its terminate, the sub-application ends its members
// before it deletes the control and the delegator they were given: the
// width model (a member that deletes itself at its end) is gone, and a
// publication the members followed reaches none of them.
TEST_F(SewApp, DestroyedWithoutItsTerminateItEndsItsMembersBeforeDeletingTheControl) {
  create();
  // Takes the observers off by hand while the models still exist. TearDown will find app_ null and
  // return before it gets to this hook.
  ui_->run([this] { beforeTerminate(); });
  ASSERT_NE(UICSew::CUICSewModelStitchWidth::getInstance(), nullptr);
  // Resets the pointer without the container's terminate(), which TearDown would otherwise have
  // called first, so the destructor alone has to end the members.
  ui_->run([this] { app_.reset(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(UICSew::CUICSewModelStitchWidth::getInstance(), nullptr);
  // No expectation follows this publication: a member still subscribed would be called here after
  // the control is gone, and the test passes by getting through it.
  ui_->run([] {
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
    (void)sender.send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_SCALE_X, new PARI::CVariant(0.5f))));
  });
  oxf::VirtualClock::drain();
  PARI::detail::forgetLastParameterValues();
}

}  // namespace
}  // namespace sew_app_test
