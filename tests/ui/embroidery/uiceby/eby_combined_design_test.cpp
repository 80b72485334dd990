// The combined design's models on the window thread over the real design
// manager: the transformations as one table (immediate and deferred), the
// apply and its drop, a change of the design reported while an apply runs,
// the busy state of a recalculation, the stop layers, the size and time
// texts, deleting, the basting design, and no design call on the window
// thread.
#include "ui/embroidery/uiceby/eby_combined_design.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/msbi/eby_stitch_data.h"
#include "designs/esp/esp_statics.h"
#include "designs/uepexp/recalculate_stitch_data.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_designs_fixture.h"

namespace eby_combined_design_test {
namespace {

using UICEby::CUICEbyCombinedDesign;
using TModel = CUICEbyCombinedDesign::CModelDesignTransformation;

// The factory's large rectangular hoop, 260 x 400 mm, centred at 1300, 2000.
constexpr std::int32_t kHoop = 10;

// A model without a text reads "(none)", which keeps it apart from a model whose text is empty:
// the width before a load, for one, must read "".
std::string textOf(UIF::CUIFModel* model) {
  UIF::IUIFTextProvider* const text = model->getTextProvider();
  return text != nullptr && text->getText() != nullptr ? text->getText() : "(none)";
}

// The models are made, set and let go on the window thread, while the designs are changed on the
// control's thread. The tests therefore go through onWindow and onControl of the base fixture and
// check the result in the published snapshot.
class EbyCombinedDesign : public vyxtest::EbyDesignsTest {
 protected:
  // The position texts are measured from the hoop's centre, so the hoop is fixed before any test
  // body runs: the square's centre 200 reads 200 - 1300 = -1100.
  void SetUp() override {
    EbyDesignsTest::SetUp();
    onWindow([this] { designs_->setHoopType(kHoop); });
  }
  // The models are let go on the window thread while the base fixture is still up; after its
  // TearDown there would be no window job to do it in.
  void TearDown() override {
    onWindow([this] { models_.clear(); });
    EbyDesignsTest::TearDown();
  }
  // A model held as a widget holds it.
  TModel* model(std::int32_t kind, bool immediate) {
    // The returned pointer is a plain one. It stays good as long as models_ holds its reference,
    // so nothing may use it after models_ is cleared.
    TModel* made = nullptr;
    onWindow([&] {
      made = designs_->createModelTransformation(kind, immediate);
      models_.emplace_back(made);
    });
    return made;
  }
  // With nothing selected this gives a default rectangle instead of following a null pointer, so a
  // lost selection shows as a failed comparison and not as a crash.
  UEPI::CDesignRect extent() {
    const UICEby::SDesignView* const design = snapshot().selectedDesign();
    return design != nullptr ? design->extent : UEPI::CDesignRect();
  }
  // Holds the references that keep the pointers handed out by model() alive.
  std::vector<MMU::CRcPtr<UIF::CUIFModel>> models_;
};

// ---- transformations

struct STransformCase {
  const char* what;
  // The same number goes to createModelTransformation and to transform, and it is the index into a
  // design's values: kind 5 is read back as values[5].
  std::int32_t kind;
  // The angle set before (kind 5), or none.
  double presetAngle;
  // A relative kind takes the step and an absolute one the new value: 100 for kind 1 shifts the
  // square from 0 to 100, while 0 for kind 0 puts its centre on 1300, which makes the left edge
  // 1100.
  double amount;
  // Anything but 0 sends the row through transform with two amounts, because setValue of a model
  // can carry one.
  double second;
  // The extent after: left, bottom, right, top.
  std::array<std::int32_t, 4> after;
  // The kind whose value text is read after, and the text.
  std::int32_t readKind;
  // Often read through another kind, as a relative kind does not tell the result: after a move by
  // -50, kind 3 still reads "0".
  const char* text;
  // False for a density change, whose recalculation nobody answers in this test, and for the
  // lettering kind on a design without lettering.
  bool enabledAfter;
};

// Lies outside the -360 to 360 that an angle may take, so it cannot be mistaken for a real preset.
constexpr double kNoPreset = -1000.0;
// "square.exp": 0,0 to 400,400, centre 200,200; the hoop centre 1300,2000.
constexpr std::array kTransformCases = {
    STransformCase{"horizontal position to the hoop centre", 0, kNoPreset, 0, 0, {1100, 0, 1500, 400}, 0, "0", true},
    STransformCase{"moved right", 1, kNoPreset, 100, 0, {100, 0, 500, 400}, 0, "-1000", true},
    STransformCase{"vertical position", 2, kNoPreset, -1000, 0, {0, 800, 400, 1200}, 2, "-1000", true},
    STransformCase{"moved down", 3, kNoPreset, -50, 0, {0, -50, 400, 350}, 3, "0", true},
    STransformCase{"moved by both", 4, kNoPreset, 30, 40, {30, 40, 430, 440}, 0, "-1070", true},
    STransformCase{"angle set", 5, kNoPreset, 90, 0, {0, 0, 400, 400}, 5, "90", true},
    STransformCase{"angle added", 6, 10, 20, 0, {-73, -73, 473, 473}, 5, "30", true},
    STransformCase{"30 turns to 90", 7, 30, 0, 0, {0, 0, 400, 400}, 5, "90", true},
    STransformCase{"90 turns to 180", 7, 90, 0, 0, {0, 0, 400, 400}, 5, "180", true},
    STransformCase{"350 turns to 0", 7, 350, 0, 0, {0, 0, 400, 400}, 5, "0", true},
    STransformCase{"proportional size", 8, kNoPreset, 110, 0, {-20, -20, 420, 420}, 8, "110", true},
    STransformCase{"a size of 1 % is refused", 8, kNoPreset, 1, 0, {0, 0, 400, 400}, 8, "100", true},
    STransformCase{"size added", 9, kNoPreset, 105, 0, {-10, -10, 409, 409}, 8, "105", true},
    STransformCase{"width", 10, kNoPreset, 110, 0, {-20, 0, 420, 400}, 10, "110", true},
    STransformCase{"height", 12, kNoPreset, 95, 0, {0, 10, 400, 390}, 12, "95", true},
    STransformCase{"mirrored", 14, kNoPreset, 1, 0, {0, 0, 400, 400}, 14, "1", true},
    STransformCase{"stitch length: without its switch", 17, kNoPreset, 5, 0, {0, 0, 400, 400}, 17, "5.0 mm", true},
    STransformCase{"density: recalculated", 18, kNoPreset, 150, 0, {0, 0, 400, 400}, 18, "150 %", false},
    STransformCase{"lettering arc on no lettering", 19, kNoPreset, 50, 0, {0, 0, 400, 400}, 19, "0", false},
};

// The rows run once with models that change the design when set and once with models that wait for
// the apply action. Both ways must end in the same extent, text and enabled state.
TEST_F(EbyCombinedDesign, EachTransformationKindChangesTheSelectedDesignAtOnceOrOnApply) {
  for (const bool immediate : {true, false}) {
    for (const STransformCase& row : kTransformCases) {
      // These rows have no deferred form here: kind 4 needs two amounts, and kind 7 has the limits
      // 0 and 0, so there is no value to leave pending.
      if (!immediate && (row.second != 0 || row.kind == 7)) continue;
      SCOPED_TRACE(std::string(row.what) + (immediate ? " (immediate)" : " (deferred)"));
      onControl([](UICEby::CUICEbyControl& control) { control.clearDesigns(); });
      // A recalculation ended by the clear pauses the control's thread.
      oxf::VirtualClock::advance(500);
      load("EBY_PC_CARD/SQUARE.EXP");
      // The models have not been started, so they do not follow a load by themselves; without this
      // call the snapshot would still lack the square.
      refresh();
      ASSERT_EQ(extent(), UEPI::CDesignRect(0, 400, 400, 0)) << "the new design is selected";
      if (row.presetAngle != kNoPreset) {
        // Starting angles are set at once in both rounds, so that a deferred row begins from a
        // turned design too.
        onWindow([&] { designs_->transform(5, row.presetAngle); });
      }
      // Taken after the preset, so that the deferred check below compares with the turned design
      // and not with the loaded one.
      const UEPI::CDesignRect before = extent();
      TModel* const changing = model(row.kind, immediate);
      // One model serves for both where the kinds agree; otherwise a second one shows that the
      // change reached the design and not just the model that was set.
      TModel* const reading = row.readKind == row.kind ? changing : model(row.readKind, immediate);
      // The lettering kinds start at 19 and may already be disabled for a plain design; the kinds
      // below must take a value.
      EXPECT_TRUE(changing->isEnabled() || row.kind >= 19);
      onWindow([&] {
        if (row.second != 0) {
          designs_->transform(row.kind, row.amount, row.second);
        } else {
          changing->setValue(static_cast<float>(row.amount));
        }
      });
      // Until here a deferred value is pending in the models alone. The action made with true
      // carries it to the design.
      if (!immediate) {
        EXPECT_EQ(extent(), before) << "nothing changes before the apply";
        MMU::CRcPtr<UICI::IUIAction> apply(changing->createActionApply(true));
        onWindow([&] { apply->execute(0.0F); });
      }
      // The table gives left, bottom, right, top, but the rectangle takes left, top, right,
      // bottom; hence the index order 0, 3, 2, 1.
      const UEPI::CDesignRect after(row.after[0], row.after[3], row.after[2], row.after[1]);
      // Changes keep the centre 200,200 unless they move it. At 10 + 20 = 30 degrees half the
      // extent is 200 * (cos 30 + sin 30) = 273, which gives -73 to 473; at 110 % it is 220, which
      // gives -20 to 420.
      EXPECT_EQ(extent(), after) << extent().getLeft() << "," << extent().getBottom() << " to "
                                 << extent().getRight() << "," << extent().getTop();
      // Where the square's extent cannot tell, as for a mirroring or a turn by 90 degrees, this
      // text is what proves the change. A refused size of 1 % leaves "100".
      EXPECT_EQ(textOf(reading), row.text);
      EXPECT_EQ(changing->isEnabled(), row.enabledAfter);
      EXPECT_TRUE(designs_->isAnswered());
      // From here on changing and reading point to released models; the next row makes its own.
      onWindow([this] { models_.clear(); });
      // What a recalculation asked is forgotten with the design.
      listener_.take();
    }
  }
}

// The limits, the default and the text belong to the kind. Setting other limits from outside must
// not alter them, and a model counts as selected once its value is away from its default.
TEST_F(EbyCombinedDesign, ModelsKeepTheLimitsDefaultsAndTextsOfTheirKind) {
  struct SLimits {
    std::int32_t kind;
    float minimum;
    float maximum;
    float byDefault;
    const char* text;
  };
  // Kinds 4 and 7 have an empty range, as neither is driven by a single value. Kind 0 reads -1100
  // at once, since the square is loaded away from the hoop's centre.
  constexpr std::array kLimits = {
      SLimits{0, -100000, 100000, 0, "-1100"}, SLimits{3, -100000, 100000, 0, "0"},
      SLimits{5, -360, 360, 0, "0"},           SLimits{8, 0.1F, 1000, 100, "100"},
      SLimits{13, 0.1F, 1000, 100, "100"},     SLimits{15, 0, 1, 0, "0"},
      SLimits{17, 0.5F, 12.7F, 8, "8.0 mm"},   SLimits{18, 25, 300, 100, "100 %"},
      SLimits{20, -100, 100, 0, "0"},          SLimits{22, 0, 500, 0, "0"},
      SLimits{4, 0, 0, 0, "0"},                SLimits{7, 0, 0, 0, "0"},
  };
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  for (const SLimits& row : kLimits) {
    SCOPED_TRACE(row.kind);
    TModel* const made = model(row.kind, false);
    EXPECT_FLOAT_EQ(made->getMin(), row.minimum);
    EXPECT_FLOAT_EQ(made->getMax(), row.maximum);
    EXPECT_FLOAT_EQ(made->getDefault(), row.byDefault);
    EXPECT_EQ(textOf(made), row.text);
    EXPECT_EQ(made->isSelected(), row.kind == 0) << "the position differs from its default";
    // Both calls are made as a widget might make them; the kind's own maximum has to survive.
    onWindow([&] {
      made->setMax(1.0F);
      made->setMin(0.5F);
    });
    EXPECT_FLOAT_EQ(made->getMax(), row.maximum) << "the limits stay";
  }
  TModel* const size = model(8, false);
  // The tolerance is tried from both sides: 0.0005 is inside 0.001 and 0.01 is outside. A float
  // near 100 has steps of less than 0.00001, so both values stay distinct from 100.
  onWindow([&] { size->setValue(100.0005F); });
  EXPECT_FALSE(size->isSelected()) << "within 0.001 of the default";
  onWindow([&] { size->setValue(100.01F); });
  EXPECT_TRUE(size->isSelected());
}

// Pending values are held per kind and not per model, whereas the changed mark belongs to the
// model that was set. The test separates the two with two models of kind 5 and one of kind 8.
TEST_F(EbyCombinedDesign, DeferredModelsOfAKindShareOnePendingValueThatADropTakesBack) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  TModel* const first = model(5, false);
  TModel* const second = model(5, false);
  TModel* const other = model(8, false);
  onWindow([&] {
    first->setValue(45.0F);
    other->setValue(120.0F);
  });
  EXPECT_EQ(textOf(second), "45") << "one pending value per kind";
  EXPECT_TRUE(first->isChanged());
  EXPECT_FALSE(second->isChanged()) << "only the model set is marked";
  // The action comes from the angle model, yet the pending size goes back to 100 as well: a drop
  // covers the other kinds too.
  MMU::CRcPtr<UICI::IUIAction> drop(first->createActionApply(false));
  onWindow([&] { drop->execute(0.0F); });
  EXPECT_EQ(textOf(first), "0");
  EXPECT_EQ(textOf(other), "100");
  EXPECT_FALSE(first->isChanged());
  EXPECT_EQ(extent(), UEPI::CDesignRect(0, 400, 400, 0)) << "a drop changes no design";

  // This time the second model is set and the first one makes the apply. It works because the
  // apply looks for a changed model of the kind, not for a change in its own maker.
  onWindow([&] { second->setValue(90.0F); });
  MMU::CRcPtr<UICI::IUIAction> apply(first->createActionApply(true));
  onWindow([&] { apply->execute(0.0F); });
  EXPECT_EQ(snapshot().selectedDesign()->values[5], 90.0) << "a changed model of the kind is enough";
  EXPECT_EQ(snapshot().selectedDesign()->values[8], 100.0) << "the dropped size stays";
  EXPECT_EQ(textOf(first), "90");
}

// Notes a model's text each time the designs change.
class CTextTrail final : public UIF::CUIFModelCB {
 public:
  // The model is not owned and must live as long as the trail is registered.
  explicit CTextTrail(UIF::CUIFModel* model) : model_(model) {}
  // The text is read inside the call, which catches values in between that would be gone once the
  // process rests.
  void onModelChanged() override { texts.push_back(textOf(model_)); }
  std::vector<std::string> texts;

 private:
  UIF::CUIFModel* model_;
};

// The order is move, pending value, apply, all in one window job. So the move's snapshot arrives
// while the apply is under way, and the trail shows which of the two answers updated the position.
TEST_F(EbyCombinedDesign, AChangeOfTheDesignToldWhileAnApplyRunsLeavesThePendingValues) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  TModel* const position = model(0, false);
  TModel* const vertical = model(2, false);
  CTextTrail trail(position);
  onWindow([&] {
    // The trail is a local object, so it has to be removed again before the test ends, also on the
    // window thread.
    designs_->getModelChanges()->addCallback(&trail);
    // A move asked before the apply is answered while the apply runs.
    designs_->transform(1, 100);
    vertical->setValue(-1500.0F);
    MMU::CRcPtr<UICI::IUIAction> apply(vertical->createActionApply(true));
    apply->execute(0.0F);
    // The action returns before the control has answered. The answers come after this job, and the
    // flag is down again once onWindow is back.
    EXPECT_TRUE(designs_->isApplying());
  });
  onWindow([&] { designs_->getModelChanges()->removeCallback(&trail); });
  EXPECT_EQ(trail.texts, (std::vector<std::string>{"-1100", "-1000"}))
      << "the move's snapshot leaves the pending position; the apply's answer takes it from the design";
  EXPECT_FALSE(designs_->isApplying());
  EXPECT_EQ(textOf(vertical), "-1500");

  // Outside an apply a change of the design's value is taken.
  onWindow([&] { designs_->transform(1, 100); });
  // The centre has now moved by 100 twice: 200 + 200 - 1300 = -900.
  EXPECT_EQ(textOf(position), "-900");
}

// The test plays the recalculation service. It leaves the request open long enough to look at the
// busy state, then sends the answer itself.
TEST_F(EbyCombinedDesign, ARecalculationKeepsTheModelsDisabledUntilTheDesignManagerAnswersLater) {
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  // The ids start again at 1, because the result sent below must name the request it answers.
  UEPExp::detail::resetRequestIds();
  listener_.take();
  TModel* const size = model(8, true);
  onWindow([&] { size->setValue(200.0F); });
  EXPECT_EQ(listener_.take(), std::vector<std::string>{"request 1"});
  EXPECT_TRUE(snapshot().busy);
  EXPECT_FALSE(size->isEnabled()) << "busy while the recalculation runs";
  EXPECT_FALSE(designs_->getModelCanDeleteSelectedDesign()->isEnabled());
  // A single stitch is enough; the test needs an answer, not a real design.
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData());
  data->append(5, 0, 0);
  ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(1, data));
  // Lets the control's thread take the result and publish a new snapshot before the checks.
  oxf::VirtualClock::drain();
  EXPECT_FALSE(snapshot().busy) << "the answer on the control's thread is published";
  EXPECT_TRUE(size->isEnabled());
  EXPECT_EQ(textOf(size), "200");
}

// Three equal squares lie in the hoop and the third bears the basting design's name. Which of them
// a move reaches depends on the basting parameter.
TEST_F(EbyCombinedDesign, WithBastingAtTwoEveryDesignButTheBastingDesignIsTransformed) {
  load("EBY_PC_CARD/SQUARE.EXP");
  load("EBY_PC_CARD/SQUARE.EXP");
  load("EBY_PC_CARD/SQUARE.EXP");
  onControl([](UICEby::CUICEbyControl&) {
    UEPI::ICombinedDesign* const combined = UEPI::IUepMGR::getInstance()->getCombinedDesign();
    combined->getDesignAt(2)->setName(UICEby::kBastingDesignName);
  });
  // The second round builds on the first. At 0 the selected design alone moves, giving 100, 0, 0;
  // at 2 the first two move by another 100, giving 200, 100, 0.
  for (const std::int32_t basting : {0, 2}) {
    SCOPED_TRACE(basting);
    // The machine control publishes it; here a sender on a thread of the
    // test.
    onWindow([basting] {
      PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender sender;
      sender.send(PARI::TParameterConstPtr(
          new PARI::CParameter(PARI::EBY_INSERT_BASTING_STITCHES, new PARI::CVariant(std::int32_t{basting}))));
    });
    onWindow([this] {
      // The selection is the same in both rounds, so the parameter is the one thing that makes the
      // difference.
      designs_->selectDesign(0);
      designs_->transform(1, 100);
    });
    std::vector<std::int32_t> lefts;
    for (const UICEby::SDesignView& design : snapshot().designs) lefts.push_back(design.extent.getLeft());
    EXPECT_EQ(lefts, basting == 2 ? (std::vector<std::int32_t>{200, 100, 0})
                                  : (std::vector<std::int32_t>{100, 0, 0}));
  }
  // Forgets the basting value sent last, so that it does not reach the tests that run after this
  // one.
  PARI::detail::forgetLastParameterValues();
}

// ---- stop layers, texts and deleting

TEST_F(EbyCombinedDesign, StopLayerModelsFollowTheLayersOfTheDesigns) {
  // The selector counts layers from 0, while its text and the layer labels count from 1. So the
  // value 1 reads "2/2", and the maximum for two layers is 1.
  CUICEbyCombinedDesign::CModelStopLayerSelector* selector = nullptr;
  onWindow([&] { selector = designs_->getModelStopLayerSelector(); });
  EXPECT_FALSE(designs_->getModelHasMultipleStopLayers()->isVisible());
  EXPECT_EQ(textOf(selector), "");
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  EXPECT_TRUE(designs_->getModelHasMultipleStopLayers()->isEnabled());
  EXPECT_EQ(textOf(designs_->getModelStopLayerMode()), "2");
  EXPECT_EQ(textOf(selector), "1/2");
  EXPECT_FLOAT_EQ(selector->getMax(), 1.0F);
  auto* const colour =
      static_cast<CUICEbyCombinedDesign::CModelStopLayerSelector::CModelLayerColour*>(selector->getModelForValue(1));
  // The cast above goes by the known type of the layer models; a null model has to end the test
  // before it is used.
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->getColour(), peg::pegRgb(0x3C, 0x78, 0xE6)) << "the second colour of square.inf";
  EXPECT_STREQ(colour->getLabelTextProvider()->getText(), "2") << "the layer's number";
  ASSERT_EQ(snapshot().stopLayers[1].thread.threadNumber, "0") << "square.inf names its threads by no chart";
  EXPECT_EQ(textOf(colour), "") << "a thread numbered 0 shows no number";
  EXPECT_EQ(selector->getModelForValue(2), nullptr);
  onWindow([&] { selector->setValue(1.0F); });
  EXPECT_EQ(textOf(selector), "2/2");
  EXPECT_FLOAT_EQ(selector->getModelStopLayerType()->getValue(), 0.0F) << "a layer of sewn stitches";

  onWindow([&] { designs_->getModelStopLayerMode()->setValue(1.0F); });
  EXPECT_FLOAT_EQ(designs_->getModelStopLayerMode()->getValue(), 1.0F);
  // The two modes exclude each other: switching this one on must switch the stop-layer mode off
  // without a further call.
  onWindow([&] { designs_->getModelHoopPosMode()->setValue(1.0F); });
  EXPECT_FLOAT_EQ(designs_->getModelHoopPosMode()->getValue(), 1.0F);
  EXPECT_FLOAT_EQ(designs_->getModelStopLayerMode()->getValue(), 0.0F) << "the hoop-position mode ends it";
}

TEST_F(EbyCombinedDesign, ALayerOfTheBastingDesignIsSewnWithThreadAsTheKindPicturesSay) {
  // The kind pictures: 0 thread, 1 to 4 the cutting tools, 5 the paint pen,
  // 6 to 9 the crystals. The basting design's layers are thread layers.
  load("EBY_PC_CARD/SQUARE.EXP");
  // Two squares of two layers make the four layers asserted below, half of them in the design that
  // is renamed before the refresh.
  load("EBY_PC_CARD/SQUARE.EXP");
  onControl([](UICEby::CUICEbyControl&) {
    UEPI::IUepMGR::getInstance()->getCombinedDesign()->getDesignAt(1)->setName(UICEby::kBastingDesignName);
  });
  CUICEbyCombinedDesign::CModelStopLayerSelector* selector = nullptr;
  onWindow([&] { selector = designs_->getModelStopLayerSelector(); });
  refresh();
  ASSERT_EQ(snapshot().stopLayers.size(), 4U);
  for (const float layer : {0.0F, 1.0F, 2.0F, 3.0F}) {
    onWindow([&] { selector->setValue(layer); });
    EXPECT_FLOAT_EQ(selector->getModelStopLayerType()->getValue(), 0.0F) << "layer " << layer;
  }
}

// Design units are tenths of a millimetre: 400 units read "40 mm", and a height of 50 % leaves 200
// units, "20 mm". Without a selected design the text is empty.
TEST_F(EbyCombinedDesign, SizeAndTimeTextsDescribeTheSelectedDesign) {
  EXPECT_EQ(textOf(designs_->getModelDesignWidth()), "");
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  EXPECT_EQ(textOf(designs_->getModelDesignWidth()), "40 mm");
  EXPECT_EQ(textOf(designs_->getModelDesignHeight()), "40 mm");
  EXPECT_EQ(textOf(designs_->getModelStitchingTime()), "< 1 min.");
  onWindow([&] { designs_->transform(12, 50); });
  EXPECT_EQ(textOf(designs_->getModelDesignHeight()), "20 mm");
}

TEST_F(EbyCombinedDesign, TheSelectedDesignIsDeletedOnlyWhileOneIsSelected) {
  load("EBY_PC_CARD/SQUARE.EXP");
  load("EBY_PC_CARD/SQUARE.EXP");
  refresh();
  auto* const canDelete = designs_->getModelCanDeleteSelectedDesign();
  EXPECT_TRUE(canDelete->isEnabled());
  EXPECT_TRUE(canDelete->isVisible());
  // The design loaded last is the selected one, so its id is the one that must be missing after
  // the delete.
  const std::int32_t last = snapshot().selectedDesign()->designId;
  onWindow([&] { designs_->getActionDeleteSelectedDesign()->execute(0.0F); });
  ASSERT_EQ(snapshot().designs.size(), 1U);
  EXPECT_NE(snapshot().designs[0].designId, last) << "the selected one went";
  EXPECT_FALSE(canDelete->isEnabled()) << "nothing is selected after it";
  // A second run finds no selection. It must leave the remaining design alone and merely write a
  // line to the trace.
  onWindow([&] { designs_->getActionDeleteSelectedDesign()->execute(0.0F); });
  EXPECT_EQ(snapshot().designs.size(), 1U);
  EXPECT_TRUE(traced("no design is selected"));
}

// ---- threads

TEST_F(EbyCombinedDesign, NoDesignCallRunsOnTheWindowThread) {
  load("EBY_PC_CARD/SQUARE.EXP");
  // The thread's id is known only on the thread itself, so it is fetched by a job posted there.
  std::uint32_t controlOs = 0;
  onControl([&](UICEby::CUICEbyControl&) { controlOs = oxf::OMThread::getCurrentOsThreadId(); });
  onWindow([this] {
    TModel* const angle = designs_->createModelTransformation(5, false);
    models_.emplace_back(angle);
    angle->setValue(30.0F);
    // The temporary pointer owns the action until the statement ends, which covers the execute
    // call.
    MMU::CRcPtr<UICI::IUIAction>(angle->createActionApply(true))->execute(0.0F);
    TModel* const move = designs_->createModelTransformation(1, true);
    models_.emplace_back(move);
    move->setValue(20.0F);
    designs_->getModelStopLayerSelector()->setValue(1.0F);
    (void)textOf(designs_->getModelDesignWidth());
    designs_->getActionDeleteSelectedDesign()->execute(0.0F);
  });
  EXPECT_TRUE(manager_->askedOn(controlOs));
  EXPECT_FALSE(manager_->askedOn(windowOs_));
  // Without this check a test in which no request ran at all would pass the one before it.
  EXPECT_TRUE(snapshot().designs.empty()) << "the requests were carried out";
}

// The request cannot be posted once the control has stopped. It must not count as waiting, or the
// models would stay busy for good.
TEST_F(EbyCombinedDesign, WithoutARunningControlARequestChangesNothing) {
  control_->stop();
  onWindow([this] { designs_->transform(1, 10); });
  EXPECT_TRUE(traced("no embroidery control runs"));
  EXPECT_TRUE(designs_->isAnswered()) << "nothing waits for an answer";
}

}  // namespace

namespace {

// After start the snapshot follows changes that did not come from the models, so this test calls
// refresh nowhere.
TEST_F(EbyCombinedDesign, OnceStartedWhatAScriptOrAHostDoesToTheDesignsIsShown) {
  load("EBY_PC_CARD/SQUARE.EXP");
  EXPECT_TRUE(snapshot().designs.empty()) << "not followed before the start";
  onWindow([this] { designs_->start(); });
  ASSERT_EQ(snapshot().designs.size(), 1U);
  load("EBY_PC_CARD/SQUARE.EXP");
  EXPECT_EQ(snapshot().designs.size(), 2U) << "a script's load";
  EXPECT_EQ(snapshot().selected, 1) << "the new design is selected";
  onControl([](UICEby::CUICEbyControl& control) { control.clearDesigns(); });
  EXPECT_TRUE(snapshot().designs.empty()) << "a clear";
}

}  // namespace
}  // namespace eby_combined_design_test
