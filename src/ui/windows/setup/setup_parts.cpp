/*
 * Turns the numeric ids carried by the setup rows into the models and actions of the setup
 * component. `model` and `action` first sort out the id ranges that carry a number inside them,
 * such as a parameter or a sub mode, and then switch over the named ids. `widgetAction` makes the
 * timed actions, which need the widget they run on, and `positionAction` serves the one action
 * offered for a lifted finger. An unknown id yields null, and so do many ids whose source object
 * is absent.
 */
#include "ui/windows/setup/setup_parts.h"

#include "system/symi/run_modes.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/bitmap_stream_factory.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/file_container_model.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_actions.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/windows/setup/setup_frame.h"

namespace UICMirel1::setup {

namespace {

// The number of entries of a catalog (none without it).
UIF::CUIFPresentationModel* entriesOf(UICUtil::CUIStorageDeviceCatalog* catalog) {
  // Each call makes a new model over the shared catalog.
  return catalog != nullptr ? new UIF::CUIFMaxValueModel(catalog, 1.0F) : nullptr;
}

// A reset chosen: the model of the choice set to its place.
UIF::IUIFActionCB* chooseReset(UICUtil::CUIModelResetToFactory* choice, float place) {
  // Running the action only sets the choice; the reset itself is the separate `eResetToFactory`
  // action on the same model.
  return choice != nullptr ? new UIF::CUIFActionSelectValue(choice, place) : nullptr;
}

UIF::IUIFActionCB* deleteAllOf(UICUtil::CUIStorageDeviceCatalog* catalog) {
  return catalog != nullptr ? catalog->createActionDeleteAllEntries() : nullptr;
}

// A transfer starts half a second after its page shows; its result shows
// 1.2 s when passed, 2 s when failed.
constexpr std::int32_t kStartDelayMs = 500;
constexpr std::int32_t kPassedShownMs = 1200;
constexpr std::int32_t kFailedShownMs = 2000;
// Sewing and embroidery are asked for from their start.
constexpr std::int32_t kDefaultSubMode = 0;

}  // namespace

// Ids above 0x10000 carry a parameter id: 0x10000 + 133 asks for parameter 133. The test is
// strict, so 0x10000 itself falls through to the switch and gives null.
UIF::CUIFPresentationModel* CSetupParts::model(std::int32_t id) {
  if (id > kParameter) return window_.getParameter(id - kParameter);
  switch (id) {
    case eEntryPage:
      return window_.getModelScreen();
    case eHoopState: {
      UICEby::CUICEbyModelHoop* hoop = window_.getHoopModel();
      // The hoop model is used twice: its value is the base, and the selected-value model over it
      // is the amount added. A change of either the hoop or its selection can therefore change the
      // result.
      return new UIF::CUIFIncrementedValueModel(hoop, new UIF::CUIFSelectedValueModel(hoop, true));
    }
    case ePersonalEntries:
      return window_.getModelNrOfPersonalSewingEntries();
    case eMyDesignEntries:
      return entriesOf(window_.getCatalogMyDesign());
    case eStickEntries:
      return entriesOf(window_.getCatalogEbyPcCard());
    case eDesignStorageUsage: {
      UICUtil::CUIStorageDeviceCatalog* designs = window_.getCatalogMyDesign();
      return designs != nullptr ? designs->getModelStorageUsage() : nullptr;
    }
    case eLanguages:
      return new UICUtil::CUIBitmapStreamFactory::CModelLanguages;
    case eTraceLog:
      return window_.getModelTraceLog();
    case eShownInHiddenMode:
      return window_.createCheatVisibleModel();
    case eTestScripts: {
      UICUtil::CUIModelFileContainer* scripts = UICStp::CUICStpWinSetup::createModelFileContainer(kTestScripts);
      // Set on the freshly made container before it is handed out, so that the list runs a script
      // as soon as it is chosen.
      scripts->setRunOnSelect();
      return scripts;
    }
    case eTestState:
      return window_.getModelState();
    case eTestStartStop:
      return window_.getModelStartStop();
    case eThemes: {
      UIF::IUIFBitmapStreamFactory* pictures = UIF::IUIFBitmapStreamFactory::getInstance();
      // The cast also covers a missing result: a null themes model, or one that is not a
      // presentation model, comes out as null.
      return pictures != nullptr ? dynamic_cast<UIF::CUIFPresentationModel*>(pictures->createThemesModel()) : nullptr;
    }
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CSetupParts::action(std::int32_t id, const char* /*text*/) {
  // The order of the range tests matters. The ranges for offsets and knobs are closed and come
  // first; the edit and sub mode tests below have only a lower bound and would otherwise take
  // their ids. Without this order, 20000 would be read as sub mode 10000.
  if (id >= kMoveOffsets && id < kMoveOffsets + static_cast<std::int32_t>(kOffsetArrows.size())) {
    UICUtil::CUIActionAlterParameterFactory* factory = window_.getActionAlterParameterFactory();
    if (factory == nullptr) return nullptr;
    // Y first, X second; an arrow that moves one way only names one.
    const SOffsetArrow& arrow = kOffsetArrows[static_cast<std::size_t>(id - kMoveOffsets)];
    // The factory call takes two parameter and step pairs; -1 with a step of 0 leaves the second
    // one out. An arrow with stepX 5 and stepY 0 thus changes parameter 133 alone, and a diagonal
    // one reaches the last call, which changes 134 and 133 in a single action.
    if (arrow.stepY == 0.0F) return factory->createActionIncrementParameter(kOffsetX, arrow.stepX, -1, 0.0F);
    if (arrow.stepX == 0.0F) return factory->createActionIncrementParameter(kOffsetY, arrow.stepY, -1, 0.0F);
    return factory->createActionIncrementParameter(kOffsetY, arrow.stepY, kOffsetX, arrow.stepX);
  }
  if (id >= kPushKnob && id < kPushKnob + static_cast<std::int32_t>(kSliderRows.size())) {
    UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
    // The offset from `kPushKnob` is the index into the slider table, whose row gives the knob,
    // the parameter it is to turn, the angle and the step. The range test above keeps the index
    // inside the table.
    const SSliderRow& row = kSliderRows[static_cast<std::size_t>(id - kPushKnob)];
    return knobs != nullptr ? knobs->createPushParamAction(row.knob, window_.getParameter(row.parameter), row.angle,
                                                           row.step)
                            : nullptr;
  }
  // The machine's knobs are 1 and 2.
  if (id > kPopKnob && id <= kPopKnob + 2) {
    UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
    return knobs != nullptr ? knobs->createPopAction(id - kPopKnob) : nullptr;
  }
  // Must stay ahead of the sub mode test, which every id from 40000 up would pass as well. For
  // example 40273 edits parameter 273, while 10003 goes on to the next line and asks for sub mode
  // 3.
  if (id >= kEditParameter) return new UICUtil::CUIActionEditParameter(id - kEditParameter);
  if (id >= kToSubMode) return UICStp::CUICStpWinSetup::createActionChangeSetupSubMode(id - kToSubMode);
  switch (id) {
    case eApplyAndSave:
      return window_.getActionParamApplyAndSave();
    case eEnterPreviousRunMode: {
      UICUtil::CUIActionInvokeSYMModeFactory* modes = window_.getActionInvokeSYMModeFactory();
      return modes != nullptr ? modes->createEnterPreviousRunMode() : nullptr;
    }
    case eCalibrateTouch:
      // The one action given to the constructor is returned on each request, not a new one. With
      // the default of null the widget gets no action.
      return calibrate_;
    case eMarkCalibrationDone: {
      UICUtil::CUIActionAlterParameterFactory* factory = window_.getActionAlterParameterFactory();
      return factory != nullptr ? factory->createActionChangeParameter(kCalibrationDone, 1.0F) : nullptr;
    }
    case eRememberOffsets: {
      // Saving and restoring go through the same object. The restore action names no parameters,
      // so it depends on the save having run first with the two offsets.
      UICUtil::CUIActionSaveRestoreParams* offsets = window_.getActionSaveRestoreParams();
      return offsets != nullptr ? offsets->createSaveAction(kOffsetX, kOffsetY) : nullptr;
    }
    case eEditWelcomeText:
      return UICStp::CUICStpWinSetup::createActionChangeWelcomeText();
    case eRestoreOffsets: {
      UICUtil::CUIActionSaveRestoreParams* offsets = window_.getActionSaveRestoreParams();
      return offsets != nullptr ? offsets->createRestoreAction() : nullptr;
    }
    case eChooseResetSewing:
      // The place is the position in the reset choice: 0 for sewing, 1 for embroidery, 2 for all.
      return chooseReset(window_.getModelResetToFactory(), 0.0F);
    case eChooseResetEmbroidery:
      return chooseReset(window_.getModelResetToFactory(), 1.0F);
    case eChooseResetAll:
      return chooseReset(window_.getModelResetToFactory(), 2.0F);
    case eResetToFactory: {
      UICUtil::CUIModelResetToFactory* reset = window_.getModelResetToFactory();
      // Taken from the model that the three choosing actions set, so a choice has to be made
      // before this action runs.
      return reset != nullptr ? reset->getAction() : nullptr;
    }
    case eDeletePersonalPrograms:
      return window_.getActionStpDeletePersonalSewingProgram();
    case eDeleteMyDesigns:
      return deleteAllOf(window_.getCatalogMyDesign());
    case eDeleteStickDesigns:
      return deleteAllOf(window_.getCatalogEbyPcCard());
    case eRejectFeetControls:
      return new UICUtil::CUIActionSendMsg("CMsgWFCRejectAllFeetControls", "");
    case eTakeLogSnapshot: {
      auto* log = window_.getModelTraceLog();
      return log != nullptr ? log->getActionDoSnapshot() : nullptr;
    }
    case eWriteLogToStick: {
      auto* log = window_.getModelTraceLog();
      // Writes the snapshot held by the same log object that `eTakeLogSnapshot` acts on; it does
      // not take a new one.
      return log != nullptr ? log->getActionWriteSnapshotToUSBStick() : nullptr;
    }
    case eCalibrateButtonhole:
      return new UICUtil::CUIActionExecuteCmd(kCalibrationScript);
    case eToSewing:
      // These two calls are static, so they need no factory from the window and no null check,
      // unlike the return to the previous run mode above.
      return UICUtil::CUIActionInvokeSYMModeFactory::createChangeSystemMode(SYMI::eSewing, kDefaultSubMode);
    case eToEmbroidery:
      return UICUtil::CUIActionInvokeSYMModeFactory::createChangeSystemMode(SYMI::eEmbroidery, kDefaultSubMode);
    default:
      return nullptr;
  }
}

// `widget` must not be null: the start and stop cases call it directly. Only the delayed clicks
// need it to be a clickable.
UIF::IUIFActionCB* CSetupParts::widgetAction(std::int32_t id, UIF::CUIFWidget* widget) {
  auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
  // The timer runs the widget's own click action, so a result page moves on exactly as if its
  // button had been touched. A widget that is not clickable gives a null cast and gets no action.
  const auto clickAfter = [&](std::int32_t ms) -> UIF::IUIFActionCB* {
    return clickable != nullptr ? clickable->startTimedAction(ms, 0, clickable->createClickAction()) : nullptr;
  };
  switch (id) {
    case eStartTransferLater: {
      UIF::CUIFValueModel* startStop = window_.getModelStartStop();
      // Selecting 1 on the start-stop model starts the transfer. The timer belongs to the widget,
      // which is why `eStopTimer` has to be asked for on the same widget to cancel it.
      return startStop != nullptr
                 ? widget->startTimedAction(kStartDelayMs, 0, new UIF::CUIFActionSelectValue(startStop, 1.0F))
                 : nullptr;
    }
    case eClickAfterPassed:
      return clickAfter(kPassedShownMs);
    case eClickAfterFailed:
      return clickAfter(kFailedShownMs);
    case eStopTimer:
      return widget->createStopTimedAction();
    default:
      return nullptr;
  }
}

UIF::IUIFActionPosCB* CSetupParts::positionAction(std::int32_t id) {
  // Other ids have no version for a lifted finger, even those that `action` knows.
  if (id != eApplyAndSave) return nullptr;
  UIF::IUIFActionCB* save = window_.getActionParamApplyAndSave();
  // The wrapper adapts the plain save action to the interface that also receives a position. A new
  // wrapper is made per call around the action the window returns.
  return save != nullptr ? new UIF::CUIFActionPosToActionCB(save) : nullptr;
}

}  // namespace UICMirel1::setup
