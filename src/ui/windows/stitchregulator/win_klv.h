// The stitch-regulator window: the screen of the run mode StitchRegulator.
// The stitch-regulator sub-application makes it once, builds its widget
// tree into the screen's root window each time the run mode is entered and
// takes the tree down again when it is left. Like the sewing window the
// class is thin: it holds the root panel and reaches the sub-application's
// models and actions through the sewing window adapter it derives from;
// the tree is the rows of klv_frame.h, dressed by the looks of klv_looks.h,
// whose pictures are new providers for every widget.
//
// After the rows are built the window wires what the rows cannot name: the
// page deck and the tutorial's inner deck go back to their first card each
// time they are shown, the tutorial's arrows walk its page history and its
// knobs scroll the page while it shows, and each securing button is the
// favourite function while it is on the screen.
//
// Life: a build while a tree exists only asks for a redraw of the screen.
// Taking the tree down removes the root panel from the screen at once, the
// kit deletes it (and every widget below it) later on the window thread, and
// the screen is redrawn.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/panel.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/sew_win.h"

namespace UICMirel1 {

class CUIWinKLV final : public UICSew::CUICSewWin {
 public:
  // Where a window without a sub-application is reported (the class's
  // source path; its constructor is the one place that asserts there).
  static constexpr const char* kAssertSource = "uicmirel1\\defaultconfig\\cuiwinklv";
  static constexpr std::int32_t kAssertLine = 1;
  // The favourite function the shown securing button stands for.
  static constexpr std::int32_t kSecuringFavorite = 10;
  // The tutorial's knobs scroll its page this far a step.
  static constexpr float kHelpStepKnob1 = 20.0f;
  static constexpr float kHelpStepKnob2 = 40.0f;

  // A null sub-application is an assertion failure.
  explicit CUIWinKLV(UICSew::CUICSewApp* subApp);
  // The tree is not touched: the sub-application takes it down first.
  ~CUIWinKLV() override;

  // Builds the tree into the parent and shows it there; with a tree already
  // built, only the screen's redraw is asked for. No parent builds nothing.
  void createWidgets(peg::PegThing* parent);
  // Takes the tree off the screen; nothing without one.
  void destroyWidgets();
  // As `destroyWidgets`.
  void close() override { destroyWidgets(); }
  // At the UI's end: the tree taken down, and deleted at once when the kit
  // has not deleted it yet.
  void deleteWidgetsNow();

  // The root panel, none while no tree is built.
  UIF::CUIFPanel* getRootWidget() const noexcept { return root_; }

 private:
  UICSew::CUICSewApp* const subApp_;
  UIF::CUIFPanel* root_ = nullptr;
  // The tree last handed to the kit for deletion; only compared.
  peg::PegThing* takenDown_ = nullptr;
};

}  // namespace UICMirel1
