/*
 * Builds the widget tree through which the user sets the bobbin winder's speed. One parameter
 * adapter is handed to the slider, the reset button and the binding of knob 1, so they all work on
 * the same value. The panels carry the show and hide actions: showing binds the knob, hiding
 * releases it and sends the request to save.
 */
#include "ui/main/uicmirel1/win_bobbin_winder_speed.h"

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/value_button.h"
#include "ui/main/uicmirel1/internal/win_parts.h"
#include "ui/util/uicutil/small_actions.h"

namespace UICMirel1 {

namespace {

using namespace parts;
using UIF::CUIFColor;

// The message that asks the parameter controller to save the settings.
constexpr const char* kSaveSettings = "CMsgPARSaveParameterSettings";

// The parameter's value in black, centred, font 3.
void speedText(UIF::CUIFVisualAspect* aspect) { value(aspect, centred(true), kBlack, 3); }

UIF::CUIFBarGraph* barGraph(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                            UIF::CUIFValueModel* speed) {
  return new UIF::CUIFBarGraph(x, y, w, h, speed, 0, 0);
}

UIF::CUIFPanel* slider(UIF::CUIFValueModel* speed) {
  UIF::CUIFPanel* made = container(panel(106, 0, 290, 50));
  made->add(picturePanel(15, 0, 260, 50, "SLIDER"), false);

  UIF::CUIFBarGraph* shown = addTo(made, barGraph(22, 22, 246, 3, speed));
  // Must be the id given to the indicator picture below, or the bar has no knob to find.
  shown->setKnobId(CUIWinBobbinWinderSpeed::kSliderKnobId);
  shape(shown->getVisualAspect(0), 2);
  shape(shown->getVisualAspect(2), 2, kWhite);
  shown->getVisualAspect(2)->frameColor() = kYellow;

  // Lies directly under the value bar (22 + 3 = 25) with the same left edge and width, so the
  // default can be compared with the current speed.
  UIF::CUIFBarGraph* byDefault = addTo(made, barGraph(22, 25, 246, 2, speed));
  byDefault->setShowDefault(true);
  shape(byDefault->getVisualAspect(0), 2);
  shape(byDefault->getVisualAspect(2), 2, kWhite);
  byDefault->getVisualAspect(2)->frameColor() = CUIFColor(223, 223, 223);
  UIF::CUIFVisualAspect* pressed = byDefault->getVisualAspect(4);
  shape(pressed, 2, CUIFColor(255, 128, 128));
  speedText(pressed);

  made->add(picturePanel(112, 9, 36, 36, "SLIDER_INDICATOR", centred(), ETransparency::eWhite,
                         CUIWinBobbinWinderSpeed::kSliderKnobId),
            false);

  // Takes the drag over the panel's full height of 50, as the bars are only 3 and 2 pixels high;
  // it reaches 2 pixels past them at each end (20 to 270 against 22 to 268).
  UIF::CUIFBarGraph* drag = addTo(made, barGraph(20, 0, 250, 50, speed));
  drag->setDraggable(true);
  drag->setDrawAsSlider(true);
  shape(drag->getVisualAspect(0), 1);
  shape(drag->getVisualAspect(2), 1);
  return made;
}

}  // namespace

UIF::CUIFWidget* CUIWinBobbinWinderSpeed::createWidgets() {
  UICI::CUIParamAdapter* speed = getParameter(PARI::VYX_BOBBIN_WINDER_SPEED);

  UIF::CUIFPanel* root = container(picturePanel(0, 0, 480, 272, "SWGBACKGROUND"));
  root->setStyleName("_background");
  foreground(root->getVisualAspect(0), "DIALOG", centred());
  // Hung on the root, not on the close button, so that hiding the window by another way saves too.
  root->addHideAction(new UICUtil::CUIActionSendMsg(kSaveSettings, ""));

  UIF::CUIFActionButton* close = addTo(root, button(5, 102, 50, 92));
  close->setHelpPage("w0266");
  faceLooks(close, "BOBBIN_WINDING");
  close->addAction(getCloseAction());

  UIF::CUIFPanel* bar = container(panel(69, 114, 400, 50));
  // Knob 1 sets the speed only while the window is shown.
  if (UICI::IMIEMapAction* knobs = getEncoderMapModel()) {
    // The push needs the pop on hide, or knob 1 would stay bound to the speed. Without a knob map
    // the slider and the button still work.
    bar->addShowAction(knobs->createPushParamAction(kKnob, speed, kKnobRangeAngle, kKnobStep));
    bar->addHideAction(knobs->createPopAction(kKnob));
  }
  bar->add(picturePanel(0, 0, 50, 50, "GAUGH"), false);

  // Fits between the picture, which ends at 50, and the slider, which starts at 106.
  auto* reset = addTo(bar, new UIF::CUIFValueButton(54, 0, 50, 50, speed, 0, 0));
  reset->setMode(UIF::CUIFValueButton::eModeResetDefault);
  reset->setHelpPage("w4744");
  UIF::CUIFVisualAspect* up = reset->getVisualAspect(0);
  shape(up, 1);
  speedText(up);
  background(reset->getVisualAspect(1), "UNDODISABLED", centred());
  UIF::CUIFVisualAspect* selected = reset->getVisualAspect(2);
  shape(selected, 1);
  speedText(selected);
  background(selected, "BUTTONSEL", centred());

  bar->add(slider(speed), false);
  root->add(bar, false);
  return root;
}

}  // namespace UICMirel1
