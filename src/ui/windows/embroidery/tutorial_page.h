// The embroidery window's tutorial page and setup cover, the last cards of
// its frame.
//
// Tutorial page (card 1 of the tutorial deck, shown while the tutorial is
// on): each time it shows, the hourglass for one tick (50 ms), then the
// embroidery tutorial "ts90.htm" in a white page area with, at the right,
// the knob picture, the previous and the next page of what was read
// (hidden while there is neither, each disabled while its way has none,
// repeating while held) and the leave button, which shows the pages again
// (the tutorial model at the minimum it had when the window was built).
// While the tutorial text shows, knob 1 scrolls it 20 pixels a step and
// knob 2 40; leaving gives the knobs back what they did before.
//
// Setup cover (card 1 of the setup deck, shown while the setup is shown
// over Embroidery): the hourglass alone, over every page and the tutorial.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ETutorialLook : std::uint8_t {
  BUSY,
  WHITE,
  LEAVE,
  KNOB,
  PREVIOUS,
  NEXT,
  SETUP_COVER,
};

const builder::SLook& tutorialLook(ETutorialLook look);
std::span<const builder::SLook> tutorialLooks();

inline constexpr const char* kTutorialText = "ts90.htm";
// The tutorial's deck of the hourglass and the text, and its text panel.
inline constexpr std::int32_t kTutorialCardsKey = 900;
inline constexpr std::int32_t kTutorialTextKey = 901;
// The knobs' scroll steps over the text, in pixels.
inline constexpr float kTutorialKnob1Step = 20.0f;
inline constexpr float kTutorialKnob2Step = 40.0f;

// Appends the tutorial page (a card of the tutorial deck) at the depth.
void appendTutorialPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
// The setup cover's row (a card of the setup deck).
builder::SWidget setupCoverRow();

}  // namespace UICMirel1::embroidery
