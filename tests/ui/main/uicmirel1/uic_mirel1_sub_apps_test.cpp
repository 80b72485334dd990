// The five sub-applications of the run modes, as the main application
// switches between them on the window thread: which one is shown with which
// window, the keys each binds at its activation, Setup shown over the one
// before, what each sets when it becomes active and shows its mode, and the
// touch calibration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/pdci/pointing_device_control_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/peg/l32_screen.h"
#include "system/symi/passive_sub_system_mgr.h"
#include "system/sym/manager_slot.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/uui_mgr_double.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/initial_mode_listener.h"
#include "ui/main/uicmirel1/main_app_fixture.h"
#include "ui/main/uicmirel1/touch_double.h"
#include "ui/main/uicmirel1/uicmirel1_events.h"
#include "ui/service/uicsrc/pt_user_confirmation.h"
#include "ui/service/uicsrc/script_runner.h"
#include "ui/service/uicsrc/service_test_runtime.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicstp/stp_delete_personal.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/embroidery/uiceby/eby_win_main.h"
#include "ui/util/uicutil/small_actions.h"

namespace uic_mirel1_sub_apps_test {
namespace {

using UICMirel1::CUIMainApp;
using uicmirel1test::MirelMainApp;
using Mode = UICUtil::CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;

// The fixture gives each test an application that is already initialized, a double for the UI
// manager, and helpers that switch modes and turn windows and key bindings into comparable text.
// Reads of UI state go through onUI, so they happen on the window thread.
class MirelSubApps : public MirelMainApp {
 protected:
  void SetUp() override {
    MirelMainApp::SetUp();
    // The base SetUp has to come first because the double needs ui_'s thread. The double is in
    // place before initialize, so it is there when the application is activated.
    windows_ = std::make_unique<vyxtest::CUUIMGRDouble>(ui_->getReactiveThread(), true);
    app_->initialize(token());
    oxf::VirtualClock::drain();
    // The initialize above has already been counted, so counting starts from here and enter() can
    // expect exactly one more phase for each switch.
    done_ = phase_.done;
  }
  // Deinitializes once whatever the test did, so a test that deinitializes the application itself
  // has to initialize it again before it ends.
  void TearDown() override {
    app_->deinitialize(token());
    oxf::VirtualClock::drain();
    MirelMainApp::TearDown();
  }
  // Switches and shows the mode, as the UI manager does; true when the
  // switch's phase is done.
  bool enter(std::int32_t runMode, std::int32_t subMode) {
    // The switch is drained before the mode is started, so startRunMode finds the new
    // sub-application in place.
    onUI([&] { app_->switchSubApp(runMode, subMode, token()); });
    oxf::VirtualClock::drain();
    onUI([&] { app_->startRunMode(); });
    oxf::VirtualClock::drain();
    // True only if exactly one phase was reported since the last call: none or two give false.
    // done_ moves on by one either way, so after a mismatch later calls can answer wrongly too.
    // Tests that go on from here use ASSERT_TRUE for that reason.
    return phase_.done == ++done_;
  }
  UICI::IUISubApp* current() {
    UICI::IUISubApp* shown = nullptr;
    onUI([&] { shown = app_->getCurrentSubApp(); });
    return shown;
  }
  // The window on the screen's root window, by its name; "" for none.
  std::string shownWindows() {
    std::string names;
    onUI([&] {
      // The generated windows are shown while their trees are built.
      const UICMirel1::CUIWinKLV* klv = app_->getSubAppKLV()->getWindow();
      const UICMirel1::CUIWinEmbroiderySelectHoop* hoop = app_->getSubAppEmbroidery()->getHoopSelectionWindow();
      const UICMirel1::CUIWinPTPAM* ptpam = app_->getSubAppService()->getProductionTestWindow();
      // The order of this table fixes the order of the names in the result. KLV, hoop and
      // production test are checked for null first; the hoop window, for one, does not exist
      // before its first showing. The hoop and production-test windows count as shown by their
      // panel, the others by their root widget.
      const std::pair<bool, const char*> windows[] = {
          {app_->getSubAppSewing()->getWindow()->getRootWidget() != nullptr, "Sewing"},
          {klv != nullptr && klv->getRootWidget() != nullptr, "KLV"},
          {app_->getSubAppEmbroidery()->getWindow()->getRootWidget() != nullptr, "Embroidery"},
          {hoop != nullptr && hoop->getPanel() != nullptr, "Hoop"},
          {app_->getSubAppService()->getServiceWindow()->getRootWidget() != nullptr, "Service"},
          {ptpam != nullptr && ptpam->getPanel() != nullptr, "PTPAM"},
          {app_->getSubAppSetup()->getWindow()->getRootWidget() != nullptr, "Setup"}};
      for (const auto& [isShown, name] : windows) {
        // Several windows can be shown together, and their names are then joined, as in
        // "Sewing+Setup" while Setup lies over Sewing.
        if (isShown) names += names.empty() ? name : std::string("+") + name;
      }
    });
    return names;
  }
  // Each binding of the sub-application's delegator as "code:what", with
  // "(off)" while it is disabled.
  std::vector<std::string> bindings(UICI::IUISubApp* subApp, UICUtil::CUIVFMActionDelegator* delegator) {
    std::vector<std::string> found;
    onUI([&] {
      for (const auto& b : delegator->getDelegators()) {
        std::string text = std::to_string(b->getFunctionCode()) + ":" + describe(subApp, b->getAction());
        // Only a repeating key gets this part: "6:offset-/8@200" is function code 6 with release
        // code 8 and an interval of 200. "(off)" is added after it, so the text of a disabled
        // binding is that of the enabled one with a suffix.
        if (b->getInterval() > 0) text += "/" + std::to_string(b->getReleaseCode()) + "@" + std::to_string(b->getInterval());
        if (!b->isEnabled()) text += "(off)";
        found.push_back(text);
      }
    });
    return found;
  }
  // Actions of a known class are named by their type and settings, the others by comparing the
  // pointer with the sub-application's own actions. Whatever is not recognized becomes "?", so an
  // unexpected binding fails the comparison with a readable text and does not go unnoticed.
  std::string describe(UICI::IUISubApp* subApp, UICI::IUIAction* action) {
    if (auto* mode = dynamic_cast<Mode*>(action)) {
      switch (mode->getType()) {
        case Mode::eChangeSystemMode:
          return "mode " + std::to_string(mode->getRunMode()) + "/" + std::to_string(mode->getSubMode());
        case Mode::eChangeToPreviousSystemMode:
          return "previous mode";
        case Mode::eEnterPreviousRunMode:
          return "previous run mode";
        default:
          return "mode?";
      }
    }
    if (auto* category = dynamic_cast<UICSew::CUICSewControl::CActionSelectStitchCategory*>(action)) {
      return "category " + std::to_string(category->getCategory());
    }
    if (auto* select = dynamic_cast<UICUtil::CUIActionSelectValue*>(action)) {
      // The tutorial model comes from a different place in the sewing and the embroidery
      // applications, so it is fetched by the type of the sub-application. The name "tutorial" is
      // given only when the action sets that very model to 1; any other selection reads "select?".
      UIF::CUIFValueModel* tutorial = nullptr;
      if (auto* sew = dynamic_cast<UICSew::CUICSewApp*>(subApp)) tutorial = sew->getSewControl()->getModelTutorialIsActive();
      if (auto* eby = dynamic_cast<UICEby::CUICEbyApp*>(subApp)) tutorial = eby->getModelTutorialIsActive();
      return select->getModel() == tutorial && select->getValue() == 1.0f ? "tutorial" : "select?";
    }
    // This base covers both Sewing and the stitch regulator's sub-application, which share these
    // keys. The editor is asked for separately below because only Sewing has it.
    if (auto* sew = dynamic_cast<UICMirel1::CUISubAppSewComponent*>(subApp)) {
      if (action == sew->getDecrementAction()) return "offset-";
      if (action == sew->getIncrementAction()) return "offset+";
      if (action == sew->getActionSewRewindToStart()) return "rewind";
      if (action == sew->getActionSewClearStitchSettings()) return "clear";
      if (action == sew->getActionSewShowThreadwise()) return "advice";
    }
    if (auto* sewing = dynamic_cast<UICMirel1::CUISubAppSewing*>(subApp);
        sewing != nullptr && action == sewing->getActionOpenEditor()) {
      return "editor";
    }
    if (auto* eby = dynamic_cast<UICEby::CUICEbyApp*>(subApp); eby != nullptr && action == eby->getActionStitchOut()) {
      return "stitch-out";
    }
    return "?";
  }
  // Service and no sub-application give null, as there is no delegator to ask. bindings()
  // dereferences what it is given, so it must be called only for the four kinds handled here.
  UICUtil::CUIVFMActionDelegator* delegatorOf(CUIMainApp::ESubApp kind) {
    switch (kind) {
      case CUIMainApp::eSubAppSewing:
        return app_->getSubAppSewing()->getVFMActionDelegator();
      case CUIMainApp::eSubAppKLV:
        return app_->getSubAppKLV()->getVFMActionDelegator();
      case CUIMainApp::eSubAppEmbroidery:
        return app_->getSubAppEmbroidery()->getVFMActionDelegator();
      case CUIMainApp::eSubAppSetup:
        return app_->getSubAppSetup()->getVFMActionDelegator();
      default:
        return nullptr;
    }
  }
  // Null for no sub-application, which matches what the main application reports as current in
  // QuiltMotion. The expected value can therefore be compared without a special case.
  UICI::IUISubApp* subAppOf(CUIMainApp::ESubApp kind) {
    switch (kind) {
      case CUIMainApp::eSubAppSewing:
        return app_->getSubAppSewing();
      case CUIMainApp::eSubAppKLV:
        return app_->getSubAppKLV();
      case CUIMainApp::eSubAppEmbroidery:
        return app_->getSubAppEmbroidery();
      case CUIMainApp::eSubAppService:
        return app_->getSubAppService();
      case CUIMainApp::eSubAppSetup:
        return app_->getSubAppSetup();
      default:
        return nullptr;
    }
  }

  // The number of finished phases expected so far, kept in step with the recorder by enter().
  int done_ = 0;
  // Outlives the main application, whose windows it holds.
  std::unique_ptr<vyxtest::CUUIMGRDouble> windows_;
};

TEST_F(MirelSubApps, TheMainApplicationMakesAllFiveInTheirOrderWithTheirWindows) {
  const std::vector<UICI::IUIThing*> expected{app_->getSubAppSewing(), app_->getSubAppKLV(), app_->getSubAppSetup(),
                                              app_->getSubAppService(), app_->getSubAppEmbroidery()};
  // The container's order is compared as a whole, and it is not the order of the ESubApp names or
  // of the run modes: Setup and Service come before Embroidery.
  EXPECT_EQ(app_->getSubAppContainer().getThings(), expected);
  EXPECT_EQ(app_->getSubAppSewing()->getWindow()->getSubApp(), app_->getSubAppSewing());
  EXPECT_EQ(app_->getSubAppKLV()->getWindow()->getSubApp(), app_->getSubAppKLV());
  EXPECT_EQ(app_->getSubAppEmbroidery()->getWindow()->getSubApp(), app_->getSubAppEmbroidery());
  EXPECT_EQ(app_->getSubAppEmbroidery()->getHoopSelectionWindow(), nullptr) << "made at its first showing";
  // Both service windows and the setup window run their sub-application's
  // calibration, which takes its parameters.
  UICMirel1::CUISubAppService* service = app_->getSubAppService();
  EXPECT_EQ(service->getServiceWindow()->getActionCalibrateTouch(), service->getCalibrateAction());
  EXPECT_EQ(service->getProductionTestWindow()->getCalibrateTouchAction(), service->getCalibrateAction());
  // The addresses are compared, so the action has to use the sub-application's own parameter
  // object. A copy with equal contents would not do, since changes to one would not reach the
  // other.
  EXPECT_EQ(service->getCalibrateAction()->getParameters(), &service->getParameters());
  // The service window reaches the component through its adapter.
  EXPECT_EQ(service->getServiceWindow()->getSubApp(), service);
  UICMirel1::CUISubAppSetup* setup = app_->getSubAppSetup();
  EXPECT_EQ(setup->getWindow()->getActionCalibrateTouch(), setup->getCalibrateAction());
  EXPECT_EQ(setup->getCalibrateAction()->getParameters(), &setup->getParameters());
  EXPECT_EQ(service->getProductionTestWindow()->getSubApp(), service);
}

TEST_F(MirelSubApps, EachRunModeShowsItsSubApplicationAndWindow) {
  // One walk through the run modes: what is current and on the screen
  // after each switch and start.
  const struct {
    std::int32_t runMode;
    std::int32_t subMode;
    CUIMainApp::ESubApp shown;
    const char* windows;
  } steps[] = {
      {SYMI::eSewing, 0, CUIMainApp::eSubAppSewing, "Sewing"},
      {SYMI::eSewing, 3, CUIMainApp::eSubAppSewing, "Sewing"},
      {SYMI::eEmbroidery, 0, CUIMainApp::eSubAppEmbroidery, "Embroidery"},
      {SYMI::eService, 14, CUIMainApp::eSubAppEmbroidery, "Embroidery"},
      {SYMI::eService, 0, CUIMainApp::eSubAppService, "Service"},
      // The production-test window shows nothing of its own.
      {SYMI::eProductionTest, 0, CUIMainApp::eSubAppService, ""},
      {SYMI::eService, 1, CUIMainApp::eSubAppService, "Service"},
      {SYMI::eStitchRegulator, 6, CUIMainApp::eSubAppKLV, "KLV"},
      {SYMI::eSewing, 5, CUIMainApp::eSubAppKLV, "KLV"},
      {SYMI::eSewing, 130, CUIMainApp::eSubAppEmbroidery, "Embroidery"},
      {SYMI::eService, 91, CUIMainApp::eSubAppSewing, "Sewing"},
      {SYMI::eQuiltMotion, 0, CUIMainApp::eSubAppNone, ""},
      {SYMI::eUICalibration, 0, CUIMainApp::eSubAppSetup, ""},
      {SYMI::eSetup, 1, CUIMainApp::eSubAppSetup, "Setup"},
      {SYMI::eSewing, 0, CUIMainApp::eSubAppSewing, "Sewing"},
  };
  // The order of the steps is part of the test. Service 14 keeps Embroidery on screen only because
  // Embroidery is current just before it, and Setup shows "Setup" alone, without a window beneath,
  // because the walk comes to it from QuiltMotion, which has no sub-application.
  for (const auto& s : steps) {
    const std::string where = std::to_string(s.runMode) + "/" + std::to_string(s.subMode);
    EXPECT_TRUE(enter(s.runMode, s.subMode)) << where;
    EXPECT_EQ(current(), subAppOf(s.shown)) << where;
    EXPECT_EQ(shownWindows(), s.windows) << where;
  }
}

TEST_F(MirelSubApps, TheSameSubApplicationAgainIsDoneAtOnceAndKeepsItsBindings) {
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  const UICUtil::CUIVFMActionDelegator::CActionDelegator* first = nullptr;
  // The address of the first binding stands for the whole set. An activation makes new bindings,
  // so finding the same object after the second entry shows that none took place, although the sub
  // mode changed from 0 to 3 and the switch still reported its phase.
  onUI([&] { first = app_->getSubAppSewing()->getVFMActionDelegator()->getDelegators().front().get(); });
  EXPECT_TRUE(enter(SYMI::eSewing, 3));
  onUI([&] { EXPECT_EQ(app_->getSubAppSewing()->getVFMActionDelegator()->getDelegators().front().get(), first); });
}

TEST_F(MirelSubApps, EachBindsTheKeysOfItsRunModeAtActivation) {
  // The lists are in the order of binding, which the comparison checks as well. Key 17 is missing
  // from the common and remaining parts because its action depends on how the mode was reached; it
  // is put between them for each case.
  const std::vector<std::string> sewingCommon = {"6:offset-/8@200", "7:offset+/9@200", "46:mode 3/158",
                                                 "18:mode 3/1",     "22:mode 1/0",     "16:rewind"};
  const std::vector<std::string> sewingRest = {"19:tutorial",   "23:category 1", "24:category 2",
                                               "25:category 3", "26:category 4", "27:category 5",
                                               "20:category 6", "40:category 8", "38:advice",
                                               "50:editor"};
  const std::vector<std::string> klvCommon = {"6:offset-/8@200", "7:offset+/9@200", "46:mode 3/158", "18:mode 3/1",
                                              "16:rewind"};
  const std::vector<std::string> klvRest = {"19:tutorial",   "23:category 9", "24:category 9",
                                            "25:category 9", "26:category 9", "27:category 9"};
  // The first list is taken by value, so it can be extended here while the common lists stay as
  // they are for the next case.
  const auto join = [](std::vector<std::string> a, const std::string& middle, const std::vector<std::string>& b) {
    a.push_back(middle);
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Where the run mode itself chooses the sub-application, key 17 clears the stitch settings.
  // Where the sub mode does, as with 91 and 5, it returns to the previous mode. Embroidery follows
  // the same split: it has the tutorial on 19 in its own run mode, and key 17 only for 130 and
  // 129.
  const struct {
    std::int32_t runMode;
    std::int32_t subMode;
    CUIMainApp::ESubApp kind;
    std::vector<std::string> expected;
  } cases[] = {
      {SYMI::eSewing, 0, CUIMainApp::eSubAppSewing, join(sewingCommon, "17:clear", sewingRest)},
      {SYMI::eService, 91, CUIMainApp::eSubAppSewing, join(sewingCommon, "17:previous mode", sewingRest)},
      {SYMI::eStitchRegulator, 6, CUIMainApp::eSubAppKLV, join(klvCommon, "17:clear", klvRest)},
      {SYMI::eSewing, 5, CUIMainApp::eSubAppKLV, join(klvCommon, "17:previous mode", klvRest)},
      {SYMI::eEmbroidery, 0, CUIMainApp::eSubAppEmbroidery, {"46:mode 3/158", "18:mode 3/1", "21:mode 0/0", "19:tutorial", "32:stitch-out"}},
      {SYMI::eSewing, 130, CUIMainApp::eSubAppEmbroidery, {"46:mode 3/158", "18:mode 3/1", "21:mode 0/0", "17:previous mode", "32:stitch-out"}},
      {SYMI::eSewing, 129, CUIMainApp::eSubAppEmbroidery, {"46:mode 3/158", "18:mode 3/1", "21:mode 0/0", "17:previous mode", "32:stitch-out"}},
      {SYMI::eSetup, 1, CUIMainApp::eSubAppSetup, {"46:previous run mode", "18:previous run mode"}},
  };
  for (const auto& c : cases) {
    // From a run mode without a sub-application, so that each activates.
    ASSERT_TRUE(enter(SYMI::eQuiltMotion, 0));
    ASSERT_TRUE(enter(c.runMode, c.subMode));
    EXPECT_EQ(bindings(subAppOf(c.kind), delegatorOf(c.kind)), c.expected) << c.runMode << "/" << c.subMode;
  }
  // The deactivation deletes them; the service sub-application has none.
  ASSERT_TRUE(enter(SYMI::eService, 0));
  // Setup was the last case above, so its two bindings existed until this switch. An empty list
  // means they were deleted, as against the "(off)" that disabled bindings would show.
  EXPECT_TRUE(bindings(app_->getSubAppSetup(), delegatorOf(CUIMainApp::eSubAppSetup)).empty());
}

TEST_F(MirelSubApps, SetupOverSewingKeepsItInitializedWithItsKeysOffUntilSetupIsLeft) {
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  UICMirel1::CUISubAppSewing* sewing = app_->getSubAppSewing();
  // Taken as the reference for both later comparisons: with "(off)" on each entry while Setup is
  // shown, and unchanged after the return.
  const std::vector<std::string> on = bindings(sewing, sewing->getVFMActionDelegator());
  ASSERT_FALSE(on.empty());
  std::vector<std::string> off = on;
  for (std::string& b : off) b += "(off)";
  const UICUtil::CUIVFMActionDelegator::CActionDelegator* first = nullptr;
  onUI([&] { first = sewing->getVFMActionDelegator()->getDelegators().front().get(); });

  // The flag is global and may still be set from an earlier activation, so it is cleared here.
  // Only then does finding it true below say something about this one.
  UICStp::setupActivated = false;
  ASSERT_TRUE(enter(SYMI::eSetup, 1));
  EXPECT_EQ(current(), app_->getSubAppSetup());
  EXPECT_TRUE(UICStp::setupActivated) << "its activation marks the setup as activated";
  onUI([&] { EXPECT_EQ(app_->getSuspendedSubApp(), sewing); });
  EXPECT_EQ(bindings(sewing, sewing->getVFMActionDelegator()), off);
  EXPECT_EQ(shownWindows(), "Sewing+Setup") << "the sewing window stays under the setup window";
  onUI([&] { EXPECT_FLOAT_EQ(sewing->getModelScreenHidden()->getValue(), 1.0f); });

  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  EXPECT_EQ(current(), sewing);
  EXPECT_EQ(bindings(sewing, sewing->getVFMActionDelegator()), on);
  onUI([&] {
    // The same object as before Setup, so the bindings were switched off and on again and not
    // deleted and made anew. That is what separates a suspended sub-application from one that was
    // deinitialized.
    EXPECT_EQ(sewing->getVFMActionDelegator()->getDelegators().front().get(), first) << "not activated again";
    EXPECT_EQ(app_->getSuspendedSubApp(), nullptr);
    EXPECT_FLOAT_EQ(sewing->getModelScreenHidden()->getValue(), 0.0f);
  });
  EXPECT_EQ(shownWindows(), "Sewing");
  EXPECT_TRUE(bindings(app_->getSubAppSetup(), delegatorOf(CUIMainApp::eSubAppSetup)).empty());
}

// Function 50 (panel key 509 in the factory's key map) opens the stitch
// editor's page over the sewing window; its back button returns to the
// window, and leaving Sewing takes the page down with the window.
TEST_F(MirelSubApps, TheEditorsFunctionOpensItsPageOverTheSewingWindowAndBackReturns) {
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  UICMirel1::CUISubAppSewing* sewing = app_->getSubAppSewing();
  onUI([&] {
    UICMirel1::CUIWinSewingEditorPage& page = sewing->getEditorPage();
    ASSERT_NE(page.getPage(), nullptr);
    EXPECT_FALSE(page.isOpen());
    ASSERT_NE(sewing->getActionOpenEditor(), nullptr);
    // The action is run directly, without a key press. That function 50 is bound to it is checked
    // with the other bindings of Sewing.
    sewing->getActionOpenEditor()->execute(0.0f);
    ASSERT_TRUE(page.isOpen());
    EXPECT_EQ(page.getPage()->parent(), sewing->getWindow()->getRootWidget());
    // The page is made the root widget's first child, and here the first child lies over its
    // siblings. Added at the other end it would be hidden beneath the window's own widgets.
    EXPECT_EQ(sewing->getWindow()->getRootWidget()->first(), page.getPage()) << "over the window's widgets";
    auto* back = dynamic_cast<UIF::CUIFClickable*>(page.getButton(UICMirel1::CUIWinSewingEditorPage::eButtonBack));
    ASSERT_NE(back, nullptr);
    back->click();
    EXPECT_FALSE(page.isOpen());
    // Back takes the page off the window but does not destroy it: getPage still returns it, now
    // without a parent, and the next execution can show it again.
    EXPECT_EQ(page.getPage()->parent(), nullptr);
    // Opened once more so that the switch below finds it open. Otherwise the check that it is
    // closed would hold whether or not leaving Sewing does anything about it.
    sewing->getActionOpenEditor()->execute(0.0f);
  });
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  onUI([&] {
    EXPECT_FALSE(sewing->getEditorPage().isOpen());
    EXPECT_EQ(sewing->getEditorPage().getPage(), nullptr);
    EXPECT_EQ(sewing->getWindow()->getRootWidget(), nullptr);
  });
}

TEST_F(MirelSubApps, SetupLeftForAnotherRunModeDeinitializesTheOneItWasShownOver) {
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  ASSERT_TRUE(enter(SYMI::eSetup, 1));
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  UICMirel1::CUISubAppSewing* sewing = app_->getSubAppSewing();
  // An empty list and not one marked "(off)": the held sub-application was really ended. Returning
  // to Sewing would have switched the same bindings on again.
  EXPECT_TRUE(bindings(sewing, sewing->getVFMActionDelegator()).empty());
  EXPECT_EQ(shownWindows(), "Embroidery");
}

TEST_F(MirelSubApps, TheMainApplicationsDeinitializationAlsoEndsTheOneHeldUnderSetup) {
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  ASSERT_TRUE(enter(SYMI::eSetup, 1));
  UICMirel1::CUISubAppSewing* sewing = app_->getSubAppSewing();
  // Called directly and not through enter(), so done_ falls behind the recorder from here on. No
  // later step of this test uses enter().
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  EXPECT_TRUE(bindings(sewing, sewing->getVFMActionDelegator()).empty());
  EXPECT_EQ(shownWindows(), "");
  // Two sub-applications are involved, Setup as the current one and Sewing held beneath it. Both
  // references have to be cleared, or the next initialize would start with one that has already
  // ended.
  onUI([&] {
    EXPECT_EQ(app_->getSuspendedSubApp(), nullptr);
    EXPECT_EQ(app_->getCurrentSubApp(), nullptr);
  });
  // Its terminate is taken now that it is deinitialized.
  app_->initialize(token());
  // The second initialize is there for TearDown, which deinitializes the application once more.
  oxf::VirtualClock::drain();
}

TEST_F(MirelSubApps, ActivationSetsTheComponentsPresentationAndTheListOption) {
  // Sewing has to restore the option as it found it, so the test fixes the earlier value first.
  // With the option off beforehand, the zeros expected below mean that it was restored.
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  onUI([&] {
    EXPECT_TRUE(UICSew::getScreenLayoutFlag());
    EXPECT_EQ(UICSew::combinationThumbnailSize().width, 410);
    EXPECT_EQ(UICSew::combinationThumbnailSize().height, 20);
    EXPECT_EQ(UICSew::patternThumbnailSize().width, 80);
    EXPECT_EQ(UICSew::patternThumbnailSize().height, 60);
    EXPECT_EQ(UICSew::CUICSewStitchSnapshot::s_forbiddenRangeColor.getValue(),
              UIF::CUIFColor(255, 0, 0).getValue());
    EXPECT_EQ(UICSew::CUICSewStitchSnapshot::s_stitchColor.getValue(), UIF::CUIFColor(250, 250, 250).getValue());
    // Only this one bit is looked at, so other list options may be set without disturbing the
    // comparison.
    EXPECT_EQ(UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls, UIF::CUIFList::kOptionKeepControls);
  });
  // Leaving Sewing gives the lists the option as they had it before.
  ASSERT_TRUE(enter(SYMI::eService, 0));
  onUI([&] { EXPECT_EQ(UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls, 0u); });
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  // Leaving Sewing straight for Embroidery must restore the option just as leaving it for Service
  // did. The bit is therefore checked again after this second round.
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  onUI([&] {
    EXPECT_EQ(UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls, 0u);
    const UICEby::SEbyPresentation& eby = UICEby::ebyPresentation();
    EXPECT_TRUE(eby.threadColorSwitch);
    EXPECT_TRUE(eby.designDrawingSwitch);
    EXPECT_EQ(eby.previewWidth, 80);
    EXPECT_EQ(eby.previewHeight, 80);
    EXPECT_EQ(app_->getSubAppEmbroidery()->getStorageDeviceCatalog()->getDisplayPropertyId(),
              PARI::VYX_CATALOG_NODE_INDEX);
  });
  // The stitch regulator's sets no list option.
  ASSERT_TRUE(enter(SYMI::eStitchRegulator, 6));
  onUI([&] { EXPECT_EQ(UIF::CUIFList::getGlobalOptions() & UIF::CUIFList::kOptionKeepControls, 0u); });
}

// Counts a model's notifications.
class CNotifications final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

TEST_F(MirelSubApps, ShowingSewingOrTheStitchRegulatorSelectsItsFirstCategoryUnlessItIsSelected) {
  const struct {
    std::int32_t runMode;
    std::int32_t subMode;
    CUIMainApp::ESubApp kind;
    std::int32_t category;
  } cases[] = {{SYMI::eSewing, 0, CUIMainApp::eSubAppSewing, 1}, {SYMI::eStitchRegulator, 6, CUIMainApp::eSubAppKLV, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runMode);
    // Goes through a run mode without a sub-application, so the entry after it activates the
    // sub-application and shows its mode anew.
    ASSERT_TRUE(enter(SYMI::eQuiltMotion, 0));
    ASSERT_TRUE(enter(c.runMode, c.subMode));
    auto* sew = dynamic_cast<UICSew::CUICSewApp*>(subAppOf(c.kind));
    ASSERT_NE(sew, nullptr);
    UICSew::CUICSewControl* control = sew->getSewControl();
    CNotifications notified;
    onUI([&] {
      EXPECT_EQ(control->getCategory(), c.category) << "shown with the mode";
      // Registered only after the mode was shown, so the selection made by enter() is not counted
      // and the count starts at zero.
      control->getModelStitchCategory()->addCallback(&notified);
      // Shown again while it is selected: nothing is selected again.
      sew->showMode(c.runMode, c.subMode);
      // Showing the mode again with its first category selected must not notify, as a repeated
      // selection would.
      EXPECT_EQ(notified.count, 0);
      // Another category chosen, the next showing selects the first again.
      control->selectCategory(2, {}, false);
      EXPECT_EQ(notified.count, 1);
      sew->showMode(c.runMode, c.subMode);
      EXPECT_EQ(control->getCategory(), c.category);
      EXPECT_EQ(notified.count, 2);
      // The callback is a local object, so it has to leave the model before the end of this round
      // destroys it.
      control->getModelStitchCategory()->removeCallback(&notified);
    });
  }
}

TEST_F(MirelSubApps, ShowingTheModeSetsTheServiceSubMode) {
  // The service pages' sub mode; ProductionTest's idle page for sub mode 0.
  // (The main application shows sub mode 5 with the stitch regulator's
  // sub-application, so the service one is asked directly.)
  ASSERT_TRUE(enter(SYMI::eService, 0));
  UICMirel1::CUISubAppService* service = app_->getSubAppService();
  const struct {
    std::int32_t runMode;
    std::int32_t subMode;
    std::int32_t model;
  } cases[] = {{SYMI::eService, 0, 0},         {SYMI::eService, 33, 33},       {SYMI::eProductionTest, 0, 2},
               {SYMI::eProductionTest, 3, 3}, {SYMI::eProductionTest, 5, 5}, {SYMI::eService, 1, 1}};
  // The model takes the sub mode as it is, with one exception: ProductionTest with sub mode 0
  // gives 2, while Service with sub mode 0 stays 0. The rows change between the two run modes, so
  // each has to close the other's window.
  for (const auto& c : cases) {
    onUI([&] {
      service->showMode(c.runMode, c.subMode);
      EXPECT_EQ(service->getModelSYMSubMode()->getSubMode(), c.model) << c.runMode << "/" << c.subMode;
    });
    // ProductionTest closes the service window and shows nothing of its
    // own; Service closes the production-test window and builds its own.
    EXPECT_EQ(shownWindows(), c.runMode == SYMI::eService ? "Service" : "");
  }
}

TEST_F(MirelSubApps, ShowingSetupEntersTheWindowOnThePageOfItsSubMode) {
  // The entry-page model follows the sub mode before the window is built:
  // the transfer after an automatic update, the home page, else the setup
  // pages.
  const struct {
    std::int32_t subMode;
    std::int32_t card;
  } cases[] = {{22, 1}, {158, 2}, {125, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subMode);
    ASSERT_TRUE(enter(SYMI::eSetup, c.subMode));
    // Searched for and not compared whole, because what lies beneath differs: the first round
    // finds "Setup" alone, while the later ones come from Sewing and find "Sewing+Setup".
    ASSERT_NE(shownWindows().find("Setup"), std::string::npos);
    onUI([&] {
      const UIF::CUIFCardDeck* entry = app_->getSubAppSetup()->getWindow()->findDeck(UICMirel1::setup::eEntryDeck);
      ASSERT_NE(entry, nullptr);
      ASSERT_NE(entry->getCurrentCard(), nullptr);
      // The cards are compared by identity: 22 must open card 1 and 158 card 2, while 125 stands
      // for the remaining sub modes, which open card 0.
      EXPECT_EQ(entry->getCurrentCard(), entry->getCard(static_cast<std::size_t>(c.card)));
    });
    // Setup is left after each round, so the next one enters it afresh and builds its window on
    // the page of the new sub mode.
    ASSERT_TRUE(enter(SYMI::eSewing, 0));
  }
}

TEST_F(MirelSubApps, TheHoopSelectionIsMadeAtItsFirstShowingAndHiddenWithTheEmbroideryWindow) {
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  UICMirel1::CUISubAppEmbroidery* embroidery = app_->getSubAppEmbroidery();
  onUI([&] { embroidery->showHoopSelection(); });
  const UICMirel1::CUIWinEmbroiderySelectHoop* hoop = embroidery->getHoopSelectionWindow();
  ASSERT_NE(hoop, nullptr);
  EXPECT_EQ(hoop->getSubApp(), embroidery);
  EXPECT_EQ(shownWindows(), "Embroidery+Hoop");
  ASSERT_TRUE(enter(SYMI::eSewing, 0));
  // The panel is gone from the screen, but the window object stays with the sub-application. The
  // pointer taken above can therefore be compared again after the return.
  EXPECT_EQ(shownWindows(), "Sewing");
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  onUI([&] { embroidery->showHoopSelection(); });
  // The second showing uses the window made at the first. A new one each time would leave anyone
  // holding the earlier pointer with the wrong window.
  EXPECT_EQ(embroidery->getHoopSelectionWindow(), hoop) << "kept";
  EXPECT_EQ(shownWindows(), "Embroidery+Hoop");
}

// The embroidery windows' adapter over the sub-application.
class CEbyTestAdapter final : public UICEby::CUICEbyWinMain {
 public:
  using CUICEbyWinMain::CUICEbyWinMain;
  void close() override {}
};

TEST_F(MirelSubApps, TheEmbroideryAdapterHandsOutTheSubApplicationsObjectsAndMakesNewOnes) {
  ASSERT_TRUE(enter(SYMI::eEmbroidery, 0));
  UICMirel1::CUISubAppEmbroidery* embroidery = app_->getSubAppEmbroidery();
  onUI([&] {
    const CEbyTestAdapter adapter(embroidery);
    ASSERT_NE(adapter.getControl(), nullptr);
    // The getters: the sub-application's own objects.
    EXPECT_EQ(adapter.getActionSaveRestoreParams(), embroidery->getActionSaveRestoreParams());
    EXPECT_NE(adapter.getActionSaveRestoreParams(), nullptr);
    EXPECT_EQ(adapter.getActionGoToUserStitch(),
              static_cast<UICI::IUIAction*>(embroidery->getActionGoToUserStitch()));
    EXPECT_NE(adapter.getActionGoToUserStitch(), nullptr);
    EXPECT_EQ(adapter.getControlText(), embroidery->getControl()->getModelText());
    EXPECT_NE(adapter.getControlText(), nullptr);
    EXPECT_EQ(adapter.getModelHoop(), embroidery->getControl()->getModelHoop());
    EXPECT_EQ(adapter.getCatalog(), embroidery->getStorageDeviceCatalog());
    EXPECT_EQ(adapter.getControlText(), adapter.getControlText()) << "one design number";
    // The factories: a new object each call, the caller's.
    const MMU::CRcPtr<UICEby::CUICEbyModelDesignStack> stack(adapter.createModelDesignStack());
    const MMU::CRcPtr<UICEby::CUICEbyModelDesignStack> add(adapter.createModelDesignStackAdd());
    const MMU::CRcPtr<UICEby::CUICEbyModelSecuritySelected> security(adapter.createModelSecuritySelected());
    const MMU::CRcPtr<UICEby::CUICEbyModelSecuritySelected> security2(adapter.createModelSecuritySelected());
    const MMU::CRcPtr<UICEby::CUICEbyWinMain::CActionGestureDelete> gesture(adapter.createActionGestureDelete());
    const MMU::CRcPtr<UICEby::CUICEbyControlModel::CActionSetMode> mode(adapter.createActionSetMode(30));
    ASSERT_NE(stack.get(), nullptr);
    ASSERT_NE(add.get(), nullptr);
    EXPECT_NE(stack.get(), add.get());
    ASSERT_NE(security.get(), nullptr);
    EXPECT_NE(security.get(), security2.get());
    EXPECT_NE(gesture.get(), nullptr);
    ASSERT_NE(mode.get(), nullptr);
    // The action shows the page of its mode on the main deck's model.
    mode->execute(0.0F);
    // The new action is tied to the sub-application's control model: run with mode 30, it sets
    // that model's value to 30.
    EXPECT_EQ(adapter.getControl()->getValue(), 30.0F);
    // Without a sub-application nothing.
    const CEbyTestAdapter alone(nullptr);
    EXPECT_EQ(alone.getActionSaveRestoreParams(), nullptr);
    EXPECT_EQ(alone.getControlText(), nullptr);
    EXPECT_EQ(alone.createActionSetMode(30), nullptr);
    EXPECT_EQ(alone.createActionGestureDelete(), nullptr);
    EXPECT_EQ(alone.createModelDesignStackAdd(), nullptr);
    EXPECT_EQ(alone.createModelSecuritySelected(), nullptr);
  });
}

// ---- events and the touch calibration ----

template <class E>
void expectOwnIdOnly(oxf::OMEventId expected) {
  const E event;
  EXPECT_EQ(event.getId(), expected);
  // The range runs from the first id to one past the last, so an event is also asked for an id
  // that belongs to none of the events here. Each event must say yes exactly once.
  for (oxf::OMEventId id = UICMirel1::evUICTerminateId; id <= UICMirel1::evUICCalibrateFailedId + 1; ++id) {
    EXPECT_EQ(event.isTypeOf(id), id == expected) << "event " << expected << " asked for " << id;
  }
}

TEST(MirelEvents, EachEventTakesItsOwnIdOnly) {
  // The ids are written out as numbers and not by their constants, so renumbering or inserting an
  // event shows up here.
  expectOwnIdOnly<UICMirel1::evUICTerminate>(3401);
  expectOwnIdOnly<UICMirel1::evUICPerformAction>(3402);
  expectOwnIdOnly<UICMirel1::evUICCalibratePointDone>(3403);
  expectOwnIdOnly<UICMirel1::evUICCalibratePointFailed>(3404);
  expectOwnIdOnly<UICMirel1::evUICCalibrateDone>(3405);
  expectOwnIdOnly<UICMirel1::evUICCalibrateFailed>(3406);
}

TEST_F(MirelSubApps, WithoutATouchScreenTheCalibrationRunModeOnlyWarns) {
  uicmirel1test::CInitialModeListener listener;
  listener.subscribe(0);
  ASSERT_TRUE(enter(SYMI::eUICalibration, 0));
  UICMirel1::CUIActionCalibrateTouch* calibrate = app_->getSubAppSetup()->getCalibrateAction();
  onUI([&] {
    // The request from the run mode is remembered although nothing could be started, so the flag
    // and the idle state are both true at once. The flag alone does not tell whether a calibration
    // is going on.
    EXPECT_TRUE(calibrate->isStartedByRunMode());
    EXPECT_EQ(calibrate->getState(), UICMirel1::CUIActionCalibrateTouch::EState::eIdle);
  });
  EXPECT_EQ(listener.requests, 0) << "nothing ends the run mode from here";
  EXPECT_EQ(shownWindows(), "");
  listener.unsubscribe();
}

TEST_F(MirelSubApps, TheCalibrationRunModeCalibratesThreeTargetsAndAsksForTheInitialMode) {
  // SetUp has already initialized the application while there was no such manager. The relations
  // therefore have to be resolved again after this object is made, or the action would go on
  // without a controller.
  mirel1test::CNotingTouchManager manager;
  // The controller is looked up as relations are resolved.
  onUI([&] { EXPECT_TRUE(app_->getSubAppSetup()->getCalibrateAction()->resolveRelations()); });
  uicmirel1test::CInitialModeListener listener;
  listener.subscribe(0);
  ASSERT_TRUE(enter(SYMI::eUICalibration, 0));
  mirel1test::CNotingTouch& touch = manager.touch;
  // The callback is set once the calibration has begun. It is an ASSERT because the loop below
  // answers through this pointer.
  ASSERT_NE(touch.callback, nullptr);
  // A rejected touch asks for the same target again.
  const std::pair<bool, bool> answers[] = {{true, true}, {true, false}, {true, true}, {true, true}};
  for (const auto& [point, ok] : answers) {
    (void)point;
    touch.callback->onCalibrationPointDone(ok);
    oxf::VirtualClock::drain();
  }
  const std::vector<std::string> expected = {"start", "40,40", "439,135", "439,135", "239,231", "finish"};
  EXPECT_EQ(touch.calls, expected);
  // A second execution while it waits for the verdict does nothing.
  onUI([&] { app_->getSubAppSetup()->getCalibrateAction()->execute(0.0f); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(touch.calls.size(), expected.size());
  // All targets are done, but the initial mode is not asked for yet. Only the controller's verdict
  // ends the run mode.
  EXPECT_EQ(listener.requests, 0);
  touch.callback->onCalibrationDone(true);
  oxf::VirtualClock::drain();
  EXPECT_EQ(listener.requests, 1);
  // The mark of the run mode is cleared at the end, so the next calibration, started by the action
  // alone, does not ask for the initial mode.
  onUI([&] { EXPECT_FALSE(app_->getSubAppSetup()->getCalibrateAction()->isStartedByRunMode()); });
  // Started by a button it reports nothing at its end.
  touch.calls.clear();
  onUI([&] { app_->getSubAppSetup()->getCalibrateAction()->execute(0.0f); });
  oxf::VirtualClock::drain();
  for (int i = 0; i < 3; ++i) {
    touch.callback->onCalibrationPointDone(true);
    oxf::VirtualClock::drain();
  }
  touch.callback->onCalibrationDone(false);
  oxf::VirtualClock::drain();
  // One start, three targets and one finish, as no touch was rejected this time.
  EXPECT_EQ(touch.calls.size(), 5u);
  EXPECT_EQ(listener.requests, 1);
  listener.unsubscribe();
}

}  // namespace

namespace {

// ---- the display contrast ----

TEST_F(MirelSubApps, TheDisplayContrastSetsTheScreensContrastInPercentOfItsDefault) {
  peg::L32Screen screen(peg::PegRect(0, 0, 479, 271));
  onUI([&] { peg::PegThing::setScreen(&screen); });
  const auto publish = [&](std::int32_t current, std::int32_t byDefault) {
    // The default goes in with the constructor and the current value as the temporary one, so a
    // single notification carries both numbers the percentage is made of.
    PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_DISPLAY_CONTRAST, new PARI::CVariant(byDefault)));
    parameter->setTemp(new PARI::CVariant(current));
    onUI([&] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      (void)sender.send(parameter);
    });
    oxf::VirtualClock::drain();
    int percent = 0;
    onUI([&] { percent = screen.getContrast(); });
    return percent;
  };
  // The percentage is cut off and not rounded: 50 of 38 is 131.57 and gives 131, and 70 of 38 is
  // 184.2 and gives 184. A default of 0 cannot be divided by and leaves the contrast alone, so the
  // last row expects the 184 of the row before it and depends on that order.
  const struct {
    std::int32_t current;
    std::int32_t byDefault;
    int percent;
  } cases[] = {{38, 38, 100}, {19, 38, 50}, {50, 38, 131}, {70, 38, 184}, {20, 0, 184}};
  for (const auto& c : cases) EXPECT_EQ(publish(c.current, c.byDefault), c.percent) << c.current << "/" << c.byDefault;
  // The screen is a local object, so it is withdrawn before it goes. The last check still reads it
  // directly: 19 of 38 would have set 50, and the 184 left in place shows that nothing was written
  // to it.
  onUI([&] { peg::PegThing::setScreen(nullptr); });
  // Without a screen nothing is set.
  EXPECT_EQ(publish(19, 38), 184);
}

// ---- the service tests ----

// The factory's standard scripts run in the sub modes shown: a test command
// on the bus starts the script, its end is reported on the bus, and the
// step models and the OK and Cancel buttons follow the responses.
TEST_F(MirelSubApps, AServiceTestCommandRunsTheFactorysStandardScriptOfTheSubModeShown) {
  CMDI::registerCommands();
  vyxtest::CDataRoot root;
  std::string archive;
  // readWholeFile returns true on failure, hence ASSERT_FALSE. The archive is copied into the
  // test's own data root, where the runner is to find it.
  ASSERT_FALSE(osl::readWholeFile(vyxtest::factoryDir() + "/" + UICSrc::CUICSrcScriptRunner::kArchive, archive));
  root.write(UICSrc::CUICSrcScriptRunner::kArchive, archive);
  PLA::CZIPFileHandler zip;
  uicsrctest::CTestTraffic traffic;
  traffic.subscribe(0);
  const auto command = [](std::int32_t code) {
    (void)MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgSrcCommand(code));
    oxf::VirtualClock::drain();
  };
  UICMirel1::CUISubAppService* service = app_->getSubAppService();
  UICSrc::CUICSrcScriptRunner* runner = service->getScriptRunner();
  const auto shown = [&] {
    UICSrc::CUICSrcPTUserConfirmationFactory* buttons = service->getPTUserConfirmationFactory();
    // One line of text for all that follows a response: the state number, the runner's status,
    // then the buttons with "-" for a hidden one. An empty status leaves two spaces, as in "0
    // -/Cancel".
    return std::to_string(service->getModelState()->getTestState()) + " " + runner->getStatus() + " " +
           (buttons->getOKModel()->isVisible() ? "OK" : "-") + "/" +
           (buttons->getCancelModel()->isVisible() ? "Cancel" : "-");
  };
  constexpr std::int32_t kTestMainMotor = 80;
  constexpr std::int32_t kTestDurationRun = 83;

  ASSERT_TRUE(enter(SYMI::eService, kTestMainMotor));
  command(0);
  EXPECT_EQ(shown(), "1 Main motor: starting -/-");
  // Time passes on the virtual clock only, so the script's three seconds take no real waiting.
  oxf::VirtualClock::advance(3000);
  EXPECT_EQ(shown(), "3 Successful! OK/Cancel");
  // take() returns the messages since its last call, so each part of the test compares only its
  // own. The response numbers are the same as the state numbers shown above: 1 while running, 3
  // for success and 4 for failure.
  EXPECT_EQ(traffic.take(), (std::vector<std::string>{"command 0", "response 1", "response 3"}));

  // Showing a mode resets what the last test left.
  ASSERT_TRUE(enter(SYMI::eService, kTestDurationRun));
  // The state, the status text and the OK button of the motor test are gone without a command
  // being sent, so the showing itself does the reset.
  EXPECT_EQ(shown(), "0  -/Cancel");
  command(0);
  oxf::VirtualClock::advance(60000);
  EXPECT_EQ(shown(), "1 Duration run: stop the test to end it -/-") << "it runs until it is stopped";
  // Command 2 stops the script, which is reported as a failed test with state 4, since this script
  // has no successful end of its own.
  command(2);
  EXPECT_EQ(shown(), "4 Test failed! -/Cancel");
  EXPECT_EQ(traffic.take(), (std::vector<std::string>{"command 0", "response 1", "command 2", "response 4"}));

  // The idle sub mode stops a running script.
  command(1);
  EXPECT_EQ(shown(), "1 Duration run: stop the test to end it -/-");
  // No stop command is sent here, and the traffic below shows none. The response 4 comes from
  // entering the idle sub mode.
  ASSERT_TRUE(enter(SYMI::eService, 1));
  EXPECT_FALSE(runner->isRunning());
  EXPECT_EQ(traffic.take(), (std::vector<std::string>{"command 1", "response 1", "response 4"}));
  EXPECT_EQ(runner->getStatus(), "Test failed!") << "the end of the stopped script comes after the showing";
  // The command still travels over the bus and is noted, but no response follows it: without a
  // script for the sub mode there is nothing to start or to report.
  command(0);
  EXPECT_FALSE(runner->isRunning()) << "Idle has no standard script";
  EXPECT_EQ(traffic.take(), std::vector<std::string>{"command 0"});
  traffic.unsubscribe();
}

}  // namespace
}  // namespace uic_mirel1_sub_apps_test
