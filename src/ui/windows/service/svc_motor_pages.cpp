#include "ui/windows/service/svc_motor_pages.h"

#include <array>

#include "ui/windows/service/svc_motor_looks.h"

namespace UICMirel1::service {

namespace {

using builder::EWidget;

// A motor page: its title, the caption that names the motor, the button
// that starts and stops the motor's test (its tile of "5 Motors"), and
// where the button and the caption lie.
struct SMotorPage {
  std::int32_t subMode;
  EMotorLook title;
  EMotorLook caption;
  EMotorLook button;
  std::int16_t buttonX;
  std::int16_t captionX;
};
constexpr std::array<SMotorPage, 5> kMotorPages{{
    {71, EMotorLook::MOTORIC_A_TITLE, EMotorLook::STITCH_WIDTH_CAPTION, EMotorLook::STEPPER_A, 198, 18},
    {74, EMotorLook::MOTORIC_C_TITLE, EMotorLook::THREAD_TENSION_CAPTION, EMotorLook::STEPPER_C, 198, 18},
    {78, EMotorLook::MOTORIC_E_TITLE, EMotorLook::PINNING_CAPTION, EMotorLook::STEPPER_E, 194, 18},
    {84, EMotorLook::MOTORIC_F_TITLE, EMotorLook::BOBBIN_WINDER_CAPTION, EMotorLook::STEPPER_F, 198, 18},
    {70, EMotorLook::MOTORIC_G_TITLE, EMotorLook::STITCH_LENGTH_CAPTION, EMotorLook::STEPPER_G, 198, 20},
}};

const SMotorPage* findMotorPage(std::int32_t subMode) {
  for (const SMotorPage& page : kMotorPages) {
    if (page.subMode == subMode) return &page;
  }
  return nullptr;
}

// "5a" to "5g Motoric": one touch of the button starts the motor's test, the
// next one, once the test runs, stops it (the button steps its model round
// from 1 to 0); the end button, hidden while the test runs, shows OK but
// cancels the test; the status line shows the script runner's text.
void appendMotorRows(const CRows& page, const SMotorPage& motor) {
  page.panel(15, 9, 450, 35, &motorLook(motor.title));
  page.panel(motor.captionX, 131, 441, 58, &motorLook(motor.caption));
  (void)page.add({.kind = EWidget::eValueButton, .x = motor.buttonX, .y = 48, .width = 90, .height = 58,
                  .look = &motorLook(motor.button), .model = eTestStartStop});
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41, .look = look(EFrameLook::OK),
                  .model = eCancelVisible, .action = eConfirmCancel});
  (void)page.add({.kind = EWidget::ePanel, .x = 0, .y = 226, .width = 327, .height = 46,
                  .look = look(EFrameLook::MESSAGE_LINE), .model = eScriptRunnerStatus});
}

}  // namespace

bool appendMotorPage(const CRows& page, std::int32_t subMode) {
  const SMotorPage* motor = findMotorPage(subMode);
  if (motor == nullptr) return false;
  appendMotorRows(page, *motor);
  return true;
}

}  // namespace UICMirel1::service
