// The start prompt and the two notices of the embroidery window.
//
// Page 11, the start prompt: the whole screen one button showing the
// machine's head buttons (a touch escapes), a finger pointer blinking over
// the start key every 800 ms, and the start key's picture. The start key's
// light on the machine blinks with the pointer: as the page shows, the
// light of key 3 goes off and the start key's light (LED 4) on; each time
// the pointer goes LED 4 goes off, each time it comes back on; as the page
// goes, LED 4 is left on. Every one of these is its own message action.
//
// Page 14 (the beginning secured) shows the designs with a sign blinking
// over them every 750 ms and an escape button at the left; page 15 (the
// design finished) shows the designs with an OK sign blinking beside them
// every second and an escape button without a picture of its own. Both
// pages carry the dialog picture as their background.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

enum class ENoticeLook : std::uint8_t {
  HEAD_BUTTONS,
  FINGER,
  START_KEY,
  DIALOG,
  ESCAPE,
  SECURED_SIGN,
  FINISHED_SIGN,
  BARE_BUTTON,
};

const builder::SLook& noticeLook(ENoticeLook look);
std::span<const builder::SLook> noticeLooks();

inline constexpr std::int32_t kStartPromptPage = 11;
inline constexpr std::int32_t kBeginSecuredPage = 14;
inline constexpr std::int32_t kDesignFinishedPage = 15;
// The message that switches a lamp of the machine's panel, and the bodies
// of the start prompt's three: key 3's light off, the start key's on and
// off.
inline constexpr const char* kLedMessage = "CMsgKICActivateLED";
inline constexpr const char* kLed3Off = "<LEDID>3</LEDID><Activate>0</Activate>";
inline constexpr const char* kLed4On = "<LEDID>4</LEDID><Activate>1</Activate>";
inline constexpr const char* kLed4Off = "<LEDID>4</LEDID><Activate>0</Activate>";

// The designs as the drawer draws them, with the drawer's text over them,
// the view flags telling it what to draw.
builder::SWidget designView(SPlaced at, std::uint32_t view = kStitchOutView);
// A deck that blinks a sign: the sign's card, then an empty one, each for
// the ticks of 50 ms, from the sign each time the deck shows.
void appendBlinking(std::vector<builder::SWidget>& rows, std::uint8_t depth, SPlaced at, std::int32_t ticks,
                    const builder::SLook* sign);

// The pages' widgets below their panels, at the given depth.
void appendStartPrompt(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendBeginSecured(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendDesignFinished(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
