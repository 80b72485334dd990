// The thread tension page, page 18 of the embroidery window (the control's
// states threadTension and readyToStitch_threadTension): the embroidery
// thread tension (EBY_THREAD_TENSION) changed with the up and down buttons
// (0.025 a step, repeating while held, stopping at the limits), with either
// knob while the page shows (0.025 a step, the rest of a turn carried into
// the next), or by dragging the slider. The tension shows as one of eight
// pictures by its distance from the default (the first at the minimum, the
// fourth at the default, the last at the maximum) and as a number in the
// callout that rides along the slider, whose touch puts the tension back to
// its default; the setup's tension offset shows in yellow under the
// pictures while it is off its default. In the hidden debug mode a panel at
// the top left shows the tension axis's position, the setup and service
// offsets and the tension sent to the axis. The button with the tension
// icon at the left leaves the page.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EThreadTensionLook : std::uint8_t {
  DIALOG,
  DEBUG,
  DEBUG_LIST,
  DEBUG_ROW,
  SETUP_OFFSET,
  SERVICE_OFFSET,
  APPLIED_TENSION,
  BARE,
  ICON,
  KNOB,
  UP,
  DOWN,
  PLAIN,
  CARD8,
  CARD7,
  CARD6,
  CARD5,
  CARD4,
  CARD3,
  CARD2,
  CARD1,
  OFFSET,
  SCALE,
  DEFAULT_BAR,
  VALUE_BAR,
  CALLOUT,
  CALLOUT_VALUE,
  INDICATOR,
};

const builder::SLook& threadTensionLook(EThreadTensionLook look);
std::span<const builder::SLook> threadTensionLooks();

// The card value of the page, and the kit id of its callout.
inline constexpr std::int32_t kThreadTensionPage = 18;
inline constexpr std::uint16_t kTensionCalloutId = 1;
// The tension's step on the buttons and the knobs.
inline constexpr float kTensionStep = 0.025f;

// The page's panel: the frame's plain screen of the page, given, in the
// dialog's look and with the page's help.
builder::SWidget threadTensionPagePanel(builder::SWidget panel);
// The page's widgets below its panel, at the given depth.
void appendThreadTensionPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
