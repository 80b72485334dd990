// The thread chart page, page 22 of the embroidery window (the control's
// changeThreadBrand): the chosen chart's name between the two arrows that
// step through the charts (stopping at the first and the last), the
// chart's threads five at a time with the arrows that move the list by
// five, the large colour picture and the keypad button.
//
// A thread touched is given to the selected colour layer of the design,
// and the control's page is set to the colour layers (30); the colour
// picture goes there without choosing a thread. The chart's name touched
// gives every colour layer its nearest thread of the chart and escapes.
// The keypad (in place of the right-hand side of the list) types a thread
// number: each change marks the thread of that number in the list without
// giving it to the layer; the display clears it, the backspace repeats,
// and the cancel button closes the keypad with the typed number kept.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EThreadChartLook : std::uint8_t {
  DIALOG,
  THREAD,
  COLOUR,
  CHART_NAME,
  SEPARATOR,
  KEYPAD,
  NUMBER,
  BACKSPACE,
  DIGIT,
};

const builder::SLook& threadChartLook(EThreadChartLook look);
std::span<const builder::SLook> threadChartLooks();

inline constexpr std::int32_t kThreadChartPage = 22;
// The keys of the thread list and of the keypad's deck.
inline constexpr std::int32_t kThreadListKey = 700;
inline constexpr std::int32_t kKeypadDeckKey = 701;

// The page's widgets below its panel, at the given depth.
void appendThreadChartPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
