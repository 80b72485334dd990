// Scripts of 10,000 commands on real time: how long the executer takes to
// load one from its XML text (parse and create every command), and to run it
// from start to end on a working thread (every command started by an event
// and ended through its callback's notifier).
#include <benchmark/benchmark.h>

#include <future>
#include <memory>
#include <string>

#include "../core/bench_threads.h"
#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/oxf.h"
#include "scripts/cmdi/cmd_executer.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/thread_owner.h"

namespace script_bench {

namespace {

constexpr int kCommands = 10000;

class COwner final : public THMI::IThreadOwner {
 public:
  const char* getName() const override { return "SCRIPT"; }
  unsigned getDefaultPriority() const override { return 15; }
};

// The runtime, the thread manager, one working thread and the commands.
struct CWorld {
  CWorld() {
    oxf::OXF::initialize();
    OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
    THMI::IWinThread::setInstance(new benchsupport::CWinThread());
    THM::CThreadMgr::create();
    THM::CThreadMgr::instance().registerThreadOwner(&owner);
    runner = std::make_unique<benchsupport::CRunner>(owner.getThread());
    CMDI::registerCommands();
  }
  // The working thread may still be finishing the event of the last job when
  // `run` has returned: it is joined before the runner goes.
  ~CWorld() {
    THM::CThreadMgr::instance().unregisterThreadOwner(&owner);
    THM::CThreadMgr::destroyInstance();
    runner.reset();
    THMI::IWinThread::destroyInstance();
    OSSI::IOSServiceMGR::uninstall();
    oxf::OXF::end();
  }
  COwner owner;
  std::unique_ptr<benchsupport::CRunner> runner;
};

CWorld& world() {
  static CWorld theWorld;
  return theWorld;
}

std::string element(const std::string& type, const std::string& body) {
  return "<Element TYPE=\"" + type + "\">" + body + "</Element>";
}

// Sets, increments, calculates and compares, in turn.
const std::string& script() {
  static const std::string text = [] {
    std::string list;
    for (int i = 0; i < kCommands; ++i) {
      switch (i % 4) {
        case 0:
          list += element("CCmdSetVariable", "<Name>\"a\"</Name><Value>" + std::to_string(i) + "</Value>");
          break;
        case 1:
          list += element("CCmdIncrementVariable", "<Name>\"a\"</Name><Value>1</Value>");
          break;
        case 2:
          list += element("CCmdCalculateVariable",
                          "<NameResult>\"b\"</NameResult><Name1>\"a\"</Name1>"
                          "<Calculation>\"*\"</Calculation><Name2>\"2\"</Name2>");
          break;
        default:
          list += element("CCmdCompareVariable",
                          "<TimeoutMs>0</TimeoutMs><Name1>\"b\"</Name1>"
                          "<Comparison>\">=\"</Comparison><Name2>\"0\"</Name2>");
          break;
      }
    }
    return "<OBJECT><CCmdComposite ID=\"0\" VERSION=\"0\"><Commands SIZE=\"" +
           std::to_string(kCommands) + "\">" + list + "</Commands></CCmdComposite></OBJECT>";
  }();
  return text;
}

class CDone final : public CMDI::CCmdExecuter::ICmdExecuterCB {
 public:
  void onCmdExecuterFailed() override { promise.set_value(false); }
  void onCmdExecuterSuccessful() override { promise.set_value(true); }
  std::promise<bool> promise;
};

void BM_LoadScriptOf10000Commands(benchmark::State& state) {
  CWorld& w = world();
  const std::string& text = script();
  for (auto _ : state) {
    bool loaded = false;
    w.runner->run([&] {
      auto* executer = new CMDI::CCmdExecuter();
      loaded = executer->loadScriptString(text);
      executer->terminate();
    });
    if (!loaded) state.SkipWithError("the script did not load");
  }
  state.SetItemsProcessed(state.iterations() * kCommands);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LoadScriptOf10000Commands)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunScriptOf10000Commands(benchmark::State& state) {
  CWorld& w = world();
  CMDI::CCmdExecuter* executer = nullptr;
  w.runner->run([&] {
    executer = new CMDI::CCmdExecuter();
    executer->loadScriptString(script());
  });
  for (auto _ : state) {
    CDone done;
    std::future<bool> succeeded = done.promise.get_future();
    w.runner->run([&] { executer->execute(&done, false); });
    if (!succeeded.get()) state.SkipWithError("the script failed");
    w.runner->run([] {});  // the callback has returned
  }
  w.runner->run([&] { executer->terminate(); });
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_RunScriptOf10000Commands)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

}  // namespace script_bench
