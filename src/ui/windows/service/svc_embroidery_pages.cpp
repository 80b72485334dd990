#include "ui/windows/service/svc_embroidery_pages.h"

#include <array>
#include <string_view>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/service/svc_sensor_looks.h"

namespace UICMirel1::service {

namespace {

using builder::EWidget;
using builder::SLook;

void row(const CRows& card, std::int16_t y, std::uint16_t h, const SLook* which, std::int32_t parameter) {
  (void)card.add({.kind = EWidget::ePanel, .x = 6, .y = y, .width = 467, .height = h, .look = which,
                  .model = parameterModel(parameter)});
}

// A module test: its title, OK, the button of the test and the script's
// status (its line at the bottom, or a box in the page's middle).
struct SModuleTest {
  const SLook* title;
  const SLook* button;
  bool statusBox = false;
};
void appendModuleTest(const CRows& page, const SModuleTest& test) {
  page.panel(15, 9, 450, 35, test.title);
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirms});
  (void)page.add({.kind = EWidget::eValueButton, .x = 198, .y = 48, .width = 90, .height = 58, .look = test.button,
                  .model = eTestStartStop});
  if (test.statusBox) {
    (void)page.add({.kind = EWidget::ePanel, .x = 18, .y = 130, .width = 443, .height = 58,
                    .look = look(EAdjustLook::MESSAGE_TILE), .model = eScriptRunnerStatus});
  } else {
    (void)page.add({.kind = EWidget::ePanel, .y = 226, .width = 327, .height = 46,
                    .look = look(EFrameLook::MESSAGE_LINE), .model = eScriptRunnerStatus});
  }
}
// The ON/OFF of a sensor's test.
void indicator(const CRows& page, std::int16_t x, std::int16_t y, std::uint16_t w, const SLook* which,
               std::int32_t sensor) {
  (void)page.add({.kind = EWidget::ePanel, .x = x, .y = y, .width = w, .height = 58, .look = which, .model = sensor});
}

// "7d": the Y sensor and the hoops' pictures, the attached one green.
void appendYAxisPage(const CRows& page) {
  page.panel(15, 5, 450, 35, dresser("dressTitle7d"));
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirms});
  (void)page.add({.kind = EWidget::ePanel, .y = 226, .width = 327, .height = 46,
                  .look = look(EFrameLook::MESSAGE_LINE), .model = eScriptRunnerStatus});
  (void)page.add({.kind = EWidget::eValueButton, .x = 60, .y = 43, .width = 83, .height = 58,
                  .look = dresser("dressLetterButton7d"), .model = eTestStartStop});
  indicator(page, 149, 43, 263, dresser("dressIndicatorYAxis"), eYSensorDetected);
  const CRows attached = page.add({.kind = EWidget::eCardDeck, .x = 45, .y = 110, .width = 380, .height = 107,
                                   .look = look(EFrameLook::PLAIN), .model = eNoHoopAttached,
                                   .options = builder::eContainer, .cards = 2, .key = eHoopDeck});
  // The pictures' deck silver as the page under it: a deck without a card
  // and without a look of its own would be an empty card, which the deck of
  // the attached hoop lets go when it turns to it before this deck turns to
  // the hoop's picture.
  const CRows pictures = attached.add({.kind = EWidget::eCardDeck, .width = 380, .height = 107,
                                       .look = look(EFrameLook::TOP_PANEL), .model = eHoop,
                                       .options = builder::eContainer, .cards = 4, .key = eHoopPictures});
  constexpr std::array<std::int16_t, 4> kHoopX{15, 104, 194, 284};
  // The pictures of the hoops not attached, and of the attached one; the
  // small hoop's fill lighter beside another.
  constexpr std::array<std::string_view, 4> kQuiet{"dressHoopSmall", "dressHoopMedium", "dressHoopOval",
                                                   "dressHoopVastrim"};
  constexpr std::array<std::string_view, 4> kLit{"dressHoopSmallInUse", "dressHoopMediumInUse", "dressHoopOvalInUse",
                                                 "dressHoopVastrimInUse"};
  for (std::size_t card = 0; card < kHoopX.size(); ++card) {
    const CRows hoops = pictures.panel(0, 0, 380, 107, look(EFrameLook::PLAIN));
    for (std::size_t hoop = 0; hoop < kHoopX.size(); ++hoop) {
      hoops.panel(kHoopX[hoop], 2, 83, 100, dresser(hoop == card ? kLit[hoop] : kQuiet[hoop]));
    }
  }
  attached.panel(0, 0, 380, 107, look(EFrameLook::PLAIN));
}

// "7h": the notice, the badge and the jog pad of the oval hoop. The jog
// deck lies over the notice and the badge and draws its grey even while it
// shows no card (without the oval hoop): a deck without a card draws
// nothing, so its grey is a panel of its own, in front of the two.
void appendReferencePointPage(const CRows& page) {
  page.panel(15, 9, 450, 35, dresser("dressTitle7h"));
  (void)page.add({.kind = EWidget::eButton, .x = 335, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirmsAndSaves});
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::ESCAPE), .actions = kCancelsAndDrops});
  const CRows area = page.panel(0, 48, 480, 175, look(EFrameLook::PLAIN));
  area.panel(0, 63, 480, 27, dresser("dressMessageAttachOvalHoop"));
  area.panel(198, 2, 83, 58, dresser("dressBadge7h"));
  area.panel(0, 0, 480, 175, look(EFrameLook::TOP_PANEL));
  const CRows jogs = area.add({.kind = EWidget::eCardDeck, .width = 480, .height = 175,
                               .look = look(EFrameLook::TOP_PANEL), .model = eHoop, .options = builder::eContainer,
                               .cards = 1, .selectionMode = UIF::CUIFCardDeck::eByCardValue, .key = eJogDeck});
  const CRows pad = jogs.add({.kind = EWidget::ePanel, .width = 480, .height = 175, .look = look(EFrameLook::PLAIN),
                              .value = static_cast<float>(kJogHoop), .options = builder::eContainer});
  // The buttons in the order of `kJogSteps`.
  constexpr struct {
    std::int16_t x;
    std::int16_t y;
    const char* dresser;
  } kButtons[] = {{138, 5, "dressArrowH2"},   {209, 5, "dressArrowH3"},   {279, 5, "dressArrowH4"},
                  {138, 63, "dressArrowH5"},  {279, 63, "dressArrowH7"},  {138, 122, "dressArrowH8"},
                  {209, 122, "dressArrowH9"}, {279, 122, "dressArrowH10"}};
  static_assert(std::size(kButtons) == kJogSteps.size());
  for (std::size_t step = 0; step < kJogSteps.size(); ++step) {
    (void)pad.add({.kind = EWidget::eButton, .x = kButtons[step].x, .y = kButtons[step].y, .width = 60,
                   .height = 46, .look = dresser(kButtons[step].dresser), .action = jog(step),
                   .options = builder::eRepeat});
  }
  pad.panel(207, 54, 63, 64, dresser("dressPicture7hCentre"));
}

}  // namespace

void appendModulePages(const CRows& deck) {
  const CRows version = deck.panel(0, 0, 480, 227, look(EFrameLook::PLAIN));
  version.panel(15, 5, 450, 21, look(EMenuLook::VERSION_TITLE));
  row(version, 63, 28, look(EMenuLook::EMB_VERSION_ROW), 449);
  (void)version.add({.kind = EWidget::eButton, .x = 6, .y = 100, .width = 467, .height = 46,
                     .look = look(EMenuLook::PURCHASE_DATE_ROW), .model = parameterModel(177), .help = "w4706",
                     .action = editParameter(177)});
  const CRows times = deck.panel(0, 0, 480, 227, look(EFrameLook::PLAIN));
  times.panel(15, 5, 450, 21, look(EMenuLook::OPERATION_TIMES_TITLE));
  row(times, 53, 28, look(EMenuLook::POWER_ON_ROW), 450);
  row(times, 87, 28, look(EMenuLook::STANDBY_ROW), 451);
  row(times, 121, 28, look(EMenuLook::WORKING_ROW), 452);
}

bool appendEmbroideryPage(const CRows& page, std::int32_t subMode) {
  const auto sensor = [](ESensorLook which) { return &sensorLook(which); };
  switch (subMode) {
    case kFreeArmPage:
      appendModuleTest(page, {sensor(ESensorLook::FREE_ARM_TITLE), sensor(ESensorLook::FREE_ARM_ICON)});
      indicator(page, 18, 130, 441, sensor(ESensorLook::FREE_ARM_ATTACHED), eFreeArmAttached);
      return true;
    case kXAxisPage:
      appendModuleTest(page, {dresser("dressTitle7c"), dresser("dressLetterButton7c")});
      indicator(page, 18, 130, 441, dresser("dressIndicatorXAxis"), eXSensorDetected);
      return true;
    case kYAxisPage:
      appendYAxisPage(page);
      return true;
    case kModuleMotorsPage:
      appendModuleTest(page, {dresser("dressTitle7e"), dresser("dressLetterButton7e"), true});
      return true;
    case kModuleMotorXPage:
      appendModuleTest(page, {dresser("dressTitle7f"), dresser("dressLetterButton7f"), true});
      return true;
    case kModuleMotorYPage:
      appendModuleTest(page, {dresser("dressTitle7g"), dresser("dressLetterButton7g"), true});
      return true;
    case kReferencePointPage:
      appendReferencePointPage(page);
      return true;
    default:
      return false;
  }
}

}  // namespace UICMirel1::service
