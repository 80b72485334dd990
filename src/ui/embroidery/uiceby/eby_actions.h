// The embroidery component's events and the actions that post them to the
// embroidery control: each action posts its event to the running control
// and does nothing more; without a running control it asks nobody. The
// go-to-stitch action first asks the user for the stitch on the number
// pad of the message box.
//
// Threads: executed on the UI window thread; the control takes the event
// on its own thread.
#pragma once

#include <cstdint>

#include "platform/oxf/om_event.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICEby {

class CUICEbyControlModel;

// An event of the component, by its id alone.
template <oxf::OMEventId Id>
class TEbyEvent final : public oxf::OMEvent {
 public:
  static constexpr oxf::OMEventId kId = Id;
  TEbyEvent() : OMEvent(Id) {}
};

inline constexpr oxf::OMEventId evUICEbyStitchOutId = 31203;
inline constexpr oxf::OMEventId evUICEbyOKId = 31210;
inline constexpr oxf::OMEventId evUICEbyEscapeId = 31211;
inline constexpr oxf::OMEventId evUICEbyEditDesignId = 31212;
inline constexpr oxf::OMEventId evUICEbyNewDesignId = 31213;
inline constexpr oxf::OMEventId evUICEbySaveDesignId = 31214;
inline constexpr oxf::OMEventId evUICEbyDeleteDesignId = 31215;
inline constexpr oxf::OMEventId evUICEbyAddDesignId = 31216;
inline constexpr oxf::OMEventId evUICEbySelectDesignByNumberId = 31217;
inline constexpr oxf::OMEventId evUICEbyAdjustThreadTensionId = 31218;
inline constexpr oxf::OMEventId evUICEbyChangeStitchSettingsId = 31219;
inline constexpr oxf::OMEventId evUICEbyChangeThreadBrandId = 31220;
inline constexpr oxf::OMEventId evUICEbyCheckDesignOutlineId = 31221;
inline constexpr oxf::OMEventId evUICEbyCheckDesignTopLeftId = 31222;
inline constexpr oxf::OMEventId evUICEbyCheckDesignTopRightId = 31223;
inline constexpr oxf::OMEventId evUICEbyCheckDesignBottomLeftId = 31224;
inline constexpr oxf::OMEventId evUICEbyCheckDesignBottomRightId = 31225;
inline constexpr oxf::OMEventId evUICEbyCheckDesignCenterId = 31226;
inline constexpr oxf::OMEventId evUICEbyEndlessEbyFillHoopId = 31227;
inline constexpr oxf::OMEventId evUICEbyMoveHoopToThreadingPositionId = 31228;
inline constexpr oxf::OMEventId evUICEbyUndoSkipStitchesId = 31229;
inline constexpr oxf::OMEventId evUICEbySkipStitchesId = 31230;

using evUICEbyStitchOut = TEbyEvent<evUICEbyStitchOutId>;
using evUICEbyOK = TEbyEvent<evUICEbyOKId>;
using evUICEbyEscape = TEbyEvent<evUICEbyEscapeId>;
using evUICEbyEditDesign = TEbyEvent<evUICEbyEditDesignId>;
using evUICEbyNewDesign = TEbyEvent<evUICEbyNewDesignId>;
using evUICEbySaveDesign = TEbyEvent<evUICEbySaveDesignId>;
using evUICEbyDeleteDesign = TEbyEvent<evUICEbyDeleteDesignId>;
using evUICEbyAddDesign = TEbyEvent<evUICEbyAddDesignId>;
using evUICEbySelectDesignByNumber = TEbyEvent<evUICEbySelectDesignByNumberId>;
using evUICEbyAdjustThreadTension = TEbyEvent<evUICEbyAdjustThreadTensionId>;
using evUICEbyChangeStitchSettings = TEbyEvent<evUICEbyChangeStitchSettingsId>;
using evUICEbyChangeThreadBrand = TEbyEvent<evUICEbyChangeThreadBrandId>;
using evUICEbyCheckDesignOutline = TEbyEvent<evUICEbyCheckDesignOutlineId>;
using evUICEbyCheckDesignTopLeft = TEbyEvent<evUICEbyCheckDesignTopLeftId>;
using evUICEbyCheckDesignTopRight = TEbyEvent<evUICEbyCheckDesignTopRightId>;
using evUICEbyCheckDesignBottomLeft = TEbyEvent<evUICEbyCheckDesignBottomLeftId>;
using evUICEbyCheckDesignBottomRight = TEbyEvent<evUICEbyCheckDesignBottomRightId>;
using evUICEbyCheckDesignCenter = TEbyEvent<evUICEbyCheckDesignCenterId>;
using evUICEbyEndlessEbyFillHoop = TEbyEvent<evUICEbyEndlessEbyFillHoopId>;
using evUICEbyMoveHoopToThreadingPosition = TEbyEvent<evUICEbyMoveHoopToThreadingPositionId>;
using evUICEbyUndoSkipStitches = TEbyEvent<evUICEbyUndoSkipStitchesId>;

// Skip that many stitches (negative: back).
class evUICEbySkipStitches final : public oxf::OMEvent {
 public:
  explicit evUICEbySkipStitches(std::int32_t amount) : OMEvent(evUICEbySkipStitchesId), amount_(amount) {}
  std::int32_t getAmount() const noexcept { return amount_; }

 private:
  std::int32_t amount_;
};

// An action of the sub-application: as a thing it holds itself from create
// to terminate.
class CUIActionEbyThing : public UICI::IUIThing, public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  bool create() override {
    UICI::IUIAction::addRef();
    return true;
  }
  void terminate() override { UICI::IUIAction::release(); }
};

// Posts a new `TEvent`.
template <class TEvent>
class TUIActionEbyPost final : public CUIActionEbyThing {
 public:
  using CUIActionEbyThing::execute;
  void execute(float value) override;
};

using CUIActionEbyStitchOut = TUIActionEbyPost<evUICEbyStitchOut>;
using CUIActionEbyOK = TUIActionEbyPost<evUICEbyOK>;
using CUIActionEbyEscape = TUIActionEbyPost<evUICEbyEscape>;
using CUIActionEbyEditDesign = TUIActionEbyPost<evUICEbyEditDesign>;
using CUIActionEbyNewDesign = TUIActionEbyPost<evUICEbyNewDesign>;
using CUIActionEbySaveDesign = TUIActionEbyPost<evUICEbySaveDesign>;
using CUIActionEbyDeleteDesign = TUIActionEbyPost<evUICEbyDeleteDesign>;
using CUIActionEbyAddDesign = TUIActionEbyPost<evUICEbyAddDesign>;
using CUIActionEbySelectDesignByNumber = TUIActionEbyPost<evUICEbySelectDesignByNumber>;
using CUIActionEbyAdjustThreadTension = TUIActionEbyPost<evUICEbyAdjustThreadTension>;
using CUIActionEbyChangeStitchSettings = TUIActionEbyPost<evUICEbyChangeStitchSettings>;
using CUIActionEbyChangeThreadBrand = TUIActionEbyPost<evUICEbyChangeThreadBrand>;
using CUIActionEbyCheckDesignOutline = TUIActionEbyPost<evUICEbyCheckDesignOutline>;
using CUIActionEbyCheckDesignTopLeft = TUIActionEbyPost<evUICEbyCheckDesignTopLeft>;
using CUIActionEbyCheckDesignTopRight = TUIActionEbyPost<evUICEbyCheckDesignTopRight>;
using CUIActionEbyCheckDesignBottomLeft = TUIActionEbyPost<evUICEbyCheckDesignBottomLeft>;
using CUIActionEbyCheckDesignBottomRight = TUIActionEbyPost<evUICEbyCheckDesignBottomRight>;
using CUIActionEbyCheckDesignCenter = TUIActionEbyPost<evUICEbyCheckDesignCenter>;
using CUIActionEbyEndlessFillHoop = TUIActionEbyPost<evUICEbyEndlessEbyFillHoop>;
using CUIActionEbyMoveHoopToThreadingPosition = TUIActionEbyPost<evUICEbyMoveHoopToThreadingPosition>;
using CUIActionEbyUndoSkipStitches = TUIActionEbyPost<evUICEbyUndoSkipStitches>;

// The skip action: an amount 0 < x <= 10 skips one stitch, -10 <= x < 0
// one back, any other amount its whole part; 0 skips nothing (and is
// posted all the same: from the stitch-out it asks for the skip-stitches
// page).
std::int32_t skipAmountOf(float amount) noexcept;
class CUIActionEbySkipStitches final : public CUIActionEbyThing {
 public:
  using CUIActionEbyThing::execute;
  void execute(float value) override;
};

// Goes to a stitch the user types: with the system mode locked, opens the
// number pad of the message box (kind 6) titled "#" on
// `VYX_FEATURE_LONG_VALUE`, preset to the current stitch counted from 1;
// confirmed with another number, it skips by the difference
// (`evUICEbySkipStitches`, entered - preset). An escaped box, an emptied
// text or the preset itself skips nothing.
class CUIActionEbyGoToUserStitch final : public CUIActionEbyThing {
 public:
  static constexpr std::int32_t kNumberPadBox = 6;
  static constexpr const char* kTitle = "#";

  // The control's window side tells the current stitch; not owned.
  explicit CUIActionEbyGoToUserStitch(CUICEbyControlModel& control) : control_(control) {}
  using CUIActionEbyThing::execute;
  void execute(float value) override;

 private:
  CUICEbyControlModel& control_;
};

// The calibration: sends `CMsgEBYCalibrateModule` on its channel.
class CUIActionEbyCalibrate final : public CUIActionEbyThing {
 public:
  using CUIActionEbyThing::execute;
  void execute(float value) override;
};

}  // namespace UICEby
