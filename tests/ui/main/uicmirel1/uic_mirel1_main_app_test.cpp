// The stand-in main application makes the keys, knobs and sounds of the UI
// as its children, binds the favourite key and registers the two knobs
// while it is initialized (what they turn is the shown windows' to bind),
// and lets them go again.
#include "ui/main/uicmirel1/uic_mirel1_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"
#include "ui/windows/messagebox/win_msg_box.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "ui/main/uicmirel1/initial_mode_listener.h"
#include "ui/main/uicmirel1/main_app_fixture.h"
#include "support/phase_recorder.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uif/context_help_dialog.h"
#include "ui/framework/uif/font_provider.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/main/uicmirel1/win_sew_threadwise.h"
#include "ui/sewing/uicsew/sew_model_history.h"
#include "ui/util/uicutil/kit_screen.h"

namespace uic_mirel1_main_app_test {
namespace {

using UICMirel1::CUIMainApp;

using uicmirel1test::MirelMainApp;

// The two knobs are findable in the map while the application is initialized, yet their stacks
// stay empty. A knob that is registered but has no binding turns nothing until a shown window
// pushes one.
TEST_F(MirelMainApp, WhileInitializedTheFavouriteKeyIsBoundAndBothKnobsAreRegisteredWithNothingToTurn) {
  // The pointer is taken before initialize and used again after deinitialize. That works because
  // the map model lives as long as the application does and goes only at terminate, not at
  // deinitialize. The cast gives access to findEncoder, which the model's general type does not
  // offer here.
  auto* map = dynamic_cast<UICUtil::CUIManualIncrementEncoder::CMIEMapAction*>(app_->getEncoderMapModel());
  ASSERT_NE(map, nullptr);
  EXPECT_NE(UICUtil::CUIAudioOutputDevice::getInstance(), nullptr);
  EXPECT_NE(UICUtil::CUIFavoriteFunction::getInvokeAction(), nullptr);
  // Lifecycle calls are followed by a drain of the virtual clock before their result is read.
  // phase_.done is a running count and not a flag, so it is 1 after this initialize and 2 after
  // the deinitialize further down.
  app_->initialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(phase_.done, 1);
  onUI([&] {
    for (std::size_t code : {1u, 2u}) {
      EXPECT_EQ(map->findEncoder(static_cast<std::uint16_t>(code)), app_->getEncoder(code));
      EXPECT_EQ(app_->getEncoder(code)->getStackSize(), 0u) << "no binding of the application's own";
    }
    const auto& bindings = app_->getVFMActionDelegator()->getDelegators();
    // This has to be an ASSERT, because front() and back() of an empty list are undefined. With
    // exactly two entries, front and back cover the whole list, so the checks below also pin the
    // order: favourite key first, help second. A failure leaves only the lambda, and the
    // deinitialize below still runs.
    ASSERT_EQ(bindings.size(), 2u);
    EXPECT_EQ(bindings.front()->getFunctionCode(), CUIMainApp::kFavoriteFunction);
    EXPECT_EQ(bindings.front()->getAction(), UICUtil::CUIFavoriteFunction::getInvokeAction());
    EXPECT_EQ(bindings.back()->getFunctionCode(), CUIMainApp::kContextHelpFunction);
    EXPECT_EQ(bindings.back()->getAction(), app_->getContextHelpAction()) << "no debug word: the help";
  });
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(phase_.done, 2);
  onUI([&] {
    for (std::size_t code : {1u, 2u}) {
      // Only the registration in the map is undone. getEncoder still returns the knob object,
      // whose empty stack is read on the next line, so the knobs themselves outlive a deinitialize
      // and can be registered again.
      EXPECT_EQ(map->findEncoder(static_cast<std::uint16_t>(code)), nullptr);
      EXPECT_EQ(app_->getEncoder(code)->getStackSize(), 0u);
    }
    EXPECT_TRUE(app_->getVFMActionDelegator()->getDelegators().empty());
  });
}

// An announcement has an effect only between initialize and deinitialize. The same empty text is
// therefore sent three times: before, during and after. Only the one in the middle may raise the
// listener's count.
TEST_F(MirelMainApp, EndOfStartUpAsksForTheInitialModeAtOnceOnlyWithoutAWelcomeText) {
  uicmirel1test::CInitialModeListener listener;
  listener.subscribe(1);
  auto announce = [](const char* welcomeText) {
    // The drain belongs to the announcement: the message is delivered while the clock is drained,
    // so the counts and the window's status can be compared right after the lambda returns.
    MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgSystemInitialized(welcomeText));
    oxf::VirtualClock::drain();
  };
  UICMirel1::CUIWinWelcome* welcome = app_->getWelcomeWindow();
  ASSERT_NE(welcome, nullptr);
  announce("");
  // Nothing listens to the bus for the application yet, so the empty text that would ask for the
  // initial mode is lost. It is not caught up on after initialize either, as the first case still
  // expects a total of 1.
  EXPECT_EQ(listener.requests, 0);
  EXPECT_EQ(welcome->getAppStatus(), 0);
  app_->initialize(token());
  oxf::VirtualClock::drain();
  EXPECT_EQ(welcome->getAppStatus(), 1) << "the start screen from the activation";
  // A welcome text stays on the start screen, the debug word on its
  // confirmation: the window's own cards ask later.
  const struct {
    // The cases run in a row on the same window, so requests is a running total and status carries
    // over. The empty text raises the total to 1 and "Hello" leaves it there. "FLINT" moves the
    // status from 1 to 4, and the second "Hello" replaces the text while the status stays 4.
    // Reordering the rows changes the expected values.
    const char* text;
    int requests;
    std::int32_t status;
    const char* shown;
  } cases[] = {{"", 1, 1, ""}, {"Hello", 1, 1, "Hello"}, {"FLINT", 1, 4, "FLINT"}, {"Hello", 1, 4, "Hello"}};
  for (const auto& c : cases) {
    announce(c.text);
    EXPECT_EQ(listener.requests, c.requests) << '"' << c.text << '"';
    onUI([&] {
      EXPECT_EQ(welcome->getAppStatus(), c.status) << '"' << c.text << '"';
      EXPECT_STREQ(welcome->getWelcomeText(), c.shown);
    });
  }
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  // The empty text would ask once more if the application still listened. The total staying at 1
  // shows that deinitialize ended the subscription.
  announce("");
  EXPECT_EQ(listener.requests, 1);
  listener.unsubscribe();
}

// The application is started twice, with the pictures decoded anew before each start. Both starts
// leave the window in status 3, but only the first one may give the picture memory back.
TEST_F(MirelMainApp, TheFirstRunModeTakesTheStartScreenAwayOnceWithItsPictures) {
  UICMirel1::CUIWinWelcome* welcome = app_->getWelcomeWindow();
  app_->initialize(token());
  oxf::VirtualClock::drain();
  // A picture decoded before each start: the bitmap lookup's stand-in for
  // a missing one.
  auto decodedBytes = [&] {
    std::size_t bytes = 0;
    // Decoding and measuring happen in one block on the window thread, so nothing else running
    // there can load or unload a bitmap between the two calls.
    onUI([&] {
      (void)UIF::CUIFLoadableBitmapProvider::getProvider("WELCOME_PICTURE")->getBitmap();
      bytes = UIF::CUIFLoadableBitmapProvider::getMemoryUsage();
    });
    return bytes;
  };
  std::vector<std::int32_t> statuses;
  std::vector<std::size_t> kept;
  for (int start = 0; start < 2; ++start) {
    // Measured again in each pass, because the first start has emptied the memory. Without the
    // fresh decode the second pass would compare zero with zero and prove nothing about pictures
    // being kept, which is why the next line demands a value above zero.
    const std::size_t before = decodedBytes();
    EXPECT_GT(before, 0u);
    app_->start();
    oxf::VirtualClock::drain();
    onUI([&] {
      statuses.push_back(welcome->getAppStatus());
      // Kept means exactly the same number of bytes as before the start. The first pass notes 0
      // since the usage changed, and the second notes 1.
      kept.push_back(UIF::CUIFLoadableBitmapProvider::getMemoryUsage() == before ? 1u : 0u);
    });
  }
  EXPECT_EQ(statuses, (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(kept, (std::vector<std::size_t>{0, 1})) << "unloaded at the first start only";
  // Setting the debug word directly moves the status from 3 to 4 even though the start screen has
  // been taken away already. The start that follows has to bring it back to 3, so the reset is not
  // limited to the first run mode.
  onUI([&] { welcome->setWelcomeText("FLINT"); });
  EXPECT_EQ(welcome->getAppStatus(), 4);
  app_->start();
  oxf::VirtualClock::drain();
  EXPECT_EQ(welcome->getAppStatus(), 3) << "a later run mode ends the confirmation too";
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
}

// Notes the boxes asked for and answers each at once.
class CRecordingBoxFactory final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  // No window is opened: the call is noted and answered as confirmed before it returns. boxOut is
  // only recorded as wanted and is not written, so code under test that asks for the box must not
  // count on getting one from this factory.
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox** boxOut) override {
    // An entry reads "type:text", with ":parameter" and ":out" added when these were passed, for
    // example "10:Initial User Setup" for a plain box. A null text is replaced first, because
    // appending a null pointer to a std::string is undefined.
    boxes.push_back(std::to_string(type) + ":" + (text != nullptr ? text : "(null)") +
                    (parameter.isNull() ? "" : ":parameter") + (boxOut != nullptr ? ":out" : ""));
    return UICUtil::IUIWinMsgBox::kConfirmed;
  }
  std::vector<std::string> boxes;
};

TEST_F(MirelMainApp, ItsActivationRegistersTheMessageBoxWindowsFactory) {
  // Any factory registered earlier is removed first, so that the one found after initialize can
  // only come from the activation.
  onUI([] { UICUtil::IUIWinMsgBox::deleteFactory(); });
  app_->initialize(token());
  oxf::VirtualClock::drain();
  onUI([] {
    // The cast checks the kind of factory and not merely that there is one. It also yields null
    // when none is registered, so both failures show up here.
    EXPECT_NE(dynamic_cast<UICMirel1::CUIWinMsgBox::CFactory*>(UICUtil::IUIWinMsgBox::getFactory()), nullptr);
  });
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  onUI([] { UICUtil::IUIWinMsgBox::deleteFactory(); });
}

TEST_F(MirelMainApp, InitialUserSetupAsksWithBoxTenAndNothingElse) {
  // The raw pointer is kept only to read the notes. It must not be used after deleteFactory, so
  // the comparison comes before it. The application is not initialized in this test:
  // initialUserSetup has to work without an activation and asks through whichever factory is
  // registered.
  auto* factory = new CRecordingBoxFactory;
  onUI([&] {
    UICUtil::IUIWinMsgBox::setFactory(factory);
    app_->initialUserSetup();
    EXPECT_EQ(factory->boxes, std::vector<std::string>{"10:Initial User Setup"});
    UICUtil::IUIWinMsgBox::deleteFactory();
  });
}

// A box opened on a page belongs to the page's mode: an entry into another
// run mode or sub mode while it is on screen closes it, escaped, so that it
// takes no touches of the next mode's page; an entry into its own mode
// again, and a box a host asked for, leave it open (the box's OK answers).
TEST_F(MirelMainApp, AnEntryIntoAnotherModeClosesTheBoxesOfTheModeLeft) {
  struct SCase {
    // The mode entered while the box is on screen, whether the box is opened as one of no mode,
    // and the answer its caller must get. Each round starts on Setup page 1, so 158 changes just
    // the sub mode, while sub mode 1 is an entry into the same mode.
    std::int32_t runMode;
    std::int32_t subMode;
    bool hosts;
    std::int32_t answer;
  };
  const SCase cases[] = {
      {SYMI::eSewing, 0, false, UICUtil::IUIWinMsgBox::kEscaped},
      {SYMI::eSetup, 158, false, UICUtil::IUIWinMsgBox::kEscaped},
      {SYMI::eSetup, 1, false, UICUtil::IUIWinMsgBox::kConfirmed},
      {SYMI::eSewing, 0, true, UICUtil::IUIWinMsgBox::kConfirmed},
  };
  auto kit = std::make_unique<uicutiltest::CKitScreen>();
  app_->initialize(token());
  oxf::VirtualClock::drain();
  auto* factory = new uicutiltest::CScriptedBoxFactory;
  onUI([&] { UICUtil::IUIWinMsgBox::setFactory(factory); });
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.runMode << "/" << c.subMode << (c.hosts ? " a host's box" : ""));
    // Each round goes back to Setup page 1 before its box is opened, since the round before may
    // have ended in Sewing. The page's box belongs to whatever mode is current when it is created.
    onUI([&] { app_->switchSubApp(SYMI::eSetup, 1, token()); });
    oxf::VirtualClock::drain();
    // The mode changes while the box is on screen; its OK, if it still is.
    factory->scripts.push_back([&](UICUtil::IUIWinMsgBox& box) {
      // The switch happens from inside the box's script, while the create call below is still
      // waiting for its answer. If the switch closed the box, nothing is pressed and the caller
      // gets kEscaped. If it is still open, OK is pressed, which gives kConfirmed and lets create
      // return.
      app_->switchSubApp(c.runMode, c.subMode, token());
      if (box.isOpen()) uicutiltest::press(box, UICUtil::IUIWinMsgBox::kConfirmed);
    });
    std::int32_t answer = -1;
    onUI([&] {
      if (c.hosts) {
        // A scope object that marks boxes as belonging to no mode while it lives. It needs a name:
        // an unnamed temporary would be destroyed at the end of its own statement, before create
        // runs.
        const UICUtil::IUIWinMsgBox::CBoxOfNoMode hosts;
        answer = UICUtil::IUIWinMsgBox::create(0, "a host's box", PARI::TParameterPtr(), nullptr);
      } else {
        answer = UICUtil::IUIWinMsgBox::create(0, "the page's box", PARI::TParameterPtr(), nullptr);
      }
    });
    oxf::VirtualClock::drain();
    EXPECT_EQ(answer, c.answer);
  }
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  // The start screen the first run mode took away went to the kit's
  // screen: the application goes before it.
  onUI([&] {
    UICUtil::IUIWinMsgBox::deleteFactory();
    // The order has to be spelled out. kit is a local and would otherwise be destroyed at the end
    // of the test body, before the fixture's app_ member, and on the test's thread. Here the
    // application, the shared drawing and the screen go in turn on the window thread.
    app_.reset();
    UICSew::releaseSharedDrawing();
    kit.reset();
  });
}

TEST_F(MirelMainApp, ChildrenAreVisitedServicesFirstThenModelsThenKnobsThenTheTestSubApplication) {
  const std::vector<UICI::IUIThing*> expected = {
      UICUtil::CUIAudioOutputDevice::getInstance(), app_->getFavoriteFunction(), app_->getBitmapStreamFactory(),
      app_->getVFMActionDelegator(),
      app_->getViolatedConditionsModel(),           app_->getExceptionsModel(),
      app_->getMaintenanceModel(),                  app_->getBobbinWinderSpeedModel(),
      dynamic_cast<UICI::IUIThing*>(app_->getEncoderMapModel()), app_->getEncoder(1), app_->getEncoder(2),
      app_->getSubAppTest()};
  // The whole list is compared before any initialize, so these children exist from construction
  // on. A child that is added, dropped or moved makes this fail, and the expected order above must
  // be changed along with it.
  EXPECT_EQ(app_->getContainer().getThings(), expected);
  // The message boxes' service joins at the first activation, last.
  app_->initialize(token());
  oxf::VirtualClock::drain();
  ASSERT_NE(app_->getMsgBoxService(), nullptr);
  EXPECT_EQ(app_->getContainer().getThings().back(), app_->getMsgBoxService());
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
}

TEST_F(MirelMainApp, TheClockAndTheBitmapLookupAreTheProcesssOwn) {
  // The null check comes first because the comparison below would also hold if both the
  // application's clock and the process's instance were null.
  ASSERT_NE(app_->getClock(), nullptr);
  EXPECT_EQ(UICUtil::CUIClock::getInstance(), app_->getClock());
  ASSERT_NE(app_->getBitmapStreamFactory(), nullptr);
  EXPECT_EQ(UIF::IUIFBitmapStreamFactory::getInstance(), app_->getBitmapStreamFactory());
  ASSERT_NE(app_->getVisualStyleFactory(), nullptr);
  EXPECT_NE(app_->getVisualStyleFactory()->getStyleSet("0"), nullptr);
  // The alarm opens the clock window.
  ASSERT_NE(app_->getClockWindow(), nullptr);
  // The window is converted to its action base before the comparison, so that both sides are
  // pointers to the same base type.
  EXPECT_EQ(UICI::IUIAction::getDefaultAction(), static_cast<UICI::IUIAction*>(app_->getClockWindow()));
}

TEST_F(MirelMainApp, WhileInitializedTheExceptionsModelCollectsTheFaultsOnTheBus) {
  auto report = [](const char* text) {
    MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgException(2, 3, text));
    oxf::VirtualClock::drain();
  };
  // This report comes before the application listens and must not be collected. The count of 1
  // below, with the text of the second report, shows that it is neither stored nor delivered
  // later.
  report("before");
  app_->initialize(token());
  oxf::VirtualClock::drain();
  report("while initialized");
  std::size_t count = 0;
  std::string text;
  onUI([&] {
    count = app_->getExceptionsModel()->getCount();
    // Entries are looked up by value, counted from 1, so 1.0 asks for the first. Its text is
    // copied into a local string on the window thread, which keeps it readable after the block.
    auto* first = dynamic_cast<UICUtil::CUIModelExceptions::CException*>(
        app_->getExceptionsModel()->getListModel().getModelForValue(1.0f));
    if (first != nullptr) text = first->getText();
  });
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(text, "while initialized");
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
}

TEST_F(MirelMainApp, AFaultOpensTheExceptionsWindowOnTheScreenAndTerminateTakesItDownAtOnce) {
  // Before the application's windows show: the screen they open on.
  auto kit = std::make_unique<uicutiltest::CKitScreen>();
  // Both windows exist before initialize and hold the application's own models. They are checked
  // here because terminate below is expected to leave the getters null.
  ASSERT_NE(app_->getExceptionsWindow(), nullptr);
  ASSERT_NE(app_->getViolatedConditionsWindow(), nullptr);
  EXPECT_EQ(app_->getExceptionsWindow()->getModelExceptions(), app_->getExceptionsModel());
  EXPECT_EQ(app_->getViolatedConditionsWindow()->getModelViolatedConditions(), app_->getViolatedConditionsModel());
  app_->initialize(token());
  oxf::VirtualClock::drain();
  MSBI::IMsgBusMGR::instance()->getBus()->send(new MSBI::CMsgException(2, 3, "motor"));
  oxf::VirtualClock::drain();
  int dialogs = 0;
  onUI([&] { dialogs = uicutiltest::dialogsOn(kit->root()); });
  EXPECT_TRUE(app_->getExceptionsWindow()->isShown());
  EXPECT_EQ(dialogs, 1);
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  // No screen message is handled any more: the tree goes with the window.
  app_->terminate();
  oxf::VirtualClock::drain();
  EXPECT_EQ(app_->getExceptionsWindow(), nullptr);
  EXPECT_EQ(app_->getViolatedConditionsWindow(), nullptr);
  onUI([&] { dialogs = uicutiltest::dialogsOn(kit->root()); });
  EXPECT_EQ(dialogs, 0);
  // Destroyed on the window thread, like the windows it carried, and only after terminate has
  // emptied it.
  onUI([&] { kit.reset(); });
}

// The help and the clock the screen shows bind the knobs (the help's page
// card, the clock's alarm settings while the alarm is on); the kit owns their
// dialogs, so nothing but the end takes them down. The end does so before the
// knob map goes: their pops still find the map, and the screen is empty when
// the kit's screen goes at the window thread's end.
TEST_F(MirelMainApp, TerminateTakesTheOpenHelpAndClockOffTheScreenWhileTheirKnobBindingsCanBePopped) {
  auto kit = std::make_unique<uicutiltest::CKitScreen>();
  vyxtest::CRunner& owner = thread("Params", 12);
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> sender;
  owner.run([&] {
    // The sender is made, used and destroyed on the owner's thread. The alarm is published before
    // initialize, so the clock window learns of it from the last value remembered and not from a
    // message that arrives while it listens.
    sender = std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>();
    (void)sender->send(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CLOCK_ALARM_ACTIVE, new PARI::CVariant(true))));
  });
  app_->initialize(token());
  oxf::VirtualClock::drain();
  std::size_t knobs = 0;
  std::size_t clockKnobs = 0;
  // The steps depend on each other: the help is opened, its page card is shown, and the root
  // window dispatches, which gives the page's binding. Only then is the clock opened and
  // dispatched. Each count is read right after its own dispatch, since the clock's binding
  // replaces the page's and the number alone stays 1.
  onUI([&] {
    app_->getContextHelpAction()->execute(0.0f);
    UIF::CUIFContextHelpDialog* open = UIF::CUIFContextHelpDialog::getCurrent();
    ASSERT_NE(open, nullptr);
    // As a touch does: the page card, whose page pushes a binding on each knob.
    open->getHelpWindow()->showPage(UIF::CUIFContextHelpDialog::kDefaultPage);
    (void)kit->root().execute();
    knobs = app_->getEncoder(1)->getStackSize();
    app_->getClockWindow()->execute(0.0f);
    (void)kit->root().execute();
    clockKnobs = app_->getEncoder(1)->getStackSize();
  });
  EXPECT_EQ(knobs, 1u) << "the page's binding";
  EXPECT_EQ(clockKnobs, 1u) << "the clock's in place of the page's";
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  app_->terminate();
  oxf::VirtualClock::drain();
  // Both start with values that fail the checks below, so a block that does not get to its
  // assignments cannot pass for a clean screen.
  int dialogs = -1;
  bool help = true;
  onUI([&] {
    dialogs = uicutiltest::dialogsOn(kit->root());
    // The help is looked for by type among the root's direct children and added to the count of
    // dialogs. As the expected total is zero, it does not matter if a help dialog is counted both
    // ways.
    for (peg::PegThing* child = kit->root().first(); child != nullptr; child = child->next()) {
      if (dynamic_cast<UIF::CUIFContextHelpDialog*>(child) != nullptr) ++dialogs;
    }
    help = UIF::CUIFContextHelpDialog::getCurrent() != nullptr;
  });
  EXPECT_EQ(dialogs, 0);
  EXPECT_FALSE(help);
  // The kit's screen goes as the window thread's end takes it: nothing of the
  // two is left to run a knob action then.
  onUI([&] { kit.reset(); });
  owner.run([&] { sender.reset(); });
  // The published alarm setting is remembered beyond the sender, so it is forgotten here and does
  // not switch the alarm on in a later test.
  PARI::detail::forgetLastParameterValues();
}

TEST_F(MirelMainApp, TerminateLetsTheKnobMapTheModelsTheClockAndTheLooksGo) {
  EXPECT_NE(app_->getMaintenanceModel(), nullptr);
  EXPECT_NE(app_->getBobbinWinderSpeedModel(), nullptr);
  EXPECT_NE(app_->getWelcomeWindow(), nullptr);
  ASSERT_NE(app_->getFonts(), nullptr);
  EXPECT_EQ(UIF::getUIFFont(2), app_->getFonts()->getFont(2)) << "the fonts answer the numbers";
  // The application has not been initialized in this test, so terminate is taken without a
  // deinitialize before it. The getters are asked again after the drain and must answer null, and
  // the process-wide instances must be gone too.
  app_->terminate();
  oxf::VirtualClock::drain();
  EXPECT_EQ(app_->getEncoderMapModel(), nullptr);
  EXPECT_EQ(app_->getMaintenanceModel(), nullptr);
  EXPECT_EQ(app_->getClock(), nullptr);
  EXPECT_EQ(UICUtil::CUIClock::getInstance(), nullptr);
  EXPECT_EQ(app_->getVisualStyleFactory(), nullptr);
  EXPECT_EQ(app_->getBitmapStreamFactory(), nullptr);
  EXPECT_EQ(UIF::IUIFBitmapStreamFactory::getInstance(), nullptr);
  EXPECT_EQ(app_->getWelcomeWindow(), nullptr);
  EXPECT_EQ(app_->getFonts(), nullptr);
  EXPECT_EQ(UIF::getUIFFont(2), peg::builtinFont13()) << "the framework's own table again";
  EXPECT_EQ(app_->getSystemModeWindow(), nullptr) << "the windows go before their models";
  EXPECT_EQ(app_->getMaintenanceWindow(), nullptr);
  EXPECT_EQ(app_->getBobbinWinderSpeedWindow(), nullptr);
  EXPECT_EQ(app_->getClockWindow(), nullptr);
  EXPECT_EQ(app_->getContextHelpAction(), nullptr);
  EXPECT_EQ(UICI::IUIAction::getDefaultAction(), nullptr) << "the clock window was the alarm's action";
}

TEST_F(MirelMainApp, KeyFunction39ShowsTheMachineStateExactlyWhileTheWelcomeTextIsTheDebugWordElseTheHelp) {
  ASSERT_NE(app_->getSystemModeWindow(), nullptr);
  ASSERT_NE(app_->getMaintenanceWindow(), nullptr);
  ASSERT_NE(app_->getBobbinWinderSpeedWindow(), nullptr);
  vyxtest::CRunner& owner = thread("Params", 12);
  std::unique_ptr<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender> sender;
  owner.run([&] { sender = std::make_unique<PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender>(); });
  auto welcome = [&](const char* text) {
    owner.run([&] {
      (void)sender->send(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant(std::string(text)))));
    });
    oxf::VirtualClock::drain();
  };
  // What code 39 runs, or none.
  auto bound = [&] {
    UICI::IUIAction* action = nullptr;
    int bindings = 0;
    onUI([&] {
      // Collects the action bound to the help's function code. No binding at all yields null,
      // which then fails the caller's comparison, while two bindings fail the check below, so a
      // switch has to replace the binding and not add to it.
      for (const auto& b : app_->getVFMActionDelegator()->getDelegators()) {
        if (b->getFunctionCode() != CUIMainApp::kContextHelpFunction) continue;
        ++bindings;
        action = b->getAction();
      }
    });
    EXPECT_LE(bindings, 1);
    return action;
  };
  // A debug word published before the start counts.
  welcome("FLINT");
  app_->initialize(token());
  oxf::VirtualClock::drain();
  UICI::IUIAction* machineState = app_->getSystemModeWindow()->getShowMachineStateAction();
  EXPECT_EQ(bound(), machineState);
  struct SCase {
    const char* text;
    bool bound;
  };
  // The match is exact: other case and a trailing space do not count. Words that match and words
  // that do not take turns, so the binding really has to change. The last row leaves the machine
  // state bound for the step after the loop.
  for (const SCase& c : {SCase{"flint", false}, SCase{"FLINT", true}, SCase{"FLINT ", false}, SCase{"", false},
                         SCase{"FLINT", true}}) {
    welcome(c.text);
    EXPECT_EQ(bound(), c.bound ? machineState : app_->getContextHelpAction()) << '"' << c.text << '"';
  }
  // A notification of the text without a value changes nothing.
  owner.run([&] { (void)sender->send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_WELCOME_TEXT))); });
  oxf::VirtualClock::drain();
  // Had the missing value been treated as an empty text, the help would be bound here, as in the
  // row with the empty text above.
  EXPECT_EQ(bound(), machineState) << "no text";
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  owner.run([&] { sender.reset(); });
  PARI::detail::forgetLastParameterValues();
}

// The owner of the speeds the knob turns: publishes them with their limits
// and keeps the change requests as "id=value".
struct CSpeedOwner final : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
  // Change requests are wanted for the two speeds only. The winder's activation is published by
  // this owner as well, but no requests for it are collected.
  CSpeedOwner() {
    setParamFilter(PARI::VYX_BOBBIN_WINDER_SPEED, true);
    setParamFilter(PARI::SEW_SPEED_LIMIT, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
    // A request reads "258=305" for parameter 258 and a wanted value of 305. One that carries no
    // value is kept as "NULL" and not dropped, so it still shows up in the list.
    requests.push_back(std::to_string(message.getParameter()->getId()) + "=" +
                       (value == nullptr ? std::string("NULL") : std::to_string(value->getLong())));
  }
  void publish(std::int32_t id, std::int32_t value, std::int32_t low, std::int32_t high) {
    auto* p = new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(low), new PARI::CVariant(high));
    (void)changed.send(PARI::TParameterConstPtr(p));
  }
  void publish(std::int32_t id, bool value) {
    (void)changed.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
  }
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
  MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedSender knobs;
  std::vector<std::string> requests;
};

TEST_F(MirelMainApp, WhileTheWinderRunsKnobOneSetsItsSpeedInFivesAndThenTurnsNothing) {
  uicutiltest::CKitScreen kit;
  // The windows go before the screen they are on.
  struct SAtEnd {
    std::function<void()> then;
    // Locals are destroyed in reverse order. appFirst is declared after kit, so this runs while
    // the screen still exists, and it does so on an early return from an ASSERT too. The
    // application is reset on the window thread.
    ~SAtEnd() { then(); }
  } appFirst{[&] { onUI([&] { app_.reset(); }); }};
  vyxtest::CRunner& machine = thread("Machine", 12);
  std::unique_ptr<CSpeedOwner> owner;
  machine.run([&] {
    owner = std::make_unique<CSpeedOwner>();
    owner->publish(PARI::VYX_BOBBIN_WINDER_SPEED, 300, 0, 1000);
    owner->publish(PARI::SEW_SPEED_LIMIT, 500, 100, 1000);
  });
  app_->initialize(token());
  oxf::VirtualClock::drain();
  onUI([&] {
    app_->startRunMode();
    app_->switchSubApp(SYMI::eSewing, 0, token());
  });
  oxf::VirtualClock::drain();
  // Drains first, so that requests under way arrive, then swaps the list out on the owner's
  // thread. Each call therefore returns only what came since the one before and leaves the list
  // empty.
  auto requests = [&] {
    oxf::VirtualClock::drain();
    std::vector<std::string> out;
    machine.run([&] { out.swap(owner->requests); });
    return out;
  };
  // A movement of knob 1 as the encoder sums it up (96 ticks a turn).
  auto turn = [&](std::int32_t delta) {
    onUI([&] { app_->getEncoder(1)->applyDelta(delta); });
    oxf::VirtualClock::drain();
  };
  auto dispatch = [&] {
    onUI([&] { (void)kit.root().execute(); });
    oxf::VirtualClock::drain();
  };
  // The knob says how many ticks make a turn with its first message.
  machine.run([&] { (void)owner->knobs.send(1, 0, 96); });
  oxf::VirtualClock::drain();
  machine.run([&] { owner->publish(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, true); });
  oxf::VirtualClock::drain();
  dispatch();
  ASSERT_TRUE(app_->getBobbinWinderSpeedWindow()->isShown());
  EXPECT_EQ(app_->getEncoder(1)->getStackSize(), 1u);
  onUI([&] {
    auto* top = dynamic_cast<UICUtil::CUIManualIncrementEncoder::CActionIncrementParam*>(
        app_->getEncoder(1)->getTopAction());
    ASSERT_NE(top, nullptr);
    // With 96 ticks a turn and 1000 a turn, 3 ticks come to 31.25, 7 to about 72.9 and -2 to about
    // -20.8. None is a multiple of 5, so the requested values checked below are multiples only
    // because of this step.
    EXPECT_EQ(top->getStep(), 5.0f);
    EXPECT_EQ(top->getValuePerRotation(), 1000.0f) << "one turn over the whole range";
  });
  (void)requests();

  for (const std::int32_t delta : {3, 7, -2}) {
    turn(delta);
    const std::vector<std::string> asked = requests();
    ASSERT_FALSE(asked.empty()) << delta;
    for (const std::string& r : asked) {
      // rfind with position 0 asks whether the text starts with "258=". It is an ASSERT so that
      // substr(4), which skips those four characters, is applied only to a request of the winder's
      // speed.
      ASSERT_EQ(r.rfind("258=", 0), 0u) << r;
      EXPECT_EQ(std::stoi(r.substr(4)) % 5, 0) << r;
    }
  }

  onUI([&] { app_->getBobbinWinderSpeedWindow()->close(); });
  dispatch();
  // Closing the window pops its binding. The same movement of 3 ticks that asked for a speed above
  // must now ask for nothing.
  EXPECT_EQ(app_->getEncoder(1)->getStackSize(), 0u);
  turn(3);
  EXPECT_TRUE(requests().empty()) << "no binding of the application's own under the winder's";

  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  dispatch();
  machine.run([&] { owner.reset(); });
  PARI::detail::forgetLastParameterValues();
}

}  // namespace

namespace {

TEST_F(MirelMainApp, EveryActivationOfSewingGivesTheHistoryThePublishedLength) {
  PARI::detail::forgetLastParameterValues();
  app_->initialize(token());
  oxf::VirtualClock::drain();
  UICSew::CUICSewModelHistory* history = app_->getSubAppSewing()->getSewControl()->getHistory();
  ASSERT_NE(history, nullptr);
  // Nothing published: the history stays off.
  onUI([&] { app_->switchSubApp(SYMI::eSewing, 0, token()); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(history->getMaxItems(), 0);
  for (const std::int32_t length : {12, 3}) {
    // The length is placed among the remembered values and no change message is sent, so the
    // history can take it up only when Sewing is activated. 12 is followed by 3, so a length that
    // merely grows would fail.
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_MAX_HISTORY_STITCHES, new PARI::CVariant(length))));
    // Embroidery is entered in between because a switch to the sub-application already shown does
    // not activate it again, and the new length would then not be read.
    onUI([&] { app_->switchSubApp(SYMI::eEmbroidery, 0, token()); });
    oxf::VirtualClock::drain();
    onUI([&] { app_->switchSubApp(SYMI::eSewing, 0, token()); });
    oxf::VirtualClock::drain();
    EXPECT_EQ(history->getMaxItems(), length);
  }
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
  PARI::detail::forgetLastParameterValues();
}

TEST_F(MirelMainApp, TheAdviceWindowsFactoryIsRegisteredExactlyWhileSewingIsActive) {
  app_->initialize(token());
  oxf::VirtualClock::drain();
  const struct {
    std::int32_t runMode;
    bool registered;
  } cases[] = {{SYMI::eSewing, true}, {SYMI::eEmbroidery, false}, {SYMI::eSewing, true}, {SYMI::eQuiltMotion, false}};
  // Sewing comes twice in the walk, so the factory has to be registered again after it was taken
  // away. Embroidery is another sub-application, while QuiltMotion has none at all, and both must
  // leave no factory behind.
  for (const auto& c : cases) {
    onUI([&] { app_->switchSubApp(c.runMode, 0, token()); });
    oxf::VirtualClock::drain();
    bool advice = false;
    onUI([&] {
      advice = dynamic_cast<UICMirel1::CUICSewWinThreadwise::CFactory*>(UICSew::IUICSewWinThreadwise::getFactory()) !=
               nullptr;
    });
    EXPECT_EQ(advice, c.registered) << c.runMode;
    // The check above looks for this particular kind of factory. This one also finds a factory of
    // another kind left behind outside Sewing, which the cast would report as absent.
    EXPECT_EQ(UICSew::IUICSewWinThreadwise::getFactory() != nullptr, c.registered) << c.runMode;
  }
  app_->deinitialize(token());
  oxf::VirtualClock::drain();
}

}  // namespace
}  // namespace uic_mirel1_main_app_test
