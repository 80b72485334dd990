// The looks of the setup window, one per dresser of the window's widgets,
// as records read by the window builder (`builder::applyLook`): the build
// applies exactly one to each widget it has just made, after its help page
// and style name and before the widget joins its parent. A look is named by
// its dresser. The 97 looks of pictures only are in setup_picture_looks.cpp,
// the 68 with colours or texts in setup_text_looks.cpp; every look takes its
// pictures from the window's table (setup_pictures.h).
//
// A look sets the states it names in the order normal, disabled, selected,
// selected and disabled, pressed; a disabled state it names is made from the
// state before it as finished so far (without fill, raised turned
// raised-disabled, pictures dimmed) and then only gets what its row adds.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

enum class ESetupLook : std::uint8_t {
  // Plain looks and pictures (a flat normal look with one background picture).
  dressPlain,
  dressPlainSelectable,
  dressRootBackground,
  dressDialog,
  dressPictureBrightness,
  dressPictureSlider,
  dressPictureSliderIndicator,
  dressPictureWelcomeText,
  dressPictureGaugh,
  dressPictureThreadTensionOffset,
  dressPicturePatternEnd,
  dressPicturePlus3D,
  dressPictureThreadCutter,
  dressPicturePageCurl,
  dressFramedPictureAs6H,
  dressPictureOvalHoopInfo,
  dressPictureLanguages,
  dressPicturePreviousPageDisabled,
  dressPictureMachine,
  dressPictureDealerData,
  dressPictureNextPageDisabled,
  dressFramedPictureFreeCapacity,
  dressPictureArrowSmallRight,
  dressPictureTrashcanOpened,
  dressPictureTrashcanCap,
  dressPictureQuestionmark,
  dressPictureQuestionmark2,
  dressPictureMemoryStick,
  dressPictureCalibrateButtonholeFoot,
  dressPictureLowerBobbin,
  dressPictureLowerBobbinEmpty,
  dressPictureUpperThreadMonitor2,
  dressPictureUpperThreadMonitor1,
  dressPictureHourglass,
  dressPictureOk,
  dressPictureEsc,
  // Picture buttons: normal and selected looks alike; the OK button that shows only the hourglass while selected.
  dressPictureButtonAs1G,
  dressPictureButtonLcd,
  dressPictureButtonTouchCalibration,
  dressPictureButtonAs5A,
  dressPictureButtonEmbroideryModule,
  dressPictureButtonOk,
  dressPictureButtonCancel,
  dressPictureButtonAs01,
  dressPictureButtonResetSettings,
  dressPictureButtonEsc,
  dressPictureButtonOk2,
  dressPictureButtonAudioOn,
  dressPictureButtonStartStop,
  dressPictureButtonCalibrateLmsFoot,
  dressPictureButtonEbyColorBig,
  dressPictureButtonEyeOpen,
  dressPictureButtonBobbinWinding,
  dressPictureButtonHome,
  dressOkBusyButton,
  // Tiles and toggles: a frame picture behind and an icon in front.
  dressTileLcd,
  dressTileTouchCalibration,
  dressTileAs5A,
  dressTileEmbroideryModule,
  dressTileAs01,
  dressTileResetSettings,
  dressTileAudioOn,
  dressTileUpdateSoftware,
  dressTileCalibrateLmsFoot,
  dressTileEbyColorBig,
  dressTileEye,
  dressTileBobbinWinding,
  dressToggleLight,
  dressToggleSecuringFunction,
  dressToggleSrc3C9,
  dressToggleSecuringFunctionInverse,
  dressToggleTileCutBetweenColors,
  dressToggleTileCutSecuring,
  dressBigButtonAs6H,
  dressButtonAs6H2,
  dressButtonAs6H3,
  dressButtonAs6H4,
  dressButtonAs6H5,
  dressButtonAs6H7,
  dressButtonAs6H8,
  dressButtonAs6H9,
  dressButtonAs6H10,
  dressAudioToggle,
  dressAudioToggle2,
  dressEyeToggle,
  dressColourTile,
  dressLargeRestoreButton,
  dressLargeSaveButton,
  dressTileSewSingleMode,
  dressTileSelectEmbroidery,
  dressToggleFrame,
  // Arrows: the disabled states show the disabled arrow.
  dressValueScrollUp,
  dressValueScrollDown,
  dressPreviousPage,
  dressNextPage,
  dressScrollUp,
  dressScrollDown,
  // The looks with colours or texts.
  // Value texts and value buttons; the titles of the delete pages.
  dressValueText,
  dressBlueValue,
  dressValueButtonSel,
  dressValueButtonSelTop,
  dressAudioToggleValue,
  dressMyDesignsTitle,
  dressPersonalProgramTitle,
  dressMemoryStickTitle,
  // Captions and messages with a literal label.
  dressTestScriptsCaption,
  dressMessageRunning,
  dressMessageStepping,
  dressMessageCalibrationSuccessful,
  dressMessageCalibrationFailed,
  dressCaptionA,
  dressCaptionB,
  // Information rows: a label and the model's text after it.
  dressInfoRowVersionSoftware,
  dressInfoRowVersionBootloader,
  dressInfoRowMemory,
  dressInfoRowFlash,
  dressInfoRowKlvVersion,
  dressInfoRowEmbVersion,
  dressInfoRowTotalStitches,
  dressInfoRowStitchesSinceMaintenance,
  dressInfoRowData,
  dressInfoRowSoftwareVersion,
  dressInfoRowBootloaderVersion,
  dressInfoRowDataVersion,
  // Raised buttons with a translucent white face.
  dressResetSettingsButton,
  dressDeleteUserDataButton,
  dressResetAllButton,
  dressResetEmbroideryButton,
  dressResetSewingButton,
  dressDeletePersonalProgramButton,
  dressDeleteMyDesignsButton,
  dressDeleteMemoryStickButton,
  // Dealer data fields.
  dressDealerFirstName,
  dressDealerLastName,
  dressDealerTelephone,
  dressDealerMobile,
  // Other raised buttons.
  dressWelcomeTextButton,
  dressLogButton,
  dressGreyEscButton,
  dressGreyOkButton,
  dressDarkGreyEscButton,
  dressPinkScrollUp,
  dressPinkScrollDown,
  // List rows.
  dressListRowWhite,
  dressListRowGrey,
  dressListRowOrange,
  // Rounded translucent panels.
  dressRoundedPanel,
  dressRoundedResetSewing,
  dressRoundedResetEmbroidery,
  dressRoundedResetAll,
  dressRoundedResetWfc,
  dressRoundedSelectStitch,
  dressRoundedSelectFunction,
  dressRoundedFabricMovedTooFast,
  dressRoundedPresserFoot3A,
  dressRoundedTranslucent,
  // Colour blocks.
  dressBlackDot,
  dressRedBlock,
  dressGreyRule,
  dressGreenRule,
  dressBlueDot,
  dressBlackFrameDeck,
  // Bar graphs.
  dressBarYellowFrame,
  dressBarGreyFrame,
  dressPercentBar,
};
inline constexpr std::size_t kPictureLooks = 97;
inline constexpr std::size_t kTextLooks = 68;

const builder::SLook& setupLook(ESetupLook look);
// The looks of pictures only and those with colours or texts, each in the
// order of `ESetupLook`.
std::span<const builder::SLook> setupPictureLooks();
std::span<const builder::SLook> setupTextLooks();

}  // namespace UICMirel1::setup
