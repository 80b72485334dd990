// The setup component: what showing each sub mode prepares, the count of the
// personal sewing entries, their deletion by scope, and what the window
// adapter hands out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msbi/msg_types.h"
#include "stp_fixture.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicstp/stp_delete_personal.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/trace_log.h"

namespace stp_app_test {
namespace {

using uicstptest::CTestSetupWindow;
using uicstptest::SetupRuntime;
using TNames = std::vector<std::string>;

// Helpers over the setup fixture. They read the component after show or bringUp has prepared it,
// so they fail without a running component.
class SetupComponent : public SetupRuntime {
 protected:
  // The device each catalog shows, "-" for none, in the order of the table.
  TNames acquired() const {
    TNames names;
    for (UICUtil::CUIStorageDeviceCatalog* catalog :
         {app_->getCatalogMyCombination(), app_->getCatalogPersonal(), app_->getCatalogMyDesign(),
          app_->getCatalogEbyPcCard()}) {
      // A catalog without a device answers null, which must not go into a std::string; "-" takes
      // its place.
      const char* name = catalog->getDeviceName();
      names.emplace_back(name != nullptr ? name : "-");
    }
    return names;
  }
  // The test-state and start-stop models, after a test reported running.
  void runTest() {
    // Hands the message to both models directly, without the bus, so they are in the running state
    // as soon as this returns.
    MSBI::CMsgSrcResponse running(MSBI::CMsgSrcResponse::eTestRunning);
    app_->getModelState()->onMsgSrcResponse(running);
    app_->getModelStartStop()->onMsgSrcResponse(running);
  }
  std::int32_t count() {
    UICStp::CUICStpWinSetup::CModelNrOfPersonalSewingEntries* model = window_->getModelNrOfPersonalSewingEntries();
    // Drawing is what makes the model bring its number up to date, so it comes before getValue. No
    // widget is needed for that, hence the null.
    onUi([&] { model->onDraw(nullptr); });
    return static_cast<std::int32_t>(model->getValue());
  }
};

// Sub mode 102 acquires the sewing catalogs, and the two embroidery ones as well when "EBY" or
// "EMC" is registered; "AUC" alone does not add them. Registration by itself is not enough: sub
// modes 158 and 139 acquire nothing even with "EBY".
TEST_F(SetupComponent, ShowingAModePreparesTheScreenTheModelsAndTheCatalogsOfItsSubMode) {
  const TNames none = {"-", "-", "-", "-"};
  const TNames sewing = {"MyCombination", "Personal", "-", "-"};
  const TNames all = {"MyCombination", "Personal", "MyDesign", "EBY_PC_CARD"};
  const struct {
    std::int32_t subMode;
    std::set<std::string> registered;
    float screen;
    TNames acquired;
  } cases[] = {
      {1, {}, 0.0F, none},          {22, {}, 1.0F, none},         {158, {}, 2.0F, none},
      {158, {"EBY"}, 2.0F, none},   {102, {}, 0.0F, sewing},      {102, {"EBY"}, 0.0F, all},
      {102, {"EMC"}, 0.0F, all},    {102, {"AUC"}, 0.0F, sewing}, {139, {"EBY"}, 0.0F, none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subMode);
    // The registered set is given at bring-up, so each row needs a component of its own.
    bringUp(c.registered);
    // Starts from 1, so the rows that expect 0 or 2 show that the mode wrote the value.
    app_->getModelScreen()->setValue(1.0F);
    runTest();
    // Makes sure the models really left their resting state; otherwise the zero checked after show
    // would prove nothing.
    ASSERT_EQ(app_->getModelState()->getTestState(), MSBI::CMsgSrcResponse::eTestRunning);
    show(c.subMode);
    EXPECT_EQ(app_->getModelScreen()->getValue(), c.screen);
    EXPECT_EQ(window_->getModelScreen(), app_->getModelScreen());
    EXPECT_EQ(app_->getModelState()->getTestState(), 0);
    EXPECT_EQ(app_->getModelStartStop()->getValue(), 0.0F);
    EXPECT_EQ(acquired(), c.acquired);
    bringDown();
  }
}

TEST_F(SetupComponent, TheCountTakesCombinationsWithAThumbnailAndEveryPersonalEntryBelowItsRoot) {
  bringUp();
  // Before "MyCombination" is acquired its part is 0.
  EXPECT_EQ(count(), 3);
  show(UICStp::CUICStpApp::kSubModeResetToFactory);
  // 3 personal entries and 2 combinations. The third combination, c3, has no thumbnail and is left
  // out.
  EXPECT_EQ(count(), 5);
  EXPECT_TRUE(window_->getModelNrOfPersonalSewingEntries()->isEnabled());
  // The same model on every request.
  EXPECT_EQ(window_->getModelNrOfPersonalSewingEntries(), window_->getModelNrOfPersonalSewingEntries());
  bringDown();

  // No combination with a thumbnail and an empty "Personal": 0, disabled.
  renewTrees(0);
  SDDI::TCatalogFolderPtr plain = vyxtest::newMemoryRoot();
  // Added without a thumbnail, so it must not be counted.
  vyxtest::addEntry(plain, "c3");
  combinations().setRoot(plain);
  bringUp();
  show(UICStp::CUICStpApp::kSubModeResetToFactory);
  EXPECT_EQ(count(), 0);
  EXPECT_FALSE(window_->getModelNrOfPersonalSewingEntries()->isEnabled());
}

TEST_F(SetupComponent, TheDevicesCountIsKeptUntilACatalogTellsAChange) {
  bringUp();
  EXPECT_EQ(count(), 3);
  // An entry the catalogs were not told of is not seen yet.
  onUi([&] {
    // The folder "F" lies below the root, so the new entry also shows that the count goes into
    // subfolders. It is put into the tree directly and no catalog learns of it.
    const MMU::CRcPtr<PCC::CCatalogNode> node = personalRoot_->findChild("F");
    vyxtest::addEntry(SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(node.get())), "p4");
  });
  EXPECT_EQ(count(), 3);
  // The acquisition of the reset's sub mode is a change.
  show(UICStp::CUICStpApp::kSubModeResetToFactory);
  // 4 personal entries, now with p4, and 2 combinations.
  EXPECT_EQ(count(), 6);
  // So is the deletion.
  window_->getActionStpDeletePersonalSewingProgram()->execute(0.0F);
  // The deletion goes on after execute returns; it must be finished before the count is read.
  oxf::VirtualClock::drain();
  EXPECT_EQ(count(), 0);
}

// Scope 8 is part of 12 (8 + 4), and both delete the personal programs. The activation decides
// about the combinations: activated, c1 to c3 are deleted; otherwise c1 and c2 are changed and c3
// is not touched. Scope 4 alone leaves both trees as they are.
TEST_F(SetupComponent, DeletingFollowsTheScopeAndTheSetupsActivation) {
  const TNames emptied = {"changeCatalogEntry c1 removing", "changeCatalogEntry c2 removing"};
  const TNames deleted = {"deleteCatalogEntry c1", "deleteCatalogEntry c2", "deleteCatalogEntry c3"};
  const TNames programs = {"deleteCatalogEntry p1", "deleteCatalogEntry p2", "deleteCatalogEntry p3"};
  // The reset-to-factory model's values 0, 1 and 2 choose the scopes 8, 4
  // and 12; -1 leaves the scope the action starts with.
  const struct {
    float resetValue;
    bool activated;
    std::int32_t scope;
    TNames combinations;
    TNames personal;
  } cases[] = {
      {-1.0F, true, 12, deleted, programs}, {1.0F, true, 4, {}, {}},          {1.0F, false, 4, {}, {}},
      {0.0F, false, 8, emptied, programs},  {0.0F, true, 8, deleted, programs}, {2.0F, false, 12, emptied, programs},
      {2.0F, true, 12, deleted, programs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scope) + (c.activated ? " activated" : ""));
    // The previous row deleted entries, so each row gets fresh trees before the component comes
    // up.
    renewTrees();
    bringUp();
    show(UICStp::CUICStpApp::kSubModeResetToFactory);
    // Throws away what showing the mode logged, so the logs below hold the deletion alone.
    combinations().log().take();
    personal().log().take();
    // A variable of the namespace, not of the fixture: it outlives the test and is set back after
    // the loop.
    UICStp::setupActivated = c.activated;
    // A negative value is this table's mark for "do not set"; the first row thus tests the scope
    // the action begins with, 12.
    if (c.resetValue >= 0.0F) app_->getModelResetToFactory()->setValue(c.resetValue);
    EXPECT_EQ(app_->getActionStpDeletePersonalSewingProgram()->getScopeSet(), c.scope);
    // Stays 12 in each row, whichever scope was chosen just before.
    EXPECT_EQ(app_->getActionStpDeletePersonalSewingProgram()->getAppScope(), 12) << "the base's answer";
    window_->getActionStpDeletePersonalSewingProgram()->execute(0.0F);
    // The entries are handled after execute has returned, so the logs are complete only once the
    // clock is drained.
    oxf::VirtualClock::drain();
    EXPECT_EQ(combinations().log().take(), c.combinations);
    EXPECT_EQ(personal().log().take(), c.personal);
    bringDown();
  }
  UICStp::setupActivated = false;
}

TEST_F(SetupComponent, TheFactoryResetRunsTheDeletionFirst) {
  bringUp();
  show(UICStp::CUICStpApp::kSubModeResetToFactory);
  personal().log().take();
  UICStp::setupActivated = true;
  // Value 0 chooses scope 8, which includes the personal programs.
  app_->getModelResetToFactory()->setValue(0.0F);
  app_->getModelResetToFactory()->getAction()->execute(nullptr);
  oxf::VirtualClock::drain();
  // One log line for each of p1, p2 and p3. The deletion is started through the reset's own action
  // here, not by calling the delete action.
  EXPECT_EQ(personal().log().take().size(), 3u);
  // Set back so that later tests start with a setup that is not activated.
  UICStp::setupActivated = false;
}

TEST_F(SetupComponent, TheAdapterHandsOutTheComponentsObjectsAndMakesNewActions) {
  onUi([&] {
    // A window without a sub-application has nothing to pass on and answers null for the
    // component's objects. The trace log and the parameters do not depend on it and are still
    // there.
    CTestSetupWindow alone(nullptr);
    EXPECT_EQ(alone.getModelScreen(), nullptr);
    EXPECT_EQ(alone.getModelNrOfPersonalSewingEntries(), nullptr);
    EXPECT_EQ(alone.getActionStpDeletePersonalSewingProgram(), nullptr);
    EXPECT_NE(alone.getModelTraceLog(), nullptr);
    // The counting pointer holds the adapter for this scope and lets it go at the end.
    const MMU::CRcPtr<UICI::CUIParamAdapter> own(alone.getParameter(259));
    EXPECT_NE(own.get(), nullptr) << "its own parameters";
  });
  bringUp();
  EXPECT_EQ(window_->getActionParamApplyAndSave(), app_->getActionParamApplyAndSave());
  EXPECT_EQ(window_->getActionAlterParameterFactory(), app_->getActionAlterParameterFactory());
  EXPECT_EQ(window_->getActionSaveRestoreParams(), app_->getActionSaveRestoreParams());
  EXPECT_EQ(window_->getActionInvokeSYMModeFactory(), app_->getActionInvokeSYMModeFactory());
  EXPECT_EQ(window_->getModelResetToFactory(), app_->getModelResetToFactory());
  EXPECT_EQ(window_->getCatalogMyCombination(), app_->getCatalogMyCombination());
  EXPECT_EQ(window_->getCatalogPersonal(), app_->getCatalogPersonal());
  EXPECT_EQ(window_->getCatalogMyDesign(), app_->getCatalogMyDesign());
  EXPECT_EQ(window_->getCatalogEbyPcCard(), app_->getCatalogEbyPcCard());
  // For these two the window hands out the value model inside the component's model, not the model
  // itself, so the addresses of the inner objects are compared.
  EXPECT_EQ(window_->getModelState(), &app_->getModelState()->getValueModel());
  EXPECT_EQ(window_->getModelStartStop(), &app_->getModelStartStop()->getValueModel());
  onUi([&] {
    const MMU::CRcPtr<UICI::CUIParamAdapter> shared(window_->getParameter(259));
    // With a sub-application the same call returns the shared parameter and no longer one of the
    // window's own.
    EXPECT_EQ(shared.get(), app_->getParameters().getParam(259)) << "the sub-application's";
  });
  EXPECT_EQ(app_->getModelResetToFactory()->getScope(), 12);
  EXPECT_STREQ(app_->getHandlerName(), "UISubAppSetup");

  // New objects on every call.
  onUi([&] {
  // The create functions are static and need no window. Each result is held by a counting pointer,
  // so nothing is left over after the block.
  const MMU::CRcPtr<UICStp::CUICStpWinSetup::CModeAction> first(UICStp::CUICStpWinSetup::createActionSetupMode(125));
  const MMU::CRcPtr<UICStp::CUICStpWinSetup::CModeAction> second(UICStp::CUICStpWinSetup::createActionSetupMode(125));
  EXPECT_NE(first.get(), second.get());
  // The run mode is fixed at 3; the caller chooses just the sub mode.
  EXPECT_EQ(first->getRunMode(), 3);
  EXPECT_EQ(first->getSubMode(), 125);
  const MMU::CRcPtr<UICUtil::CUIModelFileContainer> one(UICStp::CUICStpWinSetup::createModelFileContainer("testscripts.zip"));
  const MMU::CRcPtr<UICUtil::CUIModelFileContainer> two(UICStp::CUICStpWinSetup::createModelFileContainer("testscripts.zip"));
  EXPECT_NE(one.get(), two.get());
  // The filter is set by the create function, while the container's name comes from the caller.
  EXPECT_EQ(one->getFilter(), "*.xml");
  EXPECT_EQ(one->getContainerName(), "testscripts.zip");
  const MMU::CRcPtr<UICUtil::IUIWinMsgBox::CActionChangeParam> welcome(
      UICStp::CUICStpWinSetup::createActionChangeWelcomeText());
  // The same parameter id that the two getParameter calls above ask for.
  EXPECT_EQ(welcome->getParameterId(), 259);
  });
}

// The embroidery pages show the process's hoop model, the one the
// embroidery control feeds: with or without a sub-application, before its
// create and after its end, each hoop status the control takes shows.
TEST_F(SetupComponent, TheHoopModelIsTheOneTheEmbroideryControlFeeds) {
  // Collects the model from both ways of asking for it, the static one and the window, and checks
  // that both give the one instance. EXPECT is used because an ASSERT cannot stand in a function
  // that returns a value.
  const auto handedOut = [](CTestSetupWindow& window) {
    const std::vector<UICEby::CUICEbyModelHoop*> models{UICStp::CUICStpApp::getHoopModel(), window.getHoopModel()};
    for (UICEby::CUICEbyModelHoop* model : models) {
      EXPECT_NE(model, nullptr);
      EXPECT_EQ(model, UICEby::CUICEbyModelHoop::getInstance());
    }
    return models;
  };
  onUi([&] {
    CTestSetupWindow alone(nullptr);
    (void)handedOut(alone);
  });
  bringUp();
  onUi([&] {
    // A control made on the spot, without any link to the window, yet it feeds the same model.
    UICEby::CUICEbyControlModel control;
    EXPECT_EQ(control.getModelHoop(), UICStp::CUICStpApp::getHoopModel());
    // The hoop attached (-1 none), then what the handed-out models show:
    // the chosen hoop, whether it is attached and chosen, whether none is.
    const struct {
      std::int32_t attached;
      float value;
      bool selected;
      bool pressed;
    } cases[] = {
        {3, 3.0F, true, false},
        {UICEby::kNoHoop, 3.0F, false, true},
        {0, 0.0F, true, false},
    };
    for (const auto& c : cases) {
      UICEby::SEbyControlStatus status;
      status.hoopIndex = c.attached;
      control.takeStatus(status);
      for (UICEby::CUICEbyModelHoop* model : handedOut(*window_)) {
        // The check in the lambda does not stop the test, so a null model has to be skipped here.
        if (model == nullptr) continue;
        EXPECT_EQ(model->getValue(), c.value) << c.attached;
        EXPECT_EQ(model->isSelected(), c.selected) << c.attached;
        EXPECT_EQ(model->isPressed(), c.pressed) << c.attached;
      }
    }
    // The model belongs to the process, so without the reset the last hoop would remain for the
    // tests that follow.
    UICEby::CUICEbyModelHoop::getInstance()->reset();
  });
  bringDown();
  EXPECT_EQ(UICStp::CUICStpApp::getHoopModel(), UICEby::CUICEbyModelHoop::getInstance()) << "after the end";
}

TEST_F(SetupComponent, TheModeChangeIsDoneAtOnce) {
  bringUp();
  vyxtest::CPhaseRecorder phase;
  // The clock is neither drained nor advanced before the check, so the confirmation must come
  // within the call itself.
  app_->prepareModeChange(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase.token(), nullptr)));
  EXPECT_EQ(phase.done, 1);
}

}  // namespace
}  // namespace stp_app_test
