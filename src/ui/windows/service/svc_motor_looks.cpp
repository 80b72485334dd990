#include "ui/windows/service/svc_motor_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

// A readout of the start-stop unit: its name at the top, the model's value
// at the bottom, both centred.
constexpr std::array<SAspect, 1> unitReadout(const char* name) {
  return {{{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .label = builder::text(kBlack, 4, {1, 0, 0, 2, true}, name),
            .value = builder::text(kBlack, 4, {1, 0, 2, 2, true})}}};
}

// The value button of a stepping motor: its tile of "5 Motors".
constexpr auto stepper(const char* letter, const char* picture, builder::SPlace at = kCentre, bool pressed = false) {
  return iconValueButton({.letter = letter, .picture = picture, .pictureAt = at, .selectedAlpha = 2, .pressed = pressed});
}

constexpr auto kStartStopTitle = titleBar("6m Start/Stop Unit");
constexpr std::array<SAspect, 1> kStartStopPrompt{
    {{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .background = "SRC_3C6", .backgroundAt = {0, 7, 1, 0, true},
      .label = builder::text(kBlack, 4, kCentreShrinking, "Press Start And Move The SSU Button")}}};
constexpr auto kWatt = unitReadout("Watt");
constexpr auto kSpeed = unitReadout("S.P.M");
constexpr auto kStartStopIcon = pageIcon("m", "SRC_4J");
constexpr auto kMotoricETitle = titleBar("5e Motoric");
constexpr auto kPinningCaption = captionBox("All Stepping Motors In Pinning Position");
constexpr auto kStepperE = stepper("e", "WINKEL");
constexpr auto kMotoricGTitle = titleBar("5g Motoric");
constexpr auto kStitchLengthCaption = captionBox("Stitch Length Stepping Motor");
constexpr auto kStepperG = stepper("g", "SL");
constexpr auto kMotoricATitle = titleBar("5a Motoric");
constexpr auto kStitchWidthCaption = captionBox("Stitch Width Stepping Motor");
constexpr auto kStepperA = stepper("a", "SB");
constexpr auto kMotoricCTitle = titleBar("5c Motoric");
constexpr auto kThreadTensionCaption = captionBox("Thread Tension Stepping Motor");
constexpr auto kStepperC = stepper("c", "TT");
constexpr auto kMotoricFTitle = titleBar("5f Motoric");
constexpr auto kBobbinWinderCaption = captionBox("Bobbin Winder");
constexpr auto kStepperF = stepper("f", "SPU", kAtRight, true);

const std::array<SLook, 20> kLooks{{
    {"START_STOP_TITLE", kStartStopTitle, svcPicture},
    {"START_STOP_PROMPT", kStartStopPrompt, svcPicture},
    {"WATT", kWatt, svcPicture},
    {"SPEED", kSpeed, svcPicture},
    {"START_STOP_ICON", kStartStopIcon.span(), svcPicture},
    {"MOTORIC_E_TITLE", kMotoricETitle, svcPicture},
    {"PINNING_CAPTION", kPinningCaption, svcPicture},
    {"STEPPER_E", kStepperE.span(), svcPicture},
    {"MOTORIC_G_TITLE", kMotoricGTitle, svcPicture},
    {"STITCH_LENGTH_CAPTION", kStitchLengthCaption, svcPicture},
    {"STEPPER_G", kStepperG.span(), svcPicture},
    {"MOTORIC_A_TITLE", kMotoricATitle, svcPicture},
    {"STITCH_WIDTH_CAPTION", kStitchWidthCaption, svcPicture},
    {"STEPPER_A", kStepperA.span(), svcPicture},
    {"MOTORIC_C_TITLE", kMotoricCTitle, svcPicture},
    {"THREAD_TENSION_CAPTION", kThreadTensionCaption, svcPicture},
    {"STEPPER_C", kStepperC.span(), svcPicture},
    {"MOTORIC_F_TITLE", kMotoricFTitle, svcPicture},
    {"BOBBIN_WINDER_CAPTION", kBobbinWinderCaption, svcPicture},
    {"STEPPER_F", kStepperF.span(), svcPicture},
}};

}  // namespace

const SLook& motorLook(EMotorLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> motorLooks() { return kLooks; }

}  // namespace UICMirel1::service
