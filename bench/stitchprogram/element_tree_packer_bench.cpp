// Stored stitch programs per second: a combination of 20 patterns (four
// segments of twelve steps each, a few user values on every level) written
// through the element tree packer into a byte stream, and read back from it,
// as the stitch supply saves and loads a program. The argument is the
// packer's version: 2 keeps the patterns as referenced objects of their own,
// 3 inline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "stitchprogram/model/rez/packer_test_support.h"

namespace element_tree_packer_bench {

namespace {

using REZ::CElementTreePacker;
using REZ::TElementPtr;

constexpr std::int32_t kPatterns = 20;

TElementPtr newBenchProgram(std::int32_t version) {
  const TElementPtr program = reztest::newProgram(kPatterns, 4, 12, version < 3 ? 1 : 0);
  program->setProperty(reztest::tempParameter(PARI::SEW_MAX_SPEED, 700));
  for (std::int32_t i = 0; i < program->getChildCount(); ++i) {
    const TElementPtr pattern = program->getChild(i);
    pattern->setProperty(reztest::tempParameter(PARI::SEW_PATTERN_SCALE_X, 1.25F));
    pattern->getChild(0)->setProperty(reztest::tempParameter(PARI::SEW_SEGMENT_SCALE_X, 0.8F));
  }
  return program;
}

std::string writeProgram(CElementTreePacker& packer) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(packer);
  streamer.flush();
  return bytes;
}

bool readProgram(CElementTreePacker& packer, const std::string& bytes) {
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(packer);
  return streamer.getState() == SERI::eStateOk;
}

void BM_WriteCombinationOf20Patterns(benchmark::State& state) {
  reztest::CPackerRegistrations registrations;
  CElementTreePacker& packer = *registrations.packer;
  packer.setVersion(static_cast<std::int32_t>(state.range(0)));
  packer.setCombination(newBenchProgram(packer.getVersion()));
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string bytes = writeProgram(packer);
    size = bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(size);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteCombinationOf20Patterns)->Arg(2)->Arg(3);

void BM_ReadCombinationOf20Patterns(benchmark::State& state) {
  reztest::CPackerRegistrations registrations;
  CElementTreePacker& packer = *registrations.packer;
  packer.setVersion(static_cast<std::int32_t>(state.range(0)));
  packer.setCombination(newBenchProgram(packer.getVersion()));
  const std::string bytes = writeProgram(packer);
  for (auto _ : state) {
    if (!readProgram(packer, bytes)) {
      state.SkipWithError("the stored program does not read");
      break;
    }
    benchmark::DoNotOptimize(packer.getCombination().get());
  }
  if (packer.getCombination().isNull() || packer.getCombination()->getChildCount() != kPatterns) {
    state.SkipWithError("the program read lacks patterns");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadCombinationOf20Patterns)->Arg(2)->Arg(3);

}  // namespace

BENCHMARK_MAIN();

}  // namespace element_tree_packer_bench
