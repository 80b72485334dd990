/*
 * Answers the ids in the window's rows with models and actions, and hands every id it has no case
 * for to the sewing window's parts. Some models come from getters of the sewing window object,
 * others are created on the spot for the parameter they show.
 */
#include "ui/windows/stitchregulator/klv_parts.h"

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_win.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_to_bitmap_model.h"
#include "ui/util/uicutil/small_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICMirel1::stitchregulator {

namespace {

// The reset controls' span for the whole range.
constexpr float kResetKnobSpan = 380.0f;

}  // namespace

// This window's cases are tried first, so an id used here hides the same id of the sewing parts.
// That is why EModel starts at 1000: eNeedlePicture, 1004, is answered here, while an id without a
// case falls through to sewing_.
UIF::CUIFPresentationModel* CKlvParts::model(std::int32_t id) {
  switch (id) {
    case eRunMode:
      return window_.getModelSYMRunMode();
    case eSubMode:
      return window_.getModelSYMSubMode();
    case eCatalog:
      return window_.getCatalog();
    case eSecuritySelected:
      return window_.createModelSecuritySelected();
    case eNeedlePicture:
      return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(PARI::VYX_NEEDLE_NAME, "needle_", nullptr);
    case eStitchPlatePicture:
      return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(PARI::VYX_STITCH_PLATE_NAME, "stitch_plate_",
                                                                       nullptr);
    case eNeedleList:
      // The first parameter holds the names on offer, the second the chosen one. The prefix is the
      // same as for eNeedlePicture, so list and single picture build their names alike.
      return new UICUtil::CUIModelVectorParam(PARI::VYX_NEEDLE_AVAILABLE_NAMES, PARI::VYX_NEEDLE_NAME, "needle_",
                                              nullptr, nullptr);
    case eStitchPlateList:
      return new UICUtil::CUIModelVectorParam(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, PARI::VYX_STITCH_PLATE_NAME,
                                              "stitch_plate_", nullptr, nullptr);
    default:
      return sewing_.model(id);
  }
}

UIF::IUIFActionCB* CKlvParts::action(std::int32_t id, const char* text) {
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  // Gives nullptr when the window has no encoder map or no adapter for the parameter, so a reset
  // action can be null. The map is tested first, and without it the parameter is not even asked
  // for.
  const auto push = [&](std::int32_t knob, std::int32_t parameter, float span, float step) -> UIF::IUIFActionCB* {
    UICI::CUIParamAdapter* adapter = knobs != nullptr ? window_.getParameter(parameter) : nullptr;
    return adapter != nullptr ? knobs->createPushParamAction(knob, adapter, span, step) : nullptr;
  };
  using Modes = UICUtil::CUIActionInvokeSYMModeFactory;
  switch (id) {
    case eToFreeHand:
      // Both switch actions name the same run mode and differ only in the sub mode.
      return Modes::createChangeSystemMode(SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorFreeHand);
    case eToRegulatorSewing:
      return Modes::createChangeSystemMode(SYMI::eStitchRegulator, SYMI::eSubModeStitchRegulatorKLVSewing);
    case eSaveParameterSettings:
      return new UICUtil::CUIActionSendMsg("CMsgPARSaveParameterSettings", "");
    case eResetWidthKnob:
      // Knob and parameter belong together: the width knob with SEW_SCALE_X, the length knob with
      // SEW_SCALE_Y.
      return push(sewing::kWidthKnob, PARI::SEW_SCALE_X, kResetKnobSpan, 0.0f);
    case eResetLengthKnob:
      return push(sewing::kLengthKnob, PARI::SEW_SCALE_Y, kResetKnobSpan, 0.0f);
    default:
      // The text is used only here; the window's own actions ignore it.
      return sewing_.action(id, text);
  }
}

}  // namespace UICMirel1::stitchregulator
