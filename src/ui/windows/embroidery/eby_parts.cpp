/*
 * Turns the numeric ids of the window's rows into the models and actions they stand for. Simple
 * ids sit in constant tables, whose rows pair an id with a getter or with the numbers that a
 * factory call needs; a lookup finds the row and asks the window, or an object the window hands
 * out, for the part. Ids that need the row's text, a computed index or an object of their own are
 * handled in a switch after the tables. An unknown id gives null, as does a missing drawer,
 * control, catalog or combined design, so a caller has to expect null.
 */
#include "ui/windows/embroidery/eby_parts.h"

#include <algorithm>
#include <array>
#include <cstddef>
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
  // The variant holds the value an entry has to carry, so false here picks the entries that are
  // not read-only. Each call builds a new filter.
  return PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)));
}

// The pictures of the presser feet: this prefix and the foot's name.
constexpr const char* kPresserFootPrefix = "presser_foot_";
// The knobs: 1 the stitch-width knob, 2 the stitch-length knob. A knob
// turn moves the design by 100 per turn.
constexpr std::int32_t kKnob1 = 1;
constexpr std::int32_t kKnob2 = 2;
// The two lettering pushes in kKnobMoves use this factor as well, so a change here alters their
// speed along with that of the moves.
constexpr float kMovePerTurn = 100.0f;
// The endless embroidery's gap in millimetres, to one decimal.
constexpr float kTenthsOfMillimetre = 0.1f;
// The trace observables of the tension axis's position.
constexpr const char* kTensionAxisPosition = "TTA-Pos";
// The transformation kinds: set the position across and along, move by an
// amount across and along.
constexpr std::int32_t kSetX = 0;
// The kinds go to the combined design and the window as bare numbers. In this file the set kinds
// serve the models and the move kinds serve the knob pushes, so swapping 0 and 1 would still
// compile but mix a position with an amount.
constexpr std::int32_t kMoveX = 1;
constexpr std::int32_t kSetY = 2;
constexpr std::int32_t kMoveY = 3;
// The design edit's kinds: set the angle, scale to, mirror left-right and
// up-down, set lettering values A and B; turn by, scale by, change
// lettering values A and B by an amount; and the knobs' factors for them.
constexpr std::int32_t kSetAngle = 5;
// As with the positions, the kinds that set a value are used for models and those that change it
// by an amount for knob pushes.
constexpr std::int32_t kTurnBy = 6;
constexpr std::int32_t kSetSize = 8;
constexpr std::int32_t kScaleBy = 9;
constexpr std::int32_t kMirrorX = 14;
constexpr std::int32_t kMirrorY = 15;
constexpr std::int32_t kLetteringABy = 19;
constexpr std::int32_t kSetLetteringA = 20;
constexpr std::int32_t kLetteringBBy = 21;
constexpr std::int32_t kSetLetteringB = 22;
// A factor is per whole turn: half a turn of the knob scales by 10 and, with the next factor,
// turns by 30.
constexpr float kScalePerTurn = 20.0f;
constexpr float kTurnPerTurn = 60.0f;
// The knob tools of the design edit.
constexpr float kToolMove = 0.0f;
constexpr float kToolScale = 1.0f;
constexpr float kToolRotate = 2.0f;
constexpr float kToolLettering = 4.0f;
// Lies outside the tool values above, so choosing it leaves none of them selected. The tools are
// floats because they are written into a value model.
constexpr float kNoTool = -1.0f;
// The overview zooms in by a tenth while a finger is down.
constexpr double kOverviewZoomStep = 0.1;
// The edit card's presser-foot callout offers the first feet only.
constexpr std::size_t kEditFeet = 4;

// The first names of a comma-separated list.
std::string firstNames(const std::string& names, std::size_t count) {
  // Holds the position of the last comma found. For "a,b,c,d,e" and a count of 4 it goes 1, 3, 5,
  // 7 and the result is "a,b,c,d". A count of 0 leaves it at 0, which gives an empty string.
  std::size_t end = 0;
  for (std::size_t taken = 0; taken < count; ++taken) {
    end = names.find(',', taken == 0 ? 0 : end + 1);
    // With no comma left the list has at most the wanted number of names, so it is returned whole:
    // "a,b" with a count of 4 stays "a,b".
    if (end == std::string::npos) return names;
  }
  return names.substr(0, end);
}
// Sent with the text of the row that asks for it, so it is used directly in action() and has no
// entry in kMessages, whose texts are fixed.
constexpr const char* kMoveMessage = "CMsgEBYMoveToDefinedPosition";
constexpr const char* kViolatedMessage = "CMsgCCVConditionItemViolated";
// The message's text form quotes its strings.
constexpr const char* kStitchPosition = "<ConditionItemName>\"ValidEbyStitchPos\"</ConditionItemName>";

// A key of a number pad on the text: 0 appends the key's text, 1 takes the
// last character back, 2 clears, 3 ends the input.
UIF::IUIFActionCB* keyOn(UICUtil::CUIModelText* typed, std::int32_t key, const char* text) {
  // The text model is checked here once for both pads, so the callers can pass on what they were
  // given.
  if (typed == nullptr) return nullptr;
  switch (key) {
    case 0:
      // Only this key needs a text. The other keys ignore it, so their rows may leave it null.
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
// The thread pad has no id for ending the input, so two distances are enough here and the default
// branch of keyOn is not reached from it.
static_assert(eThreadNumberBackSpace - eThreadNumberKey == 1 && eThreadNumberClear - eThreadNumberKey == 2);

// The names of the machine's presser feet, as stored.
std::string presserFootNames() {
  // The feet are loaded anew on each call, so a list made later follows what is stored by then.
  // The names are returned as a string of their own because this object ends with the function.
  UICEby::CUICEbyPresserFeet feet;
  (void)feet.load();
  return feet.getNames();
}

using Model = UIF::CUIFPresentationModel;
using Action = UIF::IUIFActionCB;
using Window = UICEby::CUICEbyWinMain;

// The class whose getter a table row calls.
template <class>
struct SGetterOf;
// Owner is the class that declares the getter. For a getter inherited from a base class that is
// the base, and a function taking the base does not convert to the pointer type of an SPartOf row
// for the derived class; such a row needs a lambda.
template <class Result, class Source>
struct SGetterOf<Result (Source::*)()> {
  using Owner = Source;
};
template <class Result, class Source>
struct SGetterOf<Result (Source::*)() const> {
  using Owner = Source;
};
// Since C++17 noexcept belongs to the function's type, so the two forms above do not match a
// noexcept getter. A getter with parameters matches none of the four and fails to compile.
template <class Result, class Source>
struct SGetterOf<Result (Source::*)() noexcept> {
  using Owner = Source;
};
template <class Result, class Source>
struct SGetterOf<Result (Source::*)() const noexcept> {
  using Owner = Source;
};

// What a getter answers, as the part the builder asks for.
template <class Part, auto Getter>
Part* got(typename SGetterOf<decltype(Getter)>::Owner& source) {
  // The getter's own pointer type converts to Part here, which lets getters with different result
  // classes share one table. A result that is not derived from Part is refused at compile time.
  return (source.*Getter)();
}

// A part that a source hands out: the id that names it and how the source
// answers it.
template <class Source, class Part>
struct SPartOf {
  std::int32_t id;
  // A plain function pointer keeps the tables constant. A lambda fits as long as it captures
  // nothing, so whatever it needs has to come from the source or from constants.
  Part* (*make)(Source&);
};

// The row of a table with the id, or none.
template <class Row, std::size_t count>
const Row* rowOf(const std::array<Row, count>& rows, std::int32_t id) {
  // The search goes from the front, so rows may stand in any order, and of two rows with the same
  // id the first would win. The pointer stays valid because the tables have static storage.
  const auto found = std::find_if(rows.begin(), rows.end(), [id](const Row& row) { return row.id == id; });
  return found != rows.end() ? &*found : nullptr;
}

// The row's part from its source, none without a source.
template <class Source, class Part>
Part* madeBy(const SPartOf<Source, Part>& row, Source* source) {
  // The row is known to exist at this point; only the source may be missing, and then its getter
  // must not be called.
  return source != nullptr ? row.make(*source) : nullptr;
}

// ---- the models ----

// The parameters that are models as they stand.
struct SParameterModel {
  std::int32_t id;
  std::int32_t parameter;
};
// The count has to equal the number of rows, here and in the tables below. One row too many does
// not compile, but one too few leaves a zeroed row that would answer to id 0, in the part tables
// with a null function.
constexpr std::array<SParameterModel, 11> kParameterModels{{
    {eBobbinLevel, PARI::VYX_LOWER_BOBBIN_FILL_LEVEL},
    {eCutOnTrim, PARI::EBY_CUT_ON_TRIM_FUNCTION},
    {eThreadTension, PARI::EBY_THREAD_TENSION},
    {eMonochrome, PARI::EBY_MONOCHROME_STITCHING_IS_ACTIVATED},
    {eEnduranceTest, PARI::EBY_ENDURANCE_TEST_IS_ACTIVE},
    {eDraftMode, PARI::EBY_ENABLE_DRAFT_MODE},
    {eTensionOffset, PARI::EBY_THREAD_TENSION_OFFSET},
    {eServiceOffset, PARI::VYX_THREAD_TENSION_ADJUSTMENT},
    {eAppliedTension, PARI::VYX_THREAD_TENSION},
    {eMoveHoopWhileEditing, PARI::EBY_MOVE_HOOP_WHILE_EDITING},
    {eCuttingTool, PARI::EBY_USE_CUTTING_TOOL},
}};

// The models the window hands out itself (some made on each call).
constexpr std::array<SPartOf<Window, Model>, 11> kWindowModels{{
    {eDrawer, got<Model, &Window::getDrawer>},
    {eHoop, got<Model, &Window::getModelHoop>},
    {eNewDesignStack, got<Model, &Window::createModelDesignStack>},
    {eBastingStitches, got<Model, &Window::getModelAddBastingStitches>},
    {eSecurity, got<Model, &Window::createModelSecuritySelected>},
    {eDebugVisible, [](Window& window) -> Model* { return window.createCheatVisibleModel(); }},
    {eSetupActive, got<Model, &Window::getModelSetupActive>},
    {eTutorialActive, got<Model, &Window::getModelTutorialIsActive>},
    {eControl, got<Model, &Window::getControl>},
    {eCatalog, got<Model, &Window::getCatalog>},
    {eDesignNumber, got<Model, &Window::getControlText>},
}};

using Control = UICEby::CUICEbyControlModel;
// These parts belong to the control and not to the window, so model() reaches them through madeBy,
// which answers null while there is no control.
constexpr std::array<SPartOf<Control, Model>, 6> kControlModels{{
    {eSkippedStitches, got<Model, &Control::getModelSkipStitches>},
    {eTotalTimeLeft, got<Model, &Control::getModelTotalRemainingStitchingTime>},
    {eLayerTimeLeft, got<Model, &Control::getModelLayerRemainingStitchingTime>},
    {eTotalStitches, got<Model, &Control::getModelTotalRemainingStitches>},
    {eLayerStitches, got<Model, &Control::getModelLayerRemainingStitches>},
    {eRecalculationProgress, got<Model, &Control::getModelRecalculateStitchesProgress>},
}};

using Designs = UICEby::CUICEbyCombinedDesign;
constexpr std::array<SPartOf<Designs, Model>, 9> kDesignModels{{
    {eStopLayerMode, got<Model, &Designs::getModelStopLayerMode>},
    {eStopLayer, got<Model, &Designs::getModelStopLayerSelector>},
    {eStopLayerKind, [](Designs& designs) -> Model* {
       return designs.getModelStopLayerSelector()->getModelStopLayerType();
     }},
    {eSeveralLayers, got<Model, &Designs::getModelHasMultipleStopLayers>},
    {eDesignWidth, got<Model, &Designs::getModelDesignWidth>},
    {eDesignHeight, got<Model, &Designs::getModelDesignHeight>},
    {eStitchingTime, got<Model, &Designs::getModelStitchingTime>},
    {eCanDelete, got<Model, &Designs::getModelCanDeleteSelectedDesign>},
    {eHoopPositionMode, got<Model, &Designs::getModelHoopPosMode>},
}};

// The models of one transformation of the selected design: its kind, and
// whether a change applies at once or waits for the page's OK.
struct STransformationModel {
  std::int32_t id;
  std::int32_t kind;
  // False keeps the change back until eApplyStitchSettings or eDropStitchSettings in action()
  // settles it.
  bool immediate;
};
// Only the three stitch settings wait. The knob pushes for split length and density in action()
// ask for the same kinds with the same false, and the two places have to stay in step, or a knob
// would apply what the page still holds back.
constexpr std::array<STransformationModel, 11> kTransformationModels{{
    {eHorizontalPosition, kSetX, true},
    {eVerticalPosition, kSetY, true},
    {eSplitStitches, kSplitStitchesKind, false},
    {eSplitLength, kSplitLengthKind, false},
    {eDensity, kDensityKind, false},
    {eMirrorX, kMirrorX, true},
    {eMirrorY, kMirrorY, true},
    {eSize, kSetSize, true},
    {eAngle, kSetAngle, true},
    {eLetteringA, kSetLetteringA, true},
    {eLetteringB, kSetLetteringB, true},
}};

using Endless = UICEby::CUICEbyEndlessEby;
// Markers, reference points and the gap's text also come from the endless embroidery, but they
// need an index or a wrapper and are therefore made in the switch of model().
constexpr std::array<SPartOf<Endless, Model>, 4> kEndlessModels{{
    {eRepeatCount, got<Model, &Endless::getModelRepeatCount>},
    {eRepeatGap, got<Model, &Endless::getModelGap>},
    {eRepeatFit, got<Model, &Endless::getModelFitHoop>},
    {eFillHoopPreview, got<Model, &Endless::getModelFillHoop>},
}};

using Catalog = UICUtil::CUIStorageDeviceCatalog;
// Rows whose getter takes an argument, a device name or a filter, use a lambda, because got can
// only call getters without parameters.
constexpr std::array<SPartOf<Catalog, Model>, 7> kCatalogModels{{
    {eGoToParent, got<Model, &Catalog::getModelDevice>},
    {eMachineDevice, [](Catalog& catalog) -> Model* { return catalog.getModelDeviceState(kMachineDesigns); }},
    {eStickDevice, [](Catalog& catalog) -> Model* { return catalog.getModelDeviceState(kMemoryStick); }},
    {eDeletable, [](Catalog& catalog) -> Model* { return catalog.getModelFilterResult(deletableFilter()); }},
    {eHasEntries, got<Model, &Catalog::getModelHasEntries>},
    {eStorageUsage, got<Model, &Catalog::getModelStorageUsage>},
    {eSelectedDesign, got<Model, &Catalog::getModelSelectedNode>},
}};

// ---- the actions ----

// The actions the window hands out itself.
constexpr std::array<SPartOf<Window, Action>, 22> kWindowActions{{
    {eCheckCentre, got<Action, &Window::getActionCheckDesignCenter>},
    {eCheckTopLeft, got<Action, &Window::getActionCheckDesignTopLeft>},
    {eCheckTopRight, got<Action, &Window::getActionCheckDesignTopRight>},
    {eCheckBottomLeft, got<Action, &Window::getActionCheckDesignBottomLeft>},
    {eCheckBottomRight, got<Action, &Window::getActionCheckDesignBottomRight>},
    {eCheckOutline, got<Action, &Window::getActionCheckDesignOutline>},
    {eSelectHoop, got<Action, &Window::getActionSelectHoop>},
    {eGoToUserStitch, got<Action, &Window::getActionGoToUserStitch>},
    {eUndoSkipStitches, got<Action, &Window::getActionUndoSkipStitches>},
    {eCalibrate, got<Action, &Window::getActionCalibrate>},
    {eEscape, got<Action, &Window::getActionEscape>},
    {eClose, [](Window& window) -> Action* { return window.getCloseAction(); }},
    {eDeleteDesign, got<Action, &Window::getActionDeleteDesign>},
    {eSelectByNumber, got<Action, &Window::getActionSelectDesignByNumber>},
    {eEditDesign, got<Action, &Window::getActionEditDesign>},
    {eSkipStitches, got<Action, &Window::getActionSkipStitches>},
    {eStitchOut, got<Action, &Window::getActionStitchOut>},
    {eAdjustThreadTension, got<Action, &Window::getActionAdjustThreadTension>},
    {eOK, got<Action, &Window::getActionOK>},
    {eEndlessFillHoop, got<Action, &Window::getActionEndlessFillHoop>},
    {eNewDesign, got<Action, &Window::getActionNewDesign>},
    {eSaveDesign, got<Action, &Window::getActionSaveDesign>},
}};

// The knob pushes that move or change the selected design: the knob, the
// edit's kind and how far one turn takes it.
struct SKnobMove {
  std::int32_t id;
  std::int32_t knob;
  std::int32_t kind;
  // Handed to the push together with the action, so the action itself knows only its kind and not
  // how fast the knob drives it.
  float perTurn;
};
// Four of the six pushes share knob 1, and the lettering values are crossed: B is on knob 1 and A
// on knob 2. The pops that belong to them are ePopKnob1 and ePopKnob2, which go by knob and not by
// edit.
constexpr std::array<SKnobMove, 6> kKnobMoves{{
    {ePushMoveXKnob, kKnob1, kMoveX, kMovePerTurn},
    {ePushMoveYKnob, kKnob2, kMoveY, kMovePerTurn},
    {ePushScaleKnob, kKnob1, kScaleBy, kScalePerTurn},
    {ePushRotateKnob, kKnob1, kTurnBy, kTurnPerTurn},
    {ePushLetteringBKnob, kKnob1, kLetteringBBy, kMovePerTurn},
    {ePushLetteringAKnob, kKnob2, kLetteringABy, kMovePerTurn},
}};

// The choices of the knobs' tool.
struct SKnobTool {
  std::int32_t id;
  float tool;
};
constexpr std::array<SKnobTool, 5> kKnobTools{{
    {eKnobToolMove, kToolMove},
    {eKnobToolScale, kToolScale},
    {eKnobToolRotate, kToolRotate},
    {eKnobToolLettering, kToolLettering},
    {eKnobToolNone, kNoTool},
}};

// The messages sent as they are: the message's class and its text form.
struct SMessage {
  std::int32_t id;
  const char* message;
  const char* text;
};
constexpr std::array<SMessage, 4> kMessages{{
    {eStitchPositionToCheck, kViolatedMessage, kStitchPosition},
    {eLed3Off, kLedMessage, kLed3Off},
    {eLed4On, kLedMessage, kLed4On},
    {eLed4Off, kLedMessage, kLed4Off},
}};

// The pages the control is sent to.
struct SPage {
  std::int32_t id;
  // This is a page number and not a position in the deck: page 8, for example, is the second card.
  // A number without a card would leave the deck empty.
  std::int32_t page;
};
constexpr std::array<SPage, 3> kPages{{
    {eShowStopLayerPage, kLayersPage},
    {eShowFolderPage, kFolderPage},
    {eShowThreadChartPage, kThreadChartPage},
}};

// The devices the catalog opens.
struct SDevice {
  std::int32_t id;
  const char* name;
};
// The names are the ones that eMachineDevice and eStickDevice ask the state of in kCatalogModels,
// so a device's button and its state have to keep using the same constant.
constexpr std::array<SDevice, 2> kDevices{{
    {eOpenMachine, kMachineDesigns},
    {eOpenStick, kMemoryStick},
}};

}  // namespace

// Tries the tables one after the other and then the switch; the first table that has the id
// decides, even if its source is missing and the result is null. Some ids give a new object on
// each call, so a caller that wants two widgets to share one model should not assume that asking
// twice returns the same one.
UIF::CUIFPresentationModel* CEbyParts::model(std::int32_t id) {
  if (const SParameterModel* row = rowOf(kParameterModels, id)) return window_.getParameter(row->parameter);
  if (const STransformationModel* row = rowOf(kTransformationModels, id)) {
    Designs* designs = window_.getCombinedDesign();
    // The design makes the model for the kind, so without a combined design there is nothing to
    // edit and no model.
    return designs != nullptr ? designs->createModelTransformation(row->kind, row->immediate) : nullptr;
  }
  // The window is a reference and needs no check, unlike the sources of the following tables.
  // Whatever the getter answers is passed on as it is.
  if (const auto* row = rowOf(kWindowModels, id)) return row->make(window_);
  if (const auto* row = rowOf(kControlModels, id)) return madeBy(*row, window_.getControl());
  if (const auto* row = rowOf(kDesignModels, id)) return madeBy(*row, window_.getCombinedDesign());
  if (const auto* row = rowOf(kEndlessModels, id)) return madeBy(*row, window_.getEndlessEmbroidery());
  if (const auto* row = rowOf(kCatalogModels, id)) return madeBy(*row, window_.getCatalog());
  // The models made anew, or found through a part of a part.
  UICEby::CUICEbyEndlessEby* endless = window_.getEndlessEmbroidery();
  switch (id) {
    case eBobbinLow: {
      UICI::CUIParamAdapter* level = window_.getParameter(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL);
      // Wraps the parameter that eBobbinLevel hands out bare, so both ids follow the same level.
      return level != nullptr ? new UIF::CUIFSelectedValueModel(level, false) : nullptr;
    }
    case ePresserFeet:
      return new UICUtil::CUIModelVectorParam(presserFootNames().c_str(), PARI::VYX_PRESSER_FOOT_NAME,
                                              kPresserFootPrefix, nullptr, nullptr);
    case ePresserFootPicture:
      return new UICUtil::CUIBitmapStreamFactory::CModelParamToBitmap(PARI::VYX_PRESSER_FOOT_NAME, kPresserFootPrefix,
                                                                       nullptr);
    // Here the first argument is the id of a parameter that holds the available names, while the
    // presser feet above pass the names themselves as text. The stitch plates work like the
    // needles.
    case eNeedles:
      return new UICUtil::CUIModelVectorParam(PARI::VYX_NEEDLE_AVAILABLE_NAMES, PARI::VYX_NEEDLE_NAME, "needle_",
                                              nullptr, nullptr);
    case eStitchPlates:
      return new UICUtil::CUIModelVectorParam(PARI::VYX_STITCH_PLATE_AVAILABLE_NAMES, PARI::VYX_STITCH_PLATE_NAME,
                                              "stitch_plate_", nullptr, nullptr);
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
    case eRepeatGapText:
      // The gap counts tenths of a millimetre, so a value of 25 becomes 2.5 and is shown as "2.5".
      // The bare value stays available as eRepeatGap.
      return endless != nullptr ? new UIF::CUIFNumericTextPresentationModel(
                                      new UIF::CUIFMultipliedValueModel(endless->getModelGap(), kTenthsOfMillimetre),
                                      "%.1f", kTenthsOfMillimetre)
                                : nullptr;
    case eMarker1:
    case eMarker2:
    case eMarker3:
    case eMarker4:
    case eMarker5:
    case eMarker6:
    case eMarker7:
    case eMarker8:
      // Markers are counted from 1: eMarker1 gives 1. The sum only works while the eight ids are
      // consecutive.
      return endless != nullptr ? endless->getModelMarker(id - eMarker1 + 1) : nullptr;
    case eNoHoop:
    case eHoopMatches: {
      UIF::CUIFPresentationModel* hoop = window_.getModelHoop();
      // Both ids watch the same hoop model and differ only in this flag, which is true for
      // eNoHoop, so the two answer opposite questions about one value.
      return hoop != nullptr ? new UIF::CUIFSelectedValueModel(hoop, id == eNoHoop) : nullptr;
    }
    case eEditZoom:
    case eRotatedZoom: {
      UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
      // The same zoom model is asked for two views of the one drawer; the id only chooses the
      // view.
      return drawer != nullptr ? drawer->getModelZoomIn(id == eEditZoom ? kEditView : kRotatedView) : nullptr;
    }
    case eEditPanning: {
      UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
      return drawer != nullptr ? drawer->getModelIsPanning(kEditView) : nullptr;
    }
    case eEditPresserFeet:
      // Same list and pictures as ePresserFeet, cut to the first four names because the callout
      // has room for no more choices than kEditFeet.
      return new UICUtil::CUIModelVectorParam(firstNames(presserFootNames(), kEditFeet).c_str(),
                                              PARI::VYX_PRESSER_FOOT_NAME, kPresserFootPrefix, nullptr, nullptr);
    case eMoveState: {
      Designs* designs = window_.getCombinedDesign();
      // Joins the models for the position across and along into one, so a widget can follow both
      // directions of a move. Both are made with true, like eHorizontalPosition and
      // eVerticalPosition.
      return designs != nullptr ? new UIF::CUIFMultipleSelectedPresentationModel(
                                      designs->createModelTransformation(kSetX, true),
                                      designs->createModelTransformation(kSetY, true))
                                : nullptr;
    }
    case eThreadCharts:
    case eChartName:
    case eThreads:
    case eThreadNumber: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      if (brand == nullptr) return nullptr;
      if (id == eThreadCharts) return brand->getModelThreadCharts();
      if (id == eChartName) return new UIF::CUIFValueModel::CUIFSelectedModel(brand->getModelThreadCharts());
      // The cast gives both branches of the conditional one type, since the list and its text
      // model are different classes.
      return id == eThreads ? static_cast<UIF::CUIFPresentationModel*>(brand->getThreadList())
                            : brand->getThreadList()->getModelText();
    }
    default:
      // A range test stands in for nine case labels, so the nine ids have to be consecutive.
      // Unlike the markers these points count from 0: eReferencePoint0 gives 0 and
      // eReferencePoint8 gives 8.
      if (id >= eReferencePoint0 && id <= eReferencePoint8) {
        return endless != nullptr ? endless->getModelReferenceLinkPoint(id - eReferencePoint0) : nullptr;
      }
      return nullptr;
  }
}

// Works like model(): tables first, then the switch. The text is the row's own and matters only to
// the ids that use it; where such an id requires a text, a null one gives no action.
UIF::IUIFActionCB* CEbyParts::action(std::int32_t id, const char* text) {
  if (const auto* row = rowOf(kWindowActions, id)) return row->make(window_);
  // Fetched once for the table of knob moves and for the knob cases of the switch. It may be null,
  // and each of them tests it before use.
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  if (const SKnobMove* row = rowOf(kKnobMoves, id)) {
    // The knob map is tested before the edit action is made, so no action is created that could
    // not be attached. A non-null move therefore implies that knobs is set, and the next line
    // relies on that.
    UICI::IUIAction* move = knobs != nullptr ? window_.createActionTransformDesign(row->kind) : nullptr;
    return move != nullptr ? knobs->createPushAction(row->knob, move, row->perTurn) : nullptr;
  }
  if (const SKnobTool* row = rowOf(kKnobTools, id)) {
    UIF::CUIFValueModel* tools = window_.getIncrementKnobActions();
    return tools != nullptr ? new UIF::CUIFActionSelectValue(tools, row->tool) : nullptr;
  }
  if (const SMessage* row = rowOf(kMessages, id)) return new UICUtil::CUIActionSendMsg(row->message, row->text);
  if (const SPage* row = rowOf(kPages, id)) {
    UIF::CUIFValueModel* page = window_.getControl();
    // The control is itself the value model whose value picks the page, so selecting the number is
    // what changes the page. The cast is there because model values are floats.
    return page != nullptr ? new UIF::CUIFActionSelectValue(page, static_cast<float>(row->page)) : nullptr;
  }
  if (const SDevice* row = rowOf(kDevices, id)) {
    UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
    return catalog != nullptr ? catalog->createActionOpenDevice(row->name, PARI::TParameterConstPtr()) : nullptr;
  }
  // The actions that take the row's text or make something of their own.
  UICEby::CUICEbyDrawer* drawer = window_.getDrawer();
  switch (id) {
    case eInitCheckOutline:
      // The text names the view to the drawer, so the row that enters a view and the row that
      // leaves it have to carry the same one.
      return drawer != nullptr && text != nullptr ? drawer->createActionInitView(text) : nullptr;
    case eExitCheckOutline:
      return drawer != nullptr && text != nullptr ? drawer->createActionExitView(text) : nullptr;
    case eDeleteSelectedDesign: {
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      // Comes from the combined design itself, whereas eDeleteDesign is a separate action that the
      // window hands out.
      return designs != nullptr ? designs->getActionDeleteSelectedDesign() : nullptr;
    }
    case ePushTensionKnob1:
    case ePushTensionKnob2: {
      // The parameter is only fetched when there is a knob map, so testing tension below covers
      // both. The skip, stitch setting and endless cases fold their checks together in the same
      // way.
      UICI::CUIParamAdapter* tension = knobs != nullptr ? window_.getParameter(PARI::EBY_THREAD_TENSION) : nullptr;
      return tension != nullptr ? knobs->createPushParamAction(id == ePushTensionKnob1 ? kKnob1 : kKnob2, tension,
                                                                0.0f, kTensionStep)
                                : nullptr;
    }
    case ePushSmallSkipKnob:
    case ePushLargeSkipKnob: {
      UICI::IUIAction* skip = knobs != nullptr ? window_.getActionSkipStitches() : nullptr;
      // Both knobs drive the one skip action of the window; knob 1 takes small steps and knob 2
      // large ones, purely through the factor.
      return skip != nullptr ? knobs->createPushAction(id == ePushSmallSkipKnob ? kKnob1 : kKnob2, skip,
                                                       id == ePushSmallSkipKnob ? kSkipSmallPerTurn
                                                                                : kSkipLargePerTurn)
                             : nullptr;
    }
    case ePushSplitLengthKnob:
    case ePushDensityKnob: {
      const bool length = id == ePushSplitLengthKnob;
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      // The knob turns a model that waits, not one that applies at once, so a turn can still be
      // dropped with eDropStitchSettings.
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
      // One action class serves both ids: true applies the settings that were held back, false
      // drops them.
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
      // Both knobs advance their value by 1 per step. For the gap that is a tenth of a millimetre,
      // so ten steps make one millimetre.
      return knobs->createPushValueAction(id == ePushCountKnob ? kKnob1 : kKnob2,
                                          id == ePushCountKnob ? endless->getModelRepeatCount()
                                                               : endless->getModelGap(),
                                          0.0f, 1.0f);
    }
    case ePopKnob1:
    case ePopKnob2:
      // Only the knob is named, not the action that was pushed, so each push needs its own pop on
      // the same knob to keep the knob's assignments balanced.
      return knobs != nullptr ? knobs->createPopAction(id == ePopKnob1 ? kKnob1 : kKnob2) : nullptr;
    case eMoveToDefinedPosition:
      return text != nullptr ? new UICUtil::CUIActionSendMsg(kMoveMessage, text) : nullptr;
    case eSelectReferencePoint: {
      UICEby::CUICEbyEndlessEby* endless = window_.getEndlessEmbroidery();
      // The text is the point's index, counted from 0 as in model(): "4" selects the same point
      // that eReferencePoint4 shows. Text that does not begin with a number is read as 0.
      return endless != nullptr && text != nullptr ? endless->createActionSelectReferenceLinkPoint(std::atoi(text))
                                                   : nullptr;
    }
    case eStopLayerModeOn:
    case eStopLayerModeOff: {
      UICEby::CUICEbyCombinedDesign* designs = window_.getCombinedDesign();
      // The mode is a value model, so on and off are the values 1 and 0; eStopLayerMode shows the
      // same model.
      return designs != nullptr ? new UIF::CUIFActionSelectValue(designs->getModelStopLayerMode(),
                                                                 id == eStopLayerModeOn ? 1.0f : 0.0f)
                                : nullptr;
    }
    case eDesignNumberKey:
    case eDesignNumberBackSpace:
    case eDesignNumberClear:
    case eDesignNumberFinished:
      // The distance from the first id is the key number that keyOn expects: eDesignNumberClear
      // gives 2. The static assertions above hold the ids in that order.
      return keyOn(window_.getControlText(), id - eDesignNumberKey, text);
    case eThreadNumberKey:
    case eThreadNumberBackSpace:
    case eThreadNumberClear: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      // The typed number belongs to the thread list and not to the window, which is why this pad
      // needs the brand first. It is the text that eThreadNumber shows.
      return brand != nullptr ? keyOn(brand->getThreadList()->getModelText(), id - eThreadNumberKey, text) : nullptr;
    }
    case eMapAllThreads: {
      UICEby::CUICEbyThreadBrand* brand = window_.getThreadBrand();
      return brand != nullptr ? brand->getThreadList()->createActionMapAllDesignStopLayers() : nullptr;
    }
    default:
      return nullptr;
  }
}

// Makes the actions that depend on the widget they are attached to. The widget's class is tested
// at run time, so an id on the wrong kind of widget, or on none, gives null.
UIF::IUIFActionCB* CEbyParts::widgetAction(std::int32_t id, UIF::CUIFWidget* widget) {
  if (id == eRegisterEditCard) {
    auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(widget);
    // The list model only makes the registering action, which acts on
    // every design list.
    const MMU::CRcPtr<UICEby::CUICEbyModelDesignStack> designs(deck != nullptr ? window_.createModelDesignStack()
                                                                              : nullptr);
    // The list model is only asked for when the widget is a deck, so this one test also guards the
    // use of deck below.
    if (designs.isNull()) return nullptr;
    UIF::CUIFValueModel* cards = deck->getValueModel();
    // The value is one above the deck's lowest, which selects the second card: with a minimum of 0
    // it is 1. Taking it from the minimum keeps this right for a deck that does not start at 0.
    return designs->createActionEditDesign(new UICUtil::CUIActionSelectValue(cards, cards->getMin() + 1.0f));
  }
  UICI::IMIEMapAction* knobs = window_.getEncoderMapModel();
  auto* panel = dynamic_cast<UIF::CUIFPanel*>(widget);
  if (knobs == nullptr || panel == nullptr) return nullptr;
  switch (id) {
    case eScrollTextKnob1:
      // Both knobs scroll the same panel through its scroll model and differ only in the step, so
      // one can move the text further than the other.
      return knobs->createPushValueAction(kKnob1, panel->getScrollModel(), 0.0f, kTutorialKnob1Step);
    case eScrollTextKnob2:
      return knobs->createPushValueAction(kKnob2, panel->getScrollModel(), 0.0f, kTutorialKnob2Step);
    default:
      return nullptr;
  }
}

// Makes the actions that act at a point on the drawing. They all come from the drawer, so one test
// at the top covers every case.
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
      // In and out are one action with the sign reversed, +0.1 and -0.1, so changing the step
      // keeps the two directions equal.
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
