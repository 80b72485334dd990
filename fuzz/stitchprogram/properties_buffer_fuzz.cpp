// Reads arbitrary bytes as a "Properties" buffer (one parameter layer of a
// stitch program's elements, as the stitch supply keeps it apart from the
// program) into a program of two patterns of three segments, for each layer,
// and as a stored list held without a tree, which is written back with one
// parameter taken out. Whatever the input, reading may not crash, assert or
// leak, nor leave an element, set, parameter or value behind in its pool; a
// list that reads without failure writes back to bytes that read
// again into as many sets and into the program, after which every repeat
// count it reached has TEMP 0. Any broken rule aborts, which the fuzzer
// reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "live_objects.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/element_tree_packer.h"
#include "stitchprogram/model/rez/layer_streamer.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"

namespace properties_buffer_fuzz {

namespace {

using REZ::TElementPtr;

void check(bool rule) {
  if (!rule) std::abort();
}

PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(value),
                                                     new PARI::CVariant(std::int32_t{0}),
                                                     new PARI::CVariant(std::int32_t{9999})));
  parameter->setTempLong(value);
  return parameter;
}

PARI::TParameterPtr floatParameter(std::int32_t id, float value) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id, new PARI::CVariant(value)));
  parameter->setTempFloat(value);
  return parameter;
}

TElementPtr newProgram() {
  const TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 3));
  combination->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  for (std::int32_t i = 0; i < 2; ++i) {
    const TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 2));
    for (std::int32_t j = 0; j < 3; ++j) {
      const TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
      segment->setProperty(floatParameter(PARI::SEW_SEGMENT_SCALE_X, 1.0F));
      segment->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 1));
      segment->addChild(TElementPtr(new REZ::CAction(1.0F, 1.0F, 0)));
      pattern->addChild(segment);
    }
    combination->addChild(pattern);
  }
  return combination;
}

void checkRepeatCounts(const TElementPtr& combination) {
  const auto restarted = [](const REZ::AElement& element) {
    const PARI::TParameterConstPtr count =
        element.getConstProperty(PARI::SEW_COMBINATION_REPEAT_COUNT);
    if (count.isNull()) return true;
    const PARI::CVariant* value = count->getValue(PARI::TEMP, false);
    return value != nullptr && value->getLong() == 0;
  };
  check(restarted(*combination));
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    const TElementPtr pattern = combination->getChild(i);
    for (std::int32_t j = 0; j < pattern->getChildCount(); ++j) {
      check(restarted(*pattern->getChild(j)));
    }
  }
}

// Whether the list read whole.
bool readList(const std::string& bytes, REZ::CCombinationLayerStreamer& list) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.readCollection(list);
  return streamer.isGood();
}

void readAndCheck(const std::string& input) {
  REZ::CElementTreePacker& packer = *REZ::CElementTreePacker::getInstance();
  for (const std::int32_t layer : {PARI::DEFAULT, PARI::USER, PARI::TEMP}) {
    packer.setCombination(newProgram());
    (void)packer.readPropertyLayer(layer, input);
    std::string written;
    check(packer.writePropertyLayer(layer, written));
  }
  packer.clear();

  REZ::CCombinationLayerStreamer list(PARI::SEW_SEGMENT_SCALE_X);
  if (!readList(input, list)) return;
  std::string rewritten;
  {
    SERI::CBinaryBufferWriter writer(rewritten);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.writeCollection(list);
    check(streamer.getState() == SERI::eStateOk);
  }
  REZ::CCombinationLayerStreamer again(PARI::SEW_MAX_SPEED);
  check(readList(rewritten, again));
  check(again.getSets().size() == list.getSets().size());
  for (const PARI::CRwParamSet* set : again.getSets()) {
    check(!set->contains(PARI::SEW_SEGMENT_SCALE_X));
  }
  packer.setCombination(newProgram());
  check(packer.readPropertyLayer(PARI::TEMP, rewritten));
  // Elements beyond a short list keep their values.
  if (again.getSets().size() >= 9) checkRepeatCounts(packer.getCombination());
  packer.clear();
}

}  // namespace

static int fuzzInitialize(int*, char***) {
  REZ::CElementFactory::getInstance();
  std::atexit([] {
    REZ::CElementTreePacker::destroyInstance();
    REZ::CElementFactory::destroyInstance();
  });
  return 0;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const auto before = fuzzlive::liveObjects();
  readAndCheck(std::string(reinterpret_cast<const char*>(data), size));
  check(fuzzlive::liveObjects() == before);
  return 0;
}

VYX_FUZZ_TARGET(properties_buffer_fuzz, fuzzOneInput, fuzzInitialize);

}  // namespace properties_buffer_fuzz
