#include "ui/util/uicutil/audio_output_device.h"

#include <algorithm>

#include "core/msgi/input_gate.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/uicutil_events.h"

namespace UICUtil {

namespace {

using Device = CUIAudioOutputDevice;

Device* gInstance = nullptr;

// The setting's value in effect as a number (a float truncated), or none.
bool numericSetting(const PARI::CPublicParamSetPacker& settings, std::int32_t id, std::int32_t& value) {
  const PARI::TParameterConstPtr parameter = settings.getParameter(id);
  if (parameter.isNull()) return false;
  const PARI::CVariant* v = parameter->getValue(PARI::TEMP, true);
  if (v == nullptr) return false;
  if (v->isLong()) {
    value = v->getLong();
    return true;
  }
  if (v->isFloat()) {
    value = static_cast<std::int32_t>(v->getFloat());
    return true;
  }
  return false;
}

}  // namespace

// ---- companions ----

Device::CKeyStrokeAction::CKeyStrokeAction(Device* device) {
  TCSI::assertThat(device != nullptr, kAssertSource);
}

void Device::CKeyStrokeAction::execute(float) { playBeep(0); }

void Device::CKeyStrokeAction::execute(peg::PegThing* source) {
  const auto* widget = dynamic_cast<const UIF::CUIFWidget*>(source);
  playBeep(widget == nullptr ? 0 : static_cast<std::int32_t>(widget->getValueFloat()));
}

Device::CActionPlaySound::CActionPlaySound(Device* device, std::int32_t sound) : sound_(sound) {
  TCSI::assertThat(device != nullptr, kAssertSource);
}

void Device::CActionPlaySound::execute(float) { playSound(sound_); }

Device::CVFMAudioFeedBack::CVFMAudioFeedBack(Device* device) {
  TCSI::assertThat(device != nullptr, kAssertSource);
}

void Device::CVFMAudioFeedBack::onKeyFeedback(bool pressed) {
  if (pressed) playBeep(0);
}

// ---- the device ----

Device::CUIAudioOutputDevice()
    : IUIReactiveAndMsgHandler("CUIAudioOutputDevice"),
      settings_(std::make_unique<PARI::CPublicParamSetPacker>(kSettingsName)) {
  registerInstance();
}

Device::CUIAudioOutputDevice(const PARI::IParameterSet& settings)
    : IUIReactiveAndMsgHandler("CUIAudioOutputDevice"),
      settings_(std::make_unique<PARI::CPublicParamSetPacker>(settings)) {
  registerInstance();
}

void Device::registerInstance() {
  TCSI::assertThat(gInstance == nullptr, kAssertSource);
  gInstance = this;
  settings_->addCallback(this);
}

Device::~CUIAudioOutputDevice() {
  TCSI::assertThat(gInstance == this, kAssertSource);
  settings_->removeCallback(this);
  if (!keyStroke_.isNull()) UIF::CUIFWidget::removeGlobalAction(keyStroke_.get());
  if (keyCodeHandler_ != nullptr) keyCodeHandler_->clearAudioFeedback();
  gInstance = nullptr;
}

Device* Device::getInstance() noexcept { return gInstance; }

bool Device::isAudioOn() const {
  const PARI::TParameterConstPtr parameter = settings_->getParameter(kAudioOnParameter);
  if (parameter.isNull()) return true;
  const PARI::CVariant* v = parameter->getValue(PARI::TEMP, true);
  if (v == nullptr || !v->isBool()) return true;
  return v->getBool();
}

void Device::playBeep(std::int32_t beepType) {
  Device* device = gInstance;
  if (device == nullptr || beepType < 0 || beepType >= static_cast<std::int32_t>(kBeepTypeParameters.size())) {
    return;
  }
  if (!device->isAudioOn()) return;
  std::int32_t sound = 0;
  if (!numericSetting(*device->settings_, kBeepTypeParameters[static_cast<std::size_t>(beepType)], sound)) return;
  if (beepType == kFabricBeepType) {
    if (sound != 0) playSound(kFabricSound);
    return;
  }
  playSound(sound);
}

void Device::playSound(std::int32_t sound) {
  Device* device = gInstance;
  if (device == nullptr) return;
  if (sound == kTestSoundOn || sound == kTestSoundOff) {
    device->postTestSound(sound == kTestSoundOn);
  } else if (sound == kClockSound) {
    device->request(sound);
  } else if (sound >= 1 && sound <= kFabricSound && device->isAudioOn()) {
    device->request(sound);
  }
}

Device::CActionPlaySound* Device::createActionPlaySound(std::int32_t sound) {
  return gInstance == nullptr ? nullptr : new CActionPlaySound(gInstance, sound);
}

void Device::request(std::int32_t sound) {
  // Touches and keys beep: a burst of them must not empty the sound
  // requests' small pool. A sound is only a signal, so one without room is
  // not played.
  static MSGI::CInputGate gate("sounds", AODI::CMsgAODStartPlayingWaveFile::getPool());
  if (!gate.admit()) return;
  (void)CMsgAODStartPlayingWaveFileSender::send(sound, 1);
}

void Device::postTestSound(bool on) {
  oxf::OMEvent* ev = on ? static_cast<oxf::OMEvent*>(new evUICUtilTestSoundOn)
                        : static_cast<oxf::OMEvent*>(new evUICUtilTestSoundOff);
  // A refused request is not reported: the sound is only a signal.
  if (!oxf::OMReactive::send(ev)) delete ev;
}

void Device::onMessage(ASLI::CMsgASLFabricMovedTooFast&) { playBeep(kFabricBeepType); }

void Device::onParameterChanged(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  std::int32_t sound = 0;
  const PARI::CVariant* v = parameter->getValue(PARI::TEMP, true);
  if (v == nullptr || !v->isNumeric()) return;
  sound = v->isLong() ? v->getLong() : static_cast<std::int32_t>(v->getFloat());
  if (parameter->getId() == kBeepTypeParameters[kFabricBeepType]) {
    if (sound != 0) playSound(kFabricSound);
    return;
  }
  playSound(sound);
}

// ---- life cycle ----

bool Device::create() {
  keyStroke_ = new CKeyStrokeAction(this);
  keyCodeHandler_ = std::make_unique<VFM::CKeyCodeHandler>(oxf::OMThread::getCurrentThread());
  keyFeedback_ = std::make_unique<CVFMAudioFeedBack>(this);
  return IUIReactiveAndMsgHandler::create();
}

bool Device::readConfiguration() {
  if (settings_->isPersistent()) (void)settings_->load();
  return IUIReactiveAndMsgHandler::readConfiguration();
}

bool Device::startBehavior(oxf::OMThread* thread) {
  if (!IUIReactiveAndMsgHandler::startBehavior(thread)) return false;
  if (keyCodeHandler_ == nullptr) return true;
  keyCodeHandler_->setThread(thread);
  keyCodeHandler_->setReactiveThread(thread);
  return keyCodeHandler_->startBehavior();
}

void Device::activate(UICI::CUIConfirmationTokenPtr) {
  if (!keyStroke_.isNull()) UIF::CUIFWidget::addGlobalAction(keyStroke_.get());
  if (keyCodeHandler_ != nullptr) keyCodeHandler_->setAudioFeedback(keyFeedback_.get());
}

void Device::deactivate(UICI::CUIConfirmationTokenPtr) {
  if (!keyStroke_.isNull()) UIF::CUIFWidget::removeGlobalAction(keyStroke_.get());
  if (keyCodeHandler_ != nullptr) keyCodeHandler_->clearAudioFeedback();
}

void Device::terminateChildren() {
  if (!keyStroke_.isNull()) UIF::CUIFWidget::removeGlobalAction(keyStroke_.get());
  keyStroke_.release();
  keyCodeHandler_.reset();
  keyFeedback_.reset();
  IUIReactiveAndMsgHandler::terminateChildren();
}

// ---- the started state: idle or playing the test sound ----

void Device::enterStarted() { testSoundPlaying_ = false; }

void Device::exitStarted() {
  if (testSoundPlaying_) leavePlayTestSound();
}

void Device::enterPlayTestSound() {
  testSoundPlaying_ = true;
  testSoundTimeout_ = scheduleTimeout(kTestSoundIntervalMs);
}

void Device::leavePlayTestSound() {
  cancelTimeout(testSoundTimeout_);
  testSoundPlaying_ = false;
}

oxf::TakeEventStatus Device::handleInReady(oxf::OMEvent& ev) {
  if (IUIReactiveAndMsgHandler::handleInReady(ev) == oxf::eEventConsumed) return oxf::eEventConsumed;
  if (!isStarted()) return oxf::eEventNotConsumed;
  if (!testSoundPlaying_) {
    if (!evUICUtilTestSoundOn::isTypeOf(ev)) return oxf::eEventNotConsumed;
    enterPlayTestSound();
    return oxf::eEventConsumed;
  }
  if (isTimeout(ev, testSoundTimeout_)) {
    testSoundTimeout_.reset();
    request(kTestSound);
    enterPlayTestSound();
    return oxf::eEventConsumed;
  }
  if (evUICUtilTestSoundOff::isTypeOf(ev)) {
    leavePlayTestSound();
    return oxf::eEventConsumed;
  }
  return oxf::eEventNotConsumed;
}

}  // namespace UICUtil
