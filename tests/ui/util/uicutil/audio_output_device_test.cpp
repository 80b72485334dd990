// The UI's audio output on virtual time: which sound each beep type and
// sound number requests, the audio switch, the test sound, the key click of
// the machine keys and the stitch regulator's warning.
#include "ui/util/uicutil/audio_output_device.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "machine/vfm/vfm_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "support/assertion_catcher.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "ui/framework/uif/widget.h"

namespace audio_output_device_test {
namespace {

using UICUtil::CUIAudioOutputDevice;

// Notes each request as "sound N repeat R" (and the file name when there is
// one).
class CSoundLog final : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver {
 public:
  explicit CSoundLog(vyxtest::CStringLog& log) : log_(log) {}
  void onMessage(AODI::CMsgAODStartPlayingWaveFile& message) override {
    std::string line = "sound " + std::to_string(message.getSoundEnum()) + " repeat " +
                       std::to_string(message.getRepeat());
    if (!message.getFileName().empty()) line += " file " + message.getFileName();
    log_.add(line);
  }

 private:
  vyxtest::CStringLog& log_;
};

using TSettings = std::vector<std::pair<std::int32_t, PARI::CVariant*>>;

// Every beep type set to a sound of its own (beep type n plays sound n + 1,
// beep type 9 is on), the audio switched on.
TSettings allBeepTypes(bool audioOn = true) {
  TSettings settings;
  for (std::size_t type = 0; type < 9; ++type) {
    settings.emplace_back(CUIAudioOutputDevice::kBeepTypeParameters[type],
                          new PARI::CVariant(static_cast<std::int32_t>(type + 1)));
  }
  settings.emplace_back(101, new PARI::CVariant(1));
  settings.emplace_back(CUIAudioOutputDevice::kAudioOnParameter, new PARI::CVariant(audioOn));
  return settings;
}

class AudioOutputDevice : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    bus_.start();
    ui_ = &thread("UI", 10);
    sink_ = &thread("SINK", 11);
    sink_->run([this] { sounds_ = std::make_unique<CSoundLog>(log); });
  }
  void TearDown() override {
    stop();
    sink_->run([this] { sounds_.reset(); });
    bus_.stop();
    KeyCodeHandlerRuntime::TearDown();
  }

  // The device over the settings, made, started and initialized on the UI
  // thread.
  void start(const TSettings& settings) {
    ui_->run([&] {
      PARI::CRwParamSet set;
      for (const auto& [id, value] : settings) set.addParameter(new PARI::CParameter(id, value));
      device_ = std::make_unique<CUIAudioOutputDevice>(set);
      ASSERT_TRUE(device_->create());
      ASSERT_TRUE(device_->readConfiguration());
    });
    ASSERT_TRUE(device_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
    device_->initialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr)));
    oxf::VirtualClock::drain();
    device_->start();
    oxf::VirtualClock::drain();
    ASSERT_STREQ(device_->getLifeStateName(), "CUIAudioOutputDevice_started");
    (void)log.take();
  }
  void stop() {
    if (device_ == nullptr) return;
    device_->deinitialize(UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase_.token(), nullptr)));
    oxf::VirtualClock::drain();
    device_->terminate();
    oxf::VirtualClock::drain();
    ui_->run([this] { device_.reset(); });
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }
  // Changes a setting through the set's owner, as a change request does.
  void change(std::int32_t id, PARI::CVariant* value) {
    onUI([&] { device_->getSettings().applyChangeRequest(new PARI::CParameter(id, value)); });
  }

  std::unique_ptr<CUIAudioOutputDevice> device_;
  vyxtest::CRunner* ui_ = nullptr;

 private:
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRunner* sink_ = nullptr;
  std::unique_ptr<CSoundLog> sounds_;
  vyxtest::CPhaseRecorder phase_;
};

using Lines = std::vector<std::string>;

// ---- beep types and sounds ----

TEST_F(AudioOutputDevice, EachBeepTypePlaysTheSoundOfItsSetting) {
  struct SCase {
    std::int32_t beepType;
    std::int32_t parameter;
  };
  constexpr std::array<SCase, 9> kCases = {{
      {0, 86}, {1, 85}, {2, 94}, {3, 110}, {4, 88}, {5, 93}, {6, 96}, {7, 87}, {8, 95}}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.beepType);
    // Only the case's own setting plays: the sound is its id modulo 8 plus 1.
    const std::int32_t sound = c.parameter % 8 + 1;
    start({{c.parameter, new PARI::CVariant(sound)}});
    onUI([&] { CUIAudioOutputDevice::playBeep(c.beepType); });
    EXPECT_EQ(log.take(), Lines{"sound " + std::to_string(sound) + " repeat 1"});
    stop();
  }
}

TEST_F(AudioOutputDevice, BeepTypeNineIsAnOnOffSettingForSoundTwelve) {
  for (const auto& [value, expected] : std::vector<std::pair<std::int32_t, Lines>>{
           {0, {}}, {1, {"sound 12 repeat 1"}}, {7, {"sound 12 repeat 1"}}}) {
    SCOPED_TRACE(value);
    start({{101, new PARI::CVariant(value)}});
    onUI([] { CUIAudioOutputDevice::playBeep(9); });
    EXPECT_EQ(log.take(), expected);
    stop();
  }
}

TEST_F(AudioOutputDevice, SilentBeepTypesAndUnknownOnesPlayNothing) {
  start({{86, new PARI::CVariant(0)}, {85, new PARI::CVariant("loud")}});
  onUI([] {
    CUIAudioOutputDevice::playBeep(0);   // set to 0
    CUIAudioOutputDevice::playBeep(1);   // not a number
    CUIAudioOutputDevice::playBeep(2);   // not in the set
    CUIAudioOutputDevice::playBeep(10);  // no such beep type
    CUIAudioOutputDevice::playBeep(-1);
  });
  EXPECT_EQ(log.take(), Lines{});
}

TEST_F(AudioOutputDevice, SoundNumbersOutsideOneToTwelveAreNotRequested) {
  start({});
  onUI([] {
    for (std::int32_t sound : {-1, 0, 1, 8, 9, 12, 13}) CUIAudioOutputDevice::playSound(sound);
  });
  EXPECT_EQ(log.take(), (Lines{"sound 1 repeat 1", "sound 8 repeat 1", "sound 9 repeat 1", "sound 12 repeat 1"}));
}

// ---- the audio switch ----

TEST_F(AudioOutputDevice, AudioOffLetsOnlyTheClockAndTheTestSoundThrough) {
  start(allBeepTypes(false));
  onUI([] {
    for (std::int32_t type = 0; type < 10; ++type) CUIAudioOutputDevice::playBeep(type);
    for (std::int32_t sound = 1; sound <= 9; ++sound) CUIAudioOutputDevice::playSound(sound);
    CUIAudioOutputDevice::playSound(12);
    UIF::CUIFWidget::runGlobalActions(nullptr);
    CUIAudioOutputDevice::playSound(10);
  });
  oxf::VirtualClock::advance(200);
  onUI([] { CUIAudioOutputDevice::playSound(11); });
  EXPECT_EQ(log.take(), (Lines{"sound 9 repeat 1", "sound 1 repeat 1"}));
}

TEST_F(AudioOutputDevice, AMissingOrNonBoolSwitchCountsAsOn) {
  for (PARI::CVariant* audioOn : {static_cast<PARI::CVariant*>(nullptr), new PARI::CVariant(0)}) {
    TSettings settings = {{86, new PARI::CVariant(4)}};
    if (audioOn != nullptr) settings.emplace_back(84, audioOn);
    start(settings);
    bool on = false;
    onUI([&] {
      on = device_->isAudioOn();
      CUIAudioOutputDevice::playBeep(0);
    });
    EXPECT_TRUE(on);
    EXPECT_EQ(log.take(), Lines{"sound 4 repeat 1"});
    stop();
  }
}

TEST_F(AudioOutputDevice, WithoutADeviceNothingPlaysAndNoActionIsMade) {
  onUI([] {
    CUIAudioOutputDevice::playBeep(0);
    CUIAudioOutputDevice::playSound(9);
    EXPECT_EQ(CUIAudioOutputDevice::createActionPlaySound(3), nullptr);
    EXPECT_EQ(CUIAudioOutputDevice::getInstance(), nullptr);
  });
  EXPECT_EQ(log.take(), Lines{});
}

// ---- the test sound ----

TEST_F(AudioOutputDevice, TheTestSoundPlaysSoundOneEvery200Ms) {
  start({});
  onUI([] { CUIAudioOutputDevice::playSound(10); });
  oxf::VirtualClock::advance(190);
  EXPECT_EQ(log.take(), Lines{});
  oxf::VirtualClock::advance(20);
  EXPECT_EQ(log.take(), Lines{"sound 1 repeat 1"});
  oxf::VirtualClock::advance(400);
  EXPECT_EQ(log.take(), (Lines{"sound 1 repeat 1", "sound 1 repeat 1"}));
  onUI([] { CUIAudioOutputDevice::playSound(11); });
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(log.take(), Lines{});
}

TEST_F(AudioOutputDevice, ATestSoundStoppedWithin200MsSendsNothing) {
  start({});
  onUI([] { CUIAudioOutputDevice::playSound(10); });
  oxf::VirtualClock::advance(150);
  onUI([] { CUIAudioOutputDevice::playSound(11); });
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(log.take(), Lines{});
  bool playing = true;
  onUI([&] { playing = device_->isTestSoundPlaying(); });
  EXPECT_FALSE(playing);
}

TEST_F(AudioOutputDevice, BeepTypesSetToTenAndElevenSwitchTheTestSound) {
  start({{86, new PARI::CVariant(10)}, {85, new PARI::CVariant(11)}});
  onUI([] { CUIAudioOutputDevice::playBeep(0); });
  oxf::VirtualClock::advance(210);
  onUI([] { CUIAudioOutputDevice::playBeep(1); });
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(log.take(), Lines{"sound 1 repeat 1"});
}

TEST_F(AudioOutputDevice, TheTestSoundEndsWithTheStartedState) {
  start({});
  onUI([] { CUIAudioOutputDevice::playSound(10); });
  oxf::VirtualClock::advance(100);
  stop();
  oxf::VirtualClock::advance(1000);
  EXPECT_EQ(log.take(), Lines{});
}

// ---- touches, keys, warnings and settings ----

TEST_F(AudioOutputDevice, APressOfAWidgetPlaysItsBeepTypeWhileActivated) {
  start(allBeepTypes());
  CUIAudioOutputDevice::CKeyStrokeAction* action = nullptr;
  onUI([&] {
    action = device_->getKeyStrokeAction();
    UIF::CUIFWidget::runGlobalActions(nullptr);
    action->execute(5.0f);  // a value of its own: beep type 0 all the same
  });
  EXPECT_EQ(log.take(), (Lines{"sound 1 repeat 1", "sound 1 repeat 1"}));
  device_->deinitialize(UICI::CUIConfirmationTokenPtr());
  oxf::VirtualClock::drain();
  onUI([] { UIF::CUIFWidget::runGlobalActions(nullptr); });
  EXPECT_EQ(log.take(), Lines{});
}

TEST_F(AudioOutputDevice, MachineKeysWithin50MsGiveOneBeep) {
  map({{.function = 32, .keys = {5}}, {.function = 33, .keys = {6}}});
  start(allBeepTypes());
  run({"add A 32", "add B 33"});
  key(5, true);
  oxf::VirtualClock::advance(20);
  key(6, true);
  EXPECT_EQ(log.with("sound"), Lines{"sound 1 repeat 1"});
  (void)log.take();
  oxf::VirtualClock::advance(60);
  key(5, false);
  key(5, true);
  EXPECT_EQ(log.with("sound"), Lines{"sound 1 repeat 1"});
}

TEST_F(AudioOutputDevice, FabricMovedTooFastPlaysSoundTwelve) {
  start(allBeepTypes());
  std::unique_ptr<ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender> regulator;
  owner_->run([&] { regulator = std::make_unique<ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastSender>(); });
  owner_->run([&] { (void)regulator->send(); });
  EXPECT_EQ(log.take(), Lines{"sound 12 repeat 1"});
  owner_->run([&] { regulator.reset(); });
}

TEST_F(AudioOutputDevice, AChangedSettingIsPlayedAtOnce) {
  start(allBeepTypes());
  change(93, new PARI::CVariant(3));
  change(101, new PARI::CVariant(0));
  change(101, new PARI::CVariant(1));
  change(84, new PARI::CVariant(true));
  EXPECT_EQ(log.take(), (Lines{"sound 3 repeat 1", "sound 12 repeat 1"}));
}

TEST_F(AudioOutputDevice, ThePlaySoundActionPlaysItsSound) {
  start({});
  onUI([] {
    MMU::CRcPtr<CUIAudioOutputDevice::CActionPlaySound> action(CUIAudioOutputDevice::createActionPlaySound(9));
    ASSERT_FALSE(action.isNull());
    action->execute(0.0f);
  });
  EXPECT_EQ(log.take(), Lines{"sound 9 repeat 1"});
}

TEST_F(AudioOutputDevice, ASecondDeviceIsRefused) {
  start({});
  std::string source;
  onUI([&] {
    source = vyxtest::assertionSourceOf([] {
      PARI::CRwParamSet set;
      CUIAudioOutputDevice second(set);
    });
  });
  EXPECT_EQ(source, CUIAudioOutputDevice::kAssertSource);
}

}  // namespace
}  // namespace audio_output_device_test
