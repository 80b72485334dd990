// The stitch-regulator window's tree as the rows the window builder reads.
//
// Frame: the root panel with the window's background; the root deck (the
// sub-application's value model: 0 the screens, 1 the busy card with the
// hourglass); the tutorial deck (the sewing control's tutorial: 0 the pages,
// 1 the tutorial card); the page deck with its seven pages: 0 the main page
// (its own deck: the main view, the information page), 1 thread tension,
// 2 needle and stitch plate, 3 stitch width, 4 stitch length, 5 feed dog,
// 6 presser-foot pressure.
//
// The main view: the practical stitches in pages of six, the regulator
// switch (shown while the run mode is StitchRegulator, one switch per sub
// mode), the mode buttons "1" and "2" over one boolean, the beep button
// while audio output is on, the securing button of the sub mode. The
// information page: shortcuts to thread tension, needle and stitch plate,
// presser-foot pressure. Every page carries the left information panel
// (the preview strip, the regulator foot, the needle position, the stitch
// width and length fields with their knobs, the feed dog and the needle
// stop); on the thread tension page it comes after the tension's own side
// panel, so the tension's knob mappings lie on top of the panel's.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::stitchregulator {

// The pages of the page deck.
enum EPage : std::int32_t {
  eMainPage = 0,
  eThreadTensionPage,
  eNeedlePage,
  eStitchWidthPage,
  eStitchLengthPage,
  eFeedDogPage,
  ePressurePage,
  kPageCount,
};
// The help page the tutorial opens with.
inline constexpr const char* kTutorialPage = "sewing.htm";

// Every row of the window, the root first.
std::vector<builder::SWidget> klvWindowRows();

}  // namespace UICMirel1::stitchregulator
