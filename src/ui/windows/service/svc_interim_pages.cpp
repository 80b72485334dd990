#include "ui/windows/service/svc_interim_pages.h"

#include <initializer_list>
#include <tuple>

#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/panel.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"

namespace UICMirel1::service {
namespace {

using namespace parts;

// A button of the page that runs the action: raised grey, pressed sunken
// light blue, each look dressed alike by the last argument.
template <class TDress>
UIF::CUIFActionButton* pageButton(UIF::CUIFWidget* page, const peg::PegRect& at, UIF::IUIFActionCB* action,
                                  const TDress& dress) {
  UIF::CUIFActionButton* made =
      addTo(page, button(at.left, at.top, static_cast<std::uint16_t>(at.right - at.left + 1),
                         static_cast<std::uint16_t>(at.bottom - at.top + 1)));
  for (const auto& [state, mode, fill] :
       {std::tuple{0, 4, parts::kGrey}, std::tuple{2, 6, UIF::CUIFColor(160, 240, 245)}}) {
    UIF::CUIFVisualAspect* aspect = made->getVisualAspect(state);
    shape(aspect, mode, fill);
    dress(aspect);
  }
  made->addAction(action);
  return made;
}

// A grey page with its title: framed blue, the title bold and centred.
void titled(UIF::CUIFWidget* page, const char* title) {
  shape(page->getVisualAspect(0), 1, parts::kGrey);
  UIF::CUIFPanel* bar = addTo(page, parts::panel(15, 9, 450, 35));
  UIF::CUIFVisualAspect* aspect = bar->getVisualAspect(0);
  shape(aspect, 2, UIF::CUIFColor(102, 153, 255));
  label(aspect, title, centred(), parts::kBlack, kFontBold);
}

// Framed yellow, the page letter bold blue at the top left, the page's
// picture centred where the data set has it.
void pageBadge(UIF::CUIFWidget* page, std::int16_t top, const char* letter, const char* pictureName,
               std::int16_t left = 198, std::uint16_t width = 90) {
  UIF::CUIFPanel* badge = addTo(page, parts::panel(left, top, width, 58));
  UIF::CUIFVisualAspect* aspect = badge->getVisualAspect(0);
  shape(aspect, 2, parts::kYellow);
  if (hasPicture(pictureName)) background(aspect, pictureName, centred());
  label(aspect, letter, placed(kLeft, kTop, 7, 0), UIF::CUIFColor(34, 106, 255), kFontBold);
}

// At the place, the "OK" picture centred, its text where the data set
// lacks it; it runs the actions in their order.
UIF::CUIFActionButton* okButton(UIF::CUIFWidget* parent, std::int16_t x, std::int16_t y,
                                std::initializer_list<UIF::IUIFActionCB*> actions) {
  const peg::PegRect at(x, y, x + kOkWidth - 1, y + kOkHeight - 1);
  const bool withPicture = hasPicture("OK");
  UIF::CUIFActionButton* made = pageButton(parent, at, nullptr, [&](UIF::CUIFVisualAspect* aspect) {
    if (withPicture) {
      foreground(aspect, "OK", centred());
    } else {
      label(aspect, "OK", centred(), parts::kBlack, kFontBold);
    }
  });
  for (UIF::IUIFActionCB* action : actions) made->addAction(action);
  return made;
}

// The pale yellow of a quiet field and the light cyan of a lit one.
const UIF::CUIFColor kQuiet(255, 255, 128);
const UIF::CUIFColor kLit(160, 240, 245);

// A test page: grey, the title and the OK that confirms the test step.
void testPage(UIF::CUIFWidget* page, const char* title, UIF::IUIFActionCB* confirm) {
  titled(page, title);
  (void)okButton(page, kTestOkLeft, kTestOkTop, {confirm});
}

// The keys' page: a lamp per key, the key's picture on yellow while it is
// up, green while it is held; a key the key-code map does not give shows
// only "OFF".
void keysPage(UIF::CUIFWidget* page, UICSrc::CUICSrcWinService& window) {
  testPage(page, "4b Buttons", window.getActionPTUserOKConfirmation());
  pageBadge(page, 47, "b", "SRC_3C", 15, 83);
  for (const SKeyLamp& lamp : kKeyLamps) {
    UIF::CUIFPanel* shown = addTo(page, parts::panel(lamp.left, lamp.top, lamp.size, lamp.size,
                                                     window.createModelKeyStateForFunction(lamp.function)));
    UIF::CUIFVisualAspect* up = shown->getVisualAspect(0);
    shape(up, 8, parts::kYellow);
    if (hasPicture(lamp.picture)) foreground(up, lamp.picture, centred(true));
    UIF::CUIFVisualAspect* held = shown->getVisualAspect(2);
    shape(held, 8, UIF::CUIFColor(0, 255, 0));
    held->frameColor() = parts::kBlack;
    UIF::CUIFVisualAspect* off = shown->getVisualAspect(1);
    shape(off, 1);
    if (hasPicture("OFF")) background(off, "OFF", placed(kLeft, kTop));
  }
}

// The foot-control page: the pedal's position as a blue bar, and the
// kick-back panel, lit while the pedal is kicked back.
void footControlPage(UIF::CUIFWidget* page, UICSrc::CUICSrcWinService& window) {
  testPage(page, "4d Foot Control", window.getActionPTUserOKConfirmation());
  pageBadge(page, 48, "d", "AS3-D");
  const peg::PegRect& at = kPedalBar;
  auto* bar = addTo(page, new UIF::CUIFBarGraph(at.left, at.top, static_cast<std::uint16_t>(at.width()),
                                                static_cast<std::uint16_t>(at.height()),
                                                window.getModelFootControlPosition(), 0, 0));
  shape(bar->getVisualAspect(0), 0, parts::kWhite);
  bar->getVisualAspect(0)->frameColor() = parts::kBlack;
  shape(bar->getVisualAspect(2), 0, parts::kBlue);
  const peg::PegRect& kick = kKickBack;
  UIF::CUIFPanel* kickBack =
      addTo(page, parts::panel(kick.left, kick.top, static_cast<std::uint16_t>(kick.width()),
                               static_cast<std::uint16_t>(kick.height()), window.getModelFootControlKickBack()));
  for (const auto& [state, fill] : {std::tuple{0, kQuiet}, std::tuple{2, kLit}}) {
    UIF::CUIFVisualAspect* aspect = kickBack->getVisualAspect(state);
    shape(aspect, 7, fill);
    if (hasPicture("AS3-D1")) background(aspect, "AS3-D1", centred());
  }
}

// A framed white box with its name at the top left and the model's value
// in bold blue.
UIF::CUIFPanel* valueBox(UIF::CUIFWidget* page, const peg::PegRect& at, UIF::CUIFPresentationModel* model,
                         const char* name, const UIF::CUIFAlignment& valueAt) {
  UIF::CUIFPanel* box = addTo(page, parts::panel(at.left, at.top, static_cast<std::uint16_t>(at.width()),
                                                 static_cast<std::uint16_t>(at.height()), model));
  UIF::CUIFVisualAspect* aspect = box->getVisualAspect(0);
  shape(aspect, 0, parts::kWhite);
  aspect->frameColor() = parts::kBlack;
  label(aspect, name, placed(kLeft, kTop, 4, 2), parts::kBlack, 0);
  value(aspect, valueAt, UIF::CUIFColor(0, 0, 255), kFontBold);
  return box;
}

// The stitch-regulator sensor's page: the start of its test, the fabric's
// position, the direction of its last movement and the test's state.
void klvSensorPage(UIF::CUIFWidget* page, UICSrc::CUICSrcWinService& window) {
  testPage(page, "4g KLV Sensor", window.getActionPTUserOKConfirmation());
  // Starts the test, or steps it while it runs.
  UIF::CUIFActionButton* start = addTo(page, button(198, 48, 90, 58));
  for (const auto& [state, mode] : {std::tuple{0, 4}, std::tuple{2, 6}}) {
    UIF::CUIFVisualAspect* aspect = start->getVisualAspect(state);
    shape(aspect, mode, parts::kYellow);
    if (hasPicture("SRC_4T")) background(aspect, "SRC_4T", centred());
    label(aspect, "g", placed(kLeft, kTop, 7, 0), UIF::CUIFColor(34, 106, 255), kFontBold);
  }
  if (UIF::CUIFValueModel* startStep = window.getModelStartStep()) {
    start->addAction(new UIF::CUIFActionSelectValue(startStep, 1.0F));
  }
  (void)valueBox(page, peg::PegRect(78, 112, 167, 164), window.getParameter(245), "X-Pos", centred());
  (void)valueBox(page, peg::PegRect(179, 112, 268, 164), window.getParameter(246), "Y-Pos", centred());
  UIF::CUIFPanel* direction =
      valueBox(page, kDirectionBox, window.getModelKLVDirection(), "Direction", placed(kLeft, kTop, 7, 23));
  // The needle: the model's own picture, drawn over the whole box.
  foreground(direction->getVisualAspect(0), nullptr, centred());
  auto* states = addTo(page, new UIF::CUIFCardDeck(0, 226, 327, 46, window.getModelState(), 0, 0));
  const struct {
    const char* text;
    UIF::CUIFColor colour;
  } lines[] = {{nullptr, parts::kBlack},
               {"Move fabric", parts::kBlack},
               {"Move fabric", parts::kBlack},
               {"Test successful", UIF::CUIFColor(0, 128, 0)},
               {"Test failed!", UIF::CUIFColor(255, 0, 0)}};
  std::int32_t index = 0;
  for (const auto& line : lines) {
    UIF::CUIFPanel* shown = wholeCard(states, index++);
    if (line.text != nullptr) label(shown->getVisualAspect(0), line.text, right(10, false), line.colour, kFontBold);
    states->addCard(shown);
  }
}

}  // namespace

void fillInterimPages(UICSrc::CUICSrcWinService& window,
                      const std::function<UIF::CUIFWidget*(std::int32_t subMode)>& card) {
  const auto fill = [&](std::int32_t subMode, const auto& build) {
    if (UIF::CUIFWidget* page = card(subMode)) build(page);
  };
  fill(kKeysPage, [&](UIF::CUIFWidget* page) { keysPage(page, window); });
  fill(kFootControlPage, [&](UIF::CUIFWidget* page) { footControlPage(page, window); });
  fill(kKLVSensorPage, [&](UIF::CUIFWidget* page) { klvSensorPage(page, window); });
}

}  // namespace UICMirel1::service
