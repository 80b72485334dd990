#include "ui/main/uicmirel1/win_clock.h"

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_ids.h"
#include "platform/peg/peg_presentation_manager.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/class_pooled.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_button.h"
#include "ui/main/uicmirel1/internal/win_parts.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFColor;
using UICUtil::CUIClock;

constexpr const char* kSource = "uicmirel1/defaultconfig/cuiwinclock";

// The root of the tree: while it is shown it takes the desktop's keys, and
// Escape clicks the escape button for the user.
class CClockRoot final : public UIF::CUIFClassPooled<CClockRoot, "CClockRoot", UIF::CUIFPanel> {
 public:
  using CUIFClassPooled::CUIFClassPooled;

  void setEscape(UIF::CUIFClickable* escape) { escape_ = escape->createClickAction(); }

  int handleMessage(const peg::PegMessage& m) override {
    peg::PegPresentationManager* screen = presentation();
    switch (m.type) {
      case peg::eMsgShow:
        if (screen != nullptr) screen->setKeyTarget(this);
        break;
      case peg::eMsgHide:
        if (screen != nullptr && screen->keyTarget() == this) screen->setKeyTarget(nullptr);
        break;
      case peg::eMsgKeyDown:
        if (m.value() == CUIWinClock::kEscapeKey && !escape_.isNull()) {
          // The action may close the window: held for its run.
          MMU::CRcPtr<UIF::IUIFActionCB> escape = escape_;
          escape->execute(this);
          return 0;
        }
        break;
      default:
        break;
    }
    return CUIFPanel::handleMessage(m);
  }

 private:
  MMU::CRcPtr<UIF::IUIFActionCB> escape_;
};

CUIFColor grey(std::uint8_t level) { return CUIFColor(level, level, level); }

constexpr std::int32_t kFont = 4;

// The window fills the machine's screen: the time box at the top, the alarm
// box below it and the dialog bar along the bottom edge. Both boxes hold
// the same row (hour, colon, minute, am/pm), and the two rows start at the
// same column of the screen.
constexpr std::uint16_t kWidth = 480;
constexpr std::uint16_t kHeight = 272;
// A step button is square; a number spans the minus and plus below it.
constexpr std::int16_t kStep = 44;
constexpr std::int16_t kGap = 4;
constexpr std::int16_t kNumberWidth = 2 * kStep + kGap;
// Room for one line of the window's font.
constexpr std::int16_t kTextHeight = 26;
// The step buttons' top below a row's top.
constexpr std::int16_t kButtonsBelow = kTextHeight + kGap;
// The columns of a row: the hour, the minute (the knob icons of the alarm
// row sit in the gaps after each) and the am/pm with the 12/24 button.
constexpr std::int16_t kHourX = 0;
constexpr std::int16_t kKnobWidth = 60;
constexpr std::int16_t kMinuteX = kHourX + kNumberWidth + kKnobWidth + kGap;
constexpr std::int16_t kAmPmX = kMinuteX + kNumberWidth + kKnobWidth + 2 * kGap;
constexpr std::int16_t kRowWidth = kAmPmX + kStep;

// The knob icons are keyed on red, not white.
UIF::CUIFLoadableBitmapProvider* redKeyed(const char* name) {
  UIF::CUIFLoadableBitmapProvider* provider = picture(name, ETransparency::eAsFound);
  provider->setTransparentColor(255, 0, 0);
  return provider;
}

// The two pressable looks: B, the dialog bar's buttons (the picture as
// background on grey 164), and S, the step buttons (as foreground on 192).
enum class ELook { eButton, eStep };
void pressLook(UIF::CUIFWidget* widget, const char* name, ELook look) {
  const bool step = look == ELook::eStep;
  for (const std::int32_t state : {0, 2}) {
    UIF::CUIFVisualAspect* aspect = widget->getVisualAspect(state);
    if (state == 0) shape(aspect, 4, grey(step ? 192 : 164));
    else shape(aspect, 6, kPressed);
    if (step) foreground(aspect, name, centred());
    else background(aspect, name, centred());
  }
}

// N: a number in a grey frame.
UIF::CUIFPanel* number(std::int16_t x, std::int16_t y, UIF::CUIFValueModel* model) {
  UIF::CUIFPanel* made = panel(x, y, kNumberWidth, kTextHeight, model);
  UIF::CUIFVisualAspect* normal = made->getVisualAspect(0);
  shape(normal, 7);
  normal->frameColor() = grey(128);
  value(normal, centred(true), kBlue, kFont);
  return made;
}

// A: "am" or "pm", shown only in the 12-hour display.
UIF::CUIFPanel* amPm(std::int16_t x, std::int16_t y, UIF::CUIFValueModel* model) {
  UIF::CUIFPanel* made = panel(x, y, kStep, kTextHeight, model);
  value(made->getVisualAspect(0), centred(), kBlue, kFont);
  return made;
}

// C: the colon between hour and minute, over the gap that holds the knob
// icon in the alarm row.
UIF::CUIFPanel* colon(std::int16_t x, std::int16_t y) {
  UIF::CUIFPanel* made = panel(x, y, kKnobWidth, kTextHeight);
  label(made->getVisualAspect(0), ":", centred(), kBlack, kFont);
  return made;
}

// One step a press, wrapping at the limits, again while held.
UIF::CUIFValueButton* stepper(std::int16_t x, std::int16_t y, UIF::CUIFValueModel* model, float step,
                              const char* name, const char* help) {
  auto* made = new UIF::CUIFValueButton(x, y, kStep, kStep, model, 0, 0);
  made->setStep(step);
  made->setWrap(true);
  made->setRepeat(1);
  if (help != nullptr) made->setHelpPage(help);
  pressLook(made, name, ELook::eStep);
  return made;
}

// Hour and minute with their steppers, the colon and am/pm: the rows of
// the time and of the alarm, which differ in their top and their help.
void timeRow(UIF::CUIFWidget* row, std::int16_t top, UIF::CUIFValueModel* hour, UIF::CUIFValueModel* minute,
             UIF::CUIFValueModel* amPmModel, const char* help) {
  const auto buttons = static_cast<std::int16_t>(top + kButtonsBelow);
  row->add(number(kMinuteX, top, minute), false);
  row->add(stepper(kMinuteX + kStep + kGap, buttons, minute, 1.0f, "PLUS", help), false);
  row->add(stepper(kMinuteX, buttons, minute, -1.0f, "MINUS", help), false);
  row->add(colon(kHourX + kNumberWidth + kGap / 2, top), false);
  row->add(number(kHourX, top, hour), false);
  row->add(stepper(kHourX + kStep + kGap, buttons, hour, 1.0f, "PLUS", help), false);
  row->add(stepper(kHourX, buttons, hour, -1.0f, "MINUS", help), false);
  row->add(amPm(kAmPmX, top, amPmModel), false);
}

// A deck of exactly its cards; without a model, on a card model of its own.
UIF::CUIFCardDeck* deck(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                        UIF::CUIFValueModel* model, std::initializer_list<UIF::CUIFWidget*> cards) {
  auto* made = container(model != nullptr ? new UIF::CUIFCardDeck(x, y, w, h, model, 0, 0)
                                          : new UIF::CUIFCardDeck(x, y, w, h, 0, 0));
  shape(made->getVisualAspect(0), 1);
  for (UIF::CUIFWidget* card : cards) made->addCard(card);
  if (made->getValueModel() != nullptr) offerCards(made, static_cast<std::int32_t>(cards.size()));
  return made;
}

// Along the bottom edge: the time now at the left, OK and escape at the
// right.
constexpr std::int16_t kBarHeight = 52;
constexpr std::int16_t kBarTop = kHeight - kBarHeight;
constexpr std::uint16_t kBarButtonWidth = 64;

UIF::CUIFPanel* dialogBar(CUIWinClock& window, CClockRoot& root) {
  UIF::CUIFPanel* bar = container(panel(0, kBarTop, kWidth, kBarHeight));
  bar->setStyleName("_dialogbar");

  UIF::CUIFPanel* delimiter = addTo(bar, panel(0, 0, kWidth, 2));
  delimiter->setStyleName("_delemiter");
  shape(delimiter->getVisualAspect(0), 2, grey(128));

  // Closed first: dropping the changes redraws what the window shows.
  constexpr std::int16_t kEscapeX = kWidth - kGap - kBarButtonWidth;
  UIF::CUIFActionButton* escape = addTo(bar, button(kEscapeX, 5, kBarButtonWidth, kStep));
  escape->setStyleName("esc");
  escape->setHelpPage("w0266");
  pressLook(escape, "ESC", ELook::eButton);
  escape->addAction(window.getCloseAction());
  escape->addAction(window.getUIParameters().getClearSettingsAction());
  root.setEscape(escape);

  UIF::CUIFActionButton* ok = addTo(bar, button(kEscapeX - kGap - kBarButtonWidth, 5, kBarButtonWidth, kStep));
  ok->setStyleName("ok");
  ok->setHelpPage("w0315");
  pressLook(ok, "OK", ELook::eButton);
  if (UIF::IUIFActionCB* setTime = CUIClock::IUIWinClock::getSetTimeAction()) ok->addAction(setTime);
  ok->addAction(window.getCloseAction());

  // The small watch over the time and its am/pm.
  UIF::CUIFPanel* time = addTo(bar, panel(kGap, 2, 100, kBarHeight - 2, UIF::CUIFPresentationModel::getGlobalModel()));
  UIF::CUIFVisualAspect* normal = time->getVisualAspect(0);
  label(normal, " ", placed(kRight, kBottom, 0, 0, true), kBlack, kFont);
  value(normal, placed(kCentre, kBottom, 0, 0, true), kBlack, kFont);
  background(normal, "WATCH_SMALL", placed(kCentre, kTop));
  return bar;
}

// The boxes' column left of the rows: the clock picture in the time box,
// the alarm switch in the alarm box.
constexpr std::int16_t kBoxX = kGap;
constexpr std::uint16_t kBoxWidth = kWidth - 2 * kGap;
constexpr std::int16_t kRowsX = 98;

constexpr std::int16_t kTimeBoxTop = 2;
constexpr std::uint16_t kTimeBoxHeight = 94;
constexpr std::uint16_t kTimeRowHeight = 2 + kButtonsBelow + kStep + 2;

UIF::CUIFPanel* timeBox(CUIWinClock& window) {
  UIF::CUIFPanel* box = container(panel(kBoxX, kTimeBoxTop, kBoxWidth, kTimeBoxHeight));
  box->setStyleName("_box");
  UIF::CUIFVisualAspect* normal = box->getVisualAspect(0);
  shape(normal, 7);
  normal->frameColor() = grey(128);
  background(normal, "CLOCK", left(kGap, false));

  UIF::CUIFPanel* inner =
      addTo(box, container(panel(kRowsX, (kTimeBoxHeight - kTimeRowHeight) / 2, kRowWidth, kTimeRowHeight)));
  inner->setStyleName("default");
  timeRow(inner, 2, CUIClock::IUIWinClock::getHourModel(), CUIClock::IUIWinClock::getMinuteModel(),
          CUIClock::IUIWinClock::getAmPmModel(), "w4724");
  UIF::CUIFValueButton* format = stepper(kAmPmX, 2 + kButtonsBelow,
                                         window.getParameterModel(PARI::VYX_CLOCK_DISPLAY_FORMAT), 1.0f,
                                         "PM-AM_24", "w4726");
  format->setRepeat(0);
  inner->add(format, false);
  return box;
}

// The bell: off, or ringing in two frames.
UIF::CUIFCardDeck* alarmIcon(UIF::CUIFValueModel* active) {
  auto* ringing = container(panel(0, 0, 60, 60));
  UIF::CUIFCardDeck* bell = deck(0, 0, 60, 60, nullptr,
                                 {picturePanel(0, 0, 60, 60, "CLOCK_ALARM1"), picturePanel(0, 0, 60, 60, "CLOCK_ALARM2")});
  bell->setAutoAdvance(5);
  ringing->add(bell, false);
  return deck(2, 2, 60, 60, active, {picturePanel(0, 0, 60, 60, "CLOCK_ALARM0"), ringing});
}

// The alarm row's steppers, each knob icon beside them and the alarm text
// below.
constexpr std::int16_t kKnobTop = kButtonsBelow;
constexpr std::int16_t kAlarmTextTop = kKnobTop + kKnobWidth + 2;
constexpr std::uint16_t kAlarmTextHeight = 24;
constexpr std::uint16_t kSettingsHeight = kAlarmTextTop + kAlarmTextHeight;

// A knob icon that binds its knob to the model while it is shown.
UIF::CUIFPanel* knobIcon(std::int16_t x, const char* name, UICI::IMIEMapAction& knobs, std::int32_t knob,
                         UIF::CUIFValueModel* model) {
  UIF::CUIFPanel* made = panel(x, kKnobTop, kKnobWidth, kKnobWidth);
  made->getVisualAspect(0)->backgroundBitmap()->setBitmap(redKeyed(name), centred());
  made->addShowAction(knobs.createPushValueAction(knob, model, 0.0f, 0.0f));
  made->addHideAction(knobs.createPopAction(knob));
  return made;
}

UIF::CUIFPanel* alarmSettings(CUIWinClock& window, UICI::IMIEMapAction& knobs) {
  UIF::CUIFPanel* settings = container(panel(2, 1, kRowWidth, kSettingsHeight));
  settings->setStyleName("default");
  settings->setHelpPage("w4724");
  CUIClock::CModelHour* hour = CUIClock::IUIWinClock::getAlarmHourModel();
  CUIClock::CModelMinute* minute = CUIClock::IUIWinClock::getAlarmMinuteModel();
  timeRow(settings, 0, hour, minute, CUIClock::IUIWinClock::getAlarmAmPmModel(), nullptr);

  UIF::CUIFActionButton* text = addTo(settings, button(0, kAlarmTextTop, kRowWidth, kAlarmTextHeight,
                                                       window.getParameterModel(PARI::VYX_CLOCK_ALARM_TEXT)));
  UIF::CUIFVisualAspect* normal = text->getVisualAspect(0);
  shape(normal, 4, kGrey);
  value(normal, left(8, true), kBlue, kFont);
  UIF::CUIFVisualAspect* selected = text->getVisualAspect(2);
  shape(selected, 6, kPressed);
  value(selected, left(8, true), kBlue, kFont);
  text->addAction(CUIClock::IUIWinClock::getAlarmTextAction());

  settings->add(knobIcon(kHourX + kNumberWidth + kGap / 2, "KNOBSTITCHWIDTH", knobs, CUIWinClock::kHourKnob, hour),
                false);
  settings->add(knobIcon(kMinuteX + kNumberWidth + kGap / 2, "KNOBSTITCHLENGTH", knobs, CUIWinClock::kMinuteKnob,
                         minute),
                false);
  return settings;
}

constexpr std::int16_t kAlarmBoxTop = kTimeBoxTop + kTimeBoxHeight + 2;
constexpr std::uint16_t kAlarmBoxHeight = kBarTop - 2 - kAlarmBoxTop;

UIF::CUIFPanel* alarmBox(CUIWinClock& window, UICI::IMIEMapAction& knobs) {
  UIF::CUIFPanel* box = container(panel(kBoxX, kAlarmBoxTop, kBoxWidth, kAlarmBoxHeight));
  box->setStyleName("_box");
  UIF::CUIFVisualAspect* normal = box->getVisualAspect(0);
  shape(normal, 7);
  normal->frameColor() = grey(128);

  UICI::CUIParamAdapter* active = window.getParameterModel(PARI::VYX_CLOCK_ALARM_ACTIVE);
  auto* toggle =
      addTo(box, container(new UIF::CUIFValueButton(5, (kAlarmBoxHeight - 64) / 2, 64, 64, active, 0, 0)));
  toggle->setWrap(true);
  toggle->setStyleName("default");
  toggle->setHelpPage("w4727");
  shape(toggle->getVisualAspect(0), 4);
  shape(toggle->getVisualAspect(2), 6, kPressed);
  toggle->add(alarmIcon(active), false);

  // The settings start where the time row starts.
  constexpr std::uint16_t kDeckWidth = kRowWidth + 4;
  constexpr std::uint16_t kDeckHeight = kSettingsHeight + 2;
  UIF::CUIFPanel* shown = container(panel(0, 0, kDeckWidth, kDeckHeight));
  shown->setHelpPage("w4724");
  shown->add(alarmSettings(window, knobs), false);
  UIF::CUIFCardDeck* settings =
      addTo(box, deck(kRowsX - 2, 1, kDeckWidth, kDeckHeight, active, {panel(0, 0, kDeckWidth, kDeckHeight), shown}));
  settings->setHelpPage("w4724");
  return box;
}

}  // namespace

CUIWinClock::CUIWinClock(UICI::IMIEMapAction* knobs) : knobs_(knobs) { TCSI::assertThat(knobs != nullptr, kSource); }

UIF::CUIFWidget* CUIWinClock::createWidgets() {
  auto* root = container(new CClockRoot(0, 0, kWidth, kHeight, 0, 0));
  root->setStyleName("_wallpaper");
  UIF::CUIFVisualAspect* normal = root->getVisualAspect(0);
  shape(normal, 1, kYellow);
  normal->backgroundBitmap()->setBitmap(nullptr, centred());

  root->add(dialogBar(*this, *root), false);
  root->add(timeBox(*this), false);
  root->add(alarmBox(*this, *knobs_), false);
  return root;
}

}  // namespace UICMirel1
