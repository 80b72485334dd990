/*
 * Describes how each sewing widget look appears in its states and hands those descriptions out by
 * number, by name or as one list. Every look is a constexpr array with one SAspect per listed
 * state, and kLooks ties that array to a text name and to sewingPicture. A row's position in
 * kLooks is the ELook value that sewingLook indexes with, so enum and table must keep the same
 * order. findSewingLook goes by name instead and compares the rows one after another. Callers
 * receive references, pointers or a span into the one constant table, so nothing they hold is a
 * separate copy.
 */
#include "ui/windows/sewing/sewing_looks.h"

#include <algorithm>
#include <array>

#include "ui/windows/sewing/sewing_pictures.h"

namespace UICMirel1::sewing {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::kCentred;
using builder::kHidden;
using builder::kKeep;
using builder::kModelPicture;
using builder::rgba;
using builder::text;

// Centred both ways, not shrinking: where a picture or text goes unless a
// row says otherwise.

// clang-format off
constexpr std::array<SAspect, 1> kSWGBACKGROUND{{{.state = eNormal, .drawMode = eFlat, .background = "SWGBACKGROUND"}}};
// Designated initialisers must follow the order in which SAspect declares its members, so
// background, backgroundAt, foreground, foregroundAt, label and value keep this sequence in every
// row; swapping two of them does not compile. Members left out take their defaults. Of the three
// opening braces the first belongs to std::array, the second to the C array inside it and the
// third to the first SAspect.
constexpr std::array<SAspect, 1> kQUICKREVERSEREQUESTED1{{{.state = eNormal, .drawMode = eFlat, .background = "QUICKREVERSEREQUESTED1"}}};
// The two quick reverse pictures are separate looks with one eNormal aspect each, not two states
// of one look. Going from one picture to the other therefore means giving the widget another look,
// not another state.
constexpr std::array<SAspect, 1> kQUICKREVERSEREQUESTED2{{{.state = eNormal, .drawMode = eFlat, .background = "QUICKREVERSEREQUESTED2"}}};
// The place is written out because a row without one gets the centred default. Its third number is
// 0 here and 2 in the 9MM row, so the two looks differ in position as well as in picture.
constexpr std::array<SAspect, 1> kFABRIC_FUSS_SINGLE_5MM{{{.state = eNormal, .drawMode = eFlat, .background = "FABRIC_FUSS_SINGLE_5MM", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
// Keep the 2 in the third position when copying between the two FABRIC_FUSS rows: it is the one
// number in which their places differ.
constexpr std::array<SAspect, 1> kFABRIC_FUSS_SINGLE_9MM{{{.state = eNormal, .drawMode = eFlat, .background = "FABRIC_FUSS_SINGLE_9MM", .backgroundAt = SPlace{1, 0, 2, 0, false}}}};
// The picture stands alone here as a background. kBUTTON2_MANUALBUTTONHOLE uses the same picture
// name as a foreground on top of a button, so a change to that picture affects both looks.
constexpr std::array<SAspect, 1> kMANUALBUTTONHOLE{{{.state = eNormal, .drawMode = eFlat, .background = "MANUALBUTTONHOLE"}}};
// The bare picture without a button behind it; kBUTTON_RECORDING and kBUTTON2_RECORDING put the
// same picture name in the foreground over a button background.
constexpr std::array<SAspect, 1> kRECORDING{{{.state = eNormal, .drawMode = eFlat, .background = "RECORDING"}}};
// Uses the default placement, which does not shrink. The two button looks with this picture,
// kBUTTON_STITCHCOUNTER and kBUTTON2_STITCHCOUNTER, set a place of their own whose closing flag is
// true.
constexpr std::array<SAspect, 1> kSTITCHCOUNTER{{{.state = eNormal, .drawMode = eFlat, .background = "STITCHCOUNTER"}}};
// The picture name ends in SEL, yet it belongs to eNormal: the widget does not have to be selected
// for this picture to be the one its aspect names.
constexpr std::array<SAspect, 1> kFINDBYNUMBERSEL{{{.state = eNormal, .drawMode = eFlat, .background = "FINDBYNUMBERSEL"}}};
// This look is row 9 of kLooks, but row 10 is TAB_DIRECTORYUP and SEWTAB2 follows at row 11.
// Adding 1 to the look for tab 1 therefore does not give the look for tab 2.
constexpr std::array<SAspect, 1> kSEWTAB1{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB1"}}};
// Same picture as kTAB_DIRECTORYUP_RIGHT, but with the default centring and without an eSelected
// aspect.
constexpr std::array<SAspect, 1> kTAB_DIRECTORYUP{{{.state = eNormal, .drawMode = eFlat, .background = "TAB_DIRECTORYUP"}}};
// From here the tab looks are contiguous: tabs 2 to 6 are rows 11 to 15, so tab n is row 9 + n, as
// in 9 + 4 = 13 for tab 4. The formula fails for tab 1, where it gives row 10, the directory
// picture.
constexpr std::array<SAspect, 1> kSEWTAB2{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB2"}}};
constexpr std::array<SAspect, 1> kSEWTAB3{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB3"}}};
constexpr std::array<SAspect, 1> kSEWTAB4{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB4"}}};
constexpr std::array<SAspect, 1> kSEWTAB5{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB5"}}};
constexpr std::array<SAspect, 1> kSEWTAB6{{{.state = eNormal, .drawMode = eFlat, .background = "SEWTAB6"}}};
// The place {2, 0, 1, 0, false} replaces the centred default; kTAB_DIRECTORYUP_RIGHT uses exactly
// the same five values.
constexpr std::array<SAspect, 1> kSEWIDIALOG{{{.state = eNormal, .drawMode = eFlat, .background = "SEWIDIALOG", .backgroundAt = SPlace{2, 0, 1, 0, false}}}};
// The five PATTERNSIZE looks fill rows 17 to 21 in the order 12, 22, 13, 23, 33. They are grouped
// by the second digit, so sorting them by number would break the match with ELook.
constexpr std::array<SAspect, 1> kPATTERNSIZE12{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNSIZE12"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE22{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNSIZE22"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE13{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNSIZE13"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE23{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNSIZE23"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE33{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNSIZE33"}}};
// On and off are two looks with one eNormal aspect each. A radio mark changes by exchanging the
// look; neither array lists an eSelected aspect that could show the difference.
constexpr std::array<SAspect, 1> kRADIO_ON{{{.state = eNormal, .drawMode = eFlat, .background = "RADIO_ON"}}};
constexpr std::array<SAspect, 1> kRADIO_OFF{{{.state = eNormal, .drawMode = eFlat, .background = "RADIO_OFF"}}};
// Here the picture is the background itself. kBUTTON_DELETE, kBUTTON_DELETE_FIXED and
// kBUTTONNORMALSMALL_DELETE name it as the foreground over a button picture instead.
constexpr std::array<SAspect, 1> kDELETE{{{.state = eNormal, .drawMode = eFlat, .background = "DELETE"}}};
constexpr std::array<SAspect, 1> kLMR_SLIDER{{{.state = eNormal, .drawMode = eFlat, .background = "LMR_SLIDER"}}};
// A look of its own next to kSLIDER_INDICATOR, since the two name different pictures. Their rows
// are far apart in kLooks, 26 and 52, so neither can be reached from the other by a small step.
constexpr std::array<SAspect, 1> kSLIDER_INDICATOR_TRANSPARENT{{{.state = eNormal, .drawMode = eFlat, .background = "SLIDER_INDICATOR_TRANSPARENT"}}};
constexpr std::array<SAspect, 1> kSLIDER_THREADTENSION{{{.state = eNormal, .drawMode = eFlat, .background = "SLIDER_THREADTENSION"}}};
// The eight cards are stored from high to low: card 8 is row 28 and card 1 is row 35, so card n
// sits at row 36 - n. For card 5 that gives 36 - 5 = 31. Counting upwards from this row leads to
// lower card numbers.
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD8{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD8"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD7{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD7"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD6{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD6"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD5{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD5"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD4{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD4"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD3{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD3"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD2{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD2"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD1{{{.state = eNormal, .drawMode = eFlat, .background = "THREAD_TENSION_CARD1"}}};
constexpr std::array<SAspect, 1> kATTACHFOOTARROW{{{.state = eNormal, .drawMode = eFlat, .background = "ATTACHFOOTARROW"}}};
// Look names and picture names are two separate sets of names. This look is found as "SW_KNOB",
// while "SW_KNOB_SL_KNOB" is merely the picture it names; findSewingLook returns nullptr for the
// latter because no row has that name.
constexpr std::array<SAspect, 1> kSW_KNOB{{{.state = eNormal, .drawMode = eFlat, .background = "SW_KNOB_SL_KNOB"}}};
// Carries an explicit place {1, 0, 0, 0, false}, whereas kBUTTONHOLE_WIDTH has none and so stays
// centred. The two looks are not interchangeable by picture name alone.
constexpr std::array<SAspect, 1> kBUTTONHOLE_LENGTH{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONHOLE_LENGTH", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
// Both the first and the third place number are 2, a combination no other background in these
// arrays uses.
constexpr std::array<SAspect, 1> kLMSBUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "LMSBUTTON", .backgroundAt = SPlace{2, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 1> kSLIDERV{{{.state = eNormal, .drawMode = eFlat, .background = "SLIDERV"}}};
constexpr std::array<SAspect, 1> kBUTTONHOLE_WIDTH{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONHOLE_WIDTH"}}};
// A place of all zeros is not the same as no place. Removing this backgroundAt would move the
// picture to the centred default, as in kSL_SLIDER, which leaves the member out.
constexpr std::array<SAspect, 1> kSW_SLIDER5{{{.state = eNormal, .drawMode = eFlat, .background = "SW_SLIDER5", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
// Shares the all-zero place of kSW_SLIDER5, so exchanging the two looks on one widget changes the
// picture but not the position rule.
constexpr std::array<SAspect, 1> kSW_SLIDER9{{{.state = eNormal, .drawMode = eFlat, .background = "SW_SLIDER9", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
// No place is given, so this slider picture is centred, unlike the two SW_SLIDER pictures with
// their all-zero place.
constexpr std::array<SAspect, 1> kSL_SLIDER{{{.state = eNormal, .drawMode = eFlat, .background = "SL_SLIDER"}}};
constexpr std::array<SAspect, 1> kBALANCEBACKGROUND{{{.state = eNormal, .drawMode = eFlat, .background = "BALANCEBACKGROUND"}}};
constexpr std::array<SAspect, 1> kFEEDDOGBUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "FEEDDOGBUTTON"}}};
// The scale has the all-zero place while kPRESSERFOOTPRESSURE_INFO keeps the centred default.
// Anything positioned against the scale depends on that difference.
constexpr std::array<SAspect, 1> kPRESSERFOOTPRESSURESCALE{{{.state = eNormal, .drawMode = eFlat, .background = "PRESSERFOOTPRESSURESCALE", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kPRESSERFOOTPRESSURE_INFO{{{.state = eNormal, .drawMode = eFlat, .background = "PRESSERFOOTPRESSURE_INFO"}}};
constexpr std::array<SAspect, 1> kSTORE{{{.state = eNormal, .drawMode = eFlat, .background = "STORE"}}};
// The hourglass occurs in three looks on different layers: as background here, as foreground in
// kHOURGLASS_SMALL_FG, and as foreground over SWGBACKGROUND in kSWGBACKGROUND_HOURGLASS.
constexpr std::array<SAspect, 1> kHOURGLASS_SMALL{{{.state = eNormal, .drawMode = eFlat, .background = "HOURGLASS_SMALL"}}};
constexpr std::array<SAspect, 1> kPATTERNDENSITY{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNDENSITY"}}};
constexpr std::array<SAspect, 1> kSLIDER_INDICATOR{{{.state = eNormal, .drawMode = eFlat, .background = "SLIDER_INDICATOR"}}};
// One eNormal aspect that names no picture, colour or text. It gives a widget a regular entry in
// kLooks without adding any content of its own; the fields it leaves out take the defaults of
// SAspect.
constexpr std::array<SAspect, 1> kPLAIN{{{.state = eNormal, .drawMode = eFlat}}};
// Selecting turns the value from white (255, 255, 255) to yellow (255, 255, 0) and raises the
// second text argument from 3 to 4, while the button picture stays. The pressed aspect names no
// background at all: it puts LOCK in the foreground at its own place and shows the value in white,
// still with 4.
constexpr std::array<SAspect, 3> kBUTTONSL2_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// The "x" is present in both states at the same place, but in eNormal it has the colour kHidden.
// Selecting gives it black, and adds the PATTERNEND1-9 picture and a value. kBUTTON_PATTERNEND_X
// works the other way round and hides its "x" when selected.
constexpr std::array<SAspect, 2> kPATTERNEND_X{{{.state = eNormal, .drawMode = eFlat, .label = text(kHidden, 3, SPlace{2, 3, 1, 0, true}, "x")},
    {.state = eSelected, .drawMode = eFlat, .background = "PATTERNEND1-9", .backgroundAt = SPlace{2, 7, 1, 0, false}, .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 3, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 1, 0, true})}}};
// Follows the white, yellow, LOCK scheme of kBUTTONSL2_VALUE. The icon has a place of its own with
// the closing flag true, in normal and selected alike, so the icon does not move when the
// selection changes. The pressed aspect does not name the icon.
constexpr std::array<SAspect, 3> kSTITCHLENGTHICON_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// Sets a frame colour but keeps the draw mode eFlat, unlike the BAR looks, which combine their
// frame colour with eFramed. The 98 in the name is the value of all three colour channels.
constexpr std::array<SAspect, 1> kFRAME_GREY98{{{.state = eNormal, .drawMode = eFlat, .frame = rgba(98, 98, 98, 0)}}};
// Like kPLAIN, but with an eSelected aspect listed as well. Both aspects are empty, so the table
// itself gives selection no visible mark.
constexpr std::array<SAspect, 2> kPLAIN_SELECTABLE{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat}}};
// The three looks VALUE_RIGHT_A140, A153 and A127 are equal except for the fourth colour argument
// in eNormal, which is the number in the name. A change to the place, the yellow of eSelected or
// the red of ePressed has to be made in all three to keep them alike.
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A140{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 140), 3, SPlace{2, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = ePressed, .drawMode = eFlat, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
// Normal and selected are listed but empty; the icon and the white value belong to ePressed alone.
// The icon has 2 as third place number and the value has 0, so they are not put at the same
// position.
constexpr std::array<SAspect, 3> kLMRICON_PRESSED{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat},
    {.state = ePressed, .drawMode = eFlat, .background = "LMRICON", .backgroundAt = SPlace{1, 0, 2, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, SPlace{2, 0, 0, 0, true})}}};
// Same colours and text arguments as kBUTTONSL2_VALUE, with another button picture. The LOCK place
// differs too: {0, 0, 1, 0, false} here against {1, 0, 0, 0, false} there, so one row cannot be
// copied over the other by changing the picture alone.
constexpr std::array<SAspect, 3> kBUTTONSW2_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSW2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSW2NORMAL", .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// The picture marks the unselected state: eSelected is listed without any. Code that shows this
// look has to select the widget to get the aspect without the picture.
constexpr std::array<SAspect, 2> kFEEDDOGDOWN{{{.state = eNormal, .drawMode = eFlat, .background = "FEEDDOGDOWN"},
    {.state = eSelected, .drawMode = eFlat}}};
// In these arrays every disabled aspect has kKeep as its draw mode instead of a mode of its own,
// and this is the first to show it. Selecting leaves the black value where it is but names no
// background, so PATTERNBEGINBIG belongs to the unselected state.
constexpr std::array<SAspect, 3> kPATTERNBEGINBIG_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "PATTERNBEGINBIG", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// The mirror case of kFEEDDOGDOWN: here the picture comes with eSelected and the normal aspect is
// empty.
constexpr std::array<SAspect, 2> kPATTERN_END_SELECTED{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat, .background = "PATTERN_END"}}};
// The two needle pictures sit on different layers, the down picture in the foreground and the up
// picture in the background. Anyone who changes the picture of one state must look at the right
// member, because the other state does not use the same one.
constexpr std::array<SAspect, 2> kNEEDLEDOWN_UP{{{.state = eNormal, .drawMode = eFlat, .foreground = "NEEDLEDOWN_SMALL"},
    {.state = eSelected, .drawMode = eFlat, .background = "NEEDLEUP_SMALL"}}};
// Differs from kVALUE_RIGHT_A140 in one number, the fourth argument of the normal colour: 153
// instead of 140.
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A153{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 153), 3, SPlace{2, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = ePressed, .drawMode = eFlat, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
// The second text argument is 4, where kVALUE_TOP and kVALUE_TOPRIGHT have 3. The place is written
// out because kCentred does not shrink and this row sets the closing flag to true.
constexpr std::array<SAspect, 1> kVALUE_BOLD{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
// Two pictures serve four states: ENABLED for normal and selected, DISABLED for the two disabled
// ones. Selection alone therefore makes no difference in this look; what decides is whether the
// widget is disabled.
constexpr std::array<SAspect, 4> kSCROLLRIGHT{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"}}};
// Third of the VALUE_RIGHT group, with 127 as fourth argument of the normal colour. In kLooks the
// group is not contiguous: the rows are 59, 66 and 69.
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A127{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 127), 3, SPlace{2, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = ePressed, .drawMode = eFlat, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
// Built like kSCROLLRIGHT with the left-hand pictures. Both keep their picture in the foreground,
// so the background stays free in all four aspects.
constexpr std::array<SAspect, 4> kSCROLLLEFT{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"}}};
// The value stays white with text argument 3 when selected, so here selection does not show,
// unlike in kBUTTONSL2_VALUE. The 18 in the value's place belongs to the aspects that name the
// button picture; the pressed aspect names LOCK instead and goes back to kCentred.
constexpr std::array<SAspect, 3> kBUTTONSLAUTO_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSLAUTO", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSLAUTO", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// Equal to kBUTTONSLAUTO_VALUE except for the button picture. The 18 occurs twice in each of the
// two arrays, so moving the value means changing it in four spots if the looks are to stay
// aligned.
constexpr std::array<SAspect, 3> kBUTTONSLAUTO123_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSLAUTO123", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSLAUTO123", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// Picture and value have places that differ in the first number, 0 for the picture and 2 for the
// value, with 6 and 1 as the second number. The single eNormal aspect lists no colour change for
// selection.
constexpr std::array<SAspect, 1> kTAPERING_LENGTH_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "TAPERING_LENGTH", .backgroundAt = SPlace{0, 6, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 3, SPlace{2, 1, 1, 0, true})}}};
// The picture called DISABLED is tied to eSelected, not to eDisabled. A widget with this look must
// be selected, not disabled, for its aspect to name that picture; kSCROLLUP uses the disabled
// states for the same purpose.
constexpr std::array<SAspect, 2> kSCROLLUPTOP_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "SCROLLUPTOPENABLED", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "SCROLLUPTOPDISABLED", .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// The scroll-up arrow exists with three sets of states: this one with four, kSCROLLUP_2 without
// eSelectedDisabled and kSCROLLUP_3 with an extra ePressed. The pictures are the same, so a
// renamed picture has to be changed in all three arrays.
constexpr std::array<SAspect, 4> kSCROLLUP{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"}}};
// In contrast to kSCROLLUPTOP_VALUE, the DISABLED picture belongs to the disabled states here, the
// pictures are in the foreground, and there is no value. The two looks cannot be driven by the
// same state changes.
constexpr std::array<SAspect, 4> kSCROLLDOWNBOTTOM{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLDOWNBOTTOMENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNBOTTOMDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLDOWNBOTTOMENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNBOTTOMDISABLED"}}};
// Counterpart of kSCROLLUP with the same four states. kSCROLLDOWN_2 and kSCROLLDOWN_3 name the
// same pictures for three and five states.
constexpr std::array<SAspect, 4> kSCROLLDOWN{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"}}};
// Colour alone tells the states apart: black with a fourth argument of 140, then yellow, then red.
// The text argument stays 3 even when pressed, where the VALUE_RIGHT looks go to 4. The 14 in the
// place moves the value on from the icon, which has 0 there.
constexpr std::array<SAspect, 3> kPRESSERFOOT_SMALL_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(0, 0, 0, 140), 3, SPlace{0, 14, 0, 2, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 0, 0), 3, SPlace{0, 14, 0, 2, true})},
    {.state = ePressed, .drawMode = eFlat, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 0, 0, 0), 3, SPlace{0, 14, 0, 2, true})}}};
// The same icon as in kSTITCHLENGTHICON_VALUE, but icon and value are tied to first place number
// 0, with 14 as the second number of the value. The pressed aspect is identical in both looks:
// LOCK with a centred value.
constexpr std::array<SAspect, 3> kSTITCHLENGTHICON_VALUE_LEFT{{{.state = eNormal, .drawMode = eFlat, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 3, SPlace{0, 14, 1, 0, false})},
    {.state = eSelected, .drawMode = eFlat, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 0, 0), 4, SPlace{0, 14, 1, 0, false})},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// Both aspects are identical, so selecting the widget leaves its appearance as it was. The
// all-zero place is repeated because each aspect carries its own; dropping it from one would make
// the picture jump to the centre on selection.
constexpr std::array<SAspect, 2> kSTITCHINFOCOMBI{{{.state = eNormal, .drawMode = eFlat, .background = "STITCHINFOCOMBI", .backgroundAt = SPlace{0, 0, 0, 0, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "STITCHINFOCOMBI", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
// Three states, three pictures. The ALERT picture is attached to ePressed, so putting the widget
// in the pressed state is the way to reach it, whether or not anyone is touching the widget.
constexpr std::array<SAspect, 3> kI_BIG{{{.state = eNormal, .drawMode = eFlat, .background = "I_BIG"},
    {.state = eSelected, .drawMode = eFlat, .background = "I_BIG_SEL"},
    {.state = ePressed, .drawMode = eFlat, .background = "I_BIG_ALERT"}}};
// The four folder-button looks from here to the combi variant name the same picture for normal and
// selected. The eSelected aspect is still listed with its picture, so the selected state has a
// full description of its own.
constexpr std::array<SAspect, 2> kBUTTONFOLDERLOADSWGSINGLE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDERLOADSWGSINGLE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDERLOADSWGSINGLE"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERSAVE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDERSAVE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDERSAVE"}}};
// The picture is a whole button; there is no separate icon layer as in kBUTTON_DELETE, where
// DELETE lies over BUTTONNORMAL or BUTTONSEL.
constexpr std::array<SAspect, 2> kBUTTONFOLDERDELETE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDERDELETE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDERDELETE"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERLOADSWGCOMBI{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDERLOADSWGCOMBI"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDERLOADSWGCOMBI"}}};
// kModelPicture takes the spot of a picture name in the foreground, so this table does not fix
// which picture appears there. Selection changes the background from NORMAL to SEL and leaves the
// foreground and its place alone.
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTSINGLESEL", .foreground = kModelPicture, .foregroundAt = kCentred}}};
// The 30 in the look name is the fourth number of the foreground's place. Compared with
// kBUTTONFOLDER_ICON20 the value also moves, from 1 to 20 in its fourth place number, so the two
// looks differ in two positions and not just in the icon.
constexpr std::array<SAspect, 2> kBUTTONFOLDER_ICON30{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 30, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 20, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 30, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 20, true})}}};
// Selecting shifts the contents by one along with the new background: the foreground's fourth
// place number goes from 27 to 28 and the value's from 1 to 2. The value also turns from grey 77
// to black. The two disabled aspects name FORBIDDEN as background, centred by default for
// eDisabled and at {0, 2, 2, 5, false} for eSelectedDisabled.
constexpr std::array<SAspect, 4> kBUTTONBIG{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONBIGNORMAL", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 27, false}, .value = text(rgba(77, 77, 77, 0), 2, SPlace{2, 2, 0, 1, false})},
    {.state = eDisabled, .drawMode = kKeep, .background = "FORBIDDEN"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONBIGSEL", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 28, false}, .value = text(rgba(0, 0, 0, 0), 2, SPlace{2, 2, 0, 2, false})},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}}}};
// Same folder picture as kBUTTONFOLDER_ICON30 with the foreground at 20 and the value at 1. Both
// aspects are identical, so the numbers must be changed in pairs or the contents would move on
// selection.
constexpr std::array<SAspect, 2> kBUTTONFOLDER_ICON20{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 20, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 20, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})}}};
// The foreground stays the same and the background carries the selection. The digit looks that
// follow use the same two backgrounds, so the backspace key changes in step with them.
constexpr std::array<SAspect, 2> kALPHABET_BACKSPACE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .foreground = "BACKSPACE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .foreground = "BACKSPACE"}}};
// The digit is a label with a fixed string, where a value row passes no string to text(). That is
// why every digit needs a look of its own, even though the rows are otherwise equal.
constexpr std::array<SAspect, 2> kALPHABET_1{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "1")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "1")}}};
// Apart from the string "2" this equals kALPHABET_1. The string is written once per state;
// changing it in one aspect alone would make the key show another character when selected.
constexpr std::array<SAspect, 2> kALPHABET_2{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "2")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "2")}}};
constexpr std::array<SAspect, 2> kALPHABET_3{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "3")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "3")}}};
constexpr std::array<SAspect, 2> kALPHABET_4{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "4")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "4")}}};
constexpr std::array<SAspect, 2> kALPHABET_5{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "5")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "5")}}};
constexpr std::array<SAspect, 2> kALPHABET_6{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "6")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "6")}}};
constexpr std::array<SAspect, 2> kALPHABET_7{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "7")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "7")}}};
constexpr std::array<SAspect, 2> kALPHABET_8{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "8")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "8")}}};
constexpr std::array<SAspect, 2> kALPHABET_9{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "9")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "9")}}};
// Digit 0 comes after 9, at row 100 of kLooks. Digits 1 to 9 are rows 91 to 99, so digit n is row
// 90 + n for these, but 90 + 0 is the backspace look; zero has to be treated separately.
constexpr std::array<SAspect, 2> kALPHABET_0{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "0")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "0")}}};
// Normal and selected name the same picture, as in kBUTTON_CANCEL, so the pair of confirm and
// cancel buttons shows no selection.
constexpr std::array<SAspect, 2> kBUTTON_OK{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_OK"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_OK"}}};
// Blue in both states, with the same place and text argument as kVALUE_BOLD. The repeated aspect
// keeps the value blue when selected.
constexpr std::array<SAspect, 2> kVALUE_BLUE_BOLD{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 255, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(0, 0, 255, 0), 4, SPlace{1, 0, 1, 0, true})}}};
// Selection swaps the key background, and the model picture and the value keep their places. In
// both disabled aspects the background member names FORBIDDEN, at the same place {0, 2, 2, 5,
// false}, and neither a foreground nor a value is listed; kBUTTONBIG gives that place to
// eSelectedDisabled alone.
constexpr std::array<SAspect, 4> kALPHABET_VALUE_ICON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .foreground = kModelPicture, .foregroundAt = kCentred, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = eDisabled, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .foreground = kModelPicture, .foregroundAt = kCentred, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}}}};
// Lacks the eSelectedDisabled aspect that kSCROLLDOWN has. The three listed aspects are equal in
// both, so the choice between the looks matters for a widget that is selected and disabled at
// once.
constexpr std::array<SAspect, 3> kSCROLLDOWN_2{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"}}};
// Partner of kSCROLLDOWN_2 with the same three states. In kLooks the down look comes first, rows
// 104 and 105, the reverse of kSCROLLUP_3 and kSCROLLDOWN_3.
constexpr std::array<SAspect, 3> kSCROLLUP_2{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"}}};
// The five category looks name their picture in the foreground and no background, in normal and
// selected alike. They fill rows 106 to 110 without a gap, in the order practical, decorative,
// alphabet, buttonhole, personal.
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_PRACTICAL{{{.state = eNormal, .drawMode = eFlat, .foreground = "STITCHCATEGORY_PRACTICAL"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "STITCHCATEGORY_PRACTICAL"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_DECORATIVE{{{.state = eNormal, .drawMode = eFlat, .foreground = "STITCHCATEGORY_DECORATIVE"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "STITCHCATEGORY_DECORATIVE"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_ALPHABET{{{.state = eNormal, .drawMode = eFlat, .foreground = "STITCHCATEGORY_ALPHABET"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "STITCHCATEGORY_ALPHABET"}}};
// The picture carries a category prefix and is not the MANUALBUTTONHOLE picture used by other
// looks; the two names are not interchangeable.
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_BUTTONHOLE{{{.state = eNormal, .drawMode = eFlat, .foreground = "STITCHCATEGORY_BUTTONHOLE"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "STITCHCATEGORY_BUTTONHOLE"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_PERSONAL{{{.state = eNormal, .drawMode = eFlat, .foreground = "STITCHCATEGORY_PERSONAL"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "STITCHCATEGORY_PERSONAL"}}};
// The picture belongs to the normal state; the selected aspect is listed without one.
// kTAB_DIRECTORYUP shows the same picture centred and has no selected aspect.
constexpr std::array<SAspect, 2> kTAB_DIRECTORYUP_RIGHT{{{.state = eNormal, .drawMode = eFlat, .background = "TAB_DIRECTORYUP", .backgroundAt = SPlace{2, 0, 1, 0, false}},
    {.state = eSelected, .drawMode = eFlat}}};
// Built like the category looks: one foreground picture, the same in both states. kFINDBYNUMBERSEL
// is a separate look with another picture and is not the selected form of this one.
constexpr std::array<SAspect, 2> kSELECTIONBYNUMBER{{{.state = eNormal, .drawMode = eFlat, .foreground = "SELECTIONBYNUMBER"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SELECTIONBYNUMBER"}}};
// Selection is shown by a second complete picture instead of a changed button background behind an
// icon.
constexpr std::array<SAspect, 2> kSEWCOMBI2{{{.state = eNormal, .drawMode = eFlat, .background = "SEWCOMBI2"},
    {.state = eSelected, .drawMode = eFlat, .background = "SEWCOMBI2SEL"}}};
// The small button picture is the same in both states, so the selection stays unseen. The
// kBUTTON_DELETE look, with the larger button, does change its background.
constexpr std::array<SAspect, 2> kBUTTONNORMALSMALL_DELETE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMALSMALL", .foreground = "DELETE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMALSMALL", .foreground = "DELETE"}}};
// The whole key, background and icon, is given for eNormal, and the selected aspect is empty. The
// digit keys differ in this: they keep an icon or label and change to BUTTONALPHABETSEL.
constexpr std::array<SAspect, 2> kALPHABET_UPPERLOWERCASE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .foreground = "UPPERLOWERCASE"},
    {.state = eSelected, .drawMode = eFlat}}};
// Same scheme as kALPHABET_UPPERLOWERCASE with the other case picture. As two looks, the pictures
// are exchanged by changing the look, not by the eSelected state.
constexpr std::array<SAspect, 2> kALPHABET_LOWERUPPERCASE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .foreground = "LOWERUPPERCASE"},
    {.state = eSelected, .drawMode = eFlat}}};
// The plain BUTTON scheme: the icon stays and the background goes from BUTTONNORMAL to BUTTONSEL.
// The picture name is written with a hyphen and the look name with an underscore, so neither can
// be derived from the other by simply adding a prefix.
constexpr std::array<SAspect, 2> kBUTTON_MIRRORLEFT_RIGHT{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "MIRRORLEFT-RIGHT"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "MIRRORLEFT-RIGHT"}}};
// The picture name has a hyphen here too, "MIRRORUP-DOWN". Picture names are plain strings, so a
// wrong character is not noticed by the compiler.
constexpr std::array<SAspect, 2> kBUTTON_MIRRORUP_DOWN{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "MIRRORUP-DOWN"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "MIRRORUP-DOWN"}}};
constexpr std::array<SAspect, 2> kBUTTON_LONGSTITCH{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "LONGSTITCH"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "LONGSTITCH"}}};
// Icon and value share one button, so both have places of their own: third and fourth number 2 and
// 4 for the icon, 0 and 1 for the value. They are the same in both aspects, so just the background
// changes on selection.
constexpr std::array<SAspect, 2> kBUTTON_THREADTENSION_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "THREADTENSIONICON", .foregroundAt = SPlace{1, 0, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "THREADTENSIONICON", .foregroundAt = SPlace{1, 0, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
// A third background, BUTTONALERT, is bound to ePressed, similar to the ALERT picture in kI_BIG.
// No icon is listed in any of the three states.
constexpr std::array<SAspect, 3> kBUTTON_ALERT{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL"},
    {.state = ePressed, .drawMode = eFlat, .background = "BUTTONALERT"}}};
// Selecting exchanges the icon as well as the background: SECURINGFUNCTION becomes
// SECURINGATENDFUNCTION. kBUTTON_SECURING keeps one icon and changes the background alone.
constexpr std::array<SAspect, 2> kBUTTON_SECURING_ATEND{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SECURINGATENDFUNCTION"}}};
// Three securing looks share the same normal aspect and differ in eSelected: this one changes the
// background, kBUTTON_SECURING_ATEND also changes the icon, and kBUTTON_SECURING_FIXED changes
// nothing.
constexpr std::array<SAspect, 2> kBUTTON_SECURING{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SECURINGFUNCTION"}}};
// The looks whose names end in FIXED repeat the normal aspect for eSelected, so the button keeps
// BUTTONNORMAL. Use kBUTTON_DELETE where the selection has to be visible.
constexpr std::array<SAspect, 2> kBUTTON_DELETE_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "DELETE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "DELETE"}}};
// Before selection the picture is centred and a black "x" is shown at 8. Selecting moves the
// picture to {2, 7, 1, 0, false}, gives the "x" the colour kHidden and adds a value at 0. The
// label stays listed in both states, with its second place number going from 8 to 1.
constexpr std::array<SAspect, 2> kBUTTON_PATTERNEND_X{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "PATTERNEND1-9", .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 8, 1, 0, true}, "x")},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "PATTERNEND1-9", .foregroundAt = SPlace{2, 7, 1, 0, false}, .label = text(kHidden, 3, SPlace{2, 1, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
// The "/" has the colour kHidden until the widget is selected; then it turns black and a value
// comes with it. It follows kPATTERNEND_X in this, but names no picture and uses the same place
// for label and value.
constexpr std::array<SAspect, 2> kSLASH_VALUE{{{.state = eNormal, .drawMode = eFlat, .label = text(kHidden, 3, SPlace{2, 0, 1, 0, true}, "/")},
    {.state = eSelected, .drawMode = eFlat, .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true}, "/"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
// Both aspects name BUTTONNORMAL, so a press that leaves the widget selected does not change how
// it looks. kBACK_SEWCOMBIADD has the same icon on the BACK picture.
constexpr std::array<SAspect, 2> kBUTTON_SEWCOMBIADD_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIADD"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIADD"}}};
// Two changes come with selection: the background becomes BUTTONSEL and the icon becomes
// SECURITYALERTED. kBACK_SECURITY makes the same icon change over an unchanged background.
constexpr std::array<SAspect, 2> kBUTTON_SECURITY{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SECURITY"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SECURITYALERTED"}}};
// The icon is moved off the centre with {0, 3, 2, 4, false}. kBACK_LMRICON shows the same icon
// centred, so a picture of another size does not act the same way in both.
constexpr std::array<SAspect, 2> kBUTTON_LMRICON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "LMRICON", .foregroundAt = SPlace{0, 3, 2, 4, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "LMRICON", .foregroundAt = SPlace{0, 3, 2, 4, false}}}};
// A value without any picture, at {2, 4, 0, 1, true}. kBUTTON_PRESSERFOOTPRESSURE_VALUE gives its
// value exactly the same place, so numbers in the two looks line up on widgets of equal size.
constexpr std::array<SAspect, 1> kVALUE_TOPRIGHT{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_SEWCOMBIALL{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIALL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SEWCOMBIALL"}}};
constexpr std::array<SAspect, 2> kBUTTON_BALANCE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "BALANCE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "BALANCE"}}};
// The icon's place has the closing flag true, where the default placement does not shrink. Leaving
// foregroundAt out would therefore change more than it seems, even though the icon is centred in
// either case.
constexpr std::array<SAspect, 2> kBUTTON_STITCHCOUNTER{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
// The button background without an icon. It matches the first two aspects of kBUTTON_ALERT and has
// no pressed aspect.
constexpr std::array<SAspect, 2> kBUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL"}}};
constexpr std::array<SAspect, 2> kBUTTON_SWG_PERMANENT_REVERSE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_PERMANENT_REVERSE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SWG_PERMANENT_REVERSE"}}};
// Icon and value sit on opposite sides: first place number 0 for the icon and 2 for the value,
// both with 4 as second number. Third numbers 2 and 0 separate them in the other direction too.
constexpr std::array<SAspect, 2> kBUTTON_PRESSERFOOTPRESSURE_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "PRESSERFOOTPRESSURE", .foregroundAt = SPlace{0, 4, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "PRESSERFOOTPRESSURE", .foregroundAt = SPlace{0, 4, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})}}};
// Same arrangement as kBUTTON_THREADTENSION_VALUE, but with 2 instead of 4 as the icon's fourth
// place number. The darning stitch and cutting space length looks use the 2 as well.
constexpr std::array<SAspect, 2> kBUTTON_SWG_CUTTING_SPACE_WIDTH_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_WIDTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "SWG_CUTTING_SPACE_WIDTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
// BUTTON2 at the start of a look name goes with BUTTONSEL2 as the selected background, where the
// BUTTON looks have BUTTONSEL. The normal background is BUTTONNORMAL in both families.
constexpr std::array<SAspect, 2> kBUTTON2_MANUALBUTTONHOLE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "MANUALBUTTONHOLE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "MANUALBUTTONHOLE"}}};
// Names starting with BUTTONSEL2 have that background in both states, so the button looks the same
// whether selected or not. The icon is STITCHCOUNTERAUTO here, not the STITCHCOUNTER of the two
// neighbouring counter looks.
constexpr std::array<SAspect, 2> kBUTTONSEL2_STITCHCOUNTERAUTO{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTERAUTO", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTERAUTO", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
// Equal to kBUTTON_STITCHCOUNTER in its normal aspect; the two can be told apart on screen once
// selected, by BUTTONSEL2 against BUTTONSEL.
constexpr std::array<SAspect, 2> kBUTTON2_STITCHCOUNTER{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 2> kBUTTON_RECORDING{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "RECORDING"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "RECORDING"}}};
// Differs from kBUTTON_RECORDING in one word, the selected background BUTTONSEL2. Choosing the
// wrong one of the two goes unnoticed until the widget is selected.
constexpr std::array<SAspect, 2> kBUTTON2_RECORDING{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "RECORDING"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "RECORDING"}}};
// No value is listed, yet the icon keeps the place {1, 0, 2, 2, false} of the variant with a
// value. The icon therefore stays put when a widget goes from one look to the other.
constexpr std::array<SAspect, 2> kBUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}}}};
// Unlike the FIXED look with this icon, it shows a value and changes to BUTTONSEL2 on selection.
constexpr std::array<SAspect, 2> kBUTTON2_SWG_CUTTING_SPACE_LENGTH_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
// The background is BUTTONSEL2 even in eNormal, so this button already has the selected background
// of the BUTTON2 looks before anything is selected.
constexpr std::array<SAspect, 2> kBUTTONSEL2_SWG_DARNING_STITCH_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
// Its selected aspect equals that of kBUTTONSEL2_SWG_DARNING_STITCH_VALUE. The two looks differ
// solely in the normal state, where this one has BUTTONNORMAL.
constexpr std::array<SAspect, 2> kBUTTON2_SWG_DARNING_STITCH_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
// The BACK looks share one arrangement: the BACK picture at {1, 0, 0, 0, true} and an icon in the
// foreground at the default place. This one changes the icon with the state, with the ALERT icon
// under ePressed, and repeats the background so that it is named in all three.
constexpr std::array<SAspect, 3> kBACK_I_SMALL{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL_SEL"},
    {.state = ePressed, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL_ALERT"}}};
constexpr std::array<SAspect, 2> kBUTTON_DELETE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "DELETE"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "DELETE"}}};
// A BACK look with a single eNormal aspect: its array defines no selected or disabled variant.
// Looks that need a second icon, such as kBACK_FEEDDOG, list eSelected too.
constexpr std::array<SAspect, 1> kBACK_SEWCOMBIALL{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SEWCOMBIALL"}}};
// Same pictures as kBUTTON_MIRRORLEFT_RIGHT, with the closing flag of the icon's place set to
// true. That flag is the whole reason for a second look, since the default placement does not
// shrink.
constexpr std::array<SAspect, 2> kBUTTON_MIRRORLEFT_RIGHT_2{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "MIRRORLEFT-RIGHT", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "MIRRORLEFT-RIGHT", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
// kBUTTON_PATTERNEND_X with an eDisabled aspect added. UNDODISABLED is named as the foreground
// here, whereas the other looks that use this picture name it as the background.
constexpr std::array<SAspect, 3> kBUTTON_PATTERNEND_X_UNDO{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "PATTERNEND1-9", .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 8, 1, 0, true}, "x")},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "UNDODISABLED"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .foreground = "PATTERNEND1-9", .foregroundAt = SPlace{2, 7, 1, 0, false}, .label = text(kHidden, 3, SPlace{2, 1, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
// Two pictures share the widget without a button behind them: the knob with first place number 0
// and HEIGHT with 2. The knob is the background here, but the foreground in kSW_KNOB_TOPRIGHT and
// kSW_KNOB_BOTTOM.
constexpr std::array<SAspect, 1> kSW_KNOB_HEIGHT{{{.state = eNormal, .drawMode = eFlat, .background = "SW_KNOB_SL_KNOB", .backgroundAt = SPlace{0, 0, 1, 0, false}, .foreground = "HEIGHT", .foregroundAt = SPlace{2, 0, 1, 0, false}}}};
// The selected aspect repeats the normal one, white with text argument 3, so selection does not
// show. Otherwise it is kBUTTONSL2_VALUE, including the LOCK aspect for ePressed.
constexpr std::array<SAspect, 3> kBUTTONSL2_VALUE_WHITE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
// The single aspect uses eFramed and sets a fill but no frame colour. The 135 in the name is the
// fourth argument of the colour. kFILL_WHITE, the other fill look, is drawn with eFlat instead.
constexpr std::array<SAspect, 1> kFILL_BLUE_A135{{{.state = eNormal, .drawMode = eFramed, .fill = rgba(50, 50, 255, 135)}}};
// The model picture has 35 as second place number and the value has 5, so they start at different
// distances. kBUTTONLISTCOMBISAVE uses the same numbers; changing them in one look alone would put
// the two kinds of list entry out of line.
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBI{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTCOMBINORMAL", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTCOMBISEL", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_CANCEL{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_CANCEL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_CANCEL"}}};
// The same icon that kBUTTON_LMRICON shifts with {0, 3, 2, 4, false} stays at the default place
// here.
constexpr std::array<SAspect, 1> kBACK_LMRICON{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "LMRICON"}}};
// The place is repeated for both states because the SEL picture needs it as well; without it the
// callout would be centred once selected.
constexpr std::array<SAspect, 2> kCALLOUTBOTTOM1{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTBOTTOM1", .backgroundAt = SPlace{1, 0, 0, 0, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTBOTTOM1SEL", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
// kVALUE_BOLD with a selected aspect of identical content, so the value looks the same in both
// states.
constexpr std::array<SAspect, 2> kVALUE_BOLD_SELECTABLE{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
// The value is yellow already in eNormal, the colour that kVALUE_RIGHT_A140 and similar looks keep
// for selection. Picture and value are given the same place.
constexpr std::array<SAspect, 1> kTHREADTENSIONOFFSET_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "THREADTENSIONOFFSET", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 0, 0), 3, SPlace{0, 0, 1, 0, true})}}};
// In eNormal no fill or frame colour is given, though the draw mode is eFramed in both states.
// Selecting is what brings in the white colours, so a bar of this kind needs eSelected to get
// them.
constexpr std::array<SAspect, 2> kBAR_WHITE{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 255, 0)}}};
// As kBAR_WHITE, but with a yellow frame around the white fill. kBAR_WHITE_YELLOW_PINK adds a
// pressed aspect to this pair.
constexpr std::array<SAspect, 2> kBAR_WHITE_YELLOW{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 0, 0)}}};
// The knob picture is a foreground at {2, 0, 0, 0, false}, the same in both states. The background
// is left unnamed, in contrast to kSW_KNOB, which puts the picture there.
constexpr std::array<SAspect, 2> kSW_KNOB_TOPRIGHT{{{.state = eNormal, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{2, 0, 0, 0, false}},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{2, 0, 0, 0, false}}}};
// The same two pictures as kCALLOUTRIGHT1, moved from the centre to first place number 0. The
// "left" in the look name is thus about the position and the "right" comes from the picture name.
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1_LEFT{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTRIGHT1", .backgroundAt = SPlace{0, 0, 1, 0, false}},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTRIGHT1SEL", .backgroundAt = SPlace{0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kBACK_THREADTENSIONICON{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "THREADTENSIONICON"}}};
// The background and its place are equal in both aspects; selection exchanges SECURITY for
// SECURITYALERTED and nothing else.
constexpr std::array<SAspect, 2> kBACK_SECURITY{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SECURITY"},
    {.state = eSelected, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SECURITYALERTED"}}};
constexpr std::array<SAspect, 2> kBUTTON70{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON70NORMAL"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON70SEL"}}};
// Value with text argument 3 at kCentred, while the 70 look with a value has 4 and a shrinking
// place. The two looks are not scaled copies of each other.
constexpr std::array<SAspect, 2> kBUTTON60_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON60NORMAL", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON60SEL", .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// Pairs the backgrounds of kBUTTON70 with the value settings of kVALUE_BOLD, in black for both
// states.
constexpr std::array<SAspect, 2> kBUTTON70_VALUE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON70NORMAL", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON70SEL", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
// There is no eSelected aspect: the array goes from eNormal to ePressed. Normally the picture is
// kModelPicture in the foreground; pressed names the fixed PRESSERFOOT picture in the background
// at the same place, with a value on it.
constexpr std::array<SAspect, 2> kPRESSERFOOT_PRESSED{{{.state = eNormal, .drawMode = eFlat, .foreground = kModelPicture, .foregroundAt = SPlace{2, 0, 0, 0, false}},
    {.state = ePressed, .drawMode = eFlat, .background = "PRESSERFOOT", .backgroundAt = SPlace{2, 0, 0, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 0, 0, true})}}};
constexpr std::array<SAspect, 1> kBACK_PRESSERFOOT{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PRESSERFOOT"}}};
// Pair with kVALUE_WHITE_RIGHT: the first place number, 0 here and 2 there, is the sole
// difference. Colour and text argument should be changed in both.
constexpr std::array<SAspect, 1> kVALUE_WHITE_LEFT{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(255, 255, 255, 0), 4, SPlace{0, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kVALUE_WHITE_RIGHT{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(255, 255, 255, 0), 4, SPlace{2, 0, 1, 0, true})}}};
// Fill and frame both carry 76 as fourth colour argument. Unlike in kBAR_WHITE, the selected
// aspect also has a value, in black and centred.
constexpr std::array<SAspect, 2> kBAR_WHITE_A76{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 76), .frame = rgba(255, 255, 255, 76), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// Keeps CALLOUTRIGHT1 when selected. kCALLOUTRIGHT1 has the SEL picture instead, and
// kCALLOUTRIGHT1_LEFT has it too but at another place.
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTRIGHT1"},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTRIGHT1"}}};
// The five-state form of the arrow. The ePressed aspect names no picture, so this array gives the
// arrow picture to the other four states and not to the pressed one.
constexpr std::array<SAspect, 5> kSCROLLUP_3{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLUPENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
// Same five states as kSCROLLUP_3, so a pair of arrows using both looks reacts alike to being
// disabled or pressed.
constexpr std::array<SAspect, 5> kSCROLLDOWN_3{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLDOWNENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
// Selecting exchanges the icon for SWG_DARNING_STITCH while BACK stays as it is. The look name
// mentions the unselected icon alone.
constexpr std::array<SAspect, 2> kBACK_SWG_CUTTING_SPACE_LENGTH{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_CUTTING_SPACE_LENGTH"},
    {.state = eSelected, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_DARNING_STITCH"}}};
constexpr std::array<SAspect, 1> kBACK_SWG_CUTTING_SPACE_WIDTH{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_CUTTING_SPACE_WIDTH"}}};
// kSCROLLRIGHT with an empty ePressed aspect added, in the same way as kSCROLLUP_3 extends
// kSCROLLUP.
constexpr std::array<SAspect, 5> kSCROLLRIGHT_2{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLRIGHTENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
// Matches kSCROLLRIGHT_2 state by state. In kLooks both carry the suffix 2 although they have five
// states, like the up and down looks with suffix 3.
constexpr std::array<SAspect, 5> kSCROLLLEFT_2{{{.state = eNormal, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SCROLLLEFTENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = ePressed, .drawMode = eFlat}}};
// The button picture appears with selection: in eNormal the value stands alone. Both disabled
// aspects name UNDODISABLED and no value of their own, each with kKeep as the draw mode.
constexpr std::array<SAspect, 4> kRESETVALUE{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONRESETVALUE", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED"}}};
// KNOBSTITCHWIDTH is the icon on BACK here; in the look that bears its name the same picture is
// the background and has no BACK behind it.
constexpr std::array<SAspect, 1> kBACK_KNOBSTITCHWIDTH{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "KNOBSTITCHWIDTH"}}};
// LOCK is named in the pressed state alone and as the foreground. kLOCK_PRESSED_2 lists the same
// states with LOCK as the background, so the two differ in the layer and not in the picture.
constexpr std::array<SAspect, 2> kLOCK_PRESSED{{{.state = eNormal, .drawMode = eFlat},
    {.state = ePressed, .drawMode = eFlat, .foreground = "LOCK"}}};
// Three colour schemes in one bar: none in eNormal, white with a yellow frame when selected, pink
// (255, 128, 128) when pressed. The pressed aspect has no frame colour but brings a centred value
// in black.
constexpr std::array<SAspect, 3> kBAR_WHITE_YELLOW_PINK{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 0, 0)},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// Differs from kBAR_WHITE_YELLOW_PINK in the selected frame, white instead of yellow. A white
// frame around a white fill leaves no visible edge between the two.
constexpr std::array<SAspect, 3> kBAR_WHITE_PINK{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 255, 0)},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// All three states are listed and empty. It extends kPLAIN_SELECTABLE by ePressed, so a pressable
// widget can use it without any change of appearance coming from the table.
constexpr std::array<SAspect, 3> kPLAIN_PRESSABLE{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat},
    {.state = ePressed, .drawMode = eFlat}}};
// The reverse of kLOCK_PRESSED: the picture is named for eNormal and the pressed aspect is empty.
// With the two looks on neighbouring widgets in the same state, one names a picture just when the
// other does not.
constexpr std::array<SAspect, 2> kKNOBSTITCHWIDTH{{{.state = eNormal, .drawMode = eFlat, .background = "KNOBSTITCHWIDTH"},
    {.state = ePressed, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kBACK_KNOBSTITCHLENGTH{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "KNOBSTITCHLENGTH"}}};
// The background is free to hold LOCK because the normal aspect names nothing. Its foreground
// counterpart is kLOCK_PRESSED; the two are separate ELook entries and are not found under each
// other's name.
constexpr std::array<SAspect, 2> kLOCK_PRESSED_2{{{.state = eNormal, .drawMode = eFlat},
    {.state = ePressed, .drawMode = eFlat, .background = "LOCK"}}};
// Same two states as kKNOBSTITCHWIDTH, with the length picture. Neither of them lists eSelected.
constexpr std::array<SAspect, 2> kKNOBSTITCHLENGTH{{{.state = eNormal, .drawMode = eFlat, .background = "KNOBSTITCHLENGTH"},
    {.state = ePressed, .drawMode = eFlat}}};
// The base form of the right callout: centred by default, with its own picture when selected. The
// LEFT variant changes the place and the FIXED variant drops the SEL picture.
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTRIGHT1"},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTRIGHT1SEL"}}};
// The BUTTONSEL background appears on selection at {1, 0, 0, 0, false}, while the value stays
// where it is. Of the two disabled states it lists eSelectedDisabled alone, so UNDODISABLED is
// bound to a widget that is selected as well as disabled.
constexpr std::array<SAspect, 3> kVALUE_BOLD_BUTTONSEL{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED"}}};
// One eNormal aspect with third place number 2, where kSW_KNOB_TOPRIGHT has 0 there and 2 as its
// first number. The picture is the same.
constexpr std::array<SAspect, 1> kSW_KNOB_BOTTOM{{{.state = eNormal, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{1, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 1> kBACK_BALANCE{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "BALANCE"}}};
// Repeats BUTTONNORMAL and the icon for eSelected, so a selected widget with this look cannot be
// told from an unselected one.
constexpr std::array<SAspect, 2> kBUTTON_SECURING_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"}}};
// Behaves like the FIXED looks although its name does not say so: both aspects are the same, with
// BUTTONNORMAL behind the icon. The closing flag of the icon's place is true, unlike the default
// placement.
constexpr std::array<SAspect, 2> kBUTTON_SUBDIVISION{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SUBDIVISION", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SUBDIVISION", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
// Same structure as kBUTTON_SUBDIVISION; the icon names differ by their last letters, SUBDIVIDER
// against SUBDIVISION, and are easily confused when editing.
constexpr std::array<SAspect, 2> kBUTTON_SUBDIVIDER{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SUBDIVIDER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "SUBDIVIDER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 1> kBACK_SEWCOMBIADD{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SEWCOMBIADD"}}};
// Selection swaps FEEDDOGDOWN for FEEDDOGUP, so the unselected state is the one with the down
// picture. That agrees with kFEEDDOGDOWN, which also ties the down picture to eNormal.
constexpr std::array<SAspect, 2> kBACK_FEEDDOG{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "FEEDDOGDOWN"},
    {.state = eSelected, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "FEEDDOGUP"}}};
constexpr std::array<SAspect, 1> kBACK_PRESSERFOOTPRESSURE{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PRESSERFOOTPRESSURE"}}};
// Matches kCALLOUTRIGHT1 with the left pictures: centred, and with a SEL picture for the selected
// state.
constexpr std::array<SAspect, 2> kCALLOUTLEFT1{{{.state = eNormal, .drawMode = eFlat, .background = "CALLOUTLEFT1"},
    {.state = eSelected, .drawMode = eFlat, .background = "CALLOUTLEFT1SEL"}}};
// Foreground and value have the places of kBUTTONLISTCOMBI, 35 and 5 as second numbers, so
// contents line up between the two entry types. The background is the SAVE picture in both states.
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBISAVE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTCOMBISAVE", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTCOMBISAVE", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})}}};
// The normal aspect shows the shadow picture, centred by default. The selected one names
// BUTTONLISTCOMBISAVE, the ordinary entry picture, at the all-zero place, so both picture and
// position change.
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBISAVESHADOW{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTCOMBISAVESHADOW"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTCOMBISAVE", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
// Empty until selected. The picture is "OK", not the "BUTTON_OK" of kBUTTON_OK, so the two looks
// do not depend on the same picture name.
constexpr std::array<SAspect, 2> kOK_SELECTED{{{.state = eNormal, .drawMode = eFlat},
    {.state = eSelected, .drawMode = eFlat, .background = "OK"}}};
// Selecting changes neither background nor foreground. kBUTTONLISTSINGLE, with the same centred
// model picture, does switch its background.
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLESAVE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTSINGLESAVE", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTSINGLESAVE", .foreground = kModelPicture, .foregroundAt = kCentred}}};
// Arranged differently from the combi shadow: here the shadow has the all-zero place in eNormal
// and the selected aspect is empty, whereas the combi shadow is centred and gives way to another
// picture.
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLESAVESHADOW{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTSINGLESAVESHADOW", .backgroundAt = SPlace{0, 0, 0, 0, false}},
    {.state = eSelected, .drawMode = eFlat}}};
// kBUTTONLISTSINGLE without the SEL background, so a selected entry keeps BUTTONLISTSINGLENORMAL.
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLE_2{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kBACK_PATTERNELONGATION{{{.state = eNormal, .drawMode = eFlat, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PATTERNELONGATION"}}};
// Unit and number are separate texts: the "mm" label has third place number 2 and the value has 0,
// each with 2 as the fourth, which keeps them apart in one widget. Selecting adds BUTTONSEL behind
// them. The disabled aspects list neither text, just UNDODISABLED as background.
constexpr std::array<SAspect, 4> kMM_VALUE{{{.state = eNormal, .drawMode = eFlat, .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "mm"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "mm"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED"}}};
// The "%" sits exactly where kMM_VALUE has its "mm", and the states are the same, but no value is
// listed. A number does not appear through this look alone.
constexpr std::array<SAspect, 4> kPERCENT_LABEL{{{.state = eNormal, .drawMode = eFlat, .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "%")},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "%")},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED"}}};
// The place {1, 0, 0, 2, true} is the one used for the value in kMM_VALUE, so a number in this
// look and one beside "mm" sit alike in widgets of equal size.
constexpr std::array<SAspect, 1> kVALUE_TOP{{{.state = eNormal, .drawMode = eFlat, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})}}};
// Same icon as kBACK_PATTERNELONGATION, on a button that keeps BUTTONNORMAL when selected.
constexpr std::array<SAspect, 2> kBUTTON_PATTERNELONGATION_FIXED{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "PATTERNELONGATION"},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .foreground = "PATTERNELONGATION"}}};
// Third look with the pink pressed aspect; the three differ in the frame of the selected bar,
// which is grey (223, 223, 223) here. The pressed aspects are identical, so a new pink or value
// setting belongs in all three.
constexpr std::array<SAspect, 3> kBAR_WHITE_GREY223_PINK{{{.state = eNormal, .drawMode = eFramed},
    {.state = eSelected, .drawMode = eFramed, .fill = rgba(255, 255, 255, 0), .frame = rgba(223, 223, 223, 0)},
    {.state = ePressed, .drawMode = eFramed, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
// The hourglass on the foreground layer, with no background named. kHOURGLASS_SMALL puts the same
// picture on the background layer, which matters where a widget draws something in the other
// layer.
constexpr std::array<SAspect, 1> kHOURGLASS_SMALL_FG{{{.state = eNormal, .drawMode = eFlat, .foreground = "HOURGLASS_SMALL"}}};
// White fill with draw mode eFlat and no frame colour. It has no selected aspect, unlike the white
// BAR looks, which keep their fill for that state.
constexpr std::array<SAspect, 1> kFILL_WHITE{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(255, 255, 255, 0)}}};
// The four states of the scroll arrows with page pictures: ENABLED or DISABLED follows from the
// disabled states, and selection changes nothing.
constexpr std::array<SAspect, 4> kNEXT_PAGE{{{.state = eNormal, .drawMode = eFlat, .foreground = "NEXT_PAGE_ENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "NEXT_PAGE_DISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "NEXT_PAGE_ENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "NEXT_PAGE_DISABLED"}}};
// Must list the same states as kNEXT_PAGE if both page buttons are to grey out in the same way; at
// present the two arrays match state by state.
constexpr std::array<SAspect, 4> kPREVIOUS_PAGE{{{.state = eNormal, .drawMode = eFlat, .foreground = "PREVIOUS_PAGE_ENABLED"},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "PREVIOUS_PAGE_DISABLED"},
    {.state = eSelected, .drawMode = eFlat, .foreground = "PREVIOUS_PAGE_ENABLED"},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "PREVIOUS_PAGE_DISABLED"}}};
// Background and hourglass in one aspect, so a single widget names both pictures. This is the last
// row of kLooks: a look added after it needs a matching ELook value at the end and a larger
// kLookCount, because a surplus row does not compile.
constexpr std::array<SAspect, 1> kSWGBACKGROUND_HOURGLASS{{{.state = eNormal, .drawMode = eFlat, .background = "SWGBACKGROUND", .foreground = "HOURGLASS_SMALL"}}};
// clang-format on

const std::array<SLook, kLookCount> kLooks{{
    {"SWGBACKGROUND", kSWGBACKGROUND, sewingPicture},
    {"QUICKREVERSEREQUESTED1", kQUICKREVERSEREQUESTED1, sewingPicture},
    {"QUICKREVERSEREQUESTED2", kQUICKREVERSEREQUESTED2, sewingPicture},
    {"FABRIC_FUSS_SINGLE_5MM", kFABRIC_FUSS_SINGLE_5MM, sewingPicture},
    {"FABRIC_FUSS_SINGLE_9MM", kFABRIC_FUSS_SINGLE_9MM, sewingPicture},
    {"MANUALBUTTONHOLE", kMANUALBUTTONHOLE, sewingPicture},
    {"RECORDING", kRECORDING, sewingPicture},
    {"STITCHCOUNTER", kSTITCHCOUNTER, sewingPicture},
    {"FINDBYNUMBERSEL", kFINDBYNUMBERSEL, sewingPicture},
    {"SEWTAB1", kSEWTAB1, sewingPicture},
    {"TAB_DIRECTORYUP", kTAB_DIRECTORYUP, sewingPicture},
    {"SEWTAB2", kSEWTAB2, sewingPicture},
    {"SEWTAB3", kSEWTAB3, sewingPicture},
    {"SEWTAB4", kSEWTAB4, sewingPicture},
    {"SEWTAB5", kSEWTAB5, sewingPicture},
    {"SEWTAB6", kSEWTAB6, sewingPicture},
    {"SEWIDIALOG", kSEWIDIALOG, sewingPicture},
    {"PATTERNSIZE12", kPATTERNSIZE12, sewingPicture},
    {"PATTERNSIZE22", kPATTERNSIZE22, sewingPicture},
    {"PATTERNSIZE13", kPATTERNSIZE13, sewingPicture},
    {"PATTERNSIZE23", kPATTERNSIZE23, sewingPicture},
    {"PATTERNSIZE33", kPATTERNSIZE33, sewingPicture},
    {"RADIO_ON", kRADIO_ON, sewingPicture},
    {"RADIO_OFF", kRADIO_OFF, sewingPicture},
    {"DELETE", kDELETE, sewingPicture},
    {"LMR_SLIDER", kLMR_SLIDER, sewingPicture},
    {"SLIDER_INDICATOR_TRANSPARENT", kSLIDER_INDICATOR_TRANSPARENT, sewingPicture},
    {"SLIDER_THREADTENSION", kSLIDER_THREADTENSION, sewingPicture},
    {"THREAD_TENSION_CARD8", kTHREAD_TENSION_CARD8, sewingPicture},
    {"THREAD_TENSION_CARD7", kTHREAD_TENSION_CARD7, sewingPicture},
    {"THREAD_TENSION_CARD6", kTHREAD_TENSION_CARD6, sewingPicture},
    {"THREAD_TENSION_CARD5", kTHREAD_TENSION_CARD5, sewingPicture},
    {"THREAD_TENSION_CARD4", kTHREAD_TENSION_CARD4, sewingPicture},
    {"THREAD_TENSION_CARD3", kTHREAD_TENSION_CARD3, sewingPicture},
    {"THREAD_TENSION_CARD2", kTHREAD_TENSION_CARD2, sewingPicture},
    {"THREAD_TENSION_CARD1", kTHREAD_TENSION_CARD1, sewingPicture},
    {"ATTACHFOOTARROW", kATTACHFOOTARROW, sewingPicture},
    {"SW_KNOB", kSW_KNOB, sewingPicture},
    {"BUTTONHOLE_LENGTH", kBUTTONHOLE_LENGTH, sewingPicture},
    {"LMSBUTTON", kLMSBUTTON, sewingPicture},
    {"SLIDERV", kSLIDERV, sewingPicture},
    {"BUTTONHOLE_WIDTH", kBUTTONHOLE_WIDTH, sewingPicture},
    {"SW_SLIDER5", kSW_SLIDER5, sewingPicture},
    {"SW_SLIDER9", kSW_SLIDER9, sewingPicture},
    {"SL_SLIDER", kSL_SLIDER, sewingPicture},
    {"BALANCEBACKGROUND", kBALANCEBACKGROUND, sewingPicture},
    {"FEEDDOGBUTTON", kFEEDDOGBUTTON, sewingPicture},
    {"PRESSERFOOTPRESSURESCALE", kPRESSERFOOTPRESSURESCALE, sewingPicture},
    {"PRESSERFOOTPRESSURE_INFO", kPRESSERFOOTPRESSURE_INFO, sewingPicture},
    {"STORE", kSTORE, sewingPicture},
    {"HOURGLASS_SMALL", kHOURGLASS_SMALL, sewingPicture},
    {"PATTERNDENSITY", kPATTERNDENSITY, sewingPicture},
    {"SLIDER_INDICATOR", kSLIDER_INDICATOR, sewingPicture},
    {"PLAIN", kPLAIN, sewingPicture},
    {"BUTTONSL2_VALUE", kBUTTONSL2_VALUE, sewingPicture},
    {"PATTERNEND_X", kPATTERNEND_X, sewingPicture},
    {"STITCHLENGTHICON_VALUE", kSTITCHLENGTHICON_VALUE, sewingPicture},
    {"FRAME_GREY98", kFRAME_GREY98, sewingPicture},
    {"PLAIN_SELECTABLE", kPLAIN_SELECTABLE, sewingPicture},
    {"VALUE_RIGHT_A140", kVALUE_RIGHT_A140, sewingPicture},
    {"LMRICON_PRESSED", kLMRICON_PRESSED, sewingPicture},
    {"BUTTONSW2_VALUE", kBUTTONSW2_VALUE, sewingPicture},
    {"FEEDDOGDOWN", kFEEDDOGDOWN, sewingPicture},
    {"PATTERNBEGINBIG_VALUE", kPATTERNBEGINBIG_VALUE, sewingPicture},
    {"PATTERN_END_SELECTED", kPATTERN_END_SELECTED, sewingPicture},
    {"NEEDLEDOWN_UP", kNEEDLEDOWN_UP, sewingPicture},
    {"VALUE_RIGHT_A153", kVALUE_RIGHT_A153, sewingPicture},
    {"VALUE_BOLD", kVALUE_BOLD, sewingPicture},
    {"SCROLLRIGHT", kSCROLLRIGHT, sewingPicture},
    {"VALUE_RIGHT_A127", kVALUE_RIGHT_A127, sewingPicture},
    {"SCROLLLEFT", kSCROLLLEFT, sewingPicture},
    {"BUTTONSLAUTO_VALUE", kBUTTONSLAUTO_VALUE, sewingPicture},
    {"BUTTONSLAUTO123_VALUE", kBUTTONSLAUTO123_VALUE, sewingPicture},
    {"TAPERING_LENGTH_VALUE", kTAPERING_LENGTH_VALUE, sewingPicture},
    {"SCROLLUPTOP_VALUE", kSCROLLUPTOP_VALUE, sewingPicture},
    {"SCROLLUP", kSCROLLUP, sewingPicture},
    {"SCROLLDOWNBOTTOM", kSCROLLDOWNBOTTOM, sewingPicture},
    {"SCROLLDOWN", kSCROLLDOWN, sewingPicture},
    {"PRESSERFOOT_SMALL_VALUE", kPRESSERFOOT_SMALL_VALUE, sewingPicture},
    {"STITCHLENGTHICON_VALUE_LEFT", kSTITCHLENGTHICON_VALUE_LEFT, sewingPicture},
    {"STITCHINFOCOMBI", kSTITCHINFOCOMBI, sewingPicture},
    {"I_BIG", kI_BIG, sewingPicture},
    {"BUTTONFOLDERLOADSWGSINGLE", kBUTTONFOLDERLOADSWGSINGLE, sewingPicture},
    {"BUTTONFOLDERSAVE", kBUTTONFOLDERSAVE, sewingPicture},
    {"BUTTONFOLDERDELETE", kBUTTONFOLDERDELETE, sewingPicture},
    {"BUTTONFOLDERLOADSWGCOMBI", kBUTTONFOLDERLOADSWGCOMBI, sewingPicture},
    {"BUTTONLISTSINGLE", kBUTTONLISTSINGLE, sewingPicture},
    {"BUTTONFOLDER_ICON30", kBUTTONFOLDER_ICON30, sewingPicture},
    {"BUTTONBIG", kBUTTONBIG, sewingPicture},
    {"BUTTONFOLDER_ICON20", kBUTTONFOLDER_ICON20, sewingPicture},
    {"ALPHABET_BACKSPACE", kALPHABET_BACKSPACE, sewingPicture},
    {"ALPHABET_1", kALPHABET_1, sewingPicture},
    {"ALPHABET_2", kALPHABET_2, sewingPicture},
    {"ALPHABET_3", kALPHABET_3, sewingPicture},
    {"ALPHABET_4", kALPHABET_4, sewingPicture},
    {"ALPHABET_5", kALPHABET_5, sewingPicture},
    {"ALPHABET_6", kALPHABET_6, sewingPicture},
    {"ALPHABET_7", kALPHABET_7, sewingPicture},
    {"ALPHABET_8", kALPHABET_8, sewingPicture},
    {"ALPHABET_9", kALPHABET_9, sewingPicture},
    {"ALPHABET_0", kALPHABET_0, sewingPicture},
    {"BUTTON_OK", kBUTTON_OK, sewingPicture},
    {"VALUE_BLUE_BOLD", kVALUE_BLUE_BOLD, sewingPicture},
    {"ALPHABET_VALUE_ICON", kALPHABET_VALUE_ICON, sewingPicture},
    {"SCROLLDOWN_2", kSCROLLDOWN_2, sewingPicture},
    {"SCROLLUP_2", kSCROLLUP_2, sewingPicture},
    {"STITCHCATEGORY_PRACTICAL", kSTITCHCATEGORY_PRACTICAL, sewingPicture},
    {"STITCHCATEGORY_DECORATIVE", kSTITCHCATEGORY_DECORATIVE, sewingPicture},
    {"STITCHCATEGORY_ALPHABET", kSTITCHCATEGORY_ALPHABET, sewingPicture},
    {"STITCHCATEGORY_BUTTONHOLE", kSTITCHCATEGORY_BUTTONHOLE, sewingPicture},
    {"STITCHCATEGORY_PERSONAL", kSTITCHCATEGORY_PERSONAL, sewingPicture},
    {"TAB_DIRECTORYUP_RIGHT", kTAB_DIRECTORYUP_RIGHT, sewingPicture},
    {"SELECTIONBYNUMBER", kSELECTIONBYNUMBER, sewingPicture},
    {"SEWCOMBI2", kSEWCOMBI2, sewingPicture},
    {"BUTTONNORMALSMALL_DELETE", kBUTTONNORMALSMALL_DELETE, sewingPicture},
    {"ALPHABET_UPPERLOWERCASE", kALPHABET_UPPERLOWERCASE, sewingPicture},
    {"ALPHABET_LOWERUPPERCASE", kALPHABET_LOWERUPPERCASE, sewingPicture},
    {"BUTTON_MIRRORLEFT_RIGHT", kBUTTON_MIRRORLEFT_RIGHT, sewingPicture},
    {"BUTTON_MIRRORUP_DOWN", kBUTTON_MIRRORUP_DOWN, sewingPicture},
    {"BUTTON_LONGSTITCH", kBUTTON_LONGSTITCH, sewingPicture},
    {"BUTTON_THREADTENSION_VALUE", kBUTTON_THREADTENSION_VALUE, sewingPicture},
    {"BUTTON_ALERT", kBUTTON_ALERT, sewingPicture},
    {"BUTTON_SECURING_ATEND", kBUTTON_SECURING_ATEND, sewingPicture},
    {"BUTTON_SECURING", kBUTTON_SECURING, sewingPicture},
    {"BUTTON_DELETE_FIXED", kBUTTON_DELETE_FIXED, sewingPicture},
    {"BUTTON_PATTERNEND_X", kBUTTON_PATTERNEND_X, sewingPicture},
    {"SLASH_VALUE", kSLASH_VALUE, sewingPicture},
    {"BUTTON_SEWCOMBIADD_FIXED", kBUTTON_SEWCOMBIADD_FIXED, sewingPicture},
    {"BUTTON_SECURITY", kBUTTON_SECURITY, sewingPicture},
    {"BUTTON_LMRICON", kBUTTON_LMRICON, sewingPicture},
    {"VALUE_TOPRIGHT", kVALUE_TOPRIGHT, sewingPicture},
    {"BUTTON_SEWCOMBIALL", kBUTTON_SEWCOMBIALL, sewingPicture},
    {"BUTTON_BALANCE", kBUTTON_BALANCE, sewingPicture},
    {"BUTTON_STITCHCOUNTER", kBUTTON_STITCHCOUNTER, sewingPicture},
    {"BUTTON", kBUTTON, sewingPicture},
    {"BUTTON_SWG_PERMANENT_REVERSE", kBUTTON_SWG_PERMANENT_REVERSE, sewingPicture},
    {"BUTTON_PRESSERFOOTPRESSURE_VALUE", kBUTTON_PRESSERFOOTPRESSURE_VALUE, sewingPicture},
    {"BUTTON_SWG_CUTTING_SPACE_WIDTH_VALUE", kBUTTON_SWG_CUTTING_SPACE_WIDTH_VALUE, sewingPicture},
    {"BUTTON2_MANUALBUTTONHOLE", kBUTTON2_MANUALBUTTONHOLE, sewingPicture},
    {"BUTTONSEL2_STITCHCOUNTERAUTO", kBUTTONSEL2_STITCHCOUNTERAUTO, sewingPicture},
    {"BUTTON2_STITCHCOUNTER", kBUTTON2_STITCHCOUNTER, sewingPicture},
    {"BUTTON_RECORDING", kBUTTON_RECORDING, sewingPicture},
    {"BUTTON2_RECORDING", kBUTTON2_RECORDING, sewingPicture},
    {"BUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED", kBUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED, sewingPicture},
    {"BUTTON2_SWG_CUTTING_SPACE_LENGTH_VALUE", kBUTTON2_SWG_CUTTING_SPACE_LENGTH_VALUE, sewingPicture},
    {"BUTTONSEL2_SWG_DARNING_STITCH_VALUE", kBUTTONSEL2_SWG_DARNING_STITCH_VALUE, sewingPicture},
    {"BUTTON2_SWG_DARNING_STITCH_VALUE", kBUTTON2_SWG_DARNING_STITCH_VALUE, sewingPicture},
    {"BACK_I_SMALL", kBACK_I_SMALL, sewingPicture},
    {"BUTTON_DELETE", kBUTTON_DELETE, sewingPicture},
    {"BACK_SEWCOMBIALL", kBACK_SEWCOMBIALL, sewingPicture},
    {"BUTTON_MIRRORLEFT_RIGHT_2", kBUTTON_MIRRORLEFT_RIGHT_2, sewingPicture},
    {"BUTTON_PATTERNEND_X_UNDO", kBUTTON_PATTERNEND_X_UNDO, sewingPicture},
    {"SW_KNOB_HEIGHT", kSW_KNOB_HEIGHT, sewingPicture},
    {"BUTTONSL2_VALUE_WHITE", kBUTTONSL2_VALUE_WHITE, sewingPicture},
    {"FILL_BLUE_A135", kFILL_BLUE_A135, sewingPicture},
    {"BUTTONLISTCOMBI", kBUTTONLISTCOMBI, sewingPicture},
    {"BUTTON_CANCEL", kBUTTON_CANCEL, sewingPicture},
    {"BACK_LMRICON", kBACK_LMRICON, sewingPicture},
    {"CALLOUTBOTTOM1", kCALLOUTBOTTOM1, sewingPicture},
    {"VALUE_BOLD_SELECTABLE", kVALUE_BOLD_SELECTABLE, sewingPicture},
    {"THREADTENSIONOFFSET_VALUE", kTHREADTENSIONOFFSET_VALUE, sewingPicture},
    {"BAR_WHITE", kBAR_WHITE, sewingPicture},
    {"BAR_WHITE_YELLOW", kBAR_WHITE_YELLOW, sewingPicture},
    {"SW_KNOB_TOPRIGHT", kSW_KNOB_TOPRIGHT, sewingPicture},
    {"CALLOUTRIGHT1_LEFT", kCALLOUTRIGHT1_LEFT, sewingPicture},
    {"BACK_THREADTENSIONICON", kBACK_THREADTENSIONICON, sewingPicture},
    {"BACK_SECURITY", kBACK_SECURITY, sewingPicture},
    {"BUTTON70", kBUTTON70, sewingPicture},
    {"BUTTON60_VALUE", kBUTTON60_VALUE, sewingPicture},
    {"BUTTON70_VALUE", kBUTTON70_VALUE, sewingPicture},
    {"PRESSERFOOT_PRESSED", kPRESSERFOOT_PRESSED, sewingPicture},
    {"BACK_PRESSERFOOT", kBACK_PRESSERFOOT, sewingPicture},
    {"VALUE_WHITE_LEFT", kVALUE_WHITE_LEFT, sewingPicture},
    {"VALUE_WHITE_RIGHT", kVALUE_WHITE_RIGHT, sewingPicture},
    {"BAR_WHITE_A76", kBAR_WHITE_A76, sewingPicture},
    {"CALLOUTRIGHT1_FIXED", kCALLOUTRIGHT1_FIXED, sewingPicture},
    {"SCROLLUP_3", kSCROLLUP_3, sewingPicture},
    {"SCROLLDOWN_3", kSCROLLDOWN_3, sewingPicture},
    {"BACK_SWG_CUTTING_SPACE_LENGTH", kBACK_SWG_CUTTING_SPACE_LENGTH, sewingPicture},
    {"BACK_SWG_CUTTING_SPACE_WIDTH", kBACK_SWG_CUTTING_SPACE_WIDTH, sewingPicture},
    {"SCROLLRIGHT_2", kSCROLLRIGHT_2, sewingPicture},
    {"SCROLLLEFT_2", kSCROLLLEFT_2, sewingPicture},
    {"RESETVALUE", kRESETVALUE, sewingPicture},
    {"BACK_KNOBSTITCHWIDTH", kBACK_KNOBSTITCHWIDTH, sewingPicture},
    {"LOCK_PRESSED", kLOCK_PRESSED, sewingPicture},
    {"BAR_WHITE_YELLOW_PINK", kBAR_WHITE_YELLOW_PINK, sewingPicture},
    {"BAR_WHITE_PINK", kBAR_WHITE_PINK, sewingPicture},
    {"PLAIN_PRESSABLE", kPLAIN_PRESSABLE, sewingPicture},
    {"KNOBSTITCHWIDTH", kKNOBSTITCHWIDTH, sewingPicture},
    {"BACK_KNOBSTITCHLENGTH", kBACK_KNOBSTITCHLENGTH, sewingPicture},
    {"LOCK_PRESSED_2", kLOCK_PRESSED_2, sewingPicture},
    {"KNOBSTITCHLENGTH", kKNOBSTITCHLENGTH, sewingPicture},
    {"CALLOUTRIGHT1", kCALLOUTRIGHT1, sewingPicture},
    {"VALUE_BOLD_BUTTONSEL", kVALUE_BOLD_BUTTONSEL, sewingPicture},
    {"SW_KNOB_BOTTOM", kSW_KNOB_BOTTOM, sewingPicture},
    {"BACK_BALANCE", kBACK_BALANCE, sewingPicture},
    {"BUTTON_SECURING_FIXED", kBUTTON_SECURING_FIXED, sewingPicture},
    {"BUTTON_SUBDIVISION", kBUTTON_SUBDIVISION, sewingPicture},
    {"BUTTON_SUBDIVIDER", kBUTTON_SUBDIVIDER, sewingPicture},
    {"BACK_SEWCOMBIADD", kBACK_SEWCOMBIADD, sewingPicture},
    {"BACK_FEEDDOG", kBACK_FEEDDOG, sewingPicture},
    {"BACK_PRESSERFOOTPRESSURE", kBACK_PRESSERFOOTPRESSURE, sewingPicture},
    {"CALLOUTLEFT1", kCALLOUTLEFT1, sewingPicture},
    {"BUTTONLISTCOMBISAVE", kBUTTONLISTCOMBISAVE, sewingPicture},
    {"BUTTONLISTCOMBISAVESHADOW", kBUTTONLISTCOMBISAVESHADOW, sewingPicture},
    {"OK_SELECTED", kOK_SELECTED, sewingPicture},
    {"BUTTONLISTSINGLESAVE", kBUTTONLISTSINGLESAVE, sewingPicture},
    {"BUTTONLISTSINGLESAVESHADOW", kBUTTONLISTSINGLESAVESHADOW, sewingPicture},
    {"BUTTONLISTSINGLE_2", kBUTTONLISTSINGLE_2, sewingPicture},
    {"BACK_PATTERNELONGATION", kBACK_PATTERNELONGATION, sewingPicture},
    {"MM_VALUE", kMM_VALUE, sewingPicture},
    {"PERCENT_LABEL", kPERCENT_LABEL, sewingPicture},
    {"VALUE_TOP", kVALUE_TOP, sewingPicture},
    {"BUTTON_PATTERNELONGATION_FIXED", kBUTTON_PATTERNELONGATION_FIXED, sewingPicture},
    {"BAR_WHITE_GREY223_PINK", kBAR_WHITE_GREY223_PINK, sewingPicture},
    {"HOURGLASS_SMALL_FG", kHOURGLASS_SMALL_FG, sewingPicture},
    {"FILL_WHITE", kFILL_WHITE, sewingPicture},
    {"NEXT_PAGE", kNEXT_PAGE, sewingPicture},
    {"PREVIOUS_PAGE", kPREVIOUS_PAGE, sewingPicture},
    {"SWGBACKGROUND_HOURGLASS", kSWGBACKGROUND_HOURGLASS, sewingPicture},
}};

}  // namespace

// Turns the enum value into a table position without any search: value 0 gives the row
// "SWGBACKGROUND" and value 9 gives "SEWTAB1". The value must be below kLookCount, since
// operator[] does no range check. Inserting or moving a row without the same change in ELook makes
// every later value return a neighbouring look. The reference points into the constant table, so
// it can be kept.
const builder::SLook& sewingLook(ELook look) { return kLooks[static_cast<std::size_t>(look)]; }

// The array converts to a span over all kLookCount rows in ELook order, so the position in the
// span can be cast back to the ELook value. The span refers to the table itself and copies
// nothing.
std::span<const builder::SLook> sewingLooks() { return kLooks; }

// Looks are compared by their exact name, including upper and lower case: "BUTTON" finds the plain
// button and not "BUTTON_OK". The result is a pointer to the row in kLooks, or nullptr if no name
// matches, so callers must test it before use. It stays valid because the table has static
// storage.
const builder::SLook* findSewingLook(std::string_view name) {
  // A linear search from the first row, so the cost grows with the position in the table and the
  // first match would win if a name occurred twice. Declaring the result as const auto* relies on
  // the iterators of std::array being plain pointers, which also lets the next line return it
  // directly.
  const auto* found = std::find_if(kLooks.begin(), kLooks.end(), [name](const SLook& l) { return name == l.name; });
  // The end pointer is not a row, so it is turned into nullptr here instead of being passed on.
  // For a match, the distance of the pointer from the first row is the ELook value of the look.
  return found != kLooks.end() ? found : nullptr;
}

}  // namespace UICMirel1::sewing
