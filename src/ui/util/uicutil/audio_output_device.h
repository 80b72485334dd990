// The one audio output of the user interface: it decides when the machine
// beeps and with which sound, and asks the audio output for it with
// `CMsgAODStartPlayingWaveFile` (no file, the sound's number, one play).
//
// Sounds are numbered 1 to 12. Most requests name a beep type instead, whose
// setting in the set "UIIBeepTypes" holds the sound to play (0 silence); the
// switch `VYX_AUDIO_OUTPUT_IS_ON` silences every sound but the clock's (9)
// and the test sound. Sounds 10 and 11 start and stop the test sound: sound
// 1 every 200 ms, the first 200 ms after the start, while the device is
// started. A beep type set to 10 or 11 therefore starts or stops it.
//
// What beeps: every press of a clickable widget (and each automatic repeat
// of a held one) through the global widget action, every machine key whose
// key-code handler asks for the key click (at most one in 50 ms, counted by
// the machine-function package), the stitch regulator's "fabric moved too
// fast", and a changed beep setting, which is played at once as a preview.
//
// At most one device exists; the static operations work on it and do
// nothing without it. Everything runs on the UI window thread, where the
// device is made; its receivers deliver there.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "machine/aodi/aod_messages.h"
#include "machine/vfm/key_code_handler.h"
#include "parameters/pari/param_set_packer.h"
#include "platform/oxf/om_timeout.h"
#include "regulator/asli/asl_messages.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_reactive.h"

namespace UICUtil {

class CUIAudioOutputDevice : public UICI::IUIReactiveAndMsgHandler,
                             public PARI::CPublicParamSetPacker::CPublicParamSetPackerCB,
                             public ASLI::CMsgASLFabricMovedTooFast::CMsgASLFabricMovedTooFastReceiver,
                             public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileSender {
 public:
  static constexpr const char* kSettingsName = "UIIBeepTypes";
  static constexpr const char* kAssertSource = "uicutil/defaultconfig/cuiaudiooutputdevice";
  // The beep-type setting of each beep type 0 to 9.
  static constexpr std::array<std::int32_t, 10> kBeepTypeParameters = {86, 85, 94, 110, 88, 93, 96, 87, 95, 101};
  // `VYX_AUDIO_OUTPUT_IS_ON`
  static constexpr std::int32_t kAudioOnParameter = 84;
  // Beep type 9 is an on/off setting for this sound.
  static constexpr std::int32_t kFabricBeepType = 9;
  static constexpr std::int32_t kFabricSound = 12;
  static constexpr std::int32_t kClockSound = 9;
  static constexpr std::int32_t kTestSoundOn = 10;
  static constexpr std::int32_t kTestSoundOff = 11;
  static constexpr std::int32_t kTestSound = 1;
  static constexpr std::uint32_t kTestSoundIntervalMs = 200;

  // The global widget action: the beep type of a press is the widget's
  // value (0 without a widget).
  class CKeyStrokeAction final : public UICI::IUIAction {
   public:
    explicit CKeyStrokeAction(CUIAudioOutputDevice* device);
    void execute(float value) override;
    void execute(peg::PegThing* source) override;
  };

  // Plays one sound.
  class CActionPlaySound final : public UICI::IUIAction {
   public:
    CActionPlaySound(CUIAudioOutputDevice* device, std::int32_t sound);
    using UICI::IUIAction::execute;
    void execute(float value) override;
    std::int32_t getSound() const noexcept { return sound_; }

   private:
    const std::int32_t sound_;
  };

  // The key click of the machine keys: the function beep for a press.
  class CVFMAudioFeedBack final : public VFM::IAudioFeedback {
   public:
    explicit CVFMAudioFeedBack(CUIAudioOutputDevice* device);
    void onKeyFeedback(bool pressed) override;
  };

  // The settings are the stored set "UIIBeepTypes", loaded in
  // `readConfiguration`. Made on the UI window thread. A second device is an
  // assertion failure.
  CUIAudioOutputDevice();
  // The settings are copies of the given set's members, never stored.
  explicit CUIAudioOutputDevice(const PARI::IParameterSet& settings);
  // Deleting a device that is not the registered one is an assertion
  // failure.
  ~CUIAudioOutputDevice() override;

  static CUIAudioOutputDevice* getInstance() noexcept;
  // Nothing without a device.
  static void playBeep(std::int32_t beepType);
  static void playSound(std::int32_t sound);
  // None without a device.
  static CActionPlaySound* createActionPlaySound(std::int32_t sound);

  // The switch of all sounds; on when the set has no bool value for it.
  bool isAudioOn() const;
  // The action that the device adds to the global widget actions (none
  // before create and after terminate).
  CKeyStrokeAction* getKeyStrokeAction() const noexcept { return keyStroke_.get(); }
  CVFMAudioFeedBack* getKeyFeedback() const noexcept { return keyFeedback_.get(); }
  VFM::CKeyCodeHandler* getKeyCodeHandler() const noexcept { return keyCodeHandler_.get(); }
  PARI::CPublicParamSetPacker& getSettings() const noexcept { return *settings_; }
  bool isTestSoundPlaying() const noexcept { return testSoundPlaying_; }

  // ---- UI life cycle ----
  bool create() override;
  bool readConfiguration() override;
  bool startBehavior(oxf::OMThread* thread) override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override;
  const char* getHandlerName() const override { return "CUIAudioOutputDevice"; }

  // ---- messages and settings ----
  void onMessage(ASLI::CMsgASLFabricMovedTooFast& message) override;
  // A changed setting is played as a preview.
  void onParameterChanged(const PARI::TParameterConstPtr& parameter) override;

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;
  void enterStarted() override;
  void exitStarted() override;

 private:
  void registerInstance();
  void request(std::int32_t sound);
  void postTestSound(bool on);
  // Starts (or restarts) the test sound's interval.
  void enterPlayTestSound();
  void leavePlayTestSound();

  std::unique_ptr<PARI::CPublicParamSetPacker> settings_;
  MMU::CRcPtr<CKeyStrokeAction> keyStroke_;
  std::unique_ptr<VFM::CKeyCodeHandler> keyCodeHandler_;
  std::unique_ptr<CVFMAudioFeedBack> keyFeedback_;
  oxf::OMTimeoutHandle testSoundTimeout_;
  bool testSoundPlaying_ = false;
};

}  // namespace UICUtil
