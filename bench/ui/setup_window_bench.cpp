// The setup window's build and a change from the main setup menu to a page,
// each against one full redraw of the built window (the main menu) in the
// same run, on the factory's data set (its pictures and fonts) and a
// headless 480 x 272 display, on the UI's thread. The sub-application is
// made but not created, so the window's models are absent and every widget
// takes its own: the build makes, dresses and draws the whole tree as on the
// machine.
//
// Build: the window's tree built (every row, its look and its actions, the
// controls wired to their decks), put on the screen and drawn, then taken
// down and deleted by the kit.
// PageChange: the setup deck from the main menu (card 0) to the display page
// (card 1) and back, each drawn.
// Redraw: the built window invalidated whole and drawn.
//
// Counter per_redraw: how many full redraws one measured step costs; the
// goal: a page change (one way) at most 2.
#include <benchmark/benchmark.h>

#include "ui/main/uicmirel1/sub_app_setup.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/win_setup.h"
#include "window_screen.h"

namespace {

using SScreen = uibench::SWindowScreen<UICMirel1::CUIWinSetup, UICMirel1::CUISubAppSetup>;

SScreen& screen() {
  static SScreen made;
  return made;
}

UIF::CUIFCardDeck* setupDeck(SScreen& at) { return at.window->findDeck(UICMirel1::setup::eSetupDeck); }

}  // namespace

int main(int argc, char** argv) {
  return uibench::windowBenchmarkMain(argc, argv, &screen, 1.0f, 0.0f, &setupDeck);
}
