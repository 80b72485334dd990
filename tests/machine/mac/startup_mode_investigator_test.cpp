// The start-up mode investigation: which first run mode it asks the mode
// controller for, on virtual time, from the update controller's and the
// production test's answers, the Ctrl key, the autorun file, the welcome
// screen and what is attached.
#include "machine/mac/startup_mode_investigator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/msbi/msg_bus.h"
#include "machine/ccvi/ccv_condition_msgs.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "mode_controller_fixture.h"
#include "parameters/pari/param_set_packer.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "parameters/pari/parameter_set.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"

namespace startup_mode_investigator_test {
namespace {

using mactest::Lines;

// ctrlHeld is handed over as a plain function pointer and cannot reach the fixture's members, so
// the key state lives here. SetUp clears it, so a test has to set it after SetUp.
bool gCtrlHeld = false;
bool ctrlHeld() { return gCtrlHeld; }

// The rest of the system as the investigator asks it.
class CEnvironmentDouble final : public MAC::IStartupEnvironment {
 public:
  // The name is compared as a string, since comparing the two pointers would not compare the text.
  // Only "EBY" can be registered here.
  bool isSubSystemRegistered(const char* name) override { return embroideryRegistered && std::string(name) == "EBY"; }
  // The answer comes from within the question itself, before this call returns. The mode and sub
  // mode are passed even when no update is wanted, so the investigator has to go by the flag.
  void askUpdateController(AUCI::IAUCPreferredModeCB& callback) override {
    callback.onPreferredMode(updateWanted, SYMI::findSubModeId("AutomaticUpdateRestoreUserSettings"), SYMI::eSetup);
  }
  // Answers at once like the update controller, but hands the flag over as 1 or 0.
  void askProductionTest(SRCI::IPTCPreferredModeCB& callback) override {
    callback.onPreferredMode(productionTestWanted ? 1 : 0, SYMI::findSubModeId("TestMainMotor"),
                            SYMI::eProductionTest);
  }
  bool embroideryRegistered = false;
  bool updateWanted = false;
  bool productionTestWanted = false;
};

// Notes the welcome messages the bus hands out, "welcome <text>".
class CWelcomeListener final : public MSBI::CMsgHandler {
 public:
  CWelcomeListener() { enableMsgType(MSBI::eMsgSystemInitialized, true); }
  // TearDown normally unsubscribes the listener before this runs, so the check keeps it from being
  // done twice.
  ~CWelcomeListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "welcome"; }
  // The message calls back the handler for its own type, which is how onMsgSystemInitialized below
  // is reached.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSystemInitialized(MSBI::CMsgSystemInitialized& msg) override { log.add("welcome " + msg.getText()); }
  vyxtest::CStringLog log;
};

// Puts the investigator on top of the mode controller runtime, with a data root for the autorun
// file and a message bus for the welcome text. Two tests call TearDown and SetUp between their
// rows, so the pair must work repeatedly and carry nothing over from one row to the next.
class StartupModeInvestigation : public mactest::ModeControllerRuntime {
 protected:
  // The autorun scripts are made of commands, which have to be registered before a script can be
  // loaded. Once for the whole suite is enough.
  static void SetUpTestSuite() { CMDI::registerCommands(); }
  void SetUp() override {
    ModeControllerRuntime::SetUp();
    // A new data root for each set-up, so an autorun file from the row before cannot decide the
    // next one.
    root_.emplace();
    std::filesystem::create_directories(root_->path() + "/PC_CARD/AppData");
    bus_.start();
    // The bus has to be running first, and the drain lets the subscription take effect before a
    // test sends anything.
    bus_.bus().subscribeMsgHandler(&welcome_, 1);
    oxf::VirtualClock::drain();
    gCtrlHeld = false;
    MAC::CStartupKeyState::setKeyHeldSource(&ctrlHeld);
    // The item states outlive the fixture. Without this, a row in which item 5 was never published
    // would see the state left by an earlier row.
    CCVI::detail::forgetItemStates();
    (void)log.take();
  }
  void TearDown() override {
    // The investigator holds plain pointers to the parameter set and the controller, so it goes
    // first, then the set, and the controller only with the base class at the end. Both are
    // destroyed in the controller's own context.
    onMac([this] {
      investigator_.reset();
      macSet_.reset();
    });
    // Comes after the investigator is gone, so none of its key states is left to ask the source.
    MAC::CStartupKeyState::setKeyHeldSource(nullptr);
    CCVI::detail::forgetItemStates();
    bus_.bus().unsubscribeMsgHandler(&welcome_);
    bus_.stop();
    root_.reset();
    ModeControllerRuntime::TearDown();
  }

  // The texts go into the XML as they are, without escaping, so only plain names may be passed.
  void writeAutorun(const std::string& mainMode, const std::string& subMode, const std::string& script) {
    root_->write("PC_CARD/AppData/autorun.xml",
                 "<OBJECT><autorunner ID=\"1\" VERSION=\"1\"><MainMode>" + mainMode + "</MainMode><SubMode>" +
                     subMode + "</SubMode><Script>" + script + "</Script></autorunner></OBJECT>");
  }
  // A script in the data root that traces its name.
  void writeScript(const std::string& name) {
    // For autorun_script.xml the traced text is "ran autorun_script.xml", which is what the table
    // below looks for to tell whether the script ran.
    root_->write(name, "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"1\">"
                       "<Element TYPE=\"CCmdTrace\"><Level>\"Error\"</Level><Text>\"ran " +
                           name + "\"</Text></Element></Commands></CCmdComposite></OBJECT>");
  }
  // The investigator over the controller, with the welcome text in its set
  // "MAC" when one is given; started and told that initialization is done.
  void investigate(const std::optional<std::string>& welcomeText = std::nullopt) {
    onMac([&] {
      PARI::CRwParamSet set;
      // Without a text the parameter is left out altogether, which is not the same as an empty
      // text.
      if (welcomeText) {
        set.addParameter(new PARI::CParameter(PARI::VYX_WELCOME_TEXT, new PARI::CVariant(*welcomeText)));
      }
      macSet_ = std::make_unique<PARI::CPublicParamSetPacker>(set);
      // The investigator gets a copy of the environment, so the flags have to be set before this
      // call. Later changes to environment_ do not reach it.
      auto environment = std::make_unique<CEnvironmentDouble>(environment_);
      investigator_ = std::make_unique<MAC::CStartupModeInvestigator>(controller_.get(), macSet_.get(),
                                                                     mac_->getReactiveThread(), std::move(environment));
      investigator_->initialize(SYMI::TConfirmationTokenPtr());
    });
    // The foot is reported before the investigator hears that initialization is done, so it is
    // already known when the first mode is chosen.
    if (klvInstalled_) publishKlvFoot(true);
    oxf::VirtualClock::drain();
    onMac([&] { investigator_->onSystemManagerDone(); });
    oxf::VirtualClock::drain();
  }
  std::string investigatorState() {
    std::string name;
    onMac([&] { name = investigator_->getActiveLeafName(); });
    return name;
  }
  // The mode requests the system manager saw.
  Lines changes() {
    Lines seen;
    for (const std::string& line : log.take()) {
      // Keeps the lines that begin with this text. The blank at its end matters, since without it
      // the "changed" lines would be counted as requests too.
      if (line.rfind("change ", 0) == 0) seen.push_back(line);
    }
    return seen;
  }

  std::optional<vyxtest::CDataRoot> root_;
  vyxtest::CMsgBusRuntime bus_;
  CWelcomeListener welcome_;
  CEnvironmentDouble environment_;
  bool klvInstalled_ = false;
  std::unique_ptr<PARI::CPublicParamSetPacker> macSet_;
  std::unique_ptr<MAC::CStartupModeInvestigator> investigator_;
};

// The rows set several triggers at once to show which one wins. A wanted update beats Ctrl and the
// autorun file, the production test beats Ctrl, and Ctrl beats the autorun file. After the welcome
// screen the stitch regulator foot comes before Embroidery, and Sewing is what remains.
TEST_F(StartupModeInvestigation, ChoosesTheFirstRunModeByTheFirstRuleThatApplies) {
  struct SCase {
    const char* name;
    bool updateWanted = false;
    bool productionTest = false;
    bool ctrlHeld = false;
    const char* autorunMode = nullptr;  // no autorun file when null
    const char* autorunSubMode = "";
    const char* script = "";
    std::optional<std::string> welcomeText{};
    bool klv = false;
    bool embroideryRegistered = false;
    // The row's value has three cases: without one the item is never published, which counts like
    // fulfilled, and only a published false leads to Sewing although EBY is registered.
    std::optional<bool> moduleAttachedItem{};  // the last state of item 5
    // Virtual time let pass after the start (the welcome screen).
    std::uint32_t waitMs = 0;
    bool welcomeSent = false;
    // Every row has to name it, with "" where no mode is expected. Left out, it would be a null
    // pointer, which the loop below dereferences.
    const char* mode;        // the mode asked for, "" for none
    const char* errorLine = nullptr;
    // When null, the test checks that the script did not run, whereas a missing errorLine is
    // simply not checked.
    const char* scriptLine = nullptr;
  };
  const SCase cases[] = {
      {.name = "update wanted", .updateWanted = true, .ctrlHeld = true, .autorunMode = "Service",
       .mode = "change Setup::AutomaticUpdateRestoreUserSettings"},
      {.name = "production test wanted", .productionTest = true, .ctrlHeld = true,
       .mode = "change ProductionTest::TestMainMotor"},
      {.name = "Ctrl held", .ctrlHeld = true, .autorunMode = "Setup", .mode = "change Service::Idle"},
      {.name = "autorun Setup, empty SubMode", .autorunMode = "Setup", .mode = "change Setup::Idle"},
      {.name = "autorun Service TestMainMotor", .autorunMode = "Service", .autorunSubMode = "TestMainMotor",
       .mode = "change Service::TestMainMotor"},
      {.name = "autorun setup in lower case", .autorunMode = "setup", .script = "autorun_script.xml",
       .waitMs = 800, .welcomeSent = true, .mode = "change Sewing",
       .errorLine = "autorunner.xml: unknown RunMode: setup", .scriptLine = "ran autorun_script.xml"},
      {.name = "autorun unknown SubMode", .autorunMode = "Service", .autorunSubMode = "NoSuchMode", .waitMs = 800,
       .welcomeSent = true, .mode = "change Sewing", .errorLine = "autorunner.xml: unknown SubMode: NoSuchMode"},
      {.name = "autorun QuiltMotion", .autorunMode = "QuiltMotion", .script = "autorun_script.xml", .waitMs = 800,
       .welcomeSent = true, .mode = "change Sewing", .errorLine = "autorunner.xml: unknown RunMode: QuiltMotion",
       .scriptLine = "ran autorun_script.xml"},
      {.name = "autorun UICalibration", .autorunMode = "UICalibration", .autorunSubMode = "Default",
       .mode = "change UICalibration"},
      {.name = "autorun with an empty MainMode runs its script", .autorunMode = "", .script = "autorun_script.xml",
       .waitMs = 800, .welcomeSent = true, .mode = "change Sewing", .scriptLine = "ran autorun_script.xml"},
      {.name = "no file: the welcome lasts 800 ms", .waitMs = 799, .welcomeSent = true, .mode = ""},
      {.name = "no file: Sewing after 800 ms", .waitMs = 800, .welcomeSent = true, .mode = "change Sewing"},
      {.name = "FLINT: not after 9999 ms", .welcomeText = "FLINT", .waitMs = 9999, .welcomeSent = true, .mode = ""},
      {.name = "FLINT: after 10000 ms", .welcomeText = "FLINT", .waitMs = 10000, .welcomeSent = true,
       .mode = "change Sewing"},
      {.name = "flint in lower case: 800 ms", .welcomeText = "flint", .waitMs = 800, .welcomeSent = true,
       .mode = "change Sewing"},
      {.name = "KLV foot", .klv = true, .embroideryRegistered = true, .waitMs = 800, .welcomeSent = true,
       .mode = "change StitchRegulator::StitchRegulatorKLVSewing"},
      {.name = "EBY with item 5 never published", .embroideryRegistered = true, .waitMs = 800, .welcomeSent = true,
       .mode = "change Embroidery"},
      {.name = "EBY with item 5 fulfilled", .embroideryRegistered = true, .moduleAttachedItem = true, .waitMs = 800,
       .welcomeSent = true, .mode = "change Embroidery"},
      {.name = "EBY with item 5 violated", .embroideryRegistered = true, .moduleAttachedItem = false, .waitMs = 800,
       .welcomeSent = true, .mode = "change Sewing"},
      {.name = "item 5 fulfilled without EBY", .moduleAttachedItem = true, .waitMs = 800, .welcomeSent = true,
       .mode = "change Sewing"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already set the fixture up once, so each row, the first included, takes it
    // down and starts afresh.
    TearDown();
    SetUp();
    // SetUp does not touch the environment or klvInstalled_, so both are set again for every row.
    environment_ = CEnvironmentDouble{};
    environment_.updateWanted = c.updateWanted;
    environment_.productionTestWanted = c.productionTest;
    environment_.embroideryRegistered = c.embroideryRegistered;
    gCtrlHeld = c.ctrlHeld;
    klvInstalled_ = c.klv;
    if (c.autorunMode != nullptr) writeAutorun(c.autorunMode, c.autorunSubMode, c.script);
    if (*c.script != '\0') writeScript(c.script);
    // The item is published before the investigator exists, so the choice has to rest on the last
    // known state and not on a message arriving later.
    if (c.moduleAttachedItem) {
      onTester([&] {
        CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender sender;
        (void)sender.send(5, *c.moduleAttachedItem, false);
      });
      oxf::VirtualClock::drain();
    }
    investigate(c.welcomeText);
    // The clock moves by exactly this time, which pins the limit to the millisecond: at 799 ms
    // nothing has been asked for, at 800 ms Sewing has.
    oxf::VirtualClock::advance(c.waitMs);
    oxf::VirtualClock::drain();
    const Lines expected = *c.mode == '\0' ? Lines{} : Lines{c.mode};
    EXPECT_EQ(changes(), expected);
    // A welcome without a text still goes out, as "welcome " with nothing after the blank. Rows
    // that choose their mode before the welcome screen must send none.
    EXPECT_EQ(welcome_.log.take(), c.welcomeSent ? Lines{"welcome " + c.welcomeText.value_or("")} : Lines{});
    if (c.errorLine != nullptr) {
      EXPECT_TRUE(traced(c.errorLine)) << c.errorLine;
    }
    if (c.scriptLine != nullptr) {
      EXPECT_TRUE(traced(c.scriptLine)) << c.scriptLine;
    }
    if (c.scriptLine == nullptr) {
      EXPECT_FALSE(traced("ran autorun_script.xml"));
    }
    // Two kinds of row are not finished here: those without a mode are still showing the welcome
    // screen, and UICalibration waits for the message that asks for the real first mode.
    const bool done = *c.mode != '\0' && std::string(c.mode) != "change UICalibration";
    if (done) {
      EXPECT_EQ(investigatorState(), "CStartupModeInvestigator_InvestigationDone");
    }
  }
}

TEST_F(StartupModeInvestigation, EnterInitialModeEndsTheWelcomeAtOnceAndIsIgnoredAfterwards) {
  investigate();
  EXPECT_EQ(investigatorState(), "CStartupModeInvestigator_WelcomeScreen");
  oxf::VirtualClock::advance(100);
  onMac([this] { investigator_->onEnterInitialMode(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(changes(), (Lines{"change Sewing"}));
  EXPECT_EQ(investigatorState(), "CStartupModeInvestigator_InvestigationDone");
  // The clock now stands at 900 ms, past the 800 ms at which the welcome screen would have ended.
  // The time-out must have gone with the state, or a second mode would be asked for.
  oxf::VirtualClock::advance(800);
  onMac([this] { investigator_->onEnterInitialMode(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(changes(), Lines{}) << "neither the time-out nor a late message asks again";
}

TEST_F(StartupModeInvestigation, AnAutorunUICalibrationWaitsForTheInitialModeAndThenChoosesIt) {
  writeAutorun("UICalibration", "Default", "");
  investigate();
  EXPECT_EQ(changes(), (Lines{"change UICalibration"}));
  EXPECT_EQ(investigatorState(), "CStartupModeInvestigator_UICalibration");
  // The full welcome time passes without a request, since the calibration has no time-out of its
  // own. Only the message below moves the investigator on, and with nothing attached it then
  // chooses Sewing.
  oxf::VirtualClock::advance(MAC::CStartupModeInvestigator::kWelcomeMs);
  oxf::VirtualClock::drain();
  EXPECT_EQ(changes(), Lines{}) << "no welcome time-out";
  onMac([this] { investigator_->onEnterInitialMode(); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(changes(), (Lines{"change Sewing"}));
  EXPECT_EQ(investigatorState(), "CStartupModeInvestigator_InvestigationDone");
}

TEST_F(StartupModeInvestigation, TheKeyStatesStayRegisteredUntilAModeIsChosenAndEndWithTheToken) {
  investigate();
  onMac([this] {
    EXPECT_STREQ(investigator_->getKeyStateA().getActiveLeafName(), "CStartupKeyState_NotPressed");
    EXPECT_STREQ(investigator_->getKeyStateB().getActiveLeafName(), "CStartupKeyState_NotPressed");
  });
  // The end of the welcome screen chooses the mode, and with that choice both key states are shut
  // down.
  oxf::VirtualClock::advance(800);
  oxf::VirtualClock::drain();
  onMac([this] {
    EXPECT_STREQ(investigator_->getKeyStateA().getActiveLeafName(), "CStartupKeyState_Deinitialized");
    EXPECT_STREQ(investigator_->getKeyStateB().getActiveLeafName(), "CStartupKeyState_Deinitialized");
  });
  mactest::CPhaseAnswers answers;
  // The answers are timed from here, so this has to be set before the token is handed out. The
  // "done@0" below then means that the token came back without any virtual time passing.
  answers.since = oxf::VirtualClock::nowMs();
  onMac([&] { investigator_->prepareTerminate(answers.token()); });
  oxf::VirtualClock::drain();
  EXPECT_EQ(answers.log.entries(), (Lines{"done@0"})) << "every holder let its copy go";
}

// An ordinary request is refused while changes are locked. The initial mode has no earlier mode to
// stay in, so it is entered in spite of the lock and the error line is the only trace of it.
TEST_F(StartupModeInvestigation, AnInitialModeAskedForWhileChangesAreLockedIsEnteredWithOneErrorLine) {
  lock(true);
  oxf::VirtualClock::drain();
  writeAutorun("Service", "TestMainMotor", "");
  investigate();
  EXPECT_EQ(changes(), (Lines{"change Service::TestMainMotor"}));
  EXPECT_TRUE(traced("Run-mode changes are locked at the initial mode Service::TestMainMotor; entered all the same"));
}

}  // namespace

namespace {

TEST_F(StartupModeInvestigation, AMalformedAutorunFileIsPassedOverForTheWelcomeScreen) {
  // In turn: a file cut off after MainMode, one without a SubMode element, one that is not XML and
  // an empty one.
  const char* const files[] = {
      "<OBJECT><autorunner ID=\"1\" VERSION=\"1\"><MainMode>Service</MainMode>",
      "<OBJECT><autorunner ID=\"1\" VERSION=\"1\"><MainMode>Service</MainMode><Script></Script></autorunner></OBJECT>",
      "not xml at all \x01\x02",
      "",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    TearDown();
    SetUp();
    root_->write("PC_CARD/AppData/autorun.xml", file);
    investigate();
    oxf::VirtualClock::advance(MAC::CStartupModeInvestigator::kWelcomeMs);
    oxf::VirtualClock::drain();
    // The first two files do name Service as MainMode, yet Sewing is chosen. A file that cannot be
    // read as a whole must not contribute the part that could be read.
    EXPECT_EQ(changes(), (Lines{"change Sewing"}));
    EXPECT_EQ(welcome_.log.take(), (Lines{"welcome "}));
  }
}

}  // namespace
}  // namespace startup_mode_investigator_test
