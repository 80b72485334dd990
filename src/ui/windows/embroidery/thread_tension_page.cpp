/*
 * Describes the thread tension page as data: aspects are gathered into looks, and rows that point
 * at those looks are appended to the caller's list. The enumerator is the index into the look
 * table, so the table and the enum must keep the same order. The buttons, both knobs, the slider,
 * the bars and the callout all work on the tension models, and no widget calls another directly.
 * Rows are nested through the writer that add() returns, so a parent has to be added before its
 * children, and the order of a deck's children decides which card a value shows.
 */
#include "ui/windows/embroidery/thread_tension_page.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr auto kGrey = rgba(128, 128, 128, 0);
constexpr auto kWhiteFill = rgba(255, 255, 255, 0);
constexpr SPlace kLabelAt{0, 1, 1, 0, true};
constexpr SPlace kValueAt{0, 6, 1, 0, true};
constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// A framed line of the debug panel: its name and the model's value.
constexpr std::array<SAspect, 1> debugLine(const char* name) {
  // Only the normal state is given, as these lines are panels that show a value and take no touch.
  return {{{.state = eNormal, .drawMode = eCutCorners, .frame = kGrey, .label = text(kBlack, 3, kLabelAt, name),
            .value = text(kBlack, 3, kValueAt)}}};
}
// The normal and selected states alike.
constexpr std::array<SAspect, 2> both(SAspect aspect) {
  // The aspect is copied and only its state changed, so a later edit to the one given reaches both
  // states and they can't drift apart.
  SAspect selected = aspect;
  selected.state = eSelected;
  return {{aspect, selected}};
}

// clang-format off
constexpr std::array<SAspect, 1> kDIALOG = picture("DIALOG");
constexpr std::array<SAspect, 1> kDEBUG{{{.state = eNormal, .drawMode = eCutCorners, .fill = rgba(192, 192, 192, 0), .frame = kGrey,
    .label = text(kBlack, 3, {1, 0, 0, 0, true}, "Debug"), .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kDEBUG_LIST{{{.state = eNormal, .drawMode = eCutCorners, .frame = kGrey}}};
// The debug row has no label, so its value can stand at the left, where the framed lines of the
// panel write their names.
constexpr std::array<SAspect, 2> kDEBUG_ROW = both({.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kLabelAt)});
constexpr std::array<SAspect, 1> kSETUP_OFFSET = debugLine("Setup Offset:");
constexpr std::array<SAspect, 1> kSERVICE_OFFSET = debugLine("Service Offset:");
constexpr std::array<SAspect, 1> kAPPLIED_TENSION = debugLine("VYXTTension:");
// No fill, picture or text of its own: the way back and the drag slider use it to take touches
// while what is drawn for them comes from other rows.
constexpr std::array<SAspect, 2> kBARE = both({.state = eNormal, .drawMode = eFlat});
constexpr std::array<SAspect, 1> kICON = picture("THREADTENSIONICON");
constexpr std::array<SAspect, 2> kKNOB = both({.state = eNormal, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB",
    .foregroundAt = {2, 0, 0, 0, false}});
// Two picture names make four aspects, so the arrow has a picture both while it can move the
// tension and while it can't.
constexpr std::array<SAspect, 4> kUP_ARROWS = arrowAspects("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr std::array<SAspect, 4> kDOWN_ARROWS = arrowAspects("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");
// Draws nothing of its own. The two decks, the empty card and the holder of the offset share it.
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kCARD8 = picture("THREAD_TENSION_CARD8");
constexpr std::array<SAspect, 1> kCARD7 = picture("THREAD_TENSION_CARD7");
constexpr std::array<SAspect, 1> kCARD6 = picture("THREAD_TENSION_CARD6");
constexpr std::array<SAspect, 1> kCARD5 = picture("THREAD_TENSION_CARD5");
constexpr std::array<SAspect, 1> kCARD4 = picture("THREAD_TENSION_CARD4");
constexpr std::array<SAspect, 1> kCARD3 = picture("THREAD_TENSION_CARD3");
constexpr std::array<SAspect, 1> kCARD2 = picture("THREAD_TENSION_CARD2");
constexpr std::array<SAspect, 1> kCARD1 = picture("THREAD_TENSION_CARD1");
// The offset's field fills the panel: its value is written on it, centred.
constexpr std::array<SAspect, 1> kOFFSET{{{.state = eNormal, .drawMode = eFlat, .background = "THREADTENSIONOFFSET",
    .backgroundAt = {0, 0, 1, 0, false}, .value = text(rgba(255, 255, 0, 0), 3, {1, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kSCALE = picture("SLIDER_THREADTENSION");
// The two bars differ when selected only in the frame: white for the default, yellow for the
// current value. The normal state names no colours at all.
constexpr std::array<SAspect, 2> kDEFAULT_BAR{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = kWhiteFill, .frame = kWhiteFill}}};
constexpr std::array<SAspect, 2> kVALUE_BAR{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = kWhiteFill, .frame = rgba(255, 255, 0, 0)}}};
// The two states carry different pictures at the same place, so the callout changes its look
// without shifting.
constexpr std::array<SAspect, 2> kCALLOUT{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTRIGHT1", .backgroundAt = {0, 0, 1, 0, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTRIGHT1SEL", .backgroundAt = {0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 2> kCALLOUT_VALUE = both({.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 4, kCentreTaken)});
constexpr std::array<SAspect, 1> kINDICATOR = picture("SLIDER_INDICATOR_TRANSPARENT");
// clang-format on

const std::array<SLook, 28> kLooks{{
    {"DIALOG", kDIALOG, ebyPicture},
    {"DEBUG", kDEBUG, ebyPicture},
    {"DEBUG_LIST", kDEBUG_LIST, ebyPicture},
    {"DEBUG_ROW", kDEBUG_ROW, ebyPicture},
    {"SETUP_OFFSET", kSETUP_OFFSET, ebyPicture},
    {"SERVICE_OFFSET", kSERVICE_OFFSET, ebyPicture},
    {"APPLIED_TENSION", kAPPLIED_TENSION, ebyPicture},
    {"BARE", kBARE, ebyPicture},
    {"ICON", kICON, ebyPicture},
    {"KNOB", kKNOB, ebyPicture},
    {"UP", kUP_ARROWS, ebyPicture},
    {"DOWN", kDOWN_ARROWS, ebyPicture},
    {"PLAIN", kPLAIN, ebyPicture},
    {"CARD8", kCARD8, ebyPicture},
    {"CARD7", kCARD7, ebyPicture},
    {"CARD6", kCARD6, ebyPicture},
    {"CARD5", kCARD5, ebyPicture},
    {"CARD4", kCARD4, ebyPicture},
    {"CARD3", kCARD3, ebyPicture},
    {"CARD2", kCARD2, ebyPicture},
    {"CARD1", kCARD1, ebyPicture},
    {"OFFSET", kOFFSET, ebyPicture},
    {"SCALE", kSCALE, ebyPicture},
    {"DEFAULT_BAR", kDEFAULT_BAR, ebyPicture},
    {"VALUE_BAR", kVALUE_BAR, ebyPicture},
    {"CALLOUT", kCALLOUT, ebyPicture},
    {"CALLOUT_VALUE", kCALLOUT_VALUE, ebyPicture},
    {"INDICATOR", kINDICATOR, ebyPicture},
}};

// Rows hold a pointer to their look. The address taken here is that of an entry in the static
// table, so it stays valid after the rows are handed on.
const SLook* look(EThreadTensionLook which) { return &threadTensionLook(which); }

// Both knobs on the tension while the page shows, in the order knob 1 push,
// knob 1 pop, knob 2 push, knob 2 pop.
constexpr std::array<SAction, 4> kTensionKnobs{
    {{EOn::eShow, ePushTensionKnob1}, {EOn::eHide, ePopKnob1}, {EOn::eShow, ePushTensionKnob2}, {EOn::eHide, ePopKnob2}}};
// The pictures from the lowest tension to the highest.
constexpr std::array<EThreadTensionLook, 8> kCards{EThreadTensionLook::CARD8, EThreadTensionLook::CARD7,
                                                   EThreadTensionLook::CARD6, EThreadTensionLook::CARD5,
                                                   EThreadTensionLook::CARD4, EThreadTensionLook::CARD3,
                                                   EThreadTensionLook::CARD2, EThreadTensionLook::CARD1};

}  // namespace

// The enumerator's number is used as the index without a check: UP is 10 and gives the eleventh
// entry. A look added to the enum needs its entry at the same position in the table, and the
// table's size raised with it.
const SLook& threadTensionLook(EThreadTensionLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> threadTensionLooks() { return kLooks; }

// The panel comes in by value and only its look and help are replaced, so its place, size, options
// and models stay as the caller set them.
SWidget threadTensionPagePanel(SWidget panel) {
  panel.look = look(EThreadTensionLook::DIALOG);
  panel.help = "w0129";
  return panel;
}

// Appends to the rows already there and clears nothing. Places are relative to the parent row, so
// moving a container moves all that is nested in it.
void appendThreadTensionPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // The debug panel, shown only in the hidden debug mode.
  const builder::CRows debug = here.add({.kind = EWidget::ePanel, .y = 1, .width = 146, .height = 93,
                                         .look = look(EThreadTensionLook::DEBUG), .model = eDebugVisible,
                                         .options = builder::eContainer});
  // The list is as high as its one row, 17 pixels, so it shows a single observable at a time and
  // moves on by one.
  const builder::CRows debugList = debug.add({.kind = EWidget::eList, .x = 2, .y = 15, .width = 143, .height = 17,
                                              .look = look(EThreadTensionLook::DEBUG_LIST),
                                              .model = eTensionObservables, .options = builder::eContainer,
                                              .scrollStep = 1});
  // One row stands for all entries of the list.
  debugList.add({.kind = EWidget::eButton, .width = 143, .height = 17, .look = look(EThreadTensionLook::DEBUG_ROW),
                 .style = "self"});
  // The three lines are placed by their y and not by the order they are added: 35, 54 and 73,
  // which is 19 apart for a height of 17 and leaves two pixels between them. The last ends at 90,
  // inside the panel's 93.
  debug.add({.kind = EWidget::ePanel, .x = 1, .y = 54, .width = 144, .height = 17,
             .look = look(EThreadTensionLook::SETUP_OFFSET), .model = eTensionOffset});
  debug.add({.kind = EWidget::ePanel, .x = 1, .y = 73, .width = 144, .height = 17,
             .look = look(EThreadTensionLook::SERVICE_OFFSET), .model = eServiceOffset});
  debug.add({.kind = EWidget::ePanel, .x = 1, .y = 35, .width = 144, .height = 17,
             .look = look(EThreadTensionLook::APPLIED_TENSION), .model = eAppliedTension});
  // The way back, with the tension icon.
  const builder::CRows back = here.add({.kind = EWidget::eButton, .x = 1, .y = 92, .width = 55, .height = 85,
                                        .look = look(EThreadTensionLook::BARE), .help = "w4861", .action = eEscape,
                                        .options = builder::eContainer});
  // The icon is a child of the button, so its place (3, 26) is (4, 118) on the page, and it lies
  // wholly within the area that leaves the page.
  back.add({.kind = EWidget::ePanel, .x = 3, .y = 26, .width = 50, .height = 50,
            .look = look(EThreadTensionLook::ICON)});
  // The knob picture also carries the knob actions. Each push on show has its pop on hide, so the
  // knobs get back their earlier use when the page goes; a push without its pop would leave the
  // tension on the knob.
  here.add({.kind = EWidget::ePanel, .x = 368, .y = 107, .width = 53, .height = 54,
            .look = look(EThreadTensionLook::KNOB), .model = eThreadTension, .actions = kTensionKnobs});
  // Up and down are the same kind of button on the same model and differ in the sign of the step.
  // Forty steps of 0.025 change the tension by 1.0.
  here.add({.kind = EWidget::eValueButton, .x = 370, .y = 39, .width = 50, .height = 50,
            .look = look(EThreadTensionLook::UP), .model = eThreadTension,
            .options = builder::eRepeat | builder::eNoWrap, .step = kTensionStep});
  // Without eNoWrap a held button would not stop at the limit, which matters as eRepeat keeps
  // stepping.
  here.add({.kind = EWidget::eValueButton, .x = 370, .y = 182, .width = 50, .height = 50,
            .look = look(EThreadTensionLook::DOWN), .model = eThreadTension,
            .options = builder::eRepeat | builder::eNoWrap, .step = -kTensionStep});
  // The tension's picture by its distance from the default.
  const builder::CRows deviation = here.add({.kind = EWidget::eCardDeck, .x = 100, .y = 101, .width = 104, .height = 74,
                                             .look = look(EThreadTensionLook::PLAIN), .model = eTensionDeviation,
                                             .options = builder::eContainer, .cards = builder::kCountCards,
                                             .selectionMode = UIF::CUIFCardDeck::eProportional});
  // The loop's order is the deck's order: CARD8 becomes card 0, CARD5 card 3 and CARD1 card 7. The
  // numbers in the names run against the tension, so sorting them by name would turn the display
  // round.
  for (const EThreadTensionLook card : kCards) {
    deviation.add({.kind = EWidget::ePanel, .width = 104, .height = 74, .look = look(card)});
  }
  // The setup's offset, while it is off its default.
  const builder::CRows offsetShown = here.add({.kind = EWidget::eCardDeck, .x = 100, .y = 187, .width = 100,
                                               .height = 62, .look = look(EThreadTensionLook::PLAIN),
                                               .model = eTensionOffsetShown, .options = builder::eContainer,
                                               .cards = builder::kCountCards});
  // Card 0 is empty on purpose: it is what shows while the offset is at its default. It has to
  // stay before the offset's card, or the two cases would swap.
  offsetShown.add({.kind = EWidget::ePanel, .width = 100, .height = 62, .look = look(EThreadTensionLook::PLAIN)});
  const builder::CRows offset = offsetShown.add({.kind = EWidget::ePanel, .width = 100, .height = 62,
                                                 .look = look(EThreadTensionLook::PLAIN),
                                                 .options = builder::eContainer});
  // Two pixels down and 57 high, so the field keeps clear of the card's upper and lower edges.
  offset.add({.kind = EWidget::ePanel, .y = 2, .width = 100, .height = 57, .look = look(EThreadTensionLook::OFFSET),
              .model = eTensionOffset});
  // The scale with the default and the value, which moves the callout.
  const builder::CRows scale = here.add({.kind = EWidget::ePanel, .x = 302, .y = 25, .width = 50, .height = 220,
                                         .look = look(EThreadTensionLook::SCALE), .options = builder::eContainer});
  // The bars run from 47 to 222 on the page (25 + 22, then 175 more). The slider added last covers
  // 44 to 226, a little more at both ends, so the limits can be reached by a drag. Move the scale,
  // the bars and the slider together.
  scale.add({.kind = EWidget::eBarGraph, .x = 25, .y = 22, .width = 2, .height = 175,
             .look = look(EThreadTensionLook::DEFAULT_BAR), .model = eThreadTension, .options = builder::eShowDefault});
  // Lies directly left of the default's bar: three pixels from 22, then the default's two from 25.
  // The knobId must equal the callout's widgetId, as that is the link by which this bar moves it.
  scale.add({.kind = EWidget::eBarGraph, .x = 22, .y = 22, .width = 3, .height = 175,
             .look = look(EThreadTensionLook::VALUE_BAR), .model = eThreadTension, .knobId = kTensionCalloutId});
  // A child of the page and not of the scale, as it reaches far to the left of it: from 223 to
  // 351, where the scale begins at 302.
  const builder::CRows callout = here.add({.kind = EWidget::ePanel, .x = 223, .y = 106, .width = 128, .height = 64,
                                           .look = look(EThreadTensionLook::CALLOUT), .model = eThreadTension,
                                           .options = builder::eContainer, .widgetId = kTensionCalloutId});
  // Nested in the callout, so the number and its touch area travel with it. It ends at 289 on the
  // page, short of the slider's left edge at 301, so a touch on the number resets the tension and
  // does not start a drag.
  callout.add({.kind = EWidget::eValueButton, .x = 7, .y = 6, .width = 59, .height = 51,
               .look = look(EThreadTensionLook::CALLOUT_VALUE), .model = eThreadTension, .help = "w4744",
               .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  // At 309 to 345 on the page, the indicator lies within the slider's width.
  callout.add({.kind = EWidget::ePanel, .x = 86, .y = 14, .width = 36, .height = 36,
               .look = look(EThreadTensionLook::INDICATOR), .widgetId = kTensionCalloutId});
  // The slider a drag sets the tension with.
  here.add({.kind = EWidget::eBarGraph, .x = 301, .y = 44, .width = 52, .height = 182,
            .look = look(EThreadTensionLook::BARE), .model = eThreadTension,
            .options = builder::eDraggable | builder::eSlider});
}

}  // namespace UICMirel1::embroidery
