// The expression network's speed: writes per second through a chain of 1000
// nodes and through a dense diamond of 1000 nodes (500 layers of two, each
// node taking both nodes of the layer before), every node changing on every
// write; the cost of one tick over time-dependent nodes; in the factory
// network of the simulated machine, the cost of one tick and of one write of
// the main motor's DAC; and the start's share that grows with the network:
// reading and linking a network of 1,000 to 100,000 input items (each
// looking up its kept value, each a receiver of its channels), with no value
// kept and with every value kept. The time
// per item must stay about the same from 1,000 to 100,000 items.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../core/bench_threads.h"
#include "emulator/pfe/network_file.h"
#include "emulator/pfe/io_points.h"
#include "emulator/pfe/tick_msg.h"
#include "emulator/pfe/registry.h"
#include "platform/os/settings_store.h"
#include "support/settings_file.h"

namespace network_bench {

namespace {

using benchsupport::CRunner;

using namespace vyxtest::pfe;  // NOLINT: the network builders

// Each node follows the one before it: In + 1, + 1 ...
std::string chain(int length) {
  std::string entries = entry("In", testInput());
  std::string previous = "In";
  for (int i = 0; i < length; ++i) {
    const std::string name = "N" + std::to_string(i);
    entries += entry(name, node("Addition", "", entry("SummandA", reference(previous)) +
                                                    entry("SummandB", constant("1"))));
    previous = name;
  }
  return network(entries);
}

// Two nodes a layer, each the larger of the two nodes of the layer before.
std::string diamond(int layers) {
  std::string entries = entry("In", testInput());
  std::string a = "In";
  std::string b = "In";
  for (int i = 0; i < layers; ++i) {
    const std::string larger =
        node("Maximum", "", entry("InputA", reference(a)) + entry("InputB", reference(b)));
    a = "L" + std::to_string(i) + "a";
    b = "L" + std::to_string(i) + "b";
    entries += entry(a, larger) + entry(b, larger);
  }
  return network(entries);
}

// Ten rotors, each with a clutch, an encoder count and a mono-flop behind it.
std::string mechanics() {
  std::string entries;
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    entries += entry("Rotor" + n, node("Rotor", attribute("InitialValue", "Float", "0"),
                                       entry("Input", constant("0.7"))));
    entries += entry("Clutch" + n,
                     node("Clutch",
                          attribute("InitialValue", "Float", "0") +
                              attribute("MinValue", "Float", "0") +
                              attribute("MaxValue", "Float", "0"),
                          entry("InputDeclutch", constant("0")) +
                              entry("InputValue", reference("Rotor" + n))));
    entries += entry("Count" + n, node("FloatingToABSignalConversion", "",
                                       entry("FloatingValue", reference("Clutch" + n)) +
                                           entry("Denominator", constant("1000"))));
    entries += entry("Pulse" + n, node("Monoflop", attribute("Time", "UnsignedInteger", "1"),
                                       entry("InputB", reference("Count" + n)) +
                                           entry("InputNotA", constant("0")) +
                                           entry("InputNotReset", constant("1"))));
  }
  return network(entries);
}

std::unique_ptr<PFE::CExpressionNamespace> build(const std::string& text) {
  registerTestKinds();
  auto space = std::make_unique<PFE::CExpressionNamespace>();
  readText(*space, text);
  space->link();
  return space;
}

void writeThrough(benchmark::State& state, const std::string& text) {
  benchsupport::CWorkingThreads world{"PFE"};
  std::unique_ptr<PFE::CExpressionNamespace> space;
  world.runner(0).run([&] { space = build(text); });
  if (!space->getFault().empty()) state.SkipWithError(space->getFault().c_str());
  auto& in = dynamic_cast<CTestInput&>(space->find("In"));
  double value = 0.0;
  for (auto _ : state) in.set(value += 1.0);
  state.SetItemsProcessed(state.iterations());
  world.runner(0).run([&] { space.reset(); });
}

void BM_TriggerThroughChainOf1000(benchmark::State& state) { writeThrough(state, chain(1000)); }
void BM_TriggerThroughDenseDiamondOf1000(benchmark::State& state) {
  writeThrough(state, diamond(500));
}

void BM_OneTickOverTenRotorsAndMonoflops(benchmark::State& state) {
  benchsupport::CWorkingThreads world{"PFE"};
  CRunner& pfe = world.runner(0);
  std::unique_ptr<PFE::CExpressionNamespace> space;
  pfe.run([&] {
    space = build(mechanics());
    PFE::CMsgPFETick::CMsgPFETickSender ticker;
    for (auto _ : state) ticker.send();
  });
  if (!space->getFault().empty()) state.SkipWithError(space->getFault().c_str());
  state.SetItemsProcessed(state.iterations());
  pfe.run([&] { space.reset(); });
}

std::string factoryNetwork() {
  std::ifstream file(VYX_FACTORY_DIR "/PFE/Network1.xml");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Ticks the factory network, or writes its DAC, on the emulator's thread.
void factory(benchmark::State& state, bool writeDac) {
  benchsupport::CWorkingThreads world{"PFE"};
  CRunner& pfe = world.runner(0);
  std::unique_ptr<PFE::CExpressionNamespace> space;
  pfe.run([&] {
    space = build(factoryNetwork());
    if (!space->getFault().empty()) {
      state.SkipWithError(space->getFault().c_str());
      return;
    }
    auto& dac = dynamic_cast<PFE::CAnalogOutputPoint&>(space->find("aoMainMotor"));
    // The shaft turns at 1000 rpm while ticks are measured.
    (void)dac.setValue(52750);
    PFE::CMsgPFETick::CMsgPFETickSender ticker;
    std::uint32_t value = 0;
    for (auto _ : state) {
      if (writeDac) {
        (void)dac.setValue(value += 100);
      } else {
        ticker.send();
      }
    }
  });
  state.SetItemsProcessed(state.iterations());
  pfe.run([&] { space.reset(); });
}

void BM_FactoryNetworkOneTick(benchmark::State& state) { factory(state, false); }
void BM_FactoryNetworkOneDacWrite(benchmark::State& state) { factory(state, true); }

// A network of `count` input items, each of an id of its own.
std::string inputItems(int count) {
  std::string entries;
  for (int i = 0; i < count; ++i) {
    const std::string id = "Item" + std::to_string(i);
    entries += entry(id + "_In", node("FloatingInputItem", attribute("ItemId", "String", id) +
                                                              attribute("InitialValue", "Float", "0")));
  }
  return network(entries);
}

void buildItems(benchmark::State& state, bool kept) {
  const int count = static_cast<int>(state.range(0));
  const std::string text = inputItems(count);
  vyxtest::CSettingsFile settings;
  if (kept) {
    // One change per item would rewrite the file each time: the kept values
    // are written as one file, as the store keeps them.
    std::string file;
    for (int i = 0; i < count; ++i) {
      file += "[" + std::string(PFE::CRegistry::kRootKey) + "PFE\\Expressions\\Item" +
              std::to_string(i) + "_In]\n\"Value\"=binary(8):00 00 00 00 00 00 e0 3f\n";
    }
    std::ofstream(osl::CSettingsStore::processStore().filePath()) << file;
    osl::CSettingsStore::processStore().setFilePath(osl::CSettingsStore::processStore().filePath());
  }
  benchsupport::CWorkingThreads world{"PFE"};
  CRunner& pfe = world.runner(0);
  for (auto _ : state) {
    std::unique_ptr<PFE::CExpressionNamespace> space;
    pfe.run([&] { space = build(text); });
    if (!space->getFault().empty()) {
      state.SkipWithError(space->getFault().c_str());
      break;
    }
    state.PauseTiming();
    pfe.run([&] { space.reset(); });
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_StartOfInputItems(benchmark::State& state) { buildItems(state, false); }
void BM_StartOfInputItemsWithKeptValues(benchmark::State& state) { buildItems(state, true); }

BENCHMARK(BM_TriggerThroughChainOf1000);
BENCHMARK(BM_TriggerThroughDenseDiamondOf1000);
BENCHMARK(BM_OneTickOverTenRotorsAndMonoflops)->UseRealTime();
BENCHMARK(BM_FactoryNetworkOneTick)->UseRealTime();
BENCHMARK(BM_FactoryNetworkOneDacWrite)->UseRealTime();
BENCHMARK(BM_StartOfInputItems)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartOfInputItemsWithKeptValues)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace network_bench
