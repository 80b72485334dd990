#include "ui/windows/sewing/sewing_looks.h"

#include <algorithm>
#include <array>

#include "ui/windows/sewing/sewing_pictures.h"

namespace UICMirel1::sewing {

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
constexpr std::array<SAspect, 1> kSWGBACKGROUND{{{.state = 0, .drawMode = 1, .background = "SWGBACKGROUND"}}};
constexpr std::array<SAspect, 1> kQUICKREVERSEREQUESTED1{{{.state = 0, .drawMode = 1, .background = "QUICKREVERSEREQUESTED1"}}};
constexpr std::array<SAspect, 1> kQUICKREVERSEREQUESTED2{{{.state = 0, .drawMode = 1, .background = "QUICKREVERSEREQUESTED2"}}};
constexpr std::array<SAspect, 1> kFABRIC_FUSS_SINGLE_5MM{{{.state = 0, .drawMode = 1, .background = "FABRIC_FUSS_SINGLE_5MM", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kFABRIC_FUSS_SINGLE_9MM{{{.state = 0, .drawMode = 1, .background = "FABRIC_FUSS_SINGLE_9MM", .backgroundAt = SPlace{1, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 1> kMANUALBUTTONHOLE{{{.state = 0, .drawMode = 1, .background = "MANUALBUTTONHOLE"}}};
constexpr std::array<SAspect, 1> kRECORDING{{{.state = 0, .drawMode = 1, .background = "RECORDING"}}};
constexpr std::array<SAspect, 1> kSTITCHCOUNTER{{{.state = 0, .drawMode = 1, .background = "STITCHCOUNTER"}}};
constexpr std::array<SAspect, 1> kFINDBYNUMBERSEL{{{.state = 0, .drawMode = 1, .background = "FINDBYNUMBERSEL"}}};
constexpr std::array<SAspect, 1> kSEWTAB1{{{.state = 0, .drawMode = 1, .background = "SEWTAB1"}}};
constexpr std::array<SAspect, 1> kTAB_DIRECTORYUP{{{.state = 0, .drawMode = 1, .background = "TAB_DIRECTORYUP"}}};
constexpr std::array<SAspect, 1> kSEWTAB2{{{.state = 0, .drawMode = 1, .background = "SEWTAB2"}}};
constexpr std::array<SAspect, 1> kSEWTAB3{{{.state = 0, .drawMode = 1, .background = "SEWTAB3"}}};
constexpr std::array<SAspect, 1> kSEWTAB4{{{.state = 0, .drawMode = 1, .background = "SEWTAB4"}}};
constexpr std::array<SAspect, 1> kSEWTAB5{{{.state = 0, .drawMode = 1, .background = "SEWTAB5"}}};
constexpr std::array<SAspect, 1> kSEWTAB6{{{.state = 0, .drawMode = 1, .background = "SEWTAB6"}}};
constexpr std::array<SAspect, 1> kSEWIDIALOG{{{.state = 0, .drawMode = 1, .background = "SEWIDIALOG", .backgroundAt = SPlace{2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE12{{{.state = 0, .drawMode = 1, .background = "PATTERNSIZE12"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE22{{{.state = 0, .drawMode = 1, .background = "PATTERNSIZE22"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE13{{{.state = 0, .drawMode = 1, .background = "PATTERNSIZE13"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE23{{{.state = 0, .drawMode = 1, .background = "PATTERNSIZE23"}}};
constexpr std::array<SAspect, 1> kPATTERNSIZE33{{{.state = 0, .drawMode = 1, .background = "PATTERNSIZE33"}}};
constexpr std::array<SAspect, 1> kRADIO_ON{{{.state = 0, .drawMode = 1, .background = "RADIO_ON"}}};
constexpr std::array<SAspect, 1> kRADIO_OFF{{{.state = 0, .drawMode = 1, .background = "RADIO_OFF"}}};
constexpr std::array<SAspect, 1> kDELETE{{{.state = 0, .drawMode = 1, .background = "DELETE"}}};
constexpr std::array<SAspect, 1> kLMR_SLIDER{{{.state = 0, .drawMode = 1, .background = "LMR_SLIDER"}}};
constexpr std::array<SAspect, 1> kSLIDER_INDICATOR_TRANSPARENT{{{.state = 0, .drawMode = 1, .background = "SLIDER_INDICATOR_TRANSPARENT"}}};
constexpr std::array<SAspect, 1> kSLIDER_THREADTENSION{{{.state = 0, .drawMode = 1, .background = "SLIDER_THREADTENSION"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD8{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD8"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD7{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD7"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD6{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD6"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD5{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD5"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD4{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD4"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD3{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD3"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD2{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD2"}}};
constexpr std::array<SAspect, 1> kTHREAD_TENSION_CARD1{{{.state = 0, .drawMode = 1, .background = "THREAD_TENSION_CARD1"}}};
constexpr std::array<SAspect, 1> kATTACHFOOTARROW{{{.state = 0, .drawMode = 1, .background = "ATTACHFOOTARROW"}}};
constexpr std::array<SAspect, 1> kSW_KNOB{{{.state = 0, .drawMode = 1, .background = "SW_KNOB_SL_KNOB"}}};
constexpr std::array<SAspect, 1> kBUTTONHOLE_LENGTH{{{.state = 0, .drawMode = 1, .background = "BUTTONHOLE_LENGTH", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kLMSBUTTON{{{.state = 0, .drawMode = 1, .background = "LMSBUTTON", .backgroundAt = SPlace{2, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 1> kSLIDERV{{{.state = 0, .drawMode = 1, .background = "SLIDERV"}}};
constexpr std::array<SAspect, 1> kBUTTONHOLE_WIDTH{{{.state = 0, .drawMode = 1, .background = "BUTTONHOLE_WIDTH"}}};
constexpr std::array<SAspect, 1> kSW_SLIDER5{{{.state = 0, .drawMode = 1, .background = "SW_SLIDER5", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kSW_SLIDER9{{{.state = 0, .drawMode = 1, .background = "SW_SLIDER9", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kSL_SLIDER{{{.state = 0, .drawMode = 1, .background = "SL_SLIDER"}}};
constexpr std::array<SAspect, 1> kBALANCEBACKGROUND{{{.state = 0, .drawMode = 1, .background = "BALANCEBACKGROUND"}}};
constexpr std::array<SAspect, 1> kFEEDDOGBUTTON{{{.state = 0, .drawMode = 1, .background = "FEEDDOGBUTTON"}}};
constexpr std::array<SAspect, 1> kPRESSERFOOTPRESSURESCALE{{{.state = 0, .drawMode = 1, .background = "PRESSERFOOTPRESSURESCALE", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 1> kPRESSERFOOTPRESSURE_INFO{{{.state = 0, .drawMode = 1, .background = "PRESSERFOOTPRESSURE_INFO"}}};
constexpr std::array<SAspect, 1> kSTORE{{{.state = 0, .drawMode = 1, .background = "STORE"}}};
constexpr std::array<SAspect, 1> kHOURGLASS_SMALL{{{.state = 0, .drawMode = 1, .background = "HOURGLASS_SMALL"}}};
constexpr std::array<SAspect, 1> kPATTERNDENSITY{{{.state = 0, .drawMode = 1, .background = "PATTERNDENSITY"}}};
constexpr std::array<SAspect, 1> kSLIDER_INDICATOR{{{.state = 0, .drawMode = 1, .background = "SLIDER_INDICATOR"}}};
constexpr std::array<SAspect, 1> kPLAIN{{{.state = 0, .drawMode = 1}}};
constexpr std::array<SAspect, 3> kBUTTONSL2_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 2> kPATTERNEND_X{{{.state = 0, .drawMode = 1, .label = text(kHidden, 3, SPlace{2, 3, 1, 0, true}, "x")},
    {.state = 2, .drawMode = 1, .background = "PATTERNEND1-9", .backgroundAt = SPlace{2, 7, 1, 0, false}, .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 3, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 1, 0, true})}}};
constexpr std::array<SAspect, 3> kSTITCHLENGTHICON_VALUE{{{.state = 0, .drawMode = 1, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 1> kFRAME_GREY98{{{.state = 0, .drawMode = 1, .frame = rgba(98, 98, 98, 0)}}};
constexpr std::array<SAspect, 2> kPLAIN_SELECTABLE{{{.state = 0, .drawMode = 1},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A140{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 140), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 4, .drawMode = 1, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 3> kLMRICON_PRESSED{{{.state = 0, .drawMode = 1},
    {.state = 2, .drawMode = 1},
    {.state = 4, .drawMode = 1, .background = "LMRICON", .backgroundAt = SPlace{1, 0, 2, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, SPlace{2, 0, 0, 0, true})}}};
constexpr std::array<SAspect, 3> kBUTTONSW2_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONSW2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "BUTTONSW2NORMAL", .value = text(rgba(255, 255, 0, 0), 4, kCentred)},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 2> kFEEDDOGDOWN{{{.state = 0, .drawMode = 1, .background = "FEEDDOGDOWN"},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 3> kPATTERNBEGINBIG_VALUE{{{.state = 0, .drawMode = 1, .background = "PATTERNBEGINBIG", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = 1, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = 2, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 2> kPATTERN_END_SELECTED{{{.state = 0, .drawMode = 1},
    {.state = 2, .drawMode = 1, .background = "PATTERN_END"}}};
constexpr std::array<SAspect, 2> kNEEDLEDOWN_UP{{{.state = 0, .drawMode = 1, .foreground = "NEEDLEDOWN_SMALL"},
    {.state = 2, .drawMode = 1, .background = "NEEDLEUP_SMALL"}}};
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A153{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 153), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 4, .drawMode = 1, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kVALUE_BOLD{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 4> kSCROLLRIGHT{{{.state = 0, .drawMode = 1, .foreground = "SCROLLRIGHTENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLRIGHTENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"}}};
constexpr std::array<SAspect, 3> kVALUE_RIGHT_A127{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 127), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .value = text(rgba(255, 255, 0, 0), 3, SPlace{2, 0, 1, 0, true})},
    {.state = 4, .drawMode = 1, .value = text(rgba(255, 0, 0, 0), 4, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 4> kSCROLLLEFT{{{.state = 0, .drawMode = 1, .foreground = "SCROLLLEFTENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLLEFTENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"}}};
constexpr std::array<SAspect, 3> kBUTTONSLAUTO_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONSLAUTO", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSLAUTO", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 3> kBUTTONSLAUTO123_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONSLAUTO123", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSLAUTO123", .value = text(rgba(255, 255, 255, 0), 3, SPlace{1, 0, 0, 18, false})},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 1> kTAPERING_LENGTH_VALUE{{{.state = 0, .drawMode = 1, .background = "TAPERING_LENGTH", .backgroundAt = SPlace{0, 6, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 3, SPlace{2, 1, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kSCROLLUPTOP_VALUE{{{.state = 0, .drawMode = 1, .background = "SCROLLUPTOPENABLED", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "SCROLLUPTOPDISABLED", .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 4> kSCROLLUP{{{.state = 0, .drawMode = 1, .foreground = "SCROLLUPENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLUPENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"}}};
constexpr std::array<SAspect, 4> kSCROLLDOWNBOTTOM{{{.state = 0, .drawMode = 1, .foreground = "SCROLLDOWNBOTTOMENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLDOWNBOTTOMDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLDOWNBOTTOMENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLDOWNBOTTOMDISABLED"}}};
constexpr std::array<SAspect, 4> kSCROLLDOWN{{{.state = 0, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"}}};
constexpr std::array<SAspect, 3> kPRESSERFOOT_SMALL_VALUE{{{.state = 0, .drawMode = 1, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(0, 0, 0, 140), 3, SPlace{0, 14, 0, 2, true})},
    {.state = 2, .drawMode = 1, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 0, 0), 3, SPlace{0, 14, 0, 2, true})},
    {.state = 4, .drawMode = 1, .background = "PRESSERFOOT_SMALL", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 0, 0, 0), 3, SPlace{0, 14, 0, 2, true})}}};
constexpr std::array<SAspect, 3> kSTITCHLENGTHICON_VALUE_LEFT{{{.state = 0, .drawMode = 1, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 255, 0), 3, SPlace{0, 14, 1, 0, false})},
    {.state = 2, .drawMode = 1, .background = "STITCHLENGTHICON", .backgroundAt = SPlace{0, 0, 1, 0, false}, .value = text(rgba(255, 255, 0, 0), 4, SPlace{0, 14, 1, 0, false})},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 2> kSTITCHINFOCOMBI{{{.state = 0, .drawMode = 1, .background = "STITCHINFOCOMBI", .backgroundAt = SPlace{0, 0, 0, 0, false}},
    {.state = 2, .drawMode = 1, .background = "STITCHINFOCOMBI", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 3> kI_BIG{{{.state = 0, .drawMode = 1, .background = "I_BIG"},
    {.state = 2, .drawMode = 1, .background = "I_BIG_SEL"},
    {.state = 4, .drawMode = 1, .background = "I_BIG_ALERT"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERLOADSWGSINGLE{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDERLOADSWGSINGLE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDERLOADSWGSINGLE"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERSAVE{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDERSAVE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDERSAVE"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERDELETE{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDERDELETE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDERDELETE"}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDERLOADSWGCOMBI{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDERLOADSWGCOMBI"},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDERLOADSWGCOMBI"}}};
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLE{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTSINGLESEL", .foreground = kModelPicture, .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDER_ICON30{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 30, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 20, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 30, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 20, true})}}};
constexpr std::array<SAspect, 4> kBUTTONBIG{{{.state = 0, .drawMode = 1, .background = "BUTTONBIGNORMAL", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 27, false}, .value = text(rgba(77, 77, 77, 0), 2, SPlace{2, 2, 0, 1, false})},
    {.state = 1, .drawMode = kKeep, .background = "FORBIDDEN"},
    {.state = 2, .drawMode = 1, .background = "BUTTONBIGSEL", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 28, false}, .value = text(rgba(0, 0, 0, 0), 2, SPlace{2, 2, 0, 2, false})},
    {.state = 3, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}}}};
constexpr std::array<SAspect, 2> kBUTTONFOLDER_ICON20{{{.state = 0, .drawMode = 1, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 20, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONFOLDER", .foreground = kModelPicture, .foregroundAt = SPlace{1, 0, 0, 20, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kALPHABET_BACKSPACE{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .foreground = "BACKSPACE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .foreground = "BACKSPACE"}}};
constexpr std::array<SAspect, 2> kALPHABET_1{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "1")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "1")}}};
constexpr std::array<SAspect, 2> kALPHABET_2{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "2")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "2")}}};
constexpr std::array<SAspect, 2> kALPHABET_3{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "3")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "3")}}};
constexpr std::array<SAspect, 2> kALPHABET_4{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "4")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "4")}}};
constexpr std::array<SAspect, 2> kALPHABET_5{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "5")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "5")}}};
constexpr std::array<SAspect, 2> kALPHABET_6{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "6")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "6")}}};
constexpr std::array<SAspect, 2> kALPHABET_7{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "7")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "7")}}};
constexpr std::array<SAspect, 2> kALPHABET_8{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "8")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "8")}}};
constexpr std::array<SAspect, 2> kALPHABET_9{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "9")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "9")}}};
constexpr std::array<SAspect, 2> kALPHABET_0{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "0")},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .label = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true}, "0")}}};
constexpr std::array<SAspect, 2> kBUTTON_OK{{{.state = 0, .drawMode = 1, .background = "BUTTON_OK"},
    {.state = 2, .drawMode = 1, .background = "BUTTON_OK"}}};
constexpr std::array<SAspect, 2> kVALUE_BLUE_BOLD{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 255, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .value = text(rgba(0, 0, 255, 0), 4, SPlace{1, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 4> kALPHABET_VALUE_ICON{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .foreground = kModelPicture, .foregroundAt = kCentred, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = 1, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}},
    {.state = 2, .drawMode = 1, .background = "BUTTONALPHABETSEL", .foreground = kModelPicture, .foregroundAt = kCentred, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 2, 0, 1, true})},
    {.state = 3, .drawMode = kKeep, .background = "FORBIDDEN", .backgroundAt = SPlace{0, 2, 2, 5, false}}}};
constexpr std::array<SAspect, 3> kSCROLLDOWN_2{{{.state = 0, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"}}};
constexpr std::array<SAspect, 3> kSCROLLUP_2{{{.state = 0, .drawMode = 1, .foreground = "SCROLLUPENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLUPENABLED"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_PRACTICAL{{{.state = 0, .drawMode = 1, .foreground = "STITCHCATEGORY_PRACTICAL"},
    {.state = 2, .drawMode = 1, .foreground = "STITCHCATEGORY_PRACTICAL"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_DECORATIVE{{{.state = 0, .drawMode = 1, .foreground = "STITCHCATEGORY_DECORATIVE"},
    {.state = 2, .drawMode = 1, .foreground = "STITCHCATEGORY_DECORATIVE"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_ALPHABET{{{.state = 0, .drawMode = 1, .foreground = "STITCHCATEGORY_ALPHABET"},
    {.state = 2, .drawMode = 1, .foreground = "STITCHCATEGORY_ALPHABET"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_BUTTONHOLE{{{.state = 0, .drawMode = 1, .foreground = "STITCHCATEGORY_BUTTONHOLE"},
    {.state = 2, .drawMode = 1, .foreground = "STITCHCATEGORY_BUTTONHOLE"}}};
constexpr std::array<SAspect, 2> kSTITCHCATEGORY_PERSONAL{{{.state = 0, .drawMode = 1, .foreground = "STITCHCATEGORY_PERSONAL"},
    {.state = 2, .drawMode = 1, .foreground = "STITCHCATEGORY_PERSONAL"}}};
constexpr std::array<SAspect, 2> kTAB_DIRECTORYUP_RIGHT{{{.state = 0, .drawMode = 1, .background = "TAB_DIRECTORYUP", .backgroundAt = SPlace{2, 0, 1, 0, false}},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kSELECTIONBYNUMBER{{{.state = 0, .drawMode = 1, .foreground = "SELECTIONBYNUMBER"},
    {.state = 2, .drawMode = 1, .foreground = "SELECTIONBYNUMBER"}}};
constexpr std::array<SAspect, 2> kSEWCOMBI2{{{.state = 0, .drawMode = 1, .background = "SEWCOMBI2"},
    {.state = 2, .drawMode = 1, .background = "SEWCOMBI2SEL"}}};
constexpr std::array<SAspect, 2> kBUTTONNORMALSMALL_DELETE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMALSMALL", .foreground = "DELETE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMALSMALL", .foreground = "DELETE"}}};
constexpr std::array<SAspect, 2> kALPHABET_UPPERLOWERCASE{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .foreground = "UPPERLOWERCASE"},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kALPHABET_LOWERUPPERCASE{{{.state = 0, .drawMode = 1, .background = "BUTTONALPHABETNORMAL", .foreground = "LOWERUPPERCASE"},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kBUTTON_MIRRORLEFT_RIGHT{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "MIRRORLEFT-RIGHT"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "MIRRORLEFT-RIGHT"}}};
constexpr std::array<SAspect, 2> kBUTTON_MIRRORUP_DOWN{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "MIRRORUP-DOWN"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "MIRRORUP-DOWN"}}};
constexpr std::array<SAspect, 2> kBUTTON_LONGSTITCH{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "LONGSTITCH"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "LONGSTITCH"}}};
constexpr std::array<SAspect, 2> kBUTTON_THREADTENSION_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "THREADTENSIONICON", .foregroundAt = SPlace{1, 0, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "THREADTENSIONICON", .foregroundAt = SPlace{1, 0, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 3> kBUTTON_ALERT{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL"},
    {.state = 4, .drawMode = 1, .background = "BUTTONALERT"}}};
constexpr std::array<SAspect, 2> kBUTTON_SECURING_ATEND{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SECURINGATENDFUNCTION"}}};
constexpr std::array<SAspect, 2> kBUTTON_SECURING{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SECURINGFUNCTION"}}};
constexpr std::array<SAspect, 2> kBUTTON_DELETE_FIXED{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "DELETE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "DELETE"}}};
constexpr std::array<SAspect, 2> kBUTTON_PATTERNEND_X{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "PATTERNEND1-9", .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 8, 1, 0, true}, "x")},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "PATTERNEND1-9", .foregroundAt = SPlace{2, 7, 1, 0, false}, .label = text(kHidden, 3, SPlace{2, 1, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kSLASH_VALUE{{{.state = 0, .drawMode = 1, .label = text(kHidden, 3, SPlace{2, 0, 1, 0, true}, "/")},
    {.state = 2, .drawMode = 1, .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true}, "/"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_SEWCOMBIADD_FIXED{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIADD"},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIADD"}}};
constexpr std::array<SAspect, 2> kBUTTON_SECURITY{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SECURITY"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SECURITYALERTED"}}};
constexpr std::array<SAspect, 2> kBUTTON_LMRICON{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "LMRICON", .foregroundAt = SPlace{0, 3, 2, 4, false}},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "LMRICON", .foregroundAt = SPlace{0, 3, 2, 4, false}}}};
constexpr std::array<SAspect, 1> kVALUE_TOPRIGHT{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_SEWCOMBIALL{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SEWCOMBIALL"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SEWCOMBIALL"}}};
constexpr std::array<SAspect, 2> kBUTTON_BALANCE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "BALANCE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "BALANCE"}}};
constexpr std::array<SAspect, 2> kBUTTON_STITCHCOUNTER{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 2> kBUTTON{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL"}}};
constexpr std::array<SAspect, 2> kBUTTON_SWG_PERMANENT_REVERSE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_PERMANENT_REVERSE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SWG_PERMANENT_REVERSE"}}};
constexpr std::array<SAspect, 2> kBUTTON_PRESSERFOOTPRESSURE_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "PRESSERFOOTPRESSURE", .foregroundAt = SPlace{0, 4, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "PRESSERFOOTPRESSURE", .foregroundAt = SPlace{0, 4, 2, 4, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 4, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_SWG_CUTTING_SPACE_WIDTH_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_WIDTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "SWG_CUTTING_SPACE_WIDTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON2_MANUALBUTTONHOLE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "MANUALBUTTONHOLE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "MANUALBUTTONHOLE"}}};
constexpr std::array<SAspect, 2> kBUTTONSEL2_STITCHCOUNTERAUTO{{{.state = 0, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTERAUTO", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTERAUTO", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 2> kBUTTON2_STITCHCOUNTER{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "STITCHCOUNTER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 2> kBUTTON_RECORDING{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "RECORDING"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "RECORDING"}}};
constexpr std::array<SAspect, 2> kBUTTON2_RECORDING{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "RECORDING"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "RECORDING"}}};
constexpr std::array<SAspect, 2> kBUTTON_SWG_CUTTING_SPACE_LENGTH_FIXED{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}}}};
constexpr std::array<SAspect, 2> kBUTTON2_SWG_CUTTING_SPACE_LENGTH_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "SWG_CUTTING_SPACE_LENGTH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTONSEL2_SWG_DARNING_STITCH_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON2_SWG_DARNING_STITCH_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL2", .foreground = "SWG_DARNING_STITCH", .foregroundAt = SPlace{1, 0, 2, 2, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 1, true})}}};
constexpr std::array<SAspect, 3> kBACK_I_SMALL{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL"},
    {.state = 2, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL_SEL"},
    {.state = 4, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "I_SMALL_ALERT"}}};
constexpr std::array<SAspect, 2> kBUTTON_DELETE{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "DELETE"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "DELETE"}}};
constexpr std::array<SAspect, 1> kBACK_SEWCOMBIALL{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SEWCOMBIALL"}}};
constexpr std::array<SAspect, 2> kBUTTON_MIRRORLEFT_RIGHT_2{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "MIRRORLEFT-RIGHT", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "MIRRORLEFT-RIGHT", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 3> kBUTTON_PATTERNEND_X_UNDO{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "PATTERNEND1-9", .label = text(rgba(0, 0, 0, 0), 3, SPlace{2, 8, 1, 0, true}, "x")},
    {.state = 1, .drawMode = kKeep, .foreground = "UNDODISABLED"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .foreground = "PATTERNEND1-9", .foregroundAt = SPlace{2, 7, 1, 0, false}, .label = text(kHidden, 3, SPlace{2, 1, 1, 0, true}, "x"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kSW_KNOB_HEIGHT{{{.state = 0, .drawMode = 1, .background = "SW_KNOB_SL_KNOB", .backgroundAt = SPlace{0, 0, 1, 0, false}, .foreground = "HEIGHT", .foregroundAt = SPlace{2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 3> kBUTTONSL2_VALUE_WHITE{{{.state = 0, .drawMode = 1, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "BUTTONSL2NORMAL", .value = text(rgba(255, 255, 255, 0), 3, kCentred)},
    {.state = 4, .drawMode = 1, .foreground = "LOCK", .foregroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(255, 255, 255, 0), 4, kCentred)}}};
constexpr std::array<SAspect, 1> kFILL_BLUE_A135{{{.state = 0, .drawMode = 2, .fill = rgba(50, 50, 255, 135)}}};
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBI{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTCOMBINORMAL", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTCOMBISEL", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_CANCEL{{{.state = 0, .drawMode = 1, .background = "BUTTON_CANCEL"},
    {.state = 2, .drawMode = 1, .background = "BUTTON_CANCEL"}}};
constexpr std::array<SAspect, 1> kBACK_LMRICON{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "LMRICON"}}};
constexpr std::array<SAspect, 2> kCALLOUTBOTTOM1{{{.state = 0, .drawMode = 1, .background = "CALLOUTBOTTOM1", .backgroundAt = SPlace{1, 0, 0, 0, false}},
    {.state = 2, .drawMode = 1, .background = "CALLOUTBOTTOM1SEL", .backgroundAt = SPlace{1, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 2> kVALUE_BOLD_SELECTABLE{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kTHREADTENSIONOFFSET_VALUE{{{.state = 0, .drawMode = 1, .background = "THREADTENSIONOFFSET", .backgroundAt = SPlace{0, 0, 1, 0, true}, .value = text(rgba(255, 255, 0, 0), 3, SPlace{0, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kBAR_WHITE{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 2> kBAR_WHITE_YELLOW{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 0, 0)}}};
constexpr std::array<SAspect, 2> kSW_KNOB_TOPRIGHT{{{.state = 0, .drawMode = 1, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{2, 0, 0, 0, false}},
    {.state = 2, .drawMode = 1, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{2, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1_LEFT{{{.state = 0, .drawMode = 1, .background = "CALLOUTRIGHT1", .backgroundAt = SPlace{0, 0, 1, 0, false}},
    {.state = 2, .drawMode = 1, .background = "CALLOUTRIGHT1SEL", .backgroundAt = SPlace{0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kBACK_THREADTENSIONICON{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "THREADTENSIONICON"}}};
constexpr std::array<SAspect, 2> kBACK_SECURITY{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SECURITY"},
    {.state = 2, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SECURITYALERTED"}}};
constexpr std::array<SAspect, 2> kBUTTON70{{{.state = 0, .drawMode = 1, .background = "BUTTON70NORMAL"},
    {.state = 2, .drawMode = 1, .background = "BUTTON70SEL"}}};
constexpr std::array<SAspect, 2> kBUTTON60_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTON60NORMAL", .value = text(rgba(0, 0, 0, 0), 3, kCentred)},
    {.state = 2, .drawMode = 1, .background = "BUTTON60SEL", .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 2> kBUTTON70_VALUE{{{.state = 0, .drawMode = 1, .background = "BUTTON70NORMAL", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTON70SEL", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kPRESSERFOOT_PRESSED{{{.state = 0, .drawMode = 1, .foreground = kModelPicture, .foregroundAt = SPlace{2, 0, 0, 0, false}},
    {.state = 4, .drawMode = 1, .background = "PRESSERFOOT", .backgroundAt = SPlace{2, 0, 0, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{2, 0, 0, 0, true})}}};
constexpr std::array<SAspect, 1> kBACK_PRESSERFOOT{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PRESSERFOOT"}}};
constexpr std::array<SAspect, 1> kVALUE_WHITE_LEFT{{{.state = 0, .drawMode = 1, .value = text(rgba(255, 255, 255, 0), 4, SPlace{0, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kVALUE_WHITE_RIGHT{{{.state = 0, .drawMode = 1, .value = text(rgba(255, 255, 255, 0), 4, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kBAR_WHITE_A76{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 76), .frame = rgba(255, 255, 255, 76), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1_FIXED{{{.state = 0, .drawMode = 1, .background = "CALLOUTRIGHT1"},
    {.state = 2, .drawMode = 1, .background = "CALLOUTRIGHT1"}}};
constexpr std::array<SAspect, 5> kSCROLLUP_3{{{.state = 0, .drawMode = 1, .foreground = "SCROLLUPENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLUPENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLUPDISABLED"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 5> kSCROLLDOWN_3{{{.state = 0, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLDOWNENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLDOWNDISABLED"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kBACK_SWG_CUTTING_SPACE_LENGTH{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_CUTTING_SPACE_LENGTH"},
    {.state = 2, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_DARNING_STITCH"}}};
constexpr std::array<SAspect, 1> kBACK_SWG_CUTTING_SPACE_WIDTH{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SWG_CUTTING_SPACE_WIDTH"}}};
constexpr std::array<SAspect, 5> kSCROLLRIGHT_2{{{.state = 0, .drawMode = 1, .foreground = "SCROLLRIGHTENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLRIGHTENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLRIGHTDISABLED"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 5> kSCROLLLEFT_2{{{.state = 0, .drawMode = 1, .foreground = "SCROLLLEFTENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "SCROLLLEFTENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "SCROLLLEFTDISABLED"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 4> kRESETVALUE{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 1, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = 2, .drawMode = 1, .background = "BUTTONRESETVALUE", .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 3, .drawMode = kKeep, .background = "UNDODISABLED"}}};
constexpr std::array<SAspect, 1> kBACK_KNOBSTITCHWIDTH{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "KNOBSTITCHWIDTH"}}};
constexpr std::array<SAspect, 2> kLOCK_PRESSED{{{.state = 0, .drawMode = 1},
    {.state = 4, .drawMode = 1, .foreground = "LOCK"}}};
constexpr std::array<SAspect, 3> kBAR_WHITE_YELLOW_PINK{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 0, 0)},
    {.state = 4, .drawMode = 2, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 3> kBAR_WHITE_PINK{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 0), .frame = rgba(255, 255, 255, 0)},
    {.state = 4, .drawMode = 2, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 3> kPLAIN_PRESSABLE{{{.state = 0, .drawMode = 1},
    {.state = 2, .drawMode = 1},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kKNOBSTITCHWIDTH{{{.state = 0, .drawMode = 1, .background = "KNOBSTITCHWIDTH"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 1> kBACK_KNOBSTITCHLENGTH{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "KNOBSTITCHLENGTH"}}};
constexpr std::array<SAspect, 2> kLOCK_PRESSED_2{{{.state = 0, .drawMode = 1},
    {.state = 4, .drawMode = 1, .background = "LOCK"}}};
constexpr std::array<SAspect, 2> kKNOBSTITCHLENGTH{{{.state = 0, .drawMode = 1, .background = "KNOBSTITCHLENGTH"},
    {.state = 4, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kCALLOUTRIGHT1{{{.state = 0, .drawMode = 1, .background = "CALLOUTRIGHT1"},
    {.state = 2, .drawMode = 1, .background = "CALLOUTRIGHT1SEL"}}};
constexpr std::array<SAspect, 3> kVALUE_BOLD_BUTTONSEL{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .backgroundAt = SPlace{1, 0, 0, 0, false}, .value = text(rgba(0, 0, 0, 0), 4, SPlace{1, 0, 1, 0, true})},
    {.state = 3, .drawMode = kKeep, .background = "UNDODISABLED"}}};
constexpr std::array<SAspect, 1> kSW_KNOB_BOTTOM{{{.state = 0, .drawMode = 1, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = SPlace{1, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 1> kBACK_BALANCE{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "BALANCE"}}};
constexpr std::array<SAspect, 2> kBUTTON_SECURING_FIXED{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SECURINGFUNCTION"}}};
constexpr std::array<SAspect, 2> kBUTTON_SUBDIVISION{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SUBDIVISION", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SUBDIVISION", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 2> kBUTTON_SUBDIVIDER{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SUBDIVIDER", .foregroundAt = SPlace{1, 0, 1, 0, true}},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "SUBDIVIDER", .foregroundAt = SPlace{1, 0, 1, 0, true}}}};
constexpr std::array<SAspect, 1> kBACK_SEWCOMBIADD{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "SEWCOMBIADD"}}};
constexpr std::array<SAspect, 2> kBACK_FEEDDOG{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "FEEDDOGDOWN"},
    {.state = 2, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "FEEDDOGUP"}}};
constexpr std::array<SAspect, 1> kBACK_PRESSERFOOTPRESSURE{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PRESSERFOOTPRESSURE"}}};
constexpr std::array<SAspect, 2> kCALLOUTLEFT1{{{.state = 0, .drawMode = 1, .background = "CALLOUTLEFT1"},
    {.state = 2, .drawMode = 1, .background = "CALLOUTLEFT1SEL"}}};
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBISAVE{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTCOMBISAVE", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTCOMBISAVE", .foreground = kModelPicture, .foregroundAt = SPlace{0, 35, 1, 0, false}, .value = text(rgba(0, 0, 0, 0), 3, SPlace{0, 5, 0, 1, true})}}};
constexpr std::array<SAspect, 2> kBUTTONLISTCOMBISAVESHADOW{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTCOMBISAVESHADOW"},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTCOMBISAVE", .backgroundAt = SPlace{0, 0, 0, 0, false}}}};
constexpr std::array<SAspect, 2> kOK_SELECTED{{{.state = 0, .drawMode = 1},
    {.state = 2, .drawMode = 1, .background = "OK"}}};
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLESAVE{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTSINGLESAVE", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTSINGLESAVE", .foreground = kModelPicture, .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLESAVESHADOW{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTSINGLESAVESHADOW", .backgroundAt = SPlace{0, 0, 0, 0, false}},
    {.state = 2, .drawMode = 1}}};
constexpr std::array<SAspect, 2> kBUTTONLISTSINGLE_2{{{.state = 0, .drawMode = 1, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred},
    {.state = 2, .drawMode = 1, .background = "BUTTONLISTSINGLENORMAL", .foreground = kModelPicture, .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kBACK_PATTERNELONGATION{{{.state = 0, .drawMode = 1, .background = "BACK", .backgroundAt = SPlace{1, 0, 0, 0, true}, .foreground = "PATTERNELONGATION"}}};
constexpr std::array<SAspect, 4> kMM_VALUE{{{.state = 0, .drawMode = 1, .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "mm"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})},
    {.state = 1, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "mm"), .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})},
    {.state = 3, .drawMode = kKeep, .background = "UNDODISABLED"}}};
constexpr std::array<SAspect, 4> kPERCENT_LABEL{{{.state = 0, .drawMode = 1, .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "%")},
    {.state = 1, .drawMode = kKeep, .background = "UNDODISABLED"},
    {.state = 2, .drawMode = 1, .background = "BUTTONSEL", .label = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 2, 2, true}, "%")},
    {.state = 3, .drawMode = kKeep, .background = "UNDODISABLED"}}};
constexpr std::array<SAspect, 1> kVALUE_TOP{{{.state = 0, .drawMode = 1, .value = text(rgba(0, 0, 0, 0), 3, SPlace{1, 0, 0, 2, true})}}};
constexpr std::array<SAspect, 2> kBUTTON_PATTERNELONGATION_FIXED{{{.state = 0, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "PATTERNELONGATION"},
    {.state = 2, .drawMode = 1, .background = "BUTTONNORMAL", .foreground = "PATTERNELONGATION"}}};
constexpr std::array<SAspect, 3> kBAR_WHITE_GREY223_PINK{{{.state = 0, .drawMode = 2},
    {.state = 2, .drawMode = 2, .fill = rgba(255, 255, 255, 0), .frame = rgba(223, 223, 223, 0)},
    {.state = 4, .drawMode = 2, .fill = rgba(255, 128, 128, 0), .value = text(rgba(0, 0, 0, 0), 3, kCentred)}}};
constexpr std::array<SAspect, 1> kHOURGLASS_SMALL_FG{{{.state = 0, .drawMode = 1, .foreground = "HOURGLASS_SMALL"}}};
constexpr std::array<SAspect, 1> kFILL_WHITE{{{.state = 0, .drawMode = 1, .fill = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 4> kNEXT_PAGE{{{.state = 0, .drawMode = 1, .foreground = "NEXT_PAGE_ENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "NEXT_PAGE_DISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "NEXT_PAGE_ENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "NEXT_PAGE_DISABLED"}}};
constexpr std::array<SAspect, 4> kPREVIOUS_PAGE{{{.state = 0, .drawMode = 1, .foreground = "PREVIOUS_PAGE_ENABLED"},
    {.state = 1, .drawMode = kKeep, .foreground = "PREVIOUS_PAGE_DISABLED"},
    {.state = 2, .drawMode = 1, .foreground = "PREVIOUS_PAGE_ENABLED"},
    {.state = 3, .drawMode = kKeep, .foreground = "PREVIOUS_PAGE_DISABLED"}}};
constexpr std::array<SAspect, 1> kSWGBACKGROUND_HOURGLASS{{{.state = 0, .drawMode = 1, .background = "SWGBACKGROUND", .foreground = "HOURGLASS_SMALL"}}};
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

const builder::SLook& sewingLook(ELook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const builder::SLook> sewingLooks() { return kLooks; }

const builder::SLook* findSewingLook(std::string_view name) {
  const auto* found = std::find_if(kLooks.begin(), kLooks.end(), [name](const SLook& l) { return name == l.name; });
  return found != kLooks.end() ? found : nullptr;
}

}  // namespace UICMirel1::sewing
