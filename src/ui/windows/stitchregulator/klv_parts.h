// What the stitch-regulator window's rows name: the models and actions of
// its own beside those it shares with the sewing window (the sub-
// application's value model, the tutorial, the stitch width and length and
// their knobs, the thread tension's offset switch, percentage and knobs,
// the preview, the enable gate, every parameter), which the sewing window's
// parts answer (sewing_parts.h). The wrappers and actions
// are made anew for every widget that names them.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <cstdint>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_parts.h"

namespace UICMirel1::stitchregulator {

// Models of this window's own, past the sewing window's ids.
enum EModel : std::int32_t {
  eRunMode = 1000,
  eSubMode,
  // The sewing control's catalog of stitches as a list.
  eCatalog,
  // A new model selected while needle or stitch plate differ from their
  // defaults.
  eSecuritySelected,
  // The pictures of the needle and the stitch plate, and the lists of them.
  eNeedlePicture,
  eStitchPlatePicture,
  eNeedleList,
  eStitchPlateList,
};

// Actions of this window's own.
enum EAction : std::int32_t {
  // The regulator switch: the system to StitchRegulator with the other
  // sub mode.
  eToFreeHand = 1000,
  eToRegulatorSewing,
  // The parameter settings stored.
  eSaveParameterSettings,
  // The setting pages' reset controls: knob 1 on the stitch width, knob 2
  // on the stitch length, each 380 degrees for the whole range.
  eResetWidthKnob,
  eResetLengthKnob,
};

// Keys of the widgets the window wires after the build.
enum EKey : std::int32_t {
  eNeedleDeck = 1000,
  eNeedleListKey,
  eRegulatorSecuring,
  eSewingSecuring,
  eTutorialInner,
  eHelpPanel,
};

class CKlvParts final : public builder::IWindowParts {
 public:
  explicit CKlvParts(UICSew::CUICSewWin& window) : window_(window), sewing_(window) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;

 private:
  UICSew::CUICSewWin& window_;
  sewing::CSewingParts sewing_;
};

}  // namespace UICMirel1::stitchregulator
