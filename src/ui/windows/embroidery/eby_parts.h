// What the embroidery window's rows name: the models and actions of the
// embroidery sub-application, reached through the window adapter
// (`UICEby::CUICEbyWinMain`). Everything but the catalog's new actions is
// the sub-application's own object, made in its create step; the window
// only points its widgets at them.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <cstdint>

#include "ui/embroidery/uiceby/eby_win_main.h"
#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

// The catalog's names of the machine's own design folder and of the
// embroidery memory stick. One text object each: the device-state models
// are made once per name.
inline constexpr const char* kMachineDesigns = "EmbroideryUserDesigns";
inline constexpr const char* kMemoryStick = "EBY_PC_CARD";

enum EModel : std::int32_t {
  // 1 while the setup is shown over the embroidery screen.
  eSetupActive = 1,
  // 1 while the embroidery tutorial is shown.
  eTutorialActive,
  // The embroidery control: its value is the page its state shows.
  eControl,
  // The design catalog as a list (the value: the selected entry).
  eCatalog,
  // The catalog's climb to the parent folder (shown while there is one).
  eGoToParent,
  // Selected while the catalog has that device open.
  eMachineDevice,
  eStickDevice,
  // Shown while the folder holds an entry that is not read-only.
  eDeletable,
  // Shown while the catalog holds entries.
  eHasEntries,
  // The drawer: the hoop and the designs, as the view flags ask.
  eDrawer,
  // 1 while the bobbin runs low (its level at most 25 with the lower
  // thread monitor on and threadless stitching off), and its level.
  eBobbinLow,
  eBobbinLevel,
  // The stitches skipped (selected while there are any).
  eSkippedStitches,
  eCutOnTrim,
  eThreadTension,
  // The hoop attached, in the hoop model's order.
  eHoop,
  // The stop-layer mode, the stop layer stitched next and its kind.
  eStopLayerMode,
  eStopLayer,
  eStopLayerKind,
  // Shown while the design has more than one stop layer.
  eSeveralLayers,
  eMonochrome,
  // The stitching times left, for the design and for its layer.
  eTotalTimeLeft,
  eLayerTimeLeft,
  // Selected while the needle and stitch-plate settings differ from what
  // embroidery takes.
  eSecurity,
  // The fitted presser foot's picture, and the feet offered (the factory's
  // list; choosing one writes its name).
  ePresserFootPicture,
  ePresserFeet,
  // The stitch reached in the design and in its colour layer, against
  // their counts.
  eTotalStitches,
  eLayerStitches,
  eEnduranceTest,
  // The fast hoop moves of draft mode.
  eDraftMode,
  // The selected design's position from the hoop's centre, across and
  // along (set at once).
  eHorizontalPosition,
  eVerticalPosition,
  // The basting stitches: 0 none, 1 around the design, 2 along the hoop.
  eBastingStitches,
  // The needles and the stitch plates offered (the value: the fitted one).
  eNeedles,
  eStitchPlates,
  // How far the stitches' recalculation has come, 0..100.
  eRecalculationProgress,
  // The thread tension's setup offset, the service's adjustment and the
  // tension sent to the axis; the tension's distance from its default
  // (-100 at the minimum to 100 at the maximum); 1 while the setup offset
  // is off its default.
  eTensionOffset,
  eServiceOffset,
  eAppliedTension,
  eTensionDeviation,
  eTensionOffsetShown,
  // The trace observables of the tension axis's position, and a model shown
  // only in the hidden debug mode.
  eTensionObservables,
  eDebugVisible,
  // A new deferred model of the selected design's split stitches (0 off,
  // 1 on), split length (mm) and density (per cent) each.
  eSplitStitches,
  eSplitLength,
  eDensity,
  // A new list of the designs in the hoop (the value: the selected one).
  eNewDesignStack,
  // The endless embroidery's count, gap (tenths of a millimetre), the gap
  // in millimetres as text, the fit switch and the picture of the filled
  // hoop.
  eRepeatCount,
  eRepeatGap,
  eRepeatGapText,
  eRepeatFit,
  eFillHoopPreview,
  // The endless markers at the link points 1 to 8, in this order.
  eMarker1,
  eMarker2,
  eMarker3,
  eMarker4,
  eMarker5,
  eMarker6,
  eMarker7,
  eMarker8,
  // 1 while no hoop is attached; the reference points 0 (the automatic
  // choice) to 8, each selected while it is the chosen one.
  eNoHoop,
  eReferencePoint0,
  eReferencePoint8 = eReferencePoint0 + 8,
  // The free space of the device the catalog has open, in per cent.
  eStorageUsage,
  // The catalog's entry its value selects (picture, name and number).
  eSelectedDesign,
  // The design number typed on the design-by-number page.
  eDesignNumber,
  // The thread charts (the value: the chosen one), the chosen chart's
  // name, its threads (the value: the selected one) and the thread number
  // typed on the chart page's keypad.
  eThreadCharts,
  eChartName,
  eThreads,
  eThreadNumber,
  // The design edit's views: the edit view's zoom (0 the whole hoop to 5)
  // and its pan switch, the rotated view's zoom.
  eEditZoom,
  eEditPanning,
  eRotatedZoom,
  // The selected design's width, height and stitching time as text.
  eDesignWidth,
  eDesignHeight,
  eStitchingTime,
  // The first four of the feet offered.
  eEditPresserFeet,
  // The selected design's mirror switches, size (per cent), angle
  // (degrees) and lettering values, set at once; selected while the
  // design is moved off the hoop's centre either way; shown while it can
  // be deleted.
  eMirrorX,
  eMirrorY,
  eSize,
  eAngle,
  eLetteringA,
  eLetteringB,
  eMoveState,
  eCanDelete,
  // 1 while the attached hoop is the chosen one; the hoop-position mode;
  // the hoop moved along while editing; the cutting tool in use.
  eHoopMatches,
  eHoopPositionMode,
  eMoveHoopWhileEditing,
  eCuttingTool,
};

enum EAction : std::int32_t {
  eEscape = 1,
  // The window takes itself off the screen (its own close action).
  eClose,
  // Knob 1 and knob 2 scroll the panel the action is made on (the
  // tutorial's text), 20 and 40 pixels a step.
  eScrollTextKnob1,
  eScrollTextKnob2,
  // The catalog opens that device, with no filter.
  eOpenMachine,
  eOpenStick,
  eDeleteDesign,
  eSelectByNumber,
  eEditDesign,
  // Skips no stitches: asks for the skip-stitches page.
  eSkipStitches,
  eStitchOut,
  eAdjustThreadTension,
  eOK,
  // The control's page set to the stop-layer page, and to the folder page.
  eShowStopLayerPage,
  eShowFolderPage,
  // The lamps of the start prompt, a new message action each: key 3's
  // light off, the start key's light on and off.
  eLed3Off,
  eLed4On,
  eLed4Off,
  // Knob 1 moves the selected design across, knob 2 along; each knob back
  // to what it did before.
  ePushMoveXKnob,
  ePushMoveYKnob,
  ePopKnob1,
  ePopKnob2,
  // The hoop to the defined position the row's text names.
  eMoveToDefinedPosition,
  // The condition checking asked to check the stitch position again.
  eStitchPositionToCheck,
  eCalibrate,
  // The combined design's stop-layer mode turned on.
  eStopLayerModeOn,
  // The control's page set to the thread chart page.
  eShowThreadChartPage,
  // Knob 1 and knob 2 on the thread tension, 0.025 a step.
  ePushTensionKnob1,
  ePushTensionKnob2,
  // Knob 1 skips 96 stitches a turn, knob 2 5000.
  ePushSmallSkipKnob,
  ePushLargeSkipKnob,
  // The stitch to go on with by its number, and the skip taken back.
  eGoToUserStitch,
  eUndoSkipStitches,
  // Knob 1 on a split length, knob 2 on a density (their own models).
  ePushSplitLengthKnob,
  ePushDensityKnob,
  // The pending stitch settings applied to the design, or dropped.
  eApplyStitchSettings,
  eDropStitchSettings,
  // The drawer's view named by the row's text made ready for the widget,
  // and ended.
  eInitCheckOutline,
  eExitCheckOutline,
  // The hoop moved to the design's centre or one of its corners.
  eCheckCentre,
  eCheckTopLeft,
  eCheckTopRight,
  eCheckBottomLeft,
  eCheckBottomRight,
  // The endless embroidery started afresh, its copies placed; knob 1 on its
  // count, knob 2 on its gap; the hoop selection opened.
  eInitFillHoop,
  eApplyFillHoop,
  ePushCountKnob,
  ePushGapKnob,
  eSelectHoop,
  // The fill-hoop event (it leaves or ends the border embroidery); the
  // reference point the row's text numbers chosen.
  eEndlessFillHoop,
  eSelectReferencePoint,
  // A new design begun, the designs saved (the second time: into the
  // folder shown).
  eNewDesign,
  eSaveDesign,
  // The combined design's stop-layer mode turned off.
  eStopLayerModeOff,
  // The keys of the design number: the row's text appended, the last
  // character taken back, the text cleared, the input ended.
  eDesignNumberKey,
  eDesignNumberBackSpace,
  eDesignNumberClear,
  eDesignNumberFinished,
  // The same keys on the thread number of the chart page.
  eThreadNumberKey,
  eThreadNumberBackSpace,
  eThreadNumberClear,
  // Every stop layer of the designs given its nearest thread of the
  // chosen chart.
  eMapAllThreads,
  // The selected design deleted; the design outline traced with the hoop.
  eDeleteSelectedDesign,
  eCheckOutline,
  // The knob tool of the design edit set: move, scale, rotate, the
  // lettering values, none (setting the tool shown again repeats its
  // action).
  eKnobToolMove,
  eKnobToolScale,
  eKnobToolRotate,
  eKnobToolLettering,
  eKnobToolNone,
  // Knob 1 scales the selected design (20 a turn) or turns it (60), or
  // changes lettering value B (100); knob 2 lettering value A (100).
  ePushScaleKnob,
  ePushRotateKnob,
  ePushLetteringBKnob,
  ePushLetteringAKnob,
  // On the deck itself: the selection of its second card registered as
  // the pending edit of the design lists.
  eRegisterEditCard,
};

enum EPositionAction : std::int32_t {
  // The design with a stitch nearest the touched point selected.
  eSelectStitch = 1,
  // The touched point of the design set as the border's reference end.
  eSelectBorderEndPoint,
  // The overview's zoom in by a tenth at the point, and out again; the
  // selected design moved by a drag; the edit view panned by a drag while
  // it may, else the design moved.
  eZoomInOverview,
  eZoomOutOverview,
  eMoveDesign,
  eMoveOrPanEdit,
};

class CEbyParts final : public builder::IWindowParts {
 public:
  explicit CEbyParts(UICEby::CUICEbyWinMain& window) : window_(window) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;
  UIF::IUIFActionPosCB* positionAction(std::int32_t id) override;
  UIF::IUIFActionCB* widgetAction(std::int32_t id, UIF::CUIFWidget* widget) override;

 private:
  UICEby::CUICEbyWinMain& window_;
};

}  // namespace UICMirel1::embroidery
