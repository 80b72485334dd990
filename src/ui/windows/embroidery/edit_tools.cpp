/*
 * Builds the deck of design tools on the edit card, together with the table of looks its widgets
 * draw with. Card 0 offers the tools; its buttons lead to the cards for moving, scaling and
 * turning, and a tab on those and on the lettering card leads back to it. The code only describes
 * rows: each names a look and, where needed, a model value, a card to show or actions to send, and
 * no touch is handled here. Knob mappings are pushed when a row shows and popped when it hides, so
 * each push here has a pop of the same knob beside it.
 */
#include "ui/windows/embroidery/edit_tools.h"

#include <array>

#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/edit_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// Shared by the value texts of the delete and reset looks, so a change here shifts the text on
// both.
constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// A symbol on the button's normal picture, on its selected one while
// selected.
constexpr std::array<SAspect, 2> toolButton(const char* symbol) { return onButton("BUTTONNORMAL", "BUTTONSEL", symbol); }
// The same picture serves both states, so a tab looks no different while it is selected.
constexpr std::array<SAspect, 2> both(const char* name) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = name, .backgroundAt = kCentred}}};
}
// A fixed word on the plain button.
constexpr std::array<SAspect, 2> word(const char* label) {
  // Unlike a symbol button, the selected state keeps BUTTONNORMAL, so pressing it changes neither
  // picture nor text.
  return {{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
            .label = text(kBlack, 3, kCentred, label)},
           {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
            .label = text(kBlack, 3, kCentred, label)}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kFRAME{{{.state = eNormal, .drawMode = eFlat, .background = "EBYFUNCTIONFRAME", .backgroundAt = {0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 2> kMIRROR_X = toolButton("MIRRORLEFT-RIGHT");
constexpr std::array<SAspect, 2> kMIRROR_Y = toolButton("MIRRORUP-DOWN");
constexpr std::array<SAspect, 2> kMOVE = toolButton("MOVE");
constexpr std::array<SAspect, 2> kSCALE = toolButton("SCALE");
constexpr std::array<SAspect, 2> kROTATE = toolButton("ROTATE");
constexpr std::array<SAspect, 2> kDELETE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "DELETE", .foregroundAt = kCentred, .value = text(kBlack, 3, kCentreTaken)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred, .foreground = "DELETE",
     .foregroundAt = kCentred, .value = text(kBlack, 3, kCentreTaken)}}};
constexpr std::array<SAspect, 2> kINFO_TAB = both("I_BIG");
// A value back to its default: greyed while it is there.
constexpr std::array<SAspect, 4> kRESET{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 4, kCentreTaken)},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONRESETVALUE", .backgroundAt = kCentred, .value = text(kBlack, 4, kCentreTaken)},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 4> kKNOB1 = arrowAspects("KNOBSTITCHWIDTH", "KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 4> kKNOB2 = arrowAspects("KNOBSTITCHLENGTH", "KNOBSTITCHLENGTH");
constexpr std::array<SAspect, 2> kCENTER = word("Center");
constexpr std::array<SAspect, 2> kMOVE_TAB = both("MOVE");
constexpr std::array<SAspect, 2> kSCALE_TAB = both("SCALE");
constexpr std::array<SAspect, 2> kPLUS90 = word("+90");
constexpr std::array<SAspect, 2> kROTATE_TAB = both("ROTATE");
constexpr std::array<SAspect, 2> kLETTERING_TAB = both("LETTERING");
// clang-format on

const std::array<SLook, 17> kLooks{{
    {"FRAME", kFRAME, ebyPicture},
    {"MIRROR_X", kMIRROR_X, ebyPicture},
    {"MIRROR_Y", kMIRROR_Y, ebyPicture},
    {"MOVE", kMOVE, ebyPicture},
    {"SCALE", kSCALE, ebyPicture},
    {"ROTATE", kROTATE, ebyPicture},
    {"DELETE_DESIGN", kDELETE, ebyPicture},
    {"INFO_TAB", kINFO_TAB, ebyPicture},
    {"RESET", kRESET, ebyPicture},
    {"KNOB1", kKNOB1, ebyPicture},
    {"KNOB2", kKNOB2, ebyPicture},
    {"CENTER", kCENTER, ebyPicture},
    {"MOVE_TAB", kMOVE_TAB, ebyPicture},
    {"SCALE_TAB", kSCALE_TAB, ebyPicture},
    {"PLUS90", kPLUS90, ebyPicture},
    {"ROTATE_TAB", kROTATE_TAB, ebyPicture},
    {"LETTERING_TAB", kLETTERING_TAB, ebyPicture},
}};

// The pointer leads into the static table, so a row may keep it after the function that built the
// row has returned.
const SLook* look(EEditToolLook which) { return &editToolLook(which); }

// The tools: the knobs on the design while they show.
constexpr std::array<SAction, 4> kKnobsOnDesign{{{EOn::eShow, ePushMoveXKnob},
                                                 {EOn::eShow, ePushMoveYKnob},
                                                 {EOn::eHide, ePopKnob1},
                                                 {EOn::eHide, ePopKnob2}}};
// Each panel sets the knob tool while it shows.
constexpr std::array<SAction, 2> kMovePanel{{{EOn::eShow, eKnobToolMove}, {EOn::eHide, eKnobToolNone}}};
// The hide action puts the knob tool back to none, so leaving the card by any way, its tab or a
// change of the outer deck, leaves no tool set.
constexpr std::array<SAction, 2> kScalePanel{{{EOn::eShow, eKnobToolScale}, {EOn::eHide, eKnobToolNone}}};
constexpr std::array<SAction, 2> kRotatePanel{{{EOn::eShow, eKnobToolRotate}, {EOn::eHide, eKnobToolNone}}};
constexpr std::array<SAction, 2> kLetteringPanel{{{EOn::eShow, eKnobToolLettering}, {EOn::eHide, eKnobToolNone}}};
// A knob's mapping while its picture shows.
constexpr std::array<SAction, 2> kKnob1MovesX{{{EOn::eShow, ePushMoveXKnob}, {EOn::eHide, ePopKnob1}}};
// The pop has to name the knob that the push mapped. With ePopKnob1 here, hiding the picture would
// take away knob 1's mapping and leave knob 2 still moving the design.
constexpr std::array<SAction, 2> kKnob2MovesY{{{EOn::eShow, ePushMoveYKnob}, {EOn::eHide, ePopKnob2}}};
constexpr std::array<SAction, 2> kKnob1Scales{{{EOn::eShow, ePushScaleKnob}, {EOn::eHide, ePopKnob1}}};
constexpr std::array<SAction, 2> kKnob1Turns{{{EOn::eShow, ePushRotateKnob}, {EOn::eHide, ePopKnob1}}};
// The lettering values are crossed: knob 1 turns B and knob 2 turns A. The reset buttons on the
// lettering card follow the same pairing.
constexpr std::array<SAction, 2> kKnob1LetteringB{{{EOn::eShow, ePushLetteringBKnob}, {EOn::eHide, ePopKnob1}}};
constexpr std::array<SAction, 2> kKnob2LetteringA{{{EOn::eShow, ePushLetteringAKnob}, {EOn::eHide, ePopKnob2}}};

}  // namespace

// The enumerator's value is the index, without a range check, so the table has to keep the order
// of EEditToolLook and have an entry for each value. With the 17 entries here, 0 gives FRAME, 8
// gives RESET and 16 gives LETTERING_TAB; an enumerator inserted in the middle needs its entry at
// the same position.
const SLook& editToolLook(EEditToolLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> editToolLooks() { return kLooks; }

// The order in which the panels are added fixes their card numbers: choosing is 0, moving 1,
// scaling 2, rotating 3 and lettering 4. The buttons refer to these numbers through kToolDeckKey,
// so a panel inserted between them means renumbering the buttons' targets. The deck starts at x
// 316 and is 164 wide, so it ends at 480.
void appendToolDeck(const builder::CRows& card) {
  const builder::CRows tools =
      card.add({.kind = EWidget::eCardDeck, .x = 316, .width = 164, .height = 272, .look = plainLook(),
                .options = builder::eContainer, .cards = builder::kCountCards, .key = kToolDeckKey});
  // A card of the deck, and what stands on a card.
  const auto panel = [&tools](std::uint16_t options, std::span<const SAction> actions) {
    // The panel is as large as the deck. The rows returned are the parent for the controls of that
    // card, whose positions fit within 164 by 272.
    return tools.add({.kind = EWidget::ePanel, .width = 164, .height = 272, .look = look(EEditToolLook::FRAME),
                      .options = options, .actions = actions});
  };
  const auto button = [](std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                         EEditToolLook which, const char* help) -> SWidget {
    // Only makes the row and adds nothing, so that the caller can still set its model, action or
    // target card before handing it to add.
    return {.kind = EWidget::eButton, .x = x, .y = y, .width = width, .height = height, .look = look(which),
            .help = help};
  };
  const auto reset = [](const builder::CRows& on, std::int16_t x, std::int16_t y, std::int32_t model) {
    // The model is the value that the button puts back to its default, so it should be the one the
    // neighbouring knob turns.
    on.add({.kind = EWidget::eValueButton, .x = x, .y = y, .width = 70, .height = 50,
            .look = look(EEditToolLook::RESET), .model = model, .help = "w4744",
            .buttonMode = UIF::CUIFValueButton::eModeResetDefault, .step = 0.0f});
  };
  const auto knob = [](const builder::CRows& on, std::int16_t x, std::int16_t y, EEditToolLook which,
                       std::span<const SAction> actions) {
    // The mapping hangs on the knob's picture rather than on the panel: a knob acts on a value
    // just while its picture is on the screen.
    on.add({.kind = EWidget::ePanel, .x = x, .y = y, .width = 39, .height = 53, .look = look(which), .help = "w0429",
            .actions = actions});
  };
  const auto act = [&button](const builder::CRows& on, std::int16_t x, std::int16_t y, EEditToolLook which,
                             const char* help, std::int32_t action) {
    // Sets an action but no target card, so the tool card stays open after the press.
    SWidget control = button(x, y, 50, 50, which, help);
    control.action = action;
    on.add(control);
  };
  const auto back = [&button](const builder::CRows& on, std::int16_t x, std::int16_t y, std::uint16_t height,
                              EEditToolLook which) {
    // The tab leads to card 0 of the tool deck, not of the edit deck, so the edit card itself
    // stays open.
    SWidget tab = button(x, y, 50, height, which, "w4861");
    tab.shows = {kToolDeckKey, 0};
    on.add(tab);
  };
  // The tools.
  const builder::CRows choose = panel(builder::eContainer, kKnobsOnDesign);
  // The buttons stand on a grid of 50 pixel squares with 3 between them: columns at 57 and 110 (57
  // + 50 + 3), rows at 5, 58 and 111.
  choose.add({.kind = EWidget::eValueButton, .x = 110, .y = 5, .width = 50, .height = 50,
              .look = look(EEditToolLook::MIRROR_X), .model = eMirrorX, .help = "w0149"});
  choose.add({.kind = EWidget::eValueButton, .x = 110, .y = 58, .width = 50, .height = 50,
              .look = look(EEditToolLook::MIRROR_Y), .model = eMirrorY, .help = "w0194"});
  // The position is two values, horizontal and vertical, so this button is bound to eMoveState
  // instead; scale and rotate are bound to the very value their card resets.
  SWidget move = button(57, 5, 50, 50, EEditToolLook::MOVE, "w0147");
  move.model = eMoveState;
  move.shows = {kToolDeckKey, 1};
  choose.add(move);
  SWidget scale = button(57, 58, 50, 50, EEditToolLook::SCALE, "w0152");
  scale.model = eSize;
  scale.shows = {kToolDeckKey, 2};
  choose.add(scale);
  SWidget rotate = button(57, 111, 50, 50, EEditToolLook::ROTATE, "w0148");
  rotate.model = eAngle;
  rotate.shows = {kToolDeckKey, 3};
  choose.add(rotate);
  // Deletes first, then returns to the overview.
  SWidget remove = button(110, 111, 50, 50, EEditToolLook::DELETE_DESIGN, "w0162");
  remove.model = eCanDelete;
  remove.action = eDeleteSelectedDesign;
  // This addresses the outer edit deck, whose card 0 is the overview, so the whole edit card
  // closes and not just the tool.
  remove.shows = {kEditDeckKey, 0};
  choose.add(remove);
  SWidget info = button(0, 104, 50, 80, EEditToolLook::INFO_TAB, "w4861");
  // Leaves for the overview as the delete button does, but without an action, so the design is
  // kept.
  info.shows = {kEditDeckKey, 0};
  choose.add(info);
  // Moving.
  const builder::CRows moving = panel(builder::eContainer, kMovePanel);
  // Each reset button sits under the knob that turns its value, on nearly the same centre line:
  // the button's middle is 72 + 35 = 107, the knob's 87 + 19.5 = 106.5. Moving one of the pair
  // means moving the other.
  reset(moving, 72, 48, eHorizontalPosition);
  reset(moving, 72, 151, eVerticalPosition);
  knob(moving, 87, 0, EEditToolLook::KNOB1, kKnob1MovesX);
  knob(moving, 87, 102, EEditToolLook::KNOB2, kKnob2MovesY);
  act(moving, 83, 212, EEditToolLook::CENTER, "w4974", eKnobToolMove);
  back(moving, 0, 98, 89, EEditToolLook::MOVE_TAB);
  // Scaling.
  const builder::CRows scaling = panel(builder::eStatusCleared, kScalePanel);
  // Size is a single value, so one knob and one reset are enough and knob 2 gets no mapping from
  // this card.
  reset(scaling, 72, 73, eSize);
  knob(scaling, 85, 19, EEditToolLook::KNOB1, kKnob1Scales);
  back(scaling, 1, 99, 90, EEditToolLook::SCALE_TAB);
  // Rotating.
  const builder::CRows rotating = panel(builder::eStatusCleared, kRotatePanel);
  reset(rotating, 72, 56, eAngle);
  knob(rotating, 88, 4, EEditToolLook::KNOB1, kKnob1Turns);
  act(rotating, 82, 126, EEditToolLook::PLUS90, "w4977", eKnobToolRotate);
  back(rotating, 0, 104, 78, EEditToolLook::ROTATE_TAB);
  // The lettering values.
  const builder::CRows lettering = panel(builder::eStatusCleared, kLetteringPanel);
  // Knob 1 stands above the reset of B and knob 2 above the reset of A; exchanging only the models
  // would make a button reset the value of the other knob.
  knob(lettering, 88, 2, EEditToolLook::KNOB1, kKnob1LetteringB);
  reset(lettering, 72, 51, eLetteringB);
  knob(lettering, 88, 112, EEditToolLook::KNOB2, kKnob2LetteringA);
  reset(lettering, 72, 161, eLetteringA);
  back(lettering, 0, 104, 80, EEditToolLook::LETTERING_TAB);
}

}  // namespace UICMirel1::embroidery
