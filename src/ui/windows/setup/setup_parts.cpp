#include "ui/windows/setup/setup_parts.h"

#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/windows/setup/setup_frame.h"

namespace UICMirel1::setup {

UIF::CUIFPresentationModel* CSetupParts::model(std::int32_t id) {
  switch (id) {
    case eEntryPage:
      return window_.getModelScreen();
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CSetupParts::action(std::int32_t id, const char* /*text*/) {
  if (id >= kMoveOffsets && id < kMoveOffsets + static_cast<std::int32_t>(kOffsetArrows.size())) {
    UICUtil::CUIActionAlterParameterFactory* factory = window_.getActionAlterParameterFactory();
    if (factory == nullptr) return nullptr;
    // Y first, X second; an arrow that moves one way only names one.
    const SOffsetArrow& arrow = kOffsetArrows[static_cast<std::size_t>(id - kMoveOffsets)];
    if (arrow.stepY == 0.0F) return factory->createActionIncrementParameter(kOffsetX, arrow.stepX, -1, 0.0F);
    if (arrow.stepX == 0.0F) return factory->createActionIncrementParameter(kOffsetY, arrow.stepY, -1, 0.0F);
    return factory->createActionIncrementParameter(kOffsetY, arrow.stepY, kOffsetX, arrow.stepX);
  }
  if (id >= kToSubMode) return UICStp::CUICStpWinSetup::createActionChangeSetupSubMode(id - kToSubMode);
  switch (id) {
    case eApplyAndSave:
      return window_.getActionParamApplyAndSave();
    case eEnterPreviousRunMode: {
      UICUtil::CUIActionInvokeSYMModeFactory* modes = window_.getActionInvokeSYMModeFactory();
      return modes != nullptr ? modes->createEnterPreviousRunMode() : nullptr;
    }
    case eCalibrateTouch:
      return calibrate_;
    case eMarkCalibrationDone: {
      UICUtil::CUIActionAlterParameterFactory* factory = window_.getActionAlterParameterFactory();
      return factory != nullptr ? factory->createActionChangeParameter(kCalibrationDone, 1.0F) : nullptr;
    }
    case eRememberOffsets: {
      UICUtil::CUIActionSaveRestoreParams* offsets = window_.getActionSaveRestoreParams();
      return offsets != nullptr ? offsets->createSaveAction(kOffsetX, kOffsetY) : nullptr;
    }
    case eRestoreOffsets: {
      UICUtil::CUIActionSaveRestoreParams* offsets = window_.getActionSaveRestoreParams();
      return offsets != nullptr ? offsets->createRestoreAction() : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::setup
