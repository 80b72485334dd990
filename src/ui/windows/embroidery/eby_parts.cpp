#include "ui/windows/embroidery/eby_parts.h"

#include <cstdlib>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_design_stack.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/embroidery/uiceby/eby_presser_feet.h"
#include "ui/embroidery/uiceby/eby_endless.h"
#include "ui/embroidery/uiceby/eby_thread_brand.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/framework/uif/numeric_text_model.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/windows/embroidery/folder_pages.h"
#include "ui/windows/embroidery/layer_pages.h"
#include "ui/windows/embroidery/notice_pages.h"
#include "ui/windows/embroidery/edit_page.h"
#include "ui/windows/embroidery/endless_page.h"
#include "ui/windows/embroidery/skip_stitches_page.h"
#include "ui/windows/embroidery/stitch_settings_page.h"
#include "ui/windows/embroidery/thread_chart_page.h"
#include "ui/windows/embroidery/thread_tension_page.h"
#include "ui/windows/embroidery/tutorial_page.h"
#include "ui/util/uicutil/param_to_bitmap_model.h"
#include "ui/util/uicutil/small_actions.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICMirel1::embroidery {

namespace {

// The entries a user may delete: those not marked read-only.
PARI::TParameterConstPtr deletableFilter() {
  return PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)));
}

// The pictures of the presser feet: this prefix and the foot's name.
constexpr const char* kPresserFootPrefix = "presser_foot_";
// The knobs: 1 the stitch-width knob, 2 the stitch-length knob. A knob
// turn moves the design by 100 per turn.
constexpr std::int32_t kKnob1 = 1;
constexpr std::int32_t kKnob2 = 2;
constexpr float kMovePerTurn = 100.0f;
// The endless embroidery's gap in millimetres, to one decimal.
constexpr float kTenthsOfMillimetre = 0.1f;
// The trace observables of the tension axis's position.
constexpr const char* kTensionAxisPosition = "TTA-Pos";
// The transformation kinds: set the position across and along, move by an
// amount across and along.
constexpr std::int32_t kSetX = 0;
constexpr std::int32_t kMoveX = 1;
constexpr std::int32_t kSetY = 2;
constexpr std::int32_t kMoveY = 3;
// The design edit's kinds: set the angle, scale to, mirror left-right and
// up-down, set lettering values A and B; turn by, scale by, change
// lettering values A and B by an amount; and the knobs' factors for them.
constexpr std::int32_t kSetAngle = 5;
constexpr std::int32_t kTurnBy = 6;
constexpr std::int32_t kSetSize = 8;
constexpr std::int32_t kScaleBy = 9;
constexpr std::int32_t kMirrorX = 14;
constexpr std::int32_t kMirrorY = 15;
constexpr std::int32_t kLetteringABy = 19;
constexpr std::int32_t kSetLetteringA = 20;
constexpr std::int32_t kLetteringBBy = 21;
constexpr std::int32_t kSetLetteringB = 22;
constexpr float kScalePerTurn = 20.0f;
constexpr float kTurnPerTurn = 60.0f;
// The knob tools of the design edit.
constexpr float kToolMove = 0.0f;
constexpr float kToolScale = 1.0f;
constexpr float kToolRotate = 2.0f;
constexpr float kToolLettering = 4.0f;
constexpr float kNoTool = -1.0f;
// The overview zooms in by a tenth while a finger is down.
constexpr double kOverviewZoomStep = 0.1;
// The edit card's presser-foot callout offers the first feet only.
constexpr std::size_t kEditFeet = 4;

// The first names of a comma-separated list.
std::string firstNames(const std::string& names, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count; ++taken) {
    end = names.find(',', taken == 0 ? 0 : end + 1);
    if (end == std::string::npos) return names;
  }
  return names.substr(0, end);
}
constexpr const char* kMoveMessage = "CMsgEBYMoveToDefinedPosition";
constexpr const char* kViolatedMessage = "CMsgCCVConditionItemViolated";
// The message's text form quotes its strings.
constexpr const char* kStitchPosition = "<ConditionItemName>\"ValidEbyStitchPos\"</ConditionItemName>";

// A key of a number pad on the text: 0 appends the key's text, 1 takes the
// last character back, 2 clears, 3 ends the input.
UIF::IUIFActionCB* keyOn(UICUtil::CUIModelText* typed, std::int32_t key, const char* text) {
  if (typed == nullptr) return nullptr;
  switch (key) {
    case 0:
      return text != nullptr ? typed->createActionAddText(text) : nullptr;
    case 1:
      return typed->createActionBackSpace();
    case 2:
      return typed->createActionClear();
    default:
      return typed->createActionFinished();
  }
}
// The pads' rows of actions are in the keys' order above.
static_assert(eDesignNumberBackSpace - eDesignNumberKey == 1 && eDesignNumberClear - eDesignNumberKey == 2 &&
              eDesignNumberFinished - eDesignNumberKey == 3);
static_assert(eThreadNumberBackSpace - eThreadNumberKey == 1 && eThreadNumberClear - eThreadNumberKey == 2);

// The names of the machine's presser feet, as stored.
std::string presserFootNames() {
  UICEby::CUICEbyPresserFeet feet;
  (void)feet.load();
  return feet.getNames();
}

}  // namespace

UIF::CUIFPresentationModel* CEbyParts::model(std::int32_t id) {
  UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
  UICEby::CUICEbyControlModel* control = window_.getControl();
  UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
  UICEby::CUICEbyEndlessEby* endless = window_.getEndlessEmbroidery();
  switch (id) {
    case eDrawer:
      return window_.getDrawer();
    case eBobbinLow: {
      UICI::CUIParamAdapter* level = window_.getParameter(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL);
      return level != nullptr ? new UIF::CUIFSelectedValueModel(level, false) : nullptr;
    }
    case eBobbinLevel:
      return window_.getParameter(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL);
    case eSkippedStitches:
      return control != nullptr ? control->getModelSkipStitches() : nullptr;
    case eCutOnTrim:
      return window_.getParameter(PARI::EBY_CUT_ON_TRIM_FUNCTION);
    case eThreadTension:
      return window_.getParameter(PARI::EBY_THREAD_TENSION);
    case eHoop:
      return window_.getModelHoop();
    case eStopLayerMode:
      return designs != nullptr ? designs->getModelStopLayerMode() : nullptr;
    case eStopLayer:
      return designs != nullptr ? designs->getModelStopLayerSelector() : nullptr;
    case eStopLayerKind:
      return designs != nullptr ? designs->getModelStopLayerSelector()->getModelStopLayerType() : nullptr;
    case eSeveralLayers:
      return designs != nullptr ? designs->getModelHasMultipleStopLayers() : nullptr;
    case eMonochrome:
      return window_.getParameter(PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED);
    case eTotalTimeLeft:
      return control != nullptr ? control->getModelTotalRemainingStitchingTime() : nullptr;
    case eLayerTimeLeft:
      return control != nullptr ? control->getModelLayerRemainingStitchingTime() : nullptr;
    case eTotalStitches:
      return control != nullptr ? control->getModelTotalRemainingStitches() : nullptr;
    case eLayerStitches:
      return control != nullptr ? control->getModelLayerRemainingStitches() : nullptr;
    case eEnduranceTest:
      return window_.getParameter(PARI::EBY_ENDURANCE_TEST_IS_ACTIVE);
    case eDraftMode:
      return window_.getParameter(PARI::EBY_ENABLE_DRAFT_MODE);
    case eNewDesignStack:
      return window_.createModelDesignStack();
    case eRecalculationProgress:
      return control != nullptr ? control->getModelRecalculateStitchesProgress() : nullptr;
    case ePresserFeet:
      return new UICUtil::CUIModelVectorParam(presserFootNames().c_str(), PARI::VYX_PRESSER_FOOT_NAME,
                                              kPresserFootPrefix, nullptr, nullptr);
    case ePresserFootPicture:
      return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(PARI::VYX_PRESSER_FOOT_NAME, kPresserFootPrefix,
                                                                       nullptr);
    case eHorizontalPosition:
    case eVerticalPosition:
      return designs != nullptr ? designs->createModelTransformation(id == eHorizontalPosition ? kSetX : kSetY, true)
                                : nullptr;
    case eBastingStitches:
      return window_.getModelAddBastingStitches();
    case eSecurity:
      return window_.createModelSecuritySelected();
    case eNeedles:
      return new UICUtil::CUIModelVectorParam(PARI::VYX_NEEDLE_AVAILABLE_NAMES, PARI::VYX_NEEDLE_NAME, "needle_",
                                              nullptr, nullptr);
    case eStitchPlates:
      return new UICUtil::CUIModelVectorParam(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, PARI::VYX_STITCH_PLATE_NAME,
                                              "stitch_plate_", nullptr, nullptr);
    case eTensionOffset:
      return window_.getParameter(PARI::EBY_THREAD_TENSION_OFFSET);
    case eServiceOffset:
      return window_.getParameter(PARI::VYX_THREAD_TENSION_ADJUSTMENT);
    case eAppliedTension:
      return window_.getParameter(PARI::VYX_THREAD_TENSION);
    case eTensionDeviation: {
      UICI::CUIParamAdapter* tension = window_.getParameter(PARI::EBY_THREAD_TENSION);
      return tension != nullptr ? new UICUtil::CUIModelModifiedPercentage(tension, false) : nullptr;
    }
    case eTensionOffsetShown: {
      UICI::CUIParamAdapter* offset = window_.getParameter(PARI::EBY_THREAD_TENSION_OFFSET);
      return offset != nullptr ? new UIF::CUIFSelectedValueModel(offset, false) : nullptr;
    }
    case eTensionObservables:
      return new UICUtil::CUIModelObservables(kTensionAxisPosition);
    case eDebugVisible:
      return window_.createCheatVisibleModel();
    case eSplitStitches:
    case eSplitLength:
    case eDensity:
      return designs != nullptr ? designs->createModelTransformation(
                                      id == eSplitStitches ? kSplitStitchesKind
                                                           : id == eSplitLength ? kSplitLengthKind : kDensityKind,
                                      false)
                                : nullptr;
    case eRepeatCount:
      return endless != nullptr ? endless->getModelRepeatCount() : nullptr;
    case eRepeatGap:
      return endless != nullptr ? endless->getModelGap() : nullptr;
    case eRepeatGapText:
      return endless != nullptr ? new UIF::CUIFNumericTextPresentationModel(
                                      new UIF::CUIFMultipliedValueModel(endless->getModelGap(), kTenthsOfMillimetre),
                                      "%.1f", kTenthsOfMillimetre)
                                : nullptr;
    case eRepeatFit:
      return endless != nullptr ? endless->getModelFitHoop() : nullptr;
    case eFillHoopPreview:
      return endless != nullptr ? endless->getModelFillHoop() : nullptr;
    case eMarker1:
    case eMarker2:
    case eMarker3:
    case eMarker4:
    case eMarker5:
    case eMarker6:
    case eMarker7:
    case eMarker8:
      return endless != nullptr ? endless->getModelMarker(id - eMarker1 + 1) : nullptr;
    case eNoHoop: {
      UIF::CUIFPresentationModel* hoop = window_.getModelHoop();
      return hoop != nullptr ? new UIF::CUIFSelectedValueModel(hoop, true) : nullptr;
    }
    case eEditZoom:
    case eRotatedZoom: {
      UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
      return drawer != nullptr ? drawer->getModelZoomIn(id == eEditZoom ? kEditView : kRotatedView) : nullptr;
    }
    case eEditPanning: {
      UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
      return drawer != nullptr ? drawer->getModelIsPanning(kEditView) : nullptr;
    }
    case eDesignWidth:
      return designs != nullptr ? designs->getModelDesignWidth() : nullptr;
    case eDesignHeight:
      return designs != nullptr ? designs->getModelDesignHeight() : nullptr;
    case eStitchingTime:
      return designs != nullptr ? designs->getModelStitchingTime() : nullptr;
    case eEditPresserFeet:
      return new UICUtil::CUIModelVectorParam(firstNames(presserFootNames(), kEditFeet).c_str(),
                                              PARI::VYX_PRESSER_FOOT_NAME, kPresserFootPrefix, nullptr, nullptr);
    case eMirrorX:
    case eMirrorY:
    case eSize:
    case eAngle:
    case eLetteringA:
    case eLetteringB: {
      const std::int32_t kind = id == eMirrorX ? kMirrorX
                                : id == eMirrorY ? kMirrorY
                                : id == eSize    ? kSetSize
                                : id == eAngle   ? kSetAngle
                                : id == eLetteringA ? kSetLetteringA
                                                    : kSetLetteringB;
      return designs != nullptr ? designs->createModelTransformation(kind, true) : nullptr;
    }
    case eMoveState:
      return designs != nullptr ? new UIF::CUIFMultipleSelectedPresentationModel(
                                      designs->createModelTransformation(kSetX, true),
                                      designs->createModelTransformation(kSetY, true))
                                : nullptr;
    case eCanDelete:
      return designs != nullptr ? designs->getModelCanDeleteSelectedDesign() : nullptr;
    case eHoopMatches: {
      UIF::CUIFPresentationModel* hoop = window_.getModelHoop();
      return hoop != nullptr ? new UIF::CUIFSelectedValueModel(hoop, false) : nullptr;
    }
    case eHoopPositionMode:
      return designs != nullptr ? designs->getModelHoopPosMode() : nullptr;
    case eMoveHoopWhileEditing:
      return window_.getParameter(PARI::EBY_MOVE_HOOP_WHILE_EDITING);
    case eCuttingTool:
      return window_.getParameter(PARI::EBY_USE_CUTTING_TOOL);
    case eSetupActive:
      return window_.getModelSetupActive();
    case eTutorialActive:
      return window_.getModelTutorialIsActive();
    case eControl:
      return window_.getControl();
    case eCatalog:
      return catalog;
    case eGoToParent:
      return catalog != nullptr ? catalog->getModelDevice() : nullptr;
    case eMachineDevice:
      return catalog != nullptr ? catalog->getModelDeviceState(kMachineDesigns) : nullptr;
    case eStickDevice:
      return catalog != nullptr ? catalog->getModelDeviceState(kMemoryStick) : nullptr;
    case eDeletable:
      return catalog != nullptr ? catalog->getModelFilterResult(deletableFilter()) : nullptr;
    case eHasEntries:
      return catalog != nullptr ? catalog->getModelHasEntries() : nullptr;
    case eStorageUsage:
      return catalog != nullptr ? catalog->getModelStorageUsage() : nullptr;
    case eSelectedDesign:
      return catalog != nullptr ? catalog->getModelSelectedNode() : nullptr;
    case eDesignNumber:
      return window_.getControlText();
    case eThreadCharts:
    case eChartName:
    case eThreads:
    case eThreadNumber: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      if (brand == nullptr) return nullptr;
      if (id == eThreadCharts) return brand->getModelThreadCharts();
      if (id == eChartName) return new UIF::CUIFValueModel::CUIFSelectedModel(brand->getModelThreadCharts());
      return id == eThreads ? static_cast<UIF::CUIFPresentationModel*>(brand->getThreadList())
                            : brand->getThreadList()->getModelText();
    }
    default:
      if (id >= eReferencePoint0 && id <= eReferencePoint8) {
        return endless != nullptr ? endless->getModelReferenceLinkPoint(id - eReferencePoint0) : nullptr;
      }
      return nullptr;
  }
}

UIF::IUIFActionCB* CEbyParts::action(std::int32_t id, const char* text) {
  UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  const auto moveBy = [&](std::int32_t knob, std::int32_t kind, float perTurn = kMovePerTurn) -> UIF::IUIFActionCB* {
    UICI::IUIAction* move = knobs != nullptr ? window_.createActionTransformDesign(kind) : nullptr;
    return move != nullptr ? knobs->createPushAction(knob, move, perTurn) : nullptr;
  };
  const auto knobTool = [&](float tool) -> UIF::IUIFActionCB* {
    UIF::CUIFValueModel* tools = window_.getIncrementKnobActions();
    return tools != nullptr ? new UIF::CUIFActionSelectValue(tools, tool) : nullptr;
  };
  UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
  switch (id) {
    case eInitCheckOutline:
      return drawer != nullptr && text != nullptr ? drawer->createActionInitView(text) : nullptr;
    case eExitCheckOutline:
      return drawer != nullptr && text != nullptr ? drawer->createActionExitView(text) : nullptr;
    case eCheckCentre:
      return window_.getActionCheckDesignCenter();
    case eCheckTopLeft:
      return window_.getActionCheckDesignTopLeft();
    case eCheckTopRight:
      return window_.getActionCheckDesignTopRight();
    case eCheckBottomLeft:
      return window_.getActionCheckDesignBottomLeft();
    case eCheckBottomRight:
      return window_.getActionCheckDesignBottomRight();
    case ePushMoveXKnob:
      return moveBy(kKnob1, kMoveX);
    case ePushMoveYKnob:
      return moveBy(kKnob2, kMoveY);
    case ePushScaleKnob:
      return moveBy(kKnob1, kScaleBy, kScalePerTurn);
    case ePushRotateKnob:
      return moveBy(kKnob1, kTurnBy, kTurnPerTurn);
    case ePushLetteringBKnob:
      return moveBy(kKnob1, kLetteringBBy);
    case ePushLetteringAKnob:
      return moveBy(kKnob2, kLetteringABy);
    case eKnobToolMove:
      return knobTool(kToolMove);
    case eKnobToolScale:
      return knobTool(kToolScale);
    case eKnobToolRotate:
      return knobTool(kToolRotate);
    case eKnobToolLettering:
      return knobTool(kToolLettering);
    case eKnobToolNone:
      return knobTool(kNoTool);
    case eDeleteSelectedDesign: {
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      return designs != nullptr ? designs->getActionDeleteSelectedDesign() : nullptr;
    }
    case eCheckOutline:
      return window_.getActionCheckDesignOutline();
    case ePushTensionKnob1:
    case ePushTensionKnob2: {
      UICI::CUIParamAdapter* tension = knobs != nullptr ? window_.getParameter(PARI::EBY_THREAD_TENSION) : nullptr;
      return tension != nullptr ? knobs->createPushParamAction(id == ePushTensionKnob1 ? kKnob1 : kKnob2, tension,
                                                                0.0f, kTensionStep)
                                : nullptr;
    }
    case ePushSmallSkipKnob:
    case ePushLargeSkipKnob: {
      UICI::IUIAction* skip = knobs != nullptr ? window_.getActionSkipStitches() : nullptr;
      return skip != nullptr ? knobs->createPushAction(id == ePushSmallSkipKnob ? kKnob1 : kKnob2, skip,
                                                       id == ePushSmallSkipKnob ? kSkipSmallPerTurn
                                                                                : kSkipLargePerTurn)
                             : nullptr;
    }
    case ePushSplitLengthKnob:
    case ePushDensityKnob: {
      const bool length = id == ePushSplitLengthKnob;
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      UIF::CUIFValueModel* value = knobs != nullptr && designs != nullptr
                                       ? designs->createModelTransformation(length ? kSplitLengthKind : kDensityKind,
                                                                            false)
                                       : nullptr;
      return value != nullptr ? knobs->createPushValueAction(length ? kKnob1 : kKnob2, value, 0.0f,
                                                             length ? kSplitLengthStep : kDensityStep)
                              : nullptr;
    }
    case eApplyStitchSettings:
    case eDropStitchSettings: {
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      return designs != nullptr ? new UICEby::CUICEbyCombinedDesign::CModelDesignTransformation::CActionApply(
                                      *designs, id == eApplyStitchSettings)
                                : nullptr;
    }
    case eInitFillHoop:
    case eApplyFillHoop: {
      UICEby::CUICEbyEndlessEby* endless = window_.getEndlessEmbroidery();
      if (endless == nullptr) return nullptr;
      return id == eInitFillHoop ? static_cast<UIF::IUIFActionCB*>(endless->createActionInitFillHoop())
                                 : endless->createActionApplyFillHoop();
    }
    case ePushCountKnob:
    case ePushGapKnob: {
      UICEby::CUICEbyEndlessEby* endless = knobs != nullptr ? window_.getEndlessEmbroidery() : nullptr;
      if (endless == nullptr) return nullptr;
      return knobs->createPushValueAction(id == ePushCountKnob ? kKnob1 : kKnob2,
                                          id == ePushCountKnob ? endless->getModelRepeatCount()
                                                               : endless->getModelGap(),
                                          0.0f, 1.0f);
    }
    case eSelectHoop:
      return window_.getActionSelectHoop();
    case eGoToUserStitch:
      return window_.getActionGoToUserStitch();
    case eUndoSkipStitches:
      return window_.getActionUndoSkipStitches();
    case ePopKnob1:
    case ePopKnob2:
      return knobs != nullptr ? knobs->createPopAction(id == ePopKnob1 ? kKnob1 : kKnob2) : nullptr;
    case eMoveToDefinedPosition:
      return text != nullptr ? new UICUtil::CUIActionSendMsg(kMoveMessage, text) : nullptr;
    case eStitchPositionToCheck:
      return new UICUtil::CUIActionSendMsg(kViolatedMessage, kStitchPosition);
    case eCalibrate:
      return window_.getActionCalibrate();
    case eEscape:
      return window_.getActionEscape();
    case eClose:
      return window_.getCloseAction();
    case eOpenMachine:
      return catalog != nullptr ? catalog->createActionOpenDevice(kMachineDesigns, PARI::TParameterConstPtr()) : nullptr;
    case eOpenStick:
      return catalog != nullptr ? catalog->createActionOpenDevice(kMemoryStick, PARI::TParameterConstPtr()) : nullptr;
    case eDeleteDesign:
      return window_.getActionDeleteDesign();
    case eSelectByNumber:
      return window_.getActionSelectDesignByNumber();
    case eEditDesign:
      return window_.getActionEditDesign();
    case eSkipStitches:
      return window_.getActionSkipStitches();
    case eStitchOut:
      return window_.getActionStitchOut();
    case eAdjustThreadTension:
      return window_.getActionAdjustThreadTension();
    case eOK:
      return window_.getActionOK();
    case eEndlessFillHoop:
      return window_.getActionEndlessFillHoop();
    case eSelectReferencePoint: {
      UICEby::CUICEbyEndlessEby* endless = window_.getEndlessEmbroidery();
      return endless != nullptr && text != nullptr ? endless->createActionSelectReferenceLinkPoint(std::atoi(text))
                                                   : nullptr;
    }
    case eShowStopLayerPage:
    case eShowFolderPage:
    case eShowThreadChartPage: {
      UIF::CUIFValueModel* page = window_.getControl();
      const std::int32_t number =
          id == eShowStopLayerPage ? kLayersPage : id == eShowFolderPage ? kFolderPage : kThreadChartPage;
      return page != nullptr ? new UIF::CUIFActionSelectValue(page, static_cast<float>(number)) : nullptr;
    }
    case eStopLayerModeOn:
    case eStopLayerModeOff: {
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      return designs != nullptr ? new UIF::CUIFActionSelectValue(designs->getModelStopLayerMode(),
                                                                 id == eStopLayerModeOn ? 1.0f : 0.0f)
                                : nullptr;
    }
    case eNewDesign:
      return window_.getActionNewDesign();
    case eSaveDesign:
      return window_.getActionSaveDesign();
    case eDesignNumberKey:
    case eDesignNumberBackSpace:
    case eDesignNumberClear:
    case eDesignNumberFinished:
      return keyOn(window_.getControlText(), id - eDesignNumberKey, text);
    case eThreadNumberKey:
    case eThreadNumberBackSpace:
    case eThreadNumberClear: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      return brand != nullptr ? keyOn(brand->getThreadList()->getModelText(), id - eThreadNumberKey, text) : nullptr;
    }
    case eMapAllThreads: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      return brand != nullptr ? brand->getThreadList()->createActionMapAllDesignStopLayers() : nullptr;
    }
    case eLed3Off:
      return new UICUtil::CUIActionSendMsg(kLedMessage, kLed3Off);
    case eLed4On:
      return new UICUtil::CUIActionSendMsg(kLedMessage, kLed4On);
    case eLed4Off:
      return new UICUtil::CUIActionSendMsg(kLedMessage, kLed4Off);
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CEbyParts::widgetAction(std::int32_t id, UIF::CUIFWidget* widget) {
  if (id == eRegisterEditCard) {
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget);
    // The list model only makes the registering action, which acts on
    // every design list.
    const MMU::CRcPtr<UICEby::CUICEbyModelDesignStack> designs(deck != nullptr ? window_.createModelDesignStack()
                                                                              : nullptr);
    if (designs.isNull()) return nullptr;
    UIF::CUIFValueModel* cards = deck->getValueModel();
    return designs->createActionEditDesign(new UICUtil::CUIActionSelectValue(cards, cards->getMin() + 1.0f));
  }
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
  if (knobs == nullptr || panel == nullptr) return nullptr;
  switch (id) {
    case eScrollTextKnob1:
      return knobs->createPushValueAction(kKnob1, panel->getScrollModel(), 0.0f, kTutorialKnob1Step);
    case eScrollTextKnob2:
      return knobs->createPushValueAction(kKnob2, panel->getScrollModel(), 0.0f, kTutorialKnob2Step);
    default:
      return nullptr;
  }
}

UIF::IUIFActionPosCB* CEbyParts::positionAction(std::int32_t id) {
  UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
  if (drawer == nullptr) return nullptr;
  switch (id) {
    case eSelectStitch:
      return drawer->createActionSelectStitch();
    case eSelectBorderEndPoint:
      return drawer->getActionSelectBorderRefEndPoint();
    case eZoomInOverview:
    case eZoomOutOverview:
      return drawer->createActionZoomAtPoint(kOverviewView,
                                             id == eZoomInOverview ? kOverviewZoomStep : -kOverviewZoomStep);
    case eMoveDesign:
      return drawer->createActionMoveDesign();
    case eMoveOrPanEdit:
      return drawer->createActionMoveOrPan(kEditView);
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::embroidery
