/*
 * Translates the numeric ids in the sewing window's rows into the models and actions its widgets
 * are bound to. Requests arrive by id at the four public lookups, which either hand back an object
 * the window adapter already has or build a small wrapper or action around one. A composed model
 * finds its source by going through the same lookup again, so plain ids and machine parameter ids
 * share one route. The one thing kept between calls is the memory card model, which the model and
 * action lookups must share. A null result means that the id is unknown to that lookup or that
 * something it depends on is absent.
 */
#include "ui/windows/sewing/sewing_parts.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/derived_value_models.h"
#include "ui/framework/uif/numeric_text_model.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/sewing/uicsew/sew_attributes_changed.h"
#include "ui/sewing/uicsew/sew_balance_models.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"
#include "ui/sewing/uicsew/sew_win.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/param_list_models.h"
#include "ui/util/uicutil/param_to_bitmap_model.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/sewing/sewing_pictures.h"

namespace UICMirel1::sewing {

namespace {

// The parameters the wrappers are made over.
constexpr std::int32_t kNeedlePosition = 214;
constexpr std::int32_t kOverallLength = 327;
constexpr float kNeedlePositionScale = 5.0f;
constexpr float kPerCent = 100.0f;
// The cutting space length that the reduced length leaves out, and the
// step its text is rounded to.
constexpr float kCuttingAllowance = -2.0f;
// Also the knob step of the cutting and darning lengths, so a change here alters both the
// displayed text and the knobs.
constexpr float kHalfStep = 0.5f;
// A knob turned this far scrolls a panel across its whole range; a timed
// click one kit tick later.
constexpr float kScrollKnobSpan = 2000.0f;
constexpr std::int32_t kOneTickMs = 50;
// The tutorial's scroll steps in pixels for knobs 1 and 2.
constexpr float kTutorialStep1 = 20.0f;
constexpr float kTutorialStep2 = 40.0f;

// A setting both knobs are put on: the knob, the parameter, the step.
struct SKnobSetting {
  // The EAction id that picks this row; `action()` compares it with the id it was asked for.
  std::int32_t action;
  std::int32_t knob;
  // The bare machine parameter id, without `kParameter` added, because it goes straight to
  // `window_.getParameter()`.
  std::int32_t parameter;
  // The change for each knob step, handed over with a span of 0.
  float step;
};
// Each setting has two rows that differ only in action and knob. At 32 steps a turn, a full turn
// moves the tension by 32 x 0.025 = 0.8, a length by 16, the cutting width by 3.2 and the balance
// by 0.32. An action id may appear only once, since the search in `action()` ends at the first
// match.
constexpr SKnobSetting kKnobSettings[] = {
    {eTensionKnob1, kWidthKnob, PARI::SEW_THREAD_TENSION, 0.025f},
    {eTensionKnob2, kLengthKnob, PARI::SEW_THREAD_TENSION, 0.025f},
    {eCuttingLengthKnob1, kWidthKnob, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, kHalfStep},
    {eCuttingLengthKnob2, kLengthKnob, PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, kHalfStep},
    {eDarningLengthKnob1, kWidthKnob, PARI::SEW_PATTERN_DARNING_LENGTH, kHalfStep},
    {eDarningLengthKnob2, kLengthKnob, PARI::SEW_PATTERN_DARNING_LENGTH, kHalfStep},
    {eCuttingWidthKnob1, kWidthKnob, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.1f},
    {eCuttingWidthKnob2, kLengthKnob, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.1f},
    {eBalanceKnob1, kWidthKnob, PARI::SEW_BALANCE_Y, 0.01f},
    {eBalanceKnob2, kLengthKnob, PARI::SEW_BALANCE_Y, 0.01f},
};

// A picture named by the prefix and the parameter's value; its help page
// likewise.
UIF::CUIFPresentationModel* pictureOf(std::int32_t id, const char* prefix) {
  return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(id, prefix, nullptr);
}
// The names of the list parameter to choose the selected one from.
UIF::CUIFPresentationModel* choiceOf(std::int32_t list, std::int32_t selected, const char* prefix) {
  // The first parameter supplies the entries, the second holds the one that is selected.
  return new UICUtil::CUIModelVectorParam(list, selected, prefix, nullptr, nullptr);
}

// The value as text rounded to tenths, with one decimal.
UIF::CUIFPresentationModel* tenthsOf(UIF::CUIFValueModel* value) {
  // Null passes through, so callers can nest a lookup here without testing it first. A value of
  // 12.34 reads "12.3".
  return value != nullptr ? new UIF::CUIFNumericTextPresentationModel(value, "%.1f", 0.1f) : nullptr;
}

// The filter of the upper-case or lower-case characters.
PARI::TParameterConstPtr caseFilter(bool upper) {
  // The filter actions and the `eLowerCaseEntries` model both get their filter from here, so they
  // match on the same property.
  return PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_PATTERN_IS_UPPERCASE_CHARACTER, new PARI::CVariant(upper)));
}

// The pattern position with room up to the combination end: its value,
// minimum and states, the end as its maximum, so that a control setting
// the end is not out of its range; enabled only while a pattern follows
// the selected one. Setting passes the value on (the preview keeps it at
// its last pattern).
class CPositionToLast final : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
 public:
  // `position` must not be null, because the forwarding methods call through it unchecked;
  // `model()` tests it before making this wrapper. Passing `this` makes the wrapper the callback
  // for the position's changes.
  explicit CPositionToLast(UIF::CUIFValueModel* position) : position_(position, this) {}

  float getValue() override { return position_->getValue(); }
  float getMin() override { return position_->getMin(); }
  float getMax() override { return kCombinationEnd; }
  void setValue(float value) override { position_->setValue(value); }
  // This has to ask the wrapped position for its maximum, not this class's own `getMax()`, which
  // is fixed at 1000 and would leave the control enabled on the last pattern. With a real maximum
  // of 4, position 3 is enabled and position 4 is not.
  bool isEnabled() override { return position_->isEnabled() && position_->getValue() < position_->getMax(); }
  bool isVisible() override { return position_->isVisible(); }
  // Passes a change of the position on as a change of this model, so that whatever watches the
  // wrapper learns when the enabled state may have flipped.
  void onModelChanged() override { notifyChanged(); }

 private:
  UIF::CUIFObservedSource<UIF::CUIFValueModel> position_;
};

}  // namespace

// Made on first use and then returned again for the life of this object. `eMemoryCard` and
// `eMemoryToMenu` both come here; with a model each, the action would set a card that no deck is
// showing.
UIF::CUIFValueModel* CSewingParts::memoryCard() {
  if (memoryCard_ == nullptr) {
    auto* card = new UIF::CUIFDefaultValueModel;
    card->setMin(0.0f);
    card->setMax(1.0f);
    memoryCard_ = card;
  }
  return memoryCard_;
}

// Gives null both when the lookup finds nothing and when the model found is not a value model, so
// one test by the caller covers both. For an id whose model is a wrapper, each call builds another
// wrapper.
UIF::CUIFValueModel* CSewingParts::valueOf(std::int32_t id) {
  return dynamic_cast<UIF::CUIFValueModel*>(model(id));
}

// Cases that wrap a value check it before allocating, so a missing parameter or control yields
// null instead of a wrapper around nothing.
UIF::CUIFPresentationModel* CSewingParts::model(std::int32_t id) {
  // Parameter ids lie above every EModel value, so they are split off before the switch:
  // `parameter(327)` is 65536 + 327 = 65863 and comes back to 327 here. The test is strict, so an
  // offset of 0 is not a parameter.
  if (id > kParameter) return window_.getParameter(id - kParameter);
  // May be null, so the cases that call into the preview test it first.
  UICSew::CUICSewStitchSnapshotCombination* preview = window_.getStitchSnapshotCombination();
  switch (id) {
    case eModelValue:
      return window_.getModelValue();
    case eTutorialIsActive: {
      UICSew::CUICSewControl* control = window_.getSewControl();
      return control != nullptr ? control->getModelTutorialIsActive() : nullptr;
    }
    case eStitchWidth:
      return window_.getModelStitchWidth();
    case eWidthClass: {
      UICSew::CUICSewModelStitchWidth* width = window_.getModelStitchWidth();
      return width != nullptr ? width->getModelScaleX() : nullptr;
    }
    case eStitchLength:
      return window_.getModelStitchLength();
    case eHasLengthControlFeature:
      return window_.getModelHasLengthControlFeature();
    case eManualSegmentFeature:
      return window_.getModelIsManualSegmentFeatureActive();
    case ePositionAtCombiBegin:
      return window_.getModelPositionAtCombiBegin();
    case ePatternSelectionType:
      return window_.getModelPatternSelectionType();
    case eAttributesChanged:
      return UICSew::CUICSewModelAttributesChanged::getInstance();
    case eIsDarningStitch:
      return UICSew::CUICSewModelIsDarningStitch::getInstance();
    case eCombinationPreview:
      // The cast goes by way of the value model base, which `valueOf()` also looks for; a null
      // preview stays null.
      return static_cast<UIF::CUIFValueModel*>(preview);
    case ePatternPosition:
      return preview != nullptr ? preview->getPatternPositionModel() : nullptr;
    case eSelectedPattern:
      return preview != nullptr ? preview->getSelectedPatternModel() : nullptr;
    case ePositionToLast: {
      UIF::CUIFValueModel* position = valueOf(ePatternPosition);
      return position != nullptr ? new CPositionToLast(position) : nullptr;
    }
    case eSelectedPatternNumber: {
      UIF::CUIFValueModel* selected = valueOf(eSelectedPattern);
      // The selected pattern counts from 0 and the display from 1, so pattern 0 reads as 1.
      return selected != nullptr ? new UIF::CUIFIncrementedValueModel(selected, 1.0f) : nullptr;
    }
    case eNeedlePositionTimesFive: {
      UIF::CUIFValueModel* position = valueOf(parameter(kNeedlePosition));
      return position != nullptr ? new UIF::CUIFMultipliedValueModel(position, kNeedlePositionScale) : nullptr;
    }
    case eOverallLength: {
      // The length's value in the states of the stitch length.
      UIF::CUIFValueModel* length = valueOf(parameter(kOverallLength));
      UIF::CUIFPresentationModel* stitch = window_.getModelStitchLength();
      if (length == nullptr) return nullptr;
      // The number comes from the length parameter, while states such as enabled and visible
      // follow the stitch length.
      return new UIF::CUIFValueStateModel(length, new UIF::CUIFMultipleSelectedPresentationModel(stitch, nullptr));
    }
    case eOverallLengthText:
      return tenthsOf(valueOf(parameter(kOverallLength)));
    case eStitchCategory: {
      UICSew::CUICSewControl* control = window_.getSewControl();
      return control != nullptr ? control->getModelStitchCategory() : nullptr;
    }
    case eCatalog:
      return window_.getCatalog();
    case eCatalogDevice: {
      UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
      return catalog != nullptr ? catalog->getModelDevice() : nullptr;
    }
    case eLowerCaseEntries: {
      UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
      return catalog != nullptr ? catalog->getModelFilterResult(caseFilter(false)) : nullptr;
    }
    case eTypedNumber:
      return window_.getModelText();
    case eMemoryCard:
      return memoryCard();
    case eNeedlePicture:
      return pictureOf(PARI::VYX_NEEDLE_NAME, "needle_");
    case eStitchPlatePicture:
      return pictureOf(PARI::VYX_STITCH_PLATE_NAME, "stitch_plate_");
    case eNeedleNames:
      // The selected entry is the same parameter that `eNeedlePicture` draws, so choosing a needle
      // also changes that picture. The stitch plate pair works alike.
      return choiceOf(PARI::VYX_NEEDLE_AVAILABLE_NAMES, PARI::VYX_NEEDLE_NAME, "needle_");
    case eStitchPlateNames:
      return choiceOf(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, PARI::VYX_STITCH_PLATE_NAME, "stitch_plate_");
    case eSecuritySelected:
      return window_.createModelSecuritySelected();
    case eRecommendedFoot:
      return pictureOf(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "presser_foot_");
    case eFootAlternatives:
      // Unlike the needle and plate lists, the choice is held in a different parameter from the
      // one pictured by `eRecommendedFoot`, so picking an alternative does not itself overwrite
      // the recommendation.
      return choiceOf(PARI::VYX_PRESSER_FOOT_ALTERNATIVES, PARI::VYX_FEATURE_STRING_VALUE, "presser_foot_");
    case eElongationPercent: {
      UIF::CUIFValueModel* elongation = valueOf(parameter(PARI::SEW_ELONGATION_SIZE_FACTOR));
      // A factor of 1.5 becomes 150.
      return elongation != nullptr ? new UIF::CUIFMultipliedValueModel(elongation, kPerCent) : nullptr;
    }
    case eTensionOffsetSet: {
      UIF::CUIFValueModel* offset = valueOf(parameter(PARI::SEW_THREAD_TENSION_OFFSET));
      return offset != nullptr ? new UIF::CUIFSelectedValueModel(offset, false) : nullptr;
    }
    case eTensionPercentage: {
      UIF::CUIFValueModel* tension = valueOf(parameter(PARI::SEW_THREAD_TENSION));
      return tension != nullptr ? new UICUtil::CUIModelModifiedPercentage(tension, false) : nullptr;
    }
    case eAtCombinationBegin: {
      UIF::CUIFPresentationModel* position = window_.getModelPositionAtCombiBegin();
      return position != nullptr ? new UIF::CUIFSelectedValueModel(position, false) : nullptr;
    }
    case ePatternSizes: {
      UIF::CUIFValueModel* size = valueOf(parameter(PARI::SEW_PATTERN_SIBLING_INDEX));
      // The -1 is added to the maximum, not to the current value: a maximum of 2 gives 1 whichever
      // size is selected.
      return size != nullptr ? new UIF::CUIFMaxValueModel(size, -1.0f) : nullptr;
    }
    case eBalanced:
      return new UICSew::CUICSewModelBalanceFFYFFXUFY;
    case eReducedLength: {
      UIF::CUIFValueModel* length = valueOf(parameter(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH));
      return length != nullptr ? new UIF::CUIFIncrementedValueModel(length, kCuttingAllowance) : nullptr;
    }
    case eReducedLengthText: {
      // Builds its own reduced length model through the lookup, so the subtraction is defined in
      // one place. A cutting space length of 8.5 becomes 6.5 and reads "6.5".
      UIF::CUIFValueModel* reduced = valueOf(eReducedLength);
      return reduced != nullptr ? new UIF::CUIFNumericTextPresentationModel(reduced, "%.1f", kHalfStep) : nullptr;
    }
    case eCombinationLengthText:
      return tenthsOf(valueOf(parameter(PARI::SEW_COMBINATION_OVERALL_LENGTH)));
    case eCombinationWidthText:
      return tenthsOf(valueOf(parameter(PARI::SEW_COMBINATION_OVERALL_WIDTH)));
    case eCombinationCatalog:
      return window_.getCombinationsCatalog();
    case ePersonalCatalog:
      return window_.getPersonalCatalog();
    case eSaveState: {
      UICSew::CUICSewControl* control = window_.getSewControl();
      return control != nullptr ? control->getModelSaveProgress() : nullptr;
    }
    case eDeleteState: {
      UICSew::CUICSewControl* control = window_.getSewControl();
      return control != nullptr ? control->getModelDeleteState() : nullptr;
    }
    default:
      return nullptr;
  }
}

// Tries the knob table first, then the three offset ranges, then the single ids. The lambdas
// gather the null checks, so a case whose source is absent yields null. `text` matters to
// `eAddText` alone.
UIF::IUIFActionCB* CSewingParts::action(std::int32_t id, const char* text) {
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  // The lambda's `id` is a machine parameter id and hides the action id of the enclosing method.
  const auto push = [&](std::int32_t knob, std::int32_t id, float span) -> UIF::IUIFActionCB* {
    // The adapter is asked for only when an action will hold it.
    UICI::CUIParamAdapter* adapter = knobs != nullptr ? window_.getParameter(id) : nullptr;
    // Here the span is given and the step is 0; the rows of the knob table do the reverse.
    return adapter != nullptr ? knobs->createPushParamAction(knob, adapter, span, 0.0f) : nullptr;
  };
  // Takes just the knob number, so one pop action serves whatever was pushed: `ePopWidthKnob`
  // undoes `ePushWidthKnob` as well as `eTensionKnob1`.
  const auto pop = [&](std::int32_t knob) -> UIF::IUIFActionCB* {
    return knobs != nullptr ? knobs->createPopAction(knob) : nullptr;
  };
  // Registers through a static function and needs nothing from the window, hence no null check.
  const auto icon = [](std::int32_t type, const char* picture) -> UIF::IUIFActionCB* {
    return UICSew::CUICSewStitchSnapshot::createSetPatternTypeIconAction(type, sewingPicture(picture));
  };
  UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
  const auto filter = [catalog](const PARI::TParameterConstPtr& set) -> UIF::IUIFActionCB* {
    return catalog != nullptr ? catalog->createActionSetFilterProperty(set) : nullptr;
  };
  UICUtil::CUIModelText* typed = window_.getModelText();
  // Takes a bare parameter id and makes an action that writes one fixed value, such as 1 for on
  // and 0 for off.
  const auto set = [this](std::int32_t id, float value) -> UIF::IUIFActionCB* {
    UIF::CUIFValueModel* adapter = window_.getParameter(id);
    return adapter != nullptr ? new UIF::CUIFActionSelectValue(adapter, value) : nullptr;
  };
  // A matching row ends the call even when the knobs or the adapter are missing; the id is then
  // not tried further.
  for (const SKnobSetting& setting : kKnobSettings) {
    if (setting.action != id) continue;
    UICI::CUIParamAdapter* adapter = knobs != nullptr ? window_.getParameter(setting.parameter) : nullptr;
    return adapter != nullptr ? knobs->createPushParamAction(setting.knob, adapter, 0.0f, setting.step) : nullptr;
  }
  UICSew::CUICSewControl* control = window_.getSewControl();
  // The ranges must be tested from the highest base down. `selectUtility(31)` is 0x4001F, which is
  // also above `kMemoryEvent` and `kSelectCategory`; tested against the category base first, it
  // would be read as category 0x2001F.
  if (id > kSelectUtility) {
    return control != nullptr ? control->createActionSelectUtilityPattern(id - kSelectUtility) : nullptr;
  }
  // Offsets need to be at least 1 and below 0x10000. `memoryEvent(0)` equals the base, fails this
  // strict test and would drop into the category range.
  if (id > kMemoryEvent) return control != nullptr ? control->createAction(id - kMemoryEvent) : nullptr;
  // A category is opened by writing its number into the control's category model, so whatever is
  // bound to `eStitchCategory` works on the same value.
  if (id > kSelectCategory) {
    UIF::CUIFValueModel* category = valueOf(eStitchCategory);
    return category != nullptr ? new UIF::CUIFActionSelectValue(category, static_cast<float>(id - kSelectCategory))
                               : nullptr;
  }
  switch (id) {
    case eMemoryToMenu:
      // Goes to `memoryCard()` directly, which creates the model if no deck has asked for it yet,
      // so this action is never null.
      return new UIF::CUIFActionSelectValue(memoryCard(), 0.0f);
    case eRemovePattern:
      return window_.getActionRemovePattern();
    case eUpperCaseFilter:
      return filter(caseFilter(true));
    case eLowerCaseFilter:
      return filter(caseFilter(false));
    case eNoFilter:
      // An empty pointer, not a filter with some neutral value, is what removes the filter.
      return filter(PARI::TParameterConstPtr());
    case eAddText:
      // A row that names this action without a text gets null, not an action that appends nothing.
      return typed != nullptr && text != nullptr ? typed->createActionAddText(text) : nullptr;
    case eBackSpace:
      return typed != nullptr ? typed->createActionBackSpace() : nullptr;
    case eClearText:
      return typed != nullptr ? typed->createActionClear() : nullptr;
    case eFinishText:
      return typed != nullptr ? typed->createActionFinished() : nullptr;
    case eRewindToStart:
      return window_.getActionRewindToStart();
    case ePositionToBegin: {
      UIF::CUIFValueModel* position = valueOf(ePatternPosition);
      // The begin is written as -1, not 0.
      return position != nullptr ? new UIF::CUIFActionSelectValue(position, -1.0f) : nullptr;
    }
    case ePushWidthKnob:
      return push(kWidthKnob, PARI::SEW_SCALE_X, kWidthKnobSpan);
    case ePushLengthKnob:
      return push(kLengthKnob, PARI::SEW_SCALE_Y, kLengthKnobSpan);
    case ePushLengthKnobAtWidthSpan:
      // Same knob and parameter as `ePushLengthKnob`, but a full turn covers 380 instead of 460,
      // so the knob moves the length more finely.
      return push(kLengthKnob, PARI::SEW_SCALE_Y, kWidthKnobSpan);
    case ePopWidthKnob:
      return pop(kWidthKnob);
    case ePopLengthKnob:
      return pop(kLengthKnob);
    case eSecuringIcon:
      return icon(kSecuringPattern, "SECURINGFUNCTION");
    case eSubdividerIcon:
      return icon(kSubdividerPattern, "SUBDIVIDER");
    case eSubdivisionIcon:
      return icon(kSubdivisionPattern, "SUBDIVISION");
    case eCounterOn:
      return set(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 1.0f);
    case eRecordingOn:
      return set(PARI::SEW_LMS_IS_ACTIVE, 1.0f);
    case eRecordingOff:
      return set(PARI::SEW_LMS_IS_ACTIVE, 0.0f);
    case eRemoveAllPatterns:
      return window_.getActionRemoveAllPatterns();
    case eLoadCombinationMode:
      return window_.getActionModeLoadNewCombination();
    case eEscape:
      return window_.getActionEscape();
    case eForgetBalancedSegments: {
      UICSew::CUICSewStitchSnapshotCombination* preview = window_.getStitchSnapshotCombination();
      // The argument `false` turns the keep action into one that forgets.
      return preview != nullptr ? preview->createKeepRecentBalancedSegmentsAction(false) : nullptr;
    }
    default:
      return nullptr;
  }
}

// Serves the two EAction ids whose actions have the position type; `action()` returns null for
// them. Both come from the preview, so its absence settles the call at once.
UIF::IUIFActionPosCB* CSewingParts::positionAction(std::int32_t id) {
  UICSew::CUICSewStitchSnapshotCombination* preview = window_.getStitchSnapshotCombination();
  if (preview == nullptr) return nullptr;
  switch (id) {
    case eSelectPatternAt:
      return preview->createSelectPatternAction();
    case eMoveCombination:
      return preview->createMoveCombiAction();
    default:
      return nullptr;
  }
}

// For actions that depend on the widget itself. A widget of the wrong kind for the id gets null,
// so the row's id and widget type have to agree.
UIF::IUIFActionCB* CSewingParts::widgetAction(std::int32_t id, UIF::CUIFWidget* widget) {
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  // Pushes the panel's own scroll model onto the knob instead of a machine parameter. Callers give
  // either a span or a step and leave the other 0.
  const auto scrollBy = [&](std::int32_t knob, float span, float step) -> UIF::IUIFActionCB* {
    auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
    if (knobs == nullptr || panel == nullptr) return nullptr;
    return knobs->createPushValueAction(knob, panel->getScrollModel(), span, step);
  };
  switch (id) {
    case eScrollByWidthKnob:
      return scrollBy(kWidthKnob, kScrollKnobSpan, 0.0f);
    case eScrollByLengthKnob:
      return scrollBy(kLengthKnob, kScrollKnobSpan, 0.0f);
    case eTutorialScrollKnob1:
      // At 32 steps a turn, knob 1 moves the text 32 x 20 = 640 pixels and knob 2, with its step
      // of 40, 1280.
      return scrollBy(kWidthKnob, 0.0f, kTutorialStep1);
    case eTutorialScrollKnob2:
      return scrollBy(kLengthKnob, 0.0f, kTutorialStep2);
    case eClickATickLater: {
      auto* clickable = dynamic_cast<UIF::CUIFClickable*>(widget);
      // The click is the control's own click action, run after 50 ms, so it does what a press
      // would do.
      return clickable != nullptr ? clickable->startTimedAction(kOneTickMs, 0, clickable->createClickAction())
                                  : nullptr;
    }
    case eStopClickLater:
      // Called on the widget directly, with no cast, so it works for any kind of widget but needs
      // one that is not null.
      return widget->createStopTimedAction();
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::sewing
