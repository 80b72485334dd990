/*
 * Checks how stop layers and designs are walked, and how layers of the same thread are brought
 * together in a new order. Small chains are built by hand, and the iterator under test gets the
 * first design or the first layer, which decides whether it covers the whole list or one design.
 * The order tests link a layer of another colour between two of the same thread; the later one may
 * move forward only if the layer between is out of its way. Layers are linked by raw pointers, so
 * the owning variables have to outlive the walk.
 */
#include "designs/uepexp/stop_layer_iterator.h"

#include <gtest/gtest.h>

#include <vector>

#include "designs/uepexp/design_builder.h"
#include "designs/uepexp/design_iterator.h"

namespace stop_layer_iterator_test {
namespace {

using UEPExp::CStopLayerIterator;
using vyxtest::makeLayer;

// A layer of the given thread colour whose stitches run along the points.
std::unique_ptr<UEPExp::CStopLayer> threadLayer(std::uint8_t red, std::initializer_list<vyxtest::SPoint> points) {
  auto layer = makeLayer(points);
  layer->setRed(red);
  return layer;
}

TEST(StopLayerIterator, CountsAndWalksTheLayersOfEveryDesignOfItsScope) {
  vyxtest::CDesignList designs;
  designs.add(vyxtest::layers(makeLayer({{1, 0}}), makeLayer({{2, 0}})));
  designs.add(vyxtest::layers(makeLayer({{3, 0}}), makeLayer({{4, 0}}), makeLayer({{5, 0}})));
  CStopLayerIterator all(designs.first());
  EXPECT_EQ(all.getCount(), 5);
  std::vector<UEPI::IStopLayer*> seen;
  while (UEPI::IStopLayer* layer = all.next()) seen.push_back(layer);
  ASSERT_EQ(seen.size(), 5u);
  // Index 2 follows the two layers of the first design, so it has to be the first layer of the
  // second: the walk crosses from design to design.
  EXPECT_EQ(seen[2], designs.first()->getNext()->getFirstLayer());
  EXPECT_EQ(all.current(), nullptr);
  EXPECT_EQ(all.getCount(), 5) << "counts from the start whatever the position";

  // Started from a layer instead of a design, the walk stays inside that design and counts 2
  // rather than 5.
  CStopLayerIterator oneDesign(designs.first()->getFirstLayer());
  EXPECT_EQ(oneDesign.getCount(), 2);
  EXPECT_EQ(designs.first()->getStopLayerIterator().get()->getCount(), 2);
}

TEST(StopLayerIterator, SameThreadLayersWhoseStitchesMissTheLayerBetweenJoin) {
  auto a = threadLayer(1, {{0, 0}, {100, 0}, {100, 100}});
  // The middle layer lies at 500 to 600, far from the third at 0 to 100 by 200 to 300, so sewing
  // the third first changes nothing where they meet.
  auto b = threadLayer(2, {{500, 500}, {600, 500}, {600, 600}});
  auto c = threadLayer(1, {{0, 200}, {100, 200}, {100, 300}});
  a->setNext(b.get());
  b->setNext(c.get());
  CStopLayerIterator walk(a.get());
  // The stale 7 shows that the result replaces what the vector held instead of being appended to
  // it.
  std::vector<std::int32_t> order = {7};
  EXPECT_TRUE(walk.computeThreadOrder(order));
  // The values are positions in the old chain: the third layer (2) now follows the first (0), and
  // the layer between (1) comes last.
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 2, 1}));
  EXPECT_EQ(walk.current(), a.get()) << "ends at the start";
}

TEST(StopLayerIterator, NoJoinWhenTheTilesOfTheLayerBetweenCross) {
  auto a = threadLayer(1, {{0, 0}, {100, 0}, {100, 100}});
  // This path keeps 50 units away from the third layer's lines at y = 200 and x = 100, yet it
  // blocks the join: the test works on tiles, which are coarser than the stitches themselves.
  auto b = threadLayer(2, {{0, 250}, {50, 250}, {50, 290}});
  auto c = threadLayer(1, {{0, 200}, {100, 200}, {100, 300}});
  a->setNext(b.get());
  b->setNext(c.get());
  CStopLayerIterator walk(a.get());
  std::vector<std::int32_t> order;
  EXPECT_FALSE(walk.computeThreadOrder(order));
  // Even without a join the order is filled in, as the unchanged sequence.
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(StopLayerIterator, OverlappingExtentsAloneDoNotStopAJoin) {
  // The middle layer lies inside the third layer's extent, in the hole of
  // its L shape: the tiles keep them apart.
  auto a = threadLayer(1, {{0, 0}, {10, 0}, {10, 10}});
  // Here the nearest stitches of the third layer are 100 units or more away, against 50 in the
  // test before.
  auto b = threadLayer(2, {{300, 300}, {340, 300}, {340, 340}});
  auto c = threadLayer(1, {{0, 200}, {0, 400}, {10, 400}, {10, 200}, {200, 200}, {400, 200}, {400, 210}});
  a->setNext(b.get());
  b->setNext(c.get());
  // Guards the premise: if the extents did not overlap, the join would prove nothing about the
  // tiles.
  ASSERT_TRUE(c->getExtent(true).intersects(b->getExtent(true)));
  CStopLayerIterator walk(a.get());
  std::vector<std::int32_t> order;
  EXPECT_TRUE(walk.computeThreadOrder(order));
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 2, 1}));
}

TEST(StopLayerIterator, TheThreadNameDoesNotCountButTheNumberDoes) {
  auto a = threadLayer(1, {{0, 0}, {10, 10}});
  auto b = threadLayer(2, {{500, 500}, {510, 510}});
  auto c = threadLayer(1, {{0, 0}, {10, 10}});
  auto d = threadLayer(1, {{900, 900}, {910, 910}});
  a->setThreadName("red");
  c->setThreadName("scarlet");
  // The fourth layer has the same red as the first and third, so the number alone keeps it from
  // joining; it stays last while the third moves up past the second.
  d->setThreadNumber("1147");
  a->setNext(b.get());
  b->setNext(c.get());
  c->setNext(d.get());
  CStopLayerIterator walk(a.get());
  std::vector<std::int32_t> order;
  EXPECT_TRUE(walk.computeThreadOrder(order));
  EXPECT_EQ(order, (std::vector<std::int32_t>{0, 2, 1, 3}));
}

TEST(DesignIterator, WalksTheDesignsFromTheStart) {
  vyxtest::CDesignList designs;
  const std::int32_t first = designs.add(vyxtest::layers(makeLayer({{1, 0}}))).getDesignId();
  // A design without layers still counts as a design, but adds nothing to a walk over layers: 1 +
  // 0 + 1 = 2.
  const std::int32_t second = designs.add(vyxtest::layers()).getDesignId();
  const std::int32_t third = designs.add(vyxtest::layers(makeLayer({{3, 0}}))).getDesignId();
  UEPExp::CDesignIterator walk(designs.first());
  EXPECT_EQ(walk.getCount(), 3);
  std::vector<std::int32_t> ids;
  while (UEPI::IDesign* design = walk.next()) ids.push_back(design->getDesignId());
  EXPECT_EQ(ids, (std::vector<std::int32_t>{first, second, third}));
  EXPECT_EQ(walk.current(), nullptr);
  // A walk over layers passes the design without any.
  EXPECT_EQ(CStopLayerIterator(designs.first()).getCount(), 2);
}

}  // namespace
}  // namespace stop_layer_iterator_test
