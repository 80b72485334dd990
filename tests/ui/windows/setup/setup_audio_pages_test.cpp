// The audio, test script and buttonhole calibration pages of the setup
// window: the beep rows shown while the audio is on, the switch and each
// beep-type button stepping (wrapping from the last type) and saving when
// the finger is lifted; the test scripts of "testscripts.zip" six rows at a
// time, the scroll buttons hidden while all fit (shown with the list
// option), a row running its script and a second touch stopping it; the
// calibration's sub mode while its page shows and Idle when it is left,
// its script run as it shows, the state of the calibration below the
// sensitivities and a success saving; each page against its reviewed
// picture.
#include "ui/windows/setup/setup_audio_pages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "parameters/pari/param_cmd_registration.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "scripts/srci/service_test_msgs.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "support/zip_archive.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/windows/setup/setup_window_bed.h"

namespace setup_audio_pages_test {
namespace {

using setupwindowtest::SetupWithDevices;
using setupwindowtest::eAudioRowsDeck;
using setupwindowtest::eCalibrationStateDeck;
using setupwindowtest::eSetupDeck;
using setupwindowtest::kAudioCard;
using setupwindowtest::kCalibrationCard;
using setupwindowtest::kNoKeySound;
using setupwindowtest::kSetupCards;
using setupwindowtest::kTestScriptCard;
using setupwindowtest::kTestScripts;

constexpr int kAudioTileX = 185 + 35;
constexpr int kAudioTileY = 100 + 35;
constexpr int kAudioSwitchX = 66 + 30;
constexpr int kAudioSwitchY = 107 + 30;
// The beep-type buttons: the rows deck at (134, 13), each button at 257 in
// its row.
constexpr int kBeepX = 134 + 257 + 30;
constexpr int kStitchBeepY = 13 + 10 + 30;
constexpr int kFunctionBeepY = 13 + 87 + 10 + 30;
constexpr int kFabricBeepY = 13 + 175 + 6 + 30;
// The test script list's first row and its scroll buttons.
constexpr int kScriptRowX = 5 + 200;
constexpr int kScriptRowY = 2 + 18;
constexpr int kScrollX = 437 + 19;
constexpr int kScrollBackY = 79 + 18;
constexpr int kScrollForwardY = 118 + 18;

// On the started component: the calibration's state follows the bus.
class AudioPages : public SetupWithDevices {
 protected:
  // The commands and the test state's message that the scripts name, as
  // the machine's start registers them.
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PARI::registerCCmdPARChangeParameter();
    SRCI::registerCMsgSRCTestResponse();
  }
  void SetUp() override {
    SetupWithDevices::SetUp();
    orders_->follow({PARI::VYX_AUDIO_OUTPUT_IS_ON, PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE,
                     PARI::VYX_AUDIO_SELECT_FUNCTION_BEEP_TYPE, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE,
                     PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B});
  }
  // A beep type as its owner publishes it, from 0 to 3.
  void publishBeep(std::int32_t id, std::int32_t value) {
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0}));
    parameter->setMin(new PARI::CVariant(std::int32_t{0}));
    parameter->setMax(new PARI::CVariant(std::int32_t{3}));
    parameter->setTemp(new PARI::CVariant(value));
    windowstest::WindowBed::publish(parameter);
  }
  // The menu, the audio published as its owner answers the window's
  // parameters, the audio tile.
  void openAudioPage(bool on) {
    showMode(1);
    windowstest::WindowBed::publish(PARI::VYX_AUDIO_OUTPUT_IS_ON, on);
    touch(kAudioTileX, kAudioTileY);
    ASSERT_EQ(shownCard(eSetupDeck), static_cast<std::int32_t>(kAudioCard));
    (void)sent();
  }
  // The factory's archive of the file in the data root.
  void installFactoryFile(const std::string& name) {
    std::ifstream file(vyxtest::factoryDir() + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    ASSERT_FALSE(bytes.str().empty()) << name;
    root_->write(name, bytes.str());
  }
  // The text of the test script list's first row, "-" for none.
  std::string firstScriptRow() {
    std::string shown = "-";
    onUi([&] {
      auto* row = dynamic_cast<UIF::CUIFActionButton*>(kit_->root().thingAt(peg::PegPoint{kScriptRowX, kScriptRowY}));
      if (row == nullptr || dynamic_cast<UIF::CUIFList*>(row->parent()) == nullptr) return;
      UIF::IUIFTextProvider* text = row->getModel() != nullptr ? row->getModel()->getTextProvider() : nullptr;
      shown = text != nullptr && text->getText() != nullptr ? text->getText() : "";
    });
    return shown;
  }
  // Whether a scroll button of the list shows at its place, and enabled.
  struct SScroll {
    bool shown = false;
    bool enabled = false;
  };
  SScroll scrollAt(int y, const char* help) {
    SScroll scroll;
    onUi([&] {
      auto* widget = dynamic_cast<UIF::CUIFWidget*>(kit_->root().thingAt(peg::PegPoint{kScrollX, static_cast<std::int16_t>(y)}));
      if (widget == nullptr || widget->getHelpPage() == nullptr || std::string(widget->getHelpPage()) != help) return;
      scroll.shown = true;
      scroll.enabled = widget->getModel() != nullptr && widget->getModel()->isEnabled();
    });
    return scroll;
  }
  float numberOfWidgetAt(int x, int y) {
    float number = -1.0F;
    onUi([&] {
      auto* widget = dynamic_cast<UIF::CUIFWidget*>(
          kit_->root().thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
      if (widget != nullptr) number = widget->getValueFloat();
    });
    return number;
  }
};

TEST_F(AudioPages, TheBeepRowsShowWhileTheAudioIsOnAndTheSwitchTogglesItAndSaves) {
  openAudioPage(false);
  EXPECT_NE(shownCard(eAudioRowsDeck), 1);
  EXPECT_EQ(helpAt(kBeepX, kStitchBeepY), "") << "no beep rows with the audio off";
  EXPECT_EQ(helpAt(kAudioSwitchX, kAudioSwitchY), "w4740");
  EXPECT_TRUE(screenMatches("setup_audio_off.png"));
  touch(kAudioSwitchX, kAudioSwitchY);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 84=1", "save"}));
  windowstest::WindowBed::publish(PARI::VYX_AUDIO_OUTPUT_IS_ON, true);
  EXPECT_EQ(shownCard(eAudioRowsDeck), 1) << "without leaving the page";
  EXPECT_EQ(helpAt(kBeepX, kStitchBeepY), "w4698");
  EXPECT_EQ(helpAt(kBeepX, kFunctionBeepY), "w4699");
  EXPECT_EQ(helpAt(kBeepX, kFabricBeepY), "w4700");
  touch(kAudioSwitchX, kAudioSwitchY);
  EXPECT_EQ(sent(), (std::vector<std::string>{"change 84=0", "save"}));
}

TEST_F(AudioPages, ABeepTypeButtonStepsItsTypeWrapsFromTheLastAndSavesWhenLifted) {
  struct SCase {
    int y;
    std::int32_t parameter;
  };
  const SCase cases[] = {{kStitchBeepY, PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE},
                         {kFunctionBeepY, PARI::VYX_AUDIO_SELECT_FUNCTION_BEEP_TYPE},
                         {kFabricBeepY, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE}};
  openAudioPage(true);
  for (const SCase& c : cases) publishBeep(c.parameter, 1);
  EXPECT_TRUE(screenMatches("setup_audio_on.png"));
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.parameter);
    EXPECT_EQ(numberOfWidgetAt(kBeepX, c.y), kNoKeySound) << "no click sound of its own";
    down(kBeepX, c.y);
    EXPECT_EQ(sent(), std::vector<std::string>{"change " + std::to_string(c.parameter) + "=2"});
    up(kBeepX, c.y);
    EXPECT_EQ(sent(), std::vector<std::string>{"save"}) << "when the finger is lifted";
    publishBeep(c.parameter, 3);
    touch(kBeepX, c.y);
    EXPECT_EQ(sent(), (std::vector<std::string>{"change " + std::to_string(c.parameter) + "=0", "save"}))
        << "from the last type to the first";
  }
}

TEST_F(AudioPages, TheTestScriptsShowWithoutScrollButtonsWhenAllFitAndARowRunsItsScript) {
  installFactoryFile(kTestScripts);
  showMode(1);
  showSetupCard(static_cast<std::int32_t>(kTestScriptCard));
  EXPECT_EQ(sent(), (std::vector<std::string>{"mode 3/1", "mode 3/1"})) << "the menu, then the page: Idle";
  EXPECT_EQ(firstScriptRow(), "greeting.xml") << "the archive's member names as it lists them";
  EXPECT_FALSE(scrollAt(kScrollBackY, "w0326").shown) << "two scripts fit";
  EXPECT_FALSE(scrollAt(kScrollForwardY, "w0219").shown);
  EXPECT_TRUE(screenMatches("setup_test_scripts.png"));
  touch(kScriptRowX, kScriptRowY + 39);
  EXPECT_EQ(firstScriptRow(), "greeting.xml");
  std::string second;
  onUi([&] {
    auto* row = dynamic_cast<UIF::CUIFActionButton*>(kit_->root().thingAt(peg::PegPoint{kScriptRowX, kScriptRowY + 39}));
    UIF::IUIFTextProvider* text = row != nullptr && row->getModel() != nullptr ? row->getModel()->getTextProvider() : nullptr;
    if (text != nullptr && text->getText() != nullptr) second = text->getText();
  });
  EXPECT_EQ(second, "rununtilstopped.xml: Test script: running until touched again") << "running, its line shown";
  touch(kScriptRowX, kScriptRowY + 39);
  onUi([&] {
    auto* row = dynamic_cast<UIF::CUIFActionButton*>(kit_->root().thingAt(peg::PegPoint{kScriptRowX, kScriptRowY + 39}));
    second = row->getModel()->getTextProvider()->getText();
  });
  EXPECT_EQ(second, "rununtilstopped.xml") << "a second touch stops it";
}

TEST_F(AudioPages, MoreScriptsThanRowsScrollBySix) {
  std::vector<vyxtest::CZipMember> scripts;
  for (int i = 1; i <= 8; ++i) scripts.push_back({"s" + std::to_string(i) + ".xml", vyxtest::script({})});
  scripts.push_back({"readme.txt", "not a script"});
  root_->write(kTestScripts, vyxtest::makeZip(scripts));
  showMode(1);
  showSetupCard(static_cast<std::int32_t>(kTestScriptCard));
  EXPECT_EQ(firstScriptRow(), "s1.xml");
  EXPECT_TRUE(scrollAt(kScrollBackY, "w0326").shown);
  EXPECT_FALSE(scrollAt(kScrollBackY, "w0326").enabled) << "at the first row";
  EXPECT_TRUE(scrollAt(kScrollForwardY, "w0219").enabled);
  touch(kScrollX, kScrollForwardY);
  EXPECT_EQ(firstScriptRow(), "s7.xml");
  EXPECT_FALSE(scrollAt(kScrollForwardY, "w0219").enabled) << "at the end";
  touch(kScrollX, kScrollBackY);
  EXPECT_EQ(firstScriptRow(), "s1.xml");
}

TEST_F(AudioPages, WithTheListOptionTheScrollButtonsStayShownDisabled) {
  installFactoryFile(kTestScripts);
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  showMode(1);
  showSetupCard(static_cast<std::int32_t>(kTestScriptCard));
  const SScroll back = scrollAt(kScrollBackY, "w0326");
  const SScroll forward = scrollAt(kScrollForwardY, "w0219");
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
  EXPECT_TRUE(back.shown);
  EXPECT_FALSE(back.enabled);
  EXPECT_TRUE(forward.shown);
  EXPECT_FALSE(forward.enabled);
}

TEST_F(AudioPages, TheCalibrationRunsItsScriptAsItShowsFollowsTheStateAndAsksForIdleWhenLeft) {
  installFactoryFile("servicescriptsstandard.zip");
  tapChannel<SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver, SRCI::CMsgSRCTestResponse>(
      [](SRCI::CMsgSRCTestResponse& message) { return "state " + std::to_string(message.getResponse()); });
  showMode(1);
  (void)sent();
  touch(185 + 35, 177 + 35);
  ASSERT_EQ(shownCard(eSetupDeck), static_cast<std::int32_t>(kCalibrationCard));
  // The machine enters the calibration's sub mode, which resets the state.
  onUi([&] { component_->showMode(3, kSetupCards[kCalibrationCard].subMode); });
  settle();
  EXPECT_LE(shownCard(eCalibrationStateDeck), 0) << "nothing reported yet";
  // The factory's script: running, the two sensitivities a second later,
  // passed half a second after that.
  oxf::VirtualClock::advance(1600);
  settle();
  EXPECT_EQ(channelSent(), (std::vector<std::string>{"state 1", "state 3"}));
  EXPECT_EQ(sent(), (std::vector<std::string>{"mode 3/93", "change 268=132", "change 269=127"}));

  // The state the runner reports on the bus.
  for (const std::int32_t state : {1, 2, 4}) {
    respond(state);
    EXPECT_EQ(shownCard(eCalibrationStateDeck), state);
  }
  respond(0);
  EXPECT_LE(shownCard(eCalibrationStateDeck), 0) << "no state shown";
  EXPECT_EQ(sent(), std::vector<std::string>{}) << "a failure saves nothing";
  respond(3);
  EXPECT_EQ(shownCard(eCalibrationStateDeck), 3);
  EXPECT_EQ(sent(), std::vector<std::string>{"save"}) << "a success saves";
  // The sensitivities as their owner publishes them.
  windowstest::WindowBed::publish(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_A, std::int32_t{132});
  windowstest::WindowBed::publish(PARI::SRC_CALIBRATION_LMS_SENSITIVITY_B, std::int32_t{127});
  EXPECT_TRUE(screenMatches("setup_calibration_passed.png"));
  respond(1);
  EXPECT_TRUE(screenMatches("setup_calibration_running.png"));
  touch(6 + 25, 103 + 43);
  EXPECT_EQ(shownCard(eSetupDeck), 0);
  EXPECT_EQ(sent(), (std::vector<std::string>{"mode 3/1", "mode 3/1"})) << "Idle as it goes, while it runs";
}

}  // namespace
}  // namespace setup_audio_pages_test
