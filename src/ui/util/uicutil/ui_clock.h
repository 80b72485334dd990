// The clock of the user interface: the time of day for every window that
// shows it, the setting of the time and of one daily alarm, and the alarm.
//
// The time is the process's local time (the one clock of the platform, with
// the offset a setting leaves), never the host computer's clock: setting the
// time moves that offset and writes the hour and minute in BCD to the
// real-time-clock outputs "doRtcHour" and "doRtcMinute" when the machine has
// them. The display follows `VYX_CLOCK_DISPLAY_FORMAT` (1: 12 hours with
// "am"/"pm", else 24 hours); the alarm is `VYX_CLOCK_ALARM_HOUR`,
// `VYX_CLOCK_ALARM_MINUTE` and `VYX_CLOCK_ALARM_ACTIVE`.
//
// Every 10 s the time model is refreshed; at the first tick of a new minute
// the alarm is tested: when it is due, the process's default UI action (the
// clock window's own, which toggles the window) runs and the clock sound
// plays. The minute last seen starts at 0, so a clock started in minute 0
// tests nothing until the minute changes.
//
// One clock per process (`getInstance`), made first by the main
// application, on the UI thread, where all its callbacks run.
#pragma once

#include <cstdint>

#include "io/iopi/io_point_kinds.h"
#include "parameters/pari/param_messages.h"
#include "core/msgi/timer_cb_mgr.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_action.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/util/uicutil/win_popup.h"

namespace UICUtil {

class CUIClock : public MSGI::CMsgTimerReceiver,
                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                 public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender {
 public:
  static constexpr std::size_t kTextSize = 30;
  static constexpr std::uint32_t kTickMs = 10000;

  // An hour, with its text in the display format and its am/pm state (0 24
  // hours, 1 am, 2 pm).
  class CModelHour : public UIF::CUIFDefaultValueModel {
   public:
    // The am/pm choice of an hour model: 1 am, 2 pm; shown and enabled only
    // in the 12-hour display.
    class CModelAMPM : public UIF::CUIFValueModel {
     public:
      explicit CModelAMPM(CModelHour& hour) : hour_(hour) {}
      float getMin() override { return 1.0f; }
      float getMax() override { return 2.0f; }
      float getValue() override { return static_cast<float>(hour_.getAmPm()); }
      void setValue(float value) override { hour_.setAmPm(static_cast<std::int32_t>(value)); }
      bool isEnabled() override { return hour_.getAmPm() != 0; }
      bool isVisible() override { return hour_.getAmPm() != 0; }
      UIF::IUIFTextProvider* getTextProvider() override { return hour_.getAmPmTextModel()->getTextProvider(); }

     private:
      CModelHour& hour_;
    };

    CModelHour();
    ~CModelHour() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    void setValue(float value) override;
    // Recomputes the texts and the am/pm state, then tells its observers,
    // the am/pm text's and the am/pm model's.
    void notifyChanged() override;
    // Between am and pm the hour moves by 12.
    void setAmPm(std::int32_t state);

    std::int32_t getAmPm() const noexcept { return amPm_; }
    const char* getHourText() const noexcept { return hourText_; }
    const char* getAmPmText() const noexcept { return amPmText_; }
    CModelAMPM* getModelAMPM() noexcept { return ampm_; }
    UIF::CUIFSimpleTextPresentationModel* getAmPmTextModel() noexcept { return amPmTextModel_; }

   private:
    std::int32_t amPm_ = 0;
    char amPmText_[kTextSize] = {};
    char hourText_[kTextSize] = {};
    CModelAMPM* ampm_;
    UIF::CUIFSimpleTextProvider* hourTextProvider_ = nullptr;
    UIF::CUIFSimpleTextPresentationModel* amPmTextModel_;
  };

  // A minute, with its text "%02d".
  class CModelMinute : public UIF::CUIFDefaultValueModel {
   public:
    ~CModelMinute() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    void setValue(float value) override;
    void notifyChanged() override;
    const char* getText() const noexcept { return text_; }

   private:
    char text_[32] = "00";
    UIF::CUIFSimpleTextProvider* textProvider_ = nullptr;
  };

  // The time as "hh:mm" (or "??:??") with "am"/"pm" as the label of the
  // widgets that draw it; selected while the alarm is on.
  class CUIModelTime : public UIF::CUIFPresentationModel,
                       public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
   public:
    CUIModelTime();
    ~CUIModelTime() override;
    UIF::IUIFTextProvider* getTextProvider() override { return timeTextProvider_; }
    bool isPressed() override;
    bool isSelected() override;
    void onDraw(UIF::CUIFWidget* widget) override;
    void onMessage(PARI::CMsgPARParameterChanged& message) override;
    void refresh();

    const char* getTimeText() const noexcept { return timeText_; }
    const char* getAmPmText() const noexcept { return amPmText_; }

   private:
    char amPmText_[kTextSize] = {};
    // An hour text, the colon and the minute.
    char timeText_[kTextSize + 12] = {};
    UIF::CUIFSimpleTextProvider* timeTextProvider_;
    UIF::CUIFSimpleTextPresentationModel* amPmTextModel_;
  };

  // The bodies of the OK button of the clock window and of its opening:
  // see the .cpp.
  void applySetTime();
  void startSetTime();

  // A null clock is an assertion failure for both.
  class CActionSetTime : public TModelAction<CUIClock, &CUIClock::applySetTime> {
   public:
    explicit CActionSetTime(CUIClock* clock);
  };
  class CActionStartSetTime : public TModelAction<CUIClock, &CUIClock::startSetTime> {
   public:
    explicit CActionStartSetTime(CUIClock* clock);
  };

  // The base of the clock window: a popup that may stay open while the main
  // motor runs, the process's default action while it lives, and the
  // clock's models for its widgets (none without a clock).
  class IUIWinClock : public IUIWinPopup {
   public:
    IUIWinClock();
    ~IUIWinClock() override;
    // Takes the current values into the setting models first.
    void show(peg::PegThing* parent) override;

    static UIF::IUIFActionCB* getSetTimeAction();
    static CModelHour* getHourModel();
    static CModelMinute* getMinuteModel();
    static CModelHour::CModelAMPM* getAmPmModel();
    static CModelHour* getAlarmHourModel();
    static CModelMinute* getAlarmMinuteModel();
    static CModelHour::CModelAMPM* getAlarmAmPmModel();
    // A new editor action on `VYX_CLOCK_ALARM_TEXT` at every call.
    static IUIWinMsgBox::CActionChangeParam* getAlarmTextAction();
  };

  // A second clock is an assertion failure.
  CUIClock();
  ~CUIClock() override;
  static CUIClock* getInstance() noexcept;

  static std::int32_t getHour();
  static std::int32_t getMinute();
  static std::int32_t getAlarmHour();
  static std::int32_t getAlarmMinute();
  // Sets the time of day: the RTC outputs, then the process's local time
  // (the seconds stay), then the display.
  void writeTime(std::int32_t hour, std::int32_t minute);

  // The hour's text ("%02d", in 12 hours with the display format 1) and
  // "am"/"pm"; answers 0 in 24 hours, 1 am, 2 pm.
  static std::int32_t formatHour(std::int32_t hour, char* hourText, char* amPmText);
  static std::int32_t toBcd(std::int32_t value, std::int32_t tensBits, std::int32_t onesBits);
  static std::int32_t fromBcd(std::int32_t value, std::int32_t tensBits, std::int32_t onesBits);

  UIF::IUIFActionCB* getSetTimeAction() const noexcept { return setTime_; }
  CActionStartSetTime* getStartSetTimeAction() const noexcept { return startSetTime_; }
  CUIModelTime* getTimeModel() const noexcept { return timeModel_; }
  CModelHour* getHourModel() const noexcept { return hour_; }
  CModelMinute* getMinuteModel() const noexcept { return minute_; }
  CModelHour* getAlarmHourModel() const noexcept { return alarmHour_; }
  CModelMinute* getAlarmMinuteModel() const noexcept { return alarmMinute_; }

  void onTimeout(MSGI::CMsgTimer& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;

 private:
  void tick();

  std::int32_t lastMinute_ = 0;
  CModelHour* alarmHour_ = nullptr;
  CModelMinute* alarmMinute_ = nullptr;
  CActionSetTime* setTime_ = nullptr;
  CActionStartSetTime* startSetTime_ = nullptr;
  CUIModelTime* timeModel_ = nullptr;
  CModelHour* hour_ = nullptr;
  IOPI::IDigitalInput* rtcHourIn_ = nullptr;
  IOPI::IDigitalInput* rtcMinuteIn_ = nullptr;
  IOPI::IDigitalOutput* rtcHourOut_ = nullptr;
  IOPI::IDigitalOutput* rtcMinuteOut_ = nullptr;
  CModelMinute* minute_ = nullptr;
};

}  // namespace UICUtil
