// The expanded-format design object: when scaling needs a recalculation, the
// unscaled source layers, moves of the cached extents, applying the stitch
// data of a recalculation, reordering layers of the same thread, copies and
// clearing.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/msbi/eby_stitch_data.h"
#include "designs/uepexp/combined_design.h"
#include "designs/uepexp/design.h"
#include "designs/uepexp/design_builder.h"
#include "designs/esp/recalculation_bus.h"
#include "support/system_runtime.h"

namespace design_object_test {
namespace {

using UEPExp::CDesign;
using UEPExp::CStopLayer;
using vyxtest::SPoint;
using Points = std::vector<SPoint>;

class DesignObject : public vyxtest::SystemRuntime {
 protected:
  // A design of the layers, owned by the combined design.
  CDesign& add(std::vector<std::unique_ptr<CStopLayer>> layers) {
    return vyxtest::addDesign(combined_, std::move(layers));
  }
  // The visible entries of every layer, layer by layer.
  static std::vector<Points> visibleOf(const CStopLayer* first) {
    std::vector<Points> all;
    for (const CStopLayer* layer = first; layer != nullptr; layer = layer->getNext()) {
      Points points;
      for (const SPoint& p : vyxtest::pointsOf(*layer)) {
        if (p.visible) points.push_back(p);
      }
      all.push_back(points);
    }
    return all;
  }
  static UEPI::CDesignTransformation scaling(double factor) {
    UEPI::CDesignTransformation t;
    t.scale(factor, factor);
    return t;
  }

  UEPExp::CCombinedDesign combined_;
};

// --- the scale band

TEST_F(DesignObject, OnlyAScaleOutsideTheBandNeedsARecalculation) {
  struct SCase {
    std::vector<double> factors;
    bool needs;
  };
  const SCase cases[] = {
      {{1.2}, false}, {{1.25}, true}, {{0.85}, true}, {{1.1, 1.1}, true}, {{0.9}, false}, {{}, false}};
  for (const SCase& c : cases) {
    CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 10}})));
    for (double factor : c.factors) design.transform(scaling(factor));
    EXPECT_EQ(design.needsRecalculation(), c.needs) << "after " << c.factors.size() << " scalings";
  }
}

TEST_F(DesignObject, ActiveRecalculationParametersNeedARecalculationAndKeepTheSourceLayers) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 10}, {20, 0, 1, false}})));
  UEPI::CRecalculationParameters parameters;
  parameters.suppressed = 0;
  parameters.maximumLengthEnabled = 1;
  design.setRecalculationParameters(parameters);
  EXPECT_TRUE(design.needsRecalculation());
  ASSERT_NE(design.getSourceLayers(), nullptr);
  EXPECT_EQ(vyxtest::pointsOf(*design.getSourceLayers()), (Points{{0, 0}, {10, 10}}))
      << "the copy holds no hidden entries";
}

// --- source layers

TEST_F(DesignObject, TheFirstScalingKeepsTheSourceLayersWhichRotationsMoveAndScalingsDoNot) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 0}})));
  EXPECT_EQ(design.getSourceLayers(), nullptr);
  design.transform(scaling(2.0));
  ASSERT_NE(design.getSourceLayers(), nullptr);
  EXPECT_EQ(vyxtest::pointsOf(*design.getSourceLayers()), (Points{{0, 0}, {10, 0}}));
  EXPECT_EQ(vyxtest::pointsOf(*design.getFirstLayer()), (Points{{0, 0}, {20, 0}}));

  UEPI::CDesignTransformation half;
  half.rotate(0.0, 0.0, 90.0);
  design.transform(half);
  const Points source = vyxtest::pointsOf(*design.getSourceLayers());
  ASSERT_EQ(source.size(), 2U);
  EXPECT_NEAR(source[1].x, 0.0f, 1e-3f);
  EXPECT_NEAR(source[1].y, 10.0f, 1e-3f) << "a rotation turns the source layers too";
  const Points turned = vyxtest::pointsOf(*design.getFirstLayer());
  EXPECT_NEAR(turned[1].y, 20.0f, 1e-3f);

  design.transform(scaling(1.5));
  EXPECT_NEAR(vyxtest::pointsOf(*design.getSourceLayers())[1].y, 10.0f, 1e-3f) << "a scaling leaves them";
  EXPECT_NEAR(vyxtest::pointsOf(*design.getFirstLayer())[1].y, 30.0f, 1e-3f);
  EXPECT_DOUBLE_EQ(design.getScaleX(), 3.0);
  EXPECT_DOUBLE_EQ(design.getScaleY(), 3.0);
}

// --- moves

TEST_F(DesignObject, AMoveShiftsTheCachedExtentsByItsWholePart) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {20, 10}, {40, 40, 1}})));
  EXPECT_EQ(design.getExtent(true), UEPI::CDesignRect(0, 10, 20, 0));
  EXPECT_EQ(design.getExtent(false), UEPI::CDesignRect(0, 40, 40, 0));
  UEPI::CDesignTransformation move;
  move.translate(10.6, -3.2);
  design.transform(move);
  // Computed anew the stitches would span 10..30 by -3..6.
  EXPECT_EQ(design.getExtent(true), UEPI::CDesignRect(10, 7, 30, -3));
  EXPECT_EQ(design.getExtent(false), UEPI::CDesignRect(10, 37, 50, -3));
  EXPECT_FLOAT_EQ(vyxtest::pointsOf(*design.getFirstLayer())[1].x, 30.6f);
}

TEST_F(DesignObject, ARotationRebuildsOnlyTheStitchesExtent) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {20, 0}, {40, 0, 1}})));
  design.getExtent(false);
  UEPI::CDesignTransformation turn;
  turn.rotate(0.0, 0.0, 90.0);
  design.transform(turn);
  const UEPI::CDesignRect stitches = design.getExtent(true);
  EXPECT_EQ(stitches.getTop(), 20);
  EXPECT_EQ(design.getExtent(false).getTop(), 40) << "the entries' extent is computed anew";
}

// --- results of a recalculation

TEST_F(DesignObject, AResultBecomesLayersAtTheOldFirstEntryAndKeepsTheLastKind) {
  // Scaled by 2 the old first entry stands at (100, 50).
  auto old = vyxtest::makeLayer({{50, 25}, {51, 26}, {52, 27, 4}});
  old->setRed(1);
  old->setGreen(2);
  old->setBlue(3);
  old->setChartName("Chart");
  old->setThreadNumber("40");
  CDesign& design = add(vyxtest::layers(std::move(old)));
  design.transform(scaling(2.0));

  design.applyRecalculationResult(vyxtest::makeStitchData({{10, 0, 0}, {5, 5, 2}, {3, 0, 0}}));
  EXPECT_EQ(visibleOf(design.getFirstLayer()),
            (std::vector<Points>{{{100, 50, 1}, {110, 50, 0}}, {{115, 55, 1}, {118, 55, 4}}}));
  const CStopLayer& first = *design.getFirstLayer();
  EXPECT_EQ((std::vector<int>{first.getRed(), first.getGreen(), first.getBlue()}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(first.getChartName(), "Chart");
  const CStopLayer& second = *first.getNext();
  EXPECT_EQ((std::vector<int>{second.getRed(), second.getGreen(), second.getBlue()}),
            (std::vector<int>{61, 92, 83}))
      << "a layer beyond the old ones derives its colours from the one before";
  EXPECT_EQ(second.getChartName(), "Default");
  EXPECT_EQ(design.getSourceLayers(), nullptr);
  EXPECT_DOUBLE_EQ(design.getScaleX(), 1.0);
  EXPECT_FALSE(design.needsRecalculation());
  EXPECT_EQ(design.getRecalculationParameters().suppressed, 1);
  EXPECT_EQ(design.getExtent(true), UEPI::CDesignRect(110, 50, 110, 50)) << "the one plain stitch";
}

TEST_F(DesignObject, AResultWithoutStitchDataKeepsTheStitchesAndEndsTheScaling) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 10}})));
  design.transform(scaling(2.0));
  const std::vector<Points> scaled = visibleOf(design.getFirstLayer());
  design.applyRecalculationResult(MSBI::TEbyStitchDataPtr());
  EXPECT_EQ(visibleOf(design.getFirstLayer()), scaled);
  EXPECT_EQ(design.getSourceLayers(), nullptr);
  EXPECT_DOUBLE_EQ(design.getScaleY(), 1.0);
  EXPECT_FALSE(design.needsRecalculation());
}

TEST_F(DesignObject, WithoutNeedARecalculationFinishesAtOnce) {
  struct CFinished final : UEPI::IUepProgressCB {
    void onFinished(bool success) override { calls.push_back(success); }
    std::vector<bool> calls;
  } client;
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 10}})));
  EXPECT_EQ(design.recalculateStitchData(&client), nullptr);
  EXPECT_EQ(client.calls, std::vector<bool>{true});
  design.transform(scaling(2.0));
  EXPECT_EQ(design.recalculateStitchData(&client), nullptr) << "a design without thread is not recalculated";
  EXPECT_EQ(client.calls, (std::vector<bool>{true, true}));
}

// --- layers of the same thread

TEST_F(DesignObject, ALaterLayerOfTheSameThreadMovesBehindTheFirstUnlessItOverlapsOneBetween) {
  struct SCase {
    float cAt;
    std::vector<std::string> order;
  };
  const SCase cases[] = {{200, {"A", "C", "B"}}, {105, {"A", "B", "C"}}};
  for (const SCase& c : cases) {
    auto a = vyxtest::makeLayer({{0, 0}, {10, 10}});
    auto b = vyxtest::makeLayer({{100, 100}, {110, 110}});
    auto cl = vyxtest::makeLayer({{c.cAt, c.cAt}, {c.cAt + 10, c.cAt + 10}});
    a->setThreadNumber("1");
    a->setThreadName("A");
    b->setThreadNumber("2");
    b->setThreadName("B");
    cl->setThreadNumber("1");
    cl->setThreadName("C");
    CDesign& design = add(vyxtest::layers(std::move(a), std::move(b), std::move(cl)));
    EXPECT_TRUE(design.mergeSameThreadLayers());
    std::vector<std::string> order;
    for (const CStopLayer* l = design.getFirstLayer(); l != nullptr; l = l->getNext()) order.push_back(l->getThreadName());
    EXPECT_EQ(order, c.order) << "C at " << c.cAt;
  }
}

// --- copies and clearing

TEST_F(DesignObject, ACopyIsANewDesignWithCopiesOfItsLayersAndNoOwner) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 0}}), vyxtest::makeLayer({{5, 5}})));
  design.setName("Rose");
  design.transform(scaling(1.5));
  std::unique_ptr<CDesign> copy(design.copy());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->getDesignId(), design.getDesignId());
  EXPECT_EQ(copy->getOwner(), nullptr);
  EXPECT_STREQ(copy->getName(), "Rose");
  EXPECT_DOUBLE_EQ(copy->getScaleX(), 1.5);
  EXPECT_EQ(visibleOf(copy->getFirstLayer()), visibleOf(design.getFirstLayer()));
  ASSERT_NE(copy->getSourceLayers(), nullptr);
  EXPECT_EQ(vyxtest::pointsOf(*copy->getSourceLayers()), (Points{{0, 0}, {10, 0}}));
  design.getFirstLayer()->getFirstEntry()->x = 99;
  EXPECT_EQ(copy->getFirstLayer()->getFirstEntry()->x, 0.0f) << "the copy holds entries of its own";
}

TEST_F(DesignObject, ClearingDropsLayersSourceLayersAndTheScale) {
  CDesign& design = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 0}})));
  design.transform(scaling(2.0));
  design.getExtent(true);
  design.clear();
  EXPECT_EQ(design.getFirstLayer(), nullptr);
  EXPECT_EQ(design.getSourceLayers(), nullptr);
  EXPECT_DOUBLE_EQ(design.getScaleX(), 1.0);
  EXPECT_TRUE(design.getExtent(true).isEmpty());
  EXPECT_FALSE(design.needsRecalculation());
}

}  // namespace
}  // namespace design_object_test
