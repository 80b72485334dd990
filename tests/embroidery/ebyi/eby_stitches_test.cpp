// The stitch list: records in order, the layer of a stitch (by its layer
// byte, or for layers from 255 on by the layer records' stitch ranges), the
// reference count, and the assertions of an index beyond the counts.
#include "embroidery/ebyi/eby_stitches.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "embroidery/ebyi/ebyi_statics.h"
#include "support/assertion_catcher.h"
#include "support/system_runtime.h"

namespace eby_stitches_test {
namespace {

using EBYI::CEbyLayerRecord;
using EBYI::CEbyStitches;
using EBYI::CEbyStitchRecord;

// A list of `layers` layers of two stitches each (an ordinary stitch and
// its end-of-layer record), built as the user interface builds it: the
// layer byte is the number of layers completed so far, at most 255.
CEbyStitches* twoStitchLayers(std::uint32_t layers) {
  auto* list = new CEbyStitches();
  for (std::uint32_t layer = 0; layer < layers; ++layer) {
    const auto byte = static_cast<std::uint8_t>(layer < 255 ? layer : 255);
    list->addStitch({1, -1, 0, byte});
    list->addStitch({0, 0, static_cast<std::uint8_t>(layer + 1 == layers ? 3 : 2), byte});
    CEbyLayerRecord record;
    record.type = static_cast<std::int32_t>(layer % 3);
    record.firstStitch = static_cast<std::int32_t>(2 * layer);
    record.lastStitch = static_cast<std::int32_t>(2 * layer + 1);
    list->addLayer(record);
  }
  list->addRef();
  return list;
}

class EbyStitches : public vyxtest::SystemRuntime {};

TEST_F(EbyStitches, TheLayerOfAStitchComesFromItsByteBelow255AndFromTheRangesAbove) {
  CEbyStitches* list = twoStitchLayers(302);
  ASSERT_EQ(list->getStitchCount(), 604U);
  ASSERT_EQ(list->getLayerCount(), 302U);
  struct SCase {
    std::uint32_t stitch;
    std::uint32_t layer;
  };
  constexpr auto kCases = std::to_array<SCase>({
      {0, 0}, {1, 0}, {2, 1}, {509, 254}, {510, 255}, {511, 255}, {600, 300}, {601, 300}, {603, 301},
  });
  for (const SCase& c : kCases) {
    EXPECT_EQ(list->getLayerIndexOfStitch(c.stitch), c.layer) << "stitch " << c.stitch;
  }
  EXPECT_EQ(list->getStitch(601).layer, 255) << "layer 300 carries 255";
  EXPECT_EQ(list->getStitch(603).type, 3);
  EXPECT_EQ(list->getLayer(300).firstStitch, 600);
  EXPECT_EQ(list->getLayer(300).type, 0);
  list->release();
}

TEST_F(EbyStitches, AFarStitchOutsideEveryRangeFromLayer255OnAnswersTheLayerCount) {
  CEbyStitches* list = twoStitchLayers(256);
  // A stitch of a layer whose record was not added: no range holds it.
  list->addStitch({2, 2, 0, 255});
  EXPECT_EQ(list->getLayerIndexOfStitch(512), 256U);
  // The ranges of layers below 255 are not searched.
  CEbyStitches* few = twoStitchLayers(3);
  few->addStitch({0, 0, 0, 255});
  EXPECT_EQ(few->getLayerIndexOfStitch(6), 3U);
  few->release();
  list->release();
}

TEST_F(EbyStitches, AddedLayerRecordsAreCopies) {
  auto* list = new CEbyStitches(2);
  list->addRef();
  CEbyLayerRecord record;
  record.type = 6;
  record.lastStitch = 9;
  list->addLayer(record);
  record.type = 20;
  EXPECT_EQ(list->getLayer(0).type, 6);
  EXPECT_EQ(list->getLayer(0).lastStitch, 9);
  list->release();
}

TEST_F(EbyStitches, TheLastReleaseDeletesTheList) {
  auto* list = new CEbyStitches();
  EXPECT_EQ(list->getRefCount(), 0);
  list->addRef();
  list->addRef();
  list->release();
  EXPECT_EQ(list->getRefCount(), 1);
  // The sanitizers' leak check of the test proves the last release deleted it.
  list->release();
}

TEST_F(EbyStitches, AnIndexBeyondTheCountsIsTracedAndAnAssertion) {
  CEbyStitches* list = twoStitchLayers(2);
  vyxtest::CLineCapture lines;
  const std::string stitch = vyxtest::assertionSourceOf([&] { (void)list->getStitch(4); });
  EXPECT_EQ(stitch, "ebyi/defaultconfig/cebystitches");
  EXPECT_TRUE(lines.has("index 4 exceeds stitch-count of 4"));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)list->getLayer(2); }), "ebyi/defaultconfig/cebystitches");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { (void)list->getLayer(1); }), "") << "within the count";
  list->release();
}

}  // namespace
}  // namespace eby_stitches_test
