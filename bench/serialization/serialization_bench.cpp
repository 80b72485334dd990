// Writes and reads a configuration-sized object (20 attributes, one of them a
// collection of 16 nested objects) in the byte-stream and text forms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_stream.h"

namespace serialization_bench {

namespace {

// One element of the nested collection in CConfig. It reports object id 0 and drops any id it is
// handed, unlike CConfig, which stores its own.
class CEntry final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "BM::CEntry"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t) override {}
  // Serves both directions: each attribute carries a name and the address of a member, so a writer
  // fetches the value through it and a reader stores into it. A member not listed here takes no
  // part in either form.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> a("Position", &position);
    context.addSimple(a);
    SERI::CSimpleAttribute<double> b("Speed", &speed);
    context.addSimple(b);
    SERI::CSimpleAttribute<std::string> c("Name", &name);
    context.addSimple(c);
  }
  std::int32_t position = 0;
  double speed = 0;
  std::string name;
};

// Registered during static initialisation, before any benchmark runs. The name must stay equal to
// what getClassName returns, because reading "Entries" creates its elements through the global
// factory that describe hands over.
const SERI::CGlobalFactory::CRegistrar kEntry("BM::CEntry",
                                              []() -> SERI::IComplexType* { return new CEntry; });

class CConfig final : public SERI::IComplexType {
 public:
  CConfig() = default;
  // The entries are owned through raw pointers, so a member-wise copy would delete them twice.
  CConfig(const CConfig&) = delete;
  CConfig& operator=(const CConfig&) = delete;
  ~CConfig() override { clear(); }
  // Frees the entries and empties the vector, so calling it again, or destroying the object
  // afterwards, deletes nothing twice. The other members keep their values.
  void clear() {
    for (CEntry* e : entries) delete e;
    entries.clear();
  }
  const char* getClassName() const override { return "BM::CConfig"; }
  std::uint16_t getObjectId() const override { return id; }
  void setObjectId(std::uint16_t v) override { id = v; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> a01("Long1", &long1);
    context.addSimple(a01);
    SERI::CSimpleAttribute<std::int32_t> a02("Long2", &long2);
    context.addSimple(a02);
    SERI::CSimpleAttribute<std::int32_t> a03("Long3", &long3);
    context.addSimple(a03);
    SERI::CSimpleAttribute<std::uint32_t> a04("ULong", &ulong1);
    context.addSimple(a04);
    SERI::CSimpleAttribute<std::int16_t> a05("Short", &short1);
    context.addSimple(a05);
    SERI::CSimpleAttribute<std::uint16_t> a06("UShort", &ushort1);
    context.addSimple(a06);
    SERI::CSimpleAttribute<bool> a07("Enabled", &enabled);
    context.addSimple(a07);
    SERI::CSimpleAttribute<bool> a08("Visible", &visible);
    context.addSimple(a08);
    SERI::CSimpleAttribute<float> a09("Gain", &gain);
    context.addSimple(a09);
    SERI::CSimpleAttribute<float> a10("Offset", &offset);
    context.addSimple(a10);
    SERI::CSimpleAttribute<double> a11("Scale", &scale);
    context.addSimple(a11);
    SERI::CSimpleAttribute<double> a12("Limit", &limit);
    context.addSimple(a12);
    SERI::CSimpleAttribute<std::string> a13("Name", &name);
    context.addSimple(a13);
    SERI::CSimpleAttribute<std::string> a14("Description", &description);
    context.addSimple(a14);
    SERI::CSimpleAttribute<std::string> a15("Unit", &unit);
    context.addSimple(a15);
    SERI::CSimpleAttribute<char> a16("Axis", &axis);
    context.addSimple(a16);
    SERI::CSimpleAttribute<std::uint8_t> a17("Channel", &channel);
    context.addSimple(a17);
    // The last argument, 3, is this attribute's default. The member holds 5, so the benchmarks
    // handle a value that differs from it.
    SERI::CSimpleOptionalAttribute<std::int32_t> a18("Retries", &retries, 3);
    context.addSimple(a18);
    SERI::CSimpleCollection<std::vector<std::int32_t>> a19("Steps", &steps);
    context.addCollection(a19);
    SERI::CComplexCollection<CEntry> a20("Entries", &entries, &SERI::CGlobalFactory::getInstance());
    context.addCollection(a20);
  }

  std::uint16_t id = 1;
  std::int32_t long1 = 123456, long2 = -7, long3 = 0;
  // Above 2147483647, so it fits only an unsigned 32-bit member; likewise 60000 below exceeds the
  // signed 16-bit range.
  std::uint32_t ulong1 = 4000000000u;
  std::int16_t short1 = -300;
  std::uint16_t ushort1 = 60000;
  bool enabled = true, visible = false;
  float gain = 1.25f, offset = -0.5f;
  double scale = 3.14159, limit = 1e6;
  std::string name = "NeedleBar", description = "Needle bar drive configuration", unit = "mm";
  char axis = 'X';
  std::uint8_t channel = 4;
  std::int32_t retries = 5;
  std::vector<std::int32_t> steps{1, 2, 4, 8, 16, 32, 64, 128};
  // Owned: released by clear, which the destructor calls too.
  std::vector<CEntry*> entries;
};

// Appends 16 entries without clearing first, so it expects an object with none. The last one, i =
// 15, gets position 1500, speed 3.75 and name "entry15".
void fill(CConfig& c) {
  for (int i = 0; i < 16; ++i) {
    auto* e = new CEntry;
    e->position = i * 100;
    e->speed = i * 0.25;
    e->name = "entry" + std::to_string(i);
    c.entries.push_back(e);
  }
}

// Starts from an empty string on each call, so growing the output is part of what the write
// benchmarks time.
std::string writeBytes(CConfig& c) {
  std::string out;
  SERI::CBinaryBufferWriter writer(out);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(c);
  // Brings whatever the writer still holds into the string before it is returned.
  writer.flush();
  return out;
}

std::string writeText(CConfig& c) {
  std::string out;
  SERI::CStringBufferWriter writer(out);
  SERI::CObj2StringStreamer streamer(&writer);
  streamer.doWriteObject(c);
  writer.flush();
  return out;
}

void BM_ByteStreamWrite(benchmark::State& state) {
  CConfig c;
  fill(c);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = writeBytes(c);
    // Summed over the passes, because SetBytesProcessed takes the total of the whole run and not
    // the size of one object.
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ByteStreamWrite);

void BM_ByteStreamRead(benchmark::State& state) {
  CConfig source;
  fill(source);
  // Written once outside the timed loop; each pass reads from this same buffer, which has to
  // outlive the readers.
  const std::string in = writeBytes(source);
  CConfig c;
  for (auto _ : state) {
    // Deletes the entries created by the previous pass, so each read starts with an empty
    // collection. This runs inside the loop, so the freeing is timed along with the read.
    c.clear();
    SERI::CBinaryBufferReader reader(in.data(), static_cast<std::int32_t>(in.size()));
    SERI::CByteStream2Obj streamer(&reader);
    streamer.doReadObject(c);
    // Reports an error for the benchmark when a read did not end well, so a broken read does not
    // pass for a fast one.
    if (streamer.getState() != SERI::eStateOk) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(in.size() * state.iterations()));
}
BENCHMARK(BM_ByteStreamRead);

void BM_TextWrite(benchmark::State& state) {
  CConfig c;
  fill(c);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = writeText(c);
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // Counts the bytes of the text form, whose size differs from the byte stream's. To compare the
  // two forms, use the time per iteration, not the bytes per second.
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_TextWrite);

void BM_TextRead(benchmark::State& state) {
  CConfig source;
  fill(source);
  const std::string in = writeText(source);
  CConfig c;
  for (auto _ : state) {
    // As in the byte-stream read, freeing the previous pass's entries counts towards the measured
    // time.
    c.clear();
    SERI::CStringBufferReader reader(in.data(), static_cast<std::int32_t>(in.size()));
    SERI::CString2ObjStreamer streamer(&reader);
    streamer.doReadObject(c);
    if (streamer.getState() != SERI::eStateOk) state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(in.size() * state.iterations()));
}
BENCHMARK(BM_TextRead);

}  // namespace

BENCHMARK_MAIN();

}  // namespace serialization_bench
