// The main application and its sub-applications on virtual time: which
// sub-application each run mode initializes, deinitializes or keeps behind
// setup, when the phase's token is confirmed, and the once-per-run language
// check at the start of a run mode.
#include "ui/framework/uici/ui_main_app.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"

namespace ui_main_app_test {
namespace {

using UICI::CUIConfirmationToken;
using UICI::CUIConfirmationTokenPtr;

// Notes every hook it sees in one shared log, under its name.
class CFakeSubApp final : public UICI::IUISubApp {
 public:
  CFakeSubApp(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  // Unsubscribing happens here, while this class's overrides are still in place; once the base
  // destructor runs, virtual calls no longer reach them.
  ~CFakeSubApp() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return name_.c_str(); }
  // The token is taken by value and dropped on return, so this fake confirms its part of the phase
  // immediately. The same goes for deactivate().
  void activate(CUIConfirmationTokenPtr) override { log_.push_back(name_ + " init"); }
  void deactivate(CUIConfirmationTokenPtr) override { log_.push_back(name_ + " deinit"); }
  void onEnterSetup() override { log_.push_back(name_ + " enterSetup"); }
  void onExitSetup() override { log_.push_back(name_ + " exitSetup"); }
  void startRunMode() override { log_.push_back(name_ + " start"); }
  void showMode(std::int32_t runMode, std::int32_t subMode) override {
    log_.push_back(name_ + " show " + std::to_string(runMode) + "/" + std::to_string(subMode));
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

// Outlives the main application's base, whose end terminates its children.
struct SSubAppStore {
  // Bases are destroyed in reverse order of declaration. This one is listed first in CFakeMainApp,
  // so the map is still alive while IUIMainApp's destructor runs.
  std::map<std::int32_t, std::unique_ptr<CFakeSubApp>> subApps_;
};

// Serves sewing, embroidery, service and setup with one fake each (the
// stitch regulator has none: `getSubApp` answers null).
class CFakeMainApp final : private SSubAppStore, public UICI::IUIMainApp {
 public:
  explicit CFakeMainApp(std::vector<std::string>& log) : log_(log) {
    for (auto [mode, name] : {std::pair{SYMI::eSewing, "sewing"}, std::pair{SYMI::eEmbroidery, "embroidery"},
                              std::pair{SYMI::eService, "service"}, std::pair{SYMI::eSetup, "setup"}}) {
      subApps_[mode] = std::make_unique<CFakeSubApp>(name, log);
      // The container gets a plain pointer; ownership stays with the map.
      getContainer().addThing(subApps_[mode].get());
    }
  }
  ~CFakeMainApp() override {
    if (isSubscribed()) unsubscribe();
  }
  void activate(CUIConfirmationTokenPtr) override {}
  // The sub mode plays no part in the choice, so a change of sub mode finds the same
  // sub-application again.
  UICI::IUISubApp* getSubApp(std::int32_t runMode, std::int32_t) override {
    auto found = subApps_.find(runMode);
    return found == subApps_.end() ? nullptr : found->second.get();
  }
  void initialUserSetup() override { log_.push_back("initialUserSetup"); }
  CFakeSubApp& sub(std::int32_t mode) { return *subApps_.at(mode); }

 private:
  std::vector<std::string>& log_;
};

class UIMainApp : public vyxtest::ChannelRuntime {
 protected:
  // Remembered parameter values are cleared first, so that a language published by an earlier test
  // cannot reach this one. The bus runs before the application is made on its own thread, and each
  // drain lets the queued work finish before the next step relies on it.
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    bus_.start();
    ui_ = &thread("WinThread", 10);
    app_ = makeOn<CFakeMainApp>(*ui_, std::ref(log));
    ASSERT_TRUE(app_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
    app_->initialize(uiToken(init_));
    oxf::VirtualClock::drain();
    ASSERT_EQ(init_.done, 1);
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    // The application is destroyed on the thread it was made on, and while the bus is still
    // running.
    ui_->run([&] { app_.reset(); });
    bus_.stop();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  static CUIConfirmationTokenPtr uiToken(vyxtest::CPhaseRecorder& phase) {
    return CUIConfirmationTokenPtr(new CUIConfirmationToken(phase.token(), nullptr));
  }
  // Enters the mode and answers whether its phase was confirmed.
  bool enter(SYMI::ERunModes mode, SYMI::ESYMISubModes sub = SYMI::eSubModeDefault) {
    vyxtest::CPhaseRecorder phase;
    // The token is a temporary, so the test keeps no hold on the phase. If the application or a
    // sub-application still held it after the drain, done would be 0 and the answer false.
    app_->enterRunMode(mode, sub, uiToken(phase));
    oxf::VirtualClock::drain();
    return phase.done == 1 && phase.fatal == 0;
  }
  void startUI() {
    app_->start();
    oxf::VirtualClock::drain();
  }
  // Nothing is drained here, so a test goes through enter() or startUI() before it relies on the
  // value.
  void publishLanguage(const char* text) {
    ui_->run([&] {
      language_ = std::make_unique<Sender>();
      language_->send(PARI::TParameterConstPtr(new PARI::CParameter(138, new PARI::CVariant(std::string(text)))));
    });
  }
  // Empties the log as well, so the next expectation sees only what happened since.
  std::vector<std::string> takeLog() { return std::exchange(log, {}); }

  using Sender = PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender;
  std::vector<std::string> log;
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CFakeMainApp> app_;
  std::unique_ptr<Sender> language_;
  vyxtest::CPhaseRecorder init_;
};

using Log = std::vector<std::string>;

TEST_F(UIMainApp, SetupOverSewingSuspendsSewingAndBringsItBackWithoutDeinitialization) {
  ASSERT_TRUE(enter(SYMI::eSewing));
  EXPECT_EQ(takeLog(), (Log{"sewing init"}));
  ASSERT_TRUE(enter(SYMI::eSetup));
  EXPECT_EQ(takeLog(), (Log{"sewing enterSetup", "setup init"}));
  EXPECT_EQ(app_->getSuspendedSubApp(), &app_->sub(SYMI::eSewing));
  ASSERT_TRUE(enter(SYMI::eSewing));
  // Setup is deinitialized before sewing is told that setup is over. There is no second "sewing
  // init", because the suspended sub-application was never deinitialized.
  EXPECT_EQ(takeLog(), (Log{"setup deinit", "sewing exitSetup"}));
  EXPECT_EQ(app_->getSuspendedSubApp(), nullptr);
  EXPECT_EQ(app_->getCurrentSubApp(), &app_->sub(SYMI::eSewing));
}

TEST_F(UIMainApp, AThirdModeAfterSetupDeinitializesSetupAndTheSuspendedOne) {
  ASSERT_TRUE(enter(SYMI::eSewing));
  ASSERT_TRUE(enter(SYMI::eSetup));
  takeLog();
  ASSERT_TRUE(enter(SYMI::eEmbroidery));
  // Setup, the current one, goes first, then the suspended sewing, and only then is the new mode
  // initialized. Sewing gets no exitSetup, as it does not come back.
  EXPECT_EQ(takeLog(), (Log{"setup deinit", "sewing deinit", "embroidery init"}));
  EXPECT_EQ(app_->getSuspendedSubApp(), nullptr);
  EXPECT_EQ(app_->getCurrentSubApp(), &app_->sub(SYMI::eEmbroidery));
}

TEST_F(UIMainApp, ANewSubModeOfTheSameModeOnlyRecordsTheModes) {
  ASSERT_TRUE(enter(SYMI::eSewing));
  takeLog();
  // The same run mode gives the same sub-application, so no hook runs, yet the phase is still
  // confirmed and the new sub mode is stored.
  ASSERT_TRUE(enter(SYMI::eSewing, SYMI::eSubModeIdle));
  EXPECT_TRUE(takeLog().empty());
  EXPECT_EQ(app_->sub(SYMI::eSewing).getSubMode(), SYMI::eSubModeIdle);
}

TEST_F(UIMainApp, AModeWithoutSubApplicationLeavesNoneCurrentAndStartsNothing) {
  ASSERT_TRUE(enter(SYMI::eSewing));
  takeLog();
  // getSubApp() answers null for this mode. The old sub-application is still deinitialized and the
  // phase confirmed, and a later start finds nothing to start or show.
  ASSERT_TRUE(enter(SYMI::eStitchRegulator));
  EXPECT_EQ(takeLog(), (Log{"sewing deinit"}));
  EXPECT_EQ(app_->getCurrentSubApp(), nullptr);
  startUI();
  EXPECT_TRUE(takeLog().empty());
}

TEST_F(UIMainApp, ModePreparationIsConfirmedAtOnceWithoutSubApplicationAndByTheBase) {
  // The first pass runs before any mode is entered, so there is no current sub-application. In the
  // second, service is current, and its fake does not override the preparation, so the base's own
  // answer is tested.
  for (bool withSubApp : {false, true}) {
    if (withSubApp) {
      ASSERT_TRUE(enter(SYMI::eService));
    }
    vyxtest::CPhaseRecorder phase;
    app_->prepareModeChange(uiToken(phase));
    oxf::VirtualClock::drain();
    EXPECT_EQ(phase.done, 1) << "with sub-application " << withSubApp;
  }
}

TEST_F(UIMainApp, EachStartStartsTheCurrentSubApplicationAndThenShowsItsMode) {
  ASSERT_TRUE(enter(SYMI::eService, 7));
  takeLog();
  startUI();
  // "2/7" is the run mode value of eService followed by the sub mode passed to enter().
  EXPECT_EQ(takeLog(), (Log{"service start", "service show 2/7"}));
  startUI();
  EXPECT_EQ(takeLog(), (Log{"service show 2/7"}));  // the sub-application is started already
}

TEST_F(UIMainApp, DeinitializationDeinitializesTheCurrentSubApplicationAndConfirmsAfterIt) {
  ASSERT_TRUE(enter(SYMI::eSewing));
  takeLog();
  vyxtest::CPhaseRecorder phase;
  app_->deinitialize(uiToken(phase));
  oxf::VirtualClock::drain();
  // The current sub-application gets its deinit hook although no other mode follows, and none is
  // current afterwards.
  EXPECT_EQ(takeLog(), (Log{"sewing deinit"}));
  EXPECT_EQ(phase.done, 1);
  EXPECT_EQ(app_->getCurrentSubApp(), nullptr);
}

struct SLanguageCase {
  const char* text;
  SYMI::ERunModes mode;
  bool asks;
};

TEST_F(UIMainApp, AnUndefinedLanguageAsksForTheInitialSetupAtTheFirstUserModeStart) {
  // Only three spellings count as undefined: all capitals, all small and a leading capital.
  // "UnDefined" fails, so the comparison does not simply ignore case. An empty text does not ask
  // either, and service and setup do not ask even when the language is undefined.
  constexpr std::array<SLanguageCase, 9> cases{{
      {"UNDEFINED", SYMI::eSewing, true},
      {"Undefined", SYMI::eSewing, true},
      {"undefined", SYMI::eSewing, true},
      {"Undefined", SYMI::eEmbroidery, true},
      {"UnDefined", SYMI::eSewing, false},
      {"english", SYMI::eSewing, false},
      {"Undefined", SYMI::eService, false},
      {"Undefined", SYMI::eSetup, false},
      {"", SYMI::eEmbroidery, false},
  }};
  for (const SLanguageCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in mode " + std::to_string(c.mode));
    // The check closes once per application, so each case needs a new one. The old one is
    // destroyed first: a plain assignment would build the new one while the old one is still
    // alive, and would destroy the old one off its thread.
    ui_->run([&] { app_.reset(); });
    app_ = makeOn<CFakeMainApp>(*ui_, std::ref(log));
    ASSERT_TRUE(app_->startBehavior(ui_->getReactiveThread()));
    vyxtest::CPhaseRecorder phase;
    app_->initialize(uiToken(phase));
    publishLanguage(c.text);
    ASSERT_TRUE(enter(c.mode));
    startUI();
    const Log seen = takeLog();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "initialUserSetup"), c.asks ? 1 : 0);
    // Whether the check closes depends on the mode alone, not on whether it asked: "english" in
    // sewing closes it silently, while "Undefined" in service leaves it open.
    const bool closes = c.mode == SYMI::eSewing || c.mode == SYMI::eEmbroidery;
    EXPECT_EQ(app_->isLanguageChecked(), closes);
  }
}

TEST_F(UIMainApp, TheStitchRegulatorModeAsksAsWell) {
  // No stitch-regulator sub-application in the fake: the check needs a
  // current one, so one serves the mode here.
  publishLanguage("Undefined");
  ASSERT_TRUE(enter(SYMI::eService));
  // Only the sub-application's run mode is changed, and that is enough to make the check ask, so
  // the check goes by the mode stored in the current sub-application.
  app_->sub(SYMI::eService).setRunMode(SYMI::eStitchRegulator);
  startUI();
  EXPECT_EQ(std::count(log.begin(), log.end(), "initialUserSetup"), 1);
}

TEST_F(UIMainApp, UndefinedInServiceWaitsForALaterSewingStart) {
  publishLanguage("Undefined");
  ASSERT_TRUE(enter(SYMI::eService));
  // This start neither asks nor closes the check, which is why the later sewing start can still
  // ask.
  startUI();
  EXPECT_EQ(std::count(log.begin(), log.end(), "initialUserSetup"), 0);
  ASSERT_TRUE(enter(SYMI::eSewing));
  startUI();
  EXPECT_EQ(std::count(log.begin(), log.end(), "initialUserSetup"), 1);
}

TEST_F(UIMainApp, AKnownLanguageClosesTheCheckForTheWholeRun) {
  publishLanguage("english");
  ASSERT_TRUE(enter(SYMI::eSewing));
  startUI();
  // The sewing start has already closed the check, so this later value changes nothing, however
  // many starts follow.
  publishLanguage("UNDEFINED");
  ASSERT_TRUE(enter(SYMI::eEmbroidery));
  startUI();
  startUI();
  EXPECT_EQ(std::count(log.begin(), log.end(), "initialUserSetup"), 0);
}

TEST_F(UIMainApp, TheRegisteredMainApplicationIsTheOneAliveAndHasNoEncoderMap) {
  EXPECT_EQ(UICI::IUIMainApp::getInstance(), app_.get());
  EXPECT_EQ(app_->getEncoderMapModel(), nullptr);
  EXPECT_STREQ(app_->getHandlerName(), "UIMainApp");
  // Destroying the application also clears the registered instance. The reset in TearDown() then
  // meets an empty pointer and does nothing.
  ui_->run([&] { app_.reset(); });
  EXPECT_EQ(UICI::IUIMainApp::getInstance(), nullptr);
}

}  // namespace
}  // namespace ui_main_app_test
