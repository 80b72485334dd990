/*
 * Describes the whole panel as a flat list of rows and turns the numbers in those rows into live
 * objects. `panelRows` lists the widgets parent first, each with a look, a place and, where
 * needed, ids for a model or actions. `CPanelParts` answers such ids, asking the window for the
 * model or callback that an id stands for. The two halves meet only in the id numbers, so a new id
 * needs both a row that uses it and a case that answers it.
 */
#include "ui/service/uicsimmirel2/sim_panel_rows.h"

#include <array>
#include <tuple>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/value_button.h"
#include "ui/framework/uif/value_model.h"
#include "ui/service/uicsim/sim_actions.h"
#include "ui/service/uicsim/sim_context_help.h"
#include "ui/service/uicsim/sim_key_led.h"
#include "ui/service/uicsim/sim_track_mgr.h"
#include "ui/service/uicsim/sim_win.h"
#include "ui/service/uicsimmirel2/sim_panel_looks.h"

namespace UICSimMirel2 {

namespace {

using UICMirel1::builder::eContainer;
using UICMirel1::builder::eNoWrap;
using UICMirel1::builder::eRepeat;
using UICMirel1::builder::EOn;
using UICMirel1::builder::EWidget;
using UICMirel1::builder::kCountCards;
using UICMirel1::builder::kOwn;
using UICMirel1::builder::SAction;
using UICMirel1::builder::SShows;
using UICMirel1::builder::SWidget;

constexpr auto kFixed = UIF::CUIFValueButton::eModeSetFixed;
// The pressure item runs from 0 to 1, so 25 steps cross its whole range.
constexpr float kPressureStep = 0.04f;
// Both the pedal button's step and the upper limit of its item, so a single step from 0 reaches
// the limit. Change the two together.
constexpr float kPedalDown = 0.8f;
constexpr std::int32_t kKnobStep = 5;

const UICMirel1::builder::SLook* look(EPanelLook which) { return &panelLook(which); }

// A key's press and release, with the point.
template <std::uint16_t Code>
constexpr std::array<SAction, 2> kKey{{{EOn::ePress, eKeyPressed + Code}, {EOn::eClickAt, eKeyReleased + Code}}};
constexpr std::array<SAction, 1> kShowFabric{{{EOn::eShow, eClearFabric}}};
constexpr std::array<SAction, 1> kShowModule{{{EOn::eShow, eAttachModule}}};

// Packs encoder and step into one id that `CPanelParts::action` takes apart again. Adding 50 keeps
// the last two digits positive, so the step must lie from -50 to 49. Encoder 1 with step 5 gives
// 30155; encoder 2 with step -5 gives 30245.
constexpr std::int32_t knob(std::int32_t encoder, std::int32_t step) { return eKnob + encoder * 100 + step + 50; }

// Fields not set here keep the defaults of `SWidget`. `depth` is the level in the tree, and `x`
// and `y` count from the parent's corner: the cards at 0, 0 lie in a deck that is itself at 360,
// 470.
SWidget at(std::uint8_t depth, EWidget kind, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
           EPanelLook which) {
  SWidget row;
  row.depth = depth;
  row.kind = kind;
  row.x = x;
  row.y = y;
  row.width = w;
  row.height = h;
  row.look = look(which);
  return row;
}

// Keys sit directly on the outer panel, hence the fixed depth of 1. The span only views its
// actions, so pass arrays that outlive the rows, such as `kKey`. `kKey<507>` holds the ids 10507
// for the press and 20507 for the release.
SWidget key(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, EPanelLook which, const char* help,
            std::span<const SAction> actions) {
  SWidget row = at(1, EWidget::eButton, x, y, w, h, which);
  row.help = help;
  row.actions = actions;
  return row;
}

// One half of a knob: two such buttons side by side, with opposite steps on the same encoder, make
// the whole.
SWidget knobPart(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const char* help,
                 std::int32_t encoder, std::int32_t step) {
  SWidget row = at(1, EWidget::eButton, x, y, w, h, EPanelLook::KEY_RING);
  row.help = help;
  row.action = knob(encoder, step);
  row.options = eRepeat;
  return row;
}

SWidget valueButton(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h,
                    EPanelLook which, EPanelModel model, const char* help = nullptr) {
  SWidget row = at(depth, EWidget::eValueButton, x, y, w, h, which);
  row.model = model;
  row.help = help;
  return row;
}

// A button that sets its item to `value` instead of stepping it. Several of them with the same
// model id form a choice, as the foot types 0 to 3 do. The default size is that of the
// presser-foot buttons.
SWidget fixedAt(std::uint8_t depth, std::int16_t x, std::int16_t y, EPanelLook which, EPanelModel model, float value,
                std::uint16_t w = 80, std::uint16_t h = 30) {
  SWidget row = valueButton(depth, x, y, w, h, which, model);
  row.buttonMode = kFixed;
  row.fixedValue = value;
  return row;
}

SWidget withKey(SWidget row, EPanelKey k) {
  row.key = k;
  return row;
}

// Adds the flag to whatever options the row already has. A row with deeper rows after it is passed
// through here.
SWidget container(SWidget row) {
  row.options = static_cast<std::uint16_t>(row.options | eContainer);
  return row;
}

}  // namespace

// The order is part of the meaning: a row belongs to the nearest row above it that is one level
// shallower. Moving a row of depth 2 or more away from its container gives it another parent.
std::vector<SWidget> panelRows() {
  using L = EPanelLook;
  constexpr auto kPanel = EWidget::ePanel;
  std::vector<SWidget> rows;
  rows.push_back(container(at(0, kPanel, 0, 0, kPanelWidth, kPanelHeight, L::OUTER)));
  // The green and red LEDs lie at the same place, under the key with code 5 that is added further
  // down, and the white one has the place of key 4.
  for (const auto& [x, y, w, h, which, led] :
       {std::tuple{49, 470, 43, 43, L::LED_GREEN, eLed4}, std::tuple{49, 470, 43, 43, L::LED_RED, eLed3},
        std::tuple{147, 260, 71, 29, L::LED_WHITE, eLed2}}) {
    SWidget row = at(1, kPanel, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                     static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), which);
    row.model = led;
    rows.push_back(row);
  }
  rows.push_back(valueButton(1, 150, 612, 80, 30, L::FOOT_LIGHT, eFootLight));
  rows.push_back(key(796, 366, 68, 30, L::KEY_RING, "w0336", kKey<1>));
  rows.push_back(key(926, 366, 68, 31, L::KEY_RING, "w0336", kKey<2>));
  rows.push_back(knobPart(896, 9, 84, 157, "w0331", 1, kKnobStep));
  rows.push_back(knobPart(808, 9, 86, 158, "w0331", 1, -kKnobStep));
  rows.push_back(key(685, 341, 56, 45, L::KEY_LIT, "w0209", kKey<507>));
  rows.push_back(key(325, 340, 55, 44, L::KEY_LIT_CUT, "t091", kKey<508>));
  rows.push_back(key(147, 260, 71, 29, L::KEY_RING, "w0318", kKey<4>));
  rows.push_back(key(13, 579, 53, 49, L::KEY_ROUND_LIT, "w0201", kKey<7>));
  SWidget terminate = at(1, EWidget::eButton, 956, 672, 54, 54, L::TERMINATE);
  terminate.action = eTerminate;
  rows.push_back(terminate);
  rows.push_back(key(392, 340, 56, 46, L::KEY_LIT_CUT, "w0207", kKey<509>));
  // No rows follow inside this container; the window finds it by its key.
  rows.push_back(withKey(container(at(1, kPanel, kScreenLeft, kScreenTop, kScreenWidth, kScreenHeight, L::SCREEN)),
                         eScreenKey));
  rows.push_back(knobPart(806, 177, 85, 153, "w0334", 2, -kKnobStep));
  rows.push_back(knobPart(897, 177, 89, 157, "w0334", 2, kKnobStep));
  rows.push_back(key(461, 340, 55, 46, L::KEY_LIT_CUT, "t060", kKey<520>));
  rows.push_back(key(529, 340, 55, 45, L::KEY_LIT_CUT, "w0111", kKey<521>));
  rows.push_back(key(597, 340, 55, 47, L::KEY_START, "w4920", kKey<523>));
  // The needle area: the presser foot and the needle bar move in it.
  rows.push_back(container(at(1, kPanel, 16, 657, 47, 77, L::PLAIN)));
  // The negative `y` starts the foot above the top of its area, and the needle bar below does
  // likewise.
  rows.push_back(withKey(at(2, kPanel, 0, -22, 43, 80, L::FOOT_SIDE), eFootSideKey));
  rows.push_back(withKey(at(2, kPanel, 7, -9, 36, 105, L::NEEDLE_BAR), eNeedleBarKey));
  rows.push_back(key(49, 470, 45, 43, L::KEY_ROUND, "w4662", kKey<5>));
  SWidget pedal = valueButton(1, 138, 679, 100, 45, L::PEDAL, eFootControl);
  pedal.step = kPedalDown;
  rows.push_back(pedal);
  rows.push_back(fixedAt(1, 150, 541, L::FOOT_5MM, eFootType, 0.0f));
  rows.push_back(fixedAt(1, 150, 576, L::FOOT_9MM, eFootType, 1.0f));
  rows.push_back(fixedAt(1, 150, 612, L::FOOT_KLV, eFootType, 3.0f));
  // `value` carries the fabric's scale here, not a setting. The show action clears the fabric when
  // this panel appears.
  SWidget fabric = withKey(container(at(1, kPanel, 239, 481, 116, 240, L::FABRIC)), eFabricKey);
  fabric.model = eFabric;
  fabric.actions = kShowFabric;
  fabric.value = kFabricScale;
  rows.push_back(fabric);
  // Lies inside the fabric panel, so it must stay right after that row; clicking it clears the
  // fabric too.
  SWidget foot = at(2, EWidget::eButton, 0, 0, 116, 260, L::FOOT_TOP);
  foot.action = eClearFabric;
  rows.push_back(foot);
  rows.push_back(key(36, 530, 39, 40, L::KEY_ROUND_LIT, "w0198", kKey<6>));
  rows.push_back(key(60, 257, 72, 34, L::KEY_PLAIN, "w4663", kKey<3>));
  rows.push_back(key(257, 340, 55, 46, L::KEY_LIT_CUT, "w4921", kKey<800>));
  // The cards: the help panel and the embroidery module's hoops.
  SWidget deck = withKey(container(at(1, EWidget::eCardDeck, 360, 470, 478, 262, L::PLAIN)), eCardDeckKey);
  deck.cards = kCountCards;
  rows.push_back(deck);
  rows.push_back(container(at(2, kPanel, 0, 0, 478, 262, L::PLAIN)));
  rows.push_back(container(at(3, kPanel, 8, 11, 462, 240, L::HELP_FRAME)));
  SWidget help = withKey(at(4, EWidget::eHtmlPanel, 5, 0, 452, 240, L::HELP_TEXT), eHelpTextKey);
  help.model = eContextHelp;
  rows.push_back(help);
  // Showing this card runs `eAttachModule`, so turning to the hoops also attaches the embroidery
  // module.
  SWidget hoops = container(at(2, kPanel, 0, 0, 478, 262, L::CARD));
  hoops.actions = kShowModule;
  rows.push_back(hoops);
  constexpr std::uint16_t kCardWidth = 80;
  constexpr std::uint16_t kCardHeight = 122;
  rows.push_back(fixedAt(3, 306, 4, L::HOOP_SMALL, eHoopType, 13.0f, kCardWidth, kCardHeight));
  rows.push_back(fixedAt(3, 392, 4, L::HOOP_MEDIUM, eHoopType, 5.0f, kCardWidth, kCardHeight));
  rows.push_back(fixedAt(3, 132, 132, L::HOOP_OVAL, eHoopType, 15.0f, kCardWidth, kCardHeight));
  rows.push_back(fixedAt(3, 219, 132, L::HOOP_LONG_UPPER, eHoopType, 11.0f, kCardWidth, kCardHeight));
  rows.push_back(fixedAt(3, 132, 4, L::HOOP_NONE, eHoopType, 0.0f, kCardWidth, kCardHeight));
  // Stands among the hoop cards but works on an item of its own, so it toggles apart from the
  // choice of hoop.
  rows.push_back(valueButton(3, 219, 4, kCardWidth, kCardHeight, L::FREE_ARM, eFreeArm));
  rows.push_back(fixedAt(3, 306, 132, L::HOOP_LONG_MIDDLE, eHoopType, 9.0f, kCardWidth, kCardHeight));
  rows.push_back(fixedAt(3, 392, 132, L::HOOP_LONG_LOWER, eHoopType, 7.0f, kCardWidth, kCardHeight));
  SWidget save = at(1, EWidget::eButton, 956, 608, 54, 54, L::SAVE_ITEMS);
  save.model = eCheatVisible;
  save.action = eSaveItems;
  rows.push_back(save);
  rows.push_back(valueButton(1, 6, 656, 81, 79, L::PRESSER_LEVER, ePresserFoot));
  rows.push_back(valueButton(1, 876, 672, 54, 54, L::FEED_DOG, eFeedDog, "w4934"));
  rows.push_back(valueButton(1, 876, 608, 54, 54, L::BOBBIN_WINDER, eBobbinWinder, "w4903"));
  // The sign marked plus lowers the pressure, the one marked minus raises it.
  for (const auto& [y, which, step] : {std::tuple{529, L::PRESSURE_PLUS, -kPressureStep},
                                       std::tuple{461, L::PRESSURE_MINUS, kPressureStep}}) {
    // Without wrapping, a held button stops at 0 or 1 instead of jumping to the other end.
    SWidget pressure = valueButton(1, 965, static_cast<std::int16_t>(y), 35, 30, which, ePressure, "w4570");
    pressure.step = step;
    pressure.options = static_cast<std::uint16_t>(eNoWrap | eRepeat);
    rows.push_back(pressure);
  }
  rows.push_back(fixedAt(1, 150, 647, L::FOOT_LMS, eFootType, 2.0f));
  // A panel and not a button: it shows the parameter's state and offers no way to change it.
  SWidget threadless = at(1, kPanel, 86, 670, 52, 54, L::THREADLESS);
  threadless.model = eThreadless;
  rows.push_back(threadless);
  SWidget helpCard = at(1, EWidget::eButton, 876, 474, 54, 54, L::HELP_CARD);
  helpCard.shows = SShows{eCardDeckKey, 0};
  rows.push_back(helpCard);
  SWidget moduleCard = at(1, EWidget::eButton, 876, 541, 54, 54, L::MODULE);
  moduleCard.shows = SShows{eCardDeckKey, 1};
  rows.push_back(moduleCard);
  SWidget sign = at(1, kPanel, 964, 486, 39, 45, L::PRESSURE_SIGN);
  sign.help = "w4570";
  rows.push_back(sign);
  return rows;
}

// Without `limited` the model's range and default are left as the window made them, and `min` and
// `max` are ignored. With it, the default becomes `min`.
UIF::CUIFValueModel* CPanelParts::item(const char* itemId, bool limited, float min, float max) {
  UIF::CUIFValueModel* model = window_.createModelPFEItem(itemId, 0);
  if (limited) {
    model->setDefault(min);
    model->setMin(min);
    model->setMax(max);
  }
  return model;
}

// Item cases ask the window for a model on every call, so widgets sharing an id, such as the foot
// buttons, meet through the item's name. An id without a case gives null.
UIF::CUIFPresentationModel* CPanelParts::model(std::int32_t id) {
  switch (id) {
    case eLed4:
      return window_.createModelKeyLED(4);
    case eLed3:
      return window_.createModelKeyLED(3);
    case eLed2:
      return window_.createModelKeyLED(2);
    case eFootLight:
      return item("KlvPresserFootLight", true);
    case eFootType:
      return item("AttachedPresserFootType");
    case eFootControl:
      return item("FootControlSensor", true, 0.0f, kPedalDown);
    case ePresserFoot:
      return item("PresserfootSensor", true);
    case eFeedDog:
      return item("FeeddogSensor", true);
    case eBobbinWinder:
      return item("BobbinWinderSwitch", true);
    case ePressure:
      return item("PresserfootPressureSensor", true);
    case eHoopType:
      return item("EmbroideryHoopType");
    case eFreeArm:
      return item("EmbroideryFreearm", true);
    case eFabric:
      return window_.getFabricModel();
    case eContextHelp:
      return window_.createModelContextHelp();
    case eCheatVisible:
      return window_.createCheatVisibleModel();
    case eThreadless:
      return window_.getParameter(PARI::VYX_THREADLESS_STITCHING);
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CPanelParts::action(std::int32_t id, const char* /*text*/) {
  switch (id) {
    case eTerminate:
      return window_.createActionTerminate();
    case eSaveItems:
      return window_.createActionSavePFEItemValues();
    case eClearFabric: {
      UIF::CUIFValueModel* fabric = window_.getFabricModel();
      // Without a fabric model there is nothing to select on, so the answer is no action.
      return fabric != nullptr ? new UIF::CUIFActionSelectValue(fabric, 1.0f) : nullptr;
    }
    case eAttachModule:
      return new UIF::CUIFActionSelectValue(item("EmbroideryModule"), 1.0f);
    default:
      break;
  }
  // Tested after the named ids. Undoes `knob`: 30145 leaves 145, which is encoder 1 and 45 - 50 =
  // -5. Key ids lie below `eKnob` and give null here, since `positionAction` answers them.
  if (id >= eKnob) {
    const std::int32_t encoder = (id - eKnob) / 100;
    const std::int32_t step = (id - eKnob) % 100 - 50;
    return window_.createActionEncoder(static_cast<std::uint16_t>(encoder), step);
  }
  return nullptr;
}

// Tells press from release by range: 10507 is the press of key 507 and 20507 its release. Key
// codes must stay below 10000, or a press would read as a release and a release as a knob.
UIF::IUIFActionPosCB* CPanelParts::positionAction(std::int32_t id) {
  if (id >= eKeyReleased && id < eKnob) {
    return window_.createActionKey(static_cast<std::uint16_t>(id - eKeyReleased), false);
  }
  if (id >= eKeyPressed && id < eKeyReleased) {
    return window_.createActionKey(static_cast<std::uint16_t>(id - eKeyPressed), true);
  }
  return nullptr;
}

}  // namespace UICSimMirel2
