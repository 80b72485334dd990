// The front panel's widget tree as rows for the window builder, and what
// their ids stand for: the models and actions that the panel's window base
// (`UICSim::CUISimWin`) makes.
//
// Models: the key LEDs 4, 3 and 2; the emulator items that the panel's
// buttons set, each a new item model per widget with the limits and default
// its buttons need (the foot control 0 to 0.8, the others that toggle 0 to
// 1; the presser-foot type and hoop type as the emulator announces them);
// the fabric's picture, the help panel's model, the save button's model
// (seen only while the welcome text holds the debug word) and parameter 440
// (threadless stitching).
//
// Actions: a key's press (on the press list, with the point) and release
// (on the list run when the press ends, with the point, wherever the
// pointer is then, so that a key never stays held), a knob's step of ±5
// (repeated while held), the program's end, the emulator's save of its
// item values, the fabric cleared, and the embroidery module attached.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICSim {
class CUISimWin;
}
namespace UIF {
class CUIFValueModel;
}

namespace UICSimMirel2 {

enum EPanelModel : std::int32_t {
  eLed4 = 1,
  eLed3,
  eLed2,
  eFootLight,
  eFootType,
  eFootControl,
  ePresserFoot,
  eFeedDog,
  eBobbinWinder,
  ePressure,
  eHoopType,
  eFreeArm,
  eFabric,
  eContextHelp,
  eCheatVisible,
  eThreadless,
};

enum EPanelAction : std::int32_t {
  eTerminate = 1,
  eSaveItems,
  eClearFabric,
  eAttachModule,
  // Plus the key code.
  eKeyPressed = 10000,
  eKeyReleased = 20000,
  // Plus the encoder times 100 and the step plus 50.
  eKnob = 30000,
};

// The widgets the window finds after the build.
enum EPanelKey : std::int32_t {
  eCardDeckKey = 1,
  eScreenKey,
  eFootSideKey,
  eNeedleBarKey,
  eFabricKey,
  eHelpTextKey,
};

// Where the machine screen lies in the panel, and the panel's size.
inline constexpr int kPanelWidth = 1020;
inline constexpr int kPanelHeight = 735;
inline constexpr int kScreenLeft = 258;
inline constexpr int kScreenTop = 61;
inline constexpr int kScreenWidth = 480;
inline constexpr int kScreenHeight = 272;
// How far the presser foot and the needle bar move per unit of their items.
inline constexpr float kPresserFootTravel = -12.0f;
inline constexpr float kNeedleBarTravel = 55.0f;
// The fabric's scale in pixels per fabric unit.
inline constexpr float kFabricScale = 5.0f;

// The rows, the outer panel first.
std::vector<UICMirel1::builder::SWidget> panelRows();

class CPanelParts final : public UICMirel1::builder::IWindowParts {
 public:
  explicit CPanelParts(UICSim::CUISimWin& window) : window_(window) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;
  UIF::IUIFActionPosCB* positionAction(std::int32_t id) override;

  // A new item model of the item, with the given range when `limited`.
  UIF::CUIFValueModel* item(const char* itemId, bool limited = false, float min = 0.0f, float max = 1.0f);

 private:
  UICSim::CUISimWin& window_;
};

}  // namespace UICSimMirel2
