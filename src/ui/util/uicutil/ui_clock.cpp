/*
 * Shows the time of day, lets the user edit it together with a daily alarm, and raises that alarm.
 * A cyclic timer drives tick(), which refreshes the time model and looks at the alarm when the
 * minute has changed. Editing works on separate hour and minute models: startSetTime() loads them
 * when the window opens, and applySetTime() passes on the selected ones, the time through
 * writeTime() and the alarm as parameter changes. The time model and the window's static getters
 * reach the clock through the shared gInstance.
 */
#include "ui/util/uicutil/ui_clock.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <utility>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/clock.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/audio_output_device.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuiclock";

CUIClock* gInstance = nullptr;

// The local time now, broken down.
std::tm localNow() {
  const std::time_t now = static_cast<std::time_t>(oxf::clock::localTimeSeconds());
  std::tm parts{};
  (void)localtime_r(&now, &parts);
  return parts;
}

// An unpublished format counts as 0 and so as the 24-hour display.
bool isTwelveHourDisplay() { return PARI::getLastPublishedLong(PARI::VYX_CLOCK_DISPLAY_FORMAT).value_or(0) == 1; }

bool isAlarmActive() { return PARI::getLastPublishedBool(PARI::VYX_CLOCK_ALARM_ACTIVE).value_or(false); }

void setRange(UIF::CUIFValueModel& model, float max) {
  model.setMax(max);
  model.setMin(0.0f);
}

template <class T>
void releaseHeld(T*& held) {
  // The member is already null when release() runs, so a second call does nothing.
  if (held != nullptr) std::exchange(held, nullptr)->release();
}

template <class T>
T* lookUpPoint(const char* name, T* (*cast)(IOPI::IIOPoint*)) {
  // The result is null without a point manager or when the cast yields none. writeTime() tests its
  // outputs for that, so the local time can be set without them.
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return nullptr;
  T* const point = cast(points->getIOPoint(name));
  if (point != nullptr) (void)point->activate();
  return point;
}

}  // namespace

// ---------------------------------------------------------------- hour

CUIClock::CModelHour::CModelHour()
    : ampm_(new CModelAMPM(*this)), amPmTextModel_(new UIF::CUIFSimpleTextPresentationModel(amPmText_, false)) {
  ampm_->addRef();
  amPmTextModel_->addRef();
  (void)CUIClock::formatHour(0, hourText_, amPmText_);
}

CUIClock::CModelHour::~CModelHour() {
  if (hourTextProvider_ != nullptr) hourTextProvider_->release();
  amPmTextModel_->release();
  ampm_->release();
}

UIF::IUIFTextProvider* CUIClock::CModelHour::getTextProvider() {
  // The provider is made once over hourText_ itself. formatHour() rewrites that buffer in place,
  // so new text needs no new provider.
  if (hourTextProvider_ == nullptr) {
    hourTextProvider_ = new UIF::CUIFSimpleTextProvider(hourText_, false);
    hourTextProvider_->addRef();
  }
  return hourTextProvider_;
}

void CUIClock::CModelHour::setValue(float value) {
  // Drops the fraction, so 7.9 is stored as 7.
  CUIFDefaultValueModel::setValue(static_cast<float>(static_cast<std::int32_t>(value)));
}

void CUIClock::CModelHour::notifyChanged() {
  // Texts and state are renewed before anyone is told, since observers read them. Hour 15 gives
  // "03", "pm" and 2 in the 12-hour display, otherwise "15", an empty text and 0.
  amPm_ = CUIClock::formatHour(static_cast<std::int32_t>(getValue()), hourText_, amPmText_);
  CUIFDefaultValueModel::notifyChanged();
  amPmTextModel_->notifyChanged();
  ampm_->notifyChanged();
}

void CUIClock::CModelHour::setAmPm(std::int32_t state) {
  if (state == amPm_) return;
  // Just a change between am and pm moves the hour: 9 becomes 21, 21 becomes 33 % 24 = 9, and 0
  // becomes 12.
  const bool between = (amPm_ == 1 || amPm_ == 2) && (state == 1 || state == 2);
  if (between) setValue(static_cast<float>((static_cast<std::int32_t>(getValue()) + 12) % 24));
  amPm_ = state;
  // Derives amPm_ again from the hour and the display format, so in the 24-hour display the state
  // goes back to 0 whatever was asked for.
  notifyChanged();
}

// ---------------------------------------------------------------- minute

CUIClock::CModelMinute::~CModelMinute() {
  if (textProvider_ != nullptr) textProvider_->release();
}

UIF::IUIFTextProvider* CUIClock::CModelMinute::getTextProvider() {
  if (textProvider_ == nullptr) {
    textProvider_ = new UIF::CUIFSimpleTextProvider(text_, false);
    textProvider_->addRef();
  }
  return textProvider_;
}

void CUIClock::CModelMinute::setValue(float value) {
  CUIFDefaultValueModel::setValue(static_cast<float>(static_cast<std::int32_t>(value)));
}

void CUIClock::CModelMinute::notifyChanged() {
  (void)std::snprintf(text_, sizeof text_, "%02d", static_cast<int>(getValue()));
  CUIFDefaultValueModel::notifyChanged();
}

// ---------------------------------------------------------------- time

CUIClock::CUIModelTime::CUIModelTime()
    : timeTextProvider_(new UIF::CUIFSimpleTextProvider(timeText_, false)),
      amPmTextModel_(new UIF::CUIFSimpleTextPresentationModel(amPmText_, false)) {
  timeTextProvider_->addRef();
  amPmTextModel_->addRef();
  // The format changes the texts and the alarm flag changes isSelected(), so both lead to a
  // refresh through onMessage().
  setParamFilter(PARI::VYX_CLOCK_DISPLAY_FORMAT, true);
  setParamFilter(PARI::VYX_CLOCK_ALARM_ACTIVE, true);
  refresh();
}

CUIClock::CUIModelTime::~CUIModelTime() {
  amPmTextModel_->release();
  timeTextProvider_->release();
}

bool CUIClock::CUIModelTime::isPressed() { return CUIClock::getInstance() != nullptr && CUIClock::getHour() > 23; }

bool CUIClock::CUIModelTime::isSelected() { return isAlarmActive(); }

void CUIClock::CUIModelTime::onDraw(UIF::CUIFWidget* widget) {
  if (widget != nullptr) widget->setLabelTextAll(amPmTextModel_->getTextProvider());
}

void CUIClock::CUIModelTime::onMessage(PARI::CMsgPARParameterChanged& /*message*/) { refresh(); }

void CUIClock::CUIModelTime::refresh() {
  if (CUIClock::getInstance() == nullptr) return;
  const std::int32_t hour = CUIClock::getHour();
  char hourText[kTextSize];
  (void)CUIClock::formatHour(hour, hourText, amPmText_);
  // 15:07 becomes "15:07", or "03:07" with "pm" in the separate buffer that onDraw() uses for the
  // label.
  if (hour < 24) {
    (void)std::snprintf(timeText_, sizeof timeText_, "%s:%02d", hourText, static_cast<int>(CUIClock::getMinute()));
  } else {
    (void)std::snprintf(timeText_, sizeof timeText_, "??:??");
  }
  notifyChanged();
  amPmTextModel_->notifyChanged();
}

// ---------------------------------------------------------------- clock

CUIClock* CUIClock::getInstance() noexcept { return gInstance; }

CUIClock::CActionSetTime::CActionSetTime(CUIClock* clock) : TModelAction(clock, kSource) {}

CUIClock::CActionStartSetTime::CActionStartSetTime(CUIClock* clock) : TModelAction(clock, kSource) {}

CUIClock::CUIClock() {
  TCSI::assertThat(gInstance == nullptr, kSource);
  // Must precede the time model, whose refresh() returns at once while getInstance() is null and
  // would leave its text empty.
  gInstance = this;
  rtcHourIn_ = lookUpPoint("diRtcHour", &IOPI::castToDigitalInput);
  rtcMinuteIn_ = lookUpPoint("diRtcMinute", &IOPI::castToDigitalInput);
  rtcHourOut_ = lookUpPoint("doRtcHour", &IOPI::castToDigitalOutput);
  rtcMinuteOut_ = lookUpPoint("doRtcMinute", &IOPI::castToDigitalOutput);
  timeModel_ = new CUIModelTime;
  timeModel_->addRef();
  timeModel_->refresh();
  UIF::CUIFPresentationModel::setGlobalModel(timeModel_);
  startCyclic(kTickMs);
  setParamFilter(PARI::VYX_CLOCK_DISPLAY_FORMAT, true);
  setTime_ = new CActionSetTime(this);
  setTime_->addRef();
  startSetTime_ = new CActionStartSetTime(this);
  startSetTime_->addRef();
  // One round makes the time pair, the other the alarm pair, through pointers to the members. The
  // hour range is 0 to 23 in the 12-hour display too; there the text alone differs.
  for (auto [hour, minute] : {std::pair{&hour_, &minute_}, std::pair{&alarmHour_, &alarmMinute_}}) {
    *hour = new CModelHour;
    (*hour)->addRef();
    setRange(**hour, 23.0f);
    *minute = new CModelMinute;
    (*minute)->addRef();
    setRange(**minute, 59.0f);
  }
}

CUIClock::~CUIClock() {
  // Withdrawn before the clock drops its reference, so the global slot does not keep a model that
  // may be gone.
  UIF::CUIFPresentationModel::setGlobalModel(nullptr);
  releaseHeld(timeModel_);
  releaseHeld(setTime_);
  releaseHeld(startSetTime_);
  releaseHeld(hour_);
  releaseHeld(minute_);
  releaseHeld(alarmHour_);
  releaseHeld(alarmMinute_);
  // Cleared last, so code run by the releases above can still find the clock.
  gInstance = nullptr;
}

std::int32_t CUIClock::getHour() { return localNow().tm_hour; }
std::int32_t CUIClock::getMinute() { return localNow().tm_min; }
std::int32_t CUIClock::getAlarmHour() { return PARI::getLastPublishedLong(PARI::VYX_CLOCK_ALARM_HOUR).value_or(0); }
std::int32_t CUIClock::getAlarmMinute() {
  return PARI::getLastPublishedLong(PARI::VYX_CLOCK_ALARM_MINUTE).value_or(0);
}

// Both buffers must hold kTextSize characters. The 24-hour text is written first and stands unless
// the 12-hour display replaces it: there 0 and 12 read "12", 13 reads "01" and 23 reads "11". An
// hour outside 0 to 23 keeps its plain number.
std::int32_t CUIClock::formatHour(std::int32_t hour, char* hourText, char* amPmText) {
  static constexpr std::array<int, 24> kTwelve{12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
                                               12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  (void)std::snprintf(hourText, kTextSize, "%02d", static_cast<int>(hour));
  // Emptied first, so a switch to the 24-hour display leaves no old "am" or "pm" behind.
  amPmText[0] = '\0';
  if (!isTwelveHourDisplay()) return 0;
  if (hour >= 0 && hour <= 23) {
    (void)std::snprintf(hourText, kTextSize, "%02d", kTwelve[static_cast<std::size_t>(hour)]);
  }
  if (hour >= 0 && hour <= 11) {
    (void)std::snprintf(amPmText, kTextSize, "am");
    return 1;
  }
  (void)std::snprintf(amPmText, kTextSize, "pm");
  return 2;
}

namespace {
// A number with that many low bits set: 2 gives 3, 4 gives 15. A width outside 1 to 8 gives 0,
// which blanks the digit.
constexpr std::int32_t mask(std::int32_t bits) { return bits >= 1 && bits <= 8 ? (1 << bits) - 1 : 0; }
}  // namespace

// Each digit is cut to its field. 23 with widths 2 and 4 gives (2 << 4) | 3 = 35, hex 23; 59 with
// 3 and 4 gives 89, hex 59. A tens digit too wide for its field loses its upper bits: 45 with 2
// and 4 gives 5.
std::int32_t CUIClock::toBcd(std::int32_t value, std::int32_t tensBits, std::int32_t onesBits) {
  return (((value / 10) & mask(tensBits)) << onesBits) | ((value % 10) & mask(onesBits));
}

// Undoes toBcd() when given the same widths: 35 with 2 and 4 gives 2 * 10 + 3 = 23.
std::int32_t CUIClock::fromBcd(std::int32_t value, std::int32_t tensBits, std::int32_t onesBits) {
  return (((value >> onesBits) & mask(tensBits)) * 10) + (value & mask(onesBits));
}

void CUIClock::writeTime(std::int32_t hour, std::int32_t minute) {
  if (rtcHourOut_ != nullptr) (void)rtcHourOut_->setValue(static_cast<std::uint32_t>(toBcd(hour, 2, 4)));
  if (rtcMinuteOut_ != nullptr) (void)rtcMinuteOut_->setValue(static_cast<std::uint32_t>(toBcd(minute, 3, 4)));
  // The process's local time moves; the host's clock stays as it is.
  std::tm parts = localNow();
  // The date stays as it is, so a change from 23:59 to 00:05 goes back within the same day.
  parts.tm_hour = hour;
  parts.tm_min = minute;
  // Lets mktime() work out daylight saving for the new time; the flag of the old time could put
  // the result an hour off.
  parts.tm_isdst = -1;
  oxf::clock::setLocalTime(static_cast<std::int64_t>(std::mktime(&parts)));
  timeModel_->refresh();
}

void CUIClock::startSetTime() {
  const std::array<std::pair<UIF::CUIFValueModel*, std::int32_t>, 4> models{
      {{hour_, getHour()}, {minute_, getMinute()}, {alarmHour_, getAlarmHour()}, {alarmMinute_, getAlarmMinute()}}};
  for (const auto& [model, value] : models) {
    // Default and value start out equal; applySetTime() later asks isSelected() of each model to
    // decide what to write.
    model->setDefault(static_cast<float>(value));
    model->setValue(static_cast<float>(value));
  }
}

void CUIClock::applySetTime() {
  // The time is written as a whole, so one selected part sends both; with neither selected, local
  // time and outputs are left alone. The alarm's hour and minute are separate parameters and go
  // out singly.
  if (hour_->isSelected() || minute_->isSelected()) {
    writeTime(static_cast<std::int32_t>(hour_->getValue()), static_cast<std::int32_t>(minute_->getValue()));
  }
  if (alarmHour_->isSelected()) {
    (void)sendLong(PARI::VYX_CLOCK_ALARM_HOUR, static_cast<std::int32_t>(alarmHour_->getValue()));
  }
  if (alarmMinute_->isSelected()) {
    (void)sendLong(PARI::VYX_CLOCK_ALARM_MINUTE, static_cast<std::int32_t>(alarmMinute_->getValue()));
  }
  (void)CMsgPARSaveParameterSettingsSender::send();
}

void CUIClock::onTimeout(MSGI::CMsgTimer& /*message*/) { tick(); }

void CUIClock::tick() {
  timeModel_->refresh();
  const std::int32_t minute = getMinute();
  // Several ticks fall into one minute and the first alone gets past here. With an alarm at 06:30,
  // the tick at 06:30:04 raises it and the one at 06:30:14 returns.
  if (minute == lastMinute_) return;
  // Stored before the alarm test, so the minute counts as seen even with the alarm off; switching
  // it on later in that minute does not raise it then.
  lastMinute_ = minute;
  if (!isAlarmActive() || getAlarmMinute() != minute || getHour() != getAlarmHour()) return;
  // Without a default action the sound is left out as well.
  if (UICI::IUIAction* action = UICI::IUIAction::getDefaultAction()) {
    // Keeps the action alive through execute(), whatever other references are dropped meanwhile.
    action->addRef();
    action->execute(0.0f);
    action->release();
    CUIAudioOutputDevice::playSound(CUIAudioOutputDevice::kClockSound);
  }
}

void CUIClock::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  // The values are unchanged, but the filter passes the display format, and notifying makes the
  // hour models rebuild their texts and am/pm state.
  hour_->notifyChanged();
  minute_->notifyChanged();
  alarmHour_->notifyChanged();
  alarmMinute_->notifyChanged();
}

// ---------------------------------------------------------------- window

CUIClock::IUIWinClock::IUIWinClock() : IUIWinPopup(true) { UICI::IUIAction::setDefaultAction(this); }

CUIClock::IUIWinClock::~IUIWinClock() { UICI::IUIAction::setDefaultAction(nullptr); }

void CUIClock::IUIWinClock::show(peg::PegThing* parent) {
  // Loaded before the popup is shown, so it opens on the current time and alarm and not on what an
  // abandoned edit left in the models.
  if (CUIClock* clock = CUIClock::getInstance()) clock->startSetTime();
  IUIWinPopup::show(parent);
}

UIF::IUIFActionCB* CUIClock::IUIWinClock::getSetTimeAction() {
  return gInstance != nullptr ? gInstance->getSetTimeAction() : nullptr;
}
CUIClock::CModelHour* CUIClock::IUIWinClock::getHourModel() {
  return gInstance != nullptr ? gInstance->getHourModel() : nullptr;
}
CUIClock::CModelMinute* CUIClock::IUIWinClock::getMinuteModel() {
  return gInstance != nullptr ? gInstance->getMinuteModel() : nullptr;
}
CUIClock::CModelHour::CModelAMPM* CUIClock::IUIWinClock::getAmPmModel() {
  return gInstance != nullptr ? gInstance->getHourModel()->getModelAMPM() : nullptr;
}
CUIClock::CModelHour* CUIClock::IUIWinClock::getAlarmHourModel() {
  return gInstance != nullptr ? gInstance->getAlarmHourModel() : nullptr;
}
CUIClock::CModelMinute* CUIClock::IUIWinClock::getAlarmMinuteModel() {
  return gInstance != nullptr ? gInstance->getAlarmMinuteModel() : nullptr;
}
CUIClock::CModelHour::CModelAMPM* CUIClock::IUIWinClock::getAlarmAmPmModel() {
  return gInstance != nullptr ? gInstance->getAlarmHourModel()->getModelAMPM() : nullptr;
}
IUIWinMsgBox::CActionChangeParam* CUIClock::IUIWinClock::getAlarmTextAction() {
  return IUIWinMsgBox::createActionChangeParam(PARI::VYX_CLOCK_ALARM_TEXT);
}

}  // namespace UICUtil
