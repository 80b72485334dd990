// Parses and reads a command script of 1 MB in the XMLENV form: a script
// object holding a collection of a few thousand commands of four classes, as
// the script interpreter loads them. And reads thread configurations of a
// growing number of entries, whose time per entry must stay about flat as
// the file grows (the complexity fit should say N or N lgN, never N^2).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/global_factory.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/xmlenv_parser.h"
#include "serialization/seri/xmlenv_stream.h"
#include "system/thm/thread_owner_config.h"

namespace xmlenv_bench {

namespace {

// Times the XML envelope code in both directions on one shared script text: parsing alone, parsing
// into live objects, and writing the objects back. Each command class and the script list their
// attributes in `describe`, which serves reading and writing alike, so both directions follow one
// layout. When a script is read, its commands are made through the global factory by the creators
// registered here, and the script owns and deletes them. The thread table benchmark is separate:
// it builds its own text for each size and fits the time against the entry count.
constexpr std::size_t kScriptBytes = 1 << 20;

class CCommand : public SERI::IComplexType {
 public:
  std::uint16_t getObjectId() const override { return id; }
  void setObjectId(std::uint16_t v) override { id = v; }
  std::uint16_t id = 0;
};

class CMove final : public CCommand {
 public:
  const char* getClassName() const override { return "BM::CCmdMove"; }
  // Each attribute object is a local that ties a name to the address of a member, so the context
  // can fetch or store the value through it. The locals end with this call, and the context has to
  // be finished with them by then.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> a("X", &x);
    context.addSimple(a);
    SERI::CSimpleAttribute<std::int32_t> b("Y", &y);
    context.addSimple(b);
    SERI::CSimpleAttribute<double> c("Speed", &speed);
    context.addSimple(c);
    SERI::CSimpleAttribute<bool> d("Relative", &relative);
    context.addSimple(d);
  }
  std::int32_t x = 0, y = 0;
  double speed = 0;
  bool relative = false;
};

class CWait final : public CCommand {
 public:
  const char* getClassName() const override { return "BM::CCmdWait"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::uint32_t> a("Milliseconds", &ms);
    context.addSimple(a);
  }
  std::uint32_t ms = 0;
};

class CSetText final : public CCommand {
 public:
  const char* getClassName() const override { return "BM::CCmdSetText"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> a("Target", &target);
    context.addSimple(a);
    SERI::CSimpleAttribute<std::string> b("Text", &text);
    context.addSimple(b);
  }
  std::string target, text;
};

class CStitches final : public CCommand {
 public:
  const char* getClassName() const override { return "BM::CCmdStitches"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> a("Label", &label);
    context.addSimple(a);
    // The lengths are plain numbers, so this collection needs no factory, unlike the script's
    // collection of command objects.
    SERI::CSimpleCollection<std::vector<std::int16_t>> b("Lengths", &lengths);
    context.addCollection(b);
  }
  std::string label;
  std::vector<std::int16_t> lengths;
};

// The registrars are namespace-scope constants, so the four creators are in place before a
// benchmark runs. Each string must stay equal to the `getClassName` of the class its creator
// makes. A creator returns a bare `new` object, which the receiver has to delete.
const SERI::CGlobalFactory::CRegistrar kMove("BM::CCmdMove",
                                             []() -> SERI::IComplexType* { return new CMove; });
const SERI::CGlobalFactory::CRegistrar kWait("BM::CCmdWait",
                                             []() -> SERI::IComplexType* { return new CWait; });
const SERI::CGlobalFactory::CRegistrar kText("BM::CCmdSetText",
                                             []() -> SERI::IComplexType* { return new CSetText; });
const SERI::CGlobalFactory::CRegistrar kStitches("BM::CCmdStitches", []() -> SERI::IComplexType* {
  return new CStitches;
});

class CScript final : public SERI::IComplexType {
 public:
  CScript() = default;
  // The destructor deletes the commands through raw pointers, so a copied script would delete the
  // same commands a second time.
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;
  ~CScript() override { clear(); }
  void clear() {
    for (CCommand* c : commands) delete c;
    commands.clear();
  }
  const char* getClassName() const override { return "BM::CScript"; }
  std::uint16_t getObjectId() const override { return 1; }
  // The script's id is fixed at 1; an id offered to it is dropped, whereas commands store theirs.
  void setObjectId(std::uint16_t) override {}
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> a("Name", &name);
    context.addSimple(a);
    // Reading fills `commands` with objects the factory made; from then on `clear` is what frees
    // them.
    SERI::CComplexCollection<CCommand> b("Commands", &commands,
                                         &SERI::CGlobalFactory::getInstance());
    context.addCollection(b);
  }
  std::string name = "Embroidery start-up";
  std::vector<CCommand*> commands;
};

// The inner block ends the streamer and then the writer before the closing tag is added, since the
// writer works on `text` itself. The return expression copies the whole text once, and that copy
// is part of the time in BM_XmlenvWriteScript.
std::string write(CScript& script) {
  std::string text = "<root>\r\n";
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(script);
  }
  return text + "</root>\r\n";
}

// A script whose text is just over 1 MB.
const std::string& scriptText() {
  // Built on the first call and kept, so repeated benchmark runs share one text. Callers fetch it
  // before their timed loop, which keeps the building out of the figures.
  static const std::string text = [] {
    CScript script;
    // Every turn adds exactly one command, so `i` runs from 0 to 5999 and gives 1500 of each
    // class. For example, `i` = 4 makes a move with X 12, Y -4 and speed 2.0, and `i` = 7 makes
    // stitches labelled "Satin 7" with lengths 0, 7, up to 77.
    for (int i = 0; script.commands.size() < 6000; ++i) {
      switch (i % 4) {
        case 0: {
          auto* c = new CMove;
          c->x = i * 3;
          c->y = -i;
          c->speed = 0.5 * i;
          script.commands.push_back(c);
          break;
        }
        case 1: {
          auto* c = new CWait;
          c->ms = static_cast<std::uint32_t>(i * 10);
          script.commands.push_back(c);
          break;
        }
        case 2: {
          auto* c = new CSetText;
          c->target = "StatusLine";
          c->text = "Step " + std::to_string(i) + " of the start-up script";
          script.commands.push_back(c);
          break;
        }
        default: {
          auto* c = new CStitches;
          c->label = "Satin " + std::to_string(i);
          for (std::int16_t n = 0; n < 12; ++n)
            c->lengths.push_back(static_cast<std::int16_t>(n * 7));
          script.commands.push_back(c);
          break;
        }
      }
    }
    std::string out = write(script);
    // Tops the script up with waits and writes it again until it reaches 1048576 bytes. A
    // shortfall of 600 bytes adds 600 / 60 + 1 = 11 waits; the extra one guarantees progress when
    // fewer than 60 bytes are lacking. The loop condition also keeps the unsigned subtraction from
    // wrapping.
    while (out.size() < kScriptBytes) {
      // A wait command takes about 60 bytes.
      for (std::size_t n = (kScriptBytes - out.size()) / 60 + 1; n > 0; --n) {
        auto* c = new CWait;
        c->ms = 1;
        script.commands.push_back(c);
      }
      out = write(script);
    }
    return out;
  }();
  return text;
}

void BM_XmlenvParseScript(benchmark::State& state) {
  const std::string& text = scriptText();
  // One parser serves all iterations, so its construction is not timed.
  SERI::CXMLENVParser parser;
  for (auto _ : state) {
    SERI::CXMLENVNode* top = parser.parse(text.data(), static_cast<std::int32_t>(text.size()));
    if (top == nullptr) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(top);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_XmlenvParseScript)->Unit(benchmark::kMillisecond);

void BM_XmlenvParseAndReadScript(benchmark::State& state) {
  const std::string& text = scriptText();
  std::size_t commands = 0;
  for (auto _ : state) {
    // A fresh script each time keeps commands from piling up across iterations. Its destruction,
    // with the deletion of every command, falls inside the timed loop.
    CScript script;
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(script);
    if (streamer.getState() != SERI::eStateOk) state.SkipWithError("read failed");
    // Copied out because the script dies with the iteration.
    commands = script.commands.size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
  state.counters["commands"] = static_cast<double>(commands);
}
BENCHMARK(BM_XmlenvParseAndReadScript)->Unit(benchmark::kMillisecond);

void BM_XmlenvWriteScript(benchmark::State& state) {
  // The objects come from reading the shared text, as the script that produced it was local to its
  // builder. This happens once, untimed.
  CScript script;
  {
    const std::string& text = scriptText();
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(script);
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = write(script);
    // Summed per iteration, so the total is not multiplied by the iteration count as in the
    // reading benchmarks.
    bytes += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_XmlenvWriteScript)->Unit(benchmark::kMillisecond);

// A thread configuration of that many entries, as the system writes it.
std::string threadTableText(std::int64_t entries) {
  THM::CConfigurationLoader::TItems items;
  for (std::int64_t i = 0; i < entries; ++i) {
    // Numbered names keep the keys distinct, so the map holds exactly `entries` items, which the
    // reading benchmark checks.
    items.emplace("Owner" + std::to_string(i),
                  new THM::CConfigurationItem(13, false, true, 0, 100));
  }
  THM::CConfigurationLoader loader(&items);
  std::string text = "<root>\r\n";
  {
    SERI::CStringBufferWriter writer(text);
    SERI::CObj2XMLENVStreamer streamer(&writer);
    streamer.doWriteObject(loader);
  }
  for (auto& [name, item] : items) delete item;
  return text + "</root>\r\n";
}

void BM_XmlenvReadThreadTable(benchmark::State& state) {
  const std::string text = threadTableText(state.range(0));
  for (auto _ : state) {
    THM::CConfigurationLoader::TItems items;
    THM::CConfigurationLoader loader(&items);
    SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
    SERI::CXMLENV2ObjStreamer streamer(&reader);
    streamer.doReadObject(loader);
    // The count is checked besides the state, because a read that lost entries would look faster
    // than it is.
    if (streamer.getState() != SERI::eStateOk ||
        static_cast<std::int64_t>(items.size()) != state.range(0)) {
      state.SkipWithError("read failed");
    }
    // The map holds raw pointers, so the items are deleted by hand, within the measured time.
    for (auto& [name, item] : items) delete item;
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
// The sizes are 1000, then the powers of two from 1024 to 131072, then 256000. `Complexity`
// without an argument picks the best-fitting curve itself, using the entry count given to
// `SetComplexityN`.
BENCHMARK(BM_XmlenvReadThreadTable)
    ->RangeMultiplier(2)
    ->Range(1000, 256000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();

}  // namespace xmlenv_bench
