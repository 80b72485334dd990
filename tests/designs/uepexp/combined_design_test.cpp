// The combined design's own work: designs from stitch lists, copies, merges,
// removal, joining the layers of one thread, the combined progress of a
// recalculation over several designs with its one bus request and its stop,
// and the SVG picture.
#include "designs/uepexp/combined_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/design_builder.h"
#include "designs/uepexp/recalculate_stitch_data.h"
#include "designs/uepexp/string_writer.h"
#include "designs/uepexp/uep_exp_mgr.h"
#include "designs/uepi/simple_stitch_iterator.h"
#include "support/system_runtime.h"

namespace combined_design_test {
namespace {

using UEPExp::CCombinedDesign;
using UEPExp::CDesign;
using UEPExp::CStopLayer;
using vyxtest::SPoint;
using Points = std::vector<SPoint>;

// Every layer's visible entries, design by design.
std::vector<std::vector<Points>> visibleOf(const CCombinedDesign& combined) {
  std::vector<std::vector<Points>> designs;
  for (const CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext()) {
    std::vector<Points> layers;
    for (const CStopLayer* layer = d->getFirstLayer(); layer != nullptr; layer = layer->getNext()) {
      Points points;
      for (const SPoint& p : vyxtest::pointsOf(*layer)) {
        // Splitting long moves adds hidden entries, more of them the longer the move; leaving them
        // out lets a test state just the points it wrote.
        if (p.visible) points.push_back(p);
      }
      layers.push_back(points);
    }
    designs.push_back(layers);
  }
  return designs;
}

std::size_t layerCount(const CDesign& design) {
  std::size_t count = 0;
  for (const CStopLayer* layer = design.getFirstLayer(); layer != nullptr; layer = layer->getNext()) ++count;
  return count;
}

std::size_t designCount(const CCombinedDesign& combined) {
  std::size_t count = 0;
  for (const CDesign* d = combined.getFirstDesign(); d != nullptr; d = d->getNext()) ++count;
  return count;
}

// A layer of the thread (colour, chart name "Chart", the number).
std::unique_ptr<CStopLayer> threadLayer(std::initializer_list<SPoint> points, std::uint8_t red, const char* number) {
  auto layer = vyxtest::makeLayer(points);
  layer->setRed(red);
  layer->setChartName("Chart");
  layer->setThreadNumber(number);
  return layer;
}

// For the work that needs no recalculation thread. combined_ is a direct member, so it is built
// before SetUp() and destroyed after TearDown().
class CombinedDesignWork : public vyxtest::SystemRuntime {
 protected:
  // The design goes last and belongs to combined_, so the reference is good until that design is
  // removed or merged into another.
  CDesign& add(std::vector<std::unique_ptr<CStopLayer>> layers) {
    return vyxtest::addDesign(combined_, std::move(layers));
  }
  CCombinedDesign combined_;
};

// --- designs from stitches, copies, merges and removal

TEST_F(CombinedDesignWork, ADesignFromStitchesHoldsOneDefaultLayerOfTheCoordinates) {
  auto* stitches = new UEPI::CSimpleStitchIterator();
  stitches->addPoint(0, 0, 1);
  stitches->addPoint(10, 0, 0);
  stitches->addPoint(300, 0, 0);
  UEPI::IDesign* const design = combined_.addDesignFromStitches(UEPI::TStitchIteratorAccess(stitches), 0);
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(combined_.getFirstDesign(), design);
  const CStopLayer* const layer = combined_.getFirstDesign()->getFirstLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getNext(), nullptr);
  EXPECT_EQ(layer->getChartName(), "Default");
  EXPECT_EQ(layer->getRed() + layer->getGreen() + layer->getBlue(), 0);
  EXPECT_EQ(visibleOf(combined_), (std::vector<std::vector<Points>>{{{{0, 0, 1}, {10, 0}, {300, 0}}}}));
  // From 10 to 300 is 290. In steps of at most 127, the bound the removal test checks, that takes
  // three moves, so at least two hidden entries join the three visible ones.
  EXPECT_GT(vyxtest::pointsOf(*layer).size(), 3U) << "the long move is split into hidden jumps";
}

TEST_F(CombinedDesignWork, CopyingAllDesignsAppendsOneDesignOfAllTheirLayers) {
  add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {5, 0}}), vyxtest::makeLayer({{5, 5}})));
  add(vyxtest::layers(vyxtest::makeLayer({{9, 0}}), vyxtest::makeLayer({{9, 9}}), vyxtest::makeLayer({{1, 1}})));
  // The id 0 asks for every design at once, and the position 0 puts the copy last: 2 + 3 layers
  // give one design of 5.
  UEPI::IDesign* const copy = combined_.copyDesign(0, 0);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(designCount(combined_), 3U);
  const CDesign* const third = combined_.getFirstDesign()->getNext()->getNext();
  EXPECT_EQ(third, copy);
  EXPECT_EQ(layerCount(*third), 5U);
  EXPECT_EQ(layerCount(*combined_.getFirstDesign()), 2U) << "the designs copied stay";
  EXPECT_EQ(layerCount(*combined_.getFirstDesign()->getNext()), 3U);
  EXPECT_EQ(third->getOwner(), &combined_);
}

TEST_F(CombinedDesignWork, CopyingOneDesignPutsTheCopyAfterTheOneAsked) {
  CDesign& a = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {5, 0}})));
  CDesign& b = add(vyxtest::layers(vyxtest::makeLayer({{9, 0}})));
  // The position -1 puts the copy in front of the whole list, so the order begins with the copy of
  // b, then a.
  UEPI::IDesign* const copy = combined_.copyDesign(b.getDesignId(), -1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(combined_.getFirstDesign(), copy);
  EXPECT_EQ(visibleOf(combined_)[0], (std::vector<Points>{{{9, 0}}}));
  EXPECT_EQ(combined_.copyDesign(99999, 0), nullptr);
  EXPECT_EQ(combined_.getFirstDesign()->getNext(), &a);
  CCombinedDesign empty;
  EXPECT_EQ(empty.copyDesign(0, 0), nullptr);
}

TEST_F(CombinedDesignWork, MergingMovesTheLayersOfTheSecondBehindTheFirst) {
  CDesign& a = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {5, 0}})));
  CDesign& b = add(vyxtest::layers(vyxtest::makeLayer({{9, 0}}), vyxtest::makeLayer({{9, 9}})));
  CDesign& bare = add({});
  // Three refusals: the same design twice, an unknown id, and a first design without layers. The
  // count of 3 afterwards shows that a refused merge removes nothing.
  EXPECT_FALSE(combined_.mergeDesigns(a.getDesignId(), a.getDesignId()));
  EXPECT_FALSE(combined_.mergeDesigns(a.getDesignId(), 99999));
  EXPECT_FALSE(combined_.mergeDesigns(bare.getDesignId(), a.getDesignId())) << "a design without layers";
  EXPECT_EQ(designCount(combined_), 3U);
  EXPECT_TRUE(combined_.mergeDesigns(a.getDesignId(), b.getDesignId()));
  EXPECT_EQ(designCount(combined_), 2U);
  EXPECT_EQ(layerCount(a), 3U);
  EXPECT_EQ(a.getExtent(true), UEPI::CDesignRect(0, 9, 9, 0));
}

TEST_F(CombinedDesignWork, RemovingADesignSplitsTheMovesOfItsNeighboursAgain) {
  // The designs stand 100 apart, below the bound of 127, so both moves fit until the middle design
  // goes and leaves one of 200.
  CDesign& a = add(vyxtest::layers(vyxtest::makeLayer({{0, 0}})));
  CDesign& middle = add(vyxtest::layers(vyxtest::makeLayer({{100, 0}})));
  add(vyxtest::layers(vyxtest::makeLayer({{200, 0}})));
  // The longest move between consecutive entries of the whole walk.
  const auto longestMove = [this] {
    float longest = 0.0f;
    float lastX = 0.0f;
    UEPI::TStitchIteratorAccess walk = combined_.getStitchIterator();
    for (UEPI::IStitchCoord* coord = walk.get()->next(); coord != nullptr; coord = walk.get()->next()) {
      float x = 0.0f;
      float y = 0.0f;
      coord->getPosition(x, y);
      // Hidden entries count here, since they are what shortens a move. The signed difference is
      // enough because the designs run from left to right, and the first entry at 0 adds nothing.
      longest = std::max(longest, x - lastX);
      lastX = x;
    }
    return longest;
  };
  // Moves of 100 stay as they are. After the removal the test asks for no split, so removeDesign()
  // has to do it itself.
  combined_.splitLongMoves();
  EXPECT_EQ(longestMove(), 100.0f);
  combined_.removeDesign(middle.getDesignId());
  EXPECT_EQ(designCount(combined_), 2U);
  EXPECT_EQ(combined_.getFirstDesign(), &a);
  EXPECT_LE(longestMove(), 127.0f) << "the move of 200 between the neighbours is split";
}

// --- joining layers of one thread

TEST_F(CombinedDesignWork, LayersOfOneThreadAreJoinedWithAnAutomaticStopAtTheJunction) {
  add(vyxtest::layers(threadLayer({{0, 0}, {10, 0}}, 1, "1"), threadLayer({{50, 50}, {60, 50}}, 2, "2")));
  add(vyxtest::layers(threadLayer({{10, 10}, {20, 10}}, 1, "1")));
  EXPECT_TRUE(combined_.mergeSameThreadLayers());
  // The second design gave up its single layer, and a design left empty this way is removed.
  ASSERT_EQ(designCount(combined_), 1U);
  // The last entry of the first part, (10, 0), was written with kind 0 and now has kind 5, which
  // marks the junction. The joined layer keeps the place of its first part, ahead of thread 2.
  EXPECT_EQ(visibleOf(combined_), (std::vector<std::vector<Points>>{
                                      {{{0, 0}, {10, 0, 5}, {10, 10}, {20, 10}}, {{50, 50}, {60, 50}}}}));
  EXPECT_FALSE(combined_.mergeSameThreadLayers()) << "nothing is left to join";
}

// --- recalculation

// What a caller hears of a recalculation.
class CProgressLog final : public UEPI::IUepProgressCB {
 public:
  // One line for each call in order of arrival, so comparing the list also checks how often and in
  // what order the calls came.
  void onProgress(std::int32_t percent) override { lines.push_back("progress " + std::to_string(percent)); }
  void onFinished(bool success) override { lines.push_back(std::string("finished ") + (success ? "true" : "false")); }
  std::vector<std::string> lines;
};

TEST_F(CombinedDesignWork, WithoutADesignToRecalculateTheCallerHearsFinishedOnce) {
  add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 0}})));
  CProgressLog log;
  // Null means there is nothing to stop. The caller must be ready for onFinished() inside this
  // very call: the log is read straight afterwards, with no clock moved.
  EXPECT_EQ(combined_.recalculateStitchData(&log), nullptr);
  EXPECT_EQ(log.lines, std::vector<std::string>{"finished true"});
}

// Adds a running bus, a listener that notes the requests and aborts sent on it, and a UI thread.
// Tests move queued work and pauses along with drain() and advance() on the virtual clock.
class CombinedRecalculation : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    bus_.start();
    listener_.subscribe(0);
    uiThread_ = &thread("UI", 16);
    // Request ids start at 1 again, so an expected line such as "request 1 2" does not depend on
    // the tests that ran before.
    UEPExp::detail::resetRequestIds();
    combined_ = std::make_unique<CCombinedDesign>();
    combined_->setRecalculationThread(uiThread_->getReactiveThread());
  }
  void TearDown() override {
    // The design goes first, while the thread and the bus it uses still run; drain() then works
    // off what is queued before the listener and the bus are taken away.
    combined_.reset();
    oxf::VirtualClock::drain();
    listener_.unsubscribe();
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  CDesign& addScaled(double factor) {
    auto* const design = new CDesign(uiThread_->getReactiveThread());
    design->appendLayer(vyxtest::makeLayer({{0, 0}, {10, 0}, {10, 10}}).release());
    combined_->insertDesign(design, 0);
    // Scaling is what can make a design need recalculation: of the factors used here, 2.0 and 0.5
    // do and 1.1 does not.
    UEPI::CDesignTransformation scaling;
    scaling.scale(factor, factor);
    design->transform(scaling);
    return *design;
  }
  void publish(MSBI::IMsg* msg) {
    ESP::sendOnBus(msg);
    oxf::VirtualClock::drain();
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRecalculationListener listener_;
  vyxtest::CRunner* uiThread_ = nullptr;
  std::unique_ptr<CCombinedDesign> combined_;
  CProgressLog log_;
};

TEST_F(CombinedRecalculation, TheProgressOfThreeDesignsCountsEachAsAThirdAndTheLastPausesItsThread) {
  // Held by a plain pointer because the object deletes itself in the third onFinished(); it must
  // not be touched after that.
  auto* progress = new CCombinedDesign::CRecalculateStitchDataProgressCB(3, &log_);
  uiThread_->run([&] {
    // Half of the first third is 16.67, cut to 16. The second design begins at 33.33, so its half
    // lands just under 50 and is reported as 49. One failure among the three makes the whole a
    // failure, although the last one succeeds.
    progress->onProgress(50);
    progress->onFinished(true);
    progress->onProgress(50);
    progress->onFinished(false);
    progress->onProgress(100);
    progress->onFinished(true);  // the last one deletes the object
  });
  // In single precision three thirds and all of the last stay below 100.
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"progress 16", "progress 49", "progress 99", "finished false"}));
  bool after = false;
  // While the thread pauses, the job is queued and not run. The pause is 500 on the virtual clock:
  // 499 is not enough, one more is.
  uiThread_->run([&] { after = true; });
  EXPECT_FALSE(after) << "the thread pauses after the last design";
  oxf::VirtualClock::advance(499);
  EXPECT_FALSE(after);
  oxf::VirtualClock::advance(1);
  EXPECT_TRUE(after);
}

TEST_F(CombinedRecalculation, TheDesignsToRecalculateGoInOneBusRequestAndTheirResultsAreApplied) {
  addScaled(2.0);
  addScaled(1.1);
  CDesign& third = addScaled(0.5);
  // The combined design is itself the object that stops the work, so the result is not the
  // caller's to delete.
  EXPECT_EQ(combined_->recalculateStitchData(&log_), combined_.get());
  oxf::VirtualClock::drain();
  EXPECT_EQ(listener_.take(), std::vector<std::string>{"request 1 2"}) << "the design scaled by 1.1 needs none";
  EXPECT_EQ(UEPExp::CUepRecalculateStitchData::getPendingBatchRequest(), nullptr);

  // Two designs take part, so each counts as a half: 50 percent of the first is 25, and 50 percent
  // of the second is 50 + 25 = 75.
  publish(new MSBI::CMsgEbyRecalculateStitchDataProgress(1, 50));
  // A result with an empty data pointer still counts as a design finished with success.
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(1, MSBI::TEbyStitchDataPtr()));
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData());
  data->append(5, 0, 0);
  publish(new MSBI::CMsgEbyRecalculateStitchDataProgress(2, 50));
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(2, data));
  EXPECT_EQ(log_.lines, (std::vector<std::string>{"progress 25", "progress 75", "finished true"}));
  oxf::VirtualClock::advance(500);
  EXPECT_FALSE(third.needsRecalculation());
  // Index 2 is the third design, which answers to request 2 because the one scaled by 1.1 took no
  // id. The single appended stitch comes out behind a start entry of kind 1.
  EXPECT_EQ(visibleOf(*combined_)[2], (std::vector<Points>{{{0, 0, 1}, {5, 0}}}));
}

TEST_F(CombinedRecalculation, StoppingEndsEveryRecalculationStarted) {
  addScaled(2.0);
  addScaled(2.0);
  UEPI::IUepStopWorkCB* const stop = combined_->recalculateStitchData(&log_);
  ASSERT_NE(stop, nullptr);
  oxf::VirtualClock::drain();
  // Takes the request off the listener's list, so that the next take() shows just the aborts.
  listener_.take();
  // The caller hears the end on the thread that stops, which then pauses.
  uiThread_->run([stop] { stop->stopWork(); });
  EXPECT_EQ(listener_.take(), (std::vector<std::string>{"abort 1", "abort 2"}));
  EXPECT_EQ(log_.lines, std::vector<std::string>{"finished false"});
  // Without this the second stop would wait behind the pause, and the empty list would prove
  // nothing.
  oxf::VirtualClock::advance(500);
  uiThread_->run([stop] { stop->stopWork(); });
  EXPECT_TRUE(listener_.take().empty()) << "a second stop has nothing left to stop";
}

// --- the picture

using vyxtest::CStringWriter;

UEPI::TStitchIteratorAccess outline(std::initializer_list<std::pair<float, float>> corners) {
  auto* border = new UEPI::CSimpleStitchIterator();
  for (const auto& [x, y] : corners) border->addPoint(x, y, 0);
  return UEPI::TStitchIteratorAccess(border);
}

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n"
    "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
    "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11-flat-20030114.dtd\">\r\n";

TEST_F(CombinedDesignWork, TheEmptyHoopIsItsOutlineWithTwoSpare) {
  CStringWriter writer;
  // Coordinates are tenths of a millimetre, so 1500 makes 150mm. The view box is 2 larger each
  // way, and y runs downwards in SVG, so y becomes 1002 - y: the corner (0, 0) is written as
  // 0,1002.
  combined_.exportSvg(writer, outline({{0, 0}, {1500, 0}, {1500, 1000}, {0, 1000}}));
  EXPECT_EQ(writer.text, kHead +
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"150mm\" height=\"100mm\" "
                             "viewBox=\"0 0 1502 1002\" preserveAspectRatio=\"none\">\r\n"
                             "<g>\r\n"
                             "<polygon points=\"\r\n"
                             "0,1002 1500,1002 1500,2 0,2 "
                             "\" style=\"fill:rgb(250,250,250);stroke:black;stroke-width:2\"/>\r\n"
                             "</g>\r\n</svg>");
}

TEST_F(CombinedDesignWork, AStopEndsAPolylineAndGetsACircle) {
  // The entry of kind 4 is the stop. It repeats the position before it, so the first polyline
  // shows 10,0 twice, and the next polyline begins with the point after it.
  auto layer = vyxtest::makeLayer({{0, 0}, {10, 20}, {10, 20, 4}, {30, 5}});
  layer->setRed(7);
  layer->setGreen(8);
  layer->setBlue(9);
  add(vyxtest::layers(std::move(layer)));
  CStringWriter writer;
  // Without an outline no polygon is written and the view box comes from the stitches, 30 by 20
  // with no spare. y becomes 20 - y, so (30, 5) is written as 30,15. The circle follows both
  // polylines and is therefore painted on top of them.
  combined_.exportSvg(writer, UEPI::TStitchIteratorAccess());
  EXPECT_EQ(writer.text, kHead +
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3mm\" height=\"2mm\" "
                             "viewBox=\"0 0 30 20\" preserveAspectRatio=\"none\">\r\n"
                             "<g>\r\n"
                             "<polyline points=\"\r\n"
                             "0,20 10,0 10,0 "
                             "\" style=\"fill:none;stroke: rgb(7,8,9);stroke-width:2\"/>\r\n"
                             "<polyline points=\"\r\n"
                             "30,15 "
                             "\" style=\"fill:none;stroke: rgb(7,8,9);stroke-width:2\"/>\r\n"
                             "<circle cx=\"10\" cy=\"0\" r=\"5\" stroke=\"black\" stroke-width=\"1.5\" "
                             "fill=\"rgb(7,8,9)\"/>\r\n"
                             "</g>\r\n</svg>");
}

TEST_F(CombinedDesignWork, AWriterNotInAGoodStateGetsNothing) {
  add(vyxtest::layers(vyxtest::makeLayer({{0, 0}, {10, 20}})));
  CStringWriter writer;
  // A design and an outline are both there to be written, so the empty text is due to the writer's
  // state alone.
  writer.ok = false;
  combined_.exportSvg(writer, outline({{0, 0}, {10, 10}}));
  EXPECT_EQ(writer.text, "");
}

}  // namespace

namespace {

// --- the design manager

class DesignManager : public vyxtest::ChannelRuntime {};

TEST_F(DesignManager, OwnsOneCombinedDesignAndHandsItTheRecalculationThread) {
  UEPExp::CUepExpMGR manager;
  UEPI::ICombinedDesign* const own = manager.getCombinedDesign();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(manager.getCombinedDesign(), own);
  std::unique_ptr<UEPI::ICombinedDesign> created(manager.createCombinedDesign());
  ASSERT_NE(created, nullptr);
  EXPECT_NE(created.get(), own);

  oxf::OMThread* const ui = thread("UI", 16).getReactiveThread();
  manager.setRecalculationThread(ui);
  auto* const design = new CDesign();
  static_cast<CCombinedDesign*>(own)->insertDesign(design, 0);
  // Clears the thread without the manager's knowledge. The manager is then given the thread it
  // already had, so the design ends up with it only if the manager passes on an unchanged thread
  // too.
  static_cast<CCombinedDesign*>(own)->setRecalculationThread(nullptr);
  manager.setRecalculationThread(ui);
  EXPECT_EQ(design->getRecalculationThread(), ui) << "the thread reaches the designs";
}

}  // namespace
}  // namespace combined_design_test
