// The embroidery window: the screen of the run mode Embroidery. The
// embroidery sub-application makes it in its create step, builds its tree
// into the screen's root window each time it shows its run mode and takes
// the tree down when it is deinitialized. The class is thin: it holds the
// root panel and reaches every model and action through the embroidery
// window adapter it derives from; the tree is the rows of eby_frame.h,
// dressed by the looks of eby_looks.h and the pages' own, whose pictures
// come from the window's table (eby_pictures.h).
//
// From the first build on the decks follow their models, so the screen
// changes with the embroidery control's page without a rebuild.
//
// Life: a build while a tree exists only asks for a redraw of the screen.
// Closing removes the root panel from the screen at once, the kit deletes
// it (and every widget below it) later on the window thread, and the screen
// is redrawn; closing without a tree does nothing. The destructor leaves
// the tree alone: the sub-application closes the window first.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_thing.h"
#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/embroidery/uiceby/eby_win_main.h"
#include "ui/framework/uif/panel.h"

namespace UICMirel1 {

class CUIWinEmbroidery final : public UICEby::CUICEbyWinMain {
 public:
  // Where a window without a sub-application is reported.
  static constexpr const char* kAssertSource = "uicmirel1/defaultconfig/cuiwinembroidery";
  static constexpr std::int32_t kAssertLine = 1;

  // A null sub-application is an assertion failure.
  explicit CUIWinEmbroidery(UICEby::CUICEbyApp* owner);
  ~CUIWinEmbroidery() override;

  // Builds the tree into the parent and shows it there, centred; with a
  // tree already built, only the screen's redraw is asked for. No parent
  // builds nothing.
  void createWidgets(peg::PegThing* parent);
  // Takes the tree off the screen; nothing without one.
  void close() override;
  // At the UI's end: the tree taken down, and deleted at once when the kit
  // has not deleted it yet.
  void deleteWidgetsNow();

  // The root panel, none while no tree is built.
  UIF::CUIFPanel* getRootWidget() const noexcept { return root_; }

 private:
  UICEby::CUICEbyApp* const owner_;
  UIF::CUIFPanel* root_ = nullptr;
  // The tree last handed to the kit for deletion; only compared.
  peg::PegThing* takenDown_ = nullptr;
};

}  // namespace UICMirel1
