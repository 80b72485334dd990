// What the sewing window's rows name: the ids of the models and actions its
// widgets are bound to, the keys of the decks its controls open cards of,
// and the parts object that turns the ids into the sub-application's models
// and actions through the window adapter while the tree is built.
//
// A machine parameter is its id above `kParameter`; the adapter of that
// parameter is shared by every widget bound to it. The wrappers (a value
// times five, a value plus one, a value in another model's states, a value as
// rounded text) and the actions are made anew for every widget that names
// them, so that each copy of a panel has its own.
//
// Threads: the screen window thread, while the window builds.
#pragma once

#include <array>
#include <cstdint>

#include "ui/windows/builder/window_builder.h"

namespace UICSew {
class CUICSewWin;
}
namespace UIF {
class CUIFValueModel;
class CUIFWidget;
}  // namespace UIF

namespace UICMirel1::sewing {

// Models of the rows.
enum EModel : std::int32_t {
  // The sub-application's plain value model (1: busy).
  eModelValue = 1,
  eTutorialIsActive,
  eStitchWidth,
  // The stitch width's width class: 5.5, 9 or 11.
  eWidthClass,
  eStitchLength,
  eHasLengthControlFeature,
  eManualSegmentFeature,
  ePositionAtCombiBegin,
  ePatternSelectionType,
  eAttributesChanged,
  eIsDarningStitch,
  // The combination preview, its pattern position and its selected pattern.
  eCombinationPreview,
  ePatternPosition,
  eSelectedPattern,
  // The pattern position as the combination end control sets it: past the
  // last pattern (which the preview keeps), enabled while a later pattern
  // exists.
  ePositionToLast,
  // The selected pattern's number from 1.
  eSelectedPatternNumber,
  // The needle position times five.
  eNeedlePositionTimesFive,
  // The pattern's overall length in the stitch length's states, and as text
  // with one decimal.
  eOverallLength,
  eOverallLengthText,
  // The sewing control's stitch category and the main catalog (the
  // selected entry), the catalog's device model and its filter-result model
  // of the lower-case characters.
  eStitchCategory,
  eCatalog,
  eCatalogDevice,
  eLowerCaseEntries,
  // The number typed on the keypad.
  eTypedNumber,
  // The memory deck's card (0 the menu, 1 the lists), one model for each
  // build that the memory back deck shares.
  eMemoryCard,
  // The pictures of the current needle and stitch plate ("needle_" and
  // "stitch_plate_" before the name), the lists they are chosen from, and
  // whether either or one of their widths is off its default.
  eNeedlePicture,
  eStitchPlatePicture,
  eNeedleNames,
  eStitchPlateNames,
  eSecuritySelected,
  // The recommended presser foot's picture ("presser_foot_" before the
  // name) and the alternatives that may be fitted instead.
  eRecommendedFoot,
  eFootAlternatives,
  // The elongation factor in per cent.
  eElongationPercent,
  // 1 while the thread tension's offset is off its default; the tension's
  // distance from its default in per cent of the way to its limit (-100 to
  // 100), following every change at once.
  eTensionOffsetSet,
  eTensionPercentage,
  // 1 while the sewing position is at the combination's beginning.
  eAtCombinationBegin,
  // The pattern size's maximum less one: its minimum for two sizes, above
  // it for three.
  ePatternSizes,
  // Selected while the pattern is balanced (the balance shortcuts' icon).
  eBalanced,
  // The cutting space length less 2 mm, and that rounded to 0.5 as text.
  eReducedLength,
  eReducedLengthText,
  // The combination's overall length and width as text with one decimal.
  eCombinationLengthText,
  eCombinationWidthText,
  // The stored combinations and the personal patterns (the selected
  // entry); the sewing control's save state (0 ready, 1 storing, 2 stored)
  // and delete state.
  eCombinationCatalog,
  ePersonalCatalog,
  eSaveState,
  eDeleteState,
};

// What the combination end control sets the pattern position to: beyond any
// combination, so the preview keeps its last pattern.
inline constexpr float kCombinationEnd = 1000.0f;

// A machine parameter's model: its id above this.
inline constexpr std::int32_t kParameter = 0x10000;
constexpr std::int32_t parameter(std::int32_t id) { return kParameter + id; }

// Actions of the rows.
enum EAction : std::int32_t {
  eRewindToStart = 1,
  // The pattern position to the combination's begin.
  ePositionToBegin,
  // Knob 1 on the stitch width, knob 2 on the stitch length; each knob back
  // to what it did before.
  ePushWidthKnob,
  ePushLengthKnob,
  ePopWidthKnob,
  ePopLengthKnob,
  // Knob 2 on the stitch length at the span of knob 1 (the stitch length
  // page's slider).
  ePushLengthKnobAtWidthSpan,
  // The combination preview's icons of the securing, subdivider and
  // subdivision patterns.
  eSecuringIcon,
  eSubdividerIcon,
  eSubdivisionIcon,
  // Position actions of the combination strip.
  eSelectPatternAt,
  eMoveCombination,
  // The memory deck back to its menu.
  eMemoryToMenu,
  eRemovePattern,
  // The main catalog's filter: upper case, lower case, none.
  eUpperCaseFilter,
  eLowerCaseFilter,
  eNoFilter,
  // The keypad on the typed number: the row's text appended, the last
  // character taken back, all of it cleared, the input ended.
  eAddText,
  eBackSpace,
  eClearText,
  eFinishText,
  // Both knobs on one setting, 32 of its steps a turn: the thread tension,
  // the cutting space length, the darning length, the cutting space width,
  // the balance. Knob 1 first, knob 2 second; `ePopWidthKnob` and
  // `ePopLengthKnob` give them back.
  eTensionKnob1,
  eTensionKnob2,
  eCuttingLengthKnob1,
  eCuttingLengthKnob2,
  eDarningLengthKnob1,
  eDarningLengthKnob2,
  eCuttingWidthKnob1,
  eCuttingWidthKnob2,
  eBalanceKnob1,
  eBalanceKnob2,
  // The stitch counter on; the length recording on, off.
  eCounterOn,
  eRecordingOn,
  eRecordingOff,
  // The combination preview forgets which segments were balanced last.
  eForgetBalancedSegments,
  // The sub-application's actions: the combination emptied, the load mode
  // of the stored combinations, the escape from a mode.
  eRemoveAllPatterns,
  eLoadCombinationMode,
  eEscape,
  // Actions on the widget they are made for: knob 1 or 2 scrolls the
  // panel (a turn of 2000 degrees across its range); the control clicks
  // itself one kit tick later; that click called off.
  eScrollByWidthKnob,
  eScrollByLengthKnob,
  eClickATickLater,
  eStopClickLater,
  // Knob 1 or 2 scrolls the panel in steps of 20 or 40 px, 32 steps a turn
  // (the tutorial's text).
  eTutorialScrollKnob1,
  eTutorialScrollKnob2,
};

// The action that opens a stitch category: its number above this.
inline constexpr std::int32_t kSelectCategory = 0x20000;
constexpr std::int32_t selectCategory(std::int32_t category) { return kSelectCategory + category; }
// The action that posts the sewing control's memory event n (1 begin save,
// 2 save, 3 remove pattern, 4 and 6 escape, 5 begin delete): n above this.
inline constexpr std::int32_t kMemoryEvent = 0x30000;
constexpr std::int32_t memoryEvent(std::int32_t n) { return kMemoryEvent + n; }
// The action that has the sewing control select the utility pattern of a
// pattern type: the type above this.
inline constexpr std::int32_t kSelectUtility = 0x40000;
constexpr std::int32_t selectUtility(std::int32_t type) { return kSelectUtility + type; }

// Keys of the decks whose cards controls open.
enum EKey : std::int32_t {
  eRootDeck = 1,
  eTutorialDeck,
  ePageDeck,
  eMainPageDeck,
  eMemoryDeck,
  eCaseToggleDeck,
  // The lists their scroll controls name.
  eMemoryPatternList,
  eMemoryFolderList,
  ePatternList,
  eFolderList,
  eCharacterList,
  // The needle and stitch plate page's deck (overview, needles, plates) and
  // its needle list.
  eNeedleDeck,
  eNeedleList,
  // The information page's controls that are favourite functions while
  // shown: the mirror up-down, the long stitch and both balance shortcuts.
  eMirrorFavourite,
  eLongStitchFavourite,
  eBalanceFavourite,
  eLengthControlBalanceFavourite,
  // The lists of the memory pages their scroll controls name.
  eCombinationLoadList,
  eCombinationDeleteList,
  eCombinationSaveList,
  ePatternSaveList,
  ePatternDeleteList,
  // The tutorial's content deck (hourglass, text) and its HTML panel.
  eTutorialContentDeck,
  eTutorialPanel,
};

// The knobs and what a full turn of each covers.
inline constexpr std::int32_t kWidthKnob = 1;
inline constexpr std::int32_t kLengthKnob = 2;
inline constexpr float kWidthKnobSpan = 380.0f;
inline constexpr float kLengthKnobSpan = 460.0f;
// The pattern types that the combination preview draws with an icon.
inline constexpr std::int32_t kSecuringPattern = 31;
inline constexpr std::int32_t kSubdividerPattern = 35;
inline constexpr std::int32_t kSubdivisionPattern = 32;
// The show actions that register the icons of the three, securing first.
inline constexpr std::array<builder::SAction, 3> kPatternTypeIcons{{{builder::EOn::eShow, eSecuringIcon},
                                                                    {builder::EOn::eShow, eSubdividerIcon},
                                                                    {builder::EOn::eShow, eSubdivisionIcon}}};

class CSewingParts final : public builder::IWindowParts {
 public:
  explicit CSewingParts(UICSew::CUICSewWin& window) : window_(window) {}

  UIF::CUIFPresentationModel* model(std::int32_t id) override;
  UIF::IUIFActionCB* action(std::int32_t id, const char* text) override;
  UIF::IUIFActionPosCB* positionAction(std::int32_t id) override;
  UIF::IUIFActionCB* widgetAction(std::int32_t id, UIF::CUIFWidget* widget) override;

 private:
  UIF::CUIFValueModel* valueOf(std::int32_t id);
  UIF::CUIFValueModel* memoryCard();

  UICSew::CUICSewWin& window_;
  UIF::CUIFValueModel* memoryCard_ = nullptr;
};

}  // namespace UICMirel1::sewing
