#include "ui/windows/service/svc_sensor_pages.h"

#include <array>

#include "ui/windows/service/svc_sensor_looks.h"

namespace UICMirel1::service {

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SLook;

constexpr std::array<SAction, 1> kStartsOnShow{{{EOn::eShow, eStartTest}}};

// A sensor page of one signal: its title, its badge and where it lies, the
// panel of the signal over its parameter, and whether its OK also saves the
// settings after the confirmation.
struct SSignalPage {
  std::int32_t subMode;
  const SLook* title;
  const SLook* badge;
  std::int16_t badgeX;
  std::uint16_t badgeWidth;
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
  std::int32_t parameter;
  const SLook* signal;
  bool saves;
};

// "3a" to "3f" but "3c", and the presser-foot position's page (no button
// leads there; the machine enters its sub mode by itself).
const SSignalPage* findSignalPage(std::int32_t subMode) {
  static const SSignalPage kSignalPages[] = {
      {kThreaderPage, dresser("dressTitle3a"), dresser("dressBadge3a"), 195, 90, 18, 128, 441, 58, 184,
       dresser("dressValueRowSignal"), false},
      {kPresserFootLeverPage, dresser("dressTitle3b"), dresser("dressBadge3b"), 198, 90, 6, 120, 465, 56, 54,
       dresser("dressIndicatorPresserFootLever"), true},
      {kFeedDogPage, dresser("dressTitle3d"), dresser("dressBadge3d"), 198, 90, 6, 120, 465, 56, kFeedDogUp,
       dresser("dressIndicatorFeedDogDrop"), true},
      {kUpperThreadPage, &sensorLook(ESensorLook::UPPER_THREAD_TITLE), &sensorLook(ESensorLook::UPPER_THREAD_ICON),
       198, 90, 18, 128, 441, 58, 142, &sensorLook(ESensorLook::UPPER_THREAD_DETECTION), false},
      {kBobbinWinderSwitchPage, dresser("dressTitle3f"), dresser("dressBadge3f"), 198, 90, 167, 119, 144, 83, 181,
       dresser("dressIndicatorLowerBobbin"), false},
      {kPresserFootPositionPage, dresser("dressTitlePresserFootPosition"),
       dresser("dressBadgePresserFootPosition"), 198, 83, 18, 128, 441, 58, 313, dresser("dressValueRowSignalPlain"),
       false},
  };
  for (const SSignalPage& page : kSignalPages) {
    if (page.subMode == subMode) return &page;
  }
  return nullptr;
}

// A sensor page of one signal: its title, badge, the signal's panel and OK.
void appendSignalPage(const CRows& page, const SSignalPage& signal) {
  page.panel(15, 9, 450, 35, signal.title);
  page.panel(signal.badgeX, 48, signal.badgeWidth, 58, signal.badge);
  (void)page.add({.kind = EWidget::ePanel, .x = signal.x, .y = signal.y, .width = signal.width,
                  .height = signal.height, .look = signal.signal, .model = parameterModel(signal.parameter)});
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41, .look = look(EFrameLook::OK),
                  .actions = signal.saves ? std::span<const SAction>(kConfirmsAndSaves) : kConfirms});
}

// "3c Lower Bobbin": its title and badge, the three lower-thread signals and
// the value "BQ:", and OK.
void appendLowerBobbinPage(const CRows& page) {
  page.panel(15, 9, 450, 35, &sensorLook(ESensorLook::LOWER_BOBBIN_TITLE));
  page.panel(198, 48, 90, 58, &sensorLook(ESensorLook::LOWER_BOBBIN_ICON));
  const struct {
    std::int16_t x;
    std::int16_t y;
    ESensorLook which;
    std::int32_t parameter;
  } kSignals[] = {{18, 112, ESensorLook::SIGNAL_A, 143},
                  {18, 164, ESensorLook::SIGNAL_B, 144},
                  {215, 112, ESensorLook::SIGNAL_C, 80},
                  {215, 164, ESensorLook::BQ, 175}};
  for (const auto& signal : kSignals) {
    (void)page.add({.kind = EWidget::ePanel, .x = signal.x, .y = signal.y, .width = 176, .height = 46,
                    .look = &sensorLook(signal.which), .model = parameterModel(signal.parameter)});
  }
  page.button(410, 228, 60, 41, look(EFrameLook::OK), {}, eConfirmOk);
}

}  // namespace

std::span<const SAction> sensorPageActions(std::int32_t subMode) {
  if (subMode == kLowerBobbinPage || subMode == kUpperThreadPage) return kStartsOnShow;
  return {};
}

bool appendSensorPage(const CRows& page, std::int32_t subMode) {
  if (subMode == kLowerBobbinPage) {
    appendLowerBobbinPage(page);
    return true;
  }
  const SSignalPage* signal = findSignalPage(subMode);
  if (signal == nullptr) return false;
  appendSignalPage(page, *signal);
  return true;
}

}  // namespace UICMirel1::service
