// Trace lines per second into the log file at level 4 (Info), with the trace
// controller printing nothing (standard output goes to a sink that drops it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/osswin32/os_service_mgr.h"
#include "platform/os/system_path.h"
#include "platform/oxf/oxf.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/host_double.h"
#include "system/tcs/tcs_events.h"
#include "system/tcs/trace_control_mgr.h"
#include "system/tcsi/trace_source.h"
#include "system/thm/thread_mgr.h"
#include "system/thmi/win_thread.h"

namespace trace_log_bench {

namespace {

class CNoWinThread final : public THMI::IWinThread {
 public:
  oxf::OMThread* getThread() override { return nullptr; }
  void shutdown() override {}
};

void BM_TraceLinesToLogFile(benchmark::State& state) {
  std::string root = (std::filesystem::temp_directory_path() / "vyx-bench-XXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  oxf::OXF::initialize();
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  osl::setDataRoot(root);
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
  THMI::IWinThread::setInstance(new CNoWinThread());
  THM::CThreadMgr::create();
  // Ports 80 and 81 with no host monitor behind them.
  auto* spd = new vyxtest::CHostDouble();
  auto* mgr = new TCS::CTraceControlMGR();
  mgr->registerWithThreadManager();
  mgr->create();
  mgr->getController()->waitUntilSettled();
  TCSI::setStdOutLineSink([](std::string_view) {});

  TCSI::CTraceSource source("BEN", TCSI::eTraceInfo);
  std::int32_t i = 0;
  // Lines in batches, each followed by a drain, so that the time includes
  // writing every line to the file.
  constexpr int kBatch = 40;
  for (auto _ : state) {
    for (int n = 0; n < kBatch; ++n) {
      if (TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) {
        TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
            ->writeCString("speed ")
            .writeLong(++i)
            .writeCString(" rpm");
      }
    }
    mgr->getController()->drain();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);

  TCSI::setStdOutLineSink(nullptr);
  delete mgr;
  delete spd;
  THM::CThreadMgr::destroyInstance();
  THMI::IWinThread::destroyInstance();
  FSAI::deleteFileAccessFactory();
  osl::setDataRoot("");
  OSSI::IOSServiceMGR::uninstall();
  oxf::OXF::end();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_TraceLinesToLogFile)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

}  // namespace trace_log_bench
